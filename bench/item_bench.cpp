// The whole-item save and load of the data layer (SaveNewJewelryItem, LoadJewelryItem)
// against the same rows written and read with plain sqlite3 prepared statements, in the same
// run. The large item: 10 stone lines, each with 20 inclusion marks, 11 treatments and 9
// girdles; 3 metals with 9 precious metals each; 2 pearls with 3 enhancements each; 1 watch
// with 39 component rows; 20 instruments. The ratios are printed at the end.
//
// The files live in /dev/shm when it exists, so that the disk's flush time (the same for
// both sides) does not hide what the layer itself costs.
#include "PairRatios.h"
#include "core/records.h"
#include "data/AppraisalSchema.h"
#include "data/Clients.h"
#include "data/Jewelry.h"
#include "data/TableFamily.h"
#include "data/modDB.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace schema = data::schema;

namespace {

// Both sides loop over these counts, so changing one resizes the layer's item and the plain side's
// inserts together. With the present numbers the stone lines alone bring 10 × (20 + 11 + 9) = 400
// child rows.
constexpr int kLines = 10, kMarks = 20, kMetals = 3, kPearls = 2;

// The directory is made on the first call and removed at exit. Both database objects call this
// function while they are being constructed, so the directory is finished before them and
// destroyed after them.
QTemporaryDir& folder() {
    static QTemporaryDir dir{QDir(QStringLiteral("/dev/shm")).exists()
                                 ? QStringLiteral("/dev/shm/quillon-item-bench-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/quillon-item-bench-XXXXXX")};
    return dir;
}

QString sampleText(int n) { return QStringLiteral("Value number %1 of the item").arg(n); }

// Marks the first `used` entries as chosen and leaves the rest as the last reset left them. `used`
// must not exceed N, since the loop does not check it.
template <size_t N> void chooseAll(std::array<Flag_Rec, N>& list, int used) {
    for (int i = 0; i < used; ++i)
        list[size_t(i)] = {kTrue, sampleText(i)};
}

// ---- The layer ------------------------------------------------------------------------------

// The large item in the current records.
void fillLargeItem() {
    // The records are globals shared with the load, which overwrites them. Everything is therefore
    // built anew from a reset, whatever was there before.
    ResetJewelryRecord();
    CurrentJewelry.txtDesc = sampleText(1);
    CurrentJewelry.txtCertNo = sampleText(2);
    CurrentJewelry.numGrand_Total_Value = 1234.5f;
    chooseAll(CurrentJewelry.Instruments, kInstrumentCount);
    // Lines are numbered from 1, so the vector has one slot more than there are lines, and slot 0
    // stays a default record. The metals, pearls and the watch below follow the same scheme.
    Diamonds.assign(kLines + 1, Gem_Rec{});
    for (int i = 1; i <= kLines; ++i) {
        // CurrentGem is the one working record for every line. Without the reset, a line would
        // start with what the previous line left in it.
        ResetGemRecord();
        CurrentGem.txtStone = sampleText(i);
        CurrentGem.txtDesc = sampleText(i + 1);
        CurrentGem.numStone_Weight = 0.5f * float(i);
        chooseAll(CurrentGem.Enhancements, kGemEnhancementCount);
        chooseAll(CurrentGem.Girdles, kGirdleCount);
        // m % 16 keeps the first field within 0 to 15, so with 20 marks the last four repeat 0 to
        // 3. The plain save passes the same i % 16 for its marks.
        for (int m = 0; m < kMarks; ++m)
            CurrentGem.Inclusions[size_t(m)] = {int16_t(m % 16),  QStringLiteral("[%1]").arg(m + 1),
                                                sampleText(m),    0,
                                                int16_t(100 + m), int16_t(200 + m)};
        Diamonds[size_t(i)] = CurrentGem;
    }
    // The count is the highest used index, not the vector's size: 10 here, while Diamonds holds 11
    // elements.
    DiamondCount = kLines;
    Metals.assign(kMetals + 1, Metal_Rec{});
    for (int i = 1; i <= kMetals; ++i) {
        ResetMetalRecord();
        CurrentMetal.txtStyle = sampleText(i);
        chooseAll(CurrentMetal.PreciousMetals, kPreciousMetalCount);
        Metals[size_t(i)] = CurrentMetal;
    }
    MetalCount = kMetals;
    Pearls.assign(kPearls + 1, Pearl_Rec{});
    for (int i = 1; i <= kPearls; ++i) {
        ResetPearlRecord();
        CurrentPearl.txtDesc = sampleText(i);
        chooseAll(CurrentPearl.Enhancements, kPearlEnhancementCount);
        Pearls[size_t(i)] = CurrentPearl;
    }
    PearlCount = kPearls;
    ResetWatchRecord();
    CurrentWatch.txtBrand = sampleText(7);
    chooseAll(CurrentWatch.Displays, kWatchDisplayCount);
    chooseAll(CurrentWatch.NumericSystems, kWatchNumericSystemCount);
    chooseAll(CurrentWatch.Bands, kWatchBandCount);
    chooseAll(CurrentWatch.Features, kWatchFeatureCount);
    chooseAll(CurrentWatch.DiamondLocations, kWatchDiamondLocationCount);
    chooseAll(CurrentWatch.GemstoneLocations, kWatchGemstoneLocationCount);
    Watches.assign(2, Watch_Rec{});
    Watches[1] = CurrentWatch;
    WatchCount = 1;
}

// Builds the layer's file and stores one item in it. The order matters: the database must be open
// before the client is added, and the client comes before the item, whose rows carry the client's
// id.
struct LayerDatabase {
    int32_t storedItem = 0;
    LayerDatabase() {
        const QString path = folder().filePath(QStringLiteral("layer.mdb"));
        data::CreateAppraisalDatabase(path, schema::kAppraisalVersion);
        DatabaseSelector = 0;
        AppraisalDatabase = platform::dao::DBEngine().openDatabase(path);
        CurrentClient = Client_Rec{};
        CurrentClient.numClient_Id = -1;
        CurrentClient.txtLast = sampleText(0);
        AddClientRecord();
        fillLargeItem();
        SaveNewJewelryItem();
        // The save leaves the new item's id in CurrentJewelry. It is kept here because later saves
        // and loads overwrite that global, while the load benchmark and the checks in main need
        // this first item.
        storedItem = CurrentJewelry.numJewelry_Id;
    }
};

// Built on the first call, which may come from main, from a benchmark or from the constructor of
// RawDatabase, which reads this file. Later calls return the same object.
LayerDatabase& layer() {
    static LayerDatabase db;
    return db;
}

void BM_SaveItem_Layer(benchmark::State& state) {
    // Called before the loop so that creating the file and storing the first item are never part
    // of the measured time.
    layer();
    fillLargeItem();
    for (auto _ : state) {
        // The previous save left its id in the record. Putting -1 back makes each pass start from
        // the same state as the first, and the file grows by one item per pass.
        CurrentJewelry.numJewelry_Id = -1;
        SaveNewJewelryItem();
    }
}
BENCHMARK(BM_SaveItem_Layer)->Unit(benchmark::kMicrosecond);

void BM_LoadItem_Layer(benchmark::State& state) {
    const int32_t id = layer().storedItem;
    for (auto _ : state) {
        CurrentJewelry.numJewelry_Id = id;
        if (!LoadJewelryItem())
            state.SkipWithError("item not found");
        // Reads the last mark of the last line, so the compiler has to treat the loaded records as
        // used.
        benchmark::DoNotOptimize(Diamonds[kLines].Inclusions[kMarks - 1].txtIncl_Blem);
    }
    // Checked once after the loop, because the counts are globals that still describe the last
    // item loaded.
    if (DiamondCount != kLines || MetalCount != kMetals || WatchCount != 1)
        state.SkipWithError("the item did not load whole");
}
BENCHMARK(BM_LoadItem_Layer)->Unit(benchmark::kMicrosecond);

// ---- Plain prepared statements ----------------------------------------------------------------

[[noreturn]] void die(sqlite3* db, const char* what) {
    // The message is taken from the connection at once, since a later call on it would replace the
    // text. When the databases are built from main, the exception ends up in its catch block.
    throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

// Compares two texts without regard to case, by bytes and within the given lengths, as SQLite does
// not promise a terminating zero. "RING" equals "ring", and "Ring" sorts before "Rings" because
// the shorter one wins when the common part is equal. The bytes are unsigned because tolower must
// not be given a negative char.
int rawCollate(void*, int n1, const void* p1, int n2, const void* p2) {
    const auto* a = static_cast<const unsigned char*>(p1);
    const auto* b = static_cast<const unsigned char*>(p2);
    for (int i = 0; i < std::min(n1, n2); ++i) {
        const int x = std::tolower(a[i]), y = std::tolower(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return n1 == n2 ? 0 : (n1 < n2 ? -1 : 1);
}

// Double quotes make the name an SQL identifier, so a keyword or a name with a space still parses.
// The name itself must not contain a double quote.
QString quoted(std::string_view name) {
    return QLatin1Char('"') + data::NameText(name) + QLatin1Char('"');
}

// One table: an insert of every column of the current schema but the counter and the pictures (keys
// first, as the layer writes them), and a select of the rows below a parent in the table's order.
// One stored value of a column, as sqlite3 gives it.
struct StoredValue {
    int type = SQLITE_NULL;
    sqlite3_int64 integer = 0;
    double real = 0;
    QByteArray text;
    // Compares the type as well as the value, so integer 1 differs from real 1.0. The members that
    // do not belong to the type keep their defaults and cannot cause a difference.
    bool operator==(const StoredValue&) const = default;
};
using StoredRow = std::vector<StoredValue>;

// The keys, which differ between the two files: the item's, its client's and its parents' ids.
bool isKeyColumn(std::string_view name) {
    // Matches by the ending, in either case: numJewelry_ID and Incl_Blem_Id are keys.
    // numDiamond_Rec is not, so its value is copied from the layer's row and compared like other
    // data.
    return name.size() > 3 && QLatin1String(name.substr(name.size() - 3))
                                      .compare(QLatin1String("_id"), Qt::CaseInsensitive) == 0;
}

// `table` and `columns` point into the schema's own list, and `insert` is finalized by the
// RawDatabase that prepared it, so this struct frees nothing.
struct RawTable {
    const schema::Table* table = nullptr;
    sqlite3_stmt* insert = nullptr;
    std::vector<const schema::Column*> columns; // bound in this order
    // The rows the layer stored for its item, in the order it added them: the plain side adds
    // the same values, row for row (its own keys).
    std::vector<StoredRow> layerRows;
    // Index of the layer row that the next add() copies. save() sets it to 0, so every saved item
    // starts from the first row again.
    size_t next = 0;
};

// The rows of `table` that belong to `item` in `db`, the given columns but the keys, in the
// order the rows were added.
std::vector<StoredRow> storedRows(sqlite3* db, const schema::Table& table,
                                  const std::vector<const schema::Column*>& columns, int32_t item) {
    QStringList names;
    for (const schema::Column* c : columns)
        names << QLatin1Char('"') + data::NameText(c->name) + QLatin1Char('"');
    std::vector<StoredRow> rows;
    // A select without columns would not be valid SQL.
    if (names.isEmpty())
        return rows;
    // numJewelry_Id stays unquoted on purpose of the check below: SQLite can take an unknown name
    // in double quotes for a string, and the statement would then prepare even for a table without
    // that column.
    const QByteArray sql =
        QStringLiteral("SELECT %1 FROM \"%2\" WHERE numJewelry_Id = ? ORDER BY rowid")
            .arg(names.join(QLatin1Char(',')), data::NameText(table.name))
            .toUtf8();
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr) != SQLITE_OK)
        return rows; // a table without items' rows
    sqlite3_bind_int(s, 1, item);
    while (sqlite3_step(s) == SQLITE_ROW) {
        StoredRow& row = rows.emplace_back();
        for (int c = 0; c < int(columns.size()); ++c) {
            // A value is added before the key test, so a key leaves a NULL in its place. Index c
            // therefore means the same column in the row and in `columns`, and keys compare as
            // equal.
            StoredValue& v = row.emplace_back();
            if (isKeyColumn(columns[size_t(c)]->name))
                continue;
            v.type = sqlite3_column_type(s, c);
            if (v.type == SQLITE_INTEGER)
                v.integer = sqlite3_column_int64(s, c);
            else if (v.type == SQLITE_FLOAT)
                v.real = sqlite3_column_double(s, c);
            else if (v.type != SQLITE_NULL)
                v.text = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(s, c)),
                                    sqlite3_column_bytes(s, c));
        }
    }
    sqlite3_finalize(s);
    return rows;
}

