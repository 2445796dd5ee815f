#pragma once
// The first step of the pearl hub: the nature of the pearls, their number and size and, for
// strung pearls ("Strand"), the maximum size, the composition, the style (one, two or three
// strands) and the strand lengths with their unit. OK ("&Next >>") checks the entries and,
// when anything differs from CurrentPearl, stores them (a pearl that is not strung keeps no
// strand details) and closes with OK. Cancel asks label "17" only when something differs.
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

class frmPearlSize : public platform::Form {
    Q_OBJECT
public:
    static constexpr int kNatureCount = 8;
    static constexpr int16_t kNatureOther = 6;
    static constexpr int16_t kCompositionOther = 5;
    static constexpr int kStyleCount = 4;
    static constexpr int16_t kStyleOther = 3;
    static constexpr int kLengthCount = 3;
    // The screen labels of the size box: strung and loose pearls.
    static constexpr int kStrungSizeLabel = 10;
    static constexpr int kLooseSizeLabel = 12;

    frmPearlSize();

    // ---- Handlers ----
    void chkStrand_Click();
    void btnStyle_Click(int16_t index);
    void btnStyle_DblClick(int16_t index);
    void cmdOk_Click();
    void cmdCancel_Click();

    // ---- Operations ----
    bool IsPearlSizeChanged() const;
    bool ValidatePearlSize();
    void StorePearlSize();

    // ---- Controls ----
    QLineEdit* txtQuantity;
    QCheckBox* chkStrand;
    QLabel* lblSize;
    QLineEdit* txtSize;
    QWidget* fraSpace;
    QLineEdit* txtMaxSize;
    QGroupBox* fraStyle;
    std::array<QRadioButton*, kStyleCount> btnStyle{};
    QLineEdit* txtStyle;
    QWidget* fraLengthUnits;
    std::array<QRadioButton*, 2> btnLengthUnits{};
    std::array<QLineEdit*, kLengthCount> txtLength{};
    std::array<QLabel*, kLengthCount> lblLength{};
    QGroupBox* fraNature;
    std::array<QRadioButton*, kNatureCount> btnNature{};
    QLineEdit* txtNature;
    QGroupBox* fraComposition;
    // Indices 0, 1 and 5 ("other..."); 2 to 4 do not exist.
    std::array<QRadioButton*, 6> btnComposition{};
    QLineEdit* txtComposition;
    QPushButton* cmdCancel;
    QPushButton* cmdOk;

    OptionGroup* natureGroup;
    OptionGroup* compositionGroup;
    OptionGroup* styleGroup;
    OptionGroup* lengthUnitsGroup;

protected:
    void Form_Load() override;
};

} // namespace quillon
