/*
 * Turns the typed cost, discount and markup into amounts and picks the ones a record keeps. The
 * percents chain: the discount comes off the total cost and the markup is taken on what remains.
 */
#include "quillon/pricing/PriceCalculator.h"

#include "core/modService.h"

namespace quillon::pricing {

PriceAmounts ComputePriceAmounts(const PriceInputs& in) {
    const double c = ParseLocaleAmount(in.cost);
    PriceAmounts a;
    switch (in.kind) {
    case PriceKind::ByWeight:
        a.totalCost = c * double(in.totalWeight);
        break;
    case PriceKind::PerPiece:
        a.totalCost = c * double(in.quantity);
        break;
    case PriceKind::Combined:
        a.totalCost = c;
        break;
    case PriceKind::NotPriced:
        a.totalCost = 0;
        break;
    }
    const double d = ParseLocaleAmount(in.discount);
    // Cost 10, quantity 3, discount 10 and markup 50 give 30, less 3, plus 13.5: 40.5 before
    // rounding.
    a.discountAmount = d * a.totalCost / 100.0;
    double running = a.totalCost - a.discountAmount;
    const double m = ParseLocaleAmount(in.markup);
    a.markupAmount = m * running / 100.0;
    running = running + a.markupAmount;
    a.computedRetail = RoundByFactor(running, in.valueRounding);
    return a;
}

StoredAmounts AmountsToStore(PriceKind kind, const PriceAmounts& amounts,
                             const QString& typedRetail) {
    if (kind == PriceKind::NotPriced)
        return {};
    StoredAmounts s{amounts.totalCost, amounts.discountAmount, amounts.markupAmount,
                    amounts.computedRetail};
    // The test is on the text, so a typed 0 also replaces the computed retail price.
    if (!typedRetail.isEmpty())
        s.retail = ParseLocaleAmount(typedRetail);
    return s;
}

} // namespace quillon::pricing
