#include "common/ListGrid.h"

#include "tests/support/WidthTestFonts.h"

#include <QApplication>
#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <vector>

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

namespace {

// Columns of texts whose widths letter by letter and together differ, each in the order that
// would hide a wrong width: kerning that draws pairs together or (in DejaVu Sans) spreads them
// apart after a text of the same letters' widths, ligatures, wide letters, accents written as
// one character and as a letter with a joining accent, digits of equal widths, soft hyphens,
// tabs, and characters that the font lacks.
const std::vector<std::vector<QString>> kColumns = {
    {QStringLiteral("AL"), QStringLiteral("LA")},
    {QStringLiteral("ALAL"), QStringLiteral("LALA"), QStringLiteral("-JAL")},
    {QStringLiteral("AVAVAV"), QStringLiteral("AAAAAA"), QStringLiteral("To Ta Wa LT Yo")},
    {QStringLiteral("0000"), QStringLiteral("1111"), QStringLiteral("8888"),
     QStringLiteral("(555) 1234567")},
    {QStringLiteral("office"), QStringLiteral("ffi fl"), QStringLiteral("offi")},
    {QStringLiteral("WWWW"), QStringLiteral("MMMM"), QStringLiteral("@@@@"), QStringLiteral("ÆÆÆ"),
     QStringLiteral("ŒŒŒ")},
    {QStringLiteral("Zoë Müller"), QStringLiteral("François Œuvre"),
     QStringLiteral("Łukasz Dvořák")},
    {QStringLiteral("José"), QStringLiteral("Jose\u0301"), QStringLiteral("Jos\u00E9e")},
    {QStringLiteral("co\u00ADop\u00ADer\u00ADate"), QStringLiteral("cooperat"),
     QStringLiteral("Smith\tJones")},
    {QStringLiteral("Smith 00"), QStringLiteral("Smith 中"), QStringLiteral("gem \U0001F48E")},
    {QString(), QStringLiteral(" "), QStringLiteral("i")},
};

// Fills column pairs (each case forwards, then backwards) row by row: one grid cell by cell,
// measuring every text, the other through a GridFill; returns the rows written.
int fillBoth(FlexGrid& eachCell, FlexGrid& filled, const std::vector<std::vector<QString>>& cases) {
    int rows = 0;
    for (const auto& texts : cases)
        rows = std::max(rows, int(texts.size()));
    for (FlexGrid* grid : {&eachCell, &filled})
        if (grid->Cols() != int(cases.size()) * 2) {
            // Columns narrower than every text, so that every text counts.
            grid->setCols(int(cases.size()) * 2);
            grid->setRows(rows + 1);
            for (int col = 0; col < grid->Cols(); ++col)
                grid->setColWidth(col, 1);
        }
    GridFill fill(&filled);
    for (int row = 1; row <= rows; ++row) {
        eachCell.setRow(row);
        for (size_t c = 0; c < cases.size(); ++c) {
            const auto& texts = cases[c];
            if (row > int(texts.size()))
                continue;
            const QString& forwards = texts[size_t(row - 1)];
            const QString& backwards = texts[texts.size() - size_t(row)];
            WriteGridCell(&eachCell, int(c) * 2, forwards);
            WriteGridCell(&eachCell, int(c) * 2 + 1, backwards);
            fill.write(row, int(c) * 2, forwards);
            fill.write(row, int(c) * 2 + 1, backwards);
        }
    }
    return rows;
}

void expectSameWidths(const FlexGrid& eachCell, const FlexGrid& filled, const QString& what) {
    for (int col = 0; col < eachCell.Cols(); ++col)
        EXPECT_EQ(filled.ColWidth(col), eachCell.ColWidth(col)) << qPrintable(what) << " " << col;
}

} // namespace

TEST(GridFill, WidensEveryColumnAsMeasuringEveryTextDoes) {
    for (const QFont& font : WidthTestFonts()) {
        const QString name = font.family();
        FlexGrid eachCell, filled;
        eachCell.setFont(font);
        filled.setFont(font);
        fillBoth(eachCell, filled, kColumns);
        expectSameWidths(eachCell, filled, name);
        // The columns keep their widths to the next fill: a text as wide as a column or a
        // little wider, and the columns then a little narrower than the widest text.
        std::vector<std::vector<QString>> again = kColumns;
        for (auto& texts : again)
            std::reverse(texts.begin(), texts.end());
        fillBoth(eachCell, filled, again);
        expectSameWidths(eachCell, filled, name + " again");
        for (int col = 0; col < eachCell.Cols(); ++col) {
            const int narrower = std::max(eachCell.ColWidth(col) - 20, 1);
            eachCell.setColWidth(col, narrower);
            filled.setColWidth(col, narrower);
        }
        fillBoth(eachCell, filled, again);
        expectSameWidths(eachCell, filled, name + " narrowed");
    }
}

TEST(GridFill, WidensColumnsOfManyTextsAsMeasuringEveryTextDoes) {
    // Names and streets of random letters, 400 rows in six columns, in each font.
    const QString pool = QStringLiteral("AVWTLYJaeoyrfil1-. ,/()0478ÀÄÆéöüßçŁœŠřő");
    std::mt19937 random(67);
    std::vector<std::vector<QString>> columns(3);
    for (auto& texts : columns)
        for (int row = 0; row < 400; ++row) {
            QString text;
            const int length = 1 + int(random() % 20);
            for (int k = 0; k < length; ++k)
                text += pool[int(random() % unsigned(pool.size()))];
            texts.push_back(text);
        }
    for (const QFont& font : WidthTestFonts()) {
        FlexGrid eachCell, filled;
        eachCell.setFont(font);
        filled.setFont(font);
        fillBoth(eachCell, filled, columns);
        expectSameWidths(eachCell, filled, font.family());
    }
}
