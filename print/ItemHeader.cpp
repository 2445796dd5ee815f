/*
 * Prints the identifying part of an item's certificate from CurrentClient and CurrentJewelry, each
 * function on its own from the current cursor. Text goes through the shared LabelElement and
 * TextElement: a function fills in their values, and the line or wrapping printer then reads them,
 * so whatever an earlier call left there must be set again. The photos instead share
 * LastPictureTop, LastPictureHeight and RightPictureLeft with the picture printer, and a one-shot
 * flag set beforehand decides whether they may break the page.
 */
#include "print/ItemHeader.h"

#include "core/modService.h"
#include "core/records.h"
#include "print/PrintLabelRoles.h"
#include "print/TextFlow.h"
#include "print/modPrint.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace {
int currentLine() { return int(std::floor(OutputDevice->CurrentY)); }
} // namespace

void PrintDateAndClientAddress() {
    const Client_Rec& client = CurrentClient;
    LabelElement.Value = FormatDate(CurrentJewelry.txtU_Date);
    LabelElement.Align = 1;
    PrintElement(LabelElement);
    const double dateX = AlignedX(LabelElement);

    // The address starts on the line below the date when its first line would run into it.
    const QString caption = PrintLabel(PrintLabelRole::Address);
    const QString street = LeftTrimmed(client.txtStreet);
    // Measured on a copy, because LabelElement must still hold the date for the test below.
    Layout_Rec probe = LabelElement;
    probe.Value = caption;
    ApplyElementFont(probe);
    // A caption wider than the label column pushes the street to the right: with LeftX 500, a
    // caption 1800 wide and ValueColumnX 2000, the street starts at 2300.
    const double valueX = std::max<double>(LeftX + ElementTextWidth, ValueColumnX);
    probe = TextElement;
    // Cut at whichever of CR or LF comes first, since only the first line stands beside the date.
    probe.Value = street.section(QChar(13), 0, 0).section(QChar(10), 0, 0);
    ApplyElementFont(probe);
    // With valueX 2300, a street 4700 wide and a gap of 100, the sum 7100 passes a date starting
    // at 7000, so the address moves down.
    if (!LabelElement.Value.isEmpty() && valueX + ElementTextWidth + PictureGap > dateX)
        NewLine();

    LabelElement.Value = caption;
    TextElement.Value = client.txtStreet;
    LabelElement.Align = 0;
    PrintWrappedText(false, false, ValueColumnX, false);

    PrintLabelValue(QString(), client.txtCity);
    QString stateZip = client.txtState;
    if (!client.txtZip.isEmpty())
        stateZip += QLatin1Char(' ') + client.txtZip;
    PrintLabelValue(QString(), stateZip);
    NewLine();
}

void PrintEstateData() {
    const struct {
        const QString& field;
        int label;
    } lines[] = {
        {CurrentJewelry.txtExecutor, PrintLabelRole::Executor},
        {CurrentJewelry.txtDeceased, PrintLabelRole::Deceased},
        {CurrentJewelry.txtDOD, PrintLabelRole::DateOfDeath},
    };
    // A skipped field leaves no blank line either.
    for (const auto& line : lines) {
        if (line.field.isEmpty())
            continue;
        LabelElement.Value = PrintLabel(line.label);
        TextElement.Value = line.field;
        PrintLabelLine(true);
        NewLine();
    }
}

void PrintJewelryType() {
    if (CurrentJewelry.txtJewelry.isEmpty())
        return;
    LabelElement.Value = PrintLabel(PrintLabelRole::Jewelry);
    TextElement.Value = CurrentJewelry.txtJewelry;
    PrintLabelLine(true);
    NewLine();
}

namespace {
bool photosKeptOnPage = false;
} // namespace

void KeepNextPhotosOnPage() { photosKeptOnPage = true; }
bool NextPhotosKeptOnPage() { return photosKeptOnPage; }

void PrintJewelryPhotos() {
    std::optional<print::HeldPageBreak> held;
    // The flag is cleared even when there is no photo, so it can't reach a later item; the hold
    // lasts until the function returns.
    if (std::exchange(photosKeptOnPage, false))
        held.emplace();
    const Jewelry_Rec& item = CurrentJewelry;
    const int lines = Margins.Min_Jewelry_Plot;
    // The files are the photos that loading the item exported; a missing one stays empty.
    const PrintImage photo1 =
        item.numPicture != 0 ? OpenPrintPicture(item.txtPicture) : PrintImage();
    const PrintImage photo2 =
        item.numPicture2 != 0 ? OpenPrintPicture(item.txtPicture2) : PrintImage();
    // Both are checked first, so that a page break never separates them.
    if (!photo1.isNull())
        EnsurePictureFits(photo1, currentLine(), lines);
    // The line is read again, as the first check may have moved the cursor to a new page.
    if (!photo2.isNull())
        EnsurePictureFits(photo2, currentLine(), lines);
    RightPictureLeft = -1;
    // A top of -1 means no first photo was painted, so there is no height to merge.
    int firstTop = -1, firstHeight = 0;
    if (!photo1.isNull()) {
        int y = currentLine();
        PrintPicture(photo1, 1, y, lines);
        firstTop = LastPictureTop;
        firstHeight = LastPictureHeight;
    }
    if (!photo2.isNull()) {
        int y = currentLine();
        PrintPicture(photo2, 4, y, lines);
        // The text beside the row goes below the taller of the two (the second may have been
        // shrunk to the room left of the first).
        if (LastPictureHeight > 0 && LastPictureTop == firstTop)
            LastPictureHeight = std::max(LastPictureHeight, firstHeight);
    }
}

void PrintDescription() {
    LabelElement.Value = PrintLabel(PrintLabelRole::Description);
    LabelElement.Align = 0;
    TextElement.Value = CurrentJewelry.txtDesc;
    PrintWrappedText(true, true, ValueColumnX, false);
}

void PrintInstrumentList() {
    const QString list =
        GroupList(CurrentJewelry.Instruments, kInstrumentCount, QStringLiteral("; "));
    // Returns before the shared elements are touched, so no caption prints alone.
    if (list.isEmpty())
        return;
    LabelElement.Value = PrintLabel(PrintLabelRole::InstrumentsUsed);
    LabelElement.Align = 0;
    TextElement.Value = list;
    PrintWrappedText(true, true, ValueColumnX, false);
}
