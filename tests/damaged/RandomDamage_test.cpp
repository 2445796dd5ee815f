// Random damage to a filled appraisal file, drawn from a seed: bits, bytes, sectors zeroed or
// random, pages torn between an older and the latest state of the same file, fields of the
// file's header, page kinds, cell pointers and counts, child and overflow pointers sent into
// other trees, and the table list's root pages and statements. Every damaged copy is rebuilt
// and held to what stock SQLite still reads from it, row by row by its id: every row it reads
// whole is kept and equal; no kept row differs from what was written unless it is named in
// doubt (or the damage changed the stored value itself, which nothing can tell: a value that
// stock SQLite reads so, a page torn so that the file still passes SQLite's integrity check
// and a damage wholly inside stored records among them); no row that was deleted comes back; the
// counts equal what was left out; the rebuilt file opens in the program and its items load.
//
// Each case prints its seed when it fails. QUILLON_DAMAGE_SEED=<seed> runs that one case alone,
// QUILLON_DAMAGE_COUNT=<n> runs n cases instead of the suite's (from the seed
// QUILLON_DAMAGE_FIRST=<seed> on, if given), QUILLON_DAMAGE_KINDS=all (or
// a list of kind names, separated by commas) switches on kinds that are off, and
// QUILLON_SQLITE_RECOVER=<program> also runs SQLite's own recovery on every case (see
// tools/sqliterecover) and prints the rows each kept.
#include "core/records.h"
#include "data/AppraisalSchema.h"
#include "data/Jewelry.h"
#include "data/Maintenance.h"
#include "data/RefusedValues.h"
#include "data/modDB.h"
#include "platform/dao/Dao.h"
#include "tests/damaged/DamagedFile.h"
#include "tests/data/DataFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>

