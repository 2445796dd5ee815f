#pragma once
// The last screen of a jewelry item: up to two photos, each chosen through the image
// selection screen. Its Next closes the whole chain of the item.
#include "platform/widgets/Form.h"

#include <cstdint>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;

namespace quillon {

class frmJPhotos : public platform::Form {
    Q_OBJECT
public:
    frmJPhotos();

    void chkPicture_Click(int slot);
    void lblPicture_Change(int slot);
    void cmdPicture_Click(int slot);
    void cmdOk_Click();
    void cmdCancel_Click();

    // Sets a slot's path; the picture follows (the label's change handler).
    void setPicturePath(int slot, const QString& path);
    bool changed() const;

    QGroupBox* fraDescription[2];
    QWidget* ImageMan1[2];
    QLabel* imgStretched[2];
    QCheckBox* chkPicture[2];
    QPushButton* cmdPicture[2];
    QLabel* lblPicture[2];
    QPushButton* cmdOk;
    QPushButton* cmdCancel;
    QLabel* lblClient;
    QLabel* lblProcess_Mode[2];

protected:
    void Form_Load() override;
};

// Return codes 1 and 2 (the image selection screen of photo slot 0 or 1 has closed): with
// OK the slot takes the chosen path; the photo screen shows again.
void OnJPhotosChildClosed(platform::Form* form, int16_t returnCode);

} // namespace quillon
