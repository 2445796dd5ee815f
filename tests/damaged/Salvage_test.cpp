// Repair of damage below a page and across tables, on an appraisal file whose pages hold many
// rows: hundreds of clients and items with gaps in their ids, some items with a photo over
// pages of their own, half of them written before an upgrade added a column (holding one
// value fewer).
// Each damage is held to what stock SQLite still reads from the damaged copy, row by row by
// its id: every row it reads whole is kept and equal, no kept row differs from what was
// written, no deleted row comes back, the counts equal what was left out, and the repaired
// file opens in the program with its items.
#include "core/records.h"
#include "data/AppraisalSchema.h"
#include "data/Jewelry.h"
#include "data/Maintenance.h"

#include "core/modIniErr.h"
#include "data/modDB.h"
#include "platform/dao/Dao.h"
#include "tests/damaged/DamagedFile.h"
#include "tests/data/DataFixture.h"

#include <QFile>
#include <QRegularExpression>

#include <functional>
#include <map>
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

const QString kClients = QStringLiteral("1Clients");
const QString kJewelry = QStringLiteral("2Jewelry");
const QString kMetals = QStringLiteral("3Metals");
const QString kGirdles = QStringLiteral("4Girdles");
const QString kWatchParts = QStringLiteral("4Watch_Components");
// The tables whose rows every case holds to what was written.
const QStringList kHeld{kClients, kJewelry, kMetals, kGirdles, kWatchParts};
constexpr int kPage = 4096;

