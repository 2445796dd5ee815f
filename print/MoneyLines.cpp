#include "print/MoneyLines.h"

#include "core/modService.h"
#include "core/records.h"
#include "print/ComponentSections.h"
#include "print/Furniture.h"
#include "print/PrintLabelRoles.h"
#include "print/RecordingSurface.h"
#include "print/TextFlow.h"
#include "print/modPrint.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

bool grandTotalOnly() { return CurrentJewelry.numGrand_Total_Only != 0; }

// The amount underlined (the totals).
void underlinedAmount(double amount, double reference) {
    const int16_t underline = TextElement.Underline;
    TextElement.Underline = kTrue;
    PrintAmount(amount, false, reference);
    TextElement.Underline = underline;
}

// The caption at the left margin, then the amount against `reference` (underlined with
// `underlined`); no line feed. The amount, which moves a line down where the caption reaches
// the amount column, stays on the caption's page.
void captionAndAmount(const QString& caption, double amount, double reference,
                      bool underlined = false) {
    const auto line = [&] {
        LabelElement.Value = caption;
        LabelElement.Align = 0;
        PrintElement(LabelElement);
        if (underlined)
            underlinedAmount(amount, reference);
        else
            PrintAmount(amount, false, reference);
    };
    LabelElement.Value = caption;
    KeepCaptionWithValueLine(line);
    // (A closing kept with the last lines before it takes the caption with its amount.)
    const print::KeptWhole whole;
    line();
}

QString taxCaption(int label, const QString& percent) {
    return RightTrimmed(PrintLabel(label)) + QStringLiteral(" (") + TrimBlanks(percent) +
           QStringLiteral("%):");
}

// The height of the lines that `lines` prints from the cursor, as rehearsed without a page
// break: from the cursor to the foot of the last text with ink.
double heightOf(const std::function<void()>& lines) {
    print::Surface& device = *OutputDevice;
    const double startY = device.CurrentY;
    const std::vector<print::RecordedOp> ops =
        print::Rehearse([&lines](const print::RecordingSurface&) {
            const print::HeldPageBreak held;
            lines();
        });
    double bottom = startY;
    const print::FontSpec font = device.Font();
    for (const print::RecordedOp& o : ops) {
        if (o.kind != print::RecordedOp::Text || o.text.trimmed().isEmpty())
            continue;
        device.SetFont(o.font);
        bottom = std::max(bottom, o.y + device.TextHeight(o.text));
    }
    device.SetFont(font);
    return bottom - startY;
}

// The room for text on the page a break would begin: below its furniture down to BottomLimit.
double roomOfNextPage() {
    double y = 0;
    print::Rehearse([&y](const print::RecordingSurface&) {
        PageBreak();
        y = OutputDevice->CurrentY;
    });
    return BottomLimit - y;
}

// The page breaks here when the lines `lines` prints next would not all fit on the page but
// would on the next.
void keepTogether(const std::function<void()>& lines) {
    if (!print::BreakAllowed())
        return;
    const double height = heightOf(lines);
    if (height <= 0 || OutputDevice->CurrentY + height <= BottomLimit)
        return;
    if (height <= roomOfNextPage())
        KeepLinesTogether(height);
}

void printSubTotalAndTaxes(ItemAmounts& printed, double total) {
    const Jewelry_Rec& item = CurrentJewelry;
    if (item.numTax > 0 || item.numTax2 > 0) {
        // The subtotal is the sum of the lines above it; with none printed, the stored one.
        const double subTotal = printed.count > 0 ? printed.sum.value() : item.numBefore_Tax_Value;
        captionAndAmount(PrintLabel(PrintLabelRole::SubTotal), subTotal, total);
        printed = {};
        printed.add(subTotal);
        NewLine();
        NewLine();
    }
    if (item.numTax > 0) {
        captionAndAmount(taxCaption(PrintLabelRole::Tax, item.txtTax_Percent), item.numTax, total);
        printed.add(item.numTax);
        NewLine();
    }
    if (item.numTax2 > 0) {
        captionAndAmount(taxCaption(PrintLabelRole::LocalTax, item.txtTax_Percent2), item.numTax2,
                         total);
        printed.add(item.numTax2);
        NewLine();
    }
}

} // namespace

void PrintCostsAndTaxes() {
    const Jewelry_Rec& item = CurrentJewelry;
    const double total = item.numGrand_Total_Value;
    const double startY = OutputDevice->CurrentY;
    ItemAmounts& printed = ItemPrintedAmounts;
    if (!grandTotalOnly() && item.numJewelry_Manual_Value > 0) {
        captionAndAmount(PrintLabel(PrintLabelRole::ItemsNotPricedIndividually),
                         item.numJewelry_Manual_Value, total);
        printed.add(item.numJewelry_Manual_Value);
        NewLine();
    }
    if (!grandTotalOnly() && item.numAdditional_Costs > 0) {
        captionAndAmount(PrintLabel(PrintLabelRole::AdditionalValueCost), item.numAdditional_Costs,
                         total);
        printed.add(item.numAdditional_Costs);
        NewLine();
    }
    // Subtotal, taxes and total never part over pages where a page holds them together (a
    // money block taller than a page parts before its subtotal). The blank line above the
    // subtotal is no part of the block: a page that holds the block need not hold it too.
    if (item.numTax > 0 || item.numTax2 > 0) {
        NewLine();
        keepTogether([total] {
            ItemAmounts lines = ItemPrintedAmounts;
            printSubTotalAndTaxes(lines, total);
            NewLine();
            ItemPrintedAmounts = lines;
            PrintGrandTotal();
        });
    }
    printSubTotalAndTaxes(printed, total);
    if (OutputDevice->CurrentY != startY)
        NewLine();
}

