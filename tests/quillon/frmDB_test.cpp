// The database maintenance screen, opened from a stand-in introduction menu through the
// form stack, on a temporary data folder with scripted answers.
#include "quillon/frmDB.h"

#include "common/HelpTopics.h"
#include "common/modDispatch.h"
#include "core/modIniErr.h"
#include "core/records.h"
#include "data/Maintenance.h"
#include "data/ParameterSchema.h"
#include "data/modDB.h"
#include "quillon/modReturn.h"
#include "tests/quillon/ScreenFixture.h"
#include "tests/support/FakeServices.h"
#include "tests/support/OlderFiles.h"
#include "common/ScreenNames.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>

using namespace test;
using platform::dao::DBEngine;
using quillon::frmDB;

namespace {

// Each test starts on two new databases in a temporary folder, with the maintenance screen open
// above a bare form at stack index 0. A test scripts its answers in box and dialogs first, then
// calls a click handler directly, and when the handler returns it reads the recorded messages, the
// files and the globals. The paths, the form stack and the open databases are program-wide state,
// so the destructor has to clear them before the next test builds its own.
class frmDBTest : public test::QuillonScreenTest {
protected:
    frmDBTest() {
        folder.folder = programDir.path();
        QDir().mkpath(programDir.file(QStringLiteral("DATA")));
        DatabasePath = programDir.file(QStringLiteral("DATA/DUDIVERU.MDB"));
        AppraisalDbPath = DatabasePath;
        ParameterDbPath = programDir.file(QStringLiteral("DATA/pagewright.MDB"));
        // Both files are created, and the global paths set, before the screen opens, because its
        // handlers work on the databases those globals name.
        data::CreateAppraisalDatabase(DatabasePath, 5);
        data::CreateParameterDatabase(ParameterDbPath);
        KeepUpdateDates = kFalse;

        quillon::RegisterQuillonForms();
        // Registered after the program's own forms, so that the name frmIntro gives a bare form
        // here and not the real menu.
        RegisterForm(screens::frmIntro, [] { return new platform::Form; });
        PushForm(screens::frmIntro);
        CallForm(screens::frmDB, 0);
        // Runs whatever the opening has queued, so that a test finds the screen settled.
        QCoreApplication::processEvents();
    }
    ~frmDBTest() override {
        // The screen goes before the databases are closed, so no form is left that could still use
        // them. DatabaseSelector is a global as well and goes back to 0 for the next test.
        UnloadAllForms();
        QCoreApplication::processEvents();
        DBEngine().closeDatabase(AppraisalDatabase);
        DBEngine().closeDatabase(AppendSourceDatabase);
        DatabaseSelector = 0;
    }

    // Null when the form on top is not frmDB, so a test can also tell by it whether the screen is
    // still there.
    frmDB* screen() const { return qobject_cast<frmDB*>(CurrentForm()); }

