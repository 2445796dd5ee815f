// The appraisal menu with its Client step (client search and client record) on a fresh
// appraisal database; the screens of the other steps are stand-ins that the tests close.
#include "common/frmIconDial.h"
#include "common/frmMDIMain.h"
#include "common/modDispatch.h"
#include "core/modIniErr.h"
#include "core/records.h"
#include "data/Clients.h"
#include "data/Jewelry.h"
#include "data/modDB.h"
#include "platform/widgets/FlexGrid.h"
#include "quillon/frmClient.h"
#include "quillon/frmClients.h"
#include "quillon/frmIntro.h"
#include "quillon/frmMain.h"
#include "quillon/modReturn.h"
#include "tests/quillon/ScreenFixture.h"
#include "tests/support/FakeServices.h"
#include "common/ScreenNames.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <sqlite3.h>

using namespace test;
using namespace quillon;

namespace {

const QString kMain = screens::frmMain;

// Builds the empty database on the first call and returns the same path after that; each test
// copies the file instead of creating the tables again. The folder is declared before the path
// because the path's initializer uses it, and being static it outlives the tests that copy from
// it.
QString templateDatabase() {
    static TempFolder folder;
    static const QString path = [] {
        const QString p = folder.file(QStringLiteral("DUDIVERU.MDB"));
        data::CreateAppraisalDatabase(p, 5);
        return p;
    }();
    return path;
}

// Fixture for the menu and the client screens, each test on its own copy of the template database.
// Handlers are called directly and messages are collected in `box`, where answers are queued
// before the click that asks. Tests check three places: the screen on top, the global records and
// flags, and the rows in the database.
class MenuTest : public test::QuillonScreenTest {
protected:
    MenuTest() {
        QDir().mkpath(programDir.file(QStringLiteral("BMPS")));
        QDir().mkpath(programDir.file(QStringLiteral("DATA")));
        dbPath = programDir.file(QStringLiteral("DATA/DUDIVERU.MDB"));
        // QFile::copy creates no folders, so DATA has to exist by now.
        QFile::copy(templateDatabase(), dbPath);
        DatabaseSelector = 0;
        OpenAppraisalDatabase(dbPath);
        // These globals outlive a test. Without the reset, a client, a selection or an unsaved
        // item from the test before would change which steps the menu enables and what it asks.
        CurrentClient = Client_Rec{};
        SelectedItemCount = 0;
        ItemModified = StepModified = kFalse;
        RegisterQuillonForms();
        // Blank forms take the place of the screens that are not under test. They have to be
        // registered, since the menu keeps a step disabled when the screen it needs is missing.
        for (const char* name :
             {screens::frmJewelrys, screens::frmCertype, screens::frmDetails, screens::frmPrint})
            RegisterForm(QString::fromLatin1(name), [] { return new platform::Form; });
        new frmMDIMain;
        frmMDIMain::instance()->show();
        // The intro lies below the menu, and it is where Finish must lead back to.
        GoToForm(screens::frmIntro);
        CallForm(kMain, 1);
    }
    // The forms go first, then their main window, then the recordset and the database it reads
    // from.
    ~MenuTest() override {
        UnloadAllForms();
        delete frmMDIMain::instance();
        CloseRecordset(JewelryList);
        CloseAppraisalDatabase();
        QCoreApplication::processEvents();
    }

    // Returns the id that AddClientRecord left in the record. The client added last stays the
    // current one.
    static int32_t addClient(const char* last, const char* first, const char* phone = "") {
        CurrentClient = Client_Rec{};
        CurrentClient.txtLast = QString::fromUtf8(last);
        CurrentClient.txtFirst = QString::fromUtf8(first);
        CurrentClient.txtTelephone = QString::fromUtf8(phone);
        AddClientRecord();
        return CurrentClient.numClient_Id;
    }
    // Changes only the id in CurrentClient, so after this call its names may belong to another
    // client. The item record is reset before the description is set, which would otherwise be
    // wiped.
    static void addItem(int32_t clientId, const char* description) {
        CurrentClient.numClient_Id = clientId;
        ResetJewelryRecord();
        CurrentJewelry.txtDesc = QString::fromUtf8(description);
        SaveNewJewelryItem();
    }
    // Without criteria the whole table is counted.
    static int rows(const char* table, const QString& criteria = {}) {
        return AppraisalDatabase.countRows(QString::fromLatin1(table), criteria);
    }
    // A real image, since the client screen has to load it. QImage::save picks the format from the
    // file name's extension.
    QString photo(const char* name) const {
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString path = programDir.file(QString::fromLatin1(name));
        image.save(path);
        return path;
    }

