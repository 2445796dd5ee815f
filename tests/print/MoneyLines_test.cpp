// The money lines of a certificate on fixed metrics: 120 twips per character, 240 per line;
// the text area 1440..9360, the value column 4320, the amount column from 6840 with the
// caption "Value: " (840) kept before it.
#include "print/MoneyLines.h"
#include "tests/print/PrintFixture.h"

using print::RecordedOp;

namespace {

class MoneyLines : public test::PrintFixture {
protected:
    // The summary item "A-1001", a "Ring" of $500, of a combined certificate of two items that
    // total $12,345.
    static void summaryItemOfTwo() {
        SelectedItemCount = 2;
        SelectedItems.assign(3, Jewelry_Rec{});
        SelectedItems[2].numGrand_Total_Value = 12345;
        CurrentJewelry.txtCertNo = QStringLiteral("A-1001");
        CurrentJewelry.txtJewelry = QStringLiteral("Ring");
        CurrentJewelry.numGrand_Total_Value = 500;
    }
    MoneyLines() {
        CompositionMode = ModeSingleCertificate;
        PrintLabels[24] = QStringLiteral("Total: ");
        PrintLabels[62] = QStringLiteral("Additional Value/Cost (such as labor): ");
        PrintLabels[64] = QStringLiteral("Value of items not priced individually: ");
        PrintLabels[65] = QStringLiteral("Tax ");
        PrintLabels[73] = QStringLiteral("Today's prices: ");
        PrintLabels[75] = QStringLiteral("per ounce ");
        PrintLabels[78] = QStringLiteral("Sub Total: ");
        PrintLabels[79] = QStringLiteral("Number of items in this certificate: ");
        PrintLabels[80] = QStringLiteral("Total value of items in this certificate: ");
        PrintLabels[82] = QStringLiteral("Item sold by us for: ");
        PrintLabels[84] = QStringLiteral("Gold- ");
        PrintLabels[85] = QStringLiteral("Platinum- ");
        PrintLabels[86] = QStringLiteral("Silver- ");
        PrintLabels[87] = QStringLiteral("Local Tax ");
        DiamondCount = ColoredStoneCount = MetalCount = PearlCount = WatchCount = MiscCount = 0;
        setup();
        OutputDevice->CurrentY = 3000;
        ApplyElementFont(TextElement); // as after the line printed last
    }
    ~MoneyLines() override {
        DiamondCount = ColoredStoneCount = MetalCount = PearlCount = WatchCount = MiscCount = 0;
        SelectedItems.clear();
        SelectedItemCount = 0;
    }
    QStringList texts() const {
        QStringList out;
        for (const QString& t : surface.Texts())
            if (!t.trimmed().isEmpty())
                out << t.trimmed();
        return out;
    }
    // The drawn texts that are amounts (they begin with the currency symbol).
    std::vector<RecordedOp> amounts() const {
        std::vector<RecordedOp> out;
        for (const RecordedOp& o : ofKind(RecordedOp::Text))
            if (o.text.startsWith(QLatin1Char('$')))
                out.push_back(o);
        return out;
    }
};

struct CostCase {
    const char* name;
    float manual, additional, tax, tax2;
    QString percent, percent2;
    int16_t grandTotalOnly;
    QStringList texts;
    double endY;
};

class CostsAndTaxes : public MoneyLines, public ::testing::WithParamInterface<CostCase> {};

TEST_P(CostsAndTaxes, PrintWhatIsAboveZero) {
    const CostCase& c = GetParam();
    Jewelry_Rec& item = CurrentJewelry;
    item.numJewelry_Manual_Value = c.manual;
    item.numAdditional_Costs = c.additional;
    item.numTax = c.tax;
    item.txtTax_Percent = c.percent;
    item.numTax2 = c.tax2;
    item.txtTax_Percent2 = c.percent2;
    item.numBefore_Tax_Value = 1000;
    item.numGrand_Total_Value = 1083;
    item.numGrand_Total_Only = c.grandTotalOnly;
    PrintCostsAndTaxes();
    EXPECT_EQ(texts(), c.texts) << c.name;
    EXPECT_EQ(OutputDevice->CurrentY, c.endY) << c.name;
    // Every amount ends where the grand total "$1,083" would end.
    for (const RecordedOp& a : amounts())
        EXPECT_EQ(a.x2, 7680 + 6 * 120) << c.name << " " << a.text.toStdString();
    if (c.texts.isEmpty()) {
        EXPECT_TRUE(surface.Ops().empty()) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    MoneyLines, CostsAndTaxes,
    ::testing::Values(CostCase{"no cost, no tax", 0, 0, 0, 0, "", "", 0, {}, 3000},
                      CostCase{"tax 1 of 8.25 percent",
                               0,
                               0,
                               83,
                               0,
                               "8.25",
                               "",
                               0,
                               {"Sub Total:", "$1,000", "Tax (8.25%):", "$83"},
                               4200},
                      CostCase{"tax 1 with blanks around its percentage",
                               0,
                               0,
                               83,
                               0,
                               " 8.25 ",
                               "",
                               0,
                               {"Sub Total:", "$1,000", "Tax (8.25%):", "$83"},
                               4200},
                      CostCase{"tax 1 with an empty percentage",
                               0,
                               0,
                               83,
                               0,
                               "",
                               "",
                               0,
                               {"Sub Total:", "$1,000", "Tax (%):", "$83"},
                               4200},
                      CostCase{"only tax 2",
                               0,
                               0,
                               0,
                               50,
                               "",
                               "5",
                               0,
                               {"Sub Total:", "$1,000", "Local Tax (5%):", "$50"},
                               4200},
                      CostCase{
                          "both taxes",
                          0,
                          0,
                          33,
                          50,
                          "3.3",
                          "5",
                          0,
                          {"Sub Total:", "$1,000", "Tax (3.3%):", "$33", "Local Tax (5%):", "$50"},
                          4440},
                      CostCase{"manual value and additional costs",
                               200,
                               50,
                               0,
                               0,
                               "",
                               "",
                               0,
                               {"Value of items not priced individually:", "$200",
                                "Additional Value/Cost (such as labor):", "$50"},
                               3720},
                      CostCase{"grand-total-only keeps subtotal and taxes",
                               200,
                               50,
                               83,
                               0,
                               "8.25",
                               "",
                               kTrue,
                               {"Sub Total:", "$1,000", "Tax (8.25%):", "$83"},
                               4200},
                      CostCase{"grand-total-only without tax prints nothing",
                               200,
                               50,
                               0,
                               0,
                               "",
                               "",
                               kTrue,
                               {},
                               3000}));

struct TotalCase {
    const char* name;
    int16_t diamonds, metals;
    float tax;
    int16_t grandTotalOnly;
    float total;
    int pricedLines;
    bool prints;
};

class GrandTotals : public MoneyLines, public ::testing::WithParamInterface<TotalCase> {};

TEST_P(GrandTotals, PrintOnlyForMoreThanOnePricedLine) {
    const TotalCase& c = GetParam();
    DiamondCount = c.diamonds;
    MetalCount = c.metals;
    CurrentJewelry.numTax = c.tax;
    CurrentJewelry.numGrand_Total_Only = c.grandTotalOnly;
    CurrentJewelry.numGrand_Total_Value = c.total;
    EXPECT_EQ(CountPricedLines(), c.pricedLines) << c.name;
    PrintGrandTotal();
    if (!c.prints) {
        EXPECT_TRUE(surface.Ops().empty()) << c.name;
        EXPECT_EQ(OutputDevice->CurrentY, 3000) << c.name;
        return;
    }
    EXPECT_EQ(texts(), (QStringList{"Total:", "$1,000"})) << c.name;
    const RecordedOp& amount = text(QStringLiteral("$1,000"));
    EXPECT_TRUE(amount.font.underline) << c.name;
    EXPECT_EQ(amount.x2, 7680 + 720) << c.name;
    EXPECT_FALSE(text(QStringLiteral("Total: ")).font.underline) << c.name;
    EXPECT_EQ(TextElement.Underline, 0) << c.name;
    EXPECT_EQ(OutputDevice->CurrentY, 3480) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    MoneyLines, GrandTotals,
    ::testing::Values(TotalCase{"one diamond alone", 1, 0, 0, 0, 1000, 1, false},
                      TotalCase{"two diamonds", 2, 0, 0, 0, 1000, 2, true},
                      TotalCase{"a diamond and a metal", 1, 1, 0, 0, 1000, 2, true},
                      TotalCase{"a diamond and a tax", 1, 0, 80, 0, 1000, 3, true},
                      TotalCase{"a total of 0", 2, 1, 80, kTrue, 0, 5, false},
                      TotalCase{"grand-total-only, one diamond", 1, 0, 0, kTrue, 1000, 1, true}));

// An item stored with amounts that are not rounded (as older versions computed its taxes):
// the subtotal prints as the sum of the lines printed above it; the total prints as every list
// shows the item, the stored total rounded (the conversion of an older file stores the sum of
// the lines as they print wherever its total was their sum).
TEST_F(MoneyLines, StoredAmountsPrintTheSubtotalOfTheirLinesAndTheStoredTotal) {
    Factors.Value_Display_Factor = -2;
    Jewelry_Rec& item = CurrentJewelry;
    item.numJewelry_Manual_Value = 7950.3452;
    item.numTax2 = 119.2552;
    item.txtTax_Percent2 = QStringLiteral("1.5");
    item.numBefore_Tax_Value = 7950.3452;
    item.numGrand_Total_Value = 8069.6001;
    PrintCostsAndTaxes();
    PrintGrandTotal();
    EXPECT_EQ(texts(), (QStringList{"Value of items not priced individually:", "$7,950.35",
                                    "Sub Total:", "$7,950.35", "Local Tax (1.5%):", "$119.26",
                                    "Total:", "$8,069.60"}));
}

TEST_F(MoneyLines, SalePriceAtTheValueColumnOnlyForASale) {
    CurrentJewelry.numSale_Price = 900;
    PrintSalePrice();
    EXPECT_TRUE(surface.Ops().empty());
    CurrentJewelry.numType_Of_Sale = 1;
    PrintSalePrice();
    EXPECT_EQ(texts(), (QStringList{"Item sold by us for:", "$900"}));
    EXPECT_EQ(text(QStringLiteral("$900")).x, 4320);
    EXPECT_EQ(OutputDevice->CurrentY, 3480);
}

// A sale price that no line beside its caption holds is never cut: it takes the line below,
// whole, at the value column or further left to end by RightX, smaller where it is wider than
// the text area (7920), and on its caption's page. "$1,234,567,890,123" is 18 characters: 5400
// twips at 30 pt (the value column holds 5040), 9000 at 50 pt (44 pt holds it).
TEST_F(MoneyLines, ASalePriceWiderThanItsLineIsPrintedWholeBelowItsCaption) {
    const QString printed = QStringLiteral("$1,234,567,890,123");
    const struct {
        float size;
        double startY;
        float printedSize;
        double x;
        int pagesOn;
    } cases[] = {
        {30, 3000, 30, 9360 - 5400, 0},
        {50, 3000, 44, 1440, 0},
        // The caption's line fits at the page's foot, the amount's does not: both go on.
        {30, 15840 - 2880 - 300, 30, 9360 - 5400, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        surface.Clear();
        PageNumber = 1;
        TextElement.FontSize = c.size;
        TextElement.Value = QStringLiteral("page one");
        OutputDevice->CurrentY = 1440;
        PrintElement(TextElement); // something on the page: it may break
        OutputDevice->CurrentY = c.startY;
        CurrentJewelry.numType_Of_Sale = 1;
        CurrentJewelry.numSale_Price = 1234567890123;
        PrintSalePrice();
        const RecordedOp& caption = text(QStringLiteral("Item sold by us for: "));
        const RecordedOp& amount = text(printed);
        EXPECT_EQ(amounts().size(), 1u) << texts().join(QStringLiteral(" / ")).toStdString();
        EXPECT_EQ(amount.font.size, c.printedSize);
        EXPECT_EQ(amount.x, c.x);
        EXPECT_LE(amount.x2, 9360);
        EXPECT_EQ(amount.y, caption.y + 240);
        EXPECT_EQ(amount.page, caption.page);
        EXPECT_EQ(PageNumber, 1 + c.pagesOn);
        EXPECT_EQ(TextElement.FontSize, c.size); // the element keeps its size
    }
}

struct MetalCase {
    const char* name;
    QString gold, platinum, silver;
    QStringList texts;
    double endY;
};

class MetalPrices : public MoneyLines, public ::testing::WithParamInterface<MetalCase> {};

TEST_P(MetalPrices, OneTextUnderTheCaption) {
    const MetalCase& c = GetParam();
    CurrencySymbol = QStringLiteral("EUR"); // the sign of the day's prices is fixed
    CurrentJewelry.txtToday_Gold = c.gold;
    CurrentJewelry.txtToday_Platinum = c.platinum;
    CurrentJewelry.txtToday_Silver = c.silver;
    PrintMetalPrices();
    EXPECT_EQ(texts(), c.texts) << c.name;
    EXPECT_EQ(OutputDevice->CurrentY, c.endY) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    MoneyLines, MetalPrices,
    ::testing::Values(
        MetalCase{
            "silver only", "", "", "12.50", {"Today's prices:", "Silver- $12.50 per ounce"}, 3480},
        MetalCase{"gold and silver, wrapped",
                  "1900",
                  "",
                  "12.50",
                  {"Today's prices:", "Gold- $1900 per ounce; Silver- $12.50 per", "ounce"},
                  3720},
        MetalCase{"none", "", "", "", {}, 3000}));

// A price whose line ends with its metal's caption ("Platinum-", the line's last 9 of 42
// characters) keeps its amount on the caption's page: where only that line fits at the page's
// foot, the caption and the prices go on to the next page together.
TEST_F(MoneyLines, AMetalsAmountStaysOnThePageOfItsCaption) {
    for (const int linesLeft : {1, 2, 3}) {
        SCOPED_TRACE(linesLeft);
        surface.Clear();
        PageNumber = 1;
        TextElement.Value = QStringLiteral("page one");
        OutputDevice->CurrentY = 1440;
        PrintElement(TextElement); // something on the page: it may break
        OutputDevice->CurrentY = BottomLimit - linesLeft * 240 - 60;
        CurrentJewelry.txtToday_Gold = QStringLiteral("1,234,567.8900");
        CurrentJewelry.txtToday_Platinum = QStringLiteral("905.00");
        CurrentJewelry.txtToday_Silver.clear();
        PrintMetalPrices();
        const RecordedOp& metal =
            text(QStringLiteral("Gold- $1,234,567.8900 per ounce; Platinum- "));
        const RecordedOp& amount = text(QStringLiteral("$905.00 per ounce"));
        const RecordedOp& caption = text(QStringLiteral("Today's prices: "));
        EXPECT_EQ(texts().size(), 4) << texts().join(QStringLiteral(" / ")).toStdString();
        EXPECT_EQ(amount.page, metal.page);
        EXPECT_EQ(caption.page, metal.page);
        EXPECT_EQ(amount.y, metal.y + 240);
        EXPECT_EQ(PageNumber, linesLeft < 2 ? 2 : 1);
    }
}

TEST_F(MoneyLines, SeparatorRuleOverTheMiddleHalf) {
    Margins.MI_Separator = 1;
    LabelElement.Value = QStringLiteral("x");
    ApplyElementFont(LabelElement);
    PrintItemSeparator();
    const auto rules = ofKind(RecordedOp::Line);
    ASSERT_EQ(rules.size(), 1u);
    // q = 7920 \ 4 = 1980
    EXPECT_EQ(rules[0].x, 1440 + 1980);
    EXPECT_EQ(rules[0].x2, 9360 - 1980);
    EXPECT_EQ(rules[0].y, 3000);
    EXPECT_EQ(rules[0].drawWidth, 1);
    EXPECT_EQ(OutputDevice->CurrentY, 3240);
}

TEST_F(MoneyLines, NewPageSeparatorAfterTheLastItemAddsNoPage) {
    Margins.MI_Separator = 2;
    LabelElement.Value = QStringLiteral("Last item");
    PrintElement(LabelElement);
    PrintItemSeparator();
    EXPECT_EQ(OutputDevice->CurrentY, BottomLimit + 1);
    EndPage();
    OutputDevice->EndDoc();
    EXPECT_EQ(surface.PagesOfLastJob(), 1);
}

TEST_F(MoneyLines, NoSeparatorForOtherChoices) {
    Margins.MI_Separator = 0;
    PrintItemSeparator();
    Margins.MI_Separator = 3;
    PrintItemSeparator();
    EXPECT_TRUE(surface.Ops().empty());
    EXPECT_EQ(OutputDevice->CurrentY, 3000);
}

TEST_F(MoneyLines, SummaryLinesEndAtTheRightEdgeOfTheCombinedTotal) {
    summaryItemOfTwo();
    CurrentJewelry.txtDesc = QStringLiteral("Gold ring");
    PrintSummaryItem();
    EXPECT_EQ(texts(), (QStringList{"A-1001", "Ring", "$500", "Gold ring"}));
    EXPECT_EQ(text(QStringLiteral("A-1001")).x, 1440);
    EXPECT_EQ(text(QStringLiteral("Ring")).x, 4320);
    EXPECT_EQ(text(QStringLiteral("Gold ring")).x, 4320);
    EXPECT_EQ(text(QStringLiteral("Gold ring")).y, 3240);
    EXPECT_TRUE(text(QStringLiteral("$500")).font.underline);
    EXPECT_EQ(OutputDevice->CurrentY, 3720);

    // The combined certificate's record is current for the totals.
    CurrentJewelry = SelectedItems[2];
    PrintSummaryTotals(2);
    const RecordedOp& count = text(QStringLiteral("2"));
    EXPECT_EQ(count.x, 1440 + 37 * 120); // past the value column
    EXPECT_EQ(count.y, 3960);
    const RecordedOp& caption = text(QStringLiteral("Total value of items in this certificate: "));
    EXPECT_EQ(caption.y, 4200);
    const RecordedOp& total = text(QStringLiteral("$12,345"));
    EXPECT_TRUE(total.font.underline);
    EXPECT_EQ(total.x2, text(QStringLiteral("$500")).x2);
    EXPECT_EQ(total.x2, 7680 + 7 * 120);
    EXPECT_EQ(OutputDevice->CurrentY, 4200 + 480);
}

// A summary line taller than a page (its jewelry wrapped over more lines than a page holds)
// keeps its amount on the page of its number, and prints every word of its jewelry.
TEST_F(MoneyLines, ASummaryLineTallerThanAPageKeepsItsAmountWithItsNumber) {
    double top = 0;
    print::Rehearse([&top](const print::RecordingSurface&) {
        PageBreak();
        top = OutputDevice->CurrentY;
    });
    SelectedItemCount = 2;
    SelectedItems.assign(3, Jewelry_Rec{});
    SelectedItems[2].numGrand_Total_Value = 12345;
    CurrentJewelry.txtCertNo = QStringLiteral("1024");
    QStringList words;
    for (int i = 0; i < 40; ++i)
        words << QStringLiteral("pendant%1").arg(i, 2, 10, QLatin1Char('0'));
    CurrentJewelry.txtJewelry = words.join(QLatin1Char(' '));
    CurrentJewelry.numGrand_Total_Value = 500;
    // Pages of five lines; the line begins at the top of a page, and at a page's foot.
    for (const int linesBefore : {0, 3}) {
        surface.Clear();
        BottomLimit = int(top) + 4 * 240 + 120;
        PageBreak();
        OutputDevice->CurrentY += linesBefore * 240;
        OutputDevice->CurrentX = LeftX;
        PrintSummaryItem();
        SCOPED_TRACE(linesBefore);
        const RecordedOp& number = text(QStringLiteral("1024"));
        const RecordedOp& amount = text(QStringLiteral("$500"));
        EXPECT_EQ(amount.page, number.page);
        QStringList printed;
        for (const RecordedOp& o : ofKind(RecordedOp::Text))
            if (o.text.startsWith(QStringLiteral("pendant")))
                printed << o.text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        EXPECT_EQ(printed, words);
    }
}

// A summary line at a page's foot takes its description's first line along: wherever it
// starts, the number never ends a page whose next holds its description alone.
TEST_F(MoneyLines, ASummaryLineGoesWithItsDescriptionsFirstLine) {
    summaryItemOfTwo();
    for (const QString& desc : {QStringLiteral("cat's-"), QStringLiteral("gold ").repeated(30)})
        for (int y = BottomLimit - 4 * 240; y <= BottomLimit - 240; y += 60) {
            SCOPED_TRACE(desc.left(6).toStdString() + " from y " + std::to_string(y));
            surface.Clear();
            PageNumber = 1;
            TextElement.Value = QStringLiteral("page one");
            OutputDevice->CurrentY = 1440;
            PrintElement(TextElement); // something on the page: it may break
            OutputDevice->CurrentY = y;
            OutputDevice->CurrentX = LeftX;
            CurrentJewelry.txtDesc = desc;
            PrintSummaryItem();
            const RecordedOp& number = text(QStringLiteral("A-1001"));
            const RecordedOp* first = nullptr;
            for (const RecordedOp& o : surface.Ops())
                if (o.kind == RecordedOp::Text && desc.startsWith(o.text.trimmed().left(4)) &&
                    !o.text.trimmed().isEmpty() && first == nullptr)
                    first = &o;
            ASSERT_NE(first, nullptr);
            EXPECT_EQ(first->page, number.page);
        }
}

TEST_F(MoneyLines, TheSummaryLineKeepsABlankBetweenTheNumberAndTheJewelry) {
    // A value column at the margin or inside the number: the jewelry starts a blank after it.
    for (const int column : {1440, 1680}) {
        surface.Clear();
        ValueColumnX = column;
        OutputDevice->CurrentX = LeftX;
        SelectedItemCount = 2;
        SelectedItems.assign(3, Jewelry_Rec{});
        SelectedItems[2].numGrand_Total_Value = 1000;
        CurrentJewelry.txtCertNo = QStringLiteral("1024");
        CurrentJewelry.txtJewelry = QStringLiteral("Ring");
        CurrentJewelry.numGrand_Total_Value = 500;
        PrintSummaryItem();
        EXPECT_EQ(text(QStringLiteral("Ring")).x, text(QStringLiteral("1024")).x2 + 120) << column;
    }
}

} // namespace

// The blank line above the subtotal is no part of the money block: a page with room for the
// subtotal, the tax and the total, but not for that blank too, holds them together from its top.
TEST_F(MoneyLines, TheMoneyBlockMovesWholeToAPageWithRoomForItButNotTheBlankAbove) {
    Jewelry_Rec& item = CurrentJewelry;
    item.numTax = 83;
    item.txtTax_Percent = QStringLiteral("8.25");
    item.numBefore_Tax_Value = 1000;
    item.numGrand_Total_Value = 1083;
    double top = 0;
    print::Rehearse([&top](const print::RecordingSurface&) {
        PageBreak();
        top = OutputDevice->CurrentY;
    });
    // Subtotal, a blank, tax, a blank, total: 5 lines of 240; the blank above makes 6.
    BottomLimit = int(top) + 5 * 240 + 120;
    OutputDevice->CurrentY = BottomLimit - 3 * 240;
    PrintCostsAndTaxes();
    PrintGrandTotal();
    EXPECT_EQ(texts(),
              (QStringList{"Sub Total:", "$1,000", "Tax (8.25%):", "$83", "Total:", "$1,083"}));
    EXPECT_EQ(text(QStringLiteral("Sub Total: ")).y, top);
    EXPECT_EQ(text(QStringLiteral("Total: ")).y, top + 4 * 240);
}
