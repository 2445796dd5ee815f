#pragma once
// The database layer's comparison of texts without regard to case: the collation that its
// criteria use, for screens that keep a list in the same order as the database compares.
#include <QStringView>

namespace platform::dao {

// Negative, zero or positive as a sorts before, equal to or after b, letter case ignored.
int compareNoCase(QStringView a, QStringView b);

// Negative, zero or positive as a sorts before, equal to or after b in the order of the
// database's sorts: the user's language, case ignored (`setSortLocaleSource`). Lists of names
// that a screen sorts itself keep this order, as the lists the database sorts do.
int compareInSortOrder(QStringView a, QStringView b);

} // namespace platform::dao
