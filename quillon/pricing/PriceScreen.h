#pragma once
// The price screen that every component shares: the pricing methods, the frame "Enter
// Pricing Structure:" with the typed cost, discount, markup and retail price and the computed
// amounts beside them, the paste-price and pricing-program buttons, OK and Cancel. A screen
// built on it names only its current record (through PriceBlock), its methods, its summary
// panels at the top and which of the two buttons it has.
//
// OK validates ("Prc1", "Prc2"), then stores when the method or a typed text differs from
// the record, or when the amounts it would store differ from the stored ones (a weight or
// quantity changed on an earlier step: the record then gets the amounts the panels show).
// Cancel asks label "17" only when the method or a typed text differs.
#include "platform/widgets/Form.h"
#include "core/PriceCalculator.h"

#include <QString>
#include <cstdint>
#include <type_traits>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class OptionGroup;

namespace quillon::pricing {

using ::pricing::AmountsToStore;
using ::pricing::ComputePriceAmounts;
using ::pricing::PriceAmounts;
using ::pricing::PriceInputs;
using ::pricing::PriceKind;
using ::pricing::StoredAmounts;

// One pricing method of a screen.
struct PriceMethodDef {
    int16_t index;    // the stored numType_Of_Price
    QString caption;  // "By weight (carat)"
    QString unitText; // the cost label while it is chosen, "(per carat):"
    PriceKind kind;
    QString tag; // "none" enables "&Paste Price"; "other" hides the pricing frame
};

// The price block of the current record, and what the cost is multiplied by.
struct PriceBlock {
    int16_t* method = nullptr;
    double* cost = nullptr;
    QString* costText = nullptr;
    double* discount = nullptr;
    QString* discountText = nullptr;
    double* markup = nullptr;
    QString* markupText = nullptr;
    double* retail = nullptr;
    QString* retailText = nullptr;
    int16_t quantity = 0;
    float totalWeight = 0; // 0 for a record without a weight
};

// The block of any component record (a record without numTotal_Weight prices by weight 0).
template <class Rec> PriceBlock PriceBlockOf(Rec& r) {
    PriceBlock b{&r.numType_Of_Price,
                 &r.numCost_Price,
                 &r.txtCost_Price,
                 &r.numDiscount,
                 &r.txtDiscount,
                 &r.numMarkup,
                 &r.txtMarkup,
                 &r.numRetail_Price,
                 &r.txtRetail_Price,
                 r.numQuantity,
                 0.0f};
    if constexpr (requires { r.numTotal_Weight; })
        b.totalWeight = r.numTotal_Weight;
    return b;
}

struct PriceScreenConfig {
    QString caption;
    std::vector<PriceMethodDef> methods; // top to bottom as shown
    int summaryHeight = 0;               // twips above the method frame for the summary
    bool pasteButton = false;            // "&Paste Price"
    bool guideButton = false;            // "Go to Pricing &System"
};

class PriceScreen : public platform::Form {
    Q_OBJECT
public:
    // ---- Handlers ----
    void btnPrice_Click(int16_t index);
    void txtCostPrice_Change();
    void txtDiscount_Change();
    void txtMarkup_Change();
    void cmdPrice_Click();
    void cmdTheGuide_Click();
    void cmdOk_Click();
    void cmdCancel_Click();

    // ---- Operations ----
    void ComputePrice();
    bool ValidatePrice();
    // The method or a typed text differs from the record (what Cancel asks about).
    bool IsPriceChanged() const;
    // IsPriceChanged, or the amounts a store would write differ from the stored ones.
    bool IsPriceChangedForStore() const;
    void StorePrice();

    // ---- State ----
    int16_t PriceMethod = -1;
    bool PriceLoading = false;
    const PriceAmounts& amounts() const { return amounts_; }
    StoredAmounts amountsToStore() const;
    const PriceScreenConfig& config() const { return config_; }
    // The option of a method index, or nullptr.
    QRadioButton* methodOption(int16_t index) const;

    // ---- Controls ----
    QGroupBox* fraTypeOfPrice;
    std::vector<QRadioButton*> btnPrice; // by place on screen, top to bottom
    OptionGroup* btnPriceGroup;
    QGroupBox* fraPriceStructure;
    QLabel* lblTotalHeading;
    QLabel* lblCostCaption;
    QLabel* lblCostPrice;
    std::vector<QLabel*> lblPriceStructure; // hidden, by place on screen
    QLabel* lblCurrency0;
    QLineEdit* txtCostPrice;
    QLabel* pnlCostPrice;
    QLabel* lblDiscountCaption;
    QLineEdit* txtDiscount;
    QLabel* lblDiscountPercent;
    QLabel* pnlDiscount;
    QLabel* lblMarkupCaption;
    QLineEdit* txtMarkup;
    QLabel* lblMarkupPercent;
    QLabel* pnlMarkup;
    QLabel* lblRetailCaption;
    QLabel* pnlRetailPrice;
    QLabel* lblOverride;
    QLabel* lblCurrency1;
    QLineEdit* txtRetailPrice;
    QPushButton* cmdPrice = nullptr;    // only with pasteButton
    QPushButton* cmdTheGuide = nullptr; // only with guideButton
    QPushButton* cmdOk;
    QPushButton* cmdCancel;

protected:
    explicit PriceScreen(PriceScreenConfig config);

    // The current record's price block, read afresh each time.
    virtual PriceBlock priceBlock() const = 0;
    // Fills the summary panels from the record (at load, before the price block).
    virtual void LoadSummary() {}
    // The top of the summary area's free space and its width, in twips.
    int summaryWidth() const;

    void Form_Load() override;
    void Form_Activate() override;

    // A read-only panel of the summary or the amounts.
    static QLabel* makePanel(QWidget* parent, const char* name);

private:
    const PriceMethodDef* method(int16_t index) const;
    PriceKind chosenKind() const;

    PriceScreenConfig config_;
    PriceAmounts amounts_;
};

} // namespace quillon::pricing
