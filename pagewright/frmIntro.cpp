/*
 * Lays out one column of picture buttons with their descriptions and sends each click on: four
 * open a form through CallForm, while Exit goes to the main window. The constructor builds and
 * connects the controls, Form_Load fills in the version and decides which dialog buttons can be
 * used, and Form_Activate refreshes the data path. That path is not passed as an argument: it sits
 * in the shared AppraisalDbPath and is copied to SelectedPicturePath for the database dialog.
 */
#include "pagewright/frmIntro.h"
#include "data/ParameterRepair.h"

#include "common/MenuButtons.h"
#include "common/ScreenNames.h"
#include "common/ScreenParts.h"
#include "common/frmMDIMain.h"
#include "common/modDispatch.h"
#include "core/modIniErr.h"
#include "common/modMDIservices.h"
#include "core/records.h"
#include "pagewright/modSetPrt.h"

#include <QApplication>
#include <QStyle>
#include <QToolButton>

namespace pagewright {
namespace {

// Asks the application's current style for the icon, so a QApplication must exist before the
// screen is built. The result is a fixed pixmap, which does not follow a later change of style.
QPixmap standardPicture(QStyle::StandardPixmap which) {
    return QApplication::style()->standardIcon(which).pixmap(32, 32);
}

} // namespace

frmIntro::frmIntro() {
    setWindowTitle(QStringLiteral("Q U I L L O N - Customization"));

    cmdCustomize = makeMenuButton(this, "cmdCustomize", QStringLiteral("&Customize"),
                                  standardPicture(QStyle::SP_FileDialogDetailedView));
    cmdDB = makeMenuButton(this, "cmdDB", QStringLiteral("&Database"),
                           standardPicture(QStyle::SP_DriveHDIcon));
    cmdEXE = makeMenuButton(this, "cmdEXE", QStringLiteral("&Price Catalog"),
                            standardPicture(QStyle::SP_ComputerIcon));
    cmdAbout = makeMenuButton(this, "cmdAbout", QStringLiteral("&About"),
                              standardPicture(QStyle::SP_MessageBoxInformation));
    cmdExit = makeMenuButton(this, "cmdExit", QStringLiteral("E&xit"), DoorPicture());

    // The table copies the button pointers, so the buttons must be created before it. Its order is
    // the order on the screen from top to bottom.
    const struct {
        QToolButton* button;
        const char* label;
    } rows[] = {
        {cmdCustomize, "Customize QUILLON for need and taste."},
        {cmdDB, "Select location of Database."},
        {cmdEXE, "Setup pricing system invocation command. "},
        {cmdAbout, "About QUILLON."},
        {cmdExit, "Exit QUILLON customization."},
    };
    constexpr int kLeft = 360;
    constexpr int kTextLeft = 1920;
    constexpr int kTextWidth = 5160;
    // Each row takes 1080: a button 960 high and a gap of 120. After five rows top is 240 + 5 *
    // 1080 = 5640, from which the version line, the help line and the window height are measured.
    int top = 240;
    for (const auto& row : rows) {
        place(row.button, kLeft, top, 1440, 960);
        QLabel* beside = makeLabel(this, QString::fromLatin1(row.label));
        beside->setWordWrap(true);
        // The database row holds two lines beside its button, so its description gets less height.
        // The path field ends at top + 450 + 360 = top + 810, still within the button's 960.
        if (row.button == cmdDB) {
            place(beside, kTextLeft, top + 60, kTextWidth, 300);
            place(makeLabel(this, QStringLiteral("Current path is:")), kTextLeft, top + 480, 1440,
                  300);
            pnlDB = makeLabel(this, QString(), "pnlDB");
            pnlDB->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            pnlDB->setTextInteractionFlags(Qt::NoTextInteraction);
            place(pnlDB, kTextLeft + 1440, top + 450, kTextWidth - 1440, 360);
        } else {
            place(beside, kTextLeft, top + 180, kTextWidth, 600);
        }
        top += 1080;
    }
    place(makeLabel(this, QStringLiteral("QUILLON Version")), kLeft, top + 60, 1800, 285);
    lblVersion_Number = makeLabel(this, QString(), "lblVersion_Number");
    place(lblVersion_Number, kLeft + 1800, top + 60, 1200, 285);
    place(makeLabel(this, QStringLiteral("Help is always available by pressing F1")), kLeft,
          top + 480, 6360, 285);
    setSizeTwips(kTextLeft + kTextWidth + 360, top + 1200);

    connect(cmdCustomize, &QToolButton::clicked, this, &frmIntro::cmdCustomize_Click);
    connect(cmdDB, &QToolButton::clicked, this, &frmIntro::cmdDB_Click);
    connect(cmdEXE, &QToolButton::clicked, this, &frmIntro::cmdEXE_Click);
    connect(cmdAbout, &QToolButton::clicked, this, &frmIntro::cmdAbout_Click);
    connect(cmdExit, &QToolButton::clicked, this, &frmIntro::cmdExit_Click);
}

void frmIntro::Form_Load() {
    lblVersion_Number->setText(QStringLiteral("5.0"));
    // The dialogs are opened only once this program has them.
    cmdDB->setEnabled(IsFormRegistered(screens::frmDBDial));
    cmdEXE->setEnabled(IsFormRegistered(screens::frmEXEDial));
}

// Set on activation rather than on load, so that a path changed while a dialog was in front shows
// when this menu comes back.
void frmIntro::Form_Activate() { pnlDB->setText(GetPathPart(1, AppraisalDbPath)); }

void frmIntro::cmdCustomize_Click() {
    // A file whose version row is damaged is named, with Quillon's Repair as the way out.
    if (!data::OpenedUnlessVersionRowDamaged(PrepareSetup, msg::PM3))
        return;
    CallForm(screens::frmMain, 0);
}

void frmIntro::cmdDB_Click() {
    // Must be set before the call, so that the current data path is in place when the dialog
    // opens.
    SelectedPicturePath = AppraisalDbPath;
    CallForm(screens::frmDBDial, 0);
}

void frmIntro::cmdEXE_Click() { CallForm(screens::frmEXEDial, 0); }

void frmIntro::cmdAbout_Click() { CallForm(screens::frmAbout, 0); }

void frmIntro::cmdExit_Click() {
    // Without a main window the click does nothing. The close request goes to the main window
    // because the whole program is to end, not just this menu.
    if (frmMDIMain* main = frmMDIMain::instance())
        main->requestClose();
}

} // namespace pagewright
