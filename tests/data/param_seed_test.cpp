/*
 * Checks what a newly created parameter database holds once LoadPrintSetup has read it into the
 * program's global lists and records. The loading tests compare those globals with the seed
 * tables, with literal defaults and with one another. The others work on the file at dbPath:
 * creating a database over it must throw and change nothing, and the one the build made must load
 * when copied into its place.
 */
#include "tests/data/param_fixture.h"

#include "data/ParameterSeed.h"

#include <QRegularExpression>

using namespace test;

namespace {

class ParameterSeedTest : public ParameterDbTest {};

// Every list is read back with its default entries and the empty entry after them.
TEST_F(ParameterSeedTest, FreshDatabaseLoadsEveryParameterWithoutAMissingRow) {
    LoadPrintSetup();
    EXPECT_TRUE(box.calls.empty());
    EXPECT_FALSE(ParameterDatabase.isOpen());

    for (const data::seed::ListTable& seeded : data::seed::ListTables()) {
        for (const ParameterList& list : ParameterLists()) {
            // Pairs the two descriptions by the characters of the table name, not by pointer.
            if (qstrcmp(list.table, seeded.table) != 0)
                continue;
            const QStringList& loaded = *list.list;
            // The one extra is the empty entry, so 52 seeded brands load as 53. A shorter list
            // must stop the test here, before loaded[k] runs past its end.
            ASSERT_EQ(loaded.size(), qsizetype(seeded.entries.size()) + 1) << list.table;
            for (size_t k = 0; k < seeded.entries.size(); ++k)
                EXPECT_EQ(loaded[k], QString::fromUtf8(seeded.entries[k]) +
                                         (list.appendBlank ? QStringLiteral(" ") : QString()))
                    << list.table << " " << k;
        }
    }
    // These sizes count the empty entry too: 111 print labels are 110 texts, and index 109 below
    // is the last of them.
    EXPECT_EQ(PrintLabels.size(), 111);
    EXPECT_EQ(PrintLabels[53], QStringLiteral("Blemish: "));
    EXPECT_EQ(PrintLabels[109], QStringLiteral("Phenomena: "));
    EXPECT_EQ(StoneNames.size(), 79);
    // Fixed indexes pin the order as well: an entry inserted earlier would shift both stones.
    EXPECT_EQ(StoneNames[75], QStringLiteral("other..."));
    EXPECT_EQ(StoneNames[76], QStringLiteral("Diamond"));
    EXPECT_EQ(WatchBrandNames.size(), 53);
    EXPECT_EQ(ShapeNames.size(), 21);
    EXPECT_EQ(JewelryTypeNames.size(), 9);
    EXPECT_EQ(InsertNames.size(), 19);

    EXPECT_EQ(Factors.Grading_System, QStringLiteral("QUILLON-GIA"));
    EXPECT_FLOAT_EQ(Factors.Depth_Factor, 0.593f);
    // Money is shown with its cents, so that the figures on a screen add up.
    EXPECT_EQ(Factors.Value_Display_Factor, -2);
    EXPECT_EQ(Margins.Date_Format, QStringLiteral("mmmm d, yyyy"));
    EXPECT_EQ(Margins.MI_Separator, 2);
    EXPECT_EQ(TextElement.Align, 3);
    EXPECT_EQ(LabelElement.Value, QStringLiteral("Client Name:"));
    // QString() equals any empty string, so a null and an empty value both pass.
    EXPECT_EQ(CertNoPrefix, QString());
    EXPECT_EQ(CertNoSuffix, QString());
    EXPECT_EQ(ReadPricingGuidePath(), QString());
}

// The screens and the certificate read these screen captions by number.
TEST_F(ParameterSeedTest, EveryScreenCaptionInUseHasAText) {
    LoadPrintSetup();
    // Captions 0 and 11 are not checked. trimmed() makes a caption of blanks count as empty.
    for (int k : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13})
        EXPECT_FALSE(ScreenLabels[k].trimmed().isEmpty()) << k;
    // A round stone's length box, which OK makes the larger, is captioned by 1 and the
    // certificate prints it as the maximum.
    EXPECT_TRUE(ScreenLabels[1].startsWith(QStringLiteral("Max.")))
        << ScreenLabels[1].toStdString();
    EXPECT_TRUE(ScreenLabels[2].startsWith(QStringLiteral("Min.")))
        << ScreenLabels[2].toStdString();
}

TEST_F(ParameterSeedTest, TextsHaveEveryPartAndNameOnlyKnownMergeFields) {
    LoadPrintSetup();
    QStringList texts{CoverLetterText, AppendixText};
    for (const QString& t : LimitingConditionsTexts)
        texts << t;
    // The lazy match keeps two fields on one line apart: <<A>> and <<B>> give A and B, not one
    // long name.
    const QRegularExpression field(QStringLiteral("<<(.*?)>>"));
    for (const QString& text : texts) {
        EXPECT_GT(text.size(), 200);
        EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[^\r]\n"))))
            << "line breaks are CR LF";
        for (const auto& m : field.globalMatch(text)) {
            // The name must match an entry letter for letter. Entries 7 and 12 are in the list,
            // but a default text may not use them.
            const qsizetype index = InsertNames.indexOf(m.captured(1));
            EXPECT_TRUE(index >= 0 && index != 7 && index != 12) << m.captured(1).toStdString();
        }
    }
    EXPECT_TRUE(CoverLetterText.contains(QStringLiteral("<<Certificate Number>>")));
    // Each appraisal type states its own purpose.
    for (int k = 0; k < kLimitingConditionsTextCount; ++k)
        for (int j = k + 1; j < kLimitingConditionsTextCount; ++j)
            EXPECT_NE(LimitingConditionsTexts[k], LimitingConditionsTexts[j]) << k << " " << j;
}

TEST_F(ParameterSeedTest, ExistingFileIsNeverReplaced) {
    const QByteArray before = fileBytes();
    EXPECT_THROW(data::CreateParameterDatabase(dbPath), platform::dao::DaoError);
    EXPECT_EQ(fileBytes(), before);
    EXPECT_FALSE(QFile::exists(dbPath + QStringLiteral(".new")));
}

// The program folder that the build lays out holds a parameter database that loads.
TEST_F(ParameterSeedTest, BuiltProgramFolderHoldsALoadableParameterDatabase) {
    const QString built = QStringLiteral(QUILLON_PROGRAM_DIR "/DATA/pagewright.MDB");
    ASSERT_TRUE(QFile::exists(built)) << "the build makes " << built.toStdString();
    // QFile::copy does not overwrite, so the fixture's own file has to go first.
    QFile::remove(dbPath);
    ASSERT_TRUE(QFile::copy(built, dbPath));
    // The copy takes over the permissions of the built file, which may be read-only.
    QFile(dbPath).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    LoadPrintSetup();
    EXPECT_EQ(ReadPricingGuidePath(), QString());
    EXPECT_TRUE(box.calls.empty());
    EXPECT_EQ(PrintLabels.size(), 111);
}

} // namespace
