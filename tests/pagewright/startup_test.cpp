// The setup program's start-up, introduction menu, Customize, setup menu and hooks, on a
// temporary program folder with stand-ins for the setup screens that do not exist yet.
#include "tests/pagewright/SetupFixture.h"
#include "tests/support/FileSizeLimit.h"

#include "common/HelpTopics.h"
#include "core/modIniErr.h"
#include "common/modInit.h"
#include "data/Clients.h"
#include "data/Jewelry.h"
#include "pagewright/modSetPrt.h"
#include "print/RecordingSurface.h"
#include "print/frmPrint.h"
#include "print/modPrint.h"
#include "print/modPrintPreview.h"
#include "tests/print/PreviewDriver.h"
#include "common/ScreenNames.h"
#include "tests/support/StandInNames.h"

#include <QLineEdit>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabWidget>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <set>

using namespace test;

namespace {

class StartupTest : public SetupTest {};

// A full or unwritable program folder is no second copy: the start names the cause and the folder.
TEST_F(StartupTest, AProgramFolderThatCannotTakeTheLockNamesTheCause) {
    // The start is passed as a function, so it runs inside the helper, which also gets the box to
    // look for the message.
    test::ExpectStartNamesTheUnwritableFolder(
        programDir.path(), [this] { return start(); }, box);
}

TEST_F(StartupTest, IntroductionShowsTheDataFolderAndOpensNoDatabase) {
    struct Case {
        QByteArray settings;
        QString folder; // relative to the program folder, or absolute when it starts with "/"
    };
    TempFolder elsewhere;
    // A missing DB_Path and an empty one both lead to DATA below the program folder. Only a path
    // that is filled in replaces it.
    const Case cases[] = {
        {"[FileId]\r\nVersion=5.0\r\n", QStringLiteral("DATA")},
        {"[FileId]\r\nVersion=5.0\r\nDB_Path=\r\n", QStringLiteral("DATA")},
        {"[FileId]\r\nVersion=5.0\r\nDB_Path=" + elsewhere.path().toUtf8() + "\r\n",
         elsewhere.path()},
    };
    for (const Case& c : cases) {
        // The settings are read at the start, so each round ends the previous run and writes its
        // file before starting again.
        end();
        settings(c.settings);
        ASSERT_TRUE(start());
        const QString folder =
            c.folder.startsWith(QLatin1Char('/')) ? c.folder : programDir.file(c.folder);
        ASSERT_EQ(topName(), screens::frmIntro);
        EXPECT_EQ(intro()->pnlDB->text(), folder);
        EXPECT_EQ(AppraisalDbPath, folder + QStringLiteral("/DUDIVERU.MDB"));
        EXPECT_EQ(ParameterDbPath, folder + QStringLiteral("/pagewright.MDB"));
        // DB_Path moves the appraisal and parameter databases only. The sample database stays in
        // the program folder in all three cases.
        EXPECT_EQ(DatabasePath, programDir.file(QStringLiteral("SAMPLE.MDB")));
        EXPECT_FALSE(ParameterDatabase.isOpen());
        EXPECT_FALSE(AppraisalDatabase.isOpen());
    }
    EXPECT_EQ(intro()->windowTitle(), QStringLiteral("Q U I L L O N - Customization"));
    EXPECT_EQ(intro()->lblVersion_Number->text(), QStringLiteral("5.0"));
    EXPECT_TRUE(box.calls.empty());
}

TEST_F(StartupTest, DatabaseNamesAreMatchedExactlyThenIgnoringCase) {
    TempFolder data;
    // Only the lower-case spelling exists at first, so the exact name finds nothing and the search
    // ignoring case has to supply the path, spelled as the file is. A database with no file in
    // either spelling keeps the program's own spelling.
    data.write(QStringLiteral("dudiveru.mdb"), QByteArray());
    settings("[FileId]\r\nVersion=5.0\r\nDB_Path=" + data.path().toUtf8() + "\r\n");
    ASSERT_TRUE(start());
    EXPECT_EQ(AppraisalDbPath, data.file(QStringLiteral("dudiveru.mdb")));
    EXPECT_EQ(ParameterDbPath, data.file(QStringLiteral("pagewright.MDB"))); // neither exists
    data.write(QStringLiteral("DUDIVERU.MDB"), QByteArray());
    // Looks the names up again without a restart. With both spellings now in the folder, the exact
    // one has to win.
    SetDatabasePaths();
    EXPECT_EQ(AppraisalDbPath, data.file(QStringLiteral("DUDIVERU.MDB")));
}

TEST_F(StartupTest, CustomizeLoadsTheSetupTheCounterAndTheSampleClient) {
    setStoredCounter(41);
    // A client that sorts before the sample's own, with two items: by grand total, highest
    // first, so the item of 100 is loaded last.
    onFile(parameterDb(), [](platform::dao::Database& db) {
        // Changes one margin value in the file, so that finding 2 in Margins afterwards proves
        // that Customize read this database.
        auto rs = db.openRecordset(QStringLiteral("1Margin"));
        rs.edit();
        rs.setValue("Sort_Index", 2);
        rs.update();
    });
    DatabaseSelector = 0;
    OpenAppraisalDatabase(sampleDb());
    // Starts from an empty record, so that nothing of a client loaded earlier is stored along with
    // Abbott. The items below are reset in each round for the same reason.
    CurrentClient = Client_Rec{};
    CurrentClient.numClient_Id = -1;
    CurrentClient.txtLast = QStringLiteral("Abbott");
    CurrentClient.txtFirst = QStringLiteral("Aaron");
    AddClientRecord();
    for (const auto& [code, total] : {std::pair{"BIG", 900.0f}, std::pair{"LAST", 100.0f}}) {
        ResetJewelryRecord();
        CurrentJewelry.numJewelry_Id = -1;
        CurrentJewelry.txtJewelry_Code = QString::fromLatin1(code);
        CurrentJewelry.numGrand_Total_Value = total;
        SaveNewJewelryItem();
    }
    // Closed before the start, because Customize opens the sample itself and closes it again when
    // it has loaded the client and item.
    CloseAppraisalDatabase();

    ASSERT_TRUE(start());
    registerStandIns();
    ASSERT_TRUE(customize()) << lastStop.toStdString();
    ASSERT_EQ(topName(), screens::frmMain);
    EXPECT_EQ(pagewright::CertificateCounter, 41);
    EXPECT_EQ(storedCounter(), 41); // read, not advanced
    EXPECT_EQ(CurrentClient.txtLast, QStringLiteral("Abbott"));
    EXPECT_EQ(CurrentJewelry.txtJewelry_Code, QStringLiteral("LAST"));
    EXPECT_EQ(Margins.Sort_Index, 2);
    EXPECT_FALSE(StoneNames.isEmpty());
    // Both databases are closed once the menu is up: the screens work on the records in memory,
    // and the parameter database is written at the menu's Finish.
    EXPECT_FALSE(AppraisalDatabase.isOpen());
    EXPECT_FALSE(ParameterDatabase.isOpen());
    EXPECT_EQ(menu()->windowTitle(), QStringLiteral("QUILLON - Setup"));
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(menu()->cmdCommon[size_t(i)]->isEnabled()) << i;
}

TEST_F(StartupTest, ClientWithoutItemsLeavesTheItemAndNoClientEndsWithDB3) {
    DatabaseSelector = 0;
    OpenAppraisalDatabase(sampleDb());
    CurrentClient = Client_Rec{};
    CurrentClient.numClient_Id = -1;
    CurrentClient.txtLast = QStringLiteral("Aardvark");
    AddClientRecord();
    CloseAppraisalDatabase();
    ASSERT_TRUE(start());
    // A marker set just before Customize. If it is still there afterwards, a client without items
    // neither loaded an item nor cleared the current one.
    CurrentJewelry.txtJewelry_Code = QStringLiteral("as before");
    ASSERT_TRUE(customize()) << lastStop.toStdString();
    EXPECT_EQ(CurrentClient.txtLast, QStringLiteral("Aardvark"));
    EXPECT_EQ(CurrentJewelry.txtJewelry_Code, QStringLiteral("as before"));
    menu()->cmdCancel_Click();
    QCoreApplication::processEvents();
    ASSERT_EQ(topName(), screens::frmIntro);

    // With no client left at all, Customize must fail with a message that ends in the sample's
    // path, and must still close the database it had opened.
    onFile(sampleDb(),
           [](platform::dao::Database& db) { db.deleteRows(QStringLiteral("1Clients")); });
    box.clear();
    EXPECT_FALSE(customize());
    EXPECT_EQ(box.codes(), QStringList{QStringLiteral("DB3")});
    EXPECT_TRUE(box.last().text.endsWith(QStringLiteral("\r\r") + sampleDb()));
    EXPECT_FALSE(AppraisalDatabase.isOpen());
}

// Each case: what the screens did after Customize; whether the setup then counts as changed.
TEST_F(StartupTest, OnlyAStoredChangeMarksTheSetupChanged) {
    struct Case {
        const char* what;
        std::function<void()> act;
        bool modified;
    };
    // The last two cases are the subtle ones. Cancelling a later screen must not take back the
    // mark of an earlier stored change, and the print dialog must not set the mark even when it
    // closes with OK and StepModified is true.
    const Case cases[] = {
        {"cancel", [this] { openAndClose(0, false); }, false},
        {"ok without a change", [this] { openAndClose(3, true); }, false},
        {"ok with a change", [this] { storeChange([] { Factors.Tax_Percent = 5; }); }, true},
        {"a change, then a cancelled screen",
         [this] {
             storeChange([] { Factors.Tax_Percent = 5; });
             StandInSetupScreen::changed = true;
             box.answerYes(); // discard that screen's edits
             openAndClose(5, false);
         },
         true},
        {"print closing with OK and a step change",
         [this] {
             menu()->cmdCommon_Click(pagewright::frmMain::kPrint);
             QCoreApplication::processEvents();
             ASSERT_EQ(topName(), screens::frmPrint);
             StepModified = kTrue;
             CloseFormOk();
             QCoreApplication::processEvents();
         },
         false},
    };
    ASSERT_TRUE(start());
    registerStandIns();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(customize()) << lastStop.toStdString();
        ASSERT_EQ(topName(), screens::frmMain);
        const QString before = dump(parameterDb());
        c.act();
        // Checked again after the action, because a failed assertion inside an action leaves only
        // that function and not the test.
        ASSERT_EQ(topName(), screens::frmMain);
        EXPECT_EQ(menu()->SetupModified, c.modified);
        box.clear();
        if (!c.modified) {
            // Finish is silent and writes nothing; Cancel would ask nothing.
            menu()->cmdCommon_Click(pagewright::frmMain::kFinish);
            EXPECT_TRUE(box.calls.empty());
            EXPECT_EQ(dump(parameterDb()), before);
        } else {
            // Leaving by Cancel and answering Yes drops the change unsaved, so the next case loads
            // the same stored setup as this one did.
            box.answerYes();
            menu()->cmdCancel_Click();
            EXPECT_EQ(box.questions(), QStringList{QStringLiteral("17")});
        }
        QCoreApplication::processEvents();
        ASSERT_EQ(topName(), screens::frmIntro);
    }
}

