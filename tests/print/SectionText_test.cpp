// Section texts: the placeholder merge and the printed body, on fixed metrics (120 twips per
// character and 240 per line at 12 points; the text area 1440..9360).
#include "print/SectionText.h"
#include "tests/print/PrintFixture.h"

using print::RecordedOp;

namespace {

// The names by insert index, with the empty entry that the list reader adds at the end.
const QStringList kInsertNames = {
    "First Name", "Middle Initial", "Last Name", "Street", "City", "State", "Zip", "Unused",
    "Appraiser", "Company", "Store Address", "Date", "Nothing", "Certificate Number",
    "Appraisal Type", "Jewelry", "Description", "Grand Total", "Spare", "Spare Too", ""};

class SectionTexts : public test::PrintFixture {
protected:
    SectionTexts() {
        InsertNames = kInsertNames;
        CurrentClient.txtFirst = QStringLiteral("Ann");
        CurrentClient.txtLast = QStringLiteral("Lee");
        CurrentClient.txtCity = QStringLiteral("Dayton");
        CurrentVaradazor = QStringLiteral("J. Smith, GG");
        CompanyElement.Value = QStringLiteral("ACME Gems");
        CurrentJewelry.txtCertNo = QStringLiteral("A-1001");
        CurrentJewelry.numGrand_Total_Value = 1250;
        Margins.Date_Format = QStringLiteral("mmmm d, yyyy");
    }
    ~SectionTexts() override {
        InsertNames.clear();
        CurrentVaradazor.clear();
        SectionText.clear();
    }
};

struct MergeCase {
    const char* name;
    QString text;
    QString merged;
    QString firstName = QStringLiteral("Ann");
};

class Merging : public SectionTexts, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(Merging, ReplacesKnownPlaceholdersOnly) {
    const MergeCase& c = GetParam();
    CurrentClient.txtFirst = c.firstName;
    SectionText = c.text;
    MergePlaceholders();
    EXPECT_EQ(SectionText, c.merged) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    SectionTexts, Merging,
    ::testing::Values(
        MergeCase{"first and last name", "Dear <<First Name>> <<Last Name>>,", "Dear Ann Lee,"},
        MergeCase{"other letter case", "Dear <<first name>>", "Dear <<first name>>"},
        MergeCase{"a blank inside the brackets", "Dear << First Name>>", "Dear << First Name>>"},
        MergeCase{"indices that stand for nothing", "a<<Unused>>b<<Nothing>>c<<Spare>>d<<Spare Too>>e",
                  "abcde"},
        MergeCase{"no closing brackets", "<<City>>: <<Last Name and <<City", "Dayton: <<Last Name and <<City"},
        MergeCase{"a first name that is a placeholder", "<<First Name>>!", "<<Last Name>>!",
                  QStringLiteral("<<Last Name>>")},
        MergeCase{"an unknown name around a known one", "<<Who <<First Name>>>>", "<<Who Ann>>"},
        MergeCase{"an empty middle initial", "<<First Name>> <<Middle Initial>> <<Last Name>>",
                  "Ann  Lee"},
        MergeCase{"the reader's empty entry never matches", "x<<>>y", "x<<>>y"},
        MergeCase{"appraiser, store, number and total",
                  "<<Appraiser>>|<<Company>>|<<Certificate Number>>|<<Grand Total>>",
                  "J. Smith, GG|ACME Gems|A-1001|$1,250"},
        MergeCase{"today's date from the clock", "On <<Date>>.", "On December 14, 2026."},
        MergeCase{"positions count characters", "\u00e9\u00e9 <<City>> \u00e9 <<Last Name>>",
                  "\u00e9\u00e9 Dayton \u00e9 Lee"}));

TEST_F(SectionTexts, FindsTheFirstEqualNameAmongTheListedOnes) {
    EXPECT_EQ(FindInsertName(QStringLiteral("<<Last Name>>")), 2);
    EXPECT_EQ(FindInsertName(QStringLiteral("<<Grand Total>>")), 17);
    EXPECT_EQ(FindInsertName(QStringLiteral("<<>>")), -1);
    EXPECT_EQ(FindInsertName(QStringLiteral("<<last name>>")), -1);
    InsertNames[5] = QStringLiteral("City"); // a second "City" never wins
    EXPECT_EQ(FindInsertName(QStringLiteral("<<City>>")), 4);
}

TEST_F(SectionTexts, EmptyBodyPrintsItsFurnitureAndOneBlankLine) {
    CompositionMode = ModeCoverLetter;
    CompanyElement.Printme = kTrue;
    setup();
    PrintPageHeader();
    const double headerEnd = OutputDevice->CurrentY;
    SectionText.clear();
    MergePlaceholders();
    PrintSectionBody(SectionText);
    QStringList printed;
    for (const QString& t : surface.Texts())
        if (!t.trimmed().isEmpty())
            printed << t;
    EXPECT_EQ(printed, (QStringList{"ACME Gems", "1 Main St"}));
    EXPECT_EQ(OutputDevice->CurrentY, headerEnd + 240);
}

struct BodyCase {
    int16_t mode;
    QString font;
    float size;
    int16_t align;
    double x; // where "Hello there" starts
};

class Bodies : public SectionTexts, public ::testing::WithParamInterface<BodyCase> {};

TEST_P(Bodies, PrintInTheFontAndAlignmentOfTheirElement) {
    const BodyCase& c = GetParam();
    CompositionMode = c.mode;
    Layout_Rec& e = SectionElements[size_t(c.mode)];
    e.FontName = c.font;
    e.FontSize = c.size;
    e.FontBold = kTrue;
    e.FontColor = 0x0000FF;
    e.Align = c.align;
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
    EXPECT_EQ(LabelElement.Value, QString());
}

// "Hello Ann" is 9 characters: 1080 twips at 12 points, 1260 at 14, 900 at 10.
INSTANTIATE_TEST_SUITE_P(
    SectionTexts, Bodies,
    ::testing::Values(BodyCase{ModeCoverLetter, "Times New Roman", 12, 0, 1440},
                      BodyCase{ModeLimitingConditions, "Courier New", 14, 2,
                               (7920 - 1260) / 2.0 + 1440},
                      BodyCase{ModeAppendix, "Arial", 10, 1, 9360 - 900}));

TEST_F(SectionTexts, LongBodyWrapsWithinTheTextArea) {
    CompositionMode = ModeAppendix;
    setup();
    OutputDevice->CurrentY = 3000;
    // 66 characters fit from 1440 to 9360.
    PrintSectionBody(QString(40, QLatin1Char('a')) + QLatin1Char(' ') + QString(40, QLatin1Char('b')) +
                     QStringLiteral("\r\nend"));
    QStringList printed;
    for (const QString& t : surface.Texts())
        if (!t.isEmpty())
            printed << t.trimmed();
    EXPECT_EQ(printed, (QStringList{QString(40, QLatin1Char('a')), QString(40, QLatin1Char('b')),
                                    QStringLiteral("end")}));
    EXPECT_EQ(OutputDevice->CurrentY, 3000 + 3 * 240);
}

} // namespace
