/*
 * Shows a client's jewelry items in a grid and starts the work on them. Form_Load reads
 * JewelryList into items_ and closes it; from then on the grid row, items_ and valueRefused_ share
 * one index that starts at 1. Opening, deleting and copying put the row's record into
 * CurrentJewelry, through which the data functions and the next screens receive it. Multi-item
 * mode uses the same grid but gathers choices in numSelected until cmdPrint_Click collects them. A
 * copy spans two steps: cmdCopy_Click loads the item and opens the client search, and
 * OnJewelrysChildClosed stores it once the search has closed.
 */
#include "quillon/frmJewelrys.h"

#include "data/RefusedValues.h"
#include "data/ReportRows.h"

#include "common/ScreenNames.h"
#include "common/frmMDIMain.h"
#include "common/modDispatch.h"
#include "core/modIniErr.h"
#include "common/modInput.h"
#include "core/modService.h"
#include "data/Clients.h"
#include "data/Jewelry.h"
#include "data/ReportRows.h"
#include "data/TransactionGuard.h"
#include "data/modDB.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/Services.h"
#include "quillon/ItemChain.h"
#include "common/ListGrid.h"
#include "common/ScreenParts.h"

#include <QEvent>
#include <QGroupBox>
#include <QPainter>
#include <cmath>
#include <optional>

namespace quillon {
namespace {

// The window's size and its smallest size, in twips.
constexpr int kMinWidth = 9015;
constexpr int kMinHeight = 4245;
// Holds two rows of buttons: the lower one starts at 735 and is 420 high, so it ends at 1155.
constexpr int kPanelHeight = 1215;
constexpr int kColumns = 8;
// Characters of the description shown in the grid; items_ keeps the text as it was read.
constexpr int kDescShown = 15;

// Column 0 has no heading text: its top cell gets the icon, and the cells below carry the row
// number and the marker.
const char* const kHeadings[kColumns] = {
    "",      "Jewelry",          "Description",      "Appraisal Type", "Appraisal Number",
    "Value", "Last Update Date", "Manufacturer Code"};

// The screen's icon: a ring.
QPixmap jewelryIcon() {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(150, 110, 20), 2));
    p.drawEllipse(QRectF(3, 6, 10, 9));
    p.setPen(QPen(QColor(40, 90, 160), 1));
    p.setBrush(QColor(140, 200, 250));
    p.drawPolygon(QPolygonF({QPointF(5, 4), QPointF(8, 0.5), QPointF(11, 4), QPointF(8, 7)}));
    return pm;
}

// Null when the form is not this list, so the caller has to test the result.
frmJewelrys* listForm(platform::Form* form) { return qobject_cast<frmJewelrys*>(form); }

} // namespace

