#include "print/SectionText.h"

#include "core/modService.h"
#include "core/records.h"
#include "platform/Services.h"
#include "print/Furniture.h"
#include "print/MoneyLines.h"
#include "print/RecordingSurface.h"
#include "print/TextFlow.h"
#include "print/modPrint.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

QString SectionText;

namespace {

// The items a merged text speaks of: every item of a combined certificate (two or more
// selected items) in certificate order, else the current item alone.
std::vector<const Jewelry_Rec*> describedItems() {
    std::vector<const Jewelry_Rec*> items;
    const int32_t n = SelectedItemCount;
    if (n >= 2 && SelectedItems.size() >= size_t(n)) {
        for (int32_t i = 0; i < n; ++i)
            items.push_back(&SelectedItems[size_t(i)]);
    } else {
        items.push_back(&CurrentJewelry);
    }
    return items;
}

// The jewelry types of the items, "; " between them.
QString jewelryTypes() {
    QStringList types;
    for (const Jewelry_Rec* item : describedItems())
        if (!item->txtJewelry.isEmpty())
            types << item->txtJewelry;
    return types.join(QStringLiteral("; "));
}

// The document's total: a combined certificate's (the sum of its items' printed totals), or
// the item's total as its certificate prints it.
double documentTotal() {
    return SelectedItemCount >= 2 ? CurrentJewelry.numGrand_Total_Value : PrintedItemTotal();
}

// The certificate number of the current item; of a combined certificate the numbers of its
// items in their order: "1025, 1026 and 1027".
QString certificateNumbers() {
    const auto items = describedItems();
    if (items.size() < 2)
        return CurrentJewelry.txtCertNo;
    QStringList numbers;
    for (const Jewelry_Rec* item : items) {
        const QString number = item->txtCertNo.trimmed();
        if (!number.isEmpty())
            numbers << number;
    }
    if (numbers.size() < 2)
        return numbers.join(QString());
    const QString last = numbers.takeLast();
    return numbers.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

// The description of the current item; of a combined certificate every item's type and
// description ("Ring, <description>; Bracelet, <description>") as one running text: the line
// breaks of a description become blanks, and each description but the last loses its closing
// full stop.
QString descriptions() {
    const auto items = describedItems();
    if (items.size() < 2)
        return CurrentJewelry.txtDesc;
    static const QRegularExpression lineBreaks(QStringLiteral("[ ]*[\\r\\n]+[ ]*"));
    QStringList parts;
    for (size_t k = 0; k < items.size(); ++k) {
        QString desc = items[k]->txtDesc;
        desc.replace(lineBreaks, QStringLiteral(" "));
        if (k + 1 < items.size()) {
            while (!desc.isEmpty() && desc.back().isSpace())
                desc.chop(1);
            if (desc.endsWith(QLatin1Char('.')))
                desc.chop(1);
        }
        QStringList part;
        for (const QString& piece : {items[k]->txtJewelry, desc})
            if (!piece.isEmpty())
                part << piece;
        if (!part.isEmpty())
            parts << part.join(QStringLiteral(", "));
    }
    return parts.join(QStringLiteral("; "));
}

// The value of each insert index; the indices beyond the table stand for nothing.
const std::array<std::function<QString()>, 18>& placeholderValues() {
    static const std::array<std::function<QString()>, 18> values = {
        [] { return CurrentClient.txtFirst; },                               // 0
        [] { return CurrentClient.txtMI; },                                  // 1
        [] { return CurrentClient.txtLast; },                                // 2
        [] { return CurrentClient.txtStreet; },                              // 3
        [] { return CurrentClient.txtCity; },                                // 4
        [] { return CurrentClient.txtState; },                               // 5
        [] { return CurrentClient.txtZip; },                                 // 6
        [] { return QString(); },                                            // 7
        [] { return CurrentVaradazor; },                                     // 8
        [] { return CompanyElement.Value; },                                 // 9
        [] { return AddressElement.Value; },                                 // 10
        [] { return FormatDate(ShortDateText(platform::clock().today())); }, // 11
        [] { return QString(); },                                            // 12
        [] { return certificateNumbers(); },                                 // 13
        [] { return CurrentJewelry.txtAppraisal_Type; },                     // 14
        [] { return jewelryTypes(); },                                       // 15
        [] { return descriptions(); },                                       // 16
        [] { return FormatMoney(documentTotal()); },                         // 17
    };
    return values;
}

const QString kOpen = QStringLiteral("<<");
const QString kClose = QStringLiteral(">>");

bool isLineBreak(QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); }

// A placeholder at `pos` has merged to nothing: of the blanks around it one goes, so that the
// words it stood between keep one blank ("<<First Name>> <<Middle Initial>> <<Last Name>>"
// without a middle initial, or without a first name at a line's start), and a blank left
// before a line's end or a punctuation mark goes too ("Dear <<First Name>> <<Last Name>>,"
// without a last name), and so does a colon left before the sentence's end. Gives where the
// merge goes on.
qsizetype closeUpAfterEmptyValue(qsizetype pos) {
    const QString& t = SectionText;
    const QChar blank = QLatin1Char(' ');
    const bool blankBefore = pos > 0 && t.at(pos - 1) == blank;
    const bool lineStart = pos == 0 || isLineBreak(t.at(pos - 1));
    const bool blankAfter = pos < t.size() && t.at(pos) == blank;
    const bool closesAfter =
        pos == t.size() || isLineBreak(t.at(pos)) || QStringLiteral(",.;:!?)").contains(t.at(pos));
    if ((blankBefore || lineStart) && blankAfter) {
        SectionText.remove(pos, 1);
        return pos;
    }
    if (blankBefore && closesAfter) {
        SectionText.remove(pos - 1, 1);
        pos -= 1;
    }
    // A colon that introduced the value now stands before the sentence's end ("of the following
    // jewelry (Brooch): <<Description>>." without a description): it goes too, and the sentence
    // ends where the value would have followed ("(Brooch).").
    const bool endsAfter =
        pos == t.size() || isLineBreak(t.at(pos)) || QStringLiteral(".;!?").contains(t.at(pos));
    if (pos > 0 && t.at(pos - 1) == QLatin1Char(':') && endsAfter) {
        SectionText.remove(pos - 1, 1);
        pos -= 1;
    }
    return pos;
}

} // namespace

