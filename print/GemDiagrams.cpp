// The gem diagrams of a stone on the certificate: the outlines of its shape with the marks
// plotted on the inclusion chart.
#include "core/ChartOutline.h"
#include "core/modIniErr.h"
#include "core/records.h"
#include "print/ComponentSections.h"
#include "print/MarkFont.h"
#include "print/RecordingSurface.h"
#include "print/Surface.h"
#include "print/TextFlow.h"
#include "print/modPrint.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace {

// Pictures are measured as on the screen: 15 twips to a pixel.
constexpr double kTwipsPerPixel = 15;

int currentLine() { return int(std::floor(OutputDevice->CurrentY)); }

// Where the views start: on the cursor's line, or on the line below where the text already
// printed on it (the section's heading, a caption) reaches the views' place at the right.
int diagramsLine(const QImage& bottom, const QImage& top, int lines) {
    const double lineEnd = print::TextEndOnLine();
    if (lineEnd < 0)
        return currentLine();
    ApplyElementFont(LabelElement);
    double width = 0;
    for (const QImage* view : {&bottom, &top})
        if (!view->isNull() && view->height() > 0)
            width += lines * LineHeight * view->width() / view->height() + PictureGap;
    if (lineEnd + PictureGap <= RightX - width)
        return currentLine();
    return int(std::floor(OutputDevice->CurrentY + LineHeight));
}

// The drawing of the marks of one view on its picture: the painter, the font and its
// measures are made once for all of the view's marks, the painter only when the first mark
// is drawn. Each mark is drawn as it would be alone: a white box as wide as its code and a
// line high, the code on it. The pixels each mark may have touched are noted.
class MarkPainter {
public:
    MarkPainter(QImage& picture, int side) : picture_(picture), side_(side) {
        const Gem_Rec& g = CurrentGem;
        // Without the height of the chart the marks were placed on there is no scale to draw
        // by.
        if (g.numChart_Height <= 0 || picture.isNull())
            return;
        // The picture's own coordinates in twips; the chart's twips scale to them by s.
        scale_ = picture.height() * kTwipsPerPixel / g.numChart_Height;
        font_ = print::TwipFont(print::FontSpec{QString::fromLatin1(print::kChartMarkFont.family),
                                                g.numIncl_Blem_Height * scale_,
                                                print::kChartMarkFont.bold, false, false});
        metrics_.emplace(font_);
        ascent_ = metrics_->ascent();
        lineHeight_ = std::round(metrics_->lineSpacing());
    }

    void draw(const Incl_Blem_Rec& mark, int32_t color) {
        if (!metrics_ || mark.numIncl_Blem == -1 || mark.numChart_Type != side_)
            return;
        const QString& code = mark.txtIncl_Blem_Code;
        const double x = scale_ * mark.numIncl_Blem_Left;
        const double y = scale_ * mark.numIncl_Blem_Top;
        const QRectF box(x, y, std::round(metrics_->horizontalAdvance(code)), lineHeight_);
        if (!painter_.isActive()) {
            painter_.begin(&picture_);
            painter_.scale(1 / kTwipsPerPixel, 1 / kTwipsPerPixel);
            painter_.setFont(font_);
        }
        painter_.fillRect(box, Qt::white);
        QRectF touched = box;
        if (!code.isEmpty()) {
            if (color != color_) {
                painter_.setPen(print::WindowsColor(color));
                color_ = color;
            }
            painter_.drawText(QPointF(x, y + ascent_), code);
            touched |= metrics_->boundingRect(code).translated(x, y + ascent_);
        }
        // In pixels, with room for the smoothing of the edges.
        constexpr int kRoom = 3;
        const QRect pixels(QPoint(int(std::floor(touched.left() / kTwipsPerPixel)) - kRoom,
                                  int(std::floor(touched.top() / kTwipsPerPixel)) - kRoom),
                           QPoint(int(std::ceil(touched.right() / kTwipsPerPixel)) + kRoom,
                                  int(std::ceil(touched.bottom() / kTwipsPerPixel)) + kRoom));
        const QRect within = pixels & picture_.rect();
        if (!within.isEmpty())
            touched_.push_back(within);
    }
    // The end of the drawing; the rectangles of pixels the marks may have changed.
    std::vector<QRect> finish() {
        if (painter_.isActive())
            painter_.end();
        return std::move(touched_);
    }

private:
    QImage& picture_;
    int side_;
    double scale_ = 0;
    QFont font_;
    std::optional<QFontMetricsF> metrics_; // none: the view has no scale to draw by
    double ascent_ = 0;
    double lineHeight_ = 0;
    QPainter painter_;
    std::optional<int32_t> color_;
    std::vector<QRect> touched_;
};

