// The rows kept from a damaged file, held against the file's own indexes: their entries read
// once, the choice between two cells of one id, and the rows the indexes name that no kept row
// is. (The ids a damaged bit changed are given back in IndexRekey.cpp.)
#include "platform/dao/Repair.h"

#include "platform/dao/IndexCover.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>
#include <numeric>

namespace platform::dao::detail {

// True when column `i` of the current row of `st` holds the value `v` of an index entry.
bool sameValue(sqlite3_stmt* st, int i, const StoredValue& v, int encoding) {
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_NULL:
        return v.kind == StoredValue::Kind::Null;
    case SQLITE_INTEGER:
        return v.kind == StoredValue::Kind::Integer && v.integer == sqlite3_column_int64(st, i);
    case SQLITE_FLOAT:
        return v.kind == StoredValue::Kind::Real && v.real == sqlite3_column_double(st, i);
    case SQLITE_TEXT:
        return v.kind == StoredValue::Kind::Text &&
               (encoding != 1 ||
                QByteArrayView(sqlite3_column_text(st, i), sqlite3_column_bytes(st, i)) ==
                    QByteArrayView(v.bytes));
    default:
        return v.kind == StoredValue::Kind::Blob &&
               QByteArrayView(static_cast<const char*>(sqlite3_column_blob(st, i)),
                              sqlite3_column_bytes(st, i)) == QByteArrayView(v.bytes);
    }
}

// The columns an index of the list of tables is built on, by name; empty where it was not
// made, and holding an empty name where it is built on an expression.
QStringList indexColumns(sqlite3* dst, const QString& index) {
    QStringList columns;
    Statement info(dst, QStringLiteral("PRAGMA index_info(%1)").arg(quoteIdent(index)));
    while (info.step())
        columns << info.value(2).toString();
    return columns;
}

