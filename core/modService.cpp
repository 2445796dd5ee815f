#include "core/modService.h"
#include "core/StoredDates.h"
#include "core/DecimalMoney.h"

#include "core/records.h"
#include "platform/SystemServices.h"

#include <QLocale>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

// ---- Number patterns --------------------------------------------------------------------------

// A number as decimal digits: value = 0.d1d2...dn x 10^pointPos, sign apart.
struct DecimalDigits {
    bool negative = false;
    std::string digits; // no leading zeros except for the value 0 ("0")
    int pointPos = 1;   // digits before the decimal point
};

struct NumberPattern {
    bool grouping = false;
    int minIntDigits = 0; // integer digits always shown ("0" placeholders)
    int maxDecimals = 0;  // placeholders after the point
    int minDecimals = 0;  // up to the last "0" after the point
    bool hasPoint = false;
};

NumberPattern parsePattern(QStringView pattern) {
    NumberPattern p;
    const qsizetype point = pattern.indexOf(QLatin1Char('.'));
    const QStringView intPart = point < 0 ? pattern : pattern.left(point);
    const QStringView decPart = point < 0 ? QStringView() : pattern.mid(point + 1);
    p.hasPoint = point >= 0;

    bool seenZero = false;
    for (QChar c : intPart) {
        if (c == QLatin1Char(',')) {
            p.grouping = true;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (c == QLatin1Char('0'))
                seenZero = true;
            if (seenZero)
                ++p.minIntDigits;
        }
    }
    for (QChar c : decPart) {
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            ++p.maxDecimals;
            if (c == QLatin1Char('0'))
                p.minDecimals = p.maxDecimals;
        }
    }
    return p;
}

void roundDigits(DecimalDigits& d, int decimals);

// The seven-significant-digit reading of a single: its exact decimal expansion rounded to
// seven significant digits, halves away from zero (so that 12345.625, which a single holds
// exactly, reads as 12345.63 and not as the even neighbour).
DecimalDigits digitsOfSingle(float value) {
    DecimalDigits d;
    if (std::isnan(value))
        value = 0;
    if (std::isinf(value))
        value = value > 0 ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max();
    d.negative = std::signbit(value);
    if (value == 0) {
        d.digits = "0";
        d.pointPos = 1;
        return d;
    }
    // Every single is a double, and a double's exact expansion has at most 767 significant
    // digits; a single's has at most 112. 120 digits after the first give it exactly.
    char buf[160];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(static_cast<double>(value)),
                                   std::chars_format::scientific, 120);
    // "d.ddd...e+XX": the first eight digits are all that the rounding to seven reads.
    const char* e = std::find(buf, res.ptr, 'e');
    int exponent = 0;
    std::from_chars(e + (e[1] == '+' ? 2 : 1), res.ptr, exponent);
    d.digits.assign(1, buf[0]).append(buf + 2, 7);
    d.pointPos = exponent + 1;
    // Seven significant digits: roundDigits keeps pointPos + decimals digits.
    roundDigits(d, 7 - d.pointPos);
    while (d.digits.size() > 1 && d.digits.back() == '0' &&
           static_cast<int>(d.digits.size()) > d.pointPos)
        d.digits.pop_back();
    return d;
}

// The decimal reading of a money amount: the shortest decimal that reads back as the same
// double (100000.45 reads as 100000.45, 1500000.25 as 1500000.25, 2.675 as 2.675). The value
// is taken as the double it is: nothing is guessed about where it came from (the amounts that
// older versions stored as singles are converted once, when their file is converted).
DecimalDigits digitsOfAmount(double value) {
    DecimalDigits d;
    if (std::isnan(value))
        value = 0;
    if (std::isinf(value))
        value =
            value > 0 ? std::numeric_limits<double>::max() : -std::numeric_limits<double>::max();
    d.negative = std::signbit(value);
    if (value == 0) {
        d.digits = "0";
        d.pointPos = 1;
        return d;
    }
    char buf[64];
    const std::to_chars_result res =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
    // "d[.ddd]e+XX"
    const char* e = std::find(buf, res.ptr, 'e');
    int exponent = 0;
    std::from_chars(e + (e[1] == '+' ? 2 : 1), res.ptr, exponent);
    d.digits.assign(1, buf[0]);
    if (e - buf > 2)
        d.digits.append(buf + 2, static_cast<size_t>(e - (buf + 2)));
    d.pointPos = exponent + 1;
    return d;
}

