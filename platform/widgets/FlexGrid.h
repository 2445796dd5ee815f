#pragma once
// The list grid of the screens, with the habits the lists rely on: row 0 is the header
// (it stays in view while the rows scroll), rows 1 and up are the data rows, a click
// selects a whole row, the current cell (Row, Col) is where Text and CellPicture write,
// and sizes are in twips. Every cell is plain text.
#include <QPixmap>
#include <QTableWidget>
#include <memory>
#include <vector>

namespace platform {

class FlexGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit FlexGrid(QWidget* parent = nullptr);
    ~FlexGrid() override;

    // Rows count the header row: Rows 1 is the header alone.
    int Rows() const { return rowCount() + 1; }
    void setRows(int rows);
    int Cols() const { return columnCount(); }
    void setCols(int cols);

    // The current cell.
    int Row() const { return row_; }
    void setRow(int row);
    int Col() const { return col_; }
    void setCol(int col) { col_ = col; }

    QString Text() const { return TextMatrix(row_, col_); }
    void setText(const QString& text) { setTextMatrix(row_, col_, text); }
    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);

    // The picture of the current cell; a null pixmap clears it.
    void setCellPicture(const QPixmap& picture);
    // The same for any cell, without moving the current cell.
    void setCellPictureAt(int row, int col, const QPixmap& picture);
    bool hasCellPicture(int row, int col) const;

    // A column's width in twips is the room for its text: the column is drawn that wide plus
    // the style's padding around a cell's text and, in a column whose rows hold pictures,
    // the room of the widest picture, so that a text that fits the width is shown whole.
    int ColWidth(int col) const;
    void setColWidth(int col, int twips);
    // The pixels the style takes around a cell's text (both sides and the grid line).
    int cellPaddingPixels() const;
    int RowHeight(int row) const;
    void setRowHeight(int row, int twips);
    Qt::Alignment ColAlignment(int col) const;
    void setColAlignment(int col, Qt::Alignment alignment);

    // The first data row in view; setting it scrolls.
    int TopRow() const;
    void setTopRow(int row);

    // Removes one data row; the rows below move up.
    void RemoveItem(int row);

    // The width of a text in the grid's font, in twips.
    double TextWidthTwips(const QString& text) const;
    // A width in twips that the text cannot exceed in the grid's font, found without shaping
    // the text: the widths of its characters, each measured alone, plus what each pair of
    // neighbours measured together takes beyond their own widths (kerning that spreads them,
    // a ligature wider than its letters). The characters and the pairs are measured once,
    // when first needed, and kept while the font stays the same. -1 when the text holds a
    // character that this does not bound (one outside Latin-1 and Latin Extended-A, missing
    // from the font itself, a control or format character) or when the font spaces its
    // letters or words or changes their case: such a text must be measured.
    double TextWidthBoundTwips(const QString& text) const;

signals:
    // A click or a double click on a data row; Row is already that row.
    void Click();
    void DblClick();
    // The user moved the current row or changed the selected row (a key, a click, a drag of
    // the mouse, typing the beginning of a row's text); Row is already the new current row.
    // Code that sets Row or the rows never raises it.
    void RowColChange();

public:
    // The data row the user sees selected (highlighted), -1 when none is.
    int SelectedRow() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // In a grid of whole rows, Home and End go to the first and the last row (in the current
    // column), as in every list.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    // Runs one event of the user's through the table; when it moved the current row or the
    // selection, Row follows and RowColChange is raised once.
    template <typename Handler> void userEvent(Handler handler);

    // The item of a cell; `create` makes a missing one, with `text`.
    QTableWidgetItem* cell(int row, int col, bool create, const QString& text = QString());
    QTableWidgetItem* cellConst(int row, int col) const;
    void applyAlignment(int col);
    void applyWidth(int col);

    int row_ = 0;
    int col_ = 0;
    std::vector<int> colWidths_;
    std::vector<Qt::Alignment> colAlign_;
    std::vector<int> pictureRoom_; // pixels, per column: the widest picture of its rows
    int headerHeight_ = 0;
    bool afterDoubleClick_ = false;
    // The measured characters and pairs of TextWidthBoundTwips, for one font.
    struct WidthBounds;
    mutable std::unique_ptr<WidthBounds> bounds_;
};

} // namespace platform
