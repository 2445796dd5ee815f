// The reports program's start-up, introduction menu, hooks and the hand-offs between its
// screens, under the program's own registrations (the list screen by a stand-in).
#include "tests/reports/ReportsFixture.h"
#include "tests/support/FileSizeLimit.h"

#include "common/HelpTopics.h"
#include "common/frmAbout.h"
#include "common/ScreenNames.h"
#include "tests/support/StandInNames.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace test;

namespace {

// Gives these tests a suite of their own on the shared fixture. Unlike the build tests it opens no
// database, since when the program itself opens and closes it is part of what is checked. The
// tests call a screen's click handler, let the pending events run, and then look at the top of the
// form stack.
class ReportsStartupTest : public ReportsTest {};

// A full or unwritable program folder is no second copy: the start names the cause and the folder.
TEST_F(ReportsStartupTest, AProgramFolderThatCannotTakeTheLockNamesTheCause) {
    // The start is passed as a function, so that the shared check can make the folder unwritable
    // first and then run it. The messages are read from box.
    test::ExpectStartNamesTheUnwritableFolder(
        programDir.path(), [this] { return start(); }, box);
}

TEST_F(ReportsStartupTest, TheDataFolderComesFromTheSettingsOrIsDataAndNothingIsOpened) {
    TempFolder elsewhere;
    // A missing DB_Path and an empty one both mean the DATA folder under the program folder. The
    // third case names a folder elsewhere, which is used as it stands.
    const struct {
        QByteArray settings;
        QString folder;
    } cases[] = {
        {"[FileId]\r\nVersion=5.0\r\n", programDir.file(QStringLiteral("DATA"))},
        {"[FileId]\r\nVersion=5.0\r\nDB_Path=\r\n", programDir.file(QStringLiteral("DATA"))},
        {"[FileId]\r\nVersion=5.0\r\nDB_Path=" + elsewhere.path().toUtf8() + "\r\n",
         elsewhere.path()},
    };
    for (const auto& c : cases) {
        // The run before is ended first, so that the next start reads the settings just written.
        end();
        settings(c.settings);
        ASSERT_TRUE(start());
        ASSERT_EQ(topName(), screens::frmIntro);
        EXPECT_EQ(DatabasePath, c.folder + QStringLiteral("/DUDIVERU.MDB"));
        EXPECT_EQ(AppraisalDbPath, DatabasePath);
        EXPECT_EQ(ParameterDbPath, c.folder + QStringLiteral("/pagewright.MDB"));
        // At this point the start has only worked out the paths; both databases are still closed
        // while the menu is showing.
        EXPECT_FALSE(AppraisalDatabase.isOpen());
        EXPECT_FALSE(ParameterDatabase.isOpen());
    }
    EXPECT_EQ(intro()->windowTitle(), QStringLiteral("QUILLON - Reports Production"));
    EXPECT_EQ(intro()->lblVersion_Number->text(), QStringLiteral("5.0"));
    EXPECT_TRUE(box.calls.empty());
}

TEST_F(ReportsStartupTest, EachEntryLoadsTheParametersAndOpensTheDatabaseUntilCancel) {
    ASSERT_TRUE(start());
    for (int round = 0; round < 2; ++round) {
        // Both lists are emptied before each entry, so names found afterwards must have been
        // loaded by this one and cannot be left from the round before.
        ShapeNames.clear();
        StoneNames.clear();
        intro()->cmdClient_Click();
        QCoreApplication::processEvents();
        ASSERT_EQ(topName(), screens::frmClient) << round;
        EXPECT_TRUE(AppraisalDatabase.isOpen());
        // The parameter database is closed again by the time the screen is up, while the appraisal
        // database stays open until Cancel.
        EXPECT_FALSE(ParameterDatabase.isOpen());
        EXPECT_FALSE(ShapeNames.isEmpty());
        EXPECT_FALSE(StoneNames.isEmpty());
        EXPECT_EQ(FormStackEntries[0].ReturnCode, 1);
        client()->cmdCancel_Click();
        QCoreApplication::processEvents();
        ASSERT_EQ(topName(), screens::frmIntro);
        EXPECT_FALSE(AppraisalDatabase.isOpen());
        EXPECT_TRUE(intro()->isVisible());
    }
    EXPECT_TRUE(box.calls.empty());
}

TEST_F(ReportsStartupTest, LowFreeSpaceWarnsOncePerEntryWithTheDiskAndTheScreenOpens) {
    disk.available = 999999;
    disk.root = QStringLiteral("/srv/appraisals");
    ASSERT_TRUE(start());
    for (int round = 1; round <= 2; ++round) {
        intro()->cmdClient_Click();
        QCoreApplication::processEvents();
        EXPECT_EQ(topName(), screens::frmClient);
        // The box is not cleared between the rounds, so the count goes 1, then 2: one warning for
        // each entry, and none added by the Cancel in between. The screen opens in spite of it.
        EXPECT_EQ(box.codes().size(), round);
        EXPECT_EQ(box.last().code, QStringLiteral("Spc1"));
        EXPECT_TRUE(box.last().text.endsWith(QStringLiteral("/srv/appraisals")));
        client()->cmdCancel_Click();
        QCoreApplication::processEvents();
    }
}

TEST_F(ReportsStartupTest, ExitWithTheMenuAloneAsksNothing) {
    ASSERT_TRUE(start());
    intro()->cmdExit_Click();
    QCoreApplication::processEvents();
    // -1 is the empty stack; the menu, as the first screen, sits at index 0.
    EXPECT_EQ(FormStackTop, -1);
    EXPECT_TRUE(box.calls.empty());
}

TEST_F(ReportsStartupTest, AnUnknownScreenGivesErrorFormLoopAndAnUnknownParentError) {
    ASSERT_TRUE(start());
    // In the tests the end of the program arrives as a ProcessExited exception, so the message can
    // still be read afterwards. The box is cleared before the second call, so its text cannot come
    // from the first.
    EXPECT_THROW(CallForm(standins::frmNothing, 0), ProcessExited);
    EXPECT_EQ(box.last().text, QStringLiteral("Error Form Loop"));
    box.clear();
    EXPECT_THROW(reports::DispatchChildClosed(nullptr, 1, screens::frmClient), ProcessExited);
    EXPECT_EQ(box.last().text, QStringLiteral("Error"));
}

TEST_F(ReportsStartupTest, AboutOpensAndTheMenuComesBack) {
    ASSERT_TRUE(start());
    intro()->cmdAbout_Click();
    QCoreApplication::processEvents();
    ASSERT_EQ(topName(), screens::frmAbout);
    EXPECT_FALSE(AppraisalDatabase.isOpen());
    // CloseFormOk takes no screen and closes the one on top, here the About box, and the menu
    // below is shown again.
    CloseFormOk();
    QCoreApplication::processEvents();
    EXPECT_EQ(topName(), screens::frmIntro);
    EXPECT_TRUE(intro()->isVisible());
}

TEST_F(ReportsStartupTest, TheMenuAndTheClientSelectionOfferEveryScreen) {
    ASSERT_TRUE(start());
    EXPECT_TRUE(intro()->cmdClient->isEnabled());
    EXPECT_TRUE(intro()->cmdAbout->isEnabled());
    EXPECT_TRUE(intro()->cmdExit->isEnabled());
    EXPECT_TRUE(intro()->cmdJewelry->isEnabled()); // the jewelry selection is here
    // An enabled button is not enough: calling a screen that is not registered ends the program,
    // as the unknown screen test shows. So the registration is checked as well.
    EXPECT_TRUE(IsFormRegistered(screens::frmJewelry));
    intro()->cmdClient_Click();
    QCoreApplication::processEvents();
    ASSERT_NE(client(), nullptr);
    EXPECT_TRUE(client()->cmdFindC->isEnabled()); // the list is here
    EXPECT_TRUE(client()->cmdCancel->isEnabled());
    EXPECT_TRUE(IsFormRegistered(screens::frmList));
}

TEST_F(ReportsStartupTest, FindByClientHandsTheSelectionToTheListAndDoneReturnsWithTheEntries) {
    const int32_t smith = addClient(QStringLiteral("Smith"), QStringLiteral("Ann"));
    addItem(smith, QStringLiteral("C-1"));
    addItem(smith, QStringLiteral("C-2"));
    addClient(QStringLiteral("Jones"));
    // The test data went in through the fixture's own connection. It is closed here because the
    // program opens the database itself on entering the client selection.
    closeDb();
    ASSERT_TRUE(start());
    registerList();
    intro()->cmdClient_Click();
    QCoreApplication::processEvents();
    ASSERT_NE(client(), nullptr);
    EXPECT_TRUE(client()->cmdFindC->isEnabled());
    // The search is for the start of a name in lower case, and it has to find Smith.
    client()->txtLast->setText(QStringLiteral("smi"));
    client()->cmdFindC_Click();
    QCoreApplication::processEvents();
    ASSERT_EQ(topName(), screens::frmList);
    EXPECT_EQ(FormStackEntries[1].ReturnCode, 0);
    EXPECT_EQ(StandInList::lastBuild, 0);
    // One client is found but two items are counted, as the number is that of the rows built.
    EXPECT_EQ(SelectedItemCount, 2);
    EXPECT_FALSE(ClientList.isOpen()); // the builder walked and closed it

    CloseFormCancel(); // Done on the list
    QCoreApplication::processEvents();
    ASSERT_EQ(topName(), screens::frmClient);
    EXPECT_TRUE(client()->isVisible());
    EXPECT_EQ(client()->txtLast->text(), QStringLiteral("smi"));
    EXPECT_TRUE(AppraisalDatabase.isOpen());
    // The rows are still there after Done, because the database stays open while the client
    // selection is up. They have to be read before the Cancel below, which closes it.
    EXPECT_EQ(reportRows(), QStringList({QStringLiteral("Smith|Ann|%1|C-1|").arg(smith),
                                         QStringLiteral("Smith|Ann|%1|C-2|").arg(smith)}));
    client()->cmdCancel_Click();
    QCoreApplication::processEvents();
    EXPECT_EQ(topName(), screens::frmIntro);
    EXPECT_FALSE(AppraisalDatabase.isOpen());
    EXPECT_TRUE(box.calls.empty());
}

TEST_F(ReportsStartupTest, EnterAndEscPressFindAndCancelAndF1OpensThisProgramsTopics) {
    ASSERT_TRUE(start());
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QCoreApplication::sendEvent(intro(), &f1);
    ASSERT_EQ(help.topics.size(), 1u);
    // The same screen has a topic under "reports" and a general one. The second check makes sure
    // that the two differ, since otherwise the first would pass with the wrong one.
    EXPECT_EQ(help.topics.back(), HelpTopicFor(screens::frmIntro, QStringLiteral("reports")));
    EXPECT_NE(help.topics.back(), HelpTopicFor(screens::frmIntro));
    // No button is named here: Return on the menu must lead to the client selection, and Escape
    // there must do what Cancel does, closing the database included.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(intro(), &enter);
    QCoreApplication::processEvents();
    ASSERT_EQ(topName(), screens::frmClient);
    EXPECT_EQ(client()->helpTopic(), HelpTopicFor(screens::frmClient, QStringLiteral("reports")));
    EXPECT_NE(client()->helpTopic(), HelpTopicFor(screens::frmClient));
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(client(), &esc);
    QCoreApplication::processEvents();
    EXPECT_EQ(topName(), screens::frmIntro);
    EXPECT_FALSE(AppraisalDatabase.isOpen());
}

} // namespace
