// The gem catalogue: species, shapes and cut methods by code, and the names refreshed from
// the stones list of the parameter database.
#include "core/records.h"
#include "quillon/modGemCatalogue.h"

#include <gtest/gtest.h>

namespace {

// One expected row, looked up by code through the catalogue's getters. The gravity is held as text
// because GetGemGravityText returns text: Almandite must give "4.0" and Ruby "4", which are equal
// as numbers but not as strings.
struct SpeciesRow {
    int16_t code;
    const char* name;
    int16_t tab;
    const char* gravity;
};

// Rows run from code 0 to 77 without a gap, so a row's position equals its code; defaultNames()
// and the tests that index its list depend on this. Codes 0 to 26 are on tab 0, 27 to 50 on tab 1
// and 51 to 75 on tab 2, while Diamond and Pearl carry 99 instead of one of those three.
const SpeciesRow kSpecies[] = {
    {0, "Adularia", 0, "2.56"},
    {1, "Albite", 0, "2.64"},
    {2, "Alexandrite", 0, "3.71"},
    {3, "Almandite", 0, "4.0"},
    {4, "Amazonite", 0, "2.56"},
    {5, "Amber", 0, "1.08"},
    {6, "Amethyst", 0, "2.65"},
    {7, "Andalusite", 0, "3.16"},
    {8, "Aquamarine", 0, "2.69"},
    {9, "Aventurine", 0, "2.65"},
    {10, "Beryl", 0, "2.75"},
    {11, "Bixbite", 0, "2.75"},
    {12, "Calcite", 0, "2.71"},
    {13, "Chalcedony", 0, "2.61"},
    {14, "Chrysoberyl", 0, "3.71"},
    {15, "Citrine", 0, "2.65"},
    {16, "Coral", 0, "2.68"},
    {17, "Cymophane", 0, "3.71"},
    {18, "CZ", 0, "5.65"},
    {19, "Demantoid", 0, "3.85"},
    {20, "Diopside", 0, "3.29"},
    {21, "Emerald", 0, "2.71"},
    {22, "Fabulite", 0, "5.13"},
    {23, "Fluorite", 0, "3.18"},
    {24, "Garnet", 0, "4.0"},
    {25, "GGG", 0, "7.05"},
    {26, "Glass", 0, "3.4"},
    {27, "Heliodor", 1, "2.75"},
    {28, "Hematite", 1, "5.2"},
    {29, "Hessonite", 1, "3.65"},
    {30, "Hiddenite", 1, "3.18"},
    {31, "Idocrase", 1, "3.4"},
    {32, "Iolite", 1, "2.63"},
    {33, "Ivory", 1, "1.9"},
    {34, "Jade", 1, "3.33"},
    {35, "Jet", 1, "1.33"},
    {36, "Kunzite", 1, "3.18"},
    {37, "Labradorite", 1, "2.7"},
    {38, "Lapis Lazuli", 1, "2.75"},
    {39, "Malachite", 1, "3.8"},
    {40, "Morganite", 1, "2.75"},
    {41, "Nephrite", 1, "2.96"},
    {42, "Oligoclase", 1, "2.64"},
    {43, "Onyx", 1, "2.61"},
    {44, "Opal", 1, "2.1"},
    {45, "Orthoclase", 1, "2.56"},
    {46, "Peridot", 1, "3.34"},
    {47, "Plastic", 1, "1.3"},
    {48, "Pyrite", 1, "5.0"},
    {49, "Pyrope", 1, "3.8"},
    {50, "Quartz", 1, "2.65"},
    {51, "Rhodochrosite", 2, "3.6"},
    {52, "Rhodolite", 2, "3.84"},
    {53, "Rhodonite", 2, "3.6"},
    {54, "Ruby", 2, "4"},
    {55, "Rutile", 2, "4.25"},
    {56, "Sapphire", 2, "4"},
    {57, "Serpentine", 2, "2.6"},
    {58, "Shell", 2, "1.3"},
    {59, "Sodalite", 2, "2.27"},
    {60, "Spessartite", 2, "4.16"},
    {61, "Spinel", 2, "3.6"},
    {62, "Spodumene", 2, "3.18"},
    {63, "Star Diopside", 2, "3.29"},
    {64, "Strontium Titanate", 2, "5.13"},
    {65, "Tanzanite", 2, "3.35"},
    {66, "Tiger Eye", 2, "2.65"},
    {67, "Topaz", 2, "3.54"},
    {68, "Tortoise Shell", 2, "1.3"},
    {69, "Tourmaline", 2, "3.06"},
    {70, "Tsavorite", 2, "3.61"},
    {71, "Turquoise", 2, "2.8"},
    {72, "YAG", 2, "4.55"},
    {73, "Zircon", 2, "4.69"},
    {74, "Zoisite", 2, "3.35"},
    {75, "(custom)", 2, "0"},
    {76, "Diamond", 99, "3.52"},
    {77, "Pearl", 99, "0"},
};

// The catalogue and StoneNames are global, so a name changed in one test would show in the next.
// The fixture therefore loads the catalogue before each test and puts both back afterwards.
class GemCatalogue : public ::testing::Test {
protected:
    GemCatalogue() { LoadGemCatalogue(); }
    ~GemCatalogue() override {
        // Reloading does not empty this list, so it is cleared separately; otherwise a later
        // RefreshGemNames() without an argument would apply the names left by this test.
        StoneNames.clear();
        LoadGemCatalogue();
    }

