// The damaged file's own indexes, for the rows kept from it: their entries read once, the
// statements of the indexes asked of the fresh file, and the choice between two cells of one id.
// (The ids a damaged bit changed are given back in IndexRekey.cpp; what the indexes tell of the
// kept rows is taken into account in IndexAccount.cpp.)
#include "platform/dao/Repair.h"

#include "platform/dao/EntryDigest.h"

#include <algorithm>
#include <cstring>

namespace platform::dao::detail {

// True when column `i` of the current row of `st` holds the value `v` of an index entry.
bool sameValue(sqlite3_stmt* st, int i, const StoredValue& v, int encoding) {
    // Kinds must agree before values are compared, with no conversion between them: an Integer
    // entry 5 does not match a column that gives 5.0.
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_NULL:
        return v.kind == StoredValue::Kind::Null;
    case SQLITE_INTEGER:
        return v.kind == StoredValue::Kind::Integer && v.integer == sqlite3_column_int64(st, i);
    case SQLITE_FLOAT:
        return v.kind == StoredValue::Kind::Real && v.real == sqlite3_column_double(st, i);
    case SQLITE_TEXT:
        // SQLite hands the column out as UTF-8, while the entry has its bytes as the file stores
        // them. They are compared only when the file is UTF-8 too (encoding 1); in a UTF-16 file
        // two texts match on their kind alone, so a true says less there.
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
    // index_info gives one row per column in the index's order. Its third field, the name, is NULL
    // for an expression, which turns into the empty name.
    while (info.step())
        columns << info.value(2).toString();
    return columns;
}

bool IndexReadings::walk(quint32 root,
                         const std::function<void(const std::vector<StoredValue>&)>& entry) {
    // Nothing enters `trees_` before settle(), so the first walk after it is the one that finds
    // the tree fresh and may keep its entries.
    if (!settled_)
        return scan_.walkIndex(root, entry);
    auto [at, fresh] = trees_.try_emplace(root);
    Tree& t = at->second;
    if (!t.held) {
        // Reached for a tree read before whose entries did not fit: a caller without `entry` only
        // wants to know whether it read whole, and gets that without a page being read.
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
                // `held_` counts the trees already kept, `need` this one with the new entry. A
                // tree is kept entire or not at all: past the budget, what was gathered is
                // released at once and `keeping` stays false, while the visit itself goes on.
                if (held_ + need > budget_) {
                    keeping = false;
                    t.bytes = QByteArray();
                    t.entries = 0;
                } else {
                    // Capacity doubles so that a long tree is not copied at each entry, but is
                    // capped at what the budget leaves. With a capacity of 1000, a need of 1100
                    // and 1500 bytes left, it reserves 1500. The cap is never below `need`, as the
                    // test above has just shown that it fits.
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
            // The spare capacity is given back before it is counted, so `held_` grows by what the
            // tree really occupies. A tree that did not read whole is held as well: later walks
            // replay the same entries and return the same false.
            t.bytes.squeeze();
            t.held = true;
            held_ += t.bytes.capacity();
        }
        return t.whole;
    }
    // One vector serves the whole replay, and its texts and blobs point into `t.bytes`. That works
    // because a held tree's bytes are not written again.
    std::vector<StoredValue> values;
    const char* p = t.bytes.constData();
    for (qint64 n = 0; n < t.entries; ++n) {
        p = take(p, values);
        if (entry)
            entry(values);
    }
    return t.whole;
}

// Values follow one another without padding, so a number often starts at an unaligned address:
// memcpy is what makes that legal. The width written is that of the argument's type, so callers
// cast to the exact type that take() reads back.
template <typename T> char* IndexReadings::put(char* p, T x) {
    std::memcpy(p, &x, sizeof x);
    return p + sizeof x;
}

template <typename T> const char* IndexReadings::get(const char* p, T& x) {
    std::memcpy(&x, p, sizeof x);
    return p + sizeof x;
}

// Must count exactly what keep() writes, as keep() sizes its buffer by it and then writes
// unchecked. An entry of the text "abc" and an integer takes 4 for the count, 1 + 8 + 3 for the
// text and 1 + 8 for the integer: 25 bytes. A Null takes its kind byte alone.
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
    // walk() has already reserved room for this entry, so the resize stays within the capacity it
    // chose under the budget.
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
    // Every value starts afresh, so that no number or bytes of the entry before show through in
    // this one.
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
            // The array only points into the tree's buffer, and so does a plain copy of it, since
            // QByteArray shares its data: a value to be kept needs a deep copy.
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
    // max(rowid) over an empty list is NULL, read as 0. A row added to the list gets a higher
    // rowid than those there, so the rows above this mark are what the next statement made.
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
        // A pair given twice is asked once.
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
            // The name of the list is checked as well as the name made. If an earlier statement
            // made index "a" and this one makes "b" under the list's name "a", index_info would
            // show the earlier index, which would not be there had this one been asked alone.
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
            // The savepoint survives ROLLBACK TO, so the loop goes on within it from the table
            // list it began with. The indexes made so far are gone, hence the cleared `made`, but
            // their answers are already stored.
            exec(db_, QStringLiteral("ROLLBACK TO ask"));
            made.clear();
            a = alone(sql, name);
        }
        answers_.emplace(key, std::move(a));
    }
    // RELEASE by itself would keep the indexes made, so they are rolled back first.
    exec(db_, QStringLiteral("ROLLBACK TO ask; RELEASE ask"));
}

