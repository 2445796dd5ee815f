#include "print/Furniture.h"

#include "core/modService.h"
#include "core/records.h"
#include "print/PrintLabelRoles.h"
#include "print/TextFlow.h"
#include "print/modPrint.h"

#include <algorithm>

QImage StoreLogo;
QString ListHeaderDate;

namespace {
int toTwips(double value) { return int(RoundHalfEven(value)); }
bool certificateMode() {
    return CompositionMode == ModeSingleCertificate || CompositionMode == ModeSummaryCertificate ||
           CompositionMode == ModeCombinedCertificate;
}
} // namespace

void PrintLogo() {
    print::FurnitureScope furniture;
    LastPictureHeight = 0;
    if (PictureElement.Printme == kTrue)
        PaintPictureWithoutBreak(StoreLogo, PictureElement.Align, TopY, Margins.Min_Artwork_Plot);
}

void PrintPageHeader() {
    print::FurnitureScope furniture;
    print::Surface& device = *OutputDevice;
    if (certificateMode())
        PrintDisclaimer();
    if (CompositionMode != ModeCoverLetter && CompositionMode != ModeListReport)
        PrintPageFrame();
    device.CurrentY = TopY;
    if (CompanyElement.Printme == kTrue) {
        PrintElement(CompanyElement);
        NewLine();
        PrintElement(AddressElement);
        NewLine();
        if (Margins.Line_Under_Header > 0) {
            const int x1 = AlignedX(AddressElement);
            const int x2 = toTwips(x1 + ElementTextWidth);
            device.DrawWidth = Margins.Line_Under_Header;
            // As long as the address text: an empty address has no rule (a line of no length
            // would leave a dot of the pen's width).
            if (x2 > x1)
                device.Line(x1, device.CurrentY, x2, device.CurrentY, AddressElement.FontColor);
            NewLine();
        }
    }
    MoveBelowPicture();
}

QStringList DisclaimerLines() {
    print::Surface& device = *OutputDevice;
    ApplyElementFont(DisclaimerElement);
    const QString& text = DisclaimerElement.Value;
    const double width = RightX - LeftX;
    if (ElementTextWidth <= width || width <= 0)
        return {text};
    QStringList lines;
    qsizetype lineStart = 0;
    while (lineStart < text.size()) {
        // The longest beginning that fits, then back to the last blank in it when there is one.
        qsizetype end = lineStart + 1;
        while (end < text.size() &&
               device.TextWidth(text.mid(lineStart, end + 1 - lineStart)) <= width)
            ++end;
        if (end < text.size()) {
            const qsizetype blank = text.lastIndexOf(QLatin1Char(' '), end);
            if (blank >= lineStart && text.mid(lineStart, blank - lineStart).trimmed().size() > 0)
                end = blank + 1;
        }
        lines << text.mid(lineStart, end - lineStart);
        lineStart = end;
    }
    return lines;
}

void PrintDisclaimer() {
    if (DisclaimerElement.Printme != kTrue)
        return;
    print::Surface& device = *OutputDevice;
    device.CurrentY =
        BottomLimit + 2.0 * DisclaimerGap + (Margins.Frame_All_Around > 0 ? FrameInset : 0);
    const QStringList lines = DisclaimerLines();
    Layout_Rec line = DisclaimerElement;
    for (qsizetype k = 0; k < lines.size(); ++k) {
        if (k > 0)
            device.CurrentY += LineHeight;
        line.Value = lines.at(k);
        ApplyElementFont(line);
        device.CurrentX = AlignedX(line);
        device.Print(line.Value);
    }
}

void PrintPageFrame() {
    print::Surface& device = *OutputDevice;
    auto box = [&](double d, int width) {
        device.DrawWidth = width;
        device.Box(LeftX - d, TopY - d, RightX + d, BottomLimit + d, 0);
    };
    const int style = Margins.Frame_All_Around;
    const double f = FrameInset;
    if (style >= 1 && style <= 4) {
        box(f, style);
    } else if (style == 5) {
        box(f, 1);
        box(1.5 * f, 1);
    } else if (style == 6) {
        box(0.5 * f, 1);
        box(f, 1);
        box(1.5 * f, 1);
    } else if (style == 7) {
        box(f, 1);
        box(1.5 * f, 2);
    }
}

void PrintTitle() {
    if (TitleElement.Printme != kTrue)
        return;
    TitleElement.Value = CurrentJewelry.txtAppraisal_Type;
    PrintElement(TitleElement);
    NewLine();
    if (CertNoElement.Printme != kTrue) {
        ApplyElementFont(LabelElement);
        NewLine();
    }
}