QString PlaceholderValue(int index) {
    const auto& values = placeholderValues();
    if (index < 0 || size_t(index) >= values.size())
        return QString();
    return values[size_t(index)]();
}

int FindInsertName(const QString& placeholder) {
    if (placeholder.size() < 4)
        return -1;
    const QString name = placeholder.mid(2, placeholder.size() - 4);
    // The list reader keeps one empty entry behind the entries of the table.
    qsizetype n = InsertNames.size();
    if (n > 0 && InsertNames.at(n - 1).isEmpty())
        --n;
    for (qsizetype k = 0; k < n; ++k)
        if (InsertNames.at(k) == name)
            return int(k);
    return -1;
}

void ReplacePlaceholder(qsizetype position, qsizetype length, int index) {
    SectionText.remove(position - 1, length);
    const QString value = PlaceholderValue(index);
    if (!value.isEmpty())
        SectionText.insert(position - 1, value);
}

void MergePlaceholders() {
    qsizetype start = 0; // 0-based
    for (;;) {
        const qsizetype pos = SectionText.indexOf(kOpen, start);
        if (pos < 0)
            return;
        const qsizetype close = SectionText.indexOf(kClose, pos + 2);
        if (close < 0)
            return;
        const qsizetype length = close + 2 - pos;
        const int index = FindInsertName(SectionText.mid(pos, length));
        if (index < 0) {
            start = pos + 2;
            continue;
        }
        const qsizetype before = SectionText.size();
        ReplacePlaceholder(pos + 1, length, index);
        qsizetype end = pos + (SectionText.size() - (before - length));
        if (end == pos)
            end = closeUpAfterEmptyValue(pos);
        // A value that ends with a full stop stands for the text's own full stop after it.
        if (end > pos && SectionText.at(end - 1) == QLatin1Char('.') && end < SectionText.size() &&
            SectionText.at(end) == QLatin1Char('.'))
            SectionText.remove(end, 1);
        start = end;
    }
}

