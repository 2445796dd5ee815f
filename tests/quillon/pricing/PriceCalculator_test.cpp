// The price of a line: the calculator's steps and the amounts that a store writes.
#include "quillon/pricing/PriceCalculator.h"

#include "core/records.h"

#include <gtest/gtest.h>

using namespace quillon::pricing;

namespace {

// One worked price: the texts as typed, the figures that the screen supplies, and two sets of
// results. The name also becomes the name of the generated test, so it must be unique and hold
// only letters, digits or underscores.
struct CalcCase {
    const char* name;
    // Selects how the typed cost becomes the total cost. PerPiece multiplies by the quantity,
    // ByWeight by the total weight, Combined takes the cost as it stands, and NotPriced gives zero
    // for every amount even when a cost is typed.
    PriceKind kind;
    // An empty text counts as zero, as in TypedRetailAlone, where the discount of 10 and the
    // markup of 50 then also give zero.
    const char* cost;
    // A percentage of the total cost: in EachItem, 10 percent of 200 is 20. Values above 100 are
    // not cut off, so 150 percent of 100 takes off 150 and leaves a discounted cost of -50.
    const char* discount;
    // A percentage of what is left after the discount, not of the total cost. In EachItem, 50
    // percent of 180 is 90, where the full 200 would have given 100. On a discounted cost of -50
    // it gives -25, and the retail becomes -75.
    const char* markup;
    const char* retail; // typed
    // Counts for PerPiece, where 3 pieces at 200 make 600. CombinedIgnoresQuantityAndWeight sets
    // it to 7, and the total stays 250.
    int16_t quantity;
    // Counts for ByWeight: 1500 times 1.03 is 1545, and 12.5 times 8 is 100. The PerPiece cases
    // leave it at 0 and still get a price.
    float totalWeight;
    // The power of ten to which the computed retail is rounded. With 1, a retail of 1110.96
    // becomes 1110, the nearest ten; with 0 it goes to whole units; with -2, 9.999 becomes 10.00.
    // Cost, discount and markup keep their fractions, so 1234.4 and 123.44 stay as they are.
    int16_t rounding;
    const char* decimal; // DecimalSeparator
    // Holds total cost, discount, markup and computed retail, in that order. A typed retail does
    // not alter these, so TypedRetailKeptUnrounded still shows 3375.
    PriceAmounts shown;  // the panels
    // Differs from the shown amounts only where a retail is typed. 2500.55 is stored as typed
    // although the rounding is to whole units, and 300 is stored even with no cost. For NotPriced
    // the typed 300 is ignored and zero is stored.
    StoredAmounts stored;
};

// GoogleTest finds this overload through the argument's namespace, so it must stay beside
// CalcCase. Without it a failure would print the bytes of the struct instead of the case name.
void PrintTo(const CalcCase& c, std::ostream* os) { *os << c.name; }

class Calculator : public ::testing::TestWithParam<CalcCase> {
protected:
    // DecimalSeparator is global; without the reset the comma case would change how later tests
    // read "12.5".
    ~Calculator() override { DecimalSeparator = QStringLiteral("."); }
};

TEST_P(Calculator, ComputesInSinglePrecisionStepsAndStores) {
    const CalcCase& c = GetParam();
    // Must be set before the amounts are computed, since the typed texts are read with it. Under
    // the comma, "12,5" is 12.5, and with a weight of 8 the total is 100.
    DecimalSeparator = QString::fromLatin1(c.decimal);
    PriceInputs in;
    in.kind = c.kind;
    in.cost = QString::fromLatin1(c.cost);
    in.discount = QString::fromLatin1(c.discount);
    in.markup = QString::fromLatin1(c.markup);
    in.quantity = c.quantity;
    in.totalWeight = c.totalWeight;
    in.valueRounding = c.rounding;
    // The typed retail is not among the inputs. The computation knows nothing of it, and it comes
    // in only with AmountsToStore below.
    const PriceAmounts a = ComputePriceAmounts(in);
    // The comparison allows a few units in the last place of a float, since amounts such as 123.44
    // have no exact binary form.
    EXPECT_FLOAT_EQ(a.totalCost, c.shown.totalCost);
    EXPECT_FLOAT_EQ(a.discountAmount, c.shown.discountAmount);
    EXPECT_FLOAT_EQ(a.markupAmount, c.shown.markupAmount);
    EXPECT_FLOAT_EQ(a.computedRetail, c.shown.computedRetail);
    // Takes the computed amounts unchanged and settles only which retail is stored, so the kind is
    // needed again to turn a typed retail into zero for a line that is not priced.
    const StoredAmounts s = AmountsToStore(c.kind, a, QString::fromLatin1(c.retail));
    EXPECT_FLOAT_EQ(s.cost, c.stored.cost);
    EXPECT_FLOAT_EQ(s.discount, c.stored.discount);
    EXPECT_FLOAT_EQ(s.markup, c.stored.markup);
    EXPECT_FLOAT_EQ(s.retail, c.stored.retail);
}

// StoneByWeight runs through all the steps: 1500 times 1.25 carats is 1875, 10 percent off is
// 187.5, which leaves 1687.5; a markup of 100 percent adds 1687.5 and the retail is 3375. The
// other cases each vary one part of this, such as the kind, the separator, the rounding or a typed
// retail. The function at the end takes the test name from the case, so a failure names its
// example and not just an index.
INSTANTIATE_TEST_SUITE_P(Examples, Calculator,
                         ::testing::Values(
                             // A stone by weight: the markup is taken on the discounted cost.
                             CalcCase{"StoneByWeight",
                                      PriceKind::ByWeight,
                                      "1500",
                                      "10",
                                      "100",
                                      "",
                                      1,
                                      1.25f,
                                      0,
                                      ".",
                                      {1875, 187.5f, 1687.5f, 3375},
                                      {1875, 187.5f, 1687.5f, 3375}},
                             CalcCase{"StoneByWeightComputedCarat",
                                      PriceKind::ByWeight,
                                      "1500",
                                      "",
                                      "100",
                                      "",
                                      1,
                                      1.03f,
                                      0,
                                      ".",
                                      {1545, 0, 1545, 3090},
                                      {1545, 0, 1545, 3090}},
                             CalcCase{"ByStone",
                                      PriceKind::PerPiece,
                                      "200",
                                      "",
                                      "",
                                      "",
                                      3,
                                      0,
                                      0,
                                      ".",
                                      {600, 0, 0, 600},
                                      {600, 0, 0, 600}},
                             CalcCase{"EachItem",
                                      PriceKind::PerPiece,
                                      "100",
                                      "10",
                                      "50",
                                      "",
                                      2,
                                      0,
                                      0,
                                      ".",
                                      {200, 20, 90, 270},
                                      {200, 20, 90, 270}},
                             CalcCase{"MetalByWeight",
                                      PriceKind::ByWeight,
                                      "12.5",
                                      "",
                                      "",
                                      "",
                                      1,
                                      8,
                                      0,
                                      ".",
                                      {100, 0, 0, 100},
                                      {100, 0, 0, 100}},
                             CalcCase{"CommaAsDecimalSeparator",
                                      PriceKind::ByWeight,
                                      "12,5",
                                      "",
                                      "",
                                      "",
                                      1,
                                      8,
                                      0,
                                      ",",
                                      {100, 0, 0, 100},
                                      {100, 0, 0, 100}},
                             CalcCase{"CombinedIgnoresQuantityAndWeight",
                                      PriceKind::Combined,
                                      "250",
                                      "",
                                      "20",
                                      "",
                                      7,
                                      3,
                                      0,
                                      ".",
                                      {250, 0, 50, 300},
                                      {250, 0, 50, 300}},
                             // Below zero the rounding leaves the retail as computed.
                             CalcCase{"DiscountAbove100Percent",
                                      PriceKind::Combined,
                                      "100",
                                      "150",
                                      "50",
                                      "",
                                      1,
                                      0,
                                      0,
                                      ".",
                                      {100, 150, -25, -75},
                                      {100, 150, -25, -75}},
                             CalcCase{"OnlyTheRetailIsRounded",
                                      PriceKind::Combined,
                                      "1234.4",
                                      "10",
                                      "",
                                      "",
                                      1,
                                      0,
                                      1,
                                      ".",
                                      {1234.4f, 123.44f, 0, 1110},
                                      {1234.4f, 123.44f, 0, 1110}},
                             CalcCase{"RoundedToCents",
                                      PriceKind::PerPiece,
                                      "3.333",
                                      "",
                                      "",
                                      "",
                                      3,
                                      0,
                                      -2,
                                      ".",
                                      {9.999f, 0, 0, 10},
                                      {9.999f, 0, 0, 10}},
                             CalcCase{"TypedRetailKeptUnrounded",
                                      PriceKind::ByWeight,
                                      "1500",
                                      "10",
                                      "100",
                                      "2500.55",
                                      1,
                                      1.25f,
                                      0,
                                      ".",
                                      {1875, 187.5f, 1687.5f, 3375},
                                      {1875, 187.5f, 1687.5f, 2500.55f}},
                             CalcCase{"TypedRetailAlone",
                                      PriceKind::PerPiece,
                                      "",
                                      "10",
                                      "50",
                                      "300",
                                      4,
                                      0,
                                      0,
                                      ".",
                                      {0, 0, 0, 0},
                                      {0, 0, 0, 300}},
                             CalcCase{"NotPricedWithATypedRetailStoresZero",
                                      PriceKind::NotPriced,
                                      "500",
                                      "10",
                                      "50",
                                      "300",
                                      2,
                                      1,
                                      0,
                                      ".",
                                      {0, 0, 0, 0},
                                      {0, 0, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
