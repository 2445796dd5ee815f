// Yes to "discard the changes" after a failed save discards them: the item becomes what is
// stored of it, or no item, and no later step shows or stores the discarded changes.
#include "common/ScreenNames.h"
#include "common/frmMDIMain.h"
#include "common/modDispatch.h"
#include "core/records.h"
#include "data/Clients.h"
#include "data/Jewelry.h"
#include "data/modDB.h"
#include "quillon/frmMain.h"
#include "quillon/modReturn.h"
#include "tests/quillon/ScreenFixture.h"

#include <QDir>
#include <sqlite3.h>

using namespace test;
using namespace quillon;

namespace {

const QString kMain = QString::fromLatin1(screens::frmMain);

// Makes every new item row fail, as a database that refuses a write does, through a
// connection of its own: loading keeps working.
void refuseNewItems(const QString& dbPath, bool refuse) {
    sqlite3* db = nullptr;
    sqlite3_open(dbPath.toUtf8().constData(), &db);
    const char* sql = refuse ? "CREATE TRIGGER refuse BEFORE INSERT ON \"2Jewelry\" "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END"
                             : "DROP TRIGGER refuse";
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

class DiscardTest : public QuillonScreenTest {
protected:
    DiscardTest() {
        QDir().mkpath(programDir.file(QStringLiteral("BMPS")));
        QDir().mkpath(programDir.file(QStringLiteral("DATA")));
        dbPath = programDir.file(QStringLiteral("DATA/DUDIVERU.MDB"));
        data::CreateAppraisalDatabase(dbPath, 5);
        DatabaseSelector = 0;
        OpenAppraisalDatabase(dbPath);
        SelectedItemCount = 0;
        ItemModified = StepModified = kFalse;
        RegisterQuillonForms();
        for (const char* name :
             {screens::frmJewelrys, screens::frmCertype, screens::frmDetails, screens::frmPrint})
            RegisterForm(QString::fromLatin1(name), [] { return new platform::Form; });
        new frmMDIMain;
        frmMDIMain::instance()->show();
        GoToForm(screens::frmIntro);
        CallForm(kMain, 1);
        CurrentClient = Client_Rec{};
        CurrentClient.numClient_Id = -1;
        CurrentClient.txtLast = QStringLiteral("Ode");
        AddClientRecord();
    }
    ~DiscardTest() override {
        UnloadAllForms();
        delete frmMDIMain::instance();
        CloseRecordset(JewelryList);
        CloseAppraisalDatabase();
        QCoreApplication::processEvents();
    }

    frmMain* menu() const { return qobject_cast<frmMain*>(FindLoadedForm(kMain)); }

    // The Jewelry step's screen ends with OK after `change`; the save is refused.
    void failedSave(const std::function<void()>& change) {
        menu()->cmdJewelry_Click();
        CloseRecordset(JewelryList);
        change();
        refuseNewItems(dbPath, true);
        box.clear();
        StepModified = kTrue;
        CloseFormOk();
        refuseNewItems(dbPath, false);
        ASSERT_EQ(topName(), kMain);
        ASSERT_EQ(box.codes(), QStringList({"DB23"}));
        ASSERT_TRUE(ItemModified);
    }

    QString dbPath;
};

} // namespace

TEST_F(DiscardTest, YesDiscardsANewItemsChanges) {
    failedSave([] { CurrentJewelry.txtDesc = QStringLiteral("A bangle"); });
    box.clear();
    box.answerYes();
    menu()->cmdJewelry_Click();
    EXPECT_EQ(box.questions(), QStringList({"17"}));
    EXPECT_EQ(topName(), QString::fromLatin1(screens::frmCertype)); // a new item again
    EXPECT_EQ(CurrentJewelry.numJewelry_Id, -1);
    EXPECT_EQ(CurrentJewelry.txtDesc, QString());
    EXPECT_FALSE(ItemModified);

    // The step ends with OK and nothing changed: nothing is stored behind the appraiser.
    box.clear();
    StepModified = kFalse;
    CloseFormOk();
    EXPECT_TRUE(box.calls.empty());
    EXPECT_EQ(AppraisalDatabase.countRows(u"2Jewelry"), 0);
}

TEST_F(DiscardTest, YesGivesBackTheItemAsLastStored) {
    ResetJewelryRecord();
    CurrentJewelry.txtDesc = QStringLiteral("A pendant");
    SaveNewJewelryItem();
    const int32_t id = CurrentJewelry.numJewelry_Id;
    failedSave([id] {
        CurrentJewelry.numJewelry_Id = id;
        ASSERT_TRUE(LoadJewelryItem());
        CurrentJewelry.txtDesc = QStringLiteral("A pendant, chain shortened");
        Diamonds.resize(2);
        DiamondCount = 1;
    });
    box.clear();
    box.answerYes();
    menu()->cmdJewelry_Click();
    EXPECT_EQ(box.questions(), QStringList({"17"}));
    EXPECT_EQ(CurrentJewelry.numJewelry_Id, id);
    EXPECT_EQ(CurrentJewelry.txtDesc, QStringLiteral("A pendant"));
    EXPECT_EQ(DiamondCount, 0);
    EXPECT_FALSE(ItemModified);
    CloseRecordset(JewelryList);
}
