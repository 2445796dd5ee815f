#include "reports/JewelrySearch.h"

#include "platform/dao/Dao.h"

#include <QStringList>
#include <utility>

namespace reports {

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
        c.values << QVariant::fromValue(fromValue);
    }
    if (toValue > 0) {
        clauses << QStringLiteral("numGrand_Total_Value <= ?");
        c.values << QVariant::fromValue(toValue);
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
