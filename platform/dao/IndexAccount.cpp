// What the damaged file's own indexes tell of the rows kept from it: the rows they name that no
// kept row is (counted and named), the kept rows they contradict or do not name (in doubt), and
// the deleted rows a page torn back holds again.
#include "platform/dao/Repair.h"

#include "platform/dao/EntryDigest.h"
#include "platform/dao/IndexCover.h"

#include <algorithm>
#include <iterator>
#include <numeric>

namespace platform::dao::detail {

namespace {

// What the damaged file's own indexes tell of the kept rows.
struct IndexAccount {
    std::map<QString, std::map<qint64, QVariantMap>> missing; // by table, by id
    std::set<QString> counted;                                // tables an index reads whole
    // By table, the ids of its damaged rows (TableCopier::damagedIds) that its indexes name.
    std::map<QString, std::set<qint64>> indexed;
    std::set<std::pair<QString, qint64>> doubtful;
    std::set<std::pair<QString, qint64>> unindexed; // kept rows an index read whole lacks
    // By table: whether every index of it read whole names exactly the kept rows but those
    // it lacks (no other id but those of cells the table holds damaged or of losses its tree
    // shows, none twice, no value an entry contradicts), and those rows.
    struct Cover {
        bool exact = true;
        std::optional<std::vector<qint64>> unnamed; // as every index lacks them alike
    };
    std::map<QString, Cover> covers;
};

// The digests of the entries of index `index` of the repaired file, read from that index
// alone, in order: an entry of the damaged file found among them names a kept row that
// agrees with it.
std::vector<quint64> keptEntries(sqlite3* dst, const QString& table, const QString& index,
                                 const QStringList& quoted, const EntryDigest& digest) {
    std::vector<quint64> kept;
    Statement entry(
        dst, QStringLiteral("SELECT %1, rowid FROM %2 INDEXED BY %3")
                 .arg(quoted.join(QLatin1String(", ")), quoteIdent(table), quoteIdent(index)));
    while (entry.step())
        kept.push_back(digest.of(entry.get(), int(quoted.size()) + 1));
    std::sort(kept.begin(), kept.end());
    return kept;
}

// One index of the damaged file read against the kept rows.
struct IndexHeld {
    bool whole = false; // every entry read
    std::set<std::pair<QString, qint64>> contradicted;
    qint64 entries = 0, misfits = 0;           // misfits: entries not of the index's width
    std::set<qint64> damagedNamed;             // of the table's damaged rows, those an entry names
    std::map<qint64, QVariantMap> unkept;      // by id, what the index holds of the row
    std::vector<qint64> named;                 // the ids the entries name, each as often
    std::map<qint64, QVariantMap> hiddenNamed; // ids only a hidden stretch may hold
    qint64 unknown = 0;                        // entries naming an id no kept row has
    qint64 unknownShown = 0;                   // of those, ids whose loss the table's tree shows
    std::set<qint64> fromFreeList; // the table's rows read through a chain on the free list
    // The entries that contradict the kept row of their id, or name an id no kept row has, that
    // the table shows no loss of and that a damaged id may read as: each with the kept rows, on
    // pages of the table that show no loss, whose ids differ from its id in one bit and whose
    // values it holds.
    struct Misnamed {
        qint64 id;
        bool kept; // a kept row has its id
        std::vector<qint64> owners;
    };
    std::vector<Misnamed> misnamed;
};

// The kept rows (their entries' digests `kept`) whose ids differ from the id that entry `v`
// names in one bit and whose values it holds, but those `copier`'s table shows a loss beside or
// read through a chain on the free list.
std::vector<qint64> oneBitOwners(std::vector<StoredValue> v, const TableCopier& copier,
                                 const std::vector<quint64>& kept, const EntryDigest& digest) {
    std::vector<qint64> owners;
    const qint64 id = v.back().integer;
    for (int bit = 0; bit < 64; ++bit) {
        v.back().integer = id ^ qint64(quint64(1) << bit);
        if (std::binary_search(kept.begin(), kept.end(), digest.of(v)) &&
            !copier.showsLoss(v.back().integer) && !copier.fromFreeList().count(v.back().integer))
            owners.push_back(v.back().integer);
    }
    return owners;
}

// Each entry of the index at `ix.root` held against the kept row of its id in `copier`'s
// table: found among `kept` (agrees), lacking a row, or contradicting one. `counter`: the
// table's auto-number counter, where it has one.
IndexHeld holdIndex(IndexReadings& readings, sqlite3* dst, const IndexTree& ix,
                    const TableCopier& copier, const QStringList& columns,
                    const QStringList& quoted, const std::vector<quint64>& kept,
                    const EntryDigest& digest, int enc, std::optional<qint64> counter) {
    const QString table = copier.name();
    Statement row(dst, QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?")
                           .arg(quoted.join(QLatin1String(", ")), quoteIdent(table)));
    // The ids no kept row has that an entry's damaged id may read as: of a table whose counter
    // gives each id once, rising, one it never gave, or one it gave before a kept row's. (A row
    // added since the state that a page torn back holds has a larger id than any row of it.)
    std::optional<qint64> lastKept;
    {
        Statement last(dst, QStringLiteral("SELECT max(rowid) FROM %1").arg(quoteIdent(table)));
        if (last.step() && sqlite3_column_type(last.get(), 0) != SQLITE_NULL)
            lastKept = sqlite3_column_int64(last.get(), 0);
    }
    const auto misreadable = [&](qint64 id) {
        return counter && (id > *counter || (lastKept && id < *lastKept));
    };
    IndexHeld held;
    held.fromFreeList = copier.fromFreeList();
    held.whole = readings.walk(ix.root, [&](const std::vector<StoredValue>& v) {
        ++held.entries;
        if (v.size() != size_t(columns.size()) + 1 || v.back().kind != StoredValue::Kind::Integer) {
            ++held.misfits;
            return;
        }
        if (copier.damagedIds().count(v.back().integer))
            held.damagedNamed.insert(v.back().integer);
        held.named.push_back(v.back().integer);
        if (std::binary_search(kept.begin(), kept.end(), digest.of(v)))
            return;
        const qint64 id = v.back().integer;
        sqlite3_reset(row.get());
        sqlite3_bind_int64(row.get(), 1, id);
        if (!row.step()) {
            ++held.unknown;
            held.unknownShown += copier.treeShowsLoss(id) ? 1 : 0;
            // A loss the table itself does not show is the index's own damage.
            const bool hidden = !copier.showsLoss(id);
            if (hidden && !copier.hidesLoss(id)) {
                if (misreadable(id))
                    held.misnamed.push_back({id, false, oneBitOwners(v, copier, kept, digest)});
                return;
            }
            QVariantMap& known = hidden ? held.hiddenNamed[id] : held.unkept[id];
            for (qsizetype i = 0; i < columns.size(); ++i)
                known.insert(columns[i], storedVariant(v[size_t(i)], enc));
            return;
        }
        for (int i = 0; i < int(columns.size()); ++i)
            if (!sameValue(row.get(), i, v[size_t(i)], enc)) {
                held.contradicted.insert({table, id});
                held.misnamed.push_back({id, true, oneBitOwners(v, copier, kept, digest)});
                break;
            }
    });
    return held;
}

std::optional<std::set<qint64>> lackedByNewerLeaf(PageScan& scan, sqlite3* dst,
                                                  const QString& table, const IndexTree& ix,
                                                  const std::vector<qint64>& unnamed);

// Of the entries of an index read whole that agree with no kept row (`misnamed`), those that
// are a kept row's own entry, one bit of the id it names damaged: the row is the one of the
// entry's owners that no entry of the index names (`unnamed`, in order), and no other such
// entry may be its; the id the entry names is named by it alone and no kept row's, or named
// twice, by it and by an entry that agrees with the kept row of that id (`times`: how often
// the entries name each id of `misnamed`). The ids those entries name and their rows: neither
// is in doubt for the entry. Anything less certain (a row deleted that a page torn back holds
// again lacks its entry too) is left as it reads.
std::pair<std::set<qint64>, std::set<qint64>>
damagedIdEntries(const std::vector<IndexHeld::Misnamed>& misnamed,
                 const std::map<qint64, size_t>& times, const std::vector<qint64>& unnamed) {
    std::map<qint64, int> entriesOf, claims; // by id named; by row, the entries that may be its
    std::vector<std::pair<const IndexHeld::Misnamed*, qint64>> found; // each with its one row
    for (const IndexHeld::Misnamed& m : misnamed) {
        ++entriesOf[m.id];
        std::vector<qint64> rows;
        for (qint64 owner : m.owners)
            if (std::binary_search(unnamed.begin(), unnamed.end(), owner)) {
                ++claims[owner];
                rows.push_back(owner);
            }
        if (rows.size() == 1)
            found.emplace_back(&m, rows.front());
    }
    std::pair<std::set<qint64>, std::set<qint64>> out; // ids named, their rows
    for (const auto& [m, row] : found)
        if (claims[row] == 1 && entriesOf[m->id] == 1 && times.at(m->id) == (m->kept ? 2u : 1u)) {
            out.first.insert(m->id);
            out.second.insert(row);
        }
    return out;
}

// What one index of `table` (at `ix`), held against the kept rows, adds to the account.
void takeIntoAccount(IndexAccount& account, PageScan& scan, sqlite3* dst, const QString& table,
                     const IndexTree& ix, IndexHeld held) {
    // An index most of whose entries are not of its width is another tree (its entry in
    // the list of tables leads to another index's, or its statement no longer names the
    // columns it was built on): its ids are not this table's, and it tells nothing of the
    // rows, neither which were lost nor which are in doubt.
    if (held.misfits >= 2 && held.misfits * 2 > held.entries) {
        account.covers[table].exact = false;
        return;
    }
    const bool whole = held.whole;
    account.indexed[table].insert(held.damagedNamed.begin(), held.damagedNamed.end());
    for (auto& [id, known] : held.unkept)
        account.missing[table][id].insert(known);
    // An index that most of its rows contradict is itself what is wrong (its statement
    // no longer names the columns it was built on): it tells nothing of the rows.
    // A damaged index page contradicts rows with what its damage made of its entries.
    const auto& contradicted = held.contradicted;
    if (whole)
        account.counted.insert(table);
    std::sort(held.named.begin(), held.named.end());
    const bool once = std::adjacent_find(held.named.begin(), held.named.end()) ==
                      held.named.end(); // no id named twice
    std::map<qint64, size_t> times;
    for (const IndexHeld::Misnamed& m : held.misnamed) {
        const auto [first, last] = std::equal_range(held.named.begin(), held.named.end(), m.id);
        times[m.id] = size_t(last - first);
    }
    const std::vector<qint64> unnamed =
        whole ? rowsNoEntryNames(dst, table, std::move(held.named)) : std::vector<qint64>{};
    const auto [misnamedIds, misnamedRows] = damagedIdEntries(held.misnamed, times, unnamed);
    if (whole && (contradicted.size() < 2 || qint64(contradicted.size()) * 2 <= held.entries))
        for (const auto& row : contradicted)
            if (!misnamedIds.count(row.second))
                account.doubtful.insert(row);
    for (qint64 id : unnamed)
        if (!misnamedRows.count(id))
            account.unindexed.insert({table, id});
    IndexAccount::Cover& cover = account.covers[table];
    // (An id no kept row has, whose cell the table holds but left out as damaged, or where
    // the table's tree shows a loss, is the table's own: the index names a row the table lost,
    // as an index of the table's newest state does beside a leaf torn back to an older one.)
    cover.exact = cover.exact && whole && held.misfits == 0 && held.unknown == held.unknownShown &&
                  contradicted.empty() && once && (!cover.unnamed || *cover.unnamed == unnamed);
    cover.unnamed = unnamed;
    // An id in a stretch that a leaf's cells leave out is a row lost only where the index
    // names every row kept: one that lacks a kept row holds entries of an older state
    // (a page of it torn back), and may name rows deleted since. A kept row read through an
    // overflow chain on the free list tells nothing of that: its cell is of a state from
    // before the row was deleted, and an index of the newer state lacks it as well. Nor does
    // one whose entry would lie on a leaf of the index written after the row was added (see
    // lackedByNewerLeaf): the index lacks it as deleted, and its page of the table is the
    // older one.
    std::vector<qint64> lacked;
    for (qint64 id : unnamed)
        if (!held.fromFreeList.count(id))
            lacked.push_back(id);
    bool namesEveryRow = lacked.empty();
    if (whole && !namesEveryRow && !held.hiddenNamed.empty()) {
        const std::optional<std::set<qint64>> deleted =
            lackedByNewerLeaf(scan, dst, table, ix, lacked);
        namesEveryRow = deleted && deleted->size() == lacked.size();
    }
    if (whole && namesEveryRow)
        for (const auto& [id, known] : held.hiddenNamed) {
            QVariantMap& into = account.missing[table][id];
            for (auto it = known.begin(); it != known.end(); ++it)
                into.insert(it.key(), it.value());
        }
}

// Each index's entries held against the kept rows: the ids no kept row has, with what the
// index holds of them; the kept rows an entry contradicts, and those no entry names.
IndexAccount readIndexAccount(PageScan& scan, IndexReadings& readings, sqlite3* dst,
                              const std::vector<IndexTree>& indexes,
                              const std::vector<std::unique_ptr<TableCopier>>& copiers,
                              const std::map<QString, qint64>& counters) {
    IndexAccount account;
    const int enc = scan.textEncoding();
    const EntryDigest digest(enc);
    for (const IndexTree& ix : indexes) {
        const auto c = std::find_if(copiers.begin(), copiers.end(), [&](const auto& t) {
            return t->name().compare(ix.table, Qt::CaseInsensitive) == 0;
        });
        if (c == copiers.end())
            continue;
        const QStringList columns = indexColumns(dst, ix.name);
        if (columns.isEmpty() || columns.contains(QString()))
            continue; // not made, or on an expression
        QStringList quoted;
        for (const QString& col : columns)
            quoted << quoteIdent(col);
        const QString table = (*c)->name();
        const std::vector<quint64> kept = keptEntries(dst, table, ix.name, quoted, digest);
        const auto counter = counters.find(table.toLower());
        takeIntoAccount(
            account, scan, dst, table, ix,
            holdIndex(readings, dst, ix, **c, columns, quoted, kept, digest, enc,
                      counter != counters.end() ? std::optional(counter->second) : std::nullopt));
    }
    return account;
}

// The counts and the rows left out, as the indexes tell them. A table an index counts: its
// rows left out are exactly the ids the index names that no kept row has (a damaged cell
// whose id was damaged too is one of them, not one more).
void countByIndexes(IndexAccount& account, const std::vector<std::unique_ptr<TableCopier>>& copiers,
                    RepairReport& report) {
    auto& missing = account.missing;
    auto& counted = account.counted;
    auto& indexed = account.indexed;
    for (const auto& c : copiers) {
        if (!counted.count(c->name()))
            continue;
        const auto& byId = missing[c->name()];
        report.rowsDamaged -= c->damagedCount();
        report.rowsLost -= c->lostCount();
        for (const auto& [id, known] : byId)
            ++(c->damagedIds().count(id) ? report.rowsDamaged : report.rowsLost);
        const auto notNamed = [&](const QString& table, qint64 id) {
            return table == c->name() && !byId.count(id);
        };
        report.leftOut.erase(std::remove_if(report.leftOut.begin(), report.leftOut.end(),
                                            [&](const RepairReport::LeftOutRow& r) {
                                                return notNamed(r.table, r.id);
                                            }),
                             report.leftOut.end());
        report.damagedRows.removeIf([&](const QString& r) {
            return notNamed(r.section(QLatin1Char(' '), 0, -2),
                            r.section(QLatin1Char(' '), -1).toLongLong());
        });
    }
    for (const auto& [table, byId] : missing) {
        const bool isCounted = counted.count(table) > 0;
        // Where no index reads the table whole, its damaged rows whose ids no index names
        // (their ids damaged with them) may be rows the indexes name as missing: each is
        // one of them, not one more.
        qint64 spare = 0;
        const QString& name = table;
        const auto copier = std::find_if(copiers.begin(), copiers.end(),
                                         [&name](const auto& c) { return c->name() == name; });
        if (!isCounted && copier != copiers.end()) {
            spare = (*copier)->damagedCount();
            for (qint64 id : (*copier)->damagedIds())
                spare -= indexed[table].count(id) ? 1 : 0;
        }
        for (const auto& [id, known] : byId) {
            const qint64 rowId = id;
            const QString& rowTable = table;
            auto named = std::find_if(report.leftOut.begin(), report.leftOut.end(),
                                      [&rowId, &rowTable](const RepairReport::LeftOutRow& r) {
                                          return r.id == rowId && r.table == rowTable;
                                      });
            if (named != report.leftOut.end()) {
                for (auto it = known.begin(); it != known.end(); ++it)
                    if (!named->known.contains(it.key()))
                        named->known.insert(it.key(), it.value());
                continue;
            }
            if (!isCounted && spare > 0)
                --spare;
            else if (!isCounted)
                ++report.rowsLost;
            report.leftOut.push_back({table, id, known});
            report.problems << QStringLiteral("Table '%1': the row with id %2 lay on a page that "
                                              "could not be read and was left out.")
                                   .arg(table)
                                   .arg(id);
        }
    }
    // The stretches of tables whose rows an index counted are counted as rows.
    for (const auto& c : copiers)
        if (counted.count(c->name()))
            report.unreadableParts -= c->lostStretches();
}

// Of the kept rows `unnamed` of `table` that the index at `root` lacks, those whose entry
// would lie on a leaf of it that holds a row of a larger id. Ids rise as rows are added (the
// engine gives a new row an id past every id the table holds), so such a leaf was written
// after the row was added: a row it lacks was deleted, not added after an older state of the
// leaf. Where the row's entry would lie on a leaf of smaller ids alone, nothing tells which of
// the two pages holds the older state. None where the repaired file lacks the index (it tells
// nothing then, as in the index's account).
std::optional<std::set<qint64>> lackedByNewerLeaf(PageScan& scan, sqlite3* dst,
                                                  const QString& table, const IndexTree& ix,
                                                  const std::vector<qint64>& unnamed) {
    {
        QStringList columns;
        Statement info(dst, QStringLiteral("PRAGMA index_info(%1)").arg(quoteIdent(ix.name)));
        while (info.step())
            columns << info.value(2).toString();
        if (columns.isEmpty() || columns.contains(QString()))
            return std::nullopt;
    }
    // By id: its entry's page, a leaf (of entries of one id, the last read).
    std::vector<std::tuple<qint64, quint32, bool>> pageOf;
    std::map<quint32, qint64> largest; // by leaf: the largest id it holds
    scan.walkIndexPages(ix.root, [&](quint32 page, bool leaf, const std::vector<StoredValue>& v) {
        if (v.empty() || v.back().kind != StoredValue::Kind::Integer)
            return;
        const qint64 id = v.back().integer;
        pageOf.emplace_back(id, page, leaf);
        if (leaf)
            largest[page] = std::max(largest[page], id);
    });
    const auto byId = [](const auto& a, const auto& b) { return std::get<0>(a) < std::get<0>(b); };
    std::stable_sort(pageOf.begin(), pageOf.end(), byId);
    {
        size_t kept = 0;
        for (size_t i = 0; i < pageOf.size(); ++i)
            if (i + 1 == pageOf.size() || std::get<0>(pageOf[i + 1]) != std::get<0>(pageOf[i]))
                pageOf[kept++] = pageOf[i];
        pageOf.resize(kept);
    }
    // The kept rows in the index's order, as the repaired file's own copy of it holds them.
    std::vector<qint64> order;
    Statement rows(dst, QStringLiteral("SELECT rowid FROM %1 INDEXED BY %2")
                            .arg(quoteIdent(table), quoteIdent(ix.name)));
    while (rows.step())
        order.push_back(sqlite3_column_int64(rows.get(), 0));
    const std::set<qint64> lacked(unnamed.begin(), unnamed.end());
    std::set<qint64> out;
    for (size_t i = 0; i < order.size(); ++i) {
        if (!lacked.count(order[i]))
            continue;
        // The leaves of its neighbours in that order that the index names.
        std::set<quint32> leaves;
        for (const int step : {-1, 1})
            for (size_t k = i; k + step < order.size();) {
                k += size_t(step);
                if (lacked.count(order[k]))
                    continue;
                const auto at = std::lower_bound(pageOf.begin(), pageOf.end(),
                                                 std::tuple{order[k], 0u, false}, byId);
                if (at != pageOf.end() && std::get<0>(*at) == order[k] && std::get<2>(*at))
                    leaves.insert(std::get<1>(*at));
                break;
            }
        if (!leaves.empty() && std::all_of(leaves.begin(), leaves.end(),
                                           [&](quint32 leaf) { return largest[leaf] > order[i]; }))
            out.insert(order[i]);
    }
    return out;
}

// The kept rows that no index of their table names, where every index of it reads whole and
// names every other kept row, and no id besides but those of the table's own damaged cells
// or of losses its tree shows (no other row of the table lost unseen, none contradicted), and
// each index's leaf that would hold the row holds a row added after it: rows deleted from the
// table, on a page of it that holds an older state (torn back to it, or a write of it lost).
// They are left out, as the table held them last; not counted, as they are no row the file
// held; each listed with its values.
void leaveOutDeleted(PageScan& scan, IndexAccount& account, sqlite3* dst,
                     const std::vector<IndexTree>& indexes,
                     const std::vector<std::unique_ptr<TableCopier>>& copiers,
                     RepairReport& report) {
    for (const auto& covered : account.covers) {
        const QString& table = covered.first;
        const IndexAccount::Cover& cover = covered.second;
        if (!cover.exact || !cover.unnamed || cover.unnamed->empty())
            continue;
        std::optional<std::set<qint64>> deleted;
        for (const IndexTree& ix : indexes) {
            if (ix.table.compare(table, Qt::CaseInsensitive) != 0)
                continue;
            std::optional<std::set<qint64>> lacked =
                lackedByNewerLeaf(scan, dst, table, ix, *cover.unnamed);
            if (!lacked)
                continue;
            if (deleted) {
                std::set<qint64> both;
                std::set_intersection(deleted->begin(), deleted->end(), lacked->begin(),
                                      lacked->end(), std::inserter(both, both.end()));
                lacked = std::move(both);
            }
            deleted = std::move(lacked);
        }
        if (!deleted || deleted->empty())
            continue;
        const auto copier = std::find_if(copiers.begin(), copiers.end(),
                                         [&](const auto& c) { return c->name() == table; });
        Statement values(dst,
                         QStringLiteral("SELECT * FROM %1 WHERE rowid = ?").arg(quoteIdent(table)));
        Statement remove(dst,
                         QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quoteIdent(table)));
        for (qint64 id : *deleted) {
            QStringList held;
            sqlite3_bind_int64(values.get(), 1, id);
            if (values.step())
                for (int i = 0; i < sqlite3_column_count(values.get()); ++i)
                    held << QStringLiteral("%1=%2").arg(
                        QString::fromUtf8(sqlite3_column_name(values.get(), i)),
                        sqlite3_column_type(values.get(), i) == SQLITE_BLOB
                            ? QStringLiteral("(%1 bytes)")
                                  .arg(sqlite3_column_bytes(values.get(), i))
                            : values.value(i).toString());
            sqlite3_reset(values.get());
            sqlite3_bind_int64(remove.get(), 1, id);
            remove.step();
            sqlite3_reset(remove.get());
            if (sqlite3_changes(dst) == 0)
                continue;
            --report.rowsCopied;
            account.unindexed.erase({table, id});
            if (copier != copiers.end())
                (*copier)->forgetDoubt(id);
            report.problems << QStringLiteral("Table '%1': the row with id %2 is in none of the "
                                              "file's own indexes of the table, which hold every "
                                              "other row: a row deleted from a page that holds "
                                              "an older state. It was left out: %3")
                                   .arg(table, QString::number(id),
                                        held.join(QStringLiteral(", ")));
        }
    }
}

// Of an index that does not read whole (a page of it that could not be read, or whose cells and
// free space do not add up), the kept rows that lie in the index's order where a leaf shows that
// no entry is (see leafGaps in IndexLeafGaps.cpp; a cell read as a free block means its header
// names an entry where its bytes hold one freed, and two entries one after the other in its
// pointers may skip one that its bytes still hold whole: a page torn between a write that freed
// the entry and one before). No entry of the index names them. Nothing tells which of the two
// writes is the newer one (the row deleted since, or added since): the row is kept, and named in
// doubt. Only the indexes that do not read whole are read again.
void nameUnindexedByLeaves(PageScan& scan, IndexReadings& readings, IndexAccount& account,
                           sqlite3* dst, const std::vector<IndexTree>& indexes,
                           const std::vector<std::unique_ptr<TableCopier>>& copiers) {
    for (const IndexTree& ix : indexes) {
        const auto c = std::find_if(copiers.begin(), copiers.end(), [&](const auto& t) {
            return t->name().compare(ix.table, Qt::CaseInsensitive) == 0;
        });
        if (c == copiers.end() || readings.walk(ix.root, nullptr))
            continue;
        const QStringList columns = indexColumns(dst, ix.name);
        if (columns.isEmpty() || columns.contains(QString()))
            continue;
        LeafGaps found = leafGaps(scan, ix.root, size_t(columns.size()) + 1);
        if (found.gaps.empty() && found.runs.empty())
            continue;
        const QString table = (*c)->name();
        std::vector<qint64> order;
        Statement rows(dst, QStringLiteral("SELECT rowid FROM %1 INDEXED BY %2")
                                .arg(quoteIdent(table), quoteIdent(ix.name)));
        while (rows.step())
            order.push_back(sqlite3_column_int64(rows.get(), 0));
        // The places in the index's order, by the id there.
        std::vector<quint32> at(order.size());
        std::iota(at.begin(), at.end(), 0u);
        std::sort(at.begin(), at.end(), [&](quint32 a, quint32 b) { return order[a] < order[b]; });
        const auto placeOf = [&](qint64 id) -> std::optional<size_t> {
            const auto it = std::lower_bound(at.begin(), at.end(), id,
                                             [&](quint32 a, qint64 x) { return order[a] < x; });
            if (it == at.end() || order[*it] != id)
                return std::nullopt;
            return *it;
        };
        // Two entries one after the other in a torn leaf's pointers are neighbours where both
        // stand in the index's order, and so do those beside them: an entry out of that order
        // is read where a pointer leads elsewhere (damaged, or into the other write's bytes).
        for (const std::vector<qint64>& run : found.runs) {
            std::vector<std::optional<size_t>> place;
            for (qint64 id : run)
                place.push_back(placeOf(id));
            const auto before = [&](size_t a, size_t b) {
                return !place[a] || !place[b] || *place[a] < *place[b];
            };
            for (size_t k = 0; k + 1 < run.size(); ++k)
                if (place[k] && place[k + 1] && *place[k] < *place[k + 1] &&
                    (k == 0 || before(k - 1, k)) && (k + 2 == run.size() || before(k + 1, k + 2)))
                    found.gaps.emplace_back(run[k], run[k + 1], false);
        }
        for (const auto& [before, after, one] : found.gaps) {
            const std::optional<size_t> from = placeOf(before), to = placeOf(after);
            if (!from || !to)
                continue;
            std::vector<qint64> lacked;
            for (size_t k = *from + 1; k < *to; ++k)
                if (!std::binary_search(found.named.begin(), found.named.end(), order[k]))
                    lacked.push_back(order[k]);
            // (Entries on either side of a freed cell that more rows lie between are not
            // neighbours: a pointer between them leads elsewhere.)
            if (one && lacked.size() > 1)
                continue;
            for (qint64 id : lacked)
                account.unindexed.insert({table, id});
        }
    }
}

// The kept rows whose values an entry contradicts, or that an index read whole does not name.
void nameDoubtsByIndexes(const IndexAccount& account, RepairReport& report) {
    const auto& doubtful = account.doubtful;
    const auto& unindexed = account.unindexed;
    const auto nameInDoubt = [&report](const QString& table, qint64 id, const QString& why) {
        report.doubtfulRows << QStringLiteral("%1 %2").arg(table).arg(id);
        report.problems << QStringLiteral("Table '%1': the row with id %2 %3; it was kept, but "
                                          "may be wrong.")
                               .arg(table, QString::number(id), why);
    };
    for (const auto& [table, id] : doubtful)
        nameInDoubt(table, id,
                    QStringLiteral("holds values that the file's own index contradicts"));
    for (const auto& [table, id] : unindexed)
        if (!doubtful.count({table, id}))
            nameInDoubt(table, id,
                        QStringLiteral("is not in the file's own index of the table, as a row "
                                       "that was deleted would not be"));
}

} // namespace