    // Builds a names list in code order, so that names[12] is Calcite. Tests change single
    // positions of it to rename the species with that code.
    static QStringList defaultNames() {
        QStringList names;
        for (const SpeciesRow& s : kSpecies)
            names << QString::fromLatin1(s.name);
        return names;
    }
};

TEST_F(GemCatalogue, HoldsEverySpeciesWithItsNameTabAndGravity) {
    // The count is asserted first, which ends the test on a mismatch: the loop alone would not
    // notice a species that the catalogue has and the table lacks.
    ASSERT_EQ(std::size(kSpecies), size_t(kGemSpeciesCount));
    for (const SpeciesRow& s : kSpecies) {
        // The current name and the default name agree here because no refresh has run since the
        // load; the later tests make them differ.
        EXPECT_EQ(GetGemName(s.code), QString::fromLatin1(s.name)) << s.code;
        EXPECT_EQ(GetGemDefaultName(s.code), QString::fromLatin1(s.name)) << s.code;
        EXPECT_EQ(GetGemTab(s.code), s.tab) << s.code;
        EXPECT_EQ(GetGemGravityText(s.code), QString::fromLatin1(s.gravity)) << s.code;
        EXPECT_TRUE(IsGemSpecies(s.code));
    }
}

TEST_F(GemCatalogue, HoldsEveryShapeWithItsMarkAndEveryCutMethod) {
    // A shape's position is its code, from 0 for "Round Brilliant cut" to 19 for "other fancy...".
    // Because the array is sized by kGemShapeCount, a row too many does not compile.
    const struct {
        const char* name;
        const char* mark;
    } shapes[kGemShapeCount] = {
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
    };
    for (int16_t code = 0; code < kGemShapeCount; ++code) {
        EXPECT_EQ(GetShapeDefaultName(code), QString::fromLatin1(shapes[code].name)) << code;
        EXPECT_EQ(GetShapeMark(code), QString::fromLatin1(shapes[code].mark)) << code;
    }
    // Position is again the code, so "Faceted" is 0 and "other..." is 6.
    const char* cuts[kGemCutMethodCount] = {"Faceted", "Cabochon", "Cameo",   "Intaglio",
                                            "Chevee",  "Cuvette",  "other..."};
    for (int16_t code = 0; code < kGemCutMethodCount; ++code)
        EXPECT_EQ(GetCutMethodName(code), QString::fromLatin1(cuts[code])) << code;
}

TEST_F(GemCatalogue, CodesOutsideTheCatalogueGiveNothing) {
    // The codes lie just below the first species, just past Pearl at 77, and far beyond the end.
    for (int16_t code : {int16_t(-1), int16_t(78), int16_t(9999)}) {
        EXPECT_FALSE(IsGemSpecies(code));
        // Qt compares a null string and an empty one as equal, so this accepts either.
        EXPECT_EQ(GetGemName(code), QString());
        // The answer is -1 and not 0, because 0 is a real tab.
        EXPECT_EQ(GetGemTab(code), -1);
        EXPECT_EQ(GetGemGravityText(code), QString());
        EXPECT_TRUE(GetGemPicture(code).isNull());
    }
    // 20 and 7 are the first codes past the last shape and the last cut method.
    EXPECT_EQ(GetShapeMark(20), QString());
    EXPECT_EQ(GetShapeDefaultName(-1), QString());
    EXPECT_EQ(GetCutMethodName(7), QString());
}

TEST_F(GemCatalogue, StoneNamesReplaceTheSpeciesNamesByCode) {
    StoneNames = defaultNames();
    StoneNames[12] = QStringLiteral("Iceland Spar");
    StoneNames[75] = QStringLiteral("other...");
    StoneNames << QString(); // the empty entry that closes a loaded list
    // The list now has 79 entries for 78 species; the closing entry at position 78 has no species
    // to rename.
    RefreshGemNames();
    EXPECT_EQ(GetGemName(12), QStringLiteral("Iceland Spar"));
    // A refresh changes the current name only: tab, gravity and default name of code 12 stay those
    // of Calcite.
    EXPECT_EQ(GetGemTab(12), 0);
    EXPECT_EQ(GetGemGravityText(12), QStringLiteral("2.71"));
    EXPECT_EQ(GetGemDefaultName(12), QStringLiteral("Calcite"));
    EXPECT_EQ(GetGemName(75), QStringLiteral("other..."));
    EXPECT_EQ(GetGemName(76), QStringLiteral("Diamond"));
    EXPECT_EQ(GetGemName(77), QStringLiteral("Pearl"));

    // StoneNames still holds "Iceland Spar" at this point, so the load must take the built-in
    // names and not the list.
    LoadGemCatalogue();
    EXPECT_EQ(GetGemName(12), QStringLiteral("Calcite"));
    EXPECT_EQ(GetGemName(75), QStringLiteral("(custom)"));
}

TEST_F(GemCatalogue, AShortListReplacesOnlyItsOwnEntries) {
    // Positions 0 and 1 are names to apply and position 2 closes the list. Alexandrite, at code 2,
    // must therefore keep its name and not be blanked by the closing entry.
    StoneNames = {QStringLiteral("Moonstone"), QStringLiteral(""), QString()};
    RefreshGemNames();
    EXPECT_EQ(GetGemName(0), QStringLiteral("Moonstone"));
    EXPECT_EQ(GetGemName(1), QString()); // a name emptied in the setup program
    EXPECT_EQ(GetGemName(2), QStringLiteral("Alexandrite"));
    EXPECT_EQ(GetGemName(76), QStringLiteral("Diamond"));
}

TEST_F(GemCatalogue, SurplusStoneNamesAreIgnored) {
    QStringList names = defaultNames();
    // Unlike the closing entry, position 77 belongs to a species, so the last code can be renamed
    // too.
    names[77] = QStringLiteral("Cultured Pearl");
    names << QStringLiteral("Surplus 78") << QStringLiteral("Surplus 79");
    // The list is passed directly here, while the other tests fill StoneNames and call without an
    // argument. Its 80 entries reach positions 78 and 79, which must not create new species.
    RefreshGemNames(names);
    EXPECT_EQ(GetGemName(77), QStringLiteral("Cultured Pearl"));
    EXPECT_EQ(GetGemName(78), QString());
    EXPECT_EQ(GetGemName(0), QStringLiteral("Adularia"));
}

} // namespace
