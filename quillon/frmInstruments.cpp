/*
 * Shows the item's instruments as two columns of check boxes and writes the choices back to
 * CurrentJewelry.Instruments on OK. One index serves as box number, caption number and position in
 * the list, and this ties the methods together. Form_Load fills the boxes; cmdOk_Click first runs
 * valid, then changed, and writes the list only after a difference. cmdCancel_Click uses the same
 * changed test to decide whether to ask.
 */
#include "quillon/frmInstruments.h"

#include "core/MessageCodes.h"
#include "common/ScreenParts.h"
#include "common/TextBoxes.h"
#include "common/modDispatch.h"
#include "core/modIniErr.h"
#include "common/modInput.h"
#include "core/records.h"
#include "platform/Hourglass.h"

#include <QCheckBox>
#include <QGroupBox>

namespace quillon {
namespace {

// Entry i labels box i and is stored as the text of list entry i. A new order would put other
// names on flags already stored, and kAllApplicable and kOther must keep pointing at the last two.
const char* const kCaptions[frmInstruments::kBoxCount] = {
    "Binocular Microscope",
    "10x Loupe",
    "Color Master Stones",
    "Diamond Lite",
    "Ultraviolet Lite",
    "MM Gauge",
    "Table Gauge",
    "Electronic Scale",
    "Colorimeter",
    "Electronic Diamond Tester",
    "Proportion Scope",
    "Polariscope",
    "Refractometer",
    "Spectroscope",
    "Dichroscope",
    "Specific Gravity Liquids",
    "Chelsea Filter",
    "Gold Tester",
    "All applicable instruments",
    "other...",
};

constexpr int kRows = 10;
constexpr int kFirstTop = 300;
constexpr int kRowStep = 360;
constexpr int kLeftColumn = 180;
constexpr int kRightColumn = 3000;

} // namespace

frmInstruments::frmInstruments() {
    setWindowTitle(QStringLiteral("QUILLON - Instruments"));
    fraInstrument = new QGroupBox(QStringLiteral("Instruments Used in Examination:"), this);
    fraInstrument->setObjectName(QStringLiteral("fraInstrument"));
    place(fraInstrument, 60, 60, 5865, 4455);

    for (int16_t i = 0; i < kBoxCount; ++i) {
        auto* box = new QCheckBox(QString::fromLatin1(kCaptions[i]), fraInstrument);
        box->setObjectName(QStringLiteral("chkInstrument_%1").arg(i));
        // A tag, whatever its text, takes the box out of cmdSelect_Click.
        if (i == kAllApplicable)
            box->setProperty("Tag", QStringLiteral("all"));
        if (i == kOther)
            box->setProperty("Tag", QStringLiteral("other"));
        // Boxes 0 to 9 fill the left column. Box 12 goes to the right one, at 300 + (12 % 10) *
        // 360 = 1020 from the top.
        const bool right = i >= kRows;
        place(box, right ? kRightColumn : kLeftColumn, kFirstTop + (i % kRows) * kRowStep,
              right ? 2775 : 2700, 285);
        chkInstrument[size_t(i)] = box;
        // The clicked signal comes from the user and not from setChecked, so code that sets this
        // box must call chkInstrument_Click itself, as Form_Load does.
        connect(box, &QCheckBox::clicked, this, [this, i] { chkInstrument_Click(i); });
    }
    txtInstrument = makeTextBox(fraInstrument, "txtInstrument", 50, false);
    place(txtInstrument, kRightColumn + 285, kFirstTop + (kOther % kRows) * kRowStep - 15, 2490,
          315);
    txtInstrument->hide();

    cmdSelect[0] = makeButton(fraInstrument, "cmdSelect_0", QStringLiteral("&Deselect all"));
    place(cmdSelect[0], kLeftColumn, 3960, 1695, 375);
    cmdSelect[1] = makeButton(fraInstrument, "cmdSelect_1", QStringLiteral("&Select all"));
    place(cmdSelect[1], kRightColumn, 3960, 1695, 375);
    for (int16_t i = 0; i < 2; ++i)
        connect(cmdSelect[size_t(i)], &QPushButton::clicked, this,
                [this, i] { cmdSelect_Click(i); });

    cmdCancel = makeButton(this, "cmdCancel", QStringLiteral("&Cancel"));
    place(cmdCancel, 3360, 4620, 1215, 375);
    cmdOk = makeButton(this, "cmdOk", QStringLiteral("&Next >>"));
    place(cmdOk, 4680, 4620, 1215, 375);
    setDefaultButton(cmdOk);
    setCancelButton(cmdCancel);
    setSizeTwips(6030, 5490);

    connect(cmdOk, &QPushButton::clicked, this, &frmInstruments::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmInstruments::cmdCancel_Click);
}

void frmInstruments::Form_Load() {
    unknownRows.show(UnknownRowLines(CurrentJewelry.UnknownListRows, {"3Instruments"}));
    const auto& list = CurrentJewelry.Instruments;
    for (int16_t i = 0; i < kBoxCount; ++i) {
        chkInstrument[size_t(i)]->setChecked(FlagToCheckValue(list[size_t(i)].numChecked) == 1);
        chkInstrument_Click(i);
        if (i == kOther && list[size_t(i)].numChecked != 0)
            txtInstrument->setText(list[size_t(i)].txtOption);
    }
}

void frmInstruments::chkInstrument_Click(int16_t index) {
    if (index != kOther)
        return;
    const bool on = IsChecked(chkInstrument[size_t(kOther)]);
    txtInstrument->setVisible(on);
    if (on) {
        // The check box spans 3000 to 5775 and the text box 3285 to 5775. They overlap, so the
        // text box must lie on top.
        txtInstrument->raise();
        // Before the form is on screen the text box is shown but doesn't ask for the focus.
        if (isVisible())
            txtInstrument->setFocus();
    }
}

void frmInstruments::cmdSelect_Click(int16_t index) {
    for (QCheckBox* box : chkInstrument)
        if (box->property("Tag").toString().isEmpty())
            box->setChecked(index == 1);
}

// The typed name counts only while "other..." is ticked, since OK stores an empty text for an
// unticked box.
bool frmInstruments::changed() const {
    const auto& list = CurrentJewelry.Instruments;
    for (int16_t i = 0; i < kBoxCount; ++i) {
        const bool on = IsChecked(chkInstrument[size_t(i)]);
        if (toFlag(on) != list[size_t(i)].numChecked)
            return true;
        if (on && i == kOther && txtInstrument->text() != list[size_t(i)].txtOption)
            return true;
    }
    return false;
}

bool frmInstruments::valid() {
    // Blanks alone don't count as a name. The text is stored as typed, not trimmed.
    if (IsChecked(chkInstrument[size_t(kOther)]) && TrimBlanks(txtInstrument->text()).isEmpty()) {
        ShowWarningMessage(msg::Ins1);
        txtInstrument->setFocus();
        return false;
    }
    return true;
}

void frmInstruments::cmdOk_Click() {
    if (!valid())
        return;
    const platform::Hourglass hourglass;
    // The test must run before the loop overwrites the list it compares with. Without a change the
    // list and ItemModified stay as they are, yet the form still closes as OK.
    if (changed()) {
        ItemModified = kTrue;
        auto& list = CurrentJewelry.Instruments;
        for (int16_t i = 0; i < kBoxCount; ++i) {
            const bool on = IsChecked(chkInstrument[size_t(i)]);
            list[size_t(i)].numChecked = toFlag(on);
            list[size_t(i)].txtOption = !on           ? QString()
                                        : i == kOther ? txtInstrument->text()
                                                      : QString::fromLatin1(kCaptions[i]);
        }
    }
    CloseFormOk();
}

void frmInstruments::cmdCancel_Click() {
    if (changed() && !ConfirmDiscardChanges())
        return;
    CloseFormCancel();
}

} // namespace quillon
