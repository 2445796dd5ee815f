// A photo file that has gone missing or is empty (removed by another program, or by hand)
// never stops a save: the picture is stored empty and the rest of the record is saved.
#include "core/records.h"
#include "data/Jewelry.h"
#include "data/StoredPictures.h"
#include "quillon/frmMain.h"
#include "tests/data/DataFixture.h"

using namespace test;
using quillon::SaveCurrentItemWhenModified;

namespace {

class PhotoFileTest : public DataFixture {
protected:
    PhotoFileTest() { openFresh(); }
    ~PhotoFileTest() override { ItemModified = StepModified = kFalse; }

    QByteArray stored(QStringView table, const char* column) const {
        auto rs = AppraisalDatabase.openRecordset(table);
        return rs.eof() ? QByteArray("<no row>") : rs.getBytes(column);
    }
};

} // namespace

TEST_F(PhotoFileTest, AMissingOrEmptyPhotoIsStoredEmptyAndTheSaveGoesOn) {
    const QString missing = programDir.file(QStringLiteral("photos/gone.jpg"));
    const QString empty = programDir.write(QStringLiteral("photos/empty.png"), QByteArray());
    for (const QString& photo : {missing, empty}) {
        SCOPED_TRACE(photo.toStdString());
        AppraisalDatabase.deleteRows(u"2Jewelry");
        AppraisalDatabase.deleteRows(u"1Clients");

        // The client's photo, through the data layer's add.
        CurrentClient = Client_Rec{};
        CurrentClient.numClient_Id = -1;
        CurrentClient.txtLast = QStringLiteral("Okafor");
        CurrentClient.numPicture = kTrue;
        CurrentClient.txtPicture = photo;
        EXPECT_NO_THROW(AddClientRecord());
        EXPECT_GT(CurrentClient.numClient_Id, 0);
        EXPECT_EQ(stored(u"1Clients", "picPicture"), QByteArray());

        // The item's second photo, through the appraisal menu's save.
        ResetJewelryRecord();
        CurrentJewelry.txtDesc = QStringLiteral("A cameo brooch");
        CurrentJewelry.numPicture2 = kTrue;
        CurrentJewelry.txtPicture2 = photo;
        StepModified = kTrue;
        box.clear();
        SaveCurrentItemWhenModified();
        EXPECT_EQ(box.codes(), QStringList({"DB2"}));
        EXPECT_EQ(ItemModified, kFalse);
        EXPECT_EQ(AppraisalDatabase.countRows(u"2Jewelry"), 1);
        EXPECT_EQ(stored(u"2Jewelry", "picPicture2"), QByteArray());

        // Loaded again and saved again: still one item, still an empty picture.
        ASSERT_TRUE(LoadJewelryItem());
        StepModified = kTrue;
        box.clear();
        SaveCurrentItemWhenModified();
        EXPECT_EQ(box.codes(), QStringList({"DB2"}));
        EXPECT_EQ(AppraisalDatabase.countRows(u"2Jewelry"), 1);
    }
}
