// Which rows of a table leaf a repair names in doubt: none where the leaf's cells and free space
// add up; where they do not, the cells over another and beside one that reads as no row; every
// row where the leaf's pointers lead, in several sectors, to bytes that read as no row of it (a
// page torn between two writes, its pointers of one and its bytes of the other).
#include "platform/dao/HeaderCheck.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <vector>

namespace {

using platform::dao::detail::leafDoubts;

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

} // namespace
