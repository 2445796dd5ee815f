#pragma once
// The first step of the metal hub: which precious metals one metal component is made of (at
// most three of nine, with a typed name for "other..."), whether it was tested or found
// stamped, the colour and karat purity of gold (shown while "Gold" or "Gold Filled" is
// ticked), its condition, finish and manufacturing method, and a free description.
// OK ("&Next >>") checks the entries, stores them into CurrentMetal when anything differs
// (StepModified) and closes with OK; Cancel asks label "17" only when something differs.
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

class frmMetal : public platform::Form {
    Q_OBJECT
public:
    static constexpr int kMetalCount = 9;
    static constexpr int16_t kGold = 0;
    static constexpr int16_t kGoldFilled = 5;
    static constexpr int16_t kMetalOther = 8;
    static constexpr int kColorCount = 6;
    static constexpr int16_t kColorOther = 5;
    static constexpr int kConditionCount = 5;
    static constexpr int16_t kConditionOther = 4;
    static constexpr int kFinishCount = 9;
    static constexpr int16_t kFinishOther = 8;
    static constexpr int kMethodCount = 4;
    static constexpr int16_t kMethodOther = 3;
    static constexpr int kPurityMin = 9;
    static constexpr int kPurityMax = 24;
    static constexpr int kPurityUnset = 14;

    frmMetal();

    // ---- Handlers ----
    void chkMetal_Click(int16_t index);
    void HScrollPurity_Change();
    void cmdInstrument_Click();
    void cmdOk_Click();
    void cmdCancel_Click();

    // ---- Operations ----
    bool IsMetalChanged() const;
    bool ValidateMetal();
    void StoreMetal();
    bool GoldShown() const;

    // ---- Controls ----
    QGroupBox* fraMetal;
    QWidget* fraTestedStamped;
    std::array<QRadioButton*, 2> btnTestedStamped{};
    std::array<QCheckBox*, kMetalCount> chkMetal{};
    QLineEdit* txtMetal;
    QGroupBox* fraFinish;
    std::array<QRadioButton*, kFinishCount> btnFinish{};
    QLineEdit* txtFinish;
    QGroupBox* fraCondition;
    std::array<QRadioButton*, kConditionCount> btnCondition{};
    QLineEdit* txtCondition;
    QGroupBox* fraMethod;
    std::array<QRadioButton*, kMethodCount> btnMethod{};
    QLineEdit* txtMethod;
    QGroupBox* fraGold;
    QGroupBox* fraColor;
    std::array<QRadioButton*, kColorCount> btnColor{};
    QLineEdit* txtColor;
    QGroupBox* fraPurity;
    QLabel* lblPurity;
    QScrollBar* HScrollPurity;
    QGroupBox* fraDesc;
    QPlainTextEdit* txtDesc;
    QPushButton* cmdInstrument;
    QPushButton* cmdCancel;
    QPushButton* cmdOk;

    OptionGroup* testedStampedGroup;
    OptionGroup* colorGroup;
    OptionGroup* conditionGroup;
    OptionGroup* finishGroup;
    OptionGroup* methodGroup;

    // The stored rows that the screen's choices don't know, shown under its controls.
    UnknownRowsStrip unknownRows{this};

protected:
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace quillon
