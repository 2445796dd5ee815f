// The Jewelry step of an appraisal on a fresh database: the item list, the appraisal type
// with its certificate number, the description and the photos, chained through the form
// stack under the appraisal menu, which saves the item when the chain ends.
#include "common/frmIconDial.h"
#include "common/frmMDIMain.h"
#include "common/modDispatch.h"
#include "core/modIniErr.h"
#include "common/modInput.h"
#include "core/modService.h"
#include "core/records.h"
#include "data/Clients.h"
#include "data/Jewelry.h"
#include "data/StoredPictures.h"
#include "data/TableFamily.h"
#include "data/modDB.h"
#include "platform/widgets/FlexGrid.h"
#include "quillon/frmCertype.h"
#include "quillon/frmJPhotos.h"
#include "quillon/frmJewelry.h"
#include "quillon/frmJewelrys.h"
#include "quillon/frmMain.h"
#include "quillon/modReturn.h"
#include "tests/quillon/ScreenFixture.h"
#include "tests/support/FakeServices.h"
#include "common/ScreenNames.h"

#include <sqlite3.h>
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
#include <QRadioButton>
#include <QToolButton>

using namespace test;
using quillon::frmCertype;
using quillon::frmJewelry;
using quillon::frmJewelrys;
using quillon::frmJPhotos;

namespace {

// Counts the whole table, whichever client is current, so a total after a copy covers the rows of
// both clients. The recordset is opened anew on each call and therefore shows what is stored at
// that moment.
int rowsOf(const char* table) {
    platform::dao::Recordset rs = data::TableFamily(table).open();
    return rs.recordCount();
}

class JewelryStepTest : public test::QuillonScreenTest {
protected:
    // Builds the world each test starts from: an empty database, fixed settings in the program's
    // globals, the menu at the bottom of the form stack and one stored client. The folders must
    // exist before the database is created in DATA, and the database must be open before the
    // client is added at the end.
    JewelryStepTest() {
        folder.folder = programDir.path();
        QDir().mkpath(programDir.file(QStringLiteral("DATA")));
        QDir().mkpath(programDir.file(QStringLiteral("BMPS")));
        DatabaseSelector = 0;
        data::CreateAppraisalDatabase(programDir.file(QStringLiteral("DATA/DUDIVERU.MDB")), 5);
        OpenAppraisalDatabase(programDir.file(QStringLiteral("DATA/DUDIVERU.MDB")));

        // Prefix and suffix enclose the counter's value, so the first number drawn, 1, reads
        // "AB-1/26" on the type screen.
        CertNoPrefix = QStringLiteral("AB-");
        CertNoSuffix = QStringLiteral("/26");
        // With this setting the list test expects a value of 1234.5 to appear as "$1,234.50".
        Factors.Value_Display_Factor = -2;
        // Element 1 is switched off while the others are on, so a new item's check boxes show
        // whether they follow these settings: box 0 must start ticked and box 1 unticked.
        for (int i = 0; i < 4; ++i)
            SectionElements[size_t(i)].Printme = i == 1 ? kFalse : kTrue;
        PrintLabels.clear();
        // Index 81 is the last of the 82 labels. It is the one shown as the certificate number
        // when several items share a certificate, which is why it gets a recognisable text
        // afterwards.
        for (int i = 0; i < 82; ++i)
            PrintLabels << QStringLiteral("label %1").arg(i);
        PrintLabels[81] = QStringLiteral("Multiple Items");
        JewelryTypeNames = {"Bracelet", "Brooch", "Earrings", "Gems",
                            "Necklace", "Ring",   "Watch",    "other..."};
        // The list holds one entry more than the count: one entry for no items here, and three
        // entries for two chosen items in the combined certificate test.
        SelectedItems.assign(1, Jewelry_Rec{});
        SelectedItemCount = 0;

        main_ = new frmMDIMain;
        quillon::RegisterQuillonForms();
        // The client search (chosen by Transfer) is driven through the records here; the
        // details and print steps only need to exist.
        for (const char* name : {screens::frmClients, screens::frmDetails, screens::frmPrint})
            RegisterForm(QString::fromLatin1(name), [] { return new platform::Form; });
        // Puts the menu in slot 0 of the form stack. The tests rely on this: menu() reads that
        // slot, and a FormStackTop of 0 means that the chain has returned to the menu.
        GoToForm(screens::frmMain);
        addClient("Ada", "Lovelace");
        // Taken after the client was stored, so the copy carries the id that later selects this
        // client's items.
        sourceClient = CurrentClient;
        ResetJewelryRecord(); // as the Client step leaves it
    }
    // Takes things down in the reverse order of use: the forms go before their main window, and
    // the recordsets and open transactions go before the database they belong to. Events still
    // queued then run here and not in the middle of the next test.
    ~JewelryStepTest() override {
        UnloadAllForms();
        delete main_;
        JewelryList.close();
        ClientList.close();
        auto& engine = platform::dao::DBEngine();
        // A test that stops at a failed assertion may leave transactions open, possibly nested, so
        // it rolls back one level at a time until none is left.
        while (engine.transactionLevel() > 0)
            engine.rollback();
        CloseAppraisalDatabase();
        QCoreApplication::processEvents();
    }

    void addClient(const char* first, const char* last) {
        CurrentClient = Client_Rec{};
        // An id of -1 marks a client that is not stored yet; the copy test hands over its
        // destination client in the same way.
        CurrentClient.numClient_Id = -1;
        CurrentClient.txtFirst = QString::fromLatin1(first);
        CurrentClient.txtLast = QString::fromLatin1(last);
        AddClientRecord();
    }