// The names of the columns of each table.
std::map<QString, std::string> columnNames(const QString& path, const QStringList& tables) {
    const Raw raw(path);
    std::map<QString, std::string> out;
    for (const QString& table : tables) {
        sqlite3_stmt* st = nullptr;
        const QByteArray sql = "PRAGMA table_info(\"" + table.toUtf8() + "\")";
        sqlite3_prepare_v2(raw.db, sql.constData(), -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            out[table] += columnVariant(st, 1).toString().toStdString() + " ";
        sqlite3_finalize(st);
    }
    return out;
}

quint32 get2(const QByteArray& b, qint64 at) {
    return quint32(uchar(b[at])) << 8 | uchar(b[at + 1]);
}
quint32 get4(const QByteArray& b, qint64 at) { return get2(b, at) << 16 | get2(b, at + 2); }
void put4(QByteArray& b, qint64 at, quint32 v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = char(v >> (24 - 8 * i));
}
// A variable-length integer of the file format and the bytes it takes.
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

// One cell of a table's leaf, as the sound file holds it.
struct LeafCell {
    qint64 cell;    // the file offset of the cell
    qint64 size;    // its payload's size
    qint64 id;      // its row id
    qint64 payload; // the file offset of its payload
};

std::vector<LeafCell> leafCells(const QByteArray& b, qint64 page) {
    const qint64 base = (page - 1) * kPage;
    std::vector<LeafCell> out;
    const int cells = int(get2(b, base + 3));
    for (int i = 0; i < cells; ++i) {
        const qint64 cell = base + get2(b, base + 8 + 2 * i);
        const auto [size, n1] = varint(b, cell);
        const auto [id, n2] = varint(b, cell + n1);
        out.push_back({cell, qint64(size), qint64(id), cell + n1 + n2});
    }
    return out;
}

// The cells of an interior page of a table: each child page with the key after it.
struct InteriorCell {
    qint64 cell;
    quint32 child;
    qint64 key;
};

std::vector<InteriorCell> interiorCells(const QByteArray& b, qint64 page) {
    const qint64 base = (page - 1) * kPage;
    std::vector<InteriorCell> out;
    const int cells = int(get2(b, base + 3));
    for (int i = 0; i < cells; ++i) {
        const qint64 cell = base + get2(b, base + 12 + 2 * i);
        out.push_back({cell, get4(b, cell), qint64(varint(b, cell + 4).first)});
    }
    return out;
}

class DamagedSalvage : public test::DataFixture {
protected:
    static constexpr int kClientCount = 440;
    static constexpr int kItemCount = 700;

    // Made once for the whole table of cases.
    struct Fixture {
        QByteArray bytes;
        Tables written;
        std::vector<Page> pages;
        std::map<QString, std::string> columns;
        std::vector<platform::dao::RepairTable> definitions; // the program's own
    };

    static const Fixture& fixture(const QString& path) {
        static Fixture f = make(path);
        return f;
    }

    static Fixture make(const QString& path) {
        data::CreateAppraisalDatabase(path, data::schema::kAppraisalVersion);
        const Raw raw(path, true);
        raw.exec("BEGIN");
        sqlite3_stmt* client = nullptr;
        for (int c = 1; c <= kClientCount; ++c) {
            if (c % 11 == 0)
                continue; // a gap in the ids
            if (!client)
                sqlite3_prepare_v2(raw.db,
                                   "INSERT INTO \"1Clients\" (numClient_ID, txtLast, txtFirst, "
                                   "txtZip, txtCity) VALUES (?, ?, 'Ann', ?, 'Lyon')",
                                   -1, &client, nullptr);
            sqlite3_bind_int(client, 1, c);
            const QByteArray last = "Client " + QByteArray::number(c);
            sqlite3_bind_text(client, 2, last.constData(), int(last.size()), SQLITE_TRANSIENT);
            const QByteArray zip = QByteArray::number(10000 + c);
            sqlite3_bind_text(client, 3, zip.constData(), int(zip.size()), SQLITE_TRANSIENT);
            EXPECT_EQ(sqlite3_step(client), SQLITE_DONE);
            sqlite3_reset(client);
        }
        sqlite3_finalize(client);
        // The items' table as an upgrade leaves it: its last column added after half of the
        // items were written, which hold one value fewer.
        raw.exec("ALTER TABLE \"2Jewelry\" DROP COLUMN \"numGrand_Total_Value\"");
        sqlite3_stmt* item = nullptr;
        for (int i = 1; i <= kItemCount; ++i) {
            if (i == kItemCount / 2) {
                sqlite3_finalize(item);
                item = nullptr;
                raw.exec("ALTER TABLE \"2Jewelry\" ADD COLUMN \"numGrand_Total_Value\" FLOAT");
            }
            if (i % 7 == 0)
                continue;
            if (!item)
                sqlite3_prepare_v2(raw.db,
                                   "INSERT INTO \"2Jewelry\" (numJewelry_ID, numClient_Id, "
                                   "txtDesc, txtDate, numTax, picPicture) VALUES (?, ?, ?, "
                                   "'2024-05-06', 2.5, ?)",
                                   -1, &item, nullptr);
            sqlite3_bind_int(item, 1, i);
            sqlite3_bind_int(item, 2, 1 + (i * 13) % kClientCount);
            const QByteArray desc = "Ring " + QByteArray::number(i);
            sqlite3_bind_text(item, 3, desc.constData(), int(desc.size()), SQLITE_TRANSIENT);
            if (i % 40 == 3) {
                const QByteArray photo = test::somePictureBytes(9000 + 37 * i, i);
                sqlite3_bind_blob(item, 4, photo.constData(), int(photo.size()), SQLITE_TRANSIENT);
            } else {
                sqlite3_bind_null(item, 4);
            }
            EXPECT_EQ(sqlite3_step(item), SQLITE_DONE);
            sqlite3_reset(item);
        }
        sqlite3_finalize(item);
        // The metals of one item, on leaves of their own (a table read after the items').
        for (int m = 1; m <= 300; ++m) {
            const QByteArray sql = "INSERT INTO \"3Metals\" (numClient_Id, numJewelry_Id, "
                                   "txtColor, txtPurity) VALUES (27, 2, 'Yellow " +
                                   QByteArray::number(m) + "', '18K')";
            raw.exec(sql.constData());
        }
        // Two tables whose rows hold values of the same kinds in the same places, their ids
        // in ranges of their own.
        for (int g = 1; g <= 150; ++g) {
            const QByteArray sql = "INSERT INTO \"4Girdles\" (numClient_Id, numJewelry_Id, "
                                   "numDiamond_Rec, numGem_Id, numGirdle, txtGirdle) VALUES (" +
                                   QByteArray::number(1 + g % 40) + ", " +
                                   QByteArray::number(1 + g % 90) + ", -1, " +
                                   QByteArray::number(g / 3) + ", " + QByteArray::number(g % 6) +
                                   ", 'Faceted " + QByteArray::number(g) + "')";
            raw.exec(sql.constData());
        }
        for (int w = 1; w <= 260; ++w) {
            const QByteArray sql =
                "INSERT INTO \"4Watch_Components\" (numClient_Id, "
                "numJewelry_Id, numWatch_Id, numComponent_Type, numComponent, "
                "txtComponent) VALUES (" +
                QByteArray::number(1 + w % 30) + ", " + QByteArray::number(1 + w % 70) + ", " +
                QByteArray::number(w / 4) + ", " + QByteArray::number(w % 3) + ", " +
                QByteArray::number(w % 9) + ", 'Crown " + QByteArray::number(w) + "')";
            raw.exec(sql.constData());
        }
        raw.exec("COMMIT");
        Fixture f;
        f.written = readTables(path, kHeld);
        f.pages = test::pagesOf(path);
        f.columns = columnNames(path, kHeld);
        f.definitions = data::RepairDefinitions(path);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        f.bytes = file.readAll();
        return f;
    }

    std::vector<qint64> pagesOf(const QString& table, const char* type) const {
        std::vector<qint64> out;
        for (const Page& p : fix().pages)
            if (p.name == table && p.type == QLatin1String(type))
                out.push_back(p.number);
        return out;
    }

    const Fixture& fix() const { return fixture(programDir.file(QStringLiteral("fixture.mdb"))); }

    // The photo chains of the items: the pages of each, in order, by the item's cell.
    std::vector<std::vector<qint64>> photoChains() const {
        std::map<QString, std::vector<qint64>> chains;
        for (const Page& p : fix().pages)
            if (p.name == kJewelry && p.type == QLatin1String("overflow"))
                chains[p.path.section(QLatin1Char('+'), 0, 0)].push_back(p.number);
        std::vector<std::vector<qint64>> out;
        for (auto& [cell, chain] : chains)
            out.push_back(chain);
        return out;
    }

    // The leaf cell whose payload runs onto `chainStart`.
    LeafCell cellOfChain(const QByteArray& b, qint64 chainStart) const {
        for (qint64 leaf : pagesOf(kJewelry, "leaf"))
            for (const LeafCell& c : leafCells(b, leaf))
                if (c.size > kPage - 35) {
                    const qint64 usable = kPage, minLocal = (usable - 12) * 32 / 255 - 23;
                    const qint64 k = minLocal + (c.size - minLocal) % (usable - 4);
                    const qint64 local = k <= usable - 35 ? k : minLocal;
                    if (get4(b, c.payload + local) == quint32(chainStart))
                        return c;
                }
        ADD_FAILURE() << "no cell of chain " << chainStart;
        return {};
    }

    // The bytes of a payload of `size` on its leaf, before its first overflow page.
    static qint64 localSize(qint64 size) {
        const qint64 usable = kPage, minLocal = (usable - 12) * 32 / 255 - 23;
        const qint64 k = minLocal + (size - minLocal) % (usable - 4);
        return k <= usable - 35 ? k : minLocal;
    }

    // Two photo chains of one length whose rows' payloads differ in size: the shorter first.
    std::pair<std::vector<qint64>, std::vector<qint64>> equalChains(const QByteArray& b) const {
        const auto chains = photoChains();
        for (size_t i = 0; i < chains.size(); ++i)
            for (size_t j = i + 1; j < chains.size(); ++j) {
                if (chains[i].size() != chains[j].size())
                    continue;
                const qint64 a = cellOfChain(b, chains[i].front()).size;
                const qint64 c = cellOfChain(b, chains[j].front()).size;
                if (a != c)
                    return a < c ? std::pair{chains[i], chains[j]}
                                 : std::pair{chains[j], chains[i]};
            }
        ADD_FAILURE() << "no two chains of one length";
        return {};
    }

    // A leaf of the items with photos.
    qint64 photoLeaf(const QByteArray& b) const {
        const auto leaves = pagesOf(kJewelry, "leaf");
        for (size_t i = leaves.size() / 2; i < leaves.size(); ++i)
            for (const LeafCell& c : leafCells(b, leaves[i]))
                if (c.size > kPage - 35)
                    return leaves[i];
        ADD_FAILURE() << "no leaf with a photo";
        return leaves.front();
    }

    // The leaves of the indexes of `table`.
    std::vector<qint64> indexLeaves(const QString& table) {
        QStringList names;
        {
            const Raw raw(programDir.write(QStringLiteral("names.mdb"), fix().bytes));
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(raw.db,
                               "SELECT name FROM sqlite_master WHERE type = 'index' AND "
                               "tbl_name = ?",
                               -1, &st, nullptr);
            const QByteArray name = table.toUtf8();
            sqlite3_bind_text(st, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            while (sqlite3_step(st) == SQLITE_ROW)
                names << columnVariant(st, 0).toString();
            sqlite3_finalize(st);
        }
        std::vector<qint64> out;
        for (const Page& p : fix().pages)
            if (names.contains(p.name) && p.type == QLatin1String("leaf"))
                out.push_back(p.number);
        return out;
    }
};

struct Damage {
    const char* name;
    int lost; // the rows it loses, when that is known; -1 when it is not
    // Damages the bytes; the rows that the damage deletes from what was written go to
    // `deleted` (they must not come back).
    std::function<void(QByteArray& bytes, std::set<std::pair<QString, qint64>>& deleted)> apply;
    bool doubt = false; // rows of it are kept in doubt, named
    bool sure = false;  // no row of it is in doubt
};

// The byte of the first page of `table` in its entry of the table list (a page below 128).
qint64 rootByte(const QByteArray& b, const QString& table) {
    const QByteArray entry = "table" + table.toUtf8() + table.toUtf8();
    const qint64 at = b.indexOf(entry);
    EXPECT_GT(at, 0) << table.toStdString();
    EXPECT_LT(uchar(b[at + entry.size()]), 128);
    return at + entry.size();
}

TEST_F(DamagedSalvage, EveryRowSQLiteReadsIsKeptAndEveryLossCounted) {
    const Fixture& f = fix();
    const auto clientLeaves = pagesOf(kClients, "leaf");
    const auto itemLeaves = pagesOf(kJewelry, "leaf");
    const auto itemInterior = pagesOf(kJewelry, "internal");
    const auto clientInterior = pagesOf(kClients, "internal");
    ASSERT_GE(clientLeaves.size(), size_t(4));
    ASSERT_GE(itemLeaves.size(), size_t(8));
    ASSERT_FALSE(itemInterior.empty());
    ASSERT_FALSE(clientInterior.empty());
    const auto chains = photoChains();
    ASSERT_GE(chains.size(), size_t(5));
    const qint64 middleClients = clientLeaves[clientLeaves.size() / 2];
    const qint64 middleItems = itemLeaves[itemLeaves.size() / 2];
    const std::vector<qint64> metalIndexLeaves = indexLeaves(kMetals);
    ASSERT_FALSE(metalIndexLeaves.empty());

    const Damage damages[] = {
        {"a sector of a leaf zeroed", -1,
         [&](QByteArray& b, auto&) {
             for (qint64 i = 0; i < 512; ++i)
                 b[(middleClients - 1) * kPage + 2048 + i] = 0;
         }},
        {"a sector of a leaf random", -1,
         [&](QByteArray& b, auto&) {
             std::mt19937 rng(5);
             for (qint64 i = 0; i < 512; ++i)
                 b[(middleItems - 1) * kPage + 3072 + i] = char(rng());
         }},
        {"one bit of a cell's header", 1,
         [&](QByteArray& b, auto&) {
             // The payload size's byte gains its high bit: the size takes the id's first byte.
             const LeafCell c = leafCells(b, middleItems)[10];
             b[c.cell] = char(uchar(b[c.cell]) | 0x80);
         }},
        // (Stock SQLite reads this row with a shorter description and the rest shifted: the
        // values end before the payload's size, which the next cell confirms. Not whole.)
        {"one bit of a record's header", 1,
         [&](QByteArray& b, auto&) {
             // The description's serial type loses a bit: the text is two bytes shorter.
             for (const LeafCell& c : leafCells(b, middleItems)) {
                 const qint64 type = c.payload + 1 + 27;
                 if (uchar(b[type]) >= 13 && (uchar(b[type]) & 0x04)) {
                     b[type] = char(uchar(b[type]) & ~0x04);
                     return;
                 }
             }
             FAIL() << "no description to shorten";
         }},
        // A cell whose size and id read 0, while the metals' index, the pointer to its last
        // entry sent off its page, no longer counts the table: the index names the row as
        // missing, and it is the damaged cell of id 0, one row, not two.
        {"a metal's cell zeroed and an entry of the metals' index", 1,
         [&](QByteArray& b, auto&) {
             const LeafCell c = leafCells(b, pagesOf(kMetals, "leaf").front())[3];
             b[c.cell] = 0;
             b[c.cell + 1] = 0;
             const qint64 index = (metalIndexLeaves.back() - 1) * kPage;
             const qint64 last = index + 8 + 2 * (get2(b, index + 3) - 1);
             b[last] = char(0xff);
             b[last + 1] = char(0xff);
         }},
        {"a row id", 1,
         [&](QByteArray& b, auto&) {
             const LeafCell c = leafCells(b, middleItems)[7];
             const qint64 idAt = c.payload - 1; // the last byte of the id
             b[idAt] = char(uchar(b[idAt]) ^ 0x40);
         }},
        {"a payload size one bit larger", 0,
         [&](QByteArray& b, auto&) {
             // A cell far from the page's end, so that the larger size still ends in the page
             // (SQLite then reads the row): it runs into the next cell.
             const auto cells = leafCells(b, middleClients);
             const LeafCell c = cells[cells.size() - 6];
             ASSERT_LT(c.size, 64);
             b[c.cell] = char(uchar(b[c.cell]) | 0x40);
         }},
        {"an interior key lowered", -1,
         [&](QByteArray& b, auto&) {
             const auto cells = interiorCells(b, itemInterior.front());
             size_t at = cells.size() / 2;
             while (at + 1 < cells.size() && (cells[at].key & 0x7f) < 10)
                 ++at;
             const InteriorCell& c = cells[at];
             ASSERT_GT(c.key - 10, cells[at - 1].key);
             const qint64 keyAt = c.cell + 4 + varint(b, c.cell + 4).second - 1;
             b[keyAt] = char(uchar(b[keyAt]) - 10); // the key's last byte: ten ids lower
             ASSERT_EQ(qint64(varint(b, c.cell + 4).first), c.key - 10);
         }},
        // A key of another write, past the first rows of the next child (a leaf of one write):
        // they lie between the rows of two leaves, no other cell names them, and the items'
        // indexes hold them; SQLite's recovery reads them. Nothing is lost, nothing in doubt.
        {"an interior key raised past the next leaf's first rows", 0,
         [&](QByteArray& b, auto&) {
             const auto cells = interiorCells(b, itemInterior.front());
             ASSERT_GE(cells.size(), size_t(3));
             const InteriorCell& c = cells[cells.size() / 2];
             const auto next = leafCells(b, cells[cells.size() / 2 + 1].child);
             ASSERT_GE(next.size(), size_t(6));
             const qint64 raised = next[4].id; // five rows of the next leaf below the key
             ASSERT_EQ(varint(b, c.cell + 4).second, 2);
             ASSERT_LT(raised, 1 << 14);
             b[c.cell + 4] = char(0x80 | (raised >> 7));
             b[c.cell + 5] = char(raised & 0x7f);
         },
         false, true},
        {"a child pointer sent to another table's leaf", 0,
         [&](QByteArray& b, auto&) {
             const auto cells = interiorCells(b, clientInterior.front());
             put4(b, cells[1].cell, quint32(itemLeaves[2]));
         }},
        {"an overflow pointer sent into another row's photo", 1,
         [&](QByteArray& b, auto&) {
             const LeafCell c = cellOfChain(b, chains[1].front());
             const qint64 usable = kPage, minLocal = (usable - 12) * 32 / 255 - 23;
             const qint64 k = minLocal + (c.size - minLocal) % (usable - 4);
             const qint64 local = k <= usable - 35 ? k : minLocal;
             put4(b, c.payload + local, quint32(chains[2][1]));
         }},
        {"a child pointer sent into another row's photo", 0,
         [&](QByteArray& b, auto&) {
             const auto cells = interiorCells(b, clientInterior.front());
             put4(b, cells[1].cell, quint32(chains[4][1]));
         }},
        {"an overflow pointer sent to another table's leaf", 1,
         [&](QByteArray& b, auto&) {
             const LeafCell c = cellOfChain(b, chains[0].front());
             const qint64 usable = kPage, minLocal = (usable - 12) * 32 / 255 - 23;
             const qint64 k = minLocal + (c.size - minLocal) % (usable - 4);
             const qint64 local = k <= usable - 35 ? k : minLocal;
             const auto metals = pagesOf(kMetals, "leaf");
             ASSERT_GE(metals.size(), size_t(2));
             put4(b, c.payload + local, quint32(metals[1]));
         }},
        {"one bit of a last photo page's next pointer", 0,
         [&](QByteArray& b, auto&) { put4(b, (chains[3].back() - 1) * kPage, 0x00000400); }},
        {"a bit in a CREATE TABLE row", 0,
         [&](QByteArray& b, auto&) {
             // The items' statement names a column that is not the program's.
             const qint64 at = b.indexOf("\"txtDesc\" LONGTEXT");
             ASSERT_GT(at, 0);
             b[at + 4] = char(uchar(b[at + 4]) ^ 0x01); // txtDesc -> txtEesc
         }},
        {"a whole page of the table list", 0,
         [&](QByteArray& b, auto&) {
             // The page of the list that names the clients' table.
             const qint64 at = b.indexOf("CREATE TABLE \"1Clients\"");
             ASSERT_GT(at, kPage);
             const qint64 page = at / kPage;
             for (qint64 i = 0; i < kPage; ++i)
                 b[page * kPage + i] = 0;
         }},
        {"page 1 whole", 0,
         [&](QByteArray& b, auto&) {
             for (qint64 i = 0; i < kPage; ++i)
                 b[i] = 0;
         }},
        {"page 1's header", 0,
         [&](QByteArray& b, auto&) {
             for (int i = 0; i < 16; ++i)
                 b[i] = char(0xa5 ^ i);
         }},
        {"rows shorter than their table under interior damage", 0,
         [&](QByteArray& b, auto&) {
             std::mt19937 rng(9);
             for (qint64 i = 0; i < kPage; ++i)
                 b[(itemInterior.front() - 1) * kPage + i] = char(rng());
         }},
        {"a free-list trunk with stale leaves of deleted rows", 0,
         [&](QByteArray& b, auto& deleted) {
             // The items of the last item leaf deleted (without secure delete), their leaf
             // freed with its bytes as they were; the free list's trunk then damaged, and a
             // child pointer of another stretch of items too.
             const qint64 stale = itemLeaves.back();
             const QByteArray leaf = b.mid(int((stale - 1) * kPage), kPage);
             const QString path = programDir.write(QStringLiteral("deleting.mdb"), b);
             {
                 const Raw raw(path, true);
                 raw.exec("PRAGMA secure_delete = OFF");
                 raw.exec("BEGIN");
                 for (const LeafCell& c : leafCells(b, stale)) {
                     deleted.insert({kJewelry, c.id});
                     const QByteArray sql =
                         "DELETE FROM \"2Jewelry\" WHERE rowid = " + QByteArray::number(c.id);
                     raw.exec(sql.constData());
                 }
                 raw.exec("COMMIT");
             }
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::ReadOnly));
             b = file.readAll();
             const quint32 trunk = get4(b, 32);
             ASSERT_NE(trunk, 0u);
             const qint64 at = qint64(trunk - 1) * kPage;
             ASSERT_GE(get4(b, at + 4), 1u);
             // The freed leaf as the disk still holds it, on a free page.
             const quint32 freed = get4(b, at + 8);
             b.replace(int((freed - 1) * kPage), kPage, leaf);
             std::mt19937 rng(3);
             for (qint64 i = 0; i < kPage; ++i)
                 b[at + i] = char(rng());
             const auto cells = interiorCells(b, itemInterior.front());
             put4(b, cells[1].cell, 0x7fff0000);
         }},
        {"a crafted record whose sizes add up past 2^64", 1,
         [&](QByteArray& b, auto&) {
             const LeafCell c = leafCells(b, middleClients)[3];
             // Three values, two of the largest size a serial type can give and one that
             // makes their sum wrap to the payload's size.
             const quint64 big = (quint64(1) << 63) - 7;
             const qint64 header = 1 + 9 + 9 + 2;
             const quint64 third = quint64(c.size - header) - 2 * big; // wraps on purpose
             ASSERT_LT(third * 2 + 12, quint64(1) << 14);
             QByteArray rec;
             rec.append(char(header));
             for (int v = 0; v < 2; ++v) {
                 const quint64 t = 2 * big + 12;
                 for (int i = 0; i < 8; ++i)
                     rec.append(char(0x80 | ((t >> (57 - 7 * i)) & 0x7f)));
                 rec.append(char(t & 0xff));
             }
             const quint64 t = third * 2 + 12;
             rec.append(char(0x80 | (t >> 7)));
             rec.append(char(t & 0x7f));
             rec.append(QByteArray(int(c.size - header), 'A'));
             b.replace(int(c.payload), int(c.size), rec);
         }},
        {"a leaf overwritten by another leaf of its table", -1,
         [&](QByteArray& b, auto&) {
             // The copy's cells reach the photos of the rows it copies: those stay theirs.
             qint64 source = 0;
             for (qint64 leaf : itemLeaves)
                 for (const LeafCell& c : leafCells(b, leaf))
                     if (c.size > kPage - 35 && !source)
                         source = leaf;
             ASSERT_NE(source, 0);
             const qint64 target = itemLeaves[size_t(source == itemLeaves[1] ? 3 : 1)];
             b.replace(int((target - 1) * kPage), kPage, b.mid(int((source - 1) * kPage), kPage));
         }},
        {"a row id made the id of the cell before it", 1,
         [&](QByteArray& b, auto&) {
             // The later of two rows with neighbouring ids takes the earlier's id (one bit):
             // the item's index holds (client, id) of each and tells which cell is the row.
             const auto cells = leafCells(b, middleItems);
             for (size_t k = 1; k + 1 < cells.size(); ++k)
                 if (cells[k].id == cells[k - 1].id + 1 && cells[k].id % 2 == 1) {
                     b[cells[k].payload - 1] = char(uchar(b[cells[k].payload - 1]) ^ 0x01);
                     return;
                 }
             FAIL() << "no pair of ids";
         }},
        {"a row id made the id of the cell after it", 1,
         [&](QByteArray& b, auto&) {
             const auto cells = leafCells(b, middleItems);
             for (size_t k = 1; k + 1 < cells.size(); ++k)
                 if (cells[k + 1].id == cells[k].id + 1 && cells[k].id % 2 == 0) {
                     b[cells[k].payload - 1] = char(uchar(b[cells[k].payload - 1]) ^ 0x01);
                     return;
                 }
             FAIL() << "no pair of ids";
         }},
        {"one id out of order within its leaf's stretch", 1,
         [&](QByteArray& b, auto&) {
             // Ids a, a+1, then a gap at a+2: a becomes a+2 (one bit), out of order but in the
             // leaf's stretch and taken by no other row. Only that row is lost.
             const auto cells = leafCells(b, middleItems);
             for (size_t k = 1; k + 2 < cells.size(); ++k) {
                 const qint64 a = cells[k].id;
                 if (cells[k + 1].id == a + 1 && cells[k + 2].id > a + 2 && (a & 2) == 0) {
                     b[cells[k].payload - 1] = char(uchar(b[cells[k].payload - 1]) | 0x02);
                     return;
                 }
             }
             FAIL() << "no gap in the ids";
         }},
        {"one bit of a leaf's page type: an interior page", 0,
         [&](QByteArray& b, auto&) {
             const qint64 at = (photoLeaf(b) - 1) * kPage;
             ASSERT_EQ(uchar(b[at]), 0x0d);
             b[at] = char(0x0d ^ 0x08);
         }},
        {"one bit of a leaf's page type: no page type", 0,
         [&](QByteArray& b, auto&) {
             const qint64 at = (photoLeaf(b) - 1) * kPage;
             b[at] = char(0x0d ^ 0x01);
         }},
        {"random bytes in a leaf of the items' index", 0,
         [&](QByteArray& b, auto&) {
             const auto leaves = indexLeaves(kJewelry);
             ASSERT_FALSE(leaves.empty());
             std::mt19937 rng(14);
             const qint64 page = (leaves[leaves.size() / 2] - 1) * kPage;
             const qint64 at = page + get2(b, page + 5) + 200; // among its entries
             for (qint64 i = 0; i < 14; ++i)
                 b[at + i] = char(rng());
         }},
        {"a sector of a leaf of the items' index zeroed", 0,
         [&](QByteArray& b, auto&) {
             const auto leaves = indexLeaves(kJewelry);
             ASSERT_FALSE(leaves.empty());
             const qint64 at = (leaves.front() - 1) * kPage + 1024;
             for (qint64 i = 0; i < 512; ++i)
                 b[at + i] = 0;
         }},
        {"a crafted record whose sizes wrap past 2^64 into a row that stores", 1,
         [&](QByteArray& b, auto&) {
             // A metal: its ids, then a value whose size makes two of the largest sizes wrap
             // to the payload's size, in columns that take bytes.
             const auto metals = pagesOf(kMetals, "leaf");
             const LeafCell c = leafCells(b, metals.front())[3];
             const quint64 big = (quint64(1) << 63) - 7;
             const qint64 header = 1 + 3 + 2 + 1 + 9 + 1 + 9;
             const quint64 small = quint64(c.size - header - 2) + 14; // wraps with 2 * big
             const quint64 t = small * 2 + 12;
             ASSERT_LT(t, quint64(1) << 14);
             QByteArray rec;
             rec.append(char(header)).append(char(1)).append(char(1)).append(char(0));
             rec.append(char(0x80 | (t >> 7))).append(char(t & 0x7f));
             for (int v = 0; v < 2; ++v) {
                 rec.append(char(0));
                 const quint64 huge = 2 * big + 12;
                 for (int i = 0; i < 8; ++i)
                     rec.append(char(0x80 | ((huge >> (57 - 7 * i)) & 0x7f)));
                 rec.append(char(huge & 0xff));
             }
             ASSERT_EQ(rec.size(), header);
             rec.append(char(27)).append(char(2));
             rec.append(QByteArray(int(c.size - rec.size()), 'B'));
             b.replace(int(c.payload), int(c.size), rec);
         }},
        {"the items' first page in the table list off by one bit", 0,
         [&](QByteArray& b, auto&) {
             // Sent to a page of another table's tree.
             const qint64 at = rootByte(b, kJewelry);
             std::set<qint64> others;
             for (const Page& p : fix().pages)
                 if (p.name != kJewelry && p.number > 1)
                     others.insert(p.number);
             for (int bit = 3; bit < 7; ++bit)
                 if (others.count(uchar(b[at]) ^ (1 << bit))) {
                     b[at] = char(uchar(b[at]) ^ (1 << bit));
                     return;
                 }
             FAIL() << "no bit leads to another table's page";
         }},
        {"two tables' first pages swapped in the table list", 0,
         [&](QByteArray& b, auto&) {
             const qint64 items = rootByte(b, kJewelry), metals = rootByte(b, kMetals);
             const char root = b[items];
             b[items] = b[metals];
             b[metals] = root;
         }},
        {"a leaf of the table list zeroed", 0,
         [&](QByteArray& b, auto&) {
             // The leaf that names the girdles' and the watch components' tables.
             const qint64 page = b.indexOf("CREATE TABLE \"4Girdles\"") / kPage + 1;
             ASSERT_GT(page, 1);
             ASSERT_EQ(page, b.indexOf("CREATE TABLE \"4Watch_Components\"") / kPage + 1);
             for (qint64 i = 0; i < kPage; ++i)
                 b[(page - 1) * kPage + i] = 0;
         }},
        {"one bit of the text encoding", 0,
         [&](QByteArray& b, auto&) { b[59] = char(uchar(b[59]) ^ 0x02); }},
        {"one bit of the reserved bytes", 0,
         [&](QByteArray& b, auto&) { b[20] = char(uchar(b[20]) ^ 0x20); }},
        {"two bits of the page size", 0,
         [&](QByteArray& b, auto&) {
             ASSERT_EQ(get2(b, 16), quint32(kPage));
             b[16] = char(uchar(b[16]) ^ 0x14); // 4096 -> 1024
         }},
        {"a leaf of items whose first kilobyte is of another write", -1,
         [&](QByteArray& b, auto&) {
             // The same file after the items of one leaf were written again a letter shorter:
             // the leaf then holds its rows at other places.
             const qint64 leaf = middleItems;
             const QString path = programDir.write(QStringLiteral("rewritten.mdb"), b);
             {
                 const Raw raw(path, true);
                 raw.exec("BEGIN");
                 for (const LeafCell& c : leafCells(b, leaf)) {
                     const QByteArray sql =
                         "UPDATE \"2Jewelry\" SET txtDesc = substr(txtDesc, 2) WHERE rowid = " +
                         QByteArray::number(c.id);
                     raw.exec(sql.constData());
                 }
                 raw.exec("COMMIT");
             }
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::ReadOnly));
             const QByteArray other = file.readAll();
             ASSERT_EQ(uchar(other[(leaf - 1) * kPage]), 0x0d);
             b.replace(int((leaf - 1) * kPage), 1024, other.mid(int((leaf - 1) * kPage), 1024));
             ASSERT_NE(b.mid(int((leaf - 1) * kPage), 1024),
                       f.bytes.mid(int((leaf - 1) * kPage), 1024));
         },
         true},
        // Its pointers past the count and their cells are where they were, and they fill the
        // page's cell area with the others exactly: every row is read, none in doubt.
        {"one bit of a leaf's cell count dropped", 0,
         [&](QByteArray& b, auto&) {
             const qint64 count = (middleItems - 1) * kPage + 3;
             const quint32 cells = get2(b, count);
             ASSERT_GE(cells, 2u);
             b[count + 1] = char(cells & (cells - 1) & 0xff); // its lowest set bit cleared
         },
         false, true},
    };

    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        QByteArray bytes = f.bytes;
        std::set<std::pair<QString, qint64>> deleted;
        damage.apply(bytes, deleted);
        const QString damaged = programDir.write(QStringLiteral("case.mdb"), bytes);
        const QString fresh = programDir.file(QStringLiteral("fresh.mdb"));
        QFile::remove(fresh);
        Tables written = f.written;
        for (const auto& [table, id] : deleted)
            written[table].erase(id);
        const Tables whole = test::rowsById(damaged, written, true);
        RepairReport report;
        try {
            report = Engine::copyReadableRows(damaged, fresh, f.definitions);
        } catch (const DaoError& e) {
            ADD_FAILURE() << "refused: " << e.what();
            continue;
        }
        EXPECT_TRUE(Engine::checkIntegrity(fresh).isEmpty());
        EXPECT_EQ(columnNames(fresh, kHeld), f.columns);
        const Tables kept = readTables(fresh, kHeld);
        // A row kept that may differ from what was written is named in doubt.
        const auto inDoubt = [&report](const QString& table, qint64 id) {
            return report.doubtfulRows.contains(QStringLiteral("%1 %2").arg(table).arg(id));
        };
        if (damage.doubt) {
            EXPECT_FALSE(report.doubtfulRows.isEmpty());
        }
        for (const auto& [table, id] : deleted) {
            EXPECT_FALSE(kept.count(table) && kept.at(table).count(id))
                << "deleted: " << table.toStdString() << " " << id;
        }
        qint64 lost = 0;
        for (const auto& [table, rows] : written) {
            const auto k = kept.find(table);
            for (const auto& [id, row] : rows) {
                const bool isKept = k != kept.end() && k->second.count(id);
                if (isKept && !inDoubt(table, id)) {
                    EXPECT_EQ(k->second.at(id), row) << table.toStdString() << " " << id;
                } else if (!isKept) {
                    ++lost;
                }
                if (whole.count(table) && whole.at(table).count(id)) {
                    EXPECT_TRUE(isKept) << table.toStdString() << " " << id;
                }
            }
            if (k != kept.end()) {
                for (const auto& [id, row] : k->second) {
                    EXPECT_TRUE(rows.count(id) || inDoubt(table, id))
                        << "not written: " << table.toStdString() << " " << id;
                }
            }
        }
        EXPECT_EQ(report.rowsDamaged + report.rowsLost, lost)
            << report.problems.join(QLatin1Char('\n')).toStdString();
        // A table the list lacked is made anew, and the list says so in plain words.
        if (report.tablesFromDefinitions > 0) {
            EXPECT_TRUE(
                report.problems.join(QLatin1Char('\n'))
                    .contains(QStringLiteral("was made from the program's own definition.")))
                << report.problems.join(QLatin1Char('\n')).toStdString();
        }
        if (damage.lost >= 0) {
            EXPECT_EQ(lost, damage.lost);
        }
        if (damage.sure) {
            EXPECT_TRUE(report.doubtfulRows.isEmpty())
                << report.doubtfulRows.join(QLatin1Char(' ')).toStdString();
        }
        // The repaired file opens in the program, and its items load.
        OpenAppraisalDatabase(fresh);
        int loaded = 0;
        for (const auto& [id, row] : kept.at(kJewelry)) {
            if (id % 23 != 1)
                continue;
            CurrentClient.numClient_Id = int32_t(row.at(0).toLongLong());
            CurrentJewelry.numJewelry_Id = int32_t(id);
            EXPECT_TRUE(LoadJewelryItem()) << id;
            ++loaded;
        }
        EXPECT_GT(loaded, 0);
        CloseAppraisalDatabase();
    }
}

} // namespace