TEST_F(StartupTest, SetupScreenFrameFinishesByButtonPictureOrEnterAndCancelsByEsc) {
    ASSERT_TRUE(start());
    registerStandIns();
    ASSERT_TRUE(customize()) << lastStop.toStdString();
    int stores = 0;
    // Stays set for all openings in this test, so each Esc has an edit to ask about.
    StandInSetupScreen::changed = true;
    StandInSetupScreen::store = [&] { ++stores; };
    auto open = [&] {
        menu()->cmdCommon_Click(0);
        QCoreApplication::processEvents();
        return dynamic_cast<StandInSetupScreen*>(top());
    };
    // Sends the key straight to whichever screen is on top, so the result does not depend on the
    // window having keyboard focus.
    auto key = [&](int k) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QCoreApplication::sendEvent(top(), &press);
        QCoreApplication::processEvents();
    };

    StandInSetupScreen* screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->cmdFinish->text(), QStringLiteral("&Finish"));
    EXPECT_EQ(screen->cmdCancel->text(), QStringLiteral("&Cancel"));
    EXPECT_EQ(screen->defaultButton(), screen->cmdFinish);
    EXPECT_FALSE(screen->cmdFinish->icon().isNull());
    // Only the release of the left button is sent, with no press before it, and that alone has to
    // finish the screen from the picture.
    QMouseEvent click(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(screen->imgFinish, &click);
    QCoreApplication::processEvents();
    EXPECT_EQ(topName(), screens::frmMain);
    EXPECT_EQ(stores, 1);
    EXPECT_EQ(StepModified, kTrue);
    EXPECT_EQ(LastFormOk, kTrue);

    ASSERT_NE(open(), nullptr);
    key(Qt::Key_Return);
    EXPECT_EQ(topName(), screens::frmMain);
    EXPECT_EQ(stores, 2);

    ASSERT_NE(open(), nullptr);
    box.answerNo();
    key(Qt::Key_Escape);
    EXPECT_EQ(topName(), screens::frmPaper); // No: the screen stays
    box.answerYes();
    key(Qt::Key_Escape);
    EXPECT_EQ(topName(), screens::frmMain);
    EXPECT_EQ(LastFormOk, kFalse);
    EXPECT_EQ(box.questions(), (QStringList{QStringLiteral("17"), QStringLiteral("17")}));
    // The count stays at the two finishes, so neither Esc stored anything, not even the one
    // answered with Yes. The menu's mark comes from those finishes and outlasts the cancelled
    // screen.
    EXPECT_EQ(stores, 2);
    EXPECT_TRUE(menu()->SetupModified);
}

