/*
 * Builds criteria texts from keys, converts values between columns and record fields, and adds,
 * edits and deletes rows of one table through recordsets on the selected database. A criteria text
 * leads to a recordset, and a callback fills the row between the start of an edit and update().
 * The item helpers read the globals CurrentClient and CurrentJewelry when called, so both must
 * already name the right item. Slot lists pair a load with a save: rows the load cannot place go
 * into a vector, and the save writes them back, so both need the same vector.
 */
#include "data/TableFamily.h"

#include "core/StoredDates.h"
#include "core/modService.h"
#include "platform/Services.h"

#include <QDate>
#include <QLocale>
#include <QVarLengthArray>

#include <charconv>
#include <cmath>
#include <iterator>
#include <optional>

namespace data {

namespace {

// A criteria text in the making: ASCII column names, digits and the words between them.
using CriteriaText = QVarLengthArray<char, 256>;

void appendAscii(CriteriaText& out, std::string_view text) {
    out.append(text.data(), qsizetype(text.size()));
}

// Whether `out` is still empty decides the separator, so the first condition gets no leading " AND
// ".
void appendCondition(CriteriaText& out, std::string_view condition) {
    if (!out.isEmpty())
        appendAscii(out, " AND ");
    appendAscii(out, condition);
}

} // namespace

// Without keys and without `more` the text is empty, which select() takes as every row. `more` is
// joined without parentheses, so a text containing OR has to bring its own.
QString KeyCriteria(std::initializer_list<KeyValue> keys, std::string_view more) {
    CriteriaText out;
    for (const KeyValue& k : keys) {
        appendCondition(out, k.column);
        appendAscii(out, " = ");
        // The longest 64-bit value, -9223372036854775808, takes 20 characters, so to_chars cannot
        // run out of room and its error code is not looked at. It writes no terminating zero; the
        // returned pointer gives the length.
        char digits[24];
        const char* end = std::to_chars(std::begin(digits), std::end(digits), k.value).ptr;
        out.append(digits, end - digits);
    }
    if (!more.empty())
        appendCondition(out, more);
    return QString::fromLatin1(out.data(), out.size());
}

QString ItemCriteria(std::string_view more) {
    return KeyCriteria({{"numClient_ID", CurrentClient.numClient_Id},
                        {"numJewelry_ID", CurrentJewelry.numJewelry_Id}},
                       more);
}

// The casts select the int overload of WriteNumber whatever the width of the id fields.
void WriteItemKeys(dao::Recordset& rs) {
    WriteNumber(rs, "numClient_Id", int(CurrentClient.numClient_Id));
    WriteNumber(rs, "numJewelry_Id", int(CurrentJewelry.numJewelry_Id));
}

// `idColumn` goes into the text unquoted, so it must be a plain ASCII column name.
QString ComponentCriteria(const char* idColumn, int32_t id) {
    return KeyCriteria({{"numClient_ID", CurrentClient.numClient_Id},
                        {"numJewelry_ID", CurrentJewelry.numJewelry_Id},
                        {idColumn, id}});
}

void WriteComponentKeys(dao::Recordset& rs, const char* idColumn, int32_t id) {
    WriteItemKeys(rs);
    WriteNumber(rs, idColumn, int(id));
}

void WriteText(dao::Recordset& rs, int column, const QString& text) {
    // An empty text is stored as "", never as Null.
    rs.setValue(column, QVariant(text.isNull() ? QStringLiteral("") : text));
}

// A text that gives no valid date is stored as Null without an error, just like an empty one.
void WriteDateText(dao::Recordset& rs, int column, const QString& shortDate) {
    const QDate date = ParseShortDate(shortDate);
    if (date.isValid())
        rs.setValue(column, QVariant(date.toString(Qt::ISODate)));
    else
        rs.setNull(column);
}

QString ReadDateText(const dao::Recordset& rs, int column) {
    return rs.isNull(column) ? QString() : ShortDateTextOfIso(rs.getText(column));
}

// The overloads taking a name only look up the position and pass it on, so the rules for empty
// texts and dates stand once, in the positional versions.
void WriteText(dao::Recordset& rs, QAnyStringView column, const QString& text) {
    WriteText(rs, rs.fieldIndex(column), text);
}

void WriteDateText(dao::Recordset& rs, QAnyStringView column, const QString& shortDate) {
    WriteDateText(rs, rs.fieldIndex(column), shortDate);
}

QString ReadDateText(const dao::Recordset& rs, QAnyStringView column) {
    return ReadDateText(rs, rs.fieldIndex(column));
}

// NaN and infinities fail the first test; the limit itself is still accepted. The exception is
// what lets ReadField note the refusal and put 0 in the field.
double ReadAmount(const dao::Recordset& rs, int column) {
    const double value = rs.getDouble(column);
    if (std::isfinite(value) && std::fabs(value) <= kLargestAmount)
        return value;
    throw dao::DaoError(dao::errors::DataTypeConversion,
                        QStringLiteral("Data type conversion error: '%1' for field '%2'.")
                            .arg(QLocale::c().toString(value, 'g', QLocale::FloatingPointShortest),
                                 rs.fieldName(column)));
}

double ReadAmount(const dao::Recordset& rs, QAnyStringView column) {
    return ReadAmount(rs, rs.fieldIndex(column));
}

// The clock is read once, so the text and the three numbers name the same day even when midnight
// passes during the call.
void StampToday(QString& text, int16_t& year, int16_t& month, int16_t& day) {
    const QDate today = platform::clock().today();
    text = ShortDateText(today);
    year = int16_t(today.year());
    month = int16_t(today.month());
    day = int16_t(today.day());
}

namespace detail {
// `width` is the field's size in bytes, negative for floating point and 0 for a text: int16_t
// gives 2, int32_t 4, float -4, double -8. An empty result means the binding is sound.
QString bindingProblem(const schema::Table& table, const char* column, int width, bool isText,
                       bool isDate) {
    const schema::Column* c = table.column(column);
    const QString where = NameText(table.name) + QLatin1Char('.') + QLatin1String(column);
    if (!c)
        return where + QStringLiteral(": no such column");
    using schema::Type;
    // Dates are tested first because a date field is also a QString and arrives with isText true.
    // A width that matches no branch leaves `ok` false and is reported.
    bool ok = false;
    if (isDate)
        ok = c->type == Type::Date;
    else if (isText)
        ok = c->type == Type::Text || c->type == Type::Memo;
    else if (width == 2)
        ok = c->type == Type::Integer || c->type == Type::Boolean;
    else if (width == 4)
        ok = c->type == Type::Long;
    else if (width == -8) // a money amount: a REAL in the file keeps its double
        ok = c->type == Type::Single && c->money;
    else if (width == -4) // a weight, measurement or percent
        ok = c->type == Type::Single && !c->money;
    return ok ? QString() : where + QStringLiteral(": field width does not match the column");
}
} // namespace detail

// Only a pointer to the schema table is kept, so the schema must outlive the family. name_ is made
// from table_, which therefore has to stay declared before it.
TableFamily::TableFamily(std::string_view tableName)
    : table_(&schema::AppraisalTable(tableName)), name_(NameText(table_->name)) {}

dao::Recordset TableFamily::open() const { return SelectedDatabase().openRecordset(name()); }

dao::Recordset TableFamily::select(QStringView criteria, QStringView sort,
                                   const QVariantList& values) const {
    return SelectedDatabase().openRecordset(name(), criteria, sort, values);
}

void TableFamily::add(const std::function<void(dao::Recordset&)>& write, int32_t* id) const {
    dao::Recordset rs = open();
    add(rs, write, id);
}

void TableFamily::add(dao::Recordset& rs, const std::function<void(dao::Recordset&)>& write,
                      int32_t* id) const {
    rs.addNew();
    try {
        // The id is fetched before `write` runs, so the callback can already use it. Asking for an
        // id from a table without a counter throws inside the try, so the row just begun is
        // cancelled too.
        if (id) {
            const schema::Column* counter = table_->counter();
            if (!counter)
                throw dao::DaoError(dao::errors::InvalidArgument,
                                    name() + QStringLiteral(" has no counter column"));
            *id = rs.getInt32(NameText(counter->name));
        }
        write(rs);
        rs.update();
    } catch (...) {
        // Cancels only while an edit is still pending; an exception thrown by the cancel would
        // replace the original one, which the bare throw passes on unchanged.
        if (rs.editMode() != dao::EditMode::None)
            rs.cancelUpdate();
        throw;
    }
}

bool TableFamily::update(QStringView keyCriteria,
                         const std::function<void(dao::Recordset&)>& write) const {
    dao::Recordset rs = select(keyCriteria);
    if (rs.eof())
        return false;
    rs.edit();
    try {
        write(rs);
        rs.update();
    } catch (...) {
        if (rs.editMode() != dao::EditMode::None)
            rs.cancelUpdate();
        throw;
    }
    return true;
}

bool TableFamily::deleteFirst(QStringView keyCriteria) const {
    dao::Recordset rs = select(keyCriteria);
    if (rs.eof())
        return false;
    rs.deleteCurrent();
    return true;
}

// One criteria text serves every level: keys for client 12 and item 40 delete the rows with those
// two values in each table below.
bool TableFamily::deleteWithRowsBelow(std::initializer_list<KeyValue> keys) const {
    const QString criteria = KeyCriteria(keys);
    dao::Recordset rs = select(criteria);
    if (rs.eof())
        return false;
    const dao::Database& db = SelectedDatabase();
    for (const schema::Table* below : schema::TablesBelow(*table_)) {
        const QString table = NameText(below->name);
        if (db.hasTable(table)) // a database that still awaits its conversion may lack it
            db.deleteRows(table, criteria);
    }
    // The row itself goes last, so a failure further down never leaves rows below without their
    // parent.
    rs.deleteCurrent();
    return true;
}

void ClearSlots(std::span<Flag_Rec> list, int used) {
    for (int i = 0; i < used && i < int(list.size()); ++i)
        list[size_t(i)] = Flag_Rec{};
}

// Only the number column is compulsory. MarkSlot reads the text position without testing it for
// -1, so a list loaded through it needs a text column.
ListColumns ListColumns::Find(const dao::Recordset& rs, const char* numberColumn,
                              const char* textColumn, const char* groupColumn) {
    return {rs.fieldIndex(numberColumn), textColumn ? rs.fieldIndex(textColumn) : -1,
            groupColumn ? rs.fieldIndex(groupColumn) : -1};
}

// The list must be cleared first, since an entry still marked from before counts as already
// chosen. With `used` 5, number 4 marks the last entry, while 5 or a second 4 gives false.
bool MarkSlot(std::span<Flag_Rec> list, int used, const dao::Recordset& row,
              const ListColumns& at) {
    if (row.isNull(at.number))
        return false;
    const int32_t index = row.getInt32(at.number);
    // The range tests come before the entry is looked at, so a bad number never indexes the list.
    if (index < 0 || index >= used || index >= int32_t(list.size()) ||
        list[size_t(index)].numChecked != 0)
        return false;
    Flag_Rec& entry = list[size_t(index)];
    entry.numChecked = kTrue;
    entry.txtOption = row.getText(at.text);
    return true;
}

void ForgetUnknownRows(std::vector<UnknownListRow>& unknown, const TableFamily& family) {
    const QString& table = family.name();
    // The vector may hold rows of several tables; those of the others stay.
    std::erase_if(unknown, [&](const UnknownListRow& r) { return r.table == table; });
}

void KeepUnknownRow(std::vector<UnknownListRow>& unknown, const TableFamily& family,
                    const dao::Recordset& row, const ListColumns& at) {
    // An empty optional keeps a Null, or a column the list lacks, distinct from a stored 0.
    auto number = [&](int column) -> std::optional<int32_t> {
        if (column < 0 || row.isNull(column))
            return std::nullopt;
        return row.getInt32(column);
    };
    unknown.push_back(UnknownListRow{family.name(), number(at.group), number(at.number),
                                     at.text >= 0 ? row.getText(at.text) : QString()});
}

void SaveUnknownRows(const TableFamily& family, dao::Recordset& table,
                     const std::vector<UnknownListRow>& unknown,
                     const std::function<void(dao::Recordset&)>& writeKeys,
                     const char* numberColumn, const char* textColumn, const char* groupColumn) {
    const QString name = NameText(family.table().name);
    auto value = [](const std::optional<int32_t>& n) { return n ? QVariant(*n) : QVariant(); };
    for (const UnknownListRow& kept : unknown) {
        if (kept.table != name)
            continue;
        family.add(table, [&](dao::Recordset& rs) {
            writeKeys(rs);
            if (groupColumn)
                rs.setValue(groupColumn, value(kept.group));
            rs.setValue(numberColumn, value(kept.code));
            if (textColumn)
                WriteText(rs, textColumn, kept.text);
        });
    }
}

// The select comes before the clearing, so if it throws, the list and the kept rows are unchanged.
// `sort` decides which of two rows with the same number wins: with `used` 3 and numbers 1, 1, 7,
// the first row marks entry 1 and the other two are kept as unknown.
void LoadSlotList(const TableFamily& family, QStringView criteria, QStringView sort,
                  std::span<Flag_Rec> list, int used, const char* numberColumn,
                  const char* textColumn, std::vector<UnknownListRow>& unknown) {
    dao::Recordset rs = family.select(criteria, sort);
    ClearSlots(list, used);
    ForgetUnknownRows(unknown, family);
    ForEachRow(
        rs,
        [&](const dao::Recordset& first) {
            return ListColumns::Find(first, numberColumn, textColumn);
        },
        [&](const dao::Recordset& row, const ListColumns& at) {
            if (!MarkSlot(list, used, row, at))
                KeepUnknownRow(unknown, family, row, at);
        });
}

void SaveSlotList(const TableFamily& family, std::span<const Flag_Rec> list, int used,
                  const std::function<void(dao::Recordset&)>& writeKeys, const char* numberColumn,
                  const char* textColumn, const std::vector<UnknownListRow>& unknown) {
    dao::Recordset table = family.open();
    SaveSlotList(family, table, list, used, writeKeys, numberColumn, textColumn, unknown);
}

// Rows are only added, so earlier rows under the same keys must be deleted beforehand or they
// would be doubled. With entries 0 and 3 chosen, two rows numbered 0 and 3 are stored.
void SaveSlotList(const TableFamily& family, dao::Recordset& table, std::span<const Flag_Rec> list,
                  int used, const std::function<void(dao::Recordset&)>& writeKeys,
                  const char* numberColumn, const char* textColumn,
                  const std::vector<UnknownListRow>& unknown) {
    for (int i = 0; i < used && i < int(list.size()); ++i) {
        const Flag_Rec& entry = list[size_t(i)];
        if (entry.numChecked == 0)
            continue;
        family.add(table, [&](dao::Recordset& rs) {
            writeKeys(rs);
            WriteNumber(rs, numberColumn, i);
            WriteText(rs, textColumn, entry.txtOption);
        });
    }
    SaveUnknownRows(family, table, unknown, writeKeys, numberColumn, textColumn);
}

} // namespace data