namespace {

// Where each paragraph of the text starts (CR LF, CR and LF each end one).
std::vector<qsizetype> paragraphStarts(const QString& text) {
    std::vector<qsizetype> starts = {0};
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isLineBreak(text.at(i)))
            continue;
        if (text.at(i) == QLatin1Char('\r') && i + 1 < text.size() &&
            text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        starts.push_back(i + 1);
    }
    return starts;
}

QString paragraphAt(const QString& text, const std::vector<qsizetype>& starts, size_t k) {
    const qsizetype from = starts[k];
    qsizetype to = k + 1 < starts.size() ? starts[k + 1] : text.size();
    while (to > from && isLineBreak(text.at(to - 1)))
        --to;
    return text.mid(from, to - from);
}

// A closing line is short, or made of placeholders only (whatever they merge to).
constexpr qsizetype kClosingLineLength = 60;
constexpr int kClosingLines = 6;

} // namespace

int ClosingParagraphs(const QString& text) {
    static const QRegularExpression placeholders(QStringLiteral("<<[^<>]*>>"));
    static const QRegularExpression marks(QStringLiteral("[\\s,.;:]"));
    const std::vector<qsizetype> starts = paragraphStarts(text);
    int run = 0;     // trailing paragraphs that may close the text
    int closing = 0; // the run less the empty paragraphs at its beginning
    int lines = 0;
    for (size_t k = starts.size(); k-- > 0;) {
        const QString p = paragraphAt(text, starts, k).trimmed();
        if (p.isEmpty()) {
            ++run;
            continue;
        }
        QString rest = p;
        rest.remove(placeholders).remove(marks);
        const bool placeholdersOnly = rest.isEmpty() && p.contains(placeholders);
        if (!placeholdersOnly && p.size() > kClosingLineLength)
            break;
        ++run;
        ++lines;
        closing = run;
    }
    // A text of short lines alone, or a long list of them, has no closing.
    if (lines == 0 || lines > kClosingLines || size_t(closing) >= starts.size())
        return 0;
    return closing;
}

