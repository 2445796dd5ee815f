#include "quillon/modCutClass.h"

#include "core/records.h"

#include <algorithm>
#include <array>

namespace {

constexpr int kClasses = 4;
constexpr int kProperties = 6;
// The thickness boxes of the girdle, thinnest first; kNoGirdle when none is checked.
constexpr int kNoGirdle = kGirdleCount;

// Votes of one property: for each class whether the property's value lies in its range.
using Ballot = std::array<bool, kClasses>;

bool within(double value, double low, double high) { return value >= low && value <= high; }

Ballot tableBallot(const Gem_Rec& g) {
    const int t = g.numTable_Percent;
    // A weight not given (-1) counts as below half a carat.
    const int classOneTop = g.numStone_Weight < 0.5f ? 62 : 60;
    return {within(t, 53, classOneTop), within(t, 61, 64), within(t, 65, 70), t > 70};
}

Ballot crownBallot(const Gem_Rec& g) {
    if (g.txtCrown_Angle.trimmed().isEmpty())
        return {};
    const double c = g.numCrown_Angle;
    return {within(c, 34, 35), within(c, 32, 34), within(c, 30, 32), c >= 0 && c < 30};
}

Ballot girdleBallot(const Gem_Rec& g) {
    // The thinner end is the first checked box, the thicker end the next checked one (the
    // same box when it is the only one); boxes after the second do not count.
    int thin = kNoGirdle, thick = kNoGirdle;
    for (int i = 0; i < kGirdleCount; ++i) {
        if (g.Girdles[i].numChecked == 0)
            continue;
        if (thin == kNoGirdle) {
            thin = thick = i;
        } else {
            thick = i;
            break;
        }
    }
    return {thin >= 4 && thick <= 5, thin >= 3 && thick <= 6, thin >= 3 && thick <= 7, thick <= 8};
}

Ballot pavilionBallot(const Gem_Rec& g) {
    const double p = g.numPavilion_Depth_Percent;
    return {p == 43, within(p, 42, 44), within(p, 41, 46), (p > 0 && p < 41) || p > 46};
}

// Polish and symmetry: 0 "Excellent", 1 "Very Good", 2 "Good", 3 "Fair", 4 "Poor".
Ballot finishBallot(int16_t grade) {
    return {grade == 0 || grade == 1, grade == 2, grade == 3, grade == 3 || grade == 4};
}

} // namespace

float EstimateCutClass() {
    const Gem_Rec& g = CurrentGem;
    if (g.numShape != 0)
        return 0;
    std::array<int16_t, kClasses> votes{};
    for (const Ballot& ballot : {tableBallot(g), crownBallot(g), girdleBallot(g), pavilionBallot(g),
                                 finishBallot(g.numPolish), finishBallot(g.numSymmetry)})
        for (int c = 0; c < kClasses; ++c)
            votes[c] += ballot[c] ? 1 : 0;
    // The first of the classes with most votes: the better class wins a tie.
    const int winner = int(std::max_element(votes.begin(), votes.end()) - votes.begin());
    if (votes[winner] < 3)
        return 0;
    const double confidence = std::min(99.0, votes[winner] * 100.0 / kProperties);
    return float(100.0 * (winner + 1) + confidence);
}
