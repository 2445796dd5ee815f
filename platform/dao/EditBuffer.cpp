// The edit buffer of a recordset's current row, and the values as the columns store them.
#include "platform/dao/EditBuffer.h"

#include <QDate>
#include <QDateTime>
#include <QStringEncoder>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace platform::dao::detail {

// Converts variants to the form a column stores, keeps one such value per column while a row is
// edited, and binds those values to cached insert or update statements. A value enters through
// EditValue::set, which handles the frequent type pairs itself and leaves the rest to toColumn.
// The string `mask`, one character per column, ties the storing steps together: statement() picks
// the SQL by it, and bindMasked() walks it in the same column order, so the placeholders and the
// bound values line up. Ids for added rows are tracked per table in TableIds, shared by the edits
// of that table, and pass from reserveId through addId into the bound row.
[[noreturn]] void conversion(const QVariant& v, const QString& column) {
    fail(errors::DataTypeConversion,
         QStringLiteral("Data type conversion error: '%1' for field '%2'.")
             .arg(v.toString(), column));
}

[[noreturn]] void overflow(const QString& column) {
    fail(errors::Overflow, QStringLiteral("Overflow in field '%1'.").arg(column));
}

// Bool and the texts "True" and "False" give -1 or 0, so a truth value reads the same whichever
// way it arrives. An empty text is no number and ends in conversion().
double toNumber(const QVariant& v, const QString& column) {
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? -1.0 : 0.0;
    case QMetaType::QString: {
        const QString s = v.toString().trimmed();
        if (s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return -1.0;
        if (s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return 0.0;
        bool ok = false;
        // The C locale makes "1.5" read as 1.5 whatever the user's regional settings are.
        const double d = QLocale::c().toDouble(s, &ok);
        if (!ok)
            conversion(v, column);
        return d;
    }
    case QMetaType::QByteArray:
        // conversion() does not return, so control cannot fall into the Double case.
        conversion(v, column);
    case QMetaType::Double:
        return *static_cast<const double*>(v.constData());
    case QMetaType::Float:
        return double(*static_cast<const float*>(v.constData()));
    case QMetaType::Int:
        return double(*static_cast<const int*>(v.constData()));
    default: {
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok)
            conversion(v, column);
        return d;
    }
    }
}

// The integer types are read directly, which keeps a large qlonglong exact; a double holds whole
// numbers exactly only up to 2^53. Everything else goes through toNumber and is rounded first: for
// a range of 0 to 255, 255.4 becomes 255 and passes, while 255.5 becomes 256 and overflows.
qint64 toWhole(const QVariant& v, qint64 lo, qint64 hi, const QString& column) {
    if (v.isNull())
        return 0;
    qint64 n;
    switch (v.typeId()) {
    case QMetaType::Int:
        n = *static_cast<const int*>(v.constData());
        break;
    case QMetaType::LongLong:
        n = *static_cast<const qlonglong*>(v.constData());
        break;
    case QMetaType::Short:
        n = *static_cast<const short*>(v.constData());
        break;
    case QMetaType::UInt:
        n = *static_cast<const uint*>(v.constData());
        break;
    default: {
        const double d = std::nearbyint(toNumber(v, column)); // half to even
        // Written as a negated test so that NaN, for which both comparisons are false, also
        // overflows. It has to come before the cast, which is undefined for a double that does not
        // fit.
        if (!(d >= double(lo) && d <= double(hi)))
            overflow(column);
        n = qint64(d);
        break;
    }
    }
    if (n < lo || n > hi)
        overflow(column);
    return n;
}

QString toText(const QVariant& v, const ColumnInfo& c) {
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        return {};
    case QMetaType::QString:
        return v.toString();
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    case QMetaType::Double:
        // A Single gets 7 digits because more would show the noise of the float: 0.1f widened to
        // double prints as 0.100000001490116 with 15 digits, but as 0.1 with 7.
        return c.type == FieldType::Single ? QString::number(float(v.toDouble()), 'g', 7)
                                           : QString::number(v.toDouble(), 'g', 15);
    default:
        return v.toString();
    }
}