// Owns the connection and, through `statements`, every statement made by prepare(). That includes
// the selects of each RawLoader, which stay alive until this object is destroyed.
struct RawDatabase {
    sqlite3* db = nullptr;
    std::map<std::string, RawTable> tables;
    std::vector<sqlite3_stmt*> statements;
    // No client row is added on this side. The number only fills the client key of the item's rows
    // and is bound again when they are read.
    int32_t client = 1;
    int32_t storedItem = 0;

    RawDatabase() {
        const QString path = folder().filePath(QStringLiteral("raw.mdb"));
        // The file has to exist first, since the open flags below do not include the one that
        // creates it.
        data::CreateAppraisalDatabase(path, schema::kAppraisalVersion);
        // Without the engine's own locking, as the layer opens its connections.
        if (sqlite3_open_v2(path.toUtf8().constData(), &db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
            die(db, "open");
        // Registered before any statement is prepared, because SQLite refuses to prepare a
        // statement that needs a collation it does not know.
        sqlite3_create_collation(db, "QNOCASE", SQLITE_UTF8, nullptr, rawCollate);
        for (const schema::Table& t : schema::AppraisalTables()) {
            RawTable& r = tables[std::string(t.name)];
            r.table = &t;
            QStringList names, marks;
            for (const schema::Column& c : t.columns) {
                // Leaving out the counter lets SQLite assign it, and add() then returns the new
                // number. `columns`, the names and the question marks grow together, so parameter
                // i + 1 belongs to columns[i].
                if (!c.inVersion(schema::kAppraisalVersion) || c.autoNumber ||
                    c.type == schema::Type::Binary)
                    continue;
                r.columns.push_back(&c);
                names << quoted(c.name);
                marks << QStringLiteral("?");
            }
            r.insert = prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(quoted(t.name), names.join(QLatin1Char(',')),
                                        marks.join(QLatin1Char(','))));
        }
        // The values the layer stored for its large item.
        sqlite3* layerDb = nullptr;
        const QByteArray layerPath = folder().filePath(QStringLiteral("layer.mdb")).toUtf8();
        // This call must come before the open: it creates the layer's file and stores the item if
        // nothing has done so yet.
        const int32_t layerItem = layer().storedItem;
        if (sqlite3_open_v2(layerPath.constData(), &layerDb, SQLITE_OPEN_READONLY, nullptr) !=
            SQLITE_OK)
            die(layerDb, "open the layer's file");
        for (auto& [name, r] : tables)
            r.layerRows = storedRows(layerDb, *r.table, r.columns, layerItem);
        sqlite3_close(layerDb);
        // Comes last because save() needs the prepared inserts and the layer's rows. The benchmark
        // adds more items later, but the loads and the checks keep using this one.
        storedItem = save();
    }
    ~RawDatabase() {
        // The statements go first, since sqlite3_close refuses to close a connection that still
        // has some.
        for (sqlite3_stmt* s : statements)
            sqlite3_finalize(s);
        sqlite3_close(db);
    }
    // The persistent flag tells SQLite that the statement will be kept and used many times. The
    // caller gets a borrowed pointer and must not finalize it.
    sqlite3_stmt* prepare(const QString& sql) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v3(db, sql.toUtf8().constData(), -1, SQLITE_PREPARE_PERSISTENT, &s,
                               nullptr) != SQLITE_OK)
            die(db, "prepare");
        statements.push_back(s);
        return s;
    }
    void exec(const char* sql) {
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            die(db, sql);
    }

    // Adds one row: the keys among the leading columns (the keys, then the row's own number,
    // as every table lists them) from `leading`, every other column the value the layer stored
    // in the same row of its item.
    int32_t add(std::string_view table, std::initializer_list<int> leading) {
        RawTable& r = tables.at(std::string(table));
        if (r.layerRows.empty())
            throw std::runtime_error(std::string(table) + ": the layer stored no row to match");
        // Each table has its own position, so only the order within a table has to match the
        // layer's. For the girdles, nine per line, the tenth call copies the first girdle of the
        // second line. The remainder starts over when there are more calls than rows.
        const StoredRow& stored = r.layerRows[r.next++ % r.layerRows.size()];
        sqlite3_stmt* s = r.insert;
        auto value = leading.begin();
        for (size_t i = 0; i < r.columns.size(); ++i) {
            const int at = int(i) + 1;
            const bool key = isKeyColumn(r.columns[i]->name);
            // `leading` is matched by position, so a value is used up even when its column is not
            // a key. For a stone line {c, item, -1} the -1 stands at numDiamond_Rec, is dropped,
            // and the layer's value is bound instead. A key beyond the end of `leading` gets NULL,
            // as storedRows keeps no value for keys.
            if (value != leading.end()) {
                const int given = *value++;
                if (key) {
                    sqlite3_bind_int(s, at, given);
                    continue;
                }
            }
            const StoredValue& v = stored[i];
            switch (v.type) {
            case SQLITE_INTEGER:
                sqlite3_bind_int64(s, at, v.integer);
                break;
            case SQLITE_FLOAT:
                sqlite3_bind_double(s, at, v.real);
                break;
            case SQLITE_NULL:
                sqlite3_bind_null(s, at);
                break;
            default:
                // SQLITE_STATIC makes SQLite use the bytes in place without a copy. That holds
                // because layerRows is filled once in the constructor and not changed afterwards.
                sqlite3_bind_text(s, at, v.text.constData(), int(v.text.size()), SQLITE_STATIC);
                break;
            }
        }
        if (sqlite3_step(s) != SQLITE_DONE)
            die(db, "insert");
        // Makes the insert ready for the next row. Old bindings survive a reset, but every
        // parameter is bound anew on each call, so none carries over.
        sqlite3_reset(s);
        return int32_t(sqlite3_last_insert_rowid(db));
    }

    [[gnu::noinline]] int32_t save() {
        namespace n = schema::names;
        const int c = client;
        // Without this, a second save would go on from where the first one stopped.
        for (auto& [name, r] : tables)
            r.next = 0;
        // All inserts share one transaction; otherwise SQLite would commit each by itself. One
        // item makes 509 of them: 1 item, 20 instruments, 410 for the stone lines, 8 for the
        // pearls, 30 for the metals and 40 for the watch.
        exec("BEGIN");
        const int32_t item = add(n::Jewelry, {c});
        for (int i = 0; i < kInstrumentCount; ++i)
            add(n::Instruments, {c, item, i});
        for (int line = 0; line < kLines; ++line) {
            // The id of the new row is the parent key of the three loops below, so a line must be
            // inserted before its treatments, marks and girdles.
            const int32_t gem = add(n::GemStones, {c, item, -1});
            for (int i = 0; i < kGemEnhancementCount; ++i)
                add(n::Enhancements, {c, item, -1, gem, i});
            for (int i = 0; i < kMarks; ++i)
                add(n::InclBlems, {c, item, -1, gem, -1, i % 16});
            for (int i = 0; i < kGirdleCount; ++i)
                add(n::Girdles, {c, item, -1, gem, i});
        }
        for (int m = 0; m < kPearls; ++m) {
            const int32_t pearl = add(n::Pearls, {c, item});
            for (int i = 0; i < kPearlEnhancementCount; ++i)
                add(n::PearlEnhancements, {c, item, pearl, i});
        }
        for (int m = 0; m < kMetals; ++m) {
            const int32_t metal = add(n::Metals, {c, item});
            for (int i = 0; i < kPreciousMetalCount; ++i)
                add(n::PreciousMetals, {c, item, metal, i});
        }
        const int32_t watch = add(n::Watches, {c, item});
        // The order fixes the type number: type 1 takes groups[0], the displays, and type 6 takes
        // groups[5], the gemstone locations. It has to follow the order in which the layer stored
        // them, since add() copies its rows in turn.
        const int groups[] = {
            kWatchDisplayCount, kWatchNumericSystemCount,   kWatchBandCount,
            kWatchFeatureCount, kWatchDiamondLocationCount, kWatchGemstoneLocationCount};
        for (int type = 1; type <= 6; ++type)
            for (int i = 0; i < groups[type - 1]; ++i)
                add(n::WatchComponents, {c, item, watch, type, i});
        exec("COMMIT");
        return item;
    }
};

