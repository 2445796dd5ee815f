/*
 * Turns twip-space drawing calls into QPainter operations and runs the job and page state behind
 * them. Drawing methods call ensurePage, which opens the job and then a page when needed, before
 * passing coordinates to a back-end hook; PainterSurface implements the drawing hooks with the
 * free Paint functions. Measuring and painting both build their font through TwipFont, so measured
 * widths match what is drawn. NewPage closes a page, and EndDoc or KillDoc ends the job; all three
 * return the cursor to the origin.
 */
#include "print/Surface.h"

#include <QFontInfo>
#include <QHash>
#include <algorithm>
#include <QPainter>
#include <QPen>
#include <cmath>

namespace print {

// The lowest byte is red: 0x00FF8000 gives red 0, green 128, blue 255. The top byte is ignored.
QColor WindowsColor(int32_t color) {
    const auto c = static_cast<uint32_t>(color);
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

QFont TwipFont(const FontSpec& spec) {
    QFont font(spec.name);
    // A point is 20 twips, so 10.5 points become 210 pixels. The floor of 1 matters because Qt
    // rejects a pixel size of zero or less.
    font.setPixelSize(std::max(1, int(std::lround(spec.size * 20.0))));
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    font.setUnderline(spec.underline);
    font.setHintingPreference(QFont::PreferNoHinting);
    // Without kerning a character's advance does not depend on its neighbours, which keeps sums of
    // CharAdvance close to TextWidth.
    font.setKerning(false);
    return font;
}

QString ResolvedFamily(const FontSpec& spec) { return QFontInfo(TwipFont(spec)).family(); }

void PaintTextAt(QPainter& painter, const FontSpec& font, int32_t color, double x, double y,
                 const QString& text) {
    if (text.isEmpty())
        return;
    const QFont f = TwipFont(font);
    painter.setFont(f);
    painter.setPen(WindowsColor(color));
    // Qt places text by its baseline, so the ascent is added to put the top at y.
    painter.drawText(QPointF(x, y + QFontMetricsF(f).ascent()), text);
}

static QPen linePen(int32_t color, double widthTwips) {
    QPen pen(WindowsColor(color));
    // A width of 0 would give Qt's cosmetic pen, one device pixel wide whatever the transform.
    pen.setWidthF(std::max(widthTwips, 1.0));
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

void PaintLine(QPainter& painter, double x1, double y1, double x2, double y2, int32_t color,
               double widthTwips) {
    painter.setPen(linePen(color, widthTwips));
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void PaintBox(QPainter& painter, double x1, double y1, double x2, double y2, int32_t color,
              double widthTwips) {
    painter.setPen(linePen(color, widthTwips));
    painter.setBrush(Qt::NoBrush);
    // Sorting the coordinates lets callers pass any two opposite corners without producing a
    // negative width or height.
    painter.drawRect(QRectF(QPointF(std::min(x1, x2), std::min(y1, y2)),
                            QPointF(std::max(x1, x2), std::max(y1, y2))));
}

void PaintImage(QPainter& painter, const QImage& image, double x, double y, double w, double h) {
    if (image.isNull() || w <= 0 || h <= 0)
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(QRectF(x, y, w, h), image);
}

// ---- Surface ---------------------------------------------------------------------------------

void Surface::SetFont(const FontSpec& spec) {
    FontName = spec.name;
    FontSize = spec.size;
    FontBold = spec.bold;
    FontItalic = spec.italic;
    FontUnderline = spec.underline;
}

struct Surface::Measures {
    // Widths kept per font; past this many the font's widths start afresh.
    static constexpr qsizetype kMaxWidths = 20000;
    explicit Measures(const FontSpec& s) : spec(s), metrics(TwipFont(s)) { advances.fill(-1); }
    FontSpec spec;
    QFontMetricsF metrics;
    QHash<QString, double> widths;
    std::array<double, 256> advances; // negative: not asked yet
};

Surface::Surface() = default;
Surface::~Surface() = default;

// Finds the current font's cache entry, trying the last one used first. The public font fields can
// change without notice, so the spec is compared on each call. Entries are held by pointer, so
// current_ stays valid when the vector grows.
Surface::Measures& Surface::measures() {
    const FontSpec spec = Font();
    if (current_ && current_->spec == spec)
        return *current_;
    for (const auto& m : fonts_)
        if (m->spec == spec)
            return *(current_ = m.get());
    fonts_.push_back(std::make_unique<Measures>(spec));
    return *(current_ = fonts_.back().get());
}

const QFontMetricsF& Surface::metrics() { return measures().metrics; }

double Surface::TextWidth(const QString& text) {
    Measures& m = measures();
    if (const auto known = m.widths.constFind(text); known != m.widths.cend())
        return *known;
    if (m.widths.size() >= Measures::kMaxWidths)
        m.widths.clear();
    const double width = m.metrics.horizontalAdvance(text);
    m.widths.insert(text, width);
    return width;
}

double Surface::TextHeight(const QString&) { return metrics().lineSpacing(); }

double Surface::CharAdvance(QChar c) {
    Measures& m = measures();
    if (c.isSurrogate())
        return 0;
    // Clamping at zero keeps running sums of advances from decreasing, which the partition search
    // in LineWrap::firstTooWide relies on. In the table below, a negative value would also read as
    // not yet asked.
    if (c.unicode() >= m.advances.size())
        return std::max(0.0, m.metrics.horizontalAdvance(c));
    double& a = m.advances[c.unicode()];
    if (a < 0)
        a = std::max(0.0, m.metrics.horizontalAdvance(c));
    return a;
}

void Surface::ensurePage() {
    if (pageOpen_)
        return;
    if (!jobOpen_ && !OpenJob())
        throw PrintJobError(deviceName(), openFailureReason());
    // The hook receives the zero-based index, so the count rises afterwards. If it throws, the
    // page is neither counted nor marked open.
    beginPage(pagesInJob_);
    ++pagesInJob_;
    pageOpen_ = true;
}

void Surface::Print(const QString& text) {
    if (!text.isEmpty()) {
        ensurePage();
        drawText(CurrentX, CurrentY, text);
    }
    CurrentX += TextWidth(text);
}

void Surface::Line(double x1, double y1, double x2, double y2, int32_t color) {
    ensurePage();
    drawLine(x1, y1, x2, y2, color, false);
    CurrentX = x2;
    CurrentY = y2;
}

void Surface::Box(double x1, double y1, double x2, double y2, int32_t color) {
    ensurePage();
    drawLine(x1, y1, x2, y2, color, true);
    CurrentX = x2;
    CurrentY = y2;
}

void Surface::PaintPicture(const QImage& image, double x, double y, double width, double height) {
    // Tested before ensurePage, so a picture that cannot be drawn does not start a page.
    if (image.isNull() || width <= 0 || height <= 0)
        return;
    ensurePage();
    drawImage(image, x, y, width, height);
}

bool Surface::OpenJob() {
    if (jobOpen_)
        return true;
    if (!openDevice())
        return false;
    jobOpen_ = true;
    pagesInJob_ = 0;
    pageOpen_ = false;
    return true;
}

void Surface::NewPage() {
    if (pageOpen_) {
        // Cleared before the hook runs, so a throwing endPage is not called again for the same
        // page.
        pageOpen_ = false;
        endPage();
    }
    CurrentX = 0;
    CurrentY = 0;
}

void Surface::EndDoc() {
    if (pageOpen_) {
        pageOpen_ = false;
        endPage();
    }
    if (jobOpen_) {
        jobOpen_ = false;
        // The count tells whether anything was drawn, so it is reset only afterwards. A job opened
        // by OpenJob alone passes false.
        endDevice(pagesInJob_ > 0);
    }
    pagesInJob_ = 0;
    CurrentX = 0;
    CurrentY = 0;
}

void Surface::KillDoc() {
    // Remembered before the flags are cleared; killDevice runs without a preceding endPage, so it
    // must cope with an open page.
    const bool wasOpen = jobOpen_ || pageOpen_;
    jobOpen_ = false;
    pageOpen_ = false;
    pagesInJob_ = 0;
    if (wasOpen)
        killDevice();
    CurrentX = 0;
    CurrentY = 0;
}

int Surface::SetCopies(int copies) {
    // The base class ignores the request: asking for 3 still returns 1.
    copies_ = 1;
    (void)copies;
    return copies_;
}

// ---- PainterSurface
// ------------------------------------------------------------------------------

void PainterSurface::drawText(double x, double y, const QString& text) {
    PaintTextAt(painter(), Font(), ForeColor, x, y, text);
}

void PainterSurface::drawLine(double x1, double y1, double x2, double y2, int32_t color, bool box) {
    // The pen width follows the device: DrawWidth 2 at 2.4 twips per pixel gives 4.8 twips.
    if (box)
        PaintBox(painter(), x1, y1, x2, y2, color, penTwips());
    else
        PaintLine(painter(), x1, y1, x2, y2, color, penTwips());
}

void PainterSurface::drawImage(const QImage& image, double x, double y, double w, double h) {
    PaintImage(painter(), image, x, y, w, h);
}

} // namespace print
