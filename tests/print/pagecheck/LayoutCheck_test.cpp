// The page check of what a reader sees first, on setups of its own: every frame style (0 to 7)
// with the disclaimer at the foot, a logo at each alignment with a long store name, and long
// phenomena beside a gem diagram, each held to the page rules (PageRules.h) and the layout
// rules (LayoutRules.h). The rules themselves are shown to find faults planted on a recording.
#include "tests/print/pagecheck/KeepRules.h"
#include "tests/print/pagecheck/LayoutRules.h"
#include "tests/print/pagecheck/MoneyRules.h"
#include "tests/print/pagecheck/PageDocuments.h"
#include "tests/print/pagecheck/ReadingRules.h"

#include <QPainter>
#include <functional>

namespace {

class LayoutCheck : public pagecheck::Documents {
protected:
    // Composes the document and gives every fault of both sets of rules.
    std::vector<std::string> faultsOf(const std::function<void()>& compose) {
        compose();
        EXPECT_EQ(LastFormOk, kTrue) << "the setup composes";
        EXPECT_GT(surface.PagesOfLastJob(), 0);
        const auto g = pagecheck::Geometry::Current(surface, TextElement);
        auto faults = pagecheck::CheckPages(surface, g, SourceText());
        const auto more = pagecheck::CheckLayoutRules(surface, g);
        faults.insert(faults.end(), more.begin(), more.end());
        return faults;
    }
    static void report(const std::vector<std::string>& faults) {
        for (size_t k = 0; k < faults.size() && k < 12; ++k)
            ADD_FAILURE() << faults[k];
        if (faults.size() > 12)
            ADD_FAILURE() << "... " << faults.size() << " faults in all";
    }

    // The shipped setup on the given paper (the store's name and address of the fixture).
    void shipped(bool a4, bool landscape) {
        pagecheck::PageSetup s;
        s.a4 = a4;
        s.landscape = landscape;
        ApplySetup(s);
        Margins.SubTitle_Indent = shippedMargins.SubTitle_Indent;
        Margins.Frame_All_Around = shippedMargins.Frame_All_Around;
    }

    // A logo twice as wide as high.
    static QImage logo() {
        QImage image(240, 120, QImage::Format_RGB32);
        image.fill(QColor(20, 60, 120));
        QPainter(&image).fillRect(40, 30, 160, 60, QColor(230, 200, 80));
        return image;
    }

    // The sample item with a coloured stone that prints its diagrams and a long phenomena
    // text, stored as an item of its own.
    int32_t phenomenaItem() {
        load(sampleId);
        CurrentJewelry.numJewelry_Id = -1;
        CurrentJewelry.txtCertNo = QStringLiteral("1026");
        Gem_Rec stone = ColoredStones.size() > 1 ? ColoredStones[1] : Gem_Rec{};
        stone.txtStone = QStringLiteral("Sapphire");
        stone.txtPhenomena = QStringLiteral("Asterism, six-rayed star with strong chatoyancy");
        stone.numQuantity = 1;
        stone.numPrint = 0;
        stone.numShape = 12; // oval: a shape with chart outlines
        stone.numChart_Height = 0;
        ColoredStones.assign(2, Gem_Rec{});
        ColoredStones[1] = stone;
        ColoredStoneCount = 1;
        note(stone.txtPhenomena);
        SaveNewJewelryItem();
        return CurrentJewelry.numJewelry_Id;
    }

