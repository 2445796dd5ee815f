#include "print/SectionText.h"

#include "common/modService.h"
#include "common/records.h"
#include "platform/Services.h"
#include "print/TextFlow.h"
#include "print/modPrint.h"

#include <array>
#include <functional>

QString SectionText;

namespace {

// The value of each insert index; the indices beyond the table stand for nothing.
const std::array<std::function<QString()>, 18>& placeholderValues() {
    static const std::array<std::function<QString()>, 18> values = {
        [] { return CurrentClient.txtFirst; },                                 // 0
        [] { return CurrentClient.txtMI; },                                    // 1
        [] { return CurrentClient.txtLast; },                                  // 2
        [] { return CurrentClient.txtStreet; },                                // 3
        [] { return CurrentClient.txtCity; },                                  // 4
        [] { return CurrentClient.txtState; },                                 // 5
        [] { return CurrentClient.txtZip; },                                   // 6
        [] { return QString(); },                                              // 7
        [] { return CurrentVaradazor; },                                       // 8
        [] { return CompanyElement.Value; },                                   // 9
        [] { return AddressElement.Value; },                                   // 10
        [] { return FormatDate(ShortDateText(platform::clock().today())); },   // 11
        [] { return QString(); },                                              // 12
        [] { return CurrentJewelry.txtCertNo; },                               // 13
        [] { return CurrentJewelry.txtAppraisal_Type; },                       // 14
        [] { return CurrentJewelry.txtJewelry; },                              // 15
        [] { return CurrentJewelry.txtDesc; },                                 // 16
        [] { return FormatMoney(CurrentJewelry.numGrand_Total_Value); },       // 17
    };
    return values;
}

const QString kOpen = QStringLiteral("<<");
const QString kClose = QStringLiteral(">>");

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
        start = pos + (SectionText.size() - (before - length));
    }
}

void PrintSectionBody(const QString& text) {
    LabelElement.Value = QString();
    LabelElement.Align = 0;
    WrapElement().Value = text;
    PrintWrappedText(false, false, LeftX, false);
}
