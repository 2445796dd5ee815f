#pragma once
// The inclusion and blemish chart of a single stone, the last link of the attributes chain:
// the appraiser picks a symbol (16 inclusions, 8 blemishes) and clicks the top or bottom view
// of the stone's outline to place its code there; a click on a placed code removes it. Chart
// positions are twips: each chart is 3600 x 3600 twips, and a mark's offset from its chart's
// top-left corner is what the stone keeps. OK ("&Next >>") checks the "other..." texts and the
// limit of 20 marks per kind, and when anything differs rewrites both lists of CurrentGem,
// ordered by symbol code and, within a code, by placing order. Cancel asks label "17" only
// when something differs.
#include "common/UnknownRows.h"
#include "platform/widgets/Form.h"

#include <QLabel>
#include <array>
#include <cstdint>
#include <vector>

class OptionGroup;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
struct Incl_Blem_Rec;

namespace quillon {

// One view of the stone: shows its outline picture stretched to the chart, and turns a press
// and the click that follows into a placed mark.
class InclusionChart : public QLabel {
    Q_OBJECT
public:
    InclusionChart(QWidget* parent, int16_t side);
    int16_t side() const { return side_; }

signals:
    void MouseDown(int16_t side, int xTwips, int yTwips);
    void Click(int16_t side);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int16_t side_;
    bool pressed_ = false;
};

// A placed mark: its code text in the mark font, in the colour of its kind.
class ChartMarkLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void Click();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class frmInclusions : public platform::Form {
    Q_OBJECT
public:
    static constexpr int kChartTwips = 3600;
    static constexpr int kSymbolCount = 24;
    static constexpr int16_t kFirstBlemish = 16;
    static constexpr int16_t kInclusionOther = 15;
    static constexpr int16_t kBlemishOther = 23;
    static constexpr int kMaxMarks = 20;

    struct Mark {
        ChartMarkLabel* label;
        int16_t code;
        int16_t side;
        int top;  // twips from the top of its chart
        int left; // twips from the left of its chart
    };

    frmInclusions();

    void imgChart_MouseDown(int16_t side, int xTwips, int yTwips);
    void imgChart_Click(int16_t side);
    void lblIncl_Blem_Click(int mark);
    void cmdOk_Click();
    void cmdCancel_Click();

    int16_t SelectedSymbol() const;
    int16_t PrintChoice() const;
    int MarkCount() const { return int(marks_.size()); }
    const Mark& mark(int index) const { return marks_[size_t(index)]; }
    // The size of the template mark, in whole twips.
    int templateWidthTwips() const;
    int templateHeightTwips() const;

    QGroupBox* fraIncl;
    QGroupBox* fraBlem;
    QGroupBox* fraPrint;
    std::array<QRadioButton*, kSymbolCount> btnSymbol{}; // btnIncl 0..15, btnBlem 16..23
    std::array<QRadioButton*, 2> btnPrint{};
    std::array<InclusionChart*, 2> imgChart{};
    QLabel* lblIncl_Blem; // the hidden template mark
    QLineEdit* txtIncl;
    QLineEdit* txtBlem;
    OptionGroup* symbolGroup;
    OptionGroup* printGroup;
    QPushButton* cmdCancel;
    QPushButton* cmdOk;

    // The stored rows that the screen's choices don't know, shown under its controls.
    UnknownRowsStrip unknownRows{this};

protected:
    void Form_Load() override;

private:
    void btnSymbol_Click(int16_t index);
    void btnSymbol_DblClick(int16_t index);
    void PlaceChartMark(const Incl_Blem_Rec& entry);
    void ReadChartMark(const Mark& mark) const;
    bool IsInclusionChartChanged() const;
    bool ValidateInclusionChart();
    void StoreInclusionChart();
    QString otherDescription(int16_t code) const;

    std::vector<Mark> marks_;
    int lastX_ = 0;
    int lastY_ = 0;
};

} // namespace quillon
