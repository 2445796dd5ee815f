// The rows that a torn leaf's cells of no record stand for: the ids their places in the order
// of the leaf's ids leave, where exactly as many ids are left as there are such cells.
#include "platform/dao/PageScan.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using platform::dao::detail::IdBounds;
using platform::dao::detail::PageScan;
using platform::dao::detail::ScannedRow;

constexpr qint64 kMin = std::numeric_limits<qint64>::min();
constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kNoRow = kMin;     // a cell of no record, in the cases below
constexpr qint64 kFreed = kMin + 1; // a cell whose first bytes read as a free block

std::vector<ScannedRow> leaf(const std::vector<qint64>& ids) {
    std::vector<ScannedRow> rows(ids.size());
    for (size_t i = 0; i < ids.size(); ++i) {
        if (ids[i] == kNoRow || ids[i] == kFreed) {
            rows[i].noRow = true;
            rows[i].freed = ids[i] == kFreed;
        } else {
            rows[i].id = ids[i];
            rows[i].whole = true;
        }
    }
    return rows;
}

IdBounds bounds(std::optional<qint64> low, std::optional<qint64> high) {
    IdBounds b;
    b.hasLow = low.has_value();
    b.low = low.value_or(0);
    b.hasHigh = high.has_value();
    b.high = high.value_or(0);
    return b;
}

TEST(RowsOfNoRows, EachCellOfNoRecordStandsForTheIdItsPlaceLeaves) {
    const std::optional<qint64> none;
    struct Case {
        const char* what;
        std::vector<qint64> ids;
        IdBounds b;
        std::vector<std::optional<qint64>> expected;
    };
    const std::vector<Case> cases = {
        {"one between two ids", {10, kNoRow, 12}, {}, {11}},
        {"two between ids two apart", {10, kNoRow, kNoRow, 13}, {}, {11, 12}},
        {"one where three ids fit", {10, kNoRow, 14}, {}, {none}},
        {"first, below the parents' key", {kNoRow, 11}, bounds(9, none), {10}},
        {"last, up to the parents' key", {11, kNoRow}, bounds(none, 12), {12}},
        {"last, with no key above", {11, kNoRow}, {}, {none}},
        {"a free block stands for no row", {10, kFreed, 12}, {}, {}},
        {"an id another cell holds", {10, kNoRow, 12, 11}, {}, {none}},
        // Keys read from a damaged file may lie anywhere: a span wider than any count.
        {"the widest span", {kNoRow, kMax}, bounds(kMin, none), {none}},
        {"a span past the signed range",
         {-5'000'000'000'000'000'000, kNoRow, 5'000'000'000'000'000'000},
         {},
         {none}},
        {"one at the top of the range", {kMax - 2, kNoRow}, bounds(none, kMax - 1), {kMax - 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PageScan::rowsOfNoRows(leaf(c.ids), c.b), c.expected);
    }
}

} // namespace