frmJewelrys::frmJewelrys() {
    setWindowTitle(QStringLiteral("QUILLON - Jewelry Items"));
    setWindowIcon(QIcon(jewelryIcon()));

    lblClient = makeLabel(this, QString(), "lblClient");
    fraList = new QGroupBox(this);
    fraList->setObjectName(QStringLiteral("fraList"));
    grdJewelrys = new platform::FlexGrid(fraList);
    grdJewelrys->setObjectName(QStringLiteral("grdJewelrys"));
    marker_ = RowMarker(grdJewelrys);

    pnlCommands = new QWidget(this);
    pnlCommands->setObjectName(QStringLiteral("pnlCommands"));
    fraCommands = new QGroupBox(pnlCommands);
    fraCommands->setObjectName(QStringLiteral("fraCommands"));
    place(fraCommands, 0, 0, 3915, 735);
    cmdAdd = makeButton(fraCommands, "cmdAdd", QStringLiteral("&New"));
    place(cmdAdd, 120, 210, 1155, 420);
    cmdUpdate = makeButton(fraCommands, "cmdUpdate", QStringLiteral("&Select"));
    place(cmdUpdate, 1380, 210, 1155, 420);
    cmdDelete = makeButton(fraCommands, "cmdDelete", QStringLiteral("&Delete"));
    place(cmdDelete, 2640, 210, 1155, 420);
    cmdCopy = makeButton(pnlCommands, "cmdCopy", QStringLiteral("&Transfer(Copy) Item to..."));
    place(cmdCopy, 4035, 210, 2265, 420);
    cmdMulti =
        makeButton(pnlCommands, "cmdMulti", QStringLiteral("&Print Multi Item Certificate..."));
    place(cmdMulti, 4035, 735, 2265, 420);
    lblPrint = makeLabel(pnlCommands,
                         QStringLiteral("Click on the item(s) to select/deselect for a "
                                        "multiple-item certificate production. Click Ready to "
                                        "Print when done."),
                         "lblPrint");
    lblPrint->setWordWrap(true);
    place(lblPrint, 0, 0, 3915, 735);
    cmdSelectAll = makeButton(pnlCommands, "cmdSelectAll", QStringLiteral("&Select All"));
    place(cmdSelectAll, 4035, 210, 2265, 420);
    cmdPrint = makeButton(pnlCommands, "cmdPrint", QStringLiteral("&Ready to Print"));
    place(cmdPrint, 4035, 735, 2265, 420);
    cmdCancel = makeButton(pnlCommands, "cmdCancel", QStringLiteral("&Cancel"));
    place(cmdCancel, 6420, 735, 1335, 420);
    imgCancel = new QLabel(pnlCommands);
    imgCancel->setObjectName(QStringLiteral("imgCancel"));
    imgCancel->setPixmap(jewelryIcon());
    // A label has no clicked signal, so eventFilter turns a mouse release on the picture into
    // Cancel.
    imgCancel->installEventFilter(this);
    place(imgCancel, 7875, 780, 330, 330);
    // These three lie exactly where cmdCopy, cmdMulti and fraCommands are, so the two sets must
    // not show together. cmdMulti_Click swaps them.
    for (QWidget* w : {static_cast<QWidget*>(cmdSelectAll), static_cast<QWidget*>(cmdPrint),
                       static_cast<QWidget*>(lblPrint)})
        w->hide();

    setSizeTwips(kMinWidth, kMinHeight);
    setDefaultButton(cmdUpdate);
    setCancelButton(cmdCancel);

    connect(cmdAdd, &QPushButton::clicked, this, &frmJewelrys::cmdAdd_Click);
    connect(cmdUpdate, &QPushButton::clicked, this, &frmJewelrys::cmdUpdate_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmJewelrys::cmdDelete_Click);
    connect(cmdCopy, &QPushButton::clicked, this, &frmJewelrys::cmdCopy_Click);
    connect(cmdMulti, &QPushButton::clicked, this, &frmJewelrys::cmdMulti_Click);
    connect(cmdSelectAll, &QPushButton::clicked, this, &frmJewelrys::cmdSelectAll_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmJewelrys::cmdPrint_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmJewelrys::cmdCancel_Click);
    connect(grdJewelrys, &platform::FlexGrid::Click, this, &frmJewelrys::grdJewelrys_Click);
    connect(grdJewelrys, &platform::FlexGrid::DblClick, this, &frmJewelrys::grdJewelrys_DblClick);
    FollowKeyboardRow(grdJewelrys);
    // Outside the choice of several items the marker stays on the row that the commands act
    // on, however the user moved.
    connect(grdJewelrys, &platform::FlexGrid::RowColChange, this, [this] {
        if (!multi_)
            marker_.showOn(grdJewelrys->Row());
    });
}

