// Formatting, parsing and rounding: one table per routine, each run with "." and with ","
// as the decimal separator (the thousands separator then being the other one).
#include "core/modService.h"
#include "core/StoredDates.h"
#include "core/records.h"
#include "tests/support/FakeServices.h"

#include <charconv>
#include <cfloat>
#include <gtest/gtest.h>
#include <vector>

namespace {

// One run's pair of separators, decimal first. The two must differ, because local() swaps one for
// the other.
struct Separators {
    const char* decimal;
    const char* thousands;
};

// Fixture for the routines that read their settings from globals. Each TEST_P on it runs twice,
// once per Separators value, so an expected text is either passed through local() or holds no
// separator at all.
class ServiceTest : public ::testing::TestWithParam<Separators> {
protected:
    // The routines take no separator or symbol as an argument, so the globals have to be in place
    // before the test body runs. A test that needs another symbol or display factor overwrites it
    // itself.
    void SetUp() override {
        DecimalSeparator = QString::fromLatin1(GetParam().decimal);
        ThousandsSeparator = QString::fromLatin1(GetParam().thousands);
        CurrencySymbol = QStringLiteral("$");
        // Code -2 shows two decimals, so 1234.5 prints as "1,234.50".
        Factors.Value_Display_Factor = -2;
    }
    // Google Test calls this after a failed expectation too, so changed globals don't leak into
    // later tests.
    void TearDown() override {
        DecimalSeparator = saved_[0];
        ThousandsSeparator = saved_[1];
        CurrencySymbol = saved_[2];
        Factors = savedFactors_;
        Margins = savedMargins_;
        // These four are reset to empty or default values, not to a saved copy, so a test can't
        // rely on what they held before it.
        CertNoPrefix.clear();
        CertNoSuffix.clear();
        CurrentClient = Client_Rec{};
        CurrentGem = Gem_Rec{};
    }

