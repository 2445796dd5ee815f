#pragma once
// Whole numbers kept as text in the named-value rows of both databases (" 5", " 41", "-3").
#include <QString>
#include <cstdint>
#include <optional>

namespace data {

// The number that begins the text: leading blanks skipped, an optional sign, then digits up
// to the first character that cannot continue the number; 0 when there is none. A number
// beyond 32 bits reads as the nearest 32-bit value.
int32_t ReadNamedNumber(const QString& text);

// True when the text begins with a number that ReadNamedNumber reads: after leading blanks
// and an optional sign, at least one digit. A text of letters or an empty text (a Null value)
// holds none, and ReadNamedNumber's 0 for it would be no stored number at all.
bool IsNamedNumber(const QString& text);

// The number that a version row holds: blanks, the digits of a number of 0 or more, optionally
// "." and more digits, blanks; nothing else. nullopt for a text that holds no version: empty,
// letters, a sign (the program never writes one in front of a version), an exponent, or more
// after the number. Either database's gate makes its whole number of it.
std::optional<double> ReadVersionText(const QString& text);

// The stored form: the decimal digits with a blank in front of a number that is not
// negative (" 5") and a minus sign in front of a negative one.
QString NamedNumberText(int32_t value);

} // namespace data
