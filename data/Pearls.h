#pragma once
// The pearl components of the current item: the table 3Pearls, one row per pearl
// component, and 4Pearl_Enhancements, one row per chosen entry of its Enhancements.
//
// Every routine works on the database that DatabaseSelector names when it runs; the item's
// keys are numClient_Id of CurrentClient and numJewelry_Id of CurrentJewelry. CurrentPearl
// is the work record. No routine traps a database error or opens a transaction: the
// whole-item save calls SavePearlList inside its own.
#include "platform/dao/Dao.h"

// Every row of 3Pearls, as OpenPearlsTable leaves it (the conversion steps walk it).
extern platform::dao::Recordset PearlsTable;

void OpenPearlsTable();
// Copies the current row of `rs` into CurrentPearl: numPearl_Id and every column from
// txtQuantity to txtDesc (the enhancements are not touched).
void ReadPearlRecord(const platform::dao::Recordset& rs);
// Writes the item's keys and every stored field of CurrentPearl except numPearl_Id into the
// current row of `rs` (added or being edited).
void WritePearlRecord(platform::dao::Recordset& rs);
// Pearls and PearlCount := the current item's pearl components in the order they were
// added, each with its enhancements. Without pearls the count is 0 and Pearls is left as
// it is.
void LoadPearlList();
// Appends every entry 1 to PearlCount of Pearls as a new row with its enhancements;
// CurrentPearl receives each new id in turn, the entries keep theirs.
void SavePearlList();

// CurrentPearl.Enhancements := its rows: entries 0 to 2 are cleared, then each row marks
// the entry numEnhancement as chosen with txtEnhancement (a number outside 0 to 2 is
// skipped). Entry 3 is reserved and left alone.
void LoadPearlEnhancementList();
// Appends one row per chosen entry 0 to 2 of CurrentPearl.Enhancements.
void SavePearlEnhancementList();
