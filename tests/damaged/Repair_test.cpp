// Repair of damaged copies of a small appraisal database. The damage is a page overwritten
// with random bytes, as a failing disk returns it, at chosen and at random places. Each
// repair is held to what the damaged copy itself still gives: every row that a lookup by its
// id reads back whole is kept, no row is kept with other values than it was written with, a
// row whose values cannot be read whole is counted and named, and the repaired file is sound.
#include "data/AppraisalSchema.h"
#include "data/modDB.h"
#include "platform/dao/Dao.h"
#include "tests/damaged/DamagedFile.h"
#include "tests/data/DataFixture.h"

#include <QFile>

#include <map>
#include <random>
#include <stdexcept>

namespace {

using platform::dao::DaoError;
using platform::dao::Engine;
using platform::dao::RepairReport;

using test::columnVariant;
using test::Page;
using test::pagesOf;
using test::Raw;
using test::Row;
using test::Rows;
using test::Tables;

const QString kJewelry = QStringLiteral("2Jewelry");

// The names come back sorted and without SQLite's own sqlite_ tables. A statement that cannot be
// prepared gives an empty list, and finalizing the null statement is then a no-op.
QStringList tableNames(const Raw& raw) {
    QStringList out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(raw.db,
                           "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT "
                           "LIKE 'sqlite_%' ORDER BY name",
                           -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            out << columnVariant(st, 0).toString();
    sqlite3_finalize(st);
    return out;
}

// Every row of every table of a sound file, in the order of their ids.
Tables readAll(const QString& path) {
    const Raw raw(path);
    Tables out;
    for (const QString& table : tableNames(raw)) {
        // The entry is made before any row is read, so a table without rows still appears in the
        // result, with an empty map.
        Rows& rows = out[table];
        sqlite3_stmt* st = nullptr;
        const QByteArray sql = "SELECT rowid, * FROM \"" + table.toUtf8() + "\" ORDER BY rowid";
        EXPECT_EQ(sqlite3_prepare_v2(raw.db, sql.constData(), -1, &st, nullptr), SQLITE_OK);
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            // Column 0 is the row id put in front by the SELECT and becomes the key; the table's
            // own columns start at 1.
            Row row;
            for (int i = 1; i < sqlite3_column_count(st); ++i)
                row << columnVariant(st, i);
            rows[sqlite3_column_int64(st, 0)] = row;
        }
        // Only SQLITE_DONE means the table was read to its end; a read error also leaves the loop,
        // with another code, and would pass for a shorter table.
        EXPECT_EQ(rc, SQLITE_DONE) << table.toStdString();
        sqlite3_finalize(st);
    }
    return out;
}

class DamagedRepair : public test::DataFixture {
protected:
    static constexpr int kItems = 24;

    // Four clients with their items, each item with a photo over several pages of its own;
    // the ids of the items lie 1,000,000 apart.
    void SetUp() override {
        data::CreateAppraisalDatabase(dbPath, 5);
        const Raw raw(dbPath, true);
        raw.exec("BEGIN");
        for (int c = 1; c <= 4; ++c) {
            const QByteArray sql = "INSERT INTO \"1Clients\" (numClient_ID, txtLast, txtZip) "
                                   "VALUES (" +
                                   QByteArray::number(c) + ", 'Client " + QByteArray::number(c) +
                                   "', '10" + QByteArray::number(c) + "')";
            raw.exec(sql.constData());
        }
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(raw.db,
                                     "INSERT INTO \"2Jewelry\" (numJewelry_ID, numClient_Id, "
                                     "txtDesc, txtDate, picPicture) VALUES (?, ?, ?, ?, ?)",
                                     -1, &st, nullptr),
                  SQLITE_OK);
        for (int i = 0; i < kItems; ++i) {
            // Sizes run from 13000 to 13000 + 997 * 6 = 18982 bytes and repeat every seven items,
            // so the photo chains do not all end at the same place in their last page.
            const QByteArray photo = test::somePictureBytes(13000 + 997 * (i % 7), i + 1);
            sqlite3_bind_int64(st, 1, 1 + qint64(i) * 1000000);
            sqlite3_bind_int(st, 2, 1 + i % 4);
            const QByteArray desc = "Ring " + QByteArray::number(i);
            // The text and the photo are locals of this round, so SQLite is told to copy them
            // (SQLITE_TRANSIENT); the date is a literal that outlives the statement and needs no
            // copy.
            sqlite3_bind_text(st, 3, desc.constData(), int(desc.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 4, "2024-05-06", -1, SQLITE_STATIC);
            sqlite3_bind_blob(st, 5, photo.constData(), int(photo.size()), SQLITE_TRANSIENT);
            ASSERT_EQ(sqlite3_step(st), SQLITE_DONE);
            // A statement that has been stepped must be reset before it takes new values. All five
            // parameters are bound anew each round, so nothing carries over from the item before.
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        raw.exec("COMMIT");
        // This must follow the COMMIT: readAll opens the file again by its path and would not see
        // rows of a transaction still open.
        original = readAll(dbPath);
        pages = pagesOf(dbPath);
        sqlite3_stmt* ix = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(raw.db, "SELECT name FROM sqlite_master WHERE type = 'index'",
                                     -1, &ix, nullptr),
                  SQLITE_OK);
        while (sqlite3_step(ix) == SQLITE_ROW)
            indexNames << columnVariant(ix, 0).toString();
        sqlite3_finalize(ix);
        fixture = fileBytes(dbPath);
        ASSERT_EQ(original[kJewelry].size(), size_t(kItems));
    }