    // Makes the database refuse every new client row, as a file that refuses a write does,
    // through a connection of its own.
    void refuseNewClients(bool refuse) const {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(dbPath.toUtf8().constData(), &db), SQLITE_OK);
        // The trigger is stored in the database file, so it also binds the program's own
        // connection. It stops inserts into the client table only, and it stays until this is
        // called again with false.
        const char* sql = refuse ? "CREATE TRIGGER refuse BEFORE INSERT ON \"1Clients\" "
                                   "BEGIN SELECT RAISE(ABORT, 'refused'); END"
                                 : "DROP TRIGGER refuse";
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }

    // Looked up by name, so the menu is found even while a step's screen covers it. search() and
    // record() look at the current form instead and give null when it is of another type.
    frmMain* menu() const { return qobject_cast<frmMain*>(FindLoadedForm(kMain)); }
    frmClients* search() const { return qobject_cast<frmClients*>(CurrentForm()); }
    frmClient* record() const { return qobject_cast<frmClient*>(CurrentForm()); }

    // The Client step up to the search screen.
    void clientStep() {
        menu()->cmdClient_Click();
        ASSERT_EQ(topName(), screens::frmClients);
    }
    // Sets all three fields each time, so a field left out is blanked and no text of an earlier
    // search narrows this one.
    void find(const char* last, const char* first = "", const char* phone = "") {
        search()->txtLast->setText(QString::fromUtf8(last));
        search()->txtFirst->setText(QString::fromUtf8(first));
        search()->txtTelephone->setText(QString::fromUtf8(phone));
        search()->cmdFind_Click();
    }
    // Row 0 is the header, so clients start at row 1. A row reads as number, last and first name,
    // for example "1|smith|anna".
    QStringList listed() const {
        QStringList out;
        for (int r = 1; r <= search()->listedCount(); ++r)
            out << search()->grdClients->TextMatrix(r, 0) + QLatin1Char('|') +
                       search()->grdClients->TextMatrix(r, 1) + QLatin1Char('|') +
                       search()->grdClients->TextMatrix(r, 2);
        return out;
    }
    // Setting the row does not click it, so the click handler is called as well, before Select
    // opens the record.
    void selectRow(int row) {
        search()->grdClients->setRow(row);
        search()->grdClients_Click();
        search()->cmdUpdate_Click();
        ASSERT_EQ(topName(), screens::frmClient);
    }
    // A new client through the whole Client step; the menu's messages are in `box`.
    void newClient(const char* last, const char* first) {
        // Starts and ends on the menu. A failed ASSERT leaves only this helper, not the test that
        // called it.
        clientStep();
        search()->cmdAdd_Click();
        ASSERT_EQ(topName(), screens::frmClient);
        record()->txtLast->setText(QString::fromUtf8(last));
        record()->txtFirst->setText(QString::fromUtf8(first));
        record()->cmdOk_Click();
        ASSERT_EQ(topName(), kMain);
    }
    // A step screen stand-in ends; `changed` says whether it stored a change.
    void closeStep(bool ok, bool changed) {
        // The flag has to be set before the form closes, because the menu looks at it when the
        // step ends.
        StepModified = toFlag(changed);
        if (ok)
            CloseFormOk();
        else
            CloseFormCancel();
        ASSERT_EQ(topName(), kMain);
    }
    // A step is a button and a label that must be enabled together; a mismatch is reported here,
    // whatever the caller expects.
    bool enabled(QToolButton* b, QLabel* l) const {
        EXPECT_EQ(b->isEnabled(), l->isEnabled());
        return b->isEnabled();
    }

    // Also used by refuseNewClients, which opens the same file a second time.
    QString dbPath;
};

TEST_F(MenuTest, OpensWithClientAndFinishOnlyAndThePointerBesideClient) {
    frmMain* m = menu();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->windowTitle(), QStringLiteral("QUILLON - Appraisal"));
    EXPECT_TRUE(enabled(m->cmdClient, m->lblClient));
    EXPECT_FALSE(enabled(m->cmdJewelry, m->lblJewelry));
    EXPECT_FALSE(enabled(m->cmdDetails, m->lblDetails));
    EXPECT_FALSE(enabled(m->cmdCertificate, m->lblCertificate));
    EXPECT_TRUE(m->cmdNext->isEnabled());
    EXPECT_EQ(m->pointerStep(), StepClient);
    EXPECT_EQ(m->cmdCertificate->text(), QStringLiteral("&Print"));
}

TEST_F(MenuTest, TheSearchIsLaidOutWholeBeforeItIsFirstShownOnEveryClientStep) {
    // The second round opens the search again after a Cancel, so a layout that is right only the
    // first time would fail.
    for (int step = 0; step < 2; ++step) {
        clientStep();
        frmClients* screen = search();
        // The list panel stays hidden until a search finds something, so the room is measured
        // without it.
        ASSERT_TRUE(screen->pnlClients->isHidden());
        // The commands sit right under the search area, and the screen holds them whole.
        const QRect cancel(screen->cmdCancel->mapTo(screen, QPoint(0, 0)),
                           screen->cmdCancel->size());
        EXPECT_TRUE(screen->rect().contains(cancel)) << step;
        const QRect searchArea = screen->fraSpace->geometry();
        EXPECT_TRUE(screen->rect().contains(searchArea)) << step;
        // Its window holds the whole screen inside its own frame.
        EXPECT_TRUE(screen->frame()->rect().contains(
            QRect(screen->mapTo(screen->frame(), QPoint(0, 0)), screen->size())));
        screen->cmdCancel_Click();
        ASSERT_EQ(topName(), kMain);
    }
}

