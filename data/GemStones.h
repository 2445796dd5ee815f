#pragma once
// The stone lines of an item: 3GemStones with its three lists below each line, 4Enhancements
// (treatments), 4Girdles (girdle thickness choices) and 4Incl_Blems (the marks plotted on the
// chart). Diamonds and colored stones share the four tables, told apart by numDiamond_Rec.
//
// The routines work on the database that DatabaseSelector names, with the item's keys taken
// from CurrentClient.numClient_Id and CurrentJewelry.numJewelry_Id; CurrentGem and
// CurrentInclBlem are their work records (after a load or a save they hold the last line and
// mark that passed through them). None traps errors or opens a transaction: the whole-item
// save runs them inside its own.
#include "platform/dao/Dao.h"

#include <QStringList>

// Every row of 3GemStones, unfiltered, as OpenGemStonesTableForColoredStones leaves it, and
// every row of 4Girdles as OpenGirdlesTable leaves it: on the first row (at the end when the
// table is empty), open for editing and adding. The conversion steps walk them and close
// them with CloseRecordset.
extern platform::dao::Recordset ColoredStonesTable;
extern platform::dao::Recordset GirdlesTable;

void OpenGemStonesTableForColoredStones();
void OpenGirdlesTable();

// Diamonds / DiamondCount := the item's diamond lines in the order they were added, each
// with its treatments, inclusions, blemishes and girdles. With no line the count becomes 0
// and the array is left as it was.
void LoadDiamondList();
// The same for the colored-stone lines into ColoredStones / ColoredStoneCount.
void LoadColoredStoneList();
// Appends entries 1 to DiamondCount of Diamonds as new diamond lines of the item, each with
// its lists; CurrentGem receives each new line id, the entries keep theirs.
void SaveDiamondList();
// The same for ColoredStones as colored-stone lines.
void SaveColoredStoneList();

// CurrentGem := the stored columns of the current 3GemStones row of `rs` (its lists are not
// touched). Texts without a value read as ""; a cut method without a value reads as -1.
void ReadGemRecord(const platform::dao::Recordset& rs);
// Writes the item's keys and every stored field of CurrentGem but its id into the current
// row of `rs` (added or being edited); the caller stores the row.
void WriteGemRecord(platform::dao::Recordset& rs);

// The lists of the line in CurrentGem (its numDiamond_Rec and numGem_Id name it). A stored
// treatment or girdle number outside its list, and marks beyond the twentieth, are skipped.
void LoadEnhancementList();
void LoadGirdleList();
void LoadInclusionList();
void LoadBlemishList();
// Append the rows of the chosen treatments and girdles, and of the marks up to the first
// empty one, under the line in CurrentGem.
void SaveEnhancementList();
void SaveGirdleList();
void SaveInclusionList();
void SaveBlemishList();

// CurrentInclBlem := the mark of the current 4Incl_Blems row of `rs`.
void ReadInclBlemRecord(const platform::dao::Recordset& rs);
// Writes the line's keys, numIncl_Rec (True for an inclusion) and CurrentInclBlem into the
// current row of `rs`.
void WriteInclBlemRecord(platform::dao::Recordset& rs, bool isInclusion);

namespace data {
// The columns that the stone routines bind which the schema lacks or types differently;
// empty when sound.
QStringList StoneBindingProblems();
} // namespace data
