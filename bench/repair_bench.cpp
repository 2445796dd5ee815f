// The repair of a sound appraisal file of about 50 MB (2,500 clients, each with a photo; 5,000
// items, each with two photos, three stone lines and a metal), against SQLite's own
// `VACUUM INTO` of the same file as the plain side. Two pairs:
// - Repair: what Database -> Repair does with a sound file (RepairAppraisalDatabase: it takes
//   the file, finds it in order with the integrity check and changes nothing);
// - Rebuild: the rebuild from readable rows that a damaged file gets (the page scan's copy of
//   every table, row and index into a fresh file), forced on the same sound file.
// Before measuring, each side's result is checked to hold the same tables and rows as the
// original (a digest of every value of every row, table by table). The file is built once;
// the files live in /dev/shm when it exists. Goal: within 3x.
// A third pair times Database -> Repair of the same file with one torn sector (the first
// sector of an item page from the state before its last change: the check, the rebuild, the
// kept copy and the write over the file), each sample the first repair of a fresh process (a
// child process of this program, which reports the time of the repair alone and its peak
// memory), against VACUUM INTO in a fresh process of the sound file of the same size (VACUUM
// INTO of the torn file copies only the items up to the torn page: less work). QUILLON_REPAIR_MB
// sets the file's size in MB (50 by default), to see whether memory grows with it.
#include "BenchFiles.h"
#include "PairRatios.h"
#include "core/modIniErr.h"
#include "core/records.h"
#include "data/AppraisalSchema.h"
#include "data/modDB.h"
#include "data/Maintenance.h"
#include "platform/Services.h"
#include "platform/dao/Dao.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QElapsedTimer>
#include <QProcess>

#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>

namespace dao = platform::dao;

