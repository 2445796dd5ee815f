#pragma once
// The treatments and phenomena of a stone, the link of the attributes chain after the grading
// screen: eleven treatment boxes, the bow-tie effect (a diamond of a fancy shape and every
// colored stone), the phenomena (colored stones) and a colour offered while the grading step
// allows it (numColor_Enhancible). OK ("&Next >>") checks the "other..." texts and "None",
// stores into CurrentGem when anything differs (StepModified), then goes on to the inclusion
// chart with return code -1 when the stone can be plotted, else ends the chain with OK.
// Cancel asks label "17" only when something differs.
#include "common/UnknownRows.h"
#include "platform/widgets/Form.h"

#include <array>
#include <cstdint>

class OptionGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quillon {

class ColorSwatch;

class frmEnhance : public platform::Form {
    Q_OBJECT
public:
    static constexpr int kTreatmentCount = 11;
    static constexpr int16_t kTreatmentOther = 8;
    static constexpr int16_t kTreatmentNone = 9;
    static constexpr int kBowTieCount = 6;
    static constexpr int16_t kBowTieOther = 5;
    static constexpr int kPhenomenaCount = 8;
    static constexpr int16_t kPhenomenaOther = 6;
    static constexpr int kColorCount = 13;
    static constexpr int16_t kColorOther = 12;

    frmEnhance();

    void chkEnhancement_Click(int16_t index);
    void cmdOk_Click();
    void cmdCancel_Click();

    QGroupBox* fraBowTie;
    QGroupBox* fraPhenomena;
    QGroupBox* fraEnhancement;
    QGroupBox* fraColor;
    std::array<QRadioButton*, kBowTieCount> btnBowTie{};
    std::array<QRadioButton*, kPhenomenaCount> btnPhenomena{};
    std::array<QRadioButton*, kColorCount> btnColor{};
    std::array<ColorSwatch*, kColorCount> lblColor{};
    std::array<QCheckBox*, kTreatmentCount> chkEnhancement{};
    QLineEdit* txtBowTie;
    QLineEdit* txtPhenomena;
    QLineEdit* txtColor;
    QLineEdit* txtEnhancement;
    OptionGroup* bowTieGroup;
    OptionGroup* phenomenaGroup;
    OptionGroup* colorGroup;
    QPushButton* cmdCancel;
    QPushButton* cmdOk;

    // The stored rows that the screen's choices don't know, shown under its controls.
    UnknownRowsStrip unknownRows{this};

protected:
    void Form_Load() override;

private:
    bool changed() const;
    bool valid();
    void store();
};

} // namespace quillon
