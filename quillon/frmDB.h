#pragma once
// The database maintenance screen, opened from the introduction menu's Database button:
// compacts and repairs both databases, backs up the appraisal database, appends another
// appraisal database and deletes every client. No appraisal runs meanwhile; every operation
// opens and closes what it needs.
#include "platform/widgets/Form.h"

#include <array>

class QLabel;
class QPushButton;

namespace quillon {

class frmDB : public platform::Form {
    Q_OBJECT
public:
    frmDB();

    void cmdCompact_Click();
    void cmdRepair_Click();
    void cmdBackup_Click();
    void cmdAppend_Click();
    void cmdDeleteAll_Click();
    void cmdNext_Click();

    std::array<QLabel*, 8> Label0{};
    QLabel* pnlDB;
    QPushButton* cmdCompact;
    QPushButton* cmdRepair;
    QPushButton* cmdBackup;
    QPushButton* cmdAppend;
    QPushButton* cmdDeleteAll;
    QPushButton* cmdNext;

protected:
    void Form_Load() override;
};

} // namespace quillon
