// The stone weight estimate: the worked weights, the factor search and the edge
// cases.
#include "core/records.h"
#include "quillon/modCalc.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// The catalogue gravity of this species is 1.0, so a diamond's weight rests on its dimensions, its
// factor and the allowances.
constexpr int16_t kDiamond = 76;
constexpr int16_t kRuby = 54; // specific gravity 4
// A colored stone with this cut takes the factor of its shape. Diamond rows pass a plain 0 here,
// since their factor follows from shape and ratio.
constexpr int16_t kFaceted = 0;
// This cut replaces the shape factor with the curvature divided by 10000, so 26 gives 0.0026.
constexpr int16_t kCabochon = 1;
// A rounding code that leaves every weight as it is.
constexpr int16_t kNoRounding = 2;

// Every estimate reads the factor tables and the global rounding code, so both are set before each
// test body runs. Rounding is switched off to let the expected weights be compared unrounded.
class WeightEstimate : public ::testing::Test {
protected:
    WeightEstimate() {
        InitWeightFactorTables();
        Factors.Carat_Rounding_Factor = kNoRounding;
    }
    // Factors is global. Resetting it keeps a rounding code chosen here, or in a test body, from
    // reaching later tests.
    ~WeightEstimate() override { Factors = Factors_Rec{}; }
};

// The rows below fill this by position, so the order of the fields must stay in step with them. A
// width2 of 0 means the stone has a single width.
struct Stone {
    const char* what;
    int16_t species, shape;
    float length, width, width2, depth;
    // Girdle and bulge are percentages added to the weight, so 2 multiplies it by 1.02.
    int16_t girdle, bulge, cut, curvature;
    float carats;
};

float estimate(const Stone& s) {
    return EstimateStoneWeight(s.species, s.shape, s.length, s.width, s.width2, s.depth, s.girdle,
                               s.bulge, s.cut, s.curvature);
}

// Weight is length x width x depth x gravity x factor, then the allowances. Round stones use the
// squared mean diameter: 6.5 x 6.5 x 4 x 0.0061 = 1.0309. The tapered baguette uses its mean
// width: 10 x 5 x 5 x 0.0100 = 2.50. The ruby cabochon gives 8 x 6 x 4 x 4 x 0.0026 x 1.03 =
// 2.056704.
TEST_F(WeightEstimate, ReproducesTheWorkedWeights) {
    const Stone stones[] = {
        {"round diamond", kDiamond, 0, 6.5f, 6.5f, 0, 4.0f, 0, 0, 0, 26, 1.0309f},
        {"round diamond, girdle 2 %", kDiamond, 0, 6.5f, 6.5f, 0, 4.0f, 2, 0, 0, 26, 1.051518f},
        {"emerald diamond, ratio 1.25", kDiamond, 9, 10, 8, 0, 5, 0, 0, 0, 26, 3.20f},
        {"emerald diamond, ratio 1.4286", kDiamond, 9, 10, 7, 0, 5, 0, 0, 0, 26, 3.22f},
        {"tapered baguette diamond", kDiamond, 7, 10, 6, 4, 5, 0, 0, 0, 26, 2.50f},
        {"faceted emerald-cut ruby", kRuby, 9, 8, 6, 0, 4, 0, 0, kFaceted, 26, 1.92f},
        {"ruby cabochon, bulge 3 %", kRuby, 9, 8, 6, 0, 4, 0, 3, kCabochon, 26, 2.056704f},
    };
    for (const Stone& s : stones)
        EXPECT_FLOAT_EQ(estimate(s), s.carats) << s.what;
}

// A zero can come from a missing dimension, a shape without a factor, or a species with gravity 0.
// The comparison is exact because no small remainder is acceptable as "no estimate".
TEST_F(WeightEstimate, GivesZeroWhenNoEstimateIsPossible) {
    const Stone stones[] = {
        {"depth 0", kDiamond, 0, 6.5f, 6.5f, 0, 0, 0, 0, 0, 26, 0},
        {"oval without width", kRuby, 12, 8, 0, 0, 4, 0, 0, kFaceted, 26, 0},
        {"oval without length", kDiamond, 12, 0, 6, 0, 4, 0, 0, 0, 26, 0},
        {"tapered baguette without widths", kDiamond, 7, 10, 0, 0, 5, 0, 0, 0, 26, 0},
        {"antique diamond: no factor row", kDiamond, 8, 8, 6, 0, 4, 0, 0, 0, 26, 0},
        {"other round diamond", kDiamond, 18, 6, 6, 0, 4, 0, 0, 0, 26, 0},
        {"other fancy diamond", kDiamond, 19, 8, 6, 0, 4, 0, 0, 0, 26, 0},
        {"other fancy colored stone", kRuby, 19, 8, 6, 0, 4, 0, 0, kFaceted, 26, 0},
        {"other round colored stone", kRuby, 18, 8, 6, 0, 4, 0, 0, kFaceted, 26, 0},
        {"custom species, gravity 0", 75, 9, 8, 6, 0, 4, 0, 0, kFaceted, 26, 0},
        {"pearl, gravity 0", 77, 1, 8, 8, 0, 8, 0, 0, kFaceted, 26, 0},
        {"shape code outside the tables", kRuby, 20, 8, 6, 0, 4, 0, 0, kFaceted, 26, 0},
    };
    for (const Stone& s : stones)
        EXPECT_EQ(estimate(s), 0.0f) << s.what;
}

