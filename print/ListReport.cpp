#include "print/ListReport.h"

#include "core/modIniErr.h"
#include "core/modService.h"
#include "core/records.h"
#include "platform/Services.h"
#include "print/modPrint.h"

#include <QDate>

#include <algorithm>
#include <cmath>
#include <limits>

long ListColumnX = 0;
std::array<int, 6> ListColumnWidths{};
QString ListWidestAmount;
std::array<int, 4> ListWidestTexts{-1, -1, -1, -1};

void SetupListReport() {
    Client_Rec& client = CurrentClient;
    client.txtFirst = QStringLiteral("First Name");
    client.txtMI = QStringLiteral("MI.");
    client.txtLast = QStringLiteral("Last Name");
    client.txtFull_Name = QStringLiteral("Name");
    client.txtStreet = QStringLiteral("Street");
    client.txtCity = QStringLiteral("City");
    client.txtState = QStringLiteral("State");
    client.txtZip = QStringLiteral("Zip");
    client.txtAddress_Line = QStringLiteral("Address");
    client.txtTelephone = QStringLiteral("Phone");
    client.txtU_Date = FormatDate(ShortDateText(platform::clock().today()));

    Jewelry_Rec& item = CurrentJewelry;
    item.txtJewelry = QStringLiteral("Jewelry");
    item.txtDesc = QStringLiteral("Description");
    item.txtAppraisal_Type = QStringLiteral("Type");
    item.txtCertNo = QStringLiteral("Certificate No.");
    item.txtGrand_Total_Value = QStringLiteral("Value");
    item.txtU_Date = QStringLiteral("Last Updated");
    item.txtJewelry_Code = QStringLiteral("Code");
    item.txtExecutor = QStringLiteral("Operation");
    item.numPage_Numbers = kTrue;
    item.numCopies = 1;
    ListWidestAmount.clear();
    ListWidestTexts.fill(-1);
    for (int k = 0; k < kPrintedComponentCount; ++k)
        item.numPrinted_Component[size_t(k)] = 0;
}

int PrintColumnCaption(const QString& text) {
    LabelElement.Value = text;
    LabelElement.Align = 3;
    OutputDevice->CurrentX = ListColumnX;
    PrintElement(LabelElement);
    return int(RoundHalfEven(ElementTextWidth));
}

