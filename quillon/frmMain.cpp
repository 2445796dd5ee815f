#include "quillon/frmMain.h"

#include "common/ScreenNames.h"
#include "common/modDispatch.h"
#include "core/modIniErr.h"
#include "common/modInit.h"
#include "core/records.h"
#include "data/Clients.h"
#include "data/Jewelry.h"
#include "data/TransactionGuard.h"
#include "data/modDB.h"
#include "platform/Services.h"
#include "common/MenuButtons.h"
#include "common/ScreenParts.h"

#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <exception>

int16_t quillon::CertificatePrinted = kFalse;

namespace quillon {
namespace {

constexpr int16_t kFinish = 5;
constexpr int kButtonLeft = 4560;
constexpr int kButtonWidth = 1320;
constexpr int kButtonHeight = 840;
constexpr int kFirstTop = 240;
constexpr int kRowStep = 990;

// The pictures of the steps: a person, a ring, a loupe, a sheet, a door.
QPixmap stepPicture(int step) {
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(20, 40, 110), 1.5));
    switch (step) {
    case StepClient:
        p.setBrush(QColor(240, 205, 170));
        p.drawEllipse(QRectF(10, 3, 12, 12));
        p.setBrush(QColor(90, 120, 190));
        p.drawChord(QRectF(4, 17, 24, 26), 0, 180 * 16);
        break;
    case StepJewelry:
        p.setPen(QPen(QColor(190, 150, 30), 3));
        p.drawEllipse(QRectF(7, 12, 18, 17));
        p.setPen(QPen(QColor(20, 40, 110), 1));
        p.setBrush(QColor(170, 210, 240));
        p.drawPolygon(QPolygonF({QPointF(11, 8), QPointF(16, 3), QPointF(21, 8), QPointF(16, 13)}));
        break;
    case StepDetails:
        p.setBrush(QColor(220, 235, 255));
        p.drawEllipse(QRectF(4, 4, 17, 17));
        p.setPen(QPen(QColor(20, 40, 110), 4));
        p.drawLine(QPointF(19, 19), QPointF(28, 28));
        break;
    case StepPrint:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7, 3, 18, 26));
        for (int y = 9; y <= 21; y += 4)
            p.drawLine(QPointF(10, y), QPointF(22, y));
        break;
    default:
        return DoorPicture();
    }
    return pm;
}

// The screens a step opens; the step is offered only when the program has all of them.
bool StepScreensExist(int16_t step) {
    switch (step) {
    case StepClient:
        return IsFormRegistered(screens::frmClients) && IsFormRegistered(screens::frmClient);
    case StepJewelry:
        return IsFormRegistered(screens::frmJewelrys) && IsFormRegistered(screens::frmCertype);
    case StepDetails:
        return IsFormRegistered(screens::frmDetails);
    case StepPrint:
        return IsFormRegistered(screens::frmPrint);
    default:
        return true;
    }
}

} // namespace

frmMain::frmMain() {
    setWindowTitle(QStringLiteral("QUILLON - Appraisal"));

    const struct {
        QToolButton** button;
        QLabel** label;
        const char* buttonName;
        const char* labelName;
        const char* caption;
        const char* text;
    } rows[] = {
        {&cmdClient, &lblClient, "cmdClient", "lblClient", "&Client",
         "Client: Client's information as it will appear on the appraisal certificate."},
        {&cmdJewelry, &lblJewelry, "cmdJewelry", "lblJewelry", "&Jewelry",
         "Jewelry: Description of the jewelry to be appraised."},
        {&cmdDetails, &lblDetails, "cmdDetails", "lblDetails", "&Details",
         "Details: Jewelry details used to appraise its value."},
        {&cmdCertificate, &lblCertificate, "cmdCertificate", "lblCertificate", "&Print",
         "Print: Produce the appraisal certificate."},
        {&cmdNext, &lblNext, "cmdNext", "lblNext", "&Finish",
         "Finish: End current client/jewelry process and return to main menu."},
    };
    int top = kFirstTop;
    int step = StepClient;
    for (const auto& row : rows) {
        *row.label = makeLabel(this, QString::fromLatin1(row.text), row.labelName);
        (*row.label)->setWordWrap(true);
        (*row.label)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        place(*row.label, 240, top, 4140, kButtonHeight);
        *row.button = makeMenuButton(this, row.buttonName, QString::fromLatin1(row.caption),
                                     stepPicture(step++));
        place(*row.button, kButtonLeft, top, kButtonWidth, kButtonHeight);
        top += kRowStep;
    }
    imgPointL = new QLabel(this);
    imgPointL->setObjectName(QStringLiteral("imgPointL"));
    imgPointL->setPixmap(pointerPicture());
    imgPointL->setAlignment(Qt::AlignCenter);
    place(imgPointL, kButtonLeft + kButtonWidth + 120, kFirstTop, 600, kButtonHeight);
    // The inside holds the last row and, below it, the margin above the first.
    setSizeTwips(7215, top - kRowStep + kButtonHeight + kFirstTop + platform::kFrameHeightTwips);

    connect(cmdClient, &QToolButton::clicked, this, &frmMain::cmdClient_Click);
    connect(cmdJewelry, &QToolButton::clicked, this, &frmMain::cmdJewelry_Click);
    connect(cmdDetails, &QToolButton::clicked, this, &frmMain::cmdDetails_Click);
    connect(cmdCertificate, &QToolButton::clicked, this, &frmMain::cmdCertificate_Click);
    connect(cmdNext, &QToolButton::clicked, this, &frmMain::cmdNext_Click);
}

