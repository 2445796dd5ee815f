// The statement of a table in a damaged file's table list, read for a table the program
// knows: the rebuild takes only the order of its columns from it. Besides not crashing:
// - a statement given back is made of the program's own declarations alone: SQLite accepts
//   it, and the table it makes has the program's columns, each once, each declared as the
//   program declares it (type, collation, key);
// - two names are a damaged byte apart both ways round, and never a name and itself.
#include "platform/dao/Internal.h"
#include "platform/dao/TableStatement.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdint>
#include <map>

using namespace platform::dao;
using namespace platform::dao::detail;

namespace {

const RepairTable& known() {
    static const RepairTable t = [] {
        RepairTable t;
        t.name = QStringLiteral("3Miscs");
        t.sql = QStringLiteral(
            "CREATE TABLE \"3Miscs\" (\"numMisc_Id\" INTEGER PRIMARY KEY AUTOINCREMENT, "
            "\"numItem_Id\" INTEGER, \"txtDescription\" LONGTEXT COLLATE NOCASE, "
            "\"numValue\" REAL, \"Two Words\" VARCHAR(50) COLLATE NOCASE, "
            "UNIQUE (\"numItem_Id\", \"numValue\"))");
        t.columns = {QStringLiteral("numMisc_Id"), QStringLiteral("numItem_Id"),
                     QStringLiteral("txtDescription"), QStringLiteral("numValue"),
                     QStringLiteral("Two Words")};
        t.firstColumns = t.columns;
        return t;
    }();
    return t;
}

// Each column of the table `name` in a fresh database made by `sql`: its declaration as
// SQLite reads it (type, not null, default, key) and its collation, by name.
std::map<QString, QString> columnsMadeBy(const QString& sql, const QString& name) {
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    char* error = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString why = QString::fromUtf8(error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
        fuzz::finding("SQLite refuses the statement made", sql + QLatin1Char('\n') + why);
    }
    std::map<QString, QString> out;
    sqlite3_stmt* info = nullptr;
    sqlite3_prepare_v2(
        db, QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdent(name)).toUtf8().constData(), -1,
        &info, nullptr);
    while (info && sqlite3_step(info) == SQLITE_ROW) {
        const QString column =
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info, 1)));
        const char* collation = nullptr;
        sqlite3_table_column_metadata(db, "main", name.toUtf8().constData(),
                                      column.toUtf8().constData(), nullptr, &collation, nullptr,
                                      nullptr, nullptr);
        QString& d = out[column];
        if (!d.isEmpty())
            fuzz::finding("a column made twice", sql);
        for (int i = 2; i <= 5; ++i)
            d += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info, i))) +
                 QLatin1Char('|');
        d += QString::fromUtf8(collation ? collation : "");
    }
    sqlite3_finalize(info);
    sqlite3_close(db);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const RepairTable& def = known();
    if (const std::optional<QString> made = programStatement(text, def)) {
        static const std::map<QString, QString> program = columnsMadeBy(def.sql, def.name);
        if (columnsMadeBy(*made, def.name) != program)
            fuzz::finding("the statement made declares other columns than the program's", *made);
    }
    // The input's first line and the rest as two names.
    const qsizetype cut = text.indexOf(QLatin1Char('\n'));
    const QString a = cut < 0 ? text : text.left(cut);
    const QString b = cut < 0 ? QString() : text.mid(cut + 1);
    if (oneByteApart(a, b) != oneByteApart(b, a) || oneByteApart(a, a))
        fuzz::finding("one byte apart is not a distance of one byte", a + QLatin1Char('\n') + b);
    return 0;
}
