#include "print/modPrint.h"

#include "core/modService.h"
#include "print/Furniture.h"
#include "print/PrintLabelRoles.h"
#include "print/PrinterSurface.h"
#include "print/RecordingSurface.h"
#include "print/TextFlow.h"
#include "platform/widgets/Dialogs.h"

#include <QLocale>
#include <QPrinter>
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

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
int heldBreakDepth = 0;
// Nothing has been printed since the furniture of the last page break.
bool freshAfterBreak = false;
// The texts printed on the current line: its Y and where the rightmost of them ends.
double lineTextY = -1;
double lineTextEnd = 0;
int signatureDepth = 0;
double roomKeptAtFoot = 0;
int itemNamedDepth = 0;
// A page break asked for ahead (BreakPageAt): page 0 = none.
struct PendingBreak {
    int page = 0;
    double y = 0;
};
PendingBreak pendingBreak;
bool breakBeforeBlock = false;

void forgetLineText() {
    lineTextY = -1;
    lineTextEnd = 0;
}

void noteLineText(double y, double end) {
    if (y != lineTextY) {
        lineTextY = y;
        lineTextEnd = end;
    } else {
        lineTextEnd = std::max(lineTextEnd, end);
    }
}

int toTwips(double value) { return int(RoundHalfEven(value)); }

// Twips of rounding between a line's place as rehearsed and as printed.
constexpr double kLineSlack = 0.5;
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
bool BreakAllowed() { return furnitureDepth == 0 && heldBreakDepth == 0 && !freshAfterBreak; }
HeldPageBreak::HeldPageBreak() { ++heldBreakDepth; }
HeldPageBreak::~HeldPageBreak() { --heldBreakDepth; }
void MarkContentPrinted() {
    if (furnitureDepth == 0)
        freshAfterBreak = false;
}

double TextEndOnLine() { return OutputDevice->CurrentY == lineTextY ? lineTextEnd : -1; }

bool InSignature() { return signatureDepth > 0; }
SignatureScope::SignatureScope() { ++signatureDepth; }
SignatureScope::~SignatureScope() { --signatureDepth; }

void BreakPageAt(int page, double y) { pendingBreak = {page, y}; }
void ForgetPageBreakAt() { pendingBreak = {}; }
void BreakPageBeforeBlock() { breakBeforeBlock = true; }
bool TakeBreakBeforeBlock() { return std::exchange(breakBeforeBlock, false); }

ItemNamedOnBreak::ItemNamedOnBreak() { ++itemNamedDepth; }
ItemNamedOnBreak::~ItemNamedOnBreak() { --itemNamedDepth; }

void PrintLine(const Layout_Rec& element) {
    print::Surface& device = *OutputDevice;
    // A break asked for ahead, at the first line with ink that reaches its place. Where no
    // break may happen there (the line begins its page already), it is no longer wanted: a
    // later line would be torn from this one.
    if (pendingBreak.page != 0 && pendingBreak.page == PageNumber &&
        device.CurrentY + kLineSlack >= pendingBreak.y && !LeftTrimmed(element.Value).isEmpty()) {
        const bool allowed = BreakAllowed();
        pendingBreak = {};
        if (allowed) {
            PageBreak();
            ApplyElementFont(element);
        }
    }
    if (device.CurrentY + LineHeight > BottomLimit - roomKeptAtFoot) {
        // A line of blanks (an empty paragraph, placeholders merged to nothing) never starts a
        // page: a page of furniture alone would be all it printed.
        if (LeftTrimmed(element.Value).isEmpty()) {
            device.CurrentX += device.TextWidth(element.Value);
            return;
        }
        if (BreakAllowed()) {
            PageBreak();
            ApplyElementFont(element);
            // A break asked for at this line's place on the new page: the line begins the page
            // now, and a break later on the page would tear the next line from it.
            if (pendingBreak.page == PageNumber && device.CurrentY + kLineSlack >= pendingBreak.y)
                pendingBreak = {};
        }
    }
    const double x = device.CurrentX;
    device.Print(element.Value);
    if (!LeftTrimmed(element.Value).isEmpty())
        noteLineText(device.CurrentY, std::max(x, device.CurrentX));
    MarkContentPrinted();
}

