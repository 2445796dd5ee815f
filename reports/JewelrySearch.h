#pragma once
// The search of the selection by jewelry criteria, apart from its screen: the calendar
// routines of its date boxes, the bounds of its named periods, and the criteria handed to
// SelectJewelryList, with every typed value bound, never written into the criteria text.
#include <QDate>
#include <QString>
#include <QVariantList>
#include <optional>

namespace reports {

// True for a year divisible by 400, or by 4 and not by 100.
bool IsLeapYear(int year);
// 29 for February of a leap year, 28 for February otherwise, 30 for April, June, September
// and November, 31 for any other month number.
int DaysInMonth(int year, int month);
// Two-digit years: below 30 are 20xx, 30 to 99 are 19xx; 100 and above stay as they are.
int ExpandTwoDigitYear(int year);

// The named periods of the screen, counted from `today`; weeks begin on Sunday.
enum class Period {
    Today,
    Yesterday,
    ThisWeek,
    LastWeek,
    ThisMonth,
    LastMonth,
    ThisYear,
    LastYear
};
inline constexpr int kPeriodCount = 8;
struct DateRange {
    QDate from;
    QDate to;
};
DateRange PeriodBounds(const QDate& today, Period period);

// An item search as the database layer takes it: the criteria text with a placeholder per
// value, and the values.
struct JewelryCriteria {
    QString text;
    QVariantList values;
};

// One clause per criterion given, in this order, joined by " AND ":
// - `type` (when given): the appraisal type equals it, case ignored (an empty text included);
// - `from` and `to` (when both are valid dates): updated on a day from `from` to `to`, both
//   days included, whatever time of day is stored;
// - `fromValue` above 0: a grand total of at least it; `toValue` above 0: at most it. A
//   positive `toValue` below `fromValue` swaps the two. Bounds and totals compare as they show,
//   at the decimals of the money format (MoneyUnits): a total that shows as $1,127,398.80 lies
//   between 1127398.80 and 1127398.80, whatever its last binary digits (0.1 + 0.2 shows as
//   $0.30). The clauses compare the stored total with the lowest amounts that show as a bound
//   and as the next shown amount, bound as values, so that the search still uses the column as it
//   is;
// - `certificate` without leading blanks (when not empty): a certificate number that
//   contains it, each typed character matching only itself, case ignored.
// Nothing given: an empty criteria text, every item.
JewelryCriteria JewelrySearchCriteria(const std::optional<QString>& type, const QDate& from,
                                      const QDate& to, double fromValue, double toValue,
                                      const QString& certificate);

} // namespace reports
