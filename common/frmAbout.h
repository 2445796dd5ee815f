#pragma once
// The about box: the program's name and version.
#include "platform/widgets/Form.h"

class QLabel;
class QPushButton;

class frmAbout : public platform::Form {
    Q_OBJECT
public:
    frmAbout();

    void cmdOk_Click();

    QLabel* lblVersion_Number;
    QPushButton* cmdOk;
};
