#include "print/Composition.h"

#include "core/modIniErr.h"
#include "core/modService.h"
#include "core/records.h"
#include "data/GemStones.h"
#include "data/Jewelry.h"
#include "data/Metals.h"
#include "data/Miscs.h"
#include "data/Pearls.h"
#include "data/RefusedValues.h"
#include "data/ReportRows.h"
#include "data/TransactionGuard.h"
#include "data/Watches.h"
#include "data/modPM.h"
#include "platform/Hourglass.h"
#include "platform/Services.h"
#include "platform/SystemServices.h"
#include "platform/widgets/Dialogs.h"
#include "print/CanvasSurface.h"
#include "print/ComponentSections.h"
#include "print/Furniture.h"
#include "print/ItemHeader.h"
#include "print/ListReport.h"
#include "print/PrinterSurface.h"
#include "print/MoneyLines.h"
#include "print/PrintLabelRoles.h"
#include "print/RecordingSurface.h"
#include "print/SectionText.h"
#include "print/TextFlow.h"
#include "print/modPrint.h"
#include "print/modPrintPreview.h"

#include <QPageLayout>
#include <QPrinter>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

namespace {

// The host of the composition that runs; an idle one between compositions, so that a composer
// called on its own neither stops nor moves a bar.
print::CompositionHost idleHost;
print::CompositionHost* runningHost = &idleHost;

// Installs the host for one composition; the idle host comes back however it ends.
class HostScope {
public:
    explicit HostScope(print::CompositionHost& host) : previous_(runningHost) {
        runningHost = &host;
    }
    ~HostScope() { runningHost = previous_; }
    HostScope(const HostScope&) = delete;
    HostScope& operator=(const HostScope&) = delete;

private:
    print::CompositionHost* previous_;
};

// The layout elements as a composition found them. The printers write the Value, Align and
// Underline of the in-memory elements (the title takes the item's appraisal type, the captions
// and values pass through the Label and Text elements); these elements are also the setup that
// the setup program saves. Put back however the composition ends, so that a document, or a
// sample printed from the setup, leaves the setup as it was and every pass starts alike.
class LayoutElementsKept {
public:
    LayoutElementsKept() : named_(values(named())), sections_(SectionElements) {}
    ~LayoutElementsKept() {
        const auto elements = named();
        for (size_t k = 0; k < elements.size(); ++k)
            *elements[k] = named_[k];
        SectionElements = sections_;
    }
    LayoutElementsKept(const LayoutElementsKept&) = delete;
    LayoutElementsKept& operator=(const LayoutElementsKept&) = delete;

private:
    static std::array<Layout_Rec*, 9> named() {
        return {&CompanyElement,    &AddressElement, &PictureElement,
                &TitleElement,      &CertNoElement,  &SignatureElement,
                &DisclaimerElement, &TextElement,    &LabelElement};
    }
    static std::array<Layout_Rec, 9> values(const std::array<Layout_Rec*, 9>& elements) {
        std::array<Layout_Rec, 9> out;
        for (size_t k = 0; k < elements.size(); ++k)
            out[k] = *elements[k];
        return out;
    }