TEST(SetupScreenFrame, FailingCheckBringsItsPageToTheFront) {
    QTabWidget tabs;
    // The tab widget takes ownership of both pages when they are added. The first one added
    // becomes the current page, so the call under test really has to switch.
    auto* first = new QWidget;
    auto* second = new QWidget;
    tabs.addTab(first, QStringLiteral("One"));
    tabs.addTab(second, QStringLiteral("Two"));
    pagewright::ShowPageBeforeWarning(&tabs, second);
    EXPECT_EQ(tabs.currentWidget(), second);
}

TEST_F(StartupTest, CancelledEditsAreGoneAtTheNextCustomize) {
    ASSERT_TRUE(start());
    registerStandIns();
    ASSERT_TRUE(customize()) << lastStop.toStdString();
    // Taken after Customize has loaded it, so the last check compares two readings of the same
    // stored value and can ask for exact equality.
    const float stored = Factors.Tax_Percent;
    storeChange([] { Factors.Tax_Percent = 77; });
    box.answerNo();
    menu()->cmdCancel_Click();
    ASSERT_EQ(topName(), screens::frmMain); // No: the menu stays
    box.answerYes();
    menu()->cmdCancel_Click();
    QCoreApplication::processEvents();
    ASSERT_EQ(topName(), screens::frmIntro);
    ASSERT_TRUE(customize()) << lastStop.toStdString();
    EXPECT_EQ(Factors.Tax_Percent, stored);
}

