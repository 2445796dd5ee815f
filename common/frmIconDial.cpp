/*
 * Lets the user choose a picture file, previews it and hands the path back in the shared
 * `SelectedPicturePath`. The text of `lblPicture` is the working choice: `Form_Load` fills it from
 * the shared path, `cmdPicture_Click` replaces it, and both go through `setPicturePath`, which
 * also redraws the preview. Within this dialog only `cmdOk_Click` writes the shared path, so
 * cancelling leaves the earlier choice in place.
 */
#include "common/frmIconDial.h"

#include "core/MessageCodes.h"
#include "common/ScreenParts.h"
#include "common/modDispatch.h"
#include "core/modIniErr.h"
#include "common/modMDIservices.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/Twips.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>

using platform::toPixels;

frmIconDial::frmIconDial() {
    setWindowTitle(QStringLiteral("QUILLON - Image Selection"));
    const char* captions[2] = {"Currently selected image:", "Select file containing the image:"};
    for (int i = 0; i < 2; ++i) {
        Label0[i] = new QLabel(QString::fromLatin1(captions[i]), this);
        Label0[i]->setObjectName(QStringLiteral("Label0_%1").arg(i));
    }
    lblPicture = new QLabel(this);
    lblPicture->setObjectName(QStringLiteral("lblPicture"));
    lblPicture->setTextFormat(Qt::PlainText);
    lblPicture->setAlignment(Qt::AlignCenter);
    lblPicture->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    ImageMan1 = new QWidget(this);
    ImageMan1->setObjectName(QStringLiteral("ImageMan1"));
    imgStretched = new QLabel(ImageMan1);
    imgStretched->setObjectName(QStringLiteral("imgStretched"));
    imgStretched->setScaledContents(true);
    cmdPicture = makeButton(this, "cmdPicture", QStringLiteral("&Select File"));
    cmdCancel = makeButton(this, "cmdCancel", QStringLiteral("&Cancel"));
    cmdOk = makeButton(this, "cmdOk", QStringLiteral("&Next >>"));
    cmdScan = makeButton(this, "cmdScan", QStringLiteral("&Acquire Photo"));
    cmdScan->setEnabled(false);
    cmdScan->hide();

    place(Label0[0], 240, 120, 6405, 255);
    place(lblPicture, 240, 390, 6405, 315);
    place(Label0[1], 240, 840, 6405, 255);
    place(ImageMan1, 240, 1110, 6405, 3480);
    place(cmdPicture, 240, 4740, 1695, 420);
    place(cmdScan, 2040, 4740, 1695, 420);
    place(cmdCancel, 3345, 4740, 1530, 420);
    place(cmdOk, 5115, 4740, 1530, 420);
    setSizeTwips(7005, 5955);
    setDefaultButton(cmdOk);
    setCancelButton(cmdCancel);

    connect(cmdPicture, &QPushButton::clicked, this, &frmIconDial::cmdPicture_Click);
    connect(cmdOk, &QPushButton::clicked, this, &frmIconDial::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmIconDial::cmdCancel_Click);
}

void frmIconDial::Form_Load() {
    if (!SelectedPicturePath.isEmpty()) {
        const QString folder = GetPathPart(1, SelectedPicturePath);
        // A path without a folder part leaves the picture folder as it was.
        if (!folder.isEmpty())
            SetPictureFolder(folder);
        setPicturePath(SelectedPicturePath);
    } else {
        SetPictureFolder(platform::dialogs().homeFolder());
    }
}

void frmIconDial::setPicturePath(const QString& path) {
    lblPicture->setText(path);
    lblPicture->setToolTip(path);
    // Called by hand because a QLabel sends no signal when its text changes; setting the text
    // elsewhere would leave the old preview standing.
    lblPicture_Change();
}

void frmIconDial::lblPicture_Change() {
    ShowPictureFitted(lblPicture->text(), imgStretched, ImageMan1);
}

void frmIconDial::cmdPicture_Click() {
    const QString path = ChoosePictureFile();
    // An empty path means that no file was chosen, and the picture shown before stays.
    if (!path.isEmpty())
        setPicturePath(path);
}

void frmIconDial::cmdOk_Click() {
    // Without a path the dialog warns and stays open, so a close with OK always has a picture path
    // to hand over.
    if (lblPicture->text().isEmpty()) {
        ShowWarningMessage(msg::Pic1);
        return;
    }
    const platform::Hourglass hourglass;
    SelectedPicturePath = lblPicture->text();
    CloseFormOk();
}

void frmIconDial::cmdCancel_Click() {
    // The question comes only when the shown path differs from the shared one; choosing the same
    // file again counts as no change. If the user declines, the dialog stays open with the new
    // choice.
    if (lblPicture->text() == SelectedPicturePath || ConfirmDiscardChanges())
        CloseFormCancel();
}