namespace {

// 2,500 clients make about 50 MB.
const int kClients = [] {
    const int mb = qEnvironmentVariableIntValue("QUILLON_REPAIR_MB");
    return mb > 0 ? mb * 50 : 2500;
}();
constexpr int kItemsPerClient = 2;
constexpr int kClientPhotoBytes = 3000;
constexpr int kItemPhotoBytes = 3500;

QTemporaryDir& folder() {
    static QTemporaryDir dir{BenchFolderPattern("repair")};
    return dir;
}

QString file(const char* name) { return folder().path() + QLatin1Char('/') + QLatin1String(name); }

// Bytes that look like a compressed picture: no pattern to speak of.
QByteArray photoBytes(int size, uint32_t seed) {
    QByteArray bytes(size, '\0');
    uint32_t x = seed * 2654435761u + 1;
    for (char& c : bytes) {
        x = x * 1664525u + 1013904223u;
        c = char(x >> 24);
    }
    return bytes;
}

struct Stmt {
    sqlite3* db;
    sqlite3_stmt* st = nullptr;
    Stmt(sqlite3* d, const char* sql) : db(d) {
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
            DieOnSqlite(db, sql);
    }
    ~Stmt() { sqlite3_finalize(st); }
    void run() {
        if (sqlite3_step(st) != SQLITE_DONE)
            DieOnSqlite(db, "insert");
        sqlite3_reset(st);
    }
};

// The sound file that both sides work on, made once.
const QString& original() {
    static const QString path = [] {
        const QString p = file("original.mdb");
        data::CreateAppraisalDatabase(p, 5);
        sqlite3* db = nullptr;
        if (sqlite3_open(p.toUtf8().constData(), &db) != SQLITE_OK)
            DieOnSqlite(db, "open");
        ExecSqlite(db, "BEGIN");
        {
            Stmt client(db, "INSERT INTO \"1Clients\" (txtFirst, txtLast, txtZip, txtPicture, "
                            "picPicture) VALUES (?, ?, ?, 'client.jpg', ?)");
            Stmt item(db, "INSERT INTO \"2Jewelry\" (numClient_Id, txtDesc, txtDate, txtCertNo, "
                          "txtPicture, picPicture, txtPicture2, picPicture2) VALUES (?, ?, ?, ?, "
                          "'ring.jpg', ?, 'side.jpg', ?)");
            Stmt stone(db, "INSERT INTO \"3GemStones\" (numClient_Id, numJewelry_Id, "
                           "numDiamond_Rec, numShape, numClarity, txtStone) VALUES (?, ?, ?, ?, "
                           "?, ?)");
            Stmt metal(db, "INSERT INTO \"3Metals\" (numClient_Id, numJewelry_Id, txtPurity) "
                           "VALUES (?, ?, '14K')");
            int itemId = 0;
            for (int c = 1; c <= kClients; ++c) {
                const QByteArray first = QStringLiteral("First %1").arg(c).toUtf8();
                const QByteArray last = QStringLiteral("Last %1").arg(c * 7919 % 10007).toUtf8();
                const QByteArray zip = QByteArray::number(10000 + c % 9000);
                const QByteArray photo = photoBytes(kClientPhotoBytes, uint32_t(c));
                sqlite3_bind_text(client.st, 1, first.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(client.st, 2, last.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(client.st, 3, zip.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_blob(client.st, 4, photo.constData(), int(photo.size()),
                                  SQLITE_TRANSIENT);
                client.run();
                for (int i = 0; i < kItemsPerClient; ++i) {
                    ++itemId;
                    const QByteArray desc =
                        QStringLiteral("A ring of 14K gold with three stones, item %1")
                            .arg(itemId)
                            .toUtf8();
                    const QByteArray cert = "C-" + QByteArray::number(itemId);
                    const QByteArray front = photoBytes(kItemPhotoBytes, uint32_t(itemId) * 2);
                    const QByteArray side = photoBytes(kItemPhotoBytes, uint32_t(itemId) * 2 + 1);
                    sqlite3_bind_int(item.st, 1, c);
                    sqlite3_bind_text(item.st, 2, desc.constData(), -1, SQLITE_TRANSIENT);
                    sqlite3_bind_text(item.st, 3, "2024-05-06", -1, SQLITE_STATIC);
                    sqlite3_bind_text(item.st, 4, cert.constData(), -1, SQLITE_TRANSIENT);
                    sqlite3_bind_blob(item.st, 5, front.constData(), int(front.size()),
                                      SQLITE_TRANSIENT);
                    sqlite3_bind_blob(item.st, 6, side.constData(), int(side.size()),
                                      SQLITE_TRANSIENT);
                    item.run();
                    for (int s = 0; s < 3; ++s) {
                        sqlite3_bind_int(stone.st, 1, c);
                        sqlite3_bind_int(stone.st, 2, itemId);
                        sqlite3_bind_int(stone.st, 3, s == 0 ? -1 : 0);
                        sqlite3_bind_int(stone.st, 4, s + 2);
                        sqlite3_bind_int(stone.st, 5, 10 + (itemId + s) % 10);
                        sqlite3_bind_text(stone.st, 6, s == 0 ? "Diamond" : "Sapphire", -1,
                                          SQLITE_STATIC);
                        stone.run();
                    }
                    sqlite3_bind_int(metal.st, 1, c);
                    sqlite3_bind_int(metal.st, 2, itemId);
                    metal.run();
                }
            }
        }
        ExecSqlite(db, "COMMIT");
        sqlite3_close(db);
        std::printf("The sound file: %.1f MB\n", double(QFileInfo(p).size()) / (1 << 20));
        return p;
    }();
    return path;
}

void copyOriginal(const QString& to) {
    for (const char* tail : {"", ".damaged", "-journal", ".repairing"})
        QFile::remove(to + QLatin1String(tail));
    if (!QFile::copy(original(), to))
        throw std::runtime_error("cannot copy the file");
}

// Every table of the file with the digest of its rows (each value of each row, in the order
// of the row ids).
std::map<std::string, std::pair<long long, unsigned long long>> digest(const QString& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        DieOnSqlite(db, "open");
    std::map<std::string, std::pair<long long, unsigned long long>> out;
    std::vector<std::string> tables;
    {
        Stmt names(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                       "'sqlite_%'");
        while (sqlite3_step(names.st) == SQLITE_ROW)
            tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(names.st, 0)));
    }
    for (const std::string& t : tables) {
        const std::string sql = "SELECT * FROM \"" + t + "\" ORDER BY rowid";
        Stmt rows(db, sql.c_str());
        long long count = 0;
        unsigned long long h = 1469598103934665603ull;
        const auto mix = [&h](const void* p, int n) {
            for (int i = 0; i < n; ++i)
                h = (h ^ static_cast<const unsigned char*>(p)[i]) * 1099511628211ull;
        };
        while (sqlite3_step(rows.st) == SQLITE_ROW) {
            ++count;
            for (int c = 0; c < sqlite3_column_count(rows.st); ++c) {
                const int type = sqlite3_column_type(rows.st, c);
                mix(&type, sizeof type);
                mix(sqlite3_column_blob(rows.st, c), sqlite3_column_bytes(rows.st, c));
            }
        }
        out[t] = {count, h};
    }
    sqlite3_close(db);
    return out;
}

// Messages go nowhere.
class SilentBox : public platform::IMessageBox {
public:
    int show(const platform::MessageBoxRequest& request) override {
        codes.push_back(request.code.toStdString());
        return platform::MsgResult::Ok;
    }
    void beep() override {}
    std::vector<std::string> codes;
};

// ---- The plain side: VACUUM INTO ------------------------------------------------------------

void vacuumInto(const QString& from, const QString& to) {
    QFile::remove(to);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(from.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK)
        DieOnSqlite(db, "open");
    const std::string sql = "VACUUM INTO '" + to.toStdString() + "'";
    ExecSqlite(db, sql.c_str());
    sqlite3_close(db);
}

void plainSide(benchmark::State& state) {
    const QString target = file("vacuumed.mdb");
    for (auto _ : state)
        vacuumInto(original(), target);
    QFile::remove(target);
}

void BM_Repair_Raw(benchmark::State& state) { plainSide(state); }
void BM_Rebuild_Raw(benchmark::State& state) { plainSide(state); }

// ---- Our side ---------------------------------------------------------------------------------

void BM_Repair_Layer(benchmark::State& state) {
    SilentBox box;
    platform::ServiceOverride<platform::IMessageBox> silent(&box);
    const QString path = file("repaired.mdb");
    for (auto _ : state) {
        state.PauseTiming();
        copyOriginal(path);
        state.ResumeTiming();
        RepairAppraisalDatabase(path);
    }
}

void BM_Rebuild_Layer(benchmark::State& state) {
    const QString path = file("rebuilt.mdb");
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(path);
        state.ResumeTiming();
        dao::Engine::copyReadableRows(original(), path);
    }
    QFile::remove(path);
}

// ---- One torn sector, each sample the first of a fresh process ---------------------------

// The sound file with one torn sector: the items of a stretch rewritten with longer
// descriptions (their cells move on their pages), then the first sector of one of their
// pages put back as it was before.
const QString& torn() {
    static const QString path = [] {
        const QString p = file("torn.mdb");
        QFile::remove(p);
        if (!QFile::copy(original(), p))
            throw std::runtime_error("cannot copy the file");
        sqlite3* db = nullptr;
        if (sqlite3_open(p.toUtf8().constData(), &db) != SQLITE_OK)
            DieOnSqlite(db, "open");
        ExecSqlite(db, "UPDATE \"2Jewelry\" SET txtDesc = txtDesc || ', cleaned and revised' "
                       "WHERE numJewelry_ID BETWEEN 2000 AND 2100");
        std::vector<qint64> leaves;
        {
            Stmt pages(db, "SELECT pageno FROM dbstat WHERE name = '2Jewelry' AND pagetype = "
                           "'leaf' ORDER BY pageno");
            while (sqlite3_step(pages.st) == SQLITE_ROW)
                leaves.push_back(sqlite3_column_int64(pages.st, 0));
        }
        int pageSize = 0;
        {
            Stmt size(db, "PRAGMA page_size");
            sqlite3_step(size.st);
            pageSize = sqlite3_column_int(size.st, 0);
        }
        sqlite3_close(db);
        QFile before(original()), after(p);
        if (!before.open(QIODevice::ReadOnly) || !after.open(QIODevice::ReadWrite))
            throw std::runtime_error("cannot read the files");
        for (qint64 leaf : leaves) {
            before.seek((leaf - 1) * pageSize);
            after.seek((leaf - 1) * pageSize);
            const QByteArray old = before.read(pageSize);
            if (old == after.read(pageSize))
                continue;
            after.seek((leaf - 1) * pageSize);
            after.write(old.left(512));
            after.close();
            if (dao::Engine::checkIntegrity(p).isEmpty())
                throw std::runtime_error("the torn sector is not seen as damage");
            return p;
        }
        throw std::runtime_error("no item page changed");
    }();
    return path;
}

// The child's side of a sample: `what` ("repair" or "vacuum") on `path`, timed alone; prints
// the milliseconds and the peak memory of the process in KiB.
int runChild(const QString& what, const QString& path) {
    SilentBox box;
    platform::ServiceOverride<platform::IMessageBox> silent(&box);
    QElapsedTimer timer;
    timer.start();
    if (what == QLatin1String("repair"))
        RepairAppraisalDatabase(path);
    else
        vacuumInto(path, path + QStringLiteral(".vacuumed"));
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    // The peak of this process's own memory (the system's figure of the process's usage keeps
    // the peak of the program that started it).
    long peakKiB = 0;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                peakKiB = line.mid(6).trimmed().split(' ').value(0).toLong();
    std::printf("%f %ld %s\n", ms, peakKiB, box.codes.empty() ? "-" : box.codes[0].c_str());
    return 0;
}

// Runs one sample in a fresh process: its time, its peak memory, the first message.
struct Sample {
    double ms = 0;
    long peakKiB = 0;
    std::string code;
};

Sample childSample(const char* what, const QString& path) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--torn-child"), QLatin1String(what), path});
    if (!child.waitForFinished(600000) || child.exitCode() != 0)
        throw std::runtime_error("the child process failed");
    const QList<QByteArray> parts = child.readAllStandardOutput().trimmed().split(' ');
    if (parts.size() != 3)
        throw std::runtime_error("the child process said nothing");
    return {parts[0].toDouble(), parts[1].toLong(), parts[2].toStdString()};
}

