/*
 * Keeps a number as a sign, a string of decimal digits and a power of ten, and calculates on the
 * digits as one does on paper. Texts and binary values come in through OfText, and the arithmetic
 * works on magnitudes and sets the sign apart. Results that may carry outer zeros pass through
 * normalize, which gives each value a single form. The equality and the ordering rely on that
 * form, so new code that changes digits_ must end with it too.
 */
#include "core/Decimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// The digits of `d` followed by `zeros` zeros: the magnitude in units of a smaller power of ten.
std::string widened(const std::string& digits, int zeros) {
    // `zeros` must not be negative, since the cast would turn it into a huge count; operator+
    // ensures this by passing the distance to the smaller exponent.
    std::string out = digits;
    out.append(size_t(zeros), '0');
    return out;
}

// Compares two magnitudes written without leading zeros.
int compareMagnitude(const std::string& a, const std::string& b) {
    // Without leading zeros the longer text is the larger number, and at equal length the order of
    // the texts is the order of the numbers.
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

std::string addMagnitudes(const std::string& a, const std::string& b) {
    std::string out;
    out.reserve(std::max(a.size(), b.size()) + 1);
    int carry = 0;
    // Runs from the last digit and goes on while a carry is left: 95 + 7 gives 2, 0 and 1, which
    // reversed is "102".
    for (size_t i = 0; i < a.size() || i < b.size() || carry; ++i) {
        int s = carry;
        if (i < a.size())
            s += a[a.size() - 1 - i] - '0';
        if (i < b.size())
            s += b[b.size() - 1 - i] - '0';
        out.push_back(char('0' + s % 10));
        carry = s / 10;
    }
    std::reverse(out.begin(), out.end());
    return out;
}

// a - b for a >= b.
std::string subtractMagnitudes(const std::string& a, const std::string& b) {
    std::string out;
    out.reserve(a.size());
    int borrow = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        // A place that b lacks counts as 0. Leading zeros may remain, as in 100 - 99 = "001", and
        // the caller's normalize drops them.
        int s =
            (a[a.size() - 1 - i] - '0') - borrow - (i < b.size() ? b[b.size() - 1 - i] - '0' : 0);
        borrow = s < 0;
        if (s < 0)
            s += 10;
        out.push_back(char('0' + s));
    }
    std::reverse(out.begin(), out.end());
    return out;
}

} // namespace

// Zero becomes no digits, exponent 0 and no minus, so there is no negative zero. Otherwise
// "001200" with exponent -2 loses its leading zeros, then its two trailing ones raise the exponent
// to 0, leaving "12".
void Decimal::normalize() {
    const size_t first = digits_.find_first_not_of('0');
    if (first == std::string::npos) {
        digits_.clear();
        exponent_ = 0;
        negative_ = false;
        return;
    }
    digits_.erase(0, first);
    const size_t last = digits_.find_last_not_of('0');
    exponent_ += int(digits_.size() - 1 - last);
    digits_.resize(last + 1);
}

Decimal Decimal::OfInteger(int64_t value) {
    Decimal d;
    d.negative_ = value < 0;
    // Negated as an unsigned number, because the smallest int64_t has no positive counterpart.
    const uint64_t magnitude = d.negative_ ? 0 - uint64_t(value) : uint64_t(value);
    d.digits_ = std::to_string(magnitude);
    d.normalize();
    return d;
}

Decimal Decimal::ofShortest(const char* first, const char* last) {
    Decimal d;
    OfText(std::string_view(first, size_t(last - first)), d);
    return d;
}

Decimal Decimal::OfSingle(float value) {
    // Infinities and NaN would be written as words that OfText refuses, so they are replaced by
    // the largest value with its sign and by 0.
    if (!std::isfinite(value))
        value = std::isnan(value) ? 0.0f
                : value > 0       ? std::numeric_limits<float>::max()
                                  : -std::numeric_limits<float>::max();
    char buf[64];
    // Without a precision, to_chars writes the fewest digits that read back as the same value:
    // 4.16f becomes "4.16e+00", a form that OfText reads.
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    return ofShortest(buf, res.ptr);
}

Decimal Decimal::OfAmount(double value) {
    if (!std::isfinite(value))
        value = std::isnan(value) ? 0.0
                : value > 0       ? std::numeric_limits<double>::max()
                                  : -std::numeric_limits<double>::max();
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    return ofShortest(buf, res.ptr);
}