std::vector<IndexTree> ownIndexTrees(IndexReadings& readings, sqlite3* dst, int encoding,
                                     std::vector<IndexTree> indexes,
                                     const std::vector<std::unique_ptr<TableCopier>>& copiers) {
    std::map<quint32, int> entriesOf; // by first page: the entries of the list that lead there
    for (const IndexTree& ix : indexes)
        ++entriesOf[ix.root];
    // True when the tree's entries name every kept row of the index's table with its values,
    // and nothing else but rows whose loss the table itself shows.
    const auto fits = [&](const IndexTree& ix) {
        const auto copier = std::find_if(copiers.begin(), copiers.end(), [&](const auto& c) {
            return c->name().compare(ix.table, Qt::CaseInsensitive) == 0;
        });
        QStringList quoted;
        {
            Statement info(dst, QStringLiteral("PRAGMA index_info(%1)").arg(quoteIdent(ix.name)));
            while (info.step())
                quoted << quoteIdent(info.value(2).toString());
        }
        if (quoted.isEmpty() || quoted.contains(QStringLiteral("\"\"")))
            return false;
        Statement row(dst, QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?")
                               .arg(quoted.join(QLatin1String(", ")), quoteIdent(ix.table)));
        qint64 matched = 0;
        bool other = false;
        const bool whole = readings.walk(ix.root, [&](const std::vector<StoredValue>& v) {
            if (other || v.size() != size_t(quoted.size()) + 1 ||
                v.back().kind != StoredValue::Kind::Integer) {
                other = true;
                return;
            }
            sqlite3_reset(row.get());
            sqlite3_bind_int64(row.get(), 1, v.back().integer);
            if (!row.step()) {
                other = copier == copiers.end() || !(*copier)->showsLoss(v.back().integer);
                return;
            }
            bool same = true;
            for (int i = 0; same && i < int(quoted.size()); ++i)
                same = sameValue(row.get(), i, v[size_t(i)], encoding);
            other = !same;
            matched += same;
        });
        Statement count(dst, QStringLiteral("SELECT count(*) FROM %1").arg(quoteIdent(ix.table)));
        return whole && !other && count.step() && sqlite3_column_int64(count.get(), 0) == matched;
    };
    std::map<quint32, std::vector<IndexTree>> fitting;
    for (const IndexTree& ix : indexes)
        if (entriesOf[ix.root] > 1 && fits(ix))
            fitting[ix.root].push_back(ix);
    indexes.erase(std::remove_if(indexes.begin(), indexes.end(),
                                 [&](const IndexTree& ix) {
                                     if (entriesOf[ix.root] < 2)
                                         return false;
                                     const auto& f = fitting[ix.root];
                                     return f.size() != 1 || f.front().name != ix.name;
                                 }),
                  indexes.end());
    return indexes;
}

void accountByIndexes(PageScan& scan, IndexReadings& readings, sqlite3* dst,
                      const std::vector<IndexTree>& indexes,
                      const std::vector<std::unique_ptr<TableCopier>>& copiers,
                      const std::map<QString, qint64>& counters, RepairReport& report) {
    IndexAccount account = readIndexAccount(scan, readings, dst, indexes, copiers, counters);
    countByIndexes(account, copiers, report);
    leaveOutDeleted(scan, account, dst, indexes, copiers, report);
    nameUnindexedByLeaves(scan, readings, account, dst, indexes, copiers);
    nameDoubtsByIndexes(account, report);
}

} // namespace platform::dao::detail