// Draws the marks of the current stone for that view on the picture; the rectangles of pixels
// they may have changed.
std::vector<QRect> drawMarks(QImage& picture, int side) {
    const Gem_Rec& g = CurrentGem;
    MarkPainter marks(picture, side);
    // Blemishes first: an inclusion at the same place covers a blemish.
    for (int i = 0; i < kInclBlemCount; ++i)
        marks.draw(g.Blemishes[size_t(i)], kBlemishMarkColor);
    for (int i = 0; i < kInclBlemCount; ++i)
        marks.draw(g.Inclusions[size_t(i)], kInclusionMarkColor);
    return marks.finish();
}

// The outline of a view as it is drawn on, decoded and converted once per file for the life
// of the process (there are a few dozen shapes); a file replaced since is read again. The
// marks of a stone are drawn on a working copy of it, made once, and the pixels they changed
// are given back their outline when the stone's views are printed: one copy per shape, not
// one per stone.
struct Outline {
    QDateTime modified;
    qint64 size = -1;
    QImage image;              // as converted, never drawn on; null when it does not load
    QImage work;               // the working copy
    std::vector<QRect> marked; // where work differs from image; empty while work is free
};

// The outline of the file; none when the file is missing.
Outline* outlineOf(const QString& path) {
    static std::map<QString, Outline> outlines;
    const QString real = ResolveExistingFile(path);
    if (real.isEmpty())
        return nullptr;
    const QFileInfo file(real);
    const QDateTime modified = file.lastModified();
    const qint64 size = file.size();
    Outline& kept = outlines[real];
    if (kept.size != size || kept.modified != modified) {
        const QImage outline = LoadPrintPicture(real);
        kept = Outline{modified,
                       size,
                       outline.isNull() ? outline : outline.convertToFormat(QImage::Format_RGB32),
                       QImage(),
                       {}};
    }
    return &kept;
}

// The outline as converted; a null picture when the outline is missing or does not load.
QImage convertedOutline(const QString& path) {
    const Outline* outline = outlineOf(path);
    return outline ? outline->image : QImage();
}

// One view of the stone: its outline with the marks of that view, and the outline whose
// working copy holds them (none when the picture is a copy of its own, or has no marks).
struct MarkedView {
    QImage image;
    Outline* outline = nullptr;
};

MarkedView markedOutline(int side) {
    Outline* outline = outlineOf(GetChartOutlinePath(CurrentGem.numShape, int16_t(side)));
    if (!outline || outline->image.isNull())
        return {};
    if (!outline->marked.empty()) {
        // The working copy holds the other view's marks (both views of one file): a copy.
        QImage copy = outline->image;
        drawMarks(copy, side);
        return {copy, nullptr};
    }
    if (outline->work.isNull())
        outline->work = outline->image.copy();
    outline->marked = drawMarks(outline->work, side);
    if (outline->marked.empty())
        return {outline->image, nullptr};
    return {outline->work, outline};
}

// Gives the working copy back its outline where the marks were.
void unmark(Outline* outline) {
    if (!outline)
        return;
    QImage& work = outline->work;
    const qsizetype stride = work.bytesPerLine();
    const int depth = work.depth() / 8;
    uchar* to = work.bits(); // a copy of its own first while a page still holds the marks
    const uchar* from = outline->image.constBits();
    for (const QRect& r : outline->marked)
        for (int y = r.top(); y <= r.bottom(); ++y)
            std::memcpy(to + y * stride + r.left() * depth, from + y * stride + r.left() * depth,
                        size_t(r.width() * depth));
    outline->marked.clear();
}

// The next diagrams follow their section's heading on a page chosen for both.
bool keptWithHeading = false;
// The height of the stone's first lines down to the foot of their first value line, as
// KeepDiagramsWithFirstLine measured them for the next diagrams; 0 when not measured.
double firstValueLine = 0;

// The height from the cursor to the foot of the first value line that `firstLines` prints:
// the first text in the Text font after the caption's first piece (where the two fonts are
// alike, the first text on a line below it).
double firstValueLineOf(const std::function<void()>& firstLines) {
    print::Surface& device = *OutputDevice;
    const double startY = device.CurrentY;
    const print::FontSpec font = device.Font();
    const double lineHeight = LineHeight;
    UseElementFont(TextElement);
    const print::FontSpec text = device.Font();
    UseElementFont(LabelElement);
    const bool alike = device.Font() == text;
    const std::vector<print::RecordedOp> ops =
        print::Rehearse([&firstLines](const print::RecordingSurface&) {
            const print::HeldPageBreak held;
            firstLines();
        });
    const print::RecordedOp* caption = nullptr;
    double foot = 0;
    for (const print::RecordedOp& o : ops) {
        if (o.furniture || o.kind != print::RecordedOp::Text || LeftTrimmed(o.text).isEmpty())
            continue;
        if (caption == nullptr) {
            caption = &o;
            continue;
        }
        if (alike ? o.y > caption->y + 0.5 : o.font == text) {
            device.SetFont(o.font);
            foot = o.y + device.TextHeight(o.text) - startY;
            break;
        }
    }
    device.SetFont(font);
    LineHeight = lineHeight;
    return foot;
}

