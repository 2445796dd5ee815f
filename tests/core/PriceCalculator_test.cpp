// The price of a line: the calculator's steps and the amounts that a store writes, compared
// exactly: each amount is the decimal product of what was typed and what the screen shows,
// and the record gets the double nearest to it.
#include "core/PriceCalculator.h"

#include "core/DecimalMoney.h"
#include "core/modService.h"
#include "core/records.h"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cstring>

using namespace pricing;

namespace {

// One row of the table below. The rows are filled by position, and four neighbouring fields are
// plain texts, so swapping two of them here would still compile and silently change what each row
// means.
struct CalcCase {
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // letters, digits or underscores, or GoogleTest refuses it.
    const char* name;
    // Decides what the cost is multiplied by: ByWeight takes the weight (12.5 * 8 = 100), PerPiece
    // the quantity (200 * 3 = 600), and Combined neither, so 250 stays 250 with a quantity of 7
    // and a weight of 3. NotPriced makes the four amounts zero, whatever was typed.
    PriceKind kind;
    // Held as text because the calculator gets what was typed, separator included. An empty cost
    // counts as zero, and with it the discount and markup come to zero too.
    const char* cost;
    // A percentage of the total cost; empty means none. It may exceed 100: 150 % of 100 leaves -50
    // as the discounted cost, and the amounts that follow from it turn negative.
    const char* discount;
    // A percentage of what remains after the discount, not of the total cost. For two pieces at
    // 100 with 10 % off, 50 % is taken on 180 and gives 90, where the undiscounted 200 would give
    // 100.
    const char* markup;
    // Used when storing and not when computing. An empty text means that the computed retail is
    // stored.
    const char* retail; // typed
    // Counts for PerPiece alone in this table: the ByWeight rows have a quantity of 1, and the
    // Combined row with 7 shows that it is ignored there.
    int16_t quantity;
    // A single, as the code under test takes it, so most weights here are not exact in binary. The
    // calculator has to use the decimal that the weight reads as, 4.16 and not 4.15999984741...
    float totalWeight;
    // Applied to the computed retail alone, by the thresholds of RoundByFactor: 0 is to the whole
    // dollar, -2 to the cent and 1 to the ten. With 1234.4 less 10 %, the discount stays 123.44
    // while 1110.96 becomes 1110.
    int16_t rounding;
    // Applies to the typed texts of the row. The expected amounts are written with a point in the
    // comma rows as well, because neither toString nor nearestDouble follows the separator.
    const char* decimal; // DecimalSeparator
    // The exact amounts: total cost, discount, markup, computed retail.
    std::array<const char*, 4> shown;
    // What a store writes: cost, discount, markup, retail, each the double nearest to it.
    std::array<const char*, 4> stored;
};

// Gives the value that a correct store must match bit for bit.
double nearestDouble(const char* text) {
    double value = 0;
    // from_chars rounds to the nearest double and ignores the locale, so the expected values don't
    // hang on the separator under test or on the machine's settings. A text that is no number
    // would leave the 0 from above.
    std::from_chars(text, text + std::strlen(text), value);
    return value;
}

// GoogleTest finds this through the type's namespace and prints the row's name in a failure;
// without it the message would show the bytes of the struct.
void PrintTo(const CalcCase& c, std::ostream* os) { *os << c.name; }

class Calculator : public ::testing::TestWithParam<CalcCase> {
protected:
    // The separator is global and would leak into later tests. The destructor also runs after a
    // failed expectation, so a comma row can't upset the rows that follow it.
    ~Calculator() override { DecimalSeparator = QStringLiteral("."); }
};

// Runs once for each row in two stages: the amounts are computed and compared as exact texts, then
// turned into what a store writes and compared as doubles. The first stage shows an error in the
// arithmetic, the second an error in the conversion or in the choice of the retail.
TEST_P(Calculator, ComputesExactDecimalsAndStoresTheirNearestDoubles) {
    const CalcCase& c = GetParam();
    // Has to come before ComputePriceAmounts, since the typed texts are read with the separator in
    // force at that moment. With a point still set, "12,5" would be read as 12.
    DecimalSeparator = QString::fromLatin1(c.decimal);
    // The typed retail is not among these inputs, so the computed retail can't depend on it.
    PriceInputs in;
    in.kind = c.kind;
    in.cost = QString::fromLatin1(c.cost);
    in.discount = QString::fromLatin1(c.discount);
    in.markup = QString::fromLatin1(c.markup);
    in.quantity = c.quantity;
    in.totalWeight = c.totalWeight;
    in.valueRounding = c.rounding;
    // Total cost, discount, markup and retail follow from each other in this order. At 1500 a
    // carat and 1.25 ct the total is 1875, 10 % off is 187.5, 100 % on the remaining 1687.5 is
    // 1687.5, and the retail is 3375.
    const PriceAmounts a = ComputePriceAmounts(in);
    // Compared as text, so that a stray digit far behind the point counts as an error; a
    // comparison of doubles could hide it.
    EXPECT_EQ(a.totalCost.toString(), c.shown[0]);
    EXPECT_EQ(a.discountAmount.toString(), c.shown[1]);
    // Stays unrounded whatever the rounding code is. In the row with 0.001 ct the markup is 33.3 %
    // of 12.03702825 and keeps its digits as 4.00833040725.
    EXPECT_EQ(a.markupAmount.toString(), c.shown[2]);
    // Rounded once, at the end, from the exact sum: 12.03702825 + 4.00833040725 = 16.04535865725
    // gives 16.05. Halves go up, so three pieces at 0.35 less 10 % come to 0.945 and then 0.95. A
    // weight taken as its binary value would turn 5 * 4.1 into just under 20.5 and give 20 instead
    // of 21.
    EXPECT_EQ(a.computedRetail.toString(), c.shown[3]);
    // A typed retail replaces the computed one as it stands, without rounding: 2500.55 is stored
    // although the row rounds to the dollar. The kind is passed again because NotPriced overrides
    // even that and stores 0 where 300 was typed.
    const StoredAmounts s = AmountsToStore(c.kind, a, QString::fromLatin1(c.retail));
    // EXPECT_EQ on doubles allows no tolerance, on purpose: the stored value must be the very
    // double nearest to the decimal, not one close to it.
    EXPECT_EQ(s.cost, nearestDouble(c.stored[0]));
    EXPECT_EQ(s.discount, nearestDouble(c.stored[1]));
    EXPECT_EQ(s.markup, nearestDouble(c.stored[2]));
    // Without a typed retail this is the rounded amount from the computation. With one it is the
    // typed amount, even when the cost is empty and the other three are zero.
    EXPECT_EQ(s.retail, nearestDouble(c.stored[3]));
}

// Each row becomes a test of its own, named by the lambda at the end, so a failure points to its
// case and one row can be run alone. Most rows change one thing against a simpler one: 4.5 and 5 a
// carat at 4.1 ct give 18.45 and 20.5, on either side of the half dollar, and so 18 and 21. When
// adding a row, work out the four exact amounts by hand rather than copying them from a run.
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
                                      {"1875", "187.5", "1687.5", "3375"},
                                      {"1875", "187.5", "1687.5", "3375"}},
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
                                      {"1545", "0", "1545", "3090"},
                                      {"1545", "0", "1545", "3090"}},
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
                                      {"600", "0", "0", "600"},
                                      {"600", "0", "0", "600"}},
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
                                      {"200", "20", "90", "270"},
                                      {"200", "20", "90", "270"}},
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
                                      {"100", "0", "0", "100"},
                                      {"100", "0", "0", "100"}},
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
                                      {"100", "0", "0", "100"},
                                      {"100", "0", "0", "100"}},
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
                                      {"250", "0", "50", "300"},
                                      {"250", "0", "50", "300"}},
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
                                      {"100", "150", "-25", "-75"},
                                      {"100", "150", "-25", "-75"}},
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
                                      {"1234.4", "123.44", "0", "1110"},
                                      {"1234.4", "123.44", "0", "1110"}},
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
                                      {"9.999", "0", "0", "10"},
                                      {"9.999", "0", "0", "10"}},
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
                                      {"1875", "187.5", "1687.5", "3375"},
                                      {"1875", "187.5", "1687.5", "2500.55"}},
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
                                      {"0", "0", "0", "0"},
                                      {"0", "0", "0", "300"}},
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
                                      {"0", "0", "0", "0"},
                                      {"0", "0", "0", "0"}},
                             // An emerald of 4.16 ct (a single: 4.15999984741...) at
                             // $22,656.13 a carat: $94,249.5008, to the dollar $94,250.
                             CalcCase{"WeightAsItReadsToTheDollar",
                                      PriceKind::ByWeight,
                                      "22656.13",
                                      "",
                                      "",
                                      "",
                                      1,
                                      4.16f,
                                      0,
                                      ".",
                                      {"94249.5008", "0", "0", "94250"},
                                      {"94249.5008", "0", "0", "94250"}},
                             CalcCase{"WeightAsItReadsToTheCent",
                                      PriceKind::ByWeight,
                                      "22656.13",
                                      "",
                                      "",
                                      "",
                                      1,
                                      4.16f,
                                      -2,
                                      ".",
                                      {"94249.5008", "0", "0", "94249.5"},
                                      {"94249.5008", "0", "0", "94249.5"}},
                             CalcCase{"MillionDollarCarats",
                                      PriceKind::ByWeight,
                                      "1000000",
                                      "",
                                      "",
                                      "",
                                      1,
                                      1.85f,
                                      -2,
                                      ".",
                                      {"1850000", "0", "0", "1850000"},
                                      {"1850000", "0", "0", "1850000"}},
                             CalcCase{"ThirtyMillionACarat",
                                      PriceKind::ByWeight,
                                      "30000000",
                                      "",
                                      "",
                                      "",
                                      1,
                                      1.85f,
                                      0,
                                      ".",
                                      {"55500000", "0", "0", "55500000"},
                                      {"55500000", "0", "0", "55500000"}},
                             // 838,861 x 125 %: the product 104,857,625 is beyond a single's
                             // whole numbers; the markup is $1,048,576.25 to the cent.
                             CalcCase{"MarkupBeyondSingleDigits",
                                      PriceKind::Combined,
                                      "838861",
                                      "",
                                      "125",
                                      "",
                                      1,
                                      0,
                                      -2,
                                      ".",
                                      {"838861", "0", "1048576.25", "1887437.25"},
                                      {"838861", "0", "1048576.25", "1887437.25"}},
                             // Exact halves of a cent and of a dollar round away from zero.
                             CalcCase{"DiscountToAHalfCent",
                                      PriceKind::PerPiece,
                                      "0.35",
                                      "10",
                                      "",
                                      "",
                                      3,
                                      0,
                                      -2,
                                      ".",
                                      {"1.05", "0.105", "0", "0.95"},
                                      {"1.05", "0.105", "0", "0.95"}},
                             CalcCase{"BelowAHalfDollarRoundsDown",
                                      PriceKind::ByWeight,
                                      "4.5",
                                      "",
                                      "",
                                      "",
                                      1,
                                      4.1f,
                                      0,
                                      ".",
                                      {"18.45", "0", "0", "18"},
                                      {"18.45", "0", "0", "18"}},
                             CalcCase{"HalfADollarRoundsUp",
                                      PriceKind::ByWeight,
                                      "5",
                                      "",
                                      "",
                                      "",
                                      1,
                                      4.1f,
                                      0,
                                      ".",
                                      {"20.5", "0", "0", "21"},
                                      {"20.5", "0", "0", "21"}},
                             CalcCase{"TenthsOfAGramToTheTen",
                                      PriceKind::ByWeight,
                                      "0.5",
                                      "",
                                      "",
                                      "",
                                      1,
                                      50.1f,
                                      1,
                                      ".",
                                      {"25.05", "0", "0", "30"},
                                      {"25.05", "0", "0", "30"}},
                             CalcCase{"ThousandthOfACaratCommaSeparator",
                                      PriceKind::ByWeight,
                                      "12345,67",
                                      "2,5",
                                      "33,3",
                                      "",
                                      1,
                                      0.001f,
                                      -2,
                                      ",",
                                      {"12.34567", "0.30864175", "4.00833040725", "16.05"},
                                      {"12.34567", "0.30864175", "4.00833040725", "16.05"}}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
