#pragma once
// Formatting, parsing and rounding of numbers, money, dates, names and certificate numbers,
// and the predicates on the codes of the gem catalogue. No state of its own: the routines
// read DecimalSeparator, ThousandsSeparator, CurrencySymbol, Factors, Margins,
// CertNoPrefix, CertNoSuffix, CurrentClient and CurrentGem (core/records.h).
// Nothing here depends on the C library locale.
#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>

// ---- Texts ------------------------------------------------------------------------------------
// The text without the blanks (spaces, and only those) at both ends: typed names and list
// entries are kept and stored so.
QString TrimBlanks(const QString& text);

// ---- Number patterns --------------------------------------------------------------------------
// Formats by a number pattern: "0" a digit always shown, "#" a digit shown only when
// significant, "," between integer placeholders groups by thousands with ThousandsSeparator,
// "." is DecimalSeparator and the placeholders after it give the decimals. Integer digits
// beyond the placeholders are all shown; a negative value gets a leading "-" (a value that
// rounds to zero gets none). Rounding is decimal, halves away from zero, on the value's
// seven-significant-digit reading (2.675 gives 2.68 at two decimals).
QString FormatNumber(float value, const QString& pattern);
// The same for a money amount, rounded as the decimal number it reads as: the shortest decimal
// that reads back as the same double (100000.45 gives 100000.45 at two decimals, 1500000.25
// gives 1500000.25, 2.675 gives 2.68, 113699.453125 gives 113699.45). Every amount is read so,
// whatever its size: a value that a single holds exactly is not read as a single.
QString FormatNumber(double value, const QString& pattern);
// The same for a whole number, taken exactly.
QString FormatInteger(int64_t value, const QString& pattern);

// ---- Parsing and rounding -------------------------------------------------------------------
// The number at the start of a typed text: the first DecimalSeparator counts as the decimal
// point; blanks, tabs and line feeds are skipped anywhere; a sign, digits with one point and
// an exponent are taken; reading stops at any other character (thousands separators too).
// No number gives 0; a number too large for single precision gives the largest single.
float ParseLocaleNumber(const QString& text);
// The same in double precision, for money amounts (a number too large gives the largest double).
double ParseLocaleAmount(const QString& text);
// Rounds by a precision code: 1 tens, 0 units, -1..-3 decimals; other codes, and values
// below the code's threshold (every negative value among them), come back unchanged.
float RoundByFactor(float value, int16_t code);
double RoundByFactor(double value, int16_t code); // a money amount
// The nearest whole number, halves to the even one (2.5 gives 2, 3.5 gives 4, -2.5 gives -2),
// as every assignment of a fraction to a whole twip or count rounds. Values beyond the 64-bit
// range give its nearest end; NaN gives 0.
int64_t RoundHalfEven(double value);
// Whole-number division (the stored formulas' "\"): both operands rounded
// (RoundHalfEven) first, then the quotient cut toward zero (7 \ 2 = 3, -7 \ 2 = -3).
// A divisor that rounds to 0 gives 0.
int64_t IntegerDivide(double dividend, double divisor);

// ---- Numbers, money and counts --------------------------------------------------------------
// Display codes 0..-4 give "###,###,##0" to "###,###,##0.0000"; any other code gives "Err".
QString FormatByDisplayFactor(float value, int16_t code);
QString FormatByDisplayFactor(double value, int16_t code); // a money amount
// CurrencySymbol followed directly by the amount at Value_Display_Factor.
QString FormatMoney(double value);
// The largest amount that may be typed, and the range text of the message that refuses a larger
// one ("0 to 99,999,999,999.99" with the locale's separators).
inline constexpr double kLargestAmount = 99999999999.99;
QString AmountRangeText();
// The decimals that FormatMoney shows (0 to 4); -1 when Value_Display_Factor shows no number.
int MoneyDecimals();
// The amount in units of the last decimal FormatMoney shows (cents with two decimals), rounded as
// FormatMoney rounds it: the digits it prints, as a whole number. None when the money format
// shows no number or the amount is beyond 10^15.
std::optional<int64_t> MoneyUnits(double value);
// The amount that a whole number of those units stands for (the double nearest to it).
double AmountOfUnits(int64_t units);
// The amount rounded to the decimals that FormatMoney shows, halves away from zero, as the
// decimal number it reads as; unchanged when the money format shows no number.
double RoundMoney(double value);
// A sum of amounts as FormatMoney prints them: each rounded to the decimals it shows and added
// in whole units of the last one, so that the printed amounts add up to the printed sum. When
// the money format shows no number (or an amount lies beyond 10^15) the amounts are added as
// they are.
class MoneySum {
public:
    MoneySum& add(double amount);
    double value() const;

private:
    int64_t units_ = 0;
    double plain_ = 0;
    bool rounded_ = true;
};
QString FormatCount(int16_t count);
// A margin or indent of the page setup: "##0.0##", one to three decimals, at least one digit
// before DecimalSeparator (0.5 gives "0.5", 1 gives "1.0", 0.1234 gives "0.123").
QString FormatMargin(float value);
// One decimal, or none when the value rounded to one decimal has a zero decimal.
QString FormatOptionalDecimal(float value);
// "0" for a value of 0 or less, else one decimal.
QString FormatOneDecimal(float value);

// ---- Dates ------------------------------------------------------------------------------------
// The short date form in which records hold their dates: the system's short date with a
// four-digit year.
QString ShortDateFormat();
QString ShortDateText(const QDate& date);
// Reads a short date text (ISO "YYYY-MM-DD" is accepted too); an invalid date when it
// holds none.
QDate ParseShortDate(const QString& text);
// A stored short date text formatted by Date_Format of the page setup ("Long Date",
// "Medium Date", "Short Date", "mmmm d, yyyy", "d mmmm yyyy"); "" for ""; a text that is no
// date comes back unchanged.
QString FormatDate(const QString& dateText);
// A date by one of those five formats, named by `format`; any other format gives the short date.
QString FormatDate(const QDate& date, const QString& format);

// ---- Certificate numbers and client texts ---------------------------------------------------
// CertNoPrefix, the number by "######" (nothing for 0) and CertNoSuffix.
QString FormatCertificateNumber(int32_t number);
// The current client's full name and one-line address.
QString FormatClientName();
QString FormatClientAddress();

// ---- Gem catalogue codes (True = -1) ----------------------------------------------------------
inline constexpr int16_t kDiamondSpecies = 76;
int16_t IsDiamond(int16_t species);
int16_t IsColoredGem(int16_t species);
int16_t IsCabochonCut(int16_t cutMethod);
int16_t IsCarvedCut(int16_t cutMethod);
int16_t IsOtherShape(int16_t shape);
int16_t IsRoundShape(int16_t shape);
int16_t IsTwoWidthShape(int16_t shape);
int16_t IsOtherShapeOrCarvedCut(int16_t shape, int16_t cutMethod);
// Whether the current stone's inclusions can be plotted on the chart.
int16_t CanPlotInclusions();
