#include "platform/dao/HeldCounters.h"

#include "platform/dao/Internal.h"

#include <QRegularExpression>
#include <QVariantList>

#include <sqlite3.h>

#include <algorithm>

namespace platform::dao::detail {

namespace {

// What the engine says of each column of `table` (name, type, default, key, ...).
std::vector<QVariantList> columnsDescribed(sqlite3* db, const QString& table) {
    std::vector<QVariantList> out;
    Statement info(db, QStringLiteral("PRAGMA main.table_xinfo(%1)").arg(quoteIdent(table)));
    const int n = sqlite3_column_count(info.get());
    while (info.step()) {
        QVariantList row;
        for (int i = 0; i < n; ++i)
            row << info.value(i);
        out.push_back(row);
    }
    return out;
}

// Writes the statements of tables into the table list, the way the engine itself changes a
// table's definition where no page of it changes: the list written with its guard off, its
// version raised (every statement prepared before is prepared again), and read again.
void setStatements(sqlite3* db, const std::vector<std::pair<QString, QString>>& statements) {
    if (statements.empty())
        return;
    int version = 0;
    {
        Statement st(db, QStringLiteral("PRAGMA schema_version"));
        if (st.step())
            version = st.value(0).toInt();
    }
    exec(db, QStringLiteral("PRAGMA writable_schema = ON"));
    try {
        for (const auto& [name, sql] : statements) {
            Statement up(db, QStringLiteral("UPDATE sqlite_master SET sql = ? WHERE type = "
                                            "'table' AND name = ?"));
            up.bind(1, sql);
            up.bind(2, name);
            up.step();
        }
        exec(db, QStringLiteral("PRAGMA schema_version = %1").arg(version + 1));
    } catch (const DaoError&) {
        exec(db, QStringLiteral("PRAGMA writable_schema = RESET"));
        throw;
    }
    exec(db, QStringLiteral("PRAGMA writable_schema = RESET"));
}

} // namespace

void raiseCounter(sqlite3* db, const QString& name, qint64 id) {
    Statement up(db,
                 QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?2) WHERE name = ?1"));
    up.bind(1, name);
    up.bind(2, id);
    up.step();
    if (sqlite3_changes(db) == 0) {
        Statement ins(db, QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"));
        ins.bind(1, name);
        ins.bind(2, id);
        ins.step();
    }
}

QString withoutCounter(const QString& sql) {
    static const QRegularExpression word(QStringLiteral(R"(\bAUTOINCREMENT\b)"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression keyed(
        QStringLiteral(R"((\bPRIMARY\s+KEY(?:\s+(?:ASC|DESC))?(?:\s+ON\s+CONFLICT\s+\w+)?)\s+)"
                       R"(AUTOINCREMENT\b)"),
        QRegularExpression::CaseInsensitiveOption);
    if (sql.count(word) != 1 || sql.count(keyed) != 1)
        return {};
    QString out = sql;
    return out.replace(keyed, QStringLiteral("\\1"));
}

HeldCounters::HeldCounters(sqlite3* db) : db_(db) {
    std::vector<std::pair<QString, QString>> plain;
    std::vector<std::vector<QVariantList>> described;
    {
        Statement tables(db, QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = "
                                            "'table' AND sql LIKE '%AUTOINCREMENT%'"));
        while (tables.step()) {
            const QString name = tables.value(0).toString();
            const QString sql = tables.value(1).toString();
            const QString without = withoutCounter(sql);
            if (without.isEmpty())
                continue;
            held_.emplace_back(name, sql);
            plain.emplace_back(name, without);
        }
    }
    for (const auto& [name, sql] : held_)
        described.push_back(columnsDescribed(db, name));
    setStatements(db, plain);
    // A statement whose columns read otherwise without the word gets its own back at once.
    std::vector<std::pair<QString, QString>> back;
    for (size_t i = held_.size(); i-- > 0;)
        if (columnsDescribed(db, held_[i].first) != described[i]) {
            back.push_back(held_[i]);
            held_.erase(held_.begin() + std::ptrdiff_t(i));
        }
    setStatements(db, back);
}

void HeldCounters::release() {
    setStatements(db_, held_);
    for (const auto& [name, sql] : held_) {
        Statement highest(db_, QStringLiteral("SELECT max(rowid) FROM %1").arg(quoteIdent(name)));
        if (!highest.step() || highest.value(0).isNull())
            continue;
        // The engine's counter starts at 0 for the first row it takes.
        raiseCounter(db_, name, std::max<qint64>(highest.value(0).toLongLong(), 0));
    }
    held_.clear();
}

} // namespace platform::dao::detail
