// The appraisal menu's save of a changed item while another program works on the same
// database: an item that the other program deleted, or saved again under a new id, is never
// brought back or doubled behind the appraiser's back, and nothing typed is lost.
#include "core/records.h"
#include "data/Jewelry.h"
#include "data/StoredPictures.h"
#include "quillon/frmMain.h"
#include "tests/data/DataFixture.h"

#include <QProcess>

using namespace test;
using quillon::SaveCurrentItemWhenModified;

namespace {

class ItemSaveTest : public DataFixture {
protected:
    ItemSaveTest() {
        openFresh();
        CurrentClient = Client_Rec{};
        CurrentClient.numClient_Id = -1;
        CurrentClient.txtLast = QStringLiteral("Vance");
        AddClientRecord();
        ResetJewelryRecord();
        CurrentJewelry.txtDesc = QStringLiteral("A sapphire ring");
        CurrentJewelry.txtCertNo = QStringLiteral("C-1");
        SaveNewJewelryItem();
        ItemModified = StepModified = kFalse;
    }
    ~ItemSaveTest() override { ItemModified = StepModified = kFalse; }

    // The other program: one operation on the database, to its end.
    void otherProgram(const QString& mode, int32_t itemId) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QStringLiteral(WRITER_CHILD),
                {dbPath, mode, QString::number(CurrentClient.numClient_Id), QString::number(itemId),
                 QStringLiteral("1"), QStringLiteral("1")});
        ASSERT_TRUE(p.waitForStarted(10000));
        ASSERT_TRUE(p.waitForReadyRead(30000));
        ASSERT_EQ(p.readLine().trimmed(), QByteArray("ready"));
        p.write("go\n");
        ASSERT_TRUE(p.waitForFinished(60000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
    }

    QStringList storedDescriptions() const {
        QStringList out;
        auto rs = AppraisalDatabase.openRecordset(u"2Jewelry");
        for (; !rs.eof(); rs.moveNext())
            out << rs.getText("txtDesc");
        out.sort();
        return out;
    }
};

} // namespace

TEST_F(ItemSaveTest, AnItemTheOtherProgramDeletedOrSavedAgainIsNeitherRevivedNorDoubled) {
    const struct {
        const char* name;
        const char* mode;
        QStringList storedByOther; // what the other program leaves stored
    } cases[] = {
        {"deleted", "delete", {}},
        {"saved again", "resave", {QStringLiteral("A sapphire ring (saved by the other program)")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh stored item of our own, the only one, open in this program.
        AppraisalDatabase.deleteRows(u"2Jewelry");
        ResetJewelryRecord();
        CurrentJewelry.txtDesc = QStringLiteral("A sapphire ring");
        SaveNewJewelryItem();
        const int32_t openedId = CurrentJewelry.numJewelry_Id;

        otherProgram(QString::fromLatin1(c.mode), openedId);

        // The appraiser's change, saved as the menu saves it; No keeps it on the screen.
        CurrentJewelry.txtDesc = QStringLiteral("A sapphire ring, re-tipped");
        StepModified = kTrue;
        box.clear();
        box.answerNo();
        SaveCurrentItemWhenModified();
        EXPECT_EQ(box.codes(), QStringList({"DB41"}));
        EXPECT_TRUE(box.answers.empty()) << "DB41 is a question";
        EXPECT_EQ(ItemModified, kTrue);
        EXPECT_EQ(CurrentJewelry.numJewelry_Id, openedId);
        EXPECT_EQ(CurrentJewelry.txtDesc, QStringLiteral("A sapphire ring, re-tipped"));
        EXPECT_EQ(storedDescriptions(), c.storedByOther) << "nothing written";

        // A later save asks again; Yes stores what is on the screen as a new item.
        box.clear();
        box.answerYes();
        StepModified = kFalse;
        SaveCurrentItemWhenModified();
        EXPECT_EQ(box.codes(), QStringList({"DB41", "DB2"}));
        EXPECT_EQ(ItemModified, kFalse);
        EXPECT_NE(CurrentJewelry.numJewelry_Id, openedId);
        QStringList expected = c.storedByOther;
        expected << QStringLiteral("A sapphire ring, re-tipped");
        expected.sort();
        EXPECT_EQ(storedDescriptions(), expected);
    }
}

// A stored item that nobody else touched is replaced as before: one item, no question.
TEST_F(ItemSaveTest, AnItemNobodyElseTouchedIsSavedOverWithoutAQuestion) {
    const int32_t id = CurrentJewelry.numJewelry_Id;
    CurrentJewelry.txtDesc = QStringLiteral("A sapphire ring, cleaned");
    StepModified = kTrue;
    SaveCurrentItemWhenModified();
    EXPECT_EQ(box.codes(), QStringList({"DB2"}));
    EXPECT_NE(CurrentJewelry.numJewelry_Id, id);
    EXPECT_EQ(storedDescriptions(), QStringList({"A sapphire ring, cleaned"}));
}
