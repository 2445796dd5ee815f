#pragma once
// The watches of the current item: the table 3Watches, one row per watch, and
// 4Watch_Components, one row per chosen entry of a watch's six groups (displays, numeric
// systems, bands, features, diamond and gemstone locations; group types 1 to 6).
//
// Every routine works on the database that DatabaseSelector names when it runs; the item's
// keys are numClient_Id of CurrentClient and numJewelry_Id of CurrentJewelry. CurrentWatch
// is the work record. No routine traps a database error or opens a transaction: the
// whole-item save calls SaveWatchList inside its own.
#include "platform/dao/Dao.h"

// Copies the current row of `rs` into CurrentWatch: every column from numWatch_Id to
// txtDesc (the groups are not touched).
void ReadWatchRecord(const platform::dao::Recordset& rs);
// Writes the item's keys and every stored field of CurrentWatch except numWatch_Id into the
// current row of `rs` (added or being edited).
void WriteWatchRecord(platform::dao::Recordset& rs);
// Watches and WatchCount := the current item's watches in the order they were added, each
// with its six groups. Without watches the count is 0 and Watches is left as it is.
void LoadWatchList();
// Appends every entry 1 to WatchCount of Watches as a new row with its group rows;
// CurrentWatch receives each new id in turn, the entries keep theirs.
void SaveWatchList();

// The six groups of CurrentWatch := its rows: the used entries of every group are cleared,
// then each row marks entry numComponent of the group numComponent_Type as chosen with
// txtComponent. A row of another type, or whose number lies outside its group's used
// entries, is skipped; the reserved last entry of each group is left alone.
void LoadWatchComponentList();
// Appends one row per chosen used entry of the six groups of CurrentWatch, group by group
// in type order, each group in index order.
void SaveWatchComponentList();
