// The columns and tables that the conversion adds, as the one description defines them.
#include "data/upgrade/CreatedTables.h"
#include "tests/data/upgrade/UpgradeFixture.h"

using namespace test;
using platform::dao::FieldType;

namespace {

// Adds nothing of its own. It gives these tests their own suite name, while UpgradeFixture
// supplies the older file, openOlder and row.
class CreatedTablesTest : public UpgradeFixture {};

// One field as a comparable text: "name type size [auto]".
QString describe(const platform::dao::FieldDef& f) {
    // The size is printed for Text columns only and is 0 for other types, so a size the engine
    // reports for a number cannot disturb the comparison. A Text column of 50 gives "txtGirdle 10
    // 50" and a counter gives "numGirdle_Id 4 0 auto". The "auto" part brings its own leading
    // space, so other columns end without a trailing one.
    return QStringLiteral("%1 %2 %3%4")
        .arg(f.name)
        .arg(int(f.type))
        .arg(f.type == FieldType::Text ? f.size : 0)
        .arg(f.autoIncrement ? QStringLiteral(" auto") : QString());
}

// The nine price columns that 3Miscs and 3Watches share, placed directly before txtDesc in both.
// The text has no "|" at either end, so the strings joined to it must supply the separators.
const QString kPrice = QStringLiteral(
    "numType_Of_Price 3 0|numCost_Price 6 0|txtCost_Price 10 50|numDiscount 6 0|txtDiscount 10 "
    "50|numMarkup 6 0|txtMarkup 10 50|numRetail_Price 6 0|txtRetail_Price 10 50");

} // namespace

TEST_F(CreatedTablesTest, TheSixCreatorsMakeTheirTablesFieldByFieldWithTheirIndex) {
    // Column order counts here, because the fields are compared as one joined text. The five
    // unique indexes end in the table's counter column. 5Reports has no counter, and its index is
    // the one that is not unique.
    const struct {
        void (*create)();
        const char* table;
        QString fields; // "name type size [auto]" joined by "|"
        const char* index;
        bool unique;
    } cases[] = {
        {CreateGirdlesTable, "4Girdles",
         "numClient_Id 4 0|numJewelry_Id 4 0|numDiamond_Rec 1 0|numGem_Id 4 0|numGirdle_Id 4 0 "
         "auto|numGirdle 3 0|txtGirdle 10 50",
         "numClient_Id;numJewelry_Id;numDiamond_Rec;numGem_Id;numGirdle_Id", true},
        {CreateMiscsTable, "3Miscs",
         "numClient_Id 4 0|numJewelry_Id 4 0|numMisc_Id 4 0 auto|numQuantity 3 0|txtQuantity 10 "
         "10|" +
             kPrice + "|txtDesc 12 0",
         "numClient_Id;numJewelry_Id;numMisc_Id", true},
        {CreatePearlEnhancementsTable, "4Pearl_Enhancements",
         "numClient_Id 4 0|numJewelry_Id 4 0|numPearl_Id 4 0|numEnhancement_Id 4 0 "
         "auto|numEnhancement 3 0|txtEnhancement 10 50",
         "numClient_Id;numJewelry_Id;numPearl_Id;numEnhancement_Id", true},
        {CreateWatchesTable, "3Watches",
         "numClient_Id 4 0|numJewelry_Id 4 0|numWatch_Id 4 0 auto|numQuantity 3 0|txtQuantity 10 "
         "10|numType 3 0|txtType 10 50|numWithCover 3 0|txtWithCover 10 50|txtBrand 10 "
         "50|txtModel 10 50|txtSerial 10 50|numSizeGender 3 0|txtSizeGender 10 50|numDiameter 6 "
         "0|txtDiameter 10 50|numShape 3 0|txtShape 10 50|numCrystal 3 0|txtCrystal 10 "
         "50|numDialColor 3 0|txtDialColor 10 50|numStrapColor 3 0|txtStrapColor 10 50|numBuckle "
         "3 0|numMechanism 3 0|txtMechanism 10 50|numJewels 3 0|" +
             kPrice + "|txtDesc 12 0",
         "numClient_Id;numJewelry_Id;numWatch_Id", true},
        {CreateWatchComponentsTable, "4Watch_Components",
         "numClient_Id 4 0|numJewelry_Id 4 0|numWatch_Id 4 0|numComponent_Type 3 "
         "0|numWatch_Component_Id 4 0 auto|numComponent 3 0|txtComponent 10 50",
         "numClient_Id;numJewelry_Id;numWatch_Id;numComponent_Type;numWatch_Component_Id", true},
        {CreateReportsTable, "5Reports",
         "numClient_Id 4 0|numJewelry_Id 4 0|txtFirst 10 100|txtMI 10 10|txtLast 10 "
         "100|txtStreet 10 100|txtCity 10 100|txtState 10 50|txtZip 10 50|txtTelephone 10 "
         "50|txtJewelry 10 50|txtDesc 12 0|txtAppraisal_Type 10 50|txtCertNo 10 "
         "50|numGrand_Total_Value 6 0|txtU_Date 8 0|txtJewelry_Code 10 50|txtExecutor 10 50",
         "txtLast;txtMI;txtFirst;txtU_Date;txtCertNo", false},
    };
    openOlder(1);
    for (const auto& c : cases) {
        const QString table = QString::fromLatin1(c.table);
        // Shows that the table comes from the creator below and not from the older file. A failed
        // ASSERT leaves the whole test, so the remaining cases are then not run.
        ASSERT_FALSE(AppraisalDatabase.hasTable(table));
        c.create();
        const auto def = AppraisalDatabase.tableDef(table);
        QStringList fields;
        for (const auto& f : def.fields) {
            fields << describe(f);
            // Text and Memo columns must accept the empty text, because rows are stored with it,
            // such as txtGirdle = "" in the next test.
            if (f.type == FieldType::Text || f.type == FieldType::Memo) {
                EXPECT_TRUE(f.allowZeroLength) << c.table << "." << f.name.toStdString();
            }
        }
        EXPECT_EQ(fields.join(QLatin1Char('|')), c.fields) << c.table;
        // This has to be an ASSERT, since the lines below read indexes[0], which does not exist in
        // an empty list.
        ASSERT_EQ(def.indexes.size(), 1u) << c.table;
        EXPECT_EQ(def.indexes[0].name, QStringLiteral("PrimaryKey"));
        EXPECT_EQ(def.indexes[0].fields, QLatin1String(c.index));
        EXPECT_EQ(def.indexes[0].unique, c.unique) << c.table;
        EXPECT_EQ(AppraisalDatabase.countRows(table), 0);
    }
}

