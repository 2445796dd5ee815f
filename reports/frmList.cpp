/*
 * Shows the selected items a page at a time, lets the user mark them for exclusion or deletion,
 * and prints, exports or deletes from the result. Form_Load builds the rows and opens ReportList,
 * after which pageFirstRow_ and pageLastRow_ say which part of it the grid holds. Marks live in
 * the grid alone until SaveReportMarks writes them back, so paging, printing, exporting and Done
 * each call it first and stop when it fails. Done then counts the stored DELETE marks and, once
 * confirmed, deletes those items in one transaction.
 */
#include "reports/frmList.h"

#include "common/MenuButtons.h"
#include "core/MessageCodes.h"
#include "common/ScreenParts.h"
#include "common/modDispatch.h"
#include "core/Progress.h"
#include "core/modIniErr.h"
#include "common/modInput.h"
#include "common/modMDIservices.h"
#include "core/records.h"
#include "data/Jewelry.h"
#include "data/modDB.h"
#include "data/ReportRows.h"
#include "data/TransactionGuard.h"
#include "platform/widgets/FlexGrid.h"
#include "print/ListReport.h"
#include "print/frmPrtStatus.h"
#include "print/modPrint.h"
#include "reports/ExportFile.h"
#include "reports/modReportRows.h"

#include <QEvent>
#include <QScrollBar>
#include <QGroupBox>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>

namespace reports {

// Becomes kTrue once a page of marks has been stored, and Done looks for deletions only then. It
// does not go back when marks are taken off again, so it says that marks were written, not that
// there are still some.
int16_t ListMarksSaved = kFalse;

namespace {

// ShowReportRow fills columns 0 to 16, so this number must grow with any column added there.
constexpr int kColumns = 17;
constexpr int kMarkColumn = 2;
constexpr int kDescShown = 20;
constexpr int kMargin = 120;
constexpr int kPanelTop = 360;
// The grid begins below the hint, which ends at 690 + 510 = 1200 twips.
constexpr int kGridTop = 1260;
constexpr int kButtonHeight = 420;

// These words are both shown in the mark column and stored in txtExecutor. The deletion compares
// the stored text with kDelete, so a change of wording also changes which stored rows are found.
const QString kExclude = QStringLiteral("Exclude");
const QString kDelete = QStringLiteral("DELETE");

// The preview window of the print layer; LastFormOk tells how it ended.
void showListPreview() { print::ShowPrintPreview(); }

ListPreviewCall& previewCall() {
    // Created at first use, so it is ready whenever SetListPreview is called, even during program
    // start.
    static ListPreviewCall call = showListPreview;
    return call;
}

// The screen's icon: a page of list lines.
QPixmap listIcon() {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QPen(QColor(20, 40, 110), 1));
    p.setBrush(QColor(255, 255, 240));
    p.drawRect(2, 1, 11, 14);
    p.setPen(QPen(QColor(40, 90, 160), 1));
    for (int y : {4, 7, 10, 13})
        p.drawLine(4, y, 11, y);
    return pm;
}

// The grid row of report row n: 1 to 100 on every page, 0 for the header.
int gridRowOf(int32_t n) { return n == 0 ? 0 : int((n - 1) % frmList::kPageRows) + 1; }

} // namespace

void SetListPreview(ListPreviewCall preview) {
    // An empty call restores the print layer's own preview.
    previewCall() = preview ? std::move(preview) : ListPreviewCall(showListPreview);
}
const ListPreviewCall& ListPreview() { return previewCall(); }