    // The sample item with eight components of one kind (0 watches, 1 pearls, 2 metals, 3 other
    // items, 4 colored stones), copies of the sample's first, each without a description (and
    // the stones without a weight): the value line follows the component's other lines
    // directly. Stored as an item of its own.
    int32_t componentsWithoutDescriptions(int kind) {
        load(sampleId);
        CurrentJewelry.numJewelry_Id = -1;
        CurrentJewelry.txtCertNo = QStringLiteral("1030");
        CurrentJewelry.numJewelry_Manual_Value = 0;
        CurrentJewelry.numAdditional_Costs = 0;
        CurrentJewelry.numTax = 0;
        MoneySum sum;
        const auto eight = [&sum](auto& components, int16_t& count, bool chosen, auto clear) {
            auto first = components.at(1);
            components.assign(chosen ? 9 : 1, {});
            count = chosen ? 8 : 0;
            for (int k = 1; k <= count; ++k) {
                components[size_t(k)] = first;
                clear(components[size_t(k)]);
                components[size_t(k)].numRetail_Price = 1000.0 + 25 * k;
                sum.add(components[size_t(k)].numRetail_Price);
            }
        };
        eight(Watches, WatchCount, kind == 0, [](Watch_Rec& w) { w.txtDesc.clear(); });
        eight(Pearls, PearlCount, kind == 1, [](Pearl_Rec& p) { p.txtDesc.clear(); });
        eight(Metals, MetalCount, kind == 2, [](Metal_Rec& m) { m.txtDesc.clear(); });
        eight(Miscs, MiscCount, kind == 3, [](Misc_Rec& o) { o.txtDesc.clear(); });
        eight(ColoredStones, ColoredStoneCount, kind == 4, [](Gem_Rec& g) {
            g.txtDesc.clear();
            g.numTotal_Weight = 0;
        });
        Diamonds.assign(1, Gem_Rec{});
        DiamondCount = 0;
        CurrentJewelry.numBefore_Tax_Value = sum.value();
        CurrentJewelry.numGrand_Total_Value = sum.value();
        SaveNewJewelryItem();
        return CurrentJewelry.numJewelry_Id;
    }
};

TEST_F(LayoutCheck, EveryFrameStyleLeavesTheDisclaimerClear) {
    for (const bool a4 : {false, true}) {
        for (int16_t frame = 0; frame <= 7; ++frame) {
            SCOPED_TRACE((a4 ? "A4, frame style " : "Letter, frame style ") +
                         std::to_string(frame));
            shipped(a4, false);
            Margins.Frame_All_Around = frame;
            report(faultsOf([this] { ComposeSample(); }));
            report(faultsOf([this] { ComposeStress(); }));
        }
    }
}

TEST_F(LayoutCheck, ALogoAtEachAlignmentKeepsTheHeaderClearOfIt) {
    for (const bool landscape : {false, true}) {
        for (int16_t align = 0; align <= 2; ++align) {
            SCOPED_TRACE("logo aligned " + std::to_string(align) +
                         (landscape ? ", landscape" : ", portrait"));
            shipped(false, landscape);
            StoreLogo = logo();
            PictureElement.Printme = kTrue;
            PictureElement.Align = align;
            // A store name of 40 characters.
            CompanyElement.Value = QStringLiteral("Harbour Street Fine Jewelry & Gem Studio");
            ASSERT_EQ(CompanyElement.Value.size(), 40);
            report(faultsOf([this] { ComposeSample(); }));
            report(faultsOf([this] { ComposeCombined(); }));
        }
    }
}

TEST_F(LayoutCheck, TheSignatureFollowsWhatItSignsUnderEveryFrameAndLogo) {
    // A store's own set-up: a name and an address of 45 characters, a logo, an appraiser signed
    // in, the shipped margins; every frame style with the logo at each alignment.
    const QString name = QStringLiteral("Harbor Street Fine Jewellery & Gem Laboratory");
    const QString address = QStringLiteral("1420 Harbour Street, Suite 2100, Portland, OR");
    ASSERT_EQ(name.size(), 45);
    ASSERT_EQ(address.size(), 45);
    for (int16_t frame = 0; frame <= 7; ++frame) {
        for (int16_t align = 0; align <= 2; ++align) {
            SCOPED_TRACE("frame style " + std::to_string(frame) + ", logo aligned " +
                         std::to_string(align));
            shipped(false, false);
            Margins.Frame_All_Around = frame;
            CompanyElement.Value = name;
            AddressElement.Value = address;
            StoreLogo = logo();
            PictureElement.Printme = kTrue;
            PictureElement.Align = align;
            SignatureElement.Value = QStringLiteral("Margaret Okonkwo-Lindqvist, GG, ASA");
            auto faults = faultsOf([this] { ComposeSample(); });
            const auto blocks = pagecheck::CheckMoneyBlocks(surface, itemNumbers);
            faults.insert(faults.end(), blocks.begin(), blocks.end());
            report(faults);
        }
    }
}

TEST_F(LayoutCheck, AComponentsValueLineGoesWithItsComponent) {
    // Components without a description end in their value line right after their other lines;
    // on pages of two inches (the margins at their limit) with the foot raised a line at a
    // time, page breaks fall before each line of a component in turn.
    static const char* const kinds[] = {"watches", "pearls", "metals", "other items",
                                        "colored stones"};
    certificateOnly = true;
    for (int kind = 0; kind < 5; ++kind) {
        const int32_t id = componentsWithoutDescriptions(kind);
        for (int raised = 0; raised < 4; ++raised) {
            SCOPED_TRACE(std::string(kinds[kind]) + ", the foot raised " + std::to_string(raised) +
                         " lines");
            pagecheck::PageSetup s;
            s.margins = pagecheck::MarginSize::Limit;
            ApplySetup(s);
            const QFontMetricsF m(
                print::TwipFont({TextElement.FontName, TextElement.FontSize, false, false, false}));
            Margins.Bottom_Margin -= float(raised * m.lineSpacing() / 1440);
            report(faultsOf([this, id] { composeItems({id}); }));
        }
    }
}

TEST_F(LayoutCheck, TheSignatureBlockRunsOnOnlyWhereNoPageHoldsItWhole) {
    // Pages of two inches (the margins at their limit), 12 and 14 pt type, an appraiser signed
    // in and a store name that takes several lines there, every signature line style: the
    // block goes whole with the last lines of the body where a page holds them together, and
    // otherwise begins beside them.
    certificateOnly = true;
    for (const bool a4 : {false, true}) {
        for (const bool landscape : {false, true}) {
            for (const float size : {12.0f, 14.0f}) {
                for (int16_t style = 0; style <= 2; ++style) {
                    SCOPED_TRACE(std::string(a4 ? "A4" : "Letter") +
                                 (landscape ? " landscape, " : " portrait, ") +
                                 std::to_string(int(size)) + " pt, signature line style " +
                                 std::to_string(style));
                    pagecheck::PageSetup s;
                    s.a4 = a4;
                    s.landscape = landscape;
                    s.margins = pagecheck::MarginSize::Limit;
                    s.fontSize = size;
                    ApplySetup(s);
                    Margins.Signature_Line = style;
                    SignatureElement.Value = QStringLiteral("Margaret Okonkwo-Lindqvist, GG, ASA");
                    // (The layout rules alone: at 12 pt the text beside the item's photos is left
                    // a column of one letter here, which the page rules find apart.)
                    ComposeSample();
                    report(pagecheck::CheckLayoutRules(
                        surface, pagecheck::Geometry::Current(surface, TextElement)));
                }
            }
        }
    }
}

TEST_F(LayoutCheck, LongPhenomenaBesideADiagramStopBeforeIt) {
    const int32_t id = phenomenaItem();
    for (const bool landscape : {false, true}) {
        for (const bool newLine : {false, true}) {
            SCOPED_TRACE(std::string(landscape ? "landscape" : "portrait") +
                         (newLine ? ", sub-titles on a new line" : ""));
            shipped(false, landscape);
            Margins.SubTitle_New_Line = newLine ? kTrue : kFalse;
            report(faultsOf([this, id] { composeItems({id}); }));
            // The phenomena are printed whole, on as many lines as they take.
            EXPECT_TRUE(surface.Texts().join(QLatin1Char(' ')).contains(QStringLiteral("strong")));
        }
    }
}

TEST_F(LayoutCheck, StoneSectionsAtAPageFootKeepTheirHeading) {
    // Landscape pages and larger type bring the sections' headings near the foot of a page in
    // many places.
    for (const bool a4 : {false, true}) {
        for (const float size : {10.0f, 11.0f, 12.0f, 14.0f}) {
            SCOPED_TRACE((a4 ? "A4 landscape, " : "Letter landscape, ") +
                         std::to_string(int(size)) + " pt");
            shipped(a4, true);
            for (Layout_Rec* e : {&TextElement, &LabelElement})
                e->FontSize = size;
            report(faultsOf([this] { ComposeStress(); }));
            report(faultsOf([this] { ComposeCombined(); }));
        }
    }
}

TEST_F(LayoutCheck, ANewInstallsCoverLetterLeavesNoPageOfFurniture) {
    // A new install: no store name or address yet and no appraiser signed in, so the cover
    // letter as shipped ends in lines that merge to nothing (<<Appraiser>>, <<Company>>,
    // <<Company Address>>) after the empty lines before the signature. Under these setups its
    // last line of text ends just above the page's foot, and those lines pass it.
    ASSERT_TRUE(CurrentVaradazor.isEmpty());
    ASSERT_TRUE(shippedCompany.Value.isEmpty());
    ASSERT_TRUE(shippedAddress.Value.isEmpty());
    ASSERT_TRUE(CoverLetterText.trimmed().endsWith(QStringLiteral("<<Company Address>>")));
    const Layout_Rec coverLetter = SectionElements[0];
    const struct {
        bool a4, landscape, cm;
        float margins, size;
    } setups[] = {
        {false, false, false, 1.0f, 13}, // Letter, 1 in all round, 13 pt
        {true, true, false, 1.0f, 10},   // A4 landscape, 1 in, 10 pt
        {false, true, true, 2.0f, 12},   // Letter landscape, 2 cm, 12 pt
    };
    for (const auto& c : setups) {
        SCOPED_TRACE(QStringLiteral("%1%2, %3 %4, %5 pt")
                         .arg(QLatin1String(c.a4 ? "A4" : "Letter"),
                              QLatin1String(c.landscape ? " landscape" : ""))
                         .arg(c.margins)
                         .arg(QLatin1String(c.cm ? "cm" : "in"))
                         .arg(c.size)
                         .toStdString());
        pagecheck::PageSetup s;
        s.a4 = c.a4;
        s.landscape = c.landscape;
        s.cm = c.cm;
        ApplySetup(s);
        Margins.Top_Margin = Margins.Bottom_Margin = Margins.Left_Margin = Margins.Right_Margin =
            c.margins;
        CompanyElement = shippedCompany;
        AddressElement = shippedAddress;
        SectionElements[0] = coverLetter;
        SectionElements[0].FontSize = c.size;
        report(faultsOf([this] { ComposeSample(); }));
    }
}

// ---- The rules find what they are for --------------------------------------------------------

class PlantedFaults : public ::testing::Test {
protected:
    PlantedFaults() {
        g.paperWidth = 12240;
        g.paperHeight = 15840;
        g.leftX = 1440;
        g.rightX = 10800;
        g.topY = 1440;
        g.bottomLimit = 14000;
        PrintLabels = QStringList();
        for (int k = 0; k < 110; ++k)
            PrintLabels << QString();
        PrintLabels[PrintLabelRole::GemStonesHeader] = QStringLiteral("GemStone(s): ");
        PrintLabels[PrintLabelRole::ReplacementValue] = QStringLiteral("Replacement Value: ");
        s.FontName = QStringLiteral("Arial");
        s.FontSize = 10;
    }
    ~PlantedFaults() override { PrintLabels.clear(); }
    void text(double x, double y, const QString& t) {
        s.CurrentX = x;
        s.CurrentY = y;
        s.Print(t);
    }
    // A page whose body ends at `bodyEnd`, then a signature block: its signature two lines
    // below and its company name on `companyLines` lines, of which those that would pass
    // BottomLimit run on to the next page (numbered `next`), under that page's furniture.
    void signatureRunningOn(double bodyEnd, int companyLines, int next) {
        const double line = 240;
        text(1440, bodyEnd - line, QStringLiteral("Silver- $24.80 per ounce"));
        QStringList lines = {QStringLiteral("Margaret Okonkwo-Lindqvist, GG")};
        for (int k = 1; k <= companyLines; ++k)
            lines << QStringLiteral("Harbour Street Fine Jewelry, line %1").arg(k);
        double y = bodyEnd + 2 * line;
        bool broken = false;
        for (const QString& t : lines) {
            if (!broken && y + line > g.bottomLimit) {
                s.NewPage();
                print::FurnitureScope furniture;
                text(9000, 1440, QStringLiteral("Page Number: %1").arg(next));
                y = 1920;
                broken = true;
            }
            print::SignatureScope signature;
            text(1440, y, t);
            y += line;
        }
        s.NewPage();
    }

