// Long values read from the file, whole or in pieces.
#include "platform/dao/LongValues.h"

#include <algorithm>

namespace platform::dao::detail {

// Reads a stored value by row id, either whole through a cached query or in pieces through
// SQLite's incremental blob handle. A reader checks the row and the value's type first, then holds
// the handle until it is destroyed.
QVariant storedLongValue(EngineCore& c, const TableInfo& t, qint64 key, int column) {
    Query q(c, QLatin1String("SELECT ") + quoteIdent(t.columns[size_t(column)].name) +
                   QLatin1String(" FROM ") + t.qualified + QLatin1String(" WHERE rowid = ?"));
    q.bindInt(1, key);
    return q.step() ? q.value(0) : QVariant();
}

BlobReader::BlobReader(DatabaseState& d, const TableInfo& t, qint64 key, int column) {
    EngineCore& c = d.engine();
    const ColumnInfo& col = t.columns[size_t(column)];
    {
        Query q(c, QLatin1String("SELECT typeof(") + quoteIdent(col.name) +
                       QLatin1String(") FROM ") + t.qualified + QLatin1String(" WHERE rowid = ?"));
        q.bindInt(1, key);
        if (!q.step())
            fail(errors::RecordDeleted, QStringLiteral("The record is deleted."));
        const QString type = q.value(0).toString();
        // Null leaves blob_ unset, so size() gives 0 and read() returns empty bytes without
        // touching SQLite.
        if (type == QLatin1String("null"))
            return;
        if (type != QLatin1String("blob") && type != QLatin1String("text"))
            fail(errors::DataTypeConversion,
                 QStringLiteral("Field '%1' holds no long value.").arg(col.name));
    }
    // Flag 0 opens the value read-only; a later change to the row expires the handle, and reads
    // then throw.
    check(c.db, sqlite3_blob_open(c.db, t.schema.toUtf8().constData(), t.name.toUtf8().constData(),
                                  col.name.toUtf8().constData(), key, 0, &blob_));
    db_ = c.db;
}

BlobReader::~BlobReader() { sqlite3_blob_close(blob_); }

qint64 BlobReader::size() const { return blob_ ? sqlite3_blob_bytes(blob_) : 0; }

QByteArray BlobReader::read(qint64 offset, int length) const {
    // Cuts the read at the value's end: size 10, offset 8, length 5 gives 2 bytes; an offset past
    // the end gives none. `length` must not be negative.
    const qint64 n = std::clamp<qint64>(size() - offset, 0, length);
    QByteArray out(n, Qt::Uninitialized);
    if (n > 0)
        check(db_, sqlite3_blob_read(blob_, out.data(), int(n), int(offset)));
    return out;
}

} // namespace platform::dao::detail
