/*
 * Builds one index in a repaired database and, when rows sharing a key make a unique index fail,
 * uses the damaged file's own index to choose which row of each group stays. Control moves from a
 * plain attempt, through a trial index without the unique rule that yields the groups, to a walk
 * of the damaged tree that decides them, and last to the deletions and a second attempt. The maps
 * of groups and entries, keyed by row id, carry the results between these steps. Changes to the
 * repaired file run inside named savepoints, so giving up leaves it as it was, and the report is
 * filled only after success.
 */
#include "platform/dao/UniqueKeys.h"

#include "platform/dao/Internal.h"
#include "platform/dao/PageScan.h"

#include <QRegularExpression>

#include <map>
#include <set>

namespace platform::dao::detail {
namespace {

// Runs one statement under a savepoint of its own: false, nothing changed, when it fails.
bool tryExec(sqlite3* db, const QString& sql) {
    // A savepoint nests inside the caller's open transaction, so a failure undoes this statement
    // alone and not the repair done before it.
    exec(db, QStringLiteral("SAVEPOINT unique_key"));
    try {
        exec(db, sql);
    } catch (const DaoError&) {
        // ROLLBACK TO undoes the changes but leaves the savepoint on the stack; RELEASE is needed
        // to remove it.
        exec(db, QStringLiteral("ROLLBACK TO unique_key; RELEASE unique_key"));
        return false;
    }
    exec(db, QStringLiteral("RELEASE unique_key"));
    return true;
}

// A value of an index entry of the damaged file as the engine gives it.
QVariant entryValue(const StoredValue& v, int encoding) {
    switch (v.kind) {
    case StoredValue::Kind::Integer:
        return QVariant(v.integer);
    case StoredValue::Kind::Real:
        return QVariant(v.real);
    case StoredValue::Kind::Text:
        // The program's files are UTF-8; a text of another encoding is compared as its bytes,
        // which agree with no row: its group is left undecided.
        if (encoding == 1)
            return QString::fromUtf8(v.bytes);
        return QVariant(QByteArray(v.bytes.constData(), v.bytes.size()));
    case StoredValue::Kind::Blob:
        // Building from pointer and length copies the bytes, so the value can be kept after the
        // walk has moved on.
        return QVariant(QByteArray(v.bytes.constData(), v.bytes.size()));
    case StoredValue::Kind::Null:
        break;
    }
    return QVariant();
}

// True when two values are the same stored value: of one kind, and equal.
bool sameStored(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    const auto kind = [](const QVariant& v) {
        switch (v.typeId()) {
        case QMetaType::LongLong:
        case QMetaType::Int:
            return 1;
        case QMetaType::Double:
            return 2;
        case QMetaType::QString:
            return 3;
        default:
            return 4;
        }
    };
    // Without this test the conversions below could make different values equal: the text '5' and
    // the integer 5 are kinds 3 and 1, and so differ.
    if (kind(a) != kind(b))
        return false;
    switch (kind(a)) {
    case 1:
        return a.toLongLong() == b.toLongLong();
    case 2:
        return a.toDouble() == b.toDouble();
    case 3:
        return a.toString() == b.toString();
    default:
        return a.toByteArray() == b.toByteArray();
    }
}

} // namespace

// For example, rows 3 and 7 both hold the key 'x' and the damaged index has only the entry ('x',
// 7). The first attempt fails, the scan gives groups[3] = {3, 7}, only row 7 agrees, so kept[3] =
// 7. Row 3 is deleted and reported, rowsLost grows by 1, and the second attempt makes the index.
bool makeIndexKeepingIndexedRows(PageScan& scan, sqlite3* dst, const QString& sql,
                                 quint32 damagedRoot, RepairReport& report) {
    if (tryExec(dst, sql))
        return true;
    static const QRegularExpression unique(
        QStringLiteral(
            R"(^\s*CREATE\s+UNIQUE\s+INDEX\s+(?:IF\s+NOT\s+EXISTS\s+)?("(?:[^"]|"")*"|[\w$]+))"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = unique.match(sql);
    if (!m.hasMatch() || damagedRoot == 0)
        return false;
    QString name = m.captured(1);
    // Strips the outer quotes and undoubles the inner ones, so that "a""b" becomes a"b, the form
    // in which sqlite_master holds the name.
    if (name.startsWith(QLatin1Char('"')))
        name = name.mid(1, name.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    static const QRegularExpression rule(QStringLiteral(R"(^\s*CREATE\s+UNIQUE\s+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString plain = sql;
    // CREATE UNIQUE INDEX k ON t(c) becomes CREATE INDEX k ON t(c); the anchor in the pattern
    // limits the change to the start of the statement.
    plain.replace(rule, QStringLiteral("CREATE "));

    // The key's columns and comparisons, and the rows that share a key, found through the same
    // index made without its rule.
    QString table;
    QStringList columns, quotedColumns, on;
    std::map<qint64, std::set<qint64>> groups; // by the lowest id of each group
    // The group of each row id; its keys also tell the index walk below which rows matter.
    std::map<qint64, qint64> groupOf;
    // The trial index exists only to be questioned and is rolled back on success and failure
    // alike, which frees its name for the real one.
    exec(dst, QStringLiteral("SAVEPOINT unique_scan"));
    try {
        exec(dst, plain);
        Statement owner(dst, QStringLiteral("SELECT tbl_name FROM sqlite_master WHERE type = "
                                            "'index' AND name = ?"));
        owner.bind(1, name);
        if (owner.step())
            table = owner.value(0).toString();
        Statement info(dst, QStringLiteral("PRAGMA index_xinfo(%1)").arg(quoteIdent(name)));
        // Column 5 of index_xinfo is 1 for key columns and 0 for the others, such as the row id
        // the engine appends.
        while (info.step())
            if (info.value(5).toInt() == 1) {
                const QString column = info.value(2).toString();
                columns << column;
                quotedColumns << quoteIdent(column);
                // The index's own collation decides which keys clash: under NOCASE 'a' and 'A' do.
                // The = operator matches no NULL, just as a unique index lets NULLs repeat.
                on << QStringLiteral("a.%1 = b.%1 COLLATE %2")
                          .arg(quoteIdent(column), quoteIdent(info.value(4).toString()));
            }
        // An expression in the key has no column name and comes back as a null string; such an
        // index cannot be compared by column, so no groups are formed.
        if (!table.isEmpty() && !columns.isEmpty() && !columns.contains(QString())) {
            // The strict order of the ids gives each clashing pair once and never pairs a row with
            // itself.
            Statement pairs(dst, QStringLiteral("SELECT a.rowid, b.rowid FROM %1 a JOIN %1 b ON "
                                                "%2 WHERE a.rowid < b.rowid")
                                     .arg(quoteIdent(table), on.join(QLatin1String(" AND "))));
            while (pairs.step()) {
                const qint64 a = pairs.value(0).toLongLong(), b = pairs.value(1).toLongLong();
                // Pairs (3,7), (3,9), (7,9) in that order all land in groups[3], because 7 already
                // points to 3 when the last one arrives.
                const qint64 first = groupOf.count(a) ? groupOf[a] : a;
                groupOf[a] = first;
                groupOf[b] = first;
                groups[first].insert(a);
                groups[first].insert(b);
            }
        }
    } catch (const DaoError&) {
        // A scan that broke off may have found only some of the groups, so none are used.
        groups.clear();
    }
    exec(dst, QStringLiteral("ROLLBACK TO unique_scan; RELEASE unique_scan"));
    if (groups.empty())
        return false;

    // What the damaged file's own index holds of each of those rows.
    std::map<qint64, std::vector<QVariantList>> entries;
    const int encoding = scan.textEncoding();
    scan.walkIndex(damagedRoot, [&](const std::vector<StoredValue>& v) {
        // An entry holds the key values followed by the row id: for two columns, ('x', 5, 42) has
        // three values and names row 42. Entries of another shape are passed over, which also lets
        // the comparison below index both lists alike.
        if (v.size() != size_t(columns.size()) + 1 || v.back().kind != StoredValue::Kind::Integer ||
            !groupOf.count(v.back().integer))
            return;
        QVariantList values;
        for (size_t i = 0; i + 1 < v.size(); ++i)
            values << entryValue(v[i], encoding);
        entries[v.back().integer].push_back(values);
    });
    Statement row(dst, QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?")
                           .arg(quotedColumns.join(QLatin1String(", ")), quoteIdent(table)));
    const auto agrees = [&](qint64 id) {
        // The statement is reused for each id, and SQLite refuses a new binding on one that has
        // been stepped and not reset.
        sqlite3_reset(row.get());
        row.bind(1, id);
        if (!row.step())
            return false;
        QVariantList values;
        for (int i = 0; i < int(columns.size()); ++i)
            values << row.value(i);
        // A row the damaged index never names gets an empty list here and so does not agree.
        for (const QVariantList& e : entries[id]) {
            bool same = true;
            for (int i = 0; i < int(values.size()) && same; ++i)
                same = sameStored(values[i], e[i]);
            if (same)
                return true;
        }
        return false;
    };
    // Each group keeps the one row its index names; a group it names none or several of
    // cannot be decided, and nothing is left out.
    std::map<qint64, qint64> kept; // by group
    for (const auto& [first, ids] : groups) {
        std::vector<qint64> agreeing;
        for (qint64 id : ids)
            if (agrees(id))
                agreeing.push_back(id);
        // All groups are decided before the first deletion, so one undecided group ends the work
        // with no row removed.
        if (agreeing.size() != 1)
            return false;
        kept[first] = agreeing.front();
    }
    // The deletions and the index stand or fall together: if the index still cannot be made, the
    // deleted rows come back.
    exec(dst, QStringLiteral("SAVEPOINT unique_fix"));
    std::vector<RepairReport::LeftOutRow> leftOut;
    QStringList problems;
    qint64 counted = 0;
    try {
        Statement all(dst,
                      QStringLiteral("SELECT * FROM %1 WHERE rowid = ?").arg(quoteIdent(table)));
        Statement remove(dst,
                         QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quoteIdent(table)));
        for (const auto& [first, ids] : groups)
            for (qint64 id : ids) {
                if (id == kept[first])
                    continue;
                RepairReport::LeftOutRow out{table, id, {}};
                sqlite3_reset(all.get());
                all.bind(1, id);
                // The values are read before the deletion, since the report is the only place they
                // remain.
                if (all.step())
                    for (int i = 0; i < sqlite3_column_count(all.get()); ++i)
                        out.known.insert(QString::fromUtf8(sqlite3_column_name(all.get(), i)),
                                         all.value(i));
                sqlite3_reset(remove.get());
                remove.bind(1, id);
                remove.step();
                QStringList stored;
                for (auto it = out.known.begin(); it != out.known.end(); ++it)
                    stored << it.key() + QLatin1Char('=') + it.value().toString();
                problems << QStringLiteral("Table '%1': the rows with ids %2 and %3 hold the same "
                                           "key of the unique index '%4'; the row with id %2, "
                                           "which the file's own index names with that key, was "
                                           "kept, and the row with id %3 (%5) was left out.")
                                .arg(table)
                                .arg(kept[first])
                                .arg(id)
                                .arg(name, stored.join(QStringLiteral(", ")));
                leftOut.push_back(out);
                // Counted here: the table's copy read it whole, so no account of the table's
                // own losses counts it.
                ++counted;
            }
        exec(dst, sql);
    } catch (const DaoError&) {
        exec(dst, QStringLiteral("ROLLBACK TO unique_fix; RELEASE unique_fix"));
        return false;
    }
    exec(dst, QStringLiteral("RELEASE unique_fix"));
    // Reached only once the index stands, so a failed attempt adds no losses to the report.
    report.rowsLost += counted;
    report.leftOut.insert(report.leftOut.end(), leftOut.begin(), leftOut.end());
    report.problems << problems;
    return true;
}

} // namespace platform::dao::detail
