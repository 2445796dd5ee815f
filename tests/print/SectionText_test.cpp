// Section texts: the placeholder merge and the printed body, on fixed metrics (120 twips per
// character and 240 per line at 12 points; the text area 1440..9360).
#include "print/SectionText.h"

#include "data/ParameterSeed.h"
#include "tests/print/PrintFixture.h"

using print::RecordedOp;

namespace {

// The names by insert index, with the empty entry that the list reader adds at the end.
const QStringList kInsertNames = {"First Name",
                                  "Middle Initial",
                                  "Last Name",
                                  "Street",
                                  "City",
                                  "State",
                                  "Zip",
                                  "Unused",
                                  "Appraiser",
                                  "Company",
                                  "Store Address",
                                  "Date",
                                  "Nothing",
                                  "Certificate Number",
                                  "Appraisal Type",
                                  "Jewelry",
                                  "Description",
                                  "Grand Total",
                                  "Spare",
                                  "Spare Too",
                                  ""};

// Gives the merge one client, one appraiser, one store and one item with known values. A test
// stores its text in the global SectionText, and MergePlaceholders rewrites it in place.
class SectionTexts : public test::PrintFixture {
protected:
    // No middle initial is set, so that placeholder merges to nothing; the merge cases below rely
    // on it.
    SectionTexts() {
        InsertNames = kInsertNames;
        CurrentClient.txtFirst = QStringLiteral("Ann");
        CurrentClient.txtLast = QStringLiteral("Lee");
        CurrentClient.txtCity = QStringLiteral("Dayton");
        CurrentVaradazor = QStringLiteral("J. Smith, GG");
        CompanyElement.Value = QStringLiteral("ACME Gems");
        CurrentJewelry.txtCertNo = QStringLiteral("A-1001");
        CurrentJewelry.numGrand_Total_Value = 1250;
        // Shapes the date that <<Date>> is replaced with.
        Margins.Date_Format = QStringLiteral("mmmm d, yyyy");
    }
    // These are globals that PrintFixture's constructor does not reset, so they are emptied here
    // to keep one test's names and text out of the next.
    ~SectionTexts() override {
        InsertNames.clear();
        CurrentVaradazor.clear();
        SectionText.clear();
    }
};

// One text before and after the merge. The two names default to the fixture's client; a case
// passes its own to try an empty name or one that looks like a placeholder.
struct MergeCase {
    const char* name;
    QString text;
    QString merged;
    QString firstName = QStringLiteral("Ann");
    QString lastName = QStringLiteral("Lee");
};

// Runs on the full SectionTexts setup, so a case has to state only what differs from it.
class Merging : public SectionTexts, public ::testing::WithParamInterface<MergeCase> {};

// The client's names are overwritten before the merge, because the merge reads them from
// CurrentClient.
TEST_P(Merging, ReplacesKnownPlaceholdersOnly) {
    const MergeCase& c = GetParam();
    CurrentClient.txtFirst = c.firstName;
    CurrentClient.txtLast = c.lastName;
    SectionText = c.text;
    MergePlaceholders();
    EXPECT_EQ(SectionText, c.merged) << c.name;
}

// Matching is exact, including letter case and blanks, and an unknown name stays as typed. An
// inserted value is not merged again, so a first name of "<<Last Name>>" survives. With all three
// name parts empty, "Dear <<First Name>> <<Middle Initial>> <<Last Name>>," holds three blanks;
// each empty part removes one, which leaves "Dear,". At a line's start the blank after the part
// goes, and line breaks stay.
INSTANTIATE_TEST_SUITE_P(
    SectionTexts, Merging,
    ::testing::Values(
        MergeCase{"first and last name", "Dear <<First Name>> <<Last Name>>,", "Dear Ann Lee,"},
        MergeCase{"other letter case", "Dear <<first name>>", "Dear <<first name>>"},
        MergeCase{"a blank inside the brackets", "Dear << First Name>>", "Dear << First Name>>"},
        MergeCase{"indices that stand for nothing",
                  "a<<Unused>>b<<Nothing>>c<<Spare>>d<<Spare Too>>e", "abcde"},
        MergeCase{"no closing brackets", "<<City>>: <<Last Name and <<City",
                  "Dayton: <<Last Name and <<City"},
        MergeCase{"a first name that is a placeholder", "<<First Name>>!", "<<Last Name>>!",
                  QStringLiteral("<<Last Name>>")},
        MergeCase{"an unknown name around a known one", "<<Who <<First Name>>>>", "<<Who Ann>>"},
        // A name part merged to nothing takes one of its blanks with it.
        MergeCase{"an empty middle initial", "<<First Name>> <<Middle Initial>> <<Last Name>>",
                  "Ann Lee"},
        MergeCase{"an empty first name at a line's start",
                  "x\r\n<<First Name>> <<Middle Initial>> <<Last Name>>", "x\r\nLee", ""},
        MergeCase{"an empty last name before a line's end",
                  "<<First Name>> <<Middle Initial>> <<Last Name>>\r\n<<City>>", "Ann\r\nDayton",
                  "Ann", ""},
        MergeCase{"an empty last name before a comma", "Dear <<First Name>> <<Last Name>>,",
                  "Dear Ann,", "Ann", ""},
        MergeCase{"an empty first name between blanks", "Dear <<First Name>> <<Last Name>>,",
                  "Dear Lee,", ""},
        MergeCase{"every part empty", "Dear <<First Name>> <<Middle Initial>> <<Last Name>>,",
                  "Dear,", "", ""},
        MergeCase{"the reader's empty entry never matches", "x<<>>y", "x<<>>y"},
        MergeCase{"appraiser, store, number and total",
                  "<<Appraiser>>|<<Company>>|<<Certificate Number>>|<<Grand Total>>",
                  "J. Smith, GG|ACME Gems|A-1001|$1,250"},
        MergeCase{"today's date from the clock", "On <<Date>>.", "On December 14, 2026."},
        MergeCase{"positions count characters", "\u00e9\u00e9 <<City>> \u00e9 <<Last Name>>",
                  "\u00e9\u00e9 Dayton \u00e9 Lee"}));

// The argument carries its brackets and the result is the index in InsertNames, or -1 when nothing
// matches. "<<>>" must give -1 although the list ends with an empty entry, or empty brackets in a
// letter would count as a placeholder.
TEST_F(SectionTexts, FindsTheFirstEqualNameAmongTheListedOnes) {
    EXPECT_EQ(FindInsertName(QStringLiteral("<<Last Name>>")), 2);
    EXPECT_EQ(FindInsertName(QStringLiteral("<<Grand Total>>")), 17);
    EXPECT_EQ(FindInsertName(QStringLiteral("<<>>")), -1);
    EXPECT_EQ(FindInsertName(QStringLiteral("<<last name>>")), -1);
    InsertNames[5] = QStringLiteral("City"); // a second "City" never wins
    EXPECT_EQ(FindInsertName(QStringLiteral("<<City>>")), 4);
}

// ---- The item placeholders of a combined certificate ------------------------------------------

class ItemPlaceholders : public SectionTexts {
protected:
    // This is the current item, whose values the placeholders take when fewer than two items are
    // selected. Its description ends in a full stop on purpose, for the tests of doubled stops.
    ItemPlaceholders() {
        CurrentJewelry.txtJewelry = QStringLiteral("Watch");
        CurrentJewelry.txtDesc = QStringLiteral("A steel watch.");
    }
    // The selection is global too; left behind, it would turn a later test's certificate into a
    // combined one.
    ~ItemPlaceholders() override {
        SelectedItems.clear();
        SelectedItemCount = 0;
    }
    // The first `count` of a ring, a bracelet and a brooch selected, with the working entry.
    static void select(int32_t count) {
        // The descriptions differ in their ends: the bracelet's has a line break inside and no
        // full stop, the other two end in one. The merged list must read the same way for both
        // kinds.
        const std::pair<const char*, const char*> items[] = {{"Ring", "A platinum ring."},
                                                             {"Bracelet", "A gold\r\nbracelet"},
                                                             {"Brooch", "An enamel brooch."}};
        SelectedItems.clear();
        for (int32_t k = 0; k < count; ++k) {
            Jewelry_Rec j;
            j.txtJewelry = QString::fromLatin1(items[k].first);
            j.txtDesc = QString::fromLatin1(items[k].second);
            // The numbers run from 1025 in the order of the items, so the third item has 1027.
            j.txtCertNo = QString::number(1025 + k);
            SelectedItems.push_back(j);
        }
        // The list is one longer than SelectedItemCount. The extra empty entry must not show up in
        // the merged text, so the count and not the list's size says how many items there are.
        SelectedItems.emplace_back();
        SelectedItemCount = count;
    }
    // Goes through the global SectionText and leaves the merged text there, so each call starts
    // from its own argument.
    static QString merged(const QString& text) {
        SectionText = text;
        MergePlaceholders();
        return SectionText;
    }
};

// For two items, <<Jewelry>> becomes "Ring; Bracelet" and <<Description>> pairs each name with its
// description. "A platinum ring." loses its stop before the semicolon, the break in "A
// gold\r\nbracelet" becomes a blank, and the sentence ends in a single stop.
TEST_F(ItemPlaceholders, DescribeEveryItemOfACombinedCertificateInItsOrder) {
    // No or one selected item: the current item, as always; a full stop that follows a value
    // ending in one is not doubled.
    const std::pair<int32_t, const char*> cases[] = {
        {0, "Watch: A steel watch."},
        {1, "Watch: A steel watch."},
        {2, "Ring; Bracelet: Ring, A platinum ring; Bracelet, A gold bracelet."},
        {3, "Ring; Bracelet; Brooch: Ring, A platinum ring; Bracelet, A gold bracelet; Brooch, An "
            "enamel brooch."},
    };
    // The count is given to the failure message, since the cases have no names.
    for (const auto& [count, expected] : cases) {
        select(count);
        EXPECT_EQ(merged(QStringLiteral("<<Jewelry>>: <<Description>>.")),
                  QString::fromLatin1(expected))
            << count;
    }
}

// Below two selected items the current item's number is used unchanged. From two on, the numbers
// are listed with "and" before the last and commas between the earlier ones: "1025, 1026 and
// 1027".
TEST_F(ItemPlaceholders, CertificateNumberOfACombinedCertificateNamesEveryItem) {
    // The combined certificate's own number is the summary caption with the first item's
    // number; the letter names the items' numbers instead.
    CurrentJewelry.txtCertNo = QStringLiteral("Multi-Item Summary 1025");
    const std::pair<int32_t, const char*> cases[] = {
        {0, "number Multi-Item Summary 1025,"},
        {1, "number Multi-Item Summary 1025,"},
        {2, "number 1025 and 1026,"},
        {3, "number 1025, 1026 and 1027,"},
    };
    for (const auto& [count, expected] : cases) {
        select(count);
        EXPECT_EQ(merged(QStringLiteral("number <<Certificate Number>>,")),
                  QString::fromLatin1(expected))
            << count;
    }
    // An item without a number is left out, not shown as an empty place in the list.
    select(3);
    // A number of blanks counts as none. With the second of three left out, the remaining two are
    // joined as a list of two, by "and" without a comma.
    SelectedItems[1].txtCertNo = QStringLiteral("  ");
    EXPECT_EQ(merged(QStringLiteral("<<Certificate Number>>")), QStringLiteral("1025 and 1027"));
}

// No items are selected here, so the values come from the current item. Only a stop directly
// behind the value is dropped: a bracket or a blank between them keeps it. In
// "<<Description>><<Jewelry>>." the stop follows "Watch", which has none of its own, so it stays.
TEST_F(ItemPlaceholders, AFullStopIsDroppedOnlyRightAfterAValueEndingInOne) {
    const std::pair<const char*, const char*> cases[] = {
        {"<<Description>>.", "A steel watch."},
        {"<<Description>>. Next", "A steel watch. Next"},
        {"(<<Description>>).", "(A steel watch.)."},
        {"<<Jewelry>>.", "Watch."},
        {"<<Description>> .", "A steel watch. ."},
        {"<<Description>><<Jewelry>>.", "A steel watch.Watch."},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(merged(QString::fromLatin1(text)), QString::fromLatin1(expected)) << text;
}

// Merges the default letter with the default name list, so a change to either seed that no longer
// fits the other fails here.
TEST_F(ItemPlaceholders, TheShippedCoverLetterReadsRightForOneItemAndForSeveral) {
    // The fixture's own names are replaced, as the shipped letter must work with the shipped names
    // and their order.
    InsertNames.clear();
    for (const char* name : data::seed::InsertNameDefaults)
        InsertNames << QString::fromLatin1(name);
    // The same empty entry at the end that kInsertNames has.
    InsertNames << QString();
    const std::pair<int32_t, const char*> cases[] = {
        {0, "of the following jewelry (Watch): A steel watch.\r\n"},
        {2, "of the following jewelry (Ring; Bracelet): Ring, A platinum ring; Bracelet, A gold "
            "bracelet.\r\n"},
        {3, "of the following jewelry (Ring; Bracelet; Brooch): Ring, A platinum ring; Bracelet, A "
            "gold bracelet; Brooch, An enamel brooch.\r\n"},
    };
    for (const auto& [count, phrase] : cases) {
        select(count);
        const QString letter = merged(data::seed::CoverLetterDefault());
        EXPECT_TRUE(letter.contains(QString::fromLatin1(phrase))) << letter.toStdString();
        // No doubled full stop may stand anywhere in the letter, and no opening brackets may
        // remain, which would mean a placeholder without a listed name.
        EXPECT_FALSE(letter.contains(QStringLiteral(".."))) << count;
        EXPECT_FALSE(letter.contains(QStringLiteral("<<"))) << count;
    }
}

// An empty body still takes one line: the position moves down by 240 twips although no visible
// text is added below the header.
TEST_F(SectionTexts, EmptyBodyPrintsItsFurnitureAndOneBlankLine) {
    CompositionMode = ModeCoverLetter;
    CompanyElement.Printme = kTrue;
    setup();
    PrintPageHeader();
    // Taken after the header and before the body, so that the difference at the end is the body's
    // height alone.
    const double headerEnd = OutputDevice->CurrentY;
    SectionText.clear();
    MergePlaceholders();
    PrintSectionBody(SectionText);
    QStringList printed;
    // Blank texts are skipped, because the empty body may be recorded as a text without visible
    // characters.
    for (const QString& t : surface.Texts())
        if (!t.trimmed().isEmpty())
            printed << t;
    EXPECT_EQ(printed, (QStringList{"ACME Gems", "1 Main St"}));
    EXPECT_EQ(OutputDevice->CurrentY, headerEnd + 240);
}

// The mode picks the element whose font and alignment apply. The text area is 7920 twips wide, and
// the start follows from the text's width: 1440 at the left for alignment 0, 9360 - 900 = 8460 at
// the right for 1, and (7920 - 1260) / 2 + 1440 = 4770 in the centre for 2.
struct BodyCase {
    int16_t mode;
    QString font;
    float size;
    int16_t align;
    double x; // where "Hello there" starts
};

class Bodies : public SectionTexts, public ::testing::WithParamInterface<BodyCase> {};

// Changes only the element of the tested mode, so a body printed with another mode's element would
// show a different font, colour or position.
TEST_P(Bodies, PrintInTheFontAndAlignmentOfTheirElement) {
    const BodyCase& c = GetParam();
    CompositionMode = c.mode;
    // The mode is also the index into SectionElements. The reference matters: the edits must reach
    // the global element.
    Layout_Rec& e = SectionElements[size_t(c.mode)];
    e.FontName = c.font;
    e.FontSize = c.size;
    e.FontBold = kTrue;
    e.FontColor = 0x0000FF;
    e.Align = c.align;
    // Runs after the element is changed and before the position is set, so that the body starts at
    // the height checked below.
    setup();
    OutputDevice->CurrentY = 3000;
    SectionText = QStringLiteral("Hello <<First Name>>");
    MergePlaceholders();
    PrintSectionBody(SectionText);
    const RecordedOp& body = text(QStringLiteral("Hello Ann"));
    EXPECT_EQ(body.font.name, c.font);
    EXPECT_EQ(body.font.size, c.size);
    EXPECT_TRUE(body.font.bold);
    EXPECT_EQ(body.color, 0x0000FF);
    EXPECT_EQ(body.x, c.x);
    EXPECT_EQ(body.y, 3000);
    // The body is not left behind in LabelElement, whose value was empty before the printing too.
    EXPECT_EQ(LabelElement.Value, QString());
}

// "Hello Ann" is 9 characters: 1080 twips at 12 points, 1260 at 14, 900 at 10.
INSTANTIATE_TEST_SUITE_P(SectionTexts, Bodies,
                         ::testing::Values(BodyCase{ModeCoverLetter, "Times New Roman", 12, 0,
                                                    1440},
                                           BodyCase{ModeLimitingConditions, "Courier New", 14, 2,
                                                    (7920 - 1260) / 2.0 + 1440},
                                           BodyCase{ModeAppendix, "Arial", 10, 1, 9360 - 900}));

// The first paragraph has 40 + 1 + 40 = 81 characters and a line holds 7920 / 120 = 66, so it
// breaks at the blank. With "end" after the line break that makes three lines.
TEST_F(SectionTexts, LongBodyWrapsWithinTheTextArea) {
    CompositionMode = ModeAppendix;
    setup();
    OutputDevice->CurrentY = 3000;
    // 66 characters fit from 1440 to 9360.
    PrintSectionBody(QString(40, QLatin1Char('a')) + QLatin1Char(' ') +
                     QString(40, QLatin1Char('b')) + QStringLiteral("\r\nend"));
    QStringList printed;
    // Trimmed, so a blank kept at the end of a wrapped line does not matter.
    for (const QString& t : surface.Texts())
        if (!t.isEmpty())
            printed << t.trimmed();
    EXPECT_EQ(printed, (QStringList{QString(40, QLatin1Char('a')), QString(40, QLatin1Char('b')),
                                    QStringLiteral("end")}));
    EXPECT_EQ(OutputDevice->CurrentY, 3000 + 3 * 240);
}

} // namespace

// A text and the number of its last paragraphs that count as its closing; 0 means that it has none
// to keep together.
struct ClosingCase {
    const char* name;
    QString text;
    int closing;
};

class Closings : public SectionTexts, public ::testing::WithParamInterface<ClosingCase> {};

// The text is passed unmerged, with its placeholders still in it.
TEST_P(Closings, AreTheShortLinesAfterTheBody) {
    EXPECT_EQ(ClosingParagraphs(GetParam().text), GetParam().closing) << GetParam().name;
}

// Long enough to count as body text; the cases below add short lines to it.
const QString kBodyParagraph =
    QStringLiteral("If you have any question about this document, we will be glad to help.");

// The empty line before the sign-off is not counted, but those inside the closing are:
// "Sincerely,", two empty lines, appraiser, company and address make six. A trailing line break
// adds an empty paragraph, so "Regards," and "Jane Lee" give three. Seven short lines give 0
// rather than six, and so do short lines with no body above them. The cases are named by index
// because a test name may not contain blanks or commas.
INSTANTIATE_TEST_SUITE_P(
    SectionTexts, Closings,
    ::testing::Values(
        ClosingCase{"a sign-off, the appraiser, the store",
                    kBodyParagraph +
                        QStringLiteral("\r\n\r\nSincerely,\r\n\r\n\r\n<<Appraiser>>\r\n"
                                       "<<Company>>\r\n<<Company Address>>"),
                    6},
        ClosingCase{"a trailing line break",
                    kBodyParagraph + QStringLiteral("\r\n\r\nRegards,\r\nJane Lee\r\n"), 3},
        ClosingCase{"placeholders of any length",
                    kBodyParagraph + QStringLiteral("\n<<Company>>, <<Company Address>>"), 1},
        ClosingCase{"no closing after the last paragraph", kBodyParagraph, 0},
        ClosingCase{"short lines alone", QStringLiteral("Sincerely,\r\n<<Appraiser>>"), 0},
        ClosingCase{"a list of more than six",
                    kBodyParagraph + QStringLiteral("\r\na\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng"), 0}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// The greeting and the paragraph's three lines fill the four lines left. The closing then takes
// the paragraph's last two lines along to the second page, while the greeting and the first line
// stay behind.
TEST_F(SectionTexts, TheClosingGoesWithTheLastLinesOfTheBody) {
    CompositionMode = ModeCoverLetter;
    setup();
    // The body's paragraph of three lines (66 characters a line) ends on the page's last line:
    // the sign-off and the appraiser would stand on the next page alone.
    const QString paragraph = QString(60, QLatin1Char('a')) + QLatin1Char(' ') +
                              QString(60, QLatin1Char('b')) + QLatin1Char(' ') +
                              QString(60, QLatin1Char('c'));
    SectionText = QStringLiteral("Dear <<First Name>>,\r\n") + paragraph +
                  QStringLiteral("\r\n\r\nSincerely,\r\n<<Appraiser>>");
    // Counted before the merge, so that a placeholder counts as a placeholder and not by the
    // length of its value. The count is handed to PrintSectionBody, which receives only the merged
    // text.
    const int closing = ClosingParagraphs(SectionText);
    EXPECT_EQ(closing, 2);
    MergePlaceholders();
    // Exactly four lines are left above BottomLimit.
    OutputDevice->CurrentY = BottomLimit - 4 * 240;
    PrintSectionBody(SectionText, closing);
    // Ends the job first, because the page count asked for next is that of the last job.
    surface.EndDoc();
    ASSERT_EQ(surface.PagesOfLastJob(), 2);
    QStringList second;
    // Headers and footers are marked as furniture and left out, so only the body's own lines are
    // compared.
    for (const RecordedOp& o : surface.DrawnOnPage(2))
        if (o.kind == RecordedOp::Text && !o.furniture && !o.text.trimmed().isEmpty())
            second << o.text.trimmed();
    EXPECT_EQ(second, (QStringList{QString(60, QLatin1Char('b')), QString(60, QLatin1Char('c')),
                                   "Sincerely,", "J. Smith, GG"}));
}

// A closing taller than the page runs on after its sign-off, but never leaves one line of it
// alone on a page: on a page of four lines, the signer and the store's five lines go three
// and two, and a closing that a page holds stays whole.
TEST_F(SectionTexts, AClosingTallerThanThePageNeverLeavesOneLineAlone) {
    // Filling the first page of four lines would leave "Por" alone on the next, so five lines must
    // split three and two. Four lines fit and stay on one page.
    const struct {
        QStringList rest; // the closing's lines after its sign-off
        std::vector<int> perPage;
    } cases[] = {{{"J. Smith, GG", "ACME Gems", "12 Main St", "Dayton", "Por"}, {3, 2}},
                 {{"J. Smith, GG", "ACME Gems", "12 Main St", "Por"}, {4}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rest.join(QLatin1Char('/')).toStdString());
        // The cases share one surface, and text() returns the first match, so the first case's
        // lines must be gone before the second prints.
        surface.Clear();
        CompositionMode = ModeCoverLetter;
        setup();
        PageBreak();
        // Read after the page break, so that it is the height at which text starts on a new page.
        const int top = int(OutputDevice->CurrentY);
        // Set after setup(), to replace the page's real limit by one that leaves room for four
        // lines of 240 twips.
        BottomLimit = top + 4 * 240;
        SectionText = QString(40, QLatin1Char('a')) + QLatin1Char(' ') +
                      QString(40, QLatin1Char('b')) + QStringLiteral("\r\n\r\nSincerely,\r\n") +
                      c.rest.join(QStringLiteral("\r\n"));
        const int closing = ClosingParagraphs(SectionText);
        // The sign-off is the one line more than rest. The check stops the test early, as the
        // split below means nothing with another count.
        ASSERT_EQ(closing, c.rest.size() + 1);
        PrintSectionBody(SectionText, closing);
        surface.EndDoc();

        // Pages are counted from the signer's page, wherever the body above ended. The lines of a
        // case differ from one another, so each is found by its text.
        const int first = text(c.rest.front()).page;
        std::vector<int> perPage;
        for (const QString& line : c.rest) {
            const size_t page = size_t(text(line).page - first);
            // Grows the list up to this page with zeros and never shrinks it, so a page without a
            // line of the closing would show as 0.
            perPage.resize(std::max(perPage.size(), page + 1));
            ++perPage[page];
        }
        EXPECT_EQ(perPage, c.perPage);
    }
}