void PrintCertificateNumber() {
    if (CertNoElement.Printme != kTrue)
        return;
    CertNoElement.Value = CurrentJewelry.txtCertNo;
    PrintElement(CertNoElement);
    NewLine();
}

void PrintPageNumber() {
    print::FurnitureScope furniture;
    if (CurrentJewelry.numPage_Numbers != kTrue)
        return;
    Layout_Rec number = LabelElement;
    number.Value = PrintLabel(PrintLabelRole::PageNumber) + QString::number(PageNumber);
    number.Align = 1;
    PrintElement(number);
    AdvanceLines(2);
}

namespace {
// Where the client's line (the caption at LeftX, the name from the value column) would end.
double clientLineEnd(const QString& caption, const QString& name) {
    Layout_Rec label = LabelElement;
    label.Value = caption;
    ApplyElementFont(label);
    const double x = std::max<double>(LeftX + ElementTextWidth, ValueColumnX);
    Layout_Rec text = TextElement;
    text.Value = name;
    ApplyElementFont(text);
    return x + ElementTextWidth;
}
} // namespace

void PrintPageNumberAndClientName() {
    const QString number = PrintLabel(PrintLabelRole::PageNumber) + QString::number(PageNumber);
    const QString caption = PrintLabel(PrintLabelRole::Customer);
    const QString name = FormatClientName();
    bool numberBelow = false;
    if (CurrentJewelry.numPage_Numbers != 0) {
        Layout_Rec probe = LabelElement;
        probe.Value = number;
        ApplyElementFont(probe);
        const double numberX = RightX - ElementTextWidth;
        numberBelow = clientLineEnd(caption, name) + PictureGap > numberX;
        if (!numberBelow) {
            LabelElement.Value = number;
            LabelElement.Align = 1;
            PrintElement(LabelElement);
        }
    }
    LabelElement.Value = caption;
    TextElement.Value = name;
    PrintLabelLine(true);
    if (numberBelow) {
        LabelElement.Value = number;
        LabelElement.Align = 1;
        PrintElement(LabelElement);
    }
    NewLine();
}

void PrintSignatureBlock() {
    if (SignatureElement.Printme != kTrue)
        return;
    print::Surface& device = *OutputDevice;
    ApplyElementFont(SignatureElement);
    const int sx = AlignedX(SignatureElement);
    const int sw = toTwips(ElementTextWidth);

    Layout_Rec company = CompanyElement;
    company.FontSize = TextElement.FontSize;
    company.Align = SignatureElement.Align;
    ApplyElementFont(company);
    const int cx = AlignedX(company);
    const int cw = toTwips(ElementTextWidth);

    // Both lines start at x and the line style spans w; a block wider than the text area is
    // kept to it (the texts then wrap there).
    const int x = std::max(std::min(sx, cx), LeftX);
    const int w = std::min(std::max(sw, cw), RightX - x);
    AdvanceLines(2);

    if (Margins.Signature_Line == 1) {
        AdvanceLines(1);
        device.DrawWidth = 1;
        if (device.CurrentY + LineHeight > BottomLimit && print::BreakAllowed()) {
            PageBreak();
            AdvanceLines(3);
        }
        const double y = device.CurrentY - 2.0 * device.DrawWidth;
        const double keepY = device.CurrentY;
        if (w > 0) // no signature and no company: no line (one of no length would be a dot)
            device.Line(x, y, x + w, y, 0);
        device.CurrentY = keepY;
    }

    Layout_Rec signature = SignatureElement;
    signature.Align = 3;
    device.CurrentX = x;
    PrintElement(signature);
    NewLine();

    if (Margins.Signature_Line == 2 && SignatureElement.Align != 1) {
        device.DrawWidth = 1;
        const double y = device.CurrentY;
        const double end = std::min<double>(x + sw + w, RightX);
        if (end > x + sw)
            device.Line(x + sw, y, end, y, 0);
        device.CurrentY = y;
    }

    company.Align = 3;
    device.CurrentX = x;
    PrintElement(company);
}

void PrintListHeader() {
    print::FurnitureScope furniture;
    OutputDevice->CurrentY = TopY;
    PrintElement(CompanyElement);
    NewLine();
    LabelElement.Value = ListHeaderDate;
    LabelElement.Align = 0;
    PrintElement(LabelElement);
    PrintPageNumber();
}
