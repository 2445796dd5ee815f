#pragma once
// The current client's jewelry items: start a new item, open, delete or copy a stored one
// to another client, or choose several for one combined certificate. Opened by the
// appraisal menu's Jewelry step with JewelryList open on the client's items.
#include "core/records.h"
#include "platform/widgets/Form.h"
#include "common/ListGrid.h"

#include <cstdint>
#include <vector>

class QGroupBox;
class QLabel;
class QPushButton;

namespace platform {
class FlexGrid;
}

namespace quillon {

class frmJewelrys : public platform::Form {
    Q_OBJECT
public:
    frmJewelrys();

    void cmdAdd_Click();
    void cmdUpdate_Click();
    void cmdDelete_Click();
    void cmdCopy_Click();
    void cmdMulti_Click();
    void cmdSelectAll_Click();
    void cmdPrint_Click();
    void cmdCancel_Click();
    void grdJewelrys_Click();
    void grdJewelrys_DblClick();

    int16_t itemCount() const { return itemCount_; }
    // Item `row` of the list (1 to the count).
    const Jewelry_Rec& item(int row) const { return items_[size_t(row)]; }
    // The grid row that carries the row marker, -1 for none.
    int markerRow() const { return marker_.row(); }
    bool multiItemMode() const { return multi_; }

    // The source of a copy, as it was when Transfer opened the client search: a copy that
    // fails is rolled back to it.
    void restoreCopySource();

    QLabel* lblClient;
    QGroupBox* fraList;
    platform::FlexGrid* grdJewelrys;
    QWidget* pnlCommands;
    QGroupBox* fraCommands;
    QPushButton* cmdAdd;
    QPushButton* cmdUpdate;
    QPushButton* cmdDelete;
    QPushButton* cmdCopy;
    QPushButton* cmdMulti;
    QPushButton* cmdSelectAll;
    QPushButton* cmdPrint;
    QLabel* lblPrint;
    QPushButton* cmdCancel;
    QLabel* imgCancel;

protected:
    void Form_Load() override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Shows or clears the marker picture of one row (the choices of multi-item mode).
    void setMarker(int row, bool on);
    // Removes the row marker of normal mode.
    void clearMarker();
    void writeRow(int row);
    // The grid's current row when it holds an item, else 0.
    int currentItemRow() const;
    void showItemCommands();

    int16_t itemCount_ = 0;
    std::vector<Jewelry_Rec> items_{1};     // entry 0 unused
    std::vector<bool> valueRefused_{false}; // by row: a stored value of the item was refused
    RowMarker marker_{nullptr};
    bool multi_ = false;
    Client_Rec copySourceClient_;
    Jewelry_Rec copySourceItem_;
};

// Return code 1 (the client search chosen by Transfer has closed): cancelled, the list and
// the appraisal menu close; confirmed, the loaded item is stored as a new item of the
// chosen client with a new certificate number, and the list closes. A copy that cannot be
// stored is rolled back as a whole, the current client and item become the source again
// and the list closes as cancelled, so that nothing more is saved.
void OnJewelrysChildClosed(platform::Form* form, int16_t returnCode);

} // namespace quillon
