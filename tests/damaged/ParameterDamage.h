#pragma once
// The damage that a careful user's bad day leaves in the parameter file (pagewright.MDB) and in
// the version row of either file, made on the closed file's bytes as a failing disk or a stray
// write leaves them: a table's only page zeroed, a column name of the table list garbled, a key
// byte of a list row changed, one bit of the version text flipped.
#include "tests/damaged/DamagedFile.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <functional>

namespace test {

// The size of the file's pages.
inline qint64 pageSizeOf(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 4096;
    const QByteArray head = f.read(18);
    const int size = (uchar(head[16]) << 8) | uchar(head[17]);
    return size == 1 ? 65536 : size;
}

// Runs `change` on the bytes of every page that holds `table` (the list of tables for
// "sqlite_schema"), as stock SQLite's page statistics name them; true when a change was made.
inline bool changePagesOf(const QString& path, const QString& table,
                          const std::function<bool(QByteArray&)>& change) {
    const qint64 size = pageSizeOf(path);
    std::vector<qint64> numbers;
    for (const Page& p : pagesOf(path))
        if (p.name == table ||
            (table == QLatin1String("sqlite_schema") && p.name == QLatin1String("sqlite_master")))
            numbers.push_back(p.number);
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    bool changed = false;
    for (qint64 n : numbers) {
        f.seek((n - 1) * size);
        QByteArray bytes = f.read(size);
        if (change(bytes)) {
            f.seek((n - 1) * size);
            f.write(bytes);
            changed = true;
        }
    }
    return changed;
}

// Every page of `table` zeroed.
inline bool zeroTable(const QString& path, const QString& table) {
    return changePagesOf(path, table, [](QByteArray& b) {
        b.fill('\0');
        return true;
    });
}

// The first `from` in the pages of `table` replaced by `to` (of the same length).
inline bool replaceBytes(const QString& path, const QString& table, const QByteArray& from,
                         const QByteArray& to) {
    bool done = false;
    return changePagesOf(path, table, [&](QByteArray& b) {
        const qsizetype at = done ? -1 : b.indexOf(from);
        if (at < 0)
            return false;
        b.replace(at, to.size(), to);
        done = true;
        return true;
    });
}

// One damage of the parameter file, as the repair tests and the programs' start-up tests run
// it, with what the repair must name as put back ("" for nothing).
struct ParameterDamage {
    const char* name;
    std::function<bool(const QString& path)> apply;
    const char* putBack;
};

inline std::vector<ParameterDamage> ParameterDamages() {
    return {
        {"ParametersLeafZeroed",
         [](const QString& p) { return zeroTable(p, QStringLiteral("0Parameters")); },
         "Path of the pricing-guide program"},
        {"FactorsPageZeroed",
         [](const QString& p) { return zeroTable(p, QStringLiteral("2Factors")); }, "Factors"},
        {"FactorsColumnGarbled",
         [](const QString& p) {
             return replaceBytes(p, QStringLiteral("sqlite_schema"), "\"Tax_Percent2\"",
                                 "\"Tax_Percenu2\"");
         },
         ""},
        // Shape 5's key read as 3: two rows of shape 3, none of shape 5.
        {"ShapeKeyChanged",
         [](const QString& p) {
             return replaceBytes(p, QStringLiteral("7Shapes"), QByteArray("\x05Old European cut"),
                                 QByteArray("\x03Old European cut"));
         },
         "Shape 5: Old European cut"},
        // " 5" read as " 1" and as " 7": one bit flipped.
        {"VersionReadAsOne",
         [](const QString& p) {
             return replaceBytes(p, QStringLiteral("0Parameters"), "FileId 5", "FileId 1");
         },
         ""},
        {"VersionReadAsSeven",
         [](const QString& p) {
             return replaceBytes(p, QStringLiteral("0Parameters"), "FileId 5", "FileId 7");
         },
         ""},
    };
}

} // namespace test
