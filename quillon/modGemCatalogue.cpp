/*
 * Answers questions about stones, shapes and cut methods by using their code as an index into
 * constant tables. Two things change at run time: the species names, which start as defaults and
 * can be overwritten from a list, and a cache of pictures filled on first request.
 * LoadGemCatalogue resets both, so it has to run before RefreshGemNames or the replaced names are
 * lost. Range checks guard the table lookups, and icon availability is asked of gemoutline.
 */
#include "quillon/modGemCatalogue.h"

#include "core/AppPaths.h"
#include "core/records.h"
#include "quillon/gemoutline/GemPictures.h"

#include <QImage>
#include <array>
#include <map>

namespace {

// The gravity is kept as text, so GetGemGravityText returns it exactly as written here: "4.0" for
// Almandite but "4" for Ruby.
struct Species {
    const char* name;
    int16_t tab;
    const char* gravity;
};

// A row's position is its species code: Amethyst is 6, Ruby 54, (custom) 75, Diamond 76 and Pearl
// 77. Sorting or inserting rows would change the meaning of every code behind that point. A
// surplus row fails to compile, but a missing one does not: later rows move down by one and the
// last becomes a row of null pointers.
constexpr std::array<Species, kGemSpeciesCount> kSpecies = {{
    // Tab 0 "A..G"
    {"Adularia", 0, "2.56"},
    {"Albite", 0, "2.64"},
    {"Alexandrite", 0, "3.71"},
    {"Almandite", 0, "4.0"},
    {"Amazonite", 0, "2.56"},
    {"Amber", 0, "1.08"},
    {"Amethyst", 0, "2.65"},
    {"Andalusite", 0, "3.16"},
    {"Aquamarine", 0, "2.69"},
    {"Aventurine", 0, "2.65"},
    {"Beryl", 0, "2.75"},
    {"Bixbite", 0, "2.75"},
    {"Calcite", 0, "2.71"},
    {"Chalcedony", 0, "2.61"},
    {"Chrysoberyl", 0, "3.71"},
    {"Citrine", 0, "2.65"},
    {"Coral", 0, "2.68"},
    {"Cymophane", 0, "3.71"},
    {"CZ", 0, "5.65"},
    {"Demantoid", 0, "3.85"},
    {"Diopside", 0, "3.29"},
    {"Emerald", 0, "2.71"},
    {"Fabulite", 0, "5.13"},
    {"Fluorite", 0, "3.18"},
    {"Garnet", 0, "4.0"},
    {"GGG", 0, "7.05"},
    {"Glass", 0, "3.4"},
    // Tab 1 "H...Q"
    {"Heliodor", 1, "2.75"},
    {"Hematite", 1, "5.2"},
    {"Hessonite", 1, "3.65"},
    {"Hiddenite", 1, "3.18"},
    {"Idocrase", 1, "3.4"},
    {"Iolite", 1, "2.63"},
    {"Ivory", 1, "1.9"},
    {"Jade", 1, "3.33"},
    {"Jet", 1, "1.33"},
    {"Kunzite", 1, "3.18"},
    {"Labradorite", 1, "2.7"},
    {"Lapis Lazuli", 1, "2.75"},
    {"Malachite", 1, "3.8"},
    {"Morganite", 1, "2.75"},
    {"Nephrite", 1, "2.96"},
    {"Oligoclase", 1, "2.64"},
    {"Onyx", 1, "2.61"},
    {"Opal", 1, "2.1"},
    {"Orthoclase", 1, "2.56"},
    {"Peridot", 1, "3.34"},
    {"Plastic", 1, "1.3"},
    {"Pyrite", 1, "5.0"},
    {"Pyrope", 1, "3.8"},
    {"Quartz", 1, "2.65"},
    // Tab 2 "R...Z"
    {"Rhodochrosite", 2, "3.6"},
    {"Rhodolite", 2, "3.84"},
    {"Rhodonite", 2, "3.6"},
    {"Ruby", 2, "4"},
    {"Rutile", 2, "4.25"},
    {"Sapphire", 2, "4"},
    {"Serpentine", 2, "2.6"},
    {"Shell", 2, "1.3"},
    {"Sodalite", 2, "2.27"},
    {"Spessartite", 2, "4.16"},
    {"Spinel", 2, "3.6"},
    {"Spodumene", 2, "3.18"},
    {"Star Diopside", 2, "3.29"},
    {"Strontium Titanate", 2, "5.13"},
    {"Tanzanite", 2, "3.35"},
    {"Tiger Eye", 2, "2.65"},
    {"Topaz", 2, "3.54"},
    {"Tortoise Shell", 2, "1.3"},
    {"Tourmaline", 2, "3.06"},
    {"Tsavorite", 2, "3.61"},
    {"Turquoise", 2, "2.8"},
    {"YAG", 2, "4.55"},
    {"Zircon", 2, "4.69"},
    {"Zoisite", 2, "3.35"},
    {"(custom)", 2, "0"},
    // Not on the picker
    {"Diamond", kNotOnPicker, "3.52"},
    {"Pearl", kNotOnPicker, "0"},
}};

struct Shape {
    const char* name;
    const char* mark;
};

// Indexed by shape code, so the order is fixed here as well. The mark restricts who may have the
// shape: code 0 is for diamonds, code 1 for colored stones, and an empty mark, as for code 9,
// allows both.
constexpr std::array<Shape, kGemShapeCount> kShapes = {{
    {"Round Brilliant cut", "D"},
    {"Round", "G"},
    {"Full cut", "D"},
    {"Single cut", "D"},
    {"Old Mine cut", "D"},
    {"Old European cut", "D"},
    {"Straight Baguette", ""},
    {"Tapered Baguette", ""},
    {"Antique", "G"},
    {"Emerald", ""},
    {"Heart", ""},
    {"Marquise", ""},
    {"Oval", ""},
    {"Pear", ""},
    {"Princess", "D"},
    {"Radiant", ""},
    {"Square", "G"},
    {"Trillion", ""},
    {"other round...", ""},
    {"other fancy...", ""},
}};

constexpr std::array<const char*, kGemCutMethodCount> kCutMethods = {
    "Faceted", "Cabochon", "Cameo", "Intaglio", "Chevee", "Cuvette", "other..."};

using SpeciesNames = std::array<QString, kGemSpeciesCount>;

SpeciesNames defaultNames() {
    SpeciesNames names;
    for (int i = 0; i < kGemSpeciesCount; ++i)
        names[i] = QString::fromLatin1(kSpecies[i].name);
    return names;
}

// The current species names: the defaults until a stones list replaces them.
SpeciesNames& currentNames() {
    // Built on the first call and returned by reference, so the writes of LoadGemCatalogue and
    // RefreshGemNames reach the same array that GetGemName reads.
    static SpeciesNames names = defaultNames();
    return names;
}

// Pictures read so far, by file name relative to the program folder; a file that is missing
// or unreadable is remembered as a null image.
std::map<QString, QImage>& pictureCache() {
    // Holds QImage values because a QPixmap needs a running GUI application, while a static object
    // like this one can outlive it.
    static std::map<QString, QImage> cache;
    return cache;
}

// Callers evaluate the file name before this function tests the flag, so the gemoutline file
// functions are also called for codes without a picture.
QPixmap picture(bool exists, const QString& file) {
    if (!exists)
        return {};
    auto& cache = pictureCache();
    auto it = cache.find(file);
    // A failed read is stored too, so a missing file is tried once and then gives a null pixmap
    // until the cache is cleared. A file added later appears only after LoadGemCatalogue or
    // UnloadGemCatalogue.
    if (it == cache.end())
        it = cache.emplace(file, QImage(ProgramFolder() + QLatin1Char('/') + file)).first;
    return QPixmap::fromImage(it->second);
}

// Codes are signed, so both ends need checking before a table is indexed; -1 is refused just as 20
// is.
bool isShape(int16_t shape) { return shape >= 0 && shape < kGemShapeCount; }
bool isCutMethod(int16_t cut) { return cut >= 0 && cut < kGemCutMethodCount; }

} // namespace

