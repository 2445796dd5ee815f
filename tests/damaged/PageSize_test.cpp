// The page size that the scan of a damaged file reads its pages by: the first page's own while
// the pages agree with it, else the size the pages themselves show, whatever lies where in the
// file. Files of every page size, their rows laid out at random (photos' overflow pages first,
// small rows first, or mixed), each read as it is and with its first page's page size replaced
// by every other.
#include "platform/dao/Dao.h"
#include "platform/dao/HeaderCheck.h"
#include "tests/data/DataFixture.h"

#include <QFile>

#include <random>

#include <sqlite3.h>

using namespace test;

namespace {

void execOk(sqlite3* db, const QByteArray& sql) {
    ASSERT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sql.constData();
}

enum class Order { PhotosFirst, RowsFirst, Mixed };

// A file of `pageSize` pages: `photoBytes` of photos (each over several overflow pages) and
// `rows` small rows of another table with an index, in the order asked.
void makeFile(const QString& path, int pageSize, Order order, qint64 photoBytes, int rows,
              std::mt19937& random) {
    QFile::remove(path);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    execOk(db, "PRAGMA page_size = " + QByteArray::number(pageSize));
    execOk(db, "PRAGMA journal_mode = OFF");
    execOk(db, "CREATE TABLE \"1Clients\" (numClient_ID INTEGER PRIMARY KEY, txtLast TEXT, "
               "dblTotal REAL)");
    execOk(db, "CREATE INDEX \"1Clients.Last\" ON \"1Clients\" (txtLast)");
    execOk(db, "CREATE TABLE \"6Photos\" (id INTEGER PRIMARY KEY, photo BLOB)");
    execOk(db, "BEGIN");
    const auto photos = [&](qint64 bytes) {
        for (qint64 written = 0; written < bytes;) {
            const int size = 3 * pageSize + int(random() % uint32_t(5 * pageSize));
            execOk(db, "INSERT INTO \"6Photos\" (photo) VALUES (randomblob(" +
                           QByteArray::number(size) + "))");
            written += size;
        }
    };
    const auto clients = [&](int count) {
        for (int i = 0; i < count; ++i)
            execOk(db, "INSERT INTO \"1Clients\" (txtLast, dblTotal) VALUES ('Client " +
                           QByteArray::number(int(random() % 100000)) + "', " +
                           QByteArray::number(int(random() % 1000000)) + ".25)");
    };
    switch (order) {
    case Order::PhotosFirst:
        photos(photoBytes);
        clients(rows);
        break;
    case Order::RowsFirst:
        clients(rows);
        photos(photoBytes);
        break;
    case Order::Mixed:
        for (int k = 0; k < 8; ++k) {
            photos(photoBytes / 8);
            clients(rows / 8);
        }
        break;
    }
    execOk(db, "COMMIT");
    sqlite3_close(db);
}

platform::dao::detail::FileLayout layoutOf(const QByteArray& bytes) {
    return platform::dao::detail::checkLayout(reinterpret_cast<const uchar*>(bytes.constData()),
                                              bytes.size());
}

class PageSize : public DataFixture {};

// Seeded: QUILLON_PAGESIZE_SEED replays one run.
TEST_F(PageSize, TheFirstPagesSizeStandsWhileThePagesAgreeAndThePagesTellItWhenNot) {
    const char* asked = std::getenv("QUILLON_PAGESIZE_SEED");
    const uint32_t seed = asked && *asked ? uint32_t(std::strtoul(asked, nullptr, 10))
                                          : uint32_t(std::random_device{}());
    SCOPED_TRACE("QUILLON_PAGESIZE_SEED=" + std::to_string(seed));
    std::mt19937 random(seed);
    const QString path = programDir.file(QStringLiteral("DATA/sizes.db"));
    const int sizes[] = {512, 1024, 2048, 4096, 8192, 16384, 32768, 65536};
    for (int round = 0; round < 10; ++round) {
        // The small sizes get files long enough that the rows lie past the first 4,096 pages.
        const int pageSize = sizes[random() % (round < 4 ? 3 : std::size(sizes))];
        const Order order = round < 4 ? Order::PhotosFirst : Order(random() % 3);
        const qint64 photoBytes =
            pageSize <= 2048 ? qint64(pageSize) * 4600 : qint64(random() % 4000000);
        const int rows = 200 + int(random() % 20000);
        makeFile(path, pageSize, order, photoBytes, rows, random);
        const QByteArray sound = fileBytes(path);
        SCOPED_TRACE("page size " + std::to_string(pageSize) + ", order " +
                     std::to_string(int(order)) + ", " + std::to_string(sound.size()) + " bytes");
        const auto layout = layoutOf(sound);
        EXPECT_EQ(layout.pageSize, pageSize);
        EXPECT_FALSE(layout.sizeFromPages);
        for (const int stated : {0, 1, 3, 300, 512, 1024, 2048, 4096, 8192, 16384, 32768}) {
            if (stated == pageSize || (stated == 1 && pageSize == 65536))
                continue;
            QByteArray damaged = sound;
            damaged[16] = char(stated >> 8);
            damaged[17] = char(stated & 0xff);
            const auto read = layoutOf(damaged);
            EXPECT_EQ(read.pageSize, pageSize) << "stated " << stated;
            EXPECT_TRUE(read.sizeFromPages) << "stated " << stated;
        }
    }
}

// The rebuild of a sound file whose photos come first keeps every row.
TEST_F(PageSize, ASoundFileWithItsPhotosFirstIsRebuiltWhole) {
    std::mt19937 random(7);
    const QString path = programDir.file(QStringLiteral("DATA/photos-first.db"));
    makeFile(path, 512, Order::PhotosFirst, 512 * 9000, 20000, random);
    const auto report = platform::dao::Engine::copyReadableRows(
        path, programDir.file(QStringLiteral("DATA/rebuilt.db")));
    EXPECT_TRUE(report.complete())
        << report.problems.join(QLatin1Char('\n')).left(2000).toStdString();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT (SELECT count(*) FROM \"1Clients\") + "
                       "(SELECT count(*) FROM \"6Photos\")",
                       -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(report.rowsCopied, sqlite3_column_int64(st, 0));
    sqlite3_finalize(st);
    sqlite3_close(db);
}

} // namespace
