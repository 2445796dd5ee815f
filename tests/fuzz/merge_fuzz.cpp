// The placeholder merge of section texts (print/SectionText). The input is the list of insert
// names, one a line, then a zero byte, then the section text, both as written in the setup
// program. The client's first name itself looks like a placeholder. Besides not crashing and
// ending:
// - a text without "<<" comes back unchanged;
// - with no insert name listed, every text comes back unchanged;
// - with every value empty, the merge of the data fields never makes a text longer;
// - a name is only ever found at an index of the list, and a found name is equal to it.
#include "core/records.h"
#include "print/SectionText.h"
#include "tests/fuzz/FuzzSupport.h"

#include <algorithm>
#include <cstring>

namespace {

void check(bool ok, const char* what, const QString& text, const QString& merged) {
    if (!ok)
        fuzz::finding(what, QStringLiteral("text: %1\nmerged: %2").arg(text, merged));
}

QString merge(const QString& text) {
    SectionText = text;
    MergePlaceholders();
    return SectionText;
}

void setValues(bool empty) {
    CurrentClient = Client_Rec{};
    CurrentJewelry = Jewelry_Rec{};
    CurrentVaradazor.clear();
    CompanyElement.Value.clear();
    AddressElement.Value.clear();
    if (empty)
        return;
    CurrentClient.txtFirst = QStringLiteral("<<x>>");
    CurrentClient.txtLast = QStringLiteral("Lee>>");
    CurrentClient.txtMI = QStringLiteral("<<");
    CurrentJewelry.txtDesc = QStringLiteral("<<Desc>> and <<");
    CurrentJewelry.numGrand_Total_Value = 1250;
    CurrentVaradazor = QStringLiteral("J. Smith");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* bytes = reinterpret_cast<const char*>(data);
    const char* zero = static_cast<const char*>(std::memchr(bytes, 0, size));
    const size_t namesSize = zero ? size_t(zero - bytes) : 0;
    const QString names = QString::fromUtf8(bytes, qsizetype(namesSize));
    const size_t textStart = zero ? namesSize + 1 : 0;
    const QString text = QString::fromUtf8(bytes + textStart, qsizetype(size - textStart));

    // As the list reader leaves it: the entries, then one empty entry.
    InsertNames = names.split(QLatin1Char('\n'));
    InsertNames.append(QString());

    setValues(false);
    const QString merged = merge(text);
    if (!text.contains(QStringLiteral("<<")))
        check(merged == text, "a text without placeholders changed", text, merged);

    // The names of the data fields only (indices 0 to 10): the date and the total always
    // have a value.
    const QStringList listed = InsertNames;
    InsertNames = listed.mid(0, std::min<qsizetype>(listed.size() - 1, 11));
    InsertNames.append(QString());
    setValues(true);
    const QString emptied = merge(text);
    InsertNames = listed;
    check(emptied.size() <= text.size(), "empty values made the text longer", text, emptied);

    for (qsizetype pos = text.indexOf(QStringLiteral("<<")); pos >= 0 && pos < 64;
         pos = text.indexOf(QStringLiteral("<<"), pos + 1)) {
        const qsizetype close = text.indexOf(QStringLiteral(">>"), pos + 2);
        if (close < 0)
            break;
        const QString placeholder = text.mid(pos, close + 2 - pos);
        const int index = FindInsertName(placeholder);
        if (index >= 0)
            check(index < InsertNames.size() - 1 &&
                      InsertNames.at(index) == placeholder.mid(2, placeholder.size() - 4),
                  "a name was found at the wrong index", placeholder, QString::number(index));
    }

    InsertNames.clear();
    setValues(false);
    const QString untouched = merge(text);
    check(untouched == text, "a text changed with no insert name listed", text, untouched);
    return 0;
}
