// The database layer against plain sqlite3 prepared statements doing the same work in the
// same run: saving one large item in one transaction, loading it back row by row, a
// client-name prefix search over 100,000 clients, and a list of about 5,000 of them sorted by
// name in the user's language. The ratios are printed at the end.
//
// The files live in /dev/shm when it exists, so that the disk's flush time (the same for
// both sides) does not hide what the layer itself costs.
#include "PairRatios.h"
#include "platform/dao/Dao.h"

#include <QCollator>
#include <QDir>
#include <QLocale>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

using namespace platform::dao;

namespace {

// ---- Tables shaped like the appraisal tables --------------------------------------------

struct Col {
    QString name;
    FieldType type;
};

// The shape of one table of the benchmark: its name, parent keys, counter and data columns.
struct TableShape {
    QString name;
    std::vector<Col> keys; // parent keys, written first
    QString autoCol;       // the table's own counter, or empty
    std::vector<Col> data;
    std::vector<QVariant> values; // one value per data column
};

std::vector<Col> dataCols(const char* stem, int ints, int singles, int texts) {
    std::vector<Col> out;
    for (int i = 0; i < ints; ++i)
        out.push_back(
            {QStringLiteral("num%1%2").arg(QLatin1String(stem)).arg(i), FieldType::Integer});
    for (int i = 0; i < singles; ++i)
        out.push_back(
            {QStringLiteral("num%1Amount%2").arg(QLatin1String(stem)).arg(i), FieldType::Single});
    for (int i = 0; i < texts; ++i)
        out.push_back({QStringLiteral("txt%1%2").arg(QLatin1String(stem)).arg(i), FieldType::Text});
    return out;
}

TableShape spec(const char* name, std::vector<const char*> keys, const char* autoCol,
                std::vector<Col> data) {
    TableShape s{QString::fromLatin1(name), {}, QString::fromLatin1(autoCol), std::move(data), {}};
    for (const char* k : keys) {
        const QString n = QString::fromLatin1(k);
        s.keys.push_back(
            {n, n == QLatin1String("numDiamond_Rec") ? FieldType::Boolean : FieldType::Long});
    }
    for (size_t i = 0; i < s.data.size(); ++i) {
        switch (s.data[i].type) {
        case FieldType::Integer:
            s.values.emplace_back(int(i % 17));
            break;
        case FieldType::Single:
            s.values.emplace_back(double(float(i) * 1.25f));
            break;
        default:
            s.values.emplace_back(
                QStringLiteral("Value of %1 number %2").arg(s.data[i].name).arg(i));
            break;
        }
    }
    return s;
}

// Column = value conditions that select the rows of one list.
using Where = std::vector<std::pair<QString, QVariant>>;

enum T {
    Jewelry,
    Gems,
    Incl,
    Enh,
    Girdles,
    Metals,
    Precious,
    Pearls,
    PearlEnh,
    Watches,
    WatchComp,
    Instruments,
    Count
};

const std::vector<TableShape>& specs() {
    static const std::vector<TableShape> all = [] {
        std::vector<TableShape> v(Count);
        v[Jewelry] = spec("2Jewelry", {"numClient_Id"}, "numJewelry_Id", dataCols("J", 15, 10, 15));
        v[Gems] = spec("3GemStones", {"numClient_Id", "numJewelry_Id"}, "numGem_Id",
                       dataCols("G", 30, 10, 30));
        v[Gems].keys.push_back({QStringLiteral("numDiamond_Rec"), FieldType::Boolean});
        auto list = [](const char* stem) {
            return std::vector<Col>{
                {QStringLiteral("num%1").arg(QLatin1String(stem)), FieldType::Integer},
                {QStringLiteral("txt%1").arg(QLatin1String(stem)), FieldType::Text}};
        };
        v[Incl] =
            spec("4Incl_Blems", {"numClient_Id", "numJewelry_Id", "numDiamond_Rec", "numGem_Id"},
                 "numIncl_Blem_Id", dataCols("I", 3, 2, 2));
        v[Enh] =
            spec("4Enhancements", {"numClient_Id", "numJewelry_Id", "numDiamond_Rec", "numGem_Id"},
                 "numEnhancement_Id", list("Enhancement"));
        v[Girdles] =
            spec("4Girdles", {"numClient_Id", "numJewelry_Id", "numDiamond_Rec", "numGem_Id"},
                 "numGirdle_Id", list("Girdle"));
        v[Metals] = spec("3Metals", {"numClient_Id", "numJewelry_Id"}, "numMetal_Id",
                         dataCols("M", 12, 8, 12));
        v[Precious] = spec("4Precious_Metals", {"numClient_Id", "numJewelry_Id", "numMetal_Id"}, "",
                           list("Metal"));
        v[Pearls] = spec("3Pearls", {"numClient_Id", "numJewelry_Id"}, "numPearl_Id",
                         dataCols("P", 15, 8, 15));
        v[PearlEnh] = spec("4Pearl_Enhancements", {"numClient_Id", "numJewelry_Id", "numPearl_Id"},
                           "numEnhancement_Id", list("Enhancement"));
        v[Watches] = spec("3Watches", {"numClient_Id", "numJewelry_Id"}, "numWatch_Id",
                          dataCols("W", 14, 5, 16));
        v[WatchComp] = spec("4Watch_Components", {"numClient_Id", "numJewelry_Id", "numWatch_Id"},
                            "numWatch_Component_Id", list("Component"));
        v[Instruments] = spec("3Instruments", {"numClient_Id", "numJewelry_Id"}, "numInstrument_Id",
                              list("Instrument"));
        return v;
    }();
    return all;
}

TableDef tableDef(const TableShape& s) {
    TableDef t(s.name);
    QStringList keyNames;
    for (const Col& k : s.keys) {
        t.appendField(FieldDef(k.name, k.type));
        keyNames << k.name;
    }
    if (!s.autoCol.isEmpty()) {
        FieldDef id(s.autoCol, FieldType::Long);
        id.autoIncrement = true;
        t.appendField(id);
        keyNames << s.autoCol;
    }
    for (const Col& c : s.data) {
        FieldDef f(c.name, c.type, c.type == FieldType::Text ? 50 : 0);
        f.allowZeroLength = true;
        t.appendField(f);
    }
    t.appendIndex(
        {QStringLiteral("PrimaryKey"), keyNames.join(QLatin1Char(';')), !s.autoCol.isEmpty()});
    return t;
}

// ---- The files ---------------------------------------------------------------------------

[[noreturn]] void die(sqlite3* db, const char* what) {
    std::fprintf(stderr, "%s: %s\n", what, db ? sqlite3_errmsg(db) : "");
    std::exit(1);
}

int rawCollate(void*, int n1, const void* p1, int n2, const void* p2) {
    // The bench's names are ASCII: case-insensitive byte order is the layer's order for them.
    const auto* a = static_cast<const unsigned char*>(p1);
    const auto* b = static_cast<const unsigned char*>(p2);
    for (int i = 0; i < std::min(n1, n2); ++i) {
        const int x = std::tolower(a[i]), y = std::tolower(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return n1 == n2 ? 0 : (n1 < n2 ? -1 : 1);
}

// The user's order of names (American English here), case ignored, as the layer sorts them.
int rawSortCollate(void*, int n1, const void* p1, int n2, const void* p2) {
    static const QCollator collator = [] {
        QCollator c(QLocale(QLocale::English, QLocale::UnitedStates));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        c.setNumericMode(false);
        c.setIgnorePunctuation(false);
        return c;
    }();
    return collator.compare(QString::fromUtf8(static_cast<const char*>(p1), n1),
                            QString::fromUtf8(static_cast<const char*>(p2), n2));
}

struct RawDb {
    sqlite3* db = nullptr;
    std::map<QString, sqlite3_stmt*> stmts;
    explicit RawDb(const QString& path) {
        // Without the engine's own locking, as the layer opens its connections.
        if (sqlite3_open_v2(path.toUtf8().constData(), &db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
            die(db, "open");
        sqlite3_create_collation(db, "QNOCASE", SQLITE_UTF8, nullptr, rawCollate);
        sqlite3_create_collation(db, "RAWSORT", SQLITE_UTF8, nullptr, rawSortCollate);
        exec("PRAGMA cache_size=-16384"); // the same page cache as the layer's
    }
    ~RawDb() {
        for (auto& [sql, st] : stmts)
            sqlite3_finalize(st);
        sqlite3_close(db);
    }
    sqlite3_stmt* prepare(const QString& sql) {
        auto& st = stmts[sql];
        if (!st && sqlite3_prepare_v3(db, sql.toUtf8().constData(), -1, SQLITE_PREPARE_PERSISTENT,
                                      &st, nullptr) != SQLITE_OK)
            die(db, "prepare");
        return st;
    }
    void exec(const char* sql) {
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            die(db, sql);
    }
};

QString quoted(const QString& n) { return QLatin1Char('"') + n + QLatin1Char('"'); }

struct World {
    QTemporaryDir dir{QDir(QStringLiteral("/dev/shm")).exists()
                          ? QStringLiteral("/dev/shm/quillon-bench-XXXXXX")
                          : QDir::tempPath() + QStringLiteral("/quillon-bench-XXXXXX")};
    QString itemsPath, clientsPath;
    Engine engine;
    Database items, clients;
    std::unique_ptr<RawDb> rawItems, rawClients;
    int loadClient = 7, loadItem = 0;
};

World& world();

// ---- Writing rows ------------------------------------------------------------------------

// Layer: the table family's way: each list opens its table, adds its rows and closes it.
int addRowLayer(Recordset& rs, const TableShape& s, const std::vector<QVariant>& keys, int number) {
    rs.addNew();
    const int id = s.autoCol.isEmpty() ? 0 : rs.getInt32(s.autoCol);
    for (size_t k = 0; k < keys.size(); ++k)
        rs.setValue(s.keys[k].name, keys[k]);
    for (size_t i = 0; i < s.data.size(); ++i)
        rs.setValue(s.data[i].name, i == 0 ? QVariant(number) : s.values[i]);
    rs.update();
    return id;
}

void saveListLayer(const Database& db, const TableShape& s, const std::vector<QVariant>& keys,
                   int n) {
    Recordset rs = db.openRecordset(s.name);
    for (int i = 0; i < n; ++i)
        addRowLayer(rs, s, keys, i);
}

// Raw: one prepared INSERT per table, values bound by position.
void bindRaw(sqlite3_stmt* st, int index, const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::Bool:
        sqlite3_bind_int(st, index,
                         v.typeId() == QMetaType::Bool ? (v.toBool() ? -1 : 0) : v.toInt());
        break;
    case QMetaType::Double:
        sqlite3_bind_double(st, index, v.toDouble());
        break;
    default: {
        const QByteArray s = v.toString().toUtf8();
        sqlite3_bind_text(st, index, s.constData(), int(s.size()), SQLITE_TRANSIENT);
    }
    }
}

// The INSERT of each table, prepared the first time it is used.
sqlite3_stmt* insertOf(RawDb& raw, const TableShape& s) {
    static std::map<const TableShape*, sqlite3_stmt*> inserts;
    sqlite3_stmt*& st = inserts[&s];
    if (!st) {
        QStringList names, marks;
        for (const Col& k : s.keys)
            names << quoted(k.name);
        for (const Col& c : s.data)
            names << quoted(c.name);
        for (qsizetype i = 0; i < names.size(); ++i)
            marks << QStringLiteral("?");
        st = raw.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                             .arg(quoted(s.name), names.join(QLatin1String(", ")),
                                  marks.join(QLatin1String(", "))));
    }
    return st;
}

int addRowRaw(RawDb& raw, const TableShape& s, const std::vector<QVariant>& keys, int number) {
    sqlite3_stmt* st = insertOf(raw, s);
    int b = 1;
    for (const QVariant& k : keys)
        bindRaw(st, b++, k);
    for (size_t i = 0; i < s.data.size(); ++i)
        bindRaw(st, b++, i == 0 ? QVariant(number) : s.values[i]);
    if (sqlite3_step(st) != SQLITE_DONE)
        die(raw.db, "insert");
    sqlite3_reset(st);
    return int(sqlite3_last_insert_rowid(raw.db));
}

void saveListRaw(RawDb& raw, const TableShape& s, const std::vector<QVariant>& keys, int n) {
    for (int i = 0; i < n; ++i)
        addRowRaw(raw, s, keys, i);
}

// ---- Reading rows ------------------------------------------------------------------------

// The places of a shape's columns in a recordset, found once per recordset as the data
// modules find theirs: the keys, the counter (when there is one), then the data columns.
std::vector<int> columnPlaces(const Recordset& rs, const TableShape& s) {
    std::vector<int> at;
    for (const Col& k : s.keys)
        at.push_back(rs.fieldIndex(k.name));
    if (!s.autoCol.isEmpty())
        at.push_back(rs.fieldIndex(s.autoCol));
    for (const Col& c : s.data)
        at.push_back(rs.fieldIndex(c.name));
    return at;
}

qint64 readRowLayer(const Recordset& rs, const TableShape& s, const std::vector<int>& at) {
    qint64 sink = 0;
    const size_t first = s.keys.size() + (s.autoCol.isEmpty() ? 0 : 1);
    for (size_t k = 0; k < first; ++k)
        sink += rs.getInt32(at[k]);
    for (size_t i = 0; i < s.data.size(); ++i) {
        const int c = at[first + i];
        switch (s.data[i].type) {
        case FieldType::Integer:
            sink += rs.getInt16(c);
            break;
        case FieldType::Single:
            sink += qint64(rs.getSingle(c));
            break;
        default:
            sink += rs.getText(c).size();
            break;
        }
    }
    return sink;
}

// The rows of one table under the given keys, walked with the row reader.
qint64 loadListLayer(const Database& db, const TableShape& s, const QString& criteria,
                     std::vector<int>* ids = nullptr) {
    qint64 sink = 0;
    Recordset rs =
        db.openRecordset(s.name, criteria, s.autoCol.isEmpty() ? s.keys.back().name : s.autoCol);
    const std::vector<int> at = columnPlaces(rs, s);
    for (; !rs.eof(); rs.moveNext()) {
        sink += readRowLayer(rs, s, at);
        if (ids)
            ids->push_back(rs.getInt32(at[s.keys.size()]));
    }
    return sink;
}

qint64 loadListRaw(RawDb& raw, const TableShape& s, const Where& where,
                   std::vector<int>* ids = nullptr) {
    // One SELECT per table and number of key columns (each list is always selected by the same
    // columns), prepared the first time it is used.
    static std::map<std::pair<const TableShape*, size_t>, sqlite3_stmt*> selects;
    sqlite3_stmt*& st = selects[{&s, where.size()}];
    if (!st) {
        QStringList terms;
        for (const auto& w : where)
            terms << quoted(w.first) + QStringLiteral(" = ?");
        st = raw.prepare(QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY %3")
                             .arg(quoted(s.name), terms.join(QLatin1String(" AND ")),
                                  quoted(s.autoCol.isEmpty() ? s.keys.back().name : s.autoCol)));
    }
    for (size_t k = 0; k < where.size(); ++k)
        bindRaw(st, int(k) + 1, where[k].second);
    qint64 sink = 0;
    const int first = int(s.keys.size()) + (s.autoCol.isEmpty() ? 0 : 1);
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int k = 0; k < first; ++k)
            sink += sqlite3_column_int(st, k);
        for (size_t i = 0; i < s.data.size(); ++i) {
            const int c = first + int(i);
            switch (s.data[i].type) {
            case FieldType::Integer:
                sink += qint16(sqlite3_column_int(st, c));
                break;
            case FieldType::Single:
                sink += qint64(float(sqlite3_column_double(st, c)));
                break;
            default:
                sink += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                          sqlite3_column_bytes(st, c))
                            .size();
                break;
            }
        }
        if (ids)
            ids->push_back(sqlite3_column_int(st, first - 1));
    }
    sqlite3_reset(st);
    return sink;
}