TEST_F(MenuTest, SearchFindsPrefixesInNameOrderWithTypedTextAsData) {
    // Chosen to tell the rules apart: Smith twice in different case, Smythe with the same
    // beginning, Osmith with "sm" further in, and names holding a quote and a percent sign.
    addClient("Smith", "John", "555-0100");
    addClient("smith", "anna", "555-0199");
    addClient("Smythe", "Al", "777");
    addClient("O'Brien", "Pat", "555-0100");
    addClient("Osmith", "Eve");
    addClient("50% Off", "Shop");
    clientStep();
    EXPECT_TRUE(search()->pnlClients->isHidden());

    // Leading blanks are dropped and case is ignored, so "sm" finds both Smiths and Smythe. Osmith
    // is left out because the text must stand at the start. Equal last names are ordered by first
    // name, again without case: anna before John.
    find("  sm");
    EXPECT_TRUE(box.calls.empty());
    EXPECT_EQ(listed(), QStringList({"1|smith|anna", "2|Smith|John", "3|Smythe|Al"}));
    EXPECT_FALSE(search()->pnlClients->isHidden());
    EXPECT_EQ(search()->markerRow(), 3); // the last row is current and marked
    EXPECT_EQ(search()->grdClients->Row(), 3);
    EXPECT_TRUE(search()->grdClients->hasCellPicture(3, 0));
    EXPECT_EQ(search()->grdClients->Rows(), 5); // header, three clients, one empty row

    // What is typed is data, apart from the star, which stands for any text: "*mit" finds Osmith
    // and both Smiths. A quote does not end the text, "50%" finds the name that has the sign, and
    // "%mith", "_mith" and "[" find nothing because they have no special meaning. Filled fields
    // must all match: "smith" with phone "555-01" gives two clients, and phone "555-0100" alone
    // gives O'Brien and John Smith.
    const struct {
        const char* last;
        const char* first;
        const char* phone;
        QStringList found; // empty: "DB3"
    } cases[] = {
        {"O'Brien", "", "", {"1|O'Brien|Pat"}},
        {"smith", "", "555-01", {"1|smith|anna", "2|Smith|John"}},
        {"", "", "555-0100", {"1|O'Brien|Pat", "2|Smith|John"}},
        {"*mit", "", "", {"1|Osmith|Eve", "2|smith|anna", "3|Smith|John"}},
        {"50%", "", "", {"1|50% Off|Shop"}},
        {"%mith", "", "", {}},
        {"_mith", "", "", {}},
        {"Smith' OR 'a' = 'a", "", "", {}},
        {"smith ", "", "", {}}, // trailing blanks are part of the text
        {"[", "", "", {}},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so the codes checked below come from this search alone.
        box.clear();
        find(c.last, c.first, c.phone);
        EXPECT_EQ(listed(), c.found) << c.last;
        EXPECT_EQ(box.codes(), c.found.isEmpty() ? QStringList({"DB3"}) : QStringList()) << c.last;
        // The panel hides after a search without a hit and comes back with the next hit.
        EXPECT_EQ(search()->pnlClients->isHidden(), c.found.isEmpty()) << c.last;
    }

    box.clear();
    // No criteria at all lists all six clients added above.
    find("", "", "");
    EXPECT_EQ(search()->listedCount(), 6);
    box.clear();
    // A double quote is refused, and the message ends with the name of the field. Had the search
    // run, the list would no longer hold the six rows of the one before.
    find("Sm", "", "55\"5");
    EXPECT_EQ(box.codes(), QStringList({"Quo1"}));
    EXPECT_TRUE(box.last().text.endsWith(QStringLiteral("Telephone")));
    EXPECT_EQ(search()->listedCount(), 6); // no search ran
}

TEST_F(MenuTest, AnEmptyDatabaseSaysSoAndTheCriteriaAreQuotedData) {
    clientStep();
    find("");
    // With no clients stored the message is "DB17", not the "DB3" of a search that finds nothing
    // among stored clients.
    EXPECT_EQ(box.codes(), QStringList({"DB17"}));
    // Each filled field gives one condition: the leading blank goes, the single quote is doubled,
    // a star is added for the prefix match, and AND joins the parts. The empty first name gives no
    // condition, and if all fields are blank the criteria are empty.
    EXPECT_EQ(ClientSearchCriteria(QStringLiteral(" O'B"), QString(), QStringLiteral("55")),
              QStringLiteral("txtLast LIKE 'O''B*' AND txtTelephone LIKE '55*'"));
    EXPECT_EQ(ClientSearchCriteria(QStringLiteral("  "), QString(), QString()), QString());
}