// The first call also builds the layer's database, because the constructor copies the values from
// it.
RawDatabase& raw() {
    static RawDatabase db;
    return db;
}

void BM_SaveItem_Raw(benchmark::State& state) {
    RawDatabase& db = raw();
    for (auto _ : state)
        benchmark::DoNotOptimize(db.save());
}
BENCHMARK(BM_SaveItem_Raw)->Unit(benchmark::kMicrosecond);

// Reads every row that the whole-item load reads, each column as the record would hold it.
struct RawLoader {
    // The values index `selects`, and Count, being last, gives its size. A new select needs an
    // entry before Count and a sel() call in the constructor.
    enum Select {
        Item,
        Printed,
        Instruments,
        Lines,
        Treatments,
        Girdles,
        Marks,
        Pearls,
        PearlTreatments,
        Metals,
        PreciousMetals,
        Watches,
        WatchComponents,
        Others,
        Count
    };
    RawDatabase& db;
    sqlite3_stmt* selects[Count] = {};
    // Each text is turned into a QString, so the plain side pays for the conversion from UTF-8
    // too.
    std::vector<QString> texts;
    double numbers = 0;

    explicit RawLoader(RawDatabase& d) : db(d) {
        namespace n = schema::names;
        auto sel = [&](Select which, std::string_view table, const char* where, const char* order) {
            selects[which] =
                db.prepare(QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY %3")
                               .arg(quoted(table), QLatin1String(where), QLatin1String(order)));
        };
        // The numbered parameters follow the order of the keys given to rows(): ?1 client, ?2
        // item, ?3 the stone line's numDiamond_Rec or the parent's id, ?4 the gem.
        const char* item = "numClient_Id = ?1 AND numJewelry_Id = ?2";
        const char* line = "numClient_Id = ?1 AND numJewelry_Id = ?2 AND numDiamond_Rec = ?3 AND "
                           "numGem_Id = ?4";
        sel(Item, n::Jewelry, item, "numJewelry_ID");
        sel(Printed, n::PrintedComponents, item, "numPrinted_Component_Id");
        sel(Instruments, n::Instruments, item, "numInstrument_Id");
        sel(Lines, n::GemStones, "numClient_Id = ?1 AND numJewelry_Id = ?2 AND numDiamond_Rec = ?3",
            "numGem_Id");
        sel(Treatments, n::Enhancements, line, "numEnhancement_Id");
        sel(Girdles, n::Girdles, line, "numGirdle_Id");
        sel(Marks, n::InclBlems, line, "Incl_Blem_Id"); // both kinds, split while reading
        sel(Pearls, n::Pearls, item, "numPearl_Id");
        sel(PearlTreatments, n::PearlEnhancements,
            "numClient_Id = ?1 AND numJewelry_Id = ?2 AND numPearl_Id = ?3", "numEnhancement_Id");
        sel(Metals, n::Metals, item, "numMetal_Id");
        sel(PreciousMetals, n::PreciousMetals,
            "numClient_Id = ?1 AND numJewelry_Id = ?2 AND numMetal_Id = ?3", "numMetal_Id");
        sel(Watches, n::Watches, item, "numWatch_Id");
        sel(WatchComponents, n::WatchComponents,
            "numClient_Id = ?1 AND numJewelry_Id = ?2 AND numWatch_Id = ?3",
            "numWatch_Component_Id");
        sel(Others, n::Miscs, item, "numMisc_Id");
    }