// ---- 1. and 2. Saving a whole item and loading it back ----------------------------------

// One side of the comparison: how a row is added, a list saved, a list loaded.
struct LayerSide {
    const Database& db;
    int row(const TableShape& s, const std::vector<QVariant>& keys, int number) {
        Recordset rs = db.openRecordset(s.name);
        return addRowLayer(rs, s, keys, number);
    }
    void list(const TableShape& s, const std::vector<QVariant>& keys, int n) {
        saveListLayer(db, s, keys, n);
    }
    // The criteria text is written as the data modules write theirs (data::KeyCriteria): the
    // columns and their values in decimal into one buffer, Booleans as -1 and 0.
    qint64 load(const TableShape& s, const Where& where, std::vector<int>* ids = nullptr) {
        std::string text;
        for (const auto& [name, v] : where) {
            if (!text.empty())
                text += " AND ";
            for (const QChar ch : name) // the column names are ASCII
                text += char(ch.unicode());
            text += " = ";
            char digits[24];
            const qint64 value = v.typeId() == QMetaType::Bool ? (v.toBool() ? -1 : 0) : v.toInt();
            text.append(digits, std::to_chars(std::begin(digits), std::end(digits), value).ptr);
        }
        return loadListLayer(db, s, QString::fromLatin1(text.data(), qsizetype(text.size())), ids);
    }
};

