/*
 * Checks which files OpenParameterDatabase accepts as the parameter database and what it does with
 * the others. The tests change the closed file through the fixture's helpers, open it, and then
 * look at the message boxes recorded in box, at ParameterDatabase and, for a refusal, at the bytes
 * of the file. An end of the program arrives as the exception ProcessExited, so a test can go on
 * and inspect what was left behind. The last tests write the version row, list rows and new
 * columns and read them back.
 */
#include <sqlite3.h>
#include "core/modIniErr.h"
#include "tests/data/param_fixture.h"

using namespace test;

namespace {

// Adds nothing to its base. GoogleTest builds a new fixture object for each test, so a file
// damaged by one test is replaced by a new copy of the seed for the next.
class ParameterGateTest : public ParameterDbTest {};

TEST_F(ParameterGateTest, CurrentVersionOpensWithoutAQuestionWithOrWithoutTheBlank) {
    // "5.2" rounds to 5 and so still counts as the current version.
    for (const char* version : {" 5", "5", "5.2"}) {
        setText(QStringLiteral("0Parameters"), row(QStringLiteral("FileId")), "Version",
                QString::fromLatin1(version));
        OpenParameterDatabase(dbPath);
        EXPECT_TRUE(ParameterDatabase.isOpen()) << version;
        EXPECT_EQ(ReadParameterDatabaseVersion(), 5);
        // Closed in each round, because the next setText opens the same file by itself.
        CloseParameterDatabase();
        EXPECT_FALSE(ParameterDatabase.isOpen());
    }
    // The box is not cleared between the rounds, so this one check covers all three versions.
    EXPECT_TRUE(box.calls.empty());
}

TEST_F(ParameterGateTest, NewerVersionEndsWithDB19AndLeavesTheFileUntouched) {
    setText(QStringLiteral("0Parameters"), row(QStringLiteral("FileId")), "Version",
            QStringLiteral(" 6"));
    // Taken after setText, so the comparison at the end sees only what opening did to the file.
    const QByteArray before = fileBytes();
    EXPECT_THROW(OpenParameterDatabase(dbPath), ProcessExited);
    EXPECT_EQ(box.codes(), QStringList{QStringLiteral("DB19")});
    // lastDetail returns what follows the last "\r\r"; being equal to the bare path, it has no
    // number in front.
    EXPECT_EQ(lastDetail(), dbPath) << "no error number";
    EXPECT_FALSE(ParameterDatabase.isOpen());
    EXPECT_EQ(fileBytes(), before);
}

TEST_F(ParameterGateTest, OlderVersionAsksAndNoEndsTheProgramLeavingTheFileUntouched) {
    // A Yes converts the file: see the conversion's own tests. The file is older: it lacks the
    // login hash column that version 5 brought (with the current tables, an older version row
    // is damage, which Repair mends).
    {
        // The file is an SQLite database in spite of its MDB name, so the column can be dropped
        // with plain SQL.
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(dbPath.toUtf8().constData(), &raw), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(raw, "ALTER TABLE \"11Logins\" DROP COLUMN txtPassword_Hash",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        // Closed before the loop, so this handle is gone when the bytes of the file are read and
        // compared.
        sqlite3_close(raw);
    }
    // The null pointer stands for a missing row, which reads as version 0. It must come last: once
    // the row is removed, setText would find nothing to edit.
    for (const char* version : {" 4", " 3", static_cast<const char*>(nullptr)}) {
        if (version)
            setText(QStringLiteral("0Parameters"), row(QStringLiteral("FileId")), "Version",
                    QString::fromLatin1(version));
        else
            removeRows(QStringLiteral("0Parameters"), row(QStringLiteral("FileId")));
        const QByteArray before = fileBytes();
        box.clear();
        // Set before the call, because the question is asked and answered inside
        // OpenParameterDatabase.
        box.answerNo();
        try {
            OpenParameterDatabase(dbPath);
            // Reached only if the call returns. EXPECT_THROW would not do here, as the exit code
            // is checked too.
            ADD_FAILURE() << "the program goes on";
        } catch (const ProcessExited& e) {
            // Declining the conversion is a normal end of the program, not a failure.
            EXPECT_EQ(e.code, 0);
        }
        EXPECT_EQ(box.questions(), QStringList{QStringLiteral("29")});
        EXPECT_TRUE(box.calls.front().text.endsWith(QStringLiteral("\r\r") + dbPath));
        // The question itself is counted among the codes, so a second entry would be a message
        // shown after the No.
        EXPECT_EQ(box.codes().size(), 1) << "No ends at once, without a message";
        EXPECT_FALSE(ParameterDatabase.isOpen());
        EXPECT_EQ(fileBytes(), before) << "the file was changed";
    }
}

// A file that cannot be used ends with DB10 and the cause in words; damage gets advice that can
// be followed from where it is met (the program closes at once, so no screen of it can help).
TEST_F(ParameterGateTest, FileThatCannotBeOpenedEndsWithDB10AndItsCause) {
    const QString notADatabase = programDir.write(QStringLiteral("DATA/junk.MDB"), "not a db");
    const QString missing = programDir.file(QStringLiteral("DATA/missing.MDB"));
    const QString damaged = programDir.file(QStringLiteral("DATA/damaged.MDB"));
    QFile::copy(dbPath, damaged);
    {
        // Bytes 100 to 3999 are overwritten. The 100 bytes of the SQLite header stay as they were,
        // so this file fails later than the junk one, which does not even begin like a database.
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(100); // the table list on the first page, after the file's header
        f.write(QByteArray(3900, '\x5a'));
    }
    const QString otherDatabase = programDir.file(QStringLiteral("DATA/other.MDB"));
    {
        // This file opens as a database, but the test puts no parameter table into it. That has to
        // count as damage too.
        auto db = platform::dao::DBEngine().createDatabase(otherDatabase);
        platform::dao::DBEngine().closeDatabase(db);
    }
    // The expected text is looked up by its label, so the test does not depend on the wording.
    const QString damage = GetLabelText(lbl::CauseParameterFileDamaged);
    const struct {
        QString path;
        QString cause;
    } cases[] = {{notADatabase, damage},
                 {damaged, damage},
                 {otherDatabase, damage},
                 {missing, DatabaseCause(platform::dao::errors::FileNotFound)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        box.clear();
        EXPECT_THROW(OpenParameterDatabase(c.path), ProcessExited);
        EXPECT_EQ(box.codes(), QStringList{QStringLiteral("DB10")});
        // The cause in words, then the file.
        EXPECT_EQ(lastDetail(), c.cause + QLatin1Char('\r') + c.path);
        EXPECT_FALSE(lastDetail().contains(QStringLiteral("Database screen")))
            << "advice that cannot be followed once the program has closed";
    }
    // SQLite creates a missing file by default when it is opened; the refusal must not leave a new
    // one behind.
    EXPECT_FALSE(QFile::exists(missing));
}

// Text without a number differs from a missing row: the missing row leads to the conversion
// question, while this one is refused without asking.
TEST_F(ParameterGateTest, AVersionRowThatIsNoNumberEndsWithDB10AndIsNotConverted) {
    for (const char* version : {"abc", "", " "}) {
        setText(QStringLiteral("0Parameters"), row(QStringLiteral("FileId")), "Version",
                QString::fromLatin1(version));
        const QByteArray before = fileBytes();
        box.clear();
        EXPECT_THROW(OpenParameterDatabase(dbPath), ProcessExited) << version;
        EXPECT_EQ(box.codes(), QStringList{QStringLiteral("DB10")}) << version;
        EXPECT_TRUE(box.questions().isEmpty()) << "no conversion is offered";
        // Only the beginning is compared, as the path of the file follows the cause.
        EXPECT_TRUE(lastDetail().startsWith(GetLabelText(lbl::CauseVersionRow)))
            << lastDetail().toStdString();
        EXPECT_FALSE(ParameterDatabase.isOpen());
        EXPECT_EQ(fileBytes(), before) << version;
    }
}

// The version is a number of 0 or more as the program writes it (a fraction is rounded);
// a sign, an exponent, no digits or Null tell no version: the file is neither used nor converted.
TEST_F(ParameterGateTest, VersionRowsThatAreNoVersionEndWithDB10AndLeaveTheFileAlone) {
    // The three outcomes are told apart by what the user sees: no box at all, DB19, or DB10 with
    // the version row as its cause.
    enum class Gate { Opens, Newer, NoVersion };
    // The sign alone rules out "-0" and "+5", although their values would be 0 and 5. "5 x" begins
    // with a good number but is refused for what follows it.
    const struct {
        QVariant text; // a null QVariant: the value Null
        Gate gate;
    } cases[] = {
        {QStringLiteral("-1"), Gate::NoVersion},
        {QStringLiteral("-0"), Gate::NoVersion},
        {QStringLiteral("1e3"), Gate::NoVersion},
        {QStringLiteral(" 6"), Gate::Newer},
        {QStringLiteral("5.0"), Gate::Opens},
        {QStringLiteral(""), Gate::NoVersion},
        {QVariant(), Gate::NoVersion},
        {QStringLiteral("+5"), Gate::NoVersion},
        {QStringLiteral("5 x"), Gate::NoVersion},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.isNull() ? std::string("Null") : c.text.toString().toStdString());
        setText(QStringLiteral("0Parameters"), row(QStringLiteral("FileId")), "Version", c.text);
        const QByteArray before = fileBytes();
        box.clear();
        try {
            OpenParameterDatabase(dbPath);
            // Catches a file that was let in against expectation; the ASSERT_NE in the handler
            // catches the opposite case, a good version that was refused.
            EXPECT_EQ(c.gate, Gate::Opens);
            EXPECT_TRUE(box.calls.empty());
            CloseParameterDatabase();
        } catch (const ProcessExited&) {
            ASSERT_NE(c.gate, Gate::Opens);
            EXPECT_TRUE(box.questions().isEmpty()) << "no conversion is offered";
            EXPECT_EQ(box.codes(),
                      QStringList{QLatin1String(c.gate == Gate::Newer ? "DB19" : "DB10")});
            // A newer version is reported with the path alone, an unreadable one with the cause,
            // one "\r" and then the path.
            EXPECT_EQ(lastDetail(), c.gate == Gate::Newer ? dbPath
                                                          : GetLabelText(lbl::CauseVersionRow) +
                                                                QLatin1Char('\r') + dbPath);
            EXPECT_FALSE(ParameterDatabase.isOpen());
        }
        // Holds for accepted files as well: opening does not rewrite "5.0" into the " 5" that the
        // program itself writes.
        EXPECT_EQ(fileBytes(), before);
    }
}

TEST_F(ParameterGateTest, VersionRowIsWrittenWithTheBlankAndAddedWhenMissing) {
    removeRows(QStringLiteral("0Parameters"), row(QStringLiteral("FileId")));
    change([](platform::dao::Database& db) {
        // The version functions work on this global. It is set by hand because the file was opened
        // past the gate, which would ask about the missing row.
        ParameterDatabase = db;
        EXPECT_EQ(ReadParameterDatabaseVersion(), 0);
        WriteParameterDatabaseVersion();
        // The first call adds the row and the second must find and update it; the count of 1 below
        // would be 2 if it added another.
        WriteParameterDatabaseVersion();
        // Taken back before change closes db, so the fixture's destructor finds no handle here to
        // a database that is already closed.
        ParameterDatabase = {};
        EXPECT_EQ(db.countRows(u"0Parameters", u"Parameter_Id = 'FileId'"), 1);
        auto rs = db.openRecordset(u"0Parameters", u"Parameter_Id = 'FileId'");
        EXPECT_EQ(rs.getText("Version"), QStringLiteral(" 5"));
    });
}

TEST_F(ParameterGateTest, ListRowsAreAddedAndUpdatedAndAMissingRowEndsWithPM1) {
    OpenParameterDatabase(dbPath);
    OpenParameterTable(QStringLiteral("7Shapes"));
    AddParameterRow(20, QStringLiteral("Cushion"));
    UpdateParameterRow(8, QStringLiteral("Antique cushion"));
    // Row 9999 holds the number of entries. With 21, the rows 0 to 20 are read and an empty last
    // entry is added, which gives the size of 22 below.
    UpdateParameterRow(9999, QStringLiteral("21"));
    ParameterTable.close();
    LoadShapeNames();
    ASSERT_EQ(ShapeNames.size(), 22);
    EXPECT_EQ(ShapeNames[8], QStringLiteral("Antique cushion"));
    EXPECT_EQ(ShapeNames[20], QStringLiteral("Cushion"));

    OpenParameterTable(QStringLiteral("7Shapes"));
    // An update never adds a row: a number that is not in the table ends the program.
    EXPECT_THROW(UpdateParameterRow(42, QStringLiteral("x")), ProcessExited);
    EXPECT_EQ(box.codes(), QStringList{QStringLiteral("PM1")});
    EXPECT_EQ(lastDetail(), QStringLiteral(" 42")); // the row number as a blank and its digits
}

TEST_F(ParameterGateTest, ColumnHelpersAppendTheirFieldToLoginsAndMargin) {
    OpenParameterDatabase(dbPath);
    platform::dao::FieldDef flag;
    // The 3 comes back below as an Integer field, and the 10 of the next call as a Text field.
    AddFieldToMarginTable(flag, QStringLiteral("Extra_Flag"), 3, 2);
    AddFieldToLoginsTable(flag, QStringLiteral("txtExtra"), 10, 50);
    const auto margin = ParameterDatabase.tableDef(u"1Margin");
    ASSERT_NE(margin.field(u"Extra_Flag"), nullptr);
    // The new field must be the last one, so the fields before it keep their positions.
    EXPECT_EQ(margin.fields.back().type, platform::dao::FieldType::Integer);
    const auto logins = ParameterDatabase.tableDef(u"11Logins");
    ASSERT_NE(logins.field(u"txtExtra"), nullptr);
    EXPECT_EQ(logins.field(u"txtExtra")->type, platform::dao::FieldType::Text);
    LoadMargins(); // the row is still read
    EXPECT_EQ(Margins.MI_Separator, 2);
}

} // namespace