// The value as the column stores it.
QVariant toColumn(const ColumnInfo& c, const QVariant& v) {
    // Null is taken out before the switch because toWhole would turn it into 0.
    if (v.isNull())
        return QVariant();
    switch (c.type) {
    case FieldType::Boolean:
        // Any number other than zero is stored as -1, so 2 and "True" end up as the same value.
        return qlonglong(toNumber(v, c.name) != 0.0 ? -1 : 0);
    case FieldType::Byte:
        return qlonglong(toWhole(v, 0, 255, c.name));
    case FieldType::Integer:
        return qlonglong(toWhole(v, INT16_MIN, INT16_MAX, c.name));
    case FieldType::Long:
        return qlonglong(toWhole(v, INT32_MIN, INT32_MAX, c.name));
    case FieldType::Single: {
        // Stored as given: a float as the float, a double (a money amount) as the double.
        const double d = toNumber(v, c.name);
        // Only finite values are tested against the float range; an infinity passes through
        // unchanged.
        if (std::isfinite(d) && std::fabs(d) > double(FLT_MAX))
            overflow(c.name);
        return d;
    }
    case FieldType::Double:
        return toNumber(v, c.name);
    case FieldType::Date:
        // Dates are stored as text: a QDate as 2024-03-05, a QDateTime as 2024-03-05 14:30:00. Any
        // other value is stored as its own text, without being parsed as a date.
        if (v.typeId() == QMetaType::QDate)
            return v.toDate().toString(Qt::ISODate);
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return v.toString();
    case FieldType::Text:
    case FieldType::Memo:
        return toText(v, c);
    case FieldType::LongBinary:
        return v.typeId() == QMetaType::QString ? v.toString().toUtf8() : v.toByteArray();
    }
    return v;
}

// ---- Edit values --------------------------------------------------------------------------

void EditValue::set(const ColumnInfo& c, const QVariant& v) {
    // The variant's type and null flag, read without calling into Qt. For the types taken
    // here (none a pointer) the flag is what QVariant::isNull says; a variant without a type
    // is null too.
    const QVariant::Private& p = v.data_ptr();
    const int type = p.typeId();
    if (type == QMetaType::UnknownType || p.is_null) {
        clear();
        return;
    }
    const void* data = v.constData();
    // The range is checked before clear(), so a value that overflows leaves the previous one in
    // place.
    auto whole = [&](qint64 n, qint64 lo, qint64 hi) {
        if (n < lo || n > hi)
            overflow(c.name);
        clear();
        kind = Int;
        i = n;
    };
    auto real = [&](double x) {
        clear();
        kind = Real;
        d = x;
    };
    switch (c.type) {
    case FieldType::Boolean:
        if (type == QMetaType::Bool)
            return whole(*static_cast<const bool*>(data) ? -1 : 0, -1, 0);
        if (type == QMetaType::Int)
            return whole(*static_cast<const int*>(data) != 0 ? -1 : 0, -1, 0);
        break;
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::Long: {
        const qint64 lo = c.type == FieldType::Byte      ? 0
                          : c.type == FieldType::Integer ? INT16_MIN
                                                         : INT32_MIN;
        const qint64 hi = c.type == FieldType::Byte      ? 255
                          : c.type == FieldType::Integer ? INT16_MAX
                                                         : INT32_MAX;
        if (type == QMetaType::Int)
            return whole(*static_cast<const int*>(data), lo, hi);
        if (type == QMetaType::LongLong)
            return whole(*static_cast<const qlonglong*>(data), lo, hi);
        break;
    }
    case FieldType::Single:
    case FieldType::Double: {
        double x = 0.0;
        if (type == QMetaType::Double)
            x = *static_cast<const double*>(data);
        else if (type == QMetaType::Int)
            x = double(*static_cast<const int*>(data));
        else
            break;
        if (c.type == FieldType::Double)
            return real(x);
        if (std::isfinite(x) && std::fabs(x) > double(FLT_MAX))
            overflow(c.name);
        return real(x);
    }
    case FieldType::Date:
    case FieldType::Text:
    case FieldType::Memo:
        if (type == QMetaType::QString) {
            const QString& s = *static_cast<const QString*>(data);
            // clear() is not needed here: `text` is overwritten just below, and the numbers mean
            // nothing once `kind` is Text. Only old bytes have to be let go.
            if (!bytes.isNull())
                bytes.clear();
            kind = Text;
            text = s;
            return;
        }
        break;
    case FieldType::LongBinary:
        break;
    }
    // toColumn runs to its end before setVariant clears anything, so a failed conversion also
    // keeps the old value.
    setVariant(toColumn(c, v));
}

void EditValue::setVariant(const QVariant& v) {
    clear();
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        break;
    case QMetaType::LongLong:
        kind = Int;
        i = *static_cast<const qlonglong*>(v.constData());
        break;
    case QMetaType::Double:
        kind = Real;
        d = *static_cast<const double*>(v.constData());
        break;
    case QMetaType::QByteArray:
        kind = Bytes;
        bytes = v.toByteArray();
        break;
    default: // toColumn gives nothing else but texts
        kind = Text;
        text = v.toString();
        break;
    }
}

// `i` and `d` keep their old contents; `kind` alone says which member holds the value.
void EditValue::clear() {
    kind = Null;
    text.clear();
    if (!bytes.isNull())
        bytes.clear();
}

