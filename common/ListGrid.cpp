/*
 * Fills list grids, widens their columns to fit and keeps a marker picture in column 0 of one row.
 * Texts go in singly through the grid's current cell, or in bulk through a GridFill, which applies
 * the column widths only when it is destroyed.
 */
#include "common/ListGrid.h"

#include "common/frmMDIMain.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

QPixmap DrawRowMarker() {
    QPixmap pm(12, 12);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::black);
    p.setPen(Qt::NoPen);
    const QPointF tri[3] = {{2, 1}, {10, 6}, {2, 11}};
    p.drawPolygon(tri, 3);
    return pm;
}

QPixmap RowMarkerPicture() {
    if (frmMDIMain* main = frmMDIMain::instance(); main && !main->imgPointR().isNull())
        return main->imgPointR();
    return DrawRowMarker();
}

void WriteGridCell(platform::FlexGrid* grid, int col, const QString& text) {
    grid->setCol(col);
    // A text 1000 twips wide needs 1100: a column of 900 grows to that, one of 1200 stays.
    const double needed = grid->TextWidthTwips(text) * 1.1;
    if (needed > grid->ColWidth(col))
        grid->setColWidth(col, int(std::lround(needed)));
    grid->setText(text);
}

GridFill::GridFill(platform::FlexGrid* grid)
    : grid_(grid), needed_(size_t(std::max(grid->Cols(), 0)), 0.0) {}

// The grid must outlive the fill, because the widths gathered by write() are applied here.
GridFill::~GridFill() {
    for (size_t col = 0; col < needed_.size(); ++col)
        if (needed_[col] > grid_->ColWidth(int(col)))
            grid_->setColWidth(int(col), int(std::lround(needed_[col])));
}

void GridFill::write(int row, int col, const QString& text) {
    if (col >= 0 && size_t(col) < needed_.size()) {
        double& needed = needed_[size_t(col)];
        // Only the widest text of a column counts, and only when it is wider than the column:
        // a text that surely is no wider than the widest so far or than the column needs no
        // measuring.
        const double room = std::max(needed, double(grid_->ColWidth(col)));
        const double bound = grid_->TextWidthBoundTwips(text);
        // A negative bound forces a measurement. With room for 1100, a bound of 900 gives 990 and
        // the text is skipped.
        if (bound < 0 || bound * 1.1 > room) {
            auto width = widths_.constFind(text);
            if (width == widths_.cend())
                width = widths_.insert(text, grid_->TextWidthTwips(text));
            needed = std::max(needed, *width * 1.1);
        }
    }
    grid_->setTextMatrix(row, col, text);
}

void FollowKeyboardRow(platform::FlexGrid* grid) {
    // Qt's row 0 is grid row 1, hence the + 1. A row of -1, meaning no current cell, is ignored.
    QObject::connect(grid, &QTableWidget::currentCellChanged, grid, [grid](int row) {
        if (row >= 0 && row + 1 != grid->Row())
            grid->setRow(row + 1);
    });
}

void RowMarker::moveTo(int row) {
    grid_->setCol(0);
    grid_->setRow(row);
    showOn(row);
}

// The old row may have been removed since it was marked, so its number is checked before its
// picture is cleared.
void RowMarker::showOn(int row) {
    if (row_ >= 0 && row_ < grid_->Rows() && row_ != row)
        grid_->setCellPictureAt(row_, 0, QPixmap());
    grid_->setCellPictureAt(row, 0, RowMarkerPicture());
    row_ = row;
}

void RowMarker::clear() {
    if (row_ >= 1 && row_ < grid_->Rows())
        grid_->setCellPictureAt(row_, 0, QPixmap());
    row_ = -1;
}

// With the marker on row 5, removing row 3 makes it 4, and removing row 7 leaves it at 5.
void RowMarker::rowRemoved(int removed) {
    if (row_ == removed)
        row_ = -1;
    else if (row_ > removed)
        --row_;
}
