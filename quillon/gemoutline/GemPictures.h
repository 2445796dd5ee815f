#pragma once
// The pictures of the gem catalogue, drawn in code: the chart outlines on which inclusions
// and blemishes are plotted, and the icons of the species, shapes and cut methods. The
// build draws them all into the program folder; the programs only load the files.
#include <QImage>
#include <QString>

namespace gemoutline {

inline constexpr int kChartPixels = 480; // chart outlines are square
inline constexpr int kIconPixels = 32;   // icons are square

inline constexpr int kSpeciesCodes = 78;
inline constexpr int kShapeCodes = 20;
inline constexpr int kCutMethodCodes = 7;

// File names relative to the program folder. A chart outline is named by the shape code,
// then the side (0 top view, 1 bottom view): "BMPS/120.bmp" is the top view of shape 12.
QString ChartOutlineFile(int shape, int side);
QString SpeciesIconFile(int species); // "BMPS/icons/stone<code>.png"
QString ShapeIconFile(int shape);     // "BMPS/icons/shape<code>.png"
QString CutIconFile(int cut);         // "BMPS/icons/cut<code>.png"

// Which codes have a picture: every shape code 0 to 17 has both chart outlines and an icon;
// the typed species 75, the typed shapes 18 and 19 and the typed cut method 6 have none.
bool HasChartOutline(int shape);
bool HasSpeciesIcon(int species);
bool HasShapeIcon(int shape);
bool HasCutIcon(int cut);

// Black outline and facet lines on white, the stone centred in a square picture.
QImage DrawChartOutline(int shape, int side, int pixels = kChartPixels);
// Icons on a transparent background; a null image for a code without a picture.
QImage DrawShapeIcon(int shape, int pixels = kIconPixels);
QImage DrawSpeciesIcon(int species, int pixels = kIconPixels);
QImage DrawCutIcon(int cut, int pixels = kIconPixels);

// Writes every picture below the program folder, each file only when its bytes differ
// from what is there. Returns the number of files that could not be written.
int WriteAllPictures(const QString& programFolder);

} // namespace gemoutline