namespace {

// Whether `closing`, printed below the last line of `lastBody` (with the empty lines between
// them) at the top of a page, runs onto the page after: no page break keeps it whole with the
// body (big fonts at the margins' limit).
bool closingTallerThanPage(const QString& lastBody, const QString& closing) {
    qsizetype end = lastBody.size();
    while (end > 0 && isLineBreak(lastBody.at(end - 1)))
        --end;
    const QString line = QStringLiteral("x") + lastBody.mid(end);
    const std::vector<print::RecordedOp> ops =
        print::Rehearse([&line, &closing](const print::RecordingSurface&) {
            PageBreak();
            PrintWrappedParagraphs(line, LeftX);
            PrintWrappedParagraphs(closing, LeftX);
        });
    int first = 0, last = 0;
    for (const print::RecordedOp& o : ops)
        if (!o.furniture && o.kind == print::RecordedOp::Text && !o.text.trimmed().isEmpty()) {
            first = first == 0 ? o.page : first;
            last = o.page;
        }
    return last > first;
}

// Where `text`, printed from the cursor, runs on so that its last page holds one line of it
// alone, the line before goes with it (where its page keeps two lines without it).
void keepLastLinesOfRunOn(const QString& text) {
    const std::vector<print::RecordedOp> ops = print::Rehearse(
        [&text](const print::RecordingSurface&) { PrintWrappedParagraphs(text, LeftX); });
    // The tops of the lines printed on each page, top to bottom.
    std::map<int, std::vector<double>> lines;
    for (const print::RecordedOp& o : ops) {
        if (o.furniture || o.kind != print::RecordedOp::Text || o.text.trimmed().isEmpty())
            continue;
        std::vector<double>& tops = lines[o.page];
        if (std::none_of(tops.begin(), tops.end(),
                         [&o](double y) { return std::abs(y - o.y) < 1; }))
            tops.push_back(o.y);
    }
    if (lines.size() < 2 || lines.rbegin()->second.size() != 1)
        return;
    std::vector<double> before = std::next(lines.rbegin())->second;
    if (before.size() < 3)
        return;
    std::sort(before.begin(), before.end());
    print::BreakPageAt(PageNumber + std::next(lines.rbegin())->first - 1, before.back());
}

// A closing taller than a page less a line of the body breaks once: its sign-off (its first
// paragraph) stays with the body's last lines, and the signing space, the signer and the
// store start the next page together (running on from there when a page cannot hold them).
// False, with nothing printed, for a closing that a page holds with the body's last line.
bool printClosingApart(const QString& lastBody, const QString& closing) {
    qsizetype end = 0;
    while (end < closing.size() && !isLineBreak(closing.at(end)))
        ++end;
    if (end == closing.size() || !closingTallerThanPage(lastBody, closing))
        return false;
    const QString signOff = closing.left(end);
    if (closing.at(end) == QLatin1Char('\r') && end + 1 < closing.size() &&
        closing.at(end + 1) == QLatin1Char('\n'))
        ++end;
    const QString rest = closing.mid(end + 1);
    KeepClosingWithBody([&lastBody] { PrintWrappedParagraphs(lastBody, LeftX); },
                        [&signOff] { PrintWrappedParagraphs(signOff, LeftX); });
    PrintWrappedParagraphs(lastBody, LeftX);
    print::ForgetPageBreakAt();
    PrintWrappedParagraphs(signOff, LeftX);
    PageBreak();
    keepLastLinesOfRunOn(rest);
    PrintWrappedParagraphs(rest, LeftX);
    print::ForgetPageBreakAt();
    return true;
}

} // namespace

void PrintSectionBody(const QString& text, int closingParagraphs) {
    LabelElement.Value = QString();
    LabelElement.Align = 0;
    const std::vector<qsizetype> starts = paragraphStarts(text);
    if (closingParagraphs <= 0 || size_t(closingParagraphs) >= starts.size()) {
        WrapElement().Value = text;
        PrintWrappedText(false, false, LeftX, false);
        return;
    }
    // The body's last paragraph goes with the closing where the closing would stand alone.
    const size_t closingIndex = starts.size() - size_t(closingParagraphs);
    size_t last = closingIndex - 1;
    while (last > 0 && paragraphAt(text, starts, last).trimmed().isEmpty())
        --last;
    const QString before = text.left(starts[last]);
    QString lastBody = text.mid(starts[last], starts[closingIndex] - starts[last]);
    const QString closing = text.mid(starts[closingIndex]);
    if (!LeftTrimmed(before).isEmpty()) {
        WrapElement().Value = before;
        PrintWrappedText(false, false, LeftX, false);
    } else {
        // As PrintWrappedText begins: the (empty) caption, the text without leading blanks.
        PrintElement(LabelElement);
        lastBody = LeftTrimmed(before + lastBody);
    }
    if (printClosingApart(lastBody, closing))
        return;
    KeepClosingWithBody([&lastBody] { PrintWrappedParagraphs(lastBody, LeftX); },
                        [&closing] { PrintWrappedParagraphs(closing, LeftX); });
    PrintWrappedParagraphs(lastBody, LeftX);
    print::ForgetPageBreakAt();
    PrintWrappedParagraphs(closing, LeftX);
}