TEST_F(StartupTest, EveryScreenOfTheMenuIsBuiltAndItsButtonEnabled) {
    ASSERT_TRUE(start());
    EXPECT_TRUE(intro()->cmdDB->isEnabled());
    EXPECT_TRUE(intro()->cmdEXE->isEnabled());
    EXPECT_TRUE(intro()->cmdCustomize->isEnabled());
    ASSERT_TRUE(customize()) << lastStop.toStdString();
    // Every screen of the menu is built, the print dialog (6) included.
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(menu()->cmdCommon[size_t(i)]->isEnabled()) << i;
    // A screen the program would not have keeps its button disabled.
    UnregisterForm(screens::frmPrint);
    menu()->cmdCommon_Click(pagewright::frmMain::kFinish);
    QCoreApplication::processEvents();
    ASSERT_TRUE(customize()) << lastStop.toStdString();
    EXPECT_FALSE(menu()->cmdCommon[pagewright::frmMain::kPrint]->isEnabled());
    EXPECT_TRUE(menu()->cmdCommon[pagewright::frmMain::kFinish]->isEnabled());
    // Finish without a change closes silently.
    menu()->cmdCommon_Click(pagewright::frmMain::kFinish);
    QCoreApplication::processEvents();
    EXPECT_EQ(topName(), screens::frmIntro);
    EXPECT_TRUE(box.calls.empty());
}

