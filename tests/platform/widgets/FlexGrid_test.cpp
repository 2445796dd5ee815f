#include "platform/widgets/FlexGrid.h"

#include "tests/support/WidthTestFonts.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QPixmap>
#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <vector>

using platform::FlexGrid;

TEST(FlexGrid, RowZeroIsTheHeaderAndRowsCountIt) {
    FlexGrid grid;
    grid.setCols(3);
    grid.setRows(4);
    EXPECT_EQ(grid.rowCount(), 3);
    grid.setTextMatrix(0, 1, QStringLiteral("Name"));
    grid.setTextMatrix(2, 1, QStringLiteral("<b>Smith</b>"));
    EXPECT_EQ(grid.horizontalHeaderItem(1)->text(), QStringLiteral("Name"));
    EXPECT_EQ(grid.item(1, 1)->text(), QStringLiteral("<b>Smith</b>"));
    EXPECT_EQ(grid.TextMatrix(2, 1), QStringLiteral("<b>Smith</b>"));
    EXPECT_EQ(grid.TextMatrix(3, 2), QString());
    grid.RemoveItem(1);
    EXPECT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("<b>Smith</b>"));
}

TEST(FlexGrid, CurrentCellSelectsItsRowAndTakesTextAndPicture) {
    FlexGrid grid;
    grid.setCols(3);
    grid.setRows(5);
    grid.setRow(3);
    grid.setCol(2);
    grid.setText(QStringLiteral("x"));
    EXPECT_EQ(grid.TextMatrix(3, 2), QStringLiteral("x"));
    EXPECT_EQ(grid.currentRow(), 2);
    EXPECT_EQ(grid.selectionModel()->selectedRows().size(), 1);
    QPixmap marker(8, 8);
    marker.fill(Qt::black);
    grid.setCol(0);
    grid.setCellPicture(marker);
    EXPECT_TRUE(grid.hasCellPicture(3, 0));
    grid.setCellPicture(QPixmap());
    EXPECT_FALSE(grid.hasCellPicture(3, 0));
}

TEST(FlexGrid, ClicksMoveTheCurrentRowBeforeTheHandlerRuns) {
    FlexGrid grid;
    grid.setCols(2);
    grid.setRows(4);
    QList<int> clicked, doubled;
    QObject::connect(&grid, &FlexGrid::Click, [&] { clicked << grid.Row(); });
    QObject::connect(&grid, &FlexGrid::DblClick, [&] { doubled << grid.Row(); });
    emit grid.cellClicked(1, 1);
    emit grid.cellDoubleClicked(2, 0);
    EXPECT_EQ(clicked, QList<int>({2}));
    EXPECT_EQ(doubled, QList<int>({3}));
}

TEST(FlexGrid, ATextAsWideAsItsColumnIsShownWholeBesideARowPicture) {
    FlexGrid grid;
    grid.setCols(2);
    grid.setRows(3);
    const QString text = QStringLiteral("$10,450.00");
    // The lists' rule: a column gets 1.1 times the width of its text.
    const int textTwips = int(std::lround(grid.TextWidthTwips(text) * 1.1));
    for (int col : {0, 1}) {
        grid.setColWidth(col, textTwips);
        grid.setTextMatrix(1, col, text);
    }
    QPixmap marker(12, 12);
    marker.fill(Qt::black);
    grid.setRow(1);
    grid.setCol(0);
    grid.setCellPicture(marker);
    grid.setCellPicture(QPixmap()); // the room stays when the marker moves on
    EXPECT_EQ(grid.ColWidth(0), textTwips);
    EXPECT_EQ(grid.columnWidth(0), grid.columnWidth(1) + 12 + grid.cellPaddingPixels());
    // The style's own text rectangle of a cell holds the whole text.
    const int textPixels = int(std::ceil(QFontMetricsF(grid.font()).horizontalAdvance(text)));
    EXPECT_GE(grid.columnWidth(1) - grid.cellPaddingPixels(), textPixels);
}

