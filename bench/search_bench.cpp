// The client search screen of quillon (offscreen), listing all 5,000 clients of a database
// (Find with every box empty), from the click to the filled list, against the plainest fast
// way of the same work: one prepared sqlite3 statement that selects the same rows in the same
// order and a bare QTableWidget filled with the same texts (the row number and the nine
// columns), whose columns widen to fit their widest texts as the screen's do. Both grids are
// shown in the screens' font and the events that the fill leaves are handled on both sides.
// The ratio is printed at the end, with the screen's own median time against its 100 ms goal.
#include "BenchFiles.h"
#include "PairRatios.h"
#include "core/modService.h"
#include "core/records.h"
#include "data/AppraisalSchema.h"
#include "data/Clients.h"
#include "data/modDB.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/ScreenFont.h"
#include "platform/widgets/Twips.h"
#include "platform/dao/Dao.h"
#include "quillon/frmClients.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kClients = 5000; // all of them listed: the most the screen lists
constexpr double kGoalMs = 100;

QTemporaryDir& folder() {
    static QTemporaryDir dir{BenchFolderPattern("search")};
    return dir;
}
QString dbPath() { return folder().filePath(QStringLiteral("DUDIVERU.MDB")); }

[[noreturn]] void die(sqlite3* db, const std::string& what) { DieOnSqlite(db, what); }
void exec(sqlite3* db, const char* sql) { ExecSqlite(db, sql); }

// The clients, written once per run (not measured): names, addresses and dates that repeat
// as real ones do (first names, cities, states, dates) and ones that do not (streets,
// telephones).
void makeDatabase() {
    data::CreateAppraisalDatabase(dbPath(), data::schema::kAppraisalVersion);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(dbPath().toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK)
        die(db, "open");
    exec(db, "BEGIN");
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(
            db,
            "INSERT INTO \"1Clients\" (numYear, numMonth, numDay, txtDate, numU_Year, "
            "numU_Month, numU_Day, txtU_Date, txtFirst, txtMI, txtLast, txtStreet, "
            "txtCity, txtState, txtZip, txtTelephone, numPicture) VALUES "
            "(2020, 1, 2, '2020-01-02', ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, "
            "?12, 0)",
            -1, &s, nullptr) != SQLITE_OK)
        die(db, "prepare");
    const char* smiths[] = {"Smith", "Smithers", "Smits", "Smiley", "Smithson"};
    const char* others[] = {"Anders", "Baker",  "Carter", "Dalton", "Evans", "Fischer", "Garcia",
                            "Hughes", "Ivanov", "Jones",  "Klein",  "Lopez", "Miller",  "Nolan"};
    const char* firsts[] = {"Anna", "Ben",  "Clara", "David", "Emma",  "Frank", "Grace",  "Henry",
                            "Iris", "Jack", "Karen", "Liam",  "Maria", "Noah",  "Olivia", "Paul"};
    const char* cities[] = {"Springfield", "Riverton",   "Lakewood", "Fairview", "Greenville",
                            "Madison",     "Georgetown", "Salem",    "Franklin", "Clinton"};
    const char* states[] = {"CA", "NY", "TX", "FL", "IL", "PA", "OH", "GA", "NC", "MI"};
    for (int i = 0; i < kClients; ++i) {
        const std::string last = i % 50 == 0
                                     ? std::string(smiths[(i / 50) % 5])
                                     : std::string(others[i % 14]) + std::to_string(i % 997);
        const QDate date = QDate(2021, 1, 1).addDays(i % 900);
        const std::string iso = date.toString(Qt::ISODate).toStdString();
        const std::string street =
            std::to_string(100 + i % 8900) + " Elm Street " + std::to_string(i);
        const std::string zip = std::to_string(10000 + (i * 7) % 89999);
        const std::string phone = "(555) " + std::to_string(1000000 + i);
        const std::string texts[] = {iso,
                                     firsts[i % 16],
                                     std::string(1, char('A' + i % 26)),
                                     last,
                                     street,
                                     cities[i % 10],
                                     states[i % 10],
                                     zip,
                                     phone};
        sqlite3_bind_int(s, 1, date.year());
        sqlite3_bind_int(s, 2, date.month());
        sqlite3_bind_int(s, 3, date.day());
        for (int t = 0; t < 9; ++t)
            sqlite3_bind_text(s, 4 + t, texts[t].c_str(), int(texts[t].size()), SQLITE_TRANSIENT);
        if (sqlite3_step(s) != SQLITE_DONE)
            die(db, "insert");
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    exec(db, "COMMIT");
    sqlite3_close(db);
}

// ---- The screen ----------------------------------------------------------------------------

std::unique_ptr<quillon::frmClients> form; // gone before the application

quillon::frmClients& screen() {
    if (!form) {
        form = std::make_unique<quillon::frmClients>();
        form->load();
        form->show();
    }
    return *form;
}

void BM_SearchFill_Layer(benchmark::State& state) {
    quillon::frmClients& form = screen();
    for (auto _ : state) {
        form.cmdFind_Click();
        QCoreApplication::processEvents();
    }
    if (form.listedCount() != kClients)
        state.SkipWithError("the screen did not list every client");
}
BENCHMARK(BM_SearchFill_Layer)->Unit(benchmark::kMillisecond);

// ---- The plain way -------------------------------------------------------------------------

struct Plain {
    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
    QTableWidget grid{0, 10};
    int rows = 0;

