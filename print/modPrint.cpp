#include "print/modPrint.h"

#include "common/modService.h"
#include "print/Furniture.h"
#include "print/PrintLabelRoles.h"
#include "print/PrinterSurface.h"
#include "print/TextFlow.h"
#include "platform/Dialogs.h"

#include <QPrinter>

print::Surface* OutputDevice = nullptr;
int16_t CompositionMode = ModeCoverLetter;
int16_t PageNumber = 1;

int PrintUnit = 1440;
int TopY = 0;
int BottomLimit = 0;
int LeftX = 0;
int RightX = 0;
int ValueColumnX = 0;
int FrameInset = 0;
int DisclaimerGap = 0;
int PictureGap = 0;
double LineHeight = 0;
double ElementTextWidth = 0;

namespace {
print::Surface* installedPrinter = nullptr;
int furnitureDepth = 0;
// Nothing has been printed since the furniture of the last page break.
bool freshAfterBreak = false;

int toTwips(double value) { return int(RoundHalfEven(value)); }
} // namespace

print::Surface& Printer() {
    if (installedPrinter)
        return *installedPrinter;
    // Never destroyed, like the printer it draws on.
    static auto* printer = new print::PrinterSurface(platform::programPrinter());
    return *printer;
}

namespace print {

PrinterOverride::PrinterOverride(Surface* printer) : previous_(installedPrinter) {
    installedPrinter = printer;
}
PrinterOverride::~PrinterOverride() { installedPrinter = previous_; }

bool InFurniture() { return furnitureDepth > 0; }
FurnitureScope::FurnitureScope() { ++furnitureDepth; }
FurnitureScope::~FurnitureScope() { --furnitureDepth; }
bool BreakAllowed() { return furnitureDepth == 0 && !freshAfterBreak; }
void MarkContentPrinted() {
    if (furnitureDepth == 0)
        freshAfterBreak = false;
}

} // namespace print

QString PrintLabel(int k) { return k >= 0 && k < PrintLabels.size() ? PrintLabels.at(k) : QString(); }

QString LeftTrimmed(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    return text.mid(i);
}

void SetupPageGeometry() {
    print::Surface& device = *OutputDevice;
    furnitureDepth = 0;
    freshAfterBreak = false;
    ForgetPictures();

    PrintUnit = Margins.Print_Units == 0 ? 1440 : 567;
    TopY = toTwips(PrintUnit * double(Margins.Top_Margin));
    BottomLimit = toTwips(device.Height() - 2.0 * PrintUnit * double(Margins.Bottom_Margin));
    if (DisclaimerElement.Printme != 0) {
        ApplyElementFont(DisclaimerElement);
        DisclaimerGap = toTwips(0.1 * LineHeight);
        BottomLimit = toTwips(BottomLimit - LineHeight - 2.0 * DisclaimerGap);
    }
    LeftX = toTwips(PrintUnit * double(Margins.Left_Margin));
    RightX = toTwips(device.Width() - LeftX - PrintUnit * double(Margins.Right_Margin));
    ValueColumnX = toTwips(PrintUnit * double(Margins.SubTitle_Indent) + LeftX);

    TextElement.Value = QStringLiteral("x");
    ApplyElementFont(TextElement);
    PictureGap = int(IntegerDivide(RoundHalfEven(ElementTextWidth), 2));
    if (Margins.Frame_All_Around > 0) {
        const int r = toTwips(ElementTextWidth);
        LeftX += r;
        RightX -= r;
        ValueColumnX += r;
        TopY += r;
        BottomLimit -= r;
        FrameInset = r;
    } else {
        FrameInset = 0;
    }
    LineHeight = 0;
}

void ApplyElementFont(const Layout_Rec& element) {
    UseElementFont(element);
    ElementTextWidth = OutputDevice->TextWidth(element.Value.left(3000));
}

void UseElementFont(const Layout_Rec& element) {
    print::Surface& device = *OutputDevice;
    device.FontName = element.FontName;
    device.FontSize = element.FontSize;
    device.FontBold = element.FontBold != 0;
    device.FontItalic = element.FontItalic != 0;
    device.FontUnderline = element.Underline != 0;
    device.ForeColor = element.FontColor;
    LineHeight = device.TextHeight(element.Value);
}

