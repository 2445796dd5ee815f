// The watch, pearl, metal and other-item sections, read back as lines of text.
#include "print/ComponentSections.h"
#include "tests/print/SectionLines.h"

#include <functional>

namespace {

// Baseline watch that the cases edit. With numWithCover at -1 its type line is the bare "Type:
// Wrist Watch"; a case that wants a cover or a jewel count overwrites the -1.
Watch_Rec watch() {
    Watch_Rec w;
    w.numQuantity = 1;
    w.txtType = QStringLiteral("Wrist Watch");
    w.numWithCover = -1;
    w.txtBrand = QStringLiteral("Omega");
    w.numJewels = -1;
    return w;
}

// The size is held twice, as text and as number, and both are kept at 6 here; a case that changes
// one has to change the other too.
Pearl_Rec pearl() {
    Pearl_Rec p;
    p.numQuantity = 1;
    p.txtSize = QStringLiteral("6");
    p.numSize = 6;
    p.txtShape = QStringLiteral("Round");
    return p;
}

// Gold sits in the first metal slot, so a case adds a second metal in slot 1 or empties slot 0 to
// print without any. Quantity 1 is expected to print no "Quantity:" line for a metal.
Metal_Rec metal() {
    Metal_Rec m;
    m.numQuantity = 1;
    m.PreciousMetals[0] = {kTrue, QStringLiteral("Gold")};
    m.txtTested_Stamped = QStringLiteral("Tested");
    m.txtPurity = QStringLiteral("14K");
    return m;
}

Misc_Rec miscItem() {
    Misc_Rec o;
    o.numQuantity = 1;
    o.txtDesc = QStringLiteral("Velvet box");
    return o;
}

// Replaces the list and sets its count together. Element 0 is a blank record that the count leaves
// out, so the items lie at 1..count: two watches give a list of 3 and a count of 2. A braced
// argument such as {p} works because Rec is deduced from the list alone.
template <typename Rec> void fill(std::vector<Rec>& list, int16_t& count, std::vector<Rec> items) {
    list = {Rec{}};
    list.insert(list.end(), items.begin(), items.end());
    count = int16_t(items.size());
}

class OtherSections : public test::SectionFixture {
protected:
    // The counts are globals that outlive a test, so they are zeroed here; a test then starts
    // without the components an earlier one filled in. The lists themselves keep their old
    // records.
    OtherSections() {
        Factors.Gram_Display_Factor = -1;
        WatchCount = PearlCount = MetalCount = MiscCount = 0;
    }
};

// One component of a kind with one change, printed by its section.
struct ComponentCase {
    const char* name;
    std::function<void()> print; // fills the list and prints the section
    // Texts looked up with printedLine, where those in absent go through printedAnywhere: an
    // absent entry may be a mere fragment, such as "(1)" or "buckle".
    QStringList present;
    QStringList absent;
};

class Components : public OtherSections, public ::testing::WithParamInterface<ComponentCase> {};

// The case's function touches the global lists only when it is called here, after the fixture's
// constructor has zeroed the counts. The checks are EXPECTs, so one run reports each missing or
// unwanted text of the case.
TEST_P(Components, PrintTheirAttributeLines) {
    const ComponentCase& c = GetParam();
    c.print();
    for (const QString& line : c.present)
        EXPECT_TRUE(printedLine(line)) << c.name << ": no line " << line.toStdString() << "\n"
                                       << lines().join(QLatin1Char('\n')).toStdString();
    for (const QString& part : c.absent)
        EXPECT_FALSE(printedAnywhere(part)) << c.name << ": printed " << part.toStdString();
}

// Makes one watch per edit, in the order given, each from a fresh baseline, so an edit cannot leak
// into the next watch. The edits are captured by value because the returned function runs long
// after this call has ended.
std::function<void()> watches(std::vector<std::function<void(Watch_Rec&)>> edits) {
    return [edits] {
        std::vector<Watch_Rec> list;
        for (const auto& edit : edits) {
            Watch_Rec w = watch();
            edit(w);
            list.push_back(w);
        }
        fill(Watches, WatchCount, list);
        PrintWatchSection();
    };
}

// Same scheme as watches() for a single pearl record: copy the baseline, edit it, fill the list,
// print.
std::function<void()> onePearl(std::function<void(Pearl_Rec&)> edit) {
    return [edit] {
        Pearl_Rec p = pearl();
        edit(p);
        fill(Pearls, PearlCount, {p});
        PrintPearlSection();
    };
}

std::function<void()> oneMetal(std::function<void(Metal_Rec&)> edit) {
    return [edit] {
        Metal_Rec m = metal();
        edit(m);
        fill(Metals, MetalCount, {m});
        PrintMetalSection();
    };
}

// The edit that changes nothing. Its auto& parameter lets it convert to an edit function of
// whichever record type is asked for.
const auto asIs = [](auto&) {};

INSTANTIATE_TEST_SUITE_P(
    OtherSections, Components,
    ::testing::Values(
        ComponentCase{"two watches",
                      watches({asIs, asIs}),
                      {"Watch(es): (1) Quantity: 1", "(2) Quantity: 1", "Type: Wrist Watch"},
                      {}},
        ComponentCase{
            "one watch", watches({asIs}), {"Watch(es): Quantity: 1", "Brand: Omega"}, {"(1)"}},
        ComponentCase{"pocket watch with cover",
                      watches({[](Watch_Rec& w) {
                          w.txtType = QStringLiteral("Pocket Watch");
                          // Replacing the -1 lets the cover's text join the type on the same line,
                          // after a comma.
                          w.numWithCover = 0;
                          w.txtWithCover = QStringLiteral("With cover");
                      }}),
                      {"Type: Pocket Watch, With cover"},
                      {}},
        ComponentCase{"jewels and diameter",
                      watches({[](Watch_Rec& w) {
                          w.txtMechanism = QStringLiteral("Automatic");
                          // The jewel count has no line of its own: it follows the mechanism after
                          // "; ", as the diameter follows the size and gender.
                          w.numJewels = 17;
                          w.txtSizeGender = QStringLiteral("Men's");
                          w.txtDiameter = QStringLiteral("38");
                      }}),
                      {"Mechanism: Automatic; 17 jewels ", "Size/Gender: Men's; Diameter-38mm "},
                      {}},
        ComponentCase{"watch groups",
                      watches({[](Watch_Rec& w) {
                          w.Displays[0] = {kTrue, QStringLiteral("Analog")};
                          // Slot 1 stays empty between the two chosen displays, and the line must
                          // still read "Analog; Digital" with a single separator. Groups with no
                          // chosen slot must not print even their caption.
                          w.Displays[2] = {kTrue, QStringLiteral("Digital")};
                          w.Bands[1] = {kTrue, QStringLiteral("Leather")};
                          w.numBuckle = kTrue;
                          w.DiamondLocations[0] = {kTrue, QStringLiteral("Bezel")};
                      }}),
                      {"Display Attributes: Analog; Digital",
                       "Band: Leather, with deployment buckle ", "Diamond(s): Bezel"},
                      {"Features:", "Numbering System:", "GemStone(s):"}},
        ComponentCase{"buckle without band",
                      watches({[](Watch_Rec& w) { w.numBuckle = kTrue; }}),
                      {},
                      {"Band:", "buckle"}},
        ComponentCase{"strung pearls",
                      onePearl([](Pearl_Rec& p) {
                          // With these fields set, the baseline's size 6 is captioned "Min. Size:"
                          // instead of "Size:". The two lengths share one unit, printed once after
                          // the second: "16; 18 inch".
                          p.txtMax_Size = QStringLiteral("8.5");
                          p.txtLength = QStringLiteral("16");
                          p.numLength = 16;
                          p.txtLength1 = QStringLiteral("18");
                          p.numLength1 = 18;
                          p.txtLength_Units = QStringLiteral("inch");
                          p.txtComposition = QStringLiteral("Graduated");
                      }),
                      {"Pearl(s): Quantity: 1", "Min. Size: 6mm ", "Max. Size: 8.5mm ",
                       "Length: 16; 18 inch", "Composition: Graduated"},
                      {}},
        ComponentCase{"pearls not strung",
                      onePearl([](Pearl_Rec& p) {
                          // The circled mark goes in parentheses after the shape instead of on a
                          // line of its own.
                          p.numCircled = kTrue;
                          p.Enhancements[1] = {kTrue, QStringLiteral("Dyed")};
                      }),
                      {"Size: 6mm ", "Shape: Round (Circled )", "Enhancements: Dyed"},
                      {"Min. Size:", "Max. Size:", "Length:"}},
        ComponentCase{"metal of two metals",
                      oneMetal([](Metal_Rec& m) {
                          m.PreciousMetals[1] = {kTrue, QStringLiteral("Platinum")};
                          m.txtTested_Stamped = QStringLiteral("Stamped");
                      }),
                      {"Metal(s): Metal: Gold; Platinum, Stamped", "Purity: 14K"},
                      {"Quantity:"}},
        ComponentCase{"metal of quantity 3",
                      oneMetal([](Metal_Rec& m) {
                          m.numQuantity = 3;
                          m.txtGiven_Weight = QStringLiteral("2.5");
                          // Three pieces of 2.5 make the 7.5 that the weight line shows; the given
                          // 2.5 is not what is expected there.
                          m.numTotal_Weight = 7.5f;
                          m.txtWeight_Units = QStringLiteral("grams");
                          m.txtWeight_Incl_Gems = QStringLiteral("excluded");
                      }),
                      {"Quantity: 3", "Weight: 7.5 grams, gemstones excluded"},
                      {}},
        ComponentCase{"metal weight without its text",
                      oneMetal([](Metal_Rec& m) { m.numTotal_Weight = 7.5f; }),
                      {},
                      {"Weight:"}},
        ComponentCase{"metal without precious metal",
                      oneMetal([](Metal_Rec& m) {
                          // Empties the baseline's gold. The stamp then follows the caption
                          // directly, and the absent ", Stamped" catches a separator left over
                          // from the missing metal.
                          m.PreciousMetals[0] = {};
                          m.txtTested_Stamped = QStringLiteral("Stamped");
                      }),
                      {"Metal(s): Metal: Stamped"},
                      {", Stamped"}},
        ComponentCase{"metal with nothing to identify it",
                      oneMetal([](Metal_Rec& m) {
                          // With neither metal nor stamp the "Metal: " line drops out, and the
                          // section's caption "Metal(s): " moves to the first line that does
                          // print, the purity.
                          m.PreciousMetals[0] = {};
                          m.txtTested_Stamped.clear();
                      }),
                      {"Metal(s): Purity: 14K"},
                      {"Metal: "}},
        ComponentCase{"metal measurements",
                      oneMetal([](Metal_Rec& m) {
                          m.txtLength = QStringLiteral("18");
                          m.txtLength_Units = QStringLiteral("inch");
                          m.txtWidth = QStringLiteral("3");
                          m.txtWidth_Units = QStringLiteral("mm.");
                          m.txtDiameter = QStringLiteral("20");
                      }),
                      {"Length: 18 inch", "Width: 3 mm.", "Diameter- 20mm "},
                      {}},
        ComponentCase{"other item of one",
                      [] {
                          // Two items are filled on purpose: unlike watches, other items get no
                          // "(1)" and "(2)" even when there are several.
                          fill(Miscs, MiscCount, {miscItem(), miscItem()});
                          PrintMiscItemSection();
                      },
                      {"Other: Quantity: 1", "Description: Velvet box"},
                      {"(1)", "(2)"}}));

TEST_F(OtherSections, GrandTotalOnlySuppressesEveryComponentValue) {
    // The round with 0 shows that the four value texts do print, so their absence in the kTrue
    // round is due to the flag and not to a wrong expected text.
    for (int16_t only : {int16_t(0), kTrue}) {
        // Without this, the values printed in the first round would still be found in the second.
        surface.Clear();
        CurrentJewelry.numGrand_Total_Only = only;
        Watch_Rec w = watch();
        w.numRetail_Price = 100;
        Pearl_Rec p = pearl();
        p.numRetail_Price = 200;
        Metal_Rec m = metal();
        m.numRetail_Price = 300;
        Misc_Rec o = miscItem();
        o.numRetail_Price = 400;
        fill(Watches, WatchCount, {w});
        fill(Pearls, PearlCount, {p});
        fill(Metals, MetalCount, {m});
        fill(Miscs, MiscCount, {o});
        PrintWatchSection();
        PrintPearlSection();
        PrintMetalSection();
        PrintMiscItemSection();
        // Each kind has its own amount, so a failure names the section that caused it.
        for (const char* value : {"Value: $100", "Value: $200", "Value: $300", "Value: $400"})
            EXPECT_EQ(printedLine(QString::fromLatin1(value)), only == 0) << value;
    }
}

// Wherever the page's foot falls in a component, its value line never starts a page alone:
// the page that holds the value holds a line of its component above it.
TEST_F(OtherSections, AValueLineNeverStartsAPageApartFromItsComponent) {
    setup();
    Misc_Rec o = miscItem();
    o.numRetail_Price = 400;
    fill(Miscs, MiscCount, {o});
    // Starts the component 1 to 6 lines of 240 twips above the bottom limit, so that the page's
    // foot falls at a different place in it each time.
    for (int room = 1; room <= 6; ++room) {
        SCOPED_TRACE(std::to_string(room) + " lines of room");
        surface.Clear();
        PageNumber = 1;
        OutputDevice->CurrentX = 0;
        OutputDevice->CurrentY = BottomLimit - room * 240;
        PrintMiscItemSection();
        surface.EndDoc();
        const print::RecordedOp& value = text(QStringLiteral("$400"));
        // Counts the component's lines above the value on the value's own page, whichever page
        // that is. Page furniture and blank texts are left out, since either would make a value
        // that stands alone look accompanied.
        int above = 0;
        for (const print::RecordedOp& t : surface.DrawnOnPage(value.page))
            if (t.kind == print::RecordedOp::Text && !t.furniture && t.y < value.y &&
                !t.text.trimmed().isEmpty())
                ++above;
        EXPECT_GT(above, 0) << "the value starts page " << value.page;
    }
}

// Relies on the zero counts from the constructor. No drawing operation at all is allowed, so a
// section without components must not print its caption either.
TEST_F(OtherSections, NothingForNoComponent) {
    PrintWatchSection();
    PrintPearlSection();
    PrintMetalSection();
    PrintMiscItemSection();
    EXPECT_TRUE(surface.Ops().empty());
}

} // namespace