TEST_F(StartupTest, UnknownScreenShowsErrorAndStopsWhileQuillonKeepsItsText) {
    ASSERT_TRUE(start());
    // The stop arrives here as an exception, which lets the test go on and read the box that was
    // shown before it.
    EXPECT_THROW(CallForm(standins::frmNothing, 0), ProcessExited);
    ASSERT_FALSE(box.calls.empty());
    EXPECT_EQ(box.last().text, QStringLiteral("Error"));
    end();
    ClearFormRegistry(); // the registry's own default, which quillon and reports keep
    box.clear();
    EXPECT_THROW(CreateRegisteredForm(standins::frmNothing), ProcessExited);
    EXPECT_EQ(box.last().text, QStringLiteral("Error Form Loop"));
}

TEST_F(StartupTest, F1OpensThisProgramsOwnTopics) {
    ASSERT_TRUE(start());
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QCoreApplication::sendEvent(intro(), &f1);
    ASSERT_EQ(help.topics.size(), 1u);
    EXPECT_EQ(help.topics.back(), HelpTopicFor(screens::frmIntro, QStringLiteral("pagewright")));
    // Both programs have screens of the same name, so the topic must also differ from the one
    // found when no program is given.
    EXPECT_NE(help.topics.back(), HelpTopicFor(screens::frmIntro));
    ASSERT_TRUE(customize()) << lastStop.toStdString();
    EXPECT_EQ(menu()->helpTopic(), HelpTopicFor(screens::frmMain, QStringLiteral("pagewright")));
    EXPECT_NE(menu()->helpTopic(), HelpTopicFor(screens::frmMain));
}

TEST_F(StartupTest, ExitEndsTheProgramAndLeavesTheSamplesFiles) {
    // Files such as a run may leave behind, put in place before the start so that exit has
    // something it could delete.
    programDir.write(QStringLiteral("BMPS/client.jpg"), QByteArray("photo"));
    programDir.write(QStringLiteral("1.bmp"), QByteArray("page"));
    ASSERT_TRUE(start());
    intro()->cmdExit_Click();
    QCoreApplication::processEvents();
    // -1 means that no form is left on the stack.
    EXPECT_EQ(FormStackTop, -1);
    EXPECT_TRUE(box.questions().isEmpty());
    EXPECT_TRUE(QFile::exists(programDir.file(QStringLiteral("BMPS/client.jpg"))));
    EXPECT_TRUE(QFile::exists(programDir.file(QStringLiteral("1.bmp"))));
}

} // namespace

