#include "common/ListGrid.h"

#include <QApplication>
#include <gtest/gtest.h>

using platform::FlexGrid;

namespace {

// Texts of different widths, some repeated, some wider than the columns start.
QString cellText(int row, int col) {
    if (col == 0)
        return QString::number(row);
    if (col == 2)
        return QStringLiteral("CA");
    return QString((row * 7 + col * 3) % 40, QLatin1Char(char('a' + col)));
}

void setUp(FlexGrid& grid, int rows) {
    grid.setCols(4);
    grid.setRows(rows + 2);
    grid.setColWidth(1, 900);
    grid.setColWidth(3, 30000); // wider than any text: stays
}

} // namespace

TEST(GridFill, LeavesTheTextsAndWidthsOfWritingEachCellInTurnAndTheCurrentCellAlone) {
    constexpr int kRows = 30;
    FlexGrid eachCell, filled;
    setUp(eachCell, kRows);
    setUp(filled, kRows);
    for (int row = 1; row <= kRows; ++row) {
        eachCell.setRow(row);
        for (int col = 0; col < 4; ++col)
            WriteGridCell(&eachCell, col, cellText(row, col));
    }
    filled.setRow(1);
    filled.setCol(0);
    {
        GridFill fill(&filled);
        for (int row = 1; row <= kRows; ++row)
            for (int col = 0; col < 4; ++col)
                fill.write(row, col, cellText(row, col));
        // The widths change once, when the fill ends.
        EXPECT_EQ(filled.ColWidth(1), 900);
    }
    for (int col = 0; col < 4; ++col) {
        EXPECT_EQ(filled.ColWidth(col), eachCell.ColWidth(col)) << col;
        EXPECT_EQ(filled.columnWidth(col), eachCell.columnWidth(col)) << col;
        for (int row = 1; row <= kRows; ++row)
            EXPECT_EQ(filled.TextMatrix(row, col), eachCell.TextMatrix(row, col)) << row << col;
    }
    EXPECT_GT(filled.ColWidth(1), 900);
    EXPECT_EQ(filled.ColWidth(3), 30000);
    EXPECT_EQ(filled.Row(), 1);
    EXPECT_EQ(filled.Col(), 0);
    EXPECT_EQ(filled.currentRow(), 0);
}
