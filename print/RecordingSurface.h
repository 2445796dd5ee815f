#pragma once
// A surface that records every call, in order, for tests, benchmarks and the page tool:
// texts with their position, resolved font and colour; lines and boxes with their line width;
// pictures with their rectangle; and the end of each page and job. It measures as the other
// back ends do, or with fixed metrics for tests computed by hand. It also stands in for the
// printer: it keeps a chosen number of copies and can refuse to open.
#include "print/Surface.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QStringList>
#include <vector>

namespace print {

struct RecordedOp {
    enum Kind { Text, Line, Box, Picture, PageEnd, JobEnd, JobKill };
    Kind kind = Text;
    int job = 1;  // 1 = the first job of the surface
    int page = 1; // page of the job, from 1
    double x = 0, y = 0, x2 = 0, y2 = 0;
    QString text;
    FontSpec font;         // the font as asked for (FontName as set)
    QString family;        // the family the system resolved it to
    int32_t color = 0;     // 0x00BBGGRR
    int drawWidth = 0;     // DrawWidth in device pixels
    double widthTwips = 0; // the line width in twips
    QRectF rect;           // a picture's rectangle
    QImage image;          // a picture
    // Drawn while the engine printed page furniture (InFurniture).
    bool furniture = false;
    // Drawn while the engine printed the signature block (InSignature).
    bool signature = false;
};

// Fixed metrics: a text is (characters x charTwipsPerPoint x FontSize) wide, every line
// (lineTwipsPerPoint x FontSize) high. At 12 points: 120 twips per character, 240 per line.
struct FixedMetrics {
    double charTwipsPerPoint = 10;
    double lineTwipsPerPoint = 20;
};

class RecordingSurface : public Surface {
public:
    // Letter portrait at 15 twips per pixel unless told otherwise.
    explicit RecordingSurface(double widthTwips = 12240, double heightTwips = 15840,
                              double twipsPerPixel = 15);

    void UseFixedMetrics(FixedMetrics metrics = {}) {
        fixed_ = metrics;
        useFixed_ = true;
    }
    // How many copies the "driver" keeps: 1 (the program then prints each pass itself), or 0
    // for any number asked.
    int keepsCopies = 0;
    // The next jobs are refused (OpenJob gives false, drawing throws PrintJobError).
    bool refuseOpen = false;

    double TextWidth(const QString& text) override;
    double TextHeight(const QString& text) override;
    double CharAdvance(QChar c) override;
    double Height() const override { return landscape_ ? width_ : height_; }
    double Width() const override { return landscape_ ? height_ : width_; }
    double TwipsPerPixelX() const override { return twipsPerPixel_; }
    double TwipsPerPixelY() const override { return twipsPerPixel_; }
    int SetCopies(int copies) override;
    void SetPaperSize(double widthTwips, double heightTwips) {
        width_ = widthTwips;
        height_ = heightTwips;
    }

    // ---- What was recorded ----------------------------------------------------------------
    const std::vector<RecordedOp>& Ops() const { return ops_; }
    void Clear();
    // Drawing calls only (texts, lines, boxes, pictures), optionally of one page of the last
    // job that has it.
    std::vector<RecordedOp> Drawn() const;
    std::vector<RecordedOp> DrawnOnPage(int page) const;
    // The texts drawn, in order, optionally of one page.
    QStringList Texts() const;
    QStringList TextsOnPage(int page) const;
    // The first text op whose text is `text` (nullptr when none).
    const RecordedOp* FindText(const QString& text) const;
    // Pages finished in all jobs (PageEnd events), jobs ended, jobs killed.
    int PagesEnded() const;
    int JobsEnded() const;
    int JobsKilled() const;
    // Pages of the last ended job (the pages that would come out of the printer).
    int PagesOfLastJob() const;

    // ---- Replay -------------------------------------------------------------------------------
    // Draws every recorded call again on another surface, page and job events included.
    void ReplayOn(Surface& target) const;
    // Paints one page of a job onto a painter whose transform maps twips to its device.
    void ReplayPage(QPainter& painter, int page, int job = 0) const;

protected:
    bool openDevice() override;
    void beginPage(int index) override;
    void endPage() override;
    void endDevice(bool drawn) override;
    void killDevice() override;
    QString deviceName() const override { return QStringLiteral("recording"); }
    void drawText(double x, double y, const QString& text) override;
    void drawLine(double x1, double y1, double x2, double y2, int32_t color, bool box) override;
    void drawImage(const QImage& image, double x, double y, double w, double h) override;

private:
    RecordedOp op(RecordedOp::Kind kind) const;

    double width_;
    double height_;
    double twipsPerPixel_;
    bool useFixed_ = false;
    FixedMetrics fixed_;
    std::vector<RecordedOp> ops_;
    int job_ = 0;
    int page_ = 0;
};

} // namespace print