    // Looks at the global that SetUp filled, so it is meaningful only between SetUp and TearDown.
    bool commaDecimal() const { return DecimalSeparator == QLatin1String(","); }
    // A text written with "." as decimal point and "," as thousands separator, in the
    // separators of the run.
    QString local(const QString& text) const {
        if (!commaDecimal())
            return text;
        // Both characters are swapped in one pass, so "12,345.50" becomes "12.345,50". Two
        // replacements in a row would merge them: after "." has become ",", the second would turn
        // every "," into ".".
        QString out = text;
        for (QChar& c : out) {
            if (c == QLatin1Char('.'))
                c = QLatin1Char(',');
            else if (c == QLatin1Char(','))
                c = QLatin1Char('.');
        }
        return out;
    }
    // Google Test prints a std::string as readable text when a comparison fails. A null and an
    // empty QString both turn into "", so tests that must tell them apart compare isNull()
    // instead.
    static std::string s(const QString& text) { return text.toStdString(); }

private:
    // The initialisers run when the fixture is constructed, before SetUp overwrites the globals.
    // TearDown reads the array by index, so the order here must stay decimal, thousands, symbol.
    QString saved_[3] = {DecimalSeparator, ThousandsSeparator, CurrencySymbol};
    Factors_Rec savedFactors_ = Factors;
    Margin_Rec savedMargins_ = Margins;
};

INSTANTIATE_TEST_SUITE_P(Separators, ServiceTest,
                         ::testing::Values(Separators{".", ","}, Separators{",", "."}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // separator itself can't be the name.
                             return std::string(info.param.decimal[0] == '.' ? "Point" : "Comma");
                         });

// The parser takes the longest number at the start and ignores the rest: "5-3" gives 5, and "2e"
// gives 2 because an exponent without digits is dropped. Blanks, tabs and line feeds are skipped
// even inside the number ("  - 4 2" is -42), but a carriage return ends it. A thousands separator
// ends it as well, so "1,234.5" gives 1 with a decimal point and 1.234 with a decimal comma.
TEST_P(ServiceTest, ParseLocaleNumber) {
    struct Case {
        const char* text; // as typed, "." and "," taken literally
        float withPoint;  // the result with "." as decimal separator
        float withComma;  // the result with ","
    };
    const float big = FLT_MAX;
    const std::vector<Case> cases = {
        {"12,5", 12, 12.5f},
        {"1,234.5", 1, 1.234f},
        {"12.5 ct", 12.5f, 12.5f},
        {"12.5", 12.5f, 12.5f},
        {"", 0, 0},
        {"abc", 0, 0},
        {"  - 4 2", -42, -42},
        {"\t+7\n", 7, 7},
        {"1.5e2", 150, 150},
        {"1,5e2", 1, 150},
        {"2e", 2, 2},
        {"2e+x", 2, 2},
        {".5", 0.5f, 0.5f},
        {",5", 0, 0.5f},
        {".", 0, 0},
        {"-", 0, 0},
        {"1.2.3", 1.2f, 1.2f},
        {"5-3", 5, 5},
        {"1\r2", 1, 1},
        {"$5", 0, 0},
        {"0.1", 0.1f, 0.1f},
        {"2.675", 2.675f, 2.675f},
        // Too large for single precision: the largest single, never infinity.
        {"1e39", big, big},
        {"-1e39", -big, -big},
        {"1e999999999999", big, big},
        {"100000000000000000000000000000000000000000000000000", big, big},
        {"3.4028236e38", big, big},
        {"3.4028234e38", big, big},
        {"1e-60", 0, 0},
        {"-1e-999999", -0.0f, -0.0f},
    };
    for (const Case& c : cases) {
        // The text goes in unchanged, not through local(), which is why each case carries two
        // results. The comparison is exact: "0.1" must give the very single that 0.1f is.
        const float expected = commaDecimal() ? c.withComma : c.withPoint;
        EXPECT_EQ(ParseLocaleNumber(QString::fromLatin1(c.text)), expected) << c.text;
    }
}

// Codes 0 to -3 round to that many decimals and code 1 rounds to tens, halves going up: 25 becomes
// 30. The other codes here (2, -4, -5) return the value unchanged, and so do negative values.
// Small values pass through as well: 0.049 at code -2, 0.09 at -1 and 9.7 at 1 stay as they are
// instead of becoming 0.05, 0.1 and 10. Code 0 has no such exception in the table: 0.4 becomes 0.
TEST_P(ServiceTest, RoundByFactor) {
    struct Case {
        float value;
        int16_t code;
        float expected;
    };
    const std::vector<Case> cases = {
        {345.678f, -2, 345.68f},
        {0.125f, -2, 0.13f},
        {0.049f, -2, 0.049f},
        {0.05f, -2, 0.05f},
        {2.675f, -2, 2.68f},
        {-5.555f, -2, -5.555f},
        {345.678f, 1, 350},
        {25, 1, 30},
        {14.9f, 1, 10},
        {9.7f, 1, 9.7f},
        {-20, 1, -20},
        {10, 1, 10},
        {345.678f, 0, 346},
        {2.5f, 0, 3},
        {0.4f, 0, 0},
        {0, 0, 0},
        {-2.5f, 0, -2.5f},
        {1234567.5f, 0, 1234568},
        {345.678f, -1, 345.7f},
        {0.09f, -1, 0.09f},
        {0.15f, -1, 0.2f},
        {345.678f, -3, 345.678f},
        {0.0625f, -3, 0.063f},
        {0.03f, -3, 0.03f},
        {345.678f, -4, 345.678f},
        {0.12345f, -4, 0.12345f},
        {345.678f, 2, 345.678f},
        {345.678f, -5, 345.678f},
        // Read back from its seven-digit text: just below the largest single, never infinity.
        {FLT_MAX, 0, 3.402823e38f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoundByFactor(c.value, c.code), c.expected) << c.value << " code " << c.code;
}

// Codes 0 to -4 give the number of decimals and the other codes tried give "Err", even code 1,
// which RoundByFactor accepts. Negative values are rounded here, and one that rounds to zero loses
// its sign: -0.4 prints as "0".
TEST_P(ServiceTest, FormatByDisplayFactor) {
    struct Case {
        float value;
        int16_t code;
        const char* expected; // "." decimal, "," thousands
    };
    // Rounding starts from the decimal reading, not the binary value. 2.675f is stored slightly
    // below 2.675, yet prints as "2.68". 999.995f shows the carry: it rounds up to 1000 and gains
    // a thousands separator.
    const std::vector<Case> cases = {
        {350, 0, "350"},
        {350, -1, "350.0"},
        {350, -2, "350.00"},
        {350, -3, "350.000"},
        {350, -4, "350.0000"},
        {12345.5f, -2, "12,345.50"},
        {-1234.5f, -1, "-1,234.5"},
        {1234567, 0, "1,234,567"},
        {0, 0, "0"},
        {0, -2, "0.00"},
        {0.5f, 0, "1"},
        {-0.4f, 0, "0"},
        {2.675f, -2, "2.68"},
        {0.125f, -2, "0.13"},
        {999.995f, -2, "1,000.00"},
        {123, 1, "Err"},
        {123, -5, "Err"},
        {123, 7, "Err"},
        // The seven-significant-digit reading of a large single.
        {1234567890.0f, 0, "1,234,568,000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(s(FormatByDisplayFactor(c.value, c.code)),
                  s(local(QString::fromLatin1(c.expected))))
            << c.value << " code " << c.code;
}

// The symbol comes first, before the minus sign ("$-1,234.50"), and stays in front of "Err" when
// the display code shows no number.
TEST_P(ServiceTest, FormatMoney) {
    struct Case {
        float value;
        int16_t displayCode;
        const char* symbol;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {1234.5f, -2, "$", "$1,234.50"}, {-1234.5f, -2, "$", "$-1,234.50"},
        {1234.5f, 0, "$", "$1,235"},     {0, -1, "", "0.0"},
        {5, -2, "EUR ", "EUR 5.00"},     {5, 3, "$", "$Err"},
    };
    for (const Case& c : cases) {
        // FormatMoney takes its number of decimals from this global, so each case sets it.
        // TearDown puts the old value back.
        Factors.Value_Display_Factor = c.displayCode;
        CurrencySymbol = QString::fromLatin1(c.symbol);
        // The symbol keeps its own "." and ",": only the number follows the separators.
        const QString expected = QString::fromLatin1(c.symbol) +
                                 local(QString::fromLatin1(c.expected).mid(int(strlen(c.symbol))));
        EXPECT_EQ(s(FormatMoney(c.value)), s(expected)) << c.value;
    }
}

// A money amount is a double: it prints as the decimal it reads as (the shortest that reads back
// as the same double), rounded halves away from zero, at any size; a value that a single holds
// exactly is read as the double it is too (1500000.25 is not the single's 1500000.2).
TEST_P(ServiceTest, MoneyAmountsKeepTheirCentsAtAnySize) {
    // One amount with the results of the routines that must agree on it: the printed text and the
    // whole number of cents.
    struct Case {
        double value;
        const char* shown; // FormatMoney at two decimals
        int64_t cents;     // MoneyUnits
    };
    // 2.675 and 0.005 are halves only in their decimal reading, and both round up. The amounts
    // above 16,777,216 are past the point where a single can still hold each whole number.
    // -1234.565 becomes -1,234.57: money rounds negatives too, unlike RoundByFactor.
    const std::vector<Case> cases = {
        {0.01, "$0.01", 1},
        {2.675, "$2.68", 268},
        {0.005, "$0.01", 1},
        {99999.99, "$99,999.99", 9999999},
        {100000.45, "$100,000.45", 10000045},
        {131072.03, "$131,072.03", 13107203},
        {1000000.30, "$1,000,000.30", 100000030},
        {16777217.01, "$16,777,217.01", 1677721701},
        {99999999.99, "$99,999,999.99", 9999999999},
        {99999999999.99, "$99,999,999,999.99", 9999999999999},
        {109441.61, "$109,441.61", 10944161},
        {-1234.565, "$-1,234.57", -123457},
        // Values that a single holds exactly, read as the doubles they are.
        {double(113699.45f), "$113,699.45", 11369945}, // 113699.453125
        {double(28334.775f), "$28,334.78", 2833478},   // 28334.775390625
        {double(7950.3452f), "$7,950.35", 795035},
        {1500000.25, "$1,500,000.25", 150000025},
        {1127398.75, "$1,127,398.75", 112739875},
        {40000008.0, "$40,000,008.00", 4000000800},
        {99999992.0, "$99,999,992.00", 9999999200},
        {0, "$0.00", 0},
    };
    for (const Case& c : cases) {
        // The "$" is skipped on the expected side and added back, so that local() swaps the
        // separators of the number only.
        EXPECT_EQ(s(FormatMoney(c.value)),
                  s(QStringLiteral("$") + local(QString::fromLatin1(c.shown + 1))))
            << c.value;
        EXPECT_EQ(MoneyUnits(c.value), std::optional<int64_t>(c.cents)) << c.value;
        // Equality is exact: the rounded amount must be the same double that the whole cents
        // convert to, not merely one close to it.
        EXPECT_EQ(RoundMoney(c.value), AmountOfUnits(c.cents)) << c.value;
    }
    // One unit is a cent while two decimals are shown, so 10000045 units are 100000.45.
    EXPECT_EQ(AmountOfUnits(10000045), 100000.45);
    EXPECT_EQ(AmountOfUnits(-1), -0.01);
    // The printed lines of an item add up: 7950.35 + 119.26 is 8069.61, not 8069.60.
    EXPECT_EQ(MoneySum().add(7950.3452).add(RoundMoney(7950.3452 * 1.5 / 100)).value(), 8069.61);
    // A money format that shows no number rounds nothing and sums as it is.
    Factors.Value_Display_Factor = 3;
    // An empty optional tells "this format shows no number" apart from an amount of zero units.
    EXPECT_EQ(MoneyUnits(1.234), std::nullopt);
    EXPECT_EQ(RoundMoney(1.234), 1.234);
    EXPECT_EQ(MoneySum().add(1.234).add(1).value(), 2.234);
    Factors.Value_Display_Factor = 0;
    // With code 0 the amounts round to whole numbers, so the half in 1234.5 goes up to 1235. The
    // next check carries through every digit: 99999999999.5 gains a twelfth one.
    EXPECT_EQ(RoundMoney(1234.5), 1235.0);
    EXPECT_EQ(s(FormatMoney(99999999999.5)),
              s(QStringLiteral("$") + local(QStringLiteral("100,000,000,000"))));
}

// Amounts are read as doubles, where ParseLocaleNumber gives a single. 99999999999.99 has thirteen
// digits, far more than a single can keep.
TEST_P(ServiceTest, ParseLocaleAmountKeepsEveryDigit) {
    EXPECT_EQ(ParseLocaleAmount(local(QStringLiteral("100000.45"))), 100000.45);
    EXPECT_EQ(ParseLocaleAmount(local(QStringLiteral("99999999999.99"))), 99999999999.99);
    // A null text counts as zero, like the empty text in ParseLocaleNumber.
    EXPECT_EQ(ParseLocaleAmount(QString()), 0.0);
    // An amount beyond the range of a double gives the largest double, not infinity, just as
    // ParseLocaleNumber stops at the largest single.
    EXPECT_EQ(ParseLocaleAmount(QStringLiteral("1e400")), std::numeric_limits<double>::max());
    // A double argument keeps its digits: 100000.46 has eight, one more than the seven-digit
    // reading of a single.
    EXPECT_EQ(RoundByFactor(100000.456, int16_t(-2)), 100000.46);
    // 16777217 is 2^24 + 1, the first whole number that a single can't hold, so a detour through
    // float would show here.
    EXPECT_EQ(RoundByFactor(16777217.4, int16_t(0)), 16777217.0);
}

// A single that holds an exact half rounds away from zero, as its seven-digit reading says.
TEST_P(ServiceTest, ExactHalvesRoundAwayFromZero) {
    struct Case {
        float value;
        int16_t code;
        const char* shown; // FormatByDisplayFactor, or FormatMoney for code -2
        float rounded;     // RoundByFactor
    };
    // The fractions .625, .875, .375, .5 and .5625 are sums of powers of two, so these singles
    // hold them exactly and the half is a real one. In the negative case the two routines part:
    // the text is rounded to "-12,345.63" while RoundByFactor returns -12345.625.
    const std::vector<Case> cases = {
        {12345.625f, -2, "12,345.63", 12345.63f}, // 98765 x 0.125
        {12345.875f, -2, "12,345.88", 12345.88f},
        {12345.375f, -2, "12,345.38", 12345.38f},
        {-12345.625f, -2, "-12,345.63", -12345.625f}, // negatives are never rounded
        {1234566.5f, 0, "1,234,567", 1234567.0f},
        {1000000.5f, 0, "1,000,001", 1000001.0f},
        {1234.5625f, -3, "1,234.563", 1234.563f},
        {0.125f, -2, "0.13", 0.13f},
        {2.5f, 0, "3", 3.0f},
        {2.675f, -2, "2.68", 2.68f},
        {1234.5f, -2, "1,234.50", 1234.5f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(s(FormatByDisplayFactor(c.value, c.code)), s(local(QString::fromLatin1(c.shown))))
            << c.value;
        // This comparison allows a difference of up to 4 units in the last place, unlike the exact
        // EXPECT_EQ in the RoundByFactor test.
        EXPECT_FLOAT_EQ(RoundByFactor(c.value, c.code), c.rounded) << c.value;
        // FormatMoney is told its decimals by the global factor, not by an argument, so only the
        // two-decimal cases can be repeated with it.
        if (c.code == -2) {
            // The same digits typed as a money amount, which is a double.
            const QByteArray digits = QByteArray::number(double(c.value), 'g', 7);
            double amount = 0;
            // Both the writing and the reading use "." whatever the separators of the run are, so
            // the digits reach the double unchanged.
            std::from_chars(digits.constData(), digits.constData() + digits.size(), amount);
            Factors.Value_Display_Factor = -2;
            EXPECT_EQ(s(FormatMoney(amount)),
                      s(QStringLiteral("$") + local(QString::fromLatin1(c.shown))))
                << c.value;
        }
    }
}

// The table includes both ends of the 16-bit range. -32768 matters because its positive
// counterpart doesn't fit in an int16_t.
TEST_P(ServiceTest, FormatCount) {
    const std::vector<std::pair<int16_t, const char*>> cases = {
        {0, "0"}, {7, "7"}, {999, "999"}, {1000, "1,000"}, {32767, "32,767"}, {-32768, "-32,768"},
    };
    for (const auto& [count, expected] : cases)
        EXPECT_EQ(s(FormatCount(count)), s(local(QString::fromLatin1(expected)))) << count;
}

// One decimal, left out when it is zero after rounding: 2.96 rounds to 3.0 and prints as "3".
// Halves go away from zero on both sides, a negative that rounds to zero loses its sign, and
// thousands are not grouped.
TEST_P(ServiceTest, FormatOptionalDecimal) {
    const std::vector<std::pair<float, const char*>> cases = {
        {3.25f, "3.3"},   {3.04f, "3"}, {2.96f, "3"},        {0, "0"},        {-1.25f, "-1.3"},
        {12.05f, "12.1"}, {0.04f, "0"}, {1234.5f, "1234.5"}, {59.3f, "59.3"}, {-0.04f, "0"},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(s(FormatOptionalDecimal(value)), s(local(QString::fromLatin1(expected))))
            << value;
}

// One to three decimals: the value is rounded to three, then trailing zeros go, but the first
// decimal stays. So 0.1234 gives "0.123", and 2.9996 rounds to 3.000 and gives "3.0". Thousands
// are not grouped.
TEST_P(ServiceTest, FormatMargin) {
    const std::vector<std::pair<float, const char*>> cases = {
        {0.5f, "0.5"},   {1, "1.0"},         {0.125f, "0.125"}, {0.1234f, "0.123"},  {0, "0.0"},
        {12.5f, "12.5"}, {0.0005f, "0.001"}, {2.9996f, "3.0"},  {1234.5f, "1234.5"},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(s(FormatMargin(value)), s(local(QString::fromLatin1(expected)))) << value;
}

// Zero and negative values give a bare "0", while a positive value keeps its decimal even when it
// rounds to nothing: 0.04 gives "0.0". The sign is therefore judged on the value before rounding.
TEST_P(ServiceTest, FormatOneDecimal) {
    const std::vector<std::pair<float, const char*>> cases = {
        {0, "0"}, {-1, "0"}, {2, "2.0"}, {0.25f, "0.3"}, {0.04f, "0.0"}, {1234.56f, "1234.6"},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(s(FormatOneDecimal(value)), s(local(QString::fromLatin1(expected)))) << value;
}

// A number of 0 is left out, so that only the prefix remains. A negative number is printed, and
// digits are never grouped, so the expected texts need no local().
TEST_P(ServiceTest, FormatCertificateNumber) {
    struct Case {
        const char* prefix;
        int32_t number;
        const char* suffix;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"A-", 42, "", "A-42"},
        {"A-", 0, "", "A-"},
        {"AB", 1234567, "XY", "AB1234567XY"},
        {"", 2147483647, "/Q", "2147483647/Q"},
        {"", -5, "", "-5"},
    };
    for (const Case& c : cases) {
        CertNoPrefix = QString::fromLatin1(c.prefix);
        CertNoSuffix = QString::fromLatin1(c.suffix);
        EXPECT_EQ(s(FormatCertificateNumber(c.number)), c.expected) << c.number;
    }
}

// The point belongs to the middle initial and vanishes with it. The blank before the last name
// depends on that name alone: without a first name it stays as a leading blank, and without a last
// name nothing trails.
TEST_P(ServiceTest, FormatClientName) {
    struct Case {
        const char* first;
        const char* mi;
        const char* last;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"Ann", "B", "Lee", "Ann B. Lee"},
        {"Ann", "", "Lee", "Ann Lee"},
        {"", "", "Lee", " Lee"},
        {"Ann", "", "", "Ann"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        CurrentClient.txtFirst = QString::fromLatin1(c.first);
        CurrentClient.txtMI = QString::fromLatin1(c.mi);
        CurrentClient.txtLast = QString::fromLatin1(c.last);
        EXPECT_EQ(s(FormatClientName()), c.expected);
    }
}

// The comma after the street is always written, and each other part that is present brings its
// own: " Springfield,", then " IL " and " 62701". That gives two blanks between state and zip, a
// trailing blank when the zip is empty, and a lone "," for an empty address.
TEST_P(ServiceTest, FormatClientAddress) {
    struct Case {
        const char* street;
        const char* city;
        const char* state;
        const char* zip;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"1 Main St", "Springfield", "IL", "62701", "1 Main St, Springfield, IL  62701"},
        {"1 Main St", "Springfield", "IL", "", "1 Main St, Springfield, IL "},
        {"", "Springfield", "", "", ", Springfield,"},
        {"1 Main St", "", "", "62701", "1 Main St, 62701"},
        {"", "", "", "", ","},
    };
    for (const Case& c : cases) {
        CurrentClient.txtStreet = QString::fromLatin1(c.street);
        CurrentClient.txtCity = QString::fromLatin1(c.city);
        CurrentClient.txtState = QString::fromLatin1(c.state);
        CurrentClient.txtZip = QString::fromLatin1(c.zip);
        EXPECT_EQ(s(FormatClientAddress()), c.expected);
    }
}

// Each predicate is tried on every code from -1 to 80, so an unexpected yes fails as surely as a
// missing one. The sets may overlap: shape 18 counts both as round and as other.
TEST_P(ServiceTest, GemCodePredicates) {
    struct Case {
        const char* name;
        int16_t (*predicate)(int16_t);
        std::vector<int16_t> trueFor;
    };
    // IsColoredGem is the exact opposite of IsDiamond over the range, and that includes -1.
    std::vector<int16_t> allButDiamond;
    for (int16_t code = -1; code <= 80; ++code)
        if (code != 76)
            allButDiamond.push_back(code);
    const std::vector<Case> cases = {
        {"IsDiamond", IsDiamond, {76}},
        {"IsColoredGem", IsColoredGem, allButDiamond},
        {"IsCabochonCut", IsCabochonCut, {1}},
        {"IsCarvedCut", IsCarvedCut, {2, 3, 4, 5}},
        {"IsOtherShape", IsOtherShape, {18, 19}},
        {"IsRoundShape", IsRoundShape, {0, 1, 2, 3, 4, 5, 18}},
        {"IsTwoWidthShape", IsTwoWidthShape, {7}},
    };
    for (const Case& c : cases) {
        for (int16_t code = -1; code <= 80; ++code) {
            const bool expected =
                std::find(c.trueFor.begin(), c.trueFor.end(), code) != c.trueFor.end();
            // The predicates return int16_t, not bool, and must give exactly kTrue or kFalse;
            // another non-zero value would fail.
            EXPECT_EQ(c.predicate(code), expected ? kTrue : kFalse) << c.name << " " << code;
        }
    }
}

// Either condition is enough: shapes 18 and 19 count with any cut tried, and shape 3 counts only
// through cuts 2 and 5. Cuts 1 and 6 lie just outside the carved range of 2 to 5.
TEST_P(ServiceTest, IsOtherShapeOrCarvedCut) {
    struct Case {
        int16_t shape, cut, expected;
    };
    const std::vector<Case> cases = {
        {18, 0, kTrue}, {19, -1, kTrue}, {3, 2, kTrue},  {3, 5, kTrue},
        {3, 1, kFalse}, {3, 6, kFalse},  {7, 0, kFalse},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsOtherShapeOrCarvedCut(c.shape, c.cut), c.expected) << c.shape << "/" << c.cut;
}

// The answer comes from the global CurrentGem. A quantity of 2, shapes 18 and 19, and cuts 1 to 5
// each rule plotting out alone. A quantity of 0 and a cut of -1 do not.
TEST_P(ServiceTest, CanPlotInclusions) {
    struct Case {
        int16_t quantity, shape, cut, expected;
    };
    const std::vector<Case> cases = {
        {1, 3, 0, kTrue},   {1, 3, -1, kTrue}, {2, 3, 0, kFalse}, {1, 19, 0, kFalse},
        {1, 18, 0, kFalse}, {1, 3, 1, kFalse}, {1, 3, 2, kFalse}, {1, 3, 3, kFalse},
        {1, 3, 4, kFalse},  {1, 3, 5, kFalse}, {1, 3, 6, kTrue},  {0, 3, 0, kTrue},
    };
    for (const Case& c : cases) {
        CurrentGem.numQuantity = c.quantity;
        CurrentGem.numShape = c.shape;
        CurrentGem.numCutMethod = c.cut;
        EXPECT_EQ(CanPlotInclusions(), c.expected) << c.quantity << " " << c.shape << " " << c.cut;
    }
}

// ---- Dates: the locale comes from the locale service, whatever the process's LANG ----------

struct DateCase {
    // Also serves as the name of the test run, so it may hold only letters, digits and
    // underscores.
    const char* locale;
    const char* shortDate;  // 15 March 2002 as the short date, four-digit year
    const char* longDate;   // "Long Date"
    const char* mediumDate; // "Medium Date"
    const char* monthFirst; // "mmmm d, yyyy"
    const char* dayFirst;   // "d mmmm yyyy"
};

// Fixture that puts a fake locale service in place, so that the expected texts don't depend on the
// machine. Only the page setup's date format is a global to restore.
class DateTest : public ::testing::TestWithParam<DateCase> {
protected:
    // The locale is set after override_ has been constructed. That works because the override was
    // given the address of locale_, not a finished locale.
    DateTest() { locale_.dates = QLocale(QString::fromLatin1(GetParam().locale)); }
    ~DateTest() override { Margins.Date_Format = savedFormat_; }
    static std::string s(const QString& text) { return text.toStdString(); }

    // Must be declared before override_, which takes its address: members are destroyed in reverse
    // order, so the fake outlives the override.
    test::FakeLocaleSettings locale_;
    platform::ServiceOverride<platform::ILocaleSettings> override_{&locale_};
    QString savedFormat_ = Margins.Date_Format;
};

// The values follow the field order of DateCase. Long and short dates change their layout with the
// locale, while the other three keep a fixed order and only the month name is translated, as in
// "15-März-02".
INSTANTIATE_TEST_SUITE_P(
    Locales, DateTest,
    ::testing::Values(DateCase{"en_US", "3/15/2002", "Friday, March 15, 2002", "15-Mar-02",
                               "March 15, 2002", "15 March 2002"},
                      DateCase{"en_GB", "15/03/2002", "Friday, 15 March 2002", "15-Mar-02",
                               "March 15, 2002", "15 March 2002"},
                      DateCase{"de_DE", "15.03.2002", "Freitag, 15. M\u00e4rz 2002",
                               "15-M\u00e4rz-02", "M\u00e4rz 15, 2002", "15 M\u00e4rz 2002"}),
    [](const auto& info) { return std::string(info.param.locale); });

TEST_P(DateTest, ShortDateTextAndBack) {
    const DateCase& c = GetParam();
    const QDate date(2002, 3, 15);
    EXPECT_EQ(s(ShortDateText(date)), c.shortDate);
    EXPECT_EQ(ParseShortDate(QString::fromUtf8(c.shortDate)), date);
    // Stored ISO text is accepted under every locale, with blanks around it ignored.
    EXPECT_EQ(ParseShortDate(QStringLiteral(" 2002-03-15 ")), date) << "stored ISO text";
    EXPECT_FALSE(ParseShortDate(QStringLiteral("no date")).isValid());
}

// The text may be in the locale's short form or in ISO form. The format name is matched without
// regard to case, and an empty format gives the short date. Text that is no date comes back
// unchanged, so nothing the user typed is lost.
TEST_P(DateTest, FormatDate) {
    const DateCase& c = GetParam();
    const QString stored = QString::fromUtf8(c.shortDate);
    struct Case {
        const char* format;
        QString text;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"Medium Date", stored, c.mediumDate},
        {"mmmm d, yyyy", stored, c.monthFirst},
        {"d mmmm yyyy", stored, c.dayFirst},
        {"Long Date", stored, c.longDate},
        {"long date", QStringLiteral("2002-03-15"), c.longDate},
        {"Short Date", stored, c.shortDate},
        {"Short Date", QStringLiteral("2002-03-15"), c.shortDate},
        {"", stored, c.shortDate},
        {"Long Date", QString(), ""},
        {"Long Date", QStringLiteral("no date"), "no date"},
    };
    for (const Case& k : cases) {
        Margins.Date_Format = QString::fromLatin1(k.format);
        EXPECT_EQ(s(FormatDate(k.text)), k.expected) << k.format << " " << s(k.text);
    }
    // The same formats named directly, whatever the page setup holds.
    Margins.Date_Format = QStringLiteral("Long Date");
    const QDate date(2002, 3, 15);
    // Only the cases with a named format and the short date text are repeated. The others test how
    // text is read or how an empty format is treated, and neither applies when a QDate and a
    // format are passed directly.
    for (const Case& k : cases)
        if (k.text == stored && *k.format) {
            EXPECT_EQ(s(FormatDate(date, QString::fromLatin1(k.format))), k.expected) << k.format;
        }
}

// The short date text put together from the locale's pattern against the locale's own text,
// over locales of every kind of short format (names of months, quoted text, digits of other
// scripts) and dates of every kind (each day of a leap year, years below 1000 and above 9999,
// before year 1, invalid); and the stored ISO text read both ways.
TEST(ShortDates, TheSameTextsAsTheLocaleGives) {
    test::FakeLocaleSettings locale;
    platform::ServiceOverride<platform::ILocaleSettings> override{&locale};
    std::vector<QDate> dates = {QDate(),
                                QDate(1, 1, 1),
                                QDate(4, 2, 29),
                                QDate(99, 12, 31),
                                QDate(999, 1, 1),
                                QDate(1000, 10, 10),
                                QDate(1900, 2, 28),
                                QDate(2000, 2, 29),
                                QDate(9999, 12, 31),
                                QDate(10000, 1, 1),
                                QDate(-1, 6, 15),
                                QDate(-44, 3, 15),
                                QDate(123456, 7, 8)};
    // Stops when the year changes, after 366 days, so each month name and the leap day are
    // covered.
    for (QDate d(2024, 1, 1); d.year() == 2024; d = d.addDays(1))
        dates.push_back(d);
    const char* stored[] = {"", "2024-02-29", "2023-02-29", "0000-01-01", "0001-01-01",
                            "0999-12-31", "9999-12-31", "2024-13-01", "2024-00-10", "2024-01-00",
                            "2024-01-32", "2024/02/03", "2024-2-03", "2024-02-3", "20240203xx",
                            " 2024-02-03", "2024-02-03T10:11:12", "2024-02-03 and more",
                            "abcd-ef-gh", "1900-02-29", "2000-02-29",
                            // A full-width 2, then "024-02-03".
                            ("\xef\xbc\x92"
                             "024-02-03")};
    for (const char* name : {"C", "en_US", "en_GB", "de_DE", "fr_FR", "ru_RU", "sv_SE", "hu_HU",
                             "ko_KR", "ja_JP", "bg_BG", "fa_IR", "ar_EG", "hi_IN"}) {
        locale.dates = QLocale(QString::fromLatin1(name));
        for (const QDate& d : dates) {
            // Qt's own formatting is the reference, which spares a table of expected texts for
            // each locale.
            const QString own = locale.dates.toString(d, ShortDateFormat());
            const QString text = ShortDateText(d);
            EXPECT_EQ(text, own) << name << " " << d.toString(Qt::ISODate).toStdString();
            // QString treats null and empty as equal, so the comparison above can't tell them
            // apart. An invalid date has to match the reference in this too.
            EXPECT_EQ(text.isNull(), own.isNull()) << name;
        }
        for (const char* s : stored) {
            const QString text = QString::fromUtf8(s);
            // Only the first ten characters count, so "2024-02-03T10:11:12" is read as 3 February
            // 2024. The full-width 2 is a single QChar, so the cut still takes in that whole text.
            const QDate d = QDate::fromString(text.left(10), Qt::ISODate);
            const QString expected = d.isValid() ? ShortDateText(d) : QString();
            const QString got = ShortDateTextOfIso(text);
            EXPECT_EQ(got, expected) << name << " " << s;
            EXPECT_EQ(got.isNull(), expected.isNull()) << name << " " << s;
        }
    }
    // A change of the locale, and back, is seen at once.
    const QDate day(2002, 3, 15);
    // Assigning to the fake is the only sign of a change that the routines get. A pattern
    // remembered from the previous locale would give "3/15/2002" where "15.03.2002" is due.
    locale.dates = QLocale(QStringLiteral("en_US"));
    EXPECT_EQ(ShortDateText(day), QStringLiteral("3/15/2002"));
    locale.dates = QLocale(QStringLiteral("de_DE"));
    EXPECT_EQ(ShortDateText(day), QStringLiteral("15.03.2002"));
    EXPECT_EQ(ShortDateTextOfIso(u"2002-03-15"), QStringLiteral("15.03.2002"));
    locale.dates = QLocale(QStringLiteral("en_US"));
    EXPECT_EQ(ShortDateTextOfIso(u"2002-03-15"), QStringLiteral("3/15/2002"));
}

} // namespace

// Here a tie goes to the even neighbour, so 2.5 gives 2 and 3.5 gives 4, unlike the display and
// money routines, which round halves away from zero. Anything past the half, such as 2.5000001,
// goes up.
TEST(modServiceRounding, HalvesToEvenAndDivisionTowardZero) {
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(3.5), 4);
    EXPECT_EQ(RoundHalfEven(-2.5), -2);
    EXPECT_EQ(RoundHalfEven(2.5000001), 3);
    EXPECT_EQ(RoundHalfEven(-0.4), 0);
    EXPECT_EQ(IntegerDivide(7, 2), 3);
    // The quotient -3.5 is cut toward zero to -3; rounding down would give -4.
    EXPECT_EQ(IntegerDivide(-7, 2), -3);
    EXPECT_EQ(IntegerDivide(9360, 3), 3120);
    // Cutting 7.5 / 2 = 3.75 directly would give 3, so the order of rounding and dividing matters.
    EXPECT_EQ(IntegerDivide(7.5, 2), 4); // 7.5 rounds to 8 first
    // 0.2 rounds to 0, and the result is then 0 instead of a division by zero.
    EXPECT_EQ(IntegerDivide(5, 0.2), 0); // a divisor that rounds to 0
}
