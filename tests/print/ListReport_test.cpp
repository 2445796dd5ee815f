// The list report on fixed metrics: 120 twips per character, 240 per line. The caption row
// gives the columns Name 5 x 480, Phone 3 x 600, Jewelry 1.5 x 840, Certificate No.
// 1.2 x 1800, Value the widest amount "$100,000,000,000" and a blank (17 x 120) and Last
// Updated 3 x 1440, from LeftX 1440 on, on paper wide enough for all of them; on Letter paper
// the widest give up room, but the value and the date never below what they need.
#include "core/modService.h"
#include "print/ListReport.h"
#include "tests/print/PrintFixture.h"

using print::RecordedOp;

namespace {

// Texts with their x.
using Line = std::vector<std::pair<QString, double>>;

class ListReport : public test::PrintFixture {
protected:
    ListReport() {
        // Paper 14 in wide: the text area (1440 to 17280) holds the columns at their widths.
        surface.SetPaperSize(20160, 15840);
        CompositionMode = ModeListReport;
        Margins.Date_Format = QStringLiteral("mmmm d, yyyy");
    }
    // Header and caption row of the first page, as the composition prints them.
    void start() {
        setup();
        SetupListReport();
        PrintListHeader();
        SetListColumns();
    }
    void row(const QString& name, const QString& phone = QStringLiteral("555-0100"),
             const QString& jewelry = QStringLiteral("Ring")) {
        CurrentClient.txtFull_Name = name;
        CurrentClient.txtTelephone = phone;
        CurrentClient.txtAddress_Line = QStringLiteral("1 Elm St, Dayton, OH 45402");
        CurrentJewelry.txtJewelry = jewelry;
        CurrentJewelry.txtCertNo = QStringLiteral("A-1001");
        CurrentJewelry.txtGrand_Total_Value = QStringLiteral("$1,250.00");
        CurrentJewelry.txtU_Date = QStringLiteral("12/01/2026");
        CurrentJewelry.txtAppraisal_Type = QStringLiteral("Insurance Appraisal");
        PrintListRow();
    }
    // The texts drawn at y, with their x.
    Line lineAt(double y, int page = 1) const {
        Line out;
        for (const RecordedOp& o : surface.DrawnOnPage(page))
            if (o.kind == RecordedOp::Text && o.y == y)
                out.emplace_back(o.text, o.x);
        return out;
    }
};

TEST_F(ListReport, SetupWritesEveryCaptionAndOptionAndDrawsNothing) {
    CurrentJewelry.numPrinted_Component.fill(kTrue);
    CurrentJewelry.numCopies = 3;
    SetupListReport();
    EXPECT_TRUE(surface.Ops().empty());
    const Client_Rec& c = CurrentClient;
    const Jewelry_Rec& j = CurrentJewelry;
    const std::vector<std::pair<QString, const char*>> captions = {
        {c.txtFirst, "First Name"},
        {c.txtMI, "MI."},
        {c.txtLast, "Last Name"},
        {c.txtFull_Name, "Name"},
        {c.txtStreet, "Street"},
        {c.txtCity, "City"},
        {c.txtState, "State"},
        {c.txtZip, "Zip"},
        {c.txtAddress_Line, "Address"},
        {c.txtTelephone, "Phone"},
        {j.txtJewelry, "Jewelry"},
        {j.txtDesc, "Description"},
        {j.txtAppraisal_Type, "Type"},
        {j.txtCertNo, "Certificate No."},
        {j.txtGrand_Total_Value, "Value"},
        {j.txtU_Date, "Last Updated"},
        {j.txtJewelry_Code, "Code"},
        {j.txtExecutor, "Operation"}};
    for (const auto& [field, caption] : captions)
        EXPECT_EQ(field, QString::fromLatin1(caption));
    EXPECT_EQ(c.txtU_Date, QStringLiteral("December 14, 2026"));
    EXPECT_EQ(j.numPage_Numbers, kTrue);
    EXPECT_EQ(j.numCopies, 1);
    for (int k = 0; k < kPrintedComponentCount; ++k)
        EXPECT_EQ(j.numPrinted_Component[size_t(k)], 0) << k;
}

TEST_F(ListReport, CaptionRowFixesTheColumns) {
    start();
    EXPECT_EQ(ListColumnWidths, (std::array<int, 6>{2400, 1800, 1260, 2160, 2040, 4320}));
    EXPECT_EQ(lineAt(2160), (Line{{"Name", 1440},
                                  {"Phone", 3840},
                                  {"Jewelry", 5640},
                                  {"Certificate No.", 6900},
                                  {"Value", 9060},
                                  {"Last Updated", 11100}}));
    EXPECT_EQ(text(QStringLiteral("Name")).font.name, LabelElement.FontName);
    EXPECT_EQ(OutputDevice->CurrentY, 2640);
}

TEST_F(ListReport, ColumnsShareATextAreaTooNarrowForThem) {
    // Letter: 7920 of room for 13980 of columns. The widest come down to one width, 1000, at
    // which all fit; the value keeps the 2040 it needs and the date the 1440 it needs (its
    // widest date and a blank), and the certificate number the widest word of its caption and
    // a blank (1440): its caption goes on two lines. A text whose first word does not fit its
    // column is cut with an ellipsis and keeps a blank's room before the next column.
    surface.SetPaperSize(12240, 15840);
    start();
    EXPECT_EQ(ListColumnWidths, (std::array<int, 6>{1000, 1000, 1000, 1440, 2040, 1440}));
    EXPECT_EQ(lineAt(2160), (Line{{"Name", 1440},
                                  {"Phone", 2440},
                                  {"Jewelry", 3440},
                                  {"Certificate", 4440},
                                  {"Value", 5880},
                                  {"Last", 7920}}));
    EXPECT_EQ(lineAt(2400), (Line{{"No.", 4440}, {"Updated", 7920}}));
    row(QStringLiteral("Bartholomew Fitzgerald-Smythe III"));
    CurrentJewelry.txtGrand_Total_Value = QStringLiteral("$100,000,000,000");
    PrintListRow();
    EXPECT_EQ(text(QStringLiteral("$100,000,000,000")).x, 5880);
    for (const RecordedOp& o : ofKind(RecordedOp::Text))
        EXPECT_LE(o.x2, RightX) << o.text.toStdString();
    // The name, and the phone that fits only without a blank after it, are cut with an
    // ellipsis; the largest amount and the date print whole.
    EXPECT_EQ(lineAt(2880), (Line{{"Bartho\u2026", 1440},
                                  {"555-01\u2026", 2440},
                                  {"Ring", 3440},
                                  {"A-1001", 4440},
                                  {"$1,250.00", 5880},
                                  {"12/01/2026", 7920}}));
    // The address is wider than columns 1 and 2: it takes the room the type leaves, and the
    // type follows it, both whole.
    EXPECT_EQ(lineAt(3120),
              (Line{{"1 Elm St, Dayton, OH 45402", 1440}, {"Insurance Appraisal", 4680}}));
}

TEST_F(ListReport, ColumnsGiveUpTheRoomTheirTextsLeaveBeforeCuttingOne) {
    // Letter again, with the widest texts of the list known: a name of 16 characters (1920),
    // a phone of 8, "Ring", a certificate number of 6 and "$1,234,567.89". The columns come
    // down to what their texts need, the certificate number's to the widest word of its
    // caption; then the name's column gives up the rest, and the name continues on the next
    // line of its column: every cell prints whole.
    surface.SetPaperSize(12240, 15840);
    setup();
    SetupListReport();
    PrintListHeader();
    ListWidestAmount = QStringLiteral("$1,234,567.89");
    ListWidestTexts = {1920, 960, 480, 720};
    SetListColumns();
    row(QStringLiteral("Margaret Okonkwo"), QStringLiteral("555-0147"));
    CurrentJewelry.txtGrand_Total_Value = QStringLiteral("$1,234,567.89");
    PrintListRow();
    const Line cells = lineAt(2880);
    ASSERT_EQ(cells.size(), 6u);
    EXPECT_EQ(lineAt(3120), (Line{{"Okonkwo", 1440}}));
    const QStringList whole = {QStringLiteral("Margaret"),  QStringLiteral("555-0147"),
                               QStringLiteral("Ring"),      QStringLiteral("A-1001"),
                               QStringLiteral("$1,250.00"), QStringLiteral("12/01/2026")};
    for (size_t i = 0; i < cells.size(); ++i)
        EXPECT_EQ(cells[i].first, whole[qsizetype(i)]);
    EXPECT_EQ(text(QStringLiteral("$1,234,567.89")).x, cells[4].second);
    for (const RecordedOp& o : ofKind(RecordedOp::Text))
        EXPECT_LE(o.x2, RightX) << o.text.toStdString();
    int sum = 0;
    for (int w : ListColumnWidths)
        sum += w;
    EXPECT_LE(sum, RightX - LeftX);
}

struct RowCase {
    const char* name;
    QString fullName, phone, jewelry;
    Line first;  // the cells of the first three columns that show something
    Line second; // what continues on the next line, when a text passes its column
};

class Rows : public ListReport, public ::testing::WithParamInterface<RowCase> {};

TEST_P(Rows, CellsAreCutAtTheirColumns) {
    const RowCase& c = GetParam();
    start();
    row(c.fullName, c.phone, c.jewelry);
    Line expected = c.first;
    expected.insert(expected.end(), {{"A-1001", 6900}, {"$1,250.00", 9060}, {"12/01/2026", 11100}});
    EXPECT_EQ(lineAt(2640), expected) << c.name;
    const double below = c.second.empty() ? 0 : 240;
    if (!c.second.empty()) {
        EXPECT_EQ(lineAt(2880), c.second) << c.name;
    }
    // The address spans the first two columns; the type starts where the jewelry does.
    EXPECT_EQ(lineAt(2880 + below),
              (Line{{"1 Elm St, Dayton, OH 45402", 1440}, {"Insurance Appraisal", 5640}}))
        << c.name;
    EXPECT_EQ(OutputDevice->CurrentY, 2880 + below + 480) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    ListReport, Rows,
    ::testing::Values(
        RowCase{"a short name",
                "Ann Lee",
                "555-0100",
                "Ring",
                {{"Ann Lee", 1440}, {"555-0100", 3840}, {"Ring", 5640}},
                {}},
        RowCase{"a long name",
                "Bartholomew Fitzgerald-Smythe III",
                "555-0100",
                "Ring",
                {{"Bartholomew", 1440}, {"555-0100", 3840}, {"Ring", 5640}},
                {{"Fitzgerald-Smythe\u2026", 1440}}},
        RowCase{
            "an empty telephone", "Ann Lee", "", "Ring", {{"Ann Lee", 1440}, {"Ring", 5640}}, {}},
        RowCase{"leading blanks",
                "   Ann Lee",
                "555-0100",
                "  Pendant necklace",
                {{"Ann Lee", 1440}, {"555-0100", 3840}, {"Pendant", 5640}},
                {{"necklace", 5640}}}));

struct ClipCase {
    QString text;
    int width;
    QString clipped;
};

class Clipping : public ListReport, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(Clipping, LongestBeginningThatFits) {
    setup();
    const ClipCase& c = GetParam();
    EXPECT_EQ(ClipTextToWidth(c.text, c.width), c.clipped);
}

INSTANTIATE_TEST_SUITE_P(ListReport, Clipping,
                         ::testing::Values(ClipCase{"abc", 360, "abc"}, ClipCase{"abc", 359, "ab"},
                                           ClipCase{"  abc", 240, "ab"}, ClipCase{"abc", 0, ""},
                                           ClipCase{"", 500, ""},
                                           ClipCase{"a\U0001F48Eb", 360, "a\U0001F48E"},
                                           ClipCase{"a\U0001F48Eb", 240, "a"}));

TEST_F(ListReport, NewPageHasTheHeaderButNoCaptionRow) {
    // The lowest line may end on 4800: below the caption row of two lines, three rows fit on
    // the first page.
    surface.SetPaperSize(12240, 4800 + 2880);
    start();
    for (int k = 1; k <= 4; ++k)
        row(QStringLiteral("Kim %1").arg(k));
    const QStringList page1 = surface.TextsOnPage(1);
    EXPECT_TRUE(page1.contains(QStringLiteral("Kim 3")));
    EXPECT_FALSE(page1.contains(QStringLiteral("Kim 4")));
    const QStringList page2 = surface.TextsOnPage(2);
    ASSERT_GE(page2.size(), 4);
    EXPECT_EQ(page2.mid(0, 4), (QStringList{"ACME Gems", "December 14, 2026", "Page 2", "Kim 4"}));
    EXPECT_FALSE(page2.contains(QStringLiteral("Name")));
    EXPECT_EQ(text(QStringLiteral("Kim 4")).y, 2160);
    EXPECT_EQ(PageNumber, 2);
}

TEST_F(ListReport, TotalIsPrintedWholeUnderANarrowLeftMargin) {
    Margins.Left_Margin = 0.1f; // LeftX 144
    start();
    PrintListTotal(5);
    const RecordedOp& total = text(QStringLiteral("Total:  5"));
    EXPECT_EQ(total.x, 144);
    PrintListTotal(0);
    text(QStringLiteral("Total:  0"));
}

} // namespace
