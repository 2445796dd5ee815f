#pragma once
// The drawing surface of every printout: a printer-shaped object in twips (1440 to the inch)
// with a text cursor, the font and colour of the next text, and the drawing operations that
// the page engine uses. Three back ends share it:
//   - PrinterSurface (print/PrinterSurface.h): the programs' printer, or a PDF file when no
//     printer is set up;
//   - CanvasSurface (print/CanvasSurface.h): a white image of the whole page at 15 twips per
//     pixel, handing each finished page to its owner (the preview pages);
//   - RecordingSurface (print/RecordingSurface.h): records every call for tests, replays.
//
// Measuring is the same on every back end: a font is made in twip space (pixel size = point
// size x 20, hinting off), so text widths and line heights do not depend on the device and the
// preview breaks lines where the printout does. Fonts are resolved when drawing: the stored
// family is asked for and the system substitutes a missing one; FontName is never changed.
//
// Pages begin lazily: a page starts when something is drawn on it, `NewPage` only closes the
// page being drawn, and `EndDoc` finishes the job. A job that ends right after `NewPage` sends
// no empty sheet; a job in which nothing was drawn sends nothing at all.
//
// Colours are in the stored Windows order 0x00BBGGRR and are converted where drawn.
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

class QPainter;

namespace print {

// A failure of a back end: the printer refused to open, a PDF or page file could not be
// written. `detail` names the printer or the file; `reason` says why a file could not be
// written ("" for a printer).
class PrintJobError : public std::runtime_error {
public:
    explicit PrintJobError(const QString& detail, const QString& reason = {})
        : std::runtime_error(detail.toStdString()), detail_(detail), reason_(reason) {}
    const QString& detail() const { return detail_; }
    const QString& reason() const { return reason_; }
    // A file that was being written, not a printer.
    bool fileFailed() const { return !reason_.isEmpty(); }

private:
    QString detail_;
    QString reason_;
};

// The font of a text as the surface holds it.
struct FontSpec {
    QString name;
    double size = 12; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const FontSpec&) const = default;
};

// 0x00BBGGRR -> a colour.
QColor WindowsColor(int32_t color);
// The font in twip space: pixel size = point size x 20 (at least 1), hinting off. The family is
// only asked for; the system substitutes a missing one.
QFont TwipFont(const FontSpec& spec);
// The family the system actually uses for the font.
QString ResolvedFamily(const FontSpec& spec);

// Painting in twip space on any painter (the painter's transform maps twips to its device).
// Text is drawn with its top at y, as the printer prints it.
void PaintTextAt(QPainter& painter, const FontSpec& font, int32_t color, double x, double y,
                 const QString& text);
void PaintLine(QPainter& painter, double x1, double y1, double x2, double y2, int32_t color,
               double widthTwips);
void PaintBox(QPainter& painter, double x1, double y1, double x2, double y2, int32_t color,
              double widthTwips);
void PaintImage(QPainter& painter, const QImage& image, double x, double y, double w, double h);

class Surface {
public:
    virtual ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    // ---- Cursor, font and pen -------------------------------------------------------------
    double CurrentX = 0;
    double CurrentY = 0;
    QString FontName = QStringLiteral("Arial");
    double FontSize = 12;
    bool FontBold = false;
    bool FontItalic = false;
    bool FontUnderline = false;
    int32_t ForeColor = 0;
    int DrawWidth = 1; // device pixels

    FontSpec Font() const { return {FontName, FontSize, FontBold, FontItalic, FontUnderline}; }
    void SetFont(const FontSpec& spec);

    // ---- Measuring, in twips, in the current font ------------------------------------------
    // The advance of the text (one line) and the font's line spacing.
    virtual double TextWidth(const QString& text);
    virtual double TextHeight(const QString& text);
    // A guess at one character's advance, for searching where a line must break: a line's
    // width is never taken from it, only from TextWidth.
    virtual double CharAdvance(QChar c);

    // ---- Drawing -----------------------------------------------------------------------------
    // Draws the text with its top at the cursor; the cursor then stands at its end, same line.
    void Print(const QString& text);
    // A straight line, or with Box the rectangle with these corners, DrawWidth pixels wide.
    void Line(double x1, double y1, double x2, double y2, int32_t color);
    void Box(double x1, double y1, double x2, double y2, int32_t color);
    // The image stretched into the rectangle. A null image draws nothing.
    void PaintPicture(const QImage& image, double x, double y, double width, double height);

