#pragma once
// A grading scale on a screen: a captioned frame holding one row of clickable cells, with the
// group bands and their dividers under it where the scale has them, and the lines that frame
// the row. The scale's numbers come from GradingScales; the frame shows them and keeps the
// choice, drawing a chosen cell (and the neighbours of an in-between cell) with its fill and
// text colours exchanged.
// The scale is a field of its screen: it takes the focus by Tab or click and shows it with a mark
// around the chosen cell (the first cell while none is chosen); the arrow keys move the choice one
// cell, Page Up and Page Down one grade band of kPageCells cells, Home and End to the ends.
#include "quillon/gems/GradingScales.h"

#include <QGroupBox>
#include <QLabel>
#include <cstdint>
#include <vector>

namespace quillon {

class GradeScale : public QGroupBox {
    Q_OBJECT
public:
    // `cellName` names the cells ("lblClarity" gives lblClarity_0, lblClarity_1, ...) and
    // `bandName` the band labels. Cell 0 takes `cellFont`; colour cells wrap words.
    GradeScale(QWidget* parent, const QString& caption, const char* name, const char* cellName,
               const char* bandName, const QFont& cellFont, const QFont& bandFont, bool wrap);

    // The cells Page Up and Page Down move the choice by: two grades.
    static constexpr int16_t kPageCells = 4;

    // Builds the cells of the scale, replacing any row built before.
    void build(const grading::ScaleLayout& layout);
    const grading::ScaleLayout& layout() const { return layout_; }
    const grading::ScaleChoice& choice() const { return choice_; }
    int16_t chosen() const { return choice_.chosen(); }
    int16_t last() const { return choice_.last(); }

    // The user's click on a cell (public so that tests can run it).
    void cellClicked(int16_t cell);
    // The stored grade, offered as GradingScales says.
    void restore(int16_t stored, int16_t itemSystem, int16_t currentSystem);

    QLabel* cell(int16_t i) const { return cells_[size_t(i)]; }
    int cellCount() const { return int(cells_.size()); }
    QLabel* band(int i) const { return bands_[size_t(i)]; }
    int bandCount() const { return int(bands_.size()); }
    // True while the cell shows exchanged colours.
    bool highlighted(int16_t cell) const;

signals:
    void Click(int16_t cell);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showHighlights();
    // The focus mark: a frame around the chosen cell and the grades it spans, drawn over the
    // cell `cell` (which has just painted itself) while the scale has the focus.
    void paintFocusMark(QLabel* cell);

    QString cellName_;
    QString bandName_;
    QFont cellFont_;
    QFont bandFont_;
    bool wrap_;
    grading::ScaleLayout layout_;
    grading::ScaleChoice choice_;
    std::vector<QLabel*> cells_;
    std::vector<QLabel*> bands_;
};

} // namespace quillon
