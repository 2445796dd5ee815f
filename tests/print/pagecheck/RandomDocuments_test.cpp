// The page check as a property over the wider range (RandomSetups.h): Legal paper, fonts to
// 20 pt, margins at and away from the limit, frames, combined certificates with their summary
// and cover letter, each document held to every page rule and to what a page keeps together
// (KeepRules.h). QUILLON_PAGECHECK_WIDE_SEEDS=n runs n seeds from the first (the developer's
// longer run); QUILLON_PAGECHECK_SEEDS=first[-last] runs those seeds.
#include "tests/print/pagecheck/RandomSetups.h"

namespace {

constexpr uint32_t kFirstSeed = 1;
// Few: each seed composes up to six items with their summary.
constexpr uint32_t kSeeds = 8;

class RandomDocuments : public pagecheck::RandomSetups {
protected:
    RandomDocuments() { wide = true; }

    static uint32_t seedCount() {
        const char* asked = std::getenv("QUILLON_PAGECHECK_WIDE_SEEDS");
        return asked && *asked ? std::max<uint32_t>(1, uint32_t(std::strtoul(asked, nullptr, 10)))
                               : kSeeds;
    }
};

TEST_F(RandomDocuments, EveryWideSetupAndItsItemsKeepThePageRules) {
    const auto [first, last] = seeds(kFirstSeed, seedCount());
    for (uint32_t seed = first; seed <= last; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::string about;
        report(seed, about, check(seed, about));
    }
}

} // namespace
