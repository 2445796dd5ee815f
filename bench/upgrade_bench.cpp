// Converting a version-1 appraisal file to version 5 through the conversion steps (the runner
// with its pauses off) against the same changes made with plain sqlite3 prepared statements,
// row by row, in one transaction, in the same run, repetitions interleaved. Two files: 1,000
// and 20,000 items, each item with 3 stone lines (one a diamond with a girdle), a metal and a
// pearl. Both sides must end with the same tables, columns and rows. The ratios are printed
// at the end.
//
// The files live in /dev/shm when it exists, so that the disk's flush time (the same for
// both sides) does not hide what the layer itself costs.
#include "PairRatios.h"
#include "core/records.h"
#include "data/AppraisalSchema.h"
#include "data/modDB.h"
#include "data/upgrade/AppraisalConversion.h"
#include "platform/Services.h"
#include "tests/support/OlderFiles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <utility>
#include <vector>
#include <stdexcept>
#include <string>

namespace dao = platform::dao;

namespace {

// The stone's index decides its part in the conversion: 0 is the diamond with the girdle, 1 has
// the shape that becomes a cabochon, 2 carries the bulge. With fewer than three, some branches of
// the conversion would run on no row.
constexpr int kStonesPerItem = 3;

// The folder is made on the first call and removed with everything in it when the program ends, so
// the template files, the working copies and the message file need no clean-up of their own.
QTemporaryDir& folder() {
    static QTemporaryDir dir{QDir(QStringLiteral("/dev/shm")).exists()
                                 ? QStringLiteral("/dev/shm/quillon-upgrade-bench-XXXXXX")
                                 : QDir::tempPath() +
                                       QStringLiteral("/quillon-upgrade-bench-XXXXXX")};
    return dir;
}

// Notices go nowhere.
class SilentBox : public platform::IMessageBox {
public:
    // It answers at once, so a notice raised during a conversion neither waits for a person nor
    // adds time to the measurement.
    int show(const platform::MessageBoxRequest&) override { return platform::MsgResult::Ok; }
    void beep() override {}
};

// The version-1 file of `itemCount` items that both sides convert, made once.
QString templateFile(int itemCount) {
    static std::map<int, QString> made;
    // This refers to the map's own entry, which is filled in only after the file is complete and
    // closed. An exception on the way therefore never leaves a half-made file recorded as ready.
    QString& path = made[itemCount];
    if (path.isEmpty()) {
        const QString p = folder().path() + QStringLiteral("/v1-%1.mdb").arg(itemCount);
        test::older::MakeAppraisalDatabase(p, 1);
        dao::Database db = dao::DBEngine().openDatabase(p);
        // All rows go in under one transaction. Each item makes six rows (itself, three stones, a
        // metal and a pearl), so the large file takes 120,000 of them.
        dao::DBEngine().beginTrans();
        dao::Recordset items = db.openRecordset(u"2Jewelry");
        dao::Recordset stones = db.openRecordset(u"3GemStones");
        dao::Recordset metals = db.openRecordset(u"3Metals");
        dao::Recordset pearls = db.openRecordset(u"3Pearls");
        for (int i = 0; i < itemCount; ++i) {
            items.addNew();
            // Four items share a client: items 0 to 3 belong to client 1, items 4 to 7 to client
            // 2, and 1,000 items end at client 250.
            items.setValue("numClient_Id", i / 4 + 1);
            items.setValue("txtDesc", QStringLiteral("Item %1").arg(i));
            // The new item's key is read while the row is still being added, because the stones,
            // metal and pearl below have to carry it.
            const int item = items.getInt32("numJewelry_ID");
            items.update();
            for (int s = 0; s < kStonesPerItem; ++s) {
                stones.addNew();
                stones.setValue("numClient_Id", i / 4 + 1);
                stones.setValue("numJewelry_Id", item);
                // The value -1 marks a diamond; the plain conversion tests for exactly that value.
                stones.setValue("numDiamond_Rec", s == 0 ? -1 : 0);
                // Shape 8 on a stone that is no diamond is the one version 4 rewrites as a round
                // cabochon; shape 2 passes through unchanged.
                stones.setValue("numShape", s == 1 ? 8 : 2);
                // This runs from 10 to 19. For the diamonds (s = 0) it is 10 + i % 10, so half of
                // them lie above 14, where version 3 renumbers the clarity.
                stones.setValue("numClarity", 10 + (i + s) % 10);
                // Diamonds get -1 to 10: -1 is no girdle, 0 to 8 are carried over as they are, and
                // 9 and 10 are cut to 8 in version 3.
                stones.setValue("numGirdle", s == 0 ? i % 12 - 1 : -1);
                stones.setValue("txtGirdle", QStringLiteral("Medium"));
                // The third stone goes through -1, 0 and 1, one value for each outcome of the
                // bulge: left unset, not present, present.
                stones.setValue("numBulge", s == 2 ? i % 3 - 1 : -1);
                // Values run from 0 to 13, so that 12 and 13 exceed the limit of 11 that version 2
                // enforces.
                stones.setValue("numColor2", (i + s) % 14);
                stones.setValue("txtStone", QStringLiteral("Stone %1").arg(s));
                stones.update();
            }
            metals.addNew();
            metals.setValue("numJewelry_Id", item);
            metals.setValue("txtPurity", QStringLiteral("14K"));
            metals.update();
            pearls.addNew();
            pearls.setValue("numJewelry_Id", item);
            // Values run from 0 to 12; 11 and 12 are the ones version 2 lowers to 10.
            pearls.setValue("numColor", i % 13);
            // Odd items have a size and even ones have none, which gives both results of numStrand
            // in version 4.
            pearls.setValue("txtMax_Size", i % 2 ? QStringLiteral("9.5") : QString());
            pearls.update();
        }
        items.close();
        stones.close();
        metals.close();
        pearls.close();
        dao::DBEngine().commitTrans();
        // The file is closed before its path is handed out, since freshCopy copies it by name as
        // an ordinary file.
        dao::DBEngine().closeDatabase(db);
        path = p;
    }
    return path;
}

// Gives a side an unconverted file under its own name. QFile::copy does not overwrite, so the copy
// from the last round is removed first. The first call for a size also builds the template, which
// is why the benchmarks call this with the clock paused.
QString freshCopy(const char* name, int items) {
    const QString p = folder().path() + QLatin1Char('/') + QLatin1String(name);
    QFile::remove(p);
    if (!QFile::copy(templateFile(items), p))
        throw std::runtime_error("cannot copy the file");
    return p;
}

// ---- The layer -----------------------------------------------------------------------------

void convertThroughTheSteps(const QString& path) {
    // RunConversion is given neither a path nor a handle; the open file is reached through the
    // global AppraisalDatabase, so the globals are set before the conversion is built and run.
    DatabaseSelector = 0;
    AppraisalDatabase = dao::DBEngine().openDatabase(path);
    auto c = data::AppraisalConversion();
    // The writing of the version is replaced by nothing, because the plain side writes no version
    // either and the two files are compared value by value.
    c.writeVersion = [] {};
    // The steps are taken by reference; on copies the pauses would stay in place and be counted as
    // conversion time.
    for (auto& step : c.steps)
        step.pauseAfter = 0;
    data::upgrade::RunConversion(c);
    dao::DBEngine().closeDatabase(AppraisalDatabase);
}

// Each side's time counts the file's opening and closing.
void BM_Convert_Layer(benchmark::State& state) {
    // The box is declared before the override that points to it, so it is destroyed after it.
    SilentBox box;
    platform::ServiceOverride<platform::IMessageBox> silent(&box);
    for (auto _ : state) {
        // Copying the file, and building the template the first time, stays outside the measured
        // time.
        state.PauseTiming();
        const QString path = freshCopy("layer.mdb", int(state.range(0)));
        state.ResumeTiming();
        convertThroughTheSteps(path);
    }
}

// ---- Plain statements ----------------------------------------------------------------------

void exec(sqlite3* db, const std::string& sql) {
    // The message belongs to sqlite and must be released with sqlite3_free, so its text is copied
    // before it is freed and then thrown together with the statement that failed.
    char* err = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        const std::string message = err ? err : "?";
        sqlite3_free(err);
        throw std::runtime_error(sql + ": " + message);
    }
}