    std::array<Layout_Rec, 9> named_;
    std::array<Layout_Rec, 4> sections_;
};

// The host's events, then its cancel request: true when the composition is to stop.
bool Stop() {
    runningHost->Check();
    return runningHost->CancelRequested != 0;
}

// A cancel was asked for: the composers above return without drawing anything more.
bool Cancelled() { return runningHost->CancelRequested != 0; }

// A progress share, then a check.
bool StepDone(float share) {
    AdvanceProgress(share);
    return Stop();
}

// Sets the progress to the value when it stays at or below 100 (the list report sets its own).
void SetProgress(float value) {
    if (value <= 100.0f) {
        runningHost->Progress = value;
        runningHost->ProgressChanged();
    }
}

// The items of a multi-item certificate (the rows of the report list in the list mode).
int32_t ItemCount() { return SelectedItemCount; }

// SelectedItems with room for entry n, the working space of a combined certificate.
void EnsureWorkingEntry(int32_t n) {
    const size_t needed = size_t(std::max<int32_t>(n, 0)) + 1;
    if (SelectedItems.size() < needed)
        SelectedItems.resize(needed);
}

// The printed total of each selected item (PrintedItemTotal), as SelectedItemsTotal found them.
std::vector<double> selectedItemTotals;

// The current item and the component lists, given back at the end of the scope.
class ItemListsKept {
public:
    ~ItemListsKept() {
        CurrentJewelry = item_;
        Watches = watches_;
        Diamonds = diamonds_;
        ColoredStones = stones_;
        Pearls = pearls_;
        Metals = metals_;
        Miscs = miscs_;
        WatchCount = counts_[0];
        DiamondCount = counts_[1];
        ColoredStoneCount = counts_[2];
        PearlCount = counts_[3];
        MetalCount = counts_[4];
        MiscCount = counts_[5];
    }

private:
    Jewelry_Rec item_ = CurrentJewelry;
    std::vector<Watch_Rec> watches_ = Watches;
    std::vector<Gem_Rec> diamonds_ = Diamonds;
    std::vector<Gem_Rec> stones_ = ColoredStones;
    std::vector<Pearl_Rec> pearls_ = Pearls;
    std::vector<Metal_Rec> metals_ = Metals;
    std::vector<Misc_Rec> miscs_ = Miscs;
    std::array<int16_t, 6> counts_{WatchCount, DiamondCount, ColoredStoneCount,
                                   PearlCount, MetalCount,   MiscCount};
};

// The sum of the selected items' totals as their certificates print them (PrintedItemTotal:
// each stored total rounded to the money format's decimals), so that the printed item totals
// add up to the printed combined total. The items keep their own stored totals. A money format
// that prints no number sums the totals as they are.
double SelectedItemsTotal(int32_t n) {
    EnsureWorkingEntry(n);
    selectedItemTotals.assign(size_t(std::max<int32_t>(n, 0)), 0.0);
    {
        const ItemListsKept kept;
        for (int32_t i = 0; i < n; ++i) {
            CurrentJewelry = SelectedItems[size_t(i)];
            selectedItemTotals[size_t(i)] = PrintedItemTotal();
        }
    }
    MoneySum sum;
    for (double total : selectedItemTotals)
        sum.add(total);
    return sum.value();
}

int16_t ClampToInt16(int64_t value) {
    return int16_t(std::clamp<int64_t>(value, std::numeric_limits<int16_t>::min(),
                                       std::numeric_limits<int16_t>::max()));
}

// The header part of a certificate page after its mode's logo, header and title lines.
bool PrintClientLines(float share) {
    PrintPageNumberAndClientName();
    PrintDateAndClientAddress();
    PrintEstateData();
    return StepDone(share);
}

// Certificates printed without their body (the Label element does not print): the body's
// share, and the header page is ended so that nothing prints over it.
void EndHeaderOnlyPage(float bodyShare) {
    AdvanceProgress(bodyShare);
    EndPage();
}

// The component sections in the certificate's order, each share divided by `divisor`.
bool PrintComponents(float divisor) {
    StartItemAmounts();
    PrintWatchSection();
    if (StepDone(2 / divisor))
        return true;
    PrintDiamondSection();
    if (StepDone(5 / divisor))
        return true;
    PrintColoredStoneSection();
    if (StepDone(5 / divisor))
        return true;
    PrintPearlSection();
    if (StepDone(5 / divisor))
        return true;
    PrintMetalSection();
    if (StepDone(3 / divisor))
        return true;
    PrintMiscItemSection();
    return StepDone(5 / divisor);
}

// An item of a combined certificate opens with its number: when the number's line and the
// line after it would not both fit on the page, the item starts on the next page, so that its
// number never stands alone at a page's foot. Near the foot the number and the jewelry's line
// are rehearsed: a caption that takes a line of its own keeps its value, and would leave the
// number behind; a jewelry wrapped over lines goes whole with the number.
void KeepNumberWithItem() {
    if (CertNoElement.Printme != kTrue || !print::BreakAllowed())
        return;
    UseElementFont(CertNoElement);
    const double numberLine = LineHeight;
    UseElementFont(LabelElement);
    double nextLine = LineHeight;
    UseElementFont(TextElement);
    nextLine = std::max(nextLine, LineHeight);
    if (OutputDevice->CurrentY + numberLine + nextLine > BottomLimit) {
        OutputDevice->CurrentY = BottomLimit + 1;
        return;
    }
    if (OutputDevice->CurrentY + numberLine + 3 * nextLine <= BottomLimit)
        return;
    const std::vector<print::RecordedOp> ops = print::Rehearse([](const print::RecordingSurface&) {
        PrintCertificateNumber();
        PrintJewelryType();
    });
    std::vector<const print::RecordedOp*> inked;
    for (const print::RecordedOp& o : ops)
        if (!o.furniture && o.kind == print::RecordedOp::Text && !LeftTrimmed(o.text).isEmpty())
            inked.push_back(&o);
    // (A jewelry wrapped over lines goes whole with the number.)
    if (inked.size() >= 2 && inked.back()->page > inked[0]->page)
        OutputDevice->CurrentY = BottomLimit + 1;
}

// The item's money as a certificate prints it: subtotal, taxes and total kept together, the
// page they continue on naming the item.
void PrintItemMoney() {
    const print::ItemNamedOnBreak named;
    const print::KeptWhole whole;
    KeepItemMoneyTogether();
    PrintCostsAndTaxes();
    PrintGrandTotal();
}

// The item's identification: type, photos, description.
void PrintItemLines() {
    PrintJewelryType();
    PrintJewelryPhotos();
    MoveBelowLeftPicture();
    PrintDescription();
    MoveBelowPicture();
}

// The first component section that prints, alone.
void PrintFirstComponentSection() {
    if (WatchCount > 0)
        PrintWatchSection();
    else if (DiamondCount > 0)
        PrintDiamondSection();
    else if (ColoredStoneCount > 0)
        PrintColoredStoneSection();
    else if (PearlCount > 0)
        PrintPearlSection();
    else if (MetalCount > 0)
        PrintMetalSection();
    else if (MiscCount > 0)
        PrintMiscItemSection();
}

// The item's identification before its components. The first section keeps its heading with
// what follows it (a stone's diagrams and first lines), which may need the next page: where
// the identification's last line would then stand alone on a page, the page breaks a line
// earlier, so that the line before goes with it.
void PrintItemLinesBeforeComponents() {
    using print::RecordedOp;
    size_t textEnd = 0;
    // (The rehearsal prints the photos as the item will: kept on the page where they are.)
    const bool photosKept = NextPhotosKeptOnPage();
    const std::vector<RecordedOp> ops =
        print::Rehearse([&textEnd](const print::RecordingSurface& s) {
            PrintItemLines();
            textEnd = s.Ops().size();
            PrintFirstComponentSection();
        });
    if (photosKept)
        KeepNextPhotosOnPage();
    std::vector<std::pair<int, double>> lines;    // the identification's lines: page, y
    std::set<std::pair<int, double>> notCaptions; // lines with a text that reads as no caption
    int sectionPage = 0;
    for (size_t k = 0; k < ops.size(); ++k) {
        const RecordedOp& o = ops[k];
        if (o.furniture)
            continue;
        const bool text = o.kind == RecordedOp::Text && !o.text.trimmed().isEmpty();
        if (k >= textEnd) {
            if (text || o.kind == RecordedOp::Picture) {
                sectionPage = o.page;
                break;
            }
            continue;
        }
        if (!text)
            continue;
        const auto line = std::find_if(lines.begin(), lines.end(), [&o](const auto& l) {
            return l.first == o.page && std::abs(l.second - o.y) < 1;
        });
        const std::pair<int, double> at = line == lines.end() ? std::pair(o.page, o.y) : *line;
        if (line == lines.end())
            lines.push_back(at);
        if (!o.text.trimmed().endsWith(QLatin1Char(':')))
            notCaptions.insert(at);
    }
    std::sort(lines.begin(), lines.end());
    const auto onPage = [&lines](int page) {
        return std::count_if(lines.begin(), lines.end(),
                             [page](const auto& l) { return l.first == page; });
    };
    if (lines.size() >= 3 && sectionPage > lines.back().first && lines.back().first >= 2 &&
        onPage(lines.back().first) == 1 && onPage(lines.back().first - 1) >= 2) {
        auto before = lines.end() - 2;
        // A caption alone on the line above (its value starting below it) goes along.
        if (onPage(before->first) >= 3 && !notCaptions.count(*(before - 1)))
            --before;
        print::BreakPageAt(PageNumber + before->first - 1, before->second);
        PrintItemLines();
        print::ForgetPageBreakAt();
        return;
    }
    PrintItemLines();
}

// Before an item's identification (after its number, with `withNumber` the number too): the
// photos stand on the page of the item's heading, with the text that follows them.
void KeepPhotosWithHeading(bool withNumber) {
    if (CurrentJewelry.numPicture == 0 && CurrentJewelry.numPicture2 == 0)
        return;
    const bool noPageHoldsThem = KeepPicturesWithText(
        [withNumber] {
            if (withNumber)
                PrintCertificateNumber();
            PrintItemLines();
        },
        true);
    if (noPageHoldsThem)
        KeepNextPhotosOnPage();
}

} // namespace

