#include "data/Maintenance.h"

#include "core/AppPaths.h"
#include "core/modIniErr.h"
#include "core/Machine.h"
#include "core/Progress.h"
#include "core/modService.h"
#include "core/records.h"
#include "data/AppendSourceCheck.h"
#include "data/AppraisalSchema.h"
#include "data/Clients.h"
#include "data/ParameterRepair.h"
#include "data/ParameterSchema.h"
#include "data/RepairCheck.h"
#include "data/RepairNote.h"
#include "data/RepairText.h"
#include "data/TransactionGuard.h"
#include "data/modDB.h"
#include "data/upgrade/PictureConverter.h"
#include "platform/Hourglass.h"
#include "platform/WorkingHeap.h"
#include "platform/dao/Dao.h"
#include "platform/dao/FileHold.h"
#include "platform/files/SyncedCopy.h"
#include "platform/files/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <exception>

#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <system_error>
#include <utility>

QString ChosenDbPath;

namespace {

const QString kBackupSection = QStringLiteral("Backup");
const QString kUnfinishedBackup = QStringLiteral("Unfinished");

using platform::dao::DaoError;
using platform::dao::Database;
using platform::dao::Engine;
using platform::dao::Recordset;
namespace errors = platform::dao::errors;
namespace schema = data::schema;

QString text(std::string_view s) { return QString::fromLatin1(s.data(), qsizetype(s.size())); }

// A path with "." and "..", doubled separators and links resolved as far as the path exists;
// the part that does not exist yet is kept as written.
QString canonicalSpelling(const QString& path) {
    std::error_code ec;
    const auto p = std::filesystem::weakly_canonical(
        std::filesystem::absolute(std::filesystem::path(path.toStdString()), ec), ec);
    return ec ? QDir::cleanPath(QFileInfo(path).absoluteFilePath())
              : QString::fromStdString(p.string());
}

// ---- Copying a client with everything below it ----------------------------------------

// A failure of the database to append (reading it), told apart from one of the working
// database (writing it).
class SourceFailure : public DaoError {
public:
    using DaoError::DaoError;
};

// Runs a read of the database to append: a database failure becomes a SourceFailure.
template <class Read> decltype(auto) fromSource(Read&& read) {
    try {
        return read();
    } catch (const SourceFailure&) {
        throw;
    } catch (const DaoError& e) {
        throw SourceFailure(e.number(), e.description());
    }
}

// The parent key columns of `table` with the values they hold in the current row of `rs`.
using KeyValues = std::vector<std::pair<QString, QVariant>>;

KeyValues keyValues(const schema::Table& child, const Recordset& rs) {
    KeyValues out;
    for (std::string_view key : child.parentKeys)
        out.emplace_back(text(key), rs.value(text(key)));
    return out;
}

// The criteria that find the rows holding these key values.
QString keyCriteria(const KeyValues& keys) {
    QStringList parts;
    for (const auto& [column, value] : keys)
        parts << (value.isNull() ? QStringLiteral("[%1] IS NULL").arg(column)
                                 : QStringLiteral("[%1] = %2").arg(column).arg(value.toLongLong()));
    return parts.join(QLatin1String(" AND "));
}

std::vector<const schema::Table*> childrenOf(const schema::Table& table) {
    std::vector<const schema::Table*> out;
    for (const schema::Table& t : schema::AppraisalTables())
        if (!t.parent.empty() && t.parent.size() == table.name.size() &&
            text(t.parent).compare(text(table.name), Qt::CaseInsensitive) == 0)
            out.push_back(&t);
    return out;
}

// Copies the rows of `table` in `from` that `criteria` finds into `to`, in the order of
// their ids: each gets a new id of its own and `newKeys` as its parent keys, every other
// column as stored; then the rows below each are copied under the new row.
void copyRows(const schema::Table& table, const Database& from, const Database& to,
              const QString& criteria, const KeyValues& newKeys) {
    const QString name = text(table.name);
    if (!fromSource([&] { return from.hasTable(name); }))
        return;
    const schema::Column* counter = table.counter();
    const QString counterName = counter ? text(counter->name) : QString();
    // A client's items oldest first, as its item list shows them; other rows in the order
    // they were added.
    QString order = counterName;
    if (table.name == schema::names::Jewelry && !counterName.isEmpty())
        order = QStringLiteral("txtDate, ") + counterName;
    Recordset src = fromSource([&] { return from.openRecordset(name, criteria, order); });
    if (src.eof())
        return;
    QSet<QString> sourceColumns;
    for (int i = 0; i < src.fieldCount(); ++i)
        sourceColumns.insert(src.fieldName(i).toLower());
    // An empty view of the target table to add the rows through.
    const QString nothing =
        QStringLiteral("[%1] IS NULL AND [%1] IS NOT NULL").arg(text(table.columns.front().name));
    Recordset dst = to.openRecordset(name, nothing);
    const auto children = childrenOf(table);
    for (; !src.eof(); fromSource([&] { src.moveNext(); })) {
        dst.addNew();
        for (int i = 0; i < dst.fieldCount(); ++i) {
            const QString column = dst.fieldName(i);
            if (counter && column.compare(counterName, Qt::CaseInsensitive) == 0)
                continue;
            auto key = std::find_if(newKeys.begin(), newKeys.end(), [&](const auto& k) {
                return k.first.compare(column, Qt::CaseInsensitive) == 0;
            });
            if (key != newKeys.end())
                dst.setValue(i, key->second);
            else if (sourceColumns.contains(column.toLower()))
                dst.setValue(i, fromSource([&] { return src.value(column); }));
        }
        std::vector<std::pair<QString, KeyValues>> below;
        for (const schema::Table* child : children)
            below.emplace_back(keyCriteria(fromSource([&] { return keyValues(*child, src); })),
                               keyValues(*child, dst));
        dst.update();
        for (size_t c = 0; c < children.size(); ++c)
            copyRows(*children[c], from, to, below[c].first, below[c].second);
    }
}

// True when the integrity check finds the file damaged (or no database at all); a file that
// cannot be checked for another reason (in use, not readable) is for the operation itself
// to report.
bool isDamaged(const QString& path) {
    try {
        return !Engine::checkIntegrity(path, 1).isEmpty();
    } catch (const DaoError& e) {
        return e.number() == errors::DatabaseDamaged || e.number() == errors::UnrecognizedFormat;
    }
}

// ---- Repair -----------------------------------------------------------------------------

// The first name of "<path>.damaged", "<path>.damaged1", ... that is free.
QString freeDamagedName(const QString& path) {
    QString name = path + QStringLiteral(".damaged");
    for (int n = 1; QFileInfo::exists(name); ++n)
        name = path + QStringLiteral(".damaged") + QString::number(n);
    return name;
}

std::function<void(int)> gRepairSwapHook;
std::function<void()> gRepairCheckHook;

void repairSwapStep(int step) {
    if (gRepairSwapHook)
        gRepairSwapHook(step);
}

// The first bytes of the file at `path`, which hold its change counter: another program's
// write changes them.
QByteArray fileHeader(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(100) : QByteArray();
}

// True when a table of the appraisal file at `path` names a column that no version of the
// program's definition of it has: a damaged entry of the table list, which the integrity
// check does not see (the statement still reads), but which no item survives; or when its
// version row does not match its tables. The parameter file's own checks add the rows that
// the programs need.
bool garbledTableList(const QString& path) {
    if (data::SameFilePath(path, ParameterDbPath))
        return data::ParameterFileNeedsRepair(path);
    Database db;
    try {
        db = platform::dao::DBEngine().openDatabase(path);
    } catch (const DaoError&) {
        return false; // the operation itself names what is wrong
    }
    bool garbled = false;
    try {
        for (const schema::Table& t : schema::AppraisalTables()) {
            if (garbled || !db.hasTable(text(t.name)))
                continue;
            for (const platform::dao::FieldDef& f : db.tableDef(text(t.name)).fields)
                if (!t.column(f.name.toStdString()))
                    garbled = true;
        }
        garbled = garbled || data::VersionRowToRewrite(db, data::DataFile::Appraisal);
    } catch (const DaoError&) {
        garbled = false;
    }
    platform::dao::DBEngine().closeDatabase(db);
    return garbled;
}

// What the last repair wrote back into the repaired file beyond the rows it carried over.
data::PutBack gPutBack;

// Writes the full list of what a repair left out (and holds in doubt) beside the damaged
// copy it is kept in, with the appraisals it touches named from the repaired copy `repaired`:
// the text file's path. Throws when it cannot be written: the repaired rows never take the
// file's place without it.
QString writeRepairList(const QString& path, const QString& damaged, const QString& repaired,
                        const platform::dao::RepairReport& r, QStringList& appraisals) {
    const QString list = damaged + QStringLiteral(".txt");
    appraisals = data::RepairedAppraisals(r, repaired);
    QString reason;
    if (!platform::WriteWholeFile(list, data::RepairListText(path, damaged, r, appraisals),
                                  &reason))
        throw DaoError(errors::DiskFull, FileAndReason(list, reason));
    return list;
}

// The file the rows of the file at `path` are rebuilt into, and its journal.
QString freshFile(const QString& path) { return path + QStringLiteral(".repairing"); }

void removeFresh(const QString& path) {
    for (const QString& tail : {QString(), QStringLiteral("-journal")})
        QFile::remove(freshFile(path) + tail);
}

// Rebuilds the readable rows of the file at `path` into freshFile(path). False, nothing
// left, where `stop` stopped it.
bool rebuildRows(const QString& path, platform::dao::RepairReport& report,
                 const std::function<bool()>& stop) {
    const QString fresh = freshFile(path);
    removeFresh(path); // left over from an interrupted repair
    try {
        // The program's definitions are made in a thread of their own while the damaged
        // file's pages are opened: those of the appraisal file on an engine of their own. The
        // parameter file's are made on the program's engine, on this thread when asked for.
        const bool parameters = data::SameFilePath(path, ParameterDbPath);
        auto definitions = std::async(parameters ? std::launch::deferred : std::launch::async,
                                      [path] { return data::RepairDefinitions(path); });
        report = Engine::copyReadableRows(
            path, fresh,
            platform::dao::LaterRepairTables{[&definitions] { return definitions.get(); }}, stop);
        // The repaired file passes the version gate, and the parameter file holds every row
        // the programs need.
        if (parameters)
            gPutBack = data::PutBackParameterRows(fresh);
        else
            gPutBack.versionRow = data::RestoreAppraisalVersionRow(fresh);
    } catch (const platform::dao::RepairStopped&) {
        removeFresh(path);
        return false;
    } catch (const DaoError&) {
        // A copy that could not be finished (a full disk) gives its room back at once.
        removeFresh(path);
        throw;
    }
    return true;
}

// The damaged file's copy, kept beside it under a free name: made in a thread of its own
// (SyncedCopy) while the rows are rebuilt, once the file is known to be damaged (the hold keeps
// it as it is meanwhile), and whole, synced and checked before anything is written over the
// file: it alone holds the rows left out. The note that names it (RepairNote) is written
// before it starts. Until finish() hands it over, its end stops the copy, removes what there is
// of it and ends the note.
class KeptCopy {
public:
    explicit KeptCopy(const QString& path)
        : path_(path), header_(fileHeader(path)), name_(freeDamagedName(path)) {}
    KeptCopy(const KeptCopy&) = delete;
    KeptCopy& operator=(const KeptCopy&) = delete;
    ~KeptCopy() {
        if (handedOver_)
            return;
        copy_.reset();
        if (noted_)
            data::EndRepairNote(path_);
    }

