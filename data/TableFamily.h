#pragma once
// The common table family: what every appraisal table's operations have in common, so that
// each table adds only its table, its columns, its keys, its criteria and its sort.
//
// A table's module declares
//   - its family:   const data::TableFamily kMetals{data::schema::names::Metals};
//   - its columns:  a list of data::Field<Metal_Rec> binding columns to record fields,
//                   read and written by data::ReadFields / data::WriteFields;
//   - its keys, criteria and sort: data::KeyCriteria({{"numClient_ID", id}, ...}) and a
//     fixed sort text;
// and builds its members from the family's open / select / add / update / delete and the
// list helpers below (LoadSlotList, SaveSlotList, LoadRecordList, SaveRecordList).
//
// Every member works on the database that DatabaseSelector names when it runs, closes
// what it opened before it returns (recordsets close themselves, also when an error is
// thrown), and reports failures by throwing platform::dao::DaoError. None opens a
// transaction: a save that owns one uses data::TransactionGuard.
#include "core/records.h"
#include "data/AppraisalSchema.h"
#include "data/RefusedValues.h"
#include "data/modDB.h"

#include <QString>
#include <array>
#include <functional>
#include <initializer_list>
#include <span>
#include <string_view>
#include <tuple>
#include <variant>
#include <vector>

