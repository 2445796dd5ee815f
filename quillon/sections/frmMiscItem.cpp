/*
 * Runs the entry screen for an other item's quantity and description. Form_Load fills the controls
 * from CurrentMisc, and edits stay in the controls until Next. Next validates, compares and stores
 * in that order, because the comparison needs the old values still in the record. Cancel closes
 * without storing.
 */
#include "quillon/sections/frmMiscItem.h"

#include "common/ScreenNames.h"
#include "common/ScreenParts.h"
#include "common/TextBoxes.h"
#include "common/modDispatch.h"
#include "core/modIniErr.h"
#include "common/modInit.h"
#include "common/modInput.h"
#include "core/modService.h"
#include "core/records.h"

#include <QEvent>
#include <QGroupBox>

#include <algorithm>

namespace quillon {
namespace {

// The number of items a quantity text stands for: its leading number, as a whole count.
int16_t quantityOf(const QString& text) {
    // The clamp must come before the cast, because converting a double outside the int16_t range
    // is undefined. The cast drops the fraction: 2.9 becomes 2, while 40000 is held at 32767.
    return int16_t(std::clamp(LeadingNumber(text), -32768.0, 32767.0));
}

} // namespace

frmMiscItem::frmMiscItem() {
    setWindowTitle(QStringLiteral("QUILLON - Item Attributes"));
    lblEnter = makeLabel(this, QStringLiteral("Enter attributes for the item(s)"), "lblEnter");
    place(lblEnter, 135, 135, 3000, 255);
    lblQuantity = makeLabel(this, QStringLiteral("Number of items:"), "lblQuantity");
    place(lblQuantity, 270, 450, 1770, 255);
    txtQuantity = makeNumberBox(this, "txtQuantity", 3, false);
    place(txtQuantity, 2100, 405, 645, 285);
    cmdInstrument = makeButton(this, "cmdInstrument", QStringLiteral("&Instruments used..."));
    place(cmdInstrument, 3360, 300, 2085, 375);

    fraDesc = new QGroupBox(QStringLiteral("Description:"), this);
    fraDesc->setObjectName(QStringLiteral("fraDesc"));
    // The frame's caption in the highlight colour; the box inside keeps its own colours.
    QPalette framePalette = fraDesc->palette();
    framePalette.setColor(QPalette::WindowText, framePalette.color(QPalette::Highlight));
    fraDesc->setPalette(framePalette);
    place(fraDesc, 120, 720, 5295, 2595);
    txtDesc = makeMultiLineBox(fraDesc, "txtDesc", 2000);
    txtDesc->setPalette(palette());
    txtDesc->installEventFilter(this);
    place(txtDesc, 120, 240, 5055, 2235);

    cmdCancel = makeButton(this, "cmdCancel", QStringLiteral("&Cancel"));
    place(cmdCancel, 1740, 3435, 975, 375);
    cmdOK = makeButton(this, "cmdOK", QStringLiteral("&Next >>"));
    place(cmdOK, 2805, 3420, 975, 375);
    setDefaultButton(cmdOK);
    setCancelButton(cmdCancel);
    // The buttons stand at the foot of the screen, below the description.
    setSizeTwips(5565, 3930 + platform::kFrameHeightTwips);

    connect(cmdInstrument, &QPushButton::clicked, this, &frmMiscItem::cmdInstrument_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmMiscItem::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmMiscItem::cmdCancel_Click);
}

void frmMiscItem::Form_Load() {
    txtQuantity->setText(CurrentMisc.txtQuantity);
    txtDesc->setPlainText(BoxTextFromStored(CurrentMisc.txtDesc));
    // The instruments screen is offered once it exists.
    cmdInstrument->setEnabled(IsFormRegistered(screens::frmInstruments));
}

bool frmMiscItem::eventFilter(QObject* watched, QEvent* event) {
    // Enter starts a new line of the description instead of pressing Next.
    if (watched == txtDesc && event->type() == QEvent::FocusIn)
        setDefaultEnabled(false);
    else if (watched == txtDesc && event->type() == QEvent::FocusOut)
        setDefaultEnabled(true);
    // Both focus events still go on to the base class; the filter only switches the default button
    // on the way.
    return Form::eventFilter(watched, event);
}

void frmMiscItem::cmdInstrument_Click() {
    // The button's state was set once at load, so the handler asks again before the call.
    if (!IsFormRegistered(screens::frmInstruments))
        return;
    CallForm(screens::frmInstruments, 0);
}

bool frmMiscItem::IsItemChanged() const {
    // The quantity is compared as typed, so "5" and "05" differ. The description is brought to its
    // stored form on both sides, so that a mere difference between box form and stored form does
    // not count as a change.
    return txtQuantity->text() != CurrentMisc.txtQuantity ||
           StoredTextFromBox(txtDesc->toPlainText()) != StoredTextFromBox(CurrentMisc.txtDesc);
}

bool frmMiscItem::ValidateItem() {
    // The fraction is already dropped here, so a leading number of 0.5 counts as 0 and is refused.
    if (quantityOf(txtQuantity->text()) < 1) {
        ShowWarningMessage(msg::Qty1, QStringLiteral("1"));
        txtQuantity->setFocus();
        return false;
    }
    const QString desc = txtDesc->toPlainText();
    if (TrimBlanks(desc).isEmpty()) {
        ShowWarningMessage(msg::Des2);
        txtDesc->setFocus();
        return false;
    }
    // The spelling check puts the focus into the box itself.
    if (StoredTextFromBox(desc) != StoredTextFromBox(CurrentMisc.txtDesc) &&
        !CheckSpelling(txtDesc))
        return false;
    return true;
}

void frmMiscItem::StoreItem() {
    Misc_Rec& m = CurrentMisc;
    // Number and text are taken from the same box content so that they agree: "12" gives 12 and
    // "12".
    m.numQuantity = quantityOf(txtQuantity->text());
    m.txtQuantity = txtQuantity->text();
    m.txtDesc = StoredTextFromBox(txtDesc->toPlainText());
}

void frmMiscItem::cmdOk_Click() {
    if (!ValidateItem())
        return;
    // Created only after validation, which can open messages and the spelling check; it lives
    // until the handler returns.
    const platform::Hourglass hourglass;
    // With nothing changed, the record and StepModified keep their values and the screen still
    // closes with OK.
    if (IsItemChanged()) {
        StepModified = kTrue;
        StoreItem();
    }
    CloseFormOk();
}

void frmMiscItem::cmdCancel_Click() {
    // The question comes up only when something differs; if the user declines, the screen stays
    // open with the edits in place.
    if (!IsItemChanged() || ConfirmDiscardChanges())
        CloseFormCancel();
}

} // namespace quillon
