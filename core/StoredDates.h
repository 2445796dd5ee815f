#pragma once
// Dates as the date columns store them, made into the records' short date texts.
#include <QString>
#include <QStringView>

// The short date text of a date column's stored text: ShortDateText of the ISO date
// "YYYY-MM-DD" in its first ten characters, "" when they hold no date.
QString ShortDateTextOfIso(QStringView stored);