    const QString& name() const { return name_; }
    // The file's first bytes as they were when the repair began.
    const QByteArray& header() const { return header_; }

    // Writes the note and starts the copy, once. Where the note cannot be written, no copy is
    // started: the rows are rebuilt first, and a failure of theirs is the one reported.
    void start() {
        if (!noted_ && !tried_)
            noted_ = data::NoteRepairUnderWay(path_, name_);
        tried_ = true;
        if (noted_ && !copy_ && !stopped_)
            copy_ = startCopy();
    }
    // Stops the copy and removes what there is of it (a rebuild that needs its room); it is
    // made again by finish().
    bool stopCopy() {
        stopped_ = copy_ != nullptr;
        copy_.reset();
        return stopped_;
    }
    // Writes the note where it is not yet written; false where it cannot be.
    bool note() {
        noted_ = noted_ || data::NoteRepairUnderWay(path_, name_);
        return noted_;
    }
    // Waits for the copy, started now where it was not: true when it is whole, synced and
    // checked. The copy and the note are the caller's from then on.
    bool finish() {
        handedOver_ = true;
        if (!copy_)
            copy_ = startCopy();
        const bool whole = copy_->finish();
        copy_.reset();
        return whole;
    }

private:
    std::unique_ptr<platform::SyncedCopy> startCopy() const {
        return std::make_unique<platform::SyncedCopy>(path_, name_, [] { repairSwapStep(7); });
    }

