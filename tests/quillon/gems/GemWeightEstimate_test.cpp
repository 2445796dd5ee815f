// The weight of a line of stones without the screen: the suggested depth, the estimate of one
// round stone with one diameter given, and the weights that a store writes by method.
#include "quillon/gems/GemWeightEstimate.h"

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