void frmMain::Form_Load() {
    CertificatePrinted = kFalse;
    ItemModified = kFalse;
    enableStep(StepClient, true);
    enableStep(StepJewelry, false);
    enableStep(StepDetails, false);
    enableStep(StepPrint, false);
    pointAt(StepClient);
}

void frmMain::Form_Activate() {
    if (QToolButton* button = stepButton(pointerStep()); button && button->isEnabled())
        button->setFocus();
}

QToolButton* frmMain::stepButton(int16_t step) const {
    switch (step) {
    case StepClient:
        return cmdClient;
    case StepJewelry:
        return cmdJewelry;
    case StepDetails:
        return cmdDetails;
    case StepPrint:
        return cmdCertificate;
    default:
        return cmdNext;
    }
}

void frmMain::enableStep(int16_t step, bool on) {
    const bool enabled = on && StepScreensExist(step);
    stepButton(step)->setEnabled(enabled);
    QLabel* labels[] = {lblClient, lblJewelry, lblDetails, lblCertificate, lblNext};
    labels[step - StepClient]->setEnabled(enabled);
}

void frmMain::pointAt(int16_t step) { imgPointL->move(imgPointL->x(), stepButton(step)->y()); }

int16_t frmMain::pointerStep() const {
    for (int16_t step : {kFinish, StepPrint, StepDetails, StepJewelry})
        if (imgPointL->y() == stepButton(step)->y())
            return step;
    return StepClient;
}

void frmMain::cmdClient_Click() {
    // An item whose save failed would be dropped with the client.
    if (ItemModified && !ConfirmDiscardChanges())
        return;
    // A new client whose save failed keeps what was typed, so that New offers it again.
    if (!unsavedNewClient_)
        CurrentClient.numClient_Id = 0;
    EditMode = 0;
    ResetClientRecord();
    ResetJewelryRecord();
    StepModified = kFalse;
    ItemModified = kFalse;
    pointAt(StepClient);
    enableStep(StepJewelry, false);
    enableStep(StepDetails, false);
    enableStep(StepPrint, false);
    CallForm(screens::frmClients, StepClient);
}

// Yes to "discard the changes": the item becomes what is stored of it, or no item when it
// was never stored (or can no longer be read), so that no later step shows or saves the
// discarded changes.
void DiscardUnsavedItem() {
    ItemModified = kFalse;
    StepModified = kFalse;
    if (CurrentJewelry.numJewelry_Id >= 0) {
        try {
            if (LoadJewelryItem())
                return;
        } catch (const platform::dao::DaoError&) {
            // the stored item cannot be read now: nothing of the changes is kept all the same
        }
    }
    ResetJewelryRecord();
}

void frmMain::cmdJewelry_Click() {
    if (ItemModified) {
        if (!ConfirmDiscardChanges())
            return;
        DiscardUnsavedItem();
    }
    SelectedItemCount = 0;
    SelectedItems.assign(1, Jewelry_Rec{});
    ItemModified = kFalse;
    StepModified = kFalse;
    EditMode = 0;
    try {
        SelectJewelryList(QStringLiteral("numClient_ID = ") +
                          QString::number(CurrentClient.numClient_Id));
        if (!JewelryList.eof())
            EditMode = 1; // the list stays open for the jewelry list screen
        else
            CloseRecordset(JewelryList);
    } catch (const platform::dao::DaoError& error) {
        CloseRecordset(JewelryList);
        ShowDatabaseFailure(error);
        return;
    }
    pointAt(StepJewelry);
    enableStep(StepDetails, false);
    enableStep(StepPrint, false);
    CallForm(EditMode == 1 ? screens::frmJewelrys : screens::frmCertype, StepJewelry);
}