// Owns one prepared statement and finalizes it at the end of its scope. If preparing fails the
// destructor does not run, but sqlite has then left st null, so nothing is lost.
struct Stmt {
    Stmt(sqlite3* db, const std::string& sql) {
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(sql + ": " + sqlite3_errmsg(db));
    }
    ~Stmt() { sqlite3_finalize(st); }
    // For statements that return no rows. The reset makes the statement ready for the next row but
    // keeps its bindings, so a caller must bind again every parameter that changes from row to
    // row.
    void run() {
        if (sqlite3_step(st) != SQLITE_DONE)
            throw std::runtime_error("step failed");
        sqlite3_reset(st);
    }
    sqlite3_stmt* st = nullptr;
};

// For each row of `select` (rowid first), `row` binds and runs the update of that row.
template <class Row> void eachRow(sqlite3* db, const std::string& select, Row row) {
    // The callbacks write while this select is still open. That works because they change only the
    // row it stands on, never its rowid, and insert only into another table. Text pointers taken
    // from the row are valid only until the next step, so whatever is kept must be copied.
    Stmt s(db, select);
    while (sqlite3_step(s.st) == SQLITE_ROW)
        row(s.st);
}

// Each entry is a column's name and type. Existing rows read NULL in the new column, so every call
// is followed by a pass that fills in the starting values.
void addColumns(sqlite3* db, const char* table, std::initializer_list<const char*> columns) {
    for (const char* c : columns)
        exec(db, std::string("ALTER TABLE \"") + table + "\" ADD COLUMN " + c);
}

