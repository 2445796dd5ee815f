#pragma once
// Damaged database files for the tests: stock SQLite's view of a file (which pages hold what)
// and a page overwritten with random bytes, as a failing disk returns it.
#include <sqlite3.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

namespace test {

inline QVariant columnVariant(sqlite3_stmt* st, int i) {
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st, i));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                          sqlite3_column_bytes(st, i)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)),
                                   sqlite3_column_bytes(st, i)));
    default:
        return QVariant();
    }
}

// A connection of stock SQLite that reads the file as it lies (no journal is looked at).
struct Raw {
    sqlite3* db = nullptr;
    explicit Raw(const QString& path, bool write = false) {
        const QByteArray uri = "file:" + QFile::encodeName(path) +
                               (write ? QByteArray("?mode=rw") : QByteArray("?immutable=1"));
        sqlite3_open_v2(uri.constData(), &db,
                        (write ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) | SQLITE_OPEN_URI,
                        nullptr);
    }
    ~Raw() { sqlite3_close(db); }
    void exec(const char* sql) const {
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }
};

// Runs `sql` on the file at `path` (made where there is none); false where it fails.
inline bool execIn(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    const int done = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return done == SQLITE_OK;
}

// Page `page` (of `size` bytes) of the file at `path` as it stands, then `change` run on the
// file, its freed cells left as they lie; empty where either fails. Written back, the page holds
// an older state, as a page torn back to it does.
inline QByteArray pageBefore(const QString& path, int page, int size, const QByteArray& change) {
    QFile f(path);
    if (page < 1 || !f.open(QIODevice::ReadOnly))
        return {};
    f.seek(qint64(page - 1) * size);
    const QByteArray older = f.read(size);
    f.close();
    return execIn(path, ("PRAGMA secure_delete = OFF; " + change).constData()) ? older
                                                                               : QByteArray();
}

// The rows of a file as stock SQLite reads them: by table name, then by row id.
using Row = QVariantList;
using Rows = std::map<qint64, Row>;
using Tables = std::map<QString, Rows>;

// Every row of each of `names` as stock SQLite reads the file as it lies, in the order of the
// ids; a table it cannot read has none.
inline Tables readTables(const QString& path, const QStringList& names) {
    const Raw raw(path);
    Tables out;
    for (const QString& table : names) {
        Rows& rows = out[table];
        sqlite3_stmt* st = nullptr;
        const QByteArray sql = "SELECT rowid, * FROM \"" + table.toUtf8() + "\" ORDER BY rowid";
        if (sqlite3_prepare_v2(raw.db, sql.constData(), -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW) {
                Row row;
                for (int i = 1; i < sqlite3_column_count(st); ++i)
                    row << columnVariant(st, i);
                rows[sqlite3_column_int64(st, 0)] = row;
            }
        sqlite3_finalize(st);
    }
    return out;
}

// The rows of `written` that the file at `path` (damaged) gives when each is looked up by its
// id alone, as it gives them; with `whole`, only those it gives as they were written.
inline Tables rowsById(const QString& path, const Tables& written, bool whole) {
    const Raw raw(path);
    Tables out;
    for (const auto& [table, rows] : written) {
        sqlite3_stmt* st = nullptr;
        const QByteArray sql = "SELECT * FROM \"" + table.toUtf8() + "\" WHERE rowid = ?";
        if (sqlite3_prepare_v2(raw.db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
            sqlite3_finalize(st);
            continue;
        }
        for (const auto& [id, row] : rows) {
            sqlite3_reset(st);
            sqlite3_bind_int64(st, 1, id);
            if (sqlite3_step(st) != SQLITE_ROW)
                continue;
            Row read;
            for (int i = 0; i < sqlite3_column_count(st); ++i)
                read << columnVariant(st, i);
            if (!whole || read == row)
                out[table][id] = read;
        }
        sqlite3_finalize(st);
    }
    return out;
}

// The pages of the file by what they hold, as SQLite's own page statistics name them.
struct Page {
    QString name, path, type;
    qint64 number;
};

inline std::vector<Page> pagesOf(const QString& path) {
    const Raw raw(path);
    std::vector<Page> out;
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(raw.db,
                                 "SELECT name, path, pagetype, pageno FROM dbstat ORDER BY path",
                                 -1, &st, nullptr),
              SQLITE_OK);
    while (sqlite3_step(st) == SQLITE_ROW)
        out.push_back({columnVariant(st, 0).toString(), columnVariant(st, 1).toString(),
                       columnVariant(st, 2).toString(), sqlite3_column_int64(st, 3)});
    sqlite3_finalize(st);
    return out;
}

// The overflow pages of the rows of `table`, row by row and each row's in the order of its
// bytes, as stock SQLite's page statistics name them.
inline std::vector<qint64> photoPages(const QString& path, const QString& table) {
    std::vector<qint64> out;
    for (const Page& p : pagesOf(path))
        if (p.name == table && p.type == QLatin1String("overflow"))
            out.push_back(p.number);
    return out;
}

// Overwrites page `page` (1-based) of the file with random bytes.
inline void damagePage(const QString& path, qint64 page, unsigned seed = 1) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const qint64 size = 4096;
    std::mt19937 rng(seed);
    QByteArray bytes(size, '\0');
    for (char& c : bytes)
        c = char(rng());
    f.seek((page - 1) * size);
    f.write(bytes);
}

} // namespace test