    // A stored item of the current client with one other item among its components.
    void storeItem(const char* kind, const char* certNo, float value, bool photo = false) {
        // Starting from a reset record makes each call store another item instead of changing the
        // previous one. Afterwards CurrentJewelry still holds the saved item with its id, which
        // some tests copy as their reference.
        ResetJewelryRecord();
        CurrentJewelry.numAppraisal_Type = 3;
        CurrentJewelry.txtAppraisal_Type = QStringLiteral("Insurance Appraisal");
        CurrentJewelry.numPrinted_Component = {kTrue, kTrue, kTrue, kTrue, 0};
        CurrentJewelry.txtJewelry = QString::fromLatin1(kind);
        // The kind number stays 5 whatever text is passed, so a stored "Brooch" has the same
        // number as a "Ring". The tests that use these items tell them apart by the text and the
        // certificate number.
        CurrentJewelry.numJewelry = 5;
        CurrentJewelry.txtCertNo = QString::fromLatin1(certNo);
        CurrentJewelry.txtDesc = QStringLiteral("A stored piece of jewelry");
        CurrentJewelry.numGrand_Total_Value = value;
        if (photo) {
            // The flag and the path belong together: the flag ticks the photo slot and the path
            // names the file to be stored.
            CurrentJewelry.numPicture = kTrue;
            CurrentJewelry.txtPicture = picture(QStringLiteral("stored.png"));
        }
        giveOneMisc();
        SaveNewJewelryItem();
    }
    void giveOneMisc() {
        Misc_Rec misc;
        misc.numQuantity = 1;
        misc.txtDesc = QStringLiteral("Display box");
        // Two entries are filled but only one is counted, because the array keeps a spare entry
        // behind the counted ones. One saved item therefore adds one row to "3Miscs", not two.
        Miscs.assign(2, misc);
        MiscCount = 1;
    }

    // A small picture file in the program folder.
    QString picture(const QString& name) {
        // A real image is written because the photo screen loads the file into a pixmap and the
        // tests check that the pixmap is not null.
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString path = programDir.file(name);
        image.save(path, "PNG");
        return path;
    }

    // The appraisal menu's Jewelry step.
    void jewelryStep() { menu()->cmdJewelry_Click(); }

    // Gives null when the form on top is of another class, so a test checks topName() or the
    // pointer before relying on the screen it expects.
    template <class F> F* top() const { return qobject_cast<F*>(CurrentForm()); }
    // Reads the bottom of the stack, so it finds the menu no matter how many screens of the chain
    // stand above it.
    quillon::frmMain* menu() const { return qobject_cast<quillon::frmMain*>(FormStack[0]); }
    // Passing false only looks at the next number. Two calls in a row give the same value, so
    // checking the counter does not use up a number.
    int32_t counter() const { return GetNextCertificateNumber(false); }

    // The stored items of the current client, read as the list reads them.
    std::vector<Jewelry_Rec> storedItems() {
        // Goes by CurrentClient, so a test switches clients by assigning that global first. Each
        // row is read through CurrentJewelry, which is left holding the last row: whatever a test
        // needs from the current item has to be checked or copied before this call.
        std::vector<Jewelry_Rec> items;
        SelectJewelryList(QStringLiteral("numClient_ID = %1").arg(CurrentClient.numClient_Id));
        while (!JewelryList.eof()) {
            ReadJewelryListRecord();
            items.push_back(CurrentJewelry);
            JewelryList.moveNext();
        }
        CloseRecordset(JewelryList);
        return items;
    }

    void clickRow(frmJewelrys* list, int row) {
        // The click handler takes no row and works on the grid's current one, so the row has to be
        // set first.
        list->grdJewelrys->setRow(row);
        list->grdJewelrys_Click();
    }

