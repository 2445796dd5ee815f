#include "quillon/frmLogin.h"

#include "common/ListGrid.h"
#include "common/ScreenNames.h"
#include "common/ScreenParts.h"
#include "common/TextBoxes.h"
#include "common/frmMDIMain.h"
#include "common/modDispatch.h"
#include "core/modIniErr.h"
#include "common/modInput.h"
#include "data/Maintenance.h"
#include "data/ParameterRepair.h"
#include "data/modPM.h"
#include "platform/Hourglass.h"
#include "platform/Services.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/dao/Dao.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPainter>
#include <cmath>

namespace quillon {
namespace {

constexpr int kMaxText = 80;

// The screen's icon: a key.
QPixmap loginIcon() {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(120, 90, 10), 1.5));
    p.setBrush(QColor(230, 190, 60));
    p.drawEllipse(QRectF(1.5, 4.5, 7, 7));
    p.drawLine(QPointF(8.5, 8), QPointF(15, 8));
    p.drawLine(QPointF(12.5, 8), QPointF(12.5, 11));
    p.drawLine(QPointF(14.5, 8), QPointF(14.5, 10.5));
    return pm;
}

// Gives the box the focus with its whole text selected, also when it had the focus already
// (the message box before it may not have taken the focus away).
void focusWhole(QLineEdit* box) {
    box->setFocus();
    SelectAllText(box);
}

QLineEdit* textBox(QWidget* parent, const char* name, bool secret) {
    auto* t = new QLineEdit(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setMaxLength(kMaxText);
    if (secret)
        t->setEchoMode(QLineEdit::Password); // shown as asterisks (the screen style's)
    SetupSelectAllOnFocus(t);
    return t;
}

// Runs a write of the sign-in screen. When the database refuses it (a read-only data folder,
// a locked or damaged file), the message says so with the database's own report, nothing is
// changed, and the screen stays usable; false then.
template <class Write> bool writeOrReport(Write&& write) {
    try {
        write();
        return true;
    } catch (const platform::dao::DaoError& e) {
        ShowDatabaseFailure(e);
        return false;
    }
}

// Opens the parameter database for the sign-in. One whose version row its tables contradict
// is damaged: since Repair on the Database screen lies behind the sign-in, the appraiser may
// repair it here (the damaged file is kept beside it); No ends the program, the file as it was.
void openForSignIn() {
    try {
        OpenParameterDatabase(ParameterDbPath);
        return;
    } catch (const data::DamagedVersionRow&) {
    }
    if (!ConfirmOperation(GetLabelText(lbl::RepairParameterFileAsk) + QStringLiteral("\r\r") +
                              ParameterDbPath,
                          lbl::RepairParameterFileAsk))
        platform::processExit().exitNow(0);
    {
        const platform::Hourglass hourglass;
        RepairAppraisalDatabase(ParameterDbPath);
    }
    OpenParameterDatabase(ParameterDbPath);
}

} // namespace

frmLogin::frmLogin() {
    setWindowTitle(QStringLiteral("QUILLON - Varadazor Login"));
    setWindowIcon(QIcon(loginIcon()));

    pnlNew = new QGroupBox(QStringLiteral("Login a new appraiser:"), this);
    pnlNew->setObjectName(QStringLiteral("pnlNew"));
    place(pnlNew, 120, 60, 5895, 2340);
    place(makeLabel(pnlNew, QStringLiteral("Varadazor Name and Title")), 240, 300, 5400, 240);
    place(makeLabel(pnlNew, QStringLiteral("(as will appear on the certificate):")), 240, 540, 5400,
          255);
    txtName = textBox(pnlNew, "txtName", false);
    place(txtName, 240, 825, 5415, 330);
    place(makeLabel(pnlNew, QStringLiteral("Password (optional):")), 240, 1320, 3000, 255);
    txtPassword = textBox(pnlNew, "txtPassword", true);
    place(txtPassword, 240, 1605, 3000, 330);
    cmdAdd = makeButton(pnlNew, "cmdAdd", QStringLiteral("&New"));
    place(cmdAdd, 4320, 1560, 1335, 420);

    pnlLogins = new QGroupBox(QStringLiteral("Login an existing appraiser:"), this);
    pnlLogins->setObjectName(QStringLiteral("pnlLogins"));
    place(pnlLogins, 120, 2520, 5895, 3660);
    place(makeLabel(pnlLogins, QStringLiteral("Select appraiser and function")), 240, 300, 5400,
          255);
    grdLogins = new platform::FlexGrid(pnlLogins);
    grdLogins->setObjectName(QStringLiteral("grdLogins"));
    place(grdLogins, 240, 585, 5415, 1950);
    place(makeLabel(pnlLogins, QStringLiteral("Password:")), 240, 2640, 3000, 255);
    txtcheckPass = textBox(pnlLogins, "txtcheckPass", true);
    place(txtcheckPass, 240, 2925, 3000, 330);
    cmdUpdate = makeButton(pnlLogins, "cmdUpdate", QStringLiteral("&Select"));
    place(cmdUpdate, 3420, 2880, 1080, 420);
    cmdDelete = makeButton(pnlLogins, "cmdDelete", QStringLiteral("&Delete"));
    place(cmdDelete, 4575, 2880, 1080, 420);

    cmdCancel = makeButton(this, "cmdCancel", QStringLiteral("&Cancel"));
    place(cmdCancel, 4680, 6300, 1335, 420);
    setSizeTwips(6255, 7380);
    setDefaultButton(cmdUpdate);
    setCancelButton(cmdCancel);

    connect(cmdAdd, &QPushButton::clicked, this, &frmLogin::cmdAdd_Click);
    connect(cmdUpdate, &QPushButton::clicked, this, &frmLogin::cmdUpdate_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmLogin::cmdDelete_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmLogin::cmdCancel_Click);
    connect(grdLogins, &platform::FlexGrid::Click, this, &frmLogin::grdLogins_Click);
    connect(grdLogins, &platform::FlexGrid::DblClick, this, &frmLogin::grdLogins_DblClick);
    FollowKeyboardRow(grdLogins);
    marker_ = RowMarker(grdLogins);
    // The marker stays on the row that the commands act on, however the user moved.
    connect(grdLogins, &platform::FlexGrid::RowColChange, this,
            [this] { marker_.showOn(grdLogins->Row()); });
}