namespace {

// The line of DB42's counts, -1 for none.
qsizetype countsLine(const QStringList& lines) {
    const QString kept = GetLabelText(lbl::RepairCountRowsKept).section(QStringLiteral("%1"), 0, 0);
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].startsWith(kept))
            return i;
    return -1;
}

// The count that `label` words in the counts line; 0 when the line leaves it out.
qint64 countIn(const QString& line, LabelKey label) {
    const QString word = GetLabelText(label).section(QStringLiteral("%1"), 0, 0);
    const qsizetype at = line.indexOf(word);
    if (at < 0)
        return 0;
    static const QRegularExpression number(QStringLiteral("^\\d+"));
    return number.match(line.mid(at + word.size())).captured().toLongLong();
}

// The repair as the maintenance screen runs it: what it says, and the file it leaves.
TEST_F(DamagedSalvage, TheRepairSaysWhatItLeftOutRowByRowAndTheFileOpens) {
    const Fixture& f = fix();
    const auto itemLeaves = pagesOf(kJewelry, "leaf");
    const auto itemInterior = pagesOf(kJewelry, "internal");
    const QString damaged = dbPath + QStringLiteral(".damaged");
    const auto repair = [&](const QByteArray& bytes) {
        for (const QString& leftover : {damaged, damaged + QStringLiteral(".txt")})
            QFile::remove(leftover);
        programDir.write(QStringLiteral("DATA/DUDIVERU.MDB"), bytes);
        box.clear();
        RepairAppraisalDatabase(dbPath);
        // One report, and the note of a version row written again where it was.
        QStringList reports = box.codes();
        reports.removeAll(QStringLiteral("DB221"));
        EXPECT_EQ(reports.size(), 1) << box.codes().join(QLatin1Char(',')).toStdString();
        // The repaired file passes the version gate without a question, and its items load.
        OpenAppraisalDatabase(dbPath);
        CurrentJewelry.numJewelry_Id = 1;
        CurrentClient.numClient_Id = 14;
        EXPECT_TRUE(LoadJewelryItem());
        CloseAppraisalDatabase();
        return box.calls.empty() ? QString() : box.calls.front().code;
    };

    {
        SCOPED_TRACE("a child pointer damaged: every row found again, nothing left out");
        QByteArray b = f.bytes;
        put4(b, interiorCells(b, itemInterior.front())[2].cell, 0x7fff0000);
        EXPECT_EQ(repair(b), QStringLiteral("DB38")) << box.last().text.toStdString();
    }
    {
        SCOPED_TRACE("a column's name in the table list damaged: the integrity check passes it");
        QByteArray b = f.bytes;
        const qint64 at = b.indexOf("\"txtDesc\" LONGTEXT");
        ASSERT_GT(at, 0);
        b[at + 4] = char(uchar(b[at + 4]) ^ 0x01);
        EXPECT_EQ(repair(b), QStringLiteral("DB38")) << box.last().text.toStdString();
    }
    {
        SCOPED_TRACE("page 1's header damaged: repaired, not refused");
        QByteArray b = f.bytes;
        for (int i = 0; i < 16; ++i)
            b[i] = char(0x5a);
        EXPECT_EQ(repair(b), QStringLiteral("DB38")) << box.last().text.toStdString();
    }
    {
        SCOPED_TRACE("a leaf of items lost: each item named by client and item");
        QByteArray b = f.bytes;
        const qint64 leaf = itemLeaves[itemLeaves.size() / 2];
        QStringList expected;
        for (const LeafCell& c : leafCells(b, leaf)) {
            // By the client's name where the repaired file has the client (none of them has
            // a certificate number).
            const qint64 client = f.written.at(kJewelry).at(c.id).at(0).toLongLong();
            expected << (f.written.at(kClients).count(client)
                             ? QStringLiteral("Client %1, Ann, item %2").arg(client).arg(c.id)
                             : QStringLiteral("client %1, item %2").arg(client).arg(c.id));
        }
        std::mt19937 rng(11);
        for (qint64 i = 0; i < kPage; ++i)
            b[(leaf - 1) * kPage + i] = char(rng());
        ASSERT_EQ(repair(b), QStringLiteral("DB42"));
        const QStringList lines = box.calls.front().text.split(QLatin1Char('\r'));
        const qsizetype at = countsLine(lines);
        ASSERT_GE(at, 0) << box.calls.front().text.toStdString();
        EXPECT_EQ(countIn(lines[at], lbl::RepairCountRowsLeftOut), expected.size())
            << "rows left out";
        EXPECT_EQ(countIn(lines[at], lbl::RepairCountUncounted), 0) << "every lost row counted";
        EXPECT_EQ(lines.mid(at + 1, 3), expected.mid(0, 3));
        EXPECT_EQ(lines.last(),
                  GetLabelText(lbl::RepairListAt).arg(damaged + QStringLiteral(".txt")));
        const QByteArray list = fileBytes(damaged + QStringLiteral(".txt"));
        for (const QString& item : expected)
            EXPECT_TRUE(list.contains(item.toUtf8())) << item.toStdString();
    }
    {
        SCOPED_TRACE("an item with a date the program never writes: kept in doubt and named");
        const QString path = programDir.write(QStringLiteral("refused.mdb"), f.bytes);
        {
            const Raw raw(path, true);
            raw.exec("UPDATE \"2Jewelry\" SET numYear = 12596, numDay = -24 WHERE rowid = 5");
        }
        // With a damaged child pointer, whose rows are all found again.
        QByteArray b = fileBytes(path);
        put4(b, interiorCells(b, itemInterior.front())[2].cell, 0x7fff0000);
        ASSERT_EQ(repair(b), QStringLiteral("DB42"));
        const QString text = box.calls.front().text;
        const QStringList lines = text.split(QLatin1Char('\r'));
        const qsizetype at = countsLine(lines);
        ASSERT_GE(at, 0) << text.toStdString();
        EXPECT_EQ(countIn(lines[at], lbl::RepairCountRowsInDoubt), 1) << "one row in doubt";
        const qint64 client = f.written.at(kJewelry).at(5).at(0).toLongLong();
        EXPECT_TRUE(lines.contains(QStringLiteral("client %1, item 5").arg(client)))
            << text.toStdString();
        EXPECT_TRUE(fileBytes(damaged + QStringLiteral(".txt")).contains("2Jewelry 5"));
    }
    {
        SCOPED_TRACE("the version row's name changed: in doubt, and the row written again");
        QByteArray b = f.bytes;
        const qint64 version = b.indexOf("Version 5");
        ASSERT_GT(version, 0);
        b[version] = 'W';
        ASSERT_EQ(repair(b), QStringLiteral("DB42"));
        EXPECT_EQ(box.codes(), (QStringList{QStringLiteral("DB42"), QStringLiteral("DB221")}));
        const QStringList lines = box.calls.front().text.split(QLatin1Char('\r'));
        const qsizetype at = countsLine(lines);
        ASSERT_GE(at, 0) << box.calls.front().text.toStdString();
        EXPECT_EQ(countIn(lines[at], lbl::RepairCountRowsInDoubt), 1) << "one row in doubt";
        EXPECT_TRUE(fileBytes(damaged + QStringLiteral(".txt")).contains("0Parameter_Rec"));
    }
}

} // namespace

