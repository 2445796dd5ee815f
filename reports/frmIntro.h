#pragma once
// The reports program's introduction menu, the bottom screen of the whole run: by Client and
// by Jewelry prepare a selection (number settings, parameters, free space, the appraisal
// database) and open their selection screen; About opens the about box; Exit ends the
// program.
#include "platform/widgets/Form.h"

class QLabel;
class QToolButton;

namespace reports {

class frmIntro : public platform::Form {
    Q_OBJECT
public:
    frmIntro();

    void cmdClient_Click();
    void cmdJewelry_Click();
    void cmdAbout_Click();
    void cmdExit_Click();

    QLabel* lblVersion_Number;
    QToolButton* cmdClient;
    QToolButton* cmdJewelry;
    QToolButton* cmdAbout;
    QToolButton* cmdExit;

protected:
    void Form_Load() override;
};

// What every selection screen needs, in this order, each time it is entered: the number
// settings, every parameter, the free-space check of the database disk ("Spc1", going on)
// and the appraisal database through its gate.
void PrepareSelection();

} // namespace reports
