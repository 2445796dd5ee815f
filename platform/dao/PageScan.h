#pragma once
// Reading the rows of a database file page by page from its bytes, as SQLite's file format
// lays them out, without the engine: the repair of a damaged file. Every page is read at most
// once, so a scan ends in time that grows with the file's pages, whatever its row ids; a page
// that cannot be read loses only the rows it holds, and a row whose values lie partly on a
// damaged page is reported as damaged, never given with wrong values. Not part of the layer's
// interface.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace platform::dao::detail {

// One stored value of a row.
struct StoredValue {
    enum class Kind { Null, Integer, Real, Text, Blob } kind = Kind::Null;
    qint64 integer = 0;
    double real = 0;
    QByteArray bytes; // Text: in the file's encoding
};

class PageScan {
public:
    // Opens the file for reading. Error 3343 when its first page does not describe a database
    // of this format (nothing of it can be read), 3051 when it cannot be read at all.
    explicit PageScan(const QString& path);
    PageScan(const PageScan&) = delete;
    PageScan& operator=(const PageScan&) = delete;

    // 1 UTF-8, 2 UTF-16le, 3 UTF-16be: the encoding of Text values.
    int textEncoding() const { return encoding_; }
    quint32 pageCount() const { return pageCount_; }

    struct Visitor {
        std::function<void(qint64 id, const std::vector<StoredValue>& values)> row;
        std::function<void(qint64 id)> damagedRow; // found, but its values are not whole
        std::function<void(quint32 page)> damagedPage;
    };
    // Reads the rows of the table whose tree begins at page `root`, in the order of their
    // ids. Pages read before (by this or an earlier walk) are not read again.
    void walkTable(quint32 root, const Visitor& visit);

    // Reads the table leaf pages that no walk has reached and that the file does not list as
    // free: those below a damaged page of a table's tree. No parent tells their ids' bounds,
    // nor their table. Call after every table's walk.
    void walkUnreachedLeaves(const Visitor& visit);

    // Called once for each page read.
    std::function<void()> onPage;

private:
    struct Bounds {
        bool hasLow = false, hasHigh = false;
        qint64 low = 0, high = 0; // low < id <= high
        bool holds(qint64 id) const { return (!hasLow || id > low) && (!hasHigh || id <= high); }
    };
    const uchar* claim(quint32 page);
    bool readLeaf(const uchar* p, int header, const Bounds& b, const Visitor& visit);
    bool readInterior(const uchar* p, int header, const Bounds& b,
                      std::vector<std::pair<quint32, Bounds>>& children);
    bool readPayload(const uchar* cell, const uchar* end, qint64 size, QByteArray& out);
    static bool decodeRecord(const QByteArray& payload, std::vector<StoredValue>& out);

    QFile file_;
    const uchar* data_ = nullptr;
    QByteArray copy_; // the file's bytes when it cannot be mapped
    qint64 size_ = 0;
    int pageSize_ = 0;
    int usable_ = 0;
    int encoding_ = 1;
    quint32 pageCount_ = 0;
    std::vector<uint8_t> read_; // by page number: read already
};

} // namespace platform::dao::detail