    // Runs a select with the key values and reads every column of each row; `row` gets the
    // row's column `idAt` (its own id) after the row is read.
    template <class Row>
    void rows(Select which, std::initializer_list<int> keys, int idAt, Row row) {
        sqlite3_stmt* s = selects[which];
        int at = 1;
        for (int k : keys)
            sqlite3_bind_int(s, at++, k);
        while (sqlite3_step(s) == SQLITE_ROW) {
            const int n = sqlite3_column_count(s);
            for (int c = 0; c < n; ++c) {
                switch (sqlite3_column_type(s, c)) {
                case SQLITE_INTEGER:
                    numbers += sqlite3_column_int(s, c);
                    break;
                case SQLITE_FLOAT:
                    // Narrowed to float, the width of the record's number fields that
                    // fillLargeItem sets.
                    numbers += float(sqlite3_column_double(s, c));
                    break;
                case SQLITE_TEXT:
                    texts.push_back(
                        QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, c)),
                                          sqlite3_column_bytes(s, c)));
                    break;
                default:
                    break;
                }
            }
            // With idAt at -1 there is no id to pass on, and the callback gets 0.
            row(idAt >= 0 ? sqlite3_column_int(s, idAt) : 0);
        }
        sqlite3_reset(s);
    }

    // In one read transaction, as the layer's load.
    [[gnu::noinline]] void load(int32_t item) {
        // All selects then see the same state of the file, and the read lock is taken once instead
        // of for each. Ten lines, two pearls, three metals and one watch make 45 selects: 3 + 2 +
        // 30 + 3 + 4 + 2 + 1.
        db.exec("BEGIN");
        readItem(item);
        db.exec("COMMIT");
    }

    void readItem(int32_t item) {
        // Clearing keeps the vector's capacity, so after the first load it need not grow again for
        // the same item.
        texts.clear();
        const int c = db.client;
        auto none = [](int) {};
        // The own id's column in each parent table (the counter's place in the schema).
        const int gemId = 3, pearlId = 2, metalId = 2, watchId = 2;
        rows(Item, {c, item}, -1, none);
        rows(Printed, {c, item}, -1, none);
        rows(Instruments, {c, item}, -1, none);
        // Stone lines are read in two passes, one for each numDiamond_Rec value, and the children
        // are looked up with the same value as their line.
        for (int diamond : {-1, 0})
            rows(Lines, {c, item, diamond}, gemId, [&](int gem) {
                rows(Treatments, {c, item, diamond, gem}, -1, none);
                rows(Marks, {c, item, diamond, gem}, -1, none);
                rows(Girdles, {c, item, diamond, gem}, -1, none);
            });
        rows(Pearls, {c, item}, pearlId, [&](int pearl) {
            rows(PearlTreatments, {c, item, pearl}, -1, none);
        });
        rows(Metals, {c, item}, metalId, [&](int metal) {
            rows(PreciousMetals, {c, item, metal}, -1, none);
        });
        rows(Watches, {c, item}, watchId, [&](int watch) {
            rows(WatchComponents, {c, item, watch}, -1, none);
        });
        rows(Others, {c, item}, -1, none);
    }
};

