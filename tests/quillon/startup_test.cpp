// Start-up of the appraisal program on a temporary program folder with fresh databases:
// the start-up checks, the login screen, the introduction menu, the preparation of an
// appraisal and the clean-up at exit.
#include "common/frmMDIMain.h"
#include "common/modInit.h"
#include "common/modDispatch.h"
#include "core/records.h"
#include "data/ParameterSchema.h"
#include "data/modDB.h"
#include "data/modPM.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/SingleInstance.h"
#include "quillon/frmIntro.h"
#include "quillon/frmLogin.h"
#include "quillon/modCalc.h"
#include "quillon/modGemCatalogue.h"
#include "quillon/modMain.h"
#include "quillon/modReturn.h"
#include "tests/support/FakeScreenServices.h"
#include "tests/support/ProgramRun.h"
#include "common/ScreenNames.h"
#include "tests/support/StandInNames.h"
#include "tests/support/FileSizeLimit.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace test;
using quillon::frmIntro;
using quillon::frmLogin;

namespace {

// Written to the settings as the registered name. The login screen offers it while no appraiser is
// stored.
const QString kOwner = QStringLiteral("Ann Owner, G.G.");

// The databases of a new installation, made once per test program by the generators that
// lay out the program folder.
QString templateFolder() {
    // Static, so the folder lasts until the test program ends and every test can copy from it.
    static TempFolder folder;
    // A static initializer runs once, so the slow creation of the databases happens only on the
    // first call. It must stand after the folder that it writes to.
    static const bool made = [] {
        data::CreateParameterDatabase(folder.file(QStringLiteral("pagewright.MDB")));
        data::CreateAppraisalDatabase(folder.file(QStringLiteral("DUDIVERU.MDB")), 5);
        return true;
    }();
    (void)made;
    return folder.path();
}

// Each test gets its own program folder with its own copies of the databases. A start and a
// restart within one test share that folder, so what one run stores the next one finds.
class StartupTest : public InputServicesFixture {
protected:
    StartupTest() {
        QDir().mkpath(programDir.file(QStringLiteral("DATA")));
        QDir().mkpath(programDir.file(QStringLiteral("BMPS")));
        // The databases are copied and not shared, since tests add, delete and change records in
        // them.
        for (const char* db : {"pagewright.MDB", "DUDIVERU.MDB"})
            QFile::copy(templateFolder() + QLatin1Char('/') + QLatin1String(db),
                        programDir.file(QStringLiteral("DATA/") + QLatin1String(db)));
        // Settings that pass the start-up checks: the name to be offered at the first login and
        // version 5.0. A test that needs others overwrites them before it starts.
        settings("[Registration]\r\nName=" + kOwner.toUtf8() + "\r\n[FileId]\r\nVersion=5.0\r\n");
        // The paths and the signed-in name are globals that an earlier test may have changed, so
        // they are set anew here.
        ParameterDbPath = programDir.file(QStringLiteral("DATA/pagewright.MDB"));
        CurrentVaradazor.clear();
    }
    // Runs even when an ASSERT has left the test early, so the next test does not meet open
    // screens or databases.
    ~StartupTest() override { end(); }

    void settings(const QByteArray& content) {
        // Takes effect when the settings are next read, by start() or by a direct call of
        // SetDatabasePaths().
        programDir.write(QStringLiteral("varadazo.ini"), content);
    }

    // Runs the start-up as the program does; false when it ended the process.
    bool start() { return test::StartProgram(quillon::Main); }
    // Lets the program go as if it had ended, keeping the folder.
    void end() { test::EndProgram(); }
    // An ASSERT in a helper leaves only the helper. Callers therefore check topName() themselves
    // before they use login().
    void restart() {
        end();
        // Drops the messages of the run before, so those checked afterwards belong to the new one.
        box.clear();
        ASSERT_TRUE(start());
    }

    // Appraisers stored before the program starts.
    void addLogins(std::initializer_list<std::pair<const char*, const char*>> logins) {
        // Opens and closes the database at ParameterDbPath itself, so it must be called while the
        // program is not running.
        OpenParameterDatabase(ParameterDbPath);
        for (const auto& [name, password] : logins) {
            // AddLoginRecord takes the name from this global. The reset keeps the fields of one
            // appraiser out of the next.
            CurrentLogin = Login_Rec{};
            CurrentLogin.txtName = QString::fromUtf8(name);
            AddLoginRecord(QString::fromUtf8(password));
        }
        CloseParameterDatabase();
    }