// Takes the field names from the layer's own table definition for that version, so that both sides
// end with the same columns. The types are simplified to NUMERIC, under which a text such as
// "Medium" is still stored as text.
void createTable(sqlite3* db, std::string_view name, int16_t version) {
    const auto def = data::AppraisalTableDef(data::schema::AppraisalTable(name), version);
    std::string sql = "CREATE TABLE \"" + std::string(name) + "\" (";
    for (size_t i = 0; i < def.fields.size(); ++i) {
        const auto& f = def.fields[i];
        sql += (i ? ", \"" : "\"") + f.name.toStdString() + "\" " +
               (f.autoIncrement ? "INTEGER PRIMARY KEY AUTOINCREMENT" : "NUMERIC");
    }
    exec(db, sql + ")");
    // Only the first index is made, and the definition must have at least one. Its fields are
    // separated by semicolons, so "a;b" becomes the column list "a,b".
    const auto& idx = def.indexes.front();
    std::string fields = idx.fields.toStdString();
    for (char& ch : fields)
        if (ch == ';')
            ch = ',';
    exec(db, std::string("CREATE ") + (idx.unique ? "UNIQUE " : "") + "INDEX \"" +
                 std::string(name) + ".PrimaryKey\" ON \"" + std::string(name) + "\" (" + fields +
                 ")");
}

