#pragma once
// The page setup screen: the default number of copies, the orientation (with two page
// sketches that choose it when clicked), the unit and size of the four margins and the
// sub-title indent, whether a sub-title starts a new line, and the border drawn around each
// page (with a sample of each). It edits the in-memory Margins; Finish refuses margins and an
// indent that leave less than two inches of text width or height on the printer's paper in
// the chosen orientation (message "Mrg1" with the room left, the focus on the left or top
// margin). Finish of the setup menu writes them.
//
// A stored border, orientation or unit outside its group chooses no option and is kept as it
// is unless the user chooses one.
#include "pagewright/SetupScreen.h"

#include "core/records.h"

#include <array>
#include <cstdint>

class OptionGroup;
class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace pagewright {

// A sketch of a page in an orientation: a grey sheet, tall or wide; a click on it is a click
// on its orientation.
class PageSketch : public QWidget {
    Q_OBJECT
public:
    PageSketch(QWidget* parent, bool landscape);
signals:
    void Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool landscape_;
};

// The sample of a page border style, drawn across the control: 0 none, 1 thin, 2 medium,
// 3 thick, 4 very thick, 5 double, 6 triple, 7 design.
class BorderSample : public QWidget {
    Q_OBJECT
public:
    BorderSample(QWidget* parent, int style);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int style_;
};

class frmPaper : public SetupScreen {
    Q_OBJECT
public:
    frmPaper();

    void lblOrientation_Click(int index);

    int chosenBorder() const { return border_; }
    int chosenOrientation() const { return orientation_; }
    int chosenUnits() const { return units_; }

    QLineEdit* txtNumCopies;
    std::array<QRadioButton*, 2> btnOrientation{};
    std::array<PageSketch*, 2> lblOrientation{};
    std::array<QRadioButton*, 2> btnUnits{};
    QLineEdit* txtTop;
    QLineEdit* txtBottom;
    QLineEdit* txtLeft;
    QLineEdit* txtRight;
    QLineEdit* txtSubTitleIndent;
    QCheckBox* chkSubTitleNewLine;
    std::array<QRadioButton*, 8> btnBorder{};
    std::array<BorderSample*, 8> imgBorder{};
    OptionGroup* orientationGroup;
    OptionGroup* unitsGroup;
    OptionGroup* borderGroup;

protected:
    void Form_Load() override;
    bool ValidateScreen() override;
    bool IsScreenChanged() override;
    void StoreScreen() override;

private:
    // The setup as the controls show it.
    void fillMargins(Margin_Rec& m) const;

    int border_ = 0;
    int orientation_ = 0;
    int units_ = 0;
};

} // namespace pagewright
