#pragma once
// The last screen of the watch hub's Attributes step: the mechanism (with the number of jewels
// of a mechanical movement), the features, where diamonds and colored stones are set, and a
// free description. Next ("&Next >>") checks the entries, stores them into CurrentWatch when
// anything differs (StepModified) and closes with OK, which closes the two screens of the
// step below it as well, so that the hub hears of one step. Cancel asks label "17" only when
// something differs and shows the dial and band screen again.
#include "common/UnknownRows.h"
#include "platform/widgets/Form.h"

#include <array>
#include <cstdint>

class OptionGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace quillon {

class frmWatchFeatures : public platform::Form {
    Q_OBJECT
public:
    static constexpr int kMechanismCount = 8;
    static constexpr int16_t kMechanical = 2;
    static constexpr int16_t kMechanismOther = 7;
    static constexpr int kJewelsMin = 0;
    static constexpr int kJewelsMax = 31;
    static constexpr int kJewelsUnset = 17;
    static constexpr int kFeatureCount = 18;
    static constexpr int16_t kFeatureOther = 12;
    static constexpr int kLocationCount = 5;
    static constexpr int16_t kLocationOther = 4;

    frmWatchFeatures();

    // ---- Handlers ----
    void btnMechanism_Click(int16_t index);
    void btnMechanism_DblClick(int16_t index);
    void HScrollJewels_Change();
    void chkFeature_Click(int16_t index);
    void chkDiamond_Click(int16_t index);
    void chkGemstone_Click(int16_t index);
    void cmdInstrument_Click();
    void cmdOk_Click();
    void cmdCancel_Click();

    // ---- Operations ----
    bool IsFeaturesChanged() const;
    bool ValidateFeatures();
    void StoreFeatures();
    bool JewelsShown() const;

    // ---- Controls ----
    QGroupBox* fraMechanism;
    std::array<QRadioButton*, kMechanismCount> btnMechanism{};
    QLineEdit* txtMechanism;
    QWidget* fraJewels;
    QLabel* lblJewelsCaption;
    QLabel* lblJewels;
    QScrollBar* HScrollJewels;
    QGroupBox* fraFeatures;
    std::array<QCheckBox*, kFeatureCount> chkFeature{};
    QLineEdit* txtFeature;
    QWidget* fraLocations;
    QGroupBox* fraDiamond;
    std::array<QCheckBox*, kLocationCount> chkDiamond{};
    QLineEdit* txtDiamond;
    QGroupBox* fraGemstomes;
    std::array<QCheckBox*, kLocationCount> chkGemstone{};
    QLineEdit* txtGemstone;
    QLabel* lblStonesNote;
    QGroupBox* fraDesc;
    QPlainTextEdit* txtDesc;
    QPushButton* cmdInstrument;
    QPushButton* cmdCancel;
    QPushButton* cmdOk;

    OptionGroup* mechanismGroup;

    // The stored rows that the screen's choices don't know, shown under its controls.
    UnknownRowsStrip unknownRows{this};

protected:
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace quillon
