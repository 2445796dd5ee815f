// The diamond and colored-stone sections, read back as lines of text.
#include "core/modService.h"
#include "print/ComponentSections.h"
#include "tests/print/SectionLines.h"

#include <functional>
#include <map>
#include <set>

namespace {

// The position defaults to one fixed point, since these tests read the marks' texts and not where
// they are drawn. The side is 0 or 1.
Incl_Blem_Rec mark(int16_t code, const char* codeText, const char* description, int16_t side,
                   int16_t top = 100, int16_t left = 100) {
    return {code, QString::fromLatin1(codeText), QString::fromLatin1(description), side, top, left};
}

// Code 0 is a real mark here (see withMarks), so an unused entry needs -1; entries left at 0 could
// be taken for marks. The loop goes over pointers so that both lists of the stone itself are
// changed.
void clearMarks(Gem_Rec& g) {
    for (auto* list : {&g.Inclusions, &g.Blemishes})
        for (Incl_Blem_Rec& m : *list)
            m = {-1, QString(), QString(), -1, -1, -1};
}

// A plain single stone that prints few lines: shape, quantity, clarity and weight. It has no
// price, dimensions, proportions or colour, so a case that adds one can look for exactly its line.
Gem_Rec diamond() {
    Gem_Rec g;
    g.numDiamond_Rec = kTrue;
    g.numStone = kDiamondSpecies;
    g.txtStone = QStringLiteral("Diamond");
    g.numShape = 0;
    g.txtShape = QStringLiteral("Round Brilliant");
    g.numQuantity = 1;
    g.txtMounted_Unmounted = QStringLiteral("Mounted");
    g.numTotal_Weight = 1.02f;
    g.txtClarity = QStringLiteral("VS1");
    g.numGirdleVisible = -1;
    // With 1 the marks are not listed; withMarks sets 0 to have them printed.
    g.numPrint = 1;
    g.numChart_Height = 3600;
    g.numIncl_Blem_Height = 8;
    clearMarks(g);
    return g;
}

// Starts from the diamond and changes what makes it a ruby, so the quantity, mounting, weight and
// unused marks stay the same. The clarity is cleared, and cases that need one set it.
Gem_Rec coloredStone() {
    Gem_Rec g = diamond();
    g.numDiamond_Rec = 0;
    g.numStone = 60;
    g.txtStone = QStringLiteral("Ruby");
    g.numShape = 8;
    g.txtShape = QStringLiteral("Oval");
    g.txtCutMethod = QStringLiteral("Faceted");
    g.txtClarity.clear();
    g.txtColor = QStringLiteral("Red");
    return g;
}

// Fills the global stone lists through its two print helpers, which print at the surface's current
// position; a second call goes on below the first.
class StoneSections : public test::SectionFixture {
protected:
    StoneSections() {
        // With this factor a weight of 1.02 prints as "1.02 ct".
        Factors.Carat_Display_Factor = -2;
        DiamondCount = 0;
        ColoredStoneCount = 0;
    }
    // The stones start at index 1: entry 0 is an empty placeholder, and DiamondCount leaves it
    // out. Two stones therefore give a list of three and a count of 2.
    void printDiamonds(std::vector<Gem_Rec> stones) {
        Diamonds = {Gem_Rec{}};
        Diamonds.insert(Diamonds.end(), stones.begin(), stones.end());
        DiamondCount = int16_t(stones.size());
        PrintDiamondSection();
    }
    // The same layout for the colored stones, with an unused entry 0. The list is replaced on each
    // call, so no stone is left over from an earlier one.
    void printColoredStones(std::vector<Gem_Rec> stones) {
        ColoredStones = {Gem_Rec{}};
        ColoredStones.insert(ColoredStones.end(), stones.begin(), stones.end());
        ColoredStoneCount = int16_t(stones.size());
        PrintColoredStoneSection();
    }
};

// With a single stone the name would only repeat the header, so the shape follows the header
// directly.
TEST_F(StoneSections, OneDiamondStartsOnTheHeaderLineWithoutItsName) {
    printDiamonds({diamond()});
    // first() needs a list that is not empty, so the test stops here when nothing was printed.
    ASSERT_FALSE(lines().isEmpty());
    EXPECT_EQ(lines().first(), QStringLiteral("Diamond(s): Shape: Round Brilliant"));
    EXPECT_FALSE(printedAnywhere(QStringLiteral("Diamond(s): Diamond")));
}

// From two stones on, each gets a number and its name, and the first shares the header's line.
// Each takes 5 lines and an empty one, 6 * 240 = 1440 twips, so three end at 3000 + 4320 = 7320.
TEST_F(StoneSections, SeveralDiamondsAreNumberedEachWithItsName) {
    printDiamonds({diamond(), diamond(), diamond()});
    const QStringList l = lines();
    EXPECT_EQ(l.first(), QStringLiteral("Diamond(s): (1) Diamond"));
    EXPECT_TRUE(l.contains(QStringLiteral("(2) Diamond")));
    EXPECT_TRUE(l.contains(QStringLiteral("(3) Diamond")));
    EXPECT_EQ(l.count(QStringLiteral("Shape: Round Brilliant")), 3);
    // Name, shape, quantity, clarity and weight, then an empty line, for each stone.
    EXPECT_EQ(OutputDevice->CurrentY, 3000 + 3 * (5 + 1) * 240);
}

// Without stones not even the section's header may be drawn.
TEST_F(StoneSections, NothingForNoStone) {
    printDiamonds({});
    printColoredStones({});
    EXPECT_TRUE(surface.Ops().empty());
}

// A case edits a fresh stone and says what must and must not appear. The entries of present are
// whole lines with their trailing blanks; those of absent are parts, so a caption alone is enough
// to rule out its line.
struct StoneCase {
    const char* name;
    bool colored;
    std::function<void(Gem_Rec&)> edit;
    QStringList present;
    QStringList absent; // parts of lines
};

class Stones : public StoneSections, public ::testing::WithParamInterface<StoneCase> {};

// The stone is printed alone, so its first line also carries the section's header.
TEST_P(Stones, PrintTheirAttributeLines) {
    const StoneCase& c = GetParam();
    Gem_Rec g = c.colored ? coloredStone() : diamond();
    c.edit(g);
    if (c.colored)
        printColoredStones({g});
    else
        printDiamonds({g});
    for (const QString& line : c.present)
        EXPECT_TRUE(printedLine(line)) << c.name << ": no line " << line.toStdString() << "\n"
                                       << lines().join(QLatin1Char('\n')).toStdString();
    for (const QString& part : c.absent)
        EXPECT_FALSE(printedAnywhere(part)) << c.name << ": printed " << part.toStdString();
}

// Sets texts and numbers together. The texts keep the digits as typed, so "6.50" prints as
// "6.50mm", and the numbers are read from them so that the two agree.
void roundOf(Gem_Rec& g, const char* length, const char* width) {
    g.numShape = 0;
    g.txtLength = QString::fromLatin1(length);
    g.txtWidth = QString::fromLatin1(width);
    g.numLength = g.txtLength.toFloat();
    g.numWidth = g.txtWidth.toFloat();
}

// An empty second width becomes the number 0, as toFloat returns 0 for a text that is no number.
// The section then prints "AverageWidth-5.1mm" instead of a maximum and a minimum.
void twoWidths(Gem_Rec& g, const char* width2) {
    g.numShape = 7;
    g.txtLength = QStringLiteral("8.0");
    g.numLength = 8;
    g.txtWidth = QStringLiteral("5.1");
    g.numWidth = 5.1f;
    g.txtWidth2 = QString::fromLatin1(width2);
    g.numWidth2 = g.txtWidth2.toFloat();
}

// Chosen for an even result: 3.9 / 6.5 = 0.6, printed as "60.0%".
void withDepth(Gem_Rec& g) {
    roundOf(g, "6.5", "6.5");
    g.txtDepth = QStringLiteral("3.9");
    g.numDepth = 3.9f;
}

// The feather appears twice with the same code, once on each side, and must be named once. The pit
// is in the list of blemishes, which prints under "External Inclusions:".
void withMarks(Gem_Rec& g) {
    g.numPrint = 0;
    g.Inclusions[0] = mark(0, "[1]", "[1] Feather", 0);
    g.Inclusions[1] = mark(0, "[1]", "[1] Feather", 1);
    g.Inclusions[2] = mark(5, "[6]", "[6] Cloud", 0);
    g.Blemishes[0] = mark(16, "[A]", "[A] Pit", 1);
}

const QString kInclusionLine = QStringLiteral("Internal Inclusions: ");
const QString kBlemishLine = QStringLiteral("External Inclusions: ");

// Two unequal diameters print as maximum and minimum, equal ones as a single diameter. More than
// one stone in the entry turns clarity and colour into averages. The units come from ScreenLabels,
// which is why a dimensions line ends in "mm " with a blank.
INSTANTIATE_TEST_SUITE_P(
    StoneSections, Stones,
    ::testing::Values(
        StoneCase{"colour with its treatment",
                  false,
                  [](Gem_Rec& g) {
                      g.txtColor = QStringLiteral("G");
                      g.txtColor_Enhance = QStringLiteral("Irradiated");
                      // The treatment stands in two places: next to the colour and, through this
                      // entry, on the enhancements line.
                      g.Enhancements[3] = {kTrue, QStringLiteral("Irradiated")};
                  },
                  {"Color: G, Irradiated", "Enhancements: Irradiated", "Clarity: VS1"},
                  {}},
        StoneCase{"round of two diameters",
                  false,
                  [](Gem_Rec& g) { roundOf(g, "6.52", "6.48"); },
                  {"Dimensions: Max.Diameter-6.52mm; Min.Diameter-6.48mm "},
                  {}},
        StoneCase{"round of one diameter",
                  false,
                  [](Gem_Rec& g) { roundOf(g, "6.50", "6.50"); },
                  {"Dimensions: Diameter-6.50mm "},
                  {"Max.", "Min."}},
        StoneCase{"two widths",
                  false,
                  [](Gem_Rec& g) { twoWidths(g, "4.9"); },
                  {"Dimensions: Length-8.0mm; Max.Width-5.1mm; Min.Width-4.9mm "},
                  {}},
        StoneCase{"the first width only",
                  false,
                  [](Gem_Rec& g) { twoWidths(g, ""); },
                  {"Dimensions: Length-8.0mm; AverageWidth-5.1mm "},
                  {}},
        StoneCase{"depth percentage",
                  false,
                  withDepth,
                  {"Dimensions: Diameter-6.5mm; Depth-3.9mm ", "Depth Percentage: 60.0%"},
                  {}},
        StoneCase{"weight of all stones combined",
                  false,
                  [](Gem_Rec& g) {
                      withDepth(g);
                      g.txtTable_Percent = QStringLiteral("57");
                      // A weight for all stones combined says nothing about the size of one, so
                      // dimensions and percentages are left out although their values are set.
                      g.numType_Of_Weight = 1;
                  },
                  {"Clarity: VS1"},
                  {"Dimensions:", "Depth Percentage:", "Table Percentage:"}},
        StoneCase{"proportions",
                  false,
                  [](Gem_Rec& g) {
                      g.txtTable_Percent = QStringLiteral("57");
                      g.txtPavilion_Depth_Percent = QStringLiteral("43.1");
                      g.txtCrown_Angle = QStringLiteral("34.5");
                      // The girdle is printed only with this set. The two marked entries form the
                      // range "Thin - Medium", and the text of txtGirdle2 follows after a comma.
                      g.numGirdleVisible = 1;
                      g.Girdles[2] = {kTrue, QStringLiteral("Thin")};
                      g.Girdles[3] = {kTrue, QStringLiteral("Medium")};
                      g.txtGirdle2 = QStringLiteral("Faceted");
                  },
                  {"Table Percentage: 57%", "Pavilion Depth Percentage: 43.1%",
                   "Crown Angle (in degrees): 34.5 degrees", "Girdle: Thin - Medium, Faceted"},
                  {}},
        StoneCase{"chart not printed",
                  false,
                  [](Gem_Rec& g) {
                      withMarks(g);
                      // After withMarks, which sets it to 0; the other way round the marks would
                      // be printed.
                      g.numPrint = 1;
                  },
                  {},
                  {kInclusionLine, kBlemishLine}},
        StoneCase{"several stones",
                  false,
                  [](Gem_Rec& g) {
                      withMarks(g);
                      // The marks describe one stone, so with two in the entry they are left out
                      // even though printing them is switched on.
                      g.numQuantity = 2;
                      g.txtColor = QStringLiteral("H");
                  },
                  {"Average Clarity: VS1", "Average Color: H"},
                  {kInclusionLine, kBlemishLine}},
        StoneCase{"marks named once per code",
                  false,
                  withMarks,
                  {"Internal Inclusions: [1] Feather; [6] Cloud", "External Inclusions: [A] Pit"},
                  {}},
        StoneCase{"weight caption with its blank",
                  false,
                  [](Gem_Rec& g) {
                      // The word goes before the caption with one blank, and the value follows on
                      // the weight's line.
                      g.txtActual_Estimated = QStringLiteral("Estimated");
                      g.numRetail_Price = 1000;
                  },
                  {"Estimated Weight: 1.02 ct Value: $1,000"},
                  {}},
        StoneCase{"weight caption alone", false, [](Gem_Rec&) {}, {"Weight: 1.02 ct "}, {}},
        StoneCase{"colored stone of two colours",
                  true,
                  [](Gem_Rec& g) {
                      g.txtColor = QStringLiteral("Green");
                      // A second colour changes the first one's caption from "Color:" to "Primary
                      // Color:".
                      g.txtColor2 = QStringLiteral("Yellow");
                      g.txtIntensity = QStringLiteral("Vivid");
                  },
                  {"GemStone(s): GemStone: Ruby", "Shape: Oval, Faceted", "Quantity: 1, Mounted",
                   "Primary Color: Green", "Secondary Color: Yellow", "Color Intensity: Vivid"},
                  {}},
        StoneCase{"colored stone of one colour",
                  true,
                  [](Gem_Rec&) {},
                  {"Color: Red"},
                  {"Primary", "Secondary"}},
        StoneCase{"colored stone without weight",
                  true,
                  [](Gem_Rec& g) {
                      // Without a weight the caption goes as well, and the value stands on a line
                      // of its own.
                      g.numTotal_Weight = 0;
                      g.numRetail_Price = 500;
                  },
                  {"Value: $500"},
                  {"Weight:"}},
        StoneCase{
            "several colored stones",
            true,
            [](Gem_Rec& g) {
                g.numQuantity = 3;
                g.txtClarity = QStringLiteral("VVS");
                g.txtColor2 = QStringLiteral("Pink");
            },
            {"Average Clarity: VVS", "Average Primary Color: Red", "Average Secondary Color: Pink"},
            {}}));

// The number comes between the section's header and the stone's own caption, and the second stone
// starts a line without the header.
TEST_F(StoneSections, ColoredStonesAreNumberedBeforeTheirCaption) {
    printColoredStones({coloredStone(), coloredStone()});
    EXPECT_EQ(lines().first(), QStringLiteral("GemStone(s): (1) GemStone: Ruby"));
    EXPECT_TRUE(printedLine(QStringLiteral("(2) GemStone: Ruby")));
}

TEST_F(StoneSections, AWrappedWeightCaptionNeverEndsAPageWithoutTheWeight) {
    // The caption wraps over two lines from the value column (n characters each), its second
    // line full, so that the weight takes a third; wherever the section starts near the page's
    // foot, the caption's last line ("... Weight:") stands on the weight's page.
    const int n = (RightX - ValueColumnX) / 120;
    // The first word has n - 2 characters, so nothing more than its blank fits beside it. The
    // second has n - 9, and " Weight: " adds 9, which fills the second line to exactly n.
    Gem_Rec g = diamond();
    g.txtActual_Estimated =
        QString(n - 2, QLatin1Char('N')) + " " + QString(n - 9, QLatin1Char('x'));
    // Starts from eight lines to one line above the page's foot, in steps of a sixth of a line, so
    // that the page can end at any point of the wrapped caption.
    for (int y = BottomLimit - 8 * 240; y <= BottomLimit - 240; y += 40) {
        SCOPED_TRACE("from y " + std::to_string(y));
        // Each start needs an empty surface and the first page again, or the texts of the previous
        // start would be found.
        surface.Clear();
        PageNumber = 1;
        OutputDevice->CurrentY = y;
        printDiamonds({g});
        const print::RecordedOp* caption = nullptr;
        const print::RecordedOp* weight = nullptr;
        // There is no early exit, so the last matching text counts; for the caption that is the
        // line that ends in "Weight:".
        for (const print::RecordedOp& o : surface.Ops()) {
            if (o.kind != print::RecordedOp::Text)
                continue;
            if (o.text.contains(QStringLiteral("Weight:")))
                caption = &o;
            if (o.text.contains(QStringLiteral("1.02")))
                weight = &o;
        }
        ASSERT_NE(caption, nullptr);
        ASSERT_NE(weight, nullptr);
        EXPECT_EQ(caption->page, weight->page);
    }
}

// Both stones have a price, so a missing "Value:" can only come from the flag. The weight must
// still print, and its line then ends after the unit.
TEST_F(StoneSections, GrandTotalOnlySuppressesTheStoneValues) {
    CurrentJewelry.numGrand_Total_Only = kTrue;
    Gem_Rec g = diamond();
    g.numRetail_Price = 1000;
    Gem_Rec c = coloredStone();
    c.numRetail_Price = 500;
    printDiamonds({g});
    printColoredStones({c});
    EXPECT_FALSE(printedAnywhere(QStringLiteral("Value:")));
    EXPECT_TRUE(printedLine(QStringLiteral("Weight: 1.02 ct ")));
}

} // namespace

