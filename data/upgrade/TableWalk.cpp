/*
 * Walks a table row by row for a conversion step, counting rows visited and changed, and words the
 * notice that reports two counts.
 */
#include "data/upgrade/TableWalk.h"

#include "core/modIniErr.h"
#include "core/Progress.h"
#include "data/modDB.h"

namespace data::upgrade {

WalkCounts WalkTable(void (*open)(), platform::dao::Recordset& table,
                     const std::function<bool(platform::dao::Recordset&)>& rule) {
    struct CloseAfterwards {
        platform::dao::Recordset& table;
        ~CloseAfterwards() { CloseRecordset(table); }
    };
    const ProgressBar bar;
    // Declared after the bar and before open(): the table is closed before the bar goes, and also
    // when open() itself throws.
    CloseAfterwards closing{table};
    open();
    // Nothing else can add or remove rows while the conversion holds the write lock, so the
    // count read once is the count at every row.
    const int64_t rows = table.recordCount();
    WalkCounts counts;
    int shown = 0;
    while (!table.eof()) {
        ++counts.walked;
        if (rule(table))
            ++counts.changed;
        // The walk advances here, so a rule must leave the table on the row it was given.
        table.moveNext();
        // With 300 rows, rows 1 and 2 give 0 and leave the bar alone; row 3 gives 1 and moves it.
        // The value 101 stands for an unusable count and fails the test below. The 64-bit product
        // keeps large tables from overflowing.
        const int64_t percent = rows > 0 ? int64_t(counts.walked) * 100 / rows : 101;
        if (percent <= 100 && percent != shown) {
            shown = int(percent);
            SetProgressBarValue(shown);
        }
    }
    return counts;
}

QString CountNoticeText(int32_t first, int32_t second, const QString& tableText,
                        const QString& labelText) {
    return NumberWithSign(first) + QLatin1Char(':') + NumberWithSign(second) + tableText +
           labelText;
}

void ShowCountNotice(MsgCode code, int32_t first, int32_t second, const QString& tableText,
                     const QString& labelText) {
    ShowInfoMessage(code, CountNoticeText(first, second, tableText, labelText));
}

} // namespace data::upgrade