namespace {
// A surface of a given paper that keeps what is drawn on it to itself and measures as another
// surface does.
class ScratchSurface : public RecordingSurface {
public:
    ScratchSurface(double width, double height, Surface* measuring)
        : RecordingSurface(width, height), measuring_(measuring) {}
    double TextWidth(const QString& text) override { return measuring().TextWidth(text); }
    double TextHeight(const QString& text) override { return measuring().TextHeight(text); }
    double CharAdvance(QChar c) override { return measuring().CharAdvance(c); }
    // The engine's page number of each page begun (a page on which nothing was drawn, such as
    // the rest of the page a rehearsal starts on when its lines begin with a page break, is
    // no page of the recording).
    std::vector<int> pageNumbers;

protected:
    void beginPage(int index) override {
        RecordingSurface::beginPage(index);
        pageNumbers.push_back(PageNumber);
    }

private:
    Surface& measuring() {
        measuring_->SetFont(Font());
        return *measuring_;
    }
    Surface* measuring_;
};
} // namespace

PageRoom RoomOnPaper(double paperWidth, double paperHeight, const Margin_Rec& margins,
                     Surface& measuring) {
    // The geometry and the furniture of a page that follows a page break, composed on a scratch
    // surface of that paper; the engine's state is the caller's to set up again.
    ScratchSurface scratch(paperWidth, paperHeight, &measuring);
    Surface* const device = OutputDevice;
    const Margin_Rec keptMargins = Margins;
    const int16_t mode = CompositionMode;
    const int16_t numbers = CurrentJewelry.numPage_Numbers;
    // The page after the first page break, whatever page the last document ended on: a page
    // number of more digits could take another line, and the room of one setup would change
    // with what was printed before.
    const int16_t page = PageNumber;
    // The geometry and the furniture write into these working registers; the setup program
    // shows their stored values (the Layout screen's sample text).
    const Layout_Rec keptText = TextElement;
    const Layout_Rec keptLabel = LabelElement;
    const Layout_Rec keptCertNo = CertNoElement;
    OutputDevice = &scratch;
    Margins = margins;
    CompositionMode = ModeSingleCertificate;
    CurrentJewelry.numPage_Numbers = kTrue;
    PageNumber = 2;
    PageRoom room;
    {
        FurnitureScope furniture;
        SetupPageGeometry();
        PrintLogo();
        PrintPageHeader();
        PrintCertificateNumber();
        PrintPageNumber();
        room.width = RightX - ValueColumnX;
        room.height = BottomLimit - scratch.CurrentY;
    }
    scratch.KillDoc();
    OutputDevice = device;
    Margins = keptMargins;
    CompositionMode = mode;
    CurrentJewelry.numPage_Numbers = numbers;
    PageNumber = page;
    TextElement = keptText;
    LabelElement = keptLabel;
    CertNoElement = keptCertNo;
    return room;
}

