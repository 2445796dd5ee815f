#pragma once
// The client record: shows and edits CurrentClient (name, address, telephone, photo and
// comments). Next validates, stores the changes into CurrentClient only, sets StepModified
// when something changed and closes with OK (the client search closes with it); the caller
// writes the database. The photo is chosen through the image selection screen.
#include "platform/widgets/Form.h"

#include <QString>
#include <cstdint>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace quillon {

class frmClient : public platform::Form {
    Q_OBJECT
public:
    frmClient();

    void cmdOk_Click();
    void cmdCancel_Click();
    void cmdPicture_Click();
    void chkPicture_Click();
    void lblPicture_Change();
    void txtComments_GotFocus();
    void txtComments_LostFocus();

    // Sets the photo path label; the display follows when the path changes.
    void setPicturePath(const QString& path);
    // True when the screen differs from CurrentClient.
    bool differsFromRecord() const;

    // The two widths of the screen, in twips.
    static constexpr int kNarrowWidth = 5895 + 2 * 240;
    static constexpr int kWideWidth = 6345 + 2805 + 240;

    QLabel* lblProcess_Mode[2];
    QGroupBox* fraName;
    QLineEdit* txtFirst;
    QLineEdit* txtMI;
    QLineEdit* txtLast;
    QGroupBox* fraAddress;
    QLineEdit* txtStreet;
    QLineEdit* txtCity;
    QLineEdit* txtState;
    QLineEdit* txtZip;
    QLineEdit* txtTelephone;
    QCheckBox* chkPicture;
    QGroupBox* fraComments;
    QPlainTextEdit* txtComments;
    QLabel* lblPhoto;
    QWidget* ImageMan1;
    QLabel* imgStretched;
    QLabel* lblPicture;
    QPushButton* cmdPicture;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

protected:
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool validate();
    void store();
    void setWide(bool wide);
};

// The return handler of the client record: code 1 (the image selection screen closed) takes
// the chosen photo when the screen ended with OK; the record is shown again either way.
void OnClientChildClosed(platform::Form* form, int16_t returnCode);

} // namespace quillon