struct RawSide {
    RawDb& raw;
    int row(const TableShape& s, const std::vector<QVariant>& keys, int number) {
        return addRowRaw(raw, s, keys, number);
    }
    void list(const TableShape& s, const std::vector<QVariant>& keys, int n) {
        saveListRaw(raw, s, keys, n);
    }
    qint64 load(const TableShape& s, const Where& where, std::vector<int>* ids = nullptr) {
        return loadListRaw(raw, s, where, ids);
    }
};

// The whole item: 10 stone lines with 20 marks, 11 treatments and 9 girdles each; 3 metals
// with 9 precious metals; 2 pearls with 3 enhancements; a watch with 39 components; 20
// instruments. Gives the new item's id.
template <class Side> int saveItem(Side& side, int client) {
    const auto& S = specs();
    const int j = side.row(S[Jewelry], {client}, 0);
    for (int g = 0; g < 10; ++g) {
        const bool diamond = g < 5;
        const std::vector<QVariant> keys{client, j, diamond,
                                         side.row(S[Gems], {client, j, diamond}, g)};
        side.list(S[Incl], keys, 20);
        side.list(S[Enh], keys, 11);
        side.list(S[Girdles], keys, 9);
    }
    for (int m = 0; m < 3; ++m)
        side.list(S[Precious], {client, j, side.row(S[Metals], {client, j}, m)}, 9);
    for (int p = 0; p < 2; ++p)
        side.list(S[PearlEnh], {client, j, side.row(S[Pearls], {client, j}, p)}, 3);
    side.list(S[WatchComp], {client, j, side.row(S[Watches], {client, j}, 0)}, 39);
    side.list(S[Instruments], {client, j}, 20);
    return j;
}

