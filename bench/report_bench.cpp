// The selection and listing by jewelry criteria of the reports program, over an appraisal
// database of 200,000 items (20,000 clients with ten items each), against the fastest plain
// sqlite3 statements that count the selection as Find does, fill the work table with the same
// rows (each side in a work table of its own, as every program keeps its list: the layer's
// private table, the plain side's TEMP table of the same columns and index on its own
// connection), read them back in the list's order, formatted as the list shows them (the full
// name, the address line, the amount and the date), and remove them again, in the same run on
// the same file. Both sides are checked to list the same rows, formatted alike, in the same
// order, to leave their work tables empty and to write nothing into the file's work table.
// Three cases:
// (a) a type, one calendar year and a value range (about a thousand rows); (b) a value range
// that selects a quarter of the items (some 50,000 rows); (c) no criterion at all (every item).
//
// The layer's side: the criteria function, the selection as the program's Find opens it
// (SelectJewelryListKeys) and counts it, BuildReportRowsByJewelry, then SelectReportList and
// every row read with ReadReportRecord in one read transaction, as the list's pages and the
// export read them, then ClearReportsTable as the next build takes the rows away. The plain
// side fills its TEMP table the plainest fast way: one INSERT ... SELECT in a deferred
// transaction (the TEMP table takes no lock of the file).
//
// Three reports programs at once, as three workstations press Find at the same moment: three
// listing programs of each side (this benchmark started again as `--lister`, each a process
// of its own on the same file) list the quarter's 50,000 rows, one alone and then all three
// at once, each timed from Find to its list read whole (wall time: a list that queues behind
// another's shows here). The goals: each of three lists at once within 1.5x of one alone,
// none failing. The first Find of each fresh listing process is timed beside its later ones.
// The reports program's own path from Find to the list on screen is timed alone and while two
// listing programs list at the same moment.
//
// The ratios are printed at the end, with the time from Find to the list on screen at 50,000
// and at 200,000 items.
#include "BenchFiles.h"
#include "PairRatios.h"
#include "common/modMDIservices.h"
#include "core/StoredDates.h"
#include "core/modService.h"
#include "core/records.h"
#include "data/AppraisalSchema.h"
#include "data/Jewelry.h"
#include "data/ReportRows.h"
#include "data/TransactionGuard.h"
#include "data/modDB.h"
#include "platform/dao/Dao.h"
#include "platform/dao/Internal.h"
#include "reports/JewelrySearch.h"
#include "reports/frmList.h"
#include "reports/modReportRows.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kClients = 20000;
constexpr int kItemsPerClient = 10;
constexpr int kFirstYear = 2016;
const char* const kTypes[] = {"Appraisal",
                              "Comparison Appraisal",
                              "Estate Appraisal",
                              "Insurance Appraisal",
                              "Liquidation Appraisal",
                              "Replacement Estimate",
                              "Collateral Appraisal",
                              "Diamond Report",
                              "Gemstone Report",
                              "Certificate of Sale",
                              "Probate, by hand"};

QTemporaryDir& folder() {
    static QTemporaryDir dir{BenchFolderPattern("report")};
    return dir;
}
// The file a listing process was started on; "" in the benchmark itself.
QString listerFile;
QString dbPath() {
    return listerFile.isEmpty() ? folder().filePath(QStringLiteral("DUDIVERU.MDB")) : listerFile;
}

[[noreturn]] void die(sqlite3* db, const std::string& what) { DieOnSqlite(db, what); }
void exec(sqlite3* db, const char* sql) { ExecSqlite(db, sql); }

// One search of both sides.
struct Search {
    std::optional<QString> type;
    QDate from, to;
    double fromValue = 0, toValue = 0;
};
const Search kNarrow{QStringLiteral("Insurance Appraisal"), QDate(2022, 1, 1), QDate(2022, 12, 31),
                     1000.0, 7000.0};
const Search kQuarter{std::nullopt, QDate(), QDate(), 0.01, 2500.0};
const Search kEverything{};

