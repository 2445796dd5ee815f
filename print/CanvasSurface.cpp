/*
 * Draws preview pages into a pixel image while callers work in twips. beginPage whitens the image
 * and opens the painter on it; endPage closes the painter, then passes the image to the handler.
 * Finished pixels stay until clearImage next runs.
 */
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

void CanvasSurface::clearImage() const {
    if (painter_.isActive())
        painter_.end();
    // 12240 twips give 816 pixels; the floor of 1 avoids a null image, which no painter can open.
    const int w = std::max(1, int(std::lround(Width() / kTwipsPerPixel)));
    const int h = std::max(1, int(std::lround(Height() / kTwipsPerPixel)));
    if (image_.width() != w || image_.height() != h) {
        image_ = QImage(w, h, QImage::Format_RGB32);
        // New QImage pixels are uninitialized, so this forces the fill below.
        drawn_ = true;
    }
    // Each page is filled white once: when it begins, or when the image is looked at after
    // a page was drawn on it.
    if (drawn_) {
        image_.fill(Qt::white);
        drawn_ = false;
    }
}

const QImage& CanvasSurface::Image() const {
    if (!painter_.isActive())
        clearImage();
    return image_;
}

void CanvasSurface::beginPage(int) {
    clearImage();
    // Set after clearImage, which resets it, so the next clearing whitens this page.
    drawn_ = true;
    painter_.begin(&image_);
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    painter_.scale(1.0 / kTwipsPerPixel, 1.0 / kTwipsPerPixel);
}

void CanvasSurface::endPage() {
    if (painter_.isActive())
        painter_.end();
    // The next page reuses this image, so a handler that keeps it needs its own QImage copy.
    if (handler_)
        handler_(image_);
}

void CanvasSurface::killDevice() {
    if (painter_.isActive())
        painter_.end();
}

} // namespace print
