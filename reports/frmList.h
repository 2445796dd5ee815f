#pragma once
// The report list: the appraisals of the current selection in pages of 100 rows, built into
// the work table when the screen loads. Rows are marked to be left out of the printout and the
// export ("Exclude") or to be deleted from the database ("DELETE"); Print List previews the
// list, Export writes it to a text file, and Done offers to delete the appraisals marked for
// deletion. Opened by the selection screens with return code 0; Done closes it as cancelled.
#include "common/ListGrid.h"
#include "platform/widgets/Form.h"
#include "platform/dao/Dao.h"

#include <cstdint>
#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QGroupBox;

namespace platform {
class FlexGrid;
}

namespace reports {

// Marks have been written to the work table since the list was opened (-1), else 0.
extern int16_t ListMarksSaved;

// The preview of the list report, shown modally once the list is set up for it
// (SetupListReport, CompositionMode 4, SelectedItemCount the number of rows): the print
// layer's preview window, unless a test puts a stand-in here; an empty call puts the preview
// window back.
using ListPreviewCall = std::function<void()>;
void SetListPreview(ListPreviewCall preview);
const ListPreviewCall& ListPreview();

class frmList : public platform::Form {
    Q_OBJECT
public:
    static constexpr int kPageRows = 100;

    frmList();

    void grdReports_Click();
    void grdReports_DblClick();
    // The user moved the grid's selected row (a key, a drag, typing a row's beginning).
    void grdReports_RowColChange();
    void cmdRemove_Click();
    void cmdDelete_Click();
    void cmdNext_Click();
    void cmdPrevious_Click();
    void cmdPrint_Click();
    void cmdSave_Click();
    void cmdCancel_Click();
    void imgCancel_Click() { cmdCancel_Click(); }

    // The shown page: report rows PageFirstRow to PageLastRow (numbered from 1).
    int32_t pageFirstRow() const { return pageFirstRow_; }
    int32_t pageLastRow() const { return pageLastRow_; }
    // The grid row that carries the row marker, -1 for none.
    int selectedGridRow() const { return marker_.row(); }
    bool marksChanged() const { return marksChanged_; }

    QLabel* lblCount;
    QGroupBox* fraJewelrys;
    QPushButton* cmdRemove;
    QPushButton* cmdDelete;
    QLabel* lblHint;
    QPushButton* cmdPrevious;
    QPushButton* cmdNext;
    platform::FlexGrid* grdReports;
    QWidget* pnlCommands;
    QPushButton* cmdPrint;
    QPushButton* cmdSave;
    QPushButton* cmdCancel;
    QLabel* imgCancel;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload() override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetupReportGrid();
    bool OpenReportList();
    bool ShowReportPage();
    void ShowReportRow(int32_t n);
    void SetReportCell(int col, const QString& text);
    // Writes the marks of the shown page when one was changed; False after "DB36", or for
    // Done (`done`) after "DB37" when another program's lock outlasted the wait; the marks
    // stored before are kept and the page's marks still shown.
    bool SaveReportMarks(bool done = false);
    // Deletes every appraisal marked "DELETE", all or none; False after "DB37".
    bool DeleteMarkedAppraisals();
    void CloseReportList();
    // Puts ReportList on the first row of the shown page.
    void positionOnPage();
    void clearMarker();
    // The marker goes to the row the user sees selected, Exclude and Delete are enabled; with
    // no row selected, the marker is removed and both are disabled.
    void followSelectedRow();
    // The rows of the work table marked "DELETE", on every page (the shown page's marks saved).
    int32_t MarkedForDeletion() const;
    void setMark(const QString& mark);
    // Tells the user that the list could not be built or read and closes it without its
    // question (at once, or after the first showing while the screen loads).
    void failList(int errorNumber);

    QLabel* lblFound_ = nullptr;
    // The build left items out (their stored values refused): they are named at the first
    // showing.
    bool leftOutPending_ = false;
    int minWidth_ = 0;
    int minHeight_ = 0;
    int32_t pageFirstRow_ = 1;
    int32_t pageLastRow_ = 0;
    std::vector<platform::dao::Bookmark> pageBookmarks_;
    std::vector<bool> pageSeen_;
    bool marksChanged_ = false;
    int saveError_ = 0; // the database's error of the last SaveReportMarks, 0 when it saved
    bool loading_ = false;
    bool failed_ = false;
    RowMarker marker_{nullptr};
};

} // namespace reports
