#pragma once
// The edit of a recordset's current row: the values set since AddNew or Edit, the id kept for
// a row being added, and the statements that store them; and the conversion of values to what
// a column stores.
#include "platform/dao/Internal.h"

#include <memory>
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

// A value set in the edit buffer, as the column stores it (what toColumn makes of it): nothing
// (Null), a whole number, a double, a text or bytes.
struct EditValue {
    enum Kind : unsigned char { Null, Int, Real, Text, Bytes };
    Kind kind = Null;
    qint64 i = 0;     // Int
    double d = 0.0;   // Real
    QString text;     // Text
    QByteArray bytes; // Bytes
    // The value as toColumn(c, v) gives it; the common values (null, numbers and texts) are
    // converted without building a variant, the others through toColumn.
    void set(const ColumnInfo& c, const QVariant& v);
    void setVariant(const QVariant& v); // from what toColumn gives
    void clear();
    QVariant variant() const; // as toColumn gave it
};

struct EditBuffer {
    EditMode mode = EditMode::None;
    std::vector<EditValue> editVals; // by column: the value set
    std::vector<char> editSet;       // by column: set since the edit began
    qint64 addId = 0;                // the id kept for the row being added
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
    // After the row being added was stored under `key` inside a transaction: the next id.
    void noteAdded(DatabaseState& d, const TableInfo& t, qint64 key);
    // Binds the columns of `mask` in order from parameter 1 (the auto-number column with
    // addId); gives the next parameter's index.
    int bindMasked(sqlite3_stmt* st, const TableInfo& t);
    // The statement that stores the columns of `mask` (an insert or an update by row id): the
    // one used last when it writes the same columns, else the table's statement for them.
    sqlite3_stmt* statement(EngineCore& c, const TableInfo& t, bool insert);

private:
    static QString insertSql(const TableInfo& t, const std::string& mask);
    static QString updateSql(const TableInfo& t, const std::string& mask);
    // The ids of the table.
    static TableIds& ids(DatabaseState& d, const TableInfo& t);
    // The UTF-8 of the short texts of the row being stored, bound without a copy.
    std::unique_ptr<char[]> utf8_;
    size_t utf8Size_ = 0;
};

} // namespace platform::dao::detail