    // Opens and closes a connection of its own, so the count comes from the file and no handle
    // stays open when the next handler works on it.
    int clients() const {
        auto db = DBEngine().openDatabase(DatabasePath);
        const int n = db.countRows(u"1Clients");
        DBEngine().closeDatabase(db);
        return n;
    }
    // The added clients all have the same name, so two rows after an append also show that equal
    // names are not merged.
    void addClient(const QString& path) const {
        auto db = DBEngine().openDatabase(path);
        auto rs = db.openRecordset(u"1Clients");
        rs.addNew();
        rs.setValue("txtLast", QStringLiteral("Adams"));
        rs.update();
        rs.close();
        DBEngine().closeDatabase(db);
    }
    // A file that cannot be opened gives an empty array, the same as an empty file.
    QByteArray bytes(const QString& path) const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The full expected text of the first question: heading, task and path, with two carriage
    // returns between them.
    QString questionAbout(const QString& path) const {
        return GetLabelText(lbl::ConfirmHeading) + QStringLiteral("\r\r") +
               GetLabelText(lbl::MaintainDatabase) + QStringLiteral("\r\r") + path;
    }
};

TEST_F(frmDBTest, TheScreenShowsItsControlsAndTheDatabaseFolder) {
    ASSERT_NE(screen(), nullptr);
    EXPECT_EQ(screen()->windowTitle(), QStringLiteral("QUILLON - Database Maintenance"));
    EXPECT_EQ(screen()->pnlDB->text(), programDir.file(QStringLiteral("DATA")));
    // Plain text shows a folder name as it is, even one with characters that rich text would take
    // for markup.
    EXPECT_EQ(screen()->pnlDB->textFormat(), Qt::PlainText);
    // Buttons and captions are matched by index and listed from top to bottom. Each button must
    // lie strictly below the one before it, so two in one row would fail.
    const QPushButton* buttons[] = {screen()->cmdCompact,   screen()->cmdRepair,
                                    screen()->cmdBackup,    screen()->cmdAppend,
                                    screen()->cmdDeleteAll, screen()->cmdNext};
    const char* captions[] = {"&Compact", "&Repair",     "&Backup",
                              "&Append",  "&Delete All", "&Finish"};
    for (size_t i = 0; i < std::size(buttons); ++i) {
        EXPECT_EQ(buttons[i]->text(), QLatin1String(captions[i]));
        if (i > 0) {
            EXPECT_GT(buttons[i]->y(), buttons[i - 1]->y());
        }
    }
    EXPECT_EQ(screen()->Label0[1]->text(),
              QStringLiteral("Repair: Attempt to repair the Database after an error occurred."));
    EXPECT_EQ(screen()->findChild<QLabel*>(QStringLiteral("Label0_7"))->text(),
              QStringLiteral("Backup: Create a backup copy of your databases."));
    EXPECT_NE(HelpTopicFor(screens::frmDB), 0);

    screen()->cmdNext_Click();
    EXPECT_EQ(FormStackTop, 0);
    EXPECT_EQ(FormStackEntries[0].FormName, screens::frmIntro);
}

// Backup is not in this list because it opens its file dialog without asking first.
TEST_F(frmDBTest, DecliningTheFirstQuestionChangesNothing) {
    const QByteArray appraisal = bytes(DatabasePath), parameter = bytes(ParameterDbPath);
    using Handler = void (frmDB::*)();
    for (Handler h : {&frmDB::cmdCompact_Click, &frmDB::cmdRepair_Click, &frmDB::cmdAppend_Click,
                      &frmDB::cmdDeleteAll_Click}) {
        box.clear();
        box.answerNo();
        (screen()->*h)();
        // Exactly one recorded call means that No ended the handler before a second question or a
        // report.
        EXPECT_EQ(box.calls.size(), 1u);
    }
    EXPECT_EQ(bytes(DatabasePath), appraisal);
    EXPECT_EQ(bytes(ParameterDbPath), parameter);
    EXPECT_TRUE(dialogs.fileRequests.empty());
}

TEST_F(frmDBTest, CompactAsksTwiceAndCompactsBothDatabases) {
    box.answerYes();
    box.answerNo();
    screen()->cmdCompact_Click();
    // Answering No to the second question ends the run there; the second run below answers Yes to
    // both.
    EXPECT_EQ(box.questions(), (QStringList{"4", "25"}));
    EXPECT_EQ(box.calls[0].text, questionAbout(DatabasePath));

    box.clear();
    box.answerYes();
    box.answerYes();
    screen()->cmdCompact_Click();
    // Questions are recorded with an empty code, so entries 0 and 1 are the questions and entries
    // 2 and 3 the reports, appraisal database first.
    EXPECT_EQ(box.codes(), (QStringList{"", "", "DB7", "DB7"}));
    EXPECT_TRUE(box.calls[2].text.endsWith(DatabasePath));
    EXPECT_TRUE(box.calls[3].text.endsWith(ParameterDbPath));
}

TEST_F(frmDBTest, RepairAsksOnceAndReportsBothDatabases) {
    box.answerYes();
    screen()->cmdRepair_Click();
    EXPECT_EQ(box.questions(), QStringList{"4"});
    EXPECT_EQ(box.codes(), (QStringList{"", "DB8", "DB8"}));
    EXPECT_TRUE(box.calls[2].text.endsWith(ParameterDbPath));
}

TEST_F(frmDBTest, BackupWritesTheChosenFile) {
    const QString target = programDir.file(QStringLiteral("quillon-copy.mdb"));
    dialogs.answerFile(target);
    screen()->cmdBackup_Click();
    EXPECT_EQ(box.codes(), QStringList{"DB27"});
    // The literal has 15 characters; the length 16 takes in its closing zero byte, which belongs
    // to the SQLite file header.
    EXPECT_EQ(bytes(target).left(16), QByteArray("SQLite format 3", 16));

    // Cancel in the dialog ends the backup without a word.
    box.clear();
    dialogs.cancelFile();
    screen()->cmdBackup_Click();
    EXPECT_TRUE(box.codes().isEmpty());
    // A cancelled dialog must leave no path behind that a later step could take for a choice.
    EXPECT_TRUE(ChosenDbPath.isEmpty());
}

TEST_F(frmDBTest, AppendAsksAboutBothDatabasesAndCopiesTheClients) {
    const QString source = programDir.file(QStringLiteral("other.mdb"));
    data::CreateAppraisalDatabase(source, 5);
    addClient(source);
    addClient(source);
    box.answerYes();
    dialogs.answerFile(source);
    box.answerYes();
    screen()->cmdAppend_Click();
    // The second question can come only after the dialog, since it names the chosen file.
    EXPECT_EQ(box.questions(), (QStringList{"4", "25"}));
    EXPECT_TRUE(box.calls[1].text.endsWith(QStringLiteral("\r\r") + source));
    EXPECT_EQ(box.codes().last(), QStringLiteral("DB14"));
    EXPECT_EQ(clients(), 2);
    EXPECT_EQ(KeepUpdateDates, kFalse);
    EXPECT_EQ(ChosenDbPath, source);

    // Cancelled in the dialog: nothing more is asked.
    box.clear();
    box.answerYes();
    dialogs.cancelFile();
    screen()->cmdAppend_Click();
    EXPECT_EQ(box.calls.size(), 1u);
    // Still 2: a second append of the same source would have made it 4.
    EXPECT_EQ(clients(), 2);
}

// An older file appended from the maintenance screen, with no appraisal prepared before: its
// conversion adds an item's lines as the setup's money format prints them (cents), not as an
// unread setup would (whole units, which made three lines of $0.33 a total of $0).
TEST_F(frmDBTest, AnAppendedOlderFileIsConvertedWithTheSetupsMoneyFormat) {
    // A zero display factor means whole units, the state before any setup is read. The -2 checked
    // at the end shows that the append read the setup itself.
    Factors = Factors_Rec{};
    ASSERT_EQ(Factors.Value_Display_Factor, 0);
    const QString source = programDir.file(QStringLiteral("older.mdb"));
    test::older::MakeAppraisalDatabase(source, 4);
    {
        auto db = DBEngine().openDatabase(source);
        const int32_t client =
            test::older::AddRow(db, "1Clients", {{"txtLast", QStringLiteral("Older")}});
        // The numbers tell the ways of adding apart: each 0.333 becomes 0.33 and three make 0.99,
        // while the raw sum 0.999 would round to 1.00 and whole units would give 0.
        const float line = 0.333f;
        const float total = line + line + line; // as that version added them
        const int32_t item = test::older::AddRow(db, "2Jewelry",
                                                 {{"numClient_Id", client},
                                                  {"txtCertNo", QStringLiteral("T3")},
                                                  {"numType_Of_Tax", 0},
                                                  {"numType_Of_Tax2", 0},
                                                  {"numMetals_Total_Value", double(total)},
                                                  {"numGrand_Total_Value", double(total)}});
        for (int k = 0; k < 3; ++k)
            test::older::AddRow(db, "3Metals",
                                {{"numClient_Id", client},
                                 {"numJewelry_Id", item},
                                 {"numType_Of_Price", 2},
                                 {"numRetail_Price", double(line)}});
        DBEngine().closeDatabase(db);
    }
    // A plain append asks two questions; four answers are ready here, and the number used is not
    // checked.
    for (int k = 0; k < 4; ++k)
        box.answerYes();
    dialogs.answerFile(source);
    screen()->cmdAppend_Click();
    EXPECT_EQ(box.codes().last(), QStringLiteral("DB14"));
    EXPECT_EQ(Factors.Value_Display_Factor, -2);
    auto db = DBEngine().openDatabase(DatabasePath);
    auto item = db.openRecordset(u"2Jewelry");
    ASSERT_FALSE(item.eof());
    // Compared exactly, so the converted total must be the double 0.99 and not a sum carried over
    // from floats.
    EXPECT_EQ(item.getDouble("numMetals_Total_Value"), 0.99);
    EXPECT_EQ(item.getDouble("numGrand_Total_Value"), 0.99);
    item.close();
    DBEngine().closeDatabase(db);
}

TEST_F(frmDBTest, AppendingAFileThatIsNoAppraisalDatabaseShowsDB39AndTheScreenStays) {
    addClient(DatabasePath);
    // Taken after the client is added, since that changes the file.
    const QByteArray target = bytes(DatabasePath);
    const QString text = programDir.write(QStringLiteral("notes.txt"), "not a database\r\n");
    // Two kinds of wrong file: one that is no database, and a sound database of the other kind.
    for (const QString& chosen : {text, ParameterDbPath}) {
        box.clear();
        box.answerYes();
        dialogs.answerFile(chosen);
        box.answerYes();
        EXPECT_NO_THROW(screen()->cmdAppend_Click()) << chosen.toStdString();
        EXPECT_EQ(box.codes().last(), QStringLiteral("DB39"));
        EXPECT_TRUE(box.last().text.endsWith(chosen));
        EXPECT_EQ(bytes(DatabasePath), target);
        ASSERT_NE(screen(), nullptr);
        EXPECT_TRUE(screen()->cmdAppend->isEnabled());
        EXPECT_EQ(KeepUpdateDates, kFalse);
    }
    EXPECT_EQ(clients(), 1);
}

TEST_F(frmDBTest, DeleteAllAsksThreeQuestionsTheLastWithTheCount) {
    addClient(DatabasePath);
    addClient(DatabasePath);
    for (int i = 0; i < 3; ++i)
        box.answerYes();
    screen()->cmdDeleteAll_Click();
    EXPECT_EQ(box.questions(), (QStringList{"8", "34", "9"}));
    // The count in the third question is that of the two clients added above.
    EXPECT_TRUE(
        box.calls[2].text.endsWith(QStringLiteral("\r 2 ") + GetLabelText(lbl::DeleteAllCount)));
    EXPECT_EQ(box.codes().last(), QStringLiteral("DB16"));
    EXPECT_EQ(clients(), 0);
}

} // namespace
