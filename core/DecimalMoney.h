#pragma once
// The formatting, parsing and rounding of modService for exact decimals: the typed values that
// multiply money are read as the decimals they are, their products rounded as those decimals,
// and the amounts shown by the same patterns as every other number.
#include "core/Decimal.h"

#include <QString>
#include <cstdint>

// The number at the start of a typed text (read as ParseLocaleNumber reads it) as the exact
// decimal that was typed, for every value that multiplies money (a price, a weight, a number of
// pieces, a percent): "4.16" is 4.16, not its nearest double. Kept to kDecimalDigits significant
// digits; a number beyond the doubles, or too small for them, is what ParseLocaleAmount makes
// of it.
inline constexpr int kDecimalDigits = 40;
Decimal ParseLocaleDecimal(const QString& text);

// Formats by a number pattern (as FormatNumber does), the decimal taken as it is.
QString FormatNumber(const Decimal& value, const QString& pattern);
// By a display code, "Err" for a code that shows no number.
QString FormatByDisplayFactor(const Decimal& value, int16_t code);
// CurrencySymbol followed directly by the amount at Value_Display_Factor.
QString FormatMoney(const Decimal& value);

// Rounds by a precision code as RoundByFactor does, on the decimal as it is: 94,249.5008 gives
// 94,250 with code 0 and 94,249.50 with code -2.
Decimal RoundByFactor(const Decimal& value, int16_t code);
// Rounded to the decimals that FormatMoney shows, halves away from zero; unchanged when the
// money format shows no number.
Decimal RoundMoney(const Decimal& value);