void convertPlainly(sqlite3* db) {
    // Takes the write lock at once. In sqlite, adding columns and creating tables belong to the
    // transaction too, so nothing of the conversion is kept unless the COMMIT at the end is
    // reached.
    exec(db, "BEGIN IMMEDIATE");
    // Version 2.
    addColumns(db, "2Jewelry",
               {"numType_Of_Sale SMALLINT", "numSale_Price FLOAT", "txtSale_Price VARCHAR(50)"});
    {
        // Prepared only after the columns are added, because sqlite refuses to prepare a statement
        // that names a missing column.
        Stmt u(db, "UPDATE \"2Jewelry\" SET numType_Of_Sale = -1, numSale_Price = 0, "
                   "txtSale_Price = '' WHERE rowid = ?");
        eachRow(db, "SELECT rowid FROM \"2Jewelry\"", [&](sqlite3_stmt* r) {
            sqlite3_bind_int64(u.st, 1, sqlite3_column_int64(r, 0));
            u.run();
        });
        // The limit is tested here in the program and only rows above it are written: 12 and 13
        // become 11, while 11 and below, and NULL, stay untouched.
        Stmt c(db, "UPDATE \"3GemStones\" SET numColor2 = 11 WHERE rowid = ?");
        eachRow(db, "SELECT rowid, numColor2 FROM \"3GemStones\"", [&](sqlite3_stmt* r) {
            if (sqlite3_column_type(r, 1) == SQLITE_NULL || sqlite3_column_int(r, 1) <= 11)
                return;
            sqlite3_bind_int64(c.st, 1, sqlite3_column_int64(r, 0));
            c.run();
        });
        Stmt p(db, "UPDATE \"3Pearls\" SET numColor = 10 WHERE rowid = ?");
        eachRow(db, "SELECT rowid, numColor FROM \"3Pearls\"", [&](sqlite3_stmt* r) {
            if (sqlite3_column_type(r, 1) == SQLITE_NULL || sqlite3_column_int(r, 1) <= 10)
                return;
            sqlite3_bind_int64(p.st, 1, sqlite3_column_int64(r, 0));
            p.run();
        });
    }
    // Version 3.
    addColumns(db, "2Jewelry",
               {"numMiscs_Total_Value FLOAT", "txtToday_Platinum VARCHAR(50)",
                "txtToday_Silver VARCHAR(50)", "numType_Of_Tax2 SMALLINT", "numTax_Percent2 FLOAT",
                "txtTax_Percent2 VARCHAR(50)", "numTax2 FLOAT"});
    {
        Stmt u(db, "UPDATE \"2Jewelry\" SET numMiscs_Total_Value = 0, txtToday_Platinum = '', "
                   "txtToday_Silver = '', numType_Of_Tax2 = -1, numTax_Percent2 = 0, "
                   "txtTax_Percent2 = '', numTax2 = 0 WHERE rowid = ?");
        eachRow(db, "SELECT rowid FROM \"2Jewelry\"", [&](sqlite3_stmt* r) {
            sqlite3_bind_int64(u.st, 1, sqlite3_column_int64(r, 0));
            u.run();
        });
    }
    // The table must exist before the insert into it is prepared below.
    createTable(db, "4Girdles", 3);
    addColumns(db, "3GemStones",
               {"numGirdleVisible SMALLINT", "txtGirdleVisible VARCHAR(50)",
                "numBulgePresent SMALLINT", "txtBulgePresent VARCHAR(50)"});
    {
        // Adds one row for each diamond that has a girdle; the other stones add none.
        Stmt g(db, "INSERT INTO \"4Girdles\" (numClient_Id, numJewelry_Id, numDiamond_Rec, "
                   "numGem_Id, numGirdle, txtGirdle) VALUES (?, ?, ?, ?, ?, ?)");
        Stmt u(db,
               "UPDATE \"3GemStones\" SET numClarity = ?, numGirdle = ?, numGirdleVisible = ?, "
               "txtGirdleVisible = ?, numBulgePresent = ?, txtBulgePresent = ? WHERE rowid = ?");
        eachRow(db,
                "SELECT rowid, numDiamond_Rec, numClarity, numGirdle, txtGirdle, numBulge, "
                "numClient_Id, numJewelry_Id, numGem_Id FROM \"3GemStones\"",
                [&](sqlite3_stmt* r) {
                    const bool diamond = sqlite3_column_int(r, 1) == -1;
                    int clarity = sqlite3_column_int(r, 2), girdle = sqlite3_column_int(r, 3);
                    // The value -1 with an empty text stands for "not set" and is what a stone
                    // keeps unless a branch below changes it.
                    int visible = -1, present = -1;
                    const char* visibleText = "";
                    const char* presentText = "";
                    if (diamond) {
                        // Diamonds only: clarities up to 14 stay, 15 becomes 16, and from 16 on
                        // each moves up by two, so 16 becomes 18 and 19 becomes 21. No old value
                        // lands on 15 or 17.
                        if (clarity > 14)
                            clarity = clarity == 15 ? 16 : clarity + 2;
                        if (girdle >= 0) {
                            // Fills the first four parameters from the select's columns 6, 7, 1
                            // and 8: client, item, diamond mark and gem, in the order the insert
                            // names them.
                            for (int k = 0; k < 4; ++k)
                                sqlite3_bind_value(
                                    g.st, k + 1,
                                    sqlite3_column_value(r, k == 2 ? 1 : (k == 3 ? 8 : 6 + k)));
                            sqlite3_bind_int(g.st, 5, girdle > 8 ? 8 : girdle);
                            sqlite3_bind_value(g.st, 6, sqlite3_column_value(r, 4));
                            g.run();
                            visible = 1;
                            visibleText = "Visible";
                            // The girdle's number now lives in 4Girdles, so the stone gives it up
                            // and is marked visible instead. Its txtGirdle is not part of the
                            // update and stays as it was.
                            girdle = -1;
                        }
                    } else {
                        // Only stones that are no diamonds come here; a negative value leaves both
                        // new columns at "not set".
                        const int bulge = sqlite3_column_int(r, 5);
                        if (bulge == 0) {
                            present = 0;
                            presentText = "Not Present";
                        } else if (bulge > 0) {
                            present = 1;
                            presentText = "Present";
                        }
                    }
                    sqlite3_bind_int(u.st, 1, clarity);
                    sqlite3_bind_int(u.st, 2, girdle);
                    sqlite3_bind_int(u.st, 3, visible);
                    // SQLITE_STATIC lets sqlite use the text without copying it, which is allowed
                    // because these pointers lead to string literals that live as long as the
                    // program.
                    sqlite3_bind_text(u.st, 4, visibleText, -1, SQLITE_STATIC);
                    sqlite3_bind_int(u.st, 5, present);
                    sqlite3_bind_text(u.st, 6, presentText, -1, SQLITE_STATIC);
                    sqlite3_bind_int64(u.st, 7, sqlite3_column_int64(r, 0));
                    u.run();
                });
    }
    createTable(db, "3Miscs", 3);
    // Version 4.
    addColumns(db, "2Jewelry",
               {"txtExecutor VARCHAR(50)", "txtDeceased VARCHAR(50)", "txtDOD VARCHAR(50)",
                "numPicture2 SMALLINT", "txtPicture2 VARCHAR(255)", "picPicture2 LONGBLOB",
                "numWatches_Total_Value FLOAT"});
    {
        // The zero in numPicture2 matters later: the check for photos in version 5 counts any
        // other value.
        Stmt u(db, "UPDATE \"2Jewelry\" SET txtExecutor = '', txtDeceased = '', txtDOD = '', "
                   "numPicture2 = 0, txtPicture2 = '', picPicture2 = NULL, "
                   "numWatches_Total_Value = 0 WHERE rowid = ?");
        eachRow(db, "SELECT rowid FROM \"2Jewelry\"", [&](sqlite3_stmt* r) {
            sqlite3_bind_int64(u.st, 1, sqlite3_column_int64(r, 0));
            u.run();
        });
    }
    addColumns(db, "3GemStones",
               {"numCutMethod SMALLINT", "txtCutMethod VARCHAR(50)", "numPhenomena SMALLINT",
                "txtPhenomena VARCHAR(50)", "numCurvature SMALLINT"});
    {
        Stmt u(db, "UPDATE \"3GemStones\" SET numShape = ?, txtShape = ?, numCutMethod = ?, "
                   "txtCutMethod = ?, numPhenomena = -1, txtPhenomena = '', numCurvature = -1 "
                   "WHERE rowid = ?");
        eachRow(db, "SELECT rowid, numDiamond_Rec, numShape, txtShape FROM \"3GemStones\"",
                [&](sqlite3_stmt* r) {
                    // A stone that is no diamond starts as cut 0, "Fancy". A diamond gets -1 and
                    // no text, and shape 8 turns into shape 1, "Round", with cut 1, "Cabochon".
                    int shape = sqlite3_column_int(r, 2), cut = 0;
                    // A shape without its text keeps none, as the layer keeps it.
                    bool shapeTextNull = sqlite3_column_type(r, 3) == SQLITE_NULL;
                    // sqlite gives a null pointer for a NULL text, and a std::string must not be
                    // built from one, so an empty text takes its place; the flag above remembers
                    // the difference.
                    std::string shapeText = reinterpret_cast<const char*>(
                        sqlite3_column_text(r, 3) ? sqlite3_column_text(r, 3)
                                                  : (const unsigned char*)"");
                    const char* cutText = "Fancy";
                    if (sqlite3_column_int(r, 1) == -1) {
                        cut = -1;
                        cutText = "";
                    } else if (shape == 8) {
                        shape = 1;
                        shapeText = "Round";
                        shapeTextNull = false;
                        cut = 1;
                        cutText = "Cabochon";
                    }
                    sqlite3_bind_int(u.st, 1, shape);
                    // NULL and "" are different stored values, and valuesOf tells them apart.
                    // SQLITE_TRANSIENT makes sqlite copy the text, since shapeText ends with this
                    // callback while the statement keeps its binding.
                    if (shapeTextNull)
                        sqlite3_bind_null(u.st, 2);
                    else
                        sqlite3_bind_text(u.st, 2, shapeText.c_str(), -1, SQLITE_TRANSIENT);
                    sqlite3_bind_int(u.st, 3, cut);
                    sqlite3_bind_text(u.st, 4, cutText, -1, SQLITE_STATIC);
                    sqlite3_bind_int64(u.st, 5, sqlite3_column_int64(r, 0));
                    u.run();
                });
    }
    addColumns(db, "3Metals", {"numDiameter FLOAT", "txtDiameter VARCHAR(20)"});
    {
        Stmt u(db, "UPDATE \"3Metals\" SET numDiameter = -1, txtDiameter = '' WHERE rowid = ?");
        eachRow(db, "SELECT rowid FROM \"3Metals\"", [&](sqlite3_stmt* r) {
            sqlite3_bind_int64(u.st, 1, sqlite3_column_int64(r, 0));
            u.run();
        });
    }
    addColumns(db, "3Pearls",
               {"numCircled SMALLINT", "numMatching SMALLINT", "txtMatching VARCHAR(50)",
                "numStrand SMALLINT", "txtLength1 VARCHAR(20)", "numLength1 FLOAT",
                "txtLength2 VARCHAR(20)", "numLength2 FLOAT"});
    {
        Stmt u(db, "UPDATE \"3Pearls\" SET numCircled = 0, numMatching = -1, txtMatching = '', "
                   "numStrand = ?, numLength1 = -1, txtLength1 = '', numLength2 = -1, "
                   "txtLength2 = '' WHERE rowid = ?");
        eachRow(db, "SELECT rowid, txtMax_Size FROM \"3Pearls\"", [&](sqlite3_stmt* r) {
            const unsigned char* size = sqlite3_column_text(r, 1);
            // A size of NULL and an empty one both give 0; any text, such as "9.5", gives -1.
            sqlite3_bind_int(u.st, 1, size && *size ? -1 : 0);
            sqlite3_bind_int64(u.st, 2, sqlite3_column_int64(r, 0));
            u.run();
        });
    }
    for (std::string_view table :
         {"4Pearl_Enhancements", "3Watches", "4Watch_Components", "5Reports"})
        createTable(db, table, 4);
    // Version 5: every text column accepts "" already; the photo flags of every client and
    // item are read (the file has no photos, so nothing is converted).
    int photos = 0;
    // Each row adds at most 1, whatever its flags hold. The reading is part of the work being
    // compared, and a count above zero stops the run, because this side has no conversion for
    // photos.
    eachRow(db, "SELECT numPicture FROM \"1Clients\"",
            [&](sqlite3_stmt* r) { photos += sqlite3_column_int(r, 0) != 0; });
    eachRow(db, "SELECT numPicture, numPicture2 FROM \"2Jewelry\"", [&](sqlite3_stmt* r) {
        photos += sqlite3_column_int(r, 0) != 0 || sqlite3_column_int(r, 1) != 0;
    });
    if (photos != 0)
        throw std::runtime_error("the file holds photos");
    exec(db, "COMMIT");
}

