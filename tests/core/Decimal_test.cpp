// The exact decimals that prices multiply: reading, arithmetic, rounding and the nearest
// binary values, against plain decimal texts.
#include "core/Decimal.h"
#include "core/DecimalMoney.h"
#include "core/records.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Turns a literal into a Decimal and reports the text if it is refused. The expectation doesn't
// stop the test, so a misspelt literal shows up here as well as in the comparison that uses it.
Decimal dec(const char* text) {
    Decimal d;
    EXPECT_TRUE(Decimal::OfText(text, d)) << text;
    return d;
}

TEST(Decimal, ReadsPlainTextsAndRefusesOthers) {
    EXPECT_EQ(dec("0004.1600").toString(), "4.16");
    // Zero has no sign: a negative zero prints as 0 and does not count as negative.
    EXPECT_EQ(dec("-0.0").toString(), "0");
    EXPECT_FALSE(dec("-0.0").isNegative());
    EXPECT_EQ(dec("1.5e3").toString(), "1500");
    EXPECT_EQ(dec("25E-4").toString(), "0.0025");
    EXPECT_EQ(dec(".5").toString(), "0.5");
    Decimal d;
    // The whole text has to be a number. A sign or a point without digits, an exponent without
    // digits, a second point, a letter or an inner space each make OfText return false.
    for (const char* bad : {"", "-", ".", "1e", "1e+", "1.2.3", "12a", "e5", "1 2"})
        EXPECT_FALSE(Decimal::OfText(bad, d)) << bad;
}

TEST(Decimal, SinglesAndDoublesReadAsTheirShortestDecimals) {
    // The single nearest to 4.16 is really 4.15999984741..., but it is read as the shortest
    // decimal that leads back to the same single.
    EXPECT_EQ(Decimal::OfSingle(4.16f).toString(), "4.16");
    EXPECT_EQ(Decimal::OfSingle(273.7f).toString(), "273.7");
    EXPECT_EQ(Decimal::OfSingle(0.001f).toString(), "0.001");
    EXPECT_EQ(Decimal::OfAmount(94249.5008).toString(), "94249.5008");
    EXPECT_EQ(Decimal::OfAmount(99999999999.99).toString(), "99999999999.99");
    EXPECT_EQ(Decimal::OfInteger(-32768).toString(), "-32768");
}

TEST(Decimal, ArithmeticIsExact) {
    EXPECT_EQ((dec("22656.13") * dec("4.16")).toString(), "94249.5008");
    // The product 104857625 is divided by a hundred by moving the point, so a percentage loses no
    // digits.
    EXPECT_EQ((dec("838861") * dec("125")).scaledByPowerOfTen(-2).toString(), "1048576.25");
    EXPECT_EQ((dec("0.1") + dec("0.2")).toString(), "0.3");
    EXPECT_EQ((dec("100") - dec("150.25")).toString(), "-50.25");
    EXPECT_EQ((dec("-1.5") * dec("-2")).toString(), "3");
    EXPECT_EQ((dec("-1.5") + dec("1.5")).toString(), "0");
    // The result has 21 significant digits, more than a double can hold, so binary arithmetic on
    // the way would show.
    EXPECT_EQ((dec("99999999999.99") * dec("99999.999")).toString(), "9999999899999000.00001");
    EXPECT_LT(dec("-2"), dec("-1"));
    EXPECT_LT(dec("0"), dec("0.001"));
    EXPECT_LT(dec("-0.001"), dec("0"));
    EXPECT_GT(dec("10"), dec("9.99"));
}

// A negative count of decimals rounds left of the point: 25 at -1 gives 30. Rounding is done once
// from the full value: 0.0049999999 at 2 gives 0, whereas going through 0.005 would give 0.01.
TEST(Decimal, RoundsHalvesAwayFromZero) {
    const struct {
        const char* value;
        int decimals;
        const char* rounded;
    } cases[] = {{"94249.5008", 0, "94250"},
                 {"94249.5008", 2, "94249.5"},
                 {"0.125", 2, "0.13"},
                 {"-0.125", 2, "-0.13"},
                 {"9.995", 2, "10"},
                 {"0.004", 2, "0"},
                 {"0.0049999999", 2, "0"},
                 {"25", -1, "30"},
                 {"14.9", -1, "10"},
                 {"0.5", 0, "1"},
                 {"0.4", 0, "0"},
                 {"999.5", 0, "1000"},
                 {"1.23", 5, "1.23"}};
    for (const auto& c : cases)
        EXPECT_EQ(dec(c.value).rounded(c.decimals).toString(), c.rounded)
            << c.value << " at " << c.decimals;
    EXPECT_EQ(dec("123.456789").roundedToDigits(4).toString(), "123.5");
}