// BottomLimit raised by a height while one lives.
class LimitRaised {
public:
    explicit LimitRaised(int height) : height_(height) { BottomLimit -= height_; }
    ~LimitRaised() { BottomLimit += height_; }
    LimitRaised(const LimitRaised&) = delete;
    LimitRaised& operator=(const LimitRaised&) = delete;

private:
    int height_;
};

} // namespace

void KeepNextDiagramsWithHeading() { keptWithHeading = true; }

void KeepDiagramsWithFirstLine(const std::function<void()>& firstLines) {
    firstValueLine = 0;
    // The first stone's diagrams follow their heading on a page chosen for both.
    if (keptWithHeading && print::BreakAllowed())
        firstValueLine = firstValueLineOf(firstLines);
    if (keptWithHeading || !print::BreakAllowed())
        return;
    const int height = GemDiagramsHeight(); // (in the Label font)
    if (height == 0 || OutputDevice->CurrentY + height + 3 * LineHeight <= BottomLimit)
        return;
    // Where no page holds them with the first lines, they stay here, shrunk.
    if (KeepPicturesWithText(
            [&firstLines] {
                PrintGemDiagrams();
                firstLines();
            },
            false)) {
        keptWithHeading = true;
        firstValueLine = firstValueLineOf(firstLines);
    }
}

void PrintGemDiagrams() {
    LastPictureHeight = 0;
    // After the heading, whose page was chosen for the diagrams too (a page that cannot hold
    // them at their expected height holds them as large as its room allows), no further break
    // separates them from it.
    const bool withHeading = std::exchange(keptWithHeading, false);
    const Gem_Rec& g = CurrentGem;
    if (g.numQuantity > 1 || g.numPrint != 0)
        return;
    Outline* marked[2] = {};
    {
        std::optional<print::HeldPageBreak> held;
        // Held on their heading's page, they shrink to the room left there less the stone's
        // first lines down to their first value line (at least a line), so that those follow
        // them on the page even where they must go below them (a caption is never left
        // without its value's first line).
        const double valueLine = std::exchange(firstValueLine, 0);
        int keptLine = 0;
        if (withHeading) {
            held.emplace();
            UseElementFont(TextElement);
            const double textLine = LineHeight;
            UseElementFont(LabelElement);
            keptLine =
                int(std::ceil(std::max({textLine, LineHeight, valueLine}) + RoomKeptAtFootNow())) +
                PictureGap;
        }
        const LimitRaised raised(keptLine);
        const int lines = Margins.Min_Diagram_Plot;
        const MarkedView bottomView = markedOutline(1);
        const MarkedView topView = markedOutline(0);
        marked[0] = bottomView.outline;
        marked[1] = topView.outline;
        const QImage& bottom = bottomView.image;
        const QImage& top = topView.image;
        // The bottom view stands at the right margin; when it fits, the top view beside it
        // does.
        if (!bottom.isNull())
            EnsurePictureFits(bottom, diagramsLine(bottom, top, lines), lines);
        const int line = diagramsLine(bottom, top, lines);
        RightPictureLeft = -1;
        if (!bottom.isNull()) {
            int y = line;
            PrintPicture(bottom, 1, y, lines);
        }
        if (!top.isNull()) {
            int y = LastPictureHeight > 0 ? LastPictureTop : line;
            PrintPicture(top, 4, y, lines);
        }
    }
    // The views are printed (and let go of): the working copies are free again.
    for (Outline* outline : marked)
        unmark(outline);
}

int GemDiagramsHeight() {
    const Gem_Rec& g = CurrentGem;
    if (g.numQuantity > 1 || g.numPrint != 0)
        return 0;
    // The fit check's picture: the bottom view, else the top view alone.
    for (int side : {1, 0}) {
        const QImage outline = convertedOutline(GetChartOutlinePath(g.numShape, int16_t(side)));
        if (!outline.isNull())
            return ExpectedPictureHeight(outline, Margins.Min_Diagram_Plot);
    }
    return 0;
}

void DrawChartMarks(QImage& picture, int side) { drawMarks(picture, side); }