    const QString path_;
    const QByteArray header_;
    const QString name_;
    std::unique_ptr<platform::SyncedCopy> copy_;
    bool noted_ = false;
    bool tried_ = false;
    bool stopped_ = false;
    bool handedOver_ = false;
};

// The rows rebuilt into freshFile(path) take the place of the damaged file; the damaged file
// is kept beside it (`kept`) under the name returned, as a copy of its own. The repaired rows
// are written over the file in place, in one transaction of the engine's: another program that
// has the file open goes on with the repaired rows, and never writes into the kept copy. The
// hold of the file ends just before the engine takes it for that write; a write of another
// program in between leaves everything as it was (error Locked). Where the engine cannot write
// over the damaged file (its first page is damaged), or no room for a copy is left, the
// repaired copy takes the file's place in one rename instead, under the hold: the database file
// is there at every moment, damaged or repaired.
// Before the damaged file is kept, a note beside the file names the copy (RepairNote), and
// before the repaired rows are written over the file, the list of what they leave out is
// written beside the copy: a repair stopped dead leaves what the next start understands.
QString replaceWithRebuiltRows(const QString& path, const platform::dao::RepairReport& report,
                               platform::dao::FileHold& hold, KeptCopy& kept, QString& list,
                               QStringList& appraisals) {
    const QString fresh = freshFile(path);
    repairSwapStep(1);
    const QByteArray& header = kept.header();
    const QString damaged = kept.name();
    if (!kept.note()) {
        removeFresh(path);
        throw DaoError(errors::DiskFull,
                       QStringLiteral("'%1' cannot be written.").arg(data::RepairNotePath(path)));
    }
    // A copy of its own where there is room for one; else a second name of the same file,
    // which only a rename may then replace.
    const bool ownCopy = kept.finish();
    if (!ownCopy) {
        std::error_code ec;
        std::filesystem::create_hard_link(path.toStdString(), damaged.toStdString(), ec);
        if (ec) {
            removeFresh(path);
            data::EndRepairNote(path);
            throw DaoError(errors::ReadOnly,
                           QStringLiteral("'%1' cannot be kept as '%2'.").arg(path, damaged));
        }
    }
    repairSwapStep(2);
    const auto giveUp = [&] {
        removeFresh(path);
        if (!list.isEmpty())
            QFile::remove(list);
        QFile::remove(damaged);
        data::EndRepairNote(path);
    };
    try {
        if (!report.complete())
            list = writeRepairList(path, damaged, fresh, report, appraisals);
        repairSwapStep(6);
        if (ownCopy && Engine::overwriteDatabase(path, fresh, header, [&hold](int at) {
                if (at == 0)
                    hold.release();
                repairSwapStep(at == 0 ? 4 : 5);
            })) {
            removeFresh(path);
            repairSwapStep(3);
            data::EndRepairNote(path);
            return damaged;
        }
        if (!hold.held()) {
            hold = platform::dao::FileHold::take(path);
            if (fileHeader(path) != header)
                throw DaoError(errors::Locked,
                               QStringLiteral("'%1' was written by another program during the "
                                              "repair.")
                                   .arg(path));
        }
    } catch (const DaoError&) {
        giveUp();
        throw;
    }
    std::error_code ec;
    std::filesystem::rename(fresh.toStdString(), path.toStdString(), ec);
    if (ec) {
        giveUp();
        throw DaoError(errors::ReadOnly,
                       QStringLiteral("'%1' cannot take the place of '%2'.").arg(fresh, path));
    }
    repairSwapStep(3);
    data::EndRepairNote(path);
    return damaged;
}

// The rows of the file at `path` rebuilt while the integrity check runs, and put in the
// file's place where it is damaged: the name of the kept copy then, else empty. A sound
// file's rebuild stops once the check has found it sound, and only a damaged file's takes its
// place; the damaged file's copy is made meanwhile, from when the check has found the damage.
QString repairIfDamaged(const QString& path, platform::dao::RepairReport& report,
                        platform::dao::FileHold& hold, QString& list, QStringList& appraisals) {
    bool rebuilt = false;
    std::exception_ptr rebuildFailure;
    KeptCopy kept(path);
    data::BackgroundCheck check(path, gRepairCheckHook);
    try {
        rebuilt = rebuildRows(path, report, [&check, &kept] {
            if (check.endedSound())
                return true;
            if (check.endedDamaged())
                kept.start();
            return false;
        });
    } catch (const DaoError& e) {
        // The copy may have taken the room that the rows needed: they are rebuilt again
        // without it, and the copy is made after them, or a second name is kept instead.
        if (e.number() == errors::DiskFull && kept.stopCopy())
            rebuilt = false;
        else
            rebuildFailure = std::current_exception();
    }
    bool broken = false;
    try {
        broken = check.damaged() || garbledTableList(path);
    } catch (const DaoError&) {
        removeFresh(path);
        throw;
    }
    if (!broken) {
        // Nothing of a sound file's rebuild is used.
        removeFresh(path);
        report = {};
        gPutBack = {};
        return {};
    }
    if (rebuildFailure)
        std::rethrow_exception(rebuildFailure);
    // A table list that garbles the program's tables on sound pages, or a rebuild that gave its
    // room to the copy: rebuilt now.
    if (!rebuilt) {
        kept.start();
        rebuildRows(path, report, {});
    }
    return replaceWithRebuiltRows(path, report, hold, kept, list, appraisals);
}

// Why the database to append could not be read, in words. Its damage is its own: never the
// advice to repair the working database.
QString appendSourceCause(int number) {
    if (number == errors::DatabaseDamaged || number == errors::UnrecognizedFormat)
        return GetLabelText(lbl::CauseAppendSourceDamaged);
    return DatabaseCause(number);
}

// Why an append stopped partway, in words: the cause that a message of the source (`source`)
// or of the working database gives, without advice to try again that would copy the clients
// copied so far a second time.
QString appendStopCause(int number, bool source) {
    if (source && (number == errors::DatabaseDamaged || number == errors::UnrecognizedFormat))
        return GetLabelText(lbl::CauseAppendStoppedAtDamage);
    if (!source && number == errors::Locked)
        return GetLabelText(lbl::CauseAppendTargetHeld);
    return DatabaseCause(number);
}

// An append that stopped partway: how many clients are in the working database now, how to go
// on without copying them a second time, the cause (`failure`, with the file that failed).
// Each client was copied in a transaction of its own, so that another program (on this
// computer or another) waits at most for one client's rows.
void showAppendStopped(int copied, const QString& failure) {
    ShowErrorMessage(msg::DB32, GetLabelText(lbl::AppendClientsCopied).arg(copied) +
                                    QLatin1Char('\r') + GetLabelText(lbl::AppendGoOnWithoutTwice) +
                                    QLatin1Char('\r') + failure);
}

// Names the database to append, with the cause in words, when it could not be read; nothing
// was appended.
void showUnreadableSource(const QString& cause, const QString& path) {
    if (AppendSourceDatabase.isOpen())
        platform::dao::DBEngine().closeDatabase(AppendSourceDatabase);
    ShowErrorMessage(msg::DB204, cause + QLatin1Char('\r') + path);
}

// Opens the database to append into AppendSourceDatabase. One of the current version is only
// read, so that it may lie on write-protected media; an older one goes through the version
// gate, which converts it in place: "DB202" with its path (nothing opened) when such a file
// cannot be written. One that cannot be read (damaged, held by another program, its version
// row unreadable) gives "DB204" with the cause and its path, and the program goes on. False
// when nothing was opened.
bool openAppendSource(const QString& path) {
    int32_t version = -1;
    QString fault;
    try {
        AppendSourceDatabase = platform::dao::DBEngine().openDatabaseReadOnly(path);
        // Its version row contradicted by its current tables: damage, never converted.
        if (data::VersionRowDamaged(AppendSourceDatabase, data::DataFile::Appraisal)) {
            platform::dao::DBEngine().closeDatabase(AppendSourceDatabase);
            ShowErrorMessage(msg::DB223, path);
            return false;
        }
        version = ReadAppraisalDatabaseVersion();
        // A table list that lacks a column or garbles its name: no row is copied without it.
        if (version >= 1 && version <= schema::kAppraisalVersion)
            fault = data::AppendSourceDefinitionFault(AppendSourceDatabase, version);
    } catch (const data::UnreadableVersionRow&) {
        showUnreadableSource(GetLabelText(lbl::CauseVersionRow), path);
        return false;
    } catch (const DaoError& e) {
        showUnreadableSource(appendSourceCause(e.number()), path);
        return false;
    }
    if (!fault.isEmpty()) {
        showUnreadableSource(fault, path);
        return false;
    }
    if (version == schema::kAppraisalVersion)
        return true;
    platform::dao::DBEngine().closeDatabase(AppendSourceDatabase);
    // A newer file ends the program as the gate ends it, without trying to write it.
    if (version > schema::kAppraisalVersion)
        ShowFatalError(msg::DB19, 0, path);
    const QFileInfo file(path);
    if (!file.isWritable() || !QFileInfo(file.absolutePath()).isWritable()) {
        ShowErrorMessage(msg::DB202, path);
        return false;
    }
    // A damaged older file is never converted: the conversion would stop at its damage.
    if (isDamaged(path)) {
        showUnreadableSource(appendSourceCause(errors::DatabaseDamaged), path);
        return false;
    }
    OpenAppraisalDatabase(path);
    return true;
}

// What the program writes into each number and date column of `table`: ids of 32 bits (its
// own counter from 1), 16-bit numbers (a date's parts as a date has them), flags, finite
// amounts up to the largest it accepts, dates as ISO text.
std::vector<platform::dao::RepairTable::Values> valuesWritten(const schema::Table& table) {
    using Values = platform::dao::RepairTable::Values;
    using Kind = Values::Kind;
    std::vector<Values> out;
    for (const schema::Column& c : table.columns) {
        const QString name = text(c.name);
        const auto part = [&name](const char* tail, double high) {
            return name.endsWith(QLatin1String(tail), Qt::CaseInsensitive) ? high : 0.0;
        };
        switch (c.type) {
        case schema::Type::Long:
            out.push_back(
                {name, Kind::Integer, c.autoNumber ? 1.0 : double(INT32_MIN), double(INT32_MAX)});
            break;
        case schema::Type::Integer: {
            const double datePart = part("Year", 9999) + part("Month", 12) + part("Day", 31);
            out.push_back({name, Kind::Integer, datePart > 0 ? 0.0 : double(INT16_MIN),
                           datePart > 0 ? datePart : double(INT16_MAX)});
            break;
        }
        case schema::Type::Boolean:
            out.push_back({name, Kind::Integer, -1, 1});
            break;
        case schema::Type::Single:
            out.push_back({name, Kind::Number, c.money ? -kLargestAmount : -double(FLT_MAX),
                           c.money ? kLargestAmount : double(FLT_MAX)});
            break;
        case schema::Type::Date:
            out.push_back({name, Kind::DateText, 0, 0});
            break;
        default:
            break;
        }
    }
    return out;
}

} // namespace

