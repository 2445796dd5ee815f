#pragma once
// The first screen of a jewelry item: the kind of appraisal, the certificate number, the
// parts of the appraisal document to print, a reference, the day's metal prices and, for
// an estate appraisal, the executor, the deceased and the date of death. A new item draws
// its certificate number from the database's counter as soon as the screen opens.
//
// With items chosen on the jewelry list for a combined certificate (SelectedItemCount > 0)
// the screen sets that certificate's header instead; it draws no number and its Next
// returns to the appraisal menu.
#include "core/AppraisalTypes.h"
#include "common/UnknownRows.h"
#include "platform/widgets/Form.h"

#include <cstdint>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class OptionGroup;

namespace quillon {

class frmCertype : public platform::Form {
    Q_OBJECT
public:
    static constexpr int kTypeCount = kAppraisalTypeCount;

    frmCertype();

    void btnAppraisalType_Click(int16_t index);
    void btnAppraisalType_DblClick(int16_t index);
    void cmdAssign_Click();
    void cmdOk_Click();
    void cmdCancel_Click();

    // The chosen appraisal type, -1 for none.
    int16_t chosenType() const;
    bool multiItemMode() const { return multi_; }
    // True when the screen holds anything that differs from the current item.
    bool changed() const;

    QLabel* lblClient;
    QGroupBox* fraType;
    QRadioButton* btnAppraisalType[kTypeCount];
    OptionGroup* typeGroup;
    QLineEdit* txtAppraisalType;
    QGroupBox* fraAssign;
    QLineEdit* txtCertNo;
    QPushButton* cmdAssign;
    QGroupBox* fraPrintedComponent;
    QCheckBox* chkPrintedComponent[4];
    QGroupBox* fraPrices;
    QLineEdit* txtTodayGold;
    QLineEdit* txtTodayPlatinum;
    QLineEdit* txtTodaySilver;
    QLabel* lblTodayGold;
    QGroupBox* fraReference;
    QLineEdit* txtAppraisalReference;
    QGroupBox* fraId;
    QLineEdit* txtExecutor;
    QLineEdit* txtDeceased;
    QLineEdit* txtDOD;
    QPushButton* cmdCancel;
    QPushButton* cmdOk;

    // The stored rows that the screen's choices don't know, shown under its controls.
    UnknownRowsStrip unknownRows{this};

protected:
    void Form_Load() override;

private:
    bool isOtherType(int16_t index) const;
    // The printed-component boxes from the layout's sections.
    void checkSectionDefaults();
    bool valid();
    void store();

    bool multi_ = false;
};

} // namespace quillon