namespace data {

namespace dao = platform::dao;

// A name of the schema (table, column, index) as a QString.
inline QString NameText(std::string_view name) {
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

// ---- Criteria ------------------------------------------------------------------------------

struct KeyValue {
    const char* column;
    qint64 value;
};
// "numClient_ID = 12 AND numJewelry_ID = 40": each column, " = " and the value in decimal
// (a minus sign for negatives, no blanks), joined by " AND "; then, when `more` is given,
// " AND " and `more` as it stands (an ASCII text).
QString KeyCriteria(std::initializer_list<KeyValue> keys, std::string_view more = {});

// The keys of the current item: numClient_Id of CurrentClient, numJewelry_Id of
// CurrentJewelry. ItemCriteria gives "numClient_ID = <client> AND numJewelry_ID = <item>"
// (then " AND " and `more` when given); WriteItemKeys writes both into the current row of a
// recordset.
QString ItemCriteria(std::string_view more = {});
void WriteItemKeys(dao::Recordset& rs);
// The keys of a component of the current item: ItemCriteria() followed by
// " AND <idColumn> = <id>"; WriteComponentKeys writes the item's keys and the id into a row.
QString ComponentCriteria(const char* idColumn, int32_t id);
void WriteComponentKeys(dao::Recordset& rs, const char* idColumn, int32_t id);

// ---- Columns bound to record fields ----------------------------------------------------------

// One column bound to one field of a record. Text fields read "" for Null and write ""
// rather than Null; number fields read 0 for Null; a DateText field holds a short date text
// in the record and ISO "YYYY-MM-DD" in its Date column ("" reads and writes as Null).
template <class Rec> struct Field {
    using Member =
        std::variant<int16_t Rec::*, int32_t Rec::*, float Rec::*, double Rec::*, QString Rec::*>;

    constexpr Field(const char* c, int16_t Rec::*m) : column(c), member(m) {}
    constexpr Field(const char* c, int32_t Rec::*m) : column(c), member(m) {}
    constexpr Field(const char* c, float Rec::*m) : column(c), member(m) {}
    constexpr Field(const char* c, double Rec::*m) : column(c), member(m) {}
    constexpr Field(const char* c, QString Rec::*m) : column(c), member(m) {}
    static constexpr Field DateText(const char* c, QString Rec::*m) {
        Field f(c, m);
        f.isDate = true;
        return f;
    }

    const char* column;
    Member member;
    bool isDate = false;
};

// Column helpers shared by the readers and writers; a column is named, or given by its
// position in the recordset's table.
void WriteText(dao::Recordset& rs, QAnyStringView column, const QString& text);
void WriteDateText(dao::Recordset& rs, QAnyStringView column, const QString& shortDate);
QString ReadDateText(const dao::Recordset& rs, QAnyStringView column);
void WriteText(dao::Recordset& rs, int column, const QString& text);
void WriteDateText(dao::Recordset& rs, int column, const QString& shortDate);
QString ReadDateText(const dao::Recordset& rs, int column);
template <class Column> void WriteNumber(dao::Recordset& rs, Column column, int value) {
    rs.setValue(column, QVariant(value));
}
template <class Column> void WriteNumber(dao::Recordset& rs, Column column, float value) {
    rs.setValue(column, QVariant(value));
}
// A money amount: its column (REAL in the file) holds the double as it is.
template <class Column> void WriteNumber(dao::Recordset& rs, Column column, double value) {
    rs.setValue(column, QVariant(value));
}
// A money amount of the current row. An amount that is no finite number, or that lies beyond
// the largest amount the program accepts (kLargestAmount, either sign), is refused as a value
// of the wrong type is: error 3421 naming the column, as a text in the column gives, so that
// no screen, page, list or file ever shows it.
double ReadAmount(const dao::Recordset& rs, int column);
double ReadAmount(const dao::Recordset& rs, QAnyStringView column);

// A field whose stored value is refused while a RefusedValueScope lives reads as empty (0, or
// "" for a text), and the scope notes it; otherwise the refusal is thrown.
template <class Rec, class Column>
void ReadField(const dao::Recordset& rs, Rec& rec, const Field<Rec>& f, Column column) {
    try {
        std::visit(
            [&](auto m) {
                using T = std::remove_reference_t<decltype(rec.*m)>;
                if constexpr (std::is_same_v<T, int16_t>)
                    rec.*m = rs.getInt16(column);
                else if constexpr (std::is_same_v<T, int32_t>)
                    rec.*m = rs.getInt32(column);
                else if constexpr (std::is_same_v<T, float>)
                    rec.*m = rs.getSingle(column);
                else if constexpr (std::is_same_v<T, double>)
                    rec.*m = ReadAmount(rs, column);
                else
                    rec.*m = f.isDate ? ReadDateText(rs, column) : rs.getText(column);
            },
            f.member);
    } catch (const dao::DaoError& e) {
        QString name;
        if constexpr (std::is_integral_v<Column>)
            name = rs.fieldName(column);
        else
            name = QString::fromLatin1(column);
        if (!NoteRefusedValue(rs, name, e))
            throw;
        std::visit([&](auto m) { rec.*m = std::remove_reference_t<decltype(rec.*m)>{}; }, f.member);
    }
}
template <class Rec> void ReadField(const dao::Recordset& rs, Rec& rec, const Field<Rec>& f) {
    ReadField(rs, rec, f, f.column);
}

template <class Rec, class Column>
void WriteField(dao::Recordset& rs, const Rec& rec, const Field<Rec>& f, Column column) {
    std::visit(
        [&](auto m) {
            using T = std::remove_cvref_t<decltype(rec.*m)>;
            if constexpr (std::is_same_v<T, int16_t> || std::is_same_v<T, int32_t>)
                WriteNumber(rs, column, int(rec.*m));
            else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>)
                WriteNumber(rs, column, rec.*m);
            else if (f.isDate)
                WriteDateText(rs, column, rec.*m);
            else
                WriteText(rs, column, rec.*m);
        },
        f.member);
}
template <class Rec> void WriteField(dao::Recordset& rs, const Rec& rec, const Field<Rec>& f) {
    WriteField(rs, rec, f, f.column);
}

// Unless KeepUpdateDates is True: the record's update date (txtU_Date with numU_Year,
// numU_Month, numU_Day) := today, so that the record shows the date its row was written.
void StampToday(QString& text, int16_t& year, int16_t& month, int16_t& day);
template <class Rec> void StampUpdateDate(Rec& rec) {
    if (KeepUpdateDates != kTrue)
        StampToday(rec.txtU_Date, rec.numU_Year, rec.numU_Month, rec.numU_Day);
}

// One binding list made of several, in order.
template <class Rec, size_t... N>
constexpr std::array<Field<Rec>, (N + ...)> JoinFields(const std::array<Field<Rec>, N>&... parts) {
    return std::apply([](const auto&... f) { return std::array<Field<Rec>, (N + ...)>{f...}; },
                      std::tuple_cat(parts...));
}

// The price block that every component record shares, numType_Of_Price to txtRetail_Price,
// bound to the columns of the same names.
template <class Rec> constexpr std::array<Field<Rec>, 9> PriceFields() {
    using F = Field<Rec>;
    return {F("numType_Of_Price", &Rec::numType_Of_Price),
            F("numCost_Price", &Rec::numCost_Price),
            F("txtCost_Price", &Rec::txtCost_Price),
            F("numDiscount", &Rec::numDiscount),
            F("txtDiscount", &Rec::txtDiscount),
            F("numMarkup", &Rec::numMarkup),
            F("txtMarkup", &Rec::txtMarkup),
            F("numRetail_Price", &Rec::numRetail_Price),
            F("txtRetail_Price", &Rec::txtRetail_Price)};
}

// Reads (writes) every bound column of the current row, in the order of the list.
template <class Rec, size_t N>
void ReadFields(const dao::Recordset& rs, Rec& rec, const std::array<Field<Rec>, N>& fields) {
    for (const Field<Rec>& f : fields)
        ReadField(rs, rec, f);
}
template <class Rec, size_t N>
void WriteFields(dao::Recordset& rs, const Rec& rec, const std::array<Field<Rec>, N>& fields) {
    for (const Field<Rec>& f : fields)
        WriteField(rs, rec, f);
}

// The position of each bound column in the table of a recordset, found once, so that the
// rows of one recordset are read and written without finding their columns by name.
template <class Rec, size_t N>
std::array<int, N> ColumnPositions(const dao::Recordset& rs,
                                   const std::array<Field<Rec>, N>& fields) {
    std::array<int, N> at{};
    for (size_t i = 0; i < N; ++i)
        at[i] = rs.fieldIndex(fields[i].column);
    return at;
}
template <class Rec, size_t N>
void ReadFields(const dao::Recordset& rs, Rec& rec, const std::array<Field<Rec>, N>& fields,
                const std::array<int, N>& at) {
    for (size_t i = 0; i < N; ++i)
        ReadField(rs, rec, fields[i], at[i]);
}
template <class Rec, size_t N>
void WriteFields(dao::Recordset& rs, const Rec& rec, const std::array<Field<Rec>, N>& fields,
                 const std::array<int, N>& at) {
    for (size_t i = 0; i < N; ++i)
        WriteField(rs, rec, fields[i], at[i]);
}

// Reads a record's id column and its bound columns from the rows of ONE recordset, in that
// order, finding their positions at the first row it reads (so that a recordset without
// rows never looks for them).
template <class Rec, size_t N> class RowReader {
public:
    RowReader(const Field<Rec>& id, const std::array<Field<Rec>, N>& fields)
        : id_(id), fields_(fields) {}

    void read(const dao::Recordset& rs, Rec& rec) {
        if (!found_) {
            idAt_ = rs.fieldIndex(id_.column);
            at_ = ColumnPositions(rs, fields_);
            found_ = true;
        }
        ReadField(rs, rec, id_, idAt_);
        ReadFields(rs, rec, fields_, at_);
    }
    // The position of fields[i], once a row has been read.
    int position(size_t i) const { return at_[i]; }

private:
    Field<Rec> id_;
    const std::array<Field<Rec>, N>& fields_;
    bool found_ = false;
    int idAt_ = -1;
    std::array<int, N> at_{};
};

// The problems of a binding list against the schema: columns the table lacks, and fields
// whose width does not match the column's type. Empty when sound (for the tests of every
// table module).
template <class Rec, size_t N>
QStringList BindingProblems(const schema::Table& table, const std::array<Field<Rec>, N>& fields);

// ---- The family --------------------------------------------------------------------------------

class TableFamily {
public:
    explicit TableFamily(std::string_view tableName);

