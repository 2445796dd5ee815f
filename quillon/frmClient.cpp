/*
 * Shows CurrentClient for editing and writes it back on Next when something differs. The photo box
 * drives the layout: its toggle widens or narrows the screen and shows or hides the photo area. A
 * photo is picked on another screen, which exchanges the path through SelectedPicturePath;
 * OnClientChildClosed brings the result back. differsFromRecord() and store() must treat each
 * field alike, since Next and Cancel both rely on that comparison.
 */
#include "quillon/frmClient.h"

#include "common/ScreenNames.h"
#include "common/modDispatch.h"
#include "core/modIniErr.h"
#include "common/modInput.h"
#include "common/modMDIservices.h"
#include "core/modService.h"
#include "core/records.h"
#include "platform/Services.h"
#include "common/ScreenParts.h"
#include "common/TextBoxes.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace quillon {
namespace {

// The inside holds the commands (their bottom at 6540) and a margin of 120 below them.
constexpr int kHeight = 6540 + 120 + platform::kFrameHeightTwips;

QGroupBox* frameBox(QWidget* parent, const char* name, const char* caption) {
    auto* f = new QGroupBox(QString::fromLatin1(caption), parent);
    f->setObjectName(QString::fromLatin1(name));
    return f;
}

} // namespace