std::vector<RecordedOp> Rehearse(const std::function<void(const RecordingSurface&)>& what) {
    Surface* const device = OutputDevice;
    ScratchSurface scratch(device->Width(), device->Height(), device);
    scratch.CurrentX = device->CurrentX;
    scratch.CurrentY = device->CurrentY;
    scratch.SetFont(device->Font());
    scratch.ForeColor = device->ForeColor;
    scratch.DrawWidth = device->DrawWidth;
    // Everything the printers and the page break change.
    const int16_t page = PageNumber;
    const int16_t mode = CompositionMode;
    const double lineHeight = LineHeight;
    const double textWidth = ElementTextWidth;
    const int pictureLeft = LastPictureLeft, pictureTop = LastPictureTop;
    const int pictureHeight = LastPictureHeight, picturePage = LastPicturePage;
    const long rowLeft = RightPictureLeft;
    const bool fresh = freshAfterBreak;
    const double textY = lineTextY, textEnd = lineTextEnd;
    const PendingBreak pending = pendingBreak;
    const bool blockBreak = breakBeforeBlock;
    const std::array<Layout_Rec, 7> elements = {LabelElement,    TextElement,    CertNoElement,
                                                TitleElement,    CompanyElement, AddressElement,
                                                SignatureElement};
    const ItemAmounts amounts = ItemPrintedAmounts;
    const LogoAreaKept logo;
    const FontSpec font = device->Font();
    pendingBreak = {};
    breakBeforeBlock = false;
    OutputDevice = &scratch;
    try {
        what(scratch);
    } catch (...) {
        OutputDevice = device;
        device->SetFont(font);
        throw;
    }
    scratch.EndDoc();
    std::vector<RecordedOp> ops = scratch.Ops();
    // Page 1 is the page the rehearsal started on, whether or not anything was drawn on it.
    for (RecordedOp& o : ops)
        if (o.page >= 1 && size_t(o.page) <= scratch.pageNumbers.size())
            o.page = scratch.pageNumbers[size_t(o.page - 1)] - page + 1;
    OutputDevice = device;
    // The scratch surface measured in the device's fonts.
    device->SetFont(font);
    PageNumber = page;
    CompositionMode = mode;
    LineHeight = lineHeight;
    ElementTextWidth = textWidth;
    LastPictureLeft = pictureLeft;
    LastPictureTop = pictureTop;
    LastPictureHeight = pictureHeight;
    LastPicturePage = picturePage;
    RightPictureLeft = rowLeft;
    freshAfterBreak = fresh;
    lineTextY = textY;
    lineTextEnd = textEnd;
    pendingBreak = pending;
    breakBeforeBlock = blockBreak;
    LabelElement = elements[0];
    TextElement = elements[1];
    CertNoElement = elements[2];
    TitleElement = elements[3];
    CompanyElement = elements[4];
    AddressElement = elements[5];
    SignatureElement = elements[6];
    ItemPrintedAmounts = amounts;
    return ops;
}

QString RoomText(const PageRoom& room, int16_t units) {
    const bool inches = units == 0;
    const double unit = inches ? 1440 : 567;
    const auto amount = [&](double twips) {
        return QLocale::c()
                   .toString(std::max(0.0, twips) / unit, 'f', 2)
                   .replace(QLatin1Char('.'), DecimalSeparator) +
               (inches ? QStringLiteral(" in") : QStringLiteral(" cm"));
    };
    return amount(room.width) + QStringLiteral(" wide, ") + amount(room.height) +
           QStringLiteral(" high");
}

} // namespace print

QString PrintLabel(int k) {
    return k >= 0 && k < PrintLabels.size() ? PrintLabels.at(k) : QString();
}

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
    pendingBreak = {};
    breakBeforeBlock = false;
    forgetLineText();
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
        // The styles with a box further out than the inset keep that much more room on every
        // side: the outermost box lies on the margins, never beyond them towards the paper's
        // edge (and the disclaimer below it).
        const int beyond = FrameBeyondInset();
        LeftX += beyond;
        RightX -= beyond;
        ValueColumnX += beyond;
        TopY += beyond;
        BottomLimit -= beyond;
    } else {
        FrameInset = 0;
    }
    // A disclaimer wider than the text area takes as many lines as it needs at the foot.
    if (DisclaimerElement.Printme != 0) {
        const int lines = int(DisclaimerLines().size());
        if (lines > 1) {
            ApplyElementFont(DisclaimerElement);
            BottomLimit = toTwips(BottomLimit - (lines - 1) * LineHeight);
        }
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
    print::Surface& device = *OutputDevice;
    const int x = AlignedX(element);
    device.CurrentX = x;
    // A text that would run into the picture standing beside its line (a gem diagram, a photo)
    // wraps before it; where not even its first word has room there, it goes below the picture.
    // A row of pictures from the right that reaches the text's start leaves it no room at all.
    if (IsBesidePicture() && LastPictureLeft == RightPictureLeft && x >= LastPictureLeft &&
        !LeftTrimmed(element.Value).isEmpty())
        MoveBelowPicture();
    if (IsBesidePicture() && x < LastPictureLeft && x + ElementTextWidth > LastPictureLeft) {
        const QString text = LeftTrimmed(element.Value);
        const QString first = text.left(text.indexOf(QLatin1Char(' ')));
        if (!text.isEmpty() && LastPictureLeft - 2.0 * PictureGap - x < device.TextWidth(first))
            MoveBelowPicture();
    }
    // A text that would not stay between the edges of the text area is word-wrapped there; so
    // is one that would run into the picture standing beside its line.
    const double right =
        IsBesidePicture() && x < LastPictureLeft ? double(LastPictureLeft) : RightX + 0.5;
    if (!LeftTrimmed(element.Value).isEmpty() &&
        (x < LeftX || x + ElementTextWidth > right || element.Value.size() > 3000)) {
        WrapOverlongElement(element);
        return;
    }
    // A text at the right edge that would run into text already on its line goes to the next.
    if (element.Align == 1 && print::TextEndOnLine() + PictureGap > x)
        device.CurrentY += LineHeight;
    print::PrintLine(element);
}