    QString topName() const {
        // FormStackTop is -1 when no screen is open, which must not be used as an index; the name
        // is then empty.
        return FormStackTop >= 0 ? FormStackEntries[size_t(FormStackTop)].FormName : QString();
    }
    // Null unless the login screen is on top, so a pointer taken before signing in cannot be
    // fetched again in this way afterwards.
    frmLogin* login() const { return qobject_cast<frmLogin*>(CurrentForm()); }
    frmIntro* intro() const { return qobject_cast<frmIntro*>(CurrentForm()); }

    // Clicks a row of the login list.
    void clickRow(int row) {
        login()->grdLogins->setRow(row);
        // The handler is called directly after the row is set, in place of a mouse click on the
        // grid.
        login()->grdLogins_Click();
    }
    void signIn(const char* name, const char* password) {
        login()->txtName->setText(QString::fromUtf8(name));
        login()->txtPassword->setText(QString::fromUtf8(password));
        // Signs in by New, which adds the name to the list. Using the same name twice on one
        // folder would therefore be refused.
        login()->cmdAdd_Click();
        ASSERT_EQ(topName(), screens::frmIntro);
    }
    QStringList gridNames() const {
        QStringList out;
        // Row 0 is the header and the last row is the empty one, so only rows 1 to loginCount()
        // hold appraisers. Each comes out as number, bar and name, for example " 1|Al".
        for (int r = 1; r <= login()->loginCount(); ++r)
            out << login()->grdLogins->TextMatrix(r, 0) + QLatin1Char('|') +
                       login()->grdLogins->TextMatrix(r, 1);
        return out;
    }
};

TEST_F(StartupTest, FirstStartOffersTheOwnersNameAndNewSignsInToTheIntroduction) {
    // Fills the catalogue with a name that the start has to replace; without it a catalogue left
    // from an earlier test could pass the check.
    RefreshGemNames({QStringLiteral("Left over")});
    ASSERT_TRUE(start());
    EXPECT_EQ(GetGemName(0), QStringLiteral("Adularia")); // the catalogue was loaded anew
    EXPECT_EQ(DatabasePath, programDir.file(QStringLiteral("DATA/DUDIVERU.MDB")));
    EXPECT_EQ(ParameterDbPath, programDir.file(QStringLiteral("DATA/pagewright.MDB")));
    ASSERT_EQ(topName(), screens::frmLogin);
    frmLogin* screen = login();
    EXPECT_EQ(screen->windowTitle(), QStringLiteral("QUILLON - Varadazor Login"));
    EXPECT_GT(screen->leftTwips(), 0); // centred in the main window
    EXPECT_TRUE(ParameterDatabase.isOpen());
    EXPECT_EQ(screen->loginCount(), 0);
    EXPECT_EQ(screen->txtName->text(), kOwner);
    EXPECT_TRUE(screen->pnlLogins->isHidden());
    // y() and height() are in pixels and a pixel is 15 twips here. With a button 24 pixels high,
    // for example, a third is 24 * 15 / 3 = 120 twips. The button's top must lie that far below
    // the top of the panel, give or take one pixel.
    const int third = screen->cmdCancel->height() * 15 / 3;
    EXPECT_NEAR(screen->cmdCancel->y() * 15, screen->pnlLogins->y() * 15 + third, 15);

    screen->txtPassword->setText(QStringLiteral("opal 7"));
    screen->cmdAdd_Click();
    EXPECT_TRUE(box.calls.empty());
    // Index 0, not 1: the introduction takes the place of the login screen and does not lie on top
    // of it.
    EXPECT_EQ(FormStackTop, 0);
    ASSERT_EQ(topName(), screens::frmIntro);
    EXPECT_EQ(CurrentVaradazor, kOwner);
    EXPECT_EQ(intro()->pnlVaradazor->text(), kOwner);
    // A name is free text, so as plain text any markup characters in it are shown as they are and
    // not interpreted.
    EXPECT_EQ(intro()->pnlVaradazor->textFormat(), Qt::PlainText);
    EXPECT_EQ(intro()->lblVersion_Number->text(), QStringLiteral("5.0"));
    EXPECT_FALSE(ParameterDatabase.isOpen()); // closed with the login screen

    // The next start lists the appraiser and checks the password; blanks do not count.
    restart();
    // Stops here if the login screen is not on top, as login() would then give a null pointer.
    ASSERT_EQ(topName(), screens::frmLogin);
    EXPECT_FALSE(login()->pnlLogins->isHidden());
    EXPECT_EQ(gridNames(), QStringList({QStringLiteral(" 1|") + kOwner}));
    EXPECT_EQ(login()->markerRow(), 1);
    EXPECT_EQ(login()->grdLogins->Row(), 1);
    // The stored password is "opal 7". The empty text, a capital O and another digit must all
    // fail, so case counts although blanks do not.
    for (const char* wrong : {"", "Opal7", "opal 8"}) {
        box.clear();
        login()->txtcheckPass->setText(QString::fromLatin1(wrong));
        login()->cmdUpdate_Click();
        EXPECT_EQ(box.codes(), QStringList({"Log3"})) << wrong;
        EXPECT_TRUE(box.last().text.endsWith(kOwner));
        EXPECT_EQ(login()->txtcheckPass->selectedText(), QString::fromLatin1(wrong)); // retype
        EXPECT_EQ(topName(), screens::frmLogin);
    }
    box.clear();
    // Without its blanks this is "opal7", just as the stored "opal 7" is, so the two match.
    login()->txtcheckPass->setText(QStringLiteral("  op al7 "));
    login()->cmdUpdate_Click();
    EXPECT_TRUE(box.calls.empty());
    EXPECT_EQ(topName(), screens::frmIntro);
    EXPECT_EQ(CurrentVaradazor, kOwner);
}

TEST_F(StartupTest, EnterPressesNewWhileTheListIsHiddenAndSelectOnceItShows) {
    ASSERT_TRUE(start());
    ASSERT_EQ(topName(), screens::frmLogin);
    EXPECT_TRUE(login()->pnlLogins->isHidden());
    // The default button follows the list: New while the list is hidden, Select once there is
    // somebody to select.
    EXPECT_EQ(login()->defaultButton(), login()->cmdAdd);
    login()->txtPassword->setText(QStringLiteral("opal"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // The key goes to the screen itself, which has to pass it on to its default button.
    QApplication::sendEvent(login(), &enter);
    EXPECT_TRUE(box.calls.empty());
    ASSERT_EQ(topName(), screens::frmIntro);
    EXPECT_EQ(CurrentVaradazor, kOwner);

    restart();
    ASSERT_EQ(topName(), screens::frmLogin);
    EXPECT_EQ(login()->defaultButton(), login()->cmdUpdate);
    login()->txtcheckPass->setText(QStringLiteral("opal"));
    QKeyEvent again(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(login(), &again);
    EXPECT_EQ(topName(), screens::frmIntro);
}

TEST_F(StartupTest, NewChecksTheNameAgainstTheListExactly) {
    addLogins({{"Kim", ""}});
    ASSERT_TRUE(start());
    // Blanks around the name are dropped before the check: "   " counts as empty and gives Log1,
    // and " Kim  " becomes "Kim", which is already listed and gives Log2.
    const struct {
        const char* name;
        const char* code;
    } cases[] = {{"", "Log1"}, {"   ", "Log1"}, {"Kim", "Log2"}, {" Kim  ", "Log2"}};
    for (const auto& c : cases) {
        box.clear();
        login()->txtName->setText(QString::fromLatin1(c.name));
        login()->cmdAdd_Click();
        EXPECT_EQ(box.codes(), QStringList({c.code})) << c.name;
        EXPECT_EQ(topName(), screens::frmLogin);
    }
    box.clear();
    // The comparison respects case, so "kim" is a new name beside "Kim", and it is stored without
    // its outer blanks.
    signIn("  kim ", "");
    EXPECT_EQ(CurrentVaradazor, QStringLiteral("kim"));
    restart();
    // Counted after a restart, which shows that the second name reached the database and not only
    // the grid.
    EXPECT_EQ(login()->loginCount(), 2);
}

TEST_F(StartupTest, SelectOnTheEmptyRowAndDoubleClickAct) {
    // Added in the reverse of the order in which the list must show them.
    addLogins({{"Bea", ""}, {"Al", "x"}});
    ASSERT_TRUE(start());
    EXPECT_EQ(gridNames(), QStringList({" 1|Al", " 2|Bea"}));
    // The header row shows the screen's icon and the column's title.
    EXPECT_TRUE(login()->grdLogins->hasCellPicture(0, 0));
    EXPECT_EQ(login()->grdLogins->TextMatrix(0, 1), QStringLiteral("Varadazor Name and Title"));
    EXPECT_GT(login()->grdLogins->horizontalHeader()->height(), 0);
    EXPECT_EQ(login()->grdLogins->Row(), 2);  // the last row written is current
    EXPECT_EQ(login()->grdLogins->Rows(), 4); // header, two logins, one empty row
    clickRow(1);
    EXPECT_EQ(login()->markerRow(), 1);
    // The marker is a picture in column 0. It has to leave the old row when it comes to the new
    // one.
    EXPECT_TRUE(login()->grdLogins->hasCellPicture(1, 0));
    EXPECT_FALSE(login()->grdLogins->hasCellPicture(2, 0));
    // The empty row acts as New.
    clickRow(3);
    login()->txtName->setText(QStringLiteral("Cy"));
    // Select is pressed, not New, yet the name just typed is signed in because the empty row is
    // current.
    login()->cmdUpdate_Click();
    EXPECT_EQ(CurrentVaradazor, QStringLiteral("Cy"));
    restart();
    // The list now reads Al, Bea, Cy, so Bea is still in row 2.
    clickRow(2);
    login()->grdLogins_DblClick(); // Bea has no password
    EXPECT_EQ(CurrentVaradazor, QStringLiteral("Bea"));
    // Enter on the list presses Select.
    restart();
    clickRow(1);
    login()->txtcheckPass->setText(QStringLiteral("x"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // The key is sent to the grid and not to the screen, so the grid must not swallow it.
    QApplication::sendEvent(login()->grdLogins, &enter);
    EXPECT_EQ(CurrentVaradazor, QStringLiteral("Al"));
    // Checked last, so it covers the time since the latest restart, which cleared the recorder.
    EXPECT_TRUE(box.calls.empty());
}

TEST_F(StartupTest, DeleteNeedsThatAppraisersPasswordAndRenumbersTheRows) {
    addLogins({{"Ann", "1"}, {"Bob", "2"}, {"Cy", "3"}});
    ASSERT_TRUE(start());
    clickRow(2);
    login()->txtcheckPass->setText(QStringLiteral("1")); // Ann's, not Bob's
    login()->cmdDelete_Click();
    EXPECT_EQ(box.codes(), QStringList({"Log3"}));
    // The password is checked before the question is put, so a wrong one never leads to it.
    EXPECT_TRUE(box.questions().isEmpty());
    EXPECT_EQ(login()->loginCount(), 3);

    box.clear();
    login()->txtcheckPass->setText(QStringLiteral("2"));
    // No keeps all three entries and leaves the password in its box, so the next press can go on
    // without typing it again.
    box.answerNo();
    login()->cmdDelete_Click();
    EXPECT_EQ(box.questions(), QStringList({"16"}));
    EXPECT_TRUE(box.last().text.endsWith(
        QStringLiteral("Do you want to delete entry 2: Bob from the list?")));
    EXPECT_EQ(login()->loginCount(), 3);

    box.answerYes();
    login()->cmdDelete_Click();
    // Cy moves up from row 3 and is numbered 2.
    EXPECT_EQ(gridNames(), QStringList({" 1|Ann", " 2|Cy"}));
    // The marker stays on row 2, which now belongs to Cy and no longer to Bob.
    EXPECT_EQ(login()->markerRow(), 2);
    EXPECT_FALSE(login()->grdLogins->hasCellPicture(1, 0));
    // Four rows again, as the header and two logins are followed by two rows and not one: the grid
    // is not shortened to fit here.
    EXPECT_EQ(login()->grdLogins->Rows(), 4);
    // Reads the table itself, so the deletion is proved in the database as well as on the screen.
    // The record set is shared and is closed again for the program's own use.
    SelectLoginList(QString());
    EXPECT_EQ(LoginList.recordCount(), 2);
    LoginList.close();

    // Emptying the list keeps the list mode; New still works from the empty row.
    for (const char* password : {"1", "3"}) {
        box.answerYes();
        // Row 1 both times: Ann goes first, then Cy has moved up into her row. The passwords are
        // given in that order.
        clickRow(1);
        login()->txtcheckPass->setText(QString::fromLatin1(password));
        login()->cmdDelete_Click();
    }
    EXPECT_EQ(login()->loginCount(), 0);
    // What remains is the header and the empty row.
    EXPECT_EQ(login()->grdLogins->Rows(), 2);
    EXPECT_FALSE(login()->pnlLogins->isHidden());
    login()->cmdDelete_Click(); // nothing left to delete: nothing asked
    box.clear();
    login()->txtName->clear();
    // The empty row is current, so Select acts as New and complains about the missing name, not
    // about a password.
    login()->cmdUpdate_Click();
    EXPECT_EQ(box.codes(), QStringList({"Log1"}));
}

TEST_F(StartupTest, AppraisersAreListedInAlphabeticalOrderAsAPersonReadsIt) {
    // Accented letters are written as UTF-8 bytes. The literal is split before "elik" because e is
    // a hexadecimal digit and would otherwise be read as part of the escape.
    addLogins({{"Zed", ""},
               {"\xc3\xa1vila", ""},
               {"baker", ""},
               {"Aaron", ""},
               {"\xc3\x87"
                "elik",
                ""}});
    ASSERT_TRUE(start());
    // Case and accents do not decide the order: á sorts with a, and Ç with c. By character code
    // "Zed" would come before "baker" and the accented names would stand last.
    EXPECT_EQ(gridNames(),
              QStringList({" 1|Aaron", QString::fromUtf8(" 2|\xc3\xa1vila"), " 3|baker",
                           QString::fromUtf8(" 4|\xc3\x87"
                                             "elik"),
                           " 5|Zed"}));
}

TEST_F(StartupTest, AWriteRefusedOnTheSignInScreenShowsItsMessageAndTheScreenStaysUsable) {
    addLogins({{"Ann", "1"}});
    ASSERT_TRUE(start());
    const QString data = programDir.file(QStringLiteral("DATA"));
    // The journal lies beside the database and a write has to create it. That is why a folder
    // without write permission refuses the write even though the database file itself is writable.
    const QString journal = programDir.file(QStringLiteral("DATA/pagewright.MDB-journal"));
    // The data folder read-only, the files in it writable.
    ASSERT_TRUE(QFile::setPermissions(data, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                                QFile::ExeGroup | QFile::ReadOther |
                                                QFile::ExeOther));
    // The superuser is not bound by the folder's permissions: then the database's journal
    // is made to lead nowhere, which refuses every write in the same way.
    if (QFileInfo(data).isWritable()) {
        // The link points into a folder that does not exist, so opening the journal fails for any
        // user.
        ASSERT_TRUE(
            QFile::link(programDir.file(QStringLiteral("no/such/folder/journal")), journal));
    }

    box.clear();
    login()->txtName->setText(QStringLiteral("Bo Newman"));
    login()->cmdAdd_Click(); // New
    EXPECT_EQ(box.codes(), QStringList({"DB33"}));
    EXPECT_EQ(topName(), screens::frmLogin);
    // The refused name must not appear in the list, or the screen would show an entry that the
    // database lacks.
    EXPECT_EQ(login()->loginCount(), 1);
    // The name stays in its box and is selected, ready to be tried again or typed over.
    EXPECT_EQ(login()->txtName->selectedText(), QStringLiteral("Bo Newman"));

    box.clear();
    clickRow(1);
    login()->txtcheckPass->setText(QStringLiteral("1"));
    // The password is right and the question is answered with Yes, so only the refused write can
    // keep the entry.
    box.answerYes();
    login()->cmdDelete_Click();
    EXPECT_EQ(box.questions(), QStringList({"16"}));
    EXPECT_EQ(box.codes(), QStringList({"", "DB33"})); // the question, then the message
    EXPECT_EQ(login()->loginCount(), 1);
    EXPECT_EQ(topName(), screens::frmLogin);

    // Once the folder can be written again, the same screen goes on.
    QFile::remove(journal);
    // Gives the owner the write permission back, which New needs here and the removal of the
    // temporary folder needs later.
    QFile::setPermissions(data, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                    QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                    QFile::ExeOther);
    box.clear();
    // Pressed without typing anything: "Bo Newman" is still in the box from the refused attempt.
    login()->cmdAdd_Click();
    EXPECT_TRUE(box.calls.empty());
    EXPECT_EQ(topName(), screens::frmIntro);
    EXPECT_EQ(CurrentVaradazor, QStringLiteral("Bo Newman"));
}

TEST_F(StartupTest, AppraisePreparesEverythingAndOpensTheAppraisalMenu) {
    // A stone name changed with the setup program reaches the catalogue.
    {
        auto db = platform::dao::DBEngine().openDatabase(ParameterDbPath);
        // The record with Parameter_Id 0 is the one that GetGemName(0) shows further down.
        auto rs = db.openRecordset(QStringLiteral("8Stones"), QStringLiteral("Parameter_Id = 0"));
        ASSERT_FALSE(rs.eof());
        // A field can be set only between edit() and update(), and only update() writes the
        // record.
        rs.edit();
        rs.setValue("Txt_Value", QStringLiteral("Moonstone"));
        rs.update();
        rs.close();
        // Closed before the program starts, which opens the same file for itself.
        platform::dao::DBEngine().closeDatabase(db);
    }
    // The first value must come back as DecimalSeparator and the third as CurrencySymbol.
    locale.values = {QStringLiteral(","), QStringLiteral("."), QStringLiteral("EUR")};
    // The weight factors and the stone names are emptied, so the values found later must come from
    // this preparation and not from an earlier test.
    ColoredWeightFactors.fill(0);
    StoneNames.clear();
    ASSERT_TRUE(start());
    signIn("Ann", "");
    intro()->cmdVaradazo_Click();

    EXPECT_TRUE(box.calls.empty());
    EXPECT_EQ(DecimalSeparator, QStringLiteral(","));
    EXPECT_EQ(CurrencySymbol, QStringLiteral("EUR"));
    // Any value but zero will do: the test proves that the factors were loaded, not what they are.
    EXPECT_NE(ColoredWeightFactors[0], 0.0f);
    EXPECT_GT(StoneNames.size(), 1);
    EXPECT_EQ(GetGemName(0), QStringLiteral("Moonstone"));
    // Both lists must agree index by index, since a stone is referred to by its number.
    EXPECT_EQ(GetGemName(1), StoneNames.value(1));
    // The parameter database is open only while it is read; from here on the appraisal database is
    // the open one.
    EXPECT_FALSE(ParameterDatabase.isOpen());
    EXPECT_EQ(DatabaseSelector, 0);
    EXPECT_TRUE(AppraisalDatabase.isOpen());
    // An ASSERT, because the lines below index the stack and rely on two screens being there.
    ASSERT_EQ(FormStackTop, 1);
    EXPECT_EQ(topName(), screens::frmMain);
    EXPECT_EQ(CurrentForm()->windowTitle(), QStringLiteral("QUILLON - Appraisal"));
    // The introduction's entry keeps 1 while the appraisal menu is open. Under the About and
    // database screens it stays 0.
    EXPECT_EQ(FormStackEntries[0].ReturnCode, 1);
    EXPECT_TRUE(FormStack[0]->isHidden());

    // Finish on the appraisal menu: the database is closed and the introduction shown.
    CloseCurrentForm();
    // Closing the menu must run the introduction's return step, which closes the database that the
    // appraisal opened.
    EXPECT_FALSE(AppraisalDatabase.isOpen());
    EXPECT_EQ(FormStackTop, 0);
    EXPECT_EQ(topName(), screens::frmIntro);
    EXPECT_TRUE(intro()->isVisible());
}

TEST_F(StartupTest, TooLittleFreeSpaceWarnsAndTheAppraisalGoesOn) {
    // Must be set before the appraisal is chosen, since the free space is asked for then.
    disk.available = 999999;
    ASSERT_TRUE(start());
    signIn("Ann", "");
    intro()->cmdVaradazo_Click();
    // Only a warning: the appraisal menu must open all the same.
    EXPECT_EQ(box.codes(), QStringList({"Spc1"}));
    EXPECT_FALSE(disk.asked.isEmpty());
    EXPECT_EQ(topName(), screens::frmMain);
}

// A full or unwritable program folder is no second copy: the start names the cause and the folder.
TEST_F(StartupTest, AProgramFolderThatCannotTakeTheLockNamesTheCause) {
    // start() is handed over as a callback, so that the shared check decides when the program is
    // started.
    test::ExpectStartNamesTheUnwritableFolder(
        programDir.path(), [this] { return start(); }, box);
}

TEST_F(StartupTest, TheStartUpChecksEndTheProgramBeforeTheLogin) {
    // The test takes the lock itself, as a copy already running on this folder would.
    ASSERT_TRUE(platform::acquireSingleInstanceLock(programDir.path(), QStringLiteral("quillon")));
    EXPECT_FALSE(start());
    EXPECT_EQ(box.codes(), QStringList({"Err1"}));
    // -1 means that no screen was opened at all, so the program stopped before the login.
    EXPECT_EQ(FormStackTop, -1);
    // Ends this run before the second one, which is to fail for another reason.
    end();

    box.clear();
    // Version 6.0 instead of the 5.0 that passes in the other tests. The start must stop with
    // Err2, again before any screen opens.
    settings("[FileId]\r\nVersion=6.0\r\n");
    EXPECT_FALSE(start());
    EXPECT_EQ(box.codes(), QStringList({"Err2"}));
    EXPECT_EQ(FormStackTop, -1);
}

// A relative data folder in the settings lies under the program folder: started from another
// folder that has a DATA folder of its own, the program opens its own databases, not those.
TEST_F(StartupTest, ARelativeDataFolderIsReadAgainstTheProgramFolder) {
    TempFolder elsewhere;
    QDir().mkpath(elsewhere.file(QStringLiteral("DATA")));
    for (const char* db : {"pagewright.MDB", "DUDIVERU.MDB"})
        QFile::copy(templateFolder() + QLatin1Char('/') + QLatin1String(db),
                    elsewhere.file(QStringLiteral("DATA/") + QLatin1String(db)));
    // addLogins writes to whatever database this path names. It is pointed at the other folder for
    // one call and then back, so each database gets a different name and the list shows which one
    // was opened.
    ParameterDbPath = elsewhere.file(QStringLiteral("DATA/pagewright.MDB"));
    addLogins({{"Someone Elsewhere", ""}});
    ParameterDbPath = programDir.file(QStringLiteral("DATA/pagewright.MDB"));
    addLogins({{"Ann Owner, G.G.", ""}});

    const QString startedFrom = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    // Puts the current folder back even if an ASSERT leaves the test early. It is declared after
    // elsewhere and so is destroyed before it, which means the process has left that folder by the
    // time it is removed.
    struct Back {
        QString folder;
        ~Back() { QDir::setCurrent(folder); }
    } back{startedFrom};
    // Four spellings of the same folder: plain, with a closing slash, with a dot and a backslash,
    // and by way of another folder. All must give the same clean path.
    for (const char* path : {"DATA", "DATA/", ".\\DATA", "BMPS/../DATA"}) {
        // Adds the spelling to each failure message, including those from inside restart().
        SCOPED_TRACE(path);
        settings("[FileId]\r\nVersion=5.0\r\nDB_Path=" + QByteArray(path) + "\r\n");
        // Serves as the first start as well: on the first pass its end() comes before anything has
        // been started.
        restart();
        EXPECT_EQ(DatabasePath, programDir.file(QStringLiteral("DATA/DUDIVERU.MDB")));
        // The appraisal path must follow the database path, or the two could name different
        // folders.
        EXPECT_EQ(AppraisalDbPath, DatabasePath);
        EXPECT_EQ(ParameterDbPath, programDir.file(QStringLiteral("DATA/pagewright.MDB")));
        ASSERT_EQ(topName(), screens::frmLogin);
        EXPECT_EQ(gridNames(), QStringList({QStringLiteral(" 1|Ann Owner, G.G.")}));
    }
    // A folder beside the program folder, named relative to it.
    const QString beside = QFileInfo(programDir.path()).fileName() + QStringLiteral("-beside");
    // With a program folder /tmp/ab, for example, the setting is ../ab-beside and the expected
    // path is /tmp/ab-beside/DUDIVERU.MDB.
    settings("[FileId]\r\nVersion=5.0\r\nDB_Path=../" + beside.toUtf8() + "\r\n");
    // Only the paths are worked out here. The folder beside does not exist, so a full start would
    // find no databases in it.
    SetDatabasePaths();
    EXPECT_EQ(DatabasePath, QFileInfo(programDir.path()).path() + QLatin1Char('/') + beside +
                                QStringLiteral("/DUDIVERU.MDB"));
    // An absolute folder stays as it is.
    settings("[FileId]\r\nVersion=5.0\r\nDB_Path=" +
             elsewhere.file(QStringLiteral("DATA")).toUtf8() + "\r\n");
    restart();
    EXPECT_EQ(DatabasePath, elsewhere.file(QStringLiteral("DATA/DUDIVERU.MDB")));
    // The other folder's appraiser is listed now, which proves that its database is the one in
    // use.
    EXPECT_EQ(gridNames(), QStringList({QStringLiteral(" 1|Someone Elsewhere")}));
}

TEST_F(StartupTest, LeavingRemovesTheTemporaryPicturesAndKeepsTheChartOutlines) {
    // The same kind of name is treated differently by place: numbered bitmaps go from the program
    // folder but stay in BMPS. "BMPS/clients.bmp" is kept although it is close to "client.jpg", so
    // a loose match on the beginning of a name would fail.
    const QStringList gone = {
        "BMPS/client.jpg", "BMPS/jewelry1.png", "BMPS/jewelry2.bmp", "BMPS/scan01.bmp", "1.bmp",
        "12.bmp"};
    const QStringList kept = {"BMPS/00.bmp", "BMPS/171.bmp", "BMPS/logo.jpg", "BMPS/clients.bmp",
                              "picture.bmp"};
    // Both ways out must clean up: Cancel on the login screen and Exit on the menu.
    for (bool fromLogin : {true, false}) {
        // Written again on each pass, as the pass before has removed some of them.
        for (const QString& f : gone + kept)
            programDir.write(f, "x");
        ASSERT_TRUE(start());
        if (fromLogin) {
            login()->cmdCancel_Click();
        } else {
            // Ann can be added as new because the first pass left by Cancel and stored nobody.
            signIn("Ann", "");
            intro()->cmdExit_Click();
        }
        // Leaving asks nothing, whichever way is taken.
        EXPECT_TRUE(box.questions().isEmpty());
        EXPECT_EQ(FormStackTop, -1);
        EXPECT_FALSE(ParameterDatabase.isOpen());
        for (const QString& f : gone)
            EXPECT_FALSE(QFile::exists(programDir.file(f))) << f.toStdString();
        for (const QString& f : kept)
            EXPECT_TRUE(QFile::exists(programDir.file(f))) << f.toStdString();
        // Lets this run go, so that the second pass can start the program on the same folder.
        end();
    }
}

TEST_F(StartupTest, TheMenuOpensAboutAndDatabaseOverItself) {
    ASSERT_TRUE(start());
    signIn("Ann", "");
    // Kept for the whole test: the other screens open over the menu, which stays the same object
    // beneath them.
    frmIntro* menu = intro();
    // Enter presses the focused menu button.
    frmMDIMain::instance()->activateWindow();
    menu->cmdAbout->setFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Sent to the button that has the focus and not to the screen, so the button itself has to
    // treat Enter as a click.
    QApplication::sendEvent(menu->cmdAbout, &enter);
    EXPECT_EQ(topName(), screens::frmAbout);
    CloseCurrentForm();
    const std::pair<QToolButton*, QString> buttons[] = {{menu->cmdAbout, screens::frmAbout},
                                                        {menu->cmdDB, screens::frmDB}};
    for (const auto& [button, screen] : buttons) {
        ASSERT_TRUE(button->isEnabled());
        button->click();
        EXPECT_EQ(topName(), screen);
        // Stays 0 for these two screens, unlike the appraisal, which sets it to 1.
        EXPECT_EQ(FormStackEntries[0].ReturnCode, 0);
        CloseCurrentForm();
        EXPECT_EQ(topName(), screens::frmIntro);
        // The old pointer is used on purpose: the menu has to be shown again, not built anew.
        EXPECT_TRUE(menu->isVisible());
    }

    // A name that is no screen of the program at all ends it.
    EXPECT_THROW(PushForm(standins::frmNothing), ProcessExited);
    // PushForm had already raised the index when it threw, so it is set back by hand and the
    // clean-up finds only the introduction.
    --FormStackTop; // the process would have ended here
    EXPECT_EQ(box.last().text, QStringLiteral("Error Form Loop"));
}

} // namespace