frmClient::frmClient() {
    setWindowTitle(QStringLiteral("QUILLON - Client"));

    place(makeLabel(this, QStringLiteral("Enter client information")), 240, 120, 3000, 255);
    // Both labels occupy the same place; Form_Load shows exactly one of them.
    const char* modes[2] = {"NEW CLIENT", "CLIENT UPDATE"};
    for (int i = 0; i < 2; ++i) {
        lblProcess_Mode[i] = makeLabel(this, QString::fromLatin1(modes[i]));
        lblProcess_Mode[i]->setObjectName(QStringLiteral("lblProcess_Mode_%1").arg(i));
        lblProcess_Mode[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        place(lblProcess_Mode[i], 3360, 120, 2775, 255);
    }

    fraName = frameBox(this, "fraName", "Name:");
    place(fraName, 240, 480, 5895, 1080);
    txtFirst = makeTextBox(fraName, "txtFirst", 80);
    txtMI = makeTextBox(fraName, "txtMI", 1);
    txtLast = makeTextBox(fraName, "txtLast", 80);
    place(makeLabel(fraName, QStringLiteral("First:")), 120, 300, 2400, 255);
    place(txtFirst, 120, 570, 2520, 330);
    place(makeLabel(fraName, QStringLiteral("M.I.:")), 2760, 300, 600, 255);
    place(txtMI, 2760, 570, 480, 330);
    place(makeLabel(fraName, QStringLiteral("Last:")), 3360, 300, 2400, 255);
    place(txtLast, 3360, 570, 2415, 330);

    fraAddress = frameBox(this, "fraAddress", "Address:");
    place(fraAddress, 240, 1680, 5895, 1560);
    txtStreet = makeTextBox(fraAddress, "txtStreet", 80);
    txtCity = makeTextBox(fraAddress, "txtCity", 80);
    txtState = makeTextBox(fraAddress, "txtState", 40);
    txtZip = makeTextBox(fraAddress, "txtZip", 10);
    place(makeLabel(fraAddress, QStringLiteral("Street:")), 120, 330, 1560, 255);
    place(txtStreet, 1680, 300, 4095, 330);
    place(makeLabel(fraAddress, QStringLiteral("City:")), 120, 750, 1560, 255);
    place(txtCity, 1680, 720, 4095, 330);
    place(makeLabel(fraAddress, QStringLiteral("State/Province:")), 120, 1170, 1560, 255);
    place(txtState, 1680, 1140, 1320, 330);
    place(makeLabel(fraAddress, QStringLiteral("Zip/Postal Code:")), 3120, 1170, 1500, 255);
    place(txtZip, 4620, 1140, 1155, 330);

    place(makeLabel(this, QStringLiteral("Telephone:")), 240, 3390, 1200, 255);
    txtTelephone = makeTextBox(this, "txtTelephone", 30);
    place(txtTelephone, 1440, 3360, 2400, 330);
    chkPicture = new QCheckBox(QStringLiteral("Photo Available:"), this);
    chkPicture->setObjectName(QStringLiteral("chkPicture"));
    chkPicture->setLayoutDirection(Qt::RightToLeft);
    place(chkPicture, 4080, 3375, 2055, 300);

    fraComments = frameBox(this, "fraComments", "Comments:");
    place(fraComments, 240, 3840, 5895, 2160);
    txtComments = makeMultiLineBox(fraComments, "txtComments", 2000);
    place(txtComments, 120, 300, 5655, 1740);
    // Lets eventFilter see the focus changes of the comments box, on which the default button
    // depends.
    txtComments->installEventFilter(this);

    lblPhoto = makeLabel(this, QStringLiteral("Photo"));
    place(lblPhoto, 6345, 120, 2805, 255);
    ImageMan1 = new QWidget(this);
    ImageMan1->setObjectName(QStringLiteral("ImageMan1"));
    place(ImageMan1, 6345, 480, 2805, 3600);
    imgStretched = new QLabel(ImageMan1);
    imgStretched->setObjectName(QStringLiteral("imgStretched"));
    imgStretched->setScaledContents(true);
    lblPicture = makeLabel(this, QString(), "lblPicture");
    place(lblPicture, 6345, 4200, 2805, 255);
    lblPicture->hide();
    cmdPicture = makeButton(this, "cmdPicture", QStringLiteral("Select Photo"));
    // The photo box starts unchecked, so the keyboard skips this button until chkPicture_Click
    // admits it.
    cmdPicture->setFocusPolicy(Qt::NoFocus);
    place(cmdPicture, 6345, 4560, 2805, 420);

    cmdCancel = makeButton(this, "cmdCancel", QStringLiteral("&Cancel"));
    place(cmdCancel, 3000, 6120, 1455, 420);
    cmdOK = makeButton(this, "cmdOK", QStringLiteral("&Next >>"));
    place(cmdOK, 4680, 6120, 1455, 420);
    setCancelButton(cmdCancel);
    setSizeTwips(kWideWidth, kHeight);

    connect(cmdOK, &QPushButton::clicked, this, &frmClient::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmClient::cmdCancel_Click);
    connect(cmdPicture, &QPushButton::clicked, this, &frmClient::cmdPicture_Click);
    // Checking the box from the program behaves as a click.
    connect(chkPicture, &QCheckBox::toggled, this, &frmClient::chkPicture_Click);
}

void frmClient::Form_Load() {
    const Client_Rec& c = CurrentClient;
    // An id of -1 marks a client that has not been saved yet.
    lblProcess_Mode[0]->setVisible(c.numClient_Id == -1);
    lblProcess_Mode[1]->setVisible(c.numClient_Id != -1);
    txtFirst->setText(c.txtFirst);
    txtMI->setText(c.txtMI);
    txtLast->setText(c.txtLast);
    txtStreet->setText(c.txtStreet);
    txtCity->setText(c.txtCity);
    txtState->setText(c.txtState);
    txtZip->setText(c.txtZip);
    txtTelephone->setText(c.txtTelephone);
    // toggled fires only on a real change. A record with a photo therefore runs chkPicture_Click
    // here, while one without leaves the box unchecked and silent, which is why the narrow layout
    // is set by hand below.
    chkPicture->setChecked(FlagToCheckValue(c.numPicture) == 1);
    if (c.numPicture == 0) {
        setWide(false);
        CenterFormInMdi(this);
    }
    if (!c.txtPicture.isEmpty())
        setPicturePath(c.txtPicture);
    txtComments->setPlainText(BoxTextFromStored(c.txtComments));
    // No default button until the comments box has been left once.
    setDefaultButton(nullptr);
}

// Changes only the width; the height stays at kHeight. It does not move the screen, so callers
// center it afterwards.
void frmClient::setWide(bool wide) {
    setSizeTwips(wide ? kWideWidth : kNarrowWidth, kHeight);
    // The narrow screen leaves the photo area out: hidden, not merely cut off at the edge.
    for (QWidget* w :
         {static_cast<QWidget*>(lblPhoto), ImageMan1, static_cast<QWidget*>(cmdPicture)})
        w->setVisible(wide);
}

// Runs for the user's clicks and for setChecked alike. Unchecking keeps the path in lblPicture, so
// checking the box again in the same visit finds the photo still chosen.
void frmClient::chkPicture_Click() {
    const bool checked = IsChecked(chkPicture);
    cmdPicture->setFocusPolicy(checked ? Qt::StrongFocus : Qt::NoFocus);
    setWide(checked);
    CenterFormInMdi(this);
}

// The hidden label holds the chosen path for the whole screen. An unchanged path returns early,
// which avoids loading and fitting the same picture again.
void frmClient::setPicturePath(const QString& path) {
    if (lblPicture->text() == path)
        return;
    lblPicture->setText(path);
    lblPicture_Change();
}

void frmClient::lblPicture_Change() {
    ShowPictureFitted(lblPicture->text(), imgStretched, ImageMan1);
}

void frmClient::cmdPicture_Click() {
    // Hands over the present path before the picture screen opens; the same variable carries the
    // choice back.
    SelectedPicturePath = lblPicture->text();
    CallForm(screens::frmIconDial, 1);
}

// Handles return code 1 only. The new path is taken when the picture screen ended with OK and the
// form really is a frmClient; after a cancel the old path stays, and the current form is shown in
// either case.
void OnClientChildClosed(platform::Form* form, int16_t returnCode) {
    if (returnCode != 1)
        return;
    if (auto* screen = qobject_cast<frmClient*>(form); screen && LastFormOk)
        screen->setPicturePath(SelectedPicturePath);
    ShowCurrentForm();
}

// Names, street, city and state are trimmed as in store(), so a box with blanks before "Ann" still
// equals a stored "Ann". The initial, zip and telephone are stored as typed and compared that way.
// The path matters only when the record has a photo, because adding one already changes the flag.
// Comments are compared in the box's form, so the conversion alone is no difference.
bool frmClient::differsFromRecord() const {
    const Client_Rec& c = CurrentClient;
    const int16_t picture = toFlag(IsChecked(chkPicture));
    return c.txtFirst != TrimBlanks(txtFirst->text()) || c.txtMI != txtMI->text() ||
           c.txtLast != TrimBlanks(txtLast->text()) ||
           c.txtStreet != TrimBlanks(txtStreet->text()) ||
           c.txtCity != TrimBlanks(txtCity->text()) || c.txtState != TrimBlanks(txtState->text()) ||
           c.txtZip != txtZip->text() || c.txtTelephone != txtTelephone->text() ||
           c.numPicture != picture || (c.numPicture != 0 && c.txtPicture != lblPicture->text()) ||
           BoxTextFromStored(c.txtComments) != txtComments->toPlainText();
}

// Runs from the cheapest check to the spelling check, and a refusal at any step keeps the screen
// open without touching the record.
bool frmClient::validate() {
    if (IsChecked(chkPicture) && lblPicture->text().isEmpty()) {
        ShowWarningMessage(msg::Pic1);
        chkPicture->setFocus();
        return false;
    }
    // One of the two names is enough. Only when both are blank must the user confirm, and a
    // refusal leads back to the first name.
    if (TrimBlanks(txtLast->text()).isEmpty() && TrimBlanks(txtFirst->text()).isEmpty() &&
        !ConfirmLabel(lbl::ClientWithoutName)) {
        txtFirst->setFocus();
        return false;
    }
    // Comments that were not edited skip the spelling check, so merely passing through the screen
    // does not start it.
    if (BoxTextFromStored(CurrentClient.txtComments) != txtComments->toPlainText() &&
        !CheckSpelling(txtComments))
        return false;
    return true;
}

void frmClient::store() {
    Client_Rec& c = CurrentClient;
    // Read once, so the date text and the separate year, month and day agree even when midnight
    // passes during the store.
    const QDate today = platform::clock().today();
    c.txtU_Date = ShortDateText(today);
    c.numU_Year = int16_t(today.year());
    c.numU_Month = int16_t(today.month());
    c.numU_Day = int16_t(today.day());
    c.txtFirst = TrimBlanks(txtFirst->text());
    c.txtLast = TrimBlanks(txtLast->text());
    c.txtStreet = TrimBlanks(txtStreet->text());
    c.txtCity = TrimBlanks(txtCity->text());
    c.txtState = TrimBlanks(txtState->text());
    c.txtMI = txtMI->text();
    c.txtZip = txtZip->text();
    c.txtTelephone = txtTelephone->text();
    const bool picture = IsChecked(chkPicture);
    c.numPicture = toFlag(picture);
    // Without the check mark the path is cleared in the record, though the label still holds it.
    c.txtPicture = picture ? lblPicture->text() : QString();
    c.txtComments = StoredTextFromBox(txtComments->toPlainText());
}

void frmClient::cmdOk_Click() {
    if (!validate())
        return;
    const platform::Hourglass hourglass;
    // An untouched client keeps its old update date, because store() stamps today's date whenever
    // it runs.
    if (differsFromRecord()) {
        StepModified = kTrue;
        store();
    }
    CloseFormOk();
}

void frmClient::cmdCancel_Click() {
    // Closes at once when nothing was changed; otherwise the user must agree to lose the changes.
    if (!differsFromRecord() || ConfirmDiscardChanges())
        CloseFormCancel();
}

// With the default button off, Enter in the comments starts a new line instead of pressing Next.
void frmClient::txtComments_GotFocus() { setDefaultEnabled(false); }

void frmClient::txtComments_LostFocus() {
    // Form_Load leaves the screen without a default button, so it is named here before being
    // enabled; repeating this on later exits does no harm.
    setDefaultButton(cmdOK);
    setDefaultEnabled(true);
}

// Only observes the focus events and passes each one on to the base class, so the comments box
// still receives them.
bool frmClient::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtComments) {
        if (event->type() == QEvent::FocusIn)
            txtComments_GotFocus();
        else if (event->type() == QEvent::FocusOut)
            txtComments_LostFocus();
    }
    return platform::Form::eventFilter(watched, event);
}

} // namespace quillon