// The database, written once per run (not measured).
void makeDatabase() {
    data::CreateAppraisalDatabase(dbPath(), data::schema::kAppraisalVersion);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(dbPath().toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK)
        die(db, "open");
    exec(db, "BEGIN");
    sqlite3_stmt* client = nullptr;
    sqlite3_stmt* item = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO \"1Clients\" (txtFirst, txtMI, txtLast, txtStreet, txtCity, "
                       "txtState, txtZip, txtTelephone) VALUES (?,?,?,?,?,?,?,?)",
                       -1, &client, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO \"2Jewelry\" (numClient_ID, txtJewelry, txtDesc, "
                       "txtAppraisal_Type, txtCertNo, numGrand_Total_Value, txtU_Date, numU_Year, "
                       "numU_Month, numU_Day, txtDate, txtJewelry_Code) "
                       "VALUES (?,?,?,?,?,?,?,?,?,?,?,?)",
                       -1, &item, nullptr);
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xffffff; };
    int itemNumber = 0;
    for (int c = 1; c <= kClients; ++c) {
        const QByteArray texts[] = {
            QStringLiteral("First%1").arg(next() % 700).toUtf8(),
            QByteArray(1, char('A' + next() % 26)),
            QStringLiteral("Last%1").arg(next() % 2000, 4, 10, QLatin1Char('0')).toUtf8(),
            QStringLiteral("%1 Main Street").arg(c).toUtf8(),
            QByteArray("Reno"),
            QByteArray("NV"),
            QByteArray("89501"),
            QByteArray("775-555-0100")};
        for (int i = 0; i < 8; ++i)
            sqlite3_bind_text(client, i + 1, texts[i].constData(), int(texts[i].size()),
                              SQLITE_TRANSIENT);
        if (sqlite3_step(client) != SQLITE_DONE)
            die(db, "client");
        sqlite3_reset(client);
        const sqlite3_int64 clientId = sqlite3_last_insert_rowid(db);
        for (int k = 0; k < kItemsPerClient; ++k) {
            ++itemNumber;
            const QDate updated = QDate(kFirstYear, 1, 1).addDays(qint64(next() % 3652));
            const QByteArray date = updated.toString(Qt::ISODate).toUtf8();
            const QByteArray type = kTypes[next() % 11];
            const QByteArray cert = QStringLiteral("%1-%2")
                                        .arg(updated.year())
                                        .arg(itemNumber, 6, 10, QLatin1Char('0'))
                                        .toUtf8();
            const QByteArray desc =
                QStringLiteral("Ring with %1 stones").arg(next() % 9 + 1).toUtf8();
            sqlite3_bind_int64(item, 1, clientId);
            sqlite3_bind_text(item, 2, "Ring", -1, SQLITE_STATIC);
            sqlite3_bind_text(item, 3, desc.constData(), int(desc.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(item, 4, type.constData(), int(type.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(item, 5, cert.constData(), int(cert.size()), SQLITE_TRANSIENT);
            sqlite3_bind_double(item, 6, double(next() % 1000000) / 100.0);
            sqlite3_bind_text(item, 7, date.constData(), int(date.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(item, 8, updated.year());
            sqlite3_bind_int(item, 9, updated.month());
            sqlite3_bind_int(item, 10, updated.day());
            sqlite3_bind_text(item, 11, date.constData(), int(date.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(item, 12, "R-1", -1, SQLITE_STATIC);
            if (sqlite3_step(item) != SQLITE_DONE)
                die(db, "item");
            sqlite3_reset(item);
        }
    }
    sqlite3_finalize(client);
    sqlite3_finalize(item);
    exec(db, "COMMIT");
    sqlite3_close(db);
}

// A row of the list as both sides read it, for the check that they agree.
struct ListedRow {
    QString certNo, last, first, name, address, amount, date;
    int32_t client = 0;
    bool operator==(const ListedRow&) const = default;
};

// ---- The layer -------------------------------------------------------------------------------

int32_t runLayer(const Search& s, std::vector<ListedRow>* rows = nullptr) {
    using data::TransactionGuard;
    const reports::JewelryCriteria c =
        reports::JewelrySearchCriteria(s.type, s.from, s.to, s.fromValue, s.toValue, QString());
    SelectJewelryListKeys(c.text, c.values);
    // Find counts what it selected before it opens the list.
    const int32_t found = JewelryList.recordCount();
    if (reports::BuildReportRowsByJewelry() != 0)
        throw std::runtime_error("the layer's build failed");
    SelectReportList(QString());
    int32_t n = 0;
    TransactionGuard reading(TransactionGuard::Lock::Read);
    for (; !ReportList.eof(); ReportList.moveNext()) {
        ReadReportRecord();
        ++n;
        if (rows)
            rows->push_back({CurrentJewelry.txtCertNo, CurrentClient.txtLast,
                             CurrentClient.txtFirst, CurrentClient.txtFull_Name,
                             CurrentClient.txtAddress_Line, CurrentJewelry.txtGrand_Total_Value,
                             CurrentJewelry.txtU_Date, CurrentClient.numClient_Id});
        benchmark::DoNotOptimize(CurrentJewelry.txtGrand_Total_Value);
    }
    reading.commit();
    CloseRecordset(ReportList);
    ClearReportsTable();
    if (n != found)
        throw std::runtime_error("the layer listed other rows than Find counted");
    return n;
}

// ---- Plain sqlite3 ----------------------------------------------------------------------------

struct Raw {
    sqlite3* db = nullptr;
    sqlite3_stmt* clear = nullptr;
    sqlite3_stmt* fileRows = nullptr;
    sqlite3_stmt* fillNarrow = nullptr;
    sqlite3_stmt* fillQuarter = nullptr;
    sqlite3_stmt* fillAll = nullptr;
    sqlite3_stmt* list = nullptr;
    sqlite3_stmt* countNarrow = nullptr;
    sqlite3_stmt* countQuarter = nullptr;
    sqlite3_stmt* countAll = nullptr;

    Raw() {
        // Without the engine's own locking, as the layer opens its connections.
        if (sqlite3_open_v2(dbPath().toUtf8().constData(), &db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
            die(db, "open");
        platform::dao::detail::registerExtensions(db);
        // The side's own work table: the columns and the index of the file's table, in the
        // connection's temporary storage with the page cache of the file.
        exec(db, "PRAGMA temp.cache_size=-16384");
        exec(db, "CREATE TEMP TABLE \"5Reports\" (\"numClient_Id\" INTEGER, \"numJewelry_Id\" "
                 "INTEGER, \"txtFirst\" VARCHAR(100) COLLATE NOCASE, \"txtMI\" VARCHAR(10) "
                 "COLLATE NOCASE, \"txtLast\" VARCHAR(100) COLLATE NOCASE, \"txtStreet\" "
                 "VARCHAR(100) COLLATE NOCASE, \"txtCity\" VARCHAR(100) COLLATE NOCASE, "
                 "\"txtState\" VARCHAR(50) COLLATE NOCASE, \"txtZip\" VARCHAR(50) COLLATE "
                 "NOCASE, \"txtTelephone\" VARCHAR(50) COLLATE NOCASE, \"txtJewelry\" "
                 "VARCHAR(50) COLLATE NOCASE, \"txtDesc\" LONGTEXT COLLATE NOCASE, "
                 "\"txtAppraisal_Type\" VARCHAR(50) COLLATE NOCASE, \"txtCertNo\" VARCHAR(50) "
                 "COLLATE NOCASE, \"numGrand_Total_Value\" FLOAT, \"txtU_Date\" DATETEXT, "
                 "\"txtJewelry_Code\" VARCHAR(50) COLLATE NOCASE, \"txtExecutor\" VARCHAR(50) "
                 "COLLATE NOCASE)");
        exec(db, "CREATE INDEX temp.\"5Reports.PrimaryKey\" ON \"5Reports\" (txtLast, txtMI, "
                 "txtFirst, txtU_Date, txtCertNo)");
        clear = prepare("DELETE FROM temp.\"5Reports\"");
        fileRows = prepare("SELECT count(*) FROM main.\"5Reports\"");
        const std::string fill =
            "INSERT INTO temp.\"5Reports\" (numClient_Id, numJewelry_Id, txtFirst, txtMI, "
            "txtLast, txtStreet, txtCity, txtState, txtZip, txtTelephone, txtJewelry, txtDesc, "
            "txtAppraisal_Type, txtCertNo, numGrand_Total_Value, txtU_Date, txtJewelry_Code, "
            "txtExecutor) SELECT j.numClient_ID, j.numJewelry_ID, c.txtFirst, c.txtMI, c.txtLast, "
            "c.txtStreet, c.txtCity, c.txtState, c.txtZip, c.txtTelephone, j.txtJewelry, "
            "j.txtDesc, j.txtAppraisal_Type, j.txtCertNo, j.numGrand_Total_Value, j.txtU_Date, "
            "j.txtJewelry_Code, '' FROM \"2Jewelry\" j LEFT JOIN \"1Clients\" c "
            "ON c.numClient_ID = j.numClient_ID";
        const std::string narrow = " WHERE j.txtAppraisal_Type = ?1 COLLATE QNOCASE AND "
                                   "j.txtU_Date >= ?2 AND j.txtU_Date < ?3 AND "
                                   "j.numGrand_Total_Value >= ?4 AND j.numGrand_Total_Value < ?5";
        const std::string quarter =
            " WHERE j.numGrand_Total_Value >= ?4 AND j.numGrand_Total_Value < ?5";
        fillNarrow = prepare(fill + narrow);
        fillQuarter = prepare(fill + quarter);
        fillAll = prepare(fill);
        // Find's count of the selection, before the list is built.
        countNarrow = prepare("SELECT count(*) FROM \"2Jewelry\" j" + narrow);
        countQuarter = prepare("SELECT count(*) FROM \"2Jewelry\" j" + quarter);
        countAll = prepare("SELECT count(*) FROM \"2Jewelry\" j");
        // The names are plain ASCII: the columns' own collation (case ignored) orders them as
        // the user's language does, and the check below holds both sides to one order.
        list = prepare("SELECT numClient_Id, numJewelry_Id, txtFirst, txtMI, txtLast, txtStreet, "
                       "txtCity, txtState, txtZip, txtTelephone, txtJewelry, txtDesc, "
                       "txtAppraisal_Type, txtCertNo, numGrand_Total_Value, txtU_Date, "
                       "txtJewelry_Code, txtExecutor FROM temp.\"5Reports\" "
                       "ORDER BY txtLast, txtMI, txtFirst, txtCertNo, txtU_Date");
    }
    ~Raw() {
        for (sqlite3_stmt* s : {clear, fileRows, fillNarrow, fillQuarter, fillAll, list,
                                countNarrow, countQuarter, countAll})
            sqlite3_finalize(s);
        sqlite3_close(db);
    }
    sqlite3_stmt* prepare(const std::string& sql) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) !=
            SQLITE_OK)
            die(db, "prepare");
        return s;
    }
    void step(sqlite3_stmt* s) {
        if (sqlite3_step(s) != SQLITE_DONE)
            die(db, "step");
        sqlite3_reset(s);
    }

    // The statement of a search: with a type, the narrow one; with a value range alone, the
    // quarter's; else every item.
    sqlite3_stmt* of(const Search& s, sqlite3_stmt* narrow, sqlite3_stmt* quarter,
                     sqlite3_stmt* all) const {
        return s.type ? narrow : s.toValue > 0 ? quarter : all;
    }
    static void bindSearch(sqlite3_stmt* statement, const Search& s) {
        if (s.type) {
            const QByteArray type = s.type->toUtf8();
            const QByteArray from = s.from.toString(Qt::ISODate).toUtf8();
            const QByteArray to = s.to.addDays(1).toString(Qt::ISODate).toUtf8();
            sqlite3_bind_text(statement, 1, type.constData(), int(type.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(statement, 2, from.constData(), int(from.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(statement, 3, to.constData(), int(to.size()), SQLITE_TRANSIENT);
        }
        if (s.toValue > 0) {
            // Amounts compare at the cent, as they show: from half a cent below the lower bound
            // to half a cent above the upper one.
            sqlite3_bind_double(statement, 4, double(s.fromValue) - 0.005);
            sqlite3_bind_double(statement, 5, double(s.toValue) + 0.005);
        }
    }

    int32_t run(const Search& s, std::vector<ListedRow>* rows = nullptr) {
        sqlite3_stmt* count = of(s, countNarrow, countQuarter, countAll);
        bindSearch(count, s);
        if (sqlite3_step(count) != SQLITE_ROW)
            die(db, "count");
        const int32_t found = sqlite3_column_int(count, 0);
        sqlite3_reset(count);
        fillList(s);
        int32_t n = 0;
        const auto text = [this](int col) {
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(list, col)),
                                     sqlite3_column_bytes(list, col));
        };
        while (sqlite3_step(list) == SQLITE_ROW) {
            ++n;
            // The row as the list shows it: the texts, the full name and the address line made
            // from them, the amount as money and the date as a short date.
            Client_Rec& c = CurrentClient;
            c.numClient_Id = sqlite3_column_int(list, 0);
            c.txtFirst = text(2);
            c.txtMI = text(3);
            c.txtLast = text(4);
            c.txtFull_Name = FormatClientName();
            c.txtStreet = text(5);
            c.txtCity = text(6);
            c.txtState = text(7);
            c.txtZip = text(8);
            c.txtAddress_Line = FormatClientAddress();
            c.txtTelephone = text(9);
            Jewelry_Rec& j = CurrentJewelry;
            j.numJewelry_Id = sqlite3_column_int(list, 1);
            j.txtJewelry = text(10);
            j.txtDesc = text(11);
            j.txtAppraisal_Type = text(12);
            j.txtCertNo = text(13);
            j.numGrand_Total_Value = float(sqlite3_column_double(list, 14));
            j.txtGrand_Total_Value = FormatMoney(j.numGrand_Total_Value);
            j.txtU_Date = sqlite3_column_type(list, 15) == SQLITE_NULL
                              ? QString()
                              : ShortDateTextOfIso(text(15));
            j.txtJewelry_Code = text(16);
            j.txtExecutor = text(17);
            benchmark::DoNotOptimize(j.txtGrand_Total_Value);
            if (rows)
                rows->push_back({j.txtCertNo, c.txtLast, c.txtFirst, c.txtFull_Name,
                                 c.txtAddress_Line, j.txtGrand_Total_Value, j.txtU_Date,
                                 c.numClient_Id});
        }
        sqlite3_reset(list);
        removeRows();
        if (n != found)
            throw std::runtime_error("the plain side listed other rows than it counted");
        return n;
    }

    // Empties the side's work table and fills it with the rows of the search, in one deferred
    // transaction: it reads the file and writes the TEMP table alone.
    void fillList(const Search& s) {
        exec(db, "BEGIN");
        step(clear);
        sqlite3_stmt* fill = of(s, fillNarrow, fillQuarter, fillAll);
        bindSearch(fill, s);
        step(fill);
        exec(db, "COMMIT");
    }
    // Empties the side's work table.
    void removeRows() { step(clear); }
    // The rows of the file's work table, which neither side writes.
    int storedRows() {
        if (sqlite3_step(fileRows) != SQLITE_ROW)
            die(db, "file rows");
        const int n = sqlite3_column_int(fileRows, 0);
        sqlite3_reset(fileRows);
        return n;
    }
};

Raw& raw() {
    static Raw r;
    return r;
}

// Both sides once: the same rows in the same order, or the run stops.
int32_t checkSameRows(const Search& s, const char* name) {
    std::vector<ListedRow> layerRows, rawRows;
    runLayer(s, &layerRows);
    const int layerLeft = AppraisalDatabase.countRows(u"5Reports");
    raw().run(s, &rawRows);
    if (layerRows != rawRows || layerRows.empty())
        throw std::runtime_error(std::string(name) +
                                 ": the layer and the baseline list different rows");
    if (layerLeft != 0 || AppraisalDatabase.countRows(u"5Reports") != 0 ||
        !AppraisalDatabase.hasPrivateTable(u"5Reports"))
        throw std::runtime_error(std::string(name) + ": a side left rows in its work table");
    if (raw().storedRows() != 0)
        throw std::runtime_error(std::string(name) + ": a side wrote the file's work table");
    std::printf("%s: %zu rows, the same on both sides\n", name, layerRows.size());
    return int32_t(layerRows.size());
}

void BM_Narrow_Layer(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(runLayer(kNarrow));
}
BENCHMARK(BM_Narrow_Layer)->Unit(benchmark::kMillisecond);

void BM_Narrow_Raw(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(raw().run(kNarrow));
}
BENCHMARK(BM_Narrow_Raw)->Unit(benchmark::kMillisecond);

void BM_Quarter_Layer(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(runLayer(kQuarter));
}
BENCHMARK(BM_Quarter_Layer)->Unit(benchmark::kMillisecond);

void BM_Quarter_Raw(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(raw().run(kQuarter));
}
BENCHMARK(BM_Quarter_Raw)->Unit(benchmark::kMillisecond);

void BM_Everything_Layer(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(runLayer(kEverything));
}
BENCHMARK(BM_Everything_Layer)->Unit(benchmark::kMillisecond);

void BM_Everything_Raw(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(raw().run(kEverything));
}
BENCHMARK(BM_Everything_Raw)->Unit(benchmark::kMillisecond);

// The reports program's own path from Find to the list on screen: the selection and its
// count (as Find runs them), then the list screen's load (the work table emptied of the list
// before, built, the list selected and counted, its first page shown). Its time has a goal of
// its own. The list before is that of the same Find, made before the time is taken; the list's
// rows are removed after it, so that the other benchmarks find the work table as they left it.
// The rows of the quarter's list, counted before the benchmarks run.
int32_t quarterRows = 0;

// The wall time of each timed run, by benchmark (ms).
std::map<std::string, std::vector<double>> wallMs;

// The listing programs of a side: this benchmark started again as `--lister`, each a process
// of its own on the same file, that list the quarter's rows each time they are told to.
class Listers {
public:
    Listers(const char* side, int count) {
        for (int i = 0; i < count; ++i) {
            auto p = std::make_unique<QProcess>();
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--lister"), dbPath(), QLatin1String(side)});
            if (line(*p) != "ready")
                throw std::runtime_error(std::string("a listing program (") + side +
                                         ") did not start");
            procs_.push_back(std::move(p));
        }
    }
    ~Listers() {
        for (auto& p : procs_) {
            p->write("quit\n");
            p->waitForBytesWritten(1000);
            if (!p->waitForFinished(10000))
                p->kill();
        }
    }
    // Tells listers from+0 .. from+count-1 to list the quarter's rows, at the same moment.
    void go(int from, int count) {
        for (int i = from; i < from + count; ++i) {
            procs_[size_t(i)]->write("go\n");
            procs_[size_t(i)]->waitForBytesWritten(1000);
        }
    }
    // Their wall times (ms) once each has listed; an empty list when one failed or listed other
    // rows than the quarter's (each failure counted).
    std::vector<double> collect(int from, int count) {
        std::vector<double> times;
        bool sound = true;
        for (int i = from; i < from + count; ++i) {
            const QList<QByteArray> words = line(*procs_[size_t(i)]).split(' ');
            if (words.size() != 3 || words[0] != "listed" || words[1].toInt() != quarterRows) {
                ++failures;
                sound = false;
                continue;
            }
            times.push_back(words[2].toDouble());
        }
        return sound ? times : std::vector<double>();
    }
    std::vector<double> list(int count) {
        go(0, count);
        return collect(0, count);
    }
    int failures = 0;

private:
    static QByteArray line(QProcess& p) {
        while (!p.canReadLine())
            if (!p.waitForReadyRead(120000))
                return QByteArray();
        return p.readLine().trimmed();
    }
    std::vector<std::unique_ptr<QProcess>> procs_;
};
constexpr int kAtOnce = 3;
std::unique_ptr<Listers> layerListers, plainListers;
// The first Find of each fresh listing process, and its later ones (ms), by side.
std::map<std::string, std::vector<double>> firstFindMs, warmFindMs;

// One list alone, or three at once (each of the three counted; the iteration's time is the
// slowest's), of one side.
void listAtOnce(benchmark::State& state, Listers& listers, int count, const char* name) {
    for (auto _ : state) {
        const std::vector<double> times = listers.list(count);
        if (times.empty()) {
            state.SkipWithError("a listing program failed or listed other rows");
            return;
        }
        for (double t : times)
            wallMs[name].push_back(t);
        state.SetIterationTime(*std::max_element(times.begin(), times.end()) / 1000.0);
    }
}
void BM_OneListLayer(benchmark::State& state) { listAtOnce(state, *layerListers, 1, "one layer"); }
void BM_ThreeListsLayer(benchmark::State& state) {
    listAtOnce(state, *layerListers, kAtOnce, "three layer");
}
void BM_OneListPlain(benchmark::State& state) { listAtOnce(state, *plainListers, 1, "one plain"); }
void BM_ThreeListsPlain(benchmark::State& state) {
    listAtOnce(state, *plainListers, kAtOnce, "three plain");
}
BENCHMARK(BM_OneListLayer)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThreeListsLayer)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneListPlain)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThreeListsPlain)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

// With `others`, told to begin just before each Find; `othersDone`, after the time is taken,
// tells whether they listed soundly.
void findToList(benchmark::State& state, const char* name, const Search& s, int32_t rows,
                const std::function<void()>& others = {},
                const std::function<bool()>& othersDone = {}) {
    const auto find = [&s] {
        const reports::JewelryCriteria c =
            reports::JewelrySearchCriteria(s.type, s.from, s.to, s.fromValue, s.toValue, QString());
        SelectJewelryListKeys(c.text, c.values);
    };
    for (auto _ : state) {
        state.PauseTiming();
        find();
        if (reports::BuildReportRowsByJewelry() != 0)
            state.SkipWithError("the list before was not built");
        QElapsedTimer wall;
        if (others)
            others();
        wall.start();
        state.ResumeTiming();
        find();
        if (JewelryList.recordCount() != rows)
            state.SkipWithError("the selection missed items");
        reports::ReportSelectionKind = reports::kSelectionByJewelry;
        auto* list = new reports::frmList;
        list->load();
        if (SelectedItemCount != rows)
            state.SkipWithError("the list missed items");
        delete list;
        CloseRecordset(ReportList);
        state.PauseTiming();
        wallMs[name].push_back(double(wall.nsecsElapsed()) / 1e6);
        if (othersDone && !othersDone())
            state.SkipWithError("another listing program failed");
        ClearReportsTable();
        state.ResumeTiming();
    }
}

void BM_FindToListQuarter(benchmark::State& state) {
    findToList(state, "alone", kQuarter, quarterRows);
}
BENCHMARK(BM_FindToListQuarter)->Unit(benchmark::kMillisecond);

// The same, while two other reports programs list the quarter's rows at the same moment (told
// to begin as this Find is pressed; their lists are waited for after the time is taken).
void BM_FindToListQuarterThree(benchmark::State& state) {
    findToList(
        state, "three", kQuarter, quarterRows, [] { layerListers->go(1, kAtOnce - 1); },
        [] { return !layerListers->collect(1, kAtOnce - 1).empty(); });
}
BENCHMARK(BM_FindToListQuarterThree)->Unit(benchmark::kMillisecond);

void BM_FindToListEverything(benchmark::State& state) {
    findToList(state, "everything", kEverything, kClients * kItemsPerClient);
}
BENCHMARK(BM_FindToListEverything)->Unit(benchmark::kMillisecond);

} // namespace

double medianOf(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// A listing program: opens the file, says "ready", then for each "go" on its input lists the
// quarter's rows from Find as its side does and says "listed <rows> <wall ms>" ("failed
// <why>" when it could not); ends at "quit" or the end of its input.
int runLister(const QString& file, const QString& side) {
    listerFile = file;
    Factors.Value_Display_Factor = -2;
    DatabaseSelector = 0;
    const bool layer = side == QLatin1String("layer");
    try {
        if (layer) {
            AppraisalDatabase = platform::dao::DBEngine().openDatabase(dbPath());
            data::PrepareReportsTable();
        } else {
            (void)raw();
        }
    } catch (const std::exception& e) {
        std::printf("failed %s\n", e.what());
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    char line[64];
    while (std::fgets(line, sizeof line, stdin) && std::strncmp(line, "go", 2) == 0) {
        QElapsedTimer wall;
        wall.start();
        try {
            const int32_t n = layer ? runLayer(kQuarter) : raw().run(kQuarter);
            std::printf("listed %d %.3f\n", int(n), double(wall.nsecsElapsed()) / 1e6);
        } catch (const std::exception& e) {
            std::printf("failed %s\n", e.what());
        }
        std::fflush(stdout);
    }
    CloseRecordset(ReportList);
    AppraisalDatabase.close();
    return 0;
}

// Starts the listing programs of both sides; the first Find of each fresh process and three
// later ones are timed on the way.
void startListers() {
    constexpr int kWarm = 3;
    layerListers = std::make_unique<Listers>("layer", kAtOnce);
    plainListers = std::make_unique<Listers>("plain", kAtOnce);
    for (auto& [side, listers] : {std::pair<std::string, Listers*>{"layer", layerListers.get()},
                                  std::pair<std::string, Listers*>{"plain", plainListers.get()}}) {
        for (int i = 0; i < kAtOnce; ++i) {
            for (int k = 0; k <= kWarm; ++k) {
                listers->go(i, 1);
                const std::vector<double> t = listers->collect(i, 1);
                if (t.empty())
                    throw std::runtime_error("a listing program failed its Find");
                (k == 0 ? firstFindMs : warmFindMs)[side].push_back(t[0]);
            }
        }
    }
}

void printAtOnce() {
    std::printf("\nthree reports programs at once (wall time from Find to the list read whole, "
                "%d rows each)\n",
                quarterRows);
    for (const char* side : {"layer", "plain"}) {
        const double one = medianOf(wallMs[std::string("one ") + side]);
        const std::vector<double>& three = wallMs[std::string("three ") + side];
        double worst = 0;
        for (double t : three)
            worst = std::max(worst, t);
        const double mid = medianOf(three);
        if (one <= 0 || three.empty()) {
            std::printf("  %s: did not run\n", side);
            continue;
        }
        std::printf("  %-5s one alone %.0f ms; three at once: median %.0f ms (%.2fx), slowest "
                    "%.0f ms (%.2fx)",
                    side, one, mid, mid / one, worst, worst / one);
        if (std::string(side) == "layer")
            std::printf("  goal each <= 1.5x: %s", worst / one <= 1.5 ? "met" : "MISSED");
        std::printf("\n");
    }
    const double layerThree = medianOf(wallMs["three layer"]);
    const double plainThree = medianOf(wallMs["three plain"]);
    if (layerThree > 0 && plainThree > 0)
        std::printf("  three at once, layer / plain: %.2fx  goal <= 1.5x: %s\n",
                    layerThree / plainThree, layerThree / plainThree <= 1.5 ? "met" : "MISSED");
    const int failures = layerListers->failures + plainListers->failures;
    std::printf("  lists that failed: %d  goal 0: %s\n", failures,
                failures == 0 ? "met" : "MISSED");
    for (const char* side : {"layer", "plain"}) {
        const double first = medianOf(firstFindMs[side]);
        const double warm = medianOf(warmFindMs[side]);
        if (first > 0 && warm > 0)
            std::printf("  %-5s first Find of a fresh process %.0f ms, later ones %.0f ms: %.2fx\n",
                        side, first, warm, first / warm);
    }
    const double alone = medianOf(wallMs["alone"]);
    const double beside = medianOf(wallMs["three"]);
    if (alone > 0 && beside > 0)
        std::printf("  the reports program's Find to list on screen: alone %.0f ms, while two "
                    "others list at once %.0f ms: %.2fx  goal <= 1.5x: %s\n",
                    alone, beside, beside / alone, beside / alone <= 1.5 ? "met" : "MISSED");
}

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--lister") == 0) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        platform::dao::setSortLocaleSource(
            []() -> QLocale { return QLocale(QLocale::English, QLocale::UnitedStates); });
        return runLister(QString::fromLocal8Bit(argv[2]), QString::fromLatin1(argv[3]));
    }
    if (!InitializePairs(&argc, &argv))
        return 1;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::dao::setSortLocaleSource(
        []() -> QLocale { return QLocale(QLocale::English, QLocale::UnitedStates); });
    makeDatabase();
    Factors.Value_Display_Factor = -2; // amounts show, and compare, to the cent
    DatabaseSelector = 0;
    AppraisalDatabase = platform::dao::DBEngine().openDatabase(dbPath());
    // The work table as a reports program finds it at its start.
    data::PrepareReportsTable();
    try {
        checkSameRows(kNarrow, "narrow");
        quarterRows = checkSameRows(kQuarter, "quarter");
        checkSameRows(kEverything, "everything");
        startListers();
    } catch (const std::exception& e) {
        // The files go with the folder, also when the sides disagree.
        std::fprintf(stderr, "%s\n", e.what());
        layerListers.reset();
        plainListers.reset();
        CloseRecordset(ReportList);
        AppraisalDatabase.close();
        return 1;
    }
    PairRatioReporter reporter("select and list, layer / plain statements",
                               {{"Narrow", 1.5}, {"Quarter", 1.5}, {"Everything", 1.5}});
    RunPairs(reporter);
    // The goal is 500 ms over a database of 50,000 items; a list that grows with its rows takes
    // four times that over 200,000. The quarter's time (its selection still reads every item)
    // shows how the list's own part grows.
    const int32_t items = kClients * kItemsPerClient;
    const double goal = 500.0 * items / 50000.0;
    const double all = reporter.medianOf("BM_FindToListEverything");
    if (all > 0)
        std::printf("  Find to list over %d items in the reports program: %.0f ms CPU (goal: "
                    "under %.0f ms): %s\n",
                    items, all, goal, all < goal ? "met" : "MISSED");
    const double alone = reporter.medianOf("BM_FindToListQuarter");
    if (alone > 0)
        std::printf("  Find to list of %d of them: %.0f ms CPU\n", quarterRows, alone);
    printAtOnce();
    layerListers.reset();
    plainListers.reset();
    CloseRecordset(ReportList);
    AppraisalDatabase.close();
    return 0;
}
