#include "data/NamedValues.h"

#include "core/modIniErr.h"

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
        value = value * 10 + (text[i].unicode() - u'0');
        if (value > kMax + 1)
            value = kMax + 1; // saturated; the rest of the digits cannot bring it back
    }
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

QString NamedNumberText(int32_t value) { return NumberWithSign(value); }

} // namespace data