void convertWithPlainStatements(const QString& path) {
    sqlite3* db = nullptr;
    // Without the engine's own locking, as the layer opens its connections.
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                    nullptr);
    // A negative cache size is counted in KiB, so this allows 16 MiB.
    exec(db, "PRAGMA cache_size=-16384");
    convertPlainly(db);
    // Every statement of the conversion has been finalized by the end of its own block;
    // sqlite3_close would refuse to close with one still open.
    sqlite3_close(db);
}

// Measured like the layer's side, with the copy outside the clock, and under a file name of its
// own, so that neither side touches the other's file.
void BM_Convert_Raw(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = freshCopy("plain.mdb", int(state.range(0)));
        state.ResumeTiming();
        convertWithPlainStatements(path);
    }
}

// The names of the file's tables (those whose names begin with a digit), in order.
std::vector<std::string> numberedTables(sqlite3* db) {
    // The name pattern leaves out sqlite's own tables, such as sqlite_sequence, which comes with
    // AUTOINCREMENT columns. The fixed order lets two files be compared as text.
    std::vector<std::string> tables;
    eachRow(
        db,
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name GLOB '[0-9]*' ORDER BY name",
        [&](sqlite3_stmt* r) {
            tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(r, 0)));
        });
    return tables;
}

// Each table's columns (names, case ignored) and rows, "table(columns):rows" joined.
std::string shapeOf(const QString& path) {
    // The columns are sorted by name, so the order in which a side added them makes no difference.
    // A file without numbered tables gives an empty text, which sameWork counts as a failure.
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    std::string out;
    const std::vector<std::string> tables = numberedTables(db);
    for (const std::string& t : tables) {
        out += t + "(";
        eachRow(db, "SELECT lower(name) FROM pragma_table_info('" + t + "') ORDER BY 1",
                [&](sqlite3_stmt* r) {
                    out +=
                        reinterpret_cast<const char*>(sqlite3_column_text(r, 0)) + std::string(",");
                });
        eachRow(db, "SELECT count(*) FROM \"" + t + "\"", [&](sqlite3_stmt* r) {
            out += "):" + std::to_string(sqlite3_column_int(r, 0)) + " ";
        });
    }
    sqlite3_close(db);
    return out;
}