namespace data {

// The program's own definitions of the tables of the file at `path` (the appraisal database,
// or the parameter database): those of a fresh file that the program makes, so that a table
// the damaged file's list lacks or garbles is made exactly as the program makes it. A row
// written before an upgrade added columns to its table holds only the columns of the table's
// first version. The fresh file is a scratch file, never synced: nothing but this reads it.
std::vector<platform::dao::RepairTable> RepairDefinitions(const QString& path) {
    QTemporaryDir dir;
    if (!dir.isValid())
        return {};
    const QString file = dir.filePath(QStringLiteral("definitions.mdb"));
    const bool parameters = data::SameFilePath(path, ParameterDbPath);
    try {
        if (parameters)
            data::CreateParameterDatabase(file);
        else
            data::CreateAppraisalDatabase(file, schema::kAppraisalVersion, true);
    } catch (const DaoError&) {
        return {};
    }
    std::vector<platform::dao::RepairTable> out = Engine::repairDefinitions(file);
    if (parameters)
        return out;
    for (platform::dao::RepairTable& d : out)
        for (const schema::Table& t : schema::AppraisalTables())
            if (text(t.name).compare(d.name, Qt::CaseInsensitive) == 0) {
                d.firstColumns.clear();
                for (const schema::Column& c : t.columns)
                    if (c.inVersion(t.since))
                        d.firstColumns << text(c.name);
                d.fewestValues = int(d.firstColumns.size());
                d.values = valuesWritten(t);
            }
    return out;
}

void SetRepairSwapHook(std::function<void(int step)> hook) { gRepairSwapHook = std::move(hook); }

void SetRepairCheckHook(std::function<void()> hook) { gRepairCheckHook = std::move(hook); }

bool IsAppraisalDatabaseFile(const QString& path) {
    const schema::Table& clients = schema::AppraisalTable(schema::names::Clients);
    const schema::Table& items = schema::AppraisalTable(schema::names::Jewelry);
    Database db;
    try {
        db = platform::dao::DBEngine().openDatabaseReadOnly(path);
    } catch (const DaoError& e) {
        // Not an SQLite file at all: not ours. Any other failure (damage, the file in use, no
        // permission) is for the opening proper to report.
        return e.number() != errors::UnrecognizedFormat;
    }
    bool ours = false;
    try {
        ours = db.hasTable(text(clients.name)) && db.hasTable(text(items.name));
    } catch (const DaoError&) {
        ours = true; // a list of tables that cannot be read: the opening names its damage
    }
    platform::dao::DBEngine().closeDatabase(db);
    return ours;
}

bool SameFilePath(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty())
        return false;
    std::error_code ec;
    if (std::filesystem::equivalent(a.toStdString(), b.toStdString(), ec))
        return true;
    return canonicalSpelling(a) == canonicalSpelling(b);
}

} // namespace data

