/*
 * Selects the list of items and loads, saves and deletes an item together with what lies below it.
 * A list row fills part of CurrentJewelry; LoadJewelryItem reads the stored item by the client's
 * and item's ids and then runs the loaders of the lower tables. Saving a new item adds its row
 * first, because the rows below need the new id. Loading and saving a whole item each run in one
 * transaction, whose guard also keeps records in memory so that a failure can give them back. The
 * criteria, values and sort of the last list selection are remembered for callers that ask for
 * them.
 */
#include "data/Jewelry.h"

#include "core/records.h"
#include "data/GemStones.h"
#include "data/Metals.h"
#include "data/Miscs.h"
#include "data/Pearls.h"
#include "data/StoredPictures.h"
#include "data/TableFamily.h"
#include "data/TransactionGuard.h"
#include "data/Watches.h"

using data::Field;
using platform::dao::Recordset;
namespace names = data::schema::names;

Recordset JewelryTable;
Recordset JewelryList;

namespace {

const data::TableFamily& jewelry() {
    static const data::TableFamily family{names::Jewelry};
    return family;
}
const data::TableFamily& instruments() {
    static const data::TableFamily family{names::Instruments};
    return family;
}
const data::TableFamily& printedComponents() {
    static const data::TableFamily family{names::PrintedComponents};
    return family;
}

const QString kInstrumentSort = QStringLiteral("numInstrument_Id");
const QString kPrintedComponentSort = QStringLiteral("numPrinted_Component_Id");

// The columns of 2Jewelry, in groups: the items list reads the update date, the list header
// and the values; a whole item reads and writes them all.
using J = Field<Jewelry_Rec>;
const auto kCreationDate = std::to_array<J>({
    J("numYear", &Jewelry_Rec::numYear),
    J("numMonth", &Jewelry_Rec::numMonth),
    J("numDay", &Jewelry_Rec::numDay),
    J::DateText("txtDate", &Jewelry_Rec::txtDate),
});
const auto kUpdateDate = std::to_array<J>({
    J("numU_Year", &Jewelry_Rec::numU_Year),
    J("numU_Month", &Jewelry_Rec::numU_Month),
    J("numU_Day", &Jewelry_Rec::numU_Day),
    J::DateText("txtU_Date", &Jewelry_Rec::txtU_Date),
});
const auto kListHeader = std::to_array<J>({
    J("numAppraisal_Type", &Jewelry_Rec::numAppraisal_Type),
    J("txtAppraisal_Type", &Jewelry_Rec::txtAppraisal_Type),
    J("txtJewelry_Code", &Jewelry_Rec::txtJewelry_Code),
    J("txtCertNo", &Jewelry_Rec::txtCertNo),
    J("txtDesc", &Jewelry_Rec::txtDesc),
    J("txtJewelry", &Jewelry_Rec::txtJewelry),
});
const auto kReferences = std::to_array<J>({
    J("txtAppraisal_Reference", &Jewelry_Rec::txtAppraisal_Reference),
    J("txtToday_Gold", &Jewelry_Rec::txtToday_Gold),
    J("txtToday_Platinum", &Jewelry_Rec::txtToday_Platinum),
    J("txtToday_Silver", &Jewelry_Rec::txtToday_Silver),
    J("txtExecutor", &Jewelry_Rec::txtExecutor),
    J("txtDeceased", &Jewelry_Rec::txtDeceased),
    J("txtDOD", &Jewelry_Rec::txtDOD),
});
const auto kGrading = std::to_array<J>({
    J("numJewelry", &Jewelry_Rec::numJewelry),
    J("numGrading_System", &Jewelry_Rec::numGrading_System),
    J("txtGrading_System", &Jewelry_Rec::txtGrading_System),
    J("numDiamonds_Total_Value", &Jewelry_Rec::numDiamonds_Total_Value),
    J("numGemStones_Total_Value", &Jewelry_Rec::numGemStones_Total_Value),
    J("numMetals_Total_Value", &Jewelry_Rec::numMetals_Total_Value),
    J("numPearls_Total_Value", &Jewelry_Rec::numPearls_Total_Value),
    J("numWatches_Total_Value", &Jewelry_Rec::numWatches_Total_Value),
    J("numMiscs_Total_Value", &Jewelry_Rec::numMiscs_Total_Value),
});
const auto kValues = std::to_array<J>({
    J("numJewelry_Manual_Value", &Jewelry_Rec::numJewelry_Manual_Value),
    J("txtJewelry_Manual_Value", &Jewelry_Rec::txtJewelry_Manual_Value),
    J("numAdditional_Costs", &Jewelry_Rec::numAdditional_Costs),
    J("txtAdditional_Costs", &Jewelry_Rec::txtAdditional_Costs),
    J("numType_Of_Tax", &Jewelry_Rec::numType_Of_Tax),
    J("numTax_Percent", &Jewelry_Rec::numTax_Percent),
    J("txtTax_Percent", &Jewelry_Rec::txtTax_Percent),
    J("numTax", &Jewelry_Rec::numTax),
    J("numType_Of_Tax2", &Jewelry_Rec::numType_Of_Tax2),
    J("numTax_Percent2", &Jewelry_Rec::numTax_Percent2),
    J("txtTax_Percent2", &Jewelry_Rec::txtTax_Percent2),
    J("numTax2", &Jewelry_Rec::numTax2),
    J("numType_Of_Sale", &Jewelry_Rec::numType_Of_Sale),
    J("numSale_Price", &Jewelry_Rec::numSale_Price),
    J("txtSale_Price", &Jewelry_Rec::txtSale_Price),
    J("numBefore_Tax_Value", &Jewelry_Rec::numBefore_Tax_Value),
    J("numGrand_Total_Value", &Jewelry_Rec::numGrand_Total_Value),
});

// One of the item's two photos: its columns, its record fields and its export name.
struct Photo {
    const char* flagColumn;
    const char* pathColumn;
    const char* pictureColumn;
    // Pointers to members let readPhoto and writePhoto serve both photos: CurrentJewelry.*p.flag
    // is numPicture for the first entry of kPhotos and numPicture2 for the second.
    int16_t Jewelry_Rec::*flag;
    QString Jewelry_Rec::*path;
    const char* exportName;
};
// The export names have to differ, or the file of the second photo could replace that of the
// first, as both are exported in one load.
const Photo kPhotos[] = {
    {"numPicture", "txtPicture", "picPicture", &Jewelry_Rec::numPicture, &Jewelry_Rec::txtPicture,
     "jewelry1"},
    {"numPicture2", "txtPicture2", "picPicture2", &Jewelry_Rec::numPicture2,
     &Jewelry_Rec::txtPicture2, "jewelry2"},
};

void readPhoto(const Recordset& rs, const Photo& p) {
    const int16_t flag = rs.getInt16(p.flagColumn);
    QString path;
    if (flag != 0) {
        path = data::PictureExportPath(QLatin1String(p.exportName), rs.getText(p.pathColumn));
        data::ExportPictureField(rs, p.pictureColumn, path);
    }
    // Both fields are set after the export, so that flag and path change together or, if the
    // export throws, not here at all.
    CurrentJewelry.*p.flag = flag;
    CurrentJewelry.*p.path = path;
}

void writePhoto(Recordset& rs, const Photo& p) {
    const int16_t flag = CurrentJewelry.*p.flag;
    data::WriteNumber(rs, p.flagColumn, int(flag));
    if (flag != 0) {
        data::WriteText(rs, p.pathColumn, CurrentJewelry.*p.path);
        // The path in the record has to name the picture file at this moment, since the import is
        // given nothing else to find it by.
        data::ImportPictureField(rs, p.pictureColumn, CurrentJewelry.*p.path);
    } else {
        (CurrentJewelry.*p.path).clear();
        data::WriteText(rs, p.pathColumn, QString());
        // The stored picture goes together with its path, so a photo taken off the item does not
        // stay in the row.
        rs.setNull(p.pictureColumn);
    }
}

// Without criteria the rows come by item id. Otherwise they are grouped by client and
// Margins.Sort_Index orders them within the client: 1 puts the latest date first, 2 the highest
// total first with equal totals by date, and any other value the earliest date first. The dates
// are stored as year-month-day text, so sorting them as text sorts them by time.
QString listSort(const QString& criteria) {
    if (criteria.isEmpty())
        return QStringLiteral("numJewelry_ID");
    switch (Margins.Sort_Index) {
    case 1:
        return QStringLiteral("numClient_ID, txtDate Desc");
    case 2:
        return QStringLiteral("numClient_ID, numGrand_Total_Value Desc, txtDate");
    default:
        return QStringLiteral("numClient_ID, txtDate");
    }
}

JewelrySelection& lastSelection() {
    static JewelrySelection selection;
    return selection;
}

void selectList(const QString& criteria, const QString& sort, const QVariantList& values = {},
                bool keysOnly = false) {
    JewelryList.close();
    // Emptied before the select and filled after it. If the select throws, the list is closed and
    // the remembered selection is empty, so the two still agree.
    lastSelection() = {};
    JewelryList = keysOnly
                      ? data::SelectedDatabase().openKeys(jewelry().name(), criteria, sort, values)
                      : jewelry().select(criteria, sort, values);
    // The members are filled in the order criteria, values, sort, while the select calls above
    // take the sort before the values.
    lastSelection() = {criteria, values, sort};
}
} // namespace

