// The weight of a line of stones without the screen: the suggested depth, the estimate of one
// round stone with one diameter given, and the weights that a store writes by method.
#include "quillon/gems/GemWeightEstimate.h"

#include "core/Decimal.h"
#include "core/modService.h"
#include "core/records.h"
#include "quillon/modCalc.h"
#include "tests/support/SharedRecords.h"

#include <gtest/gtest.h>

using namespace quillon;

namespace {

class GemWeightEstimateTest : public ::testing::Test {
protected:
    GemWeightEstimateTest() {
        InitWeightFactorTables();
        Factors = Factors_Rec{};
        Factors.Carat_Rounding_Factor = -2;
    }
    ~GemWeightEstimateTest() override { Factors = Factors_Rec{}; }
};

TEST_F(GemWeightEstimateTest, TheDepthComesFromTheDiametersThatAreTyped) {
    const struct {
        std::optional<float> length, width;
        float depth;
    } cases[] = {
        {6.0f, 4.0f, 3.0f},         // the mean of both
        {6.0f, std::nullopt, 3.6f}, // the length alone
        {std::nullopt, 4.0f, 2.4f}, // the width alone
        {std::nullopt, std::nullopt, 0.0f},
        {0.0f, 4.0f, 1.2f}, // a typed 0 still counts in the mean
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(SuggestedDepth(c.length, c.width, 0.6f), c.depth);
}

TEST_F(GemWeightEstimateTest, ARoundStoneSparesOneDiameterAndNoDepthGivesNoEstimate) {
    Gem_Rec gem;
    gem.numStone = kDiamondSpecies;
    gem.numShape = 0; // round
    gem.numCutMethod = -1;
    const float both = EstimateStoneWeight(kDiamondSpecies, 0, 6.5f, 6.5f, 0, 4.0f, 0, 0, -1, 0);
    ASSERT_GT(both, 0.0f);
    EXPECT_FLOAT_EQ(EstimateGemWeight(gem, {6.5f, 0, 0, 4.0f, 0, 0, 0}), both);
    EXPECT_FLOAT_EQ(EstimateGemWeight(gem, {0, 6.5f, 0, 4.0f, 0, 0, 0}), both);
    EXPECT_EQ(EstimateGemWeight(gem, {6.5f, 6.5f, 0, 0, 0, 0, 0}), 0.0f);
}

TEST_F(GemWeightEstimateTest, TheStoredWeightsFollowTheMethod) {
    const struct {
        int16_t method;
        std::pair<float, float> stored;
    } cases[] = {
        {0, {0.25f, 0.75f}}, // one stone given: the line is three of it
        {1, {0.0f, 2.0f}},   // the line given
        {2, {0.33f, 0.99f}}, // the estimate of one stone and its line
        {3, {0.0f, 0.0f}},   {-1, {0.0f, 0.0f}},
    };
    for (const auto& c : cases) {
        const auto stored = WeightsToStoreFor(c.method, 3.0f, 0.25f, 2.0f, 0.33f);
        EXPECT_FLOAT_EQ(stored.first, c.stored.first) << c.method;
        EXPECT_FLOAT_EQ(stored.second, c.stored.second) << c.method;
    }
}

} // namespace

namespace {

// The weight of a line is the count times the weight of one as typed, rounded as that decimal
// product; the stored single reads back as it (a single product read to seven digits made
// 491 x 19.11 ct 9,383.011 ct at thousandths and 998 x 80.44 ct 80,279.13 ct at hundredths).
TEST_F(GemWeightEstimateTest, TheLineWeightIsTheDecimalProductRounded) {
    const struct {
        float quantity;
        const char* stone;
        int16_t code;
        const char* line;
    } cases[] = {{491, "19.11", -3, "9383.01"},  {211, "39.49", -3, "8332.39"},
                 {998, "80.44", -2, "80279.12"}, {896, "10.9", -3, "9766.4"},
                 {3, "0.15", -2, "0.45"},        {7, "0.035", -2, "0.25"},
                 {7, "0.035", -3, "0.245"},      {1, "4.16", -2, "4.16"},
                 {15, "0.125", 0, "2"},          {2, "0.004", -2, "0.008"}};
    for (const auto& c : cases) {
        Factors.Carat_Rounding_Factor = c.code;
        const float line = LineWeight(c.quantity, ParseLocaleNumber(QString::fromLatin1(c.stone)));
        EXPECT_EQ(Decimal::OfSingle(line).toString(), c.line)
            << c.quantity << " x " << c.stone << " ct by " << c.code;
    }
}

} // namespace