bool CompactDatabaseFile(const QString& path) {
    const platform::Hourglass hourglass;
    try {
        // A damaged file is never compacted: the engine may answer its damage as a full disk,
        // and a compacted copy could pass the check with the damage hidden in its rows.
        if (isDamaged(path))
            throw DaoError(errors::DatabaseDamaged, QStringLiteral("The file is damaged."));
        Engine::compactDatabase(path);
    } catch (const DaoError& e) {
        int number = e.number();
        if (number == errors::DiskFull && isDamaged(path))
            number = errors::DatabaseDamaged;
        // The file is left as it was; a damaged one can be repaired from this screen.
        if (number != errors::Locked && number != errors::DatabaseDamaged &&
            number != errors::UnrecognizedFormat)
            ShowFatalCause(msg::DB9, DatabaseCause(number), path);
        ShowErrorMessage(msg::DB9, DatabaseCause(number) + QLatin1Char('\r') + path);
        return false;
    }
    ShowInfoMessage(msg::DB7, path);
    return true;
}

void RepairAppraisalDatabase(const QString& path) {
    // The file is this program's from the first read until the repaired rows are in its place:
    // no other program writes rows into it meanwhile, which the repaired rows would lack (a
    // write that comes between the hold and the engine's own lock for the repaired rows stops
    // the repair, nothing changed).
    // What a repair stopped dead left behind: a kept copy of the file as it still is goes, a
    // kept copy of a file since repaired is named.
    data::SettleUnfinishedRepair(path);
    platform::dao::FileHold hold;
    try {
        hold = platform::dao::FileHold::take(path);
    } catch (const DaoError& e) {
        if (e.number() == errors::Locked) {
            ShowErrorMessage(msg::DB203, DatabaseCause(e.number()) + QLatin1Char('\r') + path);
            return;
        }
        // Another program's commits in a log beside the file that cannot be taken into it:
        // a repair of the file alone would lose them.
        if (e.number() == errors::ChangesBesideFile) {
            ShowErrorMessage(msg::DB218, path + QStringLiteral("-wal"));
            return;
        }
        // Any other failure (no such file) is the repair's own to report.
    }
    QString damaged;
    QString list;
    QStringList appraisals;
    platform::dao::RepairReport report;
    gPutBack = {};
    try {
        // Tens of megabytes are allocated and freed over and over: the heap keeps them.
        const platform::WorkingHeap heap;
        damaged = repairIfDamaged(path, report, hold, list, appraisals);
    } catch (const DaoError& e) {
        // Another program that writes the file meanwhile keeps it as it was: try again later.
        if (e.number() == errors::Locked) {
            hold.release();
            ShowErrorMessage(msg::DB203, DatabaseCause(e.number()) + QLatin1Char('\r') + path);
            return;
        }
        ShowFatalCause(msg::DB12, DatabaseCause(e.number()), path);
    }
    hold.release(); // before a message box waits for the appraiser
    if (damaged.isEmpty()) {
        ShowInfoMessage(msg::DB8, path);
    } else if (report.complete()) {
        ShowInfoMessage(msg::DB38, damaged);
    } else {
        // What was left out, counted in words, the appraisals it touches by name, and the
        // full list in a text file beside the damaged copy, which alone still holds it.
        ShowInfoMessage(msg::DB42, data::RepairMessageText(report, appraisals, damaged, list));
    }
    data::ShowPutBack(path, gPutBack);
}