frmList::frmList() {
    setWindowTitle(QStringLiteral("QUILLON - Reports List"));
    setWindowIcon(QIcon(listIcon()));
    // The smallest width and height in twips, which Form_Load splits at the backslash: 9015 wide
    // and 5025 high.
    setProperty("Tag", QStringLiteral("9015\\5025"));

    place(makeLabel(this, QStringLiteral("Select appraisal and function")), kMargin, 60, 3600, 255);
    QLabel* found = makeLabel(this, QStringLiteral("Appraisals found:"));
    found->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    found->setObjectName(QStringLiteral("lblFound"));
    lblCount = makeLabel(this, QString(), "lblCount");

    fraJewelrys = new QGroupBox(this);
    fraJewelrys->setObjectName(QStringLiteral("fraJewelrys"));
    cmdRemove =
        makeButton(fraJewelrys, "cmdRemove", QStringLiteral("&Exclude Appraisal from List"));
    place(cmdRemove, 120, 240, 2760, kButtonHeight);
    cmdDelete =
        makeButton(fraJewelrys, "cmdDelete", QStringLiteral("&Delete Appraisal from Database"));
    place(cmdDelete, 3000, 240, 3000, kButtonHeight);
    cmdPrevious = makeButton(fraJewelrys, "cmdPrevious", QStringLiteral("Pre&vious Records Set"));
    place(cmdPrevious, 6120, 240, 2445, kButtonHeight);
    lblHint = makeLabel(fraJewelrys,
                        QStringLiteral("To exclude/delete an appraisal, click on the appraisal "
                                       "item then click the function. Click again to undo."),
                        "lblHint");
    lblHint->setWordWrap(true);
    QPalette blue = lblHint->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 192));
    lblHint->setPalette(blue);
    place(lblHint, 120, 690, 5880, 510);
    cmdNext = makeButton(fraJewelrys, "cmdNext", QStringLiteral("&Next Records Set"));
    place(cmdNext, 6120, 720, 2445, kButtonHeight);
    // The grid, like the panels and the Done button, gets no position here; resizeEvent gives it
    // one from the current window size.
    grdReports = new platform::FlexGrid(fraJewelrys);
    grdReports->setObjectName(QStringLiteral("grdReports"));
    marker_ = RowMarker(grdReports);

    pnlCommands = new QWidget(this);
    pnlCommands->setObjectName(QStringLiteral("pnlCommands"));
    cmdPrint = makeButton(pnlCommands, "cmdPrint", QStringLiteral("&Print List"));
    place(cmdPrint, 0, 120, 1800, kButtonHeight);
    cmdSave = makeButton(pnlCommands, "cmdSave", QStringLiteral("&Export to File"));
    place(cmdSave, 1920, 120, 1800, kButtonHeight);
    cmdCancel = makeButton(pnlCommands, "cmdCancel", QStringLiteral("&Done"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    imgCancel = new QLabel(pnlCommands);
    imgCancel->setObjectName(QStringLiteral("imgCancel"));
    imgCancel->setPixmap(
        DoorPicture().scaled(24, 24, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // A label has no click signal, so the event filter turns a mouse release on the door picture
    // into a click.
    imgCancel->installEventFilter(this);

    lblFound_ = found;
    setCancelButton(cmdCancel);

    connect(cmdRemove, &QPushButton::clicked, this, &frmList::cmdRemove_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmList::cmdDelete_Click);
    connect(cmdNext, &QPushButton::clicked, this, &frmList::cmdNext_Click);
    connect(cmdPrevious, &QPushButton::clicked, this, &frmList::cmdPrevious_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmList::cmdPrint_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmList::cmdSave_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmList::cmdCancel_Click);
    connect(grdReports, &platform::FlexGrid::Click, this, &frmList::grdReports_Click);
    connect(grdReports, &platform::FlexGrid::DblClick, this, &frmList::grdReports_DblClick);
    connect(grdReports, &platform::FlexGrid::RowColChange, this, &frmList::grdReports_RowColChange);
}

void frmList::Form_Load() {
    const QStringList size = property("Tag").toString().split(QLatin1Char('\\'));
    minWidth_ = size.value(0).toInt();
    minHeight_ = size.value(1).toInt();
    setSizeTwips(minWidth_, minHeight_);
    setMinimumSizeTwips(minWidth_, minHeight_);
    // While this is set, failList only records the failure. The form is then closed by
    // Form_Activate, not in the middle of its own loading.
    loading_ = true;
    failed_ = false;
    ListMarksSaved = kFalse;
    SelectedItemCount = 0;
    const int error = BuildReportRows();
    if (error != 0) {
        failList(error);
    } else {
        SetupReportGrid();
        // The items that got no row are named once the list is on the screen.
        leftOutPending_ = OpenReportList() && !LeftOutRows().empty();
    }
    loading_ = false;
}

void frmList::Form_Activate() {
    // A list that failed to load has already shown its message, so it closes here before anything
    // else is done.
    if (failed_) {
        CloseFormCancel();
        return;
    }
    // The first buttons are disabled until a row is chosen, so the window would give the focus
    // to none of its controls and the keys (the arrows, Esc) would reach nothing: the grid takes
    // it, unless an enabled control of the list has it.
    const QWidget* focus = focusWidget();
    if (!focus || !focus->isEnabled() || !focus->isVisible())
        grdReports->setFocus(Qt::OtherFocusReason);
    if (leftOutPending_) {
        // Cleared before the message is shown, so that another activation of the form cannot bring
        // it up a second time.
        leftOutPending_ = false;
        ShowLeftOutRows();
    }
}

void frmList::Form_Unload() { CloseReportList(); }

void frmList::failList(int errorNumber) {
    // The user is told at once in either case; only the closing waits when the form is still
    // loading.
    ShowReportListFailure(errorNumber);
    failed_ = true;
    if (!loading_)
        CloseFormCancel();
}

void frmList::resizeEvent(QResizeEvent* event) {
    Form::resizeEvent(event);
    // The layout never goes below the smallest window. That size includes the frame and the
    // widget's own width does not, hence the subtraction.
    const int width =
        std::max(platform::toTwips(this->width()), minWidth_ - platform::kFrameWidthTwips);
    const int height =
        std::max(platform::toTwips(this->height()), minHeight_ - platform::kFrameHeightTwips);
    place(lblCount, width - kMargin - 900, 60, 900, 255);
    place(lblFound_, width - kMargin - 900 - 2040, 60, 1920, 255);
    const int panelWidth = width - 2 * kMargin;
    // What remains after the heading, the buttons and two margins. The command panel below gets
    // 420 + 2 * 120 = 660 twips, which leaves 120 above and below its buttons.
    const int panelHeight = height - kPanelTop - kButtonHeight - 2 * kMargin;
    place(fraJewelrys, kMargin, kPanelTop, panelWidth, panelHeight);
    place(grdReports, kMargin, kGridTop, panelWidth - 2 * kMargin,
          panelHeight - kGridTop - kMargin);
    place(pnlCommands, kMargin, kPanelTop + panelHeight, panelWidth,
          height - kPanelTop - panelHeight);
    place(cmdCancel, panelWidth - 1800 - 480, 120, 1800, kButtonHeight);
    place(imgCancel, panelWidth - 390, 135, 390, 390);
}

bool frmList::eventFilter(QObject* watched, QEvent* event) {
    // Returning true ends the event here; all other events go on to the base class.
    if (watched == imgCancel && event->type() == QEvent::MouseButtonRelease) {
        imgCancel_Click();
        return true;
    }
    return Form::eventFilter(watched, event);
}

void frmList::SetupReportGrid() {
    SetupGrid(grdReports, kColumns);
    for (int col : {14, 15})
        grdReports->setColAlignment(col, Qt::AlignRight | Qt::AlignVCenter);
    // The header is written by ShowReportRow like any item, from what the current client and
    // jewelry records hold after this call, so the two must stay in this order.
    SetupListReport();
    ShowReportRow(0);
    // ShowReportRow has put the number 0 in the corner cell; it is emptied and carries the list
    // picture instead.
    grdReports->setRow(0);
    grdReports->setCol(0);
    grdReports->setText(QString());
    grdReports->setCellPicture(listIcon());
}

void frmList::SetReportCell(int col, const QString& text) { WriteGridCell(grdReports, col, text); }

void frmList::ShowReportRow(int32_t n) {
    // The cells come from the shared current records, so for an item ReadReportRecord must have
    // run first. n counts through the whole list while the grid row starts again on each page:
    // item 101 shows "101" in grid row 1.
    const Client_Rec& c = CurrentClient;
    const Jewelry_Rec& j = CurrentJewelry;
    grdReports->setRow(gridRowOf(n));
    SetReportCell(0, QString::number(n));
    SetReportCell(1, j.txtCertNo);
    SetReportCell(kMarkColumn, j.txtExecutor);
    SetReportCell(3, c.txtLast);
    SetReportCell(4, c.txtFirst);
    SetReportCell(5, c.txtMI);
    SetReportCell(6, c.txtStreet);
    SetReportCell(7, c.txtCity);
    SetReportCell(8, c.txtState);
    SetReportCell(9, c.txtZip);
    SetReportCell(10, c.txtTelephone);
    SetReportCell(11, j.txtJewelry);
    SetReportCell(12, j.txtDesc.left(kDescShown));
    SetReportCell(13, j.txtAppraisal_Type);
    SetReportCell(14, j.txtGrand_Total_Value);
    SetReportCell(15, j.txtU_Date);
    SetReportCell(16, j.txtJewelry_Code);
}

bool frmList::OpenReportList() {
    int32_t count = 0;
    try {
        SelectReportList(QString());
        count = ReportList.recordCount();
    } catch (const platform::dao::DaoError& e) {
        failList(e.number());
        return false;
    }
    SelectedItemCount = count;
    // 250 items give 3 pages. An exact multiple such as 200 gives one entry too many, which is
    // never visited, and an empty list still gets one.
    const size_t pages = size_t(count / kPageRows) + 1;
    pageBookmarks_.assign(pages, 0);
    pageSeen_.assign(pages, false);
    lblCount->setText(QString::number(count));
    ListMarksSaved = kFalse;
    pageFirstRow_ = 1;
    return ShowReportPage();
}

void frmList::clearMarker() {
    marker_.clear();
    grdReports->clearSelection();
    cmdDelete->setEnabled(false);
    cmdRemove->setEnabled(false);
}

void frmList::positionOnPage() {
    // The first visit to a page goes there by position, which counts from 0, so item 201 is
    // position 200. The bookmark found there is kept and used on later visits. The page must hold
    // at least one row; ShowReportPage tests that, and marks to save exist only where there is a
    // row.
    const size_t page = size_t((pageFirstRow_ - 1) / kPageRows);
    if (pageSeen_[page]) {
        ReportList.setBookmark(pageBookmarks_[page]);
    } else {
        ReportList.setAbsolutePosition(pageFirstRow_ - 1);
        pageBookmarks_[page] = ReportList.bookmark();
        pageSeen_[page] = true;
    }
}

bool frmList::ShowReportPage() {
    const platform::Hourglass hourglass;
    // The last page ends with the list: with 250 items the page from 201 ends at 250. For an empty
    // list this gives 0, below the first row, which the other methods take as the sign of an empty
    // page.
    pageLastRow_ = std::min(pageFirstRow_ + kPageRows - 1, SelectedItemCount);
    clearMarker();
    marksChanged_ = false;
    // One row more than the items, for the header: a last row of 250 gives 49 + 2 = 51. With an
    // empty list the remainder is -1, which leaves 1, the header alone.
    grdReports->setRows(int((pageLastRow_ - 1) % kPageRows) + 2);
    try {
        // The page's rows as the list stood at its first: one read transaction, ended with
        // the page, so that the other programs can write while the list is shown.
        data::TransactionGuard reading(data::TransactionGuard::Lock::Read);
        if (pageLastRow_ >= pageFirstRow_)
            positionOnPage();
        for (int32_t n = pageFirstRow_; n <= pageLastRow_; ++n) {
            ReadReportRecord();
            ShowReportRow(n);
            ReportList.moveNext();
        }
        reading.commit();
    } catch (const platform::dao::DaoError& e) {
        failList(e.number());
        return false;
    }
    // Writing the cells left the current cell in the last row's last column: it goes back to
    // the first row's first column, unselected, so the row numbers and marks are in view.
    grdReports->setCol(0);
    grdReports->setRow(1);
    grdReports->clearSelection();
    grdReports->setTopRow(1);
    grdReports->horizontalScrollBar()->setValue(0);
    // Set only after the page has been read without error, from the page's place in the list.
    cmdPrevious->setEnabled(pageFirstRow_ > kPageRows);
    cmdNext->setEnabled(pageLastRow_ < SelectedItemCount);
    return true;
}

void frmList::grdReports_Click() { followSelectedRow(); }

void frmList::grdReports_RowColChange() { followSelectedRow(); }

void frmList::followSelectedRow() {
    const int row = grdReports->SelectedRow();
    // The header, no selection and an empty list all leave nothing to mark, so the marker goes and
    // both mark buttons are disabled.
    if (row < 1 || row >= grdReports->Rows() || pageLastRow_ < pageFirstRow_) {
        clearMarker();
        return;
    }
    if (marker_.row() != row)
        marker_.showOn(row);
    cmdDelete->setEnabled(true);
    cmdRemove->setEnabled(true);
}

// A double click takes the selection away and leaves the marks as they are.
void frmList::grdReports_DblClick() { clearMarker(); }

void frmList::setMark(const QString& mark) {
    // The row the user sees selected, however it was reached, carries the marker and the mark.
    followSelectedRow();
    const int row = marker_.row();
    if (row < 1)
        return;
    // Pressing the same button twice removes the mark, while the other button replaces it: Exclude
    // followed by DELETE leaves DELETE.
    const QString before = grdReports->TextMatrix(row, kMarkColumn);
    // SetReportCell writes to the current grid row, so the marked row has to be made current
    // first.
    grdReports->setRow(row);
    SetReportCell(kMarkColumn, before == mark ? QString() : mark);
    marksChanged_ = true;
}

void frmList::cmdRemove_Click() { setMark(kExclude); }

void frmList::cmdDelete_Click() { setMark(kDelete); }

bool frmList::SaveReportMarks(bool done) {
    // Kept for cmdCancel_Click, which must tell a locked database from other failures after this
    // method has returned False.
    saveError_ = 0;
    if (!marksChanged_)
        return true;
    const platform::Hourglass hourglass;
    try {
        data::TransactionGuard guard;
        // Reading the page has left the recordset behind its last row, so it must return to the
        // first before the rows are written. Every row of the page is written in order, changed or
        // not, which keeps the recordset and the grid in step.
        positionOnPage();
        for (int32_t n = pageFirstRow_; n <= pageLastRow_; ++n) {
            ReportList.edit();
            ReportList.setValue("txtExecutor", grdReports->TextMatrix(gridRowOf(n), kMarkColumn));
            ReportList.update();
            ReportList.moveNext();
        }
        guard.commit();
    } catch (const platform::dao::DaoError& e) {
        saveError_ = e.number();
        // Done that meets another program's lock after the wait: nothing is deleted, and the
        // list stays with its marks, to be saved by the next Done.
        if (done && saveError_ == platform::dao::errors::Locked)
            ShowErrorMessage(msg::DB37, DatabaseCause(saveError_));
        else
            ShowReportListFailure(saveError_);
        return false;
    }
    // Reached only after the commit, so a failed save does not count as stored marks.
    ListMarksSaved = kTrue;
    return true;
}

void frmList::cmdNext_Click() {
    // The marks are stored even when there is no further page. If that fails the page stays,
    // because reading another one would overwrite the marks in the grid.
    if (!SaveReportMarks() || pageLastRow_ >= SelectedItemCount)
        return;
    pageFirstRow_ += kPageRows;
    ShowReportPage();
}

void frmList::cmdPrevious_Click() {
    if (!SaveReportMarks() || pageFirstRow_ <= kPageRows)
        return;
    pageFirstRow_ -= kPageRows;
    ShowReportPage();
}

void frmList::cmdPrint_Click() {
    if (!SaveReportMarks())
        return;
    if (SelectedItemCount > 0) {
        // The list layout and the composition mode are set before the preview is called, since the
        // call itself takes no arguments.
        SetupListReport();
        CompositionMode = ModeListReport;
        if (ListPreview())
            ListPreview()();
    } else {
        ShowWarningMessage(msg::Rpt2, QString());
    }
}

void frmList::cmdSave_Click() {
    if (!SaveReportMarks())
        return;
    bool written = false;
    int error = 0;
    QString reason;
    QString path;
    {
        // The bar lives only in this block, so it is gone before any of the messages below. For
        // the same reason the error is carried out as a number and handled afterwards.
        const ProgressBar bar;
        path = ChooseExportFile();
        if (path.isEmpty())
            return;
        try {
            written = SaveExportFile(
                path,
                [](QIODevice& out) {
                    return WriteReportExport(out, SelectedItemCount, SetProgressBarValue);
                },
                &reason);
        } catch (const platform::dao::DaoError& e) {
            error = e.number();
        }
    }
    if (error != 0) {
        // A database error closes the list, while a file that could not be written only gives a
        // message and leaves the list open.
        failList(error);
        return;
    }
    if (written)
        ShowInfoMessage(msg::Rpt1, path);
    else
        ShowErrorMessage(msg::Rpt4, FileAndReason(path, reason));
}

bool frmList::DeleteMarkedAppraisals() {
    int32_t deleted = 0;
    int error = 0;
    try {
        const ProgressBar bar;
        data::TransactionGuard guard;
        // The loop reads each item into the shared current records, so they are handed to the
        // guard before it starts.
        guard.keep(CurrentClient);
        guard.keep(CurrentJewelry);
        data::KeepItemRecords(guard);
        if (SelectedItemCount > 0)
            ReportList.moveFirst();
        // The walk covers the stored rows of all pages, not just the one in the grid, which is why
        // the marks must have been saved before.
        for (int32_t n = 1; n <= SelectedItemCount && !ReportList.eof(); ++n) {
            ReadReportRecord();
            if (CurrentJewelry.txtExecutor == kDelete && DeleteJewelryItem())
                ++deleted;
            ReportList.moveNext();
            // Reckoned in 64 bits because n * 100 would overflow 32 bits from 21,474,837 items on.
            // The divisor is at least 1 whenever the loop runs. Item 50 of 200 shows 25.
            SetProgressBarValue(int(qint64(n) * 100 / SelectedItemCount));
        }
        guard.commit();
    } catch (const platform::dao::DaoError& e) {
        error = e.number();
    }
    // Handled outside the block above, when the bar and the guard are gone. False keeps the list
    // open in cmdCancel_Click.
    if (error != 0) {
        ShowErrorMessage(msg::DB37, DatabaseCause(error));
        return false;
    }
    ShowInfoMessage(msg::DB26,
                    QStringLiteral(" %1: %2 Jewelry records.").arg(SelectedItemCount).arg(deleted));
    return true;
}

int32_t frmList::MarkedForDeletion() const {
    // Counts in the table itself, so marks on pages not shown are included.
    return data::SelectedDatabase().countRows(u"5Reports", QStringLiteral("txtExecutor = ") +
                                                               platform::dao::quoteText(kDelete));
}

void frmList::cmdCancel_Click() {
    if (!SaveReportMarks(true)) {
        // Another program holds the database: the list stays open with its marks, and Done
        // can be pressed again once it is free.
        if (saveError_ == platform::dao::errors::Locked)
            return;
        // The stored marks may differ from those shown: nothing is deleted on their word.
        CloseFormCancel();
        return;
    }
    // Without any stored marks the count is skipped and the list simply closes.
    if (ListMarksSaved != kFalse) {
        int32_t marked = 0;
        try {
            marked = MarkedForDeletion();
        } catch (const platform::dao::DaoError& e) {
            // Without the count nothing is deleted on the marks' word.
            if (e.number() == platform::dao::errors::Locked) {
                ShowErrorMessage(msg::DB37, DatabaseCause(e.number()));
                return;
            }
            ShowReportListFailure(e.number());
            CloseFormCancel();
            return;
        }
        // Nothing marked DELETE: nothing to ask and nothing to delete.
        if (marked > 0 &&
            ConfirmOperation(GetLabelText(lbl::DeleteMarkedAppraisals).arg(marked),
                             lbl::DeleteMarkedAppraisals) &&
            !DeleteMarkedAppraisals())
            return;
    }
    // Reached when there was nothing to delete, when the user declined, and after a completed
    // deletion; declining therefore closes the list without deleting.
    CloseFormCancel();
}

void frmList::CloseReportList() { CloseRecordset(ReportList); }

} // namespace reports