    // ---- The paper -----------------------------------------------------------------------------
    // Size of the paper in twips, in the current orientation.
    virtual double Height() const = 0;
    virtual double Width() const = 0;
    // Width and height at once (a printer asks its system once).
    virtual QSizeF PaperSize() const { return {Width(), Height()}; }
    // Twips per device dot.
    virtual double TwipsPerPixelX() const = 0;
    virtual double TwipsPerPixelY() const = 0;
    bool Landscape() const { return landscape_; }
    // Takes effect for the next job; the paper's Height and Width swap.
    virtual void SetLandscape(bool landscape) { landscape_ = landscape; }

    // ---- Jobs and pages
    // -------------------------------------------------------------------------- Opens the job
    // without drawing (the printer test); false when the device refuses. A job also opens by itself
    // at the first drawing (a refusal then throws PrintJobError).
    bool OpenJob();
    // Closes the page being drawn, if any; the cursor goes to (0, 0).
    void NewPage();
    // Finishes the job: the open page is closed; a job in which nothing was drawn is dropped.
    void EndDoc();
    // Drops the job: nothing of it is printed or written.
    void KillDoc();
    bool JobOpen() const { return jobOpen_; }
    bool PageOpen() const { return pageOpen_; }
    // Pages begun in the current job.
    int PagesInJob() const { return pagesInJob_; }
    // What a refusal names: the printer's name, the PDF file's path.
    QString DeviceName() const { return deviceName(); }
    // Why the last refused job's file could not be made, in the system's words; "" for a printer
    // that refused, or when the last job opened.
    QString OpenFailureReason() const { return openFailureReason(); }

    // ---- Copies
    // ----------------------------------------------------------------------------------
    int Copies() const { return copies_; }
    // Asks for a number of copies; returns the number the device keeps (1 when the device does
    // not copy by itself).
    virtual int SetCopies(int copies);

protected:
    Surface();

    // Back-end hooks. `openDevice` starts the job (false: refused); `beginPage` starts page
    // `index` of the job (0 = the first; the device may have begun it with the job);
    // `endPage` closes it; `endDevice` finishes the job (`drawn` false: nothing was drawn,
    // drop it); `killDevice` drops it.
    virtual bool openDevice() = 0;
    virtual void beginPage(int index) = 0;
    virtual void endPage() = 0;
    virtual void endDevice(bool drawn) = 0;
    virtual void killDevice() = 0;
    // The detail of a refusal (the printer's name, the file's path).
    virtual QString deviceName() const = 0;
    // Why the file of a refused job could not be made; "" for a printer.
    virtual QString openFailureReason() const { return {}; }

    virtual void drawText(double x, double y, const QString& text) = 0;
    virtual void drawLine(double x1, double y1, double x2, double y2, int32_t color, bool box) = 0;
    virtual void drawImage(const QImage& image, double x, double y, double w, double h) = 0;

    // The line width in twips: DrawWidth device pixels.
    double penTwips() const { return DrawWidth * TwipsPerPixelX(); }
    // The metrics of the current font (cached).
    const QFontMetricsF& metrics();

    int copies_ = 1;
    bool landscape_ = false;

private:
    void ensurePage();

    bool jobOpen_ = false;
    bool pageOpen_ = false;
    int pagesInJob_ = 0;
    // The measures of each font used on this surface: its metrics, the widths of the texts
    // measured in it (a text is measured once per font, however often a document or the next
    // one prints it) and the advances of the Latin-1 characters. A font is its whole FontSpec:
    // a font changed in the setup is another font, measured afresh.
    struct Measures;
    Measures& measures();
    std::vector<std::unique_ptr<Measures>> fonts_;
    Measures* current_ = nullptr;
};

// A surface that paints with a QPainter whose transform maps twips to the device.
class PainterSurface : public Surface {
protected:
    // The painter of the open page (valid between beginPage and endPage).
    virtual QPainter& painter() = 0;

    void drawText(double x, double y, const QString& text) override;
    void drawLine(double x1, double y1, double x2, double y2, int32_t color, bool box) override;
    void drawImage(const QImage& image, double x, double y, double w, double h) override;
};

} // namespace print