void BackupAppraisalDatabase(const QString& target) {
    const qint64 size = QFileInfo(DatabasePath).size();
    ChosenDbPath = target;
    if (ChosenDbPath.isEmpty())
        return;
    if (data::SameFilePath(ChosenDbPath, DatabasePath) ||
        data::SameFilePath(ChosenDbPath, ParameterDbPath)) {
        ShowErrorMessage(msg::DB29);
        return;
    }
    if (!HasFreeDiskSpace(ChosenDbPath, size)) {
        ShowErrorMessage(msg::DB30, FormatInteger(size, QStringLiteral("###,###,##0")));
        return;
    }
    const platform::Hourglass hourglass;
    // A copy of a damaged file would replace a sound backup with the same damage.
    if (isDamaged(DatabasePath)) {
        ShowErrorMessage(msg::DB200, DatabasePath);
        return;
    }
    // A backup stopped dead leaves its part files beside the target: the target is noted
    // until the backup ends, so that the next start removes them.
    WriteSettingValue(kBackupSection, kUnfinishedBackup, ChosenDbPath);
    try {
        Engine::backupDatabase(DatabasePath, ChosenDbPath);
    } catch (const DaoError& e) {
        WriteSettingValue(kBackupSection, kUnfinishedBackup, QString());
        ShowErrorMessage(msg::DB28, FileAndReason(ChosenDbPath, e.description()));
        return;
    }
    WriteSettingValue(kBackupSection, kUnfinishedBackup, QString());
    ShowInfoMessage(msg::DB27, ChosenDbPath);
}

