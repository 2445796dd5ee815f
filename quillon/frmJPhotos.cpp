/*
 * Lets the user choose up to two photos for the current item and keeps their paths, not the
 * pictures. The path label holds the working value of a slot, and setPicturePath changes it and
 * redraws the picture. The choice itself is made in another screen: cmdPicture_Click hands over
 * the present path in SelectedPicturePath, and OnJPhotosChildClosed takes the new one from there.
 * The item is written only by cmdOk_Click.
 */
#include "quillon/frmJPhotos.h"

#include "common/ScreenNames.h"
#include "common/modDispatch.h"
#include "core/modIniErr.h"
#include "common/modInput.h"
#include "common/modMDIservices.h"
#include "core/modService.h"
#include "core/records.h"
#include "quillon/ItemChain.h"
#include "common/ScreenParts.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace quillon {
namespace {

// A slot's flag and path in the current item.
struct PhotoSlot {
    // Pointers to members name a field, not a place in memory. They are applied to CurrentJewelry
    // at each use, so the same table serves whichever item it holds.
    int16_t Jewelry_Rec::*flag;
    QString Jewelry_Rec::*path;
};
constexpr PhotoSlot kSlots[2] = {{&Jewelry_Rec::numPicture, &Jewelry_Rec::txtPicture},
                                 {&Jewelry_Rec::numPicture2, &Jewelry_Rec::txtPicture2}};

} // namespace