TEST(FlexGrid, SizesAreKeptInTwips) {
    FlexGrid grid;
    grid.setCols(2);
    grid.setRows(3);
    grid.setColWidth(1, 1234);
    EXPECT_EQ(grid.ColWidth(1), 1234);
    // Drawn as wide as the room for text plus the style's padding around a cell's text.
    EXPECT_GT(grid.cellPaddingPixels(), 0);
    EXPECT_EQ(grid.columnWidth(1), 82 + grid.cellPaddingPixels());
    grid.setRowHeight(0, 600);
    EXPECT_EQ(grid.RowHeight(0), 600);
    EXPECT_EQ(grid.horizontalHeader()->height(), 40);
    EXPECT_NEAR(grid.TextWidthTwips(QStringLiteral("abc")),
                QFontMetricsF(grid.font()).horizontalAdvance(QStringLiteral("abc")) * 15, 0.01);
}

namespace {

// Random texts of the characters the bound keeps, heavy in the ones that kerning, ligatures
// and accents change: names, streets, telephone numbers as typed and worse.
std::vector<QString> randomBoundedTexts(int count) {
    const QString pool = QStringLiteral("AVWTLYJPFaeoyrfil1-. ,/()0478ÀÄÅÆÉéöüßçñŁłŒœŠžĞřőſ'\"&@#");
    std::mt19937 random(20261216);
    std::vector<QString> texts;
    for (int i = 0; i < count; ++i) {
        QString text;
        const int length = 1 + int(random() % 24);
        for (int k = 0; k < length; ++k)
            text += pool[int(random() % unsigned(pool.size()))];
        texts.push_back(text);
    }
    return texts;
}

} // namespace

TEST(FlexGrid, AWidthBoundIsNeverBelowTheMeasuredWidthAndExactForOneCharacter) {
    const std::vector<QString> texts = randomBoundedTexts(3000);
    const QString single[] = {QStringLiteral("W"), QStringLiteral("i"), QStringLiteral("Œ"),
                              QStringLiteral(" "), QStringLiteral("ſ")};
    for (const QFont& font : WidthTestFonts()) {
        FlexGrid grid;
        grid.setFont(font);
        for (const QString& text : texts) {
            const double bound = grid.TextWidthBoundTwips(text);
            ASSERT_GE(bound, 0) << qPrintable(text);
            ASSERT_GE(bound, grid.TextWidthTwips(text)) << qPrintable(font.family() + ": " + text);
        }
        for (const QString& text : single)
            EXPECT_EQ(grid.TextWidthBoundTwips(text), grid.TextWidthTwips(text))
                << qPrintable(font.family() + ": " + text);
        EXPECT_EQ(grid.TextWidthBoundTwips(QString()), 0);
    }
}

TEST(FlexGrid, AWidthBoundFollowsTheFontAndLeavesUnknownCharactersToMeasuring) {
    FlexGrid grid;
    const QString text = QStringLiteral("Wally AVAVAV");
    ASSERT_GE(grid.TextWidthBoundTwips(text), grid.TextWidthTwips(text));
    // A larger font: the widths kept for the smaller one no longer hold.
    QFont large = grid.font();
    large.setPointSizeF(large.pointSizeF() * 3);
    grid.setFont(large);
    EXPECT_GE(grid.TextWidthBoundTwips(text), grid.TextWidthTwips(text));
    // Characters that another font draws, that join the one before them, that are drawn
    // only at a line's end or that stand for more than their width: measured, not bounded.
    const QString unbounded[] = {QStringLiteral("Smith 中"),      QStringLiteral("gem \U0001F48E"),
                                 QStringLiteral("Jose\u0301"),    QStringLiteral("co\u00ADop"),
                                 QStringLiteral("Smith\tJones"),  QStringLiteral("Ωmega"),
                                 QStringLiteral("two\u2028lines")};
    for (const QString& t : unbounded)
        EXPECT_EQ(grid.TextWidthBoundTwips(t), -1) << qPrintable(t);
    // A font that spaces its letters or words or changes their case is measured.
    QFont spaced = grid.font();
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    grid.setFont(spaced);
    EXPECT_EQ(grid.TextWidthBoundTwips(text), -1);
    QFont capitals = large;
    capitals.setCapitalization(QFont::AllUppercase);
    grid.setFont(capitals);
    EXPECT_EQ(grid.TextWidthBoundTwips(QStringLiteral("straße")), -1);
}
