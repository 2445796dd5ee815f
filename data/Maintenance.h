#pragma once
// Maintenance of the databases of the data folder: compaction, repair, backup copy, the
// append of another appraisal database and the deletion of every client. Each routine opens
// what it needs and closes it again; none may run while an appraisal has the appraisal
// database open. They show their own messages.
#include "platform/dao/Dao.h"

#include <QString>
#include <functional>
#include <vector>

// The file chosen on the maintenance screen: the backup target or the database to append;
// "" when the dialog was cancelled.
extern QString ChosenDbPath;

namespace data {
// True when both paths name the same file: the same file reached through other spellings
// (".", "..", doubled separators, links) is the same file; two names that differ only in
// letter case are different files unless the file system makes them one.
bool SameFilePath(const QString& a, const QString& b);
// True when the file at `path` holds the clients and items of an appraisal database (of any
// version); false for a file that is not a database, or a database of another kind (the
// parameter database). Opens and closes the file for reading only; a file that cannot be
// opened or read for another reason (damaged, in use, no permission) counts as one, so that
// opening it reports that reason.
bool IsAppraisalDatabaseFile(const QString& path);
// The program's own definitions of the tables of the database file at `path` (the parameter
// database when it is ParameterDbPath, else the appraisal database), for its repair: each
// as the program makes it, with the fewest values its rows can hold.
std::vector<platform::dao::RepairTable> RepairDefinitions(const QString& path);
// Called at each step of the repair's swap of files: 1 = the repaired copy is written,
// 2 = the damaged file is kept under its own name, 6 = the list of what the repaired rows leave
// out is written beside it, 4 = the hold of the file has ended, 5 = the
// engine holds the file to write the repaired rows over it, 3 = the repaired rows are in its
// place; 7 = the first bytes of the kept copy are written (called from the copy's own thread,
// while the rows are rebuilt).
// For tests that stop the process there; empty = nothing.
void SetRepairSwapHook(std::function<void(int step)> hook);
// Called in the integrity check's own thread before it reads the file, while the repair
// rebuilds the rows beside it. For tests that hold the check back; empty = nothing.
void SetRepairCheckHook(std::function<void()> hook);
} // namespace data

// Compacts the database file in place (VACUUM), so the file is never missing. "DB7" with
// the path when done. When another program holds the file, or the file is damaged (checked
// first: a compacted copy would hide the damage): error "DB9" with the cause in words
// (DatabaseCause) and the path, the file unchanged, and the program goes on; any other
// failure is fatal "DB9" with its cause in words and the path. True when the file was
// compacted.
bool CompactDatabaseFile(const QString& path);

// Takes the file for itself first (waiting out another program's write as the engine waits):
// when another program goes on writing it, error "DB203" with the cause in words
// (DatabaseCause) and the path, the file unchanged, and the program goes on. Then checks the
// file's integrity; a damaged file (also one whose first page no longer describes a database)
// is rebuilt from every readable row into a fresh file that takes its place, the damaged file
// being kept beside it (its name with ".damaged" and, when that exists, a number). The tables
// the damaged list lacks or garbles are made from the program's own definitions
// (RepairDefinitions), and a repaired appraisal file whose version row was lost gets it back
// when its tables are current, so that it passes the version gate. A version row that the
// current tables contradict is damage even where the file is otherwise sound, and so is, in
// the parameter file, a row the programs need and lack: the repaired file gets the version row
// again ("DB221" after the report) and the rows from the program's defaults, each named
// ("DB220"). "DB38" with the name of the kept copy when every row was carried over; else "DB42"
// with the counts in words (RepairText: those that are 0 left out), the appraisals that lost
// rows or hold a row in doubt by the client's name and the certificate number where the file
// gives them (every name flattened and bounded), the kept copy, and the text file beside it (its
// name with ".txt") that lists every row left out or in doubt and why; that list is written
// before the repaired rows take the file's place. A repair stopped dead before is settled first
// (SettleUnfinishedRepair). "DB8"
// with the path when the file was in order; a failure is fatal "DB12" with the cause in words
// (DatabaseCause) and the path.
void RepairAppraisalDatabase(const QString& path);

// The backup onto `target`, which the maintenance screen has asked for (ChosenDbPath :=
// target; an empty target does nothing): "DB29" when it is one of the working databases;
// "DB30" with the size when its drive lacks room for the appraisal database; "DB200" with its
// path when the appraisal database is damaged (nothing written); else an online
// backup copy of the appraisal database, replacing the target only when complete: "DB27" with
// the target, or "DB28" with the target and the reason on failure (no part file left).
// The working database is never touched.
void BackupAppraisalDatabase(const QString& target);

// Removes what operations of these programs that were stopped dead left behind, and nothing
// else: with `unfinishedBackup` (the appraisal program, the only one that backs up and
// repairs) the part files of a backup that did not end and the repaired copy of a repair that
// did not end, with its kept copy when the file was not yet repaired or the copy was still
// being made (else that copy is named once, "DB226", see SettleUnfinishedRepair); the
// super-journals of finished transactions of the working databases; the private folders of picture
// conversions whose program no longer runs; the temporary files of whole-file writers whose program
// no longer runs, in the program folder, BMPS/ and the folders of the databases; the preview pages
// of programs that no longer run; and beside the target of each output note (OutputNote) of a
// program that no longer runs, the temporary files of its unfinished PDF or export.
void RemoveLeftoverFiles(bool unfinishedBackup);
// The super-journals of finished transactions of the working databases (DatabasePath,
// AppraisalDbPath, ParameterDbPath): for a program that has just committed over several.
void RemoveFinishedSuperJournals();

// Appends every client of ChosenDbPath, with its items and every row below them, to the
// working database at DatabasePath: each client becomes a new client with new ids for it
// and everything below it, in one transaction per client; dates and pictures are copied as
// stored. The target opens through the version gate; the source is only read when it is of
// the current version, else it opens through the gate as well, which converts it in place:
// "DB202" with its path (nothing opened) when it would have to be converted but cannot be
// written; "DB204" with the cause in words and its path (nothing opened, the program goes
// on) when it cannot be read: damaged, held by another program, its version row unreadable,
// a table or column of its version missing or named as no version of the program names it.
// The progress bar follows the
// clients. "DB13" (nothing opened) when the source is the working database; "DB14" with the
// number of clients copied; "DB39" with the path (nothing opened for good, nothing changed)
// when the file is not an appraisal database at all; on a database failure "DB32" with the clients
// copied so far (the client being copied is not added; they stay in the working database), how
// to go on without copying them a second time, the cause in words and the file that failed (the
// source's damage is named as its own, never as the working database's); a failure of the
// source before its first client is copied is "DB204". Ends with both databases closed.
void AppendAppraisalDatabase();

// Opens the working database, asks the question made of the number of clients and label
// "9"; on Yes deletes every client, item and row below them in one transaction and shows
// "DB16" ("DB23" when it fails, deleting nothing). Ends with the database closed.
void DeleteAllClients();
