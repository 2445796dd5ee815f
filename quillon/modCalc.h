#pragma once
// The stone weight estimate: the carat weight of one stone from its measurements, for
// diamonds and colored stones. weight = area term x depth x weight factor x specific
// gravity x (1 + girdle % / 100) x (1 + bulge % / 100), rounded as carat weights are
// rounded. The weight factors come from two process-wide tables, filled each time an
// appraisal is prepared.
#include <array>
#include <cstdint>

// One row of the diamond weight factors: the factor of a shape up to a length-to-width ratio.
struct DiamondWeightFactor_Rec {
    int16_t Shape = 0;
    float MaxRatio = 0; // the closing row of a shape holds 999.999: any larger ratio
    float Factor = 0;
};

inline constexpr int kColoredWeightFactorCount = 20;
inline constexpr int kDiamondWeightFactorCount = 26;

// By shape code.
extern std::array<float, kColoredWeightFactorCount> ColoredWeightFactors;
// The rows of one shape are contiguous and ordered by rising ratio limit; the search relies
// on this order.
extern std::array<DiamondWeightFactor_Rec, kDiamondWeightFactorCount> DiamondWeightFactors;

// Writes both tables with their fixed values; calling it again writes the same values.
void InitWeightFactorTables();

// The estimated weight in carats of one stone, rounded by Carat_Rounding_Factor of Factors;
// 0 when no estimate is possible (a measurement or factor of 0, a gravity of 0).
// Measurements in millimetres; the allowances in whole percent; curvature is the cabochon's
// curvature coefficient in ten-thousandths (26 gives 0.0026).
float EstimateStoneWeight(int16_t species, int16_t shape, float length, float width, float width2,
                          float depth, int16_t girdlePercent, int16_t bulgePercent,
                          int16_t cutMethod, int16_t curvature);

// The weight factor: a colored cabochon curvature / 10000, another colored stone its shape's
// entry of ColoredWeightFactors, a diamond the row of its shape reached by its
// length-to-width ratio (0 for a shape without rows, or a code outside the tables).
double GetWeightFactor(int16_t species, int16_t shape, float length, float width, float width2,
                       int16_t cutMethod, int16_t curvature);

// 1 for the diamond (its factors hold its gravity already); for any other species the
// gravity recorded in the gem catalogue, read as a number with "." as the decimal point
// (0 for a text that does not begin with a number and for codes outside the catalogue).
double GetSpecificGravity(int16_t species);