    std::vector<std::string> faults() {
        s.EndDoc();
        return pagecheck::CheckLayoutRules(s, g);
    }
    static bool has(const std::vector<std::string>& faults, const char* what) {
        return std::any_of(faults.begin(), faults.end(),
                           [&](const std::string& f) { return f.find(what) != std::string::npos; });
    }
    print::RecordingSurface s;
    pagecheck::Geometry g;
};

TEST_F(PlantedFaults, EachRuleFindsItsFault) {
    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    // Page 1: a text over a picture; a heading alone on the last line.
    s.PaintPicture(picture, 4000, 1800, 3000, 3000);
    text(1440, 2000, QStringLiteral("Asterism, six-rayed star with strong chatoyancy"));
    text(1440, 13700, QStringLiteral("GemStone(s): "));
    s.NewPage();
    // Page 2: furniture only.
    {
        print::FurnitureScope furniture;
        text(9000, 1440, QStringLiteral("Page Number: 2"));
    }
    s.NewPage();
    // Page 3: a frame's outer box through the disclaimer below the body's limit.
    text(1440, 2000, QStringLiteral("Body text"));
    s.DrawWidth = 1;
    s.Box(1300, 1300, 10940, 14150, 0);
    text(3000, 14080, QStringLiteral("Subject to the attached limiting conditions."));
    s.NewPage();
    // Page 4: the furniture and the signature block alone.
    {
        print::FurnitureScope furniture;
        text(9000, 1440, QStringLiteral("Page Number: 4"));
    }
    {
        print::SignatureScope signature;
        text(1440, 3000, QStringLiteral("Margaret Okonkwo-Lindqvist, GG"));
        text(1440, 3240, QStringLiteral("Harbour Street Fine Jewelry"));
    }
    s.NewPage();
    // Page 5: a component's value line begins the body.
    {
        print::FurnitureScope furniture;
        text(9000, 1440, QStringLiteral("Page Number: 5"));
    }
    text(4000, 2000, QStringLiteral("Replacement Value: "));
    text(7000, 2000, QStringLiteral("$1,200.00"));
    text(1440, 2460, QStringLiteral("Total: "));
    s.NewPage();
    // Pages 6 and 7: a signature block of five lines begun under the body's last line runs on
    // to a page that holds only its last three, though a page holds the block and two lines.
    signatureRunningOn(13000, 4, 7);
    const auto found = faults();
    EXPECT_TRUE(has(found, "lies over the picture")) << ::testing::PrintToString(found);
    EXPECT_TRUE(has(found, "ends with the heading \"GemStone(s):\" alone"))
        << ::testing::PrintToString(found);
    EXPECT_TRUE(has(found, "page 2: holds page furniture only")) << ::testing::PrintToString(found);
    EXPECT_TRUE(has(found, "runs through the disclaimer")) << ::testing::PrintToString(found);
    EXPECT_TRUE(has(found, "page 4: holds only its furniture and the signature block"))
        << ::testing::PrintToString(found);
    EXPECT_TRUE(has(found, "page 5: the value line \"Replacement Value:\" begins the page"))
        << ::testing::PrintToString(found);
    EXPECT_TRUE(has(found, "page 7: holds only its furniture and the rest of the signature block"))
        << ::testing::PrintToString(found);
    EXPECT_EQ(found.size(), 7u) << ::testing::PrintToString(found);
}

TEST_F(PlantedFaults, AMoneyBlockSplitOverPagesNamesItsItemThere) {
    PrintLabels[PrintLabelRole::SubTotal] = QStringLiteral("Sub Total: ");
    PrintLabels[PrintLabelRole::Total] = QStringLiteral("Total: ");
    const auto amount = [this](double y, double value) { text(7000, y, FormatMoney(value)); };
    // Item 1024: the subtotal at page 1's foot, the tax and the total on page 2, unnamed.
    // Item 1025: the same, page 4 naming it.
    for (const char* number : {"1024", "1025"}) {
        text(1440, 2000, QString::fromLatin1(number));
        text(1440, 13700, QStringLiteral("Sub Total: "));
        amount(13700, 100);
        s.NewPage();
        if (QByteArray(number) == "1025")
            text(1440, 1440, QStringLiteral("Item No. 1025"));
        text(1440, 2000, QStringLiteral("Tax (8%):"));
        amount(2000, 8);
        text(1440, 2240, QStringLiteral("Total: "));
        amount(2240, 108);
        s.NewPage();
    }
    s.EndDoc();
    const auto found =
        pagecheck::CheckMoneyBlocks(s, {QStringLiteral("1024"), QStringLiteral("1025")});
    ASSERT_EQ(found.size(), 1u) << ::testing::PrintToString(found);
    EXPECT_EQ(found[0], "page 2: the money of item 1024 continues from page 1 and the page does "
                        "not name the item");
}

// An item of one priced line prints no total: its line is none of the next item's sum, and a
// wrong total of the next item is still found.
TEST_F(PlantedFaults, AnItemsSumStartsAtItsNumber) {
    PrintLabels[PrintLabelRole::ReplacementValue] = QStringLiteral("Replacement Value: ");
    PrintLabels[PrintLabelRole::SubTotal] = QStringLiteral("Sub Total: ");
    PrintLabels[PrintLabelRole::Total] = QStringLiteral("Total: ");
    const auto line = [this](double y, const QString& caption, int64_t cents) {
        text(1440, y, caption);
        text(7000, y, FormatMoney(AmountOfUnits(cents)));
    };
    const auto compose = [&](int64_t secondTotal) {
        s.Clear();
        text(1440, 2000, QStringLiteral("Summary 1024"));
        line(2300, QStringLiteral("Replacement Value: "), 38205246);
        s.NewPage();
        text(1440, 2000, QStringLiteral("Summary 1025"));
        line(2300, QStringLiteral("Replacement Value: "), 10000);
        line(2600, QStringLiteral("Replacement Value: "), 2050);
        line(2900, QStringLiteral("Sub Total: "), 12050);
        line(3200, QStringLiteral("Total: "), secondTotal);
        s.EndDoc();
        return pagecheck::CheckCertificateMoney(s,
                                                {QStringLiteral("1024"), QStringLiteral("1025")});
    };
    EXPECT_EQ(compose(12050), std::vector<std::string>{});
    const auto planted = compose(12051);
    EXPECT_EQ(planted, std::vector<std::string>{
                           "the printed lines add up to " + pagecheck::money::text(12050) +
                           ", the total prints " + pagecheck::money::text(12051) + " (page 2)"});
}

// A money caption wrapped in a narrow column: its word cut over two lines with its stop
// ("individuall" / "y:") still names its amount; its stop alone on a line is found.
TEST_F(PlantedFaults, AMoneyCaptionWrappedInANarrowColumnNamesItsAmount) {
    PrintLabels[PrintLabelRole::ReplacementValue] = QStringLiteral("Replacement Value: ");
    PrintLabels[PrintLabelRole::ItemsNotPricedIndividually] =
        QStringLiteral("Value of items not priced individually: ");
    PrintLabels[PrintLabelRole::SubTotal] = QStringLiteral("Sub Total: ");
    for (const QString& end : {QStringLiteral("individuall"), QStringLiteral("individually")}) {
        s.Clear();
        text(1440, 1760, QStringLiteral("Replacement Value: "));
        text(7000, 1760, FormatMoney(AmountOfUnits(10000)));
        text(1440, 2000, QStringLiteral("Value of "));
        text(1440, 2240, QStringLiteral("items not "));
        text(1440, 2480, QStringLiteral("priced "));
        text(1440, 2720, end);
        text(1440, 2960,
             end.endsWith(QLatin1Char('y')) ? QStringLiteral(": ") : QStringLiteral("y: "));
        text(7000, 2960, FormatMoney(AmountOfUnits(77961)));
        text(1440, 3200, QStringLiteral("Sub Total: "));
        text(7000, 3200, FormatMoney(AmountOfUnits(87961)));
        s.EndDoc();
        SCOPED_TRACE(end.toStdString());
        EXPECT_EQ(pagecheck::CheckCertificateMoney(s), std::vector<std::string>{});
        const auto keeps = pagecheck::CheckKeeps(s, g, {}, QString(),
                                                 [](const print::RecordedOp&) { return false; });
        EXPECT_EQ(has(keeps, "a line begins with \":\""), end == QStringLiteral("individually"))
            << ::testing::PrintToString(keeps);
    }
}

// A word cut over two lines is one the document was made of: a store's name ending "L" above
// an address "O" is no cut "LO" because "COLOR" stands in a section's text; the same lines
// are one when "LO" is a word there.
TEST_F(PlantedFaults, AWordCutIsAWordOfTheSourceNotPartOfOne) {
    text(1440, 2000, QStringLiteral("Street Jewelry L"));
    text(1440, 2240, QStringLiteral("O"));
    s.EndDoc();
    g.valueColumnX = 1440;
    const auto cutsOf = [this](const QString& source) {
        auto found = pagecheck::CheckPages(s, g, source);
        const auto more = pagecheck::CheckCutWords(s, g, source);
        found.insert(found.end(), more.begin(), more.end());
        return found;
    };
    EXPECT_TRUE(cutsOf(QStringLiteral("DIAMOND COLOR. On the scale")).empty())
        << ::testing::PrintToString(cutsOf(QStringLiteral("DIAMOND COLOR. On the scale")));
    const auto planted = cutsOf(QStringLiteral("Harbour Street Jewelry LO\nnone"));
    EXPECT_TRUE(has(planted, "\"LO\" is cut after \"L\"")) << ::testing::PrintToString(planted);
    EXPECT_TRUE(has(planted, "\"LO\" is cut as \"L / O\"")) << ::testing::PrintToString(planted);
}

// Where captions print in the Text element's font, a page that ends with a description's word
// cut at a caption's text ("Length-" / "18.5in;") ends with no caption; the caption itself
// ("Length- ", its value on the next page) is found.
TEST_F(PlantedFaults, AWordCutAtACaptionsTextIsNoCaption) {
    PrintLabels[40] = QStringLiteral("Length- ");
    const Layout_Rec keptText = TextElement;
    const Layout_Rec keptLabel = LabelElement;
    TextElement.FontName = LabelElement.FontName = s.FontName;
    TextElement.FontSize = LabelElement.FontSize = s.FontSize;
    TextElement.FontBold = LabelElement.FontBold = 0;
    TextElement.FontItalic = LabelElement.FontItalic = 0;
    for (const QString& end : {QStringLiteral("Length-"), QStringLiteral("Length- ")}) {
        s.Clear();
        text(1440, 13700, end);
        s.NewPage();
        text(1440, 2000, QStringLiteral("18.5in; cat's-eye"));
        s.EndDoc();
        const auto found = pagecheck::CheckKeeps(s, g, {}, QStringLiteral("set Length-18.5in;"),
                                                 [](const print::RecordedOp&) { return false; });
        EXPECT_EQ(has(found, "ends with the caption \"Length-\" alone"), end.endsWith(' '))
            << end.toStdString() << ::testing::PrintToString(found);
    }
    TextElement = keptText;
    LabelElement = keptLabel;
}

// A section text's word that is also a print label ("gemstones") is no caption where the text
// runs on with it to the next page; the same word is where the text does not.
TEST_F(PlantedFaults, ASectionTextsWordRunningOnIsNoCaption) {
    PrintLabels[24] = QStringLiteral("gemstones");
    const QString kept = LimitingConditionsTexts[0];
    for (const bool runsOn : {true, false}) {
        s.Clear();
        LimitingConditionsTexts[0] = runsOn ? QStringLiteral("metals and gemstones change, and")
                                            : QStringLiteral("metals and gemstones.");
        text(1440, 13500, QStringLiteral("metals and "));
        text(1440, 13740, QStringLiteral("gemstones "));
        s.NewPage();
        text(1440, 2000, QStringLiteral("change, and"));
        s.EndDoc();
        const auto found = pagecheck::CheckKeeps(s, g, {}, QString(),
                                                 [](const print::RecordedOp&) { return false; });
        EXPECT_EQ(has(found, "ends with the caption \"gemstones\" alone"), !runsOn)
            << runsOn << ::testing::PrintToString(found);
    }
    LimitingConditionsTexts[0] = kept;
}

// A signature block whole on a page of its own, after a page the body fills: no fault where the
// body's last line, the blank line after it and the block are taller than a page (five lines
// here); a fault where a page holds them.
TEST_F(PlantedFaults, ASignatureBlockWholeAloneOnlyWhereNoPageHoldsItWithALineOfTheBody) {
    const double line = 240, top = 1920;
    g.bottomLimit = top + 5 * line;
    const struct {
        int spaceLines; // the signing space above the signer
        int companyLines;
        bool fault;
    } cases[] = {{2, 2, false}, {2, 1, false}, {0, 1, true}, {1, 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.spaceLines << " + " << c.companyLines);
        s.Clear();
        for (int k = 0; k < 5; ++k)
            text(1440, top + k * line, QStringLiteral("Platinum- $905.00 per ounce"));
        s.NewPage();
        {
            print::FurnitureScope furniture;
            text(9000, 1440, QStringLiteral("Page Number: 2"));
        }
        double y = top + c.spaceLines * line;
        for (int k = 0; k <= c.companyLines; ++k, y += line) {
            print::SignatureScope signature;
            text(1440, y,
                 k == 0 ? QStringLiteral("Margaret Okonkwo-Lindqvist, GG")
                        : QStringLiteral("Harbour Street Fine Jewelry"));
        }
        s.NewPage();
        EXPECT_EQ(has(faults(), "page 2: holds only its furniture and the signature block"),
                  c.fault);
    }
}

// Where the signature block stands whole on a page of its own, the page before it never holds
// the body's last line alone (a word, or a line of words): the line above goes with it.
TEST_F(PlantedFaults, TheBodysLastLineNeverStandsAloneBeforeABlockOnItsOwnPage) {
    const double line = 240, top = 1920;
    g.bottomLimit = top + 5 * line;
    const struct {
        const char* last;
        int linesBefore; // the body's lines on the block's page before, with the last
        bool fault;
    } cases[] = {{"ounce", 1, true}, {"$31.20 per ounce", 1, true}, {"ounce", 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.last << ", " << c.linesBefore);
        s.Clear();
        for (int k = 0; k < 5; ++k)
            text(1440, top + k * line, QStringLiteral("Platinum- $905.00 per ounce"));
        s.NewPage();
        for (int k = 1; k < c.linesBefore; ++k)
            text(1440, top + (k - 1) * line, QStringLiteral("Silver- $31.20 per"));
        text(1440, top + (c.linesBefore - 1) * line, QString::fromLatin1(c.last));
        s.NewPage();
        double y = top + 2 * line;
        for (int k = 0; k < 3; ++k, y += line) {
            print::SignatureScope signature;
            text(1440, y,
                 k == 0 ? QStringLiteral("Margaret Okonkwo-Lindqvist, GG")
                        : QStringLiteral("Harbour Street Fine Jewelry"));
        }
        s.NewPage();
        const auto found = faults();
        EXPECT_EQ(has(found, "page 2: holds the body's last line"), c.fault)
            << ::testing::PrintToString(found);
        EXPECT_FALSE(has(found, "page 3:")) << ::testing::PrintToString(found);
    }
}

// The pages a document may take are bounded by what they hold, each text measured in the font
// it prints in: pages filled with 20 pt lines (a section text larger than the 8 pt of the Text
// element) are no fault; as many pages of a word each are.
TEST_F(PlantedFaults, ThePagesAreBoundedByWhatTheyHoldInItsOwnFonts) {
    const QString line = QStringLiteral("The markets for precious metals change");
    for (const bool full : {true, false}) {
        SCOPED_TRACE(full ? "full pages" : "a word a page");
        s.Clear();
        s.FontSize = full ? 20 : 8;
        const double step = QFontMetricsF(print::TwipFont(s.Font())).lineSpacing() + 10;
        for (int page = 1; page <= 30; ++page) {
            for (double y = g.topY; y + step <= g.bottomLimit; y += step) {
                text(1440, y, full ? line : QStringLiteral("word"));
                if (!full)
                    break;
            }
            s.NewPage();
        }
        s.EndDoc();
        s.FontSize = 10;
        const auto found = pagecheck::CheckPages(s, g, QString());
        EXPECT_EQ(has(found, "for what they hold"), !full) << ::testing::PrintToString(found);
    }
}

TEST_F(PlantedFaults, ACleanPageHasNone) {
    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    s.PaintPicture(picture, 8000, 2000, 2000, 2000);
    text(1440, 2000, QStringLiteral("Asterism, six-rayed"));
    text(1440, 2300, QStringLiteral("GemStone(s): "));
    text(3000, 2300, QStringLiteral("Sapphire"));
    s.DrawWidth = 1;
    s.Box(1300, 1300, 10940, 14050, 0);
    text(3000, 14120, QStringLiteral("Subject to the attached limiting conditions."));
    s.NewPage();
    // A value line below a line of its component.
    text(4000, 2000, QStringLiteral("Quantity: "));
    text(5000, 2000, QStringLiteral("1"));
    text(4000, 2230, QStringLiteral("Replacement Value: "));
    text(7000, 2230, QStringLiteral("$1,200.00"));
    s.NewPage();
    // A signature block taller than a page (a company name of 50 lines) runs on from beside
    // the body's last line.
    signatureRunningOn(3300, 50, 4);
    EXPECT_EQ(faults(), std::vector<std::string>{});
}

// A word that prints inside a value ("gemstones" of a metal's weight) is no caption: where a
// section's sentence breaks over the page after it, the page ends with no caption alone; a
// heading there does.
TEST_F(PlantedFaults, AWordOfAValueEndingAPageIsNoCaption) {
    PrintLabels[PrintLabelRole::GemstonesWord] = QStringLiteral("gemstones");
    const struct {
        const char* last;
        bool fault;
    } cases[] = {{"gemstones ", false}, {"GemStone(s): ", true}};
    for (const auto& c : cases) {
        s.Clear();
        s.FontSize = 17;
        text(1440, 13000, QStringLiteral("metals and "));
        text(1440, 13400, QString::fromLatin1(c.last));
        s.NewPage();
        text(1440, 2000, QStringLiteral("change, and this document"));
        s.EndDoc();
        const auto found = pagecheck::CheckKeeps(s, g, {}, QString(),
                                                 [](const print::RecordedOp&) { return false; });
        EXPECT_EQ(has(found, "alone, what it captions"), c.fault)
            << c.last << ::testing::PrintToString(found);
    }
}

// The page count's bound counts a page's room from where its body begins below the furniture,
// and a text in the room it takes in its own font: under a store's name that takes half the
// room, pages half full (what keeping lines together leaves) are no fault, nor full pages of a
// letter at 24 pt (the Text font at 10); pages a sixth full or of one line are, with the
// furniture or without.
TEST_F(PlantedFaults, ThePageCountIsBoundByTheRoomBelowTheFurniture) {
    const struct {
        int headerLines; // of the store's name at 72 pt
        double size;     // of the body's font
        int bodyLines;   // on every page; -1: as many as the page holds
        int pages;
        bool wasteful;
    } cases[] = {
        {5, 10, 9, 60, false}, {0, 24, -1, 60, false}, {5, 10, 3, 60, true},
        {5, 10, 1, 30, true},  {0, 10, 1, 30, true},
    };
    const double textSize = s.FontSize;
    g.lineSpacing = QFontMetricsF(print::TwipFont(s.Font())).lineSpacing();
    for (const auto& c : cases) {
        s.FontSize = c.size;
        const QFontMetricsF m(print::TwipFont(s.Font()));
        QString line; // of the text area's width
        while (m.horizontalAdvance(line + QLatin1Char('a' + line.size() % 26)) <=
               g.rightX - g.leftX)
            line += QLatin1Char('a' + line.size() % 26);
        const int bodyLines =
            c.bodyLines >= 0 ? c.bodyLines : int((g.bottomLimit - g.topY) / m.lineSpacing()) - 1;
        s.Clear();
        for (int page = 1; page <= c.pages; ++page) {
            double y = g.topY;
            {
                print::FurnitureScope furniture;
                s.FontSize = 72;
                for (int k = 0; k < c.headerLines; ++k) {
                    text(g.leftX, y, QStringLiteral("Harbour"));
                    y += s.TextHeight(QStringLiteral("Harbour"));
                }
                s.FontSize = c.size;
            }
            for (int k = 0; k < bodyLines; ++k, y += m.lineSpacing())
                text(g.leftX, y + m.lineSpacing(), line);
            if (page < c.pages)
                s.NewPage();
        }
        s.EndDoc();
        const auto found = pagecheck::CheckPages(s, g, QString());
        SCOPED_TRACE(std::to_string(c.headerLines) + " lines of furniture, " +
                     std::to_string(bodyLines) + " of body at " + std::to_string(int(c.size)) +
                     " pt");
        if (c.wasteful) {
            const std::string count = std::to_string(c.pages) + " pages, more than";
            EXPECT_TRUE(has(found, count.c_str())) << ::testing::PrintToString(found);
        } else {
            EXPECT_EQ(found, std::vector<std::string>{});
        }
    }
    s.FontSize = textSize;
}

} // namespace
