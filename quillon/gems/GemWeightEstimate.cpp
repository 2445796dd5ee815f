/*
 * Works out the weights of a line of stones from plain values, with no screen involved.
 * SuggestedDepth and EstimateGemWeight work from the measurements of one stone; WeightsToStoreFor
 * picks the pair to store and has LineWeight multiply by the quantity.
 */
#include "quillon/gems/GemWeightEstimate.h"

#include "core/DecimalMoney.h"
#include "core/modService.h"
#include "quillon/modCalc.h"

namespace quillon {

float SuggestedDepth(std::optional<float> length, std::optional<float> width, float depthFactor) {
    // Covers a width alone as well as no diameter at all. With both, 6 and 4 at factor 0.5 give
    // 2.5.
    if (!length)
        return width.value_or(0.0f) * depthFactor;
    if (width)
        return (*length + *width) / 2.0f * depthFactor;
    return *length * depthFactor;
}

float EstimateGemWeight(const Gem_Rec& gem, StoneMeasurements m) {
    if (m.depth == 0)
        return 0;
    // The measurements are a copy, so filling in the missing diameter leaves the caller's values
    // alone.
    if (IsRoundShape(gem.numShape) != kFalse) {
        if (m.length == 0)
            m.length = m.width;
        else if (m.width == 0)
            m.width = m.length;
    }
    return EstimateStoneWeight(gem.numStone, gem.numShape, m.length, m.width, m.width2, m.depth,
                               m.girdlePercent, m.bulgePercent, gem.numCutMethod, m.curvature);
}

float LineWeight(float quantity, float stone) {
    // The weight of one stone as the decimal it reads as, times the count, rounded as that
    // decimal product: 3 x 0.15 ct is 0.45 ct, whatever the singles' binary values.
    const Decimal line = Decimal::OfSingle(quantity) * Decimal::OfSingle(stone);
    return RoundByFactor(line, Factors.Carat_Rounding_Factor).toSingle();
}

std::pair<float, float> WeightsToStoreFor(int16_t method, float quantity, float givenStone,
                                          float givenTotal, float estimatedStone) {
    switch (WeighingMethodKind(method)) {
    case WeighingMethodKind::StoneGiven:
        return {givenStone, LineWeight(quantity, givenStone)};
    case WeighingMethodKind::TotalGiven:
        return {0.0f, givenTotal};
    case WeighingMethodKind::Estimated:
        return {estimatedStone, LineWeight(quantity, estimatedStone)};
    // Reached by None and by a method outside 0 to 3.
    default:
        return {0.0f, 0.0f};
    }
}

} // namespace quillon
