#pragma once
// The other items of the current item: the table 3Miscs, one row per other item.
//
// Every routine works on the database that DatabaseSelector names when it runs; the item's
// keys are numClient_Id of CurrentClient and numJewelry_Id of CurrentJewelry. CurrentMisc
// is the work record. No routine traps a database error or opens a transaction: the
// whole-item save calls SaveMiscList inside its own.
#include "platform/dao/Dao.h"

// Copies the current row of `rs` into CurrentMisc: numMisc_Id and every column from
// txtQuantity to txtDesc.
void ReadMiscRecord(const platform::dao::Recordset& rs);
// Writes the item's keys and every stored field of CurrentMisc except numMisc_Id into the
// current row of `rs` (added or being edited).
void WriteMiscRecord(platform::dao::Recordset& rs);
// Miscs and MiscCount := the current item's other items in the order they were added.
// Without any the count is 0 and Miscs is left as it is.
void LoadMiscList();
// Appends every entry 1 to MiscCount of Miscs as a new row. The new ids are not read back:
// CurrentMisc and the entries keep the ids they hold.
void SaveMiscList();
