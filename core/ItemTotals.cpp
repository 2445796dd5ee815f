/*
 * Turns an item's subtotals, typed amounts and tax settings into the totals it prints, keeping no
 * state between calls. The component sum feeds the value before taxes, both taxes are taken on
 * that same value, so neither is charged on the other, and the grand total is added up last. Sums
 * go through a new MoneySum each time and tax products through Decimal.
 */
#include "core/ItemTotals.h"

#include "core/DecimalMoney.h"
#include "core/modService.h"

namespace {
template <class... T> double printedSum(T... amounts) {
    MoneySum sum;
    (sum.add(amounts), ...);
    return sum.value();
}
} // namespace

double SubtotalOfLines(std::span<const double> retailPrices) {
    MoneySum sum;
    // The comparison is also false for a NaN price, so one such line cannot turn the whole
    // subtotal into NaN.
    for (double price : retailPrices)
        if (price >= 0)
            sum.add(price);
    return sum.value();
}

double ItemTax(int16_t type, const QString& percent, double base) {
    if (type <= 0)
        return 0.0;
    // Shifting the base by two decimal places is the division by 100, done without a binary
    // fraction: 8.25 percent of 200.00 becomes 8.25 * 2.00 = 16.50.
    const Decimal product =
        ParseLocaleDecimal(percent) * Decimal::OfAmount(base).scaledByPowerOfTen(-2);
    return RoundMoney(product).toDouble();
}

ItemTotals ComputeItemTotals(const ItemTotalInputs& in) {
    const auto sub = [&in](ItemKind k) { return in.subtotals[size_t(k)]; };
    ItemTotals t;
    t.computedValue =
        printedSum(sub(ItemKind::ColoredStones), sub(ItemKind::Diamonds), sub(ItemKind::Metals),
                   sub(ItemKind::Pearls), sub(ItemKind::Watches), sub(ItemKind::Others));
    t.beforeTaxValue = in.taxType > 0 || in.tax2Type > 0
                           ? printedSum(t.computedValue, in.manualValue, in.additionalCosts)
                           : 0.0;
    // A kept amount wins whatever the tax type says. The test is whether the optional holds
    // something, so a kept 0.0 also stands and is not computed anew.
    t.tax = in.keptTax ? *in.keptTax : ItemTax(in.taxType, in.taxPercent, t.beforeTaxValue);
    t.tax2 = in.keptTax2 ? *in.keptTax2 : ItemTax(in.tax2Type, in.taxPercent2, t.beforeTaxValue);
    // Added up from the parts again, because beforeTaxValue is 0 when no tax is charged: 100 of
    // components, 50 manual and 25 additional give 175 here, with beforeTaxValue still 0.
    t.grandTotal = printedSum(t.computedValue, in.manualValue, in.additionalCosts, t.tax, t.tax2);
    return t;
}
