// Whichever program opens an older file first, and by whichever of its commands, converts it
// with what that program's own screens compute with: the value rounding factor of the print
// setup and the separators of the user's locale, never what happens to be in memory when the
// file is opened. A line priced "for all items combined" with a typed cost of "1234,56" (a
// locale whose decimal separator is ",") and a setup that rounds values to cents converts to a
// retail price of $1,234.56, as its price screen computes it; with the factor or the
// separators not read first it would be $1,235.00 or $123,456.00.
#include "common/ScreenNames.h"
#include "common/modDispatch.h"
#include "common/modInit.h"
#include "core/records.h"
#include "data/modDB.h"
#include "data/modPM.h"
#include "pagewright/modSetPrt.h"
#include "quillon/frmDB.h"
#include "quillon/frmIntro.h"
#include "reports/frmIntro.h"
#include "tests/support/FakeScreenServices.h"
#include "tests/support/FileQuery.h"
#include "tests/support/OlderFiles.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/SharedRecords.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <functional>

namespace {

struct Opener {
    const char* name;
    // The program's command that opens the file, with the questions it asks before the
    // conversion's two scripted.
    std::function<void(test::FakeMessageBox&)> open;
};

class OlderConversionFactors : public test::InputServicesFixture {
protected:
    OlderConversionFactors() {
        test::ResetSharedRecords();
        clock.step = 3; // ends each of the conversion's pauses at its first look at the clock
        folder.folder = programDir.path();
        QDir().mkpath(programDir.file(QStringLiteral("DATA")));
        QDir().mkpath(programDir.file(QStringLiteral("BMPS")));
        QFile::copy(test::ProgramTemplateFolder() + QStringLiteral("/pagewright.MDB"),
                    programDir.file(QStringLiteral("DATA/pagewright.MDB")));
        QFile::setPermissions(programDir.file(QStringLiteral("DATA/pagewright.MDB")),
                              QFile::ReadOwner | QFile::WriteOwner);
        SetDatabasePaths(programDir.file(QStringLiteral("DATA")));
        // The appraiser's setup: values rounded to cents; the locale's decimal comma.
        run(ParameterDbPath,
            "UPDATE \"2Factors\" SET Value_Rounding_Factor = -2 WHERE Parameter_Id = 'Factors'");
        locale.values = {QStringLiteral(","), QStringLiteral("."), QStringLiteral("$")};
        makeOlderFile();
    }
    ~OlderConversionFactors() override {
        auto& engine = platform::dao::DBEngine();
        while (engine.transactionLevel() > 0)
            engine.rollback();
        DatabaseSelector = 0;
        CloseAppraisalDatabase();
        CloseParameterDatabase();
        QCoreApplication::processEvents();
        test::ResetSharedRecords();
    }

    static void run(const QString& path, const char* sql) {
        ASSERT_TRUE(test::RunOnFile(path, sql)) << sql;
    }
    static QString value(const QString& path, const char* sql) {
        return test::TextOnFile(path, sql);
    }

    // A version-4 file with one client, one item and its one metal line, as that version
    // stored them: the line's retail computed from the typed cost and rounded to units.
    void makeOlderFile() {
        test::older::MakeAppraisalDatabase(DatabasePath, 4);
        platform::dao::Database db = platform::dao::DBEngine().openDatabase(DatabasePath);
        const int32_t client =
            test::older::AddRow(db, "1Clients", {{"txtLast", QStringLiteral("Older")}});
        const int32_t item = test::older::AddRow(db, "2Jewelry",
                                                 {{"numClient_Id", client},
                                                  {"txtCertNo", QStringLiteral("F-1")},
                                                  {"txtJewelry", QStringLiteral("Ring")},
                                                  {"numType_Of_Tax", 0},
                                                  {"numType_Of_Tax2", 0},
                                                  {"numType_Of_Sale", 0},
                                                  {"numMetals_Total_Value", 1235.0},
                                                  {"numGrand_Total_Value", 1235.0}});
        test::older::AddRow(db, "3Metals",
                            {{"numClient_Id", client},
                             {"numJewelry_Id", item},
                             {"numType_Of_Price", 2},
                             {"numQuantity", 1},
                             {"txtCost_Price", QStringLiteral("1234,56")},
                             {"numCost_Price", double(1234.56f)},
                             {"numRetail_Price", 1235.0}});
        platform::dao::DBEngine().closeDatabase(db);
    }
};

TEST_F(OlderConversionFactors, EachProgramConvertsWithTheFactorsOfItsScreens) {
    const Opener openers[] = {
        {"quillon: Appraise", [](test::FakeMessageBox&) { quillon::PrepareAppraisal(); }},
        {"quillon: Database, Delete All, answered No at the count",
         [](test::FakeMessageBox& box) {
             // Delete all? Really? then the conversion's two, then the count: No.
             box.answerYes();
             box.answerYes();
             box.answerYes();
             box.answerYes();
             box.answerNo();
             quillon::frmDB screen;
             screen.cmdDeleteAll_Click();
         }},
        {"reports: Select", [](test::FakeMessageBox&) { reports::PrepareSelection(); }},
        {"pagewright: the setup", [](test::FakeMessageBox&) { pagewright::PrepareSetup(); }},
    };
    for (const Opener& opener : openers) {
        SCOPED_TRACE(opener.name);
        // A program just started: nothing read yet.
        Factors = Factors_Rec{};
        DecimalSeparator = QStringLiteral(".");
        ThousandsSeparator = QStringLiteral(",");
        DatabaseSelector = 0;
        CloseAppraisalDatabase();
        QFile::remove(DatabasePath);
        makeOlderFile();
        box.clear();
        if (std::string_view(opener.name).find("Delete") == std::string_view::npos) {
            box.answerYes();
            box.answerYes();
        }
        opener.open(box);
        DatabaseSelector = 0;
        CloseAppraisalDatabase();
        EXPECT_TRUE(box.codes().contains(QStringLiteral("DB21"))) << "converted";
        EXPECT_TRUE(box.answers.empty()) << "every scripted question asked";
        EXPECT_EQ(value(DatabasePath, "SELECT quote(numRetail_Price) FROM \"3Metals\""),
                  QStringLiteral("1234.56"));
        EXPECT_EQ(value(DatabasePath, "SELECT quote(numCost_Price) FROM \"3Metals\""),
                  QStringLiteral("1234.56"));
        EXPECT_EQ(value(DatabasePath, "SELECT quote(numGrand_Total_Value) FROM \"2Jewelry\""),
                  QStringLiteral("1234.56"));
    }
}

} // namespace
