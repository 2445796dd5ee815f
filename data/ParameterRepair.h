#pragma once
// What the repair and the version gates of both databases check beyond the integrity of the
// file: the tables against the program's own definitions, the version row against the tables,
// and the named rows of the parameter database (pagewright.MDB) that the programs need, which
// a repair puts back from the program's defaults.
#include "core/MessageCodes.h"
#include "platform/dao/Dao.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace data {

// Which of the two databases a file is.
enum class DataFile { Appraisal, Parameters };

// True when the open database holds every table of the current version with every column
// that version gives it. For the appraisal file also the text columns that accept the empty
// text as the current version has them, where the file records that at all (a file of
// version 4 has the same columns).
bool TablesAreCurrent(const platform::dao::Database& db, DataFile kind);

// True when the open database's tables are those of the current version and its version row
// says otherwise in a way the program never wrote it: missing, an older version's number, or
// the current version's text with one bit flipped (" 5" read as " 1" or " 7"). The row is
// damaged, and the file must be repaired, never converted nor refused as newer.
bool VersionRowDamaged(const platform::dao::Database& db, DataFile kind);

// The same, or a version row that holds no number at all: what a repair writes again.
bool VersionRowToRewrite(const platform::dao::Database& db, DataFile kind);

// Thrown by a version gate for such a file, after it has let the file go; nothing is written.
class DamagedVersionRow : public platform::dao::DaoError {
public:
    explicit DamagedVersionRow(const QString& path)
        : DaoError(platform::dao::errors::DatabaseDamaged,
                   QStringLiteral("The version row of '%1' does not match its tables.").arg(path)),
          path_(path) {}
    const QString& path() const { return path_; }

private:
    QString path_;
};

// True when the parameter file at `path` needs a repair that its integrity check does not
// show: a table of the program names a column no version of it has (a garbled entry of the
// table list), its version row is damaged (VersionRowDamaged), or, at the current version, a
// row that the programs need is missing. False when it cannot be opened (the repair itself
// names why).
bool ParameterFileNeedsRepair(const QString& path);

// What a repair wrote back into a repaired file.
struct PutBack {
    bool versionRow = false; // the version row, written as the program writes it
    QStringList settings;    // the rows of the parameter file put back, one line each
};

// Writes into the repaired parameter file at `path` the rows the programs need and the file
// lost, from the program's defaults: the version row when the tables are current, every named
// row, and every entry and count row of the lists. Each named as the appraiser checks it.
PutBack PutBackParameterRows(const QString& path);

// Writes the version row of the repaired appraisal file at `path` again when its tables are
// current and the row is missing or damaged. True when it did.
bool RestoreAppraisalVersionRow(const QString& path);

// Runs `open`, an opening of either database through its version gate (with what belongs to
// it). A file whose version row is damaged (DamagedVersionRow) is named instead, with
// `parameterCode` for the parameter file and "DB222" for an appraisal file, and its path; the
// program goes on. False then.
bool OpenedUnlessVersionRowDamaged(const std::function<void()>& open, MsgCode parameterCode);

// Shows what a repair put back (nothing when nothing was): "DB221" with the file when the
// version row was written again, "DB220" with the settings put back.
void ShowPutBack(const QString& path, const PutBack& putBack);

} // namespace data