void LoadGemCatalogue() {
    currentNames() = defaultNames();
    pictureCache().clear();
}

// Species names are left as they are; a picture requested afterwards is simply read from its file
// again.
void UnloadGemCatalogue() { pictureCache().clear(); }

void RefreshGemNames(const QStringList& names) {
    // The shorter of the two sizes wins: a list of 80 names fills all 78 species, and a list of 3
    // replaces codes 0 to 2 while the rest keep their current names, which need not be the
    // defaults. An empty entry inside the list blanks that species' name.
    const qsizetype count = std::min<qsizetype>(names.size(), kGemSpeciesCount);
    for (qsizetype i = 0; i < count; ++i)
        currentNames()[i] = names[i];
}

void RefreshGemNames() {
    // A loaded list closes with one empty entry after its last row.
    QStringList names = StoneNames;
    // Works on a copy, so StoneNames keeps its closing entry. Without this step that entry would
    // blank the name of the species after the last listed one. Just one entry is dropped.
    if (!names.isEmpty() && names.back().isEmpty())
        names.removeLast();
    RefreshGemNames(names);
}

bool IsGemSpecies(int16_t species) { return species >= 0 && species < kGemSpeciesCount; }

QString GetGemName(int16_t species) {
    return IsGemSpecies(species) ? currentNames()[species] : QString();
}

QString GetGemDefaultName(int16_t species) {
    return IsGemSpecies(species) ? QString::fromLatin1(kSpecies[species].name) : QString();
}

int16_t GetGemTab(int16_t species) { return IsGemSpecies(species) ? kSpecies[species].tab : -1; }

QString GetGemGravityText(int16_t species) {
    return IsGemSpecies(species) ? QString::fromLatin1(kSpecies[species].gravity) : QString();
}

QPixmap GetGemPicture(int16_t species) {
    return picture(gemoutline::HasSpeciesIcon(species), gemoutline::SpeciesIconFile(species));
}

QString GetShapeMark(int16_t shape) {
    return isShape(shape) ? QString::fromLatin1(kShapes[shape].mark) : QString();
}

QString GetShapeDefaultName(int16_t shape) {
    return isShape(shape) ? QString::fromLatin1(kShapes[shape].name) : QString();
}

QPixmap GetShapePicture(int16_t shape) {
    return picture(gemoutline::HasShapeIcon(shape), gemoutline::ShapeIconFile(shape));
}

QString GetCutMethodName(int16_t cutMethod) {
    return isCutMethod(cutMethod) ? QString::fromLatin1(kCutMethods[cutMethod]) : QString();
}

QPixmap GetCutPicture(int16_t cutMethod) {
    return picture(gemoutline::HasCutIcon(cutMethod), gemoutline::CutIconFile(cutMethod));
}
