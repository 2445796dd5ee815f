/*
 * Checks the readers that copy the parameter tables into the program's global lists and records. A
 * test changes rows while the database is closed, opens it, runs a reader and compares the
 * globals, which stay filled after closing. A reader that lacks a row it needs shows PM1 with the
 * name of the row, closes ParameterTable and ends the program. LoadPrintSetup and
 * ReadPricingGuidePath also work on a closed database: they open it themselves and close it again.
 */
#include "tests/data/param_fixture.h"

#include "core/modIniErr.h"

using namespace test;

namespace {

class ParameterReadersTest : public ParameterDbTest {
protected:
    // Runs a reader on the open database and expects it to end with "PM1" and `word`.
    template <class F> void expectMissing(F&& reader, const QString& word) {
        // Several readers are run in one test, so the box is emptied to leave only the message of
        // this one.
        box.clear();
        EXPECT_THROW(reader(), ProcessExited) << word.toStdString();
        EXPECT_EQ(box.codes(), QStringList{QStringLiteral("PM1")});
        EXPECT_EQ(lastDetail(), word);
        EXPECT_FALSE(ParameterTable.isOpen()) << "the table is left open";
    }
};

TEST_F(ParameterReadersTest, MissingRowsEndWithPM1NamingTheRow) {
    removeRows(QStringLiteral("4Prt"), row(53));
    // Row 9999 holds the count of the list. Without it the message names the list alone, "Scr",
    // while a missing entry is named with its number, as in "Prt53".
    removeRows(QStringLiteral("5Scr"), row(9999));
    // No criteria are given, so the table is emptied and not just robbed of one row.
    removeRows(QStringLiteral("2Factors"), {});
    removeRows(QStringLiteral("1Margin"), {});
    removeRows(QStringLiteral("3Layout"), row(QStringLiteral("Disclaimer")));
    removeRows(QStringLiteral("14Text"), row(QStringLiteral("Txt15")));
    removeRows(QStringLiteral("10Art"), {});
    removeRows(QStringLiteral("0Parameters"), row(QStringLiteral("GuidePath")));
    // The gate lets the file through although rows are missing; each gap is found only by the
    // reader that needs the row.
    OpenParameterDatabase(dbPath);
    expectMissing(LoadPrintLabels, QStringLiteral("Prt53"));
    expectMissing(LoadScreenLabels, QStringLiteral("Scr"));
    expectMissing(LoadFactors, QStringLiteral("Factors"));
    expectMissing(LoadMargins, QStringLiteral("Margin"));
    expectMissing(LoadLayoutElements, QStringLiteral("Disclaimer"));
    expectMissing(LoadTextBodies, QStringLiteral("TextTxt15"));
    expectMissing(ExportArtworkLogo, QStringLiteral("Artwork"));
    expectMissing(ReadPricingGuidePath, QStringLiteral("GuidePath"));
}

TEST_F(ParameterReadersTest, ListsHoldTheirCountPlusAnEmptyLastEntry) {
    struct Case {
        const char* count;
        int entries;
    };
    // "2.6" rounds to 3 and gives 4 entries. "abc" and "-3" count as 0, which leaves only the
    // empty last entry.
    for (const Case c : {Case{"3", 4}, Case{" 2", 3}, Case{"0", 1}, Case{"abc", 1}, Case{"-3", 1},
                         Case{"2.6", 4}}) {
        // The count decides how much is read, not the number of rows: the label rows themselves
        // stay in the table.
        setText(QStringLiteral("4Prt"), row(9999), "Txt_Value", QString::fromLatin1(c.count));
        OpenParameterDatabase(dbPath);
        LoadPrintLabels();
        CloseParameterDatabase();
        EXPECT_EQ(PrintLabels.size(), c.entries) << c.count;
        EXPECT_EQ(PrintLabels.last(), QString()) << c.count;
    }
}

TEST_F(ParameterReadersTest, BlankIsAppendedToNonEmptyCaptionsAndBrandsOnly) {
    // An empty caption must stay empty and not turn into a single blank.
    setText(QStringLiteral("4Prt"), row(1), "Txt_Value", QString());
    // Stored with a blank at its end on purpose: a reader that appended one would return two, and
    // one that trimmed would return none.
    setText(QStringLiteral("6Jewelrys"), row(5), "Txt_Value", QStringLiteral("Ring "));
    OpenParameterDatabase(dbPath);
    LoadPrintLabels();
    LoadScreenLabels();
    LoadWatchBrandNames();
    LoadJewelryTypeNames();
    LoadShapeNames();
    EXPECT_EQ(PrintLabels[0], QStringLiteral("Color: "));
    EXPECT_EQ(PrintLabels[1], QString());
    EXPECT_EQ(ScreenLabels[6], QStringLiteral("mm "));
    EXPECT_EQ(WatchBrandNames[38], QStringLiteral("Rolex "));
    EXPECT_EQ(JewelryTypeNames[5], QStringLiteral("Ring ")); // stored as it is
    EXPECT_EQ(ShapeNames[18], QStringLiteral("other round..."));
}

TEST_F(ParameterReadersTest, CertificateNumberIsSplitIntoPrefixAndSuffix) {
    struct Case {
        const char* value;
        const char* prefix;
        const char* suffix;
    };
    // The text before the first backslash is the prefix and the text after the second is the
    // suffix, so further backslashes belong to the suffix, as in "B\C". With fewer than two the
    // suffix is empty, and with none the whole value is the prefix.
    for (const Case c :
         {Case{"AB\\ 1001\\XY", "AB", "XY"}, Case{"\\ 7\\", "", ""}, Case{"AB\\ 7", "AB", ""},
          Case{"AB", "AB", ""}, Case{"A\\1\\B\\C", "A", "B\\C"}}) {
        setText(QStringLiteral("3Layout"), row(QStringLiteral("CertNo")), "Value",
                QString::fromLatin1(c.value));
        OpenParameterDatabase(dbPath);
        LoadLayoutElements();
        CloseParameterDatabase();
        EXPECT_EQ(CertNoPrefix, QString::fromLatin1(c.prefix)) << c.value;
        EXPECT_EQ(CertNoSuffix, QString::fromLatin1(c.suffix)) << c.value;
    }
}

TEST_F(ParameterReadersTest, CompanyAndAddressDefaultFromTheSettingsFile) {
    // Written before the database is opened, because the defaults are taken while the layout is
    // loaded.
    ASSERT_TRUE(WriteSettingValue(QStringLiteral("Registration"), QStringLiteral("Company"),
                                  QStringLiteral("Gemma Jewelers")));
    ASSERT_TRUE(WriteSettingValue(QStringLiteral("Registration"), QStringLiteral("Address"),
                                  QStringLiteral("12 Main Street")));
    OpenParameterDatabase(dbPath);
    LoadLayoutElements();
    CloseParameterDatabase();
    EXPECT_EQ(CompanyElement.Value, QStringLiteral("Gemma Jewelers"));
    EXPECT_EQ(AddressElement.Value, QStringLiteral("12 Main Street"));

    // A stored value wins over the settings file, and each element is decided by itself: the
    // address still comes from the settings below.
    setText(QStringLiteral("3Layout"), row(QStringLiteral("Company")), "Value",
            QStringLiteral("Stored & Sons"));
    OpenParameterDatabase(dbPath);
    LoadLayoutElements();
    EXPECT_EQ(CompanyElement.Value, QStringLiteral("Stored & Sons"));
    EXPECT_EQ(AddressElement.Value, QStringLiteral("12 Main Street"));
}

TEST_F(ParameterReadersTest, SignatureIsTheSignedInAppraiserElseTheStoredValue) {
    setText(QStringLiteral("3Layout"), row(QStringLiteral("Signature")), "Value",
            QStringLiteral("Chief Appraiser"));
    OpenParameterDatabase(dbPath);
    LoadLayoutElements();
    EXPECT_EQ(SignatureElement.Value, QStringLiteral("Chief Appraiser"));
    // The fixture clears this name, so the first load found nobody signed in. Loading again on the
    // same open database picks up the new name.
    CurrentVaradazor = QStringLiteral("Dana Reyes, GG");
    LoadLayoutElements();
    EXPECT_EQ(SignatureElement.Value, QStringLiteral("Dana Reyes, GG"));
}

TEST_F(ParameterReadersTest, LayoutElementKeepsItsFontAndMendsOnlyTheSize) {
    // 1.0 is the smallest size that is kept; 0 and 0.5 lie below it and become 12.
    for (const float size : {0.0f, 0.5f, 1.0f, 14.0f}) {
        change([&](platform::dao::Database& db) {
            auto rs = db.openRecordset(u"3Layout", u"Parameter_Id = 'Title'");
            rs.edit();
            rs.setValue("FontSize", size);
            // A font that is not installed must keep its name, so that loading a setup does not
            // change what is stored in it.
            rs.setValue("FontName", QStringLiteral("No Such Font"));
            rs.setValue("FontColor", 0x00FF8040);
            rs.update();
        });
        OpenParameterDatabase(dbPath);
        LoadLayoutElements();
        CloseParameterDatabase();
        EXPECT_EQ(TitleElement.FontSize, size < 1 ? 12.0f : size);
        EXPECT_EQ(TitleElement.FontName, QStringLiteral("No Such Font"));
        EXPECT_EQ(TitleElement.FontColor, 0x00FF8040);
        EXPECT_EQ(TitleElement.Underline, 0);
    }
    EXPECT_EQ(SectionElements[3].Printme, kTrue);
    EXPECT_EQ(TextElement.Align, 3);
}

// The setup program writes these rows through the same columns that the readers use.
TEST_F(ParameterReadersTest, RecordRowsWrittenThroughTheirColumnsReadBackEqual) {
    OpenParameterDatabase(dbPath);
    LoadFactors();
    LoadMargins();
    // Copies are changed, not the globals, so the comparisons at the end can succeed only if the
    // values went through the database.
    Factors_Rec factors = Factors;
    factors.Grading_System = QStringLiteral("QUILLON-HRD");
    // The records are compared exactly, and 0.577 has no exact binary form, so the column must
    // give back the very same float.
    factors.Depth_Factor = 0.577f;
    factors.Value_Rounding_Factor = -2;
    Margin_Rec margins = Margins;
    margins.Top_Margin = 1.125f;
    margins.Date_Format = QStringLiteral("d mmmm yyyy");
    // The values are matched to the members by position, so a change in the order of the members
    // of Layout_Rec changes what is written here.
    Layout_Rec title{QStringLiteral("Appraisal"),
                     0,
                     QStringLiteral("Liberation Serif"),
                     18.5f,
                     kTrue,
                     kTrue,
                     1,
                     0,
                     0x00123456};
    // The generic parameters let one lambda serve three record types; the list of columns must
    // belong to the type of the record passed with it.
    const auto write = [](const QString& table, const QString& name, auto columns,
                          const auto& record) {
        ParameterTableScope scope(table);
        // Makes the row current. A DAO recordset takes values only between edit and update, so the
        // order of these calls matters.
        ParameterTable.findFirst(row(name));
        ParameterTable.edit();
        WriteRecordColumns(ParameterTable, columns, record);
        ParameterTable.update();
    };
    write(QStringLiteral("2Factors"), QStringLiteral("Factors"), FactorsColumns(), factors);
    write(QStringLiteral("1Margin"), QStringLiteral("Margin"), MarginColumns(), margins);
    write(QStringLiteral("3Layout"), QStringLiteral("Title"), LayoutColumns(), title);
    LoadFactors();
    LoadMargins();
    LoadLayoutElements();
    EXPECT_EQ(Factors, factors);
    EXPECT_EQ(Margins, margins);
    EXPECT_EQ(TitleElement, title);
}

TEST_F(ParameterReadersTest, TextsComeFromTheirRowsTheLastTypeFromTxt110) {
    // Entry 10 of the list is filled from Txt110, and its line break must come back unchanged.
    setText(QStringLiteral("14Text"), row(QStringLiteral("Txt110")), "Txt",
            QStringLiteral("Sale terms\r\nline two"));
    setText(QStringLiteral("14Text"), row(QStringLiteral("Txt2")), "Txt", QVariant());
    OpenParameterDatabase(dbPath);
    LoadTextBodies();
    EXPECT_EQ(LimitingConditionsTexts[10], QStringLiteral("Sale terms\r\nline two"));
    EXPECT_EQ(AppendixText, QString()); // Null reads as ""
    EXPECT_TRUE(LimitingConditionsTexts[1].contains(QStringLiteral("comparison")));
}

TEST_F(ParameterReadersTest, LogoIsExportedUnderThePictureNameRule) {
    const QByteArray picture(10000, 'p');
    setText(QStringLiteral("10Art"), row(QStringLiteral("Artwork")), "picPicture", picture);
    struct Case {
        const char* value;
        const char* file;
    };
    // Only the extension of the stored name is used. It falls back to bmp when it is missing, too
    // long or followed by a path separator, as in "dir.v1\shop", where the dot belongs to the
    // folder.
    for (const Case c : {Case{"C:\\pics\\shop.JPG", "logo.JPG"}, Case{"shop.png", "logo.png"},
                         Case{"", "logo.bmp"}, Case{"a.toolong", "logo.bmp"},
                         Case{"x.b/../../evil", "logo.bmp"}, Case{"dir.v1\\shop", "logo.bmp"}}) {
        // Set directly in memory, as the path is worked out from the loaded element without
        // reading the database.
        PictureElement.Value = QString::fromLatin1(c.value);
        EXPECT_EQ(ArtworkLogoPath(), programDir.file(QStringLiteral("BMPS/")) + c.file);
    }
    // Printed logo: exported while the print setup loads, replacing an older file.
    setText(QStringLiteral("3Layout"), row(QStringLiteral("Picture")), "Printme", kTrue);
    setText(QStringLiteral("3Layout"), row(QStringLiteral("Picture")), "Value",
            QStringLiteral("C:\\pics\\shop.png"));
    // The older file is twice as long as the picture, so writing over it without cutting it off
    // would leave 10000 bytes of "o" at the end.
    programDir.write(QStringLiteral("BMPS/logo.png"), QByteArray(20000, 'o'));
    LoadPrintSetup();
    QFile logo(programDir.file(QStringLiteral("BMPS/logo.png")));
    ASSERT_TRUE(logo.open(QIODevice::ReadOnly));
    EXPECT_EQ(logo.readAll(), picture);
    EXPECT_FALSE(ParameterDatabase.isOpen());
}

TEST_F(ParameterReadersTest, LogoThatDoesNotPrintIsNotExported) {
    LoadPrintSetup();
    EXPECT_EQ(PictureElement.Printme, 0);
    // QDir lists nothing for a folder that does not exist, so the check holds whether or not BMPS
    // was created.
    EXPECT_TRUE(QDir(programDir.file(QStringLiteral("BMPS"))).entryList(QDir::Files).isEmpty());
}

TEST_F(ParameterReadersTest, PricingGuidePathOpensAndClosesTheDatabaseOnlyWhenItWasClosed) {
    // The path of the guide is kept in the Version column of its row.
    setText(QStringLiteral("0Parameters"), row(QStringLiteral("GuidePath")), "Version",
            QStringLiteral("/opt/guide/run"));
    EXPECT_EQ(ReadPricingGuidePath(), QStringLiteral("/opt/guide/run"));
    EXPECT_FALSE(ParameterDatabase.isOpen());
    OpenParameterDatabase(dbPath);
    EXPECT_EQ(ReadPricingGuidePath(), QStringLiteral("/opt/guide/run"));
    // A database that the caller had opened must stay open, since the caller goes on using it.
    EXPECT_TRUE(ParameterDatabase.isOpen());
}

} // namespace