namespace {

// A digest of an index entry: its values as the file holds them, then the row id. Two entries
// that sameValue() tells apart differ in it but about once in 2^64 (a text of a file in
// UTF-16 counts by its kind alone, as sameValue() compares it).
class EntryDigest {
public:
    explicit EntryDigest(int encoding) : encoding_(encoding) {}
    quint64 of(const std::vector<StoredValue>& v) const {
        quint64 h = kSeed;
        for (const StoredValue& x : v)
            switch (x.kind) {
            case StoredValue::Kind::Null:
                h = mix(h, 1);
                break;
            case StoredValue::Kind::Integer:
                h = mix(mix(h, 2), quint64(x.integer));
                break;
            case StoredValue::Kind::Real:
                h = mix(mix(h, 3), std::bit_cast<quint64>(x.real));
                break;
            case StoredValue::Kind::Text:
                h = mix(h, 4);
                if (encoding_ == 1)
                    h = bytes(h, x.bytes.constData(), x.bytes.size());
                break;
            case StoredValue::Kind::Blob:
                h = bytes(mix(h, 5), x.bytes.constData(), x.bytes.size());
                break;
            }
        return h;
    }
    // The same of the first `n` columns of the current row of `st`.
    quint64 of(sqlite3_stmt* st, int n) const {
        quint64 h = kSeed;
        for (int i = 0; i < n; ++i)
            switch (sqlite3_column_type(st, i)) {
            case SQLITE_NULL:
                h = mix(h, 1);
                break;
            case SQLITE_INTEGER:
                h = mix(mix(h, 2), quint64(sqlite3_column_int64(st, i)));
                break;
            case SQLITE_FLOAT:
                h = mix(mix(h, 3), std::bit_cast<quint64>(sqlite3_column_double(st, i)));
                break;
            case SQLITE_TEXT:
                h = mix(h, 4);
                if (encoding_ == 1) {
                    const auto* text = sqlite3_column_text(st, i);
                    h = bytes(h, text, sqlite3_column_bytes(st, i));
                }
                break;
            default: {
                const void* blob = sqlite3_column_blob(st, i);
                h = bytes(mix(h, 5), blob, sqlite3_column_bytes(st, i));
            }
            }
        return h;
    }

private:
    static constexpr quint64 kSeed = 0x9e3779b97f4a7c15ull;
    static quint64 mix(quint64 h, quint64 x) {
        quint64 z = h ^ (x + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    static quint64 bytes(quint64 h, const void* p, qsizetype n) {
        h = mix(h, quint64(n));
        const auto* b = static_cast<const uchar*>(p);
        for (qsizetype i = 0; i + 8 <= n; i += 8) {
            quint64 w;
            std::memcpy(&w, b + i, 8);
            h = mix(h, w);
        }
        quint64 tail = 0;
        if (n % 8)
            std::memcpy(&tail, b + (n - n % 8), size_t(n % 8));
        return mix(h, tail);
    }
    int encoding_;
};

} // namespace

bool IndexReadings::walk(quint32 root,
                         const std::function<void(const std::vector<StoredValue>&)>& entry) {
    if (!settled_)
        return scan_.walkIndex(root, entry);
    auto [at, fresh] = trees_.try_emplace(root);
    Tree& t = at->second;
    if (!t.held) {
        if (!fresh && !entry)
            return t.whole;
        // Read from its pages; its entries kept on its first reading while they fit in what
        // is left of the readings' budget.
        bool keeping = fresh;
        t.whole = scan_.walkIndex(root, [&](const std::vector<StoredValue>& v) {
            if (keeping) {
                // (Grown by hand, so that what is held never passes the budget, even for a
                // moment.)
                const qsizetype need = t.bytes.size() + entryBytes(v);
                if (held_ + need > budget_) {
                    keeping = false;
                    t.bytes = QByteArray();
                    t.entries = 0;
                } else {
                    if (need > t.bytes.capacity())
                        t.bytes.reserve(
                            std::min(std::max(need, 2 * t.bytes.capacity()), budget_ - held_));
                    keep(t, v);
                }
            }
            if (entry)
                entry(v);
        });
        if (keeping) {
            t.bytes.squeeze();
            t.held = true;
            held_ += t.bytes.capacity();
        }
        return t.whole;
    }
    std::vector<StoredValue> values;
    const char* p = t.bytes.constData();
    for (qint64 n = 0; n < t.entries; ++n) {
        p = take(p, values);
        if (entry)
            entry(values);
    }
    return t.whole;
}

template <typename T> char* IndexReadings::put(char* p, T x) {
    std::memcpy(p, &x, sizeof x);
    return p + sizeof x;
}

template <typename T> const char* IndexReadings::get(const char* p, T& x) {
    std::memcpy(&x, p, sizeof x);
    return p + sizeof x;
}

qsizetype IndexReadings::entryBytes(const std::vector<StoredValue>& v) {
    qsizetype n = sizeof(quint32);
    for (const StoredValue& x : v)
        n += qsizetype(sizeof(quint8)) +
             (x.kind == StoredValue::Kind::Null ? 0
              : x.kind == StoredValue::Kind::Text || x.kind == StoredValue::Kind::Blob
                  ? qsizetype(sizeof(qint64)) + x.bytes.size()
                  : qsizetype(sizeof(qint64)));
    return n;
}

void IndexReadings::keep(Tree& t, const std::vector<StoredValue>& v) {
    ++t.entries;
    // (Written in place: the bytes are grown once for the whole entry.)
    const qsizetype at = t.bytes.size();
    t.bytes.resize(at + entryBytes(v));
    char* p = put(t.bytes.data() + at, quint32(v.size()));
    for (const StoredValue& x : v) {
        p = put(p, quint8(x.kind));
        switch (x.kind) {
        case StoredValue::Kind::Null:
            break;
        case StoredValue::Kind::Integer:
            p = put(p, x.integer);
            break;
        case StoredValue::Kind::Real:
            p = put(p, x.real);
            break;
        case StoredValue::Kind::Text:
        case StoredValue::Kind::Blob:
            p = put(p, qint64(x.bytes.size()));
            if (!x.bytes.isEmpty())
                std::memcpy(p, x.bytes.constData(), size_t(x.bytes.size()));
            p += x.bytes.size();
            break;
        }
    }
}

const char* IndexReadings::take(const char* p, std::vector<StoredValue>& values) {
    quint32 n = 0;
    p = get(p, n);
    values.assign(n, StoredValue{});
    for (StoredValue& x : values) {
        quint8 kind = 0;
        p = get(p, kind);
        x.kind = StoredValue::Kind(kind);
        switch (x.kind) {
        case StoredValue::Kind::Null:
            break;
        case StoredValue::Kind::Integer:
            p = get(p, x.integer);
            break;
        case StoredValue::Kind::Real:
            p = get(p, x.real);
            break;
        case StoredValue::Kind::Text:
        case StoredValue::Kind::Blob: {
            qint64 size = 0;
            p = get(p, size);
            x.bytes = QByteArray::fromRawData(p, qsizetype(size));
            p += size;
            break;
        }
        }
    }
    return p;
}

IndexQuestions::IndexQuestions(sqlite3* db, const std::vector<std::pair<QString, QString>>& asked)
    : db_(db) {
    const auto lastRow = [this] {
        Statement last(db_, QStringLiteral("SELECT max(rowid) FROM sqlite_master"));
        return last.step() ? sqlite3_column_int64(last.get(), 0) : qint64(0);
    };
    const auto among = [](const QStringList& names, const QString& name) {
        return names.contains(name, Qt::CaseInsensitive);
    };
    exec(db_, QStringLiteral("SAVEPOINT ask"));
    QStringList made; // the indexes made since the savepoint
    for (const auto& key : asked) {
        if (answers_.count(key))
            continue;
        const auto& [sql, name] = key;
        Answer a;
        bool together = false;
        const qint64 before = lastRow();
        try {
            exec(db_, sql);
            a.made = true;
            Statement rows(db_, QStringLiteral("SELECT type, name FROM sqlite_master WHERE "
                                               "rowid > ?"));
            rows.bind(1, before);
            int count = 0;
            QString type, madeName;
            for (; rows.step(); ++count) {
                type = rows.value(0).toString();
                madeName = rows.value(1).toString();
            }
            together = count == 1 && type == QLatin1String("index") && !among(made, madeName) &&
                       !among(made, name);
            if (together) {
                made << madeName;
                Statement info(db_,
                               QStringLiteral("PRAGMA index_info(%1)").arg(quoteIdent(madeName)));
                while (info.step())
                    a.columns.push_back(info.value(1).toInt());
                Statement named(db_, QStringLiteral("PRAGMA index_info(%1)").arg(quoteIdent(name)));
                while (named.step())
                    a.namedColumns << named.value(2).toString();
            }
        } catch (const DaoError&) {
            together = false;
        }
        if (!together) {
            exec(db_, QStringLiteral("ROLLBACK TO ask"));
            made.clear();
            a = alone(sql, name);
        }
        answers_.emplace(key, std::move(a));
    }
    exec(db_, QStringLiteral("ROLLBACK TO ask; RELEASE ask"));
}

const IndexQuestions::Answer& IndexQuestions::operator()(const QString& sql, const QString& name) {
    const std::pair<QString, QString> key{sql, name};
    auto at = answers_.find(key);
    if (at == answers_.end())
        at = answers_.emplace(key, alone(sql, name)).first;
    return at->second;
}

IndexQuestions::Answer IndexQuestions::alone(const QString& sql, const QString& name) {
    Answer a;
    exec(db_, QStringLiteral("SAVEPOINT alone"));
    try {
        exec(db_, sql);
        a.made = true;
    } catch (const DaoError&) {
    }
    if (a.made) {
        try {
            // The index just made: the last entry of the list of tables.
            Statement last(db_, QStringLiteral("SELECT name FROM sqlite_master WHERE type = "
                                               "'index' ORDER BY rowid DESC LIMIT 1"));
            const QString made = last.step() ? last.value(0).toString() : QString();
            Statement info(db_, QStringLiteral("PRAGMA index_info(%1)").arg(quoteIdent(made)));
            while (info.step())
                a.columns.push_back(info.value(1).toInt());
        } catch (const DaoError&) {
            a.columns.clear();
        }
        try {
            Statement info(db_, QStringLiteral("PRAGMA index_info(%1)").arg(quoteIdent(name)));
            while (info.step())
                a.namedColumns << info.value(2).toString();
        } catch (const DaoError&) {
            a.namedColumns.clear();
        }
    }
    exec(db_, QStringLiteral("ROLLBACK TO alone; RELEASE alone"));
    return a;
}

std::function<bool(qint64, const std::vector<StoredValue>&)>
indexConfirm(PageScan& scan, IndexReadings& readings, sqlite3* dst, IndexQuestions& asked,
             const QString& table,
             const std::vector<std::tuple<quint32, QString, QString>>& indexes) {
    // The column that names the row id: the index holds the id where the row holds Null.
    int alias = -1, keys = 0;
    {
        Statement info(dst, QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdent(table)));
        for (int i = 0; info.step(); ++i)
            if (info.value(5).toInt() > 0) {
                ++keys;
                if (info.value(2).toString().compare(QLatin1String("INTEGER"),
                                                     Qt::CaseInsensitive) == 0)
                    alias = i;
            }
    }
    if (keys != 1)
        alias = -1;
    struct Tree {
        quint32 root;
        std::vector<int> columns; // of the table, by position among its stored values
        std::vector<quint64> entries;
    };
    auto trees = std::make_shared<std::vector<Tree>>();
    for (const auto& [root, sql, name] : indexes) {
        Tree t{root, asked(sql, name).columns, {}};
        if (!t.columns.empty() &&
            std::all_of(t.columns.begin(), t.columns.end(), [](int c) { return c >= 0; }))
            trees->push_back(std::move(t));
    }
    if (trees->empty())
        return {};
    const EntryDigest digest(scan.textEncoding());
    auto read = std::make_shared<bool>(false);
    return
        [&readings, trees, read, digest, alias](qint64 id, const std::vector<StoredValue>& values) {
            if (!*read) {
                *read = true;
                for (Tree& t : *trees) {
                    readings.walk(t.root, [&](const std::vector<StoredValue>& v) {
                        t.entries.push_back(digest.of(v));
                    });
                    std::sort(t.entries.begin(), t.entries.end());
                }
            }
            std::vector<StoredValue> entry;
            for (const Tree& t : *trees) {
                entry.clear();
                StoredValue key;
                key.kind = StoredValue::Kind::Integer;
                key.integer = id;
                for (int c : t.columns)
                    entry.push_back(c == alias                  ? key
                                    : size_t(c) < values.size() ? values[size_t(c)]
                                                                : StoredValue{});
                entry.push_back(key);
                if (std::binary_search(t.entries.begin(), t.entries.end(), digest.of(entry)))
                    return true;
            }
            return false;
        };
}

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
