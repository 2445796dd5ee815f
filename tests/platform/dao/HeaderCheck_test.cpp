// Which rows of a table leaf a repair names in doubt: none where the leaf's cells and free space
// add up; where they do not, the cells over another and beside one that reads as no row; every
// row where the leaf's pointers lead, in several sectors, to bytes that read as no row of it (a
// page torn between two writes, its pointers of one and its bytes of the other).
#include "platform/dao/HeaderCheck.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

using platform::dao::detail::leafDoubts;
using platform::dao::detail::treeShapeCounts;

constexpr int kPage = 4096;
constexpr int kCells = 8;

// A table leaf of kCells rows, each one text of 400 letters, laid out from the page's end as
// the engine lays them; the offset of each cell in `at`.
QByteArray leaf(std::vector<int>& at) {
    QByteArray p(kPage, '\0');
    constexpr int kText = 400;
    // size of the payload (2-byte varint), id (1 byte), record header (2 bytes: its size, and
    // a text's type as a 2-byte varint), the text
    const int payload = 3 + kText, cell = 2 + 1 + payload;
    int content = kPage;
    at.clear();
    for (int i = 0; i < kCells; ++i) {
        content -= cell;
        at.push_back(content);
        char* c = p.data() + content;
        c[0] = char(0x80 | (payload >> 7));
        c[1] = char(payload & 0x7f);
        c[2] = char(i + 1);
        c[3] = 3;
        const int type = 2 * kText + 13;
        c[4] = char(0x80 | (type >> 7));
        c[5] = char(type & 0x7f);
        for (int k = 0; k < kText; ++k)
            c[6 + k] = char('a' + (i + k) % 26);
    }
    p[0] = char(0x0d);
    p[3] = char(kCells >> 8);
    p[4] = char(kCells & 0xff);
    p[5] = char(content >> 8);
    p[6] = char(content & 0xff);
    for (int i = 0; i < kCells; ++i) {
        p[8 + 2 * i] = char(at[size_t(i)] >> 8);
        p[9 + 2 * i] = char(at[size_t(i)] & 0xff);
    }
    return p;
}

// Sends the pointer of cell `i` into the middle of cell `into`'s text: bytes that read as no row.
void stray(QByteArray& p, const std::vector<int>& at, int i, int into) {
    const int to = at[size_t(into)] + 200;
    p[8 + 2 * i] = char(to >> 8);
    p[9 + 2 * i] = char(to & 0xff);
}

TEST(LeafDoubts, StrayPointersInSeveralSectorsDoubtTheWholeLeaf) {
    std::vector<int> at;
    const QByteArray sound = leaf(at);
    const auto doubts = [](const QByteArray& p, const std::vector<uint8_t>& readable,
                           const std::vector<uint8_t>& foreign) {
        return leafDoubts(reinterpret_cast<const uchar*>(p.constData()), 0, kPage, readable,
                          foreign);
    };
    const std::vector<uint8_t> all(kCells, 1), none(kCells, 0);
    EXPECT_TRUE(doubts(sound, all, none).empty());

    // Cells whose pointers are sent into other cells' texts (ids the leaf cannot hold): the
    // cells they lie over and those beside them in their sector are in doubt; where they lie
    // in two sectors or more, the pointers are of another write than the bytes, and every row.
    struct Case {
        std::vector<std::pair<int, int>> sent; // (cell, into)
        bool whole;
    };
    const std::vector<Case> cases = {
        {{{0, kCells - 1}}, false},
        {{{0, kCells - 1}, {1, kCells - 2}}, false}, // both in one sector: one damaged sector
        {{{0, kCells - 1}, {1, kCells - 4}}, true},
    };
    for (const Case& c : cases) {
        QByteArray p = sound;
        std::vector<uint8_t> readable = all, foreign = none;
        for (const auto& [cell, into] : c.sent) {
            stray(p, at, cell, into);
            readable[size_t(cell)] = 0;
            foreign[size_t(cell)] = 1;
        }
        const std::vector<uint8_t> out = doubts(p, readable, foreign);
        SCOPED_TRACE(c.sent.size());
        ASSERT_EQ(out.size(), size_t(kCells));
        EXPECT_EQ(out[size_t(c.sent.front().second)], 1);
        EXPECT_EQ(out[2], c.whole ? 1 : 0); // a cell that no stray one lies over or beside
    }
}

// The count of one page size as a pass of its own reads it: each chunk of `size` bytes at a
// multiple of it (the first left out), over the first 64 MiB.
qint64 countOneSize(const uchar* data, qint64 bytes, int size) {
    const qint64 pages = std::min(bytes, qint64(64) << 20) / size;
    qint64 count = 0;
    for (qint64 n = 2; n <= pages; ++n) {
        const uchar* p = data + (n - 1) * size;
        const uchar t = p[0];
        if (t != 2 && t != 5 && t != 10 && t != 13)
            continue;
        const bool interior = t == 2 || t == 5;
        const int h = interior ? 12 : 8;
        const int cells = p[3] << 8 | p[4];
        if (h + 2 * cells > size || (cells == 0 && interior))
            continue;
        bool ok = true;
        for (int i = 0; i < cells && ok; ++i) {
            const int off = p[h + 2 * i] << 8 | p[h + 2 * i + 1];
            ok = off >= h + 2 * cells && off < size;
        }
        count += ok ? 1 : 0;
    }
    return count;
}