    frmMDIMain* main_ = nullptr;
    Client_Rec sourceClient;
};

// Follows one item through the whole chain twice, first as a new item and then as a stored one
// that is selected and changed. The second save must replace the stored item and its component,
// not add to them.
TEST_F(JewelryStepTest, NewItemRunsTheChainAndSelectSavesItOnceAgain) {
    ASSERT_EQ(counter(), 1);
    // The client has no items yet, so the step skips the list and opens the type screen directly.
    // The second call further down finds an item and opens the list.
    jewelryStep();
    ASSERT_EQ(topName(), screens::frmCertype);
    frmCertype* type = top<frmCertype>();
    EXPECT_EQ(type->txtCertNo->text(), QStringLiteral("AB-1/26"));
    EXPECT_EQ(counter(), 2); // drawn and advanced as the screen opened
    EXPECT_TRUE(type->chkPrintedComponent[0]->isChecked());
    EXPECT_FALSE(type->chkPrintedComponent[1]->isChecked());
    // The gold price field is hidden while no type is chosen. With type 3 it is visible, as the
    // second pass through this screen shows.
    EXPECT_TRUE(type->lblTodayGold->isHidden());
    type->typeGroup->optionClicked(3);
    type->txtTodayGold->setText(QStringLiteral("1900.5"));
    giveOneMisc(); // as if the item had a component already
    // No screen of this chain asks for the value, so it is put into the record directly. It has to
    // survive the remaining screens to reach the list's last column.
    CurrentJewelry.numGrand_Total_Value = 1234.5f;
    type->cmdOk_Click();

    ASSERT_EQ(topName(), screens::frmJewelry);
    frmJewelry* desc = top<frmJewelry>();
    // The first label stands for a new item and the second for a stored one; the second pass
    // expects the second label to be visible.
    EXPECT_FALSE(desc->lblProcess_Mode[0]->isHidden());
    EXPECT_TRUE(desc->lblProcess_Mode[1]->isHidden());
    desc->pnlJewel_Click(5);
    // The edit box holds a bare line feed, while the record is expected to hold a carriage return
    // and a line feed.
    desc->txtDesc->setPlainText(QStringLiteral("Gold ring\nwith a sapphire"));
    desc->cmdOk_Click();
    EXPECT_EQ(speller.checked.size(), 1u);

    ASSERT_EQ(topName(), screens::frmJPhotos);
    frmJPhotos* photos = top<frmJPhotos>();
    EXPECT_FALSE(photos->cmdPicture[0]->isEnabled());
    photos->chkPicture[0]->setChecked(true);
    ASSERT_TRUE(photos->cmdPicture[0]->isEnabled());
    // Opens the image dialog above the photo screen. Its OK hands the chosen path back to the slot
    // that called it, here slot 0, and the photo screen is on top again.
    photos->cmdPicture_Click(0);
    ASSERT_EQ(topName(), screens::frmIconDial);
    const QString photo = picture(QStringLiteral("ring.png"));
    top<frmIconDial>()->setPicturePath(photo);
    top<frmIconDial>()->cmdOk_Click();
    ASSERT_EQ(topName(), screens::frmJPhotos);
    EXPECT_EQ(photos->lblPicture[0]->text(), photo);
    EXPECT_FALSE(photos->imgStretched[0]->pixmap().isNull());
    photos->cmdOk_Click();

    // The whole chain gives a single message, from the save that runs when the last screen closes.
    // The stack is then back at the menu without a further call.
    EXPECT_EQ(box.codes(), QStringList({"DB2"}));
    EXPECT_EQ(FormStackTop, 0);
    EXPECT_TRUE(menu()->cmdDetails->isEnabled());
    EXPECT_TRUE(menu()->cmdCertificate->isEnabled());
    // Kept because the second save is expected to store the item under another id.
    const int32_t firstId = CurrentJewelry.numJewelry_Id;
    EXPECT_GE(firstId, 0);
    EXPECT_EQ(CurrentJewelry.txtJewelry, QStringLiteral("Ring"));
    EXPECT_EQ(CurrentJewelry.txtAppraisal_Type, QStringLiteral("Insurance Appraisal"));
    EXPECT_EQ(CurrentJewelry.txtDesc, QStringLiteral("Gold ring\r\nwith a sapphire"));
    EXPECT_EQ(CurrentJewelry.txtToday_Gold, QStringLiteral("1900.5"));
    EXPECT_EQ(CurrentJewelry.txtPicture, photo);

    // The list shows the stored item, then Select, a change and Next save it again.
    box.clear();
    speller.checked.clear();
    jewelryStep();
    ASSERT_EQ(topName(), screens::frmJewelrys);
    frmJewelrys* list = top<frmJewelrys>();
    ASSERT_EQ(list->itemCount(), 1);
    EXPECT_EQ(list->grdJewelrys->Rows(), 3); // heading, the item, the empty row
    // The description cell shows only the beginning of the text: "Gold ring", the line break and
    // "with" make 15 of its 26 characters. The line break stays in the cell.
    const QStringList row = {"1",       "Ring",     "Gold ring\r\nwith", "Insurance Appraisal",
                             "AB-1/26", "$1,234.50"};
    for (int col = 0; col < row.size(); ++col)
        EXPECT_EQ(list->grdJewelrys->TextMatrix(1, col), row[col]) << col;
    EXPECT_EQ(list->markerRow(), 1);
    EXPECT_TRUE(list->grdJewelrys->hasCellPicture(1, 0));
    // No row was clicked: the marker already stands on row 1 when the list opens, and Select takes
    // that item.
    list->cmdUpdate_Click();

    ASSERT_EQ(topName(), screens::frmCertype);
    type = top<frmCertype>();
    EXPECT_EQ(counter(), 2); // a stored item keeps its number
    EXPECT_EQ(type->txtCertNo->text(), QStringLiteral("AB-1/26"));
    EXPECT_EQ(type->chosenType(), 3);
    EXPECT_FALSE(type->lblTodayGold->isHidden());
    type->txtAppraisalReference->setText(QStringLiteral("Receipt 77"));
    type->cmdOk_Click();
    desc = top<frmJewelry>();
    ASSERT_NE(desc, nullptr);
    EXPECT_FALSE(desc->lblProcess_Mode[1]->isHidden());
    EXPECT_EQ(desc->chosenKind(), 5);
    desc->cmdOk_Click();
    EXPECT_TRUE(speller.checked.isEmpty()); // the description did not change
    photos = top<frmJPhotos>();
    ASSERT_NE(photos, nullptr);
    EXPECT_TRUE(photos->chkPicture[0]->isChecked());
    // The photo now comes out of the database, so the label names the exported file and not the
    // path the picture was first chosen from.
    EXPECT_EQ(photos->lblPicture[0]->text(), data::PictureExportPath("jewelry1", photo));
    photos->cmdOk_Click();

    EXPECT_EQ(box.codes(), QStringList({"DB2"}));
    const std::vector<Jewelry_Rec> items = storedItems();
    ASSERT_EQ(items.size(), 1u);
    // Saving a changed item writes a new row and removes the old one, so the id differs while both
    // tables still hold one row. Code that keeps an item's id across a save would point to a row
    // that is gone.
    EXPECT_NE(items[0].numJewelry_Id, firstId);
    EXPECT_EQ(rowsOf("2Jewelry"), 1);
    EXPECT_EQ(rowsOf("3Miscs"), 1);
    CurrentJewelry = items[0];
    // The list read alone is not enough for these checks; loading the item also brings in its
    // components, which MiscCount then counts.
    ASSERT_TRUE(LoadJewelryItem());
    EXPECT_EQ(CurrentJewelry.txtAppraisal_Reference, QStringLiteral("Receipt 77"));
    EXPECT_EQ(CurrentJewelry.numPicture, kTrue);
    EXPECT_EQ(MiscCount, 1);
}

// Transfer copies an item to a client that is created on the way. The copy gets a number and a
// date of its own, and the source keeps its id, its number and its component.
TEST_F(JewelryStepTest, CopyToANewClientTakesTheNextNumberAndLeavesTheSource) {
    storeItem("Brooch", "AB-7/26", 50.0f);
    const Jewelry_Rec source = CurrentJewelry;
    // Moves the counter far from the source's 7, so a copy numbered 41 can only have come from the
    // counter.
    WriteCertificateCounter(41);
    jewelryStep();
    frmJewelrys* list = top<frmJewelrys>();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->cmdCopy->isEnabled());
    list->grdJewelrys->setRow(1);
    list->cmdCopy_Click();
    ASSERT_EQ(topName(), screens::frmClients);
    EXPECT_EQ(EditMode, 1);

