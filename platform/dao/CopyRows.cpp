// Database::appendRows: the rows of one table (joined to a second) added to another table by
// one INSERT ... SELECT, without a row passing through a recordset.
#include "platform/dao/Internal.h"

namespace platform::dao {

using namespace detail;

namespace {

// The value that a copied column's source `ref` gives the target column `c`: what the typed
// reader of the target's type reads from it.
QString copiedValue(const ColumnInfo& c, const QString& ref) {
    switch (c.type) {
    case FieldType::Text:
    case FieldType::Memo:
        return QLatin1String("coalesce(") + ref + QLatin1String(", '')");
    case FieldType::Single:
        return QLatin1String(kSingleFunction) + QLatin1Char('(') + ref + QLatin1Char(')');
    case FieldType::Boolean:
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::Long:
    case FieldType::Double:
        return QLatin1String("coalesce(") + ref + QLatin1String(", 0)");
    case FieldType::Date:
    case FieldType::LongBinary:
        break;
    }
    return ref;
}

// The terms of an ORDER BY text each behind a unary "+": the same order (a column keeps its
// collation behind it), but no index is taken for the order alone, so that a selection that
// its criteria narrow is read in one pass over the table and its few rows sorted, rather than
// every row of the table visited in an index's order to spare that sort.
QString withoutIndexOrder(const QString& order) {
    QString out;
    out.reserve(order.size() + 8);
    bool quoted = false, termStart = true;
    int depth = 0;
    for (const QChar c : order) {
        if (termStart && c != u' ') {
            out += QLatin1Char('+');
            termStart = false;
        }
        out += c;
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && c == u'(')
            ++depth;
        else if (!quoted && c == u')')
            --depth;
        else if (!quoted && depth == 0 && c == u',')
            termStart = true;
    }
    return out;
}

QString columnOf(const CopiedColumn& copied, int i) {
    if (copied.columns.size() <= i)
        fail(errors::InvalidArgument,
             QStringLiteral("No source column is given for '%1'.").arg(copied.target));
    return copied.columns[i];
}

} // namespace

int Database::appendRows(QStringView table, const RowCopy& copy) const {
    DatabaseState& d = requireOpen(d_);
    EngineCore& c = d.engine();
    const auto target = d.table(table);
    c.checkWritable(target->schema);
    const auto source = d.table(copy.source);
    std::shared_ptr<const TableInfo> joined;
    if (!copy.joined.isEmpty()) {
        joined = d.table(copy.joined);
        if (joined->autoColumn < 0)
            fail(errors::InvalidArgument,
                 QStringLiteral("'%1' has no auto-number column to join by.").arg(joined->name));
    }
    const SqlFilter filter = compileCriteria(copy.criteria, *source, copy.values);
    const SqlSort order = compileSort(copy.sort, *source);

    // The joined table is read through a subquery whose columns have names of their own, so
    // that the criteria and the sort name the source's columns alone.
    QStringList targets, values, joinedColumns;
    QVariantList binds;
    const auto sourceRef = [&](const QString& name) {
        return QLatin1String("s.") + source->columns[size_t(source->require(name))].ident;
    };
    for (const CopiedColumn& copied : copy.columns) {
        const int at = target->require(copied.target);
        if (at == target->autoColumn)
            fail(errors::FieldNotUpdatable,
                 QStringLiteral("Field '%1' cannot be updated.").arg(copied.target));
        const ColumnInfo& column = target->columns[size_t(at)];
        targets << column.ident;
        switch (copied.from) {
        case CopiedColumn::From::Source:
            values << copiedValue(column, sourceRef(columnOf(copied, 0)));
            break;
        case CopiedColumn::From::Joined: {
            if (!joined)
                fail(errors::InvalidArgument,
                     QStringLiteral("'%1' is copied from a joined table that is not given.")
                         .arg(copied.target));
            const QString name = QStringLiteral("q%1").arg(joinedColumns.size());
            joinedColumns << joined->columns[size_t(joined->require(columnOf(copied, 0)))].ident +
                                 QLatin1String(" AS ") + name;
            values << copiedValue(column, QLatin1String("j.") + name);
            break;
        }
        case CopiedColumn::From::Day:
            values << QLatin1String(kDayFunction) + QLatin1Char('(') +
                          sourceRef(columnOf(copied, 0)) + QLatin1String(", ") +
                          sourceRef(columnOf(copied, 1)) + QLatin1String(", ") +
                          sourceRef(columnOf(copied, 2)) + QLatin1Char(')');
            break;
        case CopiedColumn::From::Value:
            values << QStringLiteral("?");
            binds << copied.value;
            break;
        }
    }

    QString sql = QLatin1String("INSERT INTO ") + target->qualified + QLatin1String(" (") +
                  targets.join(QLatin1String(", ")) + QLatin1String(") SELECT ") +
                  values.join(QLatin1String(", ")) + QLatin1String(" FROM ") + source->qualified +
                  QLatin1String(" AS s");
    if (joined)
        sql += QLatin1String(" LEFT JOIN (SELECT rowid AS qkey") +
               (joinedColumns.isEmpty()
                    ? QString()
                    : QLatin1String(", ") + joinedColumns.join(QLatin1String(", "))) +
               QLatin1String(" FROM ") + joined->qualified + QLatin1String(") AS j ON j.qkey = ") +
               sourceRef(copy.joinKey);
    if (!filter.sql.isEmpty())
        sql += QLatin1String(" WHERE ") + filter.sql;
    // The order of the user's language itself: the rows are not read back to check them.
    const QString& sortSql = order.localeOrder.isEmpty() ? order.order : order.localeOrder;
    sql += QLatin1String(" ORDER BY ");
    if (!sortSql.isEmpty())
        sql += (filter.sql.isEmpty() ? sortSql : withoutIndexOrder(sortSql)) + QLatin1String(", ");
    sql += QLatin1String("s.rowid");

    Query q(c, sql);
    q.bindAll(binds + filter.binds);
    q.step();
    c.changedTable(*target);
    if (target->autoColumn >= 0)
        c.tableIds(d.idsKey(*target), target->name).forgetNext();
    return sqlite3_changes(c.db);
}

} // namespace platform::dao