namespace {

// Two photo chains of one length (the last page of either full): a damaged pointer of one
// item reaches the other item's chain, which then reads whole for either. The item's own
// chain, that no cell reaches any more, lies where the order of the file's pages puts the
// photo of an item of its id (the items' photos were written in the order of their ids):
// each item takes its own, both named in doubt, nothing lost. Either item's pointer.
TEST_F(DamagedSalvage, TwoRowsReachingOnePhotoChainTakeTheirOwnByTheFilesOrder) {
    const Fixture& f = fix();
    const auto [shorter, longer] = equalChains(f.bytes);
    for (const bool lowerDamaged : {true, false}) {
        QByteArray b = f.bytes;
        const LeafCell a = cellOfChain(b, shorter.front());
        const LeafCell c = cellOfChain(b, longer.front());
        const LeafCell& from = (a.id < c.id) == lowerDamaged ? a : c;
        const LeafCell& to = &from == &a ? c : a;
        const qint64 toChain = &to == &a ? shorter.front() : longer.front();
        put4(b, from.payload + localSize(from.size), quint32(toChain));
        SCOPED_TRACE(from.id);
        const QString damaged = programDir.write(QStringLiteral("order.mdb"), b);
        const QString fresh = programDir.file(QStringLiteral("order-fresh.mdb"));
        QFile::remove(fresh);
        const Tables read = readTables(damaged, {kJewelry});
        ASSERT_EQ(read.at(kJewelry).at(to.id), f.written.at(kJewelry).at(to.id));
        const RepairReport report = Engine::copyReadableRows(damaged, fresh, f.definitions);
        const Tables kept = readTables(fresh, {kClients, kJewelry, kMetals});
        EXPECT_EQ(kept.at(kJewelry).size(), f.written.at(kJewelry).size());
        EXPECT_TRUE(kept.at(kJewelry) == f.written.at(kJewelry));
        EXPECT_EQ(report.rowsDamaged + report.rowsLost, 0);
        for (const qint64 id : {from.id, to.id})
            EXPECT_TRUE(report.doubtfulRows.contains(QStringLiteral("%1 %2").arg(kJewelry).arg(id)))
                << id;
    }
}

// The same, with the item's own chain gone too (its first page zeroed): nothing in the file
// tells whose the chain is. Neither row goes into the repaired file with a photo that may be
// the other's, neither is lost: both are listed with every value they hold.
TEST_F(DamagedSalvage, TwoRowsReachingOnePhotoChainAreBothListedWhole) {
    const Fixture& f = fix();
    QByteArray b = f.bytes;
    const auto [shorter, longer] = equalChains(b);
    const LeafCell from = cellOfChain(b, shorter.front());
    const LeafCell to = cellOfChain(b, longer.front());
    put4(b, from.payload + localSize(from.size), quint32(longer.front()));
    b.replace((shorter.front() - 1) * kPage, kPage, QByteArray(kPage, '\0'));
    const QString damaged = programDir.write(QStringLiteral("tie.mdb"), b);
    const QString fresh = programDir.file(QStringLiteral("tie-fresh.mdb"));
    const RepairReport report = Engine::copyReadableRows(damaged, fresh, f.definitions);
    const Tables kept = readTables(fresh, {kClients, kJewelry, kMetals});
    EXPECT_EQ(kept.at(kJewelry).size() + 2, f.written.at(kJewelry).size());
    EXPECT_FALSE(kept.at(kJewelry).count(from.id));
    EXPECT_FALSE(kept.at(kJewelry).count(to.id));
    EXPECT_EQ(report.rowsDamaged + report.rowsLost, 2);
    const auto listed = [&](qint64 id) -> QVariantMap {
        for (const RepairReport::LeftOutRow& r : report.leftOut)
            if (r.table == kJewelry && r.id == id)
                return r.known;
        return {};
    };
    for (const qint64 id : {from.id, to.id}) {
        const QVariantMap known = listed(id);
        const Row& row = f.written.at(kJewelry).at(id);
        EXPECT_EQ(known.value(QStringLiteral("numClient_Id")).toLongLong(), row.at(0).toLongLong())
            << id;
    }
    // The row whose chain it is: listed with its values as written (the other's values after
    // its photo are read from this chain).
    EXPECT_EQ(listed(to.id).value(QStringLiteral("txtDesc")).toString(),
              QStringLiteral("Ring %1").arg(to.id));
    QByteArray written;
    for (const QVariant& v : f.written.at(kJewelry).at(to.id))
        if (v.typeId() == QMetaType::QByteArray && v.toByteArray().size() > 1000)
            written = v.toByteArray();
    ASSERT_FALSE(written.isEmpty());
    EXPECT_EQ(listed(to.id).value(QStringLiteral("picPicture")).toString(),
              QStringLiteral("x'%1'").arg(QString::fromLatin1(written.toHex())));
}

} // namespace

