/*
 * Builds a pricing form from a config and moves prices between its boxes and the current record.
 * Form_Load copies the record's texts into the boxes, each later change of cost, discount or
 * markup runs ComputePrice, and OK validates, compares and stores. The results wait in amounts_,
 * which validation and storing read without computing again, so ComputePrice must have run after
 * the last change. PriceLoading silences the change handlers from Form_Load until Form_Activate.
 * The record is reached through the pointers that priceBlock() hands out.
 */
#include "quillon/pricing/PriceScreen.h"

#include "common/TextBoxes.h"
#include "common/modDispatch.h"
#include "core/modIniErr.h"
#include "common/modInput.h"
#include "core/DecimalMoney.h"
#include "core/modService.h"
#include "core/records.h"
#include "common/ScreenParts.h"
#include "data/modPM.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>
#include <cmath>

namespace quillon::pricing {
namespace {

// The columns of the pricing frame, in twips from its left edge.
constexpr int kCaptionLeft = 120;
// The columns follow from each other: 120 + 2700 = 2820 for the currency sign, 2820 + 210 = 3030
// for the box, and 3030 + 1380 + 60 = 4470 for the panel. A changed width must be carried into the
// constants to its right.
constexpr int kCaptionWidth = 2700;
constexpr int kCurrencyLeft = 2820;
constexpr int kCurrencyWidth = 210;
constexpr int kBoxLeft = 3030;
// A typed amount box holds the largest amount that may be typed, 99999999999.99, whole; an
// amount panel holds the largest amount, $99,999,999,999.99, whole.
constexpr int kMoneyBoxWidth = 1380;
constexpr int kPercentBoxWidth = 900;
constexpr int kPanelLeft = 4470;
constexpr int kPanelWidth = 1620;
constexpr int kRowHeight = 300;
constexpr int kStructureWidth = 6210;

constexpr int kMethodLeft = 120;
constexpr int kMethodWidth = 3480;
constexpr int kStructureLeft = kMethodLeft + kMethodWidth + 120;
constexpr int kRight = kStructureLeft + kStructureWidth;
constexpr int kButtonWidth = 1395;
constexpr int kButtonHeight = 420;

// Tags are compared as exact text, so "None" in a config would not match.
const QString kTagNone = QStringLiteral("none");
const QString kTagOther = QStringLiteral("other");

// Room for the largest amount that may be typed, 99999999999.99.
constexpr int kMoneyBoxLength = 14;

// The length counts characters: the percent boxes pass 5, which takes "12.75" but not "100.00".
QLineEdit* moneyBox(QWidget* parent, const char* name, int maxLength) {
    QLineEdit* box = makeNumberBox(parent, name, maxLength, true);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return box;
}

} // namespace

QLabel* PriceScreen::makePanel(QWidget* parent, const char* name) {
    QLabel* panel = makeLabel(parent, QString(), name);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    panel->setIndent(4);
    return panel;
}

// The body reads config_, since the parameter has been moved from. The frames come first because
// their heights decide where OK and Cancel stand, and the change signals are connected last, so
// that filling the form while it is built reaches no handler.
PriceScreen::PriceScreen(PriceScreenConfig config) : config_(std::move(config)) {
    setWindowTitle(config_.caption);
    const int top = config_.summaryHeight + 60;

    // ---- The methods ----
    fraTypeOfPrice = new QGroupBox(QStringLiteral("Select Pricing Method:"), this);
    fraTypeOfPrice->setObjectName(QStringLiteral("fraTypeOfPrice"));
    btnPriceGroup = new OptionGroup(this);
    btnPriceGroup->setClearable(false);
    int y = 300;
    for (const PriceMethodDef& m : config_.methods) {
        auto* option = new QRadioButton(m.caption, fraTypeOfPrice);
        option->setObjectName(QStringLiteral("btnPrice_%1").arg(m.index));
        option->setProperty("Tag", m.tag);
        place(option, 180, y, kMethodWidth - 300, 300);
        btnPriceGroup->add(option, m.index);
        // btnPrice and lblPriceStructure grow in the order of config_.methods. Form_Load and
        // methodOption use one position for both the method and its button, while the option group
        // goes by m.index.
        btnPrice.push_back(option);
        QLabel* unit = makeLabel(this, m.unitText, "lblPriceStructure");
        unit->setObjectName(QStringLiteral("lblPriceStructure_%1").arg(m.index));
        unit->hide();
        lblPriceStructure.push_back(unit);
        y += 360;
    }
    // y already stands one row below the last option. Three methods give 300 + 3 * 360 + 120 =
    // 1500 twips.
    const int methodHeight = y + 120;
    place(fraTypeOfPrice, kMethodLeft, top, kMethodWidth, methodHeight);

    // ---- The pricing structure ----
    fraPriceStructure = new QGroupBox(QStringLiteral("Enter Pricing Structure:"), this);
    fraPriceStructure->setObjectName(QStringLiteral("fraPriceStructure"));
    QWidget* f = fraPriceStructure;
    lblTotalHeading = makeLabel(f, QStringLiteral("Total"), "lblTotalHeading");
    lblTotalHeading->setAlignment(Qt::AlignCenter);
    place(lblTotalHeading, kPanelLeft, 240, kPanelWidth, 240);

    // The caption is a reference to a pointer, so the member itself receives the new label.
    const auto row = [&](int rowTop, QLabel*& caption, const char* captionName,
                         const QString& text) {
        caption = makeLabel(f, text, captionName);
        place(caption, kCaptionLeft, rowTop, kCaptionWidth, kRowHeight);
    };
    // Cost: the caption over the chosen method's unit text.
    lblCostCaption = makeLabel(f, QStringLiteral("Cost/Wholesale price"), "lblCostCaption");
    place(lblCostCaption, kCaptionLeft, 480, kCaptionWidth, 240);
    lblCostPrice = makeLabel(f, QString(), "lblCostPrice");
    place(lblCostPrice, kCaptionLeft, 720, kCaptionWidth, 240);
    lblCurrency0 = makeLabel(f, QStringLiteral("$"), "lblCurrency_0");
    lblCurrency0->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(lblCurrency0, kCurrencyLeft, 570, kCurrencyWidth, kRowHeight);
    txtCostPrice = moneyBox(f, "txtCostPrice", kMoneyBoxLength);
    place(txtCostPrice, kBoxLeft, 570, kMoneyBoxWidth, kRowHeight);
    pnlCostPrice = makePanel(f, "pnlCostPrice");
    place(pnlCostPrice, kPanelLeft, 570, kPanelWidth, kRowHeight);

    row(1080, lblDiscountCaption, "lblDiscountCaption", QStringLiteral("Discount/Deduction:"));
    txtDiscount = moneyBox(f, "txtDiscount", 5);
    place(txtDiscount, kBoxLeft, 1080, kPercentBoxWidth, kRowHeight);
    lblDiscountPercent = makeLabel(f, QStringLiteral("%"), "lblDiscountPercent");
    place(lblDiscountPercent, kBoxLeft + kPercentBoxWidth + 60, 1080, 240, kRowHeight);
    pnlDiscount = makePanel(f, "pnlDiscount");
    place(pnlDiscount, kPanelLeft, 1080, kPanelWidth, kRowHeight);

    row(1500, lblMarkupCaption, "lblMarkupCaption", QStringLiteral("Markup:"));
    txtMarkup = moneyBox(f, "txtMarkup", 5);
    place(txtMarkup, kBoxLeft, 1500, kPercentBoxWidth, kRowHeight);
    lblMarkupPercent = makeLabel(f, QStringLiteral("%"), "lblMarkupPercent");
    place(lblMarkupPercent, kBoxLeft + kPercentBoxWidth + 60, 1500, 240, kRowHeight);
    pnlMarkup = makePanel(f, "pnlMarkup");
    place(pnlMarkup, kPanelLeft, 1500, kPanelWidth, kRowHeight);

    row(1920, lblRetailCaption, "lblRetailCaption",
        QStringLiteral("Retail price (of entire item):"));
    pnlRetailPrice = makePanel(f, "pnlRetailPrice");
    place(pnlRetailPrice, kPanelLeft, 1920, kPanelWidth, kRowHeight);
    lblOverride = makeLabel(f, QStringLiteral("(manual override)"), "lblOverride");
    lblOverride->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(lblOverride, kCaptionLeft, 2340, kCaptionWidth, kRowHeight);
    lblCurrency1 = makeLabel(f, QStringLiteral("$"), "lblCurrency_1");
    lblCurrency1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(lblCurrency1, kCurrencyLeft, 2340, kCurrencyWidth, kRowHeight);
    txtRetailPrice = moneyBox(f, "txtRetailPrice", kMoneyBoxLength);
    place(txtRetailPrice, kBoxLeft, 2340, kMoneyBoxWidth, kRowHeight);

    int structureHeight = 2340 + kRowHeight + 180;
    // The frame is 2820 twips high without buttons and 2820 + 375 + 150 = 3345 with them. The
    // paste button takes the left edge when there is no guide button; otherwise it starts at 120 +
    // 2400 + 120 = 2640.
    if (config_.pasteButton || config_.guideButton) {
        const int buttonsTop = structureHeight;
        int left = kCaptionLeft;
        if (config_.guideButton) {
            cmdTheGuide = makeButton(f, "cmdTheGuide", QStringLiteral("Go to Pricing &System"));
            place(cmdTheGuide, left, buttonsTop, 2400, 375);
            left += 2400 + 120;
            connect(cmdTheGuide, &QPushButton::clicked, this, &PriceScreen::cmdTheGuide_Click);
        }
        if (config_.pasteButton) {
            cmdPrice = makeButton(f, "cmdPrice", QStringLiteral("&Paste Price"));
            place(cmdPrice, left, buttonsTop, 1800, 375);
            // It stays disabled until btnPrice_Click sees a method whose tag allows pasting.
            cmdPrice->setEnabled(false);
            connect(cmdPrice, &QPushButton::clicked, this, &PriceScreen::cmdPrice_Click);
        }
        structureHeight = buttonsTop + 375 + 150;
    }
    place(fraPriceStructure, kStructureLeft, top, kStructureWidth, structureHeight);
    // Hidden until a method with a price is chosen. Its height still counts in the layout below,
    // so OK and Cancel do not move when it appears.
    fraPriceStructure->hide();

    // ---- OK and Cancel ----
    const int buttonsTop = top + std::max(methodHeight, structureHeight) + 150;
    // The buttons are aligned to the right edge, kRight = 9930: OK runs from 8535 to 9930 and
    // Cancel from 7020 to 8415, which leaves a gap of 120.
    cmdCancel = makeButton(this, "cmdCancel", QStringLiteral("&Cancel"));
    place(cmdCancel, kRight - 2 * kButtonWidth - 120, buttonsTop, kButtonWidth, kButtonHeight);
    cmdOk = makeButton(this, "cmdOk", QStringLiteral("&Next >>"));
    place(cmdOk, kRight - kButtonWidth, buttonsTop, kButtonWidth, kButtonHeight);
    setDefaultButton(cmdOk);
    setCancelButton(cmdCancel);
    setSizeTwips(kRight + 120 + platform::kFrameWidthTwips,
                 buttonsTop + kButtonHeight + 150 + platform::kFrameHeightTwips);

    connect(btnPriceGroup, &OptionGroup::Click, this, &PriceScreen::btnPrice_Click);
    // The retail box has no handler here because its text is no input of ComputePrice; it is read
    // when the amounts to store are put together.
    connect(txtCostPrice, &QLineEdit::textChanged, this, &PriceScreen::txtCostPrice_Change);
    connect(txtDiscount, &QLineEdit::textChanged, this, &PriceScreen::txtDiscount_Change);
    connect(txtMarkup, &QLineEdit::textChanged, this, &PriceScreen::txtMarkup_Change);
    connect(cmdOk, &QPushButton::clicked, this, &PriceScreen::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &PriceScreen::cmdCancel_Click);
}

// Spans both frames and the gap between them: 9930 - 120 = 9810 twips.
int PriceScreen::summaryWidth() const { return kRight - kMethodLeft; }

// The pointer leads into config_.methods and would dangle if that vector were changed. Callers
// must expect nullptr, as for an index that the screen does not offer.
const PriceMethodDef* PriceScreen::method(int16_t index) const {
    for (const PriceMethodDef& m : config_.methods)
        if (m.index == index)
            return &m;
    return nullptr;
}

QRadioButton* PriceScreen::methodOption(int16_t index) const {
    for (size_t i = 0; i < config_.methods.size(); ++i)
        if (config_.methods[i].index == index)
            return btnPrice[i];
    return nullptr;
}

// With no method chosen the kind is NotPriced, so the total cost is 0 whatever the boxes hold.
PriceKind PriceScreen::chosenKind() const {
    const PriceMethodDef* m = method(PriceMethod);
    return m ? m->kind : PriceKind::NotPriced;
}

// ---- Load and activation ----------------------------------------------------------------

void PriceScreen::Form_Load() {
    // Set before the boxes are filled; otherwise each setText would recompute from a half-loaded
    // form, and choosing a method would move the focus.
    PriceLoading = true;
    LoadSummary();
    PriceBlock b = priceBlock();
    // Pricing by weight needs a weight; a stored method by weight is cleared in the record
    // at once.
    for (size_t i = 0; i < config_.methods.size(); ++i) {
        const PriceMethodDef& m = config_.methods[i];
        if (m.kind != PriceKind::ByWeight || b.totalWeight > 0)
            continue;
        btnPrice[i]->setEnabled(false);
        if (*b.method == m.index)
            *b.method = -1;
    }
    // A stored method that this screen does not offer loads as none.
    PriceMethod = -1;
    // The method must be chosen before the texts are set: btnPrice_Click empties the cost box,
    // which would wipe the stored cost if it ran afterwards.
    if (*b.method >= 0 && method(*b.method))
        btnPriceGroup->choose(*b.method);
    lblCurrency0->setText(CurrencySymbol);
    lblCurrency1->setText(CurrencySymbol);
    txtCostPrice->setText(*b.costText);
    txtDiscount->setText(*b.discountText);
    txtMarkup->setText(*b.markupText);
    txtRetailPrice->setText(*b.retailText);
    // Called directly because the change handlers are still silenced by PriceLoading.
    ComputePrice();
}

// From here on edits recompute, and choosing a method with a price moves the focus to the cost
// box.
void PriceScreen::Form_Activate() { PriceLoading = false; }

// ---- Handlers -----------------------------------------------------------------------------

void PriceScreen::btnPrice_Click(int16_t index) {
    const PriceMethodDef* m = method(index);
    if (!m)
        return;
    PriceMethod = index;
    lblCostPrice->setText(m->unitText);
    const bool priced = m->tag != kTagOther;
    fraPriceStructure->setVisible(priced);
    // The cost must be typed again for the new method, also when it is chosen again.
    txtCostPrice->setText(QString());
    // QLineEdit emits textChanged only when the text really changes. If the cost box was already
    // empty, this call is what recomputes the panels for the new method.
    if (!PriceLoading)
        ComputePrice();
    // The pointer is null on a screen configured without the paste button.
    if (cmdPrice)
        cmdPrice->setEnabled(m->tag == kTagNone);
    if (!PriceLoading && priced)
        txtCostPrice->setFocus();
}

// textChanged also fires when code sets the text, so the cost cleared by btnPrice_Click passes
// through here as well as typing does.
void PriceScreen::txtCostPrice_Change() {
    if (!PriceLoading)
        ComputePrice();
}
void PriceScreen::txtDiscount_Change() {
    if (!PriceLoading)
        ComputePrice();
}
void PriceScreen::txtMarkup_Change() {
    if (!PriceLoading)
        ComputePrice();
}

// Nothing is computed here: a change of the box's text recomputes through txtCostPrice_Change.
void PriceScreen::cmdPrice_Click() { PasteNumber(txtCostPrice, true); }

void PriceScreen::cmdTheGuide_Click() { RunExternalProgram(ReadPricingGuidePath()); }

// Quantity and weight are read from the record on each run, the rest from the boxes. The typed
// retail price is not read, so the retail panel goes on showing the computed price beside a manual
// one. amounts_ keeps the numbers themselves; the panels get formatted text.
void PriceScreen::ComputePrice() {
    const PriceBlock b = priceBlock();
    PriceInputs in;
    in.kind = chosenKind();
    in.cost = txtCostPrice->text();
    in.discount = txtDiscount->text();
    in.markup = txtMarkup->text();
    in.quantity = b.quantity;
    in.totalWeight = b.totalWeight;
    in.valueRounding = Factors.Value_Rounding_Factor;
    amounts_ = ComputePriceAmounts(in);
    pnlCostPrice->setText(FormatMoney(amounts_.totalCost));
    pnlDiscount->setText(FormatMoney(amounts_.discountAmount));
    pnlMarkup->setText(FormatMoney(amounts_.markupAmount));
    pnlRetailPrice->setText(FormatMoney(amounts_.computedRetail));
}

// Stops at the first failure after one warning, so the user sees a single message per attempt. The
// checks on computed amounts rely on amounts_ being current.
bool PriceScreen::ValidatePrice() {
    const PriceMethodDef* m = method(PriceMethod);
    if (PriceMethod < 0 || !m) {
        ShowWarningMessage(msg::Prc1);
        return false;
    }
    // The pricing frame is hidden for this tag, so its boxes are neither required nor checked.
    if (m->tag == kTagOther)
        return true;
    // Either one is enough: a retail price typed alone is stored in place of the computed one.
    if (txtCostPrice->text().isEmpty() && txtRetailPrice->text().isEmpty()) {
        ShowWarningMessage(msg::Prc2);
        txtCostPrice->setFocus();
        return false;
    }
    // An amount beyond the largest one is refused before anything is stored.
    for (QLineEdit* box : {txtCostPrice, txtRetailPrice}) {
        if (ParseLocaleAmount(box->text()) > kLargestAmount) {
            ShowWarningMessage(msg::Len1, AmountRangeText());
            box->setFocus();
            return false;
        }
    }
    // So is an amount to store that the cost, the quantity or weight and the percents make
    // beyond it: such an amount could not be read back.
    const StoredAmounts s = amountsToStore();
    // A cost of 99999999999.99 passes the box check above, but at 2 pieces the total is
    // 199999999999.98 and is refused here.
    const struct {
        double amount;
        const QLabel* caption;
    } amounts[] = {{s.cost, lblCostCaption},
                   {s.discount, lblDiscountCaption},
                   {s.markup, lblMarkupCaption},
                   {s.retail, lblRetailCaption}};
    for (const auto& a : amounts) {
        // Written as a negated <= so that NaN fails too; a plain > would let it pass. fabs catches
        // large negative amounts.
        if (!(std::fabs(a.amount) <= kLargestAmount)) {
            QString name = a.caption->text();
            // Drops the colon for the message, so "Markup:" is named "Markup"; the cost caption
            // has none.
            if (name.endsWith(QLatin1Char(':')))
                name.chop(1);
            ShowWarningMessage(msg::DB190, name + QLatin1Char('\r') + AmountRangeText());
            return false;
        }
    }
    return true;
}

// Texts are compared, not values, so "5" and "5.0" count as different. A method by weight that
// Form_Load cleared in the record equals PriceMethod -1 and is no change, while a stored method
// that the screen does not offer remains in the record and is one.
bool PriceScreen::IsPriceChanged() const {
    const PriceBlock b = priceBlock();
    return *b.method != PriceMethod || *b.costText != txtCostPrice->text() ||
           *b.discountText != txtDiscount->text() || *b.markupText != txtMarkup->text() ||
           *b.retailText != txtRetailPrice->text();
}

// Joins the last computed amounts with the retail text as it is now: computed 40.5 and typed 45
// give a retail of 45, with the other three amounts untouched.
StoredAmounts PriceScreen::amountsToStore() const {
    return AmountsToStore(chosenKind(), amounts_, txtRetailPrice->text());
}

// Per piece at cost 10, a quantity raised from 2 to 3 leaves the texts alone but turns the stored
// cost of 20 into 30, so this returns true.
bool PriceScreen::IsPriceChangedForStore() const {
    if (IsPriceChanged())
        return true;
    const PriceBlock b = priceBlock();
    const StoredAmounts stored{*b.cost, *b.discount, *b.markup, *b.retail};
    return amountsToStore() != stored;
}

// Each text is written together with its amount, because the next Form_Load shows the texts and
// IsPriceChangedForStore compares the amounts. The block is const, but its pointers are not to
// const, so the writes land in the record. cmdOk_Click calls this only after ValidatePrice has
// passed.
void PriceScreen::StorePrice() {
    const PriceBlock b = priceBlock();
    const StoredAmounts s = amountsToStore();
    *b.method = PriceMethod;
    *b.costText = txtCostPrice->text();
    *b.cost = s.cost;
    *b.discountText = txtDiscount->text();
    *b.discount = s.discount;
    *b.markupText = txtMarkup->text();
    *b.markup = s.markup;
    *b.retailText = txtRetailPrice->text();
    *b.retail = s.retail;
}

void PriceScreen::cmdOk_Click() {
    if (!ValidatePrice())
        return;
    const platform::Hourglass hourglass;
    // Every change of cost, discount or markup has recomputed; the amounts are current.
    if (IsPriceChangedForStore()) {
        // Raised only when something is stored; an OK without changes leaves the flag as it was.
        StepModified = kTrue;
        StorePrice();
    }
    CloseFormOk();
}

// Typed values stay in the boxes until StorePrice, so there is nothing to undo here. A method by
// weight cleared by Form_Load stays cleared.
void PriceScreen::cmdCancel_Click() {
    if (IsPriceChanged() && !ConfirmDiscardChanges())
        return;
    CloseFormCancel();
}

} // namespace quillon::pricing