namespace {
// Set while a caption's line is rehearsed (KeepCaptionWithValueLine): no further rehearsal.
int captionRehearsals = 0;
} // namespace

void KeepCaptionWithValueLine(const std::function<void()>& printLine, bool wholeTwoLineValue) {
    print::Surface& device = *OutputDevice;
    if (captionRehearsals > 0 || LeftTrimmed(LabelElement.Value).isEmpty() ||
        !print::BreakAllowed())
        return;
    // Far enough from the page's foot, with no picture beside the line, caption and value both
    // stand on this page: the caption's lines and two more of the taller font fit (a value's
    // first line that reads as a caption itself, "Numbering System:", goes with the line after
    // it); one more for a component's attribute, whose section heading keeps room for its
    // caption and one line. (A caption wider than the value area takes lines of its own.)
    const print::FontSpec font = device.Font();
    const double lineHeight = LineHeight;
    const double textWidth = ElementTextWidth;
    ApplyElementFont(LabelElement);
    double line = LineHeight;
    const int captionLines = 1 + int(ElementTextWidth / std::max(1, RightX - ValueColumnX));
    UseElementFont(TextElement);
    line = std::max(line, LineHeight);
    device.SetFont(font);
    LineHeight = lineHeight;
    ElementTextWidth = textWidth;
    if (!IsBesidePicture() &&
        device.CurrentY + ((wholeTwoLineValue ? 1 : 2) + captionLines) * line <=
            BottomLimit - roomKeptAtFoot)
        return;
    // (Lines beside a picture stay with it.)
    const bool besidePicture = IsBesidePicture();
    ++captionRehearsals;
    std::vector<print::RecordedOp> ops;
    try {
        ops = print::Rehearse([&printLine](const print::RecordingSurface&) { printLine(); });
    } catch (...) {
        --captionRehearsals;
        throw;
    }
    --captionRehearsals;
    // The caption is the first text with ink (with the pieces of a caption wrapped over lines,
    // each the next part of the caption's text), the value's first line the text after it: a
    // value that also stands inside the caption ("Ad" of "Additional") is the value all the
    // same.
    // Where asked, a value of two lines never leaves its last line alone on the next page (the
    // caption cannot stay there without the value's first line): the caption goes with both.
    QString captionLeft = LeftTrimmed(LabelElement.Value);
    const print::RecordedOp* caption = nullptr;
    const print::RecordedOp* first = nullptr;
    std::vector<std::pair<int, double>> valueLines;
    for (const print::RecordedOp& o : ops) {
        if (o.furniture || o.kind != print::RecordedOp::Text || LeftTrimmed(o.text).isEmpty())
            continue;
        const QString piece = o.text.trimmed();
        const bool pieceOfCaption = first == nullptr && captionLeft.startsWith(piece);
        captionLeft = pieceOfCaption ? LeftTrimmed(captionLeft.mid(piece.size())) : QString();
        if (caption == nullptr) {
            caption = &o;
            continue;
        }
        if (pieceOfCaption)
            continue;
        if (first == nullptr) {
            first = &o;
            if (caption->page == 1 && o.page > 1) {
                PageBreak();
                return;
            }
            if (!wholeTwoLineValue || besidePicture || caption->page != 1 || o.page != 1)
                return;
        }
        const bool known = std::any_of(valueLines.begin(), valueLines.end(), [&o](const auto& l) {
            return l.first == o.page && std::abs(l.second - o.y) <= kLineSlack;
        });
        if (!known)
            valueLines.emplace_back(o.page, o.y);
    }
    if (valueLines.size() == 2 && valueLines[0].first == 1 && valueLines[1].first == 2)
        PageBreak();
}

