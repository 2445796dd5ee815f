// The page check as a property over the wider range (RandomSetups.h): Legal paper, fonts to
// 20 pt, margins at and away from the limit, frames, combined certificates with their summary
// and cover letter, each document held to every page rule and to what a page keeps together
// (KeepRules.h). The suite runs the setups that showed each fault;
// QUILLON_PAGECHECK_WIDE_SEEDS=n runs n seeds from the first (the developer's longer run), and
// QUILLON_PAGECHECK_SEEDS=first[-last] those seeds.
#include "tests/print/pagecheck/RandomSetups.h"

namespace {

// Draws documents from seed numbers and holds them to the page rules through the base class, with
// the fixture switching on its wide flag before a test body runs. Two tests pass seeds to
// checkSeed: one takes a range from the environment and is skipped when none is asked for, the
// other walks a fixed table of seeds with a note on each. The third calls check directly and reads
// the recording in surface after each call, to see whether composing one document changes the
// next. A seed is all that a test here chooses about a document, so a failing one can be repeated
// by its number.
class RandomDocuments : public pagecheck::RandomSetups {
protected:
    // GoogleTest builds a new fixture object for each test, so the flag is set afresh every time.
    // The base constructor has already finished when this assignment runs, so only what reads the
    // flag later, such as a check in the test body, sees it as true.
    RandomDocuments() { wide = true; }
};

// Runs only on request, since its length grows with the number of seeds asked for. Each seed goes
// through checkSeed without a note, unlike the rows of the table further down.
TEST_F(RandomDocuments, EveryWideSetupAndItsItemsKeepThePageRules) {
    const char* asked = std::getenv("QUILLON_PAGECHECK_WIDE_SEEDS");
    const char* seedsAsked = std::getenv("QUILLON_PAGECHECK_SEEDS");
    // A variable that is set but empty counts as not set, so clearing either one in a shell has
    // the same effect as removing it. GTEST_SKIP returns from the test body, and nothing below
    // runs unless at least one variable has text.
    if ((asked == nullptr || *asked == 0) && (seedsAsked == nullptr || *seedsAsked == 0))
        GTEST_SKIP() << "the developer's run: QUILLON_PAGECHECK_WIDE_SEEDS=n";
    // strtoul gives 0 for text that is no number, and the maximum lifts that to 1: "50" gives 50,
    // while "0" and "abc" both give 1. The 1 after the colon serves a run where only
    // QUILLON_PAGECHECK_SEEDS is set.
    const uint32_t count =
        asked && *asked ? std::max<uint32_t>(1, uint32_t(std::strtoul(asked, nullptr, 10))) : 1;
    const auto [first, last] = seeds(1, count);
    // The last seed is included, so a range whose two ends are both 8 still runs seed 8 once.
    for (uint32_t seed = first; seed <= last; ++seed)
        checkSeed(seed);
}

// An appraiser prints many documents in one session: a document composes after a long one as
// it would alone. (Seed 191's documents end on page 208; seed 192's setup, drawn with the room
// of its margins measured after them, came out otherwise than alone.)
TEST_F(RandomDocuments, ADocumentAfterAnotherComposesAsAlone) {
    // Composes one seed and turns the result into a list of strings that can be compared entry by
    // entry. The check has to come first, because the recording read afterwards is the one it
    // leaves in surface.
    const auto pages = [this](uint32_t seed) {
        std::string about;
        check(seed, about);
        // The string handed to check opens the list, so the list has a first entry even when no
        // text was drawn, and the calls to front() below rely on that.
        std::vector<std::string> drawn{about};
        // Only texts enter the list; a line, box or picture that moved would not show here. A text
        // "Ring" on page 3 at x 288.6 and y 1440.2 becomes "3 288 1440 Ring". The cut to whole
        // twips hides a shift from 288.2 to 288.6, but not one from 287.9 to 288.1.
        for (const print::RecordedOp& o : surface.Drawn())
            if (o.kind == print::RecordedOp::Text)
                drawn.push_back(std::to_string(o.page) + " " + std::to_string(int(o.x)) + " " +
                                std::to_string(int(o.y)) + " " + o.text.toStdString());
        return drawn;
    };
    // This list must be taken before seed 191 is composed, as it is what the later one is measured
    // against.
    const std::vector<std::string> alone = pages(192);
    // The returned list is dropped: the call is made for what composing this document may leave
    // behind for the next.
    pages(191);
    const std::vector<std::string> after = pages(192);
    // The EXPECT checks do not end the test, so a difference here or in the size still lets the
    // search below name the first entry that differs.
    EXPECT_EQ(after.front(), alone.front());
    EXPECT_EQ(after.size(), alone.size());
    // Passing both ends lets the lists differ in length, as the search stops at the end of the
    // shorter one. If the first has 5 entries and the second only the first 3 of them, a points at
    // the fourth entry and b is at its end.
    const auto [a, b] = std::mismatch(alone.begin(), alone.end(), after.begin(), after.end());
    // The end of the second list must not be dereferenced, hence the empty text in its place. When
    // the second list merely has extra entries at its end, a reaches the end of the first and
    // nothing is added here; the size comparison above reports that case.
    if (a != alone.end())
        ADD_FAILURE() << "alone: " << *a << "\nafter seed 191: " << (b != after.end() ? *b : "");
}

// Setups of the wider range that showed each fault before it was mended, kept as they were
// drawn.
TEST_F(RandomDocuments, TheSetupsThatShowedEachFaultKeepThePageRules) {
    // The array takes its length from its rows, so a new case needs only a new row. A row holds a
    // seed and not the setup itself, so it covers its case only while the same seed still draws
    // the same setup.
    const struct {
        uint32_t seed;
        // This text is passed along with the seed and is not compared with anything in this test.
        // Some rows say "the same" and lean on a row before them, as seeds 157 and 194 do on 103,
        // so moving rows can make a note misleading.
        const char* fault;
    } cases[] = {
        {8, "Letter landscape at the limit, 11 pt Times: a caption ending a page, a photo apart "
            "from its item's heading"},
        {4, "the summary's descriptions in a column measured from the paper's edge"},
        {48, "a centred disclaimer line placed by its trailing blank, left of the text area; "
             "words and numbers cut in the summary's column"},
        {45, "a stone's diagrams ending a page, their stone's first line on the next; the "
             "heading alone"},
        {9, "a photo on the page after its item's heading"},
        {66, "a total's amount moved below its caption onto the next page"},
        {38, "the cover letter's \"(Brooch):.\" for an item without a description"},
        {5, "the combined total's caption ending the page before the signature, its amount on "
            "the next"},
        {34, "the same, Legal at the limit; a summary paragraph's end read as a line broken "
             "early"},
        {11, "17 pt Courier at the limit: a stone's diagrams kept with their heading, its "
             "number's caption and value wrapped over three lines on the next page"},
        {13, "a summary paragraph's end read as a line broken early (its words stand together "
             "in another description)"},
        {33, "13 pt Times at the limit: a letter's closing of eight lines on a page of seven, "
             "the end of the store's address alone on a page"},
        {20, "14 pt Times at the limit: the same, the signing space, the signer and the store "
             "taller than a page; a store address's last word alone on a page"},
        {21, "\"Today's prices:\" ending the page before the signature; the instruments' last "
             "word alone on a page"},
        {28, "the limiting conditions' last word alone on a page"},
        {19, "a summary paragraph's end at a page's top read as a line broken early"},
        {43, "20 pt Arial at the limit: amounts wider than the text area drawn across the "
             "frame; a value's amount at a page's top, its caption wrapped over two lines on the "
             "page before"},
        {41, "20 pt Courier at the limit: a word as wide as the line from the value column, to "
             "a fraction of a twip, cut as \"conductivit / y\""},
        {54, "16 pt Times at the limit: the page ending between the subtotal and the tax, "
             "with room on the next for the money block but not for the blank line above it"},
        {114, "20 pt Courier at the limit: the sale price wrapped as \"$\" / \"27,686,998.7\" / "
              "\"9\", its last piece alone on a page"},
        {116, "15 pt Courier at the limit, Legal: the sale price wider than the text area cut, "
              "its last piece alone on a page"},
        {103, "8 pt Arial: a summary description's last line alone at a page's top"},
        {157, "13 pt Courier: the same"},
        {194, "20 pt Times, Letter landscape: the same"},
        {144, "17 pt Times, Letter landscape: a store's name ending \"L\" above its address \"O\" "
              "read as the word \"LO\" cut (the end of \"COLOR\")"},
        {200, "20 pt Arial at the limit: a description's last word \"Max.Diameter-6.\" longer "
              "than the line, cut before its full stop"},
        {155, "18 pt Times, frame 7, a top margin of 0.67 cm: the frame's outer box beyond the "
              "margin, into the paper's border"},
        {139, "18 pt Courier at the limit: a word longer than the line cut before its stop "
              "(\"cathedral-set\" / \".\"); a description's last line alone on a page before "
              "the diamond section that needs the next page whole"},
        {147, "19 pt Courier at the limit, signature line 1: the metal prices' \"ounce\" alone on "
              "a page, the store's name alone on the next; no page holds the block with a line "
              "of the body"},
        {192, "19 pt Courier at the limit, A4 portrait: the signature block begun on a page of "
              "its own without its signing space"},
        {345, "14 pt Arial, Legal landscape: an item of one priced line (no total of its own) "
              "before an item whose total was read with that line in its sum"},
        {386, "20 pt Courier, A4 landscape: the caption of the value of items not priced one by "
              "one wrapped in a narrow column, its last word cut with its stop, its amount read "
              "as none of the subtotal's lines"},
        {269, "18 pt Courier, Legal landscape: a watch's mechanism wrapped as \"Automatic; 25\" / "
              "\"jewels\", its last word alone on a page"},
        {278, "19 pt Courier, A4 portrait, a text area of 2 x 2 in: today's prices wrapped as "
              "\"Gold-\" / \"$2,412.50\", the page breaking between the two"},
        {225, "16 pt Arial, a text area of 2 x 2 in, signature line 1: the metal prices' last line "
              "\"per ounce\" alone on a page, the signature block on the next page of its own"},
        {442, "9 pt Times, Legal landscape, a text area of 8.60 x 2.27 in under a logo and a "
              "store's name of two lines: 67 pages held to a bound that counted the furniture's "
              "room as the body's"},
        {828, "8 pt Arial, Legal landscape, a letter at 19 pt: 70 pages held to a bound that "
              "counted the letter's characters at the room they take at 8 pt"},
        {708, "9 pt Courier, a text area of 2 x 2 in: the limiting conditions' \"metals and "
              "gemstones / change\" broken over a page, \"gemstones\" read as a caption"},
        {647, "8 pt Times, Legal landscape, the section texts in 19 and 20 pt: their pages "
              "counted by the Text element's font, more than the bound"},
        {696, "11 pt Times, A4 portrait, two photos beside the description's caption: the page "
              "broken a line early for the description's last line, leaving the caption alone"},
        {720, "19 pt Courier, Letter landscape at the limit: a summary line ending a page, its "
              "description of one word alone on the next"},
        {793, "13 pt Courier, A4 portrait at the limit: an item's jewelry wrapped as \"Finger\" / "
              "\"Ring\", its last word alone on a page before the stone section's"},
        {697, "19 pt Courier, A4 landscape: the description's caption alone at a page's foot, its "
              "value's first line (\"Numbering System:\") kept with the line after it on the "
              "next page"},
        {699, "18 pt Times, Letter portrait: the signature's break asked at the combined "
              "total's caption, which its own page break had put on top of the page: its amount "
              "torn onto the page after"},
        {850, "16 pt Times, A4 landscape, a text area of 2 x 2 in: a letter's closing taller "
              "than a page run on after its sign-off, the store address's last word \"Por\" "
              "alone on a page"},
    };
    // No environment variable is consulted in this test body, so these seeds are also checked in a
    // run where the wide test above is skipped.
    for (const auto& c : cases)
        checkSeed(c.seed, c.fault);
}

} // namespace