void KeepItemMoneyTogether() {
    // A block taller than the room of a page breaks where it must: before its subtotal, else
    // where the page ends (the page it continues on names the item).
    keepTogether([] {
        PrintCostsAndTaxes();
        PrintGrandTotal();
    });
}

int CountPricedLines() {
    const Jewelry_Rec& item = CurrentJewelry;
    int count = DiamondCount + ColoredStoneCount + PearlCount + MetalCount + MiscCount + WatchCount;
    for (double amount :
         {item.numJewelry_Manual_Value, item.numAdditional_Costs, item.numTax, item.numTax2})
        if (amount > 0)
            count += 2;
    return count;
}

double PrintedItemTotal() { return RoundMoney(CurrentJewelry.numGrand_Total_Value); }

void PrintGrandTotal() {
    const double total = CurrentJewelry.numGrand_Total_Value;
    if (!(total > 0))
        return;
    if (!grandTotalOnly() && CountPricedLines() < 2)
        return;
    // The stored total, as every list shows the item (its lines add up to it: the program
    // stores the sum of the amounts as they print).
    captionAndAmount(PrintLabel(PrintLabelRole::Total), total, total, true);
    AdvanceLines(2);
}

namespace {

// Whether `lines` print `amount` whole, as one text (rehearsed without a page break).
bool printsWhole(const std::function<void()>& lines, const QString& amount) {
    const std::vector<print::RecordedOp> ops =
        print::Rehearse([&lines](const print::RecordingSurface&) {
            const print::HeldPageBreak held;
            lines();
        });
    return std::any_of(ops.begin(), ops.end(), [&amount](const print::RecordedOp& o) {
        return !o.furniture && o.kind == print::RecordedOp::Text && o.text.trimmed() == amount;
    });
}

// The caption at the left margin and the amount whole on the line below it: at the value
// column, further left where it would pass RightX, and smaller where it is wider than the text
// area (as the value lines print such an amount); below a picture it would run into. Ends at
// the start of the line after the amount.
void captionAndAmountBelow(const QString& caption, const QString& amount) {
    print::Surface& device = *OutputDevice;
    LabelElement.Value = caption;
    LabelElement.Align = 0;
    PrintElement(LabelElement);
    device.CurrentY += LineHeight;
    const float size = TextElement.FontSize;
    TextElement.Value = amount;
    TextElement.FontSize = AmountSizeThatFits(amount);
    ApplyElementFont(TextElement);
    const double width = ElementTextWidth;
    const double x = std::max<double>(LeftX, std::min<double>(ValueColumnX, RightX - width));
    if (IsBesidePicture() && x + width > LastPictureLeft - 2.0 * PictureGap)
        MoveBelowPicture();
    device.CurrentX = std::floor(x);
    print::PrintLine(TextElement);
    NewLine();
    TextElement.FontSize = size;
    UseElementFont(TextElement);
}

} // namespace

void PrintSalePrice() {
    if (CurrentJewelry.numType_Of_Sale <= 0)
        return;
    const QString caption = PrintLabel(PrintLabelRole::ItemSoldByUsFor);
    const QString amount = FormatMoney(CurrentJewelry.numSale_Price);
    const auto wrapped = [&caption, &amount] {
        LabelElement.Value = caption;
        LabelElement.Align = 0;
        TextElement.Value = amount;
        PrintWrappedText(true, true, ValueColumnX, false);
    };
    if (printsWhole(wrapped, amount)) {
        wrapped();
        return;
    }
    // An amount is never cut: where no line beside its caption holds it, it takes the line
    // below, on the caption's page.
    const auto lines = [&caption, &amount] { captionAndAmountBelow(caption, amount); };
    LabelElement.Value = caption;
    const print::CaptionKeptWithLine kept;
    keepTogether(lines);
    lines();
    NewLine();
}

