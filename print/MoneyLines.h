#pragma once
// The money of a certificate after its component sections: the value of items not priced one
// by one, additional costs, the subtotal and the two taxes, the grand total, the sale price
// and the day's metal prices; between the items of a combined certificate a separator; and
// the lines of the summary certificate. Amounts stand in the amount column of the page engine,
// right-aligned against the width of the grand total (the combined total in the summary), so
// that they line up with the component values. The totals are computed elsewhere; these only
// print them.
#include <cstdint>

// Manual value and additional costs (not under grand-total-only), then the subtotal and the
// taxes when a tax is above 0; an empty line after them when anything printed.
void PrintCostsAndTaxes();
// Before an item's money (PrintCostsAndTaxes and PrintGrandTotal, which the caller prints
// next): when the lines from here to the total would not all fit on the page but would on a
// page of their own, the page breaks here, so that subtotal, taxes and total stand together.
void KeepItemMoneyTogether();
// The grand total, underlined, then two lines down: never for a total of 0 or less, and not for
// an item with a single priced line unless grand-total-only is set.
void PrintGrandTotal();
// The current item's total as its certificate prints it: the stored total rounded as printed,
// the value that the item list, the reports list and the export show for the item too. The
// program stores the sum of the amounts as the lines print them, and the conversion of an
// older file does so where its total was the sum of its lines; the summary line, the combined
// total and the cover letter's total use it too.
double PrintedItemTotal();
// The six component counts plus 2 for each of manual value, additional costs, tax 1 and tax 2
// that is above 0.
int CountPricedLines();
// The sale price at the value column and an empty line, when the sale type is above 0.
void PrintSalePrice();
// The day's gold, platinum and silver prices as one wrapped text; nothing when none is typed.
void PrintMetalPrices();
// The separator after an item of a combined certificate by MI_Separator: 1 a rule over the
// middle half of the text area (when its line no longer fits on the page, no rule and the next
// line starts a new page), 2 the next line starts a new page, others nothing.
void PrintItemSeparator();
// One line of the summary certificate for the current item: certificate number, jewelry
// type, the underlined total, then the description narrowed to two thirds of the page.
void PrintSummaryItem();
// The summary's item count and its total (the current record, the combined certificate).
void PrintSummaryTotals(int16_t count);
