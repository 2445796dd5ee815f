#include "quillon/frmJewelry.h"

#include "common/modDispatch.h"
#include "common/modIniErr.h"
#include "common/modInput.h"
#include "common/modService.h"
#include "common/records.h"
#include "quillon/ItemChain.h"
#include "common/ScreenParts.h"

#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace quillon {
namespace {

constexpr int kOtherKind = 7;
const char* const kKindCaptions[frmJewelry::kKindCount] = {
    "Bracelet", "Brooch", "Earrings", "Gems", "Necklace", "Ring", "Watch", "other..."};

} // namespace

frmJewelry::frmJewelry() {
    setWindowTitle(QStringLiteral("QUILLON - Jewelry"));
    MakeItemHeading(this, QStringLiteral("Enter general jewelry information"), 8280, lblClient,
                    lblProcess_Mode);

    place(makeLabel(this, QStringLiteral("Type of jewelry:")), 120, 630, 3000, 255);
    for (int i = 0; i < kKindCount; ++i) {
        kindCaption_[i] = QString::fromLatin1(kKindCaptions[i]);
        pnlJewel[i] = makeButton(this, "pnlJewel", kindCaption_[i]);
        pnlJewel[i]->setObjectName(QStringLiteral("pnlJewel_%1").arg(i));
        pnlJewel[i]->setProperty("Tag", i == kOtherKind ? QStringLiteral("other") : QString());
        place(pnlJewel[i], 120 + (i % 4) * 2040, 930 + (i / 4) * 660, 1935, 585);
        connect(pnlJewel[i], &QPushButton::clicked, this, [this, i] { pnlJewel_Click(i); });
    }

    place(makeLabel(this, QStringLiteral("Manufacturer Code:")), 120, 2325, 1800, 255);
    txtJewelry_Code = makeTextBox(this, "txtJewelry_Code", 40);
    place(txtJewelry_Code, 1995, 2280, 3495, 315);

    auto* fraDescription = new QGroupBox(QStringLiteral("Description:"), this);
    fraDescription->setObjectName(QStringLiteral("fraDescription"));
    place(fraDescription, 120, 2760, 8160, 2415);
    txtDesc = makeMultiLineBox(fraDescription, "txtDesc", 4000);
    SetupSelectAllOnFocus(txtDesc);
    txtDesc->installEventFilter(this);
    place(txtDesc, 120, 270, 7920, 2025);

    cmdCancel = makeButton(this, "cmdCancel", QStringLiteral("&Cancel"));
    place(cmdCancel, 5340, 5295, 1395, 420);
    cmdOk = makeButton(this, "cmdOk", QStringLiteral("&Next >>"));
    place(cmdOk, 6885, 5295, 1395, 420);
    setSizeTwips(8520, 6240);
    setDefaultButton(cmdOk);
    setCancelButton(cmdCancel);

    connect(cmdOk, &QPushButton::clicked, this, &frmJewelry::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmJewelry::cmdCancel_Click);
}

void frmJewelry::Form_Load() {
    // One button per name of the list; buttons beyond it keep their own captions.
    for (int i = 0; i < kKindCount && i < JewelryTypeNames.size(); ++i) {
        kindCaption_[i] = JewelryTypeNames[i];
        pnlJewel[i]->setText(
            QString(kindCaption_[i]).replace(QLatin1Char('&'), QStringLiteral("&&")));
    }
    chosen_ = -1;
    lblClient->setText(FormatClientName());
    ShowProcessMode(lblProcess_Mode);
    const Jewelry_Rec& j = CurrentJewelry;
    if (j.numJewelry >= 0 && j.numJewelry < kKindCount) pnlJewel_Click(j.numJewelry);
    txtJewelry_Code->setText(j.txtJewelry_Code);
    txtDesc->setPlainText(BoxTextFromStored(j.txtDesc));
    platform::setHourglass(false);
}

bool frmJewelry::eventFilter(QObject* watched, QEvent* event) {
    // Enter starts a new line of the description instead of pressing Next.
    if (watched == txtDesc && event->type() == QEvent::FocusIn)
        setDefaultEnabled(false);
    else if (watched == txtDesc && event->type() == QEvent::FocusOut)
        setDefaultEnabled(true);
    return Form::eventFilter(watched, event);
}

void frmJewelry::showChosen(int index, bool on) {
    QFont font = pnlJewel[index]->font();
    font.setBold(on);
    font.setUnderline(on);
    pnlJewel[index]->setFont(font);
}

void frmJewelry::pnlJewel_Click(int index) {
    if (chosen_ >= 0) showChosen(chosen_, false);
    chosen_ = int16_t(index);
    showChosen(index, true);
}

bool frmJewelry::changed() const {
    const Jewelry_Rec& j = CurrentJewelry;
    return txtJewelry_Code->text() != j.txtJewelry_Code ||
           StoredTextFromBox(txtDesc->toPlainText()) != StoredTextFromBox(j.txtDesc) ||
           chosen_ != j.numJewelry;
}

bool frmJewelry::valid() {
    const QString desc = txtDesc->toPlainText();
    if (IsBlankText(desc)) {
        if (chosen_ < 0) {
            ShowWarningMessage(msg::Jwl1);
            return false;
        }
        if (pnlJewel[chosen_]->property("Tag").toString() == QLatin1String("other")) {
            ShowWarningMessage(msg::Jwl2);
            return false;
        }
    }
    if (StoredTextFromBox(desc) != StoredTextFromBox(CurrentJewelry.txtDesc) &&
        !CheckSpelling(txtDesc))
        return false;
    return true;
}

void frmJewelry::cmdOk_Click() {
    if (!valid()) return;
    platform::setHourglass(true);
    if (changed()) {
        StepModified = kTrue;
        Jewelry_Rec& j = CurrentJewelry;
        j.txtJewelry_Code = txtJewelry_Code->text();
        j.txtDesc = StoredTextFromBox(txtDesc->toPlainText());
        j.numJewelry = chosen_;
        j.txtJewelry = chosen_ < 0 ? QString() : kindCaption_[chosen_];
    }
    CallForm(kJPhotosForm, -1);
}

void frmJewelry::cmdCancel_Click() {
    if (!changed() || ConfirmDiscardChanges()) CloseFormCancel();
}

} // namespace quillon