    Plain() {
        // Without the engine's own locking, as the layer opens its connections.
        if (sqlite3_open_v2(dbPath().toUtf8().constData(), &db,
                            SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
            die(db, "open");
        // The text columns compare without regard to case, as the layer's do: the index on the
        // names answers the order.
        if (sqlite3_prepare_v3(db,
                               "SELECT txtLast, txtFirst, txtMI, txtStreet, txtCity, txtState, "
                               "txtZip, txtTelephone, txtU_Date FROM \"1Clients\" "
                               "ORDER BY txtLast, txtFirst, txtMI, txtZip",
                               -1, SQLITE_PREPARE_PERSISTENT, &select, nullptr) != SQLITE_OK)
            die(db, "prepare");
        grid.show();
    }

    static QString text(sqlite3_stmt* s, int col) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, col)),
                                 sqlite3_column_bytes(s, col));
    }

    void find() {
        std::vector<std::array<QString, 10>> found;
        while (int(found.size()) < quillon::frmClients::kMaxListed &&
               sqlite3_step(select) == SQLITE_ROW) {
            std::array<QString, 10>& row = found.emplace_back();
            row[0] = QString::number(found.size());
            for (int c = 0; c < 8; ++c)
                row[size_t(c) + 1] = text(select, c);
            const QDate date = QDate::fromString(text(select, 8).left(10), Qt::ISODate);
            row[9] = date.isValid() ? ShortDateText(date) : QString();
        }
        sqlite3_reset(select);
        rows = int(found.size());
        grid.setRowCount(0);
        grid.setRowCount(rows);
        // Each column widens to fit its widest text, as the screen's do (1.1 times the text's
        // width; columns only grow).
        const QFontMetricsF metrics(grid.font());
        std::array<double, 10> widest{};
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < 10; ++c) {
                const QString& cell = found[size_t(r)][size_t(c)];
                widest[size_t(c)] = std::max(widest[size_t(c)], metrics.horizontalAdvance(cell));
                grid.setItem(r, c, new QTableWidgetItem(cell));
            }
        for (int c = 0; c < 10; ++c) {
            const int needed = int(std::ceil(widest[size_t(c)] * 1.1));
            if (needed > grid.columnWidth(c))
                grid.setColumnWidth(c, needed);
        }
    }
};

std::unique_ptr<Plain> plainSide; // gone before the application

Plain& plain() {
    if (!plainSide)
        plainSide = std::make_unique<Plain>();
    return *plainSide;
}

void BM_SearchFill_Raw(benchmark::State& state) {
    Plain& p = plain();
    for (auto _ : state) {
        p.find();
        QCoreApplication::processEvents();
    }
    if (p.rows != kClients)
        state.SkipWithError("the plain side did not list every client");
}
BENCHMARK(BM_SearchFill_Raw)->Unit(benchmark::kMillisecond);

// Both sides list the same texts in the same rows.
bool sameRows() {
    screen().cmdFind_Click();
    plain().find();
    const platform::FlexGrid& grid = *screen().grdClients;
    if (screen().listedCount() != plain().rows || plain().rows != kClients)
        return false;
    const int columns[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}; // the same order on both sides
    // Both grids widened every column to 1.1 times its widest text.
    const QFontMetricsF screenMetrics(grid.font()), plainMetrics(plain().grid.font());
    for (int c : columns) {
        double screenWidest = 0, plainWidest = 0;
        for (int r = 0; r < plain().rows; ++r) {
            screenWidest =
                std::max(screenWidest, screenMetrics.horizontalAdvance(grid.TextMatrix(r + 1, c)));
            plainWidest = std::max(plainWidest,
                                   plainMetrics.horizontalAdvance(plain().grid.item(r, c)->text()));
        }
        if (grid.ColWidth(c) < std::lround(screenWidest * platform::kTwipsPerPixel * 1.1) ||
            plain().grid.columnWidth(c) < std::ceil(plainWidest * 1.1)) {
            std::fprintf(stderr, "column %d is narrower than its widest text\n", c);
            return false;
        }
    }
    for (int r = 0; r < plain().rows; ++r)
        for (int c : columns)
            if (grid.TextMatrix(r + 1, c) != plain().grid.item(r, c)->text()) {
                std::fprintf(stderr, "row %d column %d: %s / %s\n", r + 1, c,
                             qPrintable(grid.TextMatrix(r + 1, c)),
                             qPrintable(plain().grid.item(r, c)->text()));
                return false;
            }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (!InitializePairs(&argc, &argv))
        return 1;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::UseScreenFont(); // as the programs do
    platform::dao::setSortLocaleSource(
        []() -> QLocale { return QLocale(QLocale::English, QLocale::UnitedStates); });
    try {
        makeDatabase();
        DatabaseSelector = 0;
        AppraisalDatabase = platform::dao::DBEngine().openDatabase(dbPath());
        if (!sameRows()) {
            std::fprintf(stderr, "the screen and the plain grid list different rows\n");
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "search_bench: %s\n", e.what());
        return 1;
    }
    PairRatioReporter reporter("client search screen / plain statement and bare grid",
                               {{"SearchFill", 1.5}});
    RunPairs(reporter);
    const double screenMs = reporter.medianOf("BM_SearchFill_Layer");
    std::printf("  the screen's Find and fill of %d rows: %.1f ms CPU, %.2f of its goal of "
                "under %.0f ms: %s\n",
                kClients, screenMs, screenMs / kGoalMs, kGoalMs,
                screenMs > 0 && screenMs < kGoalMs ? "met" : "MISSED");
    std::fflush(stdout);
    form.reset();
    plainSide.reset();
    CloseRecordset(ClientList);
    AppraisalDatabase.close();
    return 0;
}
