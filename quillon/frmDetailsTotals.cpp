// The totals panel of the item details screen: a subtotal per kind, the value of the priced
// components, the manual value, additional costs, a sales tax and a local tax on the same
// base, the grand total, and the sale price (which enters no total).
#include "quillon/frmDetails.h"

#include "common/TextBoxes.h"
#include "common/modInput.h"
#include "core/DecimalMoney.h"
#include "core/ItemTotals.h"
#include "core/modService.h"
#include "core/records.h"
#include "common/ScreenParts.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <charconv>
#include <vector>
#include <cmath>

namespace quillon {
namespace {

// A read-only field of the panel.
QLineEdit* readOnlyField(QWidget* parent, const char* name) {
    auto* f = new QLineEdit(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setReadOnly(true);
    // NoFocus keeps Tab and mouse clicks from landing in a computed field, so the keyboard moves
    // between the boxes that can be typed in.
    f->setFocusPolicy(Qt::NoFocus);
    f->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return f;
}

// Room for the largest amount that may be typed, 99999999999.99.
constexpr int kMoneyBoxLength = 14;
// The right-hand column of amounts: each field shows the largest amount, $99,999,999,999.99,
// whole, and all end at one right edge.
constexpr int kAmountWidth = 1620;
// Amounts start here and end at 7410 + 1620 = 9030. A field inside a frame must subtract the
// frame's own left from this value, because a child widget is placed relative to its parent.
constexpr int kAmountLeft = 7410;

// The right alignment puts typed amounts in line with the computed ones, which readOnlyField
// aligns the same way.
QLineEdit* numberBox(QWidget* parent, const char* name, int maxLength) {
    QLineEdit* box = makeNumberBox(parent, name, maxLength, true);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return box;
}

// A No / Yes pair in a frame of its own; the group never becomes empty by a click.
QWidget* yesNoPair(QWidget* parent, const char* frameName, const char* name,
                   std::array<QRadioButton*, 2>& buttons, OptionGroup*& group) {
    // The caller gets the pair in two ways: the returned frame is for placing it, while the
    // buttons and the group go out through the reference parameters. The button index is also the
    // stored answer, 0 for No and 1 for Yes.
    auto* frame = new QWidget(parent);
    frame->setObjectName(QString::fromLatin1(frameName));
    group = new OptionGroup(frame);
    group->setClearable(false);
    const char* captions[] = {"No", "Yes"};
    for (int16_t i = 0; i < 2; ++i) {
        auto* b = new QRadioButton(QString::fromLatin1(captions[i]), frame);
        b->setObjectName(QStringLiteral("%1_%2").arg(QString::fromLatin1(name)).arg(i));
        // Button 1 starts at 720 and ends at 1420, inside the width of 1500 that the callers give
        // the frame.
        place(b, i * 720, 0, 700, 285);
        buttons[size_t(i)] = b;
        group->add(b, i);
    }
    return frame;
}

// The default percent as a typed text: the locale's decimal separator, no thousands
// separators, no trailing zeros (8.25 gives "8.25", 7 gives "7").
QString percentText(float value) {
    char buf[64];
    // Gives the shortest text that reads back as the same float. The value must stay a float: 8.1
    // widened to double would come out as 8.100000381469727. to_chars ignores the locale and adds
    // no terminating zero, so the length comes from res.ptr and the point is replaced afterwards.
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    QString text = QString::fromLatin1(buf, int(res.ptr - buf));
    return text.replace(QLatin1Char('.'), DecimalSeparator);
}

} // namespace

// Creates and places the controls, hides the tax and sale frames and connects the signals last.
// The fields get their values later, from LoadTotalsPanel. Some object names matter beyond this
// method: TotalBeyondLargest finds three of the labels by name.
void frmDetails::buildTotalsPanel() {
    const auto label = [this](const char* name, const char* caption, int left, int top, int width) {
        // One line high, so that a label ends where the row below it begins.
        place(makeLabel(pnlBottom, QString::fromLatin1(caption), name), left, top, width, 240);
    };
    label("Label0_11", "Total value of items priced individually:", 3330, 90, 3900);
    pnlJewelryComputedValue = readOnlyField(pnlBottom, "pnlJewelryComputedValue");
    place(pnlJewelryComputedValue, kAmountLeft, 0, kAmountWidth, 285);

    label("Label0_13", "Value of items not priced individually:", 3330, 405, 3700);
    label("Label0_14", "Additional costs (such as labor):", 3330, 720, 3700);
    // Index i picks the slot in lblCurrency, whose text stays empty until LoadTotalsPanel sets the
    // symbol. Slots 0 and 1 lie on the panel itself; slot 2 is created in fraSale, so that it
    // hides together with the sale price.
    const auto currencyLabel = [this](QWidget* parent, int i) {
        QLabel* l = makeLabel(parent, QString());
        l->setObjectName(QStringLiteral("lblCurrency_%1").arg(i));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lblCurrency[size_t(i)] = l;
    };
    currencyLabel(pnlBottom, 0);
    currencyLabel(pnlBottom, 1);
    place(lblCurrency[0], 7110, 360, 280, 285);
    txtJewelryManualValue = numberBox(pnlBottom, "txtJewelryManualValue", kMoneyBoxLength);
    place(txtJewelryManualValue, kAmountLeft, 360, kAmountWidth, 285);
    place(lblCurrency[1], 7110, 675, 280, 285);
    txtAdditionalCosts = numberBox(pnlBottom, "txtAdditionalCosts", kMoneyBoxLength);
    place(txtAdditionalCosts, kAmountLeft, 675, kAmountWidth, 285);

    // The two taxes: a Yes / No pair and a box with the percent and the amount, shown while
    // Yes is chosen.
    const auto taxRow = [this](const char* labelName, const char* caption, int top,
                               const char* pairFrame, const char* pairName,
                               std::array<QRadioButton*, 2>& buttons, OptionGroup*& group,
                               const char* frameName, const char* percentName, const char* signName,
                               const char* amountName, QWidget*& frame, QLineEdit*& percent,
                               QLineEdit*& amount) {
        place(makeLabel(pnlBottom, QString::fromLatin1(caption), labelName), 3330, top + 45, 1000,
              255);
        place(yesNoPair(pnlBottom, pairFrame, pairName, buttons, group), 4410, top - 30, 1500, 330);
        frame = new QWidget(pnlBottom);
        frame->setObjectName(QString::fromLatin1(frameName));
        // The frame runs from 6300 to the common right edge, 9030 - 6300 = 2730 wide. The amount
        // inside starts at 7410 - 6300 = 1110 and is 1620 wide, so it ends at 2730, in line with
        // the fields outside the frame.
        place(frame, 6300, top, kAmountLeft + kAmountWidth - 6300, 300);
        percent = numberBox(frame, percentName, 5);
        place(percent, 0, 0, 600, 285);
        place(makeLabel(frame, QStringLiteral("%"), signName), 630, 15, 200, 255);
        amount = readOnlyField(frame, amountName);
        place(amount, kAmountLeft - 6300, 0, kAmountWidth, 285);
        // Hidden until taxChosen gets a nonzero index. DetailsChanged relies on this state too: it
        // skips the percent while the frame is hidden.
        frame->hide();
    };
    taxRow("Label0_12", "Sales Tax:", 990, "fraYesNoTax", "btnTax", btnTax, btnTaxGroup, "fraTax",
           "txtTaxPercent", "Label0_8", "pnlTax", fraTax, txtTaxPercent, pnlTax);
    taxRow("Label0_10", "Local Tax:", 1350, "fraYesNoTax2", "btnTax2", btnTax2, btnTax2Group,
           "fraTax2", "txtTaxPercent2", "Label0_9", "pnlTax2", fraTax2, txtTaxPercent2, pnlTax2);

    lblJewelry = makeLabel(pnlBottom, QString(), "lblJewelry");
    place(lblJewelry, 3330, 1740, 3900, 255);
    pnlGrandTotalValue = readOnlyField(pnlBottom, "pnlGrandTotalValue");
    place(pnlGrandTotalValue, kAmountLeft, 1710, kAmountWidth, 285);

    label("Label0_6", "Sold by us:", 3330, 2115, 1000);
    place(yesNoPair(pnlBottom, "Frame3D1", "btnSale", btnSale, btnSaleGroup), 4410, 2040, 1500,
          330);
    fraSale = new QWidget(pnlBottom);
    fraSale->setObjectName(QStringLiteral("fraSale"));
    place(fraSale, 6210, 2070, kAmountLeft + kAmountWidth - 6210, 300);
    place(makeLabel(fraSale, QStringLiteral("Sale Price:"), "Label0_5"), 0, 15, 880, 255);
    currencyLabel(fraSale, 2);
    // The symbol lands at 7410 - 6210 - 300 = 900 inside the frame, which is 7110 on the panel,
    // under the other two symbols.
    place(lblCurrency[2], kAmountLeft - 6210 - 300, 0, 280, 285);
    txtSalePrice = numberBox(fraSale, "txtSalePrice", kMoneyBoxLength);
    place(txtSalePrice, kAmountLeft - 6210, 0, kAmountWidth, 285);
    fraSale->hide();

    connect(btnTaxGroup, &OptionGroup::Click, this, &frmDetails::btnTax_Click);
    connect(btnTax2Group, &OptionGroup::Click, this, &frmDetails::btnTax2_Click);
    connect(btnSaleGroup, &OptionGroup::Click, this, &frmDetails::btnSale_Click);
    // These four boxes feed the calculation, so an edit recomputes at once. A new input to the
    // totals needs its place in this list, or the amounts shown stay stale until something else
    // triggers a calculation.
    for (QLineEdit* box :
         {txtJewelryManualValue, txtAdditionalCosts, txtTaxPercent, txtTaxPercent2})
        connect(box, &QLineEdit::textChanged, this, &frmDetails::totalsInput_Change);
}

// Fills the panel from CurrentJewelry. The setText calls fire textChanged, which
// totalsInput_Change ignores while loading_ is set; the one calculation at the end then works on
// the complete set of values instead of a half-filled panel.
void frmDetails::LoadTotalsPanel() {
    const Jewelry_Rec& j = CurrentJewelry;
    for (QLabel* l : lblCurrency)
        l->setText(CurrencySymbol);
    txtJewelryManualValue->setText(j.txtJewelry_Manual_Value);
    txtAdditionalCosts->setText(j.txtAdditional_Costs);

    TaxType = j.numType_Of_Tax;
    // A negative type stands for no choice, so neither button is chosen here.
    if (TaxType >= 0)
        btnTaxGroup->choose(TaxType);
    // An empty stored text, not a zero, calls for the default: with Factors.Tax_Percent at 8.25 an
    // empty text shows 8.25, while a stored "0" stays 0.
    txtTaxPercent->setText(j.txtTax_Percent.isEmpty() ? percentText(Factors.Tax_Percent)
                                                      : j.txtTax_Percent);
    Tax2Type = j.numType_Of_Tax2;
    if (Tax2Type >= 0)
        btnTax2Group->choose(Tax2Type);
    txtTaxPercent2->setText(j.txtTax_Percent2.isEmpty() ? percentText(Factors.Tax_Percent2)
                                                        : j.txtTax_Percent2);
    SaleType = j.numType_Of_Sale;
    if (SaleType >= 0)
        btnSaleGroup->choose(SaleType);
    txtSalePrice->setText(j.txtSale_Price);
    ComputeItemTotals();
}

void frmDetails::btnTax_Click(int16_t index) { taxChosen(index, TaxType, fraTax, txtTaxPercent); }

void frmDetails::btnTax2_Click(int16_t index) {
    taxChosen(index, Tax2Type, fraTax2, txtTaxPercent2);
}

// Shared by both taxes; the reference and pointers passed in decide which one is meant. The type
// and the frame follow the choice in any case. While loading_ is set it stops there, because
// LoadTotalsPanel computes once at its end and the focus must not jump during loading.
void frmDetails::taxChosen(int16_t index, int16_t& type, QWidget* frame, QLineEdit* percent) {
    type = index;
    frame->setVisible(index != 0);
    if (loading_)
        return;
    ComputeItemTotals();
    if (index > 0)
        percent->setFocus();
}

// Unlike taxChosen, this needs no recalculation; it records the answer and shows or hides the
// price.
void frmDetails::btnSale_Click(int16_t index) {
    SaleType = index;
    fraSale->setVisible(index != 0);
    if (!loading_ && index > 0)
        txtSalePrice->setFocus();
}

void frmDetails::totalsInput_Change() {
    if (!loading_)
        ComputeItemTotals();
}

// Recomputes the totals from the working entries and the texts in the boxes, keeps them in members
// and then shows them. StoreTotals, DetailsChanged and TotalBeyondLargest read those members
// without recalculating, so this must run after a change to the entries, the boxes or the tax
// choices.
void frmDetails::ComputeItemTotals() {
    std::array<double, kComponentTabCount> subtotal{};
    for (int16_t tab = 0; tab < kComponentTabCount; ++tab) {
        const int16_t n = EntryCount(tab);
        // Three entries add " (3)" to the title, and an empty tab gets its plain title back. The
        // text is built from tabTitle_ and not from the tab's present text, so counts don't pile
        // up over repeated calls.
        cmdTab->setTabText(tab, n >= 1 ? tabTitle_[size_t(tab)] + QStringLiteral(" (") +
                                             QString::number(n) + QLatin1Char(')')
                                       : tabTitle_[size_t(tab)]);
        std::vector<double> prices;
        // Entries count from 1, so n itself is included. With n = 0 nothing is added and
        // SubtotalOfLines gets an empty list.
        for (int i = 1; i <= n; ++i)
            prices.push_back(WorkingRetailPrice(tab, i));
        subtotal[size_t(tab)] = SubtotalOfLines(prices);
    }
    DiamondsValue = subtotal[kTabDiamonds];
    ColoredStonesValue = subtotal[kTabColoredStones];
    PearlsValue = subtotal[kTabPearls];
    MetalsValue = subtotal[kTabMetals];
    WatchesValue = subtotal[kTabWatches];
    MiscsValue = subtotal[kTabOther];

    ItemTotalInputs in;
    in.subtotals = subtotal;
    ManualValue = ParseLocaleAmount(txtJewelryManualValue->text());
    AdditionalCosts = ParseLocaleAmount(txtAdditionalCosts->text());
    in.manualValue = ManualValue;
    in.additionalCosts = AdditionalCosts;
    in.taxType = TaxType;
    in.taxPercent = txtTaxPercent->text();
    in.tax2Type = Tax2Type;
    in.taxPercent2 = txtTaxPercent2->text();
    // The leading :: picks the free function. Without it the name would find this method, which
    // takes no argument.
    const ItemTotals totals = ::ComputeItemTotals(in);
    ComputedValue = totals.computedValue;
    BeforeTaxValue = totals.beforeTaxValue;
    TaxAmount = totals.tax;
    Tax2Amount = totals.tax2;
    GrandTotalValue = totals.grandTotal;

    for (int i = 0; i < kComponentTabCount; ++i)
        pnlSubTotalValue[size_t(i)]->setText(FormatMoney(subtotal[size_t(i)]));
    pnlJewelryComputedValue->setText(FormatMoney(ComputedValue));
    pnlTax->setText(FormatMoney(TaxAmount));
    pnlTax2->setText(FormatMoney(Tax2Amount));
    pnlGrandTotalValue->setText(FormatMoney(GrandTotalValue));
}

// Returns the caption of the first total whose size, positive or negative, exceeds kLargestAmount,
// or an empty string if there is none. The parts are tested before the grand total, so the caption
// names the cause where it can.
QString frmDetails::TotalBeyondLargest() const {
    // Written as a negated <= so that NaN, for which the comparison is false, also counts as
    // beyond. A plain > would let it pass.
    const auto beyond = [](double amount) { return !(std::fabs(amount) <= kLargestAmount); };
    // A caption without its closing colon.
    const auto caption = [](const QString& text) {
        return text.endsWith(QLatin1Char(':')) ? text.chopped(1) : text;
    };
    const auto labelText = [this](const char* name) {
        // The names must match those given in buildTotalsPanel. A label that isn't found gives an
        // empty text, the same result as for totals within range.
        const auto* label = findChild<const QLabel*>(QString::fromLatin1(name));
        return label ? label->text() : QString();
    };
    // The index also picks the title from tabTitle_, so the values must stand in tab order.
    const double subtotals[kComponentTabCount] = {DiamondsValue, ColoredStonesValue, PearlsValue,
                                                  MetalsValue,   WatchesValue,       MiscsValue};
    for (int16_t tab = 0; tab < kComponentTabCount; ++tab)
        if (beyond(subtotals[tab]))
            return tabTitle_[size_t(tab)];
    if (beyond(ComputedValue))
        return caption(labelText("Label0_11"));
    if (beyond(TaxAmount))
        return caption(labelText("Label0_12"));
    if (beyond(Tax2Amount))
        return caption(labelText("Label0_10"));
    // The value before tax has no field of its own on this panel, so it shares the caption of the
    // grand total.
    if (beyond(BeforeTaxValue) || beyond(GrandTotalValue))
        return caption(lblJewelry->text());
    return {};
}

// Compares texts with texts, so even another way of typing the same amount counts as a change. A
// hidden percent is skipped because a default filled in by LoadTotalsPanel would differ from the
// empty stored text on an untouched item. The grand total brings in price changes of the
// components, which no input box here holds. isHidden is used rather than isVisible, which is also
// false while a parent isn't showing.
bool frmDetails::DetailsChanged() const {
    const Jewelry_Rec& j = CurrentJewelry;
    return txtJewelryManualValue->text() != j.txtJewelry_Manual_Value ||
           txtAdditionalCosts->text() != j.txtAdditional_Costs || TaxType != j.numType_Of_Tax ||
           (!fraTax->isHidden() && txtTaxPercent->text() != j.txtTax_Percent) ||
           Tax2Type != j.numType_Of_Tax2 ||
           (!fraTax2->isHidden() && txtTaxPercent2->text() != j.txtTax_Percent2) ||
           GrandTotalValue != j.numGrand_Total_Value || SaleType != j.numType_Of_Sale ||
           (!fraSale->isHidden() && txtSalePrice->text() != j.txtSale_Price);
}

// Copies the boxes, the choices and the results of the last ComputeItemTotals into CurrentJewelry;
// it computes no total itself.
void frmDetails::StoreTotals() {
    Jewelry_Rec& j = CurrentJewelry;
    j.numDiamonds_Total_Value = DiamondsValue;
    j.numGemStones_Total_Value = ColoredStonesValue;
    j.numMetals_Total_Value = MetalsValue;
    j.numPearls_Total_Value = PearlsValue;
    j.numWatches_Total_Value = WatchesValue;
    j.numMiscs_Total_Value = MiscsValue;
    j.txtJewelry_Manual_Value = txtJewelryManualValue->text();
    // A typed value is kept twice, as text to show it again as typed and as a number. The number
    // is parsed from the text just stored, so the two agree.
    j.numJewelry_Manual_Value = ParseLocaleAmount(j.txtJewelry_Manual_Value);
    j.txtAdditional_Costs = txtAdditionalCosts->text();
    j.numAdditional_Costs = ParseLocaleAmount(j.txtAdditional_Costs);
    j.numType_Of_Tax = TaxType;
    // Stored even when No is chosen. A default shown in the box thus becomes the item's own text,
    // and a later change to Factors no longer replaces it on loading.
    j.txtTax_Percent = txtTaxPercent->text();
    j.numTax_Percent = ParseLocaleNumber(j.txtTax_Percent);
    j.numTax = TaxAmount;
    j.numType_Of_Tax2 = Tax2Type;
    j.txtTax_Percent2 = txtTaxPercent2->text();
    j.numTax_Percent2 = ParseLocaleNumber(j.txtTax_Percent2);
    j.numTax2 = Tax2Amount;
    j.numType_Of_Sale = SaleType;
    j.txtSale_Price = txtSalePrice->text();
    // Parsed here because ComputeItemTotals doesn't read this box.
    j.numSale_Price = ParseLocaleAmount(j.txtSale_Price);
    j.numBefore_Tax_Value = BeforeTaxValue;
    j.numGrand_Total_Value = GrandTotalValue;
}

} // namespace quillon
