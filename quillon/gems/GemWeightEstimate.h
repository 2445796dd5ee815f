#pragma once
// The weight of a line of stones from what the Weight step holds, without a window: the depth
// that the proportions suggest, the estimate of one stone from its measurements, and the
// weights of one stone and of the line that a store writes.
#include "core/records.h"

#include <cstdint>
#include <optional>
#include <utility>

namespace quillon {

// The measurements of one stone as typed: millimetres (0 for an empty box), the girdle and
// bulge allowances in whole percent, the cabochon's curvature in ten-thousandths.
struct StoneMeasurements {
    float length = 0;
    float width = 0;
    float width2 = 0;
    float depth = 0;
    int16_t girdlePercent = 0;
    int16_t bulgePercent = 0;
    int16_t curvature = 0;
};

// The depth that the diameters suggest, `depthFactor` times the mean of the given ones
// (a diameter not typed is nullopt; none gives 0).
float SuggestedDepth(std::optional<float> length, std::optional<float> width, float depthFactor);

// The estimated weight of one stone of `gem` (its species, shape and cut): 0 without a depth
// or when no estimate is possible. A round stone has one diameter to spare for the other.
float EstimateGemWeight(const Gem_Rec& gem, StoneMeasurements m);

// How the weight of the line is known: given for one stone, given for the line, estimated
// from the measurements, or not at all.
enum class WeighingMethodKind : int16_t { StoneGiven = 0, TotalGiven = 1, Estimated = 2, None = 3 };

// The weight of the line: `quantity` stones of `stone` carats, the decimal product of the two
// as they read, rounded by Carat_Rounding_Factor of Factors.
float LineWeight(float quantity, float stone);

// The weights that a store writes, {one stone, the line}, for `method` (0..3 as the options
// of the screen): the given weight of one stone and its line, 0 and the given weight of the
// line, the estimate of one stone and its line, or nothing.
std::pair<float, float> WeightsToStoreFor(int16_t method, float quantity, float givenStone,
                                          float givenTotal, float estimatedStone);

} // namespace quillon