    // The pages of the item table's photo chains, one chain per item in the order of ids.
    std::vector<std::vector<qint64>> photoChains() const {
        // The text before the '+' is the same for all overflow pages of one cell:
        // "/001/00a+000002" goes under "/001/00a". The map sorts by that text, which puts the
        // chains in the order of the cells; within a chain the pages keep the order they have in
        // `pages`.
        std::map<QString, std::vector<qint64>> chains; // by the path of the cell
        for (const Page& p : pages)
            if (p.name == kJewelry && p.type == QLatin1String("overflow"))
                chains[p.path.section(QLatin1Char('+'), 0, 0)].push_back(p.number);
        std::vector<std::vector<qint64>> out;
        for (auto& [cell, chain] : chains)
            out.push_back(chain);
        return out;
    }

    // Numbers of the pages that `pred` accepts, in the order of `pages`. No match gives an empty
    // vector, which must not reach pick.
    std::vector<qint64> pagesWhere(const std::function<bool(const Page&)>& pred) const {
        std::vector<qint64> out;
        for (const Page& p : pages)
            if (pred(p))
                out.push_back(p.number);
        return out;
    }

    // What SetUp leaves for the tests: the rows as written, the page map, the bytes of the sound
    // file and the index names. Each case damages a copy of the bytes, so these stay valid for the
    // next one.
    Tables original;
    std::vector<Page> pages;
    QByteArray fixture;
    QStringList indexNames;
};

// `v` must not be empty: size() - 1 would wrap to the largest size_t and the index would lie
// outside. The result is a reference into `v`.
template <class T> const T& pick(const std::vector<T>& v, std::mt19937& rng) {
    return v[std::uniform_int_distribution<size_t>(0, v.size() - 1)(rng)];
}

// Nine kinds of damage with 24 seeds each give 216 cases. Each one damages a copy of the fixture,
// notes what lookups by id still read from it, repairs it into a new file and compares that file
// with both the written rows and the noted ones.
TEST_F(DamagedRepair, EveryRowThatCanBeReadIsKeptAndTheRestCounted) {
    const auto chains = photoChains();
    ASSERT_EQ(chains.size(), size_t(kItems));
    const auto leaves = pagesWhere(
        [](const Page& p) { return p.name == kJewelry && p.type == QLatin1String("leaf"); });
    const auto interior = pagesWhere(
        [](const Page& p) { return p.name == kJewelry && p.type == QLatin1String("internal"); });
    // Pages are matched by the name of the index that owns them, whatever their type, so inner
    // pages of an index count as well as leaves.
    const auto indexes = pagesWhere([this](const Page& p) { return indexNames.contains(p.name); });
    ASSERT_FALSE(leaves.empty());
    ASSERT_FALSE(interior.empty());
    ASSERT_FALSE(indexes.empty());
    const qint64 pageCount = qint64(fixture.size()) / 4096;

    using Where = std::function<std::vector<qint64>(std::mt19937&)>;
    const struct {
        const char* kind;
        int lost; // rows left out: 1 for a spoilt photo, 0 when no row lies there, -1 any
        // Chooses the pages to overwrite, numbered from 1 as SQLite numbers them. It draws from
        // the generator that afterwards supplies the random bytes.
        Where where;
    } damages[] = {
        {"the first row", 1, [&](std::mt19937& r) { return std::vector{pick(chains.front(), r)}; }},
        {"the last row", 1, [&](std::mt19937& r) { return std::vector{pick(chains.back(), r)}; }},
        {"an overflow page in the middle of a photo", 1,
         [&](std::mt19937& r) {
             // Indexes 1 to size - 2 leave out the first and the last page of the chain; a chain
             // of three pages leaves just index 1. Shorter chains would turn the range round.
             const auto& chain = pick(chains, r);
             return std::vector{
                 chain[std::uniform_int_distribution<size_t>(1, chain.size() - 2)(r)]};
         }},
        {"the end of a photo", 1,
         [&](std::mt19937& r) { return std::vector{pick(chains, r).back()}; }},
        {"the first page of a table", -1,
         [&](std::mt19937&) { return std::vector{leaves.front()}; }},
        {"an interior page", 0, [&](std::mt19937& r) { return std::vector{pick(interior, r)}; }},
        {"an index page", 0, [&](std::mt19937& r) { return std::vector{pick(indexes, r)}; }},
        {"every fourth page", -1,
         [&](std::mt19937& r) {
             // A start of 3 gives pages 3, 7, 11 and so on. A start of 1 includes page 1, and this
             // is the one kind of damage that can hit it.
             std::vector<qint64> out;
             for (qint64 p = std::uniform_int_distribution<qint64>(1, 4)(r); p <= pageCount; p += 4)
                 out.push_back(p);
             return out;
         }},
        {"a page anywhere", -1,
         [&](std::mt19937& r) {
             // Starts at 2 because page 1 holds the file header and the root of the table list;
             // without it the whole file may be refused.
             return std::vector{std::uniform_int_distribution<qint64>(2, pageCount)(r)};
         }},
    };
    // The first item's photo has the smallest size, 13000 bytes, so checking its chain covers the
    // longer ones too.
    ASSERT_GE(chains.front().size(), size_t(3));
    for (const auto& damage : damages) {
        for (unsigned seed = 1; seed <= 24; ++seed) {
            SCOPED_TRACE(QStringLiteral("%1, seed %2")
                             .arg(QLatin1String(damage.kind))
                             .arg(seed)
                             .toStdString());
            // One generator per case, seeded with the number shown in the trace, chooses the pages
            // and fills them, so a failing case can be run again by itself.
            std::mt19937 rng(seed);
            QByteArray bytes = fixture;
            const auto hit = damage.where(rng);
            // Page p covers the bytes from (p - 1) * 4096 up to, but not including, p * 4096: page
            // 3 is 8192 to 12287.
            for (qint64 page : hit)
                for (qint64 i = (page - 1) * 4096; i < page * 4096; ++i)
                    bytes[i] = char(rng());
            const QString damaged = programDir.write(QStringLiteral("case.mdb"), bytes);
            const QString fresh = programDir.file(QStringLiteral("fresh.mdb"));
            // The result of the case before has the same name and must not be mistaken for this
            // one's.
            QFile::remove(fresh);
            const Tables whole = test::rowsById(damaged, original, true);

            // Each round of the repair reads at least one page it has not read before.
            qint64 rounds = 0;
            // A repair that goes round in circles ends in a failure instead of hanging the test.
            // The exception is not a DaoError, so the handler below does not take it for a
            // refusal.
            Engine::setRepairRoundHook([&] {
                if (++rounds > pageCount)
                    throw std::runtime_error(
                        "the repair reads more rounds than the file has pages");
            });
            RepairReport report;
            bool refused = false;
            try {
                report = Engine::copyReadableRows(damaged, fresh);
            } catch (const DaoError& e) {
                // Only a file whose first page is lost may be refused: nothing of it can be read.
                refused = true;
                EXPECT_TRUE(std::find(hit.begin(), hit.end(), 1) != hit.end()) << e.what();
                EXPECT_TRUE(whole.empty());
            }
            // The hook refers to `rounds`, which ends with this case, so it is taken out on the
            // way of a refusal as well as of a finished repair.
            Engine::setRepairRoundHook({});
            if (refused)
                continue;
            EXPECT_TRUE(Engine::checkIntegrity(fresh).isEmpty());
            const Tables kept = readAll(fresh);
            qint64 lost = 0;
            for (const auto& [table, rows] : original) {
                const auto k = kept.find(table);
                for (const auto& [id, row] : rows) {
                    // A table missing from the repaired file counts all its written rows as lost.
                    const bool isKept = k != kept.end() && k->second.count(id);
                    if (isKept) {
                        EXPECT_EQ(k->second.at(id), row) << table.toStdString() << " " << id;
                    } else {
                        ++lost;
                    }
                    // This holds in one direction only: the repair may keep rows that a lookup no
                    // longer reaches, for instance below a spoilt interior page, and their values
                    // are still compared above.
                    if (whole.count(table) && whole.at(table).count(id)) {
                        EXPECT_TRUE(isKept) << table.toStdString() << " " << id;
                    }
                }
                // The other direction: the repaired file may hold no row id that was never
                // written.
                if (k != kept.end()) {
                    for (const auto& [id, row] : k->second) {
                        EXPECT_TRUE(rows.count(id)) << table.toStdString() << " " << id;
                    }
                }
            }
            // One damaged row, one count; never more rows counted than were left out.
            EXPECT_LE(report.rowsDamaged + report.rowsLost, lost);
            if (damage.lost >= 0) {
                EXPECT_EQ(lost, damage.lost);
            }
            // Together with the bound above, one damaged row out of one lost leaves no room for
            // the same row to be counted again in rowsLost.
            if (damage.lost == 1) {
                EXPECT_EQ(report.rowsDamaged, 1);
                EXPECT_FALSE(report.complete());
                qint64 missing = 0;
                for (const auto& [id, row] : original[kJewelry])
                    if (!kept.at(kJewelry).count(id))
                        missing = id;
                // The spaces around the id keep item 1 from being found inside 1000001.
                EXPECT_TRUE(report.problems.join(QLatin1Char('\n'))
                                .contains(QStringLiteral(" %1 ").arg(missing)))
                    << report.problems.join(QLatin1Char('\n')).toStdString();
            }
            if (lost > 0) {
                EXPECT_FALSE(report.complete());
            }
        }
    }
}

} // namespace
