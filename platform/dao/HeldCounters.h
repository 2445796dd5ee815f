#pragma once
// The auto-number counters of a repaired file, held while its rows are copied. For each row
// inserted into a table whose ids count up (AUTOINCREMENT), the engine reads the table's
// counter and writes it again: for a file of tens of thousands of rows, that is as much work
// as the rows' own. The rows are copied with explicit ids, so the counters are left alone
// meanwhile and raised once at the end, as far as the engine would have raised them row by
// row. Only the statements in the table list change, and back; no page of a table does.
#include <QString>

#include <utility>
#include <vector>

struct sqlite3;

namespace platform::dao::detail {

class HeldCounters {
public:
    // Holds the counters of the tables of `db` (in the caller's transaction) whose statement
    // without the word AUTOINCREMENT describes the same columns.
    explicit HeldCounters(sqlite3* db);
    HeldCounters(const HeldCounters&) = delete;
    HeldCounters& operator=(const HeldCounters&) = delete;

    // Gives each table its statement back and raises its counter to its highest id (made
    // where the table has rows and no counter), as the engine does for each row inserted.
    // Only rows were inserted meanwhile: none was deleted, no id was changed.
    void release();

private:
    sqlite3* db_;
    std::vector<std::pair<QString, QString>> held_; // name, its own statement
};

// Raises the counter of table `name` in `db` to `id` where it is lower, made where the table
// has none.
void raiseCounter(sqlite3* db, const QString& name, qint64 id);

// The statement `sql` of a table without its word AUTOINCREMENT; empty where it has none, or
// more than one.
QString withoutCounter(const QString& sql);

} // namespace platform::dao::detail
