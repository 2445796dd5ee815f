#pragma once
// Whole numbers kept as text in the named-value rows of both databases (" 5", " 41", "-3").
#include <QString>
#include <cstdint>

namespace data {

// The number that begins the text: leading blanks skipped, an optional sign, then digits up
// to the first character that cannot continue the number; 0 when there is none. A number
// beyond 32 bits reads as the nearest 32-bit value.
int32_t ReadNamedNumber(const QString& text);

// The stored form: the decimal digits with a blank in front of a number that is not
// negative (" 5") and a minus sign in front of a negative one.
QString NamedNumberText(int32_t value);

} // namespace data
