#pragma once
// The attributes step of a diamond: clarity and colour on the scales of the current grading
// system, culet, fluorescence, polish and symmetry as option groups, and a free description.
// Next ("&Next >>") checks the grades and the "other..." texts, stores into CurrentGem (and
// stamps the item's grading system) when anything differs, then goes on to the treatments
// screen with return code -1. Cancel asks label "17" only when something differs.
// "&Instruments used..." opens the item's instrument list with return code 0.
#include "platform/widgets/Form.h"

#include <array>
#include <cstdint>

class OptionGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace quillon {

class GradeScale;

class frmDiamond : public platform::Form {
    Q_OBJECT
public:
    static constexpr int kCuletCount = 9;
    static constexpr int16_t kCuletOther = 8;
    static constexpr int kFluorescenceCount = 6;
    static constexpr int kFinishCount = 6; // polish and symmetry
    static constexpr int16_t kFinishOther = 5;

    frmDiamond();

    void lblClarity_Click(int16_t cell);
    void lblColor_Click(int16_t cell);
    void cmdInstrument_Click();
    void cmdOk_Click();
    void cmdCancel_Click();

    // The screen's state.
    int16_t ClarityCell() const;
    int16_t ColorCell() const;
    int16_t LastColorCell() const;
    int16_t CuletIndex() const;
    int16_t FluorescenceIndex() const;
    int16_t PolishIndex() const;
    int16_t SymmetryIndex() const;

    QLabel* Label0;
    QLabel* picStone;
    QLabel* lblStone;
    QLabel* picShape;
    QLabel* lblShape;
    GradeScale* fraClarity;
    GradeScale* fraColor;
    QGroupBox* raCulet;
    QGroupBox* fraFluorescence;
    QGroupBox* fraPolish;
    QGroupBox* fraSymmetry;
    QGroupBox* fraDesc;
    std::array<QRadioButton*, kCuletCount> btnCulet{};
    std::array<QRadioButton*, kFluorescenceCount> btnFluorescence{};
    std::array<QRadioButton*, kFinishCount> btnPolish{};
    std::array<QRadioButton*, kFinishCount> btnSymmetry{};
    QLineEdit* txtCulet;
    QLineEdit* txtFluorescence;
    QLineEdit* txtPolish;
    QLineEdit* txtSymmetry;
    QPlainTextEdit* txtDesc;
    OptionGroup* culetGroup;
    OptionGroup* fluorescenceGroup;
    OptionGroup* polishGroup;
    OptionGroup* symmetryGroup;
    QPushButton* cmdInstrument;
    QPushButton* cmdCancel;
    QPushButton* cmdOk;

protected:
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool IsDiamondScreenChanged() const;
    bool ValidateDiamondScreen();
    void StoreDiamondScreen();
};

} // namespace quillon
