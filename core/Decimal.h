#pragma once
// An exact decimal number, for the products that make money: a price times a weight, a number
// of pieces or a percent is computed on the decimals the appraiser typed or the screen shows
// (22,656.13 x 4.16 is 94,249.5008, not the product of the binary values), and only then
// rounded. Sums, differences, products and shifts by powers of ten are exact; rounding is
// decimal, halves away from zero.
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

class Decimal {
public:
    Decimal() = default; // 0

    static Decimal OfInteger(int64_t value);
    // The shortest decimal that reads back as the single: what was typed, for the weights,
    // percents and factors that are stored as singles (4.16f gives 4.16).
    static Decimal OfSingle(float value);
    // The shortest decimal that reads back as the double: how every stored amount is read.
    static Decimal OfAmount(double value);
    // A plain number text: an optional sign, digits with at most one "." and an optional
    // exponent ("e" or "E", a sign, digits). False for anything else; `out` is then 0.
    static bool OfText(std::string_view text, Decimal& out);

    bool isZero() const { return digits_.empty(); }
    bool isNegative() const { return negative_; }
    // The significant digits (none for 0) and the power of ten of the last one:
    // value = digits x 10^exponent.
    const std::string& digits() const { return digits_; }
    int exponent() const { return exponent_; }

    Decimal operator-() const;
    Decimal operator+(const Decimal& other) const;
    Decimal operator-(const Decimal& other) const;
    Decimal operator*(const Decimal& other) const;
    // The value times 10^power (a percent is scaledByPowerOfTen(-2)).
    Decimal scaledByPowerOfTen(int power) const;
    // Rounded to `decimals` places (a negative count rounds to tens, hundreds...), halves away
    // from zero.
    Decimal rounded(int decimals) const;
    // Rounded to at most `count` significant digits, halves away from zero.
    Decimal roundedToDigits(int count) const;

    bool operator==(const Decimal& other) const = default;
    std::strong_ordering operator<=>(const Decimal& other) const;

    // The double nearest to the value (the largest double, with its sign, beyond that range).
    double toDouble() const;
    // The single nearest to the value (the largest single, with its sign, beyond that range).
    float toSingle() const;
    // "-94249.5008", "0.001", "12": the value in plain notation.
    std::string toString() const;

private:
    void normalize();
    static Decimal ofShortest(const char* first, const char* last);

    bool negative_ = false;
    std::string digits_; // no leading or trailing zeros; empty for 0
    int exponent_ = 0;
};