void OpenJewelryTable() {
    JewelryTable.close();
    JewelryTable = jewelry().open();
}

void SelectJewelryList(const QString& criteria, const QVariantList& values) {
    selectList(criteria, listSort(criteria), values);
}

void SelectJewelryListKeys(const QString& criteria, const QVariantList& values) {
    selectList(criteria, listSort(criteria), values, true);
}

// This refers to the one shared selection, which the next list selection overwrites; a caller that
// wants to keep it has to copy it.
const JewelrySelection& JewelryListSelection() { return lastSelection(); }

// Does not go through listSort: the criteria name the client, yet the order is by date whatever
// Margins.Sort_Index holds.
void SelectJewelryListByDate() {
    selectList(data::KeyCriteria({{"numClient_ID", CurrentClient.numClient_Id}}),
               QStringLiteral("txtDate"));
}

// The creation date, references, grading, photos and component lists keep the values of the item
// read before, so the record is not a complete item until LoadJewelryItem has run.
void ReadJewelryListRecord() {
    const Recordset& row = JewelryList;
    CurrentJewelry.numJewelry_Id = row.getInt32("numJewelry_ID");
    data::ReadFields(row, CurrentJewelry, kUpdateDate);
    data::ReadFields(row, CurrentJewelry, kListHeader);
    data::ReadFields(row, CurrentJewelry, kValues);
}

