#pragma once
// The gem catalogue: the fixed vocabulary of the stone screens. 78 species with a name, a
// picker tab, a specific gravity and a picture; 20 shape codes with a mark (who may have the
// shape) and a picture; 7 cut methods with a name and a picture. Everything is looked up by
// code; a code outside the catalogue gives an empty name, text or picture.
//
// The species names are defaults: each time an appraisal is prepared the stone names of the
// parameter database replace them by code (RefreshGemNames). The pictures are files that
// the build draws into the program folder; they are read when first asked for.
// The chart outline paths (GetChartOutlinePath) are common to the chart screen and printing.
#include "core/ChartOutline.h"

#include <QPixmap>
#include <QString>
#include <QStringList>
#include <cstdint>

inline constexpr int16_t kGemSpeciesCount = 78;
inline constexpr int16_t kGemShapeCount = 20;
inline constexpr int16_t kGemCutMethodCount = 7;

// The user-defined species (no picture, specific gravity 0) and the two species that the
// species picker never offers. The diamond is kDiamondSpecies (76, core/modService.h).
inline constexpr int16_t kCustomSpecies = 75;
inline constexpr int16_t kPearlSpecies = 77;
// The picker tab of the species that are not on the picker (Diamond and Pearl).
inline constexpr int16_t kNotOnPicker = 99;

// The start-up's load of the catalogue: every species name back to its default, pictures
// forgotten. Unload (at exit) releases the pictures read so far.
void LoadGemCatalogue();
void UnloadGemCatalogue();

// Species name i := StoneNames entry i for every entry of the list (without the empty
// entry that closes a loaded list); entries beyond the catalogue's 78 are ignored.
void RefreshGemNames();
// The same from any list of names: name i := names[i] for i below the list's size and 78.
void RefreshGemNames(const QStringList& names);

// ---- Species ---------------------------------------------------------------------------------
bool IsGemSpecies(int16_t species);
// The current name (a default or the stone name that replaced it).
QString GetGemName(int16_t species);
QString GetGemDefaultName(int16_t species);
// 0 "A..G", 1 "H...Q", 2 "R...Z", or kNotOnPicker; -1 for a code outside the catalogue.
int16_t GetGemTab(int16_t species);
// The specific gravity as recorded, decimal text with "." ("2.65", "4", "0").
QString GetGemGravityText(int16_t species);
// The species picture (32 x 32); a null picture for species 75 and codes outside.
QPixmap GetGemPicture(int16_t species);

// ---- Shapes and cut methods --------------------------------------------------------------
// "D" diamonds only, "G" colored stones only, "" both (and codes outside).
QString GetShapeMark(int16_t shape);
// The shape a code stands for, as the setup program labels its slot ("Round Brilliant cut").
QString GetShapeDefaultName(int16_t shape);
QPixmap GetShapePicture(int16_t shape); // null for 18, 19 and codes outside
QString GetCutMethodName(int16_t cutMethod);
QPixmap GetCutPicture(int16_t cutMethod); // null for 6 and codes outside
