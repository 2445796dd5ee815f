#include "print/modPrintPreview.h"

#include "core/AppPaths.h"
#include "print/CanvasSurface.h"
#include "print/modPrint.h"
#include "platform/files/WholeFile.h"

#include <QImageWriter>

int16_t PreviewPageCount = 0;

print::CanvasSurface& PreviewCanvas() {
    static auto* canvas = [] {
        auto* c = new print::CanvasSurface();
        c->SetPageHandler([](const QImage& page) { SavePreviewPage(page); });
        return c;
    }();
    return *canvas;
}

void SizePreviewCanvas() {
    const QSizeF paper = Printer().PaperSize();
    PreviewCanvas().SetPaperSize(paper.width(), paper.height());
}

QString PreviewPagePath(int page) { return PreviewPageFile(page); }

QImage LoadPreviewPage(int page) { return QImage(PreviewPagePath(page)); }

void PrintPreviewImage(const QImage& image) {
    Printer().PaintPicture(image, 0, 0, image.width() * print::CanvasSurface::kTwipsPerPixel,
                           image.height() * print::CanvasSurface::kTwipsPerPixel);
}

bool PrintPreviewPage(int page) {
    const QImage image = LoadPreviewPage(page);
    if (image.isNull())
        return false;
    PrintPreviewImage(image);
    return true;
}

void SavePreviewPage(const QImage& page) {
    ++PreviewPageCount;
    const QString path = PreviewPagePath(PreviewPageCount);
    // Written whole or not at all: a page cut short would show half a page. The pages are a
    // cache of the preview, composed again for every preview: they are not synced to the disk.
    platform::WholeFile file(path);
    file.setSyncToDisk(false);
    bool ok = file.open();
    if (ok) {
        QImageWriter writer(&file, "BMP");
        ok = writer.write(page) && file.commit();
    }
    if (!ok) {
        file.cancel();
        throw print::PrintJobError(path, file.failed() ? file.reason() : QStringLiteral("?"));
    }
}