bool LoadJewelryItem() {
    // One read transaction: the item is read whole as it stood at one moment, even while
    // another program writes the database. A load that fails gives the item record back.
    data::TransactionGuard reading(data::TransactionGuard::Lock::Read);
    // Kept before the first read, while the record is still as the caller left it.
    reading.keep(CurrentJewelry);
    namespace names = data::schema::names;
    {
        // The inner block ends the life of rs, so the item's own row is not held open while the
        // lower tables are read.
        Recordset rs = jewelry().select(data::ItemCriteria());
        // The item record has not been changed yet, so leaving without a commit loses nothing.
        if (rs.eof())
            return false;
        data::ReadingTable(names::Jewelry);
        data::ReadFields(rs, CurrentJewelry, kCreationDate);
        data::ReadFields(rs, CurrentJewelry, kUpdateDate);
        data::ReadFields(rs, CurrentJewelry, kListHeader);
        data::ReadFields(rs, CurrentJewelry, kReferences);
        for (const Photo& p : kPhotos)
            readPhoto(rs, p);
        data::ReadFields(rs, CurrentJewelry, kGrading);
        data::ReadFields(rs, CurrentJewelry, kValues);
    }
    // These lists are found by the client's and the item's ids. The reads above do not set the
    // item's id, so the caller must have put it into CurrentJewelry.
    LoadPrintedComponentList();
    LoadInstrumentList();
    data::ReadingTable(names::GemStones);
    LoadDiamondList();
    LoadColoredStoneList();
    data::ReadingTable(names::Pearls);
    LoadPearlList();
    data::ReadingTable(names::Metals);
    LoadMetalList();
    data::ReadingTable(names::Watches);
    LoadWatchList();
    data::ReadingTable(names::Miscs);
    LoadMiscList();
    // Reached after the last list is read. Without it the guard would take the load as failed and
    // put the earlier item record back.
    reading.commit();
    return true;
}

// The item's own id is not written here: it is given out when the row is added, and
// SaveNewJewelryItem receives it through the pointer passed to add.
void WriteJewelryRecord(Recordset& rs) {
    data::WriteNumber(rs, "numClient_Id", int(CurrentClient.numClient_Id));
    data::WriteFields(rs, CurrentJewelry, kCreationDate);
    // Has to come before the update date is written, because the next line takes the date from the
    // record.
    data::StampUpdateDate(CurrentJewelry);
    data::WriteFields(rs, CurrentJewelry, kUpdateDate);
    data::WriteFields(rs, CurrentJewelry, kListHeader);
    data::WriteFields(rs, CurrentJewelry, kReferences);
    for (const Photo& p : kPhotos)
        writePhoto(rs, p);
    data::WriteFields(rs, CurrentJewelry, kGrading);
    data::WriteFields(rs, CurrentJewelry, kValues);
}

