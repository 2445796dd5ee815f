#include "data/Maintenance.h"

#include "core/AppPaths.h"
#include "core/modIniErr.h"
#include "core/Machine.h"
#include "core/Progress.h"
#include "core/modService.h"
#include "core/records.h"
#include "data/AppraisalSchema.h"
#include "data/Clients.h"
#include "data/ParameterSchema.h"
#include "data/TransactionGuard.h"
#include "data/modDB.h"
#include "data/upgrade/PictureConverter.h"
#include "platform/Hourglass.h"
#include "platform/dao/Dao.h"
#include "platform/dao/FileHold.h"
#include "platform/files/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>

#include <filesystem>
#include <functional>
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
        return !Engine::checkIntegrity(path).isEmpty();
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
// check does not see (the statement still reads), but which no item survives.
bool garbledTableList(const QString& path) {
    if (data::SameFilePath(path, ParameterDbPath))
        return false;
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
    } catch (const DaoError&) {
        garbled = false;
    }
    platform::dao::DBEngine().closeDatabase(db);
    return garbled;
}

// A repaired appraisal file passes the version gate: when its version row was lost (or read
// as no version) while its tables are those of the current version, the row is written as
// the program writes it.
void restoreVersionRow(const QString& repaired) {
    Database db = platform::dao::DBEngine().openDatabase(repaired);
    bool current = true;
    for (const schema::Table& t : schema::AppraisalTables()) {
        if (!current || !db.hasTable(text(t.name))) {
            current = false;
            break;
        }
        const platform::dao::TableDef def = db.tableDef(text(t.name));
        for (const schema::Column& c : t.columns)
            if (c.inVersion(schema::kAppraisalVersion) &&
                std::none_of(def.fields.begin(), def.fields.end(), [&c](const auto& f) {
                    return f.name.compare(text(c.name), Qt::CaseInsensitive) == 0;
                }))
                current = false;
    }
    const int16_t selector = DatabaseSelector;
    DatabaseSelector = 0;
    std::swap(AppraisalDatabase, db);
    try {
        int32_t version = 0;
        try {
            version = ReadAppraisalDatabaseVersion();
        } catch (const data::UnreadableVersionRow&) {
            version = 0;
        }
        if (version == 0 && current)
            WriteAppraisalDatabaseVersion();
    } catch (...) {
        std::swap(AppraisalDatabase, db);
        DatabaseSelector = selector;
        platform::dao::DBEngine().closeDatabase(db);
        throw;
    }
    std::swap(AppraisalDatabase, db);
    DatabaseSelector = selector;
    platform::dao::DBEngine().closeDatabase(db);
}