void frmJewelrys::Form_Load() {
    setMinimumSizeTwips(kMinWidth, kMinHeight);
    multi_ = false;
    marker_.reset();
    lblClient->setText(FormatClientName());

    // For now this is the number of records in the list, and zero when the list is not open. Items
    // that cannot be read are taken off below.
    itemCount_ = JewelryList.isOpen() ? int16_t(JewelryList.recordCount()) : int16_t(0);
    SetupGrid(grdJewelrys, kColumns);
    grdJewelrys->setRow(0);
    grdJewelrys->setCol(0);
    grdJewelrys->setCellPicture(jewelryIcon());
    for (int col = 1; col < kColumns; ++col)
        WriteGridCell(grdJewelrys, col, QString::fromLatin1(kHeadings[col]));
    grdJewelrys->setRow(1);

    // An item with a stored value its reading refuses (a number no screen writes, a text where
    // a number belongs) lists with that value empty, so that it can be opened and mended; an
    // item that cannot be read under this client at all is left out and named.
    std::vector<LeftOutRow> leftOut;
    valueRefused_.assign(1, false);
    if (itemCount_ > 0) {
        // Reading goes through the global CurrentJewelry, so its value is kept for the case that
        // the first items cannot be read.
        const Jewelry_Rec before = CurrentJewelry;
        items_.assign(1, Jewelry_Rec{});
        for (int i = 1; i <= itemCount_; ++i, JewelryList.moveNext()) {
            // A new scope for each pass, so that a refused value is charged to the item being read
            // and not to the ones after it.
            const data::RefusedValueScope refused;
            if (!data::ReadListedItem(leftOut)) {
                // Puts back the last item that was read, or the record from before the loop, so
                // that nothing of the failed reading stays current. The loop header still moves on
                // to the next record.
                CurrentJewelry = items_.size() > 1 ? items_.back() : before;
                continue;
            }
            CurrentJewelry.numSelected = 0;
            items_.push_back(CurrentJewelry);
            // Pushed together with the item, because both vectors are indexed by the grid row.
            valueRefused_.push_back(!refused.refused().empty());
        }
        // Entry 0 is not an item. With five records of which one is left out, items_ has five
        // entries and the count becomes 4; the grid then gets six rows: the heading, four items
        // and an empty row on which Select starts a new item.
        itemCount_ = int16_t(items_.size() - 1);
        grdJewelrys->setRows(itemCount_ + 2);
        for (int i = 1; i <= itemCount_; ++i)
            writeRow(i);
    }
    CloseRecordset(JewelryList);
    showItemCommands();
    // The left-out items are named last, when the list is complete and its recordset closed.
    data::ShowLeftOutAppraisals(leftOut);
}

// Also called after the last item is deleted: with nothing to print or copy these buttons go,
// while New stays available in its own frame.
void frmJewelrys::showItemCommands() {
    const bool any = itemCount_ > 0;
    cmdMulti->setVisible(any);
    cmdCopy->setVisible(any);
    // The copy needs the client search to choose the destination.
    cmdCopy->setEnabled(any && IsFormRegistered(screens::frmClients));
}

void frmJewelrys::resizeEvent(QResizeEvent* event) {
    Form::resizeEvent(event);
    const int width = platform::toTwips(this->width());
    const int height = platform::toTwips(this->height());
    // The list takes what the fixed parts leave. At the smallest height, 4245 - 360 - 1215 - 60
    // gives 2610; the panel then starts at 2970 and ends at 4185, which leaves 60 below it. The
    // floor of 600 keeps the list from shrinking to nothing or below.
    const int listHeight = std::max(height - 360 - kPanelHeight - 60, 600);
    place(lblClient, 120, 60, width - 240, 240);
    place(fraList, 120, 300, width - 240, listHeight);
    place(grdJewelrys, 105, 120, width - 450, listHeight - 210);
    place(pnlCommands, 120, 300 + listHeight + 60, width - 240, kPanelHeight);
}

bool frmJewelrys::eventFilter(QObject* watched, QEvent* event) {
    if (watched == imgCancel && event->type() == QEvent::MouseButtonRelease) {
        cmdCancel_Click();
        return true;
    }
    return Form::eventFilter(watched, event);
}