// Every table's values: per table its rows (each column by name, case ignored, with its stored
// type), the rows sorted, so that two files that hold the same values give the same text.
std::string valuesOf(const QString& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    std::string out;
    const std::vector<std::string> tables = numberedTables(db);
    for (const std::string& t : tables) {
        std::vector<std::string> columns;
        // Selecting the columns in name order puts the same column at the same place in both
        // files' rows, however the tables were built.
        eachRow(db, "SELECT name FROM pragma_table_info('" + t + "') ORDER BY lower(name)",
                [&](sqlite3_stmt* r) {
                    columns.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(r, 0)));
                });
        std::string select = "SELECT ";
        for (size_t i = 0; i < columns.size(); ++i)
            select += (i ? ", \"" : "\"") + columns[i] + "\"";
        select += " FROM \"" + t + "\"";
        std::vector<std::string> rows;
        eachRow(db, select, [&](sqlite3_stmt* r) {
            std::string row;
            for (int c = 0; c < sqlite3_column_count(r); ++c) {
                row += columns[size_t(c)] + "=";
                // A letter for the stored type goes before the value, so an integer 1 ("i1"), a
                // real 1 ("r1") and a text 1 ("t1") count as different.
                switch (sqlite3_column_type(r, c)) {
                case SQLITE_INTEGER:
                    row += "i" + std::to_string(sqlite3_column_int64(r, c));
                    break;
                case SQLITE_FLOAT: {
                    char number[32];
                    // Seventeen significant digits are enough to tell any two different doubles
                    // apart, and the longest result fits in the buffer.
                    std::snprintf(number, sizeof number, "r%.17g", sqlite3_column_double(r, c));
                    row += number;
                    break;
                }
                case SQLITE_NULL:
                    row += "n";
                    break;
                default:
                    // Texts and blobs are taken by their byte count, so a zero byte inside does
                    // not cut the value short.
                    row +=
                        "t" + std::string(reinterpret_cast<const char*>(sqlite3_column_blob(r, c)),
                                          size_t(sqlite3_column_bytes(r, c)));
                    break;
                }
                row += ' ';
            }
            rows.push_back(std::move(row));
        });
        // The select has no ORDER BY, so the rows are sorted here and the order in which they are
        // stored does not count.
        std::sort(rows.begin(), rows.end());
        out += t + "\n";
        for (const std::string& row : rows)
            out += row + "\n";
    }
    sqlite3_close(db);
    return out;
}

