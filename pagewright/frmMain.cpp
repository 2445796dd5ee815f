/*
 * Builds the menu from a table of rows and keeps track of what the opened screens did. A click
 * clears StepModified and calls a screen; when the menu is activated again, it reads the shared
 * LastFormOk and StepModified to learn whether that screen stored a change. The answer gathers in
 * SetupModified, which Finish hands to the saving code and Cancel uses to decide whether to ask.
 */
#include "pagewright/frmMain.h"

#include "common/ScreenNames.h"
#include "common/ScreenParts.h"
#include "common/modDispatch.h"
#include "core/modIniErr.h"
#include "core/records.h"
#include "pagewright/modSave.h"

#include <QPushButton>

namespace pagewright {
namespace {

// A row's position in the table is its button index, which kPrint and kFinish also refer to.
// Finish has an empty screen name because it opens none.
struct MenuRow {
    const char* caption;
    const char* screen;
    const char* label;
};

// In the order of the buttons' indices.
constexpr MenuRow kRows[10] = {
    {"Pa&ge", screens::frmPaper, "Page - Setup page Orientation, Margins and Border."},
    {"&Layout", screens::frmFonts,
     "Layout - Setup certificate Header, Body and Footer, text and fonts."},
    {"La&bels", screens::frmLabels, "Labels - Setup certificate detailed Body text."},
    {"&Text", screens::frmText,
     "Text - Define Cover Letter and Appendix text for attachments to certificate."},
    {"Termi&nology", screens::frmStShs, "Terminology - Define Stones and Shapes names."},
    {"Fact&ors", screens::frmFactors,
     "Factors - Define required precision, Display resolution, default Units of measurement "
     "and Date format."},
    {"&Print", screens::frmPrint, "Print - Print sample certificate."},
    {"&Finish", "", "Finish - Save new setup."},
    {"Li&miting Conditions", screens::frmText0,
     "Limiting Conditions - Define text specific to appraisal type for attachments to "
     "certificate."},
    {"&Watches", screens::frmWatches, "Watches - Define table of brand names of watches."},
};

// The order in which the buttons stand on the screen, top to bottom.
constexpr int kScreenOrder[10] = {0, 1, 2, 3, 8, 4, 5, 9, 6, 7};

} // namespace

frmMain::frmMain() {
    setWindowTitle(QStringLiteral("QUILLON - Setup"));
    constexpr int kLeft = 360;
    constexpr int kButtonWidth = 2160;
    constexpr int kButtonHeight = 420;
    constexpr int kTextLeft = kLeft + kButtonWidth + 240;
    constexpr int kTextWidth = 6480;
    constexpr int kStep = 600;
    int top = 300;
    // The index stays the button's identity in its object name, in cmdCommon and in its click,
    // while only the position follows kScreenOrder. Index 8, for example, stands fifth, at 300 + 4
    // * 600 = 2700.
    for (int index : kScreenOrder) {
        const MenuRow& row = kRows[index];
        const QByteArray name = "cmdCommon_" + QByteArray::number(index);
        QPushButton* b = makeButton(this, name.constData(), QString::fromLatin1(row.caption));
        place(b, kLeft, top, kButtonWidth, kButtonHeight);
        cmdCommon[size_t(index)] = b;
        QLabel* beside = makeLabel(this, QString::fromLatin1(row.label));
        beside->setWordWrap(true);
        place(beside, kTextLeft, top - 60, kTextWidth, 540);
        connect(b, &QPushButton::clicked, this, [this, index] { cmdCommon_Click(index); });
        top += kStep;
    }
    cmdCancel = makeButton(this, "cmdCancel", QStringLiteral("&Cancel"));
    place(cmdCancel, kLeft, top + 120, kButtonWidth, kButtonHeight);
    connect(cmdCancel, &QPushButton::clicked, this, &frmMain::cmdCancel_Click);
    setCancelButton(cmdCancel);
    setSizeTwips(kTextLeft + kTextWidth + 360, top + 1200);
}

void frmMain::Form_Load() {
    // The first activation after loading is no return from a screen. Without this flag, values
    // left in LastFormOk and StepModified by earlier work could mark the setup as changed.
    firstActivation_ = true;
    SetupModified = false;
    // A screen that this program does not have yet is never opened.
    for (int i = 0; i < 10; ++i)
        if (i != kFinish)
            cmdCommon[size_t(i)]->setEnabled(
                IsFormRegistered(QString::fromLatin1(kRows[i].screen)));
}

void frmMain::Form_Activate() {
    if (firstActivation_) {
        firstActivation_ = false;
        return;
    }
    // Printing a sample never marks the setup changed, whatever the dialog left behind.
    const bool fromPrint = printOpened_;
    // Cleared on each return, so that only the activation after the print dialog is exempt.
    printOpened_ = false;
    // Both are needed: the screen ended with OK and it stored a change. SetupModified is only
    // raised here, so a later screen left without a change does not undo it.
    if (!fromPrint && LastFormOk == kTrue && StepModified == kTrue)
        SetupModified = true;
}

void frmMain::cmdCommon_Click(int index) {
    // Cleared before a screen opens, so that a change stored by the previous screen is not counted
    // again for this one.
    StepModified = kFalse;
    if (index == kFinish) {
        Finish();
        return;
    }
    printOpened_ = index == kPrint;
    CallForm(QString::fromLatin1(kRows[index].screen), 0);
}

void frmMain::Finish() {
    const SaveOutcome outcome = SaveAllSetupTables(SetupModified);
    // Either outcome leaves the menu open and SetupModified as it was, so the user can try Finish
    // again. Any other outcome closes the menu.
    if (outcome == SaveOutcome::Failed || outcome == SaveOutcome::Cancelled)
        return;
    CloseCurrentForm();
}

void frmMain::cmdCancel_Click() {
    // The question comes only when there is something to lose; refusing it keeps the menu open.
    if (SetupModified && !ConfirmDiscardChanges())
        return;
    CloseCurrentForm();
}

} // namespace pagewright