void BM_SaveItem_Layer(benchmark::State& state) {
    World& w = world();
    for (auto _ : state) {
        LayerSide side{w.items};
        w.engine.beginTrans();
        const int id = saveItem(side, 900);
        w.engine.commitTrans();
        benchmark::DoNotOptimize(id);
    }
}
BENCHMARK(BM_SaveItem_Layer)->Unit(benchmark::kMicrosecond);

void BM_SaveItem_Raw(benchmark::State& state) {
    World& w = world();
    for (auto _ : state) {
        RawSide side{*w.rawItems};
        w.rawItems->exec("BEGIN");
        const int id = saveItem(side, 901);
        w.rawItems->exec("COMMIT");
        benchmark::DoNotOptimize(id);
    }
}
BENCHMARK(BM_SaveItem_Raw)->Unit(benchmark::kMicrosecond);

// The item back, list by list, each row read column by column.
template <class Side> qint64 loadItem(Side& side, int client, int item) {
    const auto& S = specs();
    const Where key{{QStringLiteral("numClient_ID"), client},
                    {QStringLiteral("numJewelry_ID"), item}};
    auto with = [&](const Where& base, const char* name, const QVariant& v) {
        Where w = base;
        w.emplace_back(QString::fromLatin1(name), v);
        return w;
    };
    qint64 sink = side.load(S[Jewelry], key);
    for (const bool diamond : {true, false}) {
        std::vector<int> gems;
        const Where gemKey = with(key, "numDiamond_Rec", diamond);
        sink += side.load(S[Gems], gemKey, &gems);
        for (int g : gems) {
            const Where sub = with(gemKey, "numGem_Id", g);
            sink += side.load(S[Incl], sub) + side.load(S[Enh], sub) + side.load(S[Girdles], sub);
        }
    }
    std::vector<int> metals, pearls, watches;
    sink += side.load(S[Metals], key, &metals);
    for (int m : metals)
        sink += side.load(S[Precious], with(key, "numMetal_Id", m));
    sink += side.load(S[Pearls], key, &pearls);
    for (int p : pearls)
        sink += side.load(S[PearlEnh], with(key, "numPearl_Id", p));
    sink += side.load(S[Watches], key, &watches);
    for (int wt : watches)
        sink += side.load(S[WatchComp], with(key, "numWatch_Id", wt));
    return sink + side.load(S[Instruments], key);
}