void frmMain::cmdDetails_Click() {
    StepModified = kFalse;
    CallForm(screens::frmDetails, StepDetails);
}

void frmMain::cmdCertificate_Click() {
    StepModified = kFalse;
    CallForm(screens::frmPrint, StepPrint);
}

void frmMain::cmdNext_Click() {
    if (CertificatePrinted && !ConfirmLabel(lbl::FinishAfterPrint))
        return;
    if (SelectedItemCount < 1 && ItemModified && !ConfirmDiscardChanges())
        return;
    ItemModified = kFalse;
    DeleteTemporaryPictures();
    CloseCurrentForm();
}

bool SaveCurrentClient() {
    const bool isNew = CurrentClient.numClient_Id == -1;
    if (!isNew && !StepModified)
        return true;
    try {
        data::TransactionGuard guard;
        guard.keep(CurrentClient);
        if (isNew)
            AddClientRecord();
        else if (!UpdateClientRecord())
            throw platform::dao::DaoError(platform::dao::errors::RecordDeleted,
                                          QStringLiteral("1Clients"));
        guard.commit();
    } catch (const std::exception& e) {
        ShowSaveFailure(e);
        return false;
    }
    ShowInfoNotice(isNew ? msg::DB4 : msg::DB1);
    return true;
}

void SaveCurrentItemWhenModified() {
    if (StepModified)
        ItemModified = kTrue;
    if (!ItemModified)
        return;
    // The stored item is replaced within the save's own transaction: when its row is gone
    // (another program deleted it, or saved it again under a new id), nothing is written and
    // the appraiser decides whether what is on the screen becomes a new item.
    bool gone = false;
    const auto save = [&gone](bool asNew) {
        data::TransactionGuard guard;
        data::KeepItemRecords(guard);
        if (asNew)
            CurrentJewelry.numJewelry_Id = -1;
        else if (CurrentJewelry.numJewelry_Id >= 0 && !DeleteJewelryItem()) {
            gone = true;
            return; // the guard rolls back: nothing of this save stays
        }
        SaveNewJewelryItem();
        guard.commit();
    };
    try {
        save(false);
        if (gone) {
            const int answer =
                ShowMessageByCode(msg::DB41, QString(),
                                  platform::MsgStyle::YesNo | platform::MsgStyle::Question |
                                      platform::MsgStyle::DefaultButton2);
            if (answer != platform::MsgResult::Yes)
                return; // kept on the screen, unsaved: ItemModified stays True
            save(true);
        }
    } catch (const std::exception& e) {
        ShowSaveFailure(e);
        return;
    }
    ShowInfoNotice(msg::DB2);
    ItemModified = kFalse;
}

void frmMain::clientStepClosed() {
    const bool saved = SaveCurrentClient();
    unsavedNewClient_ = !saved && CurrentClient.numClient_Id == -1;
    if (unsavedNewClient_)
        return; // no item may be stored under a client row that does not exist
    enableStep(StepJewelry, true);
    pointAt(StepJewelry);
}

void frmMain::itemStepClosed(int16_t step) {
    SaveCurrentItemWhenModified();
    if (step == StepJewelry && SelectedItemCount < 1) {
        enableStep(StepDetails, true);
        pointAt(StepDetails);
    } else {
        enableStep(StepPrint, true);
        pointAt(StepPrint);
    }
    if (CurrentJewelry.numJewelry_Id >= 0)
        enableStep(StepPrint, true);
}

void frmMain::printStepClosed() {
    // Print options stored for the single item being printed are kept whether or not the
    // preview ended with OK.
    if (SelectedItemCount < 2)
        SaveCurrentItemWhenModified();
    if (!LastFormOk)
        return;
    CertificatePrinted = kTrue;
    cmdCertificate->setText(dataCaption(CurrentJewelry.txtCertNo));
    pointAt(kFinish);
}

void OnMainChildClosed(platform::Form* form, int16_t returnCode) {
    auto* menu = qobject_cast<frmMain*>(form);
    if (menu && returnCode == StepPrint)
        menu->printStepClosed();
    else if (menu && LastFormOk) {
        switch (returnCode) {
        case StepClient:
            menu->clientStepClosed();
            break;
        case StepJewelry:
        case StepDetails:
            menu->itemStepClosed(returnCode);
            break;
        default:
            break;
        }
    }
    ShowCurrentForm();
}

} // namespace quillon