frmJPhotos::frmJPhotos() {
    setWindowTitle(QStringLiteral("QUILLON - Jewelry Photos"));
    MakeItemHeading(this, QStringLiteral("Select jewelry photo(s):"), 8520, lblClient,
                    lblProcess_Mode);

    for (int slot = 0; slot < 2; ++slot) {
        const QString n = QString::number(slot);
        auto* frame = new QGroupBox(this);
        frame->setObjectName(QStringLiteral("fraDescription_") + n);
        // Slot 1 stands on the left, slot 0 on the right.
        place(frame, slot == 1 ? 120 : 4320, 660, 4080, 4500);
        fraDescription[slot] = frame;
        ImageMan1[slot] = new QWidget(frame);
        ImageMan1[slot]->setObjectName(QStringLiteral("ImageMan1_") + n);
        place(ImageMan1[slot], 120, 270, 3840, 2880);
        imgStretched[slot] = new QLabel(ImageMan1[slot]);
        imgStretched[slot]->setObjectName(QStringLiteral("imgStretched_") + n);
        // The pixmap is stretched to the label, so the label's own size decides how large the
        // picture appears inside ImageMan1.
        imgStretched[slot]->setScaledContents(true);
        chkPicture[slot] = new QCheckBox(QStringLiteral("Photo Available"), frame);
        chkPicture[slot]->setObjectName(QStringLiteral("chkPicture_") + n);
        place(chkPicture[slot], 120, 3270, 1950, 300);
        cmdPicture[slot] = makeButton(frame, "cmdPicture", QStringLiteral("Get Photo"));
        cmdPicture[slot]->setObjectName(QStringLiteral("cmdPicture_") + n);
        // Enabled by chkPicture_Click once the box is ticked.
        cmdPicture[slot]->setEnabled(false);
        place(cmdPicture[slot], 2490, 3210, 1470, 405);
        lblPicture[slot] = makeLabel(frame, QString(), nullptr);
        lblPicture[slot]->setObjectName(QStringLiteral("lblPicture_") + n);
        lblPicture[slot]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        place(lblPicture[slot], 120, 3735, 3840, 585);
        lblPicture[slot]->setWordWrap(true);

        // Unlike clicked, toggled also fires when setChecked changes the state, so loading a
        // ticked photo enables its button without a further call.
        connect(chkPicture[slot], &QCheckBox::toggled, this,
                [this, slot] { chkPicture_Click(slot); });
        connect(cmdPicture[slot], &QPushButton::clicked, this,
                [this, slot] { cmdPicture_Click(slot); });
    }

    cmdCancel = makeButton(this, "cmdCancel", QStringLiteral("&Cancel"));
    place(cmdCancel, 5520, 5310, 1395, 420);
    cmdOk = makeButton(this, "cmdOk", QStringLiteral("&Next >>"));
    place(cmdOk, 7005, 5310, 1395, 420);
    setSizeTwips(8640, 6255);
    setDefaultButton(cmdOk);
    setCancelButton(cmdCancel);
    // The keyboard goes from the left slot (slot 1) to the right one, then to the commands.
    QWidget* order[] = {chkPicture[1], cmdPicture[1], chkPicture[0],
                        cmdPicture[0], cmdCancel,     cmdOk};
    // Each pass links one control to the next, five links for the six controls.
    for (size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    connect(cmdOk, &QPushButton::clicked, this, &frmJPhotos::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmJPhotos::cmdCancel_Click);
}

void frmJPhotos::Form_Load() {
    lblClient->setText(FormatClientName());
    ShowProcessMode(lblProcess_Mode);
    for (int slot = 0; slot < 2; ++slot) {
        const PhotoSlot& s = kSlots[slot];
        // Set before the path, because a box that becomes unticked clears its path through
        // chkPicture_Click and would wipe one shown earlier.
        chkPicture[slot]->setChecked(FlagToCheckValue(CurrentJewelry.*s.flag) != 0);
        if (!(CurrentJewelry.*s.path).isEmpty())
            setPicturePath(slot, CurrentJewelry.*s.path);
    }
}

// The same path again is ignored, which avoids drawing the picture a second time. QLabel has no
// signal for a changed text, so lblPicture_Change is called from here; setting the label directly
// would leave the old picture standing.
void frmJPhotos::setPicturePath(int slot, const QString& path) {
    if (lblPicture[slot]->text() == path)
        return;
    lblPicture[slot]->setText(path);
    lblPicture[slot]->setToolTip(path);
    lblPicture_Change(slot);
}

void frmJPhotos::chkPicture_Click(int slot) {
    const bool on = IsChecked(chkPicture[slot]);
    cmdPicture[slot]->setEnabled(on);
    if (!on)
        setPicturePath(slot, QString());
}

void frmJPhotos::lblPicture_Change(int slot) {
    ShowPictureFitted(lblPicture[slot]->text(), imgStretched[slot], ImageMan1[slot]);
}

void frmJPhotos::cmdPicture_Click(int slot) {
    SelectedPicturePath = lblPicture[slot]->text();
    // The return code is the slot plus 1, so slot 0 gives 1 and slot 1 gives 2.
    // OnJPhotosChildClosed subtracts the 1 again.
    CallForm(screens::frmIconDial, int16_t(slot + 1));
}

bool frmJPhotos::changed() const {
    for (int slot = 0; slot < 2; ++slot) {
        const PhotoSlot& s = kSlots[slot];
        const int16_t flag = CurrentJewelry.*s.flag;
        if (toFlag(IsChecked(chkPicture[slot])) != flag)
            return true;
        // Reached only when box and flag agree, so a flag of 0 means an unticked box, whose path
        // doesn't matter.
        if (flag != 0 && lblPicture[slot]->text() != CurrentJewelry.*s.path)
            return true;
    }
    return false;
}

void frmJPhotos::cmdOk_Click() {
    for (int slot = 0; slot < 2; ++slot) {
        // A ticked box needs a path. The first slot without one gets the warning and the focus,
        // and nothing is stored for either slot.
        if (IsChecked(chkPicture[slot]) && lblPicture[slot]->text().isEmpty()) {
            ShowWarningMessage(msg::Pic1);
            chkPicture[slot]->setFocus();
            return;
        }
    }
    const platform::Hourglass hourglass;
    if (changed()) {
        StepModified = kTrue;
        for (int slot = 0; slot < 2; ++slot) {
            const PhotoSlot& s = kSlots[slot];
            const bool on = IsChecked(chkPicture[slot]);
            CurrentJewelry.*s.flag = toFlag(on);
            // An unticked slot stores an empty path, so flag and path stay in step.
            CurrentJewelry.*s.path = on ? lblPicture[slot]->text() : QString();
        }
    }
    CloseFormOk();
}

void frmJPhotos::cmdCancel_Click() {
    if (!changed() || ConfirmDiscardChanges())
        CloseFormCancel();
}

// Handles the return from the photo choice and ignores codes other than the two given out by
// cmdPicture_Click. The path is taken over only after OK and only if the form really is a
// frmJPhotos; the current form is shown again in either case.
void OnJPhotosChildClosed(platform::Form* form, int16_t returnCode) {
    if (returnCode != 1 && returnCode != 2)
        return;
    auto* photos = qobject_cast<frmJPhotos*>(form);
    if (LastFormOk == kTrue && photos)
        photos->setPicturePath(returnCode - 1, SelectedPicturePath);
    ShowCurrentForm();
}

} // namespace quillon