    // The client search creates the destination client and confirms it.
    CurrentClient = Client_Rec{};
    CurrentClient.numClient_Id = -1;
    CurrentClient.txtFirst = QStringLiteral("Grace");
    CurrentClient.txtLast = QStringLiteral("Hopper");
    StepModified = kTrue;
    // Does what the client search's OK would do: with the new client in CurrentClient and the step
    // marked as modified, closing the form lets the transfer go on and store the client, then the
    // copy.
    CloseFormOk();

    EXPECT_EQ(box.codes(), QStringList({"DB22", "DB2"}));
    // The message ends with the number given to the copy, "AB-41/26". The counter then stands at
    // 42.
    EXPECT_TRUE(box.calls[0].text.endsWith(QStringLiteral("AB-41/26")));
    EXPECT_EQ(FormStackTop, 0);
    EXPECT_EQ(counter(), 42);
    EXPECT_GE(CurrentClient.numClient_Id, 0);
    EXPECT_NE(CurrentClient.numClient_Id, sourceClient.numClient_Id);
    // The transfer leaves the destination as the current client, so this reads the copies and not
    // the originals.
    const std::vector<Jewelry_Rec> copies = storedItems();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].txtCertNo, QStringLiteral("AB-41/26"));
    CurrentJewelry = copies[0];
    ASSERT_TRUE(LoadJewelryItem());
    // The copy is dated with the test clock's day.
    EXPECT_EQ(CurrentJewelry.txtDate, ShortDateText(clock.date));
    EXPECT_EQ(MiscCount, 1);

    CurrentClient = sourceClient;
    const std::vector<Jewelry_Rec> originals = storedItems();
    ASSERT_EQ(originals.size(), 1u);
    EXPECT_EQ(originals[0].numJewelry_Id, source.numJewelry_Id);
    EXPECT_EQ(originals[0].txtCertNo, QStringLiteral("AB-7/26"));
    // The count covers both clients: one component row for the source and one for its copy.
    EXPECT_EQ(rowsOf("3Miscs"), 2);
}

// The destination client, the number and the copy must be stored together or not at all. When the
// item row is refused, the new client must be gone, the counter must be back at 41 and the globals
// must be as they were before the search closed.
TEST_F(JewelryStepTest, CopyThatCannotBeStoredIsRolledBackAndNothingIsSavedLater) {
    storeItem("Brooch", "AB-7/26", 50.0f, true);
    const Jewelry_Rec source = CurrentJewelry;
    WriteCertificateCounter(41);
    jewelryStep();
    top<frmJewelrys>()->grdJewelrys->setRow(1);
    top<frmJewelrys>()->cmdCopy_Click();
    ASSERT_EQ(topName(), screens::frmClients);
    // Taken after Transfer has loaded the item, because this is the state the failed copy has to
    // restore. The record as storeItem left it is kept separately, for its id.
    const Jewelry_Rec loaded = CurrentJewelry;
    // The database refuses the copy's item row when it is stored (through a connection of its
    // own, as a file that refuses a write does).
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(
                  programDir.file(QStringLiteral("DATA/DUDIVERU.MDB")).toUtf8().constData(), &db),
              SQLITE_OK);
    // The trigger refuses only inserts into the item table. Existing items can still be read, and
    // the new client's row is not affected, so its absence later shows that it was undone.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TRIGGER refuse BEFORE INSERT ON \"2Jewelry\" "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    CurrentClient = Client_Rec{};
    CurrentClient.numClient_Id = -1;
    CurrentClient.txtFirst = QStringLiteral("Grace");
    StepModified = kTrue;
    CloseFormOk();

    EXPECT_EQ(box.codes(), QStringList({"DB23"}));
    EXPECT_EQ(FormStackTop, 0);
    EXPECT_EQ(LastFormOk, kFalse);
    EXPECT_EQ(counter(), 41);
    EXPECT_EQ(CurrentClient, sourceClient);
    EXPECT_EQ(CurrentJewelry, loaded);
    EXPECT_EQ(rowsOf("1Clients"), 1);
    EXPECT_EQ(rowsOf("2Jewelry"), 1);
    EXPECT_EQ(storedItems()[0].numJewelry_Id, source.numJewelry_Id);
}

// Cancelling the search ends the whole step: the list and the menu close too, leaving the stack
// empty at -1, without a message and without a copy.
TEST_F(JewelryStepTest, CancelledDestinationSearchClosesTheListAndTheMenu) {
    storeItem("Brooch", "AB-7/26", 50.0f);
    jewelryStep();
    top<frmJewelrys>()->grdJewelrys->setRow(1);
    top<frmJewelrys>()->cmdCopy_Click();
    CloseFormCancel();
    EXPECT_EQ(FormStackTop, -1);
    EXPECT_TRUE(box.calls.empty());
    EXPECT_EQ(rowsOf("2Jewelry"), 1);
}

