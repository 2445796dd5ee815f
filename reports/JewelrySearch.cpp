#include "reports/JewelrySearch.h"

#include "core/modService.h"
#include "platform/dao/Dao.h"

#include <QStringList>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

namespace reports {

namespace {

// The lowest amount that shows as `units` or more (units of the last decimal that FormatMoney
// shows, MoneyUnits): the double nearest to the decimal half a unit below, then moved to the
// first double that shows so, as FormatMoney rounds.
double lowestShowing(int64_t units) {
    const int decimals = MoneyDecimals();
    // (units - 1/2) in units of a tenth of the last decimal: (2 units - 1) x 5.
    const int64_t tenths = (2 * units - 1) * 5;
    std::string text = std::to_string(tenths < 0 ? -tenths : tenths);
    const size_t places = size_t(decimals) + 1;
    if (text.size() <= places)
        text.insert(0, places + 1 - text.size(), '0');
    text.insert(text.size() - places, 1, '.');
    if (tenths < 0)
        text.insert(0, 1, '-');
    double bound = 0;
    std::from_chars(text.data(), text.data() + text.size(), bound);
    const auto showsAtLeast = [units](double v) {
        const std::optional<int64_t> shown = MoneyUnits(v);
        return shown && *shown >= units;
    };
    // The nearest double lies within a step or two of the first that shows so.
    const double up = std::numeric_limits<double>::infinity();
    for (int step = 0; step < 4 && !showsAtLeast(bound); ++step)
        bound = std::nextafter(bound, up);
    for (int step = 0; step < 4 && showsAtLeast(std::nextafter(bound, -up)); ++step)
        bound = std::nextafter(bound, -up);
    return bound;
}

// The lowest stored amount that lies in a range from `value`, and the lowest that lies beyond a
// range up to `value`: amounts compare as they show, at the money format's decimals. When the
// money format shows no number, the amounts compare as they are.
double firstShownFrom(double value) {
    const std::optional<int64_t> units = MoneyUnits(value);
    return units ? lowestShowing(*units) : value;
}
double firstShownAbove(double value) {
    const std::optional<int64_t> units = MoneyUnits(value);
    return units ? lowestShowing(*units + 1)
                 : std::nextafter(value, std::numeric_limits<double>::infinity());
}

} // namespace

bool IsLeapYear(int year) { return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0); }

int DaysInMonth(int year, int month) {
    switch (month) {
    case 2:
        return IsLeapYear(year) ? 29 : 28;
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    default:
        return 31;
    }
}

int ExpandTwoDigitYear(int year) {
    if (year < 30)
        return 2000 + year;
    if (year < 100)
        return 1900 + year;
    return year;
}

DateRange PeriodBounds(const QDate& today, Period period) {
    // Qt numbers Monday 1 to Sunday 7: the days back to the Sunday on or before today.
    const QDate sunday = today.addDays(-(today.dayOfWeek() % 7));
    const int y = today.year();
    const int m = today.month();
    switch (period) {
    case Period::Today:
        return {today, today};
    case Period::Yesterday:
        return {today.addDays(-1), today.addDays(-1)};
    case Period::ThisWeek:
        return {sunday, sunday.addDays(6)};
    case Period::LastWeek:
        return {sunday.addDays(-7), sunday.addDays(-1)};
    case Period::ThisMonth:
        return {QDate(y, m, 1), QDate(y, m, DaysInMonth(y, m))};
    case Period::LastMonth: {
        const int year = m == 1 ? y - 1 : y;
        const int month = m == 1 ? 12 : m - 1;
        return {QDate(year, month, 1), QDate(year, month, DaysInMonth(year, month))};
    }
    case Period::ThisYear:
        return {QDate(y, 1, 1), QDate(y, 12, 31)};
    case Period::LastYear:
        return {QDate(y - 1, 1, 1), QDate(y - 1, 12, 31)};
    }
    return {};
}

JewelryCriteria JewelrySearchCriteria(const std::optional<QString>& type, const QDate& from,
                                      const QDate& to, double fromValue, double toValue,
                                      const QString& certificate) {
    JewelryCriteria c;
    QStringList clauses;
    if (type) {
        clauses << QStringLiteral("txtAppraisal_Type = ?");
        c.values << *type;
    }
    if (from.isValid() && to.isValid()) {
        clauses << QStringLiteral("txtU_Date >= ? AND txtU_Date < ?");
        c.values << from << to.addDays(1);
    }
    if (toValue > 0 && toValue < fromValue)
        std::swap(fromValue, toValue);
    if (fromValue > 0) {
        clauses << QStringLiteral("numGrand_Total_Value >= ?");
        c.values << QVariant(firstShownFrom(fromValue));
    }
    if (toValue > 0) {
        clauses << QStringLiteral("numGrand_Total_Value < ?");
        c.values << QVariant(firstShownAbove(toValue));
    }
    qsizetype start = 0;
    while (start < certificate.size() && certificate[start] == QLatin1Char(' '))
        ++start;
    if (start < certificate.size()) {
        clauses << QStringLiteral("txtCertNo LIKE ?");
        c.values << QString(QLatin1Char('*') +
                            platform::dao::escapeLikeText(QStringView(certificate).mid(start)) +
                            QLatin1Char('*'));
    }
    c.text = clauses.join(QStringLiteral(" AND "));
    return c;
}

} // namespace reports
