/*
 * Shows the opening menu and leads from it to the two selection screens, the about box or the end
 * of the program. Each of the two selection buttons runs PrepareSelection through a gate that
 * reports whether the database was opened, and calls its screen only when the gate returns true.
 * The preparation is repeated at each such click and not kept from an earlier one. Exit goes
 * through the main window instead of closing the menu itself.
 */
#include "reports/frmIntro.h"
#include "data/ParameterRepair.h"

#include "common/MenuButtons.h"
#include "common/ScreenNames.h"
#include "common/ScreenParts.h"
#include "common/frmMDIMain.h"
#include "common/modDispatch.h"
#include "core/modIniErr.h"
#include "common/modInput.h"
#include "core/records.h"
#include "data/modDB.h"
#include "data/modPM.h"

#include <QFrame>
#include <QPainter>
#include <QToolButton>

namespace reports {
namespace {

// Falling short of this amount only brings up a message in PrepareSelection; the database is
// opened all the same.
constexpr int64_t kNeededFreeBytes = 1000000;

// A client card: a head and shoulders over the lines of an address.
QPixmap clientPicture() {
    return DrawButtonPicture([](QPainter& p) {
        p.setPen(QPen(QColor(20, 40, 110), 1.5));
        p.setBrush(QColor(255, 250, 230));
        p.drawRoundedRect(QRectF(2, 6, 28, 21), 2, 2);
        p.setBrush(QColor(90, 120, 190));
        p.drawEllipse(QRectF(6, 9, 7, 7));
        // QPainter counts angles in sixteenths of a degree, so 180 * 16 is a half turn and the
        // chord is the upper half of its ellipse: the shoulders.
        p.drawChord(QRectF(4, 16, 11, 12), 0, 180 * 16);
        p.setPen(QPen(QColor(20, 40, 110), 1.2));
        for (int y : {12, 17, 22})
            p.drawLine(QPointF(17, y), QPointF(27, y));
    });
}

// A ring with its stone.
QPixmap jewelryPicture() {
    return DrawButtonPicture([](QPainter& p) {
        p.setPen(QPen(QColor(190, 150, 40), 3));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(7, 12, 18, 17));
        p.setPen(QPen(QColor(20, 40, 110), 1.2));
        p.setBrush(QColor(170, 215, 255));
        // Drawn after the ring, the stone covers its top: the ring begins at y 12 and the lowest
        // corner of the stone is at y 14.
        const QPointF stone[] = {{10, 8}, {13, 4}, {19, 4}, {22, 8}, {16, 14}};
        p.drawPolygon(stone, 5);
    });
}

// An "i" in a circle.
QPixmap aboutPicture() {
    return DrawButtonPicture([](QPainter& p) {
        p.setPen(QPen(QColor(20, 40, 110), 1.5));
        p.setBrush(QColor(220, 235, 255));
        p.drawEllipse(QRectF(3, 3, 26, 26));
        p.setPen(QPen(QColor(20, 40, 110), 3));
        p.drawPoint(QPointF(16, 9.5));
        p.drawLine(QPointF(16, 14), QPointF(16, 24));
    });
}

} // namespace