TEST_F(JewelryStepTest, ItemsChosenForACombinedCertificateReturnToTheMenuWritingNothing) {
    // Runs once with a caption and once with an empty one, because the caption takes the place of
    // the certificate number and an empty number is otherwise refused on the type screen.
    for (const char* caption : {"Multiple Items", ""}) {
        SCOPED_TRACE(caption);
        PrintLabels[81] = QString::fromLatin1(caption);
        CurrentClient = sourceClient;
        // The items are stored in the first round only. Finding them again in the second round
        // also relies on the first having written nothing.
        if (rowsOf("2Jewelry") == 0) {
            storeItem("Ring", "AB-1/26", 10.0f);
            storeItem("Brooch", "AB-2/26", 20.0f);
            storeItem("Watch", "AB-3/26", 30.0f);
        }
        const std::vector<Jewelry_Rec> before = storedItems();
        const int32_t numbers = counter();
        box.clear();
        jewelryStep();
        frmJewelrys* list = top<frmJewelrys>();
        ASSERT_NE(list, nullptr);
        list->cmdMulti_Click();
        EXPECT_TRUE(list->multiItemMode());
        EXPECT_TRUE(list->fraCommands->isHidden());
        EXPECT_FALSE(list->cmdPrint->isHidden());
        // Three items and the heading make four rows. Outside this mode the same list has a fifth,
        // empty row for a new item.
        EXPECT_EQ(list->grdJewelrys->Rows(), 4); // the empty row is gone
        // Printing with nothing chosen gives a message and leaves the list open, so the clicks
        // below go to the same screen.
        list->cmdPrint_Click();
        EXPECT_EQ(box.codes(), QStringList({"Mul1"}));
        // In this mode a click toggles the row. After rows 1, 2, 3 and 2 again, rows 1 and 3
        // remain, which are certificates AB-1/26 and AB-3/26.
        clickRow(list, 1);
        clickRow(list, 2);
        clickRow(list, 3);
        clickRow(list, 2); // chosen again: left out
        EXPECT_TRUE(list->grdJewelrys->hasCellPicture(1, 0));
        EXPECT_FALSE(list->grdJewelrys->hasCellPicture(2, 0));
        list->cmdPrint_Click();

        ASSERT_EQ(topName(), screens::frmCertype);
        frmCertype* type = top<frmCertype>();
        EXPECT_TRUE(type->multiItemMode());
        EXPECT_EQ(SelectedItemCount, 2);
        ASSERT_EQ(SelectedItems.size(), 3u);
        EXPECT_EQ(SelectedItems[0].txtCertNo, QStringLiteral("AB-1/26"));
        EXPECT_EQ(SelectedItems[1].txtCertNo, QStringLiteral("AB-3/26"));
        EXPECT_EQ(type->txtCertNo->text(), QString::fromLatin1(caption));
        // A combined certificate has no number of its own: the assign frame is disabled, and the
        // counter must not move when the screen opens or when it closes.
        EXPECT_FALSE(type->fraAssign->isEnabled());
        EXPECT_TRUE(type->fraReference->isHidden());
        EXPECT_FALSE(type->chkPrintedComponent[1]->isChecked());
        EXPECT_EQ(counter(), numbers);
        type->typeGroup->optionClicked(0);
        // The message list still holds only the earlier "Mul1" after this OK, so neither the empty
        // number nor the save gave a message.
        type->cmdOk_Click();

        EXPECT_EQ(box.codes(), QStringList({"Mul1"}));
        EXPECT_EQ(FormStackTop, 0);
        // Details belong to a single item, so that step stays disabled after a choice for
        // printing, while the certificate can be printed.
        EXPECT_FALSE(menu()->cmdDetails->isEnabled());
        EXPECT_TRUE(menu()->cmdCertificate->isEnabled());
        EXPECT_EQ(CurrentJewelry.txtAppraisal_Type, QStringLiteral("Appraisal"));
        EXPECT_EQ(CurrentJewelry.txtCertNo, QString::fromLatin1(caption));
        EXPECT_EQ(counter(), numbers);
        const std::vector<Jewelry_Rec> after = storedItems();
        ASSERT_EQ(after.size(), before.size());
        // A save would give an item a new id, as the first test shows, so equal ids mean that no
        // item was written again.
        for (size_t i = 0; i < after.size(); ++i)
            EXPECT_EQ(after[i].numJewelry_Id, before[i].numJewelry_Id);
    }
}

// With a single item left there is nothing to combine. Print skips the type screen, loads that
// item in full and goes straight back to the menu.
TEST_F(JewelryStepTest, OneChosenItemBecomesCurrentForPrinting) {
    storeItem("Ring", "AB-1/26", 10.0f);
    storeItem("Brooch", "AB-2/26", 20.0f);
    jewelryStep();
    frmJewelrys* list = top<frmJewelrys>();
    list->cmdMulti_Click();
    list->cmdSelectAll_Click();
    // Everything was selected, so this click takes row 1 out and leaves only the second item,
    // AB-2/26.
    clickRow(list, 1);
    list->cmdPrint_Click();
    EXPECT_EQ(FormStackTop, 0);
    EXPECT_EQ(SelectedItemCount, 1);
    EXPECT_EQ(CurrentJewelry.txtCertNo, QStringLiteral("AB-2/26"));
    EXPECT_EQ(CurrentJewelry.txtDesc, QStringLiteral("A stored piece of jewelry"));
    EXPECT_FALSE(menu()->cmdDetails->isEnabled());
    EXPECT_TRUE(box.calls.empty());
}

