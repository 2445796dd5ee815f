// The page check as a property (RandomSetups.h): the range of the setup program's usual setups
// and an item drawn at random for each, the whole document held to every page rule.
#include "tests/print/pagecheck/RandomSetups.h"

namespace {

// The seeds the suite runs: enough setups to cover the ranges, few enough to cost seconds.
constexpr uint32_t kFirstSeed = 1;
constexpr uint32_t kSeeds = 30;

class RandomPages : public pagecheck::RandomSetups {};

TEST_F(RandomPages, EveryRandomSetupAndItemKeepsThePageRules) {
    const auto [first, last] = seeds(kFirstSeed, kSeeds);
    for (uint32_t seed = first; seed <= last; ++seed)
        checkSeed(seed);
}
// Setups the property found faults in before they were mended, kept as they were drawn.
TEST_F(RandomPages, TheSetupsThatShowedEachFaultKeepThePageRules) {
    const struct {
        uint32_t seed;
        const char* fault;
    } cases[] = {
        // The signature's look-ahead took the total and the metal prices to the next page and
        // left the subtotal and the taxes behind.
        {53, "Letter portrait, 10 pt: the money block split by the signature's look-ahead"},
        {56, "Letter landscape, 9 pt: the money block split by the signature's look-ahead"},
        {191, "Letter portrait, 9 pt: the money block split by the signature's look-ahead"},
        {332, "Letter landscape, 9 pt: the money block split by the signature's look-ahead"},
        // Well inside the margins' limit: descriptions cut inside their words after a long
        // caption ("Min.Diameter-6.41mm / ;").
        {207, "A4 landscape, 11 pt, 3.27 in of room: words cut after a long caption"},
        {813, "Letter landscape, 10 pt, indent 0.22 in, 2.79 in of room: words and numbers cut"},
        // The cover letter's last page held the appraiser and the store's name and address
        // alone under the header.
        {3, "A4 landscape, 8 pt, margins of about an inch: the letter's closing alone on a page"},
        // The client line: a name without a first name printed after two blanks.
        {10, "Letter portrait, 8 pt: two blanks before the client's name"},
    };
    for (const auto& c : cases)
        checkSeed(c.seed, c.fault);
}

} // namespace