DecimalDigits digitsOfInteger(int64_t value) {
    DecimalDigits d;
    d.negative = value < 0;
    const uint64_t magnitude =
        d.negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    d.digits = std::to_string(magnitude);
    d.pointPos = static_cast<int>(d.digits.size());
    return d;
}

// Rounds to the given number of decimals, halves away from zero.
void roundDigits(DecimalDigits& d, int decimals) {
    const int keep = d.pointPos + decimals;
    if (keep >= static_cast<int>(d.digits.size()))
        return;
    if (keep < 0) {
        d.digits = "0";
        d.pointPos = 1;
        return;
    }
    const bool up = d.digits[keep] >= '5';
    d.digits.resize(keep);
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[i] == '9')
            d.digits[i--] = '0';
        if (i >= 0) {
            ++d.digits[i];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.pointPos;
        }
    }
    if (d.digits.empty() || d.digits.find_first_not_of('0') == std::string::npos) {
        d.digits = "0";
        d.pointPos = 1;
    }
}

QString applyPattern(DecimalDigits d, const QString& pattern) {
    const NumberPattern p = parsePattern(pattern);
    roundDigits(d, p.maxDecimals);
    const bool isZero = d.digits.find_first_not_of('0') == std::string::npos;

    std::string intDigits;
    for (int i = 0; i < d.pointPos; ++i)
        intDigits += i < static_cast<int>(d.digits.size()) ? d.digits[i] : '0';
    const auto firstNonZero = intDigits.find_first_not_of('0');
    intDigits = firstNonZero == std::string::npos ? std::string() : intDigits.substr(firstNonZero);
    if (static_cast<int>(intDigits.size()) < p.minIntDigits)
        intDigits.insert(0, p.minIntDigits - intDigits.size(), '0');

    std::string decDigits;
    for (int i = 0; i < p.maxDecimals; ++i) {
        const int at = d.pointPos + i;
        decDigits += at >= 0 && at < static_cast<int>(d.digits.size()) ? d.digits[at] : '0';
    }
    while (static_cast<int>(decDigits.size()) > p.minDecimals && decDigits.back() == '0')
        decDigits.pop_back();

    QString out;
    out.reserve(qsizetype(intDigits.size() + decDigits.size()) * (1 + ThousandsSeparator.size()) +
                DecimalSeparator.size() + 1);
    if (d.negative && !isZero)
        out += QLatin1Char('-');
    const int n = static_cast<int>(intDigits.size());
    for (int i = 0; i < n; ++i) {
        if (p.grouping && i > 0 && (n - i) % 3 == 0)
            out += ThousandsSeparator;
        out += QLatin1Char(intDigits[i]);
    }
    if (p.hasPoint && p.maxDecimals > 0)
        out.append(DecimalSeparator)
            .append(QLatin1String(decDigits.data(), qsizetype(decDigits.size())));
    return out;
}

// ---- Dates ------------------------------------------------------------------------------------

QLocale dateLocale() { return platform::localeSettings().dateLocale(); }

// Every run of "y" outside quoted text becomes "yyyy".
QString withFourDigitYear(const QString& format) {
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('y')) {
            while (i + 1 < format.size() && format[i + 1] == QLatin1Char('y'))
                ++i;
            out += QStringLiteral("yyyy");
        } else {
            out += c;
        }
    }
    return out;
}

// The short date form of one locale, found once per locale and short date format: the
// format with a four-digit year and, when it holds only day, month and year numbers between
// literal marks, its pieces, so that a date's text is put together without the locale.
struct ShortDatePattern {
    struct Piece {
        char16_t field = 0; // 'd', 'M', 'y', 'N' (month name), or 0 for the literal text
        int width = 0;      // the digits at least (numbers)
        QString text;       // the literal text
    };

    QLocale locale;
    QString localeFormat; // the locale's own short date format, as found
    QString format;       // with a four-digit year
    std::vector<Piece> pieces;
    QString monthNames[12]; // as the locale writes them in this format (MMM or MMMM)
    qsizetype longest = 0;
    // True when the pieces give exactly the locale's text for every year from 1 to 9999.
    bool plain = false;

