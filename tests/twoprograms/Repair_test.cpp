// Repair says what it could not carry over: the counts of tables, indexes, rows and stretches
// of rows left out, and where the damaged original is kept. "Rebuilt" alone only when nothing
// was left out.
#include "data/Maintenance.h"
#include "core/modIniErr.h"
#include "tests/data/DataFixture.h"

#include <sqlite3.h>

#include <QFileInfo>
#include <QRegularExpression>

using namespace test;

namespace {

void exec(sqlite3* db, const QString& sql) {
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error), SQLITE_OK)
        << sql.toStdString() << ": " << (error ? error : "");
    sqlite3_free(error);
}

class RepairTest : public DataFixture {
protected:
    RepairTest() { data::CreateAppraisalDatabase(dbPath, 5); }

    // A file damaged three ways, through a plain connection:
    // - a unique index whose column holds a value twice (its definition was changed under it),
    //   which the rebuilt file cannot make;
    // - a readable row with no value in a column that must have one, which the rebuilt file
    //   cannot store;
    // - a page of rows overwritten, which cannot be read at all.
    void damage() {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(dbPath.toUtf8().constData(), &db), SQLITE_OK);
        exec(db, QStringLiteral("CREATE TABLE \"9Notes\" (id INTEGER PRIMARY KEY, txt TEXT, "
                                "code INTEGER, must TEXT)"));
        exec(db, QStringLiteral("INSERT INTO \"9Notes\" (txt, code, must) VALUES "
                                "('ring', 1, 'a'), ('ring', 2, 'b'), ('pin', 3, NULL)"));
        exec(db, QStringLiteral("CREATE UNIQUE INDEX \"9Notes_txt\" ON \"9Notes\" (code)"));
        exec(db, QStringLiteral("PRAGMA writable_schema = ON"));
        exec(db, QStringLiteral("UPDATE sqlite_master SET sql = 'CREATE UNIQUE INDEX "
                                "\"9Notes_txt\" ON \"9Notes\" (txt)' WHERE name = '9Notes_txt'"));
        exec(db, QStringLiteral("UPDATE sqlite_master SET sql = 'CREATE TABLE \"9Notes\" (id "
                                "INTEGER PRIMARY KEY, txt TEXT, code INTEGER, must TEXT NOT "
                                "NULL)' WHERE name = '9Notes'"));
        exec(db, QStringLiteral("PRAGMA writable_schema = OFF"));
        sqlite3_close(db);
        // The rows of the last table fill the last pages of the file.
        ASSERT_EQ(sqlite3_open(dbPath.toUtf8().constData(), &db), SQLITE_OK);
        exec(db, QStringLiteral("CREATE TABLE \"9Pages\" (id INTEGER PRIMARY KEY, txt TEXT)"));
        exec(db, QStringLiteral("BEGIN"));
        for (int i = 0; i < 2000; ++i)
            exec(db, QStringLiteral("INSERT INTO \"9Pages\" (txt) VALUES ('row %1 of many, a "
                                    "text of some length')")
                         .arg(i));
        exec(db, QStringLiteral("COMMIT"));
        sqlite3_close(db);
        QFile f(dbPath);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek((f.size() / 4096 - 2) * 4096);
        f.write(QByteArray(4096, '\xff'));
    }
};

} // namespace

TEST_F(RepairTest, WhatWasLeftOutIsCountedAndTheDamagedFileNamed) {
    damage();
    RepairAppraisalDatabase(dbPath);
    ASSERT_EQ(box.codes(), QStringList({"DB42"})) << box.last().text.toStdString();
    const QStringList lines = box.last().text.split(QLatin1Char('\r'));
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[lines.size() - 2],
              GetLabelText(lbl::RepairKeptAs).arg(dbPath + QStringLiteral(".damaged")));
    EXPECT_EQ(lines.last(),
              GetLabelText(lbl::RepairListAt).arg(dbPath + QStringLiteral(".damaged.txt")));
    // The counts in words, those of 0 left out.
    const auto count = [&lines](LabelKey label) -> qint64 {
        const QString word = GetLabelText(label).section(QStringLiteral("%1"), 0, 0);
        for (const QString& line : lines)
            if (const qsizetype at = line.indexOf(word); at >= 0)
                return QRegularExpression(QStringLiteral("^\\d+"))
                    .match(line.mid(at + word.size()))
                    .captured()
                    .toLongLong();
        return 0;
    };
    EXPECT_GT(count(lbl::RepairCountRowsKept), 0) << box.last().text.toStdString();
    EXPECT_EQ(count(lbl::RepairCountTablesLeftOut), 0) << "every table was made";
    EXPECT_EQ(count(lbl::RepairCountIndexesLeftOut), 1) << "the unique index";
    EXPECT_GE(count(lbl::RepairCountRowsLeftOut), 1)
        << "the row without its value, the rows of the page";
    EXPECT_TRUE(QFileInfo::exists(dbPath + QStringLiteral(".damaged.txt")));
    EXPECT_TRUE(QFileInfo::exists(dbPath + QStringLiteral(".damaged")));
}

// A damaged file rebuilt whole still says only that it was rebuilt.
TEST_F(RepairTest, AFileRebuiltWholeSaysSo) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dbPath.toUtf8().constData(), &db), SQLITE_OK);
    exec(db, QStringLiteral("CREATE TABLE \"9Notes\" (id INTEGER PRIMARY KEY, code INTEGER)"));
    exec(db, QStringLiteral("INSERT INTO \"9Notes\" (code) VALUES (10), (20)"));
    exec(db, QStringLiteral("CREATE UNIQUE INDEX \"9Notes_code\" ON \"9Notes\" (code)"));
    // The index's definition names another column than the one it was built on: the index
    // no longer matches its rows, and the rebuilt file makes it anew.
    exec(db, QStringLiteral("PRAGMA writable_schema = ON"));
    exec(db, QStringLiteral("UPDATE sqlite_master SET sql = 'CREATE UNIQUE INDEX "
                            "\"9Notes_code\" ON \"9Notes\" (id)' WHERE name = '9Notes_code'"));
    exec(db, QStringLiteral("PRAGMA writable_schema = OFF"));
    sqlite3_close(db);
    RepairAppraisalDatabase(dbPath);
    EXPECT_EQ(box.codes(), QStringList({"DB38"})) << box.last().text.toStdString();
}
