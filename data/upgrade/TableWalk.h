#pragma once
// The unit of work of the conversion steps: one walk over every row of a table under the
// progress bar, and the count notice that follows it.
#include "core/MessageCodes.h"
#include "platform/dao/Dao.h"

#include <QString>
#include <cstdint>
#include <functional>

namespace data::upgrade {

struct WalkCounts {
    int32_t walked = 0;  // rows visited
    int32_t changed = 0; // rows the rule changed
};

// Shows the progress bar at 0, opens the table with `open` (one of the table openers, which
// fills `table`), and applies `rule` to every row in stored order; `rule` edits and stores
// the row itself and returns whether it changed it. The bar follows the rows walked. The
// table is closed and the bar hidden afterwards, also when a rule throws.
WalkCounts WalkTable(void (*open)(), platform::dao::Recordset& table,
                     const std::function<bool(platform::dao::Recordset&)>& rule);

// The detail of a count notice: each count as a blank and its digits, joined by ":", then
// the table's text (with its blanks) and the label text: " 40: 3 Pearl records. " + label.
QString CountNoticeText(int32_t first, int32_t second, const QString& tableText,
                        const QString& labelText);
// Shows that detail as the information message `code` ("DB18", "DB185").
void ShowCountNotice(MsgCode code, int32_t first, int32_t second, const QString& tableText,
                     const QString& labelText);

} // namespace data::upgrade
