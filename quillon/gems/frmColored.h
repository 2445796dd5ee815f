#pragma once
// The attributes step of a colored stone: nature, primary and secondary colour, colour
// intensity, tone, transparency and symmetry as option groups, the clarity on the inclusion
// scale "FI" to "EI", and a free description. The primary colours are chosen by their option
// or their swatch. Next ("&Next >>") asks about a missing nature, colour or clarity, checks the
// "other..." texts and the description of a custom species, stores into CurrentGem (and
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

class ColorSwatch;
class GradeScale;

class frmColored : public platform::Form {
    Q_OBJECT
public:
    static constexpr int kNatureCount = 5;
    static constexpr int16_t kNatureOther = 4;
    static constexpr int kSymmetryCount = 6;
    static constexpr int16_t kSymmetryOther = 5;
    static constexpr int kColorCount = 13;
    static constexpr int16_t kColorOther = 12;
    static constexpr int kColor2Count = 14;
    static constexpr int16_t kColor2Other = 13;
    static constexpr int kIntensityCount = 6;
    static constexpr int16_t kIntensityOther = 5;
    static constexpr int kToneCount = 6;
    static constexpr int16_t kToneOther = 5;
    static constexpr int kTransparencyCount = 7;
    static constexpr int16_t kTransparencyOther = 6;

    frmColored();

    void lblClarity_Click(int16_t cell);
    void cmdInstrument_Click();
    void cmdOk_Click();
    void cmdCancel_Click();

    int16_t ClarityCell() const;

    QLabel* Label0;
    QLabel* picStone;
    QLabel* lblStone;
    QLabel* picShape;
    QLabel* lblShape;
    QGroupBox* fraNature;
    QGroupBox* fraSymmetry;
    QGroupBox* fraColor;
    QGroupBox* fraIntensity;
    QGroupBox* fraTransparency;
    QGroupBox* fraTone;
    QGroupBox* fraDesc;
    GradeScale* fraClarity;
    QLabel* lblPrimary;
    QLabel* lblSecondary;
    std::array<QRadioButton*, kNatureCount> btnNature{};
    std::array<QRadioButton*, kSymmetryCount> btnSymmetry{};
    std::array<QRadioButton*, kColorCount> btnColor{};
    std::array<QRadioButton*, kColor2Count> btnColor2{};
    std::array<ColorSwatch*, kColorCount> lblColor{};
    ColorSwatch* lblColor2; // the secondary "other..." (index 13)
    std::array<QRadioButton*, kIntensityCount> btnIntensity{};
    std::array<QRadioButton*, kToneCount> btnTone{};
    std::array<QRadioButton*, kTransparencyCount> btnTransparency{};
    QLineEdit* txtNature;
    QLineEdit* txtSymmetry;
    QLineEdit* txtColor;
    QLineEdit* txtColor2;
    QLineEdit* txtIntensity;
    QLineEdit* txtTone;
    QLineEdit* txtTransparency;
    QPlainTextEdit* txtDesc;
    OptionGroup* natureGroup;
    OptionGroup* symmetryGroup;
    OptionGroup* colorGroup;
    OptionGroup* color2Group;
    OptionGroup* intensityGroup;
    OptionGroup* toneGroup;
    OptionGroup* transparencyGroup;
    QPushButton* cmdInstrument;
    QPushButton* cmdCancel;
    QPushButton* cmdOk;

protected:
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool changed() const;
    bool valid();
    void store();
    QString colorText(const OptionGroup* group, int16_t other, const QLineEdit* box) const;
};

} // namespace quillon