TEST(Decimal, NearestBinaryValuesClampAtTheEnds) {
    EXPECT_EQ(dec("94249.5008").toDouble(), 94249.5008);
    EXPECT_EQ(dec("4.16").toSingle(), 4.16f);
    // Values beyond the range become the largest finite number of the same sign, not infinity, and
    // values too small become zero.
    EXPECT_EQ(dec("1e400").toDouble(), std::numeric_limits<double>::max());
    EXPECT_EQ(dec("-1e400").toDouble(), -std::numeric_limits<double>::max());
    EXPECT_EQ(dec("1e-400").toDouble(), 0.0);
    EXPECT_EQ(dec("1e39").toSingle(), std::numeric_limits<float>::max());
}

// The code is the power of ten rounded to, from -3 to 1 in these cases; -4 and 2 leave the value
// alone. Small values also stay as they are: 9.7 by 1 is not raised to 10, and 0.0333333 by -3 is
// kept while 0.0334 becomes 0.033. Negative values come back unchanged.
TEST(Decimal, RoundByFactorKeepsItsThresholds) {
    const struct {
        const char* value;
        int16_t code;
        const char* rounded;
    } cases[] = {{"345.678", -2, "345.68"},
                 {"0.049", -2, "0.049"},
                 {"0.05", -2, "0.05"},
                 {"2.675", -2, "2.68"},
                 {"345.678", 1, "350"},
                 {"9.7", 1, "9.7"},
                 {"-20", 1, "-20"},
                 {"2.5", 0, "3"},
                 {"-2.5", 0, "-2.5"},
                 {"0.09", -1, "0.09"},
                 {"0.0625", -3, "0.063"},
                 {"0.03", -3, "0.03"},
                 {"0.0333333", -3, "0.0333333"},
                 {"0.0334", -3, "0.033"},
                 {"345.678", -4, "345.678"},
                 {"345.678", 2, "345.678"}};
    for (const auto& c : cases)
        EXPECT_EQ(RoundByFactor(dec(c.value), c.code).toString(), c.rounded)
            << c.value << " by " << c.code;
}

TEST(Decimal, TypedTextsReadAsTyped) {
    // The separator is a global that ParseLocaleDecimal reads at each call. It is set back to a
    // point before the next check, as the remaining texts depend on it.
    DecimalSeparator = QStringLiteral(",");
    EXPECT_EQ(ParseLocaleDecimal(QStringLiteral("12,5 ct")).toString(), "12.5");
    DecimalSeparator = QStringLiteral(".");
    EXPECT_EQ(ParseLocaleDecimal(QStringLiteral("4.16")).toString(), "4.16");
    EXPECT_EQ(ParseLocaleDecimal(QStringLiteral("")).toString(), "0");
    // Reading stops at the first character that doesn't belong to the number. With a point as
    // separator the comma ends it, so 1 is left; in the same way "12,5 ct" above loses its unit.
    EXPECT_EQ(ParseLocaleDecimal(QStringLiteral("1,234.5")).toString(), "1");
    EXPECT_EQ(ParseLocaleDecimal(QStringLiteral("1e999")).toDouble(),
              std::numeric_limits<double>::max());
    EXPECT_TRUE(ParseLocaleDecimal(QStringLiteral("1e-999")).isZero());
    // Sixty threes are more than a Decimal keeps, so the digits are cut to kDecimalDigits.
    EXPECT_EQ(
        ParseLocaleDecimal(QStringLiteral("0.") + QString(60, QLatin1Char('3'))).digits().size(),
        size_t(kDecimalDigits));
}

} // namespace
