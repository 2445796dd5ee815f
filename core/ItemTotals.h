#pragma once
// The totals of an item as the details screen computes them from its lines and what was typed:
// a subtotal per component kind, the value of the priced components, the value before taxes,
// a sales tax and a local tax on that value, and the grand total. Every amount enters a total
// as it prints (MoneySum), and a tax is the typed percent of the value before taxes, both as
// the decimals they read as, rounded as the decimal product it is: the printed lines add up to
// the printed total. The details screen shows these, and the conversion of an older file stores
// them, so that an item converted opens and finishes unchanged.
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <span>

// The component kinds of an item's subtotals, in the order of the details screen's tabs.
enum class ItemKind { Diamonds, ColoredStones, Pearls, Metals, Watches, Others };
inline constexpr int kItemKindCount = 6;

// A kind's subtotal: the sum of its lines' retail prices as they print. A price not set (below
// 0) is no amount: it neither adds to nor lowers the subtotal.
double SubtotalOfLines(std::span<const double> retailPrices);

struct ItemTotalInputs {
    std::array<double, kItemKindCount> subtotals{}; // by ItemKind
    double manualValue = 0;                         // the amount of the typed manual value
    double additionalCosts = 0;                     // the amount of the typed additional costs
    int16_t taxType = -1;                           // 1: the sales tax is charged
    QString taxPercent;                             // as typed
    int16_t tax2Type = -1;                          // 1: the local tax is charged
    QString taxPercent2;                            // as typed
    // A tax amount taken as it is instead of computed (a converted older tax whose percent
    // was never typed); none for the computed tax.
    std::optional<double> keptTax;
    std::optional<double> keptTax2;
};

struct ItemTotals {
    double computedValue = 0;  // the priced components
    double beforeTaxValue = 0; // 0 when no tax is charged
    double tax = 0;
    double tax2 = 0;
    double grandTotal = 0;
};

ItemTotals ComputeItemTotals(const ItemTotalInputs& in);

// A tax of `type` (charged when above 0) at the typed percent of `base`, rounded to the
// money format's decimals; 0 when not charged.
double ItemTax(int16_t type, const QString& percent, double base);