void SaveNewJewelryItem() {
    data::TransactionGuard guard;
    // Has to come before the add, which changes numJewelry_Id, and before the saves, which use the
    // records as work space. After a failure the record then does not keep the id of a row that
    // was never committed.
    data::KeepItemRecords(guard);
    // Item ids are never handed out twice, so no earlier rows lie under the new id.
    jewelry().add(WriteJewelryRecord, &CurrentJewelry.numJewelry_Id);
    // From here on rows are added under CurrentJewelry.numJewelry_Id, so these saves have to
    // follow the add that sets it.
    SavePrintedComponentList();
    SaveInstrumentList();
    SaveDiamondList();
    SaveColoredStoneList();
    SavePearlList();
    SaveMetalList();
    SaveWatchList();
    SaveMiscList();
    // Comes after the last list, so the item is stored with its lists or not at all.
    guard.commit();
}

bool DeleteJewelryItem() {
    data::TransactionGuard guard;
    const bool found =
        jewelry().deleteWithRowsBelow({{"numClient_ID", CurrentClient.numClient_Id},
                                       {"numJewelry_ID", CurrentJewelry.numJewelry_Id}});
    guard.commit();
    return found;
}

void LoadInstrumentList() {
    data::LoadSlotList(instruments(), data::ItemCriteria(), kInstrumentSort,
                       CurrentJewelry.Instruments, kInstrumentCount, "numInstrument",
                       "txtInstrument", CurrentJewelry.UnknownListRows);
}

void SaveInstrumentList() {
    // Rows are added under the item's keys and none is removed first, so this suits an item that
    // has no instrument rows yet.
    data::SaveSlotList(instruments(), CurrentJewelry.Instruments, kInstrumentCount,
                       data::WriteItemKeys, "numInstrument", "txtInstrument",
                       CurrentJewelry.UnknownListRows);
}

void LoadPrintedComponentList() {
    Recordset rs = printedComponents().select(data::ItemCriteria(), kPrintedComponentSort);
    ResetPrintedComponentFlags();
    // The instruments keep their unknown rows in the same list, so just those of this table are
    // dropped. Without this step a second load would keep them twice and the next save would store
    // them twice.
    data::ForgetUnknownRows(CurrentJewelry.UnknownListRows, printedComponents());
    data::ForEachRow(
        rs,
        [](const Recordset& first) {
            // nullptr stands where the instruments name a text column; these rows hold a number
            // alone.
            return data::ListColumns::Find(first, "numPrinted_Component", nullptr);
        },
        [](const Recordset& row, const data::ListColumns& at) {
            // A row without a number, with one outside the flags, or with one that an earlier
            // row set already is kept as an unknown row.
            const int32_t index = row.isNull(at.number) ? -1 : row.getInt32(at.number);
            // The range is tested before the flag is looked at, so the index is valid when it is
            // used. Rows holding 0, 0 and no number set flag 0 once and keep the last two as
            // unknown rows.
            if (index >= 0 && index < kPrintedComponentCount &&
                CurrentJewelry.numPrinted_Component[size_t(index)] == 0)
                CurrentJewelry.numPrinted_Component[size_t(index)] = kTrue;
            else
                data::KeepUnknownRow(CurrentJewelry.UnknownListRows, printedComponents(), row, at);
        });
}

void SavePrintedComponentList() {
    Recordset table = printedComponents().open();
    for (int i = 0; i < kPrintedComponentCount; ++i) {
        if (CurrentJewelry.numPrinted_Component[size_t(i)] == 0)
            continue;
        printedComponents().add(table, [i](Recordset& rs) {
            data::WriteItemKeys(rs);
            // The stored number is the index of the flag itself, counted from 0, just as the load
            // uses it.
            data::WriteNumber(rs, "numPrinted_Component", i);
        });
    }
    // Written after the flags, so that the next load, which sorts by id, meets a flag's own row
    // first and again keeps the repeated one as unknown.
    data::SaveUnknownRows(printedComponents(), table, CurrentJewelry.UnknownListRows,
                          data::WriteItemKeys, "numPrinted_Component", nullptr);
}

// Covers the item record and the work records that the saves of the lower tables pass their
// entries through. A save that starts to use another shared record needs it kept here as well, or
// a failed save would leave it changed.
void data::KeepItemRecords(TransactionGuard& guard) {
    guard.keep(CurrentJewelry);
    guard.keep(CurrentGem);
    guard.keep(CurrentInclBlem);
    guard.keep(CurrentPearl);
    guard.keep(CurrentMetal);
    guard.keep(CurrentWatch);
    guard.keep(CurrentMisc);
}

// Each group of columns is checked by its own call, so a group added to the reads and writes needs
// one here too. The photo columns are named in kPhotos and not in these groups.
QStringList data::JewelryBindingProblems() {
    const schema::Table& table = jewelry().table();
    return BindingProblems(table, kCreationDate) + BindingProblems(table, kUpdateDate) +
           BindingProblems(table, kListHeader) + BindingProblems(table, kReferences) +
           BindingProblems(table, kGrading) + BindingProblems(table, kValues);
}
