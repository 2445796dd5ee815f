#pragma once
// The client search: finds clients by the beginning of the last name, the first name or the
// telephone number, lists them, and chooses one (Select), deletes one (Delete) or starts a
// new one (New). Choosing or starting opens the client record screen with return code -1,
// so that its OK closes this screen as well.
//
// Serves the appraisal menu's Client step (EditMode 0) and the copy of an item to another
// client from the jewelry list (EditMode 1: the item to copy stays in CurrentJewelry).
#include "core/records.h"
#include "platform/widgets/Form.h"

#include <QString>
#include <cstdint>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

class RowMarker;

namespace platform {
class FlexGrid;
}

namespace quillon {

class frmClients : public platform::Form {
    Q_OBJECT
public:
    frmClients();
    ~frmClients() override;

    void cmdFind_Click();
    void cmdAdd_Click();
    void cmdUpdate_Click();
    void cmdDelete_Click();
    void cmdCancel_Click();
    void grdClients_Click();
    void grdClients_DblClick();

    // The listed clients, numbered from 1 as the grid rows.
    int16_t listedCount() const { return listedCount_; }
    const Client_Rec& listedClient(int row) const { return listed_[size_t(row)]; }
    // The grid row that carries the row marker, -1 for none.
    int markerRow() const;

    // The most clients one search lists.
    static constexpr int kMaxListed = 5000;

    QGroupBox* fraSpace;
    QLineEdit* txtLast;
    QLineEdit* txtFirst;
    QLineEdit* txtTelephone;
    QPushButton* cmdFind;
    QPushButton* cmdAdd;
    QLabel* lblProcess_Mode[2];
    QGroupBox* pnlClients;
    platform::FlexGrid* grdClients;
    QPushButton* cmdUpdate;
    QPushButton* cmdDelete;
    QWidget* pnlCommands;
    QPushButton* cmdCancel;

protected:
    void Form_Load() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fillGrid();
    // Writes every listed client into its grid row.
    void writeRows();
    void showList(bool show);
    void openClient();

    int16_t listedCount_ = 0;
    std::vector<Client_Rec> listed_{1}; // entry 0 unused
    RowMarker* marker_;
    int minWidth_ = 0;
    int minHeight_ = 0;
};

// The search criteria of the three search texts: for each text whose part after the
// leading blanks is not empty, its column begins with that part (trailing blanks count).
// The texts are quoted values of the filter language, so a quote, "%" or "_" matches only
// itself; the pattern wildcards keep their meaning ("*" at the start finds the rest
// anywhere). "" when every text is empty.
QString ClientSearchCriteria(const QString& last, const QString& first, const QString& telephone);

} // namespace quillon