void BM_LoadItem_Layer(benchmark::State& state) {
    World& w = world();
    LayerSide side{w.items};
    for (auto _ : state)
        benchmark::DoNotOptimize(loadItem(side, w.loadClient, w.loadItem));
}
BENCHMARK(BM_LoadItem_Layer)->Unit(benchmark::kMicrosecond);

void BM_LoadItem_Raw(benchmark::State& state) {
    World& w = world();
    RawSide side{*w.rawItems};
    for (auto _ : state)
        benchmark::DoNotOptimize(loadItem(side, w.loadClient, w.loadItem));
}
BENCHMARK(BM_LoadItem_Raw)->Unit(benchmark::kMicrosecond);

// ---- 3. Client-name prefix search --------------------------------------------------------

// What the client list shows of each row.
const char* const kListColumns[] = {"txtFirst", "txtMI",    "txtLast", "txtStreet",
                                    "txtCity",  "txtState", "txtZip",  "txtTelephone"};

// The clients whose last name begins with `prefix`, read as the list reads them: through the
// layer's literal prefix criteria, sorted by name in the user's order.
qint64 listClientsThroughLayer(const char16_t* prefix, qint64* rowCount = nullptr,
                               std::vector<int32_t>* order = nullptr) {
    World& w = world();
    qint64 sink = 0;
    Recordset rs = w.clients.openRecordset(u"1Clients", literalPrefixCriteria(u"txtLast", prefix),
                                           u"txtLast, txtFirst");
    for (; !rs.eof(); rs.moveNext()) {
        sink += rs.getInt32("numClient_Id");
        if (order)
            order->push_back(rs.getInt32("numClient_Id"));
        for (const char* c : kListColumns)
            sink += rs.getText(c).size();
    }
    if (rowCount)
        *rowCount = rs.recordCount();
    return sink;
}