namespace {

TEST(LayoutElements, AnyFieldMakesTheElementDifferent) {
    const Layout_Rec base{
        QStringLiteral("Gem & Co."), kTrue, QStringLiteral("Arial"), 12.5f, 0, 0, 2, 0, 0x00112233};
    // One change for each field given in the base record, each to a value unlike the base's. Text
    // is compared exactly, so "arial" differs from "Arial", and a quarter point of font size is
    // enough.
    const std::function<void(Layout_Rec&)> changes[] = {
        [](Layout_Rec& e) { e.Value = QStringLiteral("gem & co."); }, // case counts
        [](Layout_Rec& e) { e.Printme = 0; },
        [](Layout_Rec& e) { e.FontName = QStringLiteral("arial"); },
        [](Layout_Rec& e) { e.FontSize = 12.75f; },
        [](Layout_Rec& e) { e.FontBold = kTrue; },
        [](Layout_Rec& e) { e.FontItalic = kTrue; },
        [](Layout_Rec& e) { e.Align = 0; },
        [](Layout_Rec& e) { e.Underline = kTrue; },
        [](Layout_Rec& e) { e.FontColor = 0; },
    };
    EXPECT_FALSE(pagewright::IsLayoutElementDifferent(base, base));
    int i = 0;
    for (const auto& change : changes) {
        // A fresh copy in each round keeps a single field different, so an ignored field cannot
        // hide behind an earlier change.
        Layout_Rec other = base;
        change(other);
        EXPECT_TRUE(pagewright::IsLayoutElementDifferent(base, other)) << i++;
    }
}

// Under the program's own registrations the Print button opens the real print options dialog
// and its preview; printing a sample never counts as a setup change, even with the options
// changed (no item is selected here).
TEST_F(StartupTest, ThePrintButtonOpensTheRealPrintDialogAndItsPreview) {
    print::RecordingSurface printer;
    // In place before the start, so that printing in this test goes to the recording surface and
    // not to a printer.
    print::PrinterOverride usePrinter(&printer);
    ASSERT_TRUE(start());
    ASSERT_TRUE(customize()) << lastStop.toStdString();
    ASSERT_TRUE(menu()->cmdCommon[pagewright::frmMain::kPrint]->isEnabled());
    menu()->cmdCommon_Click(pagewright::frmMain::kPrint);
    QCoreApplication::processEvents();
    ASSERT_EQ(topName(), screens::frmPrint);
    auto* dialog = qobject_cast<print::frmPrint*>(CurrentForm());
    ASSERT_NE(dialog, nullptr);
    dialog->txtCopies->setText(QStringLiteral("4"));
    // The title as edited in the layout screen: the sample prints the item's type, and Finish
    // must still save the title (and every other element) as edited.
    TitleElement.Value = QStringLiteral("Title as set up");
    // Gathers copies of the title, certificate number, text, label and section elements. The list
    // taken before printing therefore keeps the edited values, whatever the sample does to the
    // globals.
    const auto elements = [] {
        std::vector<Layout_Rec> all = {TitleElement, CertNoElement, TextElement, LabelElement};
        all.insert(all.end(), SectionElements.begin(), SectionElements.end());
        return all;
    };
    const std::vector<Layout_Rec> edited = elements();
    {
        // The driver must exist before OK is pressed, because the preview opens and closes within
        // that call. The block ends the driver before the screens are checked.
        test::PreviewDriver preview([](print::frmPrtStatus&) { EXPECT_GE(PreviewPageCount, 1); });
        dialog->cmdOk_Click();
        EXPECT_EQ(preview.shown, 1);
    }
    QCoreApplication::processEvents();
    ASSERT_EQ(topName(), screens::frmMain);
    EXPECT_EQ(LastFormOk, kTrue);
    // The dialog closes with OK, yet the step does not count as modified although the copies were
    // changed to 4.
    EXPECT_EQ(StepModified, kFalse);
    EXPECT_EQ(SelectedItemCount, 0);
    EXPECT_FALSE(menu()->SetupModified);
    EXPECT_EQ(CurrentJewelry.numCopies, 4) << "the options stay in memory";
    EXPECT_TRUE(elements() == edited) << "the sample changed the setup";
    EXPECT_EQ(TitleElement.Value, QStringLiteral("Title as set up"));
}

} // namespace
