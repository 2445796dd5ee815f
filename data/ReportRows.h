#pragma once
// The rows of 5Reports, the reports program's work table: emptied and filled anew for each
// list, then read back into the current client and item.
//
// Several reports programs may list from one data folder at once (on several workstations,
// or from several program folders): each keeps its list in a work table of its own, a private
// table named 5Reports of the open database (platform::dao::Database::createPrivateTable),
// which every routine here, and every use of the name through the database's handle, finds in
// place of the file's table. No other program sees it or waits for it, and it goes with the
// handle, also when the program is stopped dead, on whatever machine. The file's 5Reports
// stays as it is, for files and other tools that have it; the rows that earlier versions left
// in it are removed at a start (RemoveLeftoverReportRows).
//
// Every routine works on the database that DatabaseSelector names and reports failures by
// throwing platform::dao::DaoError. The builder that empties and fills the table owns the
// transaction (data::TransactionGuard).
#include "platform/dao/Dao.h"

#include <QStringList>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// An item of a selection that got no row in the list: its client's name as the list shows it,
// its certificate number, the column whose stored value was refused and that value as text.
struct LeftOutRow {
    int32_t clientId = 0;
    int32_t itemId = 0;
    QString clientName;
    QString certNo;
    QString field;
    QString value;
};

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

// ReportsTable := the work table, opened for adding rows.
void OpenReportsTable();
// ReportList := the rows of the work table that satisfy `criteria` ("" = every row), by last
// name, middle initial, first name, certificate number and update date (texts without regard
// to case). The list stays open for the caller.
void SelectReportList(const QString& criteria);
// Deletes every row of the work table, marks included. ReportList is closed.
void ClearReportsTable();
// Adds a row to ReportsTable (opening it when it is not open) from CurrentClient and
// CurrentJewelry, with an empty mark, and stores it.
void AddReportRecord();
// Adds one row to the work table per item of the selection that JewelryList was opened on,
// in its order, as AddReportRecord adds it from the item and its own client; an item whose
// client row is gone gets the item's client id and empty client texts. The items are selected
// anew, as they stand now, and copied in one statement; CurrentClient and CurrentJewelry
// are left as they were. An item with a stored value that its row's reading refuses (a
// grand total that is no finite amount or beyond the largest, a text where a number belongs,
// a date part or an id out of its range) gets no row: each such item is added to `left`
// (may be null). Gives the number of rows added.
int32_t AddReportRowsOfJewelryList(std::vector<LeftOutRow>* left = nullptr);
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
// Makes the work table of this run, a private 5Reports of the selected database with the
// columns and index of the file's table as the schema defines them, unless the database has it
// already. Throws the database's error.
void PrepareReportsTable();
// Removes every row of the file's 5Reports of the selected database (the rows that earlier
// versions kept there, whatever run and machine they came from), under the write lock; the
// table itself, its columns and indexes stay as they are. Nothing is written when it holds no
// row. Throws the database's error.
void RemoveStoredReportRows();
// What a program start does with the appraisal database at `path`: when it is a database of
// this version with a work table, RemoveStoredReportRows on it; no item is touched. A file
// that is missing, of another version, or busy beyond the engine's wait is left for the next
// start, without a message. The database is closed again.
void RemoveLeftoverReportRows(const QString& path);

// The columns that the report rows bind which the schema lacks or types differently; empty
// when sound.
QStringList ReportRowBindingProblems();
// When `error` is the refusal of a stored value by a reader (a value of the wrong type, or out
// of the range of its field), the item of the current row of `list` (a selection of 2Jewelry)
// as a left-out row: its ids, its client's name, its certificate number, the field the error
// names and the value stored there; nullopt for any other error.
std::optional<LeftOutRow> LeftOutItem(const platform::dao::Recordset& list,
                                      const platform::dao::DaoError& error);
// Reads the current row of JewelryList as ReadJewelryListRecord does and gives true; when a
// stored value of it is refused (LeftOutItem), adds the item to `left` and gives false, the
// item record partly read. Any other error is thrown.
bool ReadListedItem(std::vector<LeftOutRow>& left);
// Reads the current row of ClientList as ReadClientListRecord does; when a stored value of it
// is refused, as ReadReportClient does (its texts, no dates). Gives false when the client is
// left out (its id refused, its items added to `left`).
bool ReadListedClient(std::vector<LeftOutRow>& left);
// Warns "DB211", naming each of `rows` (the first ten, then their number) by its client,
// certificate number, field and the value stored there. Nothing when `rows` is empty.
void ShowLeftOutAppraisals(const std::vector<LeftOutRow>& rows);
// For a client whose full reading refused a stored value: reads into CurrentClient, from the
// current row of `clients` (a selection of 1Clients), the id and the texts that a report row
// takes (the dates, which it does not take, become empty) and gives true. When the id itself
// is refused, the client's items (those stored under the same id) are added to `left`, named
// by the client, their certificate numbers and the id as stored, and gives false.
bool ReadReportClient(const platform::dao::Recordset& clients, std::vector<LeftOutRow>& left);
} // namespace data
