/*
 * Prices one component line in exact decimals, then reduces the result to the doubles a record
 * keeps. StoredPriceKind turns a stored method number into a kind, ComputePriceAmounts carries the
 * cost through discount, markup and rounding, and AmountsToStore combines those amounts with the
 * typed retail. No state is kept between the steps, so the caller hands the same kind to both.
 */
#include "core/PriceCalculator.h"

#include "core/DecimalMoney.h"
#include "core/modService.h"

namespace pricing {

PriceAmounts ComputePriceAmounts(const PriceInputs& in) {
    const Decimal c = ParseLocaleDecimal(in.cost);
    PriceAmounts a;
    switch (in.kind) {
    case PriceKind::ByWeight:
        a.totalCost = c * Decimal::OfSingle(in.totalWeight);
        break;
    case PriceKind::PerPiece:
        a.totalCost = c * Decimal::OfInteger(in.quantity);
        break;
    case PriceKind::Combined:
        a.totalCost = c;
        break;
    case PriceKind::NotPriced:
        break;
    }
    // A percent of an amount: the percent times the amount, moved two places.
    const auto percentOf = [](const QString& percent, const Decimal& amount) {
        return (ParseLocaleDecimal(percent) * amount).scaledByPowerOfTen(-2);
    };
    a.discountAmount = percentOf(in.discount, a.totalCost);
    // The markup is taken on what the discount leaves: 200 less 10 percent is 180, and 50 percent
    // of that adds 90, which makes 270 before rounding.
    Decimal running = a.totalCost - a.discountAmount;
    a.markupAmount = percentOf(in.markup, running);
    running = running + a.markupAmount;
    // With factor 1 a retail of 7 stays 7, as it lies under the threshold of 10, while 94,249.5
    // becomes 94,250.
    a.computedRetail = RoundByFactor(running, in.valueRounding);
    return a;
}

StoredAmounts AmountsToStore(PriceKind kind, const PriceAmounts& amounts,
                             const QString& typedRetail) {
    if (kind == PriceKind::NotPriced)
        return {};
    StoredAmounts s{amounts.totalCost.toDouble(), amounts.discountAmount.toDouble(),
                    amounts.markupAmount.toDouble(), amounts.computedRetail.toDouble()};
    // A text without a number, such as a single blank, still counts as typed and stores a retail
    // of 0.
    if (!typedRetail.isEmpty())
        s.retail = ParseLocaleAmount(typedRetail);
    return s;
}

PriceKind StoredPriceKind(PricedLine line, int16_t method) {
    switch (method) {
    case 0:
        // By weight for the stones and metals; the whole item for pearls; none for the rest.
        if (line == PricedLine::Stone || line == PricedLine::Metal)
            return PriceKind::ByWeight;
        return line == PricedLine::Pearl ? PriceKind::Combined : PriceKind::NotPriced;
    case 1:
        return PriceKind::PerPiece;
    case 2:
        return PriceKind::Combined;
    default:
        return PriceKind::NotPriced;
    }
}

} // namespace pricing
