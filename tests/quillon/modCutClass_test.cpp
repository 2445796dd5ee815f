// The cut class estimate of a round brilliant: the votes of each property and the winner.
#include "core/records.h"
#include "quillon/modCutClass.h"

#include <gtest/gtest.h>
#include <functional>

namespace {

// Girdle thickness boxes.
constexpr int kThin = 3, kMedium = 4, kSlightlyThick = 5;

// A round brilliant with none of the six properties given.
Gem_Rec blankRoundBrilliant() {
    // -1 marks a property as not given. Zero would not do, because polish 0 and symmetry 0 are
    // real grades that vote.
    Gem_Rec g;
    g.numShape = 0;
    g.numStone_Weight = -1;
    g.numTable_Percent = -1;
    g.numCrown_Angle = -1;
    g.numPavilion_Depth_Percent = -1;
    g.numPolish = -1;
    g.numSymmetry = -1;
    return g;
}

// Sets text and number together, because the estimate needs the text to tell a typed 0 from an
// empty box; both have the number 0.
void crown(Gem_Rec& g, const char* typed) {
    g.txtCrown_Angle = QString::fromLatin1(typed);
    g.numCrown_Angle = g.txtCrown_Angle.toFloat();
}

// Ticks boxes by index, with -1 as the checked value. Boxes ticked earlier stay ticked.
void girdle(Gem_Rec& g, std::initializer_list<int> boxes) {
    for (int box : boxes)
        g.Girdles[box].numChecked = -1;
}

// Table 57, crown angle 34.5, girdle "Medium" only, pavilion depth 43, polish "Excellent",
// symmetry "Very Good": every property votes for class 1.
void fineStone(Gem_Rec& g) {
    g.numTable_Percent = 57;
    crown(g, "34.5");
    girdle(g, {kMedium});
    g.numPavilion_Depth_Percent = 43;
    g.numPolish = 0;
    g.numSymmetry = 1;
}

// One row of the table: set changes a blank stone, and result is 100 x the winning class plus the
// confidence, or 0 when no class can be given.
struct Case {
    const char* what;
    std::function<void(Gem_Rec&)> set;
    float result;
};

// GoogleTest finds this overload through the namespace of Case, so it must stay beside the type.
// Failures then show the row's description instead of its raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

// EstimateCutClass takes no argument and reads the global CurrentGem, so the record is cleared
// after each row to keep a stone from leaking into other tests.
class CutClass : public ::testing::TestWithParam<Case> {
protected:
    ~CutClass() override { CurrentGem = Gem_Rec{}; }
};

TEST_P(CutClass, Estimates) {
    // The blank stone must be assigned before set runs, because the rows fill in only the
    // properties they care about.
    CurrentGem = blankRoundBrilliant();
    GetParam().set(CurrentGem);
    const Gem_Rec before = CurrentGem;
    EXPECT_FLOAT_EQ(EstimateCutClass(), GetParam().result);
    // The estimate may only read the record; comparing it with the copy catches any field it
    // changes.
    EXPECT_EQ(CurrentGem, before);
}

// Confidence is the winner's votes out of six properties, in percent. Five votes give 100 + 83.33,
// while six would give 200 and read as class 2, hence the limit of 99. A class needs at least
// three votes, and the better class wins a tie. Most rows are therefore built so that the one vote
// under test decides the outcome.
const Case kCases[] = {
    {"six votes for class 1: confidence limited to 99", fineStone, 199},
    {"pavilion 43.2: five votes for class 1",
     [](Gem_Rec& g) {
         fineStone(g);
         // Just above the class 1 limit for pavilion depth: 43 still votes for class 1, 43.2 does
         // not.
         g.numPavilion_Depth_Percent = 43.2f;
     },
     100 + 500.0f / 6},
    {"nothing given", [](Gem_Rec&) {}, 0},
    {"round shape 1",
     [](Gem_Rec& g) {
         fineStone(g);
         // The shape is changed after fineStone, so votes that would give 199 are present and the
         // shape alone forces 0.
         g.numShape = 1;
     },
     0},
    {"old European cut",
     [](Gem_Rec& g) {
         fineStone(g);
         g.numShape = 5;
     },
     0},
    {"other round shape",
     [](Gem_Rec& g) {
         fineStone(g);
         g.numShape = 18;
     },
     0},
    // Pavilion 43 votes 1, 2, 3; polish 0 votes 1; symmetry 2 votes 2.
    {"table 62 under half a carat votes for classes 1 and 2",
     [](Gem_Rec& g) {
         g.numPavilion_Depth_Percent = 43, g.numPolish = 0, g.numSymmetry = 2;
         // Classes 1 and 2 both reach three votes, and the tie goes to class 1. Without the
         // table's vote for class 1 the result would be 250.
         g.numTable_Percent = 62, g.numStone_Weight = 0.4f;
     },
     150},
    {"table 62 with the weight not given votes for classes 1 and 2",
     [](Gem_Rec& g) {
         g.numPavilion_Depth_Percent = 43, g.numPolish = 0, g.numSymmetry = 2;
         // The weight stays -1 from the blank stone, which counts as under half a carat.
         g.numTable_Percent = 62;
     },
     150},
    {"table 62 at half a carat votes for class 2 only",
     [](Gem_Rec& g) {
         g.numPavilion_Depth_Percent = 43, g.numPolish = 0, g.numSymmetry = 2;
         // Half a carat itself belongs to the stricter side: class 1 keeps two votes and class 2
         // has three.
         g.numTable_Percent = 62, g.numStone_Weight = 0.5f;
     },
     250},
    // Pavilion 42 votes 2, 3; polish 2 votes 2; symmetry 0 votes 1; table 57 votes 1.
    {"crown 34 votes for class 2",
     [](Gem_Rec& g) {
         g.numPavilion_Depth_Percent = 42, g.numPolish = 2, g.numSymmetry = 0;
         // Pavilion and polish give class 2 two votes, so the crown supplies the third.
         crown(g, "34");
     },
     250},
    {"crown 34 votes for class 1",
     [](Gem_Rec& g) {
         g.numTable_Percent = 57, g.numSymmetry = 0;
         crown(g, "34");
     },
     150},
    // Table 75 and polish "Poor" vote 4.
    {"crown 0 votes for class 4",
     [](Gem_Rec& g) {
         g.numTable_Percent = 75, g.numPolish = 4;
         // A typed 0 is a real angle and gives class 4 its third vote.
         crown(g, "0");
     },
     450},
    {"an empty crown angle box does not vote",
     [](Gem_Rec& g) {
         g.numTable_Percent = 75, g.numPolish = 4;
         // The number equals that of the typed 0; only the missing text removes the vote, leaving
         // two, which is too few.
         g.txtCrown_Angle = QString(), g.numCrown_Angle = 0;
     },
     0},
    {"a crown angle of blanks does not vote",
     [](Gem_Rec& g) {
         g.numTable_Percent = 75, g.numPolish = 4;
         g.txtCrown_Angle = QStringLiteral("  "), g.numCrown_Angle = 0;
     },
     0},
    {"polish Fair votes for classes 3 and 4",
     [](Gem_Rec& g) {
         g.numTable_Percent = 66, g.numSymmetry = 4, g.numPolish = 3;
         // Table, crown and polish make three votes for class 3, so the result depends on Fair
         // counting there too.
         crown(g, "31");
     },
     350},
    {"polish other... votes for none",
     [](Gem_Rec& g) { g.numTable_Percent = 66, g.numSymmetry = 3, g.numPolish = 5; }, 0},
    {"girdle Thin to Slightly Thick votes for classes 2, 3 and 4, not 1",
     [](Gem_Rec& g) {
         // Table 57 and symmetry 0 vote 1; polish 2 votes 2, pavilion 42 votes 2 and 3.
         girdle(g, {kThin, kSlightlyThick});
         g.numTable_Percent = 57, g.numSymmetry = 0;
         g.numPolish = 2, g.numPavilion_Depth_Percent = 42;
     },
     250},
    {"only the first two girdle boxes count",
     [](Gem_Rec& g) {
         // Table and polish give two votes for class 1, so the girdle must add the third. Box 8 is
         // ticked to show that it does not widen the range.
         girdle(g, {kMedium, kSlightlyThick, 8});
         g.numTable_Percent = 57, g.numPolish = 0;
     },
     150},
    {"classes 2 and 3 with three votes each: class 2 wins",
     [](Gem_Rec& g) {
         g.numTable_Percent = 62, g.numStone_Weight = 0.6f; // 2
         crown(g, "31");                                    // 3
         g.numPavilion_Depth_Percent = 44;                  // 2, 3
         g.numPolish = 2;                                   // 2
         g.numSymmetry = 3;                                 // 3, 4
     },
     250},
    {"pavilion 0 (not measured) does not vote",
     [](Gem_Rec& g) { g.numTable_Percent = 75, g.numPolish = 4, g.numPavilion_Depth_Percent = 0; },
     0},
    {"pavilion 40 votes for class 4",
     [](Gem_Rec& g) { g.numTable_Percent = 75, g.numPolish = 4, g.numPavilion_Depth_Percent = 40; },
     450},
};

// ValuesIn makes each row a separate test with its own fixture, so one failing row does not stop
// the others.
INSTANTIATE_TEST_SUITE_P(RoundBrilliant, CutClass, ::testing::ValuesIn(kCases));

} // namespace