int AlignedX(const Layout_Rec& element) {
    switch (element.Align) {
    case 0:
        return LeftX;
    case 1:
        return toTwips(RightX - ElementTextWidth);
    case 2:
        return toTwips(((RightX - LeftX) - ElementTextWidth) / 2.0 + LeftX);
    default:
        return toTwips(OutputDevice->CurrentX);
    }
}

void PrintElement(const Layout_Rec& element) {
    ApplyElementFont(element);
    OutputDevice->CurrentX = AlignedX(element);
    if (OutputDevice->CurrentY + LineHeight > BottomLimit && print::BreakAllowed()) {
        PageBreak();
        ApplyElementFont(element);
    }
    OutputDevice->Print(element.Value);
    print::MarkContentPrinted();
}

void NewLine() {
    OutputDevice->CurrentY += LineHeight;
    OutputDevice->CurrentX = 0;
}

void AdvanceLines(int n) { OutputDevice->CurrentY += n * LineHeight; }

void EndPage() {
    OutputDevice->NewPage();
    ++PageNumber;
}

void PageBreak() {
    const double x = OutputDevice->CurrentX;
    EndPage();
    // The furniture of the new page never breaks it, whatever its pieces do elsewhere.
    print::FurnitureScope furniture;
    switch (CompositionMode) {
    case ModeListReport:
        PrintListHeader();
        break;
    case ModeSingleCertificate:
        PrintLogo();
        PrintPageHeader();
        PrintCertificateNumber();
        PrintPageNumber();
        break;
    default:
        PrintLogo();
        PrintPageHeader();
        PrintPageNumber();
        break;
    }
    OutputDevice->CurrentX = x;
    freshAfterBreak = true;
}

int SetPrinterCopies(int copies) {
    print::Surface& printer = Printer();
    if (printer.Copies() != copies)
        printer.SetCopies(copies);
    return printer.Copies();
}

void PrintLabelLine(bool printWhenBlank) {
    if (!printWhenBlank && LeftTrimmed(TextElement.Value).isEmpty())
        return;
    LabelElement.Align = 0;
    PrintElement(LabelElement);
    if (OutputDevice->CurrentX < ValueColumnX)
        OutputDevice->CurrentX = ValueColumnX;
    PrintElement(TextElement);
    NewLine();
}

void PrintSubTitleLine(const QString& label, const QString& value) {
    LabelElement.Value = label;
    TextElement.Value = value;
    if (LeftTrimmed(value).isEmpty())
        return;
    if (OutputDevice->CurrentX < ValueColumnX) {
        OutputDevice->CurrentX = ValueColumnX;
    } else if (Margins.SubTitle_New_Line != 0) {
        NewLine();
        OutputDevice->CurrentX = ValueColumnX;
    }
    LabelElement.Align = 3;
    PrintElement(LabelElement);
    PrintElement(TextElement);
    NewLine();
}

void PrintAmount(float amount, bool showLabel, float reference) {
    print::Surface& device = *OutputDevice;
    LabelElement.Value = PrintLabel(PrintLabelRole::ReplacementValue);
    LabelElement.Align = 3;
    device.CurrentX = (RightX - ValueColumnX) / 2.0 + ValueColumnX;
    if (showLabel) {
        PrintElement(LabelElement);
    } else {
        ApplyElementFont(LabelElement);
        device.CurrentX += ElementTextWidth;
    }
    TextElement.Value = FormatMoney(amount);
    ApplyElementFont(TextElement);
    device.CurrentX += device.TextWidth(FormatMoney(reference)) - ElementTextWidth;
    PrintElement(TextElement);
}

bool PrintComponentValue(float amount) {
    if (CurrentJewelry.numGrand_Total_Only != 0 || !(amount > 0))
        return false;
    PrintAmount(amount, true, CurrentJewelry.numGrand_Total_Value);
    NewLine();
    return true;
}
