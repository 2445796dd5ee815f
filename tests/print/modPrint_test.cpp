// The page engine on a recording surface with fixed metrics (120 twips per character and 240
// per line at 12 points): geometry, page breaks, the line printers and the amount column.
#include "tests/print/PrintFixture.h"

using print::RecordedOp;

namespace {

class PageEngine : public test::PrintFixture {};

// ---- Geometry ----------------------------------------------------------------------------------

struct GeometryCase {
    int16_t units;
    bool disclaimer;
    int16_t frame;
    int printUnit, topY, bottomLimit, leftX, rightX, valueColumnX, frameInset;
};

class Geometry : public test::PrintFixture, public ::testing::WithParamInterface<GeometryCase> {};

TEST_P(Geometry, FollowsUnitsDisclaimerAndFrame) {
    const GeometryCase& c = GetParam();
    Margins.Print_Units = c.units;
    Margins.Frame_All_Around = c.frame;
    DisclaimerElement.Printme = c.disclaimer ? kTrue : 0;
    setup();
    EXPECT_EQ(PrintUnit, c.printUnit);
    EXPECT_EQ(TopY, c.topY);
    EXPECT_EQ(BottomLimit, c.bottomLimit);
    EXPECT_EQ(LeftX, c.leftX);
    EXPECT_EQ(RightX, c.rightX);
    EXPECT_EQ(ValueColumnX, c.valueColumnX);
    EXPECT_EQ(FrameInset, c.frameInset);
    EXPECT_EQ(PictureGap, 60);
    EXPECT_EQ(LineHeight, 0);
    EXPECT_EQ(TextElement.Value, QStringLiteral("x"));
    if (c.disclaimer) {
        EXPECT_EQ(DisclaimerGap, 20); // a tenth of the 10-point disclaimer's 200 twips
    }
}

// Letter 12240 x 15840; margins 1, indent 2; "x" in the Text font 120 wide; the disclaimer line
// 200 high with gaps of 20. The bottom margin counts twice; LeftX is taken off RightX as well.
INSTANTIATE_TEST_SUITE_P(
    PageEngine, Geometry,
    ::testing::Values(GeometryCase{0, false, 0, 1440, 1440, 12960, 1440, 9360, 4320, 0},
                      GeometryCase{1, false, 0, 567, 567, 14706, 567, 11106, 1701, 0},
                      GeometryCase{0, true, 0, 1440, 1440, 12720, 1440, 9360, 4320, 0},
                      GeometryCase{1, true, 0, 567, 567, 14466, 567, 11106, 1701, 0},
                      GeometryCase{0, false, 1, 1440, 1560, 12840, 1560, 9240, 4440, 120},
                      // Style 7's outer box lies half an inset beyond the inset: every side
                      // (and the disclaimer below it) keeps that much more room, the box on
                      // the margins.
                      GeometryCase{0, true, 7, 1440, 1620, 12540, 1620, 9180, 4500, 120},
                      GeometryCase{0, false, 7, 1440, 1620, 12780, 1620, 9180, 4500, 120},
                      GeometryCase{1, true, 3, 567, 687, 14346, 687, 10986, 1821, 120},
                      GeometryCase{0, false, -1, 1440, 1440, 12960, 1440, 9360, 4320, 0}));

TEST_F(PageEngine, HalfTwipsRoundToTheEvenTwip) {
    Margins.Print_Units = 1;
    Margins.Top_Margin = 0.5f;  // 283.5 -> 284
    Margins.Left_Margin = 1.5f; // 850.5 -> 850
    setup();
    EXPECT_EQ(TopY, 284);
    EXPECT_EQ(LeftX, 850);
}

TEST_F(PageEngine, AlignmentOfAnElement) {
    setup();
    Layout_Rec e = test::element(QStringLiteral("abcd")); // 480 wide
    const std::pair<int16_t, int> cases[] = {{0, 1440}, {1, 8880}, {2, 5160}, {3, 777}, {9, 777}};
    for (auto [align, x] : cases) {
        e.Align = align;
        ApplyElementFont(e);
        OutputDevice->CurrentX = 777;
        EXPECT_EQ(AlignedX(e), x) << "align " << align;
    }
}

// ---- Page break ---------------------------------------------------------------------------------

struct BreakCase {
    int16_t mode;
    QStringList page2; // texts of the new page, in order
    int helloY;
};

class PageBreakByMode : public test::PrintFixture,
                        public ::testing::WithParamInterface<BreakCase> {};

TEST_P(PageBreakByMode, ReprintsTheFurnitureAndContinuesAtTheSameX) {
    const BreakCase& c = GetParam();
    CompositionMode = c.mode;
    CompanyElement.Printme = kTrue;
    CertNoElement.Printme = kTrue;
    CurrentJewelry.txtCertNo = QStringLiteral("C-100");
    CurrentJewelry.numPage_Numbers = c.mode == ModeListReport ? kTrue : 0;
    setup();
    TextElement.Value = QStringLiteral("Above"); // page 1 has begun
    PrintElement(TextElement);
    TextElement.Value = QStringLiteral("Hello");
    OutputDevice->CurrentX = 5000;
    OutputDevice->CurrentY = BottomLimit - 240 + 1; // one twip too low
    PrintElement(TextElement);

    EXPECT_EQ(surface.PagesEnded(), 1);
    EXPECT_EQ(PageNumber, 2);
    EXPECT_EQ(surface.TextsOnPage(2), c.page2);
    const RecordedOp& company = text(QStringLiteral("ACME Gems"));
    EXPECT_EQ(company.y, TopY);
    const RecordedOp& hello = text(QStringLiteral("Hello"));
    EXPECT_EQ(hello.page, 2);
    EXPECT_EQ(hello.x, 5000);
    EXPECT_EQ(hello.y, c.helloY);
}

INSTANTIATE_TEST_SUITE_P(
    PageEngine, PageBreakByMode,
    ::testing::Values(
        // Company, address, certificate number (mode 3 only).
        BreakCase{
            ModeSingleCertificate, {"ACME Gems", "1 Main St", "C-100", "Hello"}, 1440 + 3 * 240},
        BreakCase{ModeCoverLetter, {"ACME Gems", "1 Main St", "Hello"}, 1440 + 2 * 240},
        BreakCase{ModeCombinedCertificate, {"ACME Gems", "1 Main St", "Hello"}, 1440 + 2 * 240},
        // The list header: company, date and page number, two lines down.
        BreakCase{ModeListReport,
                  {"ACME Gems", "December 14, 2026", "Page 2", "Hello"},
                  1440 + 3 * 240}));

TEST_F(PageEngine, ALineEndingOnTheLimitStaysOnItsPage) {
    setup();
    TextElement.Value = QStringLiteral("Hello");
    OutputDevice->CurrentY = BottomLimit - 240;
    PrintElement(TextElement);
    EXPECT_EQ(surface.PagesEnded(), 0);
    EXPECT_EQ(PageNumber, 1);
    EXPECT_EQ(text(QStringLiteral("Hello")).page, 1);
}

// A break asked for ahead at the line a page's own break puts at the top of that page is no
// longer wanted there: it would tear the next line (an amount) from it.
TEST_F(PageEngine, ABreakAskedAtALineThatAPageBreakPutsOnTopIsDropped) {
    setup();
    TextElement.Value = QStringLiteral("Above");
    PrintElement(TextElement);
    print::BreakPageAt(2, TopY);
    OutputDevice->CurrentY = BottomLimit - 240 + 1;
    TextElement.Value = QStringLiteral("Caption");
    PrintElement(TextElement);
    NewLine();
    TextElement.Value = QStringLiteral("Amount");
    PrintElement(TextElement);
    EXPECT_EQ(text(QStringLiteral("Caption")).page, 2);
    EXPECT_EQ(text(QStringLiteral("Amount")).page, 2);
    EXPECT_EQ(PageNumber, 2);
}

TEST_F(PageEngine, EndPageClosesThePageAndCountsIt) {
    setup();
    TextElement.Value = QStringLiteral("one");
    PrintElement(TextElement);
    EndPage();
    EndPage(); // nothing drawn: no page
    EXPECT_EQ(PageNumber, 3);
    OutputDevice->EndDoc();
    EXPECT_EQ(surface.PagesOfLastJob(), 1);
}

// ---- Line printers
// ---------------------------------------------------------------------------------

TEST_F(PageEngine, LabelLineOfBlanksPrintsNothingUnlessAsked) {
    setup();
    OutputDevice->CurrentY = 3000;
    LabelElement.Value = QStringLiteral("Caption: ");
    TextElement.Value = QStringLiteral("   ");
    PrintLabelLine(false);
    EXPECT_TRUE(surface.Ops().empty());
    EXPECT_EQ(OutputDevice->CurrentY, 3000);

    PrintLabelLine(true);
    EXPECT_EQ(surface.Texts(), (QStringList{"Caption: ", "   "}));
    EXPECT_EQ(text(QStringLiteral("Caption: ")).x, LeftX);
    EXPECT_EQ(text(QStringLiteral("   ")).x, ValueColumnX);
    EXPECT_EQ(OutputDevice->CurrentY, 3240);
}

TEST_F(PageEngine, LabelLinePastTheValueColumnContinues) {
    setup();
    LabelElement.Value = QString(30, QLatin1Char('L')); // ends at 1440 + 3600, past 4320
    TextElement.Value = QStringLiteral("V");
    PrintLabelLine(false);
    EXPECT_EQ(text(QStringLiteral("V")).x, 1440 + 3600);
}

struct SubTitleCase {
    double startX;
    int16_t newLine;
    double x, y;
};

class SubTitle : public test::PrintFixture, public ::testing::WithParamInterface<SubTitleCase> {};

TEST_P(SubTitle, StartsAtTheValueColumnOrAfterAHeading) {
    const SubTitleCase& c = GetParam();
    Margins.SubTitle_New_Line = c.newLine;
    setup();
    OutputDevice->CurrentY = 3000;
    ApplyElementFont(LabelElement);    // the heading's line height
    OutputDevice->CurrentX = c.startX; // a heading that ended here
    PrintSubTitleLine(QStringLiteral("Color: "), QStringLiteral("red"));
    const RecordedOp& label = text(QStringLiteral("Color: "));
    EXPECT_EQ(label.x, c.x);
    EXPECT_EQ(label.y, c.y);
    EXPECT_EQ(text(QStringLiteral("red")).x, c.x + 7 * 120);
    EXPECT_EQ(OutputDevice->CurrentY, c.y + 240);
    EXPECT_EQ(OutputDevice->CurrentX, 0);
}

INSTANTIATE_TEST_SUITE_P(PageEngine, SubTitle,
                         ::testing::Values(SubTitleCase{0, 0, 4320, 3000},
                                           SubTitleCase{0, 1, 4320, 3000},
                                           SubTitleCase{5000, 0, 5000, 3000},
                                           SubTitleCase{5000, 1, 4320, 3240}));

TEST_F(PageEngine, SubTitleWithABlankValuePrintsNothing) {
    setup();
    PrintSubTitleLine(QStringLiteral("Color: "), QStringLiteral("  "));
    EXPECT_TRUE(surface.Ops().empty());
    EXPECT_EQ(LabelElement.Value, QStringLiteral("Color: "));
}

TEST_F(PageEngine, ASubTitleValueOfTwoLinesNeverLeavesItsLastLineAloneOnAPage) {
    // "Mechanism: " from the value column leaves 31 characters beside it: the value wraps
    // before its last word. From every place near the page's foot, the caption and both lines
    // stand on one page.
    setup();
    const QString value = QString(28, QLatin1Char('A')) + QStringLiteral(" jewels");
    for (int y = BottomLimit - 6 * 240; y <= BottomLimit - 240; y += 40) {
        SCOPED_TRACE("from y " + std::to_string(y));
        surface.Clear();
        PageNumber = 1;
        OutputDevice->CurrentY = y;
        OutputDevice->CurrentX = 0;
        PrintSubTitleLine(QStringLiteral("Mechanism: "), value);
        const RecordedOp& caption = text(QStringLiteral("Mechanism: "));
        EXPECT_EQ(text(QString(28, QLatin1Char('A')) + QLatin1Char(' ')).page, caption.page);
        EXPECT_EQ(text(QStringLiteral("jewels")).page, caption.page);
    }
}

TEST_F(PageEngine, AmountsShareOneRightEdge) {
    setup();
    const float reference = 12345; // "$12,345": 7 characters
    OutputDevice->CurrentY = 3000;
    PrintAmount(5, true, reference);
    NewLine();
    PrintAmount(250, false, reference);
    NewLine();
    PrintAmount(reference, true, reference);
    NewLine();
    PrintAmount(1234567, false, reference); // wider than the reference

    // The column: (9360 - 4320) / 2 + 4320 = 6840; the caption "Value: " is 840 wide.
    EXPECT_EQ(text(QStringLiteral("Value: ")).x, 6840);
    const double edge = 6840 + 840 + 7 * 120;
    for (const QString& t : {QStringLiteral("$5"), QStringLiteral("$250"),
                             QStringLiteral("$12,345"), QStringLiteral("$1,234,567")})
        EXPECT_EQ(text(t).x2, edge) << t.toStdString();
    EXPECT_LT(text(QStringLiteral("$1,234,567")).x, 6840 + 840);
    EXPECT_EQ(surface.Texts().count(QStringLiteral("Value: ")), 2);
}

TEST_F(PageEngine, AnAmountWiderThanTheTextAreaPrintsSmallerBelowItsCaption) {
    setup();
    // "$1,234,567,890,123": 18 characters, 9000 twips at 50 pt in a text area of 7920; at
    // 44 pt, 7920.
    TextElement.FontSize = 50;
    const double amount = 1234567890123;
    const QString printed = QStringLiteral("$1,234,567,890,123");
    CurrentJewelry.numGrand_Total_Value = amount;
    OutputDevice->CurrentY = 3000;
    PrintAmount(amount, true, amount);
    const RecordedOp& caption = text(QStringLiteral("Value: "));
    const RecordedOp& a = text(printed);
    EXPECT_EQ(a.font.size, 44);
    EXPECT_GE(a.x, 1440);
    EXPECT_LE(a.x2, 9360);
    EXPECT_GE(a.y, caption.y2);
    EXPECT_EQ(TextElement.FontSize, 50); // the element keeps its size
    EXPECT_EQ(ValueLineHeight(amount), a.y2 - caption.y);

    // Where the page holds the caption's line but not the amount's: both on the next page.
    surface.Clear();
    OutputDevice->CurrentY = 3000;
    TextElement.Value = QStringLiteral("page one");
    PrintElement(TextElement); // something on the page: it may break
    OutputDevice->CurrentY = BottomLimit - 300;
    PrintAmount(amount, true, amount);
    EXPECT_EQ(text(QStringLiteral("Value: ")).page, 2);
    EXPECT_EQ(text(printed).page, 2);
}

TEST_F(PageEngine, AValueLineBesideADiagramEndsBeforeItWithItsCaption) {
    // Caption "Value: " (840) and "$12,345" (840) from the column 6840 end at 8520.
    const float reference = 12345;
    const struct {
        const char* name;
        int pictureWidth;   // pixels of a picture 80 high, painted 4 lines (960) high
        QString lineBefore; // text on the cursor's line before the value
        double captionX, y;
    } cases[] = {
        // The picture at 7800: caption and amount end two gaps before it, at 7680.
        {"moved left beside the diagram", 130, QString(), 6000, 3000},
        // Text on the line reaches past 6000: the next line, still beside the diagram.
        {"the next line beside the diagram", 130, QString(40, QLatin1Char('w')), 6000, 3240},
        // The picture at 2496: no line beside it has the room; below it (3000 + 960 + 60).
        {"below a diagram that leaves no room", 572, QString(), 6840, 4020},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        surface.Clear();
        setup();
        OutputDevice->CurrentY = 3000;
        int y = 3000;
        PrintPicture(picture(c.pictureWidth, 80), 1, y, 4);
        if (!c.lineBefore.isEmpty()) {
            TextElement.Value = c.lineBefore;
            OutputDevice->CurrentX = LeftX;
            PrintElement(TextElement);
        }
        PrintAmount(reference, true, reference);
        const RecordedOp& caption = text(QStringLiteral("Value: "));
        const RecordedOp& amount = text(QStringLiteral("$12,345"));
        EXPECT_EQ(caption.x, c.captionX);
        EXPECT_EQ(caption.y, c.y);
        EXPECT_EQ(amount.y, c.y) << "the amount stays with its caption";
        if (c.y < 3960) {
            EXPECT_LE(amount.x2, LastPictureLeft - 2 * PictureGap);
        }
    }
}

// With the caption "Replacement Value: " (2280 wide) the amount column's caption and "$12,345"
// would end at 6840 + 2280 + 840 = 9960, past RightX 9360: they start at 6240 instead, which
// text on the line must leave clear by PictureGap (60).
struct AmountCase {
    const char* name;
    QString caption; // print label 9
    int lineEnd;     // characters printed at LeftX before the amount (0: none)
    double labelX, labelY, amountY;
};

class AmountInRoom : public test::PrintFixture, public ::testing::WithParamInterface<AmountCase> {};

TEST_P(AmountInRoom, EndsAtTheRightEdgeAndClearsTheLine) {
    const AmountCase& c = GetParam();
    PrintLabels[9] = c.caption;
    setup();
    OutputDevice->CurrentY = 3000;
    if (c.lineEnd > 0) {
        LabelElement.Value = QString(c.lineEnd, QLatin1Char('c'));
        LabelElement.Align = 0;
        PrintElement(LabelElement);
    }
    PrintAmount(12345, true, 12345);
    const RecordedOp& label = text(c.caption);
    EXPECT_EQ(label.x, c.labelX) << c.name;
    EXPECT_EQ(label.y, c.labelY) << c.name;
    const RecordedOp& amount = text(QStringLiteral("$12,345"));
    EXPECT_EQ(amount.x2, 9360) << c.name;
    EXPECT_EQ(amount.y, c.amountY) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    PageEngine, AmountInRoom,
    ::testing::Values(AmountCase{"moved left to end at RightX",
                                 QStringLiteral("Replacement Value: "), 0, 6240, 3000, 3000},
                      AmountCase{"clear of the text on its line",
                                 QStringLiteral("Replacement Value: "), 39, 6240, 3000, 3000},
                      AmountCase{"below the text it would run into",
                                 QStringLiteral("Replacement Value: "), 40, 6240, 3240, 3240},
                      AmountCase{"caption and amount wider than the text area: a line each",
                                 QString(60, QLatin1Char('v')), 0, 1440, 3000, 3240}),
    [](const auto& info) {
        QString n = QString::fromLatin1(info.param.name);
        n.replace(QLatin1Char(' '), QLatin1Char('_')).remove(QLatin1Char(':'));
        return n.toStdString();
    });

TEST_F(PageEngine, ARightAlignedTextThatWouldRunIntoItsLineGoesBelow) {
    setup();
    for (const int before : {50, 60}) { // "Page 1" starts at 9360 - 720 = 8640; gap 60
        SCOPED_TRACE(before);
        surface.Clear();
        OutputDevice->CurrentY = 3000;
        LabelElement.Value = QString(before, QLatin1Char('t'));
        LabelElement.Align = 0;
        PrintElement(LabelElement);
        Layout_Rec number = LabelElement;
        number.Value = QStringLiteral("Page 1");
        number.Align = 1;
        PrintElement(number);
        EXPECT_EQ(text(QStringLiteral("Page 1")).x, 8640);
        EXPECT_EQ(text(QStringLiteral("Page 1")).y, before == 50 ? 3000 : 3240);
    }
}

struct OverlongCase {
    const char* name;
    int16_t align;
    double startX;
    QString value;
    std::vector<std::pair<QString, double>> lines; // text and x
};

class Overlong : public test::PrintFixture, public ::testing::WithParamInterface<OverlongCase> {};

TEST_P(Overlong, WrapsInTheTextArea) {
    const OverlongCase& c = GetParam();
    CompositionMode = ModeSingleCertificate;
    setup();
    OutputDevice->CurrentY = 3000;
    OutputDevice->CurrentX = c.startX;
    Layout_Rec e = test::element(c.value, kTrue, c.align);
    PrintElement(e);
    std::vector<std::pair<QString, double>> lines;
    double y = 2760;
    for (const RecordedOp& o : surface.Ops()) {
        EXPECT_GT(o.y, y) << "each on a line of its own";
        y = o.y;
        lines.emplace_back(o.text, o.x);
    }
    EXPECT_EQ(lines, c.lines) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    PageEngine, Overlong,
    ::testing::Values(OverlongCase{"continuing text: further lines from the value column",
                                   3,
                                   8000,
                                   QStringLiteral("alpha beta gamma"),
                                   {{"alpha beta ", 8000}, {"gamma", 4320}}},
                      OverlongCase{"a first word without room starts on the next line",
                                   3,
                                   8500,
                                   QStringLiteral("alphabet soup"),
                                   {{"alphabet soup", 4320}}},
                      OverlongCase{"centred, wider than the text area",
                                   2,
                                   0,
                                   QString(30, QLatin1Char('a')) + " " +
                                       QString(40, QLatin1Char('b')),
                                   // (placed by what it prints: no trailing blank)
                                   {{QString(30, QLatin1Char('a')), 3600},
                                    {QString(40, QLatin1Char('b')), 3000}}}),
    [](const auto& info) {
        QString n = QString::fromLatin1(info.param.name);
        n.replace(QLatin1Char(' '), QLatin1Char('_'))
            .remove(QLatin1Char(':'))
            .remove(QLatin1Char(','));
        return n.toStdString();
    });

TEST_F(PageEngine, ComponentValuePrintsOnlyARealAmount) {
    setup();
    CurrentJewelry.numGrand_Total_Value = 900;
    struct Case {
        int16_t grandTotalOnly;
        float amount;
        bool printed;
    } cases[] = {{kTrue, 100, false}, {0, 0, false}, {0, -5, false}, {0, 100, true}};
    for (const Case& c : cases) {
        surface.Clear();
        CurrentJewelry.numGrand_Total_Only = c.grandTotalOnly;
        OutputDevice->CurrentY = 3000;
        EXPECT_EQ(PrintComponentValue(c.amount), c.printed);
        EXPECT_EQ(surface.Ops().empty(), !c.printed);
        EXPECT_EQ(OutputDevice->CurrentY, c.printed ? 3240 : 3000);
    }
}

TEST_F(PageEngine, CopiesAreThoseThePrinterKeeps) {
    surface.keepsCopies = 1;
    EXPECT_EQ(SetPrinterCopies(3), 1);
    surface.keepsCopies = 0;
    EXPECT_EQ(SetPrinterCopies(3), 3);
    EXPECT_EQ(SetPrinterCopies(3), 3);
}

} // namespace