TEST_F(JewelryStepTest, DeleteRenumbersTheRowsAndTheLastDeleteHidesTransferAndMulti) {
    storeItem("Ring", "AB-1/26", 10.0f);
    storeItem("Brooch", "AB-2/26", 20.0f);
    storeItem("Watch", "AB-3/26", 30.0f);
    jewelryStep();
    frmJewelrys* list = top<frmJewelrys>();
    // Row 0 is the heading and rows 1 to 3 are the items, so row 4 is the empty one. Delete must
    // not even ask there.
    list->grdJewelrys->setRow(4);
    list->cmdDelete_Click(); // the empty row: nothing
    EXPECT_TRUE(box.calls.empty());
    list->grdJewelrys->setRow(2);
    box.answerNo();
    list->cmdDelete_Click();
    EXPECT_EQ(list->itemCount(), 3);
    box.answerYes();
    list->cmdDelete_Click();
    // The question is the last line of a longer text, so only the part after the final carriage
    // return is compared.
    EXPECT_EQ(box.last().text.section(QLatin1Char('\r'), -1),
              QStringLiteral("Do you want to delete entry 2: Brooch from the list?"));
    EXPECT_EQ(list->itemCount(), 2);
    // The third item moves up into row 2 and must be renumbered to match, since the question above
    // names an entry by its row number.
    EXPECT_EQ(list->grdJewelrys->TextMatrix(2, 0), QStringLiteral("2"));
    EXPECT_EQ(list->grdJewelrys->TextMatrix(2, 1), QStringLiteral("Watch"));
    EXPECT_EQ(list->grdJewelrys->Rows(), 4);
    EXPECT_EQ(rowsOf("2Jewelry"), 2);
    // Deleting an item also removes its components; otherwise three rows would remain here.
    EXPECT_EQ(rowsOf("3Miscs"), 2);
    // Row 1 is deleted twice because the remaining item moves up into it after the first round.
    for (int i = 0; i < 2; ++i) {
        list->grdJewelrys->setRow(1);
        box.answerYes();
        list->cmdDelete_Click();
    }
    EXPECT_EQ(list->itemCount(), 0);
    EXPECT_TRUE(list->cmdCopy->isHidden());
    EXPECT_TRUE(list->cmdMulti->isHidden());
    EXPECT_EQ(rowsOf("2Jewelry"), 0);

    // Select on the empty row starts a new item.
    list->grdJewelrys->setRow(1);
    list->cmdUpdate_Click();
    ASSERT_EQ(topName(), screens::frmCertype);
    EXPECT_EQ(CurrentJewelry.numJewelry_Id, -1);
    // The stored items had their numbers written in directly, so the counter never moved and the
    // first number drawn is still 1.
    EXPECT_EQ(top<frmCertype>()->txtCertNo->text(), QStringLiteral("AB-1/26"));
}

// Each step clears exactly one obstacle, so the next message shows the order of the checks: type,
// text of a free type, printed components, certificate number and then the estate questions.
TEST_F(JewelryStepTest, TypeScreenChecksInOrderAndEstateDataFollowsTheFrame) {
    ResetJewelryRecord();
    CallForm(screens::frmCertype, 0);
    frmCertype* type = top<frmCertype>();
    // Presses OK with an empty message record and expects exactly the given code; a null code
    // means that OK must pass without a message.
    auto ok = [&](const char* code) {
        box.clear();
        type->cmdOk_Click();
        EXPECT_EQ(box.codes(), code ? QStringList({code}) : QStringList()) << code;
    };
    type->typeGroup->optionClicked(2);
    type->typeGroup->optionClicked(2); // the chosen type clicked again clears it
    ok("Typ1");
    // Type 9 is the one with a free text, so its field appears. Text made only of blanks counts as
    // empty, and so does a number made only of blanks further down.
    type->typeGroup->optionClicked(9);
    EXPECT_FALSE(type->txtAppraisalType->isHidden());
    type->txtAppraisalType->setText(QStringLiteral("   "));
    ok("Typ2");
    type->txtAppraisalType->setText(QStringLiteral("Museum loan"));
    for (QCheckBox* c : type->chkPrintedComponent)
        c->setChecked(false);
    ok("Prt1");
    // One ticked component is enough to get past this check.
    type->chkPrintedComponent[3]->setChecked(true);
    type->txtCertNo->setText(QStringLiteral("  "));
    ok("Crt2");
    type->txtCertNo->setText(QStringLiteral("typed 12"));

    // Type 2 opens the frame for the estate data and hides the free text field of type 9.
    type->typeGroup->optionClicked(2);
    EXPECT_FALSE(type->fraId->isHidden());
    EXPECT_TRUE(type->txtAppraisalType->isHidden());
    type->txtExecutor->setText(QStringLiteral("E. Xecutor"));
    box.clear();
    // The answers are used in the order they are queued. The first accepts the empty name and
    // leads to the second question, and the second stops the OK, so the screen stays open.
    box.answerYes(); // no deceased
    box.answerNo();  // no date of death: stay
    type->cmdOk_Click();
    EXPECT_EQ(box.questions(), QStringList({"Des1", "Dod1"}));
    EXPECT_EQ(topName(), screens::frmCertype);

    type->typeGroup->optionClicked(0); // estate data are dropped with the frame
    EXPECT_TRUE(type->fraId->isHidden());
    ok(nullptr);
    ASSERT_EQ(topName(), screens::frmJewelry);
    EXPECT_EQ(StepModified, kTrue);
    EXPECT_EQ(CurrentJewelry.txtAppraisal_Type, QStringLiteral("Appraisal"));
    EXPECT_EQ(CurrentJewelry.txtCertNo, QStringLiteral("typed 12"));
    // The executor typed while type 2 was chosen must not reach the record once the frame is
    // hidden.
    EXPECT_TRUE(CurrentJewelry.txtExecutor.isEmpty());
    EXPECT_EQ(CurrentJewelry.numPrinted_Component[3], kTrue);
    EXPECT_EQ(CurrentJewelry.numPrinted_Component[0], kFalse);
}