    QString text(int year, int month, int day) const {
        QString out(longest, Qt::Uninitialized);
        QChar* at = out.data();
        const auto number = [&](int value, int width) {
            char16_t digits[4];
            int n = 0;
            do {
                digits[n++] = char16_t(u'0' + value % 10);
                value /= 10;
            } while (value > 0);
            while (n < width)
                digits[n++] = u'0';
            while (n > 0)
                *at++ = QChar(digits[--n]);
        };
        for (const Piece& p : pieces) {
            switch (p.field) {
            case u'd':
                number(day, p.width);
                break;
            case u'M':
                number(month, p.width);
                break;
            case u'y':
                number(year, p.width);
                break;
            case u'N': {
                const QString& name = monthNames[month - 1];
                std::copy(name.cbegin(), name.cend(), at);
                at += name.size();
                break;
            }
            default:
                std::copy(p.text.cbegin(), p.text.cend(), at);
                at += p.text.size();
            }
        }
        out.truncate(at - out.constData());
        return out;
    }

    // The pieces of `format`: runs of d, dd, M, MM, MMM, MMMM and yyyy, and literal text
    // without letters or quotes; false for any other format.
    bool split() {
        pieces.clear();
        longest = 0;
        for (qsizetype i = 0; i < format.size();) {
            const QChar c = format[i];
            qsizetype run = 1;
            while (i + run < format.size() && format[i + run] == c)
                ++run;
            if (c == u'M' && (run == 3 || run == 4)) {
                if (pieces.end() != std::find_if(pieces.begin(), pieces.end(),
                                                 [](const Piece& p) { return p.field == u'N'; }))
                    return false; // two month names
                const QString token(run, u'M');
                qsizetype widest = 0;
                for (int m = 1; m <= 12; ++m) {
                    monthNames[m - 1] = locale.toString(QDate(2000, m, 1), token);
                    widest = std::max(widest, monthNames[m - 1].size());
                }
                longest += widest;
                pieces.push_back({u'N', 0, QString()});
            } else if (c == u'd' || c == u'M' || c == u'y') {
                if (c == u'y' ? run != 4 : run > 2)
                    return false;
                pieces.push_back({c.unicode(), int(run), QString()});
                longest += 4;
            } else if (c.isLetter() || c == u'\'') {
                return false;
            } else {
                if (pieces.empty() || pieces.back().field != 0)
                    pieces.push_back({});
                pieces.back().text += QStringView(format).mid(i, run);
                longest += run;
            }
            i += run;
        }
        return true;
    }

    void make(const QLocale& l, const QString& own) {
        locale = l;
        localeFormat = own;
        format = withFourDigitYear(own);
        plain = split();
        // Held to the locale's own text over dates of every month whose numbers have every
        // digit and every length.
        static const QDate probes[] = {QDate(1, 1, 1),     QDate(8, 2, 29),     QDate(87, 3, 30),
                                       QDate(999, 4, 15),  QDate(1000, 5, 10),  QDate(2002, 6, 26),
                                       QDate(2024, 7, 4),  QDate(1968, 8, 28),  QDate(4567, 9, 19),
                                       QDate(3210, 10, 7), QDate(2345, 11, 23), QDate(9999, 12, 31),
                                       QDate(2024, 2, 29), QDate(2000, 1, 20)};
        for (const QDate& d : probes)
            if (plain && text(d.year(), d.month(), d.day()) != locale.toString(d, format))
                plain = false;
    }
};

// The pattern of `locale`, made anew whenever the locale or its short date format changes.
const ShortDatePattern& shortDatePattern(const QLocale& locale) {
    thread_local ShortDatePattern pattern;
    thread_local bool made = false;
    const QString own = locale.dateFormat(QLocale::ShortFormat);
    if (!made || pattern.locale != locale || pattern.localeFormat != own) {
        pattern.make(locale, own);
        made = true;
    }
    return pattern;
}

} // namespace