void frmLogin::Form_Load() {
    openForSignIn();
    marker_.reset();
    SetupGrid(grdLogins, 2);
    grdLogins->setRow(0);
    grdLogins->setCol(0);
    grdLogins->setCellPicture(loginIcon());
    grdLogins->setCol(1);
    writeCell(1, QStringLiteral("Varadazor Name and Title"));
    grdLogins->setRow(1);

    SelectLoginList(QString());
    loginCount_ = int16_t(LoginList.recordCount());
    if (loginCount_ > 0) {
        grdLogins->setRows(2);
        grdLogins->setRows(loginCount_ + 2);
        logins_.assign(size_t(loginCount_) + 1, Login_Rec{});
        for (int i = 1; i <= loginCount_; ++i) {
            ReadLoginRecord();
            logins_[size_t(i)] = CurrentLogin;
            writeRow(i);
            LoginList.moveNext();
        }
    } else {
        // First use: offer the owner's name and keep only the New part of the screen.
        txtName->setText(OwnerName);
        pnlLogins->hide();
        const int buttonHeight =
            int(std::lround(double(cmdCancel->height() * platform::kTwipsPerPixel)));
        const int third = buttonHeight / 3;
        const int top = platform::toTwips(pnlLogins->y()) + third;
        cmdCancel->move(cmdCancel->x(), platform::toPixels(top));
        setSizeTwips(widthTwips(), top + 2 * buttonHeight + third);
        CenterFormInMdi(this);
        // Select is hidden with the list frame: Enter presses New instead of an unseen button.
        setDefaultButton(cmdAdd);
    }
    LoginList.close();
}

void frmLogin::Form_Unload() { CloseParameterDatabase(); }

void frmLogin::writeCell(int col, const QString& text) {
    grdLogins->setCol(col);
    const double needed = grdLogins->TextWidthTwips(text);
    if (grdLogins->ColWidth(col) < needed)
        grdLogins->setColWidth(col, int(std::lround(needed * 1.1)));
    grdLogins->setText(text);
}

void frmLogin::writeRow(int row) {
    grdLogins->setRow(row);
    writeCell(0, QLatin1Char(' ') + QString::number(row));
    marker_.moveTo(row);
    writeCell(1, logins_[size_t(row)].txtName);
}

void frmLogin::grdLogins_Click() { marker_.moveTo(grdLogins->Row()); }

void frmLogin::grdLogins_DblClick() { cmdUpdate_Click(); }

void frmLogin::cmdAdd_Click() {
    const QString name = TrimBlanks(txtName->text());
    if (name.isEmpty()) {
        ShowWarningMessage(msg::Log1);
        focusWhole(txtName);
        return;
    }
    for (int i = 1; i <= loginCount_; ++i) {
        if (logins_[size_t(i)].txtName == name) {
            ShowWarningMessage(msg::Log2);
            focusWhole(txtName);
            return;
        }
    }
    CurrentLogin = Login_Rec{};
    CurrentLogin.txtName = name;
    if (!writeOrReport([&] { AddLoginRecord(TrimBlanks(txtPassword->text())); })) {
        focusWhole(txtName);
        return;
    }
    signIn();
}

void frmLogin::cmdUpdate_Click() {
    const int row = grdLogins->Row();
    if (row < 1 || row > loginCount_) {
        cmdAdd_Click();
        return;
    }
    CurrentLogin = logins_[size_t(row)];
    // Checking the password of a converted login also stores its new hash: a write.
    bool verified = false;
    if (!writeOrReport([&] { verified = VerifyLoginPassword(TrimBlanks(txtcheckPass->text())); }))
        return;
    if (verified) {
        signIn();
        return;
    }
    ShowWarningMessage(msg::Log3, CurrentLogin.txtName);
    focusWhole(txtcheckPass);
}

void frmLogin::cmdDelete_Click() {
    const int row = grdLogins->Row();
    if (row < 1 || row > loginCount_)
        return;
    // Only the appraiser who knows the password may remove the login.
    CurrentLogin = logins_[size_t(row)];
    bool verified = false;
    if (!writeOrReport([&] { verified = VerifyLoginPassword(TrimBlanks(txtcheckPass->text())); }))
        return;
    if (!verified) {
        ShowWarningMessage(msg::Log3, CurrentLogin.txtName);
        focusWhole(txtcheckPass);
        return;
    }
    if (!ConfirmRowDelete(row, grdLogins->TextMatrix(row, 1)))
        return;
    if (!writeOrReport([] { DeleteLoginRecord(); }))
        return;

    grdLogins->RemoveItem(row);
    marker_.rowRemoved(row);
    logins_.erase(logins_.begin() + row);
    --loginCount_;
    for (int i = 1; i <= loginCount_; ++i)
        writeRow(i);
    txtcheckPass->clear();
}

void frmLogin::cmdCancel_Click() {
    if (frmMDIMain* main = frmMDIMain::instance())
        main->requestClose();
}

void frmLogin::signIn() {
    CurrentVaradazor = CurrentLogin.txtName;
    UnloadCurrentForm();
    GoToForm(screens::frmIntro);
}

} // namespace quillon
