/*
 * Builds the start menu, one picture button and one line of text per row, and opens the screen
 * behind the button clicked. Form_Load fills in the name and the version and enables the database
 * button if its screen is registered. The appraisal button is the one with work to do first:
 * PrepareAppraisal runs before frmMain is called, and a failed result keeps the user on this menu.
 * Exit goes through the main window.
 */
#include "quillon/frmIntro.h"
#include "data/ParameterRepair.h"

#include "common/ScreenNames.h"
#include "common/frmMDIMain.h"
#include "common/modDispatch.h"
#include "core/modIniErr.h"
#include "common/modInput.h"
#include "core/records.h"
#include "data/modDB.h"
#include "data/modPM.h"
#include "common/MenuButtons.h"
#include "common/ScreenParts.h"
#include "quillon/modCalc.h"
#include "core/modService.h"
#include "platform/SystemServices.h"
#include "quillon/modGemCatalogue.h"

#include <QFileInfo>
#include <QPainter>
#include <QToolButton>

namespace quillon {
namespace {

constexpr int64_t kNeededFreeBytes = 1000000;

// The pictures above the captions: the catalogue's diamond, a database, an "i", an open door.
QPixmap buttonPicture(int which) {
    // Returned before the painter is set up, because this picture comes ready from the catalogue.
    if (which == 0)
        return GetGemPicture(kDiamondSpecies);
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(20, 40, 110), 1.5));
    switch (which) {
    case 1:
        p.setBrush(QColor(225, 225, 200));
        // The three shapes form a cylinder. The ellipses are centred on the body's edges, at y =
        // 26 and y = 8, and the upper one is drawn last so that its fill covers the body's top
        // edge.
        p.drawRect(QRectF(6, 8, 20, 18));
        p.drawEllipse(QRectF(6, 22, 20, 8));
        p.drawEllipse(QRectF(6, 4, 20, 8));
        break;
    case 2:
        p.setBrush(QColor(220, 235, 255));
        p.drawEllipse(QRectF(3, 3, 26, 26));
        p.setPen(QPen(QColor(20, 40, 110), 3));
        // With a pen 3 wide the point becomes the dot of the "i" and the line below it the stem.
        p.drawPoint(QPointF(16, 9.5));
        p.drawLine(QPointF(16, 14), QPointF(16, 24));
        break;
    default:
        return DoorPicture();
    }
    return pm;
}

QToolButton* menuButton(QWidget* parent, const char* name, const QString& caption, int picture) {
    return makeMenuButton(parent, name, caption, buttonPicture(picture));
}

} // namespace

frmIntro::frmIntro() {
    setWindowTitle(QStringLiteral("Q U I L L O N - Introduction"));

    place(makeLabel(this, QStringLiteral("QUILLON Version")), 360, 240, 1800, 285);
    lblVersion_Number = makeLabel(this, QString(), "lblVersion_Number");
    place(lblVersion_Number, 2160, 240, 1200, 285);
    place(makeLabel(this, QStringLiteral("Varadazor:")), 360, 645, 1800, 285);
    pnlVaradazor = makeLabel(this, QString(), "pnlVaradazor");
    pnlVaradazor->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    place(pnlVaradazor, 2160, 600, 4560, 360);

    cmdVaradazo = menuButton(this, "cmdVaradazo", QStringLiteral("A&ppraise"), 0);
    cmdDB = menuButton(this, "cmdDB", QStringLiteral("&Database"), 1);
    cmdAbout = menuButton(this, "cmdAbout", QStringLiteral("&About"), 2);
    cmdExit = menuButton(this, "cmdExit", QStringLiteral("E&xit"), 3);
    // The order of the rows is the order on the screen, from top to bottom.
    const struct {
        QToolButton* button;
        const char* label;
    } rows[] = {
        {cmdVaradazo, "Varadazo the value of a given jewelry and print certificate."},
        {cmdDB, "Maintain the Clients and Appraisals database."},
        {cmdAbout, "About QUILLON."},
        {cmdExit, "Exit QUILLON."},
    };
    // The rows start at 1200, 2280, 3360 and 4440, which leaves top at 5520. The help line and the
    // form's height are derived from that, so another row moves both down.
    int top = 1200;
    for (const auto& row : rows) {
        place(row.button, 360, top, 1320, 960);
        QLabel* beside = makeLabel(this, QString::fromLatin1(row.label));
        beside->setWordWrap(true);
        place(beside, 1920, top + 180, 4800, 600);
        top += 1080;
    }
    place(makeLabel(this, QStringLiteral("Help is always available by pressing F1")), 360,
          top + 120, 6360, 285);
    setSizeTwips(7080, top + 900);

    connect(cmdVaradazo, &QToolButton::clicked, this, &frmIntro::cmdVaradazo_Click);
    connect(cmdDB, &QToolButton::clicked, this, &frmIntro::cmdDB_Click);
    connect(cmdAbout, &QToolButton::clicked, this, &frmIntro::cmdAbout_Click);
    connect(cmdExit, &QToolButton::clicked, this, &frmIntro::cmdExit_Click);
}

void frmIntro::Form_Load() {
    pnlVaradazor->setText(CurrentVaradazor);
    lblVersion_Number->setText(GetVersionText());
    // The maintenance screen is opened only once this program has it.
    cmdDB->setEnabled(IsFormRegistered(screens::frmDB));
}

void PrepareAppraisal() {
    const platform::Hourglass hourglass;
    ReadLocaleSettings();
    InitWeightFactorTables();
    LoadPrintSetup();
    RefreshGemNames();
    if (!HasFreeDiskSpace(DatabasePath, kNeededFreeBytes))
        ShowErrorMessage(msg::Spc1, DiskRootOf(DatabasePath));
    // Set before the open call, which therefore runs with selector 0.
    DatabaseSelector = 0;
    OpenAppraisalDatabase(DatabasePath);
}

void frmIntro::cmdVaradazo_Click() {
    // A file whose version row is damaged is named, with Repair on this menu as the way out.
    if (!data::OpenedUnlessVersionRowDamaged(PrepareAppraisal, msg::DB222))
        return;
    // Called with 1, while the database and about screens are called with 0.
    CallForm(screens::frmMain, 1);
}

void frmIntro::cmdDB_Click() { CallForm(screens::frmDB, 0); }

void frmIntro::cmdAbout_Click() { CallForm(screens::frmAbout, 0); }

void frmIntro::cmdExit_Click() {
    // Asks the main window to close instead of ending the program here. Without a main window the
    // click does nothing.
    if (frmMDIMain* main = frmMDIMain::instance())
        main->requestClose();
}

} // namespace quillon