namespace {

// A stored text as a cell prints it: a tab, CR or LF (a description or an address of several
// lines) prints as a blank, so that nothing moves the pen out of its column; leading blanks
// removed.
QString cellText(const QString& text) {
    QString s = text;
    for (QChar& c : s)
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    return LeftTrimmed(s);
}

// True when the text and a blank after it fit `width` in the device's current font: every
// cell keeps at least a blank before the next column.
bool fitsWithGap(const QString& text, int width) {
    print::Surface& device = *OutputDevice;
    return device.TextWidth(text) + device.TextWidth(QStringLiteral(" ")) <= width;
}

// The longest beginning of the text, leading blanks removed, not wider than `width` in the
// device's current font.
QString clipInCurrentFont(const QString& text, int width) {
    print::Surface& device = *OutputDevice;
    const QString s = LeftTrimmed(text);
    qsizetype end = 0;
    while (end < s.size()) {
        // A character written as a surrogate pair is taken whole.
        const qsizetype next = end + (s.at(end).isHighSurrogate() && end + 1 < s.size() ? 2 : 1);
        if (device.TextWidth(s.left(next)) > width)
            break;
        end = next;
    }
    return s.left(end);
}

// The text cut to `width` in the device's current font, ending with "…" and a blank's room
// before the next column when it is cut.
QString cutWithEllipsis(const QString& text, int width) {
    print::Surface& device = *OutputDevice;
    const QString s = cellText(text);
    if (fitsWithGap(s, width))
        return s;
    const QString ellipsis = QStringLiteral("\u2026");
    const double room = width - device.TextWidth(ellipsis + QLatin1Char(' '));
    if (room < 0)
        return QString();
    QString cut = clipInCurrentFont(s, int(std::floor(room)));
    while (!cut.isEmpty() && cut.back().isSpace())
        cut.chop(1);
    return cut + ellipsis;
}

// A column's caption on at most two lines: whole when it fits its column, else its words on two
// lines (as many as fit on the first), and what still passes the column cut with "…". A
// caption whose first word does not fit stays on one line, cut. In the Label font.
QStringList captionLines(const QString& caption, int width) {
    if (fitsWithGap(caption, width))
        return {caption};
    const QStringList words = caption.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    qsizetype first = 0;
    while (first < words.size() &&
           fitsWithGap(words.mid(0, first + 1).join(QLatin1Char(' ')), width))
        ++first;
    if (first == 0 || first == words.size())
        return {cutWithEllipsis(caption, width)};
    return {words.mid(0, first).join(QLatin1Char(' ')),
            cutWithEllipsis(words.mid(first).join(QLatin1Char(' ')), width)};
}

// The widest word of a caption in the Label font: an amount or a date column is never
// narrower, so that its caption wraps between its words but never cuts one.
int widestCaptionWord(const QString& caption) {
    double widest = 0;
    for (const QString& word : caption.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        widest = std::max(widest, OutputDevice->TextWidth(word));
    return int(std::ceil(widest));
}

// The columns that never give up room: the value and the last update.
constexpr size_t kValueColumn = 4;
constexpr size_t kDateColumn = 5;
bool isTextColumn(size_t i) { return i < kValueColumn; }

// The widest text that an amount or a date of the list can print in the Text font.
int widestAmount() {
    ApplyElementFont(TextElement);
    const QString largest =
        ListWidestAmount.isEmpty() ? FormatMoney(kLargestAmount) : ListWidestAmount;
    return int(std::ceil(OutputDevice->TextWidth(largest)));
}
int widestDate() {
    ApplyElementFont(TextElement);
    double widest = 0;
    for (int month = 1; month <= 12; ++month)
        widest = std::max(widest, OutputDevice->TextWidth(ShortDateText(QDate(2028, month, 28))));
    return int(std::ceil(widest));
}

} // namespace

void SetListColumns() {
    const Jewelry_Rec& item = CurrentJewelry;
    const QString captions[6] = {CurrentClient.txtFull_Name,
                                 CurrentClient.txtTelephone,
                                 item.txtJewelry,
                                 item.txtCertNo,
                                 item.txtGrand_Total_Value,
                                 item.txtU_Date};
    // Each column's width from its caption's. The value and the date never narrower than they
    // need: the widest amount or date they can print (or the widest word of their caption), and
    // a blank after it. A caption wider than its column goes on two lines.
    ApplyElementFont(TextElement);
    const int blank = int(std::ceil(OutputDevice->TextWidth(QStringLiteral(" "))));
    std::array<int, 6> least{};
    std::array<int, 6> captionWord{};
    for (size_t i = 0; i < 6; ++i) {
        LabelElement.Value = captions[i];
        ApplyElementFont(LabelElement);
        const int w = int(RoundHalfEven(ElementTextWidth));
        const int word = widestCaptionWord(captions[i]);
        int width = 0;
        switch (i) {
        case 0:
            width = 5 * w;
            break;
        case 2:
            width = int(std::floor(1.5 * w));
            break;
        case 3:
            width = int(RoundHalfEven(1.2 * w));
            break;
        default:
            width = 3 * w;
            break;
        }
        if (!isTextColumn(i)) {
            least[i] = std::max(word, i == kValueColumn ? widestAmount() : widestDate()) + blank;
            width = std::max(width, least[i]);
        }
        ListColumnWidths[i] = width;
        captionWord[i] = std::min(width, word + blank);
    }
    // Columns that together pass the text area give up room, each only as much as the page
    // lacks. First the room their texts leave unused: each column comes down towards what its
    // widest text and a blank need, the widest first, but not below the widest word of its
    // caption, which then goes on two lines. Then, when even those do not fit, the text columns
    // give up the room of their texts, the widest first: a text wider than its column continues
    // on a second line (PrintListRow). Only where the captions' words do not fit either do the
    // text columns go below them. An amount or a date column never goes below what it needs, so
    // that no amount or date is cut.
    const int room = RightX - LeftX;
    std::array<int, 6> need = least;
    for (size_t i = 0; i < ListWidestTexts.size(); ++i)
        need[i] =
            ListWidestTexts[i] < 0 ? 0 : std::min(ListColumnWidths[i], ListWidestTexts[i] + blank);
    // Every column between its floor and its cap, at one common level: the widest level at
    // which the columns fit the text area.
    const auto fit = [room](const std::array<int, 6>& floor, std::array<int, 6>& widths) {
        const auto widthsAt = [&](int level) {
            int sum = 0;
            for (size_t i = 0; i < 6; ++i)
                sum += std::max(floor[i], std::min(widths[i], level));
            return sum;
        };
        if (widthsAt(std::numeric_limits<int>::max()) <= room)
            return;
        int low = 0;
        int high = *std::max_element(widths.begin(), widths.end());
        while (low < high) {
            const int mid = low + (high - low + 1) / 2;
            if (widthsAt(mid) <= room)
                low = mid;
            else
                high = mid - 1;
        }
        for (size_t i = 0; i < 6; ++i)
            widths[i] = std::max(floor[i], std::min(widths[i], low));
    };
    const auto withCaptionWords = [&captionWord](std::array<int, 6> floor) {
        for (size_t i = 0; i < 6; ++i)
            floor[i] = std::max(floor[i], captionWord[i]);
        return floor;
    };
    fit(withCaptionWords(need), ListColumnWidths);
    fit(withCaptionWords(least), ListColumnWidths);
    fit(least, ListColumnWidths);
    // The captions, each on one line or two within its column.
    std::array<QStringList, 6> lines;
    qsizetype lineCount = 1;
    for (size_t i = 0; i < 6; ++i) {
        LabelElement.Value = captions[i];
        ApplyElementFont(LabelElement);
        lines[i] = captionLines(captions[i], ListColumnWidths[i]);
        lineCount = std::max(lineCount, lines[i].size());
    }
    for (qsizetype line = 0; line < lineCount; ++line) {
        if (line > 0)
            NewLine();
        ListColumnX = LeftX;
        for (size_t i = 0; i < 6; ++i) {
            if (line < lines[i].size())
                PrintColumnCaption(lines[i].at(line));
            ListColumnX += ListColumnWidths[i];
        }
    }
    AdvanceLines(2);
}

QString ClipTextToWidth(const QString& text, int width) {
    ApplyElementFont(TextElement);
    return clipInCurrentFont(text, width);
}

void PrintListCell(const QString& text, int width) {
    TextElement.Align = 3;
    ApplyElementFont(TextElement);
    TextElement.Value = cutWithEllipsis(text, width);
    OutputDevice->CurrentX = ListColumnX;
    PrintElement(TextElement);
    ListColumnX += width;
}

namespace {
// A text cell of a row's first line: whole when it fits its column, else broken between its
// words on two lines (as many words as fit on the first; the rest is cut with "…" when it
// still passes the column); a text whose first word does not fit is cut on one line. In the
// Text font.
QStringList cellLines(const QString& text, int width) {
    const QString s = cellText(text);
    if (fitsWithGap(s, width))
        return {s};
    const QStringList words = s.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    qsizetype first = 0;
    while (first < words.size() &&
           fitsWithGap(words.mid(0, first + 1).join(QLatin1Char(' ')), width))
        ++first;
    if (first == 0 || first == words.size())
        return {s};
    return {words.mid(0, first).join(QLatin1Char(' ')), words.mid(first).join(QLatin1Char(' '))};
}

// An amount or a date: printed whole, never cut (its column is as wide as it can be).
void PrintListWholeCell(const QString& text, int width) {
    TextElement.Align = 3;
    TextElement.Value = cellText(text);
    OutputDevice->CurrentX = ListColumnX;
    PrintElement(TextElement);
    ListColumnX += width;
}
} // namespace

void PrintListRow() {
    const Client_Rec& client = CurrentClient;
    const Jewelry_Rec& item = CurrentJewelry;
    const auto& w = ListColumnWidths;
    // A text wider than its column continues on a line of its own below the row's first, so
    // that a name, a phone number or a jewelry prints whole where the page cannot give every
    // column the width of its widest text.
    const QString texts[4] = {client.txtFull_Name, client.txtTelephone, item.txtJewelry,
                              item.txtCertNo};
    std::array<QStringList, 4> cells;
    bool continued = false;
    ApplyElementFont(TextElement);
    for (size_t i = 0; i < cells.size(); ++i) {
        cells[i] = cellLines(texts[i], w[i]);
        continued = continued || cells[i].size() > 1;
    }
    // A row of three lines that would pass the text area starts on the next page.
    if (continued && OutputDevice->CurrentY + 3 * LineHeight > BottomLimit)
        PageBreak();
    ListColumnX = LeftX;
    for (size_t i = 0; i < cells.size(); ++i)
        PrintListCell(cells[i].at(0), w[i]);
    PrintListWholeCell(item.txtGrand_Total_Value, w[kValueColumn]);
    PrintListWholeCell(item.txtU_Date, w[kDateColumn]);
    if (continued) {
        NewLine();
        ListColumnX = LeftX;
        for (size_t i = 0; i < cells.size(); ++i) {
            if (cells[i].size() > 1)
                PrintListCell(cells[i].at(1), w[i]);
            else
                ListColumnX += w[i];
        }
    }
    NewLine();
    ListColumnX = LeftX;
    // The address under columns 1 and 2; wider, it takes the room that the type leaves on the
    // line, and the type follows it. The type runs to the end of the text area: nothing follows
    // it on its line.
    ApplyElementFont(TextElement);
    const double blank = OutputDevice->TextWidth(QStringLiteral(" "));
    const double address = OutputDevice->TextWidth(cellText(client.txtAddress_Line)) + blank;
    const double type = OutputDevice->TextWidth(cellText(item.txtAppraisal_Type)) + blank;
    const int under = w[0] + w[1];
    const int addressWidth =
        address <= under
            ? under
            : std::max(under, int(std::ceil(std::min(address, RightX - LeftX - type))));
    PrintListCell(client.txtAddress_Line, addressWidth);
    PrintListCell(item.txtAppraisal_Type, std::max(0, RightX - int(ListColumnX)));
    if (OutputDevice->CurrentY + 2 * LineHeight > BottomLimit)
        PageBreak();
    else
        AdvanceLines(2);
}

void PrintListTotal(int16_t count) {
    ListColumnX = LeftX;
    // The whole text area, so that the count is never cut.
    PrintListCell(QStringLiteral("Total: ") + NumberWithSign(count), RightX - LeftX);
}
