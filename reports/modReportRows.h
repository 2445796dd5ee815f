#pragma once
// The report list's rows: every appraisal that a selection screen selected, copied with its
// client into the work table 5Reports, which the list, its printout and the export read.
#include "data/ReportRows.h"

#include <QString>
#include <QVariantList>
#include <cstdint>
#include <vector>

namespace platform::dao {
class Recordset;
}

namespace reports {

// Which selection the report list is built from: 0 the client selection (ClientList),
// 1 the jewelry selection (JewelryList). Set by the selection screen before it opens the
// list.
inline constexpr int16_t kSelectionByClient = 0;
inline constexpr int16_t kSelectionByJewelry = 1;
extern int16_t ReportSelectionKind;

// Builds the work table anew from the selection left open by a selection screen: every
// row of the previous list, marks included, is removed, then one row is added per item.
// By client: each client of ClientList with each of its items, in the list's order; a client
// without items adds no row; the main window's progress bar advances once per client. By
// jewelry: each item of JewelryList's selection (selected again as the items stand at the
// build) with its own client, in the selection's order, copied in one step after which the
// progress bar is full; an item whose client no longer exists gets its row with the item's
// own client id and empty client texts. The whole build is one read transaction (the work
// table is the program's own, nothing of the file is written): several programs build at
// once, none waits for another's build, and a save of another program waits for it as for
// a read of that size. A build that meets another program's save being committed waits its
// turn (the engine's wait), saying so in the status bar ("Rpt7") while it waits. On a database
// failure (a file busy beyond that wait included) the build is rolled back, so the previous
// rows and marks stay as they were, and the database's error number is given back; 0 when the
// rows were built. The selection list is closed either way. SelectedItemCount becomes the
// number of rows built.
int BuildReportRowsByClient();
int BuildReportRowsByJewelry();
// The builder that ReportSelectionKind names.
int BuildReportRows();

// What a selection screen's Find does once its criteria are checked: `select` fills `list`
// (ClientList or JewelryList) by `criteria` with its bound `values`. A database failure shows
// "DB33"; no row shows "DB3", or "DB17" when there was no criterion; then the list is
// closed and nothing else happens. More rows than a list was once able to hold warn "DB5" and
// go on. Otherwise the report list opens on that selection (`kind`, kept open for its build).
void OpenReportList(platform::dao::Recordset& list, int16_t kind, const QString& criteria,
                    const QVariantList& values,
                    void (*select)(const QString& criteria, const QVariantList& values));

// The items of the selection that the last build gave no row: a stored value of each (or its
// client's id) was refused by its reader (a number that no screen writes, a text where a number
// belongs). The other items got their rows as usual, also those of a client whose stored dates
// are refused (a row takes no client date).
const std::vector<LeftOutRow>& LeftOutRows();
// When the last build left items out: warns "DB211", naming each of them (the first ten, then
// their number) by its client, certificate number, field and the value stored there.
void ShowLeftOutRows();

// Tells the user that the report list could not be built, read or saved ("DB36", detail the
// database's error number with a leading blank).
void ShowReportListFailure(int errorNumber);

} // namespace reports