frmIntro::frmIntro() {
    setWindowTitle(QStringLiteral("QUILLON - Reports Production"));

    constexpr int kLeft = 360;
    constexpr int kTextWidth = 4800;
    // The columns follow from each other: the buttons begin at 360 + 4800 + 240 = 5400, and the
    // window is 5400 + 1320 + 360 = 7080 twips wide.
    constexpr int kButtonLeft = kLeft + kTextWidth + 240;
    constexpr int kButtonWidth = 1320;
    constexpr int kWidth = kButtonLeft + kButtonWidth + 360;

    place(makeLabel(this, QStringLiteral("QUILLON Version")), kLeft, 240, 1800, 285);
    lblVersion_Number = makeLabel(this, QString(), "lblVersion_Number");
    place(lblVersion_Number, kLeft + 1800, 240, 1200, 285);
    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("linHeading"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    place(line, kLeft, 645, kWidth - 2 * kLeft, 30);

    cmdClient = makeMenuButton(this, "cmdClient", QStringLiteral("by &Client"), clientPicture());
    cmdJewelry =
        makeMenuButton(this, "cmdJewelry", QStringLiteral("by &Jewelry"), jewelryPicture());
    cmdAbout = makeMenuButton(this, "cmdAbout", QStringLiteral("&About"), aboutPicture());
    cmdExit = makeMenuButton(this, "cmdExit", QStringLiteral("E&xit"), DoorPicture());
    const struct {
        QToolButton* button;
        const char* label;
    } rows[] = {
        {cmdClient, "Report: Selection by Clients information."},
        {cmdJewelry, "Report: Selection by Jewelry information."},
        {cmdAbout, "About QUILLON."},
        {cmdExit, "Exit QUILLON."},
    };
    // Each row takes 1080 twips: a button of 960 and a gap of 120. The text beside it is 600 high
    // and starts 180 lower, so both have the same middle. After four rows top is 5160, where the
    // help line and the window height are reckoned from.
    int top = 840;
    for (const auto& row : rows) {
        place(row.button, kButtonLeft, top, kButtonWidth, 960);
        QLabel* beside = makeLabel(this, QString::fromLatin1(row.label));
        beside->setWordWrap(true);
        beside->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        place(beside, kLeft, top + 180, kTextWidth, 600);
        top += 1080;
    }
    place(makeLabel(this, QStringLiteral("Help is always available by pressing F1")), kLeft,
          top + 120, kWidth - 2 * kLeft, 285);
    setSizeTwips(kWidth, top + 900);
    setDefaultButton(cmdClient);

    connect(cmdClient, &QToolButton::clicked, this, &frmIntro::cmdClient_Click);
    connect(cmdJewelry, &QToolButton::clicked, this, &frmIntro::cmdJewelry_Click);
    connect(cmdAbout, &QToolButton::clicked, this, &frmIntro::cmdAbout_Click);
    connect(cmdExit, &QToolButton::clicked, this, &frmIntro::cmdExit_Click);
}

void frmIntro::Form_Load() {
    lblVersion_Number->setText(GetVersionText());
    // A selection screen is opened only once this program has it.
    cmdClient->setEnabled(IsFormRegistered(screens::frmClient));
    cmdJewelry->setEnabled(IsFormRegistered(screens::frmJewelry));
}

void PrepareSelection() {
    // The hourglass lasts until the function is left, by its end or by an exception.
    const platform::Hourglass hourglass;
    ReadLocaleSettings();
    LoadPrintSetup();
    // The check does not end the preparation: after the message the steps below still run.
    if (!HasFreeDiskSpace(DatabasePath, kNeededFreeBytes))
        ShowErrorMessage(msg::Spc1, DiskRootOf(DatabasePath));
    DatabaseSelector = 0;
    OpenAppraisalDatabase(DatabasePath);
}

void frmIntro::cmdClient_Click() {
    // When the gate returns false the menu simply stays, and no selection screen is opened on a
    // database that is not ready.
    if (!data::OpenedUnlessVersionRowDamaged(PrepareSelection, msg::PM3))
        return;
    CallForm(screens::frmClient, 1);
}

void frmIntro::cmdJewelry_Click() {
    if (!data::OpenedUnlessVersionRowDamaged(PrepareSelection, msg::PM3))
        return;
    CallForm(screens::frmJewelry, 1);
}

void frmIntro::cmdAbout_Click() { CallForm(screens::frmAbout, 0); }

void frmIntro::cmdExit_Click() {
    // Without a main window there is nothing to close and the click does nothing.
    if (frmMDIMain* main = frmMDIMain::instance())
        main->requestClose();
}

} // namespace reports
