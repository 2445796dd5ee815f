// The writers of the parameter database: each mirrors its reader, so that what a writer
// stores the reader gives back, and a missing row is reported by name without a write.
#include "tests/data/param_fixture.h"

#include "core/modIniErr.h"
#include "data/StoredPictures.h"

using namespace test;

namespace {

// Helpers that look at the stored rows without the readers under test. The tests close the
// parameter database before they use stored or rowCount on what a writer left, since these get a
// database of their own through change.
class ParameterWritersTest : public ParameterDbTest {
protected:
    // Gives the column of the first row that meets the criteria. The marker for a missing row
    // keeps it apart from a row whose value is empty.
    QString stored(const QString& table, const QString& criteria, const char* column) {
        QString value;
        change([&](platform::dao::Database& db) {
            auto rs = db.openRecordset(table, criteria);
            value = rs.eof() ? QStringLiteral("<none>") : rs.getText(column);
        });
        return value;
    }
    int rowCount(const QString& table) {
        int n = 0;
        change([&](platform::dao::Database& db) { n = db.countRows(table); });
        return n;
    }
    // Runs a writer on the open database; the detail it throws, "" when none.
    template <class F> QString missingDetail(F&& writer) {
        // Only a missing row is turned into a result; another exception passes through and fails
        // the test.
        try {
            writer();
        } catch (const data::MissingParameterRow& missing) {
            return missing.detail;
        }
        return QString();
    }
};

TEST_F(ParameterWritersTest, WhatTheWritersStoreTheReadersGiveBack) {
    OpenParameterDatabase(dbPath);
    LoadPrintSetup();
    // LoadPrintSetup leaves the database closed, and the writers below work on an open one.
    OpenParameterDatabase(dbPath);
    // 8.25, like 1.125 and 13.5 below, is exact in binary (33/4, 9/8, 27/2), so the round trip can
    // be compared with plain equality.
    Factors.Tax_Percent = 8.25f;
    Factors.Grading_System = QStringLiteral("AGS");
    Margins.Top_Margin = 1.125f;
    Margins.Date_Format = QStringLiteral("yyyy-mm-dd");
    CompanyElement.FontName = QStringLiteral("No Such Font Qx"); // kept, never substituted
    CompanyElement.FontSize = 13.5f;
    CompanyElement.FontColor = 0x00336699;
    // Text bodies keep their outer blanks and their CR LF, unlike the names in the lists, which
    // are stored trimmed.
    CoverLetterText = QStringLiteral("  Dear client,\r\n\r\nthank you.  ");
    LimitingConditionsTexts[10] = QStringLiteral("type 10 ");
    StoneNames[4] = QStringLiteral("  Ruby  ");
    ScreenLabels[6] = QStringLiteral("   ");
    SaveFactors();
    SaveTextBodies();
    SaveScreenLabels();
    SaveLayoutElements(1);
    SaveMargins();
    SaveStoneNames();
    CloseParameterDatabase();

    const Factors_Rec factors = Factors;
    const Margin_Rec margins = Margins;
    const Layout_Rec company = CompanyElement;
    // Emptied after the copies are taken, so that a field the reader fails to fill shows up as a
    // difference.
    Factors = {};
    Margins = {};
    CompanyElement = {};
    LoadPrintSetup();
    EXPECT_EQ(Factors, factors);
    EXPECT_EQ(Margins, margins);
    EXPECT_EQ(CompanyElement, company);
    EXPECT_EQ(CoverLetterText, QStringLiteral("  Dear client,\r\n\r\nthank you.  "));
    EXPECT_EQ(LimitingConditionsTexts[10], QStringLiteral("type 10 "));
    // The row name is Txt1 followed by the index, so index 10 is in Txt110. The trailing blank
    // must be in the table itself, not only in what the reader returns.
    EXPECT_EQ(stored(QStringLiteral("14Text"), row(QStringLiteral("Txt110")), "Txt"),
              QStringLiteral("type 10 "));
    EXPECT_EQ(StoneNames[4], QStringLiteral("Ruby"));
    EXPECT_EQ(ScreenLabels[6], QString()); // blanks only: stored empty, read back without a blank
}

TEST_F(ParameterWritersTest, LayoutRowsGetTheFixedValuesAndTheCertificateNumber) {
    OpenParameterDatabase(dbPath);
    LoadLayoutElements();
    CertNoPrefix = QStringLiteral("A");
    CertNoSuffix = QStringLiteral("B");
    // Edits that must not reach the table: the writer puts its fixed values over them, so Align 1
    // becomes 3 here and the label's Align 2 becomes 0.
    TextElement.Value = QStringLiteral("typed");
    TextElement.Align = 1;
    LabelElement.Align = 2;
    SectionElements[1].Value = QStringLiteral("x");
    SaveLayoutElements(7);
    CloseParameterDatabase();
    const QString table = QStringLiteral("3Layout");
    EXPECT_EQ(stored(table, row(QStringLiteral("CertNo")), "Value"), QStringLiteral("A\\ 7\\B"));
    EXPECT_EQ(stored(table, row(QStringLiteral("Text")), "Value"), QStringLiteral("Sample Client"));
    EXPECT_EQ(stored(table, row(QStringLiteral("Text")), "Align"), QStringLiteral("3"));
    EXPECT_EQ(stored(table, row(QStringLiteral("Label")), "Value"), QStringLiteral("Client Name:"));
    EXPECT_EQ(stored(table, row(QStringLiteral("Label")), "Align"), QStringLiteral("0"));
    // All three section rows must hold the fixed value, though only one element was changed above.
    for (const char* section : {"Cover_Letter", "Limit_Conditions", "Appendix"})
        EXPECT_EQ(stored(table, row(QString::fromLatin1(section)), "Value"),
                  QStringLiteral("desc"));
    // The fixed values stay in memory.
    EXPECT_EQ(CertNoElement.Value, QStringLiteral("A\\ 7\\B"));
    EXPECT_EQ(TextElement.Value, QStringLiteral("Sample Client"));
    EXPECT_EQ(SectionElements[1].Value, QStringLiteral("desc"));
}

// Row 9999 holds the count as text. The writer goes by that count and not by the length of the
// list, so of the five names set below only the first three reach rows 0 to 2.
TEST_F(ParameterWritersTest, ListWriterRewritesExactlyTheCountedRows) {
    // 6Jewelrys counts 3 rows; row 3 and a stray row 200 lie beyond the count.
    setText(QStringLiteral("6Jewelrys"), row(9999), "Txt_Value", QStringLiteral("3"));
    change([](platform::dao::Database& db) {
        auto rs = db.openRecordset(QStringLiteral("6Jewelrys"));
        rs.addNew();
        rs.setValue("Parameter_Id", 200);
        rs.setValue("Txt_Value", QStringLiteral(" stray "));
        // In DAO a row begun with addNew is stored only by update.
        rs.update();
    });
    // Read before the writer runs, so that the later comparison shows row 3 untouched whatever its
    // default text is.
    const QString row3 = stored(QStringLiteral("6Jewelrys"), row(3), "Txt_Value");
    JewelryTypeNames = {QStringLiteral(" Ring"), QStringLiteral("Pin  "), QStringLiteral("  "),
                        QStringLiteral("beyond"), QString()};
    OpenParameterDatabase(dbPath);
    SaveJewelryTypeNames();
    CloseParameterDatabase();
    const QString t = QStringLiteral("6Jewelrys");
    EXPECT_EQ(stored(t, row(0), "Txt_Value"), QStringLiteral("Ring"));
    EXPECT_EQ(stored(t, row(1), "Txt_Value"), QStringLiteral("Pin"));
    // A name of blanks only is stored as an empty text; its row stays, or stored would give its
    // marker for a missing row.
    EXPECT_EQ(stored(t, row(2), "Txt_Value"), QString());
    EXPECT_EQ(stored(t, row(3), "Txt_Value"), row3);
    EXPECT_EQ(stored(t, row(200), "Txt_Value"), QStringLiteral(" stray "));
    EXPECT_EQ(stored(t, row(9999), "Txt_Value"), QStringLiteral("3"));
}

TEST_F(ParameterWritersTest, BrandTableIsRebuiltFromTheList) {
    OpenParameterDatabase(dbPath);
    LoadWatchBrandNames();
    ASSERT_EQ(WatchBrandNames.size(), 53); // 52 brands and the spare slot
    // Three names and the spare slot: the spare is not stored, so the table ends with rows 0 to 2
    // and the count row, four in all.
    WatchBrandNames = {QStringLiteral("Cartier "), QStringLiteral(" Omega"),
                       QStringLiteral("Rolex "), QString()};
    SaveWatchBrandNames();
    CloseParameterDatabase();
    const QString t = QStringLiteral("12Watches");
    EXPECT_EQ(rowCount(t), 4);
    EXPECT_EQ(stored(t, row(0), "Txt_Value"), QStringLiteral("Cartier"));
    EXPECT_EQ(stored(t, row(1), "Txt_Value"), QStringLiteral("Omega"));
    EXPECT_EQ(stored(t, row(2), "Txt_Value"), QStringLiteral("Rolex"));
    // The rebuilt count is text with a blank before the digit, so it is compared as such.
    EXPECT_EQ(stored(t, row(9999), "Txt_Value"), QStringLiteral(" 3"));
}

TEST_F(ParameterWritersTest, LogoIsImportedFromItsCopyInThePicturesFolder) {
    OpenParameterDatabase(dbPath);
    LoadLayoutElements();
    // Only the file name of this path counts: the picture is found in BMPS under the program
    // folder, and there in other letter case, logo.PNG for Logo.PNG.
    PictureElement.Value = QStringLiteral("C:\\Shop\\Logo.PNG");
    programDir.write(QStringLiteral("BMPS/logo.PNG"), QByteArray("logo bytes"));
    ImportArtworkLogo();
    CloseParameterDatabase();
    change([](platform::dao::Database& db) {
        auto rs = db.openRecordset(QStringLiteral("10Art"));
        EXPECT_EQ(rs.getBytes("picPicture"), QByteArray("logo bytes"));
    });
}

TEST_F(ParameterWritersTest, MissingRowsAreNamedAndLeaveTheirRowUnwritten) {
    removeRows(QStringLiteral("2Factors"), {});
    removeRows(QStringLiteral("1Margin"), {});
    removeRows(QStringLiteral("3Layout"), row(QStringLiteral("Disclaimer")));
    removeRows(QStringLiteral("14Text"), row(QStringLiteral("Txt15")));
    removeRows(QStringLiteral("4Prt"), row(12));
    // Row 9999 is the count row. Its loss is reported by the bare name Scr, while a lost entry
    // such as row 12 above carries its number, Prt12.
    removeRows(QStringLiteral("5Scr"), row(9999));
    removeRows(QStringLiteral("10Art"), {});
    // The picture exists, so the import can fail only at the missing table row.
    programDir.write(QStringLiteral("BMPS/logo.bmp"), QByteArray("x"));
    OpenParameterDatabase(dbPath);
    LoadShapeNames();
    // Longer than the 110 stored labels, so that the writer meets the missing row before it runs
    // out of names.
    PrintLabels = QStringList(200, QStringLiteral("p"));
    ScreenLabels = QStringList(200, QStringLiteral("s"));
    PictureElement.Value = QStringLiteral("logo.bmp");
    EXPECT_EQ(missingDetail(SaveFactors), QStringLiteral("Factors"));
    EXPECT_EQ(missingDetail(SaveMargins), QStringLiteral("Margin"));
    // Wrapped because missingDetail calls its writer without arguments.
    EXPECT_EQ(missingDetail([] { SaveLayoutElements(1); }), QStringLiteral("Disclaimer"));
    EXPECT_EQ(missingDetail(SaveTextBodies), QStringLiteral("TextTxt15"));
    EXPECT_EQ(missingDetail(SavePrintLabels), QStringLiteral("Prt12"));
    EXPECT_EQ(missingDetail(SaveScreenLabels), QStringLiteral("Scr"));
    EXPECT_EQ(missingDetail(ImportArtworkLogo), QStringLiteral("Artwork"));
    // The one table left whole: its writer must still succeed after the failures before it.
    EXPECT_EQ(missingDetail(SaveShapeNames), QString());
    // The table is shared by the writers, so each has to close it on the way out of an exception
    // too.
    EXPECT_FALSE(ParameterTable.isOpen()) << "a writer left its table open";
    CloseParameterDatabase();
}

TEST_F(ParameterWritersTest, PricingGuidePathIsWrittenAndAMissingRowEndsWithPM2) {
    // Unlike the writers above, this one is called with no database open; it opens the file itself
    // and closes it again.
    WritePricingGuidePath(QStringLiteral("/opt/guide/run guide"));
    EXPECT_FALSE(ParameterDatabase.isOpen());
    EXPECT_EQ(ReadPricingGuidePath(), QStringLiteral("/opt/guide/run guide"));
    removeRows(QStringLiteral("0Parameters"), row(QStringLiteral("GuidePath")));
    // Here a missing row ends the program instead of throwing MissingParameterRow; in the tests
    // that end arrives as ProcessExited. The database must be closed by then, as the last check
    // shows.
    EXPECT_THROW(WritePricingGuidePath(QStringLiteral("x")), ProcessExited);
    EXPECT_EQ(box.codes(), QStringList{QStringLiteral("PM2")});
    EXPECT_EQ(lastDetail(), QStringLiteral("GuidePath"));
    EXPECT_FALSE(ParameterDatabase.isOpen());
}

} // namespace