void KeepLinesTogether(double height) {
    if (OutputDevice->CurrentY + height > BottomLimit && print::BreakAllowed())
        PageBreak();
}

void NewLine() {
    OutputDevice->CurrentY += LineHeight;
    OutputDevice->CurrentX = 0;
}

void AdvanceLines(int n) { OutputDevice->CurrentY += n * LineHeight; }

void EndPage() {
    OutputDevice->NewPage();
    forgetLineText();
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
        // The certificate number is furniture here (it never breaks the page); in the body of
        // an item of a combined certificate it is a line like any other.
        PrintLogo();
        PrintPageHeader();
        PrintCertificateNumber();
        PrintPageNumber();
        break;
    default:
        PrintLogo();
        PrintPageHeader();
        PrintPageNumber();
        // The page an item of a combined certificate continues on names it.
        if (itemNamedDepth > 0 && CompositionMode == ModeCombinedCertificate)
            PrintCertificateNumber();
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
    KeepCaptionWithValueLine([printWhenBlank] { PrintLabelLine(printWhenBlank); });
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
    KeepCaptionWithValueLine([&label, &value] { PrintSubTitleLine(label, value); }, true);
    LabelElement.Value = label;
    TextElement.Value = value;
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

float AmountSizeThatFits(const QString& amount) {
    print::Surface& device = *OutputDevice;
    Layout_Rec element = TextElement;
    UseElementFont(element);
    const double room = RightX - LeftX;
    if (device.TextWidth(amount) <= room)
        return element.FontSize;
    float size = std::floor(element.FontSize * float(room / device.TextWidth(amount)) * 2) / 2;
    for (; size > 1; size -= 0.5f) {
        element.FontSize = size;
        UseElementFont(element);
        if (device.TextWidth(amount) <= room)
            break;
    }
    return std::max(size, 1.0f);
}

double CaptionAboveAmountHeight(const QString& caption, double amountLine) {
    const double startY = OutputDevice->CurrentY;
    double endY = startY;
    print::Rehearse([&](const print::RecordingSurface&) {
        const print::HeldPageBreak held;
        Layout_Rec label = LabelElement;
        label.Value = caption;
        label.Align = 3;
        OutputDevice->CurrentX = LeftX;
        PrintElement(label);
        endY = OutputDevice->CurrentY + LineHeight;
    });
    return endY - startY + amountLine;
}

void PrintAmount(double amount, bool showLabel, double reference) {
    print::Surface& device = *OutputDevice;
    LabelElement.Value = PrintLabel(PrintLabelRole::ReplacementValue);
    LabelElement.Align = 3;
    ApplyElementFont(LabelElement);
    const double labelWidth = ElementTextWidth;
    TextElement.Value = FormatMoney(amount);
    // An amount wider than the text area prints smaller, on a line of its own.
    const float textSize = TextElement.FontSize;
    UseElementFont(TextElement);
    const double textLine = LineHeight; // the line of the Text element's own size
    TextElement.FontSize = AmountSizeThatFits(TextElement.Value);
    ApplyElementFont(TextElement);
    const double referenceWidth = device.TextWidth(FormatMoney(reference));
    // The amount column in the middle of the value area; every amount ends where the reference
    // would end, and never past RightX: then the caption and the amount move left together.
    // (A printed caption starts at a whole twip, as PrintElement puts it.)
    const double middle = (RightX - ValueColumnX) / 2.0 + ValueColumnX;
    double column = 0, end = 0, amountX = 0, firstX = 0;
    const double amountWidth = ElementTextWidth;
    const auto place = [&] {
        column = showLabel ? double(toTwips(middle)) : middle;
        end = column + labelWidth + referenceWidth;
        if (end > RightX) {
            end = RightX;
            column = end - referenceWidth - labelWidth;
        }
        // A picture beside the line (a gem diagram) that the line would run into: caption and
        // amount move left together to end before it, where the line has the room.
        const double before = LastPictureLeft - 2.0 * PictureGap;
        if (IsBesidePicture() && LastPictureLeft > LeftX && end > before) {
            const double first =
                showLabel ? std::min(column, end - amountWidth) : end - amountWidth;
            if (first - (end - before) >= LeftX) {
                column -= end - before;
                end = before;
            }
        }
        amountX = end - amountWidth;
        firstX = showLabel ? std::min(column, amountX) : amountX;
    };
    place();
    // What would run into the text already on the line goes to the next line (beside the
    // picture still, when it is there); a caption and amount wider than the text area take a
    // line each. (A line without text has nothing to run into, however far left a caption and
    // amount wider than the paper would begin.)
    if (print::TextEndOnLine() >= 0 && print::TextEndOnLine() + PictureGap > firstX) {
        device.CurrentY += std::max<double>(LineHeight, textLine);
        place();
    }
    // Where no line beside the picture has the room, the value line goes below it whole.
    if (IsBesidePicture() && LastPictureLeft > LeftX &&
        end > LastPictureLeft - 2.0 * PictureGap + 0.5 && firstX < LastPictureLeft) {
        MoveBelowPicture();
        place();
    }
    if (showLabel && column < LeftX) {
        // A line each: the amount's line on the caption's page.
        if (print::BreakAllowed()) {
            UseElementFont(TextElement);
            KeepLinesTogether(CaptionAboveAmountHeight(LabelElement.Value, LineHeight));
        }
        device.CurrentX = LeftX;
        PrintElement(LabelElement);
        device.CurrentY += LineHeight;
        column = amountX - labelWidth;
    } else if (showLabel) {
        device.CurrentX = column;
        PrintElement(LabelElement);
    }
    // Placed here, the amount is printed as it stands: no wrap moves it.
    ApplyElementFont(TextElement);
    device.CurrentX = toTwips(std::max<double>(amountX, LeftX));
    print::PrintLine(TextElement);
    TextElement.FontSize = textSize;
}

RoomKeptAtFoot::RoomKeptAtFoot(double height) : height_(std::max(0.0, height)) {
    roomKeptAtFoot += height_;
}
RoomKeptAtFoot::~RoomKeptAtFoot() { roomKeptAtFoot -= height_; }

double RoomKeptAtFootNow() { return roomKeptAtFoot; }

RoomAtFootLeftToLastLine::RoomAtFootLeftToLastLine() : kept_(roomKeptAtFoot) { roomKeptAtFoot = 0; }
RoomAtFootLeftToLastLine::~RoomAtFootLeftToLastLine() { roomKeptAtFoot = kept_; }

double ValueLineHeight(double amount) {
    if (CurrentJewelry.numGrand_Total_Only != 0 || !(amount > 0))
        return 0;
    // The caption in the Label font, the amount in the Text font; where the two are wider than
    // the text area, a line each (PrintAmount).
    print::Surface& device = *OutputDevice;
    const print::FontSpec font = device.Font();
    const double lineHeight = LineHeight;
    UseElementFont(LabelElement);
    const double captionLine = LineHeight;
    const double captionWidth =
        device.TextWidth(PrintLabel(PrintLabelRole::ReplacementValue).left(3000));
    // (An amount wider than the text area prints smaller.)
    Layout_Rec text = TextElement;
    text.FontSize = AmountSizeThatFits(FormatMoney(amount));
    UseElementFont(text);
    const double amountLine = LineHeight;
    const double referenceWidth =
        device.TextWidth(FormatMoney(CurrentJewelry.numGrand_Total_Value));
    const double column = std::min<double>(toTwips((RightX - ValueColumnX) / 2.0 + ValueColumnX),
                                           RightX - referenceWidth - captionWidth);
    const double height =
        column < LeftX
            ? CaptionAboveAmountHeight(PrintLabel(PrintLabelRole::ReplacementValue), amountLine)
            : std::max(captionLine, amountLine);
    device.SetFont(font);
    LineHeight = lineHeight;
    return height;
}

ValueKeptWithComponent::ValueKeptWithComponent(double amount, std::function<void()> lastLines)
    : amount_(amount), lastLines_(std::move(lastLines)) {
    valueLine_ = ValueLineHeight(amount);
    if (valueLine_ <= 0)
        return;
    // Last lines that print nothing leave the value to follow the component's other lines.
    const std::vector<print::RecordedOp> ops =
        print::Rehearse([this](const print::RecordingSurface&) { lastLines_(); });
    const bool lastLinesPrint = std::any_of(ops.begin(), ops.end(), [](const print::RecordedOp& o) {
        return !o.furniture && o.kind == print::RecordedOp::Text && !o.text.trimmed().isEmpty();
    });
    if (!lastLinesPrint)
        room_.emplace(valueLine_);
}

ValueKeptWithComponent::~ValueKeptWithComponent() = default;

namespace {
// One line of a component's last lines and value line as rehearsed.
struct BlockLine {
    int page = 1;
    double y = 0;
    bool caption = true; // every text on it a caption's (Label font, no amount)
    bool value = false;  // the value line's
};

// The keep rules that a rehearsal of a component's last lines and value line breaks: a page
// after the first holding a single line of them (a line left alone, or the value line apart
// from its component), a page ending with a caption whose value is on the next, a value line
// that begins a page. Gives their weight (a value line whole at a page's top reads as what it
// is, a line or a caption alone does not: where the lines cannot all stand together, that
// is the lesser fault) and the first place to mend: the page to break earlier
// on and the lines on it before that page's end (`target`, 0 when none).
struct BlockFaults {
    int count = 0;
    int targetPage = 0;
    std::vector<double> targetLines; // the lines of the target page, top to bottom
};

BlockFaults blockFaults(const std::vector<print::RecordedOp>& ops, size_t valueStart) {
    const print::FontSpec label{LabelElement.FontName, double(LabelElement.FontSize),
                                LabelElement.FontBold != 0, LabelElement.FontItalic != 0,
                                LabelElement.Underline != 0};
    const print::FontSpec text{TextElement.FontName, double(TextElement.FontSize),
                               TextElement.FontBold != 0, TextElement.FontItalic != 0, false};
    const bool fontsAlike = label.name == text.name && label.size == text.size &&
                            label.bold == text.bold && label.italic == text.italic;
    const auto captionText = [&](const print::RecordedOp& o) {
        if (o.font.name != label.name || o.font.size != label.size || o.font.bold != label.bold ||
            o.font.italic != label.italic)
            return false;
        const QString t = o.text.trimmed();
        if (!fontsAlike)
            return true;
        return std::any_of(PrintLabels.begin(), PrintLabels.end(),
                           [&t](const QString& l) { return l.contains(t); });
    };
    std::vector<BlockLine> lines;
    for (size_t k = 0; k < ops.size(); ++k) {
        const print::RecordedOp& o = ops[k];
        if (o.furniture || o.kind != print::RecordedOp::Text || o.text.trimmed().isEmpty())
            continue;
        auto it = std::find_if(lines.begin(), lines.end(), [&o](const BlockLine& l) {
            return l.page == o.page && std::abs(l.y - o.y) <= kLineSlack;
        });
        if (it == lines.end()) {
            lines.push_back({o.page, o.y, true, false});
            it = lines.end() - 1;
        }
        it->caption = it->caption && captionText(o);
        it->value = it->value || k >= valueStart;
    }
    std::sort(lines.begin(), lines.end(), [](const BlockLine& a, const BlockLine& b) {
        return a.page != b.page ? a.page < b.page : a.y < b.y;
    });
    BlockFaults faults;
    if (lines.empty())
        return faults;
    const int lastPage = lines.back().page;
    const auto onPage = [&lines](int page) {
        std::vector<double> ys;
        for (const BlockLine& l : lines)
            if (l.page == page)
                ys.push_back(l.y);
        return ys;
    };
    const auto fault = [&](int page, int weight) {
        if (faults.targetPage == 0 && page >= 1) {
            faults.targetPage = page;
            faults.targetLines = onPage(page);
        }
        faults.count += weight;
    };
    for (size_t k = 0; k < lines.size(); ++k) {
        const BlockLine& l = lines[k];
        const bool firstOfPage = k == 0 || lines[k - 1].page != l.page;
        const bool lastOfPage = k + 1 == lines.size() || lines[k + 1].page != l.page;
        if (l.page >= 2 && firstOfPage && lastOfPage)
            fault(l.page - 1, 2);
        if (l.page < lastPage && lastOfPage && l.caption)
            fault(l.page, 2);
        if (l.page >= 2 && firstOfPage && l.value && (k == 0 || !lines[k - 1].value))
            fault(l.page - 1, 1);
    }
    return faults;
}
} // namespace

bool ValueKeptWithComponent::PrintLastLinesAndValue() {
    room_.reset();
    // The last lines keep room for the value line at the page's foot. Where that, with the keeps
    // of the last lines themselves (a caption with its value, a paragraph's last line with the
    // line before), would leave a line alone on a page, a caption at a page's foot or the value
    // at a page's top, as they would be printed, the page breaks a line or a few earlier, or the
    // room is not kept, whichever keeps the rules; where none does, the fewest are broken.
    struct Way {
        double room = 0;
        int breakPage = 0; // the engine's page to break earlier on, 0 for none
        double breakY = 0;
    };
    const auto printLastLines = [this](const Way& way) {
        if (way.breakPage != 0)
            print::BreakPageAt(way.breakPage, way.breakY);
        {
            const RoomKeptAtFoot room(way.room);
            lastLines_();
        }
        print::ForgetPageBreakAt();
    };
    Way chosen{valueLine_, 0, 0};
    if (valueLine_ > 0 && print::BreakAllowed()) {
        const auto faultsOf = [&](const Way& way) {
            size_t valueStart = 0;
            const std::vector<print::RecordedOp> ops =
                print::Rehearse([&](const print::RecordingSurface& s) {
                    printLastLines(way);
                    valueStart = s.Ops().size();
                    PrintComponentValue(amount_);
                });
            return blockFaults(ops, valueStart);
        };
        int fewest = -1;
        for (const double room : {valueLine_, 0.0}) {
            const Way plain{room, 0, 0};
            const BlockFaults first = faultsOf(plain);
            if (fewest < 0 || first.count < fewest) {
                fewest = first.count;
                chosen = plain;
            }
            if (fewest == 0)
                break;
            // A line, two or three earlier on the page to mend (never before its first line
            // but on the page the lines begin on).
            const int lines = int(first.targetLines.size());
            for (int back = 1; back <= 3 && fewest > 0 && first.targetPage > 0; ++back) {
                const int at = lines - back;
                if (at < (first.targetPage == 1 ? 0 : 1))
                    break;
                const Way earlier{room, PageNumber + first.targetPage - 1,
                                  first.targetLines[size_t(at)]};
                const int count = faultsOf(earlier).count;
                if (count < fewest) {
                    fewest = count;
                    chosen = earlier;
                }
            }
            if (fewest == 0)
                break;
        }
    }
    printLastLines(chosen);
    return PrintComponentValue(amount_);
}

ItemAmounts ItemPrintedAmounts;

void StartItemAmounts() { ItemPrintedAmounts = {}; }

bool PrintComponentValue(double amount) {
    if (CurrentJewelry.numGrand_Total_Only != 0 || !(amount > 0))
        return false;
    PrintAmount(amount, true, CurrentJewelry.numGrand_Total_Value);
    ItemPrintedAmounts.add(amount);
    NewLine();
    return true;
}
