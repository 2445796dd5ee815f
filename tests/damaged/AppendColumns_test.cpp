// The append of a database whose list of tables garbles a column, lacks one or lacks a table:
// the integrity check passes such a file, but no row is copied without the column's values.
// The message names the table and the column, and the working database stays as it was.
#include "data/Maintenance.h"

#include "core/modIniErr.h"
#include "tests/damaged/DamagedFile.h"
#include "tests/data/DataFixture.h"

#include <QFileInfo>

using namespace test;

namespace {

class AppendColumns : public DataFixture {
protected:
    AppendColumns() {
        DatabasePath = dbPath;
        AppraisalDbPath = dbPath;
        data::CreateAppraisalDatabase(dbPath, 5);
        source = programDir.file(QStringLiteral("stick/other.mdb"));
        QDir().mkpath(QFileInfo(source).absolutePath());
    }
    ~AppendColumns() override { ChosenDbPath.clear(); }

    // A current appraisal database with two clients, the first with an item described
    // "Ring"; then `damage` run on its table list.
    void makeSource(const char* damage) {
        QFile::remove(source);
        data::CreateAppraisalDatabase(source, 5);
        const Raw raw(source, true);
        raw.exec("INSERT INTO \"1Clients\" (txtLast, txtZip) VALUES ('Adams', '100'), "
                 "('Brown', '200')");
        raw.exec("INSERT INTO \"2Jewelry\" (numClient_Id, txtDesc, txtCertNo, txtDate) VALUES "
                 "(1, 'Ring', 'C-1', '2024-01-02')");
        raw.exec("PRAGMA writable_schema = ON");
        raw.exec(damage);
        raw.exec("PRAGMA writable_schema = OFF");
    }

    QString source;
};

} // namespace

TEST_F(AppendColumns, AGarbledOrMissingColumnIsDamageAndNothingIsCopied) {
    const struct {
        const char* name;
        const char* damage;
        QStringList named; // what the cause names
    } cases[] = {
        {"a column name garbled",
         "UPDATE sqlite_schema SET sql = replace(sql, '\"txtDesc\"', '\"txtDesx\"') "
         "WHERE name = '2Jewelry'",
         {"2Jewelry", "txtDesc"}},
        {"a client column garbled",
         "UPDATE sqlite_schema SET sql = replace(sql, '\"txtLast\"', '\"txtLa\x1bt\"') "
         "WHERE name = '1Clients'",
         {"1Clients", "txtLast"}},
        {"the last column gone",
         "UPDATE sqlite_schema SET sql = replace(sql, ', \"txtComments\" LONGTEXT COLLATE "
         "NOCASE', '') WHERE name = '1Clients'",
         {"1Clients", "txtComments"}},
        {"a column that no version has",
         "UPDATE sqlite_schema SET sql = replace(sql, ', \"txtComments\" LONGTEXT COLLATE "
         "NOCASE', ', \"txtComments\" LONGTEXT, \"txtEx\x1b\ntra\" TEXT') WHERE name = '1Clients'",
         {"1Clients", "txtEx tra"}},
        {"a table gone", "DELETE FROM sqlite_schema WHERE tbl_name = '3Metals'", {"3Metals"}},
    };
    const QByteArray target = fileBytes(dbPath);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeSource(c.damage);
        box.clear();
        ChosenDbPath = source;
        AppendAppraisalDatabase();
        ASSERT_EQ(box.codes(), QStringList{QStringLiteral("DB204")})
            << box.calls.back().text.toStdString();
        const QString text = box.last().text;
        for (const QString& name : c.named)
            EXPECT_TRUE(text.contains(name)) << text.toStdString();
        EXPECT_TRUE(text.endsWith(QLatin1Char('\r') + source)) << text.toStdString();
        EXPECT_FALSE(text.contains(QChar(0x1b))) << "a name from the file is shown flattened";
        EXPECT_EQ(fileBytes(dbPath), target) << "nothing appended";
        EXPECT_FALSE(AppraisalDatabase.isOpen());
        EXPECT_FALSE(AppendSourceDatabase.isOpen());
    }
}