// Rebuilds a damaged file from its readable rows; the damaged file is kept beside it under
// the name returned, as a copy of its own. The repaired rows are then written over the file in
// place, in one transaction of the engine's: another program that has the file open goes on
// with the repaired rows, and never writes into the kept copy. The hold of the file ends just
// before the engine takes it for that write; a write of another program in between leaves
// everything as it was (error Locked). Where the engine cannot write over the damaged file
// (its first page is damaged), or no room for a copy is left, the repaired copy takes the
// file's place in one rename instead, under the hold: the database file is there at every
// moment, damaged or repaired.
QString rebuildFromReadableRows(const QString& path, platform::dao::RepairReport& report,
                                platform::dao::FileHold& hold) {
    const QString fresh = path + QStringLiteral(".repairing");
    const auto removeFresh = [&fresh] {
        for (const QString& tail : {QString(), QStringLiteral("-journal")})
            QFile::remove(fresh + tail);
    };
    removeFresh(); // left over from an interrupted repair
    try {
        report = Engine::copyReadableRows(path, fresh, data::RepairDefinitions(path));
        if (!data::SameFilePath(path, ParameterDbPath))
            restoreVersionRow(fresh);
    } catch (const DaoError&) {
        // A copy that could not be finished (a full disk) gives its room back at once.
        removeFresh();
        throw;
    }
    repairSwapStep(1);
    const QByteArray header = fileHeader(path);
    const QString damaged = freeDamagedName(path);
    // A copy of its own where there is room for one; else a second name of the same file,
    // which only a rename may then replace.
    bool ownCopy = QFile::copy(path, damaged);
    if (!ownCopy) {
        std::error_code ec;
        std::filesystem::create_hard_link(path.toStdString(), damaged.toStdString(), ec);
        if (ec) {
            removeFresh();
            throw DaoError(errors::ReadOnly,
                           QStringLiteral("'%1' cannot be kept as '%2'.").arg(path, damaged));
        }
    }
    repairSwapStep(2);
    const auto giveUp = [&] {
        removeFresh();
        QFile::remove(damaged);
    };
    try {
        if (ownCopy && Engine::overwriteDatabase(path, fresh, header, [&hold](int at) {
                if (at == 0)
                    hold.release();
                repairSwapStep(at == 0 ? 4 : 5);
            })) {
            removeFresh();
            repairSwapStep(3);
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
    return damaged;
}

// Why the database to append could not be read, in words. Its damage is its own: never the
// advice to repair the working database.
QString appendSourceCause(int number) {
    if (number == errors::DatabaseDamaged || number == errors::UnrecognizedFormat)
        return GetLabelText(lbl::CauseAppendSourceDamaged);
    return DatabaseCause(number);
}

// Names the database to append, with the cause in words, when it could not be read; nothing
// was appended.
void showUnreadableSource(const QString& cause, const QString& path) {
    if (AppendSourceDatabase.isOpen())
        platform::dao::DBEngine().closeDatabase(AppendSourceDatabase);
    ShowErrorMessage(msg::DB204, cause + QLatin1Char('\r') + path);
}

// The counts of a repair that could not carry over everything, as DB42 (the default
// pattern) and the list give them: tables made from the program's definitions, tables left
// out, indexes left out, rows kept, rows left out, rows in doubt, damaged stretches whose
// rows cannot be counted.
QString repairCounts(const platform::dao::RepairReport& r,
                     const QString& pattern = QStringLiteral("%1: %2: %3: %4: %5: %6: %7")) {
    return pattern.arg(r.tablesFromDefinitions)
        .arg(r.tablesLeftOut)
        .arg(r.indexesLeftOut)
        .arg(r.rowsCopied)
        .arg(r.rowsLost + r.rowsDamaged)
        .arg(r.doubtfulRows.size())
        .arg(std::max(r.unreadableParts, 0));
}

// The appraisals that a repair left rows of out, or holds a row of in doubt, by client and
// item as far as the damaged file still tells them, each once: an item and every row of its
// components name the item; a client names the client.
QStringList lostAppraisals(const platform::dao::RepairReport& r) {
    std::vector<platform::dao::RepairReport::LeftOutRow> rows = r.leftOut;
    for (const QString& d : r.doubtfulRows)
        rows.push_back(
            {d.section(QLatin1Char(' '), 0, -2), d.section(QLatin1Char(' '), -1).toLongLong(), {}});
    QStringList out;
    const auto add = [&out](const QString& line) {
        if (!out.contains(line))
            out << line;
    };
    const auto value = [](const QVariantMap& known, const char* column) -> QVariant {
        for (auto it = known.begin(); it != known.end(); ++it)
            if (it.key().compare(QLatin1String(column), Qt::CaseInsensitive) == 0)
                return it.value();
        return {};
    };
    for (const auto& row : rows) {
        const schema::Table* table = nullptr;
        for (const schema::Table& t : schema::AppraisalTables())
            if (text(t.name).compare(row.table, Qt::CaseInsensitive) == 0)
                table = &t;
        if (!table)
            continue;
        const int level = table->level();
        if (level == 1) {
            const QString last = value(row.known, "txtLast").toString();
            const QString first = value(row.known, "txtFirst").toString();
            const QString name = QStringList({last, first})
                                     .filter(QRegularExpression(QStringLiteral("\\S")))
                                     .join(QStringLiteral(", "));
            add(name.isEmpty() ? GetLabelText(lbl::RepairLostClient).arg(row.id)
                               : GetLabelText(lbl::RepairLostClientNamed).arg(row.id).arg(name));
            continue;
        }
        if (level < 2 || level > 4)
            continue;
        const QVariant client = value(row.known, "numClient_Id");
        const QVariant item = level == 2 ? QVariant(row.id) : value(row.known, "numJewelry_Id");
        if (item.isNull())
            continue;
        add(client.isNull() ? GetLabelText(lbl::RepairLostLoneItem).arg(item.toLongLong())
                            : GetLabelText(lbl::RepairLostItem)
                                  .arg(client.toLongLong())
                                  .arg(item.toLongLong()));
    }
    return out;
}

// Writes the full list of what a repair left out (and holds in doubt) beside the damaged
// copy it is kept in: the text file's path.
QString writeRepairList(const QString& path, const QString& damaged,
                        const platform::dao::RepairReport& r) {
    const QString list = damaged + QStringLiteral(".txt");
    QStringList lines{GetLabelText(lbl::RepairListHeading).arg(path), damaged, QString()};
    lines << repairCounts(r, GetLabelText(lbl::RepairListCounts));
    lines << QString() << GetLabelText(lbl::RepairListRows);
    for (const QString& a : lostAppraisals(r))
        lines << a;
    lines << QString();
    for (const auto& row : r.leftOut) {
        QStringList known;
        for (auto it = row.known.begin(); it != row.known.end(); ++it)
            known << it.key() + QLatin1Char('=') + it.value().toString();
        lines << QStringLiteral("%1 %2").arg(row.table).arg(row.id) +
                     (known.isEmpty() ? QString()
                                      : QStringLiteral(": ") + known.join(QStringLiteral(", ")));
    }
    for (const QString& d : r.doubtfulRows)
        lines << d;
    lines << QString();
    lines << r.problems;
    platform::WriteWholeFile(list, (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    return list;
}

// Opens the database to append into AppendSourceDatabase. One of the current version is only
// read, so that it may lie on write-protected media; an older one goes through the version
// gate, which converts it in place: "DB202" with its path (nothing opened) when such a file
// cannot be written. One that cannot be read (damaged, held by another program, its version
// row unreadable) gives "DB204" with the cause and its path, and the program goes on. False
// when nothing was opened.
bool openAppendSource(const QString& path) {
    int32_t version = -1;
    try {
        AppendSourceDatabase = platform::dao::DBEngine().openDatabaseReadOnly(path);
        version = ReadAppraisalDatabaseVersion();
    } catch (const data::UnreadableVersionRow&) {
        showUnreadableSource(GetLabelText(lbl::CauseVersionRow), path);
        return false;
    } catch (const DaoError& e) {
        showUnreadableSource(appendSourceCause(e.number()), path);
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

} // namespace

namespace data {

// The program's own definitions of the tables of the file at `path` (the appraisal database,
// or the parameter database): those of a fresh file that the program makes, so that a table
// the damaged file's list lacks or garbles is made exactly as the program makes it. A row
// written before an upgrade added columns to its table holds only the columns of the table's
// first version.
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
            data::CreateAppraisalDatabase(file, schema::kAppraisalVersion);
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
            }
    return out;
}

void SetRepairSwapHook(std::function<void(int step)> hook) { gRepairSwapHook = std::move(hook); }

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
    platform::dao::RepairReport report;
    try {
        // A first page that no longer describes a database is damage like any other: the
        // page scan finds the layout from the other pages.
        bool broken = false;
        try {
            broken = !Engine::checkIntegrity(path).isEmpty() || garbledTableList(path);
        } catch (const DaoError& e) {
            if (e.number() != errors::UnrecognizedFormat)
                throw;
            broken = true;
        }
        if (broken)
            damaged = rebuildFromReadableRows(path, report, hold);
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
        // What was left out, counted as rows, the appraisals it touches by name, and the full
        // list in a text file beside the damaged copy, which alone still holds it.
        const QString list = writeRepairList(path, damaged, report);
        QStringList lines{repairCounts(report)};
        const QStringList named = lostAppraisals(report);
        constexpr int kShown = 12;
        lines << (named.isEmpty() ? QStringList{GetLabelText(lbl::RepairNothingNamed)}
                                  : named.mid(0, kShown));
        if (named.size() > kShown)
            lines << GetLabelText(lbl::RepairMoreLost).arg(named.size() - kShown);
        lines << damaged << list;
        ShowInfoMessage(msg::DB42, lines.join(QLatin1Char('\r')));
    }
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
        // and only one copy of it runs): the damaged file is still in place.
        if (!DatabasePath.isEmpty())
            for (const QString& tail :
                 {QStringLiteral(".repairing"), QStringLiteral(".repairing-journal")})
                QFile::remove(DatabasePath + tail);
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
    OpenAppraisalDatabase(DatabasePath);

    const schema::Table& clients = schema::AppraisalTable(schema::names::Clients);
    const QString clientKey = text(clients.counter()->name);
    const KeyValues noKeys;
    int copied = 0;
    // Why the append stopped, and the file that failed: "" when it did not.
    QString failure;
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
            failure = appendSourceCause(e.number()) + QLatin1Char('\r') + ChosenDbPath;
        } catch (const DaoError& e) {
            failure = DatabaseCause(e.number()) + QLatin1Char('\r') + DatabasePath;
        }
        CloseRecordset(ClientList);
        DatabaseSelector = 1;
        CloseAppraisalDatabase();
        DatabaseSelector = 0;
        CloseAppraisalDatabase();
    }
    if (!failure.isEmpty())
        ShowErrorMessage(msg::DB32, QString::number(copied) + QLatin1Char('\r') + failure);
    else
        ShowInfoMessage(msg::DB14, QString::number(copied));
}

void DeleteAllClients() {
    DatabaseSelector = 0;
    OpenAppraisalDatabase(DatabasePath);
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