// A number is drawn when the screen opens and is not given back on Cancel. Two cancelled items use
// up 1 and 2, the third opening draws 3, and the confirmed Assign draws 4, which leaves the
// counter at 5.
TEST_F(JewelryStepTest, CancelledNewItemsLeaveGapsAndAssignDrawsAgain) {
    for (int i = 0; i < 2; ++i) {
        ResetJewelryRecord();
        CallForm(screens::frmCertype, 0);
        // The answer is queued before Cancel because the question comes up during that call.
        box.answerYes(); // discard the drawn number
        top<frmCertype>()->cmdCancel_Click();
        EXPECT_EQ(FormStackTop, 0);
    }
    EXPECT_EQ(counter(), 3);
    ResetJewelryRecord();
    CallForm(screens::frmCertype, 0);
    frmCertype* type = top<frmCertype>();
    EXPECT_EQ(type->txtCertNo->text(), QStringLiteral("AB-3/26"));
    // Refusing the question keeps the number in the field and draws no new one.
    box.answerNo();
    type->cmdAssign_Click();
    EXPECT_EQ(type->txtCertNo->text(), QStringLiteral("AB-3/26"));
    box.answerYes();
    type->cmdAssign_Click();
    EXPECT_EQ(type->txtCertNo->text(), QStringLiteral("AB-4/26"));
    // One question for each Cancel and one for each Assign, whether it was answered yes or no.
    EXPECT_EQ(box.questions(), QStringList({"17", "17", "31", "31"}));
    EXPECT_EQ(counter(), 5);
}

TEST_F(JewelryStepTest, DescriptionNeedsAKindOrATextAndKeepsListCaptions) {
    // Only five names are given for eight buttons, so buttons 5 to 7 must keep their own captions:
    // "Ring", "Watch" and "other...".
    JewelryTypeNames = {"Bangle", "Pin", "Studs", "Loose", "Chain"};
    ResetJewelryRecord();
    CallForm(screens::frmJewelry, 0);
    frmJewelry* desc = top<frmJewelry>();
    const QStringList captions = {"Bangle", "Pin",  "Studs", "Loose",
                                  "Chain",  "Ring", "Watch", "other..."};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(desc->pnlJewel[i]->text(), captions[i]);
    // The cases run on the same open screen. With no kind chosen OK stops with "Jwl1", with kind 7
    // and no description it stops with "Jwl2", and kind 5 passes without a description.
    const struct {
        int kind;
        const char* code;
    } cases[] = {{-1, "Jwl1"}, {7, "Jwl2"}, {5, nullptr}};
    for (const auto& c : cases) {
        box.clear();
        if (c.kind >= 0)
            desc->pnlJewel_Click(c.kind);
        desc->cmdOk_Click();
        EXPECT_EQ(box.codes(), c.code ? QStringList({c.code}) : QStringList()) << c.kind;
    }
    ASSERT_EQ(topName(), screens::frmJPhotos);
    EXPECT_EQ(CurrentJewelry.txtJewelry, QStringLiteral("Ring"));
    // Bold marks the chosen kind. Kind 7 was clicked before kind 5, so choosing another kind must
    // also take the mark off the former one.
    EXPECT_TRUE(desc->pnlJewel[5]->font().bold());
    EXPECT_FALSE(desc->pnlJewel[7]->font().bold());
    EXPECT_TRUE(speller.checked.isEmpty()); // an empty description is not checked
}

// The names of `wanted` in the order the Tab key visits them on the screen.
QStringList tabOrder(QWidget* screen, const QStringList& wanted) {
    QStringList order;
    // The focus chain is a ring, so the walk ends when it comes back to the screen. It also passes
    // labels and frames, which is why names outside the wanted list are skipped.
    QWidget* w = screen->nextInFocusChain();
    // The guard ends the walk after 500 widgets should the chain never lead back to the screen, so
    // the test fails instead of hanging.
    for (int guard = 0; w != screen && guard < 500; ++guard, w = w->nextInFocusChain())
        if (wanted.contains(w->objectName()) && !order.contains(w->objectName()))
            order << w->objectName();
    return order;
}

TEST_F(JewelryStepTest, TheKeyboardGoesThroughTheScreensInTheOrderTheyAreSeen) {
    ResetJewelryRecord();
    CallForm(screens::frmCertype, 0);
    // The types from the top down (Certificate of Sale stands above the reports).
    const QStringList types = {"btnAppraisalType_0", "btnAppraisalType_1",  "btnAppraisalType_2",
                               "btnAppraisalType_3", "btnAppraisalType_4",  "btnAppraisalType_5",
                               "btnAppraisalType_6", "btnAppraisalType_10", "btnAppraisalType_7",
                               "btnAppraisalType_8", "btnAppraisalType_9"};
    // The names follow the places on the screen and not the index: component 3 comes before
    // component 2, just as type 10 comes before type 7.
    const QStringList typeScreen = types + QStringList{"txtAppraisalType",
                                                       "txtCertNo",
                                                       "cmdAssign",
                                                       "chkPrintedComponent_0",
                                                       "chkPrintedComponent_1",
                                                       "chkPrintedComponent_3",
                                                       "chkPrintedComponent_2",
                                                       "txtTodayGold",
                                                       "txtAppraisalReference",
                                                       "cmdCancel",
                                                       "cmdOk"};
    EXPECT_EQ(tabOrder(top<frmCertype>(), typeScreen), typeScreen);
    box.answerYes(); // the drawn number counts as a change: discard it
    top<frmCertype>()->cmdCancel_Click();

    CallForm(screens::frmJPhotos, 0);
    // Slot 1 comes before slot 0 in the tab order, although its index is higher.
    const QStringList photoScreen = {"chkPicture_1", "cmdPicture_1", "chkPicture_0",
                                     "cmdPicture_0", "cmdCancel",    "cmdOk"};
    EXPECT_EQ(tabOrder(top<frmJPhotos>(), photoScreen), photoScreen);
}