void ListClientsThroughLayer(benchmark::State& state, const char16_t* prefix) {
    qint64 rows = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(listClientsThroughLayer(prefix, &rows));
    state.counters["rows"] = double(rows);
}

// The same rows by a plain prepared statement over the index range [from, to), in the
// index's order or, `inUsersOrder`, sorted by the user's language as the layer sorts them.
qint64 listClientsRaw(const char* from, const char* to, bool inUsersOrder,
                      qint64* rowCount = nullptr, std::vector<int32_t>* order = nullptr);

void ListClientsRaw(benchmark::State& state, const char* from, const char* to, bool inUsersOrder) {
    qint64 rows = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(listClientsRaw(from, to, inUsersOrder, &rows));
    state.counters["rows"] = double(rows);
}

qint64 listClientsRaw(const char* from, const char* to, bool inUsersOrder, qint64* rowCount,
                      std::vector<int32_t>* order) {
    World& w = world();
    sqlite3_stmt* st = w.rawClients->prepare(
        QStringLiteral(
            "SELECT numClient_Id, txtFirst, txtMI, txtLast, txtStreet, txtCity, txtState, "
            "txtZip, txtTelephone FROM \"1Clients\" WHERE txtLast >= ?1 AND txtLast < ?2 ") +
        (inUsersOrder ? QStringLiteral("ORDER BY txtLast COLLATE RAWSORT, txtFirst COLLATE RAWSORT")
                      : QStringLiteral("ORDER BY txtLast, txtFirst")));
    qint64 sink = 0, rows = 0;
    sqlite3_bind_text(st, 1, from, -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 2, to, -1, SQLITE_STATIC);
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++rows;
        sink += sqlite3_column_int(st, 0);
        if (order)
            order->push_back(sqlite3_column_int(st, 0));
        for (int c = 1; c <= 8; ++c)
            sink += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                      sqlite3_column_bytes(st, c))
                        .size();
    }
    sqlite3_reset(st);
    if (rowCount)
        *rowCount = rows;
    return sink;
}

void BM_ClientSearch_Layer(benchmark::State& state) { ListClientsThroughLayer(state, u"smi"); }
BENCHMARK(BM_ClientSearch_Layer)->Unit(benchmark::kMicrosecond);

void BM_ClientSearch_Raw(benchmark::State& state) { ListClientsRaw(state, "smi", "smj", false); }
BENCHMARK(BM_ClientSearch_Raw)->Unit(benchmark::kMicrosecond);

// ---- 4. A name list in the user's order ---------------------------------------------------