// Both sides convert the small file once: the same tables, columns, rows and values, or the
// run stops.
bool sameWork() {
    SilentBox box;
    platform::ServiceOverride<platform::IMessageBox> silent(&box);
    // Both copies come from the same template, which is thereby built before anything is measured.
    const QString layer = freshCopy("layer.mdb", 1000), plain = freshCopy("plain.mdb", 1000);
    convertThroughTheSteps(layer);
    convertWithPlainStatements(plain);
    const std::string a = shapeOf(layer), b = shapeOf(plain);
    if (a != b || a.empty())
        std::fprintf(stderr, "the sides convert differently:\n layer %s\n plain %s\n", a.c_str(),
                     b.c_str());
    if (a != b || a.empty())
        return false;
    // Values are compared only once the tables, columns and row counts agree, so a difference
    // found here lies in what a row holds.
    const std::string layerValues = valuesOf(layer), plainValues = valuesOf(plain);
    if (layerValues != plainValues) {
        // The first line that differs tells where.
        size_t at = 0;
        while (at < layerValues.size() && at < plainValues.size() &&
               layerValues[at] == plainValues[at])
            ++at;
        // Finds the start of the differing line. The search begins one character before the
        // difference, in case that is itself a line end. With "ab\ncd" against "ab\ncx" the
        // difference is at 4, the line end at 2, and the lines shown are "cd" and "cx". Up to that
        // point both texts are equal, so one start serves both.
        const size_t line = layerValues.rfind('\n', at == 0 ? 0 : at - 1);
        const size_t from = line == std::string::npos ? 0 : line + 1;
        std::fprintf(stderr, "the sides store different values:\n layer %s\n plain %s\n",
                     layerValues.substr(from, layerValues.find('\n', from) - from).c_str(),
                     plainValues.substr(from, plainValues.find('\n', from) - from).c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (!InitializePairs(&argc, &argv))
        return 1;
    // Must come before the QApplication is made, since Qt chooses its platform then; the benchmark
    // needs no display this way.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The notices read their texts from a message file of their own.
    MessageFilePath = folder().path() + QStringLiteral("/DUDIVERU.QTX");
    QFile messages(MessageFilePath);
    if (messages.open(QIODevice::WriteOnly))
        messages.write("[Messages]\n[Labels]\n");
    // Closed before the first conversion, so that the text is in the file for whoever opens it by
    // its path.
    messages.close();
    try {
        // Times mean something only if both sides do the same work, so a difference or an
        // exception ends the program before any benchmark is registered.
        if (!sameWork())
            return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "upgrade_bench: %s\n", e.what());
        return 1;
    }
    // Each file size is a pair of its own; the large file takes one conversion per repetition.
    for (const auto& [items, iterations] : {std::pair{1000, 5}, std::pair{20000, 1}}) {
        // The registered name carries the pair's name between "BM_" and "_Layer" or "_Raw":
        // BM_Convert1000_Layer and BM_Convert1000_Raw form the pair Convert1000. The argument is
        // the item count that the benchmark reads as state.range(0).
        benchmark::RegisterBenchmark(("BM_Convert" + std::to_string(items) + "_Layer").c_str(),
                                     BM_Convert_Layer)
            ->Arg(items)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(iterations);
        benchmark::RegisterBenchmark(("BM_Convert" + std::to_string(items) + "_Raw").c_str(),
                                     BM_Convert_Raw)
            ->Arg(items)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(iterations);
    }
    // The names here must match the middle part of the registered names; a new file size needs an
    // entry in both places. The number beside each is that pair's goal for the ratio.
    PairRatioReporter reporter("conversion v1 -> v5, layer / plain statements",
                               {{"Convert1000", 2.0}, {"Convert20000", 2.0}});
    RunPairs(reporter);
    return 0;
}