TEST_F(WeightEstimate, RoundDiamondWithoutWidthIsEstimatedWithoutDividingByZero) {
    // The mean diameter is half the length; the ratio counts as larger than every
    // limit.
    const float expected = 3.25f * 3.25f * 4 * 0.0061f;
    EXPECT_FLOAT_EQ(EstimateStoneWeight(kDiamond, 0, 6.5f, 0, 0, 4, 0, 0, 0, 26), expected);
    // Swapping the missing side gives the same mean diameter, (0 + 6.5) / 2 = 3.25, and the same
    // closing row.
    EXPECT_FLOAT_EQ(EstimateStoneWeight(kDiamond, 0, 0, 6.5f, 0, 4, 0, 0, 0, 26), expected);
    // Even with both sides 0 the factor lookup must return the closing row's factor. A result of 0
    // or NaN would fail here.
    EXPECT_EQ(GetWeightFactor(kDiamond, 0, 0, 0, 0, 0, 26), double(0.0061f));
}

// The two percentages compound instead of adding up: 10 and 6 give 1.10 x 1.06 = 1.166, not 1.16.
TEST_F(WeightEstimate, AppliesBothAllowancesToEverySpecies) {
    const float plain = EstimateStoneWeight(kRuby, 12, 8, 6, 0, 4, 0, 0, kFaceted, 26);
    EXPECT_FLOAT_EQ(EstimateStoneWeight(kRuby, 12, 8, 6, 0, 4, 10, 6, kFaceted, 26),
                    plain * 1.10f * 1.06f);
    const float diamond = EstimateStoneWeight(kDiamond, 12, 8, 6, 0, 4, 0, 0, 0, 26);
    EXPECT_FLOAT_EQ(EstimateStoneWeight(kDiamond, 12, 8, 6, 0, 4, 10, 6, 0, 26),
                    diamond * 1.10f * 1.06f);
}

TEST_F(WeightEstimate, RoundsTheResultByTheCaratRoundingFactor) {
    // Code -2 rounds to two decimals, turning the unrounded 1.051518 into 1.05. It must be set
    // after the fixture's constructor, which chooses no rounding.
    Factors.Carat_Rounding_Factor = -2;
    EXPECT_FLOAT_EQ(EstimateStoneWeight(kDiamond, 0, 6.5f, 6.5f, 0, 4, 2, 0, 0, 26), 1.05f);
}

// The ratio is the longer side over the shorter, and the first row of the shape whose limit is not
// below it supplies the factor. Cases on both sides of a limit, such as 1.25 and 1.2501, pin down
// that comparison.
TEST_F(WeightEstimate, ChoosesTheDiamondFactorByShapeAndRatio) {
    struct Case {
        int16_t shape;
        float length, width, width2;
        float factor;
    } cases[] = {
        {9, 1.25f, 1, 0, 0.0080f},   // a ratio equal to a limit stays in its row
        {9, 1.2501f, 1, 0, 0.0092f}, //
        {9, 2.25f, 1, 0, 0.0100f},   //
        {9, 3, 1, 0, 0.0106f},       //
        {13, 1.585f, 1, 0, 0.0060f}, //
        {13, 1.9f, 1, 0, 0.00575f},  //
        {13, 1.2f, 1, 0, 0.00615f},  //
        {11, 10, 5, 0, 0.0058f},     // ratio 2
        {11, 5, 10, 0, 0.0058f},     // the same stone with length and width swapped
        {11, 3, 1, 0, 0.00595f},     //
        {0, 2000, 1, 0, 0.0061f},    // a ratio beyond 999.999 keeps the closing row
        {7, 10, 6, 4, 0.0100f},      // two widths: their mean against the length
        {17, 6, 6, 0, 0.0048f},      //
        {3, 6, 6, 0, 0.0061f},       // the last row of the table
        {8, 6, 6, 0, 0},             // no rows
        {18, 6, 6, 0, 0},            //
        {19, 6, 6, 0, 0},            //
    };
    // The table holds floats, so each expected value is a float widened to double. A double
    // literal such as 0.0080 would differ in its last digits and fail the exact comparison.
    for (const Case& c : cases)
        EXPECT_EQ(GetWeightFactor(kDiamond, c.shape, c.length, c.width, c.width2, 0, 26),
                  double(c.factor))
            << "shape " << c.shape << " " << c.length << " x " << c.width;
}