// The clients whose names begin with "B", about 5,000, among them a few with an accented
// letter ("Bäcker"): both sides sort them by the user's language (here American English).
void BM_ClientSort_Layer(benchmark::State& state) { ListClientsThroughLayer(state, u"b"); }
BENCHMARK(BM_ClientSort_Layer)->Unit(benchmark::kMicrosecond);

void BM_ClientSort_Raw(benchmark::State& state) { ListClientsRaw(state, "b", "c", true); }
BENCHMARK(BM_ClientSort_Raw)->Unit(benchmark::kMicrosecond);

// ---- The data ------------------------------------------------------------------------

// Made at its first use, and dropped at the end of the run with its folder and every file in it.
World* theWorld = nullptr;

World& world() {
    if (theWorld)
        return *theWorld;
    theWorld = [] {
        auto* w = new World;
        w->itemsPath = w->dir.filePath(QStringLiteral("DUDIVERU.MDB"));
        w->clientsPath = w->dir.filePath(QStringLiteral("clients.mdb"));
        w->items = w->engine.createDatabase(w->itemsPath);
        for (const TableShape& s : specs())
            w->items.createTable(tableDef(s));
        // Earlier appraisals, so that the tables are not empty.
        w->engine.beginTrans();
        for (int c = 1; c <= 150; ++c) {
            LayerSide side{w->items};
            const int id = saveItem(side, c);
            if (c == w->loadClient)
                w->loadItem = id;
        }
        w->engine.commitTrans();

        w->clients = w->engine.createDatabase(w->clientsPath);
        TableDef t(QStringLiteral("1Clients"));
        FieldDef id(QStringLiteral("numClient_Id"), FieldType::Long);
        id.autoIncrement = true;
        t.appendField(id);
        for (const char* n : {"txtFirst", "txtMI", "txtLast", "txtStreet", "txtCity", "txtState",
                              "txtZip", "txtTelephone", "txtPicture", "txtComments"})
            t.appendField(FieldDef(QString::fromLatin1(n), FieldType::Text, 100));
        t.appendField(FieldDef(QStringLiteral("numPicture"), FieldType::Integer));
        t.appendIndex({QStringLiteral("PrimaryKey"), QStringLiteral("numClient_Id"), true});
        t.appendIndex({QStringLiteral("Name"), QStringLiteral("txtLast;txtFirst"), false});
        w->clients.createTable(t);
        static const char* const lasts[] = {
            "Smith",    "Johnson",   "Williams",   "Brown",     "Jones",    "Garcia",   "Miller",
            "Davis",    "Rodriguez", "Martinez",   "Hernandez", "Lopez",    "Gonzalez", "Wilson",
            "Anderson", "Thomas",    "Taylor",     "Moore",     "Jackson",  "Martin",   "Lee",
            "Perez",    "Thompson",  "White",      "Harris",    "Sanchez",  "Clark",    "Ramirez",
            "Lewis",    "Robinson",  "Walker",     "Young",     "Allen",    "King",     "Wright",
            "Scott",    "Torres",    "Nguyen",     "Hill",      "Flores",   "Green",    "Adams",
            "Nelson",   "Baker",     "Hall",       "Rivera",    "Campbell", "Mitchell", "Carter",
            "Roberts",  "Gomez",     "Phillips",   "Evans",     "Turner",   "Diaz",     "Parker",
            "Cruz",     "Edwards",   "Collins",    "Reyes",     "Stewart",  "Morris",   "Morales",
            "Murphy",   "Cook",      "Rogers",     "Gutierrez", "Ortiz",    "Morgan",   "Cooper",
            "Peterson", "Bailey",    "Reed",       "Kelly",     "Howard",   "Ramos",    "Kim",
            "Cox",      "Ward",      "Richardson", "Watson",    "Brooks",   "Chavez",   "Wood",
            "James",    "Bennett",   "Gray",       "Mendoza",   "Ruiz",     "Hughes",   "Price",
            "Alvarez",  "Castillo",  "Sanders",    "Patel",     "Myers",    "Long",     "Ross",
            "Foster",   "Smiley"};
        w->engine.beginTrans();
        Recordset rs = w->clients.openRecordset(u"1Clients");
        const int nLasts = int(std::size(lasts));
        for (int i = 0; i < 100000; ++i) {
            rs.addNew();
            const QString last = QString::fromLatin1(lasts[(qint64(i) * 7919) % nLasts]);
            rs.setValue("txtLast", (i % 3) ? last : last.toLower());
            rs.setValue("txtFirst", QStringLiteral("First%1").arg((qint64(i) * 104729) % 5000));
            rs.setValue("txtMI", QStringLiteral("Q"));
            rs.setValue("txtStreet", QStringLiteral("%1 Main Street").arg(i));
            rs.setValue("txtCity", QStringLiteral("Springfield"));
            rs.setValue("txtState", QStringLiteral("IL"));
            rs.setValue("txtZip", QStringLiteral("627%1").arg(i % 100, 2, 10, QLatin1Char('0')));
            rs.setValue("txtTelephone", QStringLiteral("555-%1").arg(i, 6, 10, QLatin1Char('0')));
            rs.setValue("numPicture", 0);
            rs.update();
        }
        // A few names with an accented letter among the "B" names.
        for (int i = 0; i < 20; ++i) {
            rs.addNew();
            rs.setValue("txtLast", QString::fromUtf8("B\xc3\xa4"
                                                     "cker"));
            rs.setValue("txtFirst", QStringLiteral("First%1").arg(i));
            rs.setValue("txtMI", QStringLiteral("Q"));
            rs.setValue("numPicture", 0);
            rs.update();
        }
        rs.close();
        w->engine.commitTrans();
        w->rawItems = std::make_unique<RawDb>(w->itemsPath);
        w->rawClients = std::make_unique<RawDb>(w->clientsPath);
        return w;
    }();
    return *theWorld;
}

} // namespace

