#pragma once
// The second screen of the watch hub's Attributes step: the dial colour (chosen on its option
// or its swatch), the numbering systems on the dial, the kinds of band and, for a strap, its
// colour and whether it closes with a deployment buckle. Next ("&Next >>") checks the entries,
// stores them into CurrentWatch when anything differs (StepModified) and opens the features
// screen with return code -1. Cancel asks label "17" only when something differs and shows
// the attributes screen again.
#include "platform/widgets/Form.h"

#include <array>
#include <cstdint>

class OptionGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quillon {

class ColorSwatch;

class frmWatchColors : public platform::Form {
    Q_OBJECT
public:
    static constexpr int kDialColorCount = 15;
    static constexpr int16_t kDialColorOther = 14;
    static constexpr int16_t kDialBlack = 5;
    static constexpr int kStrapColorCount = 13;
    static constexpr int16_t kStrapColorOther = 12;
    static constexpr int kNumericSystemCount = 5;
    static constexpr int16_t kNumericSystemOther = 4;
    static constexpr int kBandCount = 3;
    static constexpr int16_t kBandStrap = 0;
    static constexpr int16_t kBandBracelet = 1;
    static constexpr int16_t kBandOther = 2;

    frmWatchColors();

    // ---- Handlers ----
    void chkNumericSystem_Click(int16_t index);
    void chkBand_Click(int16_t index);
    void cmdOk_Click();
    void cmdCancel_Click();

    // ---- Operations ----
    void LoadDialAndBand();
    bool IsDialAndBandChanged() const;
    bool ValidateDialAndBand();
    void StoreDialAndBand();
    // The strap colours and the buckle are shown ("Strap" is ticked).
    bool StrapShown() const;

    // ---- Controls ----
    QGroupBox* fraDialColor;
    std::array<QRadioButton*, kDialColorCount> btnDialColor{};
    std::array<ColorSwatch*, kDialColorCount> lblDialColor{};
    QLineEdit* txtDialColor;
    QGroupBox* fraStrapColor;
    std::array<QRadioButton*, kStrapColorCount> btnStrapColor{};
    std::array<ColorSwatch*, kStrapColorCount> lblStrapColor{};
    QLineEdit* txtStrapColor;
    QGroupBox* fraNumericSystem;
    std::array<QCheckBox*, kNumericSystemCount> chkNumericSystem{};
    QLineEdit* txtNumericSystem;
    QGroupBox* fraBand;
    std::array<QCheckBox*, kBandCount> chkBand{};
    QLineEdit* txtBand;
    QWidget* fraBuckle;
    QCheckBox* chkBuckle;
    QLabel* lblBracelet;
    QPushButton* cmdCancel;
    QPushButton* cmdOk;

    OptionGroup* dialColorGroup;
    OptionGroup* strapColorGroup;

protected:
    void Form_Load() override;
};

} // namespace quillon