void RemoveLeftoverFiles(bool unfinishedBackup) {
    if (unfinishedBackup) {
        const QString target = GetSettingValue(kBackupSection, kUnfinishedBackup);
        if (!target.isEmpty()) {
            Engine::removeBackupLeftovers(target);
            WriteSettingValue(kBackupSection, kUnfinishedBackup, QString());
        }
        // The repaired copy of a repair stopped dead (the repair runs in this program only,
        // and only one copy of it runs): the damaged file is still in place, or the repaired
        // rows are; the kept copy of a file still damaged goes, that of a file repaired is
        // named once.
        for (const QString& path : {DatabasePath, ParameterDbPath}) {
            if (path.isEmpty())
                continue;
            for (const QString& tail :
                 {QStringLiteral(".repairing"), QStringLiteral(".repairing-journal")})
                QFile::remove(path + tail);
            data::SettleUnfinishedRepair(path);
        }
    }
    RemoveFinishedSuperJournals();
    data::upgrade::RemoveFoldersOfEndedConversions();
    // The temporary files of whole-file writers stopped dead, in the folders the programs
    // write their own files to: the program folder (settings, word list, preview pages),
    // BMPS/ (pictures) and the folders of the databases.
    QSet<QString> folders{ProgramFolder(), ProgramFolder() + QStringLiteral("/BMPS")};
    for (const QString& path : {DatabasePath, AppraisalDbPath, ParameterDbPath})
        if (!path.isEmpty())
            folders.insert(QFileInfo(path).absolutePath());
    for (const QString& folder : folders)
        platform::RemoveWholeFileLeftovers(folder);
    // The preview pages of programs that ended without removing them, and the temporary
    // files of PDFs and exports that such programs were writing, beside the targets their
    // notes name.
    const QDir program(ProgramFolder());
    for (const QString& name : program.entryList(QDir::Files | QDir::Hidden)) {
        const QString page = PreviewPageProcess(name);
        if (!page.isEmpty() && page != OwnProcessText() && platform::ProcessHasEnded(page))
            QFile::remove(program.filePath(name));
        const QString writer = OutputNoteProcess(name);
        if (!writer.isEmpty() && writer != OwnProcessText() && platform::ProcessHasEnded(writer)) {
            QFile note(program.filePath(name));
            const QString target =
                note.open(QIODevice::ReadOnly) ? QString::fromUtf8(note.readAll()) : QString();
            note.close();
            if (!target.isEmpty())
                platform::RemoveWholeFileLeftovers(QFileInfo(target).absolutePath());
            QFile::remove(program.filePath(name));
        }
    }
}

