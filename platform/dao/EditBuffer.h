#pragma once
// The edit of a recordset's current row: the values set since AddNew or Edit, the id kept for
// a row being added, and the statements that store them; and the conversion of values to what
// a column stores.
#include "platform/dao/Internal.h"

#include <string>
#include <vector>

namespace platform::dao::detail {

// ---- Values as the columns store them -------------------------------------------------------

[[noreturn]] void conversion(const QVariant& v, const QString& column); // DataTypeConversion
[[noreturn]] void overflow(const QString& column);                      // Overflow
// A number from a value (True -1, False 0, a text in the C locale); DataTypeConversion when it is
// none.
double toNumber(const QVariant& v, const QString& column);
// A whole number within [lo, hi] (halves to even); Null reads 0; Overflow outside the range.
qint64 toWhole(const QVariant& v, qint64 lo, qint64 hi, const QString& column);
// The value as the text a text column stores.
QString toText(const QVariant& v, const ColumnInfo& c);
// The value as the column stores it: null, a whole number (qlonglong), a double, a text or
// bytes.
QVariant toColumn(const ColumnInfo& c, const QVariant& v);

// ---- The edit buffer --------------------------------------------------------------------------

struct EditBuffer {
    EditMode mode = EditMode::None;
    std::vector<QVariant> editVals; // by column: the value set, as toColumn made it
    std::vector<char> editSet;      // by column: set since the edit began
    qint64 addId = 0;               // the id kept for the row being added
    QString reserveKey;             // alias|table of the ids kept
    bool hasLastModified = false;
    qint64 lastModified = 0;
    std::string mask; // '1' for each column the stored row writes

    // Ends the edit; a row being added gives its id back.
    void cancel(DatabaseState& d, const TableInfo& t);
    // Begins an edit of kind `m` with no value set.
    void begin(DatabaseState& d, const TableInfo& t, EditMode m);
    // Keeps the next id of the table for the row being added (addId): never one that a row
    // has or had, nor one kept by another recordset; inside a transaction that wrote the
    // table, known without asking the file.
    void reserveId(DatabaseState& d, const TableInfo& t);
    void releaseId(DatabaseState& d, const TableInfo& t);
    // Binds the value set in `column` (described by `c`) to parameter `index`.
    void bind(Query& q, int index, const ColumnInfo& c, int column) const;
    // The statement that stores the columns of `mask` (an insert or an update by row id): the
    // one used last when it writes the same columns, else the table's statement for them.
    sqlite3_stmt* statement(EngineCore& c, const TableInfo& t, bool insert);

private:
    static QString insertSql(const TableInfo& t, const std::string& mask);
    static QString updateSql(const TableInfo& t, const std::string& mask);
};

} // namespace platform::dao::detail
