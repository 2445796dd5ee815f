// The date reading of core/modService: a stored or typed short date text. The input's first
// byte picks the page setup's date format, the rest is the text. Besides not crashing:
// - a date read from a text is written back as a short date that reads as the same date;
// - a text that is no date is given back unchanged by the formatting, and "" stays "";
// - a date formatted by any of the five formats is never empty.
#include "core/modService.h"
#include "core/records.h"
#include "tests/fuzz/FuzzSupport.h"

#include <QDate>

namespace {

const char* const kFormats[] = {"Long Date",    "Medium Date", "Short Date",
                                "mmmm d, yyyy", "d mmmm yyyy", "other"};

void check(bool ok, const char* what, const QString& text, const QString& detail) {
    if (!ok)
        fuzz::finding(what, QStringLiteral("text: %1\n%2").arg(text, detail));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const QString format = QString::fromLatin1(kFormats[data[0] % std::size(kFormats)]);
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    Margins.Date_Format = format;

    const QDate date = ParseShortDate(text);
    const QString formatted = FormatDate(text);
    if (text.isEmpty()) {
        check(formatted.isEmpty(), "an empty date was formatted", text, formatted);
        return 0;
    }
    if (!date.isValid()) {
        check(formatted == text, "a text that is no date changed", text, formatted);
        return 0;
    }
    const QString shortText = ShortDateText(date);
    check(ParseShortDate(shortText) == date, "a short date reads back as another date", text,
          shortText + QStringLiteral(" <- ") + date.toString(Qt::ISODate));
    check(!formatted.isEmpty(), "a date was formatted as nothing", text, format);
    for (const char* f : kFormats)
        check(!FormatDate(date, QString::fromLatin1(f)).isEmpty(), "a format gave nothing", text,
              QString::fromLatin1(f));
    return 0;
}
