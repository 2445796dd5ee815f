#include "print/CanvasSurface.h"

#include <cmath>

namespace print {

CanvasSurface::CanvasSurface(double widthTwips, double heightTwips)
    : width_(widthTwips), height_(heightTwips) {
    clearImage();
}

CanvasSurface::~CanvasSurface() {
    if (painter_.isActive())
        painter_.end();
}

void CanvasSurface::SetPaperSize(double widthTwips, double heightTwips) {
    KillDoc();
    width_ = widthTwips;
    height_ = heightTwips;
    landscape_ = false;
    clearImage();
}

void CanvasSurface::SetLandscape(bool landscape) {
    KillDoc();
    landscape_ = landscape;
    clearImage();
}

void CanvasSurface::clearImage() {
    if (painter_.isActive())
        painter_.end();
    const int w = std::max(1, int(std::lround(Width() / kTwipsPerPixel)));
    const int h = std::max(1, int(std::lround(Height() / kTwipsPerPixel)));
    if (image_.width() != w || image_.height() != h)
        image_ = QImage(w, h, QImage::Format_RGB32);
    image_.fill(Qt::white);
    blank_ = true;
}

void CanvasSurface::beginPage(int) {
    // The image is white already after the page before it: each page is painted once.
    if (!blank_ || painter_.isActive())
        clearImage();
    blank_ = false;
    painter_.begin(&image_);
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    painter_.scale(1.0 / kTwipsPerPixel, 1.0 / kTwipsPerPixel);
}

void CanvasSurface::endPage() {
    if (painter_.isActive())
        painter_.end();
    if (handler_)
        handler_(image_);
    clearImage();
}

void CanvasSurface::killDevice() { clearImage(); }

} // namespace print