TEST_F(MenuTest, NewClientIsAddedAndUnlocksTheJewelryStep) {
    newClient("Wong", "Li");
    EXPECT_EQ(box.codes(), QStringList({"DB4"}));
    EXPECT_GT(CurrentClient.numClient_Id, 0);
    EXPECT_EQ(rows("1Clients", ClientKeyCriteria()), 1);
    EXPECT_TRUE(enabled(menu()->cmdJewelry, menu()->lblJewelry));
    // Details needs an item, and a new client has none yet.
    EXPECT_FALSE(menu()->cmdDetails->isEnabled());
    EXPECT_EQ(menu()->pointerStep(), StepJewelry);
    EXPECT_TRUE(menu()->isVisible());
}

TEST_F(MenuTest, EditingAStoredClientUpdatesItAndAnUnchangedOneWritesNothing) {
    const int32_t id = addClient("Ruiz", "Ana");
    clientStep();
    find("ruiz");
    selectRow(1);
    // Label 1 belongs to a stored client, label 0 to a new one. isVisibleTo asks about the label
    // within its screen, whether or not the screen itself is shown.
    EXPECT_TRUE(record()->lblProcess_Mode[1]->isVisibleTo(record()));
    EXPECT_FALSE(record()->lblProcess_Mode[0]->isVisibleTo(record()));
    record()->txtCity->setText(QStringLiteral("  Lima "));
    record()->cmdOk_Click();
    EXPECT_EQ(box.codes(), QStringList({"DB1"}));
    EXPECT_EQ(CurrentClient.numClient_Id, id);
    // Read back from the table, not from the record in memory, to show that the trimmed text was
    // really stored.
    auto rs = AppraisalDatabase.openRecordset(QStringLiteral("1Clients"), ClientKeyCriteria());
    EXPECT_EQ(rs.value("txtCity").toString(), QStringLiteral("Lima"));
    rs.close();
    EXPECT_EQ(menu()->pointerStep(), StepJewelry);

    // Unchanged: no write, no box, Jewelry enabled all the same.
    box.clear();
    // The clock moves on five days, so a write would stamp the row with the new date. Finding
    // another date in txtU_Date below proves that nothing was written.
    clock.date = clock.date.addDays(5);
    clientStep();
    find("Ruiz");
    selectRow(1);
    record()->txtFirst->setText(QStringLiteral("Ana  ")); // trailing blanks are no change
    record()->cmdOk_Click();
    EXPECT_TRUE(box.calls.empty());
    EXPECT_FALSE(StepModified);
    EXPECT_TRUE(menu()->cmdJewelry->isEnabled());
    rs = AppraisalDatabase.openRecordset(QStringLiteral("1Clients"), ClientKeyCriteria());
    EXPECT_NE(rs.value("txtU_Date").toString(), clock.date.toString(Qt::ISODate));
    rs.close();
}

// Follows one entry through a refused save, a retry and a fresh start. The typed data must survive
// the failure but not the success.
TEST_F(MenuTest, AFailedSaveRollsBackGivesBackTheIdAndKeepsWhatWasTyped) {
    const QString picture = photo("kept.png");
    clientStep();
    search()->cmdAdd_Click();
    record()->txtLast->setText(QStringLiteral("Kahn"));
    record()->chkPicture->setChecked(true);
    record()->setPicturePath(picture);
    refuseNewClients(true); // the database refuses the client when it is written
    record()->cmdOk_Click();
    // The trigger is removed before the checks, so that the retry further down can succeed.
    refuseNewClients(false);
    EXPECT_EQ(box.codes(), QStringList({"DB23"}));
    // The id is back at -1, the mark of a client that is not stored, so the retry adds a row and
    // does not try to update one that never existed.
    EXPECT_EQ(CurrentClient.numClient_Id, -1);
    EXPECT_EQ(rows("1Clients"), 0);
    // No transaction may stay open after the rollback, or later saves would run inside it.
    EXPECT_EQ(platform::dao::DBEngine().transactionLevel(), 0);
    EXPECT_FALSE(menu()->cmdJewelry->isEnabled());
    EXPECT_EQ(menu()->pointerStep(), StepClient);

    // The next Client step offers what was typed; the retry saves once.
    box.clear();
    clientStep();
    search()->cmdAdd_Click();
    EXPECT_EQ(record()->txtLast->text(), QStringLiteral("Kahn"));
    EXPECT_TRUE(record()->chkPicture->isChecked());
    record()->cmdOk_Click();
    EXPECT_EQ(box.codes(), QStringList({"DB4"}));
    EXPECT_EQ(rows("1Clients"), 1);
    EXPECT_TRUE(menu()->cmdJewelry->isEnabled());

    // A later Client step starts empty again.
    clientStep();
    // After the successful save the entry is no longer offered, and Add opens a blank record.
    search()->cmdAdd_Click();
    EXPECT_TRUE(record()->txtLast->text().isEmpty());
}