// Slot 1 starts with a picture and slot 0 without one. This shows that a slot is filled from the
// record, that a ticked slot needs a picture, and that unticking a slot empties it on the screen
// and in the record.
TEST_F(JewelryStepTest, PhotoSlotsFollowTheirCheckBoxes) {
    ResetJewelryRecord();
    const QString stored = picture(QStringLiteral("stored.png"));
    CurrentJewelry.numPicture2 = kTrue;
    CurrentJewelry.txtPicture2 = stored;
    CallForm(screens::frmJPhotos, 0);
    frmJPhotos* photos = top<frmJPhotos>();
    EXPECT_EQ(photos->lblPicture[1]->text(), stored);
    EXPECT_FALSE(photos->imgStretched[1]->pixmap().isNull());

    // A cancelled image dialog leaves the slot as it was.
    photos->cmdPicture_Click(1);
    top<frmIconDial>()->cmdCancel_Click();
    EXPECT_EQ(photos->lblPicture[1]->text(), stored);

    // Slot 0 is ticked but has no picture, so OK gives "Pic1" and the screen stays open.
    photos->chkPicture[0]->setChecked(true);
    photos->cmdOk_Click();
    EXPECT_EQ(box.codes(), QStringList({"Pic1"}));
    EXPECT_EQ(topName(), screens::frmJPhotos);

    photos->chkPicture[0]->setChecked(false);
    photos->chkPicture[1]->setChecked(false);
    EXPECT_TRUE(photos->lblPicture[1]->text().isEmpty());
    EXPECT_TRUE(photos->imgStretched[1]->pixmap().isNull());
    // Both slots are now unticked, so nothing demands a picture. The screen was called directly
    // from the menu and returns there.
    photos->cmdOk_Click();
    EXPECT_EQ(FormStackTop, 0);
    EXPECT_EQ(CurrentJewelry.numPicture2, kFalse);
    EXPECT_TRUE(CurrentJewelry.txtPicture2.isEmpty());
    EXPECT_EQ(StepModified, kTrue);
}

} // namespace

// A stored value that no screen writes (an infinity, a text where a number belongs: what a
// flipped bit or another tool leaves) no longer keeps its item out of the client's list: the
// item lists with the value empty, and opens with "DB234" naming the value by its caption;
// the other items list and open as usual.
TEST_F(JewelryStepTest, AnItemWithARefusedStoredValueListsAndOpensNamed) {
    storeItem("Ring", "AB-1/26", 10.0f);
    storeItem("Brooch", "AB-2/26", 20.0f);
    storeItem("Watch", "AB-3/26", 30.0f);
    const struct {
        const char* column;
        const char* value;
        const char* shown;
    } cases[] = {
        {"numGrand_Total_Value", "9e999", "Total value"},
        {"numGrand_Total_Value", "'12 dollars'", "Total value"},
        {"numU_Year", "70000", "Date of the last change"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " = " + c.value);
        // The value is written through a separate connection, past the program's own saving code,
        // which would not produce it.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(programDir.file(QStringLiteral("DATA/DUDIVERU.MDB")).toUtf8(), &db),
                  SQLITE_OK);
        // The row is not restored between rounds, so in the third round the text from the second
        // still stands in the total value beside the bad year. The message is therefore only
        // searched for the expected caption.
        const QByteArray sql = QStringLiteral("UPDATE \"2Jewelry\" SET %1 = %2 WHERE txtCertNo "
                                              "= 'AB-2/26'")
                                   .arg(QLatin1String(c.column), QLatin1String(c.value))
                                   .toUtf8();
        ASSERT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        box.calls.clear();

        jewelryStep();
        frmJewelrys* list = top<frmJewelrys>();
        ASSERT_NE(list, nullptr) << topName().toStdString();
        // Listing the item must not give a message; the value is reported only when the item is
        // opened.
        EXPECT_TRUE(box.codes().isEmpty()) << box.codes().join(u',').toStdString();
        EXPECT_EQ(list->itemCount(), 3);
        // The heading, three items and the empty row: the affected item keeps its place, and the
        // one after it is still listed.
        EXPECT_EQ(list->grdJewelrys->Rows(), 5);
        EXPECT_EQ(list->grdJewelrys->TextMatrix(2, 1), QStringLiteral("Brooch"));
        EXPECT_EQ(list->grdJewelrys->TextMatrix(3, 1), QStringLiteral("Watch"));
        EXPECT_FALSE(list->cmdMulti->isHidden());

        // The item opens, the value named by its caption.
        clickRow(list, 2);
        list->cmdUpdate_Click();
        ASSERT_EQ(box.codes(), QStringList({QStringLiteral("DB234")}));
        EXPECT_TRUE(box.last().text.contains(QLatin1Char('\r') + QString::fromLatin1(c.shown)))
            << box.last().text.toStdString();
        EXPECT_EQ(CurrentJewelry.txtCertNo, QStringLiteral("AB-2/26"));
        EXPECT_EQ(topName(), screens::frmCertype);
        // Drops the open screens without saving, then restores the menu, the client, an empty
        // record and the modified flag. Without this the next step would start from the item just
        // opened.
        UnloadAllForms();
        GoToForm(screens::frmMain);
        CurrentClient = sourceClient;
        ResetJewelryRecord();
        ItemModified = kFalse;

        // The others open as usual.
        box.calls.clear();
        jewelryStep();
        list = top<frmJewelrys>();
        ASSERT_NE(list, nullptr);
        // Row 3 follows the affected item, so opening it shows that the refused value does not
        // spoil the rows read after it.
        clickRow(list, 3);
        list->cmdUpdate_Click();
        EXPECT_TRUE(box.codes().isEmpty());
        EXPECT_EQ(CurrentJewelry.txtCertNo, QStringLiteral("AB-3/26"));
        EXPECT_NE(topName(), screens::frmJewelrys);
        UnloadAllForms();
        GoToForm(screens::frmMain);
        CurrentClient = sourceClient;
        ResetJewelryRecord();
        ItemModified = kFalse;
    }
}