void tornSide(benchmark::State& state, const char* what) {
    const QString path = file("torn-sample.mdb");
    long peak = 0;
    for (auto _ : state) {
        for (const char* tail : {"", ".damaged", ".damaged.txt", ".vacuumed", "-journal"})
            QFile::remove(path + QLatin1String(tail));
        // The plain side copies every row of the sound file: VACUUM INTO of the torn file
        // stops where the engine meets the torn page, and copies less.
        if (!QFile::copy(std::string(what) == "repair" ? torn() : original(), path))
            throw std::runtime_error("cannot copy the file");
        const Sample s = childSample(what, path);
        state.SetIterationTime(s.ms / 1000);
        peak = std::max(peak, s.peakKiB);
    }
    state.counters["peak_MiB"] = double(peak) / 1024;
    for (const char* tail : {"", ".damaged", ".damaged.txt", ".vacuumed"})
        QFile::remove(path + QLatin1String(tail));
}

void BM_TornRepair_Layer(benchmark::State& state) { tornSide(state, "repair"); }
void BM_TornRepair_Raw(benchmark::State& state) { tornSide(state, "vacuum"); }

// Both sides hold the original's rows; a repair of the sound file says it is in order.
void checkSameWork() {
    const auto expected = digest(original());
    vacuumInto(original(), file("check-vacuumed.mdb"));
    if (digest(file("check-vacuumed.mdb")) != expected)
        throw std::runtime_error("VACUUM INTO changed the rows");
    SilentBox box;
    {
        platform::ServiceOverride<platform::IMessageBox> silent(&box);
        copyOriginal(file("check-repaired.mdb"));
        RepairAppraisalDatabase(file("check-repaired.mdb"));
    }
    if (box.codes != std::vector<std::string>{"DB8"})
        throw std::runtime_error("the repair did not find the sound file in order");
    if (digest(file("check-repaired.mdb")) != expected)
        throw std::runtime_error("the repair changed the rows");
    const auto report = dao::Engine::copyReadableRows(original(), file("check-rebuilt.mdb"));
    if (!report.complete())
        throw std::runtime_error("the rebuild left something out: " +
                                 report.problems.mid(0, 3).join(QLatin1Char(' ')).toStdString());
    if (digest(file("check-rebuilt.mdb")) != expected)
        throw std::runtime_error("the rebuild holds other rows");
    // The torn file: the repair rebuilds it and keeps every row but those of the torn page
    // (at most the page's few items); VACUUM INTO copies it as the engine reads it.
    {
        const QString p = file("check-torn.mdb");
        QFile::remove(p);
        QFile::copy(torn(), p);
        const Sample repaired = childSample("repair", p);
        if (repaired.code != "DB38" && repaired.code != "DB42")
            throw std::runtime_error("the repair of the torn file said " + repaired.code);
        const auto kept = digest(p);
        if (expected.at("2Jewelry").first - kept.at("2Jewelry").first > 10 ||
            kept.at("3GemStones") != expected.at("3GemStones"))
            throw std::runtime_error("the repair of the torn file left out more than its page");
        QFile::copy(torn(), p + QStringLiteral(".v"));
        childSample("vacuum", p + QStringLiteral(".v"));
        const long long tornItems = digest(p + QStringLiteral(".v.vacuumed")).at("2Jewelry").first;
        QFile::remove(p + QStringLiteral(".v"));
        QFile::remove(p + QStringLiteral(".v.vacuumed"));
        QFile::copy(original(), p + QStringLiteral(".v"));
        childSample("vacuum", p + QStringLiteral(".v"));
        if (digest(p + QStringLiteral(".v.vacuumed")) != expected)
            throw std::runtime_error("VACUUM INTO of the sound file holds other rows");
        std::printf("Torn file: the repair says %s and keeps %lld of %lld items; VACUUM INTO of "
                    "it copies %lld, so the plain side is VACUUM INTO of the sound file\n",
                    repaired.code.c_str(), kept.at("2Jewelry").first, expected.at("2Jewelry").first,
                    tornItems);
        for (const QString& f :
             {p, p + QStringLiteral(".damaged"), p + QStringLiteral(".damaged.txt"),
              p + QStringLiteral(".v"), p + QStringLiteral(".v.vacuumed")})
            QFile::remove(f);
    }
    std::printf("Checked: %zu tables, %lld clients, %lld items alike on every side\n",
                expected.size(), expected.at("1Clients").first, expected.at("2Jewelry").first);
    for (const char* name : {"check-vacuumed.mdb", "check-repaired.mdb", "check-rebuilt.mdb"})
        QFile::remove(file(name));
}

BENCHMARK(BM_Repair_Layer)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Repair_Raw)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Rebuild_Layer)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Rebuild_Raw)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TornRepair_Layer)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_TornRepair_Raw)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    MessageFilePath = QStringLiteral(QUILLON_PROGRAM_DIR "/DUDIVERU.QTX");
    if (argc == 4 && std::string(argv[1]) == "--torn-child")
        return runChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (!InitializePairs(&argc, &argv))
        return 1;
    try {
        checkSameWork();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "repair_bench: %s\n", e.what());
        return 1;
    }
    PairRatioReporter reporter("The repair of a sound file against VACUUM INTO",
                               {{"Repair", 3.0}, {"Rebuild", 3.0}});
    benchmark::RunSpecifiedBenchmarks(&reporter, "^BM_(Repair|Rebuild)_");
    // Wall time of the operation in a fresh process, on both sides.
    PairRatioReporter torn("Database -> Repair of a file with one torn sector, each the first "
                           "run of a fresh process, against VACUUM INTO (wall time)",
                           {{"TornRepair", 3.0}}, true);
    benchmark::RunSpecifiedBenchmarks(&torn, "^BM_TornRepair_");
    benchmark::Shutdown();
    return 0;
}