// Erases the picture before forgetting the row; after the reset the row could no longer be found.
// It does nothing to the grid when no row is marked.
void frmJewelrys::clearMarker() {
    if (marker_.row() >= 0)
        setMarker(marker_.row(), false);
    marker_.reset();
}

// A picture is set on the grid's current cell, so the row is moved there and back. The current
// column is not restored and ends at 0.
void frmJewelrys::setMarker(int row, bool on) {
    const int current = grdJewelrys->Row();
    grdJewelrys->setRow(row);
    grdJewelrys->setCol(0);
    grdJewelrys->setCellPicture(on ? RowMarkerPicture() : QPixmap());
    grdJewelrys->setRow(current);
}

// Fills one grid row from items_; the row must already exist. It leaves the written row as the
// current one, and the marker moves along, so after a loop over the list both rest on the last
// item.
void frmJewelrys::writeRow(int row) {
    const Jewelry_Rec& j = items_[size_t(row)];
    grdJewelrys->setRow(row);
    WriteGridCell(grdJewelrys, 0, QString::number(row));
    marker_.moveTo(row);
    WriteGridCell(grdJewelrys, 1, j.txtJewelry);
    WriteGridCell(grdJewelrys, 2, j.txtDesc.left(kDescShown));
    WriteGridCell(grdJewelrys, 3, j.txtAppraisal_Type);
    WriteGridCell(grdJewelrys, 4, j.txtCertNo);
    // valueRefused_ holds one flag for the whole item, so the amount stays empty whichever of its
    // values was refused.
    WriteGridCell(grdJewelrys, 5,
                  valueRefused_[size_t(row)] ? QString() : FormatMoney(j.numGrand_Total_Value));
    WriteGridCell(grdJewelrys, 6, j.txtU_Date);
    WriteGridCell(grdJewelrys, 7, j.txtJewelry_Code);
}

int frmJewelrys::currentItemRow() const {
    const int row = grdJewelrys->Row();
    // The heading and the empty last row both give 0: with three items, row 4 is no item.
    return row >= 1 && row <= itemCount_ ? row : 0;
}

void frmJewelrys::grdJewelrys_Click() {
    const int row = grdJewelrys->Row();
    if (!multi_) {
        marker_.moveTo(row);
        return;
    }
    if (row < 1 || row > itemCount_)
        return;
    Jewelry_Rec& j = items_[size_t(row)];
    // Anything other than kTrue counts as not chosen, so the first click on a row chooses it and
    // the next one drops it.
    j.numSelected = j.numSelected == kTrue ? kFalse : kTrue;
    setMarker(row, j.numSelected == kTrue);
}

void frmJewelrys::grdJewelrys_DblClick() {
    // In multi-item mode a double click acts as one more click on the row instead of opening the
    // item.
    if (multi_)
        grdJewelrys_Click();
    else
        cmdUpdate_Click();
}

void frmJewelrys::cmdAdd_Click() {
    // CurrentJewelry may still hold an item from the list, since Form_Load reads through it;
    // without the reset a new item would start with that data.
    ResetJewelryRecord();
    CallForm(screens::frmCertype, -1);
}

void frmJewelrys::cmdUpdate_Click() {
    const int row = currentItemRow();
    // No item under the cursor, as on the empty last row or in an empty list, means a new item.
    if (row == 0) {
        cmdAdd_Click();
        return;
    }
    const platform::Hourglass hourglass;
    // LoadJewelryItem takes no argument and works on CurrentJewelry, so the row's record has to be
    // there first.
    CurrentJewelry = items_[size_t(row)];
    QStringList refusedCaptions;
    try {
        // A stored value that its reading refuses opens empty, named, for the appraiser to type
        // again; the file keeps it until the appraisal is saved.
        const data::RefusedValueScope refused;
        LoadJewelryItem();
        // The captions are copied out while the scope still exists; the warning comes after the
        // loading has succeeded.
        refusedCaptions = refused.captions();
    } catch (const platform::dao::DaoError& e) {
        ShowDatabaseFailure(e);
        return;
    }
    if (!refusedCaptions.isEmpty())
        ShowWarningMessage(msg::DB234, refusedCaptions.join(QLatin1Char('\r')));
    CallForm(screens::frmCertype, -1);
}

