#pragma once
// The jewelry items: the table 2Jewelry with the item's own lists 3Instruments and
// 3Printed_Components, the items list, and the whole item (every list and component) loaded,
// saved as new and deleted.
//
// Every routine works on the database that DatabaseSelector names and takes its input from,
// and gives its result in, CurrentClient (only its id), CurrentJewelry and the component
// arrays. Failures are thrown (platform::dao::DaoError, data::PictureFileError for a photo
// file); SaveNewJewelryItem and DeleteJewelryItem each run in a transaction of their own,
// nested in the caller's when there is one.
#include "platform/dao/Dao.h"

#include <QString>
#include <QStringList>

namespace data {
class TransactionGuard;
}

// Every row of 2Jewelry, as OpenJewelryTable leaves it.
extern platform::dao::Recordset JewelryTable;
// The list that SelectJewelryList or SelectJewelryListByDate leaves open on its first row;
// the caller walks it with ReadJewelryListRecord and closes it with CloseRecordset.
extern platform::dao::Recordset JewelryList;

void OpenJewelryTable();
// The items that satisfy `criteria`. With "" every item in the order of creation; otherwise
// by client, then as Margins.Sort_Index says: 1 newest creation date first, 2 highest grand
// total first (equal totals oldest first), any other value oldest first. `values` fill the
// criteria's placeholders ("txtAppraisal_Type = ?"), so that typed text is bound.
void SelectJewelryList(const QString& criteria, const QVariantList& values = {});
// The same items in the same order, of which JewelryList keeps only which rows they are: for
// a selection that is counted, then copied whole (AddReportRowsOfJewelryList). Any column
// still reads, from the table.
void SelectJewelryListKeys(const QString& criteria, const QVariantList& values = {});
// The items of CurrentClient, oldest creation date first.
void SelectJewelryListByDate();
// What JewelryList was opened on last: the criteria, the values of their placeholders and
// the sort.
struct JewelrySelection {
    QString criteria;
    QVariantList values;
    QString sort;
};
const JewelrySelection& JewelryListSelection();
// Copies the columns that the items list shows from the current row of JewelryList into
// CurrentJewelry: the id, the update date, the appraisal type, code, certificate number,
// description, kind, and the values, costs, taxes, sale and totals. Every other field keeps
// its value.
void ReadJewelryListRecord();

// Fills every stored field of CurrentJewelry from the row of its id (and CurrentClient's),
// then loads the item's printed components, instruments, diamonds, colored stones, pearls,
// metals, watches and other items, all in one read transaction. Each photo is exported to
// BMPS/jewelry1.<ext> (jewelry2.<ext>), which txtPicture (txtPicture2) then names; ""
// without a photo. False, changing nothing, when no row has the item's keys; a failure
// gives CurrentJewelry back as it was (the component arrays may be half loaded then).
bool LoadJewelryItem();
// Writes CurrentJewelry into the current row of `rs` (added or being edited): the client's
// id, the creation date as held, the update date stamped today unless KeepUpdateDates is
// True (in the record too), every stored field, and each photo imported from the file its
// path names (without a photo the path becomes "" in the row and the record and the stored
// picture is emptied).
void WriteJewelryRecord(platform::dao::Recordset& rs);
// Stores the item with all its lists and components as a new item, in one transaction:
// CurrentJewelry.numJewelry_Id becomes the new id and every component gets a new id of its
// own. When the save fails, nothing of it stays in the database and the records get back
// the ids and dates they had (see data::KeepItemRecords).
void SaveNewJewelryItem();
// Deletes the item's row and every row below it (components and lists at every level), in
// one transaction. False, touching nothing, when no row has the item's keys.
bool DeleteJewelryItem();

// The item's instruments (entries 0 to 19 of CurrentJewelry.Instruments) and printed
// components (the flags 0 to 3 of CurrentJewelry.numPrinted_Component).
void LoadInstrumentList();
void SaveInstrumentList();
void LoadPrintedComponentList();
void SavePrintedComponentList();

namespace data {
// Keeps in `guard` every record that a whole-item save writes into: CurrentJewelry (its id
// and update date) and the work records of the component lists. A caller whose own
// transaction encloses DeleteJewelryItem and SaveNewJewelryItem keeps them in its guard, so
// that a rollback at its commit also gives the records back their earlier ids and dates.
void KeepItemRecords(TransactionGuard& guard);

// The columns that the item routines bind which the schema lacks or types differently;
// empty when sound.
QStringList JewelryBindingProblems();
} // namespace data
