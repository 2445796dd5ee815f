#pragma once
// The appraisal database: its two handles and the switch between them, opening through the
// version gate, closing, the schema version row and the certificate counter.
//
// Errors: every routine here and in the table families reports a database or file failure
// by throwing platform::dao::DaoError (see platform/dao/Dao.h); none shows a message,
// except the gate, whose failures end the program with their fatal message.
#include "platform/dao/Dao.h"

#include <QString>
#include <cstdint>

// The working appraisal database (DUDIVERU.MDB of the data folder); empty when closed.
extern platform::dao::Database AppraisalDatabase;
// A second appraisal database, open only while another database is appended.
extern platform::dao::Database AppendSourceDatabase;
// Which handle every appraisal-table routine uses when it runs: 1 AppendSourceDatabase,
// any other value AppraisalDatabase. Every path that opens a database sets it first.
extern int16_t DatabaseSelector;

namespace data {
// The handle that DatabaseSelector names.
platform::dao::Database& SelectedDatabase();
} // namespace data

// Opens the database file at `path` (shared, writable) into the handle that
// DatabaseSelector names, after closing what that handle held, and passes it through the
// version gate:
// - it cannot be opened, or its version row is no number: fatal "DB10" with the cause in
//   words (DatabaseCause, or the unreadable version row) and the path;
// - version 5: done;
// - version 6 or above: fatal "DB19" with the path; nothing is written;
// - a version row that the file's current tables contradict (missing, an older number, the
//   current text with one bit flipped: data::VersionRowDamaged): the file is let go and
//   data::DamagedVersionRow thrown, nothing written and nothing asked; the caller names it
//   (data::OpenedUnlessVersionRowDamaged), and Repair writes the row again;
// - version 4 or below: label "29" with the path, then label "25"; any answer but Yes ends
//   the program at once, writing nothing; then data::ConvertAppraisalDatabase converts the
//   file in place in one transaction, writes version 5 and shows "DB21", or ends the
//   program with the file as it was.
void OpenAppraisalDatabase(const QString& path);
// Closes the handle that DatabaseSelector names and empties it.
void CloseAppraisalDatabase();

namespace data {
// A version row whose value is no whole number (a text, or Null): which version wrote the file
// cannot be told, so it is neither used nor converted.
class UnreadableVersionRow : public platform::dao::DaoError {
public:
    UnreadableVersionRow(const QString& path, const QString& value)
        : DaoError(
              platform::dao::errors::DataTypeConversion,
              QStringLiteral("The version row of '%1' cannot be read: '%2'.").arg(path, value)) {}
};
} // namespace data

// The value of row "Version" of 0Parameter_Rec, 0 when the row is missing; a row whose value
// is no whole number throws data::UnreadableVersionRow.
int32_t ReadAppraisalDatabaseVersion();
// Stores 5 in row "Version", adding the row when it is missing.
void WriteAppraisalDatabaseVersion();
// The value of row "NoNo" (1 when the row is missing). With `advance` the row then holds
// the value + 1; reading and advancing are one transaction, so two callers never get the
// same number. A counter that would pass the largest 32-bit number throws error 6
// (platform::dao::errors::Overflow) and is left as it is.
int32_t GetNextCertificateNumber(bool advance);
// Stores `value` in row "NoNo", adding the row when it is missing.
void WriteCertificateCounter(int32_t value);

// Closes a recordset of any database; closing a closed one does nothing.
void CloseRecordset(platform::dao::Recordset& recordset);

namespace data::schema {
struct Column;
struct Table;
} // namespace data::schema

namespace data {
// The definition of a column (a table) of the one description as files of schema `version`
// hold it: its type, size and counter; texts accept "" from version 5 on, and before only
// those that a conversion step added. A table gets the columns of that version and the
// indexes whose columns it has.
platform::dao::FieldDef AppraisalFieldDef(const schema::Column& column, int16_t version);
platform::dao::TableDef AppraisalTableDef(const schema::Table& table, int16_t version);
// Creates a new appraisal database file at `path` holding the tables of schema version
// `version` (1 to 5), empty, with its version row; error 3204 when the file exists. `scratch`:
// a file only read back by this program (see platform::dao::Engine::createDatabase).
void CreateAppraisalDatabase(const QString& path, int16_t version, bool scratch = false);
} // namespace data
