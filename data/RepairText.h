#pragma once
// What a repair tells the appraiser: the counts in words, the appraisals that lost something
// by the client's name and certificate number, and the list of every row left out that is kept
// beside the damaged file. Every text that comes from the damaged file is flattened first.
#include "platform/dao/Dao.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace data {

// The most characters of a name from a database file shown in a message or written to a list.
inline constexpr int kShownNameLength = 60;

// `text` as one plain line of at most `maxLength` characters: control characters, line and
// paragraph breaks and other blanks become one blank each run (none at either end), the marks
// that change the direction of the text (U+202A-U+202E, U+2066-U+2069, U+200E, U+200F,
// U+061C) are removed, a character that is half of a pair of UTF-16 units becomes U+FFFD, and a
// longer text is cut to its first maxLength - 1 characters followed by "…". A character
// counts as one whether it takes one UTF-16 unit or two.
QString FlatName(const QString& text, int maxLength = kShownNameLength);

// The counts of a repair as labelled words, each count that is 0 left out
// ("Rows kept: 1292. Rows left out: 71.").
QString RepairCountsInWords(const platform::dao::RepairReport& report);

// The appraisals that a repair left rows of out or holds a row of in doubt, each once, in the
// order of the report: by the client's name and the item's certificate number where the
// repaired file at `repaired` (or what the damaged file's indexes still hold of a row left
// out) gives them, else by the client's and the item's numbers. A client whose own row was
// left out is named as such.
QStringList RepairedAppraisals(const platform::dao::RepairReport& report, const QString& repaired);

// The text of the list of every row left out or in doubt, kept beside the damaged copy.
QByteArray RepairListText(const QString& path, const QString& damaged,
                          const platform::dao::RepairReport& report, const QStringList& appraisals);

// The extra text of "DB42": the counts in words, the first appraisals that lost something
// (and how many more the list names), the damaged copy kept and the list beside it.
QString RepairMessageText(const platform::dao::RepairReport& report, const QStringList& appraisals,
                          const QString& damaged, const QString& list);

} // namespace data