void AdvanceProgress(float share) {
    const float passes = float(std::max<int16_t>(runningHost->CopyPassCount, 1));
    SetProgress(runningHost->Progress + share / passes);
}

bool PrintsLandscape() {
    if (platform::programPaperChosen())
        return platform::programPrinter().pageLayout().orientation() == QPageLayout::Landscape;
    return Margins.Print_Orientation + 1 == 2;
}

void ApplyPrintOrientation() {
    print::Surface& printer = Printer();
    const bool landscape = PrintsLandscape();
    if (printer.Landscape() != landscape)
        printer.SetLandscape(landscape);
}

void PresetPrinterSetup() {
    if (platform::programPaperChosen())
        return;
    QPrinter& printer = platform::programPrinter();
    platform::RefreshPrinters(printer);
    if (!platform::PrintersListed() || printer.printerName().isEmpty())
        printer.setPageSize(print::DefaultPaperForLocale(platform::localeSettings().dateLocale()));
    printer.setPageOrientation(PrintsLandscape() ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void PrepareComposition() {
    OutputDevice = &PreviewCanvas();
    ListHeaderDate = FormatDate(ShortDateText(platform::clock().today()));
    StoreLogo = PrintImage();
    if (PictureElement.Printme != 0)
        StoreLogo = OpenPrintPicture(ArtworkLogoPath());
}

void LoadItemPrintOptions(int16_t keepNumber) {
    EnsureWorkingEntry(ItemCount());
    const Jewelry_Rec& s = SelectedItems[size_t(std::max<int32_t>(ItemCount(), 0))];
    Jewelry_Rec& item = CurrentJewelry;
    for (size_t k = 0; k < size_t(kPrintedComponentCount); ++k)
        item.numPrinted_Component[k] = s.numPrinted_Component[k];
    item.numCopies = s.numCopies;
    item.numGrand_Total_Only = s.numGrand_Total_Only;
    item.numPage_Numbers = s.numPage_Numbers;
    item.txtToday_Gold = s.txtToday_Gold;
    item.txtToday_Platinum = s.txtToday_Platinum;
    item.txtToday_Silver = s.txtToday_Silver;
    if (keepNumber == 0)
        // The caption carries its list's trailing blank: one blank before the number.
        item.txtCertNo = RightTrimmed(PrintLabel(PrintLabelRole::MultiItemSummary)) +
                         QLatin1Char(' ') + item.txtCertNo;
    item.txtAppraisal_Type = s.txtAppraisal_Type;
    item.txtU_Date = s.txtU_Date;
    // The estate data typed for the whole certificate.
    item.txtExecutor = s.txtExecutor;
    item.txtDeceased = s.txtDeceased;
    item.txtDOD = s.txtDOD;
}

void ComposeTextSection(int16_t index) {
    if (index < 0 || index > 2 || CurrentJewelry.numPrinted_Component[size_t(index)] != kTrue)
        return;
    CompositionMode = index;
    if (StepDone(2))
        return;
    PrintLogo();
    if (StepDone(2))
        return;
    PrintPageHeader();
    if (StepDone(2))
        return;
    switch (index) {
    case 0:
        SectionText = CoverLetterText;
        break;
    case 1: {
        PrintTitle();
        PrintPageNumber();
        // An item without a valid appraisal type gets an empty body.
        const int type = CurrentJewelry.numAppraisal_Type;
        SectionText = type >= 0 && type < kLimitingConditionsTextCount
                          ? LimitingConditionsTexts[size_t(type)]
                          : QString();
        break;
    }
    default:
        PrintPageNumber();
        SectionText = AppendixText;
        break;
    }
    if (StepDone(2))
        return;
    const int closing = ClosingParagraphs(SectionText);
    MergePlaceholders();
    PrintSectionBody(SectionText, closing);
    if (StepDone(2))
        return;
    EndPage();
}

void ComposeSingleCertificate() {
    if (CurrentJewelry.numPrinted_Component[3] != kTrue)
        return;
    CompositionMode = ModeSingleCertificate;
    if (StepDone(5))
        return;
    PrintLogo();
    if (StepDone(5))
        return;
    PrintPageHeader();
    if (StepDone(5))
        return;
    PrintTitle();
    PrintCertificateNumber();
    if (StepDone(5))
        return;
    if (PrintClientLines(5))
        return;
    if (LabelElement.Printme != kTrue) {
        EndHeaderOnlyPage(45);
        return;
    }
    KeepPhotosWithHeading(false);
    PrintItemLinesBeforeComponents();
    if (StepDone(5))
        return;
    if (PrintComponents(1))
        return;
    // The signature follows the last lines of what it signs.
    KeepSignatureWithBody([] {
        PrintItemMoney();
        PrintInstrumentList();
        PrintSalePrice();
        PrintMetalPrices();
    });
    {
        const print::ItemNamedOnBreak named;
        KeepItemMoneyTogether();
        PrintCostsAndTaxes();
        if (StepDone(3))
            return;
        PrintGrandTotal();
    }
    if (StepDone(2))
        return;
    PrintInstrumentList();
    PrintSalePrice();
    PrintMetalPrices();
    if (StepDone(5))
        return;
    PrintSignatureBlock();
    if (StepDone(5))
        return;
    EndPage();
}

// Takes the selected items with a stored value that their reading refuses (a number no screen
// writes, a text where a number belongs) out of the selection and names each with its values
// ("Prn11"), so that the others print; an item is read as printing reads it. Gives false when
// no item is left.
bool DropItemsWithRefusedValues() {
    const int32_t n = ItemCount();
    EnsureWorkingEntry(n);
    std::vector<Jewelry_Rec> printable;
    QStringList named;
    {
        const ItemListsKept kept;
        for (int32_t i = 0; i < n; ++i) {
            CurrentJewelry = SelectedItems[size_t(i)];
            const data::RefusedValueScope refused;
            LoadJewelryItem();
            if (refused.refused().empty())
                printable.push_back(SelectedItems[size_t(i)]);
            else
                named << SelectedItems[size_t(i)].txtCertNo + QStringLiteral(": ") +
                             refused.captions().join(QStringLiteral(", "));
        }
    }
    if (named.isEmpty())
        return n >= 1;
    printable.push_back(SelectedItems[size_t(n)]); // the combined certificate's header
    SelectedItems = std::move(printable);
    SelectedItemCount = int32_t(SelectedItems.size() - 1);
    ShowWarningMessage(msg::Prn11, named.join(QLatin1Char('\r')));
    return SelectedItemCount >= 1;
}

void ComposeCombinedCertificate() {
    if (!DropItemsWithRefusedValues())
        return;
    const int32_t n = ItemCount();
    if (n < 1)
        return;
    const float fn = float(n);
    CurrentJewelry.numGrand_Total_Value = SelectedItemsTotal(n);
    SelectedItems[size_t(n)] = CurrentJewelry;
    CurrentJewelry = SelectedItems[0];
    LoadItemPrintOptions(0);

    CompositionMode = ModeCombinedCertificate;
    if (StepDone(3 / fn))
        return;
    PrintLogo();
    if (StepDone(3 / fn))
        return;
    PrintPageHeader();
    if (StepDone(3 / fn))
        return;
    PrintTitle();
    if (StepDone(3 / fn))
        return;
    if (PrintClientLines(3 / fn))
        return;
    if (LabelElement.Printme != kTrue) {
        EndHeaderOnlyPage(45 / fn);
        return;
    }
    for (int32_t j = 0; j < n; ++j) {
        CurrentJewelry = SelectedItems[size_t(j)];
        LoadJewelryItem();
        LoadItemPrintOptions(0);
        ComposeItemBody();
        if (Cancelled())
            return;
        PrintItemSeparator();
        if (Stop())
            return;
    }
    if (StepDone(5 / fn))
        return;
    EndPage();
}

void ComposeItemBody() {
    const float fn = float(std::max<int32_t>(ItemCount(), 1));
    KeepNumberWithItem();
    KeepPhotosWithHeading(true);
    PrintCertificateNumber();
    PrintItemLinesBeforeComponents();
    if (StepDone(5 / fn))
        return;
    if (PrintComponents(fn))
        return;
    {
        const print::ItemNamedOnBreak named;
        KeepItemMoneyTogether();
        PrintCostsAndTaxes();
        if (StepDone(3 / fn))
            return;
        PrintGrandTotal();
    }
    if (StepDone(2 / fn))
        return;
    PrintInstrumentList();
    PrintSalePrice();
    StepDone(5 / fn);
}

void ComposeSummaryCertificate() {
    const int32_t n = ItemCount();
    if (n < 1)
        return;
    const float fn = float(n);
    EnsureWorkingEntry(n);
    CompositionMode = ModeSummaryCertificate;
    if (StepDone(1 / fn))
        return;
    PrintLogo();
    if (StepDone(1 / fn))
        return;
    PrintPageHeader();
    if (StepDone(1 / fn))
        return;
    PrintTitle();
    if (StepDone(1 / fn))
        return;
    if (PrintClientLines(1 / fn))
        return;
    if (LabelElement.Printme != kTrue) {
        EndHeaderOnlyPage(45 / fn);
        return;
    }
    for (int32_t i = 0; i < n; ++i) {
        CurrentJewelry = SelectedItems[size_t(i)];
        LoadItemPrintOptions(-1);
        // The line's total is the one the item's certificate prints.
        if (size_t(i) < selectedItemTotals.size())
            CurrentJewelry.numGrand_Total_Value = selectedItemTotals[size_t(i)];
        ComposeSummaryLine();
        if (Stop())
            return;
    }
    CurrentJewelry = SelectedItems[size_t(n)];
    KeepSignatureWithBody([n] {
        PrintSummaryTotals(ClampToInt16(n));
        PrintMetalPrices();
    });
    PrintSummaryTotals(ClampToInt16(n));
    PrintMetalPrices();
    PrintSignatureBlock();
    if (StepDone(1 / fn))
        return;
    EndPage();
}

void ComposeSummaryLine() {
    PrintSummaryItem();
    AdvanceProgress(4 / float(std::max<int32_t>(ItemCount(), 1)));
}

namespace {
// Measures the list's rows in one pass: ListWidestAmount, the amount text of the largest value
// of the rows (the value column is as wide as it), and ListWidestTexts, the widest text that the
// printed rows put in each text column (name, telephone, jewelry, certificate number) in the
// Text font. The current client and item hold the captions while the list is measured, and
// hold them again after.
void MeasureListRows() {
    if (!ReportList.isOpen() || (ReportList.bof() && ReportList.eof()))
        return;
    const Client_Rec captionsOfClient = CurrentClient;
    const Jewelry_Rec captionsOfItem = CurrentJewelry;
    const int column = ReportList.fieldIndex("numGrand_Total_Value");
    double largest = 0;
    bool negative = false;
    std::array<int, 4> widest{};
    ApplyElementFont(TextElement);
    for (ReportList.moveFirst(); !ReportList.eof(); ReportList.moveNext()) {
        const double value = ReportList.getDouble(column);
        largest = std::max(largest, std::fabs(value));
        negative = negative || value < 0;
        ReadReportRecord();
        if (!CurrentJewelry.txtExecutor.isEmpty())
            continue;
        const QString texts[4] = {CurrentClient.txtFull_Name, CurrentClient.txtTelephone,
                                  CurrentJewelry.txtJewelry, CurrentJewelry.txtCertNo};
        for (size_t i = 0; i < widest.size(); ++i)
            widest[i] =
                std::max(widest[i], int(std::ceil(OutputDevice->TextWidth(LeftTrimmed(texts[i])))));
    }
    CurrentClient = captionsOfClient;
    CurrentJewelry = captionsOfItem;
    // A minus sign is as wide as a digit or less: the largest magnitude with one covers all.
    ListWidestAmount = FormatMoney(negative ? -largest : largest);
    ListWidestTexts = widest;
}
} // namespace

void ComposeListReport() {
    SetupListReport();
    PrintListHeader();
    MeasureListRows();
    SetListColumns();
    if (Stop())
        return;
    const int32_t n = ItemCount();
    const bool rows = ReportList.isOpen() && !(ReportList.bof() && ReportList.eof());
    if (rows)
        ReportList.moveFirst();
    int32_t count = 0;
    for (int32_t i = 1; i <= n; ++i) {
        // The count names more rows than the list holds: the list ends the report.
        if (!rows || ReportList.eof())
            break;
        ReadReportRecord();
        if (CurrentJewelry.txtExecutor.isEmpty()) {
            PrintListRow();
            ++count;
        }
        SetProgress(100.0f / float(n + 1) * float(i));
        if (Stop())
            return;
        ReportList.moveNext();
    }
    PrintListTotal(ClampToInt16(count));
    EndPage();
}

void ComposeDocument(print::CompositionHost& host) {
    HostScope scope(host);
    const LayoutElementsKept elements;
    // What the pages decode is let go when the document ends.
    const DocumentPictures pictures;
    host.CancelRequested = 0;
    const int32_t n = ItemCount();
    // A multi-item certificate: every section of every pass merges the same total.
    if (CompositionMode != ModeListReport && n >= 2)
        CurrentJewelry.numGrand_Total_Value = SelectedItemsTotal(n);

    print::PageRoom room;
    {
        const platform::Hourglass hourglass;
        ApplyPrintOrientation();
        // The canvas first: the page geometry is computed from the paper of OutputDevice.
        SizePreviewCanvas();
        room = print::RoomOnPaper(OutputDevice->Width(), OutputDevice->Height(), Margins,
                                  *OutputDevice);
        if (print::RoomEnough(room))
            SetupPageGeometry();
    }
    // A stored setup whose margins leave no room for text composes nothing: the composition
    // ends as a cancelled one.
    if (!print::RoomEnough(room)) {
        ShowWarningMessage(msg::Mrg1, print::RoomText(room, Margins.Print_Units));
        host.CancelRequested = -1;
        LastFormOk = kFalse;
        return;
    }

    PageNumber = 1;
    ComposeTextSection(0);
    if (!Cancelled()) {
        PageNumber = 1;
        ComposeTextSection(1);
    }
    if (!Cancelled()) {
        if (CompositionMode == ModeListReport) {
            ComposeListReport();
        } else if (n < 2) {
            ComposeSingleCertificate();
        } else {
            ComposeCombinedCertificate();
            if (!Cancelled())
                ComposeSummaryCertificate();
        }
    }
    if (!Cancelled())
        ComposeTextSection(2);

    if (Cancelled()) {
        LastFormOk = kFalse;
    } else {
        host.Progress = 100;
        host.ProgressChanged();
        LastFormOk = kTrue;
    }
}