void frmJewelrys::cmdDelete_Click() {
    const int row = currentItemRow();
    if (row == 0)
        return;
    if (!ConfirmRowDelete(row, grdJewelrys->TextMatrix(row, 1)))
        return;
    // DeleteJewelryItem also works on CurrentJewelry. If it throws, the method returns before the
    // list is touched, so the row stays as long as the item does.
    CurrentJewelry = items_[size_t(row)];
    try {
        DeleteJewelryItem();
    } catch (const platform::dao::DaoError& e) {
        ShowSaveFailure(e);
        return;
    }

    // The marker goes first, while its row number still fits the grid.
    clearMarker();
    grdJewelrys->RemoveItem(row);
    // The unused entry 0 makes the row number the offset itself. Grid, items_ and valueRefused_
    // must lose the same row, or later commands would act on the wrong item.
    items_.erase(items_.begin() + row);
    valueRefused_.erase(valueRefused_.begin() + row);
    --itemCount_;
    // Deleting row 2 of four turns rows 3 and 4 into 2 and 3, so the numbers in column 0 have to
    // be written again.
    for (int i = 1; i <= itemCount_; ++i)
        writeRow(i);
    // CurrentJewelry still describes the deleted item and must not be carried into the next step.
    ResetJewelryRecord();
    if (itemCount_ == 0)
        showItemCommands();
}

void frmJewelrys::cmdCopy_Click() {
    const int row = currentItemRow();
    // The enabled state is tested as well, because without a registered client search there is no
    // way to choose the destination.
    if (row == 0 || !cmdCopy->isEnabled())
        return;
    CurrentJewelry = items_[size_t(row)];
    try {
        LoadJewelryItem();
    } catch (const platform::dao::DaoError& e) {
        ShowDatabaseFailure(e);
        return;
    }
    // Both are saved after the loading, so that the whole item can be put back, and before the
    // client search can change CurrentClient.
    copySourceClient_ = CurrentClient;
    copySourceItem_ = CurrentJewelry;
    EditMode = 1;
    // Return code 1 brings control back to OnJewelrysChildClosed; the other screens opened here
    // use -1, which that function ignores.
    CallForm(screens::frmClients, 1);
}

void frmJewelrys::restoreCopySource() {
    CurrentClient = copySourceClient_;
    CurrentJewelry = copySourceItem_;
}

void frmJewelrys::cmdMulti_Click() {
    // Set before the marker is cleared and the grid changed, because the RowColChange handler
    // would otherwise put the marker back. Until Form_Load runs again, nothing here returns to
    // normal mode.
    multi_ = true;
    cmdPrint->show();
    lblPrint->show();
    cmdSelectAll->show();
    cmdMulti->hide();
    cmdCopy->hide();
    fraCommands->hide();
    clearMarker();
    // Drops the empty row for a new item, which cannot be chosen for printing: with four items the
    // grid goes from six rows to five.
    grdJewelrys->setRows(itemCount_ + 1);
    for (int i = 1; i <= itemCount_; ++i)
        items_[size_t(i)].numSelected = kFalse;
}

void frmJewelrys::cmdSelectAll_Click() {
    for (int i = 1; i <= itemCount_; ++i) {
        // Sets the choice instead of toggling it, so rows already chosen stay chosen.
        items_[size_t(i)].numSelected = kTrue;
        setMarker(i, true);
    }
}

