#pragma once
// The item details screen: the components of the current jewelry item in six tabs (diamonds,
// colored stones, pearls, metals, watches, other items), each with its grid; New, Select and
// Delete per kind, each add or edit running the kind's hub on the kind's current record; the
// instruments screen; and the totals panel (subtotals, manual value, additional costs, two
// taxes, sale price and grand total).
//
// The screen never touches the database. It works on its own copies of the item's six
// component lists; Finish writes them back into the item's arrays and the totals into
// CurrentJewelry and sets StepModified (the appraisal menu then saves the item); Cancel
// leaves the item as it was.
#include "quillon/modDetailsGrid.h"
#include "platform/widgets/Form.h"

#include <array>
#include <cstdint>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class OptionGroup;

namespace platform {
class FlexGrid;
}

namespace quillon {

class ComponentList;

// What the screen does with the kind's current record when a hub returns: add codes (even)
// and replace codes (add + 1) by kind; the instruments screen.
enum PendingActionCode : int16_t {
    kAddDiamond = 0,
    kReplaceDiamond = 1,
    kAddColoredStone = 2,
    kReplaceColoredStone = 3,
    kAddMetal = 4,
    kReplaceMetal = 5,
    kAddPearl = 6,
    kReplacePearl = 7,
    kAddMisc = 8,
    kReplaceMisc = 9,
    kAddWatch = 10,
    kReplaceWatch = 11,
    kPendingInstruments = -1,
    kNothingPending = -2, // no child is open, or its result has been applied
};

class frmDetails : public platform::Form {
    Q_OBJECT
public:
    frmDetails();
    ~frmDetails() override;

    // ---- Handlers ----
    void cmdTab_Click(int16_t previousTab);
    void grdTab_Click(int16_t index);
    void grdTab_DblClick(int16_t index);
    void cmdAdd_Click();
    void cmdUpdate_Click();
    void cmdDelete_Click();
    void cmdInstrument_Click();
    void cmdOK_Click();
    void picFinish_Click();
    void cmdCancel_Click();
    void btnTax_Click(int16_t index);
    void btnTax2_Click(int16_t index);
    void btnSale_Click(int16_t index);
    // The Change event of the manual value, the additional costs and the two percents.
    void totalsInput_Change();

    // ---- State, for the tests ----
    int16_t CurrentTab() const { return currentTab_; }
    int16_t EntryCount(int16_t tab) const;
    int16_t MarkedRow(int16_t tab) const { return markedRow_[size_t(tab)]; }
    int16_t PendingAction() const { return pendingAction_; }
    bool DetailsModified() const { return detailsModified_; }
    bool Loading() const { return loading_; }
    // The working entry of a tab at a row (1..EntryCount), for the tests.
    double WorkingRetailPrice(int16_t tab, int row) const;

    // The panel's computed amounts (double precision, as stored): the taxes rounded to the
    // money format's decimals, the subtotals, the tax base and the grand total sums of the
    // amounts as they print.
    int16_t TaxType = -1, Tax2Type = -1, SaleType = -1;
    double DiamondsValue = 0, ColoredStonesValue = 0, PearlsValue = 0, MetalsValue = 0,
           WatchesValue = 0, MiscsValue = 0;
    double ComputedValue = 0, ManualValue = 0, AdditionalCosts = 0, BeforeTaxValue = 0;
    double TaxAmount = 0, Tax2Amount = 0, GrandTotalValue = 0;

    // ---- Controls ----
    QLabel* Label0_0;
    QTabWidget* cmdTab;
    std::array<platform::FlexGrid*, kComponentTabCount> grdTab{};
    QWidget* pnlCommands;
    QPushButton* cmdAdd;
    QPushButton* cmdUpdate;
    QPushButton* cmdDelete;
    QWidget* pnlTotals;
    std::array<QLineEdit*, kComponentTabCount> pnlSubTotalValue{};
    QWidget* pnlBottom;
    QLabel* Label0_7;
    QPushButton* cmdInstrument;
    QPushButton* cmdCancel;
    QPushButton* cmdOK;
    QToolButton* picFinish;
    QLabel* picJewelry;

    QLineEdit* pnlJewelryComputedValue;
    std::array<QLabel*, 3> lblCurrency{};
    QLineEdit* txtJewelryManualValue;
    QLineEdit* txtAdditionalCosts;
    std::array<QRadioButton*, 2> btnTax{};
    OptionGroup* btnTaxGroup;
    QWidget* fraTax;
    QLineEdit* txtTaxPercent;
    QLineEdit* pnlTax;
    std::array<QRadioButton*, 2> btnTax2{};
    OptionGroup* btnTax2Group;
    QWidget* fraTax2;
    QLineEdit* txtTaxPercent2;
    QLineEdit* pnlTax2;
    QLabel* lblJewelry;
    QLineEdit* pnlGrandTotalValue;
    std::array<QRadioButton*, 2> btnSale{};
    OptionGroup* btnSaleGroup;
    QWidget* fraSale;
    QLineEdit* txtSalePrice;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildTotalsPanel();
    // A tax's Yes / No: the choice, its box with the percent shown while not No.
    void taxChosen(int16_t index, int16_t& type, QWidget* frame, QLineEdit* percent);
    void LoadDetails();
    void LoadTotalsPanel();
    void ComputeItemTotals();
    bool DetailsChanged() const;
    // The caption of the first computed total (subtotals, the priced items' value, the taxes,
    // the grand total with its base) that lies beyond the largest amount; "" when none does.
    QString TotalBeyondLargest() const;
    void StoreDetails();
    void StoreTotals();

    // New, Select and Delete on the kind of CurrentTab.
    void AddComponent(int16_t tab);
    void SelectComponent(int16_t tab);
    void DeleteComponent(int16_t tab);
    void ApplyChildResult();

    void SetupComponentGrid(int16_t tab);
    void LoadComponentGrid(int16_t tab);
    // Shows the kind's current record in a row of its grid.
    void ShowComponentRow(int16_t tab, int row);
    void SetGridCell(int16_t tab, int col, const QString& text);
    void MarkGridRow(int16_t tab, int row, int scroll);
    void PlaceCommandPanel();
    // New and Select are open while the kind's hub exists, Instruments while its screen does.
    void EnableCommands();
    void ShowTab(int16_t tab);

    std::array<std::unique_ptr<ComponentList>, kComponentTabCount> lists_;
    std::array<int16_t, kComponentTabCount> markedRow_{};
    std::array<QString, kComponentTabCount> tabTitle_{};
    int16_t currentTab_ = 0;
    int16_t pendingAction_ = kNothingPending;
    bool detailsModified_ = false;
    bool loading_ = false;
    int minWidth_ = 0;
    int minHeight_ = 0;
};

} // namespace quillon