bool Decimal::OfText(std::string_view text, Decimal& out) {
    // Cleared first and filled only at the end, so that every refusal leaves 0 behind.
    out = Decimal();
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    std::string digits;
    int exponent = 0;
    bool point = false, any = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            any = true;
            // A leading zero is not stored, but after the point it still moves the exponent:
            // "0.05" gives the digit 5 with exponent -2.
            if (c == '0' && digits.empty()) {
                if (point)
                    --exponent;
                continue;
            }
            digits.push_back(c);
            if (point)
                --exponent;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    // Tests `any` rather than `digits`, because "0" is a number although it stores no digit, while
    // "." is not.
    if (!any)
        return false;
    if (i < text.size()) {
        if (text[i] != 'e' && text[i] != 'E')
            return false;
        ++i;
        bool negExp = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            negExp = text[i++] == '-';
        if (i == text.size())
            return false;
        // A clamped exponent: far beyond any double either way.
        int64_t e = 0;
        for (; i < text.size(); ++i) {
            if (text[i] < '0' || text[i] > '9')
                return false;
            // Clamped at each step, so that a long exponent text cannot overflow e.
            e = std::min<int64_t>(e * 10 + (text[i] - '0'), 100000000);
        }
        // Adds to the places counted after the point: "12.5e3" has digits 125 and exponent -1 + 3
        // = 2, which is 12500.
        exponent += int(negExp ? -e : e);
    }
    out.negative_ = negative;
    out.digits_ = std::move(digits);
    out.exponent_ = exponent;
    out.normalize();
    return true;
}

Decimal Decimal::operator-() const {
    Decimal d = *this;
    if (!d.isZero())
        d.negative_ = !d.negative_;
    return d;
}

Decimal Decimal::operator+(const Decimal& other) const {
    if (isZero())
        return other;
    if (other.isZero())
        return *this;
    // Both numbers are brought to the smaller exponent so that their digits line up: 1.5 + 0.25
    // becomes 150 + 25 in hundredths, 175, which is 1.75.
    const int e = std::min(exponent_, other.exponent_);
    const std::string a = widened(digits_, exponent_ - e);
    const std::string b = widened(other.digits_, other.exponent_ - e);
    Decimal d;
    d.exponent_ = e;
    if (negative_ == other.negative_) {
        d.digits_ = addMagnitudes(a, b);
        d.negative_ = negative_;
    } else if (compareMagnitude(a, b) >= 0) {
        // With unlike signs the smaller magnitude is taken from the larger, whose sign the result
        // has. Equal magnitudes leave only zeros, which normalize turns into 0.
        d.digits_ = subtractMagnitudes(a, b);
        d.negative_ = negative_;
    } else {
        d.digits_ = subtractMagnitudes(b, a);
        d.negative_ = other.negative_;
    }
    d.normalize();
    return d;
}

Decimal Decimal::operator-(const Decimal& other) const { return *this + (-other); }

Decimal Decimal::operator*(const Decimal& other) const {
    if (isZero() || other.isZero())
        return Decimal();
    const size_t n = digits_.size(), m = other.digits_.size();
    // A product of n and m digits has at most n + m digits, so the highest place never needs to
    // carry further.
    std::vector<uint32_t> place(n + m, 0); // place[k]: the digit of 10^k, least first
    for (size_t i = 0; i < n; ++i) {
        const uint32_t a = uint32_t(digits_[n - 1 - i] - '0');
        if (a == 0)
            continue;
        for (size_t j = 0; j < m; ++j)
            place[i + j] += a * uint32_t(other.digits_[m - 1 - j] - '0');
        // Carry now and then, so that no place outgrows 32 bits.
        if (i % 1000 == 999)
            for (size_t k = 0; k + 1 < place.size(); ++k) {
                place[k + 1] += place[k] / 10;
                place[k] %= 10;
            }
    }
    // Moves the tens upward until each place holds one digit: for 25 x 4 the places 20, 8, 0
    // become 0, 0, 1, read from the top as "100".
    for (size_t k = 0; k + 1 < place.size(); ++k) {
        place[k + 1] += place[k] / 10;
        place[k] %= 10;
    }
    Decimal d;
    d.digits_.reserve(place.size());
    for (size_t k = place.size(); k-- > 0;)
        d.digits_.push_back(char('0' + place[k]));
    d.exponent_ = exponent_ + other.exponent_;
    d.negative_ = negative_ != other.negative_;
    d.normalize();
    return d;
}

Decimal Decimal::scaledByPowerOfTen(int power) const {
    Decimal d = *this;
    // Zero must keep exponent 0, or it would no longer equal another zero.
    if (!d.isZero())
        d.exponent_ += power;
    return d;
}