// Both sides do the same work: the same rows saved (counted per table), the same sums read,
// the same clients listed in the same order.
bool sameWork() {
    World& w = world();
    LayerSide layerSide{w.items};
    RawSide rawSide{*w.rawItems};
    w.engine.beginTrans();
    saveItem(layerSide, 902);
    w.engine.commitTrans();
    w.rawItems->exec("BEGIN");
    saveItem(rawSide, 903);
    w.rawItems->exec("COMMIT");
    for (const TableShape& s : specs()) {
        sqlite3_stmt* count = w.rawItems->prepare(
            QStringLiteral("SELECT count(*) FROM %1 WHERE numClient_Id = ?").arg(quoted(s.name)));
        int rows[2] = {};
        for (int side = 0; side < 2; ++side) {
            sqlite3_bind_int(count, 1, 902 + side);
            if (sqlite3_step(count) == SQLITE_ROW)
                rows[side] = sqlite3_column_int(count, 0);
            sqlite3_reset(count);
        }
        if (rows[0] != rows[1] || rows[0] == 0) {
            std::fprintf(stderr, "%s: the layer saved %d rows, the plain side %d\n",
                         qPrintable(s.name), rows[0], rows[1]);
            return false;
        }
    }
    if (loadItem(layerSide, w.loadClient, w.loadItem) !=
        loadItem(rawSide, w.loadClient, w.loadItem)) {
        std::fprintf(stderr, "the sides loaded different items\n");
        return false;
    }
    for (const auto& [prefix, from, to, sorted] :
         {std::tuple{u"smi", "smi", "smj", false}, std::tuple{u"b", "b", "c", true}}) {
        qint64 layerRows = 0, rawRows = 0;
        std::vector<int32_t> layerOrder, rawOrder; // the clients in the order listed
        if (listClientsThroughLayer(prefix, &layerRows, &layerOrder) !=
                listClientsRaw(from, to, sorted, &rawRows, &rawOrder) ||
            layerRows != rawRows || layerRows == 0 || layerOrder != rawOrder) {
            std::fprintf(stderr, "the sides listed different clients for \"%s\"\n", from);
            return false;
        }
    }
    return true;
}

int main(int argc, char** argv) {
    if (!InitializePairs(&argc, &argv))
        return 1;
    setSortLocaleSource(
        []() -> QLocale { return QLocale(QLocale::English, QLocale::UnitedStates); });
    // The folder of the databases (some 200 MB in /dev/shm, which is memory) goes with the
    // world, also when the sides do not do the same work.
    const struct DropWorld {
        ~DropWorld() {
            delete theWorld;
            theWorld = nullptr;
        }
    } dropWorld;
    if (!sameWork())
        return 1;
    PairRatioReporter reporter("database layer / plain statements",
                               {{"SaveItem", 1.3}, {"LoadItem", 1.4}, {"ClientSearch", 2.0}});
    RunPairs(reporter);
    return 0;
}