TEST_F(WeightEstimate, ColoredStonesTakeTheShapeFactorOrTheCabochonCurvature) {
    EXPECT_EQ(GetWeightFactor(kRuby, 9, 8, 6, 0, kFaceted, 26), double(0.0025f));
    EXPECT_EQ(GetWeightFactor(kRuby, 16, 8, 6, 0, 5, 26),
              double(0.0023f)); // carved cut
    EXPECT_EQ(GetWeightFactor(kRuby, 1, 8, 6, 0, kFaceted, 26), double(0.00185f));
    // This factor is calculated from the curvature, not read from the float table, so it is
    // compared with a double literal and a tolerance of a few units in the last place.
    EXPECT_DOUBLE_EQ(GetWeightFactor(kRuby, 9, 8, 6, 0, kCabochon, 26), 0.0026);
    // Shape 19 has no faceted factor, yet a cabochon of that shape gets one, because the curvature
    // is used without regard to the shape.
    EXPECT_DOUBLE_EQ(GetWeightFactor(kRuby, 19, 8, 6, 0, kCabochon, 30), 0.0030);
    EXPECT_EQ(GetWeightFactor(kRuby, 19, 8, 6, 0, kFaceted, 26), 0.0);
}

TEST_F(WeightEstimate, ReadsTheSpecificGravityOfTheCatalogue) {
    EXPECT_EQ(GetSpecificGravity(kDiamond), 1.0);
    EXPECT_EQ(GetSpecificGravity(kRuby), 4.0);
    // The exact comparison requires double precision: 2.65 held as a float and widened would not
    // match.
    EXPECT_EQ(GetSpecificGravity(50), 2.65); // Quartz
    EXPECT_EQ(GetSpecificGravity(3), 4.0);   // Almandite, "4.0"
    EXPECT_EQ(GetSpecificGravity(75), 0.0);
    // Codes below and above the catalogue must give 0 as well, which makes the estimate 0.
    EXPECT_EQ(GetSpecificGravity(-1), 0.0);
    EXPECT_EQ(GetSpecificGravity(78), 0.0);
}

// The factor search depends on this layout: rows of a shape stand together, limits rise, and the
// last one catches every larger ratio. A new row placed out of order would hide others or leave a
// ratio without a factor.
TEST_F(WeightEstimate, DiamondRowsOfEveryShapeAreContiguousAndCloseWithAnyRatio) {
    InitWeightFactorTables(); // a second call writes the same values
    std::vector<int16_t> seen;
    for (int row = 0; row < kDiamondWeightFactorCount; ++row) {
        const DiamondWeightFactor_Rec& r = DiamondWeightFactors[row];
        // The test for the last row comes first, so the table is not read past its end.
        const bool closes =
            row + 1 == kDiamondWeightFactorCount || DiamondWeightFactors[row + 1].Shape != r.Shape;
        if (row == 0 || DiamondWeightFactors[row - 1].Shape != r.Shape) {
            // A shape starting a new run must not have had an earlier one; a repeat means its rows
            // are split.
            EXPECT_EQ(std::count(seen.begin(), seen.end(), r.Shape), 0) << "shape " << r.Shape;
            seen.push_back(r.Shape);
        } else {
            EXPECT_GT(r.MaxRatio, DiamondWeightFactors[row - 1].MaxRatio);
        }
        // This checks both directions: the last row of a shape carries the closing limit, and no
        // earlier row does.
        EXPECT_EQ(closes, r.MaxRatio == 999.999f) << "row " << row;
    }
    // Codes 0 to 19 without 8, 18 and 19, which have no rows, leave 17 shapes.
    EXPECT_EQ(seen.size(), 17u);
    EXPECT_EQ(ColoredWeightFactors[0], 0.0018f);
    EXPECT_EQ(ColoredWeightFactors[8], 0.00245f);
    EXPECT_EQ(ColoredWeightFactors[18], 0.0f);
}

} // namespace
