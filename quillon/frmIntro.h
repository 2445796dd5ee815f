#pragma once
// The introduction menu: reached after login. Appraise prepares an appraisal and opens the
// appraisal menu; Database opens the maintenance screen, About the about box; Exit ends
// the program.
#include "platform/widgets/Form.h"

class QLabel;
class QToolButton;

namespace quillon {

class frmIntro : public platform::Form {
    Q_OBJECT
public:
    frmIntro();

    void cmdVaradazo_Click();
    void cmdDB_Click();
    void cmdAbout_Click();
    void cmdExit_Click();

    QLabel* lblVersion_Number;
    QLabel* pnlVaradazor;
    QToolButton* cmdVaradazo;
    QToolButton* cmdDB;
    QToolButton* cmdAbout;
    QToolButton* cmdExit;

protected:
    void Form_Load() override;
};

// Everything an appraisal needs in memory, in this order: the number settings, the
// weight-factor tables, every parameter, the catalogue's stone names; then the free-space
// check of the database disk ("Spc1", going on) and the appraisal database through its gate.
void PrepareAppraisal();

} // namespace quillon