QString TrimBlanks(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == QLatin1Char(' '))
        ++first;
    while (last > first && text[last - 1] == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

QString FormatNumber(float value, const QString& pattern) {
    return applyPattern(digitsOfSingle(value), pattern);
}

QString FormatNumber(double value, const QString& pattern) {
    return applyPattern(digitsOfAmount(value), pattern);
}

QString FormatInteger(int64_t value, const QString& pattern) {
    return applyPattern(digitsOfInteger(value), pattern);
}

QString FormatNumber(const Decimal& value, const QString& pattern) {
    DecimalDigits d;
    d.negative = value.isNegative();
    if (value.isZero()) {
        d.digits = "0";
        d.pointPos = 1;
    } else {
        d.digits = value.digits();
        d.pointPos = int(value.digits().size()) + value.exponent();
    }
    return applyPattern(std::move(d), pattern);
}

namespace {

// The number at the start of a typed text, read as ParseLocaleNumber describes, in
// `Number`'s precision; a number too large for it gives its largest value.
// `scanned`, when given, receives the number's text as read (sign, digits, point, exponent).
template <class Number> Number parseLocale(const QString& text, std::string* scanned = nullptr) {
    QString t = text;
    if (!DecimalSeparator.isEmpty() && DecimalSeparator != QLatin1String(".")) {
        const qsizetype at = t.indexOf(DecimalSeparator, 0, Qt::CaseSensitive);
        if (at >= 0)
            t.replace(at, DecimalSeparator.size(), QLatin1Char('.'));
    }

    // Collect sign, mantissa and exponent, skipping blanks, tabs and line feeds.
    std::string number;
    bool sign = false, point = false, mantissaDigits = false;
    int intDigits = 0;        // significant digits before the point
    int leadingFracZeros = 0; // zeros right after the point before any significant digit
    bool significant = false;
    std::string exponent;
    enum { Mantissa, ExpStart, ExpDigits } state = Mantissa;
    for (QChar qc : t) {
        const char16_t c = qc.unicode();
        if (c == u' ' || c == u'\t' || c == u'\n')
            continue;
        if (state == Mantissa) {
            if ((c == u'+' || c == u'-') && !sign && number.empty()) {
                sign = true;
                if (c == u'-')
                    number += '-';
            } else if (c >= u'0' && c <= u'9') {
                number += static_cast<char>(c);
                mantissaDigits = true;
                if (c != u'0')
                    significant = true;
                if (!point && significant)
                    ++intDigits;
                if (point && !significant)
                    ++leadingFracZeros;
            } else if (c == u'.' && !point) {
                point = true;
                number += '.';
            } else if ((c == u'e' || c == u'E') && mantissaDigits) {
                state = ExpStart;
            } else {
                break;
            }
        } else {
            if (state == ExpStart && (c == u'+' || c == u'-') && exponent.empty()) {
                exponent += static_cast<char>(c);
            } else if (c >= u'0' && c <= u'9') {
                exponent += static_cast<char>(c);
                state = ExpDigits;
            } else {
                break;
            }
        }
    }
    if (!mantissaDigits)
        return Number(0);

    std::string full = number;
    long long expValue = 0;
    if (state == ExpDigits) {
        full += 'e' + exponent;
        // Clamped reading of the exponent, enough to tell overflow from underflow.
        bool negExp = false;
        for (char c : exponent) {
            if (c == '-')
                negExp = true;
            else if (c >= '0' && c <= '9')
                expValue = std::min<long long>(expValue * 10 + (c - '0'), 1000000);
        }
        if (negExp)
            expValue = -expValue;
    }

    if (scanned)
        *scanned = full;
    Number value = 0;
    const char* first = full.data();
    const auto res = std::from_chars(first, first + full.size(), value);
    const Number largest = std::numeric_limits<Number>::max();
    if (res.ec == std::errc::result_out_of_range) {
        if (!significant)
            return Number(0);
        const long long magnitude = (intDigits > 0 ? intDigits : -leadingFracZeros) + expValue;
        value = magnitude > 0 ? largest : Number(0);
        return number.front() == '-' ? -value : value;
    }
    if (res.ec != std::errc())
        return Number(0);
    if (std::isinf(value))
        value = value > 0 ? largest : -largest;
    return value;
}

} // namespace

float ParseLocaleNumber(const QString& text) { return parseLocale<float>(text); }

double ParseLocaleAmount(const QString& text) { return parseLocale<double>(text); }

Decimal ParseLocaleDecimal(const QString& text) {
    std::string scanned;
    const double value = parseLocale<double>(text, &scanned);
    // Beyond the doubles, or too small for them, the number is what ParseLocaleAmount makes of
    // it; otherwise it is exactly what was typed.
    Decimal exact;
    if (value == 0 || std::fabs(value) == std::numeric_limits<double>::max() ||
        !Decimal::OfText(scanned, exact))
        return Decimal::OfAmount(value);
    return exact.roundedToDigits(kDecimalDigits);
}

namespace {
// What a rounding code rounds values from on: below it a value is kept as it is.
double roundingThreshold(int16_t code) {
    return code >= 0 ? code * 10.0 : 1.0 / std::fabs(code * 10.0);
}
// The pattern a rounding code rounds to (code 1 rounds to tens: the value is divided by ten
// before and multiplied after); null for a code that does not round.
const QString* roundingPattern(int16_t code) {
    if (code > 1 || code < -3)
        return nullptr;
    static const QString patterns[] = {QStringLiteral("#######0"), QStringLiteral("#######0.0"),
                                       QStringLiteral("#######0.00"),
                                       QStringLiteral("#######0.000")};
    return &patterns[code == 1 ? 0 : -code];
}
} // namespace

float RoundByFactor(float value, int16_t code) {
    const QString* pattern = roundingPattern(code);
    if (static_cast<double>(value) < roundingThreshold(code) || !pattern)
        return value;
    if (code == 1)
        return ParseLocaleNumber(FormatNumber(value / 10.0f, *pattern)) * 10.0f;
    return ParseLocaleNumber(FormatNumber(value, *pattern));
}

namespace {
const QString* displayPattern(int16_t code) {
    if (code > 0 || code < -4)
        return nullptr;
    static const QString patterns[] = {
        QStringLiteral("###,###,##0"), QStringLiteral("###,###,##0.0"),
        QStringLiteral("###,###,##0.00"), QStringLiteral("###,###,##0.000"),
        QStringLiteral("###,###,##0.0000")};
    return &patterns[-code];
}
} // namespace

double RoundByFactor(double value, int16_t code) {
    const QString* pattern = roundingPattern(code);
    if (value < roundingThreshold(code) || !pattern)
        return value;
    if (code == 1)
        return ParseLocaleAmount(FormatNumber(value / 10.0, *pattern)) * 10.0;
    return ParseLocaleAmount(FormatNumber(value, *pattern));
}

Decimal RoundByFactor(const Decimal& value, int16_t code) {
    if (code > 1 || code < -3)
        return value;
    // The threshold: code x 10, or 1 / |code x 10| (1/30 for three decimals).
    const Decimal scaled = code < 0 ? value * Decimal::OfInteger(-code * 10) : value;
    const Decimal threshold = code < 0 ? Decimal::OfInteger(1) : Decimal::OfInteger(code * 10);
    if (scaled < threshold)
        return value;
    return value.rounded(-code);
}

QString FormatByDisplayFactor(float value, int16_t code) {
    const QString* pattern = displayPattern(code);
    return pattern ? FormatNumber(value, *pattern) : QStringLiteral("Err");
}

QString FormatByDisplayFactor(double value, int16_t code) {
    const QString* pattern = displayPattern(code);
    return pattern ? FormatNumber(value, *pattern) : QStringLiteral("Err");
}

int64_t RoundHalfEven(double value) {
    if (std::isnan(value))
        return 0;
    if (value >= 9.2e18)
        return std::numeric_limits<int64_t>::max();
    if (value <= -9.2e18)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(std::nearbyint(value)); // the default rounding: halves to even
}

int64_t IntegerDivide(double dividend, double divisor) {
    const int64_t d = RoundHalfEven(divisor);
    if (d == 0)
        return 0;
    return RoundHalfEven(dividend) / d;
}

QString FormatByDisplayFactor(const Decimal& value, int16_t code) {
    const QString* pattern = displayPattern(code);
    return pattern ? FormatNumber(value, *pattern) : QStringLiteral("Err");
}

QString FormatMoney(double value) {
    return CurrencySymbol + FormatByDisplayFactor(value, Factors.Value_Display_Factor);
}

QString FormatMoney(const Decimal& value) {
    return CurrencySymbol + FormatByDisplayFactor(value, Factors.Value_Display_Factor);
}

QString AmountRangeText() {
    return QStringLiteral("0 to ") + FormatNumber(kLargestAmount, QStringLiteral("###,###,##0.00"));
}

int MoneyDecimals() {
    const int code = Factors.Value_Display_Factor;
    return code > 0 || code < -4 ? -1 : -code;
}

std::optional<int64_t> MoneyUnits(double value) {
    const int decimals = MoneyDecimals();
    if (decimals < 0 || !std::isfinite(value) || std::fabs(value) >= 1e15)
        return std::nullopt;
    DecimalDigits d = digitsOfAmount(value);
    roundDigits(d, decimals);
    int64_t units = 0;
    for (int i = 0; i < d.pointPos + decimals; ++i)
        units = units * 10 + (i < static_cast<int>(d.digits.size()) ? d.digits[i] - '0' : 0);
    return d.negative ? -units : units;
}

double AmountOfUnits(int64_t units) {
    const int decimals = std::max(MoneyDecimals(), 0);
    // The decimal text of the units read back: the double nearest to the decimal amount.
    std::string text = std::to_string(units < 0 ? -units : units);
    if (decimals > 0) {
        if (static_cast<int>(text.size()) <= decimals)
            text.insert(0, decimals + 1 - text.size(), '0');
        text.insert(text.size() - decimals, 1, '.');
    }
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return units < 0 ? -value : value;
}

double RoundMoney(double value) {
    const std::optional<int64_t> units = MoneyUnits(value);
    return units ? AmountOfUnits(*units) : value;
}

Decimal RoundMoney(const Decimal& value) {
    const int decimals = MoneyDecimals();
    return decimals < 0 ? value : value.rounded(decimals);
}

MoneySum& MoneySum::add(double amount) {
    plain_ += amount;
    const std::optional<int64_t> units = MoneyUnits(amount);
    if (units)
        units_ += *units;
    else
        rounded_ = false;
    return *this;
}

double MoneySum::value() const { return rounded_ ? AmountOfUnits(units_) : plain_; }

QString FormatCount(int16_t count) { return FormatInteger(count, QStringLiteral("##,##0")); }

QString FormatMargin(float value) { return FormatNumber(value, QStringLiteral("##0.0##")); }

QString FormatOptionalDecimal(float value) {
    const QString oneDecimal = FormatNumber(value, QStringLiteral("##0.0"));
    const double tenths = std::round(static_cast<double>(ParseLocaleNumber(oneDecimal)) * 10.0);
    if (std::fmod(tenths, 10.0) != 0)
        return oneDecimal;
    return FormatNumber(value, QStringLiteral("##0"));
}

QString FormatOneDecimal(float value) {
    if (!(value > 0))
        return QStringLiteral("0");
    return FormatNumber(value, QStringLiteral("#0.0"));
}

QString ShortDateFormat() { return shortDatePattern(dateLocale()).format; }

QString ShortDateText(const QDate& date) {
    const QLocale locale = dateLocale();
    const ShortDatePattern& pattern = shortDatePattern(locale);
    if (pattern.plain && date.isValid()) {
        int year = 0, month = 0, day = 0;
        date.getDate(&year, &month, &day);
        if (year >= 1 && year <= 9999)
            return pattern.text(year, month, day);
    }
    return locale.toString(date, pattern.format);
}

QString ShortDateTextOfIso(QStringView stored) {
    const auto digit = [&](qsizetype i) { return stored[i].unicode() - u'0'; };
    const auto isDigit = [&](qsizetype i) { return unsigned(digit(i)) <= 9; };
    if (stored.size() >= 10 && isDigit(0) && isDigit(1) && isDigit(2) && isDigit(3) &&
        stored[4] == u'-' && isDigit(5) && isDigit(6) && stored[7] == u'-' && isDigit(8) &&
        isDigit(9)) {
        const int year = digit(0) * 1000 + digit(1) * 100 + digit(2) * 10 + digit(3);
        const int month = digit(5) * 10 + digit(6);
        const int day = digit(8) * 10 + digit(9);
        return QDate::isValid(year, month, day) ? ShortDateText(QDate(year, month, day))
                                                : QString();
    }
    const QDate date = QDate::fromString(stored.left(10), Qt::ISODate);
    return date.isValid() ? ShortDateText(date) : QString();
}

QDate ParseShortDate(const QString& text) {
    const QString trimmed = text.trimmed();
    QDate date = dateLocale().toDate(trimmed, ShortDateFormat());
    if (!date.isValid())
        date = QDate::fromString(trimmed, Qt::ISODate);
    return date;
}

QString FormatDate(const QString& dateText) {
    if (dateText.isEmpty())
        return QString();
    const QDate date = ParseShortDate(dateText);
    if (!date.isValid())
        return dateText;
    return FormatDate(date, Margins.Date_Format);
}

QString FormatDate(const QDate& date, const QString& format) {
    const QLocale loc = dateLocale();
    if (format.compare(QLatin1String("Long Date"), Qt::CaseInsensitive) == 0)
        return loc.toString(date, QLocale::LongFormat);
    if (format.compare(QLatin1String("Medium Date"), Qt::CaseInsensitive) == 0)
        return loc.toString(date, QStringLiteral("dd-MMM-yy"));
    if (format.compare(QLatin1String("mmmm d, yyyy"), Qt::CaseInsensitive) == 0)
        return loc.toString(date, QStringLiteral("MMMM d, yyyy"));
    if (format.compare(QLatin1String("d mmmm yyyy"), Qt::CaseInsensitive) == 0)
        return loc.toString(date, QStringLiteral("d MMMM yyyy"));
    // "Short Date", and a format that is none of the five: the short date.
    return ShortDateText(date);
}

QString FormatCertificateNumber(int32_t number) {
    return CertNoPrefix + FormatInteger(number, QStringLiteral("######")) + CertNoSuffix;
}

// Each text is put in place once: the whole length is known before the first is copied.
QString FormatClientName() {
    const Client_Rec& c = CurrentClient;
    QString name = c.txtFirst;
    const bool mi = !c.txtMI.isEmpty(), last = !c.txtLast.isEmpty();
    if (!mi && !last)
        return name;
    name.reserve(name.size() + (mi ? c.txtMI.size() + 2 : 0) + (last ? c.txtLast.size() + 1 : 0));
    if (mi)
        name.append(QLatin1Char(' ')).append(c.txtMI).append(QLatin1Char('.'));
    if (last)
        name.append(QLatin1Char(' ')).append(c.txtLast);
    return name;
}

QString FormatClientAddress() {
    const Client_Rec& c = CurrentClient;
    const auto part = [](const QString& text, qsizetype marks) {
        return text.isEmpty() ? 0 : text.size() + marks;
    };
    QString line;
    line.reserve(c.txtStreet.size() + 1 + part(c.txtCity, 2) + part(c.txtState, 2) +
                 part(c.txtZip, 1));
    line.append(c.txtStreet).append(QLatin1Char(','));
    if (!c.txtCity.isEmpty())
        line.append(QLatin1Char(' ')).append(c.txtCity).append(QLatin1Char(','));
    if (!c.txtState.isEmpty())
        line.append(QLatin1Char(' ')).append(c.txtState).append(QLatin1Char(' '));
    if (!c.txtZip.isEmpty())
        line.append(QLatin1Char(' ')).append(c.txtZip);
    return line;
}

int16_t IsDiamond(int16_t species) { return toFlag(species == kDiamondSpecies); }
int16_t IsColoredGem(int16_t species) { return toFlag(species != kDiamondSpecies); }
int16_t IsCabochonCut(int16_t cutMethod) { return toFlag(cutMethod == 1); }
int16_t IsCarvedCut(int16_t cutMethod) { return toFlag(cutMethod >= 2 && cutMethod <= 5); }
int16_t IsOtherShape(int16_t shape) { return toFlag(shape == 18 || shape == 19); }
int16_t IsRoundShape(int16_t shape) { return toFlag((shape >= 0 && shape <= 5) || shape == 18); }
int16_t IsTwoWidthShape(int16_t shape) { return toFlag(shape == 7); }

int16_t IsOtherShapeOrCarvedCut(int16_t shape, int16_t cutMethod) {
    return toFlag(IsOtherShape(shape) || IsCarvedCut(cutMethod));
}

int16_t CanPlotInclusions() {
    const Gem_Rec& g = CurrentGem;
    return toFlag(!(g.numQuantity > 1 || IsOtherShape(g.numShape) ||
                    IsCabochonCut(g.numCutMethod) || IsCarvedCut(g.numCutMethod)));
}