QVariant EditValue::variant() const {
    switch (kind) {
    case Null:
        break;
    case Int:
        return QVariant(qlonglong(i));
    case Real:
        return QVariant(d);
    case Text:
        return QVariant(text);
    case Bytes:
        return QVariant(bytes);
    }
    return QVariant();
}

// ---- The edit buffer --------------------------------------------------------------------------

void EditBuffer::cancel(DatabaseState& d, const TableInfo& t) {
    if (mode == EditMode::Add)
        releaseId(d, t);
    mode = EditMode::None;
}

// Cancels first, so that an add still under way gives up its id before the new edit starts. No id
// is reserved here; that is the separate step reserveId.
void EditBuffer::begin(DatabaseState& d, const TableInfo& t, EditMode m) {
    cancel(d, t);
    // Only the values the last edit set need clearing: a wide table is edited row after
    // row in a conversion.
    if (editVals.size() != t.columns.size()) {
        editVals.assign(t.columns.size(), EditValue());
        editSet.assign(t.columns.size(), 0);
    } else {
        // This relies on each filled slot of editVals having its editSet flag set. A value stored
        // without the flag would survive into the next edit.
        for (size_t i = 0; i < editSet.size(); ++i)
            if (editSet[i]) {
                editVals[i].clear();
                editSet[i] = 0;
            }
    }
    mode = m;
}

TableIds& EditBuffer::ids(DatabaseState& d, const TableInfo& t) {
    EngineCore& c = d.engine();
    // The pointer cached in the table is good only for the generation it was fetched in:
    // EngineCore::closeAll empties the id store and raises idsGen, after which the entry must be
    // looked up again.
    if (!t.ids || t.idsGen != c.idsGen) {
        t.ids = &c.tableIds(d.idsKey(t), t.name);
        t.idsGen = c.idsGen;
    }
    return *t.ids;
}

void EditBuffer::reserveId(DatabaseState& d, const TableInfo& t) {
    EngineCore& c = d.engine();
    TableIds& kept = ids(d, t);
    qint64 next = 0;
    // `next` is usable only inside a transaction that has already added a row: the connection then
    // holds the write lock, so no other program can take ids in between.
    if (c.transLevel > 0 && kept.nextKnown) {
        next = kept.next++;
    } else {
        // Takes the larger of the recorded sequence and the highest row id, so an id whose row was
        // deleted is not given out again: with a sequence of 12 and a highest row id of 10, the
        // next id is 13. The ifnull calls make a missing entry or an empty table count as 0, which
        // gives 1.
        Query q(c, QStringLiteral(
                       "SELECT max(ifnull((SELECT seq FROM %1.sqlite_sequence WHERE name = ?), 0), "
                       "ifnull((SELECT max(rowid) FROM %2), 0))")
                       .arg(t.schema, t.qualified));
        q.bind(1, t.name);
        q.step();
        next = q.intValue(0) + 1;
        // The file knows nothing of ids reserved for rows not stored yet. If 13 comes from the
        // query but is already reserved, this row gets 14.
        if (kept.reserved >= next)
            next = kept.reserved + 1;
    }
    if (next > INT32_MAX)
        fail(errors::Overflow, QStringLiteral("Table '%1' has used every id.").arg(t.name));
    kept.reserved = std::max(next, kept.reserved);
    addId = next;
}

void EditBuffer::releaseId(DatabaseState& d, const TableInfo& t) {
    // Without an auto-number column no id was kept, and once the database is closed its core is
    // null and there is no id store to update.
    if (t.autoColumn < 0 || !d.core)
        return;
    TableIds& kept = ids(d, t);
    if (kept.reserved == addId)
        kept.reserved = 0;
}

// Outside a transaction nothing is remembered, because another program may add rows before the
// next reservation; reserveId then asks the file again.
void EditBuffer::noteAdded(DatabaseState& d, const TableInfo& t, qint64 key) {
    if (t.autoColumn < 0 || d.engine().transLevel == 0)
        return;
    TableIds& kept = ids(d, t);
    // `next` is 0 while it is not known.
    kept.next = std::max({key, kept.reserved, kept.next - 1}) + 1;
    kept.nextKnown = true;
}

