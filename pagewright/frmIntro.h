#pragma once
// The setup program's introduction menu, the bottom screen of the whole run: Customize
// prepares the setup and opens the setup menu; Database and Price Catalog open the data
// folder and pricing program dialogs, About the about box; Exit ends the program.
#include "platform/widgets/Form.h"

class QLabel;
class QToolButton;

namespace pagewright {

class frmIntro : public platform::Form {
    Q_OBJECT
public:
    frmIntro();

    void cmdCustomize_Click();
    void cmdDB_Click();
    void cmdEXE_Click();
    void cmdAbout_Click();
    void cmdExit_Click();

    QLabel* lblVersion_Number;
    QLabel* pnlDB;
    QToolButton* cmdCustomize;
    QToolButton* cmdDB;
    QToolButton* cmdEXE;
    QToolButton* cmdAbout;
    QToolButton* cmdExit;

protected:
    void Form_Load() override;
    void Form_Activate() override;
};

} // namespace pagewright