TEST_F(MenuTest, DeletingAClientRemovesItsItemsAndRenumbersTheList) {
    // All three share a last name, so the first names decide the order: Bo, Cy, Dee. Two of them
    // own items, which shows whose items go.
    const int32_t gone = addClient("Berg", "Bo");
    addItem(gone, "Ring");
    addItem(gone, "Brooch");
    const int32_t kept = addClient("Berg", "Cy");
    addItem(kept, "Watch");
    addClient("Berg", "Dee");
    clientStep();
    find("berg");
    ASSERT_EQ(search()->listedCount(), 3);

    // The search leaves the last row, 3, current, so the row to delete has to be chosen first.
    search()->grdClients->setRow(1);
    search()->grdClients_Click();
    box.answerNo();
    search()->cmdDelete_Click();
    EXPECT_EQ(box.questions(), QStringList({"16"}));
    // The question names the row number and the client, which must be those of the chosen row.
    EXPECT_TRUE(box.last().text.endsWith(
        QStringLiteral("Do you want to delete entry 1: Bo Berg from the list?")));
    EXPECT_EQ(rows("1Clients"), 3);

    box.answerYes();
    search()->cmdDelete_Click();
    EXPECT_EQ(rows("1Clients"), 2);
    // The items of the deleted client go with it, while the other client's item stays.
    EXPECT_EQ(rows("2Jewelry", QStringLiteral("numClient_ID = %1").arg(gone)), 0);
    EXPECT_EQ(rows("2Jewelry", QStringLiteral("numClient_ID = %1").arg(kept)), 1);
    EXPECT_EQ(listed(), QStringList({"1|Berg|Cy", "2|Berg|Dee"}));
    // After the delete the last of the two rows is current and marked, and row 1 must have lost
    // its picture.
    EXPECT_EQ(search()->markerRow(), 2);
    EXPECT_FALSE(search()->grdClients->hasCellPicture(1, 0));

    // The list moves up after each delete, so row 1 is the next client both times.
    for (int i = 0; i < 2; ++i) {
        box.answerYes();
        search()->grdClients->setRow(1);
        search()->cmdDelete_Click();
    }
    EXPECT_EQ(search()->listedCount(), 0);
    EXPECT_TRUE(search()->pnlClients->isHidden());
    box.clear();
    search()->cmdDelete_Click(); // nothing left: nothing asked
    EXPECT_TRUE(box.calls.empty());
}

TEST_F(MenuTest, ItemStepsSaveTheWholeItemAndUnlockTheNextSteps) {
    newClient("Ito", "Ken");
    box.clear();
    menu()->cmdJewelry_Click();
    EXPECT_EQ(topName(), screens::frmCertype); // no stored item yet
    // EditMode 0 stands for a new item; it is 1 further down, when the step opens the list of
    // stored items.
    EXPECT_EQ(EditMode, 0);
    // The blank form has no fields, so the test writes into the item record as the real screen
    // would.
    CurrentJewelry.txtDesc = QStringLiteral("Pendant");
    closeStep(true, true);
    EXPECT_EQ(box.codes(), QStringList({"DB2"}));
    const int32_t firstId = CurrentJewelry.numJewelry_Id;
    EXPECT_GE(firstId, 0);
    EXPECT_FALSE(ItemModified);
    EXPECT_TRUE(menu()->cmdDetails->isEnabled());
    EXPECT_TRUE(menu()->cmdCertificate->isEnabled()); // the item is stored
    EXPECT_EQ(menu()->pointerStep(), StepDetails);

    box.clear();
    menu()->cmdDetails_Click();
    EXPECT_EQ(topName(), screens::frmDetails);
    closeStep(true, true);
    EXPECT_EQ(box.codes(), QStringList({"DB2"}));
    // Saving a changed item stores it under a new id and removes the old row, hence the one row
    // counted below. An id kept from before a save is no longer valid afterwards.
    EXPECT_NE(CurrentJewelry.numJewelry_Id, firstId);
    EXPECT_EQ(rows("2Jewelry", ClientKeyCriteria()), 1);
    EXPECT_EQ(menu()->pointerStep(), StepPrint);

    // A cancelled step changes nothing.
    box.clear();
    // The change flag is set on purpose: after a Cancel the menu must ignore it and save nothing.
    menu()->cmdDetails_Click();
    closeStep(false, true);
    EXPECT_TRUE(box.calls.empty());
    EXPECT_EQ(menu()->pointerStep(), StepPrint);

    // With a stored item the Jewelry step opens the list; nothing changed, nothing written.
    menu()->cmdJewelry_Click();
    EXPECT_EQ(topName(), screens::frmJewelrys);
    EXPECT_EQ(EditMode, 1);
    EXPECT_TRUE(JewelryList.isOpen());
    // The menu opened this recordset for the list screen; the blank form has no code to close it,
    // so the test does.
    CloseRecordset(JewelryList);
    // Details is off while the Jewelry step is open and comes back when the step ends with an
    // item.
    EXPECT_FALSE(menu()->cmdDetails->isEnabled());
    closeStep(true, false);
    EXPECT_TRUE(box.calls.empty());
    EXPECT_TRUE(menu()->cmdDetails->isEnabled());
    EXPECT_TRUE(menu()->cmdCertificate->isEnabled());

    // Items chosen for one certificate of several: Print next, Details stays off.
    menu()->cmdJewelry_Click();
    CloseRecordset(JewelryList);
    // Details works on a single item, so with two selected only Print is left as the next step.
    SelectedItemCount = 2;
    closeStep(true, false);
    EXPECT_FALSE(menu()->cmdDetails->isEnabled());
    EXPECT_EQ(menu()->pointerStep(), StepPrint);
}

