/*
 * Helpers for the list grids: WriteGridCell fills a cell of the grid's current row,
 * FollowKeyboardRow carries keyboard moves into that row, and RowMarker keeps the pointer picture
 * on one row. They work by moving the grid's current cell.
 */
#include "quillon/ListGrid.h"

#include "common/frmMDIMain.h"

#include <cmath>

namespace quillon {

void WriteGridCell(platform::FlexGrid* grid, int col, const QString& text) {
    grid->setCol(col);
    const double needed = grid->TextWidthTwips(text) * 1.1;
    if (needed > grid->ColWidth(col))
        grid->setColWidth(col, int(std::lround(needed)));
    grid->setText(text);
}

void FollowKeyboardRow(platform::FlexGrid* grid) {
    QObject::connect(grid, &QTableWidget::currentCellChanged, grid, [grid](int row) {
        if (row >= 0 && row + 1 != grid->Row())
            grid->setRow(row + 1);
    });
}

void RowMarker::moveTo(int row) {
    grid_->setCol(0);
    if (row_ >= 0 && row_ < grid_->Rows()) {
        grid_->setRow(row_);
        grid_->setCellPicture(QPixmap());
    }
    grid_->setRow(row);
    if (frmMDIMain* main = frmMDIMain::instance())
        grid_->setCellPicture(main->imgPointR());
    row_ = row;
}

// Row 3 removed while row_ is 5 leaves the mark on 4.
void RowMarker::rowRemoved(int removed) {
    if (row_ == removed)
        row_ = -1;
    else if (row_ > removed)
        --row_;
}

} // namespace quillon
