#pragma once
// The screen kit's list grids. A screen author takes from here what every list screen does
// with its grid: cells that widen their column to fit (`WriteGridCell`), a current row that
// follows the keyboard (`FollowKeyboardRow`), and the row marker in the first cell of the
// chosen row (`RowMarker`, `RowMarkerPicture`).
#include "platform/widgets/FlexGrid.h"

#include <QHash>
#include <QString>
#include <vector>

// Writes `text` into column `col` of the grid's current row; when 1.1 times the text's
// width exceeds the column's width, the column widens to that. Columns only grow.
void WriteGridCell(platform::FlexGrid* grid, int col, const QString& text);

// Writes many cells the way WriteGridCell writes each in turn, with the same texts and the same
// column widths in the end, but without moving the grid's current cell: each column widens
// once, to its widest text, when the fill ends. A text is measured only when it could be wider
// than the widest so far and than its column (FlexGrid::TextWidthBoundTwips), and at most
// once per fill.
class GridFill {
public:
    explicit GridFill(platform::FlexGrid* grid);
    ~GridFill();
    GridFill(const GridFill&) = delete;
    GridFill& operator=(const GridFill&) = delete;
    void write(int row, int col, const QString& text);

private:
    platform::FlexGrid* grid_;
    QHash<QString, double> widths_; // twips, of the texts measured in this fill
    std::vector<double> needed_;    // per column: the widest text's width times 1.1
};

// Makes the grid's current row follow the keyboard as well as clicks, so that Enter acts on
// the row in view.
void FollowKeyboardRow(platform::FlexGrid* grid);

// The row marker's picture: the main window's, or the same small arrow without a main window.
QPixmap RowMarkerPicture();
// Draws the row marker's picture (the main window draws its own with it).
QPixmap DrawRowMarker();

// The row marker of a list: the main window's row-marker picture in column 0 of one row.
class RowMarker {
public:
    explicit RowMarker(platform::FlexGrid* grid) : grid_(grid) {}
    // Clears the marker where it is, makes `row` the grid's current row and marks it.
    void moveTo(int row);
    // Clears the marker where it is and marks `row`, leaving the grid's current cell where it
    // is: for the row that the user has just moved to, so that the view does not move.
    void showOn(int row);
    // Forgets the marked row (after the rows were rebuilt).
    void reset() { row_ = -1; }
    // Takes the picture off the marked row, when that row is still in the grid, and forgets
    // it: before rows are removed or rebuilt, so that no row keeps a marker of an earlier fill.
    void clear();
    // After grid row `removed` was removed: the marked row follows the rows that moved.
    void rowRemoved(int removed);
    int row() const { return row_; }

private:
    platform::FlexGrid* grid_;
    int row_ = -1;
};