// The save is made to fail, then each way off the menu is tried. The item exists only in memory by
// then, so leaving without a question would lose it.
TEST_F(MenuTest, AnUnsavedItemIsNeverDroppedWithoutAsking) {
    newClient("Ode", "Ima");
    menu()->cmdJewelry_Click();
    CurrentJewelry.txtDesc = QStringLiteral("Bangle");
    AppraisalDatabase.dropTable(QStringLiteral("3Miscs")); // the save fails at its last list
    box.clear();
    closeStep(true, true);
    EXPECT_EQ(box.codes(), QStringList({"DB23"}));
    // The cause in words: an error that is none of the named ones, with its number.
    EXPECT_TRUE(box.last().text.contains(GetLabelText(lbl::SaveCauseOther) + QLatin1Char(' ')))
        << qPrintable(box.last().text);
    // The flag stays set, which is what makes the menu ask below and lets a later step save the
    // item again.
    EXPECT_TRUE(ItemModified);
    EXPECT_EQ(CurrentJewelry.numJewelry_Id, -1);
    // The item row is written in the same save as its lists, so the failure on the last list must
    // take it back too.
    EXPECT_EQ(rows("2Jewelry"), 0);
    EXPECT_TRUE(menu()->cmdDetails->isEnabled()); // the next step saves it again

    const struct {
        void (frmMain::*action)();
    } actions[] = {
        {&frmMain::cmdNext_Click}, {&frmMain::cmdClient_Click}, {&frmMain::cmdJewelry_Click}};
    // Finish, Client and Jewelry each ask question "17". No must leave the menu on top and the
    // item still marked as unsaved, so that the next action asks again.
    for (const auto& a : actions) {
        box.clear();
        box.answerNo();
        (menu()->*a.action)();
        EXPECT_EQ(box.questions(), QStringList({"17"}));
        EXPECT_EQ(topName(), kMain);
        EXPECT_TRUE(ItemModified);
    }
    // Yes gives the item up: the step opens and the flag is cleared.
    box.answerYes();
    menu()->cmdClient_Click();
    EXPECT_EQ(topName(), screens::frmClients);
    EXPECT_FALSE(ItemModified);
}

TEST_F(MenuTest, PrintMarksTheCertificateAndFinishAsksFirst) {
    newClient("Poe", "Ed");
    menu()->cmdJewelry_Click();
    // The ampersand matters further down, where the number becomes the text of a button.
    CurrentJewelry.txtCertNo = QStringLiteral("Q-17 & Co");
    closeStep(true, true);
    box.clear();

    // A preview that did not finish: the print options of the item are kept, nothing printed.
    const int32_t before = CurrentJewelry.numJewelry_Id;
    menu()->cmdCertificate_Click();
    EXPECT_EQ(topName(), screens::frmPrint);
    // Stands for a print option changed on the screen, with StepModified set as the screen would
    // set it.
    CurrentJewelry.numPrinted_Component[1] = kTrue;
    StepModified = kTrue;
    // The result is set by hand and the form closed plainly, unlike closeStep, whose Cancel drops
    // the change. Here the changed item is saved although the preview did not end with OK.
    LastFormOk = kFalse;
    CloseCurrentForm();
    EXPECT_EQ(box.codes(), QStringList({"DB2"}));
    // The options were saved with the whole item, which again gave it a new id.
    EXPECT_NE(CurrentJewelry.numJewelry_Id, before);
    EXPECT_FALSE(CertificatePrinted);
    EXPECT_EQ(menu()->pointerStep(), StepDetails);

    box.clear();
    menu()->cmdCertificate_Click();
    // Nothing was changed this time, so the item is marked as printed without another save.
    LastFormOk = kTrue; // the preview ended with its OK
    CloseCurrentForm();
    EXPECT_TRUE(box.calls.empty());
    EXPECT_TRUE(CertificatePrinted);
    // Qt takes a single ampersand in a button text as the mark of a shortcut key, so the menu
    // doubles it to show one. The replacement undoes this before comparing.
    EXPECT_EQ(menu()->cmdCertificate->text().replace(QStringLiteral("&&"), QStringLiteral("&")),
              QStringLiteral("Q-17 & Co"));
    EXPECT_EQ(menu()->pointerStep(), 5);

    box.answerNo();
    menu()->cmdNext_Click();
    EXPECT_EQ(box.questions(), QStringList({"2"}));
    EXPECT_EQ(topName(), kMain);
}

