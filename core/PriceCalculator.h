#pragma once
// The price of one component line, as every price screen computes it: a cost typed per
// weight unit, per piece or for the whole, less a discount percent, plus a markup percent
// taken on the discounted amount, rounded by the value rounding factor. Only the retail is
// rounded. Every step is exact decimal arithmetic on what the appraiser sees: the typed cost
// and percents as typed, the weight as the decimal it reads as (4.16 ct, not the single's
// 4.1599998...), so that 22,656.13 x 4.16 ct is 94,249.5008 and its retail 94,250 to the
// dollar. The record gets the doubles nearest to these amounts.
#include "core/Decimal.h"

#include <QString>
#include <cstdint>

namespace pricing {

// How a method turns the typed cost into the total cost.
enum class PriceKind {
    ByWeight,  // cost x total weight
    PerPiece,  // cost x quantity
    Combined,  // the cost itself
    NotPriced, // 0, whatever was typed
};

struct PriceInputs {
    PriceKind kind = PriceKind::NotPriced; // no method chosen computes as not priced
    QString cost;                          // as typed; read by ParseLocaleAmount (empty = 0)
    QString discount;                      // percent
    QString markup;                        // percent
    int16_t quantity = 0;
    float totalWeight = 0;     // as stored; it counts as its shortest decimal
    int16_t valueRounding = 0; // Value_Rounding_Factor
};

// The amounts exactly; the panels show them by the money format.
struct PriceAmounts {
    Decimal totalCost;
    Decimal discountAmount;
    Decimal markupAmount;
    Decimal computedRetail; // rounded
    bool operator==(const PriceAmounts&) const = default;
};

PriceAmounts ComputePriceAmounts(const PriceInputs& in);

// The amounts a store writes into the record's price block.
struct StoredAmounts {
    double cost = 0;
    double discount = 0;
    double markup = 0;
    double retail = 0;
    bool operator==(const StoredAmounts&) const = default;
};

// A line that is not priced stores 0 throughout, also when a retail price was typed before
// the method was chosen; otherwise the computed amounts, and as the retail the typed retail
// price (unrounded) when one is typed, else the computed one.
StoredAmounts AmountsToStore(PriceKind kind, const PriceAmounts& amounts,
                             const QString& typedRetail);

// The lines that a price screen prices, each with its own list of methods.
enum class PricedLine { Stone, Metal, Pearl, Watch, Misc };
// How the method stored in a line's numType_Of_Price prices it, as that line's price screen
// offers it; NotPriced for a method the screen does not offer.
PriceKind StoredPriceKind(PricedLine line, int16_t method);

} // namespace pricing
