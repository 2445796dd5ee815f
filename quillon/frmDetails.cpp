/*
 * Drives the jewelry components screen through one set of routines for all tabs: the tab index
 * picks a KindList, a grid, a marker position and a kKinds entry, so the kinds differ only in that
 * data. A component travels through its kind's current record, filled from a working entry or
 * reset, edited by the hub opened with CallForm, then appended or put back by ApplyChildResult on
 * the next activation. The pending action code, set before the call, is the link between the two
 * halves. Grid row n and working entry n must stay the same component, so both are changed
 * together. A blank row follows the last entry, and the next added component is shown there.
 */
#include "quillon/frmDetails.h"
#include "common/MenuButtons.h"

#include "common/ScreenNames.h"
#include "common/frmMDIMain.h"
#include "common/modDispatch.h"
#include "core/modIniErr.h"
#include "common/modInput.h"
#include "core/modService.h"
#include "core/records.h"
#include "platform/widgets/FlexGrid.h"
#include "common/ListGrid.h"
#include "common/ScreenParts.h"
#include "quillon/modGemCatalogue.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <cmath>
#include <functional>
#include <vector>

namespace quillon {

// ---- The working copy of one kind's list --------------------------------------------------

// The working copy of one component list: entries 1 to the count, in the item's order, and
// the moves between them, the kind's current record and the item's array.
class ComponentList {
public:
    // Needed because the screen holds the lists as unique_ptr to this base and destroys the
    // KindList objects through it.
    virtual ~ComponentList() = default;
    virtual int16_t count() const = 0;
    // The item's count of the kind, bounded by the entries its array holds.
    virtual int16_t itemCount() const = 0;
    virtual void clear() = 0;
    // The current record := the item's entry i (1..itemCount).
    virtual void takeItemEntry(int i) = 0;
    // The current record := a new component of the kind.
    virtual void resetCurrent() = 0;
    // Copies the entry out, so the hub's edits stay off the working list until replaceWithCurrent
    // puts them back.
    virtual void currentFromEntry(int row) = 0;
    virtual void appendCurrent() = 0;
    virtual void replaceWithCurrent(int row) = 0;
    virtual void remove(int row) = 0;
    virtual QStringList currentCells() const = 0;
    virtual double retailPrice(int row) const = 0;
    // The item's array and count := the working entries, with the kind's identifiers.
    virtual void copyBack() const = 0;
};

namespace {

// Implements ComponentList for one record type. work_ always keeps its unused entry 0, so a row
// number indexes it directly and the count is its size less one. The methods do not check rows;
// callers pass 1 to count().
template <class Rec> class KindList final : public ComponentList {
public:
    // Ties a list to the item's array, its count and the kind's current record by pointer, so the
    // list reads and writes those variables themselves and they must outlive it. Two lists may
    // share a current record, as diamonds and colored stones do with CurrentGem.
    struct Binding {
        std::vector<Rec>* items;
        int16_t* itemCount;
        Rec* current;
        std::function<void()> reset;
        QStringList (*cells)(const Rec&);
        // Sets the identifiers that the item's entry at a position gets; may be empty.
        std::function<void(Rec&, int)> number;
    };
    explicit KindList(Binding b) : b_(std::move(b)) {}

    int16_t count() const override { return int16_t(work_.size() - 1); }
    int16_t itemCount() const override {
        // The array also carries an unused entry 0, hence the - 1. A count of 5 over a vector of 4
        // gives 3, and an empty vector gives 0 instead of -1, so takeItemEntry stays within the
        // array.
        const auto held = int(b_.items->size()) - 1;
        return int16_t(std::clamp(int(*b_.itemCount), 0, std::max(held, 0)));
    }
    // Leaves the one placeholder entry in place, which makes count() 0; an entirely empty vector
    // would make it -1 and shift every row by one.
    void clear() override { work_.assign(1, Rec{}); }
    void takeItemEntry(int i) override { *b_.current = (*b_.items)[size_t(i)]; }
    void resetCurrent() override { b_.reset(); }
    void currentFromEntry(int row) override { *b_.current = work_[size_t(row)]; }
    void appendCurrent() override { work_.push_back(*b_.current); }
    void replaceWithCurrent(int row) override { work_[size_t(row)] = *b_.current; }
    // Later entries move down by one, so the caller has to remove the same row from the grid and
    // renumber the rest.
    void remove(int row) override { work_.erase(work_.begin() + row); }
    QStringList currentCells() const override { return b_.cells(*b_.current); }
    double retailPrice(int row) const override { return work_[size_t(row)].numRetail_Price; }
    void copyBack() const override {
        *b_.itemCount = count();
        // Replaces the whole array, so entries deleted on the screen disappear from the item too,
        // and its size becomes the count plus the unused entry 0.
        b_.items->assign(work_.begin(), work_.end());
        (*b_.items)[0] = Rec{};
        // Identifiers are given only here, from the final positions, so they run from 1 without
        // gaps whatever was added or deleted before. With entries 1 to 4 and the second deleted,
        // the remaining three get 1, 2 and 3.
        if (b_.number)
            for (int i = 1; i <= count(); ++i)
                b_.number((*b_.items)[size_t(i)], i);
    }

private:
    Binding b_;
    std::vector<Rec> work_{1}; // entry 0 unused
};

// What the shared routines need to know about a kind: its tab title, the screen that edits it, and
// its add code, with the replace code always one higher.
struct KindInfo {
    const char* title;
    const char* hub;
    int16_t addCode;
};
// By tab index.
constexpr KindInfo kKinds[kComponentTabCount] = {
    {"Diamonds", screens::frmGemStone, kAddDiamond},
    {"Gems", screens::frmGemStone, kAddColoredStone},
    {"Pearls", screens::frmPers, kAddPearl},
    {"Metals", screens::frmMets, kAddMetal},
    {"Watches", screens::frmWatch, kAddWatch},
    {"Other", screens::frmMiscs, kAddMisc},
};

// The tab of an add or replace code; -1 for any other value.
int16_t tabOfAction(int16_t action) {
    // Searched rather than computed, because the tabs and the codes are in different orders. Code
    // 7 matches the third entry, kAddPearl being 6, and returns 2. The negative codes for
    // instruments and for nothing pending match no kind.
    for (int16_t tab = 0; tab < kComponentTabCount; ++tab)
        if (action == kKinds[tab].addCode || action == kKinds[tab].addCode + 1)
            return tab;
    return -1;
}

// Geometry in twips.
constexpr int kTabLeft = 60; // L of the resize rules
constexpr int kTabTop = 300;
constexpr int kGridTop = 360; // inside a tab page, below the command panel
constexpr int kCommandsWidth = 2010;
constexpr int kCommandsHeight = 300;
constexpr int kTotalsHeight = 435;
constexpr int kBottomHeight = 2415;
constexpr int kBottomWidth = 9165;
// The outer size as designed, which is also the smallest: wide enough that each kind's
// subtotal under its tab shows the largest amount, $99,999,999,999.99, whole.
constexpr int kWidth = 10350;
constexpr int kHeight = 6270;
// The outer width less the window frame and a margin on both sides. It serves for the first
// placing only; resizeEvent works the width out again from the actual size.
constexpr int kTabWidth = kWidth - platform::kFrameWidthTwips - 2 * kTabLeft;
constexpr int kSubTotalWidth = 1605;

// The left edge of a kind's subtotal in the totals panel: centred in the panel's sixth.
int subTotalLeft(int panelWidth, int tab) {
    const int slot = panelWidth / kComponentTabCount;
    // At the smallest work area the panel is 9990 wide, so a slot is 1665, the margin 30 and tab 2
    // starts at 3360. A slot narrower than kSubTotalWidth would make neighbouring boxes overlap.
    return (slot - kSubTotalWidth) / 2 + tab * slot;
}

QString hubName(int16_t tab) { return QString::fromLatin1(kKinds[tab].hub); }

// The small pictures of the tabs, drawn once.
QPixmap tabPicture(int16_t tab) {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    switch (tab) {
    case kTabDiamonds:
    case kTabColoredStones: {
        QPainterPath gem;
        gem.moveTo(2, 6);
        gem.lineTo(5, 2);
        gem.lineTo(11, 2);
        gem.lineTo(14, 6);
        gem.lineTo(8, 14);
        gem.closeSubpath();
        // Diamonds and colored stones share the outline above and differ only in the fill.
        p.setBrush(tab == kTabDiamonds ? QColor(210, 235, 255) : QColor(200, 30, 60));
        p.drawPath(gem);
        break;
    }
    case kTabPearls:
        p.setBrush(QColor(245, 240, 230));
        p.drawEllipse(QRectF(3, 3, 10, 10));
        break;
    case kTabMetals:
        p.setBrush(QColor(230, 190, 60));
        p.drawRect(QRectF(2, 5, 12, 6));
        break;
    case kTabWatches:
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(2, 2, 12, 12));
        p.drawLine(QPointF(8, 8), QPointF(8, 4));
        p.drawLine(QPointF(8, 8), QPointF(11, 8));
        break;
    default:
        p.setBrush(QColor(170, 170, 190));
        p.drawRoundedRect(QRectF(3, 3, 10, 10), 2, 2);
        break;
    }
    return pm;
}

QPixmap finishPicture() {
    return DrawButtonPicture([&](QPainter& p) {
        p.setPen(QPen(QColor(20, 130, 40), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(6, 17), QPointF(13, 24), QPointF(26, 8)}));
    });
}

