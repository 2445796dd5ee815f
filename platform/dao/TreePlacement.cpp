/*
 * Decides which table a tree's rows belong to, and which rows hold values that cast doubt on them.
 * A tree's rows are first counted against each table's own test of values, then, where several
 * tables accept a row, against digests of the entries in those tables' indexes. The counts are
 * then narrowed by auto-number counters and index matches, and a table list entry is reported when
 * its table does not survive that narrowing. Index digests are kept in the weigher between trees,
 * so one weigher should serve one file.
 */
#include "platform/dao/TreePlacement.h"

#include <QDate>
#include <QHash>

#include <algorithm>
#include <cmath>

namespace platform::dao::detail {

namespace {

// A digest of values as the file holds them: two lists of values that differ differ in it
// but about once in 2^64.
size_t digestOf(const std::vector<const StoredValue*>& values, qint64 id) {
    // The kind byte and the length before text or blob bytes keep neighbouring values apart: the
    // lists "ab", "c" and "a", "bc" give different keys.
    QByteArray key;
    for (const StoredValue* v : values) {
        key.append(char(v->kind));
        switch (v->kind) {
        case StoredValue::Kind::Null:
            break;
        case StoredValue::Kind::Integer:
            key.append(reinterpret_cast<const char*>(&v->integer), sizeof v->integer);
            break;
        case StoredValue::Kind::Real:
            key.append(reinterpret_cast<const char*>(&v->real), sizeof v->real);
            break;
        case StoredValue::Kind::Text:
        case StoredValue::Kind::Blob:
            key.append(QByteArray::number(v->bytes.size())).append(':').append(v->bytes);
            break;
        }
    }
    key.append(reinterpret_cast<const char*>(&id), sizeof id);
    return qHashBits(key.constData(), size_t(key.size()), 0x5eed);
}

} // namespace

const std::vector<size_t>& TreeWeigher::entries(const TableMarks::Index& index) {
    // The cache goes by root page alone, so a root must come with the same number of columns on
    // each call. The list is inserted before the walk, so an index without usable entries is also
    // walked just once.
    auto [at, added] = entries_.try_emplace(index.root);
    if (!added)
        return at->second;
    std::vector<size_t>& out = at->second;
    std::vector<const StoredValue*> values;
    scan_.walkIndex(index.root, [&](const std::vector<StoredValue>& v) {
        // An entry must hold the indexed columns and then the row id: three values for an index of
        // two columns. Others are skipped.
        if (v.size() != index.columns.size() + 1 || v.back().kind != StoredValue::Kind::Integer)
            return;
        values.clear();
        for (size_t i = 0; i + 1 < v.size(); ++i)
            values.push_back(&v[i]);
        out.push_back(digestOf(values, v.back().integer));
    });
    // weigh() looks digests up by binary search, which needs them sorted.
    std::sort(out.begin(), out.end());
    return out;
}

TreeWeigher::Weight TreeWeigher::weigh(quint32 root, const std::vector<TableMarks>& tables,
                                       qint64 most) {
    Weight w;
    w.fitting.assign(tables.size(), 0);
    w.indexed.assign(tables.size(), 0);
    const StoredValue null;
    std::vector<const StoredValue*> values;
    PageScan::Visitor visit;
    std::vector<uint8_t> fit(tables.size(), 0);
    visit.row = [&](qint64 id, const std::vector<StoredValue>& v) {
        ++w.rows;
        // The first row sets the value outright, so a tree of negative ids alone does not report
        // the initial 0 as its largest.
        w.largestId = w.rows == 1 ? id : std::max(w.largestId, id);
        size_t fitting = 0;
        for (size_t t = 0; t < tables.size(); ++t) {
            fit[t] = tables[t].fits(v);
            w.fitting[t] += fit[t];
            fitting += fit[t];
        }
        // The indexes tell apart only tables that the values alone do not.
        for (size_t t = 0; t < tables.size() && fitting > 1; ++t) {
            if (!fit[t])
                continue;
            StoredValue idValue;
            idValue.kind = StoredValue::Kind::Integer;
            idValue.integer = id;
            bool named = false;
            for (const TableMarks::Index& index : tables[t].indexes) {
                values.clear();
                // The values are put together as an index entry would hold them. In a row of three
                // values, an indexed column at position 3 is looked up as null.
                for (int c : index.columns)
                    values.push_back(c == TableMarks::kRowId          ? &idValue
                                     : c >= 0 && size_t(c) < v.size() ? &v[size_t(c)]
                                                                      : &null);
                const std::vector<size_t>& e = entries(index);
                // One matching index is enough, and a row counts once for a table however many of
                // its indexes name it.
                named = named || std::binary_search(e.begin(), e.end(), digestOf(values, id));
            }
            w.indexed[t] += named ? 1 : 0;
        }
    };
    visit.damagedRow = [&](std::optional<qint64>) { ++w.damaged; };
    // Damaged rows use up the limit too: with a limit of 256, 200 read rows and 56 damaged ones
    // reach it.
    visit.enough = [&] { return w.rows + w.damaged >= most; };
    scan_.walkTable(root, visit);
    return w;
}

std::vector<size_t> TreeWeigher::narrow(const Weight& w, const std::vector<size_t>& fit,
                                        const std::vector<TableMarks>& tables) {
    std::vector<size_t> out;
    // Without rows the largest id is still its initial 0 and tells nothing, so counters are
    // ignored. Otherwise a largest id of 120 rules out a table whose counter is 100.
    for (size_t t : fit)
        if (w.rows == 0 || !tables[t].lastId || w.largestId <= *tables[t].lastId)
            out.push_back(t);
    if (out.size() < 2)
        return out;
    qint64 best = 0;
    size_t bestAt = 0, ties = 0;
    for (size_t t : out) {
        // Counts of 5, 9 and 3 pick the second table; 5, 9 and 9 leave two ties, and the counters
        // decide instead.
        if (w.indexed[t] > best) {
            best = w.indexed[t];
            bestAt = t;
            ties = 1;
        } else if (w.indexed[t] == best && best > 0) {
            ++ties;
        }
    }
    if (best > 0 && ties == 1)
        return {bestAt};
    // The tree that holds a table's last id given (its counter's value) is that table's.
    std::vector<size_t> last;
    for (size_t t : out)
        if (tables[t].lastId && *tables[t].lastId == w.largestId)
            last.push_back(t);
    // With no match or several, all the remaining candidates are returned, so callers must expect
    // more than one.
    return last.size() == 1 ? last : out;
}

std::map<QString, qint64> readCounters(PageScan& scan, quint32 root) {
    std::map<QString, qint64> out;
    if (root == 0)
        return out;
    bool whole = true;
    PageScan::Visitor visit;
    visit.row = [&](qint64, const std::vector<StoredValue>& v) {
        if (v.size() < 2 || v[0].kind != StoredValue::Kind::Text ||
            v[1].kind != StoredValue::Kind::Integer) {
            whole = false;
            return;
        }
        // Names are lowered here, so lookups must use lower case; a later row of the same name
        // replaces the earlier one.
        out[textOf(v[0], scan.textEncoding()).toLower()] = v[1].integer;
    };
    visit.damagedRow = [&](std::optional<qint64>) { whole = false; };
    visit.damagedPage = [&](quint32, const IdBounds&) { whole = false; };
    scan.walkTable(root, visit);
    // One unreadable row or page discards all the counters, as a caller could not tell a partial
    // map from a complete one.
    if (!whole)
        out.clear();
    return out;
}

std::vector<size_t> misledEntries(PageScan& scan, TreeWeigher& weigher,
                                  const std::vector<TableMarks>& tables,
                                  const std::vector<quint32>& roots) {
    // The rows read of each tree to tell whose it is.
    constexpr qint64 kLooked = 256;
    std::vector<size_t> out;
    // -1 marks a tree that was never weighed, which keeps it apart from one weighed and found
    // empty in the duplicate check below.
    std::vector<qint64> rows(roots.size(), -1);
    for (size_t t = 0; t < roots.size(); ++t) {
        const quint32 root = roots[t];
        if (root == 0)
            continue;
        if (!scan.isTableRoot(root) || scan.treeOf(root) != root) {
            out.push_back(t);
            continue;
        }
        const TreeWeigher::Weight w = weigher.weigh(root, tables, kLooked);
        rows[t] = w.rows;
        // An empty tree would fit every table, so only the duplicate check below can speak against
        // it.
        if (w.rows == 0)
            continue;
        // Nine fitting rows of ten are enough for a table to be a candidate; eight are not.
        std::vector<size_t> fit;
        for (size_t u = 0; u < tables.size(); ++u)
            if (w.fits(u))
                fit.push_back(u);
        const std::vector<size_t> allowed = TreeWeigher::narrow(w, fit, tables);
        // The entry stands as long as its own table is among those allowed, even if others remain
        // beside it.
        if (std::find(allowed.begin(), allowed.end(), t) == allowed.end())
            out.push_back(t);
    }
    // Two entries that lead to one empty tree: which of them is damaged, it cannot tell.
    for (size_t t = 0; t < roots.size(); ++t)
        for (size_t u = 0; u < roots.size(); ++u)
            if (u != t && roots[t] != 0 && roots[u] == roots[t] && rows[t] == 0 &&
                std::find(out.begin(), out.end(), t) == out.end())
                out.push_back(t);
    // The duplicate check appends after the first pass, so the order by table has to be restored.
    std::sort(out.begin(), out.end());
    return out;
}

void reportDoubts(const QString& table, const std::map<qint64, QVariantMap>& rows,
                  RepairReport& report) {
    for (const auto& [id, known] : rows) {
        // Added before the check below, so a row already listed as doubtful still gets its known
        // values recorded.
        report.inDoubt.push_back({table, id, known});
        const QString row = QStringLiteral("%1 %2").arg(table).arg(id);
        if (report.doubtfulRows.contains(row))
            continue;
        report.doubtfulRows << row;
        report.problems << QStringLiteral("Table '%1': the row with id %2 holds values that the "
                                          "program never writes, or lay on a page written in "
                                          "part; it was kept, but may be wrong.")
                               .arg(table)
                               .arg(id);
    }
}

bool refusedValue(const RepairTable::Values& rule, const StoredValue& value, int encoding) {
    using Kind = RepairTable::Values::Kind;
    switch (value.kind) {
    case StoredValue::Kind::Null:
        // Null passes under every rule; whether a column may be null is not judged here.
        return false;
    case StoredValue::Kind::Integer:
    case StoredValue::Kind::Real: {
        if (rule.kind == Kind::DateText)
            return true;
        const double x =
            value.kind == StoredValue::Kind::Integer ? double(value.integer) : value.real;
        // Both bounds are allowed values. NaN needs the finite test, since it compares false with
        // either bound and would otherwise pass.
        return !std::isfinite(x) || x < rule.low || x > rule.high;
    }
    case StoredValue::Kind::Text: {
        if (rule.kind != Kind::DateText)
            return true;
        const QString text = textOf(value, encoding);
        // Empty text is accepted. "2024-02-30" has the right length but is no real date, and
        // "2024-02-28T10:00" fails on its length alone.
        return !text.isEmpty() &&
               (text.size() != 10 || !QDate::fromString(text, Qt::ISODate).isValid());
    }
    case StoredValue::Kind::Blob:
        return true;
    }
    return false;
}

} // namespace platform::dao::detail