void PrintMetalPrices() {
    const Jewelry_Rec& item = CurrentJewelry;
    const struct {
        const QString& price;
        int label;
    } metals[] = {
        {item.txtToday_Gold, PrintLabelRole::Gold},
        {item.txtToday_Platinum, PrintLabelRole::Platinum},
        {item.txtToday_Silver, PrintLabelRole::Silver},
    };
    QStringList prices;
    for (const auto& metal : metals)
        if (!metal.price.isEmpty())
            // The prices are typed in dollars per ounce: the sign is fixed, not the locale's.
            prices << PrintLabel(metal.label) + QLatin1Char('$') + metal.price + QLatin1Char(' ') +
                          RightTrimmed(PrintLabel(PrintLabelRole::PerOunce));
    if (prices.isEmpty())
        return;
    LabelElement.Value = PrintLabel(PrintLabelRole::TodaysPrices);
    LabelElement.Align = 0;
    TextElement.Value = prices.join(QStringLiteral("; "));
    const print::CaptionKeptWithLine kept;
    PrintWrappedText(true, true, ValueColumnX, false);
}

void PrintItemSeparator() {
    print::Surface& device = *OutputDevice;
    switch (Margins.MI_Separator) {
    case 1: {
        // A rule whose line no longer fits on the page is not drawn below the text area: the
        // next item starts on a new page instead, which separates the two.
        if (device.CurrentY + LineHeight > BottomLimit) {
            device.CurrentY = BottomLimit + 1;
            break;
        }
        device.DrawWidth = 1;
        const int q = int(IntegerDivide(RightX - LeftX, 4));
        device.Line(LeftX + q, device.CurrentY, RightX - q, device.CurrentY, 0);
        NewLine();
        break;
    }
    case 2:
        device.CurrentY = BottomLimit + 1;
        break;
    default:
        break;
    }
}

namespace {

// The summary's amount of the current item, underlined, against the combined certificate's
// total (kept behind the selected items); no line feed.
void printSummaryAmount() {
    const Jewelry_Rec& item = CurrentJewelry;
    const size_t combined = size_t(std::max<int32_t>(SelectedItemCount, 0));
    const double reference = combined < SelectedItems.size()
                                 ? SelectedItems[combined].numGrand_Total_Value
                                 : item.numGrand_Total_Value;
    underlinedAmount(item.numGrand_Total_Value, reference);
}

// The number of the current item at the margin; no line feed.
void printSummaryNumber() {
    LabelElement.Value = CurrentJewelry.txtCertNo;
    LabelElement.Align = 0;
    PrintElement(LabelElement);
}

// The jewelry of the current item from the value column, and never closer to the number than
// a blank; no line feed.
void printSummaryJewelry() {
    print::Surface& device = *OutputDevice;
    TextElement.Value = CurrentJewelry.txtJewelry;
    TextElement.Align = 3;
    ApplyElementFont(TextElement);
    const double afterNumber = device.CurrentX + device.TextWidth(QStringLiteral(" "));
    device.CurrentX = std::max<double>(afterNumber, ValueColumnX);
    PrintElement(TextElement);
}

// The summary's line of the current item: its number, its jewelry and its amount (which moves a
// line down where the jewelry reaches the amount column); no line feed.
void printSummaryLine() {
    printSummaryNumber();
    printSummaryJewelry();
    printSummaryAmount();
}

// The number and its amount (a line down where the number reaches the amount column).
void printSummaryNumberAndAmount() {
    printSummaryNumber();
    printSummaryAmount();
}

} // namespace

void PrintSummaryItem() {
    // The amount stays on the page of its item's number; a line taller than the room left
    // and than a page, at least not its number alone at the page's foot.
    const bool tallerThanAPage = heightOf(printSummaryLine) > roomOfNextPage();
    LabelElement.Value = CurrentJewelry.txtCertNo;
    if (tallerThanAPage) {
        // A jewelry that runs over pages: the amount goes with the number, before it, and the
        // jewelry follows from the next line.
        keepTogether(printSummaryNumberAndAmount);
        KeepCaptionWithValueLine(printSummaryNumberAndAmount);
        printSummaryNumberAndAmount();
        NewLine();
        OutputDevice->CurrentX = LeftX;
        printSummaryJewelry();
    } else {
        // The line never ends a page apart from its description: the description's first line
        // (as high as its first character) goes along where a page holds both; the line itself
        // stays whole.
        const QString description = LeftTrimmed(CurrentJewelry.txtDesc);
        const QString first = description.isEmpty() ? QString() : description.left(1);
        keepTogether([&first] {
            printSummaryLine();
            if (first.isEmpty() || first[0] == QChar(13) || first[0] == QChar(10))
                return;
            NewLine();
            PrintLabelValueNarrow(QString(), first);
        });
        keepTogether(printSummaryLine);
        KeepCaptionWithValueLine(printSummaryLine);
        printSummaryLine();
    }
    NewLine();

    PrintLabelValueNarrow(QString(), CurrentJewelry.txtDesc);
    NewLine();
}

void PrintSummaryTotals(int16_t count) {
    const double total = CurrentJewelry.numGrand_Total_Value;
    NewLine();
    LabelElement.Value = PrintLabel(PrintLabelRole::NumberOfItems);
    TextElement.Value = FormatCount(count);
    PrintLabelLine(true);
    captionAndAmount(PrintLabel(PrintLabelRole::TotalValueOfItems), total, total, true);
    AdvanceLines(2);
}
