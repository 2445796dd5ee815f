#pragma once
// The instruments used to examine the jewelry item: twenty check boxes, one per instrument,
// with a typed name for "other...". The list belongs to the item, whichever screen opens this
// one (the details screen or a component's attribute screen, always with return code 0): OK
// stores a change into CurrentJewelry.Instruments and marks the item modified (ItemModified),
// never the component (StepModified). Cancel asks label "17" only when something differs.
#include "common/UnknownRows.h"
#include "platform/widgets/Form.h"

#include <array>
#include <cstdint>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace quillon {

class frmInstruments : public platform::Form {
    Q_OBJECT
public:
    static constexpr int kBoxCount = 20;
    static constexpr int16_t kAllApplicable = 18;
    static constexpr int16_t kOther = 19;

    frmInstruments();

    void chkInstrument_Click(int16_t index);
    // 0 "&Deselect all", 1 "&Select all".
    void cmdSelect_Click(int16_t index);
    void cmdOk_Click();
    void cmdCancel_Click();

    QGroupBox* fraInstrument;
    std::array<QCheckBox*, kBoxCount> chkInstrument{};
    QLineEdit* txtInstrument;
    std::array<QPushButton*, 2> cmdSelect{};
    QPushButton* cmdCancel;
    QPushButton* cmdOk;

    // The stored rows that the screen's choices don't know, shown under its controls.
    UnknownRowsStrip unknownRows{this};

protected:
    void Form_Load() override;

private:
    bool changed() const;
    bool valid();
};

} // namespace quillon
