#pragma once
// Long values (long binaries, and long texts read in pieces): never kept in a row window, read
// from the file when they are asked for.
#include "platform/dao/Internal.h"

namespace platform::dao::detail {

// The whole stored value of column `column` of the row `key` (null when the row is gone).
QVariant storedLongValue(EngineCore& c, const TableInfo& t, qint64 key, int column);

// The stored value of a column opened for reading in pieces; empty when the column is Null.
// RecordDeleted when the row is gone, DataTypeConversion when the column holds no long value.
class BlobReader {
public:
    BlobReader(DatabaseState& d, const TableInfo& t, qint64 key, int column);
    ~BlobReader();
    BlobReader(const BlobReader&) = delete;
    BlobReader& operator=(const BlobReader&) = delete;
    qint64 size() const;
    // At most `length` bytes from `offset`; fewer at the end of the value.
    QByteArray read(qint64 offset, int length) const;

private:
    sqlite3* db_ = nullptr;
    sqlite3_blob* blob_ = nullptr;
};

} // namespace platform::dao::detail
