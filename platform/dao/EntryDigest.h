#pragma once
// A digest of an index entry, to find an entry among many in a sorted list of digests. Not part
// of the layer's interface.
#include "platform/dao/PageScan.h"

#include <sqlite3.h>

#include <bit>
#include <cstring>

namespace platform::dao::detail {

// A digest of an index entry: its values as the file holds them, then the row id. Two entries
// that sameValue() tells apart differ in it but about once in 2^64 (a text of a file in
// UTF-16 counts by its kind alone, as sameValue() compares it).
class EntryDigest {
public:
    explicit EntryDigest(int encoding) : encoding_(encoding) {}
    quint64 of(const std::vector<StoredValue>& v) const {
        quint64 h = kSeed;
        for (const StoredValue& x : v)
            switch (x.kind) {
            case StoredValue::Kind::Null:
                h = mix(h, 1);
                break;
            case StoredValue::Kind::Integer:
                h = mix(mix(h, 2), quint64(x.integer));
                break;
            case StoredValue::Kind::Real:
                h = mix(mix(h, 3), std::bit_cast<quint64>(x.real));
                break;
            case StoredValue::Kind::Text:
                h = mix(h, 4);
                if (encoding_ == 1)
                    h = bytes(h, x.bytes.constData(), x.bytes.size());
                break;
            case StoredValue::Kind::Blob:
                h = bytes(mix(h, 5), x.bytes.constData(), x.bytes.size());
                break;
            }
        return h;
    }
    // The same of the first `n` columns of the current row of `st`.
    quint64 of(sqlite3_stmt* st, int n) const {
        quint64 h = kSeed;
        for (int i = 0; i < n; ++i)
            switch (sqlite3_column_type(st, i)) {
            case SQLITE_NULL:
                h = mix(h, 1);
                break;
            case SQLITE_INTEGER:
                h = mix(mix(h, 2), quint64(sqlite3_column_int64(st, i)));
                break;
            case SQLITE_FLOAT:
                h = mix(mix(h, 3), std::bit_cast<quint64>(sqlite3_column_double(st, i)));
                break;
            case SQLITE_TEXT:
                h = mix(h, 4);
                if (encoding_ == 1) {
                    const auto* text = sqlite3_column_text(st, i);
                    h = bytes(h, text, sqlite3_column_bytes(st, i));
                }
                break;
            default: {
                const void* blob = sqlite3_column_blob(st, i);
                h = bytes(mix(h, 5), blob, sqlite3_column_bytes(st, i));
            }
            }
        return h;
    }

private:
    static constexpr quint64 kSeed = 0x9e3779b97f4a7c15ull;
    static quint64 mix(quint64 h, quint64 x) {
        quint64 z = h ^ (x + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    static quint64 bytes(quint64 h, const void* p, qsizetype n) {
        h = mix(h, quint64(n));
        const auto* b = static_cast<const uchar*>(p);
        for (qsizetype i = 0; i + 8 <= n; i += 8) {
            quint64 w;
            std::memcpy(&w, b + i, 8);
            h = mix(h, w);
        }
        quint64 tail = 0;
        if (n % 8)
            std::memcpy(&tail, b + (n - n % 8), size_t(n % 8));
        return mix(h, tail);
    }
    int encoding_;
};

} // namespace platform::dao::detail