    const schema::Table& table() const { return *table_; }
    const QString& name() const { return name_; }

    // Open: a dynaset over every row of the table.
    dao::Recordset open() const;
    // Select a list: the rows that satisfy `criteria` ("" = every row) in the order of
    // `sort`, the first row current; `values` fill the criteria's placeholders. The caller
    // walks it and closes it.
    dao::Recordset select(QStringView criteria, QStringView sort = {},
                          const QVariantList& values = {}) const;

    // Add: adds a row; when the table has a counter, the id that the database gives the row
    // goes into `*id` at once (before `write` runs); `write` fills the row; the row is stored.
    void add(const std::function<void(dao::Recordset&)>& write, int32_t* id = nullptr) const;
    // The same on a recordset of the table that the caller keeps open for several rows.
    void add(dao::Recordset& rs, const std::function<void(dao::Recordset&)>& write,
             int32_t* id = nullptr) const;
    // Update: edits the first row that satisfies `keyCriteria` with `write` and stores it.
    // False, touching nothing, when no row satisfies it.
    bool update(QStringView keyCriteria, const std::function<void(dao::Recordset&)>& write) const;
    // Delete: deletes the first row that satisfies `keyCriteria`; rows of other tables are not
    // touched. False when no row satisfies it.
    bool deleteFirst(QStringView keyCriteria) const;
    // Deletes the first row that satisfies the keys and every row below it, at every level
    // (the tables below this one, by the same keys, which every row below carries). False,
    // touching nothing, when no row satisfies them. Run it inside a transaction.
    bool deleteWithRowsBelow(std::initializer_list<KeyValue> keys) const;

private:
    const schema::Table* table_;
    QString name_; // the table's name, made once
};

// Calls `readRow(rs)` for each row of an open recordset from its current row to its end.
template <class F> void ForEachRow(dao::Recordset& rs, F readRow) {
    while (!rs.eof()) {
        readRow(rs);
        rs.moveNext();
    }
}
// The same with `readRow(rs, at)`, where `at = find(rs)` is found once, at the first row (a
// recordset without rows never calls `find`): the positions of the columns the rows read.
template <class Find, class F> void ForEachRow(dao::Recordset& rs, Find find, F readRow) {
    if (rs.eof())
        return;
    const auto at = find(rs);
    ForEachRow(rs, [&](dao::Recordset& row) { readRow(row, at); });
}

// ---- Slot lists: a fixed array of Flag_Rec, one row per chosen entry --------------------------
// A list passes as its whole array; only entries 0 to used - 1 are ever read, stored or
// cleared (the entries after them are reserved).

// The columns of a list table's rows by their positions in a recordset's table (-1: a
// column the list does not have): the number, the text and the group (a watch component's
// type).
struct ListColumns {
    int number = -1;
    int text = -1;
    int group = -1;
    static ListColumns Find(const dao::Recordset& rs, const char* numberColumn,
                            const char* textColumn, const char* groupColumn = nullptr);
};

// Clears entries 0 to used - 1: numChecked 0, txtOption "".
void ClearSlots(std::span<Flag_Rec> list, int used);
// Marks the entry whose index is the row's number column as chosen (-1), with the row's
// text column as its txtOption. A row without a number (Null), whose number lies outside
// 0 to used - 1 (a fault of the stored data), or whose entry an earlier row chose already
// marks nothing and gives false: nothing outside the used entries is ever written.
bool MarkSlot(std::span<Flag_Rec> list, int used, const dao::Recordset& row, const ListColumns& at);

// Unknown rows of a list table (see UnknownListRow): `unknown` is the record's own vector.
// Forgets the kept rows of the family's table (before its rows are read anew).
void ForgetUnknownRows(std::vector<UnknownListRow>& unknown, const TableFamily& family);
// Keeps the current row as an unknown row of the family's table: its number column and,
// when the list has them, its text and group columns, as stored.
void KeepUnknownRow(std::vector<UnknownListRow>& unknown, const TableFamily& family,
                    const dao::Recordset& row, const ListColumns& at);
// Adds a row for each kept row of the family's table: `writeKeys` writes the parent keys,
// then the kept number, text and group go back into their columns as they were read.
void SaveUnknownRows(const TableFamily& family, dao::Recordset& table,
                     const std::vector<UnknownListRow>& unknown,
                     const std::function<void(dao::Recordset&)>& writeKeys,
                     const char* numberColumn, const char* textColumn,
                     const char* groupColumn = nullptr);

// Load a slot list: clears the used entries, then each selected row marks the entry whose
// index is the row's `numberColumn`, with the row's `textColumn`; a row that marks nothing
// is kept in `unknown`.
void LoadSlotList(const TableFamily& family, QStringView criteria, QStringView sort,
                  std::span<Flag_Rec> list, int used, const char* numberColumn,
                  const char* textColumn, std::vector<UnknownListRow>& unknown);

// Save a slot list: for each entry 0 to used - 1 whose numChecked is not 0, adds a row:
// `writeKeys` writes the parent keys, then `numberColumn` := the index and `textColumn` :=
// the entry's txtOption; then the table's rows kept in `unknown`, as they were read.
void SaveSlotList(const TableFamily& family, std::span<const Flag_Rec> list, int used,
                  const std::function<void(dao::Recordset&)>& writeKeys, const char* numberColumn,
                  const char* textColumn, const std::vector<UnknownListRow>& unknown);
// The same on a recordset of the table that the caller keeps open for several lists.
void SaveSlotList(const TableFamily& family, dao::Recordset& table, std::span<const Flag_Rec> list,
                  int used, const std::function<void(dao::Recordset&)>& writeKeys,
                  const char* numberColumn, const char* textColumn,
                  const std::vector<UnknownListRow>& unknown);

// ---- Record lists: an array of component records, entries 1 to the count ---------------------

// Load a record list: the selected rows' number becomes `count`; when it is above 0 the
// array is made anew with entries 0 to count (entry 0 unused), else left as it is. For each
// row, `readRow(rs)` fills `current` (the row's columns, then the record's own slot lists),
// and `current` is copied into entry i. More rows than a 16-bit count holds throw error 6.
template <class Rec, class ReadRow>
void LoadRecordList(const TableFamily& family, QStringView criteria, QStringView sort,
                    std::vector<Rec>& list, int16_t& count, Rec& current, ReadRow readRow) {
    dao::Recordset rs = family.select(criteria, sort);
    const int rows = rs.recordCount();
    if (rows > INT16_MAX)
        throw dao::DaoError(dao::errors::Overflow,
                            QStringLiteral("too many rows in ") + family.name());
    count = int16_t(rows);
    if (rows > 0)
        list.assign(size_t(rows) + 1, Rec{});
    size_t i = 1;
    ForEachRow(rs, [&](dao::Recordset& row) {
        readRow(row);
        if (i < list.size())
            list[i++] = current;
    });
}

// Save a record list: for entries 1 to count in order, `current` := the entry, a row is
// added (with `id` the new id goes into current.*id at once; pass nullptr for a record
// without lists of its own), `writeRow(rs)` fills it, it is stored, then `saveLists()` saves
// the record's own slot lists under the new id. The entries keep their ids.
template <class Rec, class WriteRow, class SaveLists>
void SaveRecordList(const TableFamily& family, const std::vector<Rec>& list, int16_t count,
                    Rec& current, int32_t Rec::*id, WriteRow writeRow, SaveLists saveLists) {
    dao::Recordset table = family.open();
    for (int16_t i = 1; i <= count && size_t(i) < list.size(); ++i) {
        current = list[size_t(i)];
        family.add(
            table, [&](dao::Recordset& rs) { writeRow(rs); }, id ? &(current.*id) : nullptr);
        saveLists();
    }
}

// ---- Binding checks -------------------------------------------------------------------------

namespace detail {
QString bindingProblem(const schema::Table& table, const char* column, int width, bool isText,
                       bool isDate);
}

template <class Rec, size_t N>
QStringList BindingProblems(const schema::Table& table, const std::array<Field<Rec>, N>& fields) {
    QStringList problems;
    for (const Field<Rec>& f : fields) {
        const int width = std::visit(
            [](auto m) -> int {
                using T = std::remove_reference_t<decltype(std::declval<Rec&>().*m)>;
                if constexpr (std::is_same_v<T, QString>)
                    return 0;
                else
                    return int(sizeof(T)) * (std::is_floating_point_v<T> ? -1 : 1);
            },
            f.member);
        const QString p = detail::bindingProblem(table, f.column, width, width == 0, f.isDate);
        if (!p.isEmpty())
            problems << p;
    }
    return problems;
}

} // namespace data
