// The ids a damaged bit changed, given back: a kept row that no index of its table names,
// paired with the one missing id under which every index holds its values.
#include "platform/dao/Repair.h"

#include <algorithm>
#include <bit>
#include <map>

namespace platform::dao::detail {

namespace {

// One index's entries of a table, by the row id each names: only those of ids that no kept row
// has and that lie next to a kept row no entry names (the only ones such a row may be paired
// with), so that what is held grows with the rows lost, not with the table.
struct IdEntries {
    QStringList columns;
    std::map<qint64, std::vector<StoredValue>> byId; // empty values: named twice
};

// The ids of the rows kept of `table`, in order.
std::vector<qint64> keptIds(sqlite3* dst, const QString& table) {
    std::vector<qint64> kept;
    Statement rows(dst, QStringLiteral("SELECT rowid FROM %1").arg(quoteIdent(table)));
    while (rows.step())
        kept.push_back(sqlite3_column_int64(rows.get(), 0));
    std::sort(kept.begin(), kept.end());
    return kept;
}

// The indexes of `table` with their columns; none where one of them was not made, or is built
// on an expression.
std::vector<std::pair<const IndexTree*, QStringList>>
indexesOf(sqlite3* dst, const std::vector<IndexTree>& indexes, const QString& table) {
    std::vector<std::pair<const IndexTree*, QStringList>> out;
    for (const IndexTree& ix : indexes) {
        if (ix.table.compare(table, Qt::CaseInsensitive) != 0)
            continue;
        QStringList columns = indexColumns(dst, ix.name);
        if (columns.isEmpty() || columns.contains(QString()))
            return {};
        out.emplace_back(&ix, std::move(columns));
    }
    return out;
}

// The kept rows (`kept`, in order) that no entry of the indexes names, each index read whole;
// none where one of them is not. An entry names a row where it is of the index's width, the
// row id last.
std::optional<std::vector<qint64>>
unnamedRows(IndexReadings& readings,
            const std::vector<std::pair<const IndexTree*, QStringList>>& trees,
            const std::vector<qint64>& kept) {
    std::vector<bool> named(kept.size(), false);
    for (const auto& [ix, columns] : trees) {
        const size_t n = size_t(columns.size());
        const bool whole = readings.walk(ix->root, [&](const std::vector<StoredValue>& v) {
            if (v.size() != n + 1 || v.back().kind != StoredValue::Kind::Integer)
                return;
            const auto at = std::lower_bound(kept.begin(), kept.end(), v.back().integer);
            if (at != kept.end() && *at == v.back().integer)
                named[size_t(at - kept.begin())] = true;
        });
        if (!whole)
            return std::nullopt;
    }
    std::vector<qint64> unnamed;
    for (size_t i = 0; i < kept.size(); ++i)
        if (!named[i])
            unnamed.push_back(kept[i]);
    return unnamed;
}

// The entries of every index of the table (`trees`, each read whole) whose ids no kept row
// has and whose kept neighbour below or above is one of `unnamed`.
std::vector<IdEntries>
entriesNear(IndexReadings& readings,
            const std::vector<std::pair<const IndexTree*, QStringList>>& trees,
            const std::vector<qint64>& kept, const std::vector<qint64>& unnamed) {
    const auto isUnnamed = [&unnamed](std::vector<qint64>::const_iterator at,
                                      std::vector<qint64>::const_iterator end) {
        return at != end && std::binary_search(unnamed.begin(), unnamed.end(), *at);
    };
    std::vector<IdEntries> out;
    for (const auto& [ix, columns] : trees) {
        IdEntries e;
        e.columns = columns;
        const size_t n = size_t(columns.size());
        readings.walk(ix->root, [&](const std::vector<StoredValue>& v) {
            if (v.size() != n + 1 || v.back().kind != StoredValue::Kind::Integer)
                return;
            const qint64 id = v.back().integer;
            const auto above = std::lower_bound(kept.begin(), kept.end(), id);
            if ((above != kept.end() && *above == id) ||
                (!isUnnamed(above, kept.end()) &&
                 (above == kept.begin() || !isUnnamed(above - 1, kept.end()))))
                return;
            const auto [at, fresh] = e.byId.try_emplace(id, v.begin(), v.end() - 1);
            if (!fresh)
                at->second.clear();
            ownBytes(at->second); // kept past the visit
        });
        out.push_back(std::move(e));
    }
    return out;
}

// The ids every index names once, with values, that no kept row has.
std::vector<qint64> missingIds(const std::vector<IdEntries>& trees,
                               const std::vector<qint64>& kept) {
    std::vector<qint64> missing;
    for (const auto& [id, values] : trees.front().byId)
        if (!std::binary_search(kept.begin(), kept.end(), id) &&
            std::all_of(trees.begin(), trees.end(), [id = id](const IdEntries& e) {
                const auto at = e.byId.find(id);
                return at != e.byId.end() && !at->second.empty();
            }))
            missing.push_back(id);
    return missing;
}

// Each unnamed row paired with the one missing id whose entries hold its values in every
// index, that differs from its own id in one bit (what a damaged bit of the cell's id reads
// as), and between which and its own id no kept row lies; a row with two such ids is not. (A
// deleted row whose cell a page torn back to an older state holds again is unnamed too, and
// lies next to a lost row of the same values as often as not: its id is its own.)
std::vector<std::pair<qint64, qint64>> pairUnnamed(sqlite3* dst, const QString& table, int enc,
                                                   const std::vector<IdEntries>& trees,
                                                   const std::vector<qint64>& kept,
                                                   const std::vector<qint64>& unnamed,
                                                   const std::vector<qint64>& missing) {
    std::vector<std::pair<qint64, qint64>> pairs; // from, to
    // The values of a kept row that each index holds.
    std::vector<std::unique_ptr<Statement>> rowValues;
    for (const IdEntries& e : trees) {
        QStringList quoted;
        for (const QString& col : e.columns)
            quoted << quoteIdent(col);
        rowValues.push_back(std::make_unique<Statement>(
            dst, QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?")
                     .arg(quoted.join(QLatin1String(", ")), quoteIdent(table))));
    }
    for (qint64 from : unnamed) {
        std::optional<qint64> to;
        int found = 0;
        for (qint64 id : missing) {
            if (std::popcount(quint64(from) ^ quint64(id)) != 1)
                continue;
            const auto lo = std::upper_bound(kept.begin(), kept.end(), std::min(from, id));
            const auto hi = std::lower_bound(kept.begin(), kept.end(), std::max(from, id));
            if (hi != lo)
                continue;
            bool same = true;
            for (size_t k = 0; k < trees.size(); ++k) {
                Statement& row = *rowValues[k];
                sqlite3_reset(row.get());
                sqlite3_bind_int64(row.get(), 1, from);
                const std::vector<StoredValue>& values = trees[k].byId.at(id);
                same = same && row.step();
                for (int i = 0; same && i < int(values.size()); ++i)
                    same = sameValue(row.get(), i, values[size_t(i)], enc);
            }
            if (same) {
                to = id;
                ++found;
            }
        }
        if (found == 1)
            pairs.emplace_back(from, *to);
    }
    return pairs;
}

// Gives each paired row the id its pair names, where no other row takes that id too, and
// names it in doubt; a doubt the copier holds of it goes with it (the id it was read with is
// no row's of the table).
void moveToPairedIds(sqlite3* dst, TableCopier& copier,
                     const std::vector<std::pair<qint64, qint64>>& pairs, RepairReport& report) {
    const QString table = copier.name();
    std::map<qint64, int> taken;
    for (const auto& [from, to] : pairs)
        ++taken[to];
    Statement move(
        dst, QStringLiteral("UPDATE %1 SET rowid = ? WHERE rowid = ?").arg(quoteIdent(table)));
    for (const auto& [from, to] : pairs) {
        if (taken[to] != 1)
            continue;
        sqlite3_reset(move.get());
        sqlite3_bind_int64(move.get(), 1, to);
        sqlite3_bind_int64(move.get(), 2, from);
        move.step();
        copier.moveDoubt(from, to);
        report.doubtfulRows << QStringLiteral("%1 %2").arg(table).arg(to);
        report.problems << QStringLiteral("Table '%1': the row read with id %2 is kept with id "
                                          "%3, the id the file's own index gives its values; "
                                          "it was kept, but may be wrong.")
                               .arg(table)
                               .arg(from)
                               .arg(to);
    }
}

} // namespace

void rekeyByIndexes(PageScan& scan, IndexReadings& readings, sqlite3* dst,
                    const std::vector<IndexTree>& indexes,
                    const std::vector<std::unique_ptr<TableCopier>>& copiers,
                    const std::map<QString, qint64>& counters, RepairReport& report) {
    const int enc = scan.textEncoding();
    for (const auto& c : copiers) {
        const QString table = c->name();
        const auto trees = indexesOf(dst, indexes, table);
        if (trees.empty())
            continue;
        const std::vector<qint64> kept = keptIds(dst, table);
        std::optional<std::vector<qint64>> unnamed = unnamedRows(readings, trees, kept);
        // (Most rows unnamed: the index is another tree. A row alone unnamed, as the one row of
        // a table of named values may be, is paired only with an entry that holds its values.)
        if (!unnamed || unnamed->empty() ||
            (unnamed->size() > 1 && unnamed->size() * 2 > kept.size()))
            continue;
        // The counter gives every id once and is never below an id the table held: a row whose
        // own id it gave is that row, however an index entry reads (a damaged bit of the
        // entry's id names a row deleted since, or one never given).
        const auto counter = counters.find(table.toLower());
        if (counter != counters.end())
            std::erase_if(*unnamed, [last = counter->second](qint64 id) { return id <= last; });
        if (unnamed->empty())
            continue;
        const std::vector<IdEntries> entries = entriesNear(readings, trees, kept, *unnamed);
        std::vector<qint64> missing = missingIds(entries, kept);
        // A missing id whose own cell the table holds, not read whole, is no row's id changed
        // by a damaged bit: that row's cell lies where it stood, under its own id.
        std::erase_if(missing, [&c](qint64 id) { return c->damagedIds().count(id) > 0; });
        moveToPairedIds(dst, *c, pairUnnamed(dst, table, enc, entries, kept, *unnamed, missing),
                        report);
    }
}

} // namespace platform::dao::detail
