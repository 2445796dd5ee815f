#pragma once
// The metal components of the current item: the table 3Metals, one row per metal, and
// 4Precious_Metals, one row per chosen entry of a metal's PreciousMetals.
//
// Every routine works on the database that DatabaseSelector names when it runs; the item's
// keys are numClient_Id of CurrentClient and numJewelry_Id of CurrentJewelry. CurrentMetal
// is the work record. No routine traps a database error or opens a transaction: the
// whole-item save calls SaveMetalList inside its own.
#include "platform/dao/Dao.h"

// Every row of 3Metals, as OpenMetalsTable leaves it (the conversion steps walk it).
extern platform::dao::Recordset MetalsTable;

void OpenMetalsTable();
// Copies the current row of `rs` into CurrentMetal: numMetal_Id and every column from
// numQuantity to txtDesc (the precious metals are not touched).
void ReadMetalRecord(const platform::dao::Recordset& rs);
// Writes the item's keys and every stored field of CurrentMetal except numMetal_Id into the
// current row of `rs` (added or being edited).
void WriteMetalRecord(platform::dao::Recordset& rs);
// Metals and MetalCount := the current item's metals in the order they were added, each
// with its precious metals. Without metals the count is 0 and Metals is left as it is.
void LoadMetalList();
// Appends every entry 1 to MetalCount of Metals as a new row with its precious metals;
// CurrentMetal receives each new id in turn, the entries keep theirs.
void SaveMetalList();

// CurrentMetal.PreciousMetals := its rows: entries 0 to 8 are cleared, then each row marks
// the entry numMetal as chosen with txtMetal (a number outside 0 to 8 is skipped). Entry 9
// is reserved and left alone.
void LoadPreciousMetalList();
// Appends one row per chosen entry 0 to 8 of CurrentMetal.PreciousMetals.
void SavePreciousMetalList();