TEST_F(CreatedTablesTest, RowsGetNewIdsAndEqualRowsAreBothStored) {
    openOlder(1);
    CreateGirdlesTable();
    CreateReportsTable();
    CreateMiscsTable();
    // The counter numGirdle_Id is left out so that the engine assigns it. The empty txtGirdle can
    // be stored only because the creator lets the column accept empty text.
    const older::Values girdle = {{"numClient_Id", 1}, {"numJewelry_Id", 2}, {"numDiamond_Rec", -1},
                                  {"numGem_Id", 3},    {"numGirdle", 4},     {"txtGirdle", ""}};
    const int32_t first = row("4Girdles", girdle);
    // The same values go in twice. The unique index still holds, because it includes numGirdle_Id
    // and the second row gets a higher number.
    const int32_t second = row("4Girdles", girdle);
    EXPECT_GT(first, 0);
    EXPECT_GT(second, first);
    const older::Values report = {{"txtLast", "Ng"},
                                  {"txtMI", ""},
                                  {"txtFirst", "Al"},
                                  {"txtU_Date", "2001-02-03"},
                                  {"txtCertNo", "7"}};
    row("5Reports", report);
    // 5Reports has no counter to tell the rows apart, and all five index columns are equal here.
    // The second row is stored only because the index is not unique.
    row("5Reports", report);
    EXPECT_EQ(AppraisalDatabase.countRows(u"4Girdles"), 2);
    EXPECT_EQ(AppraisalDatabase.countRows(u"5Reports"), 2);
    // numClient_Id and numJewelry_Id belong to the unique index but are left without a value. The
    // row must still be accepted and numbered.
    EXPECT_GT(row("3Miscs", {{"numQuantity", 1}}), 0);
}

TEST_F(CreatedTablesTest, AddedFieldsComeLastAsTheDescriptionDefinesThem) {
    openOlder(3);
    // The order of the list is the order in the table: txtExecutor ends up last but one and
    // txtPicture2 last, which the checks below rely on.
    AddFieldsToJewelryTable({"txtExecutor", "txtPicture2"});
    AddFieldsToGemStonesTable({"numCurvature"});
    AddFieldsToMetalsTable({"txtDiameter"});
    AddFieldsToPearlsTable({"numLength1"});
    const struct {
        const char* table;
        QString last;
    } cases[] = {{"2Jewelry", "txtPicture2 10 255"},
                 {"3GemStones", "numCurvature 3 0"},
                 {"3Metals", "txtDiameter 10 20"},
                 {"3Pearls", "numLength1 6 0"}};
    for (const auto& c : cases) {
        const auto def = AppraisalDatabase.tableDef(QString::fromLatin1(c.table));
        EXPECT_EQ(describe(def.fields.back()), c.last) << c.table;
    }
    const auto jewelry = AppraisalDatabase.tableDef(u"2Jewelry");
    EXPECT_EQ(describe(jewelry.fields[jewelry.fields.size() - 2]),
              QStringLiteral("txtExecutor 10 50"));
    EXPECT_TRUE(jewelry.fields.back().allowZeroLength);
    EXPECT_TRUE(jewelry.fields[jewelry.fields.size() - 2].allowZeroLength);
    // A column that exists already is refused by the engine, and so is a list that names one
    // column twice: nothing of that list is added.
    EXPECT_THROW(AddFieldsToJewelryTable({"txtPicture2"}), platform::dao::DaoError);
    EXPECT_THROW(AddFieldsToJewelryTable({"txtDeceased", "txtDeceased"}), platform::dao::DaoError);
    // `jewelry` was read after the first, successful addition, so an equal count shows that
    // neither refused call left a column behind, not even the first txtDeceased.
    EXPECT_EQ(AppraisalDatabase.tableDef(u"2Jewelry").fields.size(), jewelry.fields.size());
}
