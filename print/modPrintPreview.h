#pragma once
// The preview canvas and its page files. The canvas is one process-wide surface, sized to the
// printer's page; each page it finishes is saved as a page file of this program's own in the
// program folder (PreviewPageFile).
#include <QImage>
#include <QString>
#include <cstdint>

namespace print {
class CanvasSurface;
}

// Number of page files of the current preview; 0 at each new preview, +1 per saved page.
extern int16_t PreviewPageCount;

// The preview canvas. Its finished pages go to `SavePreviewPage` unless its owner gave it
// another page handler (CanvasSurface::SetPageHandler).
print::CanvasSurface& PreviewCanvas();
// Gives the canvas the printer's paper in the printer's current orientation.
void SizePreviewCanvas();
// PreviewPageCount + 1; writes the page as the file of page PreviewPageCount.
// A page that cannot be written throws print::PrintJobError with the file's path.
void SavePreviewPage(const QImage& page);
// The file of preview page n of this program (PreviewPageFile).
QString PreviewPagePath(int page);
// The image of preview page n; a null image when its file is missing or unreadable.
QImage LoadPreviewPage(int page);
// Paints a preview page's image over the whole page of the programs' printer (its pixels at
// 15 twips each are the page's size).
void PrintPreviewImage(const QImage& image);
// The same for preview page n; false, and nothing drawn, when the page cannot be read.
bool PrintPreviewPage(int page);
