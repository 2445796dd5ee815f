/*
 * Converts between numbers and the text that stores them. ReadNamedNumber is lenient and returns a
 * number for whatever text it gets, IsNamedNumber tells a stored 0 from a text without a number,
 * and ReadVersionText is strict and takes the whole text or nothing.
 */
#include "data/NamedValues.h"

#include "core/modIniErr.h"

#include <QLocale>

#include <limits>

namespace data {

int32_t ReadNamedNumber(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    int64_t value = 0;
    for (; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i) {
        // Cannot overflow: value is at most 2147483648 here, and ten times that plus 9 fits in 64
        // bits.
        value = value * 10 + (text[i].unicode() - u'0');
        if (value > kMax + 1)
            value = kMax + 1; // saturated; the rest of the digits cannot bring it back
    }
    // The cap lies one above the largest positive result because the negative range reaches one
    // further: 99999999999 is held at 2147483648, which becomes -2147483648 with a minus sign and
    // 2147483647 without.
    if (negative)
        return static_cast<int32_t>(-value); // -2^31 fits
    return static_cast<int32_t>(value > kMax ? kMax : value);
}

bool IsNamedNumber(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        ++i;
    return i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9');
}

std::optional<double> ReadVersionText(const QString& text) {
    const auto isBlank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    const auto isDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && isBlank(text[i]))
        ++i;
    const qsizetype start = i;
    while (i < n && isDigit(text[i]))
        ++i;
    if (i == start)
        return std::nullopt;
    if (i < n && text[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && isDigit(text[i]))
            ++i;
    }
    const qsizetype end = i;
    while (i < n && isBlank(text[i]))
        ++i;
    // "5.2.1" stops at the second point and "5e1" at the letter, so both are refused.
    if (i != n)
        return std::nullopt;
    bool ok = false;
    // The C locale keeps the point as decimal separator whatever the user's regional settings are.
    const double value = QLocale::c().toDouble(QStringView(text).sliced(start, end - start), &ok);
    if (!ok)
        return std::nullopt;
    return value;
}

QString NamedNumberText(int32_t value) { return NumberWithSign(value); }

} // namespace data