// The picture of the appraisal menu's Jewelry button, when the menu is in the stack.
QPixmap jewelryButtonPicture() {
    // The menu is looked up by screen name and its button by object name. If either is not found
    // the result is a null pixmap, which leaves the label without a picture, so this screen does
    // not depend on the menu being open.
    const int16_t at = FindFormInStack(screens::frmMain);
    if (at < 0 || !FormStack[size_t(at)])
        return {};
    const auto* button =
        FormStack[size_t(at)]->findChild<QAbstractButton*>(QStringLiteral("cmdJewelry"));
    return button ? button->icon().pixmap(32, 32) : QPixmap();
}

} // namespace

// ---- The screen -----------------------------------------------------------------------------

frmDetails::frmDetails() {
    setWindowTitle(QStringLiteral("QUILLON - Jewelry Details"));

    Label0_0 = makeLabel(this,
                         QStringLiteral("Enter jewelry composition (multiple entries of each "
                                        "component may be created)"),
                         "Label0_0");
    place(Label0_0, 90, 45, 8000, 255);

    cmdTab = new QTabWidget(this);
    cmdTab->setObjectName(QStringLiteral("cmdTab"));
    place(cmdTab, kTabLeft, kTabTop, kTabWidth, 3075);
    for (int16_t tab = 0; tab < kComponentTabCount; ++tab) {
        auto* page = new QWidget;
        auto* grid = new platform::FlexGrid(page);
        grid->setObjectName(QStringLiteral("grdTab_%1").arg(tab));
        place(grid, kTabLeft, kGridTop, kTabWidth - 2 * kTabLeft, 1635);
        grdTab[size_t(tab)] = grid;
        cmdTab->addTab(page, QIcon(tabPicture(tab)), QString::fromLatin1(kKinds[tab].title));
        connect(grid, &platform::FlexGrid::Click, this, [this, tab] { grdTab_Click(tab); });
        connect(grid, &platform::FlexGrid::DblClick, this, [this, tab] { grdTab_DblClick(tab); });
        // The current row follows the keyboard (Select and Delete use it; the marker stays).
        connect(grid, &QTableWidget::currentCellChanged, this, [grid](int row) {
            // The table numbers data rows from 0 while Row() counts the caption row as 0, hence
            // the + 1. Qt reports -1 when no cell is current, which is ignored, and the comparison
            // skips a row that is already set.
            if (row >= 0 && row + 1 != grid->Row())
                grid->setRow(row + 1);
        });
    }
    // currentTab_ still holds the tab being left when the signal arrives, because cmdTab_Click is
    // what updates it; that is how the handler learns the previous tab.
    connect(cmdTab, &QTabWidget::currentChanged, this, [this] { cmdTab_Click(currentTab_); });

    pnlCommands = new QWidget(this);
    pnlCommands->setObjectName(QStringLiteral("pnlCommands"));
    cmdAdd = makeButton(pnlCommands, "cmdAdd", QStringLiteral("&New"));
    cmdUpdate = makeButton(pnlCommands, "cmdUpdate", QStringLiteral("&Select"));
    cmdDelete = makeButton(pnlCommands, "cmdDelete", QStringLiteral("&Delete"));
    QFont small = cmdAdd->font();
    small.setPointSizeF(6.75);
    small.setBold(true);
    int left = 0;
    // Each button is 660 wide with a step of 675, so the last one ends at 2010, which is
    // kCommandsWidth. Changing either number means changing that constant.
    for (QPushButton* b : {cmdAdd, cmdUpdate, cmdDelete}) {
        b->setFont(small);
        place(b, left, 0, 660, kCommandsHeight);
        left += 675;
    }

    pnlTotals = new QWidget(this);
    pnlTotals->setObjectName(QStringLiteral("pnlTotals"));
    place(pnlTotals, 120, 2880, kTabWidth - 2 * kTabLeft, kTotalsHeight);
    for (int i = 0; i < kComponentTabCount; ++i) {
        auto* box = new QLineEdit(pnlTotals);
        box->setObjectName(QStringLiteral("pnlSubTotalValue_%1").arg(i));
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
        box->setAlignment(Qt::AlignCenter);
        place(box, subTotalLeft(kTabWidth - 2 * kTabLeft, i), 60, kSubTotalWidth, 285);
        pnlSubTotalValue[size_t(i)] = box;
    }

    pnlBottom = new QWidget(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    place(pnlBottom, 120, 3420, kBottomWidth, kBottomHeight);
    Label0_7 = makeLabel(pnlBottom,
                         QStringLiteral("Click on the desired component tab. Then to add a new "
                                        "entry click on the New command above. To view/update "
                                        "an existing entry click on the Select command."),
                         "Label0_7");
    Label0_7->setWordWrap(true);
    Label0_7->setAlignment(Qt::AlignCenter);
    Label0_7->setForegroundRole(QPalette::Highlight);
    place(Label0_7, 0, 0, 2115, 1410);
    cmdInstrument = makeButton(pnlBottom, "cmdInstrument", QStringLiteral("&Instruments used..."));
    place(cmdInstrument, 0, 1560, 2085, 375);
    cmdCancel = makeButton(pnlBottom, "cmdCancel", QStringLiteral("&Cancel"));
    place(cmdCancel, 0, 1980, 1005, 375);
    cmdOK = makeButton(pnlBottom, "cmdOK", QStringLiteral("&Finish"));
    place(cmdOK, 1080, 1980, 1005, 375);
    picFinish = new QToolButton(pnlBottom);
    picFinish->setObjectName(QStringLiteral("picFinish"));
    picFinish->setAutoRaise(true);
    picFinish->setIcon(QIcon(finishPicture()));
    picFinish->setIconSize(QSize(32, 32));
    picFinish->setFocusPolicy(Qt::NoFocus);
    place(picFinish, 2115, 1890, 510, 510);
    picJewelry = new QLabel(pnlBottom);
    picJewelry->setObjectName(QStringLiteral("picJewelry"));
    place(picJewelry, 2745, 1575, 510, 510);
    buildTotalsPanel();
    // The totals' fields come before the commands below them: Tab reaches them before Finish.
    QWidget::setTabOrder(txtSalePrice, cmdInstrument);
    QWidget::setTabOrder(cmdInstrument, cmdOK);

    setCancelButton(cmdCancel);

    connect(cmdAdd, &QPushButton::clicked, this, &frmDetails::cmdAdd_Click);
    connect(cmdUpdate, &QPushButton::clicked, this, &frmDetails::cmdUpdate_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmDetails::cmdDelete_Click);
    connect(cmdInstrument, &QPushButton::clicked, this, &frmDetails::cmdInstrument_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmDetails::cmdOK_Click);
    connect(picFinish, &QToolButton::clicked, this, &frmDetails::picFinish_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmDetails::cmdCancel_Click);

    // Diamonds and colored stones are both Gem_Rec and are both numbered from 1, so numGem_Id
    // alone does not identify a stone; numDiamond_Rec tells the two lists apart and is set again
    // on every entry written back.
    const auto diamondNumber = [](Gem_Rec& g, int i) {
        g.numDiamond_Rec = kTrue;
        g.numGem_Id = i;
    };
    const auto stoneNumber = [](Gem_Rec& g, int i) {
        g.numDiamond_Rec = kFalse;
        g.numGem_Id = i;
    };
    // The order of assignment is free, but each tab index must get a list, since loading and
    // storing go through all of them without a null check.
    lists_[kTabDiamonds] = std::make_unique<KindList<Gem_Rec>>(
        KindList<Gem_Rec>::Binding{&Diamonds, &DiamondCount, &CurrentGem,
                                   [] {
                                       // A new diamond starts with its species and name filled in,
                                       // while a new colored stone starts with neither set beyond
                                       // what ResetGemRecord leaves.
                                       ResetGemRecord();
                                       CurrentGem.numDiamond_Rec = kTrue;
                                       CurrentGem.numStone = kDiamondSpecies;
                                       CurrentGem.txtStone = GetGemName(kDiamondSpecies);
                                   },
                                   DiamondRowCells, diamondNumber});
    lists_[kTabColoredStones] = std::make_unique<KindList<Gem_Rec>>(
        KindList<Gem_Rec>::Binding{&ColoredStones, &ColoredStoneCount, &CurrentGem,
                                   [] {
                                       ResetGemRecord();
                                       CurrentGem.numDiamond_Rec = kFalse;
                                   },
                                   ColoredStoneRowCells, stoneNumber});
    lists_[kTabPearls] = std::make_unique<KindList<Pearl_Rec>>(KindList<Pearl_Rec>::Binding{
        &Pearls, &PearlCount, &CurrentPearl, ResetPearlRecord, PearlRowCells,
        [](Pearl_Rec& p, int i) { p.numPearl_Id = i; }});
    lists_[kTabMetals] = std::make_unique<KindList<Metal_Rec>>(KindList<Metal_Rec>::Binding{
        &Metals, &MetalCount, &CurrentMetal, ResetMetalRecord, MetalRowCells, {}});
    lists_[kTabWatches] = std::make_unique<KindList<Watch_Rec>>(KindList<Watch_Rec>::Binding{
        &Watches, &WatchCount, &CurrentWatch, ResetWatchRecord, WatchRowCells, {}});
    lists_[kTabOther] = std::make_unique<KindList<Misc_Rec>>(KindList<Misc_Rec>::Binding{
        &Miscs, &MiscCount, &CurrentMisc, ResetMiscRecord, MiscRowCells, {}});
}

// Defined here and not in the header because unique_ptr needs the complete ComponentList to delete
// it, and the header only declares that class.
frmDetails::~frmDetails() = default;

int16_t frmDetails::EntryCount(int16_t tab) const { return lists_[size_t(tab)]->count(); }

double frmDetails::WorkingRetailPrice(int16_t tab, int row) const {
    return lists_[size_t(tab)]->retailPrice(row);
}

void frmDetails::Form_Load() {
    // The outer size as designed, which is also the smallest; the work area never shrinks
    // below its designed size.
    setSizeTwips(kWidth, kHeight);
    // The floor for the work area, smaller than the outer size: 10350 - 120 gives 10230.
    // resizeEvent clamps to these same two values, so they must be set along with the minimum
    // size.
    minWidth_ = kWidth - 120;
    minHeight_ = 5865;
    setMinimumSize(platform::toPixels(minWidth_), platform::toPixels(minHeight_));
    // Tells the first Form_Activate that the screen has just opened and that no child screen has
    // returned.
    loading_ = true;
    LoadDetails();
}

// Fills the whole screen from the current item. The lists are loaded before the search for the
// first tab, since EntryCount reads the working copies and not the item.
void frmDetails::LoadDetails() {
    detailsModified_ = false;
    for (int16_t tab = 0; tab < kComponentTabCount; ++tab) {
        tabTitle_[size_t(tab)] = QString::fromLatin1(kKinds[tab].title);
        markedRow_[size_t(tab)] = 1;
    }
    picJewelry->setPixmap(jewelryButtonPicture());
    lblJewelry->setText(ScreenLabels.value(9) + QLatin1Char(' ') + CurrentJewelry.txtJewelry +
                        QLatin1Char(':'));
    for (int16_t tab = 0; tab < kComponentTabCount; ++tab) {
        SetupComponentGrid(tab);
        LoadComponentGrid(tab);
    }
    LoadTotalsPanel();

    // Opens on the first kind that has entries. An item with only pearls and watches opens on
    // Pearls, and one with no components opens on Diamonds.
    int16_t first = 0;
    while (first < kComponentTabCount && EntryCount(first) == 0)
        ++first;
    ShowTab(first < kComponentTabCount ? first : int16_t(kTabDiamonds));
    EnableCommands();
}

void frmDetails::ShowTab(int16_t tab) {
    if (cmdTab->currentIndex() != tab) {
        // Qt signals a tab change only when the index really changes, so the handler does the rest
        // in this case and the code below stands in for it in the other.
        cmdTab->setCurrentIndex(tab); // runs cmdTab_Click
        return;
    }
    // The tab in view already: the command panel and the marker as a tab change sets them.
    currentTab_ = tab;
    PlaceCommandPanel();
    MarkGridRow(tab, grdTab[size_t(tab)]->Row(), -1);
}

// Runs when the screen opens and again when a child screen returns. The first activation after
// loading only clears the flag; later ones look for a child's result.
void frmDetails::Form_Activate() {
    EnableCommands();
    if (loading_) {
        loading_ = false;
        return;
    }
    ApplyChildResult();
}

void frmDetails::ApplyChildResult() {
    // A pending result is applied once: a later showing of the screen finds nothing.
    const int16_t action = pendingAction_;
    pendingAction_ = kNothingPending;
    // Both conditions are needed: the child was closed with OK, and it changed something.
    // Otherwise the working list and its grid stay as they were, and the edited current record is
    // simply not used.
    if (LastFormOk != kTrue || StepModified != kTrue)
        return;
    // The instruments screen changes the item itself and never sets StepModified; a
    // StepModified left by an earlier hub is not a change of this screen's lists.
    const int16_t tab = tabOfAction(action);
    if (tab < 0)
        return;
    detailsModified_ = true;
    ComponentList& list = *lists_[size_t(tab)];
    platform::FlexGrid* grid = grdTab[size_t(tab)];
    // The last grid row is the blank one, so it takes the new component and another blank row is
    // added after it. With 3 entries there are 5 rows: row 4 is filled, the count becomes 4 and
    // the rows 6, and the marker goes to row 4.
    if (action == kKinds[tab].addCode) {
        ShowComponentRow(tab, grid->Rows() - 1);
        list.appendCurrent();
        grid->setRows(grid->Rows() + 1);
        MarkGridRow(tab, list.count(), 0);
    } else {
        // The row is not kept with the pending action, so the grid's current row must still be the
        // one SelectComponent read when the hub was opened. Code that moves it in between would
        // overwrite another entry.
        const int row = grid->Row();
        list.replaceWithCurrent(row);
        ShowComponentRow(tab, row);
        MarkGridRow(tab, row, -1);
    }
    ComputeItemTotals();
}

// ---- Tabs and commands ----------------------------------------------------------------------

void frmDetails::cmdTab_Click(int16_t previousTab) {
    // The index is -1 when the tab widget has no current page, and an unchanged tab needs no work.
    const auto shown = int16_t(cmdTab->currentIndex());
    if (shown == previousTab || shown < 0)
        return;
    currentTab_ = shown;
    PlaceCommandPanel();
    MarkGridRow(shown, grdTab[size_t(shown)]->Row(), -1);
    EnableCommands();
}

void frmDetails::grdTab_Click(int16_t index) {
    // The scroll argument of -1 leaves the grid where it is, so a clicked row does not jump away
    // under the mouse.
    MarkGridRow(index, grdTab[size_t(index)]->Row(), -1);
}

// The index can be ignored because only the grid of the tab in view can be double-clicked, and
// cmdUpdate_Click works on that tab.
void frmDetails::grdTab_DblClick(int16_t) { cmdUpdate_Click(); }

void frmDetails::cmdAdd_Click() { AddComponent(currentTab_); }

void frmDetails::cmdUpdate_Click() { SelectComponent(currentTab_); }

void frmDetails::cmdDelete_Click() {
    DeleteComponent(currentTab_);
    ComputeItemTotals();
}

void frmDetails::cmdInstrument_Click() {
    if (!IsFormRegistered(screens::frmInstruments))
        return;
    // This code belongs to no kind, so on return tabOfAction gives -1 and no list is touched. It
    // also replaces whatever code was there before.
    pendingAction_ = kPendingInstruments;
    CallForm(screens::frmInstruments, 0);
}

// Delete is left out because it works on the working list alone and needs no hub.
void frmDetails::EnableCommands() {
    const bool hub = IsFormRegistered(hubName(currentTab_));
    cmdAdd->setEnabled(hub);
    cmdUpdate->setEnabled(hub);
    cmdInstrument->setEnabled(IsFormRegistered(screens::frmInstruments));
}

void frmDetails::AddComponent(int16_t tab) {
    if (!IsFormRegistered(hubName(tab)))
        return;
    // Resetting comes before the call because the hub edits the current record in place. EditMode
    // is 0 for a new component and 1 for an existing one.
    lists_[size_t(tab)]->resetCurrent();
    EditMode = 0;
    pendingAction_ = kKinds[tab].addCode;
    CallForm(hubName(tab), 0);
}

void frmDetails::SelectComponent(int16_t tab) {
    if (!IsFormRegistered(hubName(tab)))
        return;
    const int row = grdTab[size_t(tab)]->Row();
    // The blank last row and the caption row hold no component, so Select on them acts as New.
    // With 3 entries, row 4 is beyond the count and starts an add.
    if (row < 1 || row > EntryCount(tab)) {
        AddComponent(tab);
        return;
    }
    lists_[size_t(tab)]->currentFromEntry(row);
    EditMode = 1;
    // The replace code is the add code plus one, the pairing that ApplyChildResult and tabOfAction
    // rely on.
    pendingAction_ = int16_t(kKinds[tab].addCode + 1);
    CallForm(hubName(tab), 0);
}

// Removes the grid's current row and its working entry after a confirmation. The item's own array
// keeps the component until Finish. The blank last row is refused by the range test.
void frmDetails::DeleteComponent(int16_t tab) {
    platform::FlexGrid* grid = grdTab[size_t(tab)];
    const int row = grid->Row();
    if (row < 1 || row > EntryCount(tab))
        return;
    // Text() reads the current cell, so the column is moved to the one that names the component in
    // the question.
    grid->setCol(ComponentKeyColumn(tab));
    const QString question = GetLabelText(lbl::DeleteEntryHead) + QLatin1Char(' ') +
                             QString::number(row) + QStringLiteral(": ") + grid->Text() +
                             QLatin1Char(' ') + GetLabelText(lbl::DeleteEntryTail);
    if (!ConfirmOperation(question, lbl::DeleteEntryHead))
        return;
    detailsModified_ = true;
    grid->RemoveItem(row);
    lists_[size_t(tab)]->remove(row);
    // The marker moves with the row that carries it.
    int16_t& marked = markedRow_[size_t(tab)];
    // With the marker on row 5 and row 3 deleted, the marked row is now row 4. Without the
    // adjustment MarkGridRow would clear the wrong cell and leave two markers showing.
    if (marked > row)
        --marked;
    // Only the rows from the deleted one on have a stale number. The bound is the new count, so
    // the blank row stays without one.
    for (int r = row; r <= EntryCount(tab); ++r) {
        grid->setRow(r);
        SetGridCell(tab, 0, GridRowNumber(r));
    }
    // The marker goes to the entry that moved up into this row or, when the last entry was
    // deleted, to the blank row.
    MarkGridRow(tab, row, 0);
}

// ---- Finish and Cancel ----------------------------------------------------------------------

void frmDetails::cmdOK_Click() {
    // An amount beyond the largest one is refused before anything is stored.
    for (QLineEdit* box : {txtJewelryManualValue, txtAdditionalCosts, txtSalePrice}) {
        // An amount equal to the limit passes. The first box beyond it gets the focus and the
        // screen stays open with nothing changed.
        if (ParseLocaleAmount(box->text()) > kLargestAmount) {
            ShowWarningMessage(msg::Len1, AmountRangeText());
            box->setFocus();
            return;
        }
    }
    // So is a total that the amounts add up to beyond it: such an amount could not be read back.
    const QString beyond = TotalBeyondLargest();
    if (!beyond.isEmpty()) {
        ShowWarningMessage(msg::DB190, beyond + QLatin1Char('\r') + AmountRangeText());
        return;
    }
    if (DetailsChanged())
        detailsModified_ = true;
    const platform::Hourglass hourglass;
    if (detailsModified_) {
        StepModified = kTrue;
        StoreDetails();
    } else {
        // Set in this branch too, because a child screen may have left kTrue behind and the caller
        // would then take the item as changed.
        StepModified = kFalse;
    }
    CloseFormOk();
}

void frmDetails::picFinish_Click() { cmdOK_Click(); }

void frmDetails::cmdCancel_Click() {
    if (DetailsChanged())
        detailsModified_ = true;
    // Asks only when there is something to lose; a refusal keeps the screen open with all its
    // changes.
    if (!detailsModified_ || ConfirmDiscardChanges())
        CloseFormCancel();
}

// The one place where the working lists reach the item. Every kind is written, changed or not, so
// the arrays, counts and identifiers agree with the grids.
void frmDetails::StoreDetails() {
    for (int16_t tab :
         {kTabDiamonds, kTabColoredStones, kTabMetals, kTabPearls, kTabWatches, kTabOther})
        lists_[size_t(tab)]->copyBack();
    StoreTotals();
}

// ---- Grids ------------------------------------------------------------------------------------

void frmDetails::SetupComponentGrid(int16_t tab) {
    platform::FlexGrid* grid = grdTab[size_t(tab)];
    const auto columns = ComponentGridColumns(tab);
    // One column more than the kind's own, since column 0 holds the row number and the marker.
    // Kind column c is therefore grid column c + 1 throughout.
    SetupGrid(grid, int16_t(columns.size() + 1));
    // SetGridCell writes into the current row, so the caption row is selected for the captions and
    // row 1 afterwards.
    grid->setRow(0);
    grid->setCol(0);
    grid->setCellPicture(tabPicture(tab));
    for (size_t c = 0; c < columns.size(); ++c) {
        if (columns[c].right)
            grid->setColAlignment(int(c + 1), Qt::AlignRight | Qt::AlignVCenter);
        SetGridCell(tab, int(c + 1), QString::fromLatin1(columns[c].caption));
    }
    grid->setRow(1);
}

void frmDetails::LoadComponentGrid(int16_t tab) {
    ComponentList& list = *lists_[size_t(tab)];
    // Cleared before the test for an empty kind, so entries of a previously loaded item cannot
    // remain.
    list.clear();
    const int16_t n = list.itemCount();
    if (n == 0)
        return;
    // Two rows more than the entries, for the captions and the blank last row: 3 entries take rows
    // 1 to 3 of 5.
    grdTab[size_t(tab)]->setRows(n + 2);
    for (int i = 1; i <= n; ++i) {
        // Each entry passes through the current record because both appendCurrent and
        // ShowComponentRow read it. The record is left holding the last entry, which does no harm,
        // as New and Select fill it again before a hub opens.
        list.takeItemEntry(i);
        list.appendCurrent();
        ShowComponentRow(tab, i);
    }
}

// Shows the current record and not the working entry of that row, so the caller must have the
// right component there first. The grid's current row is moved to the given row as a side effect.
void frmDetails::ShowComponentRow(int16_t tab, int row) {
    grdTab[size_t(tab)]->setRow(row);
    SetGridCell(tab, 0, GridRowNumber(row));
    const QStringList cells = lists_[size_t(tab)]->currentCells();
    for (int c = 0; c < cells.size(); ++c)
        SetGridCell(tab, c + 1, cells[c]);
}

// Writes into the grid's current row, which the caller has to set. Columns only grow, with a tenth
// to spare: a text of 1000 twips widens a column of 900 to 1100 and leaves one of 1200 alone.
void frmDetails::SetGridCell(int16_t tab, int col, const QString& text) {
    platform::FlexGrid* grid = grdTab[size_t(tab)];
    grid->setCol(col);
    grid->setText(text);
    const auto w = float(grid->TextWidthTwips(text) * 1.1);
    if (w > float(grid->ColWidth(col)))
        grid->setColWidth(col, int(std::lround(w)));
}

// Moves the marker from the old row to the new one and leaves the new row current, which is what
// Select and Delete act on. Only the sign of scroll counts: negative keeps the view still,
// otherwise a row above 2 scrolls the grid, row 5 putting row 3 at the top.
void frmDetails::MarkGridRow(int16_t tab, int row, int scroll) {
    platform::FlexGrid* grid = grdTab[size_t(tab)];
    int16_t& marked = markedRow_[size_t(tab)];
    if (marked >= 0) {
        // The picture is set on the current cell, so clearing the old marker moves the current row
        // away; it is brought back to the new row below.
        grid->setRow(marked);
        grid->setCol(0);
        grid->setCellPicture(QPixmap());
    }
    if (scroll >= 0 && row > 2)
        grid->setTopRow(row - 2);
    marked = int16_t(row);
    grid->setRow(row);
    grid->setCol(0);
    grid->setCellPicture(RowMarkerPicture());
    grid->setCol(1);
}

// ---- Geometry ---------------------------------------------------------------------------------

void frmDetails::PlaceCommandPanel() {
    const int w = platform::toTwips(cmdTab->width());
    int left = 2 * kTabLeft;
    if (currentTab_ == kTabOther)
        left = w - kCommandsWidth;
    else if (currentTab_ > 0)
        left = 2 * kTabLeft + currentTab_ * (w / kComponentTabCount);
    const int top = kTabTop + platform::toTwips(cmdTab->tabBar()->sizeHint().height()) + 30;
    place(pnlCommands, left, top, kCommandsWidth, kCommandsHeight);
    // The panel is a sibling of the tab widget and lies over it, so it has to be kept on top to be
    // seen and clicked.
    pnlCommands->raise();
}

void frmDetails::resizeEvent(QResizeEvent* event) {
    Form::resizeEvent(event);
    if (cmdTab->isHidden())
        return;
    using platform::toTwips;
    const int scaleWidth = std::max(toTwips(width()), minWidth_);
    const int scaleHeight = std::max(toTwips(height()), minHeight_);
    const int tabWidth = scaleWidth - 2 * kTabLeft;
    // The bottom panel keeps its height and the tabs take the rest: a work area of 5865 leaves
    // 3150.
    const int tabHeight = scaleHeight - kTabTop - kBottomHeight;
    place(cmdTab, kTabLeft, kTabTop, tabWidth, tabHeight);
    // Equal tabs, so that the command panel and each subtotal stand under their tab; narrow
    // margins leave a title with its count ("Diamonds (12)") room beside its picture.
    cmdTab->setStyleSheet(
        QStringLiteral("QTabBar::tab { width: %1px; padding: 4px 1px; "
                       "border: 1px solid palette(mid); border-bottom: none; "
                       "border-top-left-radius: 3px; border-top-right-radius: 3px; "
                       "background: palette(button); } "
                       "QTabBar::tab:selected { background: palette(window); }")
            .arg(platform::toPixels(tabWidth / kComponentTabCount) -
                 7)); // 4 px of border and padding
    const int pageHeight = tabHeight - toTwips(cmdTab->tabBar()->sizeHint().height());
    for (int i = 0; i < kComponentTabCount; ++i) {
        // The grid ends where the totals panel begins, that panel and a margin being taken off the
        // page height. The floor of 300 keeps the height positive on a very low page.
        place(grdTab[size_t(i)], kTabLeft, kGridTop, tabWidth - 2 * kTabLeft,
              std::max(pageHeight - kGridTop - kTotalsHeight - kTabLeft, 300));
        place(pnlSubTotalValue[size_t(i)], subTotalLeft(tabWidth - 2 * kTabLeft, i), 60,
              kSubTotalWidth, 285);
    }
    // The totals panel belongs to the form and not to a page, so one panel serves all tabs. It is
    // as wide as the grids, the width the subtotals above were centred in.
    place(pnlTotals, 2 * kTabLeft, tabHeight + kTabTop - kTotalsHeight - kTabLeft,
          tabWidth - 2 * kTabLeft, kTotalsHeight);
    pnlTotals->raise();
    place(pnlBottom, 2 * kTabLeft, tabHeight + kTabTop, kBottomWidth, kBottomHeight);
    // Comes last because it reads the tab widget's new width and the tab bar's height under the
    // new style.
    PlaceCommandPanel();
}

} // namespace quillon