int EditBuffer::bindMasked(sqlite3_stmt* st, const TableInfo& t) {
    // Texts up to this length are encoded into the buffer's own memory, bound without a copy:
    // it stays unchanged until the statement has run (the next use binds every parameter
    // again). Longer ones are bound as copies.
    constexpr qsizetype kShortText = 4096;
    const size_t n = mask.size();
    size_t room = 1; // never a null pointer: that would bind Null for an empty text
    // The whole size is worked out before anything is bound, because growing the buffer midway
    // would free memory that earlier parameters already point to.
    for (size_t i = 0; i < n; ++i)
        if (mask[i] == '1' && editVals[i].kind == EditValue::Text &&
            editVals[i].text.size() <= kShortText)
            room += size_t(editVals[i].text.size()) * 3; // at most three bytes per UTF-16 unit
    if (room > utf8Size_) {
        utf8_.reset(new char[room]);
        utf8Size_ = room;
    }
    char* out = utf8_.get();
    // Stateless, so that half a surrogate pair at the end of one text is not carried over into the
    // next column's text.
    QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    sqlite3* db = sqlite3_db_handle(st);
    int b = 1;
    for (size_t i = 0; i < n; ++i) {
        if (mask[i] != '1')
            continue;
        // Parameters count only the masked columns: with the mask "0101", columns 1 and 3 bind to
        // parameters 1 and 2.
        const int index = b++;
        // The auto-number column takes addId whatever its slot in editVals holds.
        if (int(i) == t.autoColumn) {
            check(db, sqlite3_bind_int64(st, index, addId));
            continue;
        }
        const EditValue& v = editVals[i];
        switch (v.kind) {
        case EditValue::Null:
            check(db, sqlite3_bind_null(st, index));
            break;
        case EditValue::Int:
            check(db, sqlite3_bind_int64(st, index, v.i));
            break;
        case EditValue::Real:
            check(db, sqlite3_bind_double(st, index, v.d));
            break;
        case EditValue::Text:
            if (v.text.size() <= kShortText) {
                char* end = encoder.appendToBuffer(out, v.text);
                check(db, sqlite3_bind_text64(st, index, out, sqlite3_uint64(end - out),
                                              SQLITE_STATIC, SQLITE_UTF8));
                // The next text starts behind this one, since SQLite still reads this one from the
                // buffer when the statement runs.
                out = end;
            } else {
                bindValue(st, index, QVariant(v.text));
            }
            break;
        case EditValue::Bytes:
            // Bytes appended to a text column are stored as the text they spell.
            bindValue(st, index,
                      t.columns[i].isText() ? QVariant(QString::fromUtf8(v.bytes))
                                            : QVariant(v.bytes));
            break;
        }
    }
    // For an update this is the index of the row id in the WHERE clause: after two columns it is
    // 3.
    return b;
}

sqlite3_stmt* EditBuffer::statement(EngineCore& c, const TableInfo& t, bool insert) {
    TableInfo::Writer& w = insert ? t.lastInsert : t.lastUpdate;
    // The generation must match because finalizeAll destroys the prepared statements and changes
    // stmtGen, which would leave `st` dangling. Comparing the mask spares the SQL lookup when row
    // after row writes the same columns.
    if (w.st && w.stmtGen == c.stmtGen && w.mask == mask)
        return w.st;
    const QByteArray key = QByteArray::fromStdString(mask);
    QHash<QByteArray, QString>& sqlCache = insert ? t.insertSql : t.updateSql;
    QString sql = sqlCache.value(key);
    if (sql.isEmpty()) {
        sql = insert ? insertSql(t, mask) : updateSql(t, mask);
        sqlCache.insert(key, sql);
    }
    // prepare() throws on failure, before any field of the writer is changed, so the remembered
    // statement and its mask still belong together.
    w.st = c.prepare(sql);
    w.stmtGen = c.stmtGen;
    w.mask = mask;
    return w.st;
}

// Mask "101" over columns a, b and c names a and c with two placeholders. With no column chosen it
// uses DEFAULT VALUES, as SQLite does not accept an empty column list.
QString EditBuffer::insertSql(const TableInfo& t, const std::string& mask) {
    QStringList names, marks;
    for (size_t i = 0; i < mask.size(); ++i)
        if (mask[i] == '1') {
            names << quoteIdent(t.columns[i].name);
            marks << QStringLiteral("?");
        }
    return names.isEmpty()
               ? QLatin1String("INSERT INTO ") + t.qualified + QLatin1String(" DEFAULT VALUES")
               : QLatin1String("INSERT INTO ") + t.qualified + QLatin1String(" (") +
                     names.join(QLatin1String(", ")) + QLatin1String(") VALUES (") +
                     marks.join(QLatin1String(", ")) + QLatin1Char(')');
}

// The row id placeholder comes last, matching the index bindMasked returns. At least one column
// must be masked, since an UPDATE with an empty SET list is not valid SQL.
QString EditBuffer::updateSql(const TableInfo& t, const std::string& mask) {
    QStringList sets;
    for (size_t i = 0; i < mask.size(); ++i)
        if (mask[i] == '1')
            sets << quoteIdent(t.columns[i].name) + QLatin1String(" = ?");
    return QLatin1String("UPDATE ") + t.qualified + QLatin1String(" SET ") +
           sets.join(QLatin1String(", ")) + QLatin1String(" WHERE rowid = ?");
}

} // namespace platform::dao::detail