namespace {

using platform::dao::DaoError;
using platform::dao::Engine;
using platform::dao::RepairReport;
using test::columnVariant;
using test::Page;
using test::Raw;
using test::readTables;
using test::Row;
using test::Rows;
using test::Tables;

constexpr int kPage = 4096;
constexpr int kShards = 4;
constexpr int kCasesPerShard = 60;
constexpr quint64 kFirstSeed = 1000;

// ---- The bytes of the file ---------------------------------------------------------------

quint32 get2(const QByteArray& b, qint64 at) {
    return quint32(uchar(b[at])) << 8 | uchar(b[at + 1]);
}
void put4(QByteArray& b, qint64 at, quint32 v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = char(v >> (24 - 8 * i));
}
std::pair<quint64, int> varint(const QByteArray& b, qint64 at) {
    quint64 v = 0;
    for (int i = 0; i < 8; ++i) {
        const uchar c = uchar(b[at + i]);
        v = (v << 7) | (c & 0x7f);
        if (!(c & 0x80))
            return {v, i + 1};
    }
    return {(v << 8) | uchar(b[at + 8]), 9};
}
qint64 serialSize(quint64 t) {
    static const int fixed[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0, 0, 0};
    return t < 12 ? fixed[t] : qint64((t - 12) / 2);
}

// Where a page's header begins: page 1 holds the file's header first.
qint64 headerAt(qint64 page) { return (page - 1) * kPage + (page == 1 ? 100 : 0); }
bool interior(uchar type) { return type == 0x02 || type == 0x05; }

// The file offsets of the cell pointers of a page of a tree.
std::vector<qint64> cellPointers(const QByteArray& b, qint64 page) {
    const qint64 h = headerAt(page);
    const qint64 first = h + (interior(uchar(b[h])) ? 12 : 8);
    std::vector<qint64> out;
    for (quint32 i = 0, n = get2(b, h + 3); i < n; ++i)
        out.push_back(first + 2 * i);
    return out;
}
qint64 cellAt(const QByteArray& b, qint64 page, qint64 pointer) {
    return (page - 1) * kPage + get2(b, pointer);
}

// One cell of a table leaf: its payload's size, its id, where its payload begins and how much
// of it lies on the page.
struct LeafCell {
    qint64 size, id, payload, local;
};
LeafCell leafCell(const QByteArray& b, qint64 cell) {
    const auto [size, n1] = varint(b, cell);
    const auto [id, n2] = varint(b, cell + n1);
    const qint64 maxLocal = kPage - 35, minLocal = (kPage - 12) * 32 / 255 - 23;
    qint64 local = qint64(size);
    if (local > maxLocal) {
        const qint64 k = minLocal + (qint64(size) - minLocal) % (kPage - 4);
        local = k <= maxLocal ? k : minLocal;
    }
    return {qint64(size), qint64(id), cell + n1 + n2, local};
}

// The file offset and size of value `i` of the record at `payload`, when it lies on the page.
std::pair<qint64, qint64> valueAt(const QByteArray& b, const LeafCell& c, int i) {
    const auto [headerSize, n] = varint(b, c.payload);
    qint64 type = c.payload + n, value = c.payload + qint64(headerSize);
    for (int k = 0; type < c.payload + qint64(headerSize); ++k) {
        const auto [t, m] = varint(b, type);
        if (k == i)
            return {value, serialSize(t)};
        value += serialSize(t);
        type += m;
    }
    return {-1, 0};
}

// ---- Stock SQLite's view -----------------------------------------------------------------

// ---- The filled file ---------------------------------------------------------------------

// The program's tables that the file fills, parents before their rows.
const QStringList& filledTables() {
    static const QStringList names{
        "1Clients", "2Jewelry",    "3GemStones",          "3Instruments",     "3Metals",
        "3Miscs",   "3Pearls",     "3Printed_Components", "3Watches",         "4Enhancements",
        "4Girdles", "4Incl_Blems", "4Pearl_Enhancements", "4Precious_Metals", "4Watch_Components"};
    return names;
}

// Every table whose rows the cases hold to what was written: the filled ones, the version row's
// and the program's own list of its fields.
const QStringList& checkedTables() {
    static const QStringList names =
        QStringList{"0Parameter_Rec", "_quillon_fields"} + filledTables();
    return names;
}

struct Column {
    QString name, type;
    bool key;
};

std::vector<Column> columnsOf(sqlite3* db, const QString& table) {
    std::vector<Column> out;
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = "PRAGMA table_info(\"" + table.toUtf8() + "\")";
    sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        out.push_back({columnVariant(st, 1).toString(), columnVariant(st, 2).toString().toUpper(),
                       sqlite3_column_int(st, 5) > 0});
    sqlite3_finalize(st);
    return out;
}

// A number drawn from 0 to 59 for a 16-bit column, as the program writes it there: a month up
// to 12, a day up to 31; a year, and any other number, as drawn. 0 and 1 stay (SQLite stores
// them in no bytes), 2 to 59 become 2 to 12 or 2 to 31 (one byte, as before): every record
// keeps its size and the file its layout, so that a recorded seed damages the same bytes.
int asWritten(const QString& column, int drawn) {
    const int high = column.endsWith(QLatin1String("Month"), Qt::CaseInsensitive) ? 12
                     : column.endsWith(QLatin1String("Day"), Qt::CaseInsensitive) ? 31
                                                                                  : 0;
    return high && drawn > 1 ? 2 + (drawn - 2) % (high - 1) : drawn;
}

// Adds a row to `table` with every column filled as the program fills it: `parents` gives
// the keys of the rows it belongs to, the other columns a value of their type made from `n`.
// The new row's id.
qint64 addRow(sqlite3* db, const QString& table, const std::map<QString, qint64>& parents, int n,
              std::mt19937& rng) {
    const std::vector<Column> columns = columnsOf(db, table);
    QStringList names, marks;
    for (const Column& c : columns)
        if (!c.key) {
            names << QLatin1Char('"') + c.name + QLatin1Char('"');
            marks << QStringLiteral("?");
        }
    const QByteArray sql = "INSERT INTO \"" + table.toUtf8() + "\" (" +
                           names.join(QLatin1Char(',')).toUtf8() + ") VALUES (" +
                           marks.join(QLatin1Char(',')).toUtf8() + ")";
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr), SQLITE_OK) << sql.data();
    int index = 0;
    for (const Column& c : columns) {
        if (c.key)
            continue;
        ++index;
        const auto parent = std::find_if(parents.begin(), parents.end(), [&](const auto& p) {
            return p.first.compare(c.name, Qt::CaseInsensitive) == 0;
        });
        if (parent != parents.end()) {
            sqlite3_bind_int64(st, index, parent->second);
        } else if (c.type == QLatin1String("BOOLEAN")) {
            sqlite3_bind_int(st, index, (n + index) % 2 ? -1 : 0);
        } else if (c.type.contains(QLatin1String("INT"))) {
            const int drawn = int(rng() % 60);
            sqlite3_bind_int(st, index, asWritten(c.name, drawn));
        } else if (c.type == QLatin1String("FLOAT")) {
            sqlite3_bind_double(st, index, double(rng() % 400000) / 4.0);
        } else if (c.type == QLatin1String("DATETEXT")) {
            const QByteArray date = QStringLiteral("20%1-%2-%3")
                                        .arg(10 + rng() % 15)
                                        .arg(1 + rng() % 12, 2, 10, QLatin1Char('0'))
                                        .arg(1 + rng() % 28, 2, 10, QLatin1Char('0'))
                                        .toUtf8();
            sqlite3_bind_text(st, index, date.constData(), int(date.size()), SQLITE_TRANSIENT);
        } else if (c.type.contains(QLatin1String("BLOB"))) {
            if (rng() % 8 == 0) {
                const QByteArray photo = test::somePictureBytes(int(3000 + rng() % 12000), n);
                sqlite3_bind_blob(st, index, photo.constData(), int(photo.size()),
                                  SQLITE_TRANSIENT);
            }
        } else if (rng() % 5 != 0) {
            const int width = c.type.startsWith(QLatin1String("VARCHAR"))
                                  ? c.type.mid(8).chopped(1).toInt()
                                  : 400;
            QByteArray text = c.name.mid(3).toUtf8() + ' ' + QByteArray::number(n);
            if (width >= 100)
                text += " of the appraisal, with words " + QByteArray::number(rng() % 100000);
            if (c.type == QLatin1String("LONGTEXT"))
                text = text.repeated(int(1 + rng() % 6));
            text = text.left(width);
            sqlite3_bind_text(st, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
    }
    EXPECT_EQ(sqlite3_step(st), SQLITE_DONE) << table.toStdString();
    sqlite3_finalize(st);
    return sqlite3_last_insert_rowid(db);
}

struct Fixture {
    QByteArray bytes; // the latest state
    QByteArray older; // the same file before its last changes
    Tables written;
    Tables earlier; // the rows as the older state holds them
    std::set<std::pair<QString, qint64>> deleted;
    std::vector<Page> pages;
    std::map<QString, QString> columns; // by table, its columns' names
    std::vector<platform::dao::RepairTable> definitions;
    std::vector<bool> recordBytes; // by file offset: a byte of a table's stored record
    QVariantList versionRow;
};

std::map<QString, QString> columnNames(const QString& path) {
    const Raw raw(path);
    std::map<QString, QString> out;
    for (const QString& t : filledTables())
        for (const Column& c : columnsOf(raw.db, t))
            out[t] += c.name + QLatin1Char(' ');
    return out;
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// 160 clients with three items each and every kind of row below an item, photos over pages of
// their own, half of the items written before an upgrade added a column; then changes: items
// rewritten, rows deleted (left on the pages they lay on), more clients.
Fixture makeFixture(const QString& path) {
    data::CreateAppraisalDatabase(path, data::schema::kAppraisalVersion);
    std::mt19937 rng(77);
    Fixture f;
    {
        const Raw raw(path, true);
        raw.exec("PRAGMA secure_delete = OFF");
        raw.exec("BEGIN");
        raw.exec("ALTER TABLE \"2Jewelry\" DROP COLUMN \"numGrand_Total_Value\"");
        int n = 0;
        const auto client = [&](int c) {
            const qint64 id = addRow(raw.db, "1Clients", {}, c, rng);
            for (int i = 0; i < 3; ++i) {
                ++n;
                if (n == 240)
                    raw.exec("ALTER TABLE \"2Jewelry\" ADD COLUMN \"numGrand_Total_Value\" FLOAT");
                std::map<QString, qint64> keys{{"numClient_Id", id}};
                keys["numJewelry_Id"] = addRow(raw.db, "2Jewelry", keys, n, rng);
                for (int g = 0; g < 2; ++g) {
                    auto gem = keys;
                    gem["numDiamond_Rec"] = g ? 0 : -1;
                    gem["numGem_Id"] = addRow(raw.db, "3GemStones", gem, n, rng);
                    for (const char* t : {"4Enhancements", "4Girdles", "4Incl_Blems"})
                        addRow(raw.db, t, gem, n, rng);
                }
                auto metal = keys;
                metal["numMetal_Id"] = addRow(raw.db, "3Metals", keys, n, rng);
                addRow(raw.db, "4Precious_Metals", metal, n, rng);
                addRow(raw.db, "3Instruments", keys, n, rng);
                addRow(raw.db, "3Printed_Components", keys, n, rng);
                if (n % 3 == 0)
                    addRow(raw.db, "3Miscs", keys, n, rng);
                if (n % 4 == 0) {
                    auto pearl = keys;
                    pearl["numPearl_Id"] = addRow(raw.db, "3Pearls", keys, n, rng);
                    addRow(raw.db, "4Pearl_Enhancements", pearl, n, rng);
                }
                if (n % 5 == 0) {
                    auto watch = keys;
                    watch["numWatch_Id"] = addRow(raw.db, "3Watches", keys, n, rng);
                    for (int w = 0; w < 2; ++w)
                        addRow(raw.db, "4Watch_Components", watch, n, rng);
                }
            }
        };
        for (int c = 1; c <= 160; ++c)
            client(c);
        raw.exec("COMMIT");
    }
    f.older = fileBytes(path);
    {
        const Tables before = readTables(path, filledTables());
        const Raw raw(path, true);
        raw.exec("PRAGMA secure_delete = OFF");
        raw.exec("BEGIN");
        raw.exec("UPDATE \"2Jewelry\" SET txtDesc = txtDesc || ' (revised)', numTax = numTax + 1 "
                 "WHERE numJewelry_ID % 5 = 2");
        raw.exec("DELETE FROM \"3Metals\" WHERE numMetal_Id % 9 = 4");
        raw.exec("DELETE FROM \"4Girdles\" WHERE numGirdle_Id % 7 = 1");
        raw.exec("DELETE FROM \"2Jewelry\" WHERE numJewelry_ID % 23 = 5");
        raw.exec("COMMIT");
        const Tables after = readTables(path, filledTables());
        for (const auto& [table, rows] : before)
            for (const auto& [id, row] : rows)
                if (!after.at(table).count(id))
                    f.deleted.insert({table, id});
        f.earlier = before;
    }
    f.bytes = fileBytes(path);
    f.written = readTables(path, checkedTables());
    f.pages = test::pagesOf(path);
    // (a record's bytes on its leaf and on its overflow pages past their pointer to the next:
    // not the size and id in front of the record, nor any pointer)
    f.recordBytes.assign(size_t(f.bytes.size()), false);
    const auto mark = [&](qint64 from, qint64 to) {
        std::fill(f.recordBytes.begin() + from, f.recordBytes.begin() + to, true);
    };
    for (const Page& p : f.pages) {
        if (p.name == QLatin1String("sqlite_schema"))
            continue;
        if (p.type == QLatin1String("overflow")) {
            mark((p.number - 1) * kPage + 4, p.number * kPage);
        } else if (p.type == QLatin1String("leaf") && uchar(f.bytes[headerAt(p.number)]) == 0x0d) {
            for (qint64 ptr : cellPointers(f.bytes, p.number)) {
                const LeafCell c = leafCell(f.bytes, cellAt(f.bytes, p.number, ptr));
                mark(c.payload, c.payload + c.local);
            }
        }
    }
    f.columns = columnNames(path);
    f.definitions = data::RepairDefinitions(path);
    f.versionRow = readTables(path, {"0Parameter_Rec"}).at("0Parameter_Rec").begin()->second;
    return f;
}

// ---- The kinds of damage -------------------------------------------------------------------

// What a damage may use: the sound file's pages by what they hold, and the older state.
struct Context {
    const Fixture& f;
    std::mt19937_64& rng;
    quint64 below(quint64 n) const { return n ? rng() % n : 0; }
    template <class T> T pick(const std::vector<T>& v) const { return v[below(v.size())]; }
    qint64 pages() const { return f.bytes.size() / kPage; }
    // The pages of the trees (of the table list too), of one kind when given.
    std::vector<Page> treePages(const char* type = nullptr) const {
        std::vector<Page> out;
        for (const Page& p : f.pages)
            if ((p.type == QLatin1String("leaf") || p.type == QLatin1String("internal")) &&
                (!type || p.type == QLatin1String(type)))
                out.push_back(p);
        return out;
    }
    std::vector<Page> overflowPages() const {
        std::vector<Page> out;
        for (const Page& p : f.pages)
            if (p.type == QLatin1String("overflow"))
                out.push_back(p);
        return out;
    }
    const Page* pageNumbered(qint64 number) const {
        for (const Page& p : f.pages)
            if (p.number == number)
                return &p;
        return nullptr;
    }
    // The cells of the table leaves that run onto overflow pages: the offset of each cell.
    std::vector<qint64> overflowCells() const {
        std::vector<qint64> out;
        for (const Page& p : treePages("leaf")) {
            if (uchar(f.bytes[headerAt(p.number)]) != 0x0d)
                continue;
            for (qint64 ptr : cellPointers(f.bytes, p.number)) {
                const LeafCell c = leafCell(f.bytes, cellAt(f.bytes, p.number, ptr));
                if (c.local < c.size)
                    out.push_back(cellAt(f.bytes, p.number, ptr));
            }
        }
        return out;
    }
    // The cells of the table list.
    std::vector<LeafCell> schemaCells() const {
        std::vector<LeafCell> out;
        for (const Page& p : treePages("leaf"))
            if (p.name == QLatin1String("sqlite_schema"))
                for (qint64 ptr : cellPointers(f.bytes, p.number))
                    out.push_back(leafCell(f.bytes, cellAt(f.bytes, p.number, ptr)));
        return out;
    }
};

using Apply = std::function<void(const Context&, QByteArray&)>;

// The cells of the table leaves: the offset of each.
std::vector<qint64> tableLeafCells(const Context& c, const QByteArray& b) {
    std::vector<qint64> cells;
    for (const Page& p : c.treePages("leaf"))
        if (uchar(b[headerAt(p.number)]) == 0x0d)
            for (qint64 ptr : cellPointers(b, p.number))
                cells.push_back(cellAt(b, p.number, ptr));
    return cells;
}

struct Kind {
    const char* name;
    bool on;          // in the suite's runs
    bool valueDamage; // may change a stored value so that no reader can tell
    const char* note; // why it is off
    Apply apply;
};

// (Callers draw the bit first, in a statement of its own, then the byte: the order in which a
// call's arguments are evaluated is the compiler's, and a seed must damage a file alike in every
// build.)
void flipBit(QByteArray& b, qint64 at, int bit) { b[at] = char(uchar(b[at]) ^ (1u << bit)); }

const std::vector<Kind>& kinds() {
    static const std::vector<Kind> table = {
        {"bits", true, true, "",
         [](const Context& c, QByteArray& b) {
             for (quint64 i = 0, n = 1 + c.below(3); i < n; ++i) {
                 const int bit = int(c.below(8));
                 flipBit(b, qint64(c.below(quint64(b.size()))), bit);
             }
         }},
        {"bytes", true, true, "",
         [](const Context& c, QByteArray& b) {
             const qint64 page = 1 + qint64(c.below(quint64(c.pages())));
             for (quint64 i = 0, n = 1 + c.below(14); i < n; ++i)
                 b[(page - 1) * kPage + qint64(c.below(kPage))] = char(c.rng());
         }},
        {"sector zeroed", true, false, "",
         [](const Context& c, QByteArray& b) {
             const qint64 at = qint64(c.below(quint64(b.size() / 512))) * 512;
             for (qint64 i = 0; i < 512; ++i)
                 b[at + i] = 0;
         }},
        {"sector random", true, false, "",
         [](const Context& c, QByteArray& b) {
             const qint64 at = qint64(c.below(quint64(b.size() / 512))) * 512;
             for (qint64 i = 0; i < 512; ++i)
                 b[at + i] = char(c.rng());
         }},
        {"torn page", true, false, "",
         [](const Context& c, QByteArray& b) {
             // A page whose older state differs, its first or last sectors from that state.
             std::vector<qint64> changed;
             for (qint64 p = 1; p * kPage <= c.f.older.size(); ++p)
                 if (c.f.older.mid((p - 1) * kPage, kPage) != b.mid((p - 1) * kPage, kPage))
                     changed.push_back(p);
             if (changed.empty())
                 return;
             const qint64 page = c.pick(changed);
             const qint64 sectors = 1 + qint64(c.below(kPage / 512 - 1));
             const qint64 from = c.below(2) ? 0 : kPage - sectors * 512;
             const qint64 at = (page - 1) * kPage + from;
             b.replace(at, sectors * 512, c.f.older.mid(at, sectors * 512));
         }},
        {"header field", true, false, "",
         [](const Context& c, QByteArray& b) {
             // offset and size of each field of the file's first 100 bytes
             static const std::vector<std::pair<int, int>> fields = {
                 {0, 16}, {16, 2}, {18, 1}, {19, 1}, {20, 1}, {21, 1}, {22, 1}, {23, 1},
                 {24, 4}, {28, 4}, {32, 4}, {36, 4}, {40, 4}, {44, 4}, {48, 4}, {52, 4},
                 {56, 4}, {60, 4}, {64, 4}, {68, 4}, {92, 4}, {96, 4}};
             const auto [at, size] = c.pick(fields);
             const int bit = int(c.below(8));
             flipBit(b, at + qint64(c.below(quint64(size))), bit);
         }},
        {"page type", true, false, "",
         [](const Context& c, QByteArray& b) {
             const Page& p = c.pick(c.treePages());
             flipBit(b, headerAt(p.number), int(c.below(8)));
         }},
        {"cell pointer", true, false, "",
         [](const Context& c, QByteArray& b) {
             const Page& p = c.pick(c.treePages());
             const auto pointers = cellPointers(b, p.number);
             if (!pointers.empty()) {
                 const int bit = int(c.below(8));
                 const qint64 pointer = c.pick(pointers);
                 flipBit(b, pointer + qint64(c.below(2)), bit);
             }
         }},
        {"cell count", true, false, "",
         [](const Context& c, QByteArray& b) {
             const Page& p = c.pick(c.treePages());
             const int bit = int(c.below(8));
             flipBit(b, headerAt(p.number) + 3 + qint64(c.below(2)), bit);
         }},
        {"child pointer to another tree", true, false, "",
         [](const Context& c, QByteArray& b) {
             const Page& p = c.pick(c.treePages("internal"));
             const auto pointers = cellPointers(b, p.number);
             std::vector<Page> others;
             for (const Page& o : c.treePages())
                 if (o.name != p.name)
                     others.push_back(o);
             const quint32 to = quint32(c.pick(others).number);
             if (c.below(4) == 0 || pointers.empty())
                 put4(b, headerAt(p.number) + 8, to); // the rightmost child
             else
                 put4(b, cellAt(b, p.number, c.pick(pointers)), to);
         }},
        {"overflow pointer elsewhere", true, false, "",
         [](const Context& c, QByteArray& b) {
             const auto cells = c.overflowCells();
             if (cells.empty())
                 return;
             const LeafCell cell = leafCell(b, c.pick(cells));
             const bool toTree = c.below(2);
             const quint32 to =
                 quint32(toTree ? c.pick(c.treePages()).number : c.pick(c.overflowPages()).number);
             put4(b, cell.payload + cell.local, to);
         }},
        {"row id", true, false, "",
         [](const Context& c, QByteArray& b) {
             // One bit of a row's id (of its last byte, above the lowest three): the row out
             // of the order of its page. The cell is one of the file as written: after a
             // damage to its page's cell count or pointers, a cell read from the damaged page
             // may lie anywhere, and its "id" be a byte of another row's value.
             const qint64 cell = c.pick(tableLeafCells(c, c.f.bytes));
             const LeafCell row = leafCell(c.f.bytes, cell);
             flipBit(b, row.payload - 1, 3 + int(c.below(4)));
         }},
        {"record header bit", true, true, "",
         [](const Context& c, QByteArray& b) {
             const LeafCell cell = leafCell(b, c.pick(tableLeafCells(c, b)));
             const auto [headerSize, n] = varint(b, cell.payload);
             if (qint64(headerSize) > n &&
                 cell.payload + qint64(headerSize) < cell.payload + cell.local) {
                 const int bit = int(c.below(8));
                 flipBit(b, cell.payload + n + qint64(c.below(headerSize - quint64(n))), bit);
             }
         }},
        {"record sizes past 2^64", true, false, "",
         [](const Context& c, QByteArray& b) {
             // Three values of sizes near 2^64 / 3 with a short text between the first two:
             // their sizes add up past 2^64 to the payload's size; a reader that lets the sum
             // wrap finds the text 2^62 bytes away.
             const LeafCell cell = leafCell(b, c.pick(tableLeafCells(c, b)));
             constexpr qint64 kHeader = 1 + 9 + 1 + 9 + 9;
             if (cell.local < kHeader + 8 || cell.local < cell.size)
                 return;
             const quint64 big = ~quint64(0) / 3 - c.below(1000);
             const quint64 last = quint64(cell.size - kHeader - 3) - 2 * big; // wraps on purpose
             const auto type = [](QByteArray& rec, quint64 size) {
                 const quint64 t = 2 * size + 12;
                 for (int i = 0; i < 8; ++i)
                     rec.append(char(0x80 | ((t >> (57 - 7 * i)) & 0x7f)));
                 rec.append(char(t & 0xff));
             };
             QByteArray rec(1, char(kHeader));
             type(rec, big);
             rec.append(char(2 * 3 + 13)); // a text of three bytes
             type(rec, big);
             type(rec, last);
             b.replace(cell.payload, rec.size(), rec);
         }},
        {"table list root page", true, false, "",
         [](const Context& c, QByteArray& b) {
             const auto cells = c.schemaCells();
             const LeafCell cell = c.pick(cells);
             const auto [at, size] = valueAt(b, cell, 3);
             if (at < 0 || size == 0 || at + size > cell.payload + cell.local)
                 return;
             if (c.below(2)) {
                 const int bit = int(c.below(8));
                 flipBit(b, at + size - 1 - qint64(c.below(quint64(size))), bit);
                 return;
             }
             // Another entry's root page, as two roots swapped leave it.
             const LeafCell other = c.pick(cells);
             const auto [from, otherSize] = valueAt(b, other, 3);
             if (from >= 0 && otherSize == size && from + size <= other.payload + other.local)
                 b.replace(at, size, b.mid(from, size));
         }},
        {"table list text", true, false, "",
         [](const Context& c, QByteArray& b) {
             const LeafCell cell = c.pick(c.schemaCells());
             const int value = c.below(3) ? 4 : int(c.below(3)); // the statement, or a name
             const auto [at, size] = valueAt(b, cell, value);
             const qint64 onPage = std::min(at + size, cell.payload + cell.local) - at;
             if (at >= 0 && onPage > 0) {
                 const int bit = int(c.below(8));
                 flipBit(b, at + qint64(c.below(quint64(onPage))), bit);
             }
         }},
    };
    return table;
}

// ---- The cases ---------------------------------------------------------------------------

// Whether two states of a row differ only inside pictures of one length: bytes that carry no
// check of their own, so that a sector over a picture's page changes the stored value unseen.
bool onlyPictureBytes(const Row& written, const Row& kept) {
    if (written.size() != kept.size())
        return false;
    for (int i = 0; i < written.size(); ++i)
        if (written[i] != kept[i] &&
            (written[i].typeId() != QMetaType::QByteArray ||
             kept[i].typeId() != QMetaType::QByteArray ||
             written[i].toByteArray().size() != kept[i].toByteArray().size()))
            return false;
    return true;
}

// The values in which a kept row differs from the row written, each as its column's number,
// the value written and the value kept: what a failing case shows of the row.
std::string differences(const Row& written, const Row& kept) {
    std::string out;
    for (int i = 0; i < std::max(written.size(), kept.size()); ++i) {
        const QVariant w = written.value(i), k = kept.value(i);
        if (w == k)
            continue;
        const auto shown = [](const QVariant& v) {
            return v.typeId() == QMetaType::QByteArray
                       ? QStringLiteral("(%1 bytes)").arg(v.toByteArray().size())
                       : v.toString().left(40);
        };
        out += QStringLiteral(" [%1] %2 -> %3").arg(i).arg(shown(w), shown(k)).toStdString();
    }
    return out;
}

// Of the rows in `deleted`, those stock SQLite reads from the file at `path`: by id, or going
// through its table's tree (which a page torn out of order can hide from a search by id).
std::set<std::pair<QString, qint64>>
deletedRowsRead(const QString& path, const std::set<std::pair<QString, qint64>>& deleted) {
    Tables byId;
    for (const auto& [table, id] : deleted)
        byId[table][id] = Row();
    std::set<std::pair<QString, qint64>> out;
    for (const auto& [table, rows] : test::rowsById(path, byId, false))
        for (const auto& [id, row] : rows)
            out.insert({table, id});
    const Raw raw(path);
    for (const auto& [table, rows] : byId) {
        sqlite3_stmt* st = nullptr;
        const QByteArray sql = "SELECT rowid FROM \"" + table.toUtf8() + "\" NOT INDEXED";
        if (sqlite3_prepare_v2(raw.db, sql.constData(), -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                if (deleted.count({table, sqlite3_column_int64(st, 0)}))
                    out.insert({table, sqlite3_column_int64(st, 0)});
        sqlite3_finalize(st);
    }
    return out;
}

QString envText(const char* name) { return qEnvironmentVariable(name); }

bool kindOn(const Kind& k) {
    const QString chosen = envText("QUILLON_DAMAGE_KINDS");
    if (chosen.isEmpty())
        return k.on;
    return chosen == QLatin1String("all") ||
           chosen.split(QLatin1Char(',')).contains(QLatin1String(k.name));
}

// The totals of a run with SQLite's own recovery beside ours.
struct Comparison {
    qint64 cases = 0, whole = 0, ours = 0, theirs = 0, lostAndFound = 0, onlyOurs = 0,
           onlyTheirs = 0;
};

class RandomDamage : public test::DataFixture, public ::testing::WithParamInterface<int> {
protected:
    static const Fixture& fixture(const QString& path) {
        static const Fixture f = makeFixture(path);
        return f;
    }
    const Fixture& fix() const { return fixture(scratch(QStringLiteral("fixture.mdb"))); }

    // The files of the cases: in memory (/dev/shm) where there is one, as the engine's
    // flushes to a disk cost more than the cases themselves.
    QString scratch(const QString& name) const {
        static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                     ? QStringLiteral("/dev/shm/quillon-damage-XXXXXX")
                                     : QDir::tempPath() + QStringLiteral("/quillon-damage-XXXXXX"));
        return dir.filePath(name);
    }

    // Repairs `bytes`, written as the scratch file `name`.mdb, into `name`-repaired.mdb, whose
    // path goes to `fresh`.
    RepairReport repairBytes(const QByteArray& bytes, const QString& name, QString& fresh) const {
        const QString damaged = scratch(name + QStringLiteral(".mdb"));
        fresh = scratch(name + QStringLiteral("-repaired.mdb"));
        QFile::remove(fresh);
        QFile out(damaged);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            out.write(bytes) != bytes.size())
            ADD_FAILURE() << "cannot write " << damaged.toStdString();
        out.close();
        return Engine::copyReadableRows(damaged, fresh, fix().definitions);
    }

    // Runs the case of `seed`, adding its figures to `compare` when given; with `crafted`,
    // those damages in their order instead of the ones the seed draws.
    void runCase(quint64 seed, Comparison* compare, const std::vector<Kind>& crafted = {});

    // Rows kept as written and named in doubt all the same, over the cases run: what a rule
    // that names rows in doubt costs the appraiser in rows to look at for nothing.
    qint64 equalInDoubt = 0;
};

void RandomDamage::runCase(quint64 seed, Comparison* compare, const std::vector<Kind>& crafted) {
    const Fixture& f = fix();
    std::mt19937_64 rng(seed);
    std::vector<const Kind*> on;
    for (const Kind& k : kinds())
        if (kindOn(k))
            on.push_back(&k);
    if (on.empty() && crafted.empty())
        return;
    QByteArray bytes = f.bytes;
    const Context context{f, rng};
    // One damage mostly, two or three at times.
    QStringList names;
    bool valueDamage = false;
    // The sound file with only the damages that may change a stored value unseen, and of those
    // only their bytes inside the records: what stock SQLite reads of a row there is the value
    // as such a damage stored it, where another damage (to the table list, say) keeps stock
    // SQLite from the row in the damaged copy. (A byte of the same damage in the table list, a
    // page's header, a pointer or another cell's id would keep it from the row in that copy as
    // well: a search by id goes astray on a leaf whose ids are out of order.)
    QByteArray valued = f.bytes;
    // The sound file with every damage's bytes inside the records: a picture's bytes carry no
    // check of their own, so any damage (a sector over a photo's page) changes them unseen,
    // where another damage may keep stock SQLite from the row in the damaged copy.
    QByteArray recorded = f.bytes;
    // The sound file with only the torn pages' bytes: what a reader that sees the torn pages
    // reads, where another damage (to the table list, say) keeps stock SQLite from the
    // damaged copy.
    QByteArray tornOnly = f.bytes;
    // Whether the sound file with only the bytes that one damage changed (from `before` to
    // `after`) still passes SQLite's integrity check: a page torn so is one that a write
    // could have left, every structure of it whole; the values it changed (an older write's
    // bytes under a newer record's header, or the reverse) are changed unseen, as a value
    // damage changes them, and the program's repair leaves such a file as it is.
    const auto soundWith = [&](const QByteArray& before, const QByteArray& after) {
        QByteArray alone = f.bytes;
        for (qint64 at = 0; at < after.size(); ++at)
            if (after[at] != before[at])
                alone[at] = after[at];
        const QString path = scratch(QStringLiteral("alone.mdb"));
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        out.write(alone);
        out.close();
        return Engine::checkIntegrity(path, 1).isEmpty();
    };
    const quint64 n = crafted.empty() ? (rng() % 4 == 0 ? 2 + rng() % 2 : 1) : crafted.size();
    for (quint64 i = 0; i < n; ++i) {
        const Kind& k = crafted.empty() ? *on[rng() % on.size()] : crafted[i];
        const QByteArray before = bytes;
        k.apply(context, bytes);
        names << QLatin1String(k.name);
        const bool sameSize = bytes.size() == valued.size();
        const bool soundTear = sameSize && bytes != before &&
                               QLatin1String(k.name) == QLatin1String("torn page") &&
                               soundWith(before, bytes);
        // A damage whose every byte lies inside stored records (a sector over the middle of a
        // photo's overflow page, past its pointer) changes values as a value damage does: no
        // structure of the file holds them, and stock SQLite reads them so.
        bool onlyRecords = sameSize && bytes != before;
        for (qint64 at = 0; onlyRecords && at < bytes.size(); ++at)
            onlyRecords = bytes[at] == before[at] || f.recordBytes[size_t(at)];
        valueDamage = valueDamage || k.valueDamage || soundTear || onlyRecords;
        if (sameSize)
            for (qint64 at = 0; at < bytes.size(); ++at) {
                if (bytes[at] == before[at])
                    continue;
                if (soundTear)
                    valued[at] = bytes[at];
                if (QLatin1String(k.name) == QLatin1String("torn page"))
                    tornOnly[at] = bytes[at];
                if (f.recordBytes[size_t(at)]) {
                    recorded[at] = bytes[at];
                    if (k.valueDamage || onlyRecords)
                        valued[at] = bytes[at];
                }
            }
    }
    const std::string trace =
        crafted.empty() ? "seed " + std::to_string(seed) + " (" +
                              names.join(QStringLiteral(", ")).toStdString() +
                              "): replay with QUILLON_DAMAGE_SEED=" + std::to_string(seed)
                        : "crafted (" + names.join(QStringLiteral(", ")).toStdString() + ")";
    SCOPED_TRACE(trace);
    const bool torn = names.contains(QLatin1String("torn page"));
    // Named before it runs: a case that ends the process names its seed too.
    if (crafted.empty())
        std::printf("seed %llu: %s\n", static_cast<unsigned long long>(seed),
                    qPrintable(names.join(QStringLiteral(", "))));
    else
        std::printf("%s\n", trace.c_str());
    std::fflush(stdout);

    const QString damaged = scratch(QStringLiteral("case.mdb"));
    {
        QFile out(damaged);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
    }
    const QString fresh = scratch(QStringLiteral("fresh.mdb"));
    QFile::remove(fresh);
    const Tables read = test::rowsById(damaged, f.written, false);
    const std::set<std::pair<QString, qint64>> readDeleted = deletedRowsRead(damaged, f.deleted);
    // What stock SQLite reads, by id, from a copy of the sound file with some of the damage.
    const auto readCopy = [&](const QByteArray& copy) {
        const QString path = scratch(QStringLiteral("copy.mdb"));
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(copy);
        out.close();
        return test::rowsById(path, f.written, false);
    };
    const Tables readValued = valueDamage && valued != bytes ? readCopy(valued) : Tables();
    const Tables readTorn = torn && tornOnly != bytes ? readCopy(tornOnly) : Tables();
    std::optional<Tables> readRecorded; // read when a row's pictures differ
    const auto readsAs = [](const Tables& t, const QString& table, qint64 id, const Row& row) {
        const auto rows = t.find(table);
        return rows != t.end() && rows->second.count(id) && rows->second.at(id) == row;
    };
    RepairReport report;
    try {
        report = Engine::copyReadableRows(damaged, fresh, f.definitions);
    } catch (const DaoError& e) {
        ADD_FAILURE() << "refused: " << e.what();
        return;
    }
    EXPECT_TRUE(Engine::checkIntegrity(fresh).isEmpty());
    EXPECT_EQ(columnNames(fresh), f.columns);
    const Tables kept = readTables(fresh, checkedTables());
    std::set<QString> doubtful(report.doubtfulRows.begin(), report.doubtfulRows.end());
    qint64 lost = 0, keptEqual = 0, whole = 0;
    for (const auto& [table, rows] : f.written) {
        const Rows& k = kept.at(table);
        const auto r = read.find(table);
        for (const auto& [id, row] : rows) {
            const auto keptRow = k.find(id);
            const bool byId = r != read.end() && r->second.count(id);
            const bool readWhole = byId && r->second.at(id) == row;
            whole += readWhole;
            if (keptRow == k.end()) {
                ++lost;
                EXPECT_FALSE(readWhole) << "dropped: " << table.toStdString() << " " << id;
                continue;
            }
            if (keptRow->second == row) {
                ++keptEqual;
                equalInDoubt += doubtful.count(table + QLatin1Char(' ') + QString::number(id));
                continue;
            }
            // Kept, but not as written: named in doubt, or the stored value itself changed
            // (stock SQLite reads it so) by a damage that may do that unseen, or inside a
            // picture's bytes, which any damage may reach.
            const bool named = doubtful.count(table + QLatin1Char(' ') + QString::number(id));
            const bool pictures = onlyPictureBytes(row, keptRow->second);
            if (pictures && !readRecorded)
                readRecorded = readCopy(recorded);
            // A row whole as the older state wrote it, on a page torn back to that state
            // and read so by stock SQLite (from the damaged copy, or from the sound file with
            // the torn pages alone): nothing on the page tells the two writes apart.
            const bool earlier = torn && readsAs(f.earlier, table, id, keptRow->second) &&
                                 ((byId && r->second.at(id) == keptRow->second) ||
                                  readsAs(readTorn, table, id, keptRow->second));
            const bool unseen =
                earlier ||
                ((valueDamage || pictures) && byId && r->second.at(id) == keptRow->second) ||
                readsAs(readValued, table, id, keptRow->second) ||
                (pictures && readsAs(*readRecorded, table, id, keptRow->second));
            EXPECT_TRUE(named || unseen)
                << "kept not as written: " << table.toStdString() << " " << id << ":"
                << differences(row, keptRow->second) << "; stock SQLite reads it "
                << (!byId                                 ? "not at all"
                    : r->second.at(id) == keptRow->second ? "so"
                                                          : "otherwise");
        }
        // A deleted row comes back only where stock SQLite reads it from the damaged copy
        // too (a page torn between the write that deleted it and an older one), and never
        // silently: it is named in doubt.
        for (const auto& [id, row] : k)
            EXPECT_TRUE(rows.count(id) ||
                        (readDeleted.count({table, id}) &&
                         doubtful.count(table + QLatin1Char(' ') + QString::number(id))))
                << (f.deleted.count({table, id}) ? "deleted row back: " : "never written: ")
                << table.toStdString() << " " << id;
    }
    EXPECT_EQ(report.rowsDamaged + report.rowsLost, lost)
        << report.problems.join(QLatin1Char('\n')).toStdString();
    // The rebuilt file opens in the program (its version row written again as the repair
    // writes it when it was lost), and its items load.
    {
        const Raw raw(fresh, true);
        if (readTables(fresh, {"0Parameter_Rec"}).at("0Parameter_Rec").empty()) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(raw.db, "INSERT INTO \"0Parameter_Rec\" VALUES (?, ?)", -1, &st,
                               nullptr);
            for (int i = 0; i < 2; ++i) {
                const QByteArray v = f.versionRow.value(i).toString().toUtf8();
                sqlite3_bind_text(st, i + 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
            }
            sqlite3_step(st);
            sqlite3_finalize(st);
        }
    }
    OpenAppraisalDatabase(fresh);
    int loaded = 0;
    for (const auto& [id, row] : kept.at(QStringLiteral("2Jewelry"))) {
        if (id % 29 != 3)
            continue;
        CurrentClient.numClient_Id = int32_t(row.at(0).toLongLong());
        CurrentJewelry.numJewelry_Id = int32_t(id);
        // As the program's screens open an item: a stored value its readers refuse opens
        // empty and named, and lies only in a table whose rows the repair named in doubt.
        const data::RefusedValueScope refused;
        EXPECT_TRUE(LoadJewelryItem()) << "item " << id;
        for (const data::RefusedValue& r : refused.refused()) {
            const QString in = QString::fromLatin1(r.table.data(), qsizetype(r.table.size()));
            EXPECT_TRUE(std::any_of(
                doubtful.begin(), doubtful.end(),
                [&in](const QString& d) { return d.startsWith(in + QLatin1Char(' ')); }))
                << "item " << id << " refused " << in.toStdString() << " "
                << r.column.toStdString();
        }
        ++loaded;
    }
    CloseAppraisalDatabase();
    EXPECT_TRUE(box.calls.empty()) << box.codes().join(QLatin1Char(',')).toStdString();
    box.clear();

    if (compare) {
        // SQLite's own recovery of the same copy: the rows it puts into their own tables,
        // equal to what was written, and those it puts into "lost_and_found".
        const QString theirs = scratch(QStringLiteral("recovered.mdb"));
        QFile::remove(theirs);
        QProcess::execute(envText("QUILLON_SQLITE_RECOVER"), {damaged, theirs});
        const Tables recovered = readTables(theirs, checkedTables());
        const Tables found = readTables(theirs, {"lost_and_found"});
        ++compare->cases;
        compare->whole += whole;
        compare->ours += keptEqual;
        compare->lostAndFound += qint64(found.at("lost_and_found").size());
        for (const auto& [table, rows] : f.written) {
            const auto t = recovered.find(table);
            for (const auto& [id, row] : rows) {
                const bool ours = kept.at(table).count(id) && kept.at(table).at(id) == row;
                const bool it =
                    t != recovered.end() && t->second.count(id) && t->second.at(id) == row;
                compare->theirs += it;
                compare->onlyOurs += ours && !it;
                compare->onlyTheirs += it && !ours;
            }
        }
    }
    EXPECT_GT(loaded + int(kept.at(QStringLiteral("2Jewelry")).size() < 29), 0);
}

// The failures recorded so far in the running test.
int failures() {
    return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
}

TEST_P(RandomDamage, EveryRowSQLiteReadsIsKeptAndEveryLossCounted) {
    const QString only = envText("QUILLON_DAMAGE_SEED");
    const QString count = envText("QUILLON_DAMAGE_COUNT");
    const QString first = envText("QUILLON_DAMAGE_FIRST");
    const bool comparing = !envText("QUILLON_SQLITE_RECOVER").isEmpty();
    std::vector<quint64> seeds;
    if (!only.isEmpty()) {
        if (GetParam() == 0)
            seeds.push_back(only.toULongLong());
    } else {
        const quint64 cases = count.isEmpty() ? kCasesPerShard : count.toULongLong() / kShards;
        for (quint64 i = 0; i < cases; ++i)
            seeds.push_back((first.isEmpty() ? kFirstSeed : first.toULongLong()) + i * kShards +
                            quint64(GetParam()));
    }
    if (seeds.empty())
        return;
    std::printf("random damage: %zu cases, seeds %llu to %llu in steps of %d\n", seeds.size(),
                static_cast<unsigned long long>(seeds.front()),
                static_cast<unsigned long long>(seeds.back()), kShards);
    Comparison totals;
    QStringList failing;
    for (quint64 seed : seeds) {
        const int before = failures();
        runCase(seed, comparing ? &totals : nullptr);
        if (failures() > before)
            failing << QString::number(seed);
        if (failing.size() > 20)
            break;
    }
    if (!failing.isEmpty())
        std::printf("failing seeds: %s\n", qPrintable(failing.join(QLatin1Char(' '))));
    std::printf("rows kept as written and named in doubt: %lld\n",
                static_cast<long long>(equalInDoubt));
    if (comparing)
        std::printf("with SQLite's recovery: %lld cases, %lld rows stock SQLite reads whole by "
                    "id; kept equal into their own tables: ours %lld, SQLite's recovery %lld "
                    "(only ours %lld, only SQLite's %lld); rows it put into lost_and_found: "
                    "%lld\n",
                    static_cast<long long>(totals.cases), static_cast<long long>(totals.whole),
                    static_cast<long long>(totals.ours), static_cast<long long>(totals.theirs),
                    static_cast<long long>(totals.onlyOurs),
                    static_cast<long long>(totals.onlyTheirs),
                    static_cast<long long>(totals.lostAndFound));
}

INSTANTIATE_TEST_SUITE_P(Shards, RandomDamage, ::testing::Range(0, kShards));

// Cases that found a fault of the scan, run every time whatever the suite's kinds draw: the
// kinds and the seed.
TEST_F(RandomDamage, CasesThatFoundFaults) {
    static const std::vector<std::pair<const char*, quint64>> cases = {
        // A child pointer of the fields' list sent to another table's empty root leaf: the
        // leaf it no longer reaches held 17 rows, lost uncounted.
        {"child pointer to another tree", 1072},
        // An item's photo pointer sent to a client's chain of one page (and a client's into an
        // item's chain): the client that stock SQLite reads whole was left out on the tie.
        {"overflow pointer elsewhere", 1007},
        // The items' tree's last child pointer sent to the clients' root: below it, a leaf of
        // one client whose values run onto an overflow page, which both trees reach through
        // keys that agree, and whose row the indexes were not asked about: the client was
        // left out.
        {"child pointer to another tree", 1151},
        // A bit of the type of a record's last value, the column that names the row id (whose
        // stored value stock SQLite never reads): the row was left out as damaged (1001), or
        // as holding a value in that column (1045).
        {"record header bit", 1001},
        {"record header bit", 1045},
        // A pointer sent into the middle of another item's chain, whose last pages it then
        // reaches alike: that item was left out.
        {"overflow pointer elsewhere", 1015},
        // A client's pointer sent to an item's chain that lies among the client's neighbours'
        // chains as well: the item was left out.
        {"overflow pointer elsewhere", 1078},
        // A leaf of girdles whose first sector, its cell pointers among them, is from before
        // rows were deleted: the deleted rows that those pointers still reach came back, not
        // named in doubt, though the table's own index holds none of them.
        {"torn page", 1021},
        // An item's leaf whose cell count is from before two items moved onto it: the page's
        // bytes hold both rows whole, and the index names them, but the loss was not counted.
        {"torn page", 1114},
        // An item's leaf whose first sectors, the cell of a deleted item among them, are from
        // an older state: the item written over it was lost and not counted.
        {"torn page", 1166},
        // An item's leaf whose cell count is from before three items moved onto it, the first
        // two of them written over by the older state: only the third was counted lost.
        {"torn page", 1234},
        // One bit of a column's type in a table's statement ("LONGT\xc5XT", "VARCHCR"): the
        // column took another affinity, its rows no longer fit the table and its tree was
        // taken for another's; every row of 3Miscs was left out (1089). One bit of a column's
        // name that changes only its letter case: the repaired table named it so (1143).
        {"table list text", 1089},
        {"table list text", 1143},
        // One bit of the type of a row's id column, which stock SQLite never reads: a type
        // of no size in the middle of the record (1077), or one that runs past the record's
        // header where the column is its last value (1234); the row was left out.
        {"record header bit", 1077},
        {"record header bit", 1234},
        // Random bytes over an interior page of the items' tree: one key of it far larger than
        // the next ones, which then bounded no child after it; 149 items that stock SQLite
        // reads whole were left out.
        {"bytes", 1235},
        // An index's first page sent to a leaf of the fields' list: the index's tree claimed
        // the leaf alike, and its rows were left out.
        {"table list root page", 1308},
        // One bit of the first page's pointer to the free list: pages of the items' tree were
        // taken for free, or the free pages for no one's, their deleted rows with them; an
        // item that stock SQLite reads whole was left out (1003, 1021).
        {"header field", 1003},
        {"header field", 1021},
        // A bit of a cell pointer above the page's size: stock SQLite reads the cell where it
        // was (the pointer within the page), and the item was left out.
        {"cell pointer", 1008},
        // The pointer of the one cell of an interior page sent into the bytes before it: its
        // child past the file and its key read from a page number. The leaf on its left,
        // which the tree no longer reaches, was neither placed nor counted (146 rows).
        {"cell pointer", 1201},
        // Pointers sent into the middle of other cells read as rows of other ids, kept
        // elsewhere: those were named as left out and counted besides the rows lost.
        {"cell pointer", 1897},
        // A bit of a leaf's cell count dropped: the rows past the count, whose pointers and
        // cells are still in place, were left out uncounted (16 rows; one).
        {"cell count", 1032},
        {"cell count", 1080},
        // One bit of the last item's id raised it past the table's last id (480 read as
        // 488): stock SQLite reads the row under the damaged id, which the table's index
        // does not name; the index names 480 with the row's values. The row was kept under
        // 488 and 480 not counted lost.
        {"row id", 1181},
        // A random byte over a record's header made the type of a Null 10, a type the engine
        // never stores and reads as Null of no size: stock SQLite read the stone whole, and
        // it was left out as damaged.
        {"bytes", 1979},
        // Bits of both the first page's pointer to the free list (sent past the file) and its
        // count of free pages: the free pages were taken for no one's, and among them an old
        // copy of a rewritten item's leaf, whose photo chain shares its last pages with item
        // 372's, took that chain from its first page; the item, which stock SQLite reads
        // whole, was left out.
        {"header field", 1247},
        {"header field", 1500},
        {"header field", 1635},
        // A random byte over the first byte of an item's sale price (4.3e134, past what its
        // column holds): the item was kept, named in doubt, and its loading threw, where the
        // program's screens open it with the value empty and named.
        {"bytes", 1832},
        // Random bytes over a stones' leaf: some of them in a stone's values, one in the id of
        // the cell before it (1 read as 77; 1800), or random bytes over a leaf of metals, one
        // of them in the id in front of the row before the one they changed (1547). Stock
        // SQLite's search by id goes astray on that leaf, in the copy with the value damage
        // alone too (which took the id's byte as well); the row kept with its stored values
        // was taken for one kept with values never stored.
        {"bytes", 1800},
        {"bits,bytes,record header bit,table list root page,table list text", 1547},
        // An index's entry in the table list led to another index's tree, whose entries are
        // of another width (3GemStones.Item to 4Girdles.PrimaryKey's, 1559; 4Enhancements'
        // to 3Instruments.Item's, 2960), and a bit of a record's header made a row of the
        // table unreadable: the tree, read whole, was taken to count the table's losses, and
        // named none; the row left out was not counted.
        {"bits,bytes,record header bit,table list root page,table list text", 1559},
        {"bits,bytes,record header bit,table list root page,table list text", 2960},
        // The free list's trunk torn back to when it was a photo's page: the list could not be
        // read, a freed leaf was taken for a tree of its own, and its deleted item's photo
        // chain, given to item 372 since, went to it; 372 was left out.
        {"torn page", 1259},
        // An item's leaf whose cell count and first sectors are from before two items (one)
        // moved onto it, their bytes overwritten: the index names them, the leaf's parent
        // key spans them, and the loss was not counted.
        {"torn page", 1285},
        {"torn page", 1359},
        // An overflow page torn back to when its "next" led to the page that item 112's
        // photo now fills alone: the torn chain took the page, and item 112 was left out.
        {"torn page", 1403},
        // An index leaf torn back to before two metals were deleted, the last ids of their
        // leaves: its entries named them, and they were counted lost, though the page's cells
        // and free space do not add up (stock SQLite refuses it).
        {"torn page", 1566},
        // An item's photo pointer sent to another item's chain of the same length: the sent
        // item's photo fills its last page, which therefore fit it, and the other item was
        // left out, though the sent item's own chain lay where nothing reached it.
        {"overflow pointer elsewhere", 1036},
        // A metals leaf whose cell count and pointers are from before a metal was deleted:
        // its freed cell's first bytes (a free block's) read as a row of id 0 and no bytes,
        // counted lost, though no row of the table ever had that id.
        {"torn page", 1589},
        // The items' root page torn, its children past the first sector from the older state:
        // one led to a leaf freed since (on the free list), whose old row's photo chain is
        // item 372's now; the freed leaf's row took the chain, and 372 was left out.
        {"torn page", 1302},
        // An items' leaf whose first sectors are from before item 227 moved onto it, its
        // bytes overwritten: below the leaf's first cell, within its parent's keys, the index
        // names 227, and the loss was not counted. (With a metals index page torn back to
        // before a metal was deleted, the same stretch must not count the metal its old
        // entry names: that index lacks a kept row, 1086.)
        {"torn page", 1824},
        {"torn page", 1086},
        // Two items' leaves torn back to an older state, one's cell pointers of that state
        // leading into the newer bytes, where four of them read as no row: item 7 was kept as
        // it stood before its last change, not named in doubt (stock SQLite cannot read the
        // page).
        {"torn page", 1344},
        // An item's leaf torn so that the file still passes SQLite's integrity check: its
        // record's header of one write over values of the other, its first page of values
        // with the chain of another write (1590), or with another torn page that breaks the
        // file beside it (1842). The page is one a write could have left, every structure of
        // it whole: the values it changed are changed unseen, and held as a value damage's.
        {"torn page", 1590},
        {"torn page", 1842},
        // A metals leaf torn back whole to before a metal was deleted (its cell and pointer
        // back, the page adding up), beside a damage that keeps stock SQLite from the file (a
        // bit of the page count in the file's header, 1267; a bit of a statement, 1495): the
        // deleted metal came back, in doubt, though the table's one index, read whole, names
        // every other metal and no id besides.
        {"all", 1267},
        {"all", 1495},
        // The table list's root page of the metals' index sent to the instruments' index
        // (one per item, the same columns and ids): the metals deleted since were named by it
        // as lost (8 rows), though the tree is the instruments' index, which the list leads
        // to as well and whose entries hold every instrument kept and nothing else.
        {"all", 3643},
        // An item's leaf whose cell count was damaged before a row's id was: the test's own
        // damage then read its "cell" from the damaged page and flipped a bit of another
        // row's text, which no reader can tell from a value written so (5265, 5420).
        {"all", 5265},
        {"all", 5420},
        // A client's photo pointer sent to an item's chain of the same length, both payloads
        // filling its last page, the client's own chain left where nothing reaches it: the
        // item's chain lies out of its neighbours' order (the item rewritten since), and the
        // item, which stock SQLite reads whole, was left out with the client.
        {"all", 5486},
        // A random sector over the middle of an item's photo page, past its pointer (the end of
        // the photo's bytes, its second flag and the start of its caption), beside a bit of the
        // table list that keeps stock SQLite from the file: values changed where no structure
        // holds them, which nothing but how they look could tell; held as a value damage's.
        {"all", 4325},
        // An items' leaf whose header and pointers are of the newer write and its cells of the
        // older: a pointer leading to bytes that read as a cell of no payload under id 0 took
        // the place of item 1 in the order of the page's ids, and item 1, which lies whole
        // where both writes put it and stock SQLite reads whole, was left out.
        {"torn page", 2137},
        // A girdles' leaf whose header and pointers are from before girdles were deleted, its
        // cells from after: the pointers of the deleted girdles lead to free blocks, whose first
        // bytes read as cells of ids never written (12800, 2816); 13 rows were counted lost
        // where none was.
        {"torn page", 2586},
        // A metals leaf torn back to before metal 229 was deleted, beside a bit of another
        // statement (stock SQLite reads nothing) and a bit of metal 300's values (left out as
        // damaged): the table's one index, read whole, names every kept metal and 300, whose
        // cell the table shows too, and not 229. The index's naming 300 kept it from being
        // taken for the table's own, and 229 came back, in doubt.
        {"all", 5825},
        // An items' leaf torn back to its older state but for its last sector, beside a bit
        // of the clients' root page in the table list (stock SQLite reads nothing): deleted
        // item 5 came back, in doubt, where the items' indexes named every kept item and 2,
        // whose cell the table held damaged. (Item 7, whole as the older state wrote it, is
        // kept so: stock SQLite reads it so from the sound file with the torn page alone.)
        {"all", 8233},
        // An items' leaf torn so that its cells leave out item 29, inside its parents' keys,
        // beside a leaf torn back to before item 189 was deleted, whose neighbour 188 lies
        // damaged: 189, kept under its own id, is in no index, which was taken to show the
        // items' indexes of an older state, and item 29, which they name, was lost uncounted.
        {"torn page", 9059},
        // The clients' names index's root page in the table list sent to the items' client
        // index (another width), beside a random sector and a zeroed one over two items'
        // leaves: three items lost, the index naming them as the items' pages show them
        // lost. The tree, which two entries led to, named ids no kept item has, was taken for
        // neither's, and one loss went uncounted.
        {"all", 8494},
        // A metals leaf torn back to before a metal was deleted (its cell and pointer back, the
        // page adding up), and the metals index's leaf torn too, its header of before the delete
        // over entries of after: the index read not whole, and the metal came back (stock SQLite
        // reads it) not named in doubt. Where the metal's entry would lie, the torn index leaf's
        // pointer leads to a free block between the entries of its neighbours (220, 4326), or the
        // entries of its neighbours stand one after the other on a leaf that adds up (175, 2886).
        {"torn page", 4326},
        {"torn page", 2886},
        // A metals leaf torn back whole to before metal 337 was deleted, the page adding up.
        // The metals index's leaf torn too: its header and pointers of after the delete.
        // Its cells of before: 337's old entry lies whole where the newer write freed it.
        // The free blocks read from those bytes do not add up: the index does not read whole.
        // No pointer leads to a free block; 336 and 338 stand one after the other in them.
        // The metal came back (stock SQLite reads it), not named in doubt.
        {"torn page", 5722},
        // The printed components' root sending its last child to the metals' last leaf (ids
        // above the root's key, as its own last leaf's): both tables hold one row per item,
        // and both indexes name the leaf's six metals by id and item alike. The leaf went to
        // neither tree, and six metals that stock SQLite reads whole were left out, though
        // their 46 values are no row of a table of four columns.
        {"all", 9775},
        // The table list's last child pointer sent to a watch components' leaf: its rows
        // (numbers first, seven values) were read as entries of the list, the list was taken
        // as read whole, and its own last leaf, which names the watch components' tree and
        // five others, was never looked for; the leaf's 46 rows were lost uncounted.
        {"all", 10618},
        // The table list's child pointer sent to a gemstones' leaf: its rows' ids lie outside
        // the list's keys, so none was read as an entry, and the list was taken as read whole.
        // Its own leaf, which names the gemstones' and instruments' tables and indexes, was
        // never looked for; both tables were made by definition, and the five gemstones of
        // the leaf, which the list claimed, were lost uncounted.
        {"all", 2382},
        // A girdles' leaf whose first five sectors (its header and pointers) are from before
        // rows moved to the next leaf and girdles were deleted there.
        // The girdles index's leaf is torn too: the index does not read whole.
        // The older cells of the moved and deleted rows lie whole outside the leaf's keys.
        // Each was counted lost: 40 counted where 15 were lost.
        // Five rows of the newer state that older pointers reach, out of the order of the
        // leaf's ids, were left out, where SQLite's recovery keeps them and the index holds them.
        {"torn page", 2363},
        // An items' leaf whose first six sectors (header, pointers) are from before its first
        // item was rewritten and moved; the items' one index's leaf is torn too.
        // The first pointer leads into the middle of another item's newer record: no cell.
        // Below the next cell (id 33) and above the leaf's parent key (31), only id 32 fits.
        // Item 32 was lost and not counted.
        {"torn page", 7028},
        // The items' leaf of 7028 with fewer sectors torn, its four first cells none whole:
        // one of no record and an id outside the leaf's keys, one whose id (97) lies outside
        // them too, two of ids read from the other write's bytes (33, 35).
        // The first and second leave no room for ids in order, and the first was not counted.
        // The items' index's leaf is torn too: four items lost, three counted.
        {"torn page", 5180},
        // An items' leaf whose first five sectors are from before item 166 was deleted: its
        // cell back, its photo's pages on the free list, their bytes as it left them (stock
        // SQLite reads it whole through them). The items' one index is torn too. The deleted
        // item was counted as a row that could not be read whole.
        {"torn page", 8910},
        // The girdles' interior page torn, its last sector (its keys) from an older state: the
        // keys of two leaves (770, 914) lie above the ids they hold now (up to 752, 880), and
        // the next leaves' first rows (753 to 770, 881 to 914) lie below their keys. Those 45
        // rows, on leaves of one write that no other cell of the table names, were left out,
        // 29 of them counted, where SQLite's own recovery keeps every one.
        {"torn page", 8192},
        // An items' leaf torn back to before item 235 was deleted and item 236 moved onto it:
        // 235's cell back, read whole through its photo's pages on the free list, and 236's
        // cell gone, no cell of the leaf damaged. The items' one index, read whole, names 236
        // and not 235, both of client 79: 235 was kept as 236, in doubt, and where it kept its
        // own id, the leaf showed no loss and 236 was lost uncounted.
        {"torn page", 1345},
        // An items' leaf torn back to before item 166 was deleted, its cell read whole through
        // its photo's pages on the free list (kept, in doubt), and another items' leaf whose
        // cells leave item 29 out inside its keys. The items' one index, read whole, names 29
        // and lacks only the deleted 166: it was taken for an index of an older state, which
        // may name rows deleted since, and item 29 was lost uncounted (5 counted where 6 were).
        {"torn page", 6300},
        // A stone's id damaged on its leaf: its cell, whole and in the rising order of the
        // leaf's ids, read as 1022, outside its parents' keys, the leaf's other cells within
        // them. A leaf whose cells all read whole and in order is no sign of older keys unless
        // every cell lies outside them: kept as a row of such a leaf, 1022 came back, never
        // written.
        {"row id", 9099},
        // An items' leaf whose header and pointers are from before item 166 was deleted and
        // item 162 moved: 166's cell back whole (its photo's pages on the free list), the
        // pointers of 162 to 164 leading into the newer bytes (read as ids 101, 7 and
        // 853277, left out as damaged), beside a bit of the items' index's statement (stock
        // SQLite reads nothing). The index, read whole, names every kept item, 165 (whose cell
        // the table holds damaged) and 162 to 164 (lost in the leaf's stretch), and not 166.
        // Those three ids kept it from being taken for the table's own, and 166 came back, in
        // doubt.
        {"all", 20221},
        // A girdles' leaf whose first three sectors are from before girdles 869 and 876 were
        // deleted, their cells whole there, beside a bit of another table's statement (stock
        // SQLite reads nothing). The girdles' one index, read whole, names every kept girdle
        // but those two, and five that the torn leaf shows lost: 869 and 876 came back, in
        // doubt.
        {"all", 20581},
    };
    const QByteArray chosen = qgetenv("QUILLON_DAMAGE_KINDS");
    for (const auto& [kinds, seed] : cases) {
        qputenv("QUILLON_DAMAGE_KINDS", kinds);
        runCase(seed, nullptr);
    }
    if (chosen.isEmpty())
        qunsetenv("QUILLON_DAMAGE_KINDS");
    else
        qputenv("QUILLON_DAMAGE_KINDS", chosen);
}

// The filled file with no damage: every row kept as written and none named in doubt, the
// ground on which the cases' "named in doubt" check stands (a fixture whose values the repair
// doubts anyway would let any row be kept with other values).
TEST_F(RandomDamage, ASoundFileKeepsEveryRowAsWrittenAndNoneInDoubt) {
    const Fixture& f = fix();
    const QString sound = scratch(QStringLiteral("sound.mdb"));
    {
        QFile out(sound);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(f.bytes);
    }
    const QString fresh = scratch(QStringLiteral("sound-repaired.mdb"));
    QFile::remove(fresh);
    const RepairReport report = Engine::copyReadableRows(sound, fresh, f.definitions);
    EXPECT_TRUE(report.doubtfulRows.isEmpty())
        << report.doubtfulRows.size() << " rows in doubt, the first: "
        << report.doubtfulRows.mid(0, 5).join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(report.rowsLost + report.rowsDamaged, 0);
    EXPECT_TRUE(readTables(fresh, checkedTables()) == f.written);
}

// The file offset of `text` in a cell of the table list, -1 where none holds it on its page.
qint64 inTableList(const Context& c, const QByteArray& b, const QByteArray& text) {
    for (const LeafCell& cell : c.schemaCells()) {
        const qint64 at = b.indexOf(text, cell.payload);
        if (at >= 0 && at + text.size() <= cell.payload + cell.local)
            return at;
    }
    return -1;
}

// A damage that stock SQLite cannot read past, and one bit of a stored value of a stone that
// nothing can tell from the value written (as seed 1015 drew them when a bit was drawn after
// its byte): 2Jewelry's statement made unreadable, a bit of another statement and a bit of a
// stone's amount, both of one random damage that may change a value unseen. The stone is kept
// with the amount as it is stored: the case holds it to what stock SQLite reads of the sound
// file with that value's damage alone, not with the statement's too (which stock SQLite cannot
// read either).
TEST_F(RandomDamage, AValueChangedBesideADamagedTableList) {
    const auto flipIn = [](const char* text, qint64 offset, int bit) {
        return [=](const Context& c, QByteArray& b) {
            const qint64 at = inTableList(c, b, text);
            ASSERT_GE(at, 0) << text;
            flipBit(b, at + offset, bit);
        };
    };
    const std::vector<Kind> damages = {
        // "... COLLATE" read as "... COLMATE"
        {"table list text", true, false, "", flipIn("\"txtPicture2\" VARCHAR(255) COLLATE", 30, 0)},
        // "VARCHAR(20)" read as "VARC\bAR(20)"
        {"bits", true, true, "", flipIn("\"txtDiameter\" VARCHAR(20)", 18, 6)},
        {"bits", true, true, "",
         [](const Context& c, QByteArray& b) {
             // the first amount (a value of eight bytes, not a whole number) of a stone whose
             // record lies wholly on its leaf: one bit of its third byte
             for (const Page& p : c.treePages("leaf")) {
                 if (p.name != QLatin1String("3GemStones"))
                     continue;
                 for (qint64 ptr : cellPointers(b, p.number)) {
                     const LeafCell cell = leafCell(b, cellAt(b, p.number, ptr));
                     if (cell.local < cell.size)
                         continue;
                     const auto [headerSize, n] = varint(b, cell.payload);
                     qint64 value = cell.payload + qint64(headerSize);
                     for (qint64 type = cell.payload + n;
                          type < cell.payload + qint64(headerSize);) {
                         const auto [t, m] = varint(b, type);
                         if (t == 7) {
                             flipBit(b, value + 2, 0);
                             return;
                         }
                         value += serialSize(t);
                         type += m;
                     }
                 }
             }
             ADD_FAILURE() << "no stone with an amount";
         }},
    };
    runCase(1015, nullptr, damages);
}

// The other page of the two older: the metals index's leaf as it stood before the newest metal
// was added (its entry not yet there; made by deleting the metal from a copy and taking that
// copy's index leaf), the metal's own leaf current. Nothing tells the index's leaf from one
// written after a delete: its ids are all older than the metal's. Stock SQLite reads the metal
// whole; it is kept (named in doubt), never left out as deleted.
TEST_F(RandomDamage, ARowAnOlderIndexLeafLacksIsKept) {
    const std::vector<Kind> damages = {
        {"torn page", true, false, "",
         [](const Context& c, QByteArray& b) {
             QTemporaryDir dir;
             const QString path = dir.filePath(QStringLiteral("older.mdb"));
             {
                 QFile out(path);
                 ASSERT_TRUE(out.open(QIODevice::WriteOnly));
                 out.write(b);
             }
             {
                 const Raw raw(path, true);
                 raw.exec("PRAGMA secure_delete = OFF");
                 raw.exec("DELETE FROM \"3Metals\" WHERE numMetal_Id = "
                          "(SELECT max(numMetal_Id) FROM \"3Metals\")");
             }
             const QByteArray older = ::fileBytes(path);
             ASSERT_EQ(older.size(), b.size());
             int taken = 0;
             for (const Page& p : c.treePages("leaf")) {
                 const qint64 at = (p.number - 1) * kPage;
                 if (p.name == QLatin1String("3Metals.Item") &&
                     older.mid(at, kPage) != b.mid(at, kPage)) {
                     b.replace(at, kPage, older.mid(at, kPage));
                     ++taken;
                 }
             }
             ASSERT_EQ(taken, 1);
         }},
    };
    runCase(1, nullptr, damages);
}

// A record whose last value, a Null, had a bit of its type changed into a type of a size
// (a number of one, two or four bytes, a blob of two, a text of ten): the values before it
// fill the payload exactly, and the damaged one lies wholly past its end. Stock SQLite
// refuses the row; SQLite's own recovery reads the value past the end as Null and keeps the
// row as written. It is kept so, and named in doubt (what the type said cannot be known).
TEST_F(RandomDamage, ARecordWhoseLastNullTypeRunsPastItsEndIsKeptInDoubt) {
    const Fixture& f = fix();
    // The first metal of an item whose description is Null, on its page.
    qint64 typeAt = -1, id = 0;
    for (const Page& p : f.pages) {
        if (p.name != QLatin1String("4Precious_Metals") || p.type != QLatin1String("leaf"))
            continue;
        for (qint64 ptr : cellPointers(f.bytes, p.number)) {
            const LeafCell cell = leafCell(f.bytes, cellAt(f.bytes, p.number, ptr));
            const qint64 headerSize = varint(f.bytes, cell.payload).first;
            if (typeAt < 0 && cell.local == cell.size &&
                f.bytes[cell.payload + headerSize - 1] == 0) {
                typeAt = cell.payload + headerSize - 1;
                id = cell.id;
            }
        }
    }
    ASSERT_GE(typeAt, 0);
    const Row& written = f.written.at(QStringLiteral("4Precious_Metals")).at(id);
    const QString name = QStringLiteral("4Precious_Metals %1").arg(id);
    for (const int bit : {0, 1, 2, 4, 5}) {
        SCOPED_TRACE("type " + std::to_string(1 << bit));
        QByteArray bytes = f.bytes;
        flipBit(bytes, typeAt, bit);
        QString fresh;
        const RepairReport report = repairBytes(bytes, QStringLiteral("past-end"), fresh);
        const Rows kept = readTables(fresh, {QStringLiteral("4Precious_Metals")})
                              .at(QStringLiteral("4Precious_Metals"));
        ASSERT_TRUE(kept.count(id)) << report.problems.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(kept.at(id) == written) << differences(written, kept.at(id));
        EXPECT_TRUE(report.doubtfulRows.contains(name));
        EXPECT_EQ(report.rowsDamaged + report.rowsLost, 0);
    }
}

// A girdles' leaf whose pointers of two cells were exchanged, as a page torn between two
// writes leaves a pointer of the older state leading to the newer state's cell of another row:
// both cells read whole, their ids out of the order of the page's. SQLite's own recovery keeps
// both rows; the table's index holds each id with its values. Both are kept as written, named
// in doubt, and nothing is counted lost.
TEST_F(RandomDamage, CellsOutOfTheirLeafsOrderThatTheIndexHoldsAreKeptInDoubt) {
    const Fixture& f = fix();
    const QString table = QStringLiteral("4Girdles");
    QByteArray bytes = f.bytes;
    std::vector<qint64> ids;
    for (const Page& p : f.pages) {
        if (p.name != table || p.type != QLatin1String("leaf"))
            continue;
        const std::vector<qint64> pointers = cellPointers(bytes, p.number);
        if (pointers.size() < 12)
            continue;
        for (const size_t i : {size_t(2), size_t(10)})
            ids.push_back(leafCell(bytes, cellAt(bytes, p.number, pointers[i])).id);
        const QByteArray second = bytes.mid(pointers[10], 2);
        bytes.replace(pointers[10], 2, bytes.mid(pointers[2], 2));
        bytes.replace(pointers[2], 2, second);
        break;
    }
    ASSERT_EQ(ids.size(), 2u);
    QString fresh;
    const RepairReport report = repairBytes(bytes, QStringLiteral("out-of-order"), fresh);
    const Rows kept = readTables(fresh, {table}).at(table);
    for (const qint64 id : ids) {
        SCOPED_TRACE("id " + std::to_string(id));
        ASSERT_TRUE(kept.count(id)) << report.problems.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(kept.at(id) == f.written.at(table).at(id));
        EXPECT_TRUE(report.doubtfulRows.contains(QStringLiteral("%1 %2").arg(table).arg(id)));
    }
    EXPECT_EQ(report.rowsDamaged + report.rowsLost, 0);
}

// An items' leaf torn back whole to before an item with a photo was deleted (its pointer and
// cell back, its other items the same), the first sector of each leaf of the items' one index torn
// back too (the index does not read whole). The item's photo pages lie on the free list, their
// bytes as the item left them: stock SQLite reads the item whole through them, as SQLite's own
// recovery does. A row deleted from a page torn back to an older state is no loss: it is kept,
// named in doubt, or left out uncounted.
TEST_F(RandomDamage, ADeletedItemTornBackWithItsFreedPhotoPagesCountsNoLoss) {
    const std::vector<Kind> damages = {
        {"torn page", true, false, "",
         [](const Context& c, QByteArray& b) {
             const QByteArray& older = c.f.older;
             const auto tear = [&](qint64 page, qint64 bytes) {
                 const qint64 at = (page - 1) * kPage;
                 b.replace(at, bytes, older.mid(at, bytes));
             };
             const auto ids = [](const QByteArray& bytes, qint64 page) {
                 std::vector<qint64> out;
                 for (qint64 ptr : cellPointers(bytes, page))
                     out.push_back(leafCell(bytes, cellAt(bytes, page, ptr)).id);
                 return out;
             };
             for (const Page& p : c.treePages("leaf")) {
                 if (p.name != QLatin1String("2Jewelry") ||
                     uchar(older[headerAt(p.number)]) != 0x0d)
                     continue;
                 for (qint64 ptr : cellPointers(older, p.number)) {
                     // (A leaf that holds the same items in both states but the deleted one.)
                     const LeafCell cell = leafCell(older, cellAt(older, p.number, ptr));
                     std::vector<qint64> others = ids(older, p.number);
                     others.erase(std::find(others.begin(), others.end(), cell.id));
                     if (cell.local == cell.size || others != ids(b, p.number) ||
                         !c.f.deleted.count({QStringLiteral("2Jewelry"), cell.id}))
                         continue;
                     tear(p.number, kPage);
                     for (const Page& q : c.treePages("leaf"))
                         if (q.name == QLatin1String("2Jewelry.Client"))
                             tear(q.number, 512);
                     return;
                 }
             }
             ADD_FAILURE() << "no deleted item with a photo";
         }},
    };
    runCase(1, nullptr, damages);
}

// The items' root page's last sector torn back to the older state: its keys of that state
// lead to a leaf freed since, which holds item 307 as it stood before it was rewritten, and the
// leaf left of it holds 307 as rewritten (moved onto it, past the older key), the page whole of
// the newer state. Stock SQLite reads 307 by id from the freed leaf; SQLite's own recovery
// reads both cells, the first it reaches winning: the rewritten one. The free list, of the
// newer state, names the page: its cells are older than the leaf's that is not free. The item
// is kept as rewritten.
TEST_F(RandomDamage, ARowOnALeafNotFreeOutranksItsCopyOnAFreedLeaf) {
    const Fixture& f = fix();
    const QString table = QStringLiteral("2Jewelry");
    const qint64 item = 307;
    QByteArray bytes = f.bytes;
    for (const Page& p : f.pages)
        if (p.name == table && p.path == QLatin1String("/")) {
            const qint64 at = p.number * kPage - 512;
            bytes.replace(at, 512, f.older.mid(at, 512));
        }
    ASSERT_TRUE(bytes != f.bytes);
    ASSERT_TRUE(f.earlier.at(table).at(item) != f.written.at(table).at(item));
    QString fresh;
    const RepairReport report = repairBytes(bytes, QStringLiteral("freed-copy"), fresh);
    const Tables read = test::rowsById(scratch(QStringLiteral("freed-copy.mdb")), f.written, false);
    // (Stock SQLite reads the freed leaf's cell.)
    ASSERT_TRUE(read.at(table).count(item));
    ASSERT_TRUE(read.at(table).at(item) == f.earlier.at(table).at(item));
    const Rows kept = readTables(fresh, {table}).at(table);
    ASSERT_TRUE(kept.count(item));
    EXPECT_TRUE(kept.at(item) == f.written.at(table).at(item))
        << "item " << item << ":" << differences(f.written.at(table).at(item), kept.at(item));
    for (const auto& [id, row] : kept)
        EXPECT_TRUE(!f.written.at(table).count(id) || row == f.written.at(table).at(id) ||
                    report.doubtfulRows.contains(QStringLiteral("%1 %2").arg(table).arg(id)))
            << "kept not as written, not in doubt: " << id;
}

// A leaf of the metals' tree zeroed, and every page of the metals' indexes: nothing names the
// rows the leaf held. Where the metals' entry in the table list leads to their tree, the page
// is reported as a part that could not be read; where the entry lost its root page (zeroed), the
// tree that nothing leads to is placed in the table by its definition, and its lost page is
// reported alike: the repair never calls the file complete, and keeps the same metals.
TEST_F(RandomDamage, APageLostBelowATreePlacedByDefinitionIsReported) {
    const Fixture& f = fix();
    const QString table = QStringLiteral("3Metals");
    qint64 root = 0;
    std::vector<qint64> leaves;
    QByteArray damaged = f.bytes;
    for (const Page& p : f.pages) {
        if (p.name == table && p.path == QLatin1String("/"))
            root = p.number;
        else if (p.name == table && p.type == QLatin1String("leaf"))
            leaves.push_back(p.number);
        else if (p.name.startsWith(table + QLatin1Char('.')))
            damaged.replace((p.number - 1) * kPage, kPage, QByteArray(kPage, '\0'));
    }
    ASSERT_GT(root, 0);
    ASSERT_GE(leaves.size(), 3u);
    damaged.replace((leaves[1] - 1) * kPage, kPage, QByteArray(kPage, '\0'));
    // The same damage with the table list's root page of the metals zeroed.
    QByteArray unled = damaged;
    int entries = 0;
    for (const Page& p : f.pages) {
        if (p.name != QLatin1String("sqlite_schema") || p.type != QLatin1String("leaf"))
            continue;
        for (qint64 ptr : cellPointers(f.bytes, p.number)) {
            const LeafCell cell = leafCell(f.bytes, cellAt(f.bytes, p.number, ptr));
            const auto [at, size] = valueAt(f.bytes, cell, 3);
            qint64 value = 0;
            for (qint64 i = 0; at >= 0 && i < size; ++i)
                value = value << 8 | uchar(f.bytes[at + i]);
            if (at >= 0 && size > 0 && value == root) {
                unled.replace(at, size, QByteArray(size, '\0'));
                ++entries;
            }
        }
    }
    ASSERT_EQ(entries, 1);
    QString ledFresh, unledFresh;
    const RepairReport led = repairBytes(damaged, QStringLiteral("lost-leaf-led"), ledFresh);
    const RepairReport placed = repairBytes(unled, QStringLiteral("lost-leaf-unled"), unledFresh);
    ASSERT_EQ(led.unreadableParts, 1) << led.problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(led.complete());
    EXPECT_GT(placed.rowsPlaced, 0);
    EXPECT_EQ(placed.unreadableParts, led.unreadableParts)
        << placed.problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(placed.complete());
    EXPECT_TRUE(placed.problems.contains(
        QStringLiteral("Table '%1': page %2 could not be read; the rows it held were left out.")
            .arg(table)
            .arg(leaves[1])));
    EXPECT_EQ(placed.rowsLost + placed.rowsDamaged, led.rowsLost + led.rowsDamaged);
    const Rows keptLed = readTables(ledFresh, {table}).at(table);
    const Rows keptPlaced = readTables(unledFresh, {table}).at(table);
    EXPECT_LT(keptLed.size(), f.written.at(table).size());
    EXPECT_TRUE(keptPlaced == keptLed);
}

// The one row of the table of named values (the version row) whose id a bit changed (1 read
// as 9, as 65): the table's index holds its name under id 1, and no other row stands between.
// It was kept under the damaged id, nothing said, and id 1 not counted lost.
TEST_F(RandomDamage, TheOneNamedValueKeepsTheIdItsIndexGives) {
    for (const int bit : {3, 6}) {
        const std::vector<Kind> damages = {
            {"row id", true, false, "",
             [bit](const Context& c, QByteArray& b) {
                 int cells = 0;
                 for (const Page& p : c.treePages("leaf"))
                     if (p.name == QLatin1String("0Parameter_Rec"))
                         for (qint64 ptr : cellPointers(b, p.number)) {
                             flipBit(b, leafCell(b, cellAt(b, p.number, ptr)).payload - 1, bit);
                             ++cells;
                         }
                 ASSERT_EQ(cells, 1);
             }},
        };
        runCase(quint64(bit), nullptr, damages);
    }
}

// One bit of the id that an entry of the items' index by client names (4 read as 5, the id of
// an item deleted since; 480 read as 481, past the last the counter gave), the items' own
// leaves sound. Stock SQLite reads the item whole by its id: it is kept under it, as written,
// and no loss is counted.
TEST_F(RandomDamage, AnItemsIndexEntryWithADamagedIdMovesNoItem) {
    for (const qint64 id : {4, 480}) {
        const std::vector<Kind> damages = {
            {"bits", true, false, "",
             [id](const Context& c, QByteArray& b) {
                 // An index cell: its payload's size, then the record: the client, the row id.
                 for (const Page& p : c.treePages("leaf")) {
                     if (p.name != QLatin1String("2Jewelry.Client"))
                         continue;
                     for (qint64 ptr : cellPointers(b, p.number)) {
                         const qint64 cell = cellAt(b, p.number, ptr);
                         const qint64 record = cell + varint(b, cell).second;
                         const auto [headerSize, n] = varint(b, record);
                         const auto [client, m] = varint(b, record + n);
                         const qint64 rowId = record + qint64(headerSize) + serialSize(client);
                         const qint64 size = serialSize(varint(b, record + n + m).first);
                         qint64 named = 0;
                         for (qint64 i = 0; i < size; ++i)
                             named = named << 8 | uchar(b[rowId + i]);
                         if (named == id) {
                             flipBit(b, rowId + size - 1, 0);
                             return;
                         }
                     }
                 }
                 ADD_FAILURE() << "no entry of item " << id;
             }},
        };
        runCase(quint64(id), nullptr, damages);
    }
}

} // namespace