void frmJewelrys::cmdPrint_Click() {
    std::vector<Jewelry_Rec> chosen;
    for (int i = 1; i <= itemCount_; ++i)
        if (items_[size_t(i)].numSelected == kTrue)
            chosen.push_back(items_[size_t(i)]);
    // Written before the checks, so it is also right, as 0 or 1, when no combined certificate
    // follows.
    SelectedItemCount = int16_t(chosen.size());
    if (chosen.empty()) {
        ShowWarningMessage(msg::Mul1);
        return;
    }
    // One chosen item needs no combined certificate: it is loaded as the current item and the list
    // closes with OK.
    if (chosen.size() == 1) {
        CurrentJewelry = chosen.front();
        QStringList refusedCaptions;
        try {
            const data::RefusedValueScope refused;
            LoadJewelryItem();
            refusedCaptions = refused.captions();
        } catch (const platform::dao::DaoError& e) {
            ShowDatabaseFailure(e);
            return;
        }
        if (!refusedCaptions.isEmpty()) {
            // No certificate shows a value in place of one that is damaged.
            ShowWarningMessage(msg::Prn11, chosen.front().txtCertNo + QStringLiteral(": ") +
                                               refusedCaptions.join(QStringLiteral(", ")));
            // The damaged item must not stay current after it has been refused.
            ResetJewelryRecord();
            return;
        }
        CloseFormOk();
        return;
    }
    SelectedItems = chosen;
    // Three chosen items give four entries, with an empty record at the end, while
    // SelectedItemCount stays 3. Code that walks SelectedItems has to leave the last entry out of
    // the items.
    SelectedItems.emplace_back(); // the combined certificate's header
    CallForm(screens::frmCertype, -1);
}

void frmJewelrys::cmdCancel_Click() { CloseFormCancel(); }

void OnJewelrysChildClosed(platform::Form* form, int16_t returnCode) {
    if (returnCode != 1)
        return;
    if (LastFormOk != kTrue) {
        UnloadCurrentForm();
        CloseCurrentForm();
        return;
    }
    // Declared outside the try block so that the failure can be reported after the guard is gone;
    // no message box is then open while the transaction is.
    std::optional<platform::dao::DaoError> failure;
    try {
        data::TransactionGuard guard;
        // The records are handed to the guard before the steps below change them.
        guard.keep(CurrentClient);
        guard.keep(CurrentJewelry);
        data::KeepItemRecords(guard);
        // The id -1 marks a client that is not stored yet. The client is written before the item,
        // which belongs to it; a stored client is updated only if it was edited.
        if (CurrentClient.numClient_Id == -1)
            AddClientRecord();
        else if (StepModified)
            UpdateClientRecord();
        // The copy gets a number of its own. It is drawn inside the transaction, so a failed copy
        // does not use one up.
        CurrentJewelry.txtCertNo = FormatCertificateNumber(GetNextCertificateNumber(true));
        // The clock is read once, so the date text and the separate year, month and day agree even
        // around midnight.
        const QDate today = platform::clock().today();
        CurrentJewelry.txtDate = ShortDateText(today);
        CurrentJewelry.numYear = int16_t(today.year());
        CurrentJewelry.numMonth = int16_t(today.month());
        CurrentJewelry.numDay = int16_t(today.day());
        SaveNewJewelryItem();
        // The last step of the block: an exception from any step before it leaves the transaction
        // uncommitted.
        guard.commit();
    } catch (const platform::dao::DaoError& e) {
        // The guard has rolled back the client, the counter and the item.
        failure = e;
    }
    if (!failure) {
        ShowInfoMessage(msg::DB22, CurrentJewelry.txtCertNo);
        CloseCurrentForm();
        return;
    }
    ShowSaveFailure(*failure);
    // The source is put back before the list closes, so whatever runs next finds the original
    // client and item and not the half-made copy.
    if (frmJewelrys* list = listForm(form))
        list->restoreCopySource();
    CloseFormCancel();
}

} // namespace quillon
