#pragma once
// The rows of 5Reports, the reports program's work table: emptied and filled anew for each
// list, then read back into the current client and item.
//
// Several reports programs may list from one data folder at once (on several workstations,
// or from several program folders): each row carries its owner, the run of the program that
// built it (ReportRowsOwner), and every routine here reads, marks, counts and deletes only
// the rows of this run. A row of a run that has ended, or of a table of an earlier layout
// without the owner column, is removed at the next start (RemoveLeftoverReportRows).
//
// Every routine works on the database that DatabaseSelector names and reports failures by
// throwing platform::dao::DaoError. The builder that empties and fills the table owns the
// transaction (data::TransactionGuard); ClearReportsTable nests one of its own, so that it
// holds the write lock also when called alone.
#include "platform/dao/Dao.h"

#include <QStringList>
#include <span>
#include <vector>

// A recordset of 5Reports that keeps the positions of the columns ReadReportRecord reads,
// found at its first row read and forgotten when another recordset takes its place (put
// one there as this type, never through a plain Recordset reference).
class ReportRowList : public platform::dao::Recordset {
public:
    ReportRowList() = default;
    ReportRowList& operator=(platform::dao::Recordset&& rs) noexcept;
    // The positions, in the table of the recordset, of the columns ReadReportRecord reads.
    std::span<const int> readPositions();

private:
    std::vector<int> readAt_;
};

// The open, sorted view of 5Reports that the reports program keeps.
extern ReportRowList ReportList;
// The table view into which AddReportRecord adds rows, as OpenReportsTable leaves it.
extern platform::dao::Recordset ReportsTable;

// ReportsTable := 5Reports, opened for adding this run's rows; it is never walked (it holds the
// rows of other runs too).
void OpenReportsTable();
// ReportList := the rows of 5Reports of this run that satisfy `criteria` ("" = every row of
// this run), by last name, middle initial, first name, certificate number and update date
// (texts without regard to case). The list stays open for the caller.
void SelectReportList(const QString& criteria);
// Deletes every row of 5Reports of this run, marks included; the rows of other runs stay.
// When the table holds this run's rows alone, it is emptied whole. ReportList is closed.
void ClearReportsTable();
// Adds a row to ReportsTable (opening it when it is not open) from CurrentClient and
// CurrentJewelry, with an empty mark and this run as its owner, and stores it.
void AddReportRecord();
// Adds one row to 5Reports per item of the selection that JewelryList was opened on, in its
// order, as AddReportRecord adds it from the item and its own client; an item whose client
// row is gone gets the item's client id and empty client texts. The items are selected
// anew, as they stand now, and copied in one statement; CurrentClient and CurrentJewelry
// are left as they were. Gives the number of rows added.
int32_t AddReportRowsOfJewelryList();
// Writes the row's eighteen columns from CurrentClient (id, names, address, telephone) and
// CurrentJewelry (id, kind, description, appraisal type, certificate number, grand total,
// update date, code) into the current row of `rs`; the mark txtExecutor is "". The update
// date comes from the item's date parts (numU_Year, numU_Month, numU_Day); a date that is
// not a real day is stored as Null.
void WriteReportRecord(platform::dao::Recordset& rs);

// Copies the current row of ReportList into CurrentClient (id, names, the full name built
// from them, address, the address line built from it, telephone) and CurrentJewelry (id,
// kind, description, appraisal type, certificate number, grand total with its money text,
// update date, code, and the row's mark in txtExecutor). Every other field keeps its
// value; texts stored as Null read as "". The list does not move.
void ReadReportRecord();

namespace data {
// The column of 5Reports that names the run of the program that built the row.
inline constexpr char16_t kReportOwnerColumn[] = u"txtReport_Owner";
// This run's owner text: the machine, its boot, the process and a random number, so that no
// two runs share it, also on two workstations whose process ids meet.
const QString& ReportRowsOwner();
// The criteria text that selects the rows of this run.
QString OwnReportRowsCriteria();
// The same rows as OwnReportRowsCriteria, in the form that lists them fastest in the list's
// order: while they make up most of the table, in a form that the owners' index does not serve,
// so that the table's index on the names gives the order.
QString OwnReportListCriteria();
// True when the owner text names a run of this machine that has ended (the machine was
// started again since, or its process no longer runs), or names none (an empty text).
bool ReportRowsOwnerHasEnded(const QString& owner);
// Gives 5Reports of the selected database its owner column when it lacks it (a table of an
// earlier layout); the rows of that layout, which no run owns, are removed first. Nothing
// else is touched. Throws the database's error.
void PrepareReportsTable();
// Removes from 5Reports of the selected database the rows of runs that have ended and rows
// that name no run (after PrepareReportsTable); the rows of runs that may still be going, on
// this machine or another, stay; when no row is of such a run, the table is emptied whole. The
// owners are read through their index, not row by row. Throws the database's error.
void RemoveEndedReportRows();
// What a program start does with the appraisal database at `path`: when it is a database of
// this version with a work table, PrepareReportsTable and RemoveEndedReportRows on it; no item
// is touched. A file that is missing, of another version, or busy beyond the engine's wait is
// left for the next start, without a message. The database is closed again.
void RemoveLeftoverReportRows(const QString& path);

// The columns that the report rows bind which the schema lacks or types differently; empty
// when sound.
QStringList ReportRowBindingProblems();
} // namespace data
