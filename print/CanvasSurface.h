#pragma once
// The preview canvas: a white image of the whole page at 15 twips per pixel (Letter portrait:
// 816 x 1056 pixels), sized to the printer's page. Each finished page is handed to the owner's
// page handler (by default the preview pages, `SavePreviewPage`); the next page starts white.
#include "print/Surface.h"

#include <QImage>
#include <QPainter>
#include <functional>

namespace print {

class CanvasSurface : public PainterSurface {
public:
    static constexpr double kTwipsPerPixel = 15;
    using PageHandler = std::function<void(const QImage& page)>;

    // A canvas of the given paper size in twips.
    explicit CanvasSurface(double widthTwips = 12240, double heightTwips = 15840);
    ~CanvasSurface() override;

    // Gives the canvas another paper size (in the orientation it is to be drawn in). Any page
    // being drawn is dropped.
    void SetPaperSize(double widthTwips, double heightTwips);
    // Receives each finished page; without one, finished pages are dropped.
    void SetPageHandler(PageHandler handler) { handler_ = std::move(handler); }
    // The image of the page being drawn (white when none is).
    const QImage& Image() const;

    double Height() const override { return landscape_ ? width_ : height_; }
    double Width() const override { return landscape_ ? height_ : width_; }
    double TwipsPerPixelX() const override { return kTwipsPerPixel; }
    double TwipsPerPixelY() const override { return kTwipsPerPixel; }
    void SetLandscape(bool landscape) override;

protected:
    bool openDevice() override { return true; }
    void beginPage(int index) override;
    void endPage() override;
    void endDevice(bool) override {}
    void killDevice() override;
    QString deviceName() const override { return QStringLiteral("preview"); }
    QPainter& painter() override { return painter_; }

private:
    // Makes the image white and of the page's size, ending any drawing on it.
    void clearImage() const;

    double width_;
    double height_;
    // White unless `drawn_`: a page was drawn on it since it was last made white.
    mutable QImage image_;
    mutable bool drawn_ = true;
    mutable QPainter painter_;
    PageHandler handler_;
};

} // namespace print
