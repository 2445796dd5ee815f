#pragma once
// Selection by jewelry criteria: appraisal type, value range and certificate number, with
// the update date given as a range of days or as a named period. Opened from the
// introduction menu with return code 1; opens the list with code 0, so it is shown again,
// its entries unchanged, when the list is done.
#include "core/AppraisalTypes.h"
#include "platform/widgets/Form.h"

#include <QDate>
#include <cstdint>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class OptionGroup;

namespace reports {

class frmJewelry : public platform::Form {
    Q_OBJECT
public:
    static constexpr int kTypeCount = kAppraisalTypeCount;
    static constexpr int16_t kOtherType = 9;
    static constexpr int kPeriodCount = 8;

    frmJewelry();

    void btnAppraisalType_Click(int16_t index);
    void btnTime_Click(int16_t index);
    void cmdFindA_Click();
    void cmdFindD_Click();
    void cmdFindP_Click();
    void cmdCancel_Click();

    // The checks before each search; False after their message (the focus moved as they say).
    bool CheckCertificateCriteria();
    bool CheckPeriodCriteria();
    bool CheckDateCriteria();
    // Selects the items that the criteria set describe and opens the list with them.
    void RunJewelrySearch();

    QDate todayDate() const { return todayDate_; }
    QDate fromDate() const { return fromDate_; }
    QDate toDate() const { return toDate_; }

    QLabel* lblCurrency[2];
    QLineEdit* txtFromVal;
    QLineEdit* txtToVal;
    QGroupBox* fraType;
    QRadioButton* btnAppraisalType[kTypeCount];
    OptionGroup* typeGroup;
    QLineEdit* txtAppraisalType;
    QLabel* lblToday;
    QRadioButton* btnTime[kPeriodCount];
    OptionGroup* periodGroup;
    QPushButton* cmdFindP;
    QLineEdit* txtFromYY;
    QLineEdit* txtFromMM;
    QLineEdit* txtFromDD;
    QLineEdit* txtToYY;
    QLineEdit* txtToMM;
    QLineEdit* txtToDD;
    QPushButton* cmdFindD;
    QLineEdit* txtCertNo;
    QPushButton* cmdFindA;
    QPushButton* cmdCancel;

protected:
    void Form_Load() override;

private:
    // Reads one date from its three boxes into `date` (null when all three are empty); False
    // after "Dat1" with the focus on the failing box.
    bool readDate(QLineEdit* yy, QLineEdit* mm, QLineEdit* dd, QDate& date);

    QDate todayDate_;
    QDate fromDate_;
    QDate toDate_;
};

} // namespace reports