// Seeded (QUILLON_LAYOUT_SEED replays a run): the counts of every page size read in one pass
// are those of a pass for each size, over bytes with chunks that read as pages of a tree under
// one size or another, their pointers at and around each size's bounds.
TEST(LayoutCounts, OnePassCountsEachSizeAsItsOwnPass) {
    const char* asked = std::getenv("QUILLON_LAYOUT_SEED");
    const unsigned seed =
        asked && *asked ? unsigned(std::strtoul(asked, nullptr, 10)) : std::random_device{}();
    std::printf("seed %u (replay with QUILLON_LAYOUT_SEED=%u)\n", seed, seed);
    SCOPED_TRACE("QUILLON_LAYOUT_SEED=" + std::to_string(seed));
    std::mt19937 rng(seed);
    const auto draw = [&rng](int below) { return int(rng() % unsigned(below)); };
    const uchar kinds[] = {2, 5, 10, 13, 0, 1, 13};
    for (int run = 0; run < 8; ++run) {
        // At least two chunks: the first is never counted, and a second one is made to count.
        const qint64 size = 512 * (2 + draw(run < 6 ? 300 : 4000)) + draw(2) * draw(512);
        QByteArray bytes(qsizetype(size), '\0');
        for (char& c : bytes)
            c = char(draw(256));
        for (qint64 at = 512; at + 16 <= size; at += 512) {
            if (draw(3) == 0)
                continue;
            uchar* p = reinterpret_cast<uchar*>(bytes.data()) + at;
            const int pageSize = 512 << draw(8);
            const uchar kind = kinds[draw(int(std::size(kinds)))];
            const int h = kind == 2 || kind == 5 ? 12 : 8;
            const int most = std::max(0, int(std::min<qint64>(size - at, pageSize) - h) / 2);
            const int cells = draw(5) == 0 ? draw(4) : draw(std::min(most + 3, 200) + 1);
            p[0] = kind;
            p[3] = uchar(cells >> 8);
            p[4] = uchar(cells & 0xff);
            for (int i = 0; i < cells && at + h + 2 * i + 2 <= size; ++i) {
                const int bound = draw(2) ? h + 2 * cells : pageSize;
                const int off = std::clamp(bound + draw(5) - 2, 0, 65535);
                const int pick = draw(3) == 0 ? off : h + 2 * cells + draw(pageSize);
                p[h + 2 * i] = uchar((pick >> 8) & 0xff);
                p[h + 2 * i + 1] = uchar(pick & 0xff);
            }
        }
        // The last whole chunks read as empty leaves under every size: the stretch's end
        // decides which sizes' pages they are.
        for (qint64 at = (size / 512 - 3) * 512; at + 512 <= size; at += 512)
            if (at >= 512) {
                bytes[qsizetype(at)] = char(13);
                bytes[qsizetype(at + 3)] = 0;
                bytes[qsizetype(at + 4)] = 0;
            }
        const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
        const auto counts = treeShapeCounts(data, size);
        SCOPED_TRACE("run " + std::to_string(run) + ", " + std::to_string(size) + " bytes");
        qint64 counted = 0;
        for (int k = 0; k < 8; ++k) {
            EXPECT_EQ(counts[size_t(k)], countOneSize(data, size, 512 << k)) << (512 << k);
            counted += counts[size_t(k)];
        }
        EXPECT_GT(counted, 0);
    }
}

// A long stretch is counted in parts: every chunk of it is counted once, whatever the parts'
// bounds. Each chunk here is an empty table leaf, a page of every size that it starts a
// multiple of (past the first), its page whole within the stretch.
TEST(LayoutCounts, EveryChunkOfALongStretchIsCountedOnce) {
    for (const qint64 size : {qint64(256) << 10, (qint64(1) << 20) + 3 * 512 + 100,
                              (qint64(5) << 20) - 512, qint64(8) << 20}) {
        QByteArray bytes(qsizetype(size), '\0');
        for (qint64 at = 0; at + 512 <= size; at += 512)
            bytes[qsizetype(at)] = char(13);
        const auto counts =
            treeShapeCounts(reinterpret_cast<const uchar*>(bytes.constData()), size);
        for (int k = 0; k < 8; ++k) {
            const qint64 pageSize = qint64(512) << k;
            EXPECT_EQ(counts[size_t(k)], size / pageSize - 1) << size << " " << pageSize;
        }
    }
}

} // namespace