namespace {

// Two tables of stone lines and girdles whose trees have the same shape over the same ids
// (each girdle of its own stone), deep enough for interior pages below their roots.
class DamagedSameIds : public test::DataFixture {
protected:
    static constexpr int kRows = 2400;

    static QByteArray make(const QString& path) {
        data::CreateAppraisalDatabase(path, data::schema::kAppraisalVersion);
        {
            const Raw raw(path, true);
            raw.exec("BEGIN");
            sqlite3_stmt* gem = nullptr;
            sqlite3_stmt* girdle = nullptr;
            sqlite3_prepare_v2(raw.db,
                               "INSERT INTO \"3GemStones\" (numClient_Id, numJewelry_Id, "
                               "numDiamond_Rec, numGem_Id, txtStone) VALUES (?, ?, 1, ?, ?)",
                               -1, &gem, nullptr);
            sqlite3_prepare_v2(raw.db,
                               "INSERT INTO \"4Girdles\" (numClient_Id, numJewelry_Id, "
                               "numDiamond_Rec, numGem_Id, numGirdle_Id, txtGirdle) VALUES "
                               "(?, ?, 1, ?, ?, ?)",
                               -1, &girdle, nullptr);
            for (int id = 1; id <= kRows; ++id) {
                const QByteArray text = QByteArray(900, char('a' + id % 26));
                for (sqlite3_stmt* st : {gem, girdle}) {
                    sqlite3_bind_int(st, 1, 1 + id % 37);
                    sqlite3_bind_int(st, 2, 1 + id / 5);
                    sqlite3_bind_int(st, 3, id);
                    if (st == girdle)
                        sqlite3_bind_int(st, 4, id);
                    sqlite3_bind_text(st, st == girdle ? 5 : 4, text.constData(), int(text.size()),
                                      SQLITE_TRANSIENT);
                    EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
                    sqlite3_reset(st);
                }
            }
            sqlite3_finalize(gem);
            sqlite3_finalize(girdle);
            raw.exec("COMMIT");
        }
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
};

// A child pointer of the girdles' root sent to the stones' interior page that spans the same
// ids: both trees reach that page (and every page below it) through keys that agree. The
// stones' index holds its rows, so it stays the stones'; the girdles' own subtree, which no
// pointer reaches any more, goes back into the stretch the girdles lost.
TEST_F(DamagedSameIds, APointerIntoAnotherTablesInteriorPageLosesNoRow) {
    const QString path = programDir.file(QStringLiteral("same.mdb"));
    QByteArray b = make(path);
    const QString gems = QStringLiteral("3GemStones"), girdles = QStringLiteral("4Girdles");
    const Tables written = readTables(path, {gems, girdles});
    const std::vector<Page> pages = test::pagesOf(path);
    const auto pageAt = [&](const QString& table, const char* at) -> qint64 {
        for (const Page& p : pages)
            if (p.name == table && p.path == QLatin1String(at))
                return p.number;
        return 0;
    };
    const qint64 girdleRoot = pageAt(girdles, "/");
    const qint64 gemInterior = pageAt(gems, "/000/");
    ASSERT_NE(girdleRoot, 0);
    ASSERT_NE(gemInterior, 0);
    for (const Page& p : pages) {
        if (p.number == gemInterior) {
            ASSERT_EQ(p.type, QStringLiteral("internal"));
        }
    }
    const auto cells = interiorCells(b, girdleRoot);
    ASSERT_GE(cells.size(), size_t(1));
    // The stones' page spans the ids the girdles' pointer stands for.
    const auto gemKeys = interiorCells(b, gemInterior);
    ASSERT_LE(gemKeys.back().key, cells[0].key);
    put4(b, cells[0].cell, quint32(gemInterior));

    const QString damaged = programDir.write(QStringLiteral("same-damaged.mdb"), b);
    const QString fresh = programDir.file(QStringLiteral("same-fresh.mdb"));
    const RepairReport report =
        Engine::copyReadableRows(damaged, fresh, data::RepairDefinitions(path));
    EXPECT_TRUE(Engine::checkIntegrity(fresh).isEmpty());
    const Tables kept = readTables(fresh, {gems, girdles});
    EXPECT_EQ(kept.at(gems).size(), size_t(kRows));
    EXPECT_EQ(kept.at(girdles).size(), size_t(kRows));
    EXPECT_TRUE(kept == written);
    EXPECT_EQ(report.rowsDamaged + report.rowsLost, 0)
        << report.problems.join(QLatin1Char('\n')).toStdString();
}

} // namespace
