// Maintenance of database files: compaction, integrity check, copying the readable rows of
// a damaged file, online backup. Each works on its own connection.
#include "platform/dao/BatchedWrites.h"
#include "platform/dao/HeaderCheck.h"
#include "platform/dao/HeldCounters.h"
#include "platform/dao/Internal.h"
#include "platform/dao/PageScan.h"
#include "platform/dao/Repair.h"
#include "platform/dao/TableStatement.h"
#include "platform/dao/UniqueKeys.h"
#include "platform/dao/TreePlacement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <filesystem>
#include <map>
#include <memory>
#include <tuple>

namespace platform::dao {

using namespace detail;

namespace {

// Closes a private connection when it goes out of scope.
struct Connection {
    sqlite3* db;
    explicit Connection(sqlite3* d) : db(d) {}
    ~Connection() { closeConnection(db); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
};

DaoError withPath(const DaoError& e, const QString& path) {
    return DaoError(e.number(), QStringLiteral("'%1': %2").arg(path, e.description()));
}

std::function<void()> gRepairRoundHook;

void repairRound() {
    if (gRepairRoundHook)
        gRepairRoundHook();
}

// ---- Copying a damaged file -------------------------------------------------------------

// The columns of `table` in the file of `db`.
QStringList columnsOf(sqlite3* db, const QString& table) {
    QStringList out;
    Statement info(db, QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdent(table)));
    while (info.step())
        out << info.value(1).toString();
    return out;
}

// An entry of a damaged file's table list, as far as it could be read.
struct ListEntry {
    QString type, name, sql;
    quint32 root = 0;
    QString table; // the table of an index
};

// The entries of the list whose kind or name is a damaged byte away from one of the program's
// tables (and no other entry is that table's): that table's.
void mendEntryNames(std::vector<ListEntry>& schema, const std::vector<RepairTable>& known,
                    RepairReport& report) {
    static const QStringList kinds{QStringLiteral("table"), QStringLiteral("index"),
                                   QStringLiteral("view"), QStringLiteral("trigger")};
    const auto isKnown = [&known](const QString& name) {
        return std::any_of(known.begin(), known.end(), [&name](const RepairTable& t) {
            return t.name.compare(name, Qt::CaseInsensitive) == 0;
        });
    };
    const auto nearest = [&known](const QString& name) {
        QString out;
        int near = 0;
        for (const RepairTable& t : known)
            if (oneByteApart(name, t.name)) {
                out = t.name;
                ++near;
            }
        return near == 1 ? out : QString();
    };
    for (ListEntry& e : schema) {
        if (!kinds.contains(e.type))
            for (const QString& kind : kinds)
                if (oneByteApart(e.type, kind))
                    e.type = kind;
        if (!isKnown(e.table)) {
            const QString table = nearest(e.table);
            if (!table.isEmpty())
                e.table = table;
        }
        if (e.type != QLatin1String("table") || isKnown(e.name))
            continue;
        const QString name = nearest(e.name);
        if (name.isEmpty() ||
            std::any_of(schema.begin(), schema.end(), [&name](const ListEntry& o) {
                return o.type == QLatin1String("table") &&
                       o.name.compare(name, Qt::CaseInsensitive) == 0;
            }))
            continue;
        report.problems << QStringLiteral("The list of tables names a table '%1', which was read "
                                          "as the program's table '%2'.")
                               .arg(e.name, name);
        e.name = name;
    }
}

// The damaged file's table list, read from its first page's tree; where that is damaged, also
// from the trees of the list's own pages that its first page no longer leads to. The list's
// loss is counted and said in `report`.
std::vector<ListEntry> readTableList(PageScan& scan, const std::vector<RepairTable>& known,
                                     RepairReport& report) {
    std::vector<ListEntry> schema;
    bool complete = true;
    // An entry of the list holds its kind, its name and its table's name as texts (a damaged
    // byte of them is mended by the program's names), then its first page and its statement.
    // A row of another table, on a page that a damaged pointer of the list leads to, holds a
    // number or nothing in its first values: no entry, and the list's own page that the
    // pointer no longer leads to is looked for.
    const auto mayBeEntry = [](const std::vector<StoredValue>& v) {
        const auto text = [&v](size_t i) {
            return v[i].kind == StoredValue::Kind::Text || v[i].kind == StoredValue::Kind::Blob;
        };
        return v.size() >= 5 && text(0) && text(1) && text(2);
    };
    PageScan::Visitor visit;
    visit.row = [&](qint64, const std::vector<StoredValue>& v) {
        if (!mayBeEntry(v)) {
            complete = false;
            return;
        }
        const int enc = scan.textEncoding();
        const qint64 root = v[3].kind == StoredValue::Kind::Integer ? v[3].integer : 0;
        schema.push_back({storedText(v[0], enc), storedText(v[1], enc), storedText(v[4], enc),
                          root > 0 && root <= qint64(scan.pageCount()) ? quint32(root) : 0,
                          storedText(v[2], enc)});
    };
    visit.damagedRow = [&](std::optional<qint64>) { complete = false; };
    visit.damagedPage = [&](quint32, const IdBounds&) { complete = false; };
    // A leaf whose cells are not all entries within its parents' keys: a leaf of another
    // tree that a damaged pointer of the list leads to (its rows' ids outside the list's),
    // whose place the list's own leaf held.
    visit.damagedLeaf = [&](quint32, const IdBounds&) { complete = false; };
    scan.mapTrees({1});
    settleHeader(scan, report.problems);
    scan.walkTable(1, visit);
    if (!complete) {
        // The list's own pages that its damaged first page no longer leads to: trees
        // that no tree reaches and whose rows all are entries of the list.
        for (quint32 found : scan.unreachedTableRoots()) {
            bool entries = true;
            qint64 rows = 0;
            PageScan::Visitor probe;
            probe.row = [&](qint64, const std::vector<StoredValue>& v) {
                ++rows;
                static const QStringList kinds{QStringLiteral("table"), QStringLiteral("index"),
                                               QStringLiteral("view"), QStringLiteral("trigger")};
                entries = entries && v.size() == 5 && v[0].kind == StoredValue::Kind::Text &&
                          kinds.contains(storedText(v[0], scan.textEncoding())) &&
                          v[3].kind == StoredValue::Kind::Integer;
            };
            scan.mapTrees({1}, {found});
            scan.walkTable(found, probe);
            if (entries && rows > 0) {
                std::vector<ListEntry> before = schema;
                scan.walkTable(found, visit);
                // Each entry once.
                for (size_t i = before.size(); i < schema.size();)
                    if (std::any_of(before.begin(), before.end(),
                                    [&](const ListEntry& e) { return e.name == schema[i].name; }))
                        schema.erase(schema.begin() + qsizetype(i));
                    else
                        ++i;
            }
        }
        if (known.empty())
            ++report.tablesLeftOut;
        report.problems << QStringLiteral("The list of tables could not be read completely.");
    }
    mendEntryNames(schema, known, report);
    // An index's first page is a page of an index: one that reads as a table's page is
    // another tree's, where a damaged entry leads.
    for (ListEntry& e : schema)
        if (e.type == QLatin1String("index") && e.root && scan.isTableRoot(e.root))
            e.root = 0;
    return schema;
}

// A table made in the fresh file: from the list's entry, or from the program's definition.
struct MadeTable {
    QString name;
    quint32 root = 0;           // 0: no entry leads to it
    const RepairTable* defined; // the program's, or nullptr
    bool fromDefinition = false;
};

struct MadeTables {
    std::vector<MadeTable> made;
    // False when a table of the file holds its columns in another order than the program's
    // (a converted file): a table made from the program's definition then knows the order of
    // its first version's columns only.
    bool definitionOrder = true;
    std::vector<quint32> roots;          // the first pages of the trees to map
    const ListEntry* sequence = nullptr; // the auto-number counters' entry
};

// The tables to make in the fresh file `db`: each entry of the file's list whose statement
// makes the table it names, with the columns the program defines for it (when it defines
// it); else, and for each table of the program that the list lacks, the program's own
// definition. With the first pages of their trees and of the list's indexes.
MadeTables makeTables(sqlite3* db, const std::vector<ListEntry>& schema,
                      const std::vector<RepairTable>& known, RepairReport& report) {
    MadeTables out;
    const auto definition = [&known](const QString& name) -> const RepairTable* {
        for (const RepairTable& t : known)
            if (t.name.compare(name, Qt::CaseInsensitive) == 0)
                return &t;
        return nullptr;
    };
    out.definitionOrder = true;
    out.roots = {1};
    std::vector<uint8_t> entryUsed(schema.size(), 0);
    for (size_t i = 0; i < schema.size(); ++i) {
        const ListEntry& e = schema[i];
        if (e.type != QLatin1String("table"))
            continue;
        if (e.name.compare(QLatin1String("sqlite_sequence"), Qt::CaseInsensitive) == 0) {
            out.sequence = &e;
            if (e.root)
                out.roots.push_back(e.root);
        }
        if (e.sql.isEmpty() || e.name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
            continue;
        const RepairTable* def = definition(e.name);
        if (std::any_of(out.made.begin(), out.made.end(), [&](const MadeTable& m) {
                return m.name.compare(e.name, Qt::CaseInsensitive) == 0;
            }))
            continue;
        // The entry's own statement keeps the order of the file's columns (an upgrade adds
        // its columns last). Every column must be one the program knows: a damaged name is
        // given back its own where the statement lacks as many of the program's columns as
        // it names unknown ones (in their order); else the program's statement is taken.
        bool ok = false;
        QString sql = e.sql;
        // A table the program knows is made as the program makes it, in the file's order of
        // its columns: a damaged byte of the statement changes none of them.
        if (def)
            sql = programStatement(e.sql, *def).value_or(e.sql);
        for (int attempt = 0; attempt < 2 && !ok; ++attempt) {
            QStringList unknown, missing;
            try {
                exec(db, QStringLiteral("SAVEPOINT entry"));
                exec(db, sql);
                const QStringList columns = columnsOf(db, e.name);
                ok = !columns.isEmpty();
                if (ok && def) {
                    for (const QString& c : columns)
                        if (!def->columns.contains(c, Qt::CaseInsensitive))
                            unknown << c;
                    for (const QString& c : def->columns)
                        if (!columns.contains(c, Qt::CaseInsensitive))
                            missing << c;
                    ok = unknown.isEmpty();
                }
            } catch (const DaoError&) {
                ok = false;
            }
            exec(db, ok ? QStringLiteral("RELEASE entry")
                        : QStringLiteral("ROLLBACK TO entry; RELEASE entry"));
            if (ok || unknown.isEmpty() || unknown.size() != missing.size())
                break;
            for (qsizetype k = 0; k < unknown.size(); ++k)
                sql.replace(quoteIdent(unknown[k]), quoteIdent(missing[k]));
            report.problems << QStringLiteral("Table '%1': the list of tables names columns "
                                              "that are not the program's; they were given "
                                              "their names again.")
                                   .arg(e.name);
        }
        if (ok && def) {
            const QStringList columns = columnsOf(db, e.name);
            for (qsizetype k = 0; k < columns.size() && k < def->columns.size(); ++k)
                if (columns[k].compare(def->columns[k], Qt::CaseInsensitive) != 0)
                    out.definitionOrder = false;
        }
        if (ok) {
            out.made.push_back({e.name, e.root, def, false});
            entryUsed[i] = 1;
            if (e.root)
                out.roots.push_back(e.root);
        } else if (!def) {
            ++report.tablesLeftOut;
            report.problems << QStringLiteral("Table '%1' could not be made.").arg(e.name);
        }
    }
    for (const RepairTable& t : known) {
        if (std::any_of(out.made.begin(), out.made.end(), [&](const MadeTable& m) {
                return m.name.compare(t.name, Qt::CaseInsensitive) == 0;
            }))
            continue;
        // The list's entry (when there is one) holds its first page even when its statement
        // is damaged.
        quint32 root = 0;
        for (const ListEntry& e : schema)
            if (e.type == QLatin1String("table") &&
                e.name.compare(t.name, Qt::CaseInsensitive) == 0)
                root = e.root;
        exec(db, t.sql);
        out.made.push_back({t.name, root, &t, true});
        if (root)
            out.roots.push_back(root);
        ++report.tablesFromDefinitions;
        report.problems << QStringLiteral("Table '%1' was made from the program's own "
                                          "definition.")
                               .arg(t.name);
    }
    for (size_t i = 0; i < schema.size(); ++i)
        if (schema[i].type == QLatin1String("index") && schema[i].root)
            out.roots.push_back(schema[i].root);
    return out;
}

// The fresh file names only what stock SQLite has: columns of an earlier build that named our
// collation get NOCASE (a unique index stays unique: NOCASE tells apart at least what our
// collation tells apart).
void useFileCollation(std::vector<ListEntry>& schema) {
    static const QRegularExpression ours(
        QStringLiteral("\\bCOLLATE\\s+\"?%1\"?(?![\\w\"])").arg(QLatin1String(kCollation)),
        QRegularExpression::CaseInsensitiveOption);
    for (ListEntry& e : schema)
        e.sql.replace(ours, QStringLiteral("COLLATE ") + QLatin1String(kFileCollation));
}

// The fresh file is written in one transaction, its rows in the order of their ids: a page
// cache of a fixed size (1 MiB) holds the pages being filled, whatever the size of the file;
// the pages filled already are written out once. A larger cache only takes longer to fill,
// and its pages, handed out anew as each is written, are colder: 4 MiB made the copy of the
// rows of a 50 MB file about 30 ms slower, and no step after it faster.
// Its journal (which the savepoints of the steps need) is kept in memory, so that nothing is
// synced before the commit: a copy that is not finished is never used, and the next repair
// removes it. The commit syncs the file, which may then take the damaged file's place.
void beginFreshFile(sqlite3* db) {
    exec(db, QStringLiteral("PRAGMA cache_size = -1024"));
    exec(db, QStringLiteral("PRAGMA journal_mode = MEMORY"));
    exec(db, QStringLiteral("BEGIN"));
}

// Whether the damaged file's indexes of a table hold a row, for each table made (empty where
// none can tell), and for the first page of each table's tree.
struct RowConfirms {
    std::vector<std::function<bool(qint64, const std::vector<StoredValue>&)>> confirms;
    std::map<quint32, size_t> confirmOf; // by a table's first page
    // The fewest and the most values a row of each table holds: two tables with one row per
    // item have indexes that name the same ids with the same keys, and only their rows' width
    // tells a page of one from a page of the other.
    std::vector<std::pair<int, int>> widths;

    bool operator()(quint32 root, qint64 id, const std::vector<StoredValue>& values) const {
        const auto at = confirmOf.find(root);
        if (at == confirmOf.end())
            return false;
        const auto [fewest, most] = widths[at->second];
        return int(values.size()) >= fewest && int(values.size()) <= most &&
               confirms[at->second](id, values);
    }
};

// The statements of the indexes of the list, asked of the fresh file once for every step.
IndexQuestions askIndexes(sqlite3* dst, const std::vector<ListEntry>& schema) {
    std::vector<std::pair<QString, QString>> asked;
    for (const ListEntry& e : schema)
        if (e.type == QLatin1String("index") && e.root != 0)
            asked.emplace_back(e.sql, e.name);
    return IndexQuestions(dst, asked);
}

RowConfirms rowConfirms(PageScan& scan, IndexReadings& readings, sqlite3* dst,
                        IndexQuestions& asked, const std::vector<ListEntry>& schema,
                        const std::vector<MadeTable>& made) {
    RowConfirms out;
    for (const MadeTable& m : made) {
        std::vector<std::tuple<quint32, QString, QString>> own;
        for (const ListEntry& e : schema)
            if (e.type == QLatin1String("index") && e.root != 0 && !e.sql.isEmpty() &&
                e.table.compare(m.name, Qt::CaseInsensitive) == 0)
                own.emplace_back(e.root, e.sql, e.name);
        out.confirms.push_back(indexConfirm(scan, readings, dst, asked, m.name, own));
        out.widths.emplace_back(std::max(m.defined ? m.defined->fewestValues : 1, 1),
                                int(columnsOf(dst, m.name).size()));
        if (m.root && out.confirms.back())
            out.confirmOf[m.root] = out.confirms.size() - 1;
    }
    return out;
}

// The copier of each table made, with the values the program writes into it.
std::vector<std::unique_ptr<TableCopier>> makeCopiers(
    PageScan& scan, sqlite3* dst, const std::vector<MadeTable>& made,
    const std::vector<std::function<bool(qint64, const std::vector<StoredValue>&)>>& confirms,
    RepairReport& report) {
    std::vector<std::unique_ptr<TableCopier>> copiers;
    for (const MadeTable& m : made) {
        copiers.push_back(std::make_unique<TableCopier>(scan, dst, m.name, report));
        copiers.back()->setRules(m.defined);
        copiers.back()->setConfirm(confirms[copiers.size() - 1]);
    }
    return copiers;
}

// An entry of the list that leads its table to another's tree (or to no table's) is
// damaged: its table is then looked for among the trees that nothing leads to, and the trees
// are mapped again without it.
void followMisledEntries(
    PageScan& scan, TreeWeigher& weigher, const std::vector<TableMarks>& marks,
    const std::vector<std::function<bool(qint64, const std::vector<StoredValue>&)>>& confirms,
    MadeTables& tables, const std::vector<ListEntry>& schema, std::map<quint32, size_t>& confirmOf,
    RepairReport& report) {
    std::vector<MadeTable>& made = tables.made;
    std::vector<quint32>& roots = tables.roots;
    const ListEntry* sequence = tables.sequence;
    std::vector<quint32> entryRoots;
    for (const MadeTable& m : made)
        entryRoots.push_back(m.fromDefinition || !m.defined ? 0 : m.root);
    const std::vector<size_t> misled = misledEntries(scan, weigher, marks, entryRoots);
    for (size_t t : misled) {
        report.problems << QStringLiteral("Table '%1': its entry in the list of tables leads "
                                          "to page %2, which is not the first page of its "
                                          "rows; they were looked for by its definition.")
                               .arg(made[t].name)
                               .arg(made[t].root);
        made[t].root = 0;
    }
    if (!misled.empty()) {
        // A misled entry's page belongs to another tree: its indexes no longer speak for it.
        confirmOf.clear();
        for (size_t t = 0; t < made.size(); ++t)
            if (made[t].root && confirms[t])
                confirmOf[made[t].root] = t;
        roots.assign({1});
        if (sequence && sequence->root)
            roots.push_back(sequence->root);
        for (const MadeTable& m : made)
            if (m.root)
                roots.push_back(m.root);
        for (const ListEntry& e : schema)
            if (e.type == QLatin1String("index") && e.root)
                roots.push_back(e.root);
        scan.mapTrees(roots);
    }
}

// What tells the trees of each table from the others' (see tableMarks()).
std::vector<TableMarks> marksOfTables(PageScan& scan, IndexQuestions& asked,
                                      const std::vector<ListEntry>& schema,
                                      const std::vector<MadeTable>& made,
                                      const std::vector<std::unique_ptr<TableCopier>>& copiers,
                                      const ListEntry* sequence) {
    std::vector<TableMarks> marks;
    std::vector<std::tuple<QString, quint32, QString, QString>> indexes;
    for (const ListEntry& e : schema)
        if (e.type == QLatin1String("index"))
            indexes.emplace_back(e.name, e.root, e.sql, e.table);
    const std::map<QString, qint64> counters = readCounters(scan, sequence ? sequence->root : 0);
    for (size_t t = 0; t < made.size(); ++t)
        marks.push_back(tableMarks(*copiers[t], made[t].defined, asked, indexes, counters));
    return marks;
}

// The rows of each table whose tree an entry of the list leads to.
void copyTables(const std::vector<MadeTable>& made,
                const std::vector<std::unique_ptr<TableCopier>>& copiers, RepairReport& report) {
    for (size_t t = 0; t < made.size(); ++t) {
        const MadeTable& m = made[t];
        if (m.root) {
            copiers[t]->run(m.root);
            ++report.tablesCopied;
        } else if (!m.defined) {
            ++report.tablesLeftOut;
            report.problems
                << QStringLiteral("Table '%1' could not be found in the file.").arg(m.name);
        }
    }
}

// Auto-number counters: never hand out an id that the damaged file gave already (the
// ids copied raise them as far as the rows kept need).
void copyCounters(PageScan& scan, sqlite3* dst, const ListEntry* sequence, RepairReport& report) {
    if (!sequence)
        return;
    bool complete = true;
    PageScan::Visitor visit;
    visit.row = [&](qint64, const std::vector<StoredValue>& v) {
        if (v.size() < 2 || v[1].kind != StoredValue::Kind::Integer) {
            complete = false;
            return;
        }
        raiseCounter(dst, storedText(v[0], scan.textEncoding()), v[1].integer);
    };
    visit.damagedRow = [&](std::optional<qint64>) { complete = false; };
    visit.damagedPage = [&](quint32, const IdBounds&) { complete = false; };
    try {
        if (sequence->root != 0)
            scan.walkTable(sequence->root, visit);
    } catch (const DaoError&) {
        complete = false;
    }
    if (!complete || sequence->root == 0) {
        ++report.indexesLeftOut;
        report.problems << QStringLiteral("The auto-number counters could not be read "
                                          "completely.");
    }
}

// The trees that nothing leads to: those below a damaged page of a table's tree, and those
// of tables whose entry in the list is lost. Each goes whole to the one table it can be
// part of: a table without a tree whose rows they all can be (fewer values allowed as an
// upgrade's added columns leave them), or a table whose tree lost the stretch of ids they
// hold; never to a guess between two. A tree that fits no lost stretch held rows that no
// table has any more (pages freed since, whose rows were deleted): not brought back.
void placeOrphanTrees(PageScan& scan, TreeWeigher& weigher, const std::vector<quint32>& orphans,
                      const std::vector<MadeTable>& made,
                      const std::vector<std::unique_ptr<TableCopier>>& copiers,
                      const std::vector<TableMarks>& marks, bool definitionOrder,
                      RepairReport& report) {
    for (quint32 orphan : orphans) {
        std::vector<size_t> fit;
        qint64 whole = 0, damaged = 0;
        std::vector<uint8_t> possible(made.size(), 1);
        PageScan::Visitor probe;
        probe.row = [&](qint64 id, const std::vector<StoredValue>& values) {
            ++whole;
            for (size_t t = 0; t < made.size(); ++t) {
                if (!possible[t])
                    continue;
                const TableCopier& c = *copiers[t];
                const int fewest = made[t].defined ? made[t].defined->fewestValues : 1;
                const bool place = made[t].root == 0 ? bool(made[t].defined) : c.lostHolds(id);
                possible[t] = place && c.fits(values, std::max(fewest, 1), true);
            }
        };
        probe.damagedRow = [&](std::optional<qint64>) { ++damaged; };
        scan.walkTable(orphan, probe);
        // A page that merely looks like a table's (a damaged page, a photo's page) reads as
        // cells that are mostly damaged: a table's tree reads whole, or nearly so.
        if (whole == 0 || whole < 3 * damaged)
            continue;
        for (size_t t = 0; t < made.size(); ++t)
            if (possible[t])
                fit.push_back(t);
        if (fit.size() > 1)
            fit = TreeWeigher::narrow(weigher.weigh(orphan, marks, whole + damaged), fit, marks);
        if (fit.empty())
            continue;
        if (fit.size() > 1) {
            QStringList names;
            for (size_t t : fit)
                names << made[t].name;
            report.rowsLost += whole;
            report.problems << QStringLiteral("%1 rows were found on pages that no table leads "
                                              "to; they can be rows of '%2' and were left out.")
                                   .arg(whole)
                                   .arg(names.join(QLatin1String("' or '")));
            continue;
        }
        TableCopier& to = *copiers[fit.front()];
        const MadeTable& target = made[fit.front()];
        const bool lostStretch = target.root != 0;
        const bool firstOrder = !lostStretch && !definitionOrder && target.fromDefinition &&
                                target.defined &&
                                target.defined->firstColumns != target.defined->columns;
        PageScan::Visitor visit;
        visit.row = [&](qint64 id, const std::vector<StoredValue>& values) {
            // An id taken already: a copy on a page freed since.
            if (!firstOrder)
                to.keep(id, values);
            else if (values.size() <= size_t(target.defined->firstColumns.size()))
                to.keep(id, values, target.defined->firstColumns);
            else
                to.leaveOut(id, "holds columns whose order the damaged list no longer tells");
        };
        visit.inDoubt = [&to](qint64 id) { to.markTorn(id); };
        // A page of the tree that could not be read loses its rows as one of a tree that an
        // entry leads to does.
        visit.damagedPage = [&to](quint32 page, const IdBounds& ids) { to.lostPage(page, ids); };
        const qint64 before = report.rowsCopied;
        visit.damagedRow = [&](std::optional<qint64> id) {
            if (!lostStretch || (id && to.lostHolds(*id)))
                to.leaveOut(id, "could not be read whole");
        };
        scan.walkTable(orphan, visit);
        if (!lostStretch) {
            ++report.tablesCopied;
            report.rowsPlaced += report.rowsCopied - before;
            report.problems << QStringLiteral("Table '%1': %2 rows were found on pages that no "
                                              "table leads to and placed in it by its definition.")
                                   .arg(target.name)
                                   .arg(report.rowsCopied - before);
        }
    }
}

// The indexes: the file's own where they can be made, else the program's.
void makeIndexes(PageScan& scan, sqlite3* dst, const std::vector<ListEntry>& schema,
                 const std::vector<RepairTable>& known, RepairReport& report) {
    QStringList indexesMade;
    for (const ListEntry& e : schema) {
        if (e.type == QLatin1String("table") || e.sql.isEmpty())
            continue;
        try {
            if (!makeIndexKeepingIndexedRows(scan, dst, e.sql, e.root, report))
                exec(dst, e.sql);
            indexesMade << e.name;
        } catch (const DaoError& err) {
            bool defined = false;
            for (const RepairTable& t : known)
                for (const QString& sql : t.indexSql)
                    defined = defined || sql.contains(quoteIdent(e.name));
            if (defined)
                continue;
            ++report.indexesLeftOut;
            report.problems << QStringLiteral("%1 '%2' could not be made: %3")
                                   .arg(e.type, e.name, err.description());
        }
    }
    for (const RepairTable& t : known)
        for (const QString& sql : t.indexSql) {
            // Made already from the file's own entry; else made now, a unique one whose key kept
            // rows share keeping the rows the damaged file's own index names; else counted.
            bool made = false;
            quint32 root = 0;
            {
                Statement have(dst, QStringLiteral("SELECT name FROM sqlite_master WHERE "
                                                   "type = 'index' AND sql IS NOT NULL"));
                while (have.step())
                    made = made || sql.contains(quoteIdent(have.value(0).toString()));
            }
            for (const ListEntry& e : schema)
                if (e.type == QLatin1String("index") && sql.contains(quoteIdent(e.name)))
                    root = e.root;
            try {
                made = made || makeIndexKeepingIndexedRows(scan, dst, sql, root, report);
            } catch (const DaoError&) {
                made = false;
            }
            if (!made) {
                ++report.indexesLeftOut;
                report.problems << QStringLiteral("The index '%1' could not be made: rows kept "
                                                  "break it, and the file's own index does not "
                                                  "tell which of them to keep.")
                                       .arg(sql);
            }
        }
}

// The rows kept, held against the damaged file's own indexes.
void checkByIndexes(PageScan& scan, IndexReadings& readings, sqlite3* dst,
                    const std::vector<ListEntry>& schema,
                    const std::vector<std::unique_ptr<TableCopier>>& copiers,
                    const ListEntry* sequence, RepairReport& report) {
    std::vector<IndexTree> indexTrees;
    for (const ListEntry& e : schema)
        if (e.type == QLatin1String("index") && e.root != 0)
            indexTrees.push_back({e.name, e.table, e.root});
    indexTrees = ownIndexTrees(readings, dst, scan.textEncoding(), std::move(indexTrees), copiers);
    for (const auto& c : copiers)
        c->unnameKeptIds();
    const std::map<QString, qint64> counters = readCounters(scan, sequence ? sequence->root : 0);
    rekeyByIndexes(scan, readings, dst, indexTrees, copiers, counters, report);
    accountByIndexes(scan, readings, dst, indexTrees, copiers, counters, report);
    for (const auto& c : copiers)
        reportDoubts(c->name(), c->doubtful(), report);
}

} // namespace

void Engine::setRepairRoundHook(std::function<void()> hook) { gRepairRoundHook = std::move(hook); }

void Engine::compactDatabase(const QString& path) {
    Connection c(openPrivate(path, true));
    try {
        exec(c.db, QStringLiteral("VACUUM"));
    } catch (const DaoError& e) {
        throw withPath(e, path);
    }
}

QStringList Engine::checkIntegrity(const QString& path, int most, bool mapped) {
    std::unique_ptr<Connection> c;
    try {
        c = std::make_unique<Connection>(openPrivate(path, true));
    } catch (const DaoError& e) {
        if (e.number() == errors::DatabaseDamaged)
            return {e.description()};
        throw;
    }
    QStringList out;
    try {
        // The pages are read through a mapping of the file (at most its first 64 MiB, the
        // rest as before): a call into the system for each page read takes longer than the
        // check of the page.
        if (mapped)
            exec(c->db, QStringLiteral("PRAGMA mmap_size = 67108864"));
        Statement st(c->db, QStringLiteral("PRAGMA integrity_check(%1)").arg(std::max(most, 1)));
        while (st.step())
            out << st.value(0).toString();
    } catch (const DaoError& e) {
        // Another program holding the file says nothing about its rows: never taken for damage.
        if (e.number() == errors::Locked)
            throw withPath(e, path);
        out << e.description();
    }
    if (out == QStringList{QStringLiteral("ok")})
        return {};
    return out;
}

RepairReport Engine::copyReadableRows(const QString& damagedPath, const QString& newPath,
                                      const std::vector<RepairTable>& known,
                                      const std::function<bool()>& stop) {
    return copyReadableRows(damagedPath, newPath, LaterRepairTables{[&known] { return known; }},
                            stop);
}

RepairReport Engine::copyReadableRows(const QString& damagedPath, const QString& newPath,
                                      const LaterRepairTables& later,
                                      const std::function<bool()>& stop) {
    if (QFileInfo::exists(newPath))
        fail(errors::DatabaseExists, QStringLiteral("Database '%1' already exists.").arg(newPath));
    checkExistingFile(damagedPath);
    // The damaged file is read page by page from its bytes, never through the engine: every
    // page a bounded number of times, whatever the row ids, and a damaged cell loses only its
    // own row.
    const auto stopHere = [&stop] {
        if (stop && stop())
            throw RepairStopped();
    };
    stopHere();
    PageScan scan(damagedPath);
    scan.onPage = [&stopHere] {
        repairRound();
        stopHere();
    };
    const std::vector<RepairTable> known = later.get ? later.get() : std::vector<RepairTable>();
    RepairReport report;
    std::vector<ListEntry> schema = readTableList(scan, known, report);
    useFileCollation(schema);
    createDatabaseFile(newPath);
    // Its writes are gathered into fewer, larger ones (see BatchedWrites.h); the commit syncs.
    Connection dst(openPrivate(newPath, true, batchedWritesVfs()));
    beginFreshFile(dst.db);

    stopHere();
    MadeTables tables = makeTables(dst.db, schema, known, report);
    std::vector<MadeTable>& made = tables.made;
    std::vector<quint32>& roots = tables.roots;
    const bool definitionOrder = tables.definitionOrder;
    const ListEntry* sequence = tables.sequence;
    // What the indexes of each table hold: decides between two cells of one id, and a page
    // that two tables' trees reach alike.
    IndexReadings readings(scan);
    IndexQuestions asked = askIndexes(dst.db, schema);
    RowConfirms confirm = rowConfirms(scan, readings, dst.db, asked, schema, made);
    scan.confirmRow = [&confirm](quint32 root, qint64 id, const std::vector<StoredValue>& values) {
        return confirm(root, id, values);
    };
    // Every page to its own tree, decided from the pointers of all of them at once.
    scan.mapTrees(roots);
    const std::vector<std::unique_ptr<TableCopier>> copiers =
        makeCopiers(scan, dst.db, made, confirm.confirms, report);
    const std::vector<TableMarks> marks =
        marksOfTables(scan, asked, schema, made, copiers, sequence);
    TreeWeigher weigher(scan);
    followMisledEntries(scan, weigher, marks, confirm.confirms, tables, schema, confirm.confirmOf,
                        report);
    // The trees that nothing leads to are decided with the others.
    const std::vector<quint32> orphans = scan.unreachedTableRoots();
    if (!orphans.empty())
        scan.mapTrees(roots, orphans);
    readings.settle();

    stopHere();
    // Only rows are inserted until the counters are released: none deleted, no id changed.
    HeldCounters held(dst.db);
    copyTables(made, copiers, report);
    copyCounters(scan, dst.db, sequence, report);
    placeOrphanTrees(scan, weigher, orphans, made, copiers, marks, definitionOrder, report);
    held.release();
    stopHere();
    makeIndexes(scan, dst.db, schema, known, report);
    stopHere();
    checkByIndexes(scan, readings, dst.db, schema, copiers, sequence, report);
    exec(dst.db, QStringLiteral("COMMIT"));
    return report;
}

bool Engine::overwriteDatabase(const QString& path, const QString& fromPath,
                               const QByteArray& header, const std::function<void(int)>& at) {
    // Both files are read page after page in order, through the layer that reads such pages
    // ahead in larger reads (see BatchedWrites.h): a call into the system for each page, or a
    // fresh mapping of the file, each take longer than the copy of the page.
    Connection src(openPrivate(fromPath, false, batchedWritesVfs()));
    // Each of its pages is read once: a few pages of cache are enough.
    exec(src.db, QStringLiteral("PRAGMA cache_size = 16"));
    // The file at `path` is opened without reading its table list: only its first page must
    // describe a database for the engine to write over it. Its rollback journal and its pages
    // are written in gathered writes (see BatchedWrites.h): the journal is still synced whole
    // before the first page of the file is written over, and the commit syncs the file.
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(fileUri(path, "rw").constData(), &raw,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                        batchedWritesVfs()) != SQLITE_OK) {
        sqlite3_close(raw);
        return false;
    }
    Connection dst(raw);
    sqlite3_extended_result_codes(dst.db, 1);
    sqlite3_busy_timeout(dst.db, 3000);
    // Each time its page cache is full, pages go to the file, and the journal of the pages
    // written over since the last time is synced first (twice): a cache of 8 MiB, whatever the
    // size of the file, syncs a quarter as often as the engine's own of 2 MiB. The engine
    // sets it only once it has read the file's table list: where that is damaged, its own
    // stays.
    sqlite3_exec(dst.db, "PRAGMA cache_size = -8192", nullptr, nullptr, nullptr);
    sqlite3_backup* b = sqlite3_backup_init(dst.db, "main", src.db, "main");
    if (!b)
        return false;
    at(0);
    // A step of no pages takes the file's write lock (waiting out the readers' and writers'
    // locks as the engine waits) and keeps it until the last step.
    int step = sqlite3_backup_step(b, 0);
    if (step == SQLITE_OK) {
        // Read through the engine's own handle: closing another handle of the file would end
        // this program's locks of it.
        sqlite3_file* file = nullptr;
        QByteArray now(header.size(), '\0');
        const bool same =
            sqlite3_file_control(dst.db, "main", SQLITE_FCNTL_FILE_POINTER, &file) == SQLITE_OK &&
            file && file->pMethods &&
            file->pMethods->xRead(file, now.data(), int(now.size()), 0) == SQLITE_OK &&
            now == header;
        if (!same) {
            sqlite3_backup_finish(b);
            fail(
                errors::Locked,
                QStringLiteral("'%1' was written by another program during the repair.").arg(path));
        }
        at(1);
        step = sqlite3_backup_step(b, -1);
    }
    sqlite3_backup_finish(b);
    if (step == SQLITE_DONE)
        return true;
    if ((step & 0xff) == SQLITE_BUSY || (step & 0xff) == SQLITE_LOCKED)
        fail(errors::Locked, QStringLiteral("'%1' is being written by another program.").arg(path));
    return false;
}

std::vector<RepairTable> Engine::repairDefinitions(const QString& path) {
    Connection c(openPrivate(path, false));
    std::vector<RepairTable> out;
    Statement tables(c.db, QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = "
                                          "'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                                          "AND sql IS NOT NULL ORDER BY name"));
    while (tables.step()) {
        RepairTable t;
        t.name = tables.value(0).toString();
        t.sql = tables.value(1).toString();
        t.columns = columnsOf(c.db, t.name);
        t.firstColumns = t.columns;
        t.fewestValues = int(t.columns.size());
        Statement idx(c.db, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' "
                                           "AND tbl_name = ? AND sql IS NOT NULL"));
        idx.bind(1, t.name);
        while (idx.step())
            t.indexSql << idx.value(0).toString();
        out.push_back(std::move(t));
    }
    return out;
}

void Engine::backupDatabase(const QString& sourcePath, const QString& targetPath) {
    Connection src(openPrivate(sourcePath, true));
    if (QFileInfo(targetPath).canonicalFilePath() == QFileInfo(sourcePath).canonicalFilePath())
        fail(errors::InvalidArgument,
             QStringLiteral("A database cannot be backed up onto itself."));
    const QString part = targetPath + QStringLiteral(".part");
    removeBackupLeftovers(targetPath);
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(fileUri(part, "rwc").constData(), &raw,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI, nullptr);
    Connection dst(raw);
    if (rc != SQLITE_OK)
        failSqlite(nullptr, rc, QStringLiteral("Cannot write '%1'").arg(targetPath));
    sqlite3_backup* b = sqlite3_backup_init(dst.db, "main", src.db, "main");
    if (!b) {
        const DaoError e(errorNumberFromSqlite(sqlite3_extended_errcode(dst.db)),
                         QString::fromUtf8(sqlite3_errmsg(dst.db)));
        closeConnection(dst.db);
        dst.db = nullptr;
        removeBackupLeftovers(targetPath);
        throw withPath(e, targetPath);
    }
    int step = SQLITE_OK;
    for (int tries = 0; tries < 100; ++tries) {
        step = sqlite3_backup_step(b, -1);
        if (step != SQLITE_BUSY && step != SQLITE_LOCKED && step != SQLITE_OK)
            break;
        QThread::msleep(30);
    }
    sqlite3_backup_finish(b);
    const QString reason = QString::fromUtf8(sqlite3_errstr(step));
    closeConnection(dst.db);
    dst.db = nullptr;
    if (step != SQLITE_DONE) {
        removeBackupLeftovers(targetPath);
        fail(errorNumberFromSqlite(step),
             QStringLiteral("Cannot back up '%1': %2").arg(sourcePath, reason));
    }
    std::error_code ec;
    std::filesystem::rename(part.toStdString(), targetPath.toStdString(), ec);
    if (ec) {
        removeBackupLeftovers(targetPath);
        fail(errors::CannotOpenFile, QStringLiteral("Cannot write '%1': %2")
                                         .arg(targetPath, QString::fromStdString(ec.message())));
    }
}

void Engine::removeBackupLeftovers(const QString& targetPath) {
    QFile::remove(targetPath + QStringLiteral(".part"));
    QFile::remove(targetPath + QStringLiteral(".part-journal"));
}

void Engine::removeFinishedSuperJournals(const QString& path) {
    const QFileInfo db(path);
    const QDir folder = db.absoluteDir();
    // SQLite names a super-journal "<database>-mj" and eight hexadecimal digits.
    static const QRegularExpression tail(QStringLiteral("^-mj[0-9A-Fa-f]{8}$"));
    for (const QFileInfo& fi : folder.entryInfoList(QDir::Files | QDir::Hidden)) {
        const QString name = fi.fileName();
        if (!name.startsWith(db.fileName() + QStringLiteral("-mj")) ||
            !tail.match(name.mid(db.fileName().size())).hasMatch())
            continue;
        QFile super(fi.absoluteFilePath());
        if (!super.open(QIODevice::ReadOnly))
            continue;
        // The journals of the transaction, each name ended by a zero byte.
        const QList<QByteArray> children = super.readAll().split('\0');
        super.close();
        bool named = false;
        for (const QByteArray& child : children) {
            if (child.isEmpty())
                continue;
            QFile journal(QString::fromUtf8(child));
            if (!journal.open(QIODevice::ReadOnly))
                continue;
            // A journal names its super-journal near its end; a finished one is gone, empty or
            // names another.
            if (journal.readAll().contains(QFile::encodeName(name)))
                named = true;
        }
        if (!named)
            QFile::remove(fi.absoluteFilePath());
    }
}

} // namespace platform::dao
