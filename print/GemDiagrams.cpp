// The gem diagrams of a stone on the certificate: the outlines of its shape with the marks
// plotted on the inclusion chart.
#include "core/ChartOutline.h"
#include "core/modIniErr.h"
#include "core/records.h"
#include "print/ComponentSections.h"
#include "print/MarkFont.h"
#include "print/Surface.h"
#include "print/TextFlow.h"
#include "print/modPrint.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <cmath>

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

// The outline of a view as it is drawn on, decoded and converted once per file for the life
// of the process (there are a few dozen shapes); a file replaced since is read again. A null
// picture when the outline is missing or does not load.
QImage convertedOutline(const QString& path) {
    struct Converted {
        QDateTime modified;
        qint64 size = -1;
        QImage image;
    };
    static QHash<QString, Converted> outlines;
    const QString real = ResolveExistingFile(path);
    if (real.isEmpty())
        return {};
    const QFileInfo file(real);
    const QDateTime modified = file.lastModified();
    const qint64 size = file.size();
    const auto kept = outlines.constFind(real);
    if (kept != outlines.cend() && kept->modified == modified && kept->size == size)
        return kept->image;
    const QImage outline = LoadPrintPicture(real);
    Converted converted{modified, size,
                        outline.isNull() ? outline : outline.convertToFormat(QImage::Format_RGB32)};
    outlines.insert(real, converted);
    return converted.image;
}

// The outline of one view with the marks of that view on a copy; a null picture when the
// outline is missing or does not load.
QImage markedOutline(int side) {
    QImage copy = convertedOutline(GetChartOutlinePath(CurrentGem.numShape, int16_t(side)));
    DrawChartMarks(copy, side); // the first mark drawn copies the kept outline
    return copy;
}

} // namespace

void PrintGemDiagrams() {
    LastPictureHeight = 0;
    const Gem_Rec& g = CurrentGem;
    if (g.numQuantity > 1 || g.numPrint != 0)
        return;
    const int lines = Margins.Min_Diagram_Plot;
    const QImage bottom = markedOutline(1);
    const QImage top = markedOutline(0);
    // The bottom view stands at the right margin; when it fits, the top view beside it does.
    if (!bottom.isNull())
        EnsurePictureFits(bottom, diagramsLine(bottom, top, lines), lines);
    const int line = diagramsLine(bottom, top, lines);
    RightPictureLeft = -1;
    if (!bottom.isNull()) {
        int y = line;
        PrintPicture(bottom, 1, y, lines);
    }
    if (top.isNull())
        return;
    int y = LastPictureHeight > 0 ? LastPictureTop : line;
    PrintPicture(top, 4, y, lines);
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

void DrawChartMarks(QImage& picture, int side) {
    const Gem_Rec& g = CurrentGem;
    // Without the height of the chart the marks were placed on there is no scale to draw by.
    if (g.numChart_Height <= 0 || picture.isNull())
        return;
    // Blemishes first: an inclusion at the same place covers a blemish.
    for (int i = 0; i < kInclBlemCount; ++i)
        DrawChartMark(picture, g.Blemishes[size_t(i)], side, kBlemishMarkColor);
    for (int i = 0; i < kInclBlemCount; ++i)
        DrawChartMark(picture, g.Inclusions[size_t(i)], side, kInclusionMarkColor);
}

void DrawChartMark(QImage& picture, const Incl_Blem_Rec& mark, int side, int32_t color) {
    const Gem_Rec& g = CurrentGem;
    if (mark.numIncl_Blem == -1 || mark.numChart_Type != side || g.numChart_Height <= 0 ||
        picture.isNull())
        return;
    // The picture's own coordinates in twips; the chart's twips scale to them by s.
    const double s = picture.height() * kTwipsPerPixel / g.numChart_Height;
    const print::FontSpec font{QString::fromLatin1(print::kChartMarkFont.family),
                               g.numIncl_Blem_Height * s, print::kChartMarkFont.bold, false, false};
    const double x = s * mark.numIncl_Blem_Left;
    const double y = s * mark.numIncl_Blem_Top;
    const QFontMetricsF metrics(print::TwipFont(font));
    const double w = std::round(metrics.horizontalAdvance(mark.txtIncl_Blem_Code));
    const double h = std::round(metrics.lineSpacing());

    QPainter painter(&picture);
    painter.scale(1 / kTwipsPerPixel, 1 / kTwipsPerPixel);
    painter.fillRect(QRectF(x, y, w, h), Qt::white);
    print::PaintTextAt(painter, font, color, x, y, mark.txtIncl_Blem_Code);
}