void RemoveFinishedSuperJournals() {
    for (const QString& path : {DatabasePath, AppraisalDbPath, ParameterDbPath})
        if (!path.isEmpty())
            Engine::removeFinishedSuperJournals(path);
}

void AppendAppraisalDatabase() {
    if (ChosenDbPath.isEmpty())
        return;
    if (data::SameFilePath(ChosenDbPath, DatabasePath)) {
        ShowErrorMessage(msg::DB13);
        return;
    }
    if (!data::IsAppraisalDatabaseFile(ChosenDbPath)) {
        ShowErrorMessage(msg::DB39, ChosenDbPath);
        return;
    }
    const platform::Hourglass hourglass;
    DatabaseSelector = 1;
    if (!openAppendSource(ChosenDbPath))
        return;
    DatabaseSelector = 0;
    if (!data::OpenedUnlessVersionRowDamaged([] { OpenAppraisalDatabase(DatabasePath); },
                                             msg::DB222)) {
        DatabaseSelector = 1;
        CloseAppraisalDatabase();
        DatabaseSelector = 0;
        return;
    }

    const schema::Table& clients = schema::AppraisalTable(schema::names::Clients);
    const QString clientKey = text(clients.counter()->name);
    const KeyValues noKeys;
    int copied = 0;
    // Why the append stopped, and the file that failed: "" when it did not.
    QString failure;
    bool nothingCopied = false;
    DatabaseSelector = 1;
    {
        const ProgressBar bar;
        try {
            fromSource([] { SelectClientListByZip(QString()); });
            const int count = fromSource([] { return ClientList.recordCount(); });
            for (; !ClientList.eof(); fromSource([] { ClientList.moveNext(); })) {
                data::TransactionGuard guard;
                const int32_t client = fromSource([&] { return ClientList.getInt32(clientKey); });
                copyRows(clients, AppendSourceDatabase, AppraisalDatabase,
                         QStringLiteral("[%1] = %2").arg(clientKey).arg(client), noKeys);
                guard.commit();
                ++copied;
                SetProgressBarValue(copied * 100 / count);
            }
        } catch (const SourceFailure& e) {
            // Before the first client nothing is appended: the source's cause as it stands.
            failure =
                (copied == 0 ? appendSourceCause(e.number()) : appendStopCause(e.number(), true)) +
                QLatin1Char('\r') + ChosenDbPath;
            nothingCopied = copied == 0;
        } catch (const DaoError& e) {
            failure = appendStopCause(e.number(), false) + QLatin1Char('\r') + DatabasePath;
        }
        CloseRecordset(ClientList);
        DatabaseSelector = 1;
        CloseAppraisalDatabase();
        DatabaseSelector = 0;
        CloseAppraisalDatabase();
    }
    if (nothingCopied)
        ShowErrorMessage(msg::DB204, failure);
    else if (!failure.isEmpty())
        showAppendStopped(copied, failure);
    else
        ShowInfoMessage(msg::DB14, QString::number(copied));
}

void DeleteAllClients() {
    DatabaseSelector = 0;
    if (!data::OpenedUnlessVersionRowDamaged([] { OpenAppraisalDatabase(DatabasePath); },
                                             msg::DB222))
        return;
    const schema::Table& clients = schema::AppraisalTable(schema::names::Clients);
    try {
        const int count = AppraisalDatabase.countRows(text(clients.name));
        if (ConfirmOperation(NumberWithSign(count) + QLatin1Char(' ') +
                                 GetLabelText(lbl::DeleteAllCount),
                             lbl::DeleteAllCount)) {
            data::TransactionGuard guard;
            AppraisalDatabase.deleteRows(text(clients.name));
            for (const schema::Table* below : schema::TablesBelow(clients))
                if (AppraisalDatabase.hasTable(text(below->name)))
                    AppraisalDatabase.deleteRows(text(below->name));
            guard.commit();
            ShowInfoNotice(msg::DB16);
        }
    } catch (const DaoError& e) {
        ShowErrorMessage(msg::DB23, SaveFailureCause(e.number()));
    }
    CloseAppraisalDatabase();
}
