#pragma once
// The image selection screen: shows the picture whose path is in SelectedPicturePath, lets
// the user choose another file, and hands the chosen path back in SelectedPicturePath.
#include "platform/widgets/Form.h"

#include <QString>

class QLabel;
class QPushButton;
class QWidget;

class frmIconDial : public platform::Form {
    Q_OBJECT
public:
    frmIconDial();

    // Sets the selected path; the preview follows (the label's change handler).
    void setPicturePath(const QString& path);

    void lblPicture_Change();
    void cmdPicture_Click();
    void cmdOk_Click();
    void cmdCancel_Click();

    QLabel* Label0[2];
    QLabel* lblPicture;
    QWidget* ImageMan1;
    QLabel* imgStretched;
    QPushButton* cmdPicture;
    QPushButton* cmdCancel;
    QPushButton* cmdOk;
    QPushButton* cmdScan;

protected:
    void Form_Load() override;
};
