#include "quillon/pricing/PriceCalculator.h"

#include "core/modService.h"

namespace quillon::pricing {

PriceAmounts ComputePriceAmounts(const PriceInputs& in) {
    const float c = ParseLocaleNumber(in.cost);
    PriceAmounts a;
    switch (in.kind) {
    case PriceKind::ByWeight:
        a.totalCost = c * in.totalWeight;
        break;
    case PriceKind::PerPiece:
        a.totalCost = c * float(in.quantity);
        break;
    case PriceKind::Combined:
        a.totalCost = c;
        break;
    case PriceKind::NotPriced:
        a.totalCost = 0;
        break;
    }
    const float d = ParseLocaleNumber(in.discount);
    a.discountAmount = float(d * a.totalCost) / 100.0f;
    float running = a.totalCost - a.discountAmount;
    const float m = ParseLocaleNumber(in.markup);
    a.markupAmount = float(m * running) / 100.0f;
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
    if (!typedRetail.isEmpty())
        s.retail = ParseLocaleNumber(typedRetail);
    return s;
}

} // namespace quillon::pricing
