// The edit buffer of a recordset's current row, and the values as the columns store them.
#include "platform/dao/EditBuffer.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace platform::dao::detail {

[[noreturn]] void conversion(const QVariant& v, const QString& column) {
    fail(errors::DataTypeConversion,
         QStringLiteral("Data type conversion error: '%1' for field '%2'.")
             .arg(v.toString(), column));
}

[[noreturn]] void overflow(const QString& column) {
    fail(errors::Overflow, QStringLiteral("Overflow in field '%1'.").arg(column));
}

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
        const double d = QLocale::c().toDouble(s, &ok);
        if (!ok)
            conversion(v, column);
        return d;
    }
    case QMetaType::QByteArray:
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
        return c.type == FieldType::Single ? QString::number(float(v.toDouble()), 'g', 7)
                                           : QString::number(v.toDouble(), 'g', 15);
    default:
        return v.toString();
    }
}

// The value as the column stores it.
QVariant toColumn(const ColumnInfo& c, const QVariant& v) {
    if (v.isNull())
        return QVariant();
    switch (c.type) {
    case FieldType::Boolean:
        return qlonglong(toNumber(v, c.name) != 0.0 ? -1 : 0);
    case FieldType::Byte:
        return qlonglong(toWhole(v, 0, 255, c.name));
    case FieldType::Integer:
        return qlonglong(toWhole(v, INT16_MIN, INT16_MAX, c.name));
    case FieldType::Long:
        return qlonglong(toWhole(v, INT32_MIN, INT32_MAX, c.name));
    case FieldType::Single: {
        const double d = toNumber(v, c.name);
        if (std::isfinite(d) && std::fabs(d) > double(FLT_MAX))
            overflow(c.name);
        return double(float(d));
    }
    case FieldType::Double:
        return toNumber(v, c.name);
    case FieldType::Date:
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

void EditBuffer::cancel(DatabaseState& d, const TableInfo& t) {
    if (mode == EditMode::Add)
        releaseId(d, t);
    mode = EditMode::None;
}

void EditBuffer::begin(DatabaseState& d, const TableInfo& t, EditMode m) {
    cancel(d, t);
    // Only the values the last edit set need clearing: a wide table is edited row after
    // row in a conversion.
    if (editVals.size() != t.columns.size()) {
        editVals.assign(t.columns.size(), QVariant());
        editSet.assign(t.columns.size(), 0);
    } else {
        for (size_t i = 0; i < editSet.size(); ++i)
            if (editSet[i]) {
                editVals[i] = QVariant();
                editSet[i] = 0;
            }
    }
    mode = m;
}

void EditBuffer::reserveId(DatabaseState& d, const TableInfo& t) {
    EngineCore& c = d.engine();
    if (reserveKey.isEmpty())
        reserveKey = d.alias + QLatin1Char('|') + t.name.toLower();
    qint64 next = 0;
    const auto known = c.transLevel > 0 ? c.nextIds.find(reserveKey) : c.nextIds.end();
    if (known != c.nextIds.end()) {
        next = known.value()++;
    } else {
        Query q(c, QStringLiteral(
                       "SELECT max(ifnull((SELECT seq FROM %1.sqlite_sequence WHERE name = ?), 0), "
                       "ifnull((SELECT max(rowid) FROM %2), 0))")
                       .arg(d.alias, t.qualified));
        q.bind(1, t.name);
        q.step();
        next = q.intValue(0) + 1;
        const auto it = c.reservedIds.constFind(reserveKey);
        if (it != c.reservedIds.constEnd() && it.value() >= next)
            next = it.value() + 1;
    }
    if (next > INT32_MAX)
        fail(errors::Overflow, QStringLiteral("Table '%1' has used every id.").arg(t.name));
    qint64& reserved = c.reservedIds[reserveKey];
    reserved = std::max(next, reserved);
    addId = next;
}

void EditBuffer::releaseId(DatabaseState& d, const TableInfo& t) {
    if (t.autoColumn < 0 || !d.core)
        return;
    auto& ids = d.core->reservedIds;
    const auto it = ids.find(reserveKey);
    if (it != ids.end() && it.value() == addId)
        ids.erase(it);
}

void EditBuffer::bind(Query& q, int index, const ColumnInfo& c, int column) const {
    const QVariant& v = editVals[size_t(column)];
    // The buffer holds what toColumn made of the values set: nothing (Null), whole
    // numbers, doubles, texts or bytes; they are bound without asking the variant again.
    sqlite3_stmt* st = q.get();
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        check(sqlite3_db_handle(st), sqlite3_bind_null(st, index));
        return;
    case QMetaType::LongLong:
        check(sqlite3_db_handle(st),
              sqlite3_bind_int64(st, index, *static_cast<const qlonglong*>(v.constData())));
        return;
    case QMetaType::Double:
        check(sqlite3_db_handle(st),
              sqlite3_bind_double(st, index, *static_cast<const double*>(v.constData())));
        return;
    case QMetaType::QByteArray:
        if (c.isText()) {
            q.bind(index, toText(v, c));
            return;
        }
        break;
    default:
        break;
    }
    q.bind(index, v);
}

sqlite3_stmt* EditBuffer::statement(EngineCore& c, const TableInfo& t, bool insert) {
    TableInfo::Writer& w = insert ? t.lastInsert : t.lastUpdate;
    if (w.st && w.stmtGen == c.stmtGen && w.mask == mask)
        return w.st;
    const QByteArray key = QByteArray::fromStdString(mask);
    QHash<QByteArray, QString>& sqlCache = insert ? t.insertSql : t.updateSql;
    QString sql = sqlCache.value(key);
    if (sql.isEmpty()) {
        sql = insert ? insertSql(t, mask) : updateSql(t, mask);
        sqlCache.insert(key, sql);
    }
    w.st = c.prepare(sql);
    w.stmtGen = c.stmtGen;
    w.mask = mask;
    return w.st;
}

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

QString EditBuffer::updateSql(const TableInfo& t, const std::string& mask) {
    QStringList sets;
    for (size_t i = 0; i < mask.size(); ++i)
        if (mask[i] == '1')
            sets << quoteIdent(t.columns[i].name) + QLatin1String(" = ?");
    return QLatin1String("UPDATE ") + t.qualified + QLatin1String(" SET ") +
           sets.join(QLatin1String(", ")) + QLatin1String(" WHERE rowid = ?");
}

} // namespace platform::dao::detail