TEST_F(MenuTest, FinishRemovesThePhotoExportsAndClosesTheDatabase) {
    // The names show that neither the extension nor the beginning decides alone: client.jpg goes
    // but logo.jpg stays, scan7.bmp goes but 00.bmp stays, and clients.txt stays although it
    // starts like an export.
    const QStringList gone = {"BMPS/client.jpg", "BMPS/jewelry1.png", "BMPS/jewelry2.bmp",
                              "BMPS/scan7.bmp"};
    const QStringList kept = {"BMPS/logo.jpg", "BMPS/00.bmp", "BMPS/clients.txt"};
    for (const QString& f : gone + kept)
        programDir.write(f, "x");
    // No client was chosen and nothing was printed, so Finish asks nothing here.
    menu()->cmdNext_Click();
    EXPECT_TRUE(box.calls.empty());
    for (const QString& f : gone)
        EXPECT_FALSE(QFile::exists(programDir.file(f))) << f.toStdString();
    for (const QString& f : kept)
        EXPECT_TRUE(QFile::exists(programDir.file(f))) << f.toStdString();
    EXPECT_EQ(topName(), screens::frmIntro);
    EXPECT_FALSE(AppraisalDatabase.isOpen());
}

TEST_F(MenuTest, StepsWhoseScreensAreMissingStayDisabled) {
    // The menu is already open at this point, so it has to look at the registered forms again when
    // the Client step ends.
    for (const char* name : {screens::frmCertype, screens::frmDetails, screens::frmPrint})
        UnregisterForm(QString::fromLatin1(name));
    newClient("Ng", "Mai");
    EXPECT_FALSE(menu()->cmdJewelry->isEnabled()); // the new-item screen is missing
    // The pointer moves on to Jewelry even though its button is disabled.
    EXPECT_EQ(menu()->pointerStep(), StepJewelry);
}

TEST_F(MenuTest, EndGuidedPassOpensEveryStepOfTheHub) {
    // Each value is set to the opposite of what is expected, so that the checks can pass only
    // through EndGuidedPass.
    StepModified = kFalse;
    EditMode = 0;
    menu()->hide();
    EndGuidedPass();
    EXPECT_TRUE(StepModified);
    EXPECT_EQ(EditMode, 1);
    EXPECT_TRUE(menu()->isVisible());
}

// ---- The client record screen ------------------------------------------------------------

TEST_F(MenuTest, ClientRecordOpensNarrowForANewClientAndWideWithAPhoto) {
    clientStep();
    search()->cmdAdd_Click();
    EXPECT_TRUE(record()->lblProcess_Mode[0]->isVisibleTo(record()));
    EXPECT_FALSE(record()->chkPicture->isChecked());
    EXPECT_EQ(record()->widthTwips(), frmClient::kNarrowWidth);
    record()->cmdCancel_Click(); // nothing typed: no question
    EXPECT_TRUE(box.questions().isEmpty());
    ASSERT_EQ(topName(), screens::frmClients);

    // A stored client with a photo: its export is shown.
    CurrentClient = Client_Rec{};
    CurrentClient.txtLast = QStringLiteral("Lund");
    CurrentClient.numPicture = kTrue;
    CurrentClient.txtPicture = photo("face.png");
    AddClientRecord();
    find("Lund");
    selectRow(1);
    EXPECT_EQ(record()->widthTwips(), frmClient::kWideWidth);
    EXPECT_TRUE(record()->chkPicture->isChecked());
    // The path shown is that of the copy exported from the database into BMPS, not that of the
    // file the photo was taken from.
    EXPECT_TRUE(record()->lblPicture->text().contains(QStringLiteral("BMPS/client.")));
    EXPECT_FALSE(record()->imgStretched->pixmap().isNull());

    // Unchecking drops the photo from the record on Next.
    record()->chkPicture->setChecked(false);
    // The screen narrows as soon as the box is unchecked; the record itself changes only with OK,
    // and then loses both the flag and the path.
    EXPECT_EQ(record()->widthTwips(), frmClient::kNarrowWidth);
    record()->cmdOk_Click();
    EXPECT_EQ(box.codes(), QStringList({"DB1"}));
    EXPECT_EQ(CurrentClient.numPicture, 0);
    EXPECT_TRUE(CurrentClient.txtPicture.isEmpty());
}

