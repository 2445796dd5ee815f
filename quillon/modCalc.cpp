/*
 * Estimates a stone's weight from its measurements: an area by shape, times depth, weight factor
 * and specific gravity, then raised for girdle and bulge and rounded. EstimateStoneWeight is the
 * full calculation and calls the other two lookups. InitWeightFactorTables must run first, since
 * the tables start out as zeros and would give zero weights. Unknown input also ends in a factor
 * or gravity of 0, hence a weight of 0, not an error.
 */
#include "quillon/modCalc.h"

#include "core/modService.h"
#include "core/records.h"
#include "quillon/modGemCatalogue.h"

#include <algorithm>
#include <charconv>
#include <limits>

std::array<float, kColoredWeightFactorCount> ColoredWeightFactors{};
std::array<DiamondWeightFactor_Rec, kDiamondWeightFactorCount> DiamondWeightFactors{};

namespace {
// The ratio limit of the closing row of every shape.
constexpr float kAnyRatio = 999.999f;
} // namespace

// GetWeightFactor relies on the order of the diamond rows: those of one shape stand together, with
// rising limits, and end with kAnyRatio. The order of the shapes among themselves is free.
void InitWeightFactorTables() {
    // By shape code.
    ColoredWeightFactors = {0.0018f, 0.00185f, 0.00185f, 0.00185f, 0.00185f, 0.00185f, 0.0026f,
                            0.0026f, 0.00245f, 0.0025f,  0.0017f,  0.0016f,  0.0020f,  0.00175f,
                            0.0024f, 0.0024f,  0.0023f,  0.0018f,  0.0f,     0.0f};
    // clang-format off
    DiamondWeightFactors = {{
        {0, kAnyRatio, 0.0061f},
        {6, kAnyRatio, 0.0100f},
        {7, kAnyRatio, 0.0100f},
        {9, 1.25f, 0.0080f},
        {9, 1.75f, 0.0092f},
        {9, 2.25f, 0.0100f},
        {9, kAnyRatio, 0.0106f},
        {10, kAnyRatio, 0.0059f},
        {11, 1.75f, 0.00565f},
        {11, 2.25f, 0.0058f},
        {11, 2.75f, 0.00585f},
        {11, kAnyRatio, 0.00595f},
        {12, kAnyRatio, 0.0062f},
        {13, 1.375f, 0.00615f},
        {13, 1.585f, 0.0060f},
        {13, 1.835f, 0.0059f},
        {13, kAnyRatio, 0.00575f},
        {14, kAnyRatio, 0.0084f},
        {15, kAnyRatio, 0.0084f},
        {1, kAnyRatio, 0.0061f},
        {16, kAnyRatio, 0.0080f},
        {17, kAnyRatio, 0.0048f},
        {2, kAnyRatio, 0.0061f},
        {5, kAnyRatio, 0.0061f},
        {4, kAnyRatio, 0.0061f},
        {3, kAnyRatio, 0.0061f},
    }};
    // clang-format on
}

double GetSpecificGravity(int16_t species) {
    // Diamond factors are applied as they stand, without a catalogue gravity.
    if (species == kDiamondSpecies)
        return 1;
    const QByteArray text = GetGemGravityText(species).toLatin1();
    double gravity = 0;
    // Reads a leading number with a decimal point in any locale and ignores what follows it, so
    // "3.52 approx." gives 3.52. Text that does not start with a number gives 0.
    if (std::from_chars(text.data(), text.data() + text.size(), gravity).ec != std::errc())
        return 0;
    return gravity;
}

double GetWeightFactor(int16_t species, int16_t shape, float length, float width, float width2,
                       int16_t cutMethod, int16_t curvature) {
    if (species != kDiamondSpecies) {
        if (IsCabochonCut(cutMethod))
            return curvature / 10000.0;
        if (shape < 0 || shape >= kColoredWeightFactorCount)
            return 0;
        return ColoredWeightFactors[shape];
    }
    const float effectiveWidth = IsTwoWidthShape(shape) ? (width + width2) / 2 : width;
    const float larger = std::max(effectiveWidth, length);
    const float smaller = std::min(effectiveWidth, length);
    // A missing dimension makes the ratio larger than every limit: the closing row applies.
    const float ratio = smaller > 0 ? larger / smaller : std::numeric_limits<float>::infinity();
    int row = 0;
    while (row < kDiamondWeightFactorCount && DiamondWeightFactors[row].Shape != shape)
        ++row;
    if (row == kDiamondWeightFactorCount)
        return 0;
    // Limits are inclusive. For shape 11 with length 8 and effective width 4 the ratio is 2: it
    // passes 1.75, stops at 2.25 and takes 0.0058. The check on the next row's shape holds an
    // infinite ratio at the closing row.
    while (ratio > DiamondWeightFactors[row].MaxRatio && row + 1 < kDiamondWeightFactorCount &&
           DiamondWeightFactors[row + 1].Shape == shape)
        ++row;
    return DiamondWeightFactors[row].Factor;
}

// A diamond of shape 0 measuring 6.5 x 6.5 x 4 has area 42.25 and v 169; times 0.0061 that is
// 1.0309, and a girdle of 2 percent makes it about 1.0515 before rounding.
float EstimateStoneWeight(int16_t species, int16_t shape, float length, float width, float width2,
                          float depth, int16_t girdlePercent, int16_t bulgePercent,
                          int16_t cutMethod, int16_t curvature) {
    double area;
    if (IsRoundShape(shape)) {
        const double meanDiameter = (width + length) / 2;
        area = meanDiameter * meanDiameter;
    } else if (IsTwoWidthShape(shape)) {
        area = double((width + width2) / 2) * length;
    } else {
        area = double(width) * length;
    }
    float v = float(area * depth);
    // A zero measurement ends here, before the catalogue and tables are consulted.
    if (v == 0)
        return 0;
    v = float(GetWeightFactor(species, shape, length, width, width2, cutMethod, curvature) * v);
    double g = GetSpecificGravity(species) * v;
    g = g + g * girdlePercent / 100;
    // The bulge is taken on the weight already raised for the girdle: 2 and 5 percent give 1.02 *
    // 1.05 = 1.071, not 1.07. Rounding comes last so that its error is not multiplied.
    const float w = float(g + g * bulgePercent / 100);
    return RoundByFactor(w, Factors.Carat_Rounding_Factor);
}