// On a page of five lines, a stone's last lines (the description's, the weight's, both wrapped)
// and its value line keep their rules together wherever the stone starts: no page holds a
// single line of the section, no page ends with a caption, and every word prints once.
TEST_F(StoneSections, TheLastLinesAndValueLeaveNoLineAloneOnASmallPage) {
    // A value area of twelve characters, a page of five lines; the value's caption and amount
    // take a line each, the caption wrapped over two.
    surface.SetPaperSize(5760, 1440 + 5 * 240 + 2880);
    // The indent and the paper size take effect only through the setup() that follows.
    Margins.SubTitle_Indent = 0;
    setup();
    // 18 characters without the last blank do not fit into twelve, so the caption breaks after
    // "Replacement".
    PrintLabels[9] = QStringLiteral("Replacement Value: ");
    // Printed as "$20,424,591", 11 characters, which fits the line of twelve but leaves no room
    // for the caption.
    CurrentJewelry.numGrand_Total_Value = 20424591;
    Gem_Rec g = diamond();
    g.txtShape = QStringLiteral("Round");
    g.txtMounted_Unmounted.clear();
    g.txtClarity.clear();
    g.numGirdleVisible = 0;
    g.txtActual_Estimated = QStringLiteral("Estimated");
    g.numRetail_Price = 20424591;
    const QStringList words = {QStringLiteral("milgrain"), QStringLiteral("with"),
                               QStringLiteral("polish"), QStringLiteral("cathedral-set"),
                               QStringLiteral("6.49mm")};
    // Takes the last count words, from "6.49mm" alone to all five, so the description grows at its
    // front while its end stays the same. With five start lines that makes 25 layouts.
    for (qsizetype count = 1; count <= words.size(); ++count)
        for (int line = 0; line < 5; ++line) {
            g.txtDesc = QStringList(words.mid(words.size() - count)).join(QLatin1Char(' '));
            SCOPED_TRACE(g.txtDesc.toStdString() + ", from line " + std::to_string(line));
            surface.Clear();
            PageNumber = 1;
            // Starts on each of the page's five lines in turn, the last included.
            OutputDevice->CurrentY = TopY + line * 240;
            printDiamonds({g});
            // Collects the different heights per page, so several texts on one line count once.
            // Both containers are sorted: the first key is the page the section starts on, and the
            // last height of a page is its lowest line.
            std::map<int, std::set<double>> linesOf;
            QStringList printed;
            for (const print::RecordedOp& o : surface.Ops())
                if (o.kind == print::RecordedOp::Text && !o.text.trimmed().isEmpty()) {
                    linesOf[o.page].insert(o.y);
                    printed << o.text.trimmed();
                }
            // The first page is exempt, because a section that starts on its last line has room
            // for only one there.
            for (const auto& [page, ys] : linesOf)
                EXPECT_TRUE(page == linesOf.begin()->first || ys.size() > 1)
                    << "page " << page << " holds one line";
            // (A word longer than the line is cut over two lines.)
            const QString all = printed.join(QString());
            // The texts are joined without a separator, so "cathedral-set", 13 characters and cut
            // over two lines, reads as one word again. A count of 1 rules out both a lost and a
            // repeated word.
            for (const QString& w : words.mid(words.size() - count))
                EXPECT_EQ(all.count(w), 1) << w.toStdString() << " in " << all.toStdString();
            // The last text of every page but the last is no caption alone.
            for (const auto& [page, ys] : linesOf) {
                if (page == linesOf.rbegin()->first)
                    continue;
                QString last;
                // The lowest line may consist of several texts, so they are joined before the
                // check for a caption's colon.
                for (const print::RecordedOp& o : surface.Ops())
                    if (o.kind == print::RecordedOp::Text && o.page == page && o.y == *ys.rbegin())
                        last += o.text;
                EXPECT_FALSE(last.trimmed().endsWith(QLatin1Char(':')))
                    << "page " << page << " ends with \"" << last.toStdString() << "\"";
            }
        }
}