const IndexQuestions::Answer& IndexQuestions::operator()(const QString& sql, const QString& name) {
    const std::pair<QString, QString> key{sql, name};
    auto at = answers_.find(key);
    // References into a std::map stay valid as it grows, so an answer handed out earlier survives
    // a later question that adds one.
    if (at == answers_.end())
        at = answers_.emplace(key, alone(sql, name)).first;
    return at->second;
}

IndexQuestions::Answer IndexQuestions::alone(const QString& sql, const QString& name) {
    Answer a;
    // This may nest inside the constructor's savepoint, which has just been rolled back, or stand
    // by itself when asked through operator().
    exec(db_, QStringLiteral("SAVEPOINT alone"));
    try {
        exec(db_, sql);
        a.made = true;
    } catch (const DaoError&) {
    }
    if (a.made) {
        // The two readings fail separately: an error in one empties its own list and leaves `made`
        // and the other list as they are.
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
        // A negative position stands for the row id or an expression, for which the row has no
        // stored value to look up; an index with one is passed over, as is one that could not be
        // made.
        if (!t.columns.empty() &&
            std::all_of(t.columns.begin(), t.columns.end(), [](int c) { return c >= 0; }))
            trees->push_back(std::move(t));
    }
    // An empty function, which the caller must test for before calling: no index can tell anything
    // here.
    if (trees->empty())
        return {};
    const EntryDigest digest(scan.textEncoding());
    auto read = std::make_shared<bool>(false);
    // Copies of the returned function share `trees` and `read`, so the entries are read once for
    // all of them. `readings` is held by reference and must outlive them.
    return
        [&readings, trees, read, digest, alias](qint64 id, const std::vector<StoredValue>& values) {
            if (!*read) {
                *read = true;
                for (Tree& t : *trees) {
                    // Whether the tree read whole is not looked at: the entries that were read can
                    // still confirm a row, but a false may only mean that the row's entry was on a
                    // page that could not be read.
                    readings.walk(t.root, [&](const std::vector<StoredValue>& v) {
                        t.entries.push_back(digest.of(v));
                    });
                    std::sort(t.entries.begin(), t.entries.end());
                }
            }
            std::vector<StoredValue> entry;
            for (const Tree& t : *trees) {
                // The entry is rebuilt as SQLite lays it out, the indexed columns and then the row
                // id. For an index on column 1, row 7 with the values Null and "x" gives "x", 7.
                entry.clear();
                StoredValue key;
                key.kind = StoredValue::Kind::Integer;
                key.integer = id;
                for (int c : t.columns)
                    entry.push_back(c == alias                  ? key
                                    : size_t(c) < values.size() ? values[size_t(c)]
                                                                : StoredValue{});
                entry.push_back(key);
                // One index holding the row is enough; the others are then not asked.
                if (std::binary_search(t.entries.begin(), t.entries.end(), digest.of(entry)))
                    return true;
            }
            return false;
        };
}

} // namespace platform::dao::detail
