// The number parser and formatters of core/modService. The input is a settings byte (which
// decimal and thousands separators are in force), then the typed text, then, after a zero
// byte, a number pattern. Besides not crashing:
// - a parsed number is never infinite or NaN;
// - a parsed number written back in its shortest exact form (with the decimal separator in
//   force) parses to the same single;
// - the number formatted with every decimal shown parses to the single nearest its
//   seven-significant-digit reading;
// - rounding by a precision code gives a finite number;
// - a parsed amount (double precision) is finite and its shortest form parses to it again;
// - the text read as an exact decimal (what prices multiply) is the double that
//   ParseLocaleAmount reads, and rounds, multiplies and formats without a crash.
#include "core/DecimalMoney.h"
#include "core/modService.h"
#include "core/records.h"
#include "tests/fuzz/FuzzSupport.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

QString show(float v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return QString::fromLatin1(buf, r.ptr - buf);
}

// `text` with its "." replaced by the decimal separator in force.
QString localized(const char* first, const char* last) {
    QString s = QString::fromLatin1(first, last - first);
    s.replace(QLatin1Char('.'), DecimalSeparator);
    return s;
}

void check(bool ok, const char* what, const QString& text, float value, float again) {
    if (!ok)
        fuzz::finding(
            what, QStringLiteral("text: %1\nseparators: '%2' '%3'\nvalue: %4\nagain: %5")
                      .arg(text, DecimalSeparator, ThousandsSeparator, show(value), show(again)));
}

} // namespace

// The single nearest to the value's seven-significant-digit reading: its exact decimal
// expansion (a single has at most 112 significant digits) rounded half away from zero.
static float sevenDigitReading(float value) {
    char exact[160];
    const auto r = std::to_chars(exact, exact + sizeof exact, std::fabs(value),
                                 std::chars_format::scientific, 120);
    const std::string text(exact, r.ptr); // d.ddd...e[+-]xx
    const size_t e = text.find('e');
    const std::string digits = text.substr(0, 1) + text.substr(2, e - 2);
    const int exponent = std::stoi(text.substr(e + 1));
    long long kept = std::stoll(digits.substr(0, 7));
    if (digits[7] >= '5')
        ++kept;
    const std::string reading = std::to_string(kept) + "e" + std::to_string(exponent - 6);
    float nearest = 0;
    std::from_chars(reading.data(), reading.data() + reading.size(), nearest);
    return value < 0 ? -nearest : nearest;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    static const char* const separators[][2] = {{".", ","}, {",", "."}, {",", " "}, {".", "'"}};
    const auto& sep = separators[data[0] % 4];
    DecimalSeparator = QString::fromLatin1(sep[0]);
    ThousandsSeparator = QString::fromLatin1(sep[1]);
    const char* rest = reinterpret_cast<const char*>(data + 1);
    const size_t restSize = size - 1;
    const char* zero = static_cast<const char*>(std::memchr(rest, 0, restSize));
    const size_t textSize = zero ? size_t(zero - rest) : restSize;
    const QString text = QString::fromUtf8(rest, qsizetype(textSize));
    const QString pattern =
        zero ? QString::fromUtf8(zero + 1, qsizetype(restSize - textSize - 1)) : QString();

    const float value = ParseLocaleNumber(text);
    check(std::isfinite(value), "a parsed number is not finite", text, value, 0);

    // The shortest exact form, back through the parser.
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    float again = ParseLocaleNumber(localized(buf, r.ptr));
    check(again == value, "the shortest form parses to another single", text, value, again);

    // Every decimal of the seven-significant-digit reading, back through the parser.
    const QString full = FormatNumber(value, QStringLiteral("0.") + QString(64, QLatin1Char('#')));
    again = ParseLocaleNumber(full);
    const float nearest = sevenDigitReading(value);
    check(again == nearest, "the formatted number parses to another single",
          text + QStringLiteral("\nformatted: ") + full, nearest, again);

    // The same in double precision, as amounts are read (the typed texts of older files that
    // their conversion checks against the stored singles among them).
    const double amount = ParseLocaleAmount(text);
    r = std::to_chars(buf, buf + sizeof buf, amount);
    const QString amountText = localized(buf, r.ptr);
    if (!std::isfinite(amount) || ParseLocaleAmount(amountText) != amount)
        fuzz::finding("an amount is not finite or its shortest form parses to another",
                      QStringLiteral("text: %1\nseparators: '%2' '%3'\namount: %4")
                          .arg(text, DecimalSeparator, ThousandsSeparator, amountText));

    for (int16_t code = -4; code <= 2; ++code) {
        const float rounded = RoundByFactor(value, code);
        check(std::isfinite(rounded), "rounding gives a number that is not finite", text, value,
              rounded);
    }

    // The exact decimal: the same number as the double reading, unless it was cut to its
    // kept digits, where the two may lie a double apart. A cut is possible wherever the text
    // holds more digits than are kept (the kept digits' trailing zeros are not counted, so the
    // decimal's own digits cannot tell).
    const Decimal exact = ParseLocaleDecimal(text);
    const bool mayBeCut = std::count_if(text.begin(), text.end(),
                                        [](QChar c) { return c.isDigit(); }) > kDecimalDigits;
    const double exactDouble = exact.toDouble();
    const bool adjacent = std::nextafter(exactDouble, amount) == amount;
    if (exactDouble != amount && !(mayBeCut && adjacent))
        fuzz::finding("the exact decimal is another number than the amount",
                      QStringLiteral("text: %1\ndecimal: %2")
                          .arg(text, QString::fromStdString(exact.toString())));
    const Decimal product = exact * exact - exact;
    for (int16_t code = -4; code <= 2; ++code)
        (void)std::isfinite(RoundByFactor(product, code).toDouble());
    (void)FormatByDisplayFactor(product.scaledByPowerOfTen(-2), -2);

    // Any pattern: no crash, for the single and for whole numbers.
    if (pattern.size() <= 256) {
        (void)FormatNumber(value, pattern);
        int64_t whole = 0;
        std::memcpy(&whole, data, std::min<size_t>(size, sizeof whole));
        (void)FormatInteger(whole, pattern);
        (void)FormatNumber(exact, pattern);
    }
    return 0;
}