// Goes through the checks in the order in which they stop OK: a missing photo, blank names, then
// spelling. Each one keeps the screen open, so the next can be tried on the same entry.
TEST_F(MenuTest, ClientRecordChecksPhotoNamesAndSpellingBeforeItCloses) {
    clientStep();
    search()->cmdAdd_Click();
    frmClient* r = record();
    // The box is checked but no file is chosen, which must be refused before the record closes.
    r->chkPicture->setChecked(true);
    r->cmdOk_Click();
    EXPECT_EQ(box.codes(), QStringList({"Pic1"}));
    EXPECT_EQ(topName(), screens::frmClient);

    // The photo through the image selection screen: Cancel keeps the old path, OK takes it.
    const QString picture = photo("new.png");
    r->cmdPicture_Click();
    ASSERT_EQ(topName(), screens::frmIconDial);
    CloseFormCancel();
    ASSERT_EQ(topName(), screens::frmClient);
    EXPECT_TRUE(r->lblPicture->text().isEmpty());
    r->cmdPicture_Click();
    // The path is given to the selection screen directly, and its OK hands it back to the record
    // screen.
    qobject_cast<frmIconDial*>(CurrentForm())->setPicturePath(picture);
    qobject_cast<frmIconDial*>(CurrentForm())->cmdOk_Click();
    ASSERT_EQ(topName(), screens::frmClient);
    EXPECT_EQ(r->lblPicture->text(), picture);
    EXPECT_TRUE(r->isVisible());

    // Both names blank: asked; No keeps the screen.
    box.clear();
    // Blanks count as no name, and the first name was never filled, so both are blank.
    r->txtLast->setText(QStringLiteral("   "));
    box.answerNo();
    r->cmdOk_Click();
    EXPECT_EQ(box.questions(), QStringList({"21"}));
    EXPECT_EQ(topName(), screens::frmClient);

    // Comments with an unknown word: the spell check is asked; No keeps the screen.
    r->txtLast->setText(QStringLiteral("Vance"));
    r->txtComments->setPlainText(QStringLiteral("Prefers emeralds\nand opalls"));
    speller.unknownWords = {QStringLiteral("opalls")};
    box.clear();
    box.answerNo();
    r->cmdOk_Click();
    EXPECT_EQ(box.questions(), QStringList({"28"}));
    EXPECT_EQ(topName(), screens::frmClient);
    // Yes keeps the unknown word and lets the record close.
    box.answerYes();
    r->cmdOk_Click();
    ASSERT_EQ(topName(), kMain);
    // The text field separates lines with a single line feed; the record holds a carriage return
    // and line feed.
    EXPECT_EQ(CurrentClient.txtComments, QStringLiteral("Prefers emeralds\r\nand opalls"));
    EXPECT_EQ(CurrentClient.txtLast, QStringLiteral("Vance"));
    EXPECT_TRUE(StepModified);
}

TEST_F(MenuTest, ClientRecordCancelAsksOnlyAboutRealChanges) {
    addClient("Moss", "Kay");
    clientStep();
    find("Moss");
    selectRow(1);
    // Here `box` is the field to type in, not the message box. A trailing blank after a stored
    // name is no change, but a different case is, and so is a single blank in a field that was
    // empty.
    const struct {
        QLineEdit* frmClient::*box;
        const char* text;
        bool change;
    } cases[] = {{&frmClient::txtFirst, "Kay ", false},
                 {&frmClient::txtFirst, "kay", true},
                 {&frmClient::txtZip, " ", true},
                 {&frmClient::txtMI, "Q", true}};
    for (const auto& c : cases) {
        (record()->*c.box)->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(record()->differsFromRecord(), c.change) << c.text;
        (record()->*c.box)->clear();
        // The stored first name is Kay, so an emptied field would itself count as a change and
        // spoil the cases after it.
        if (c.box == &frmClient::txtFirst)
            record()->txtFirst->setText(QStringLiteral("Kay"));
    }
    // A real change, so Cancel has to ask: No stays on the record, Yes drops the change and
    // returns to the search.
    record()->txtZip->setText(QStringLiteral("1"));
    box.answerNo();
    record()->cmdCancel_Click();
    EXPECT_EQ(box.questions(), QStringList({"17"}));
    EXPECT_EQ(topName(), screens::frmClient);
    box.answerYes();
    record()->cmdCancel_Click();
    EXPECT_EQ(topName(), screens::frmClients);
    search()->cmdCancel_Click();
    EXPECT_EQ(topName(), kMain);
    EXPECT_FALSE(menu()->cmdJewelry->isEnabled()); // a cancelled step unlocks nothing
}

} // namespace