void BM_LoadItem_Raw(benchmark::State& state) {
    RawDatabase& db = raw();
    // Made outside the loop, so preparing the selects is not timed.
    RawLoader loader(db);
    for (auto _ : state) {
        loader.load(db.storedItem);
        benchmark::DoNotOptimize(loader.texts.data());
    }
    // The number of texts in the last load, shown with the result; it falls to 0 if the item is
    // not found.
    state.counters["texts"] = double(loader.texts.size());
}
BENCHMARK(BM_LoadItem_Raw)->Unit(benchmark::kMicrosecond);

// ---- The same work -----------------------------------------------------------------------

// The rows of each table that belong to `item` in the file at `path`, "table:count" joined.
std::string rowsOfItem(const QString& path, int32_t item) {
    // Tables without rows for the item are left out, so an item that is not in the file at all
    // gives an empty string.
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    std::string out;
    for (const schema::Table& t : schema::AppraisalTables()) {
        sqlite3_stmt* s = nullptr;
        const QByteArray sql = (QStringLiteral("SELECT count(*) FROM ") + quoted(t.name) +
                                QStringLiteral(" WHERE numJewelry_Id = ?"))
                                   .toUtf8();
        // A failed prepare leaves no statement behind, so there is nothing to finalize before
        // going on.
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr) != SQLITE_OK)
            continue; // a table without items' rows
        sqlite3_bind_int(s, 1, item);
        if (sqlite3_step(s) == SQLITE_ROW && sqlite3_column_int(s, 0) > 0)
            out += std::string(t.name) + ":" + std::to_string(sqlite3_column_int(s, 0)) + " ";
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (!InitializePairs(&argc, &argv))
        return 1;
    // The checks run before any timing, so no ratio is printed for two sides that did different
    // work. The first use of layer() and raw() also builds both files here.
    try {
        // Both sides write and read the same rows of every table.
        const std::string layerRows =
            rowsOfItem(folder().filePath(QStringLiteral("layer.mdb")), layer().storedItem);
        const std::string rawRows =
            rowsOfItem(folder().filePath(QStringLiteral("raw.mdb")), raw().storedItem);
        // The second test is needed because two empty strings are equal, and would pass if neither
        // side had stored anything.
        if (layerRows != rawRows || layerRows.empty()) {
            std::fprintf(stderr, "the sides store different rows:\n layer %s\n raw   %s\n",
                         layerRows.c_str(), rawRows.c_str());
            return 1;
        }
        // ... and the same values in them, row for row, but the keys.
        sqlite3* layerDb = nullptr;
        sqlite3_open_v2(folder().filePath(QStringLiteral("layer.mdb")).toUtf8().constData(),
                        &layerDb, SQLITE_OPEN_READONLY, nullptr);
        // Covers each table of the schema. One without rows for the item gives an empty list on
        // both sides and so passes.
        for (const auto& [name, r] : raw().tables) {
            if (storedRows(layerDb, *r.table, r.columns, layer().storedItem) !=
                storedRows(raw().db, *r.table, r.columns, raw().storedItem)) {
                std::fprintf(stderr, "%s: the sides store different values\n", name.c_str());
                sqlite3_close(layerDb);
                return 1;
            }
        }
        sqlite3_close(layerDb);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "item_bench: %s\n", e.what());
        return 1;
    }
    // The names are the middle part of the benchmark names, as in BM_SaveItem_Layer and
    // BM_SaveItem_Raw, so they should be changed together.
    PairRatioReporter reporter("whole item, data layer / plain statements",
                               {{"SaveItem", 1.4}, {"LoadItem", 1.4}});
    RunPairs(reporter);
    return 0;
}