Decimal Decimal::roundedToDigits(int count) const {
    // A count below 1 is treated as 1. Rounding up may leave fewer digits than asked: 9996 to
    // three digits becomes 10000, stored as one digit.
    if (isZero() || int(digits_.size()) <= count)
        return *this;
    // The places kept: the last one is 10^(exponent + size - count).
    return rounded(-(exponent_ + int(digits_.size()) - std::max(count, 1)));
}

Decimal Decimal::rounded(int decimals) const {
    if (isZero() || exponent_ >= -decimals)
        return *this;
    // Digits kept: those of places 10^-decimals and above.
    const int keep = int(digits_.size()) + exponent_ + decimals;
    Decimal d;
    d.negative_ = negative_;
    d.exponent_ = -decimals;
    // The value is under a tenth of the last place kept, so it cannot round up: 0.04 to no
    // decimals gives 0. With keep 0 the first digit still decides, and 0.6 gives 1.
    if (keep < 0)
        return Decimal();
    const bool up = digits_[size_t(keep)] >= '5';
    d.digits_ = digits_.substr(0, size_t(keep));
    if (up) {
        int i = keep - 1;
        // Carries through the nines: 9.97 to one decimal keeps "99", which turns to "00" and gets
        // a 1 in front, 100 tenths or 10.
        while (i >= 0 && d.digits_[size_t(i)] == '9')
            d.digits_[size_t(i--)] = '0';
        if (i >= 0)
            ++d.digits_[size_t(i)];
        else
            d.digits_.insert(d.digits_.begin(), '1');
    }
    d.normalize();
    return d;
}

std::strong_ordering Decimal::operator<=>(const Decimal& other) const {
    if (negative_ != other.negative_)
        return negative_ ? std::strong_ordering::less : std::strong_ordering::greater;
    if (isZero() || other.isZero()) {
        if (isZero() && other.isZero())
            return std::strong_ordering::equal;
        // Both of one sign (zero counts as not negative): the zero is the smaller.
        return isZero() ? std::strong_ordering::less : std::strong_ordering::greater;
    }
    int c = 0;
    // The place just above the first digit, which orders values of different size without widening
    // them: 12 has 2 and 9.5 has 1. Summed in 64 bits to avoid overflow.
    const int64_t topA = int64_t(exponent_) + int64_t(digits_.size());
    const int64_t topB = int64_t(other.exponent_) + int64_t(other.digits_.size());
    if (topA != topB) {
        c = topA < topB ? -1 : 1;
    } else {
        // With the first digits at the same place, text order is number order. A shorter text that
        // begins the longer one is smaller, because the longer one does not end in a zero.
        const int cmp = digits_.compare(other.digits_);
        c = cmp < 0 ? -1 : (cmp > 0 ? 1 : 0);
    }
    if (negative_)
        c = -c;
    return c < 0 ? std::strong_ordering::less
                 : (c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal);
}

namespace {
template <class Number> Number nearest(const Decimal& d) {
    if (d.isZero())
        return Number(0);
    std::string text = d.isNegative() ? "-" : "";
    // Written as one text such as "-942495008e-4", so that from_chars rounds the whole value to
    // binary just once.
    text += d.digits();
    text += 'e';
    text += std::to_string(d.exponent());
    Number value = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), value);
    if (res.ec == std::errc::result_out_of_range) {
        // Beyond the range: the largest value; below it: zero.
        const int64_t top = int64_t(d.exponent()) + int64_t(d.digits().size());
        // from_chars reports both ends of the range with the same error and leaves value as it
        // was, so the place of the first digit tells them apart: 1e400 has 401, 1e-400 has -399.
        value = top > 0 ? std::numeric_limits<Number>::max() : Number(0);
        return d.isNegative() ? -value : value;
    }
    if (std::isinf(value))
        value =
            value > 0 ? std::numeric_limits<Number>::max() : -std::numeric_limits<Number>::max();
    return value;
}
} // namespace

double Decimal::toDouble() const { return nearest<double>(*this); }

float Decimal::toSingle() const { return nearest<float>(*this); }

std::string Decimal::toString() const {
    if (isZero())
        return "0";
    std::string out = negative_ ? "-" : "";
    const int size = int(digits_.size());
    // Three layouts by where the point falls: 12 with exponent 2 is "1200", 1 with exponent -3 is
    // "0.001", and 942495008 with exponent -4 is split after its fifth digit, "94249.5008".
    if (exponent_ >= 0) {
        out += digits_;
        out.append(size_t(exponent_), '0');
    } else if (-exponent_ >= size) {
        out += "0.";
        out.append(size_t(-exponent_ - size), '0');
        out += digits_;
    } else {
        out.append(digits_, 0, size_t(size + exponent_));
        out += '.';
        out.append(digits_, size_t(size + exponent_), std::string::npos);
    }
    return out;
}
