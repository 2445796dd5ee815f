#pragma once
// The two path dialogs of the introduction menu, one screen in two kinds:
// - frmDBDial chooses the data folder: OK records it (placing both databases there when
//   missing) and moves the running program to it;
// - frmEXEDial chooses the pricing program: OK starts it once as a test and stores its path.
// A read-only line shows the current value; the drive, folder and file pickers compose a
// new one: an opened folder with "/" appended, or that folder followed by a clicked file.
#include "platform/widgets/Form.h"

class QLabel;
class QPushButton;

namespace pagewright {

class PathPickers;

class PathDialog : public platform::Form {
    Q_OBJECT
public:
    enum class Kind { DataFolder, PricingProgram };
    explicit PathDialog(Kind kind);

    Kind kind() const { return kind_; }

    void drvDrive_Change(const QString& root);
    void dirDir_Change(const QString& folder);
    void filFile_Click(const QString& name);
    void cmdOk_Click();
    void cmdCancel_Click();

    QLabel* txtFileName;
    QLabel* lblFileType;
    QLabel* Label0[5];
    PathPickers* pickers;
    QPushButton* cmdOk;
    QPushButton* cmdCancel;

protected:
    void Form_Load() override;

private:
    void acceptDataFolder();
    void acceptPricingProgram();

    Kind kind_;
};

} // namespace pagewright
