// The version gate, the version row, the certificate counter and fresh databases.
#include "core/modIniErr.h"
#include "data/AppraisalSchema.h"
#include "tests/data/DataFixture.h"

#include <limits>

using namespace test;
using platform::dao::DaoError;
using platform::dao::DBEngine;

namespace {

// Fixture for the working database's version and counter. Named values live as rows of
// 0Parameter_Rec, where Parmameter_Id holds the name and Last_Client the text of the value.
// makeWithVersionText prepares a closed file for the gate to open, and namedText looks into the
// database that is open.
class ModDbTest : public DataFixture {
protected:
    // The stored text of a named-value row of the working database ("" when missing).
    QString namedText(const char* name) {
        auto rs = AppraisalDatabase.openRecordset(
            QStringLiteral("0Parameter_Rec"),
            QStringLiteral("Parmameter_Id = '%1'").arg(QLatin1String(name)));
        return rs.eof() ? QString() : rs.getText("Last_Client");
    }
    // Makes the database file at `version` and sets its version text (none: no row).
    void makeWithVersionText(int16_t version, const QString& text) {
        data::CreateAppraisalDatabase(dbPath, version);
        auto db = DBEngine().openDatabase(dbPath);
        // The row written on creation goes first, so the file ends up with one version row or with
        // none. A null text leaves it out, while an empty text would still be stored as a row.
        db.deleteRows(QStringLiteral("0Parameter_Rec"));
        if (!text.isNull()) {
            auto rs = db.openRecordset(QStringLiteral("0Parameter_Rec"));
            rs.addNew();
            rs.setValue("Parmameter_Id", QStringLiteral("Version"));
            rs.setValue("Last_Client", text);
            rs.update();
        }
        DBEngine().closeDatabase(db);
    }
};

} // namespace

TEST_F(ModDbTest, FreshDatabaseOpensWithoutAQuestion) {
    openFresh();
    EXPECT_TRUE(box.calls.empty());
    EXPECT_TRUE(AppraisalDatabase.isOpen());
    EXPECT_EQ(ReadAppraisalDatabaseVersion(), 5);
    // Numbers are stored as text with a leading blank, as the later checks expect too.
    EXPECT_EQ(namedText("Version"), QStringLiteral(" 5"));
    CloseAppraisalDatabase();
    EXPECT_FALSE(AppraisalDatabase.isOpen());
}

TEST_F(ModDbTest, NewerDatabaseEndsWithDB19AndIsLeftUntouched) {
    // 70000 does not fit into 16 bits and still has to count as newer.
    for (const char* text : {" 6", " 70000"}) {
        makeWithVersionText(5, QLatin1String(text));
        const QByteArray before = fileBytes(dbPath);
        box.clear();
        // The end of the program arrives here as an exception, so the test can go on and look at
        // the messages and the file.
        EXPECT_THROW(OpenAppraisalDatabase(dbPath), ProcessExited) << text;
        EXPECT_EQ(box.codes(), QStringList{QStringLiteral("DB19")});
        // The path follows right after the two line breaks, with no line for a cause between them.
        EXPECT_TRUE(box.last().text.endsWith(QStringLiteral("\r\r") + dbPath))
            << "no error number: " << box.last().text.toStdString();
        EXPECT_TRUE(box.questions().isEmpty());
        EXPECT_FALSE(AppraisalDatabase.isOpen());
        EXPECT_EQ(fileBytes(dbPath), before);
        // The next round needs the name free, because CreateAppraisalDatabase throws when the file
        // exists.
        QFile::remove(dbPath);
    }
}

// A version row is a whole number of 0 or more as the program writes it; anything else (a
// sign, an exponent, no digits, Null) tells no version: the file is neither used nor converted.
TEST_F(ModDbTest, VersionRowsThatAreNoVersionEndWithDB10AndLeaveTheFileAlone) {
    // The three outcomes are a normal opening, the end with DB19 and the end with DB10.
    enum class Gate { Opens, Newer, NoVersion };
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
        // Made with a valid row that is edited afterwards, because a null text given to this
        // helper means no row at all and not a row holding Null.
        makeWithVersionText(5, QStringLiteral(" 5"));
        {
            auto db = DBEngine().openDatabase(dbPath);
            auto rs = db.openRecordset(QStringLiteral("0Parameter_Rec"),
                                       QStringLiteral("Parmameter_Id = 'Version'"));
            rs.edit();
            rs.setValue("Last_Client", c.text);
            rs.update();
            rs.close();
            DBEngine().closeDatabase(db);
        }
        const QByteArray before = fileBytes(dbPath);
        box.clear();
        // One case opens normally, so both ways are checked here: going on is right for Opens, and
        // the exception for the other two.
        try {
            OpenAppraisalDatabase(dbPath);
            EXPECT_EQ(c.gate, Gate::Opens);
            EXPECT_TRUE(box.calls.empty());
            CloseAppraisalDatabase();
        } catch (const ProcessExited&) {
            ASSERT_NE(c.gate, Gate::Opens);
            EXPECT_TRUE(box.questions().isEmpty()) << "no conversion is offered";
            EXPECT_EQ(box.codes(),
                      QStringList{QLatin1String(c.gate == Gate::Newer ? "DB19" : "DB10")});
            // A newer version shows just the path. A row that tells no version puts its cause and
            // one line break before it.
            const QString detail = c.gate == Gate::Newer ? dbPath
                                                         : GetLabelText(lbl::CauseVersionRow) +
                                                               QLatin1Char('\r') + dbPath;
            EXPECT_TRUE(box.last().text.endsWith(QStringLiteral("\r\r") + detail))
                << box.last().text.toStdString();
            EXPECT_FALSE(AppraisalDatabase.isOpen());
        }
        // This holds for "5.0" too: opening and closing a current database does not change its
        // file.
        EXPECT_EQ(fileBytes(dbPath), before);
        QFile::remove(dbPath);
    }
}

TEST_F(ModDbTest, OlderDatabaseAsksBothQuestionsAndIsConvertedToTheCurrentVersion) {
    const struct {
        int16_t version;
        // The version 1 file has no version row, and the gate has to offer its conversion all the
        // same.
        QString text; // null: no version row
    } cases[] = {{4, QStringLiteral(" 4")}, {2, QStringLiteral(" 2")}, {1, QString()}};
    clock.step = 0.5; // lets the pauses between the steps end
    for (const auto& c : cases) {
        makeWithVersionText(c.version, c.text);
        const QByteArray before = fileBytes(dbPath);
        box.clear();
        // One answer for each question, given out in the order 29 and then 25.
        box.answerYes();
        box.answerYes();
        KeepUpdateDates = kTrue;
        OpenAppraisalDatabase(dbPath);
        EXPECT_EQ(box.questions(), (QStringList{QStringLiteral("29"), QStringLiteral("25")}));
        EXPECT_TRUE(box.calls[0].text.endsWith(QStringLiteral("\r\r") + dbPath));
        EXPECT_EQ(box.codes().last(), QStringLiteral("DB21"));
        EXPECT_EQ(KeepUpdateDates, kTrue) << "the caller's setting comes back";
        EXPECT_EQ(ReadAppraisalDatabaseVersion(), 5);
        platform::dao::DBEngine().closeDatabase(AppraisalDatabase);
        // The changed bytes show that the conversion wrote to this file itself.
        EXPECT_NE(fileBytes(dbPath), before);
        QFile::remove(dbPath);
    }
}

TEST_F(ModDbTest, DecliningEitherQuestionEndsTheProgramAndWritesNothing) {
    // Round 0 answers No to question 29, so 25 is not asked. Round 1 answers Yes to 29 and No to
    // 25.
    for (int yesBefore = 0; yesBefore < 2; ++yesBefore) {
        makeWithVersionText(4, QStringLiteral(" 4"));
        const QByteArray before = fileBytes(dbPath);
        box.clear();
        if (yesBefore)
            box.answerYes();
        box.answerNo();
        try {
            OpenAppraisalDatabase(dbPath);
            ADD_FAILURE() << "the program goes on";
        } catch (const ProcessExited& e) {
            // Declining is an orderly end, so the exit code is 0.
            EXPECT_EQ(e.code, 0);
        }
        const QStringList asked = yesBefore
                                      ? QStringList{QStringLiteral("29"), QStringLiteral("25")}
                                      : QStringList{QStringLiteral("29")};
        EXPECT_EQ(box.questions(), asked);
        EXPECT_EQ(box.codes().size(), asked.size()) << "nothing but the questions is shown";
        EXPECT_EQ(fileBytes(dbPath), before);
        QFile::remove(dbPath);
    }
}

TEST_F(ModDbTest, UnopenableDatabaseEndsWithDB10AndItsCause) {
    const QString notADatabase = programDir.write(QStringLiteral("DATA/notes.MDB"), "just text");
    const struct {
        // Nothing has made dbPath in this test, so it stands for a missing file. The other path
        // exists but holds plain text.
        QString path;
        int number;
    } cases[] = {{dbPath, platform::dao::errors::FileNotFound},
                 {notADatabase, platform::dao::errors::UnrecognizedFormat}};
    for (const auto& c : cases) {
        box.clear();
        EXPECT_THROW(OpenAppraisalDatabase(c.path), ProcessExited);
        EXPECT_EQ(box.codes(), QStringList{QStringLiteral("DB10")});
        EXPECT_TRUE(box.last().text.endsWith(DatabaseCause(c.number) + QLatin1Char('\r') + c.path))
            << box.last().text.toStdString();
    }
    EXPECT_FALSE(QFile::exists(dbPath)) << "a missing database is never created";
}

TEST_F(ModDbTest, VersionRowIsAddedWhenMissingAndReadAsTheNumberItBeginsWith) {
    makeWithVersionText(1, QString());
    // Opened through the engine and not through the gate, which would ask its questions about an
    // old version first.
    AppraisalDatabase = DBEngine().openDatabase(dbPath);
    // Without a row the version reads as 0, and reading does not add the row.
    EXPECT_EQ(ReadAppraisalDatabaseVersion(), 0);
    WriteAppraisalDatabaseVersion();
    EXPECT_EQ(ReadAppraisalDatabaseVersion(), 5);
    EXPECT_EQ(namedText("Version"), QStringLiteral(" 5"));
    // One row after the write: the version was added as a new row to a table that had none.
    EXPECT_EQ(AppraisalDatabase.countRows(QStringLiteral("0Parameter_Rec")), 1);
}

TEST_F(ModDbTest, CounterHandsOutOneThenTwoOnANewDatabase) {
    openFresh();
    // The row holds the next number to hand out. With true the call returns 1 and stores 2.
    EXPECT_EQ(GetNextCertificateNumber(true), 1);
    EXPECT_EQ(namedText("NoNo"), QStringLiteral(" 2"));
    EXPECT_EQ(GetNextCertificateNumber(true), 2);
    // With false the call just looks: it returns 3 and leaves 3 stored, so the next caller would
    // get 3 again.
    EXPECT_EQ(GetNextCertificateNumber(false), 3);
    EXPECT_EQ(namedText("NoNo"), QStringLiteral(" 3"));
    EXPECT_EQ(DBEngine().transactionLevel(), 0);
}

TEST_F(ModDbTest, CounterHandsOutTheStoredNumberThenTheNext) {
    openFresh();
    // The number written is the next one handed out: 41, then 42, which leaves 43 in the row.
    WriteCertificateCounter(41);
    EXPECT_EQ(namedText("NoNo"), QStringLiteral(" 41"));
    EXPECT_EQ(GetNextCertificateNumber(true), 41);
    EXPECT_EQ(GetNextCertificateNumber(true), 42);
    EXPECT_EQ(namedText("NoNo"), QStringLiteral(" 43"));
    WriteCertificateCounter(70000); // beyond 16 bits
    EXPECT_EQ(GetNextCertificateNumber(true), 70000);
    EXPECT_EQ(namedText("NoNo"), QStringLiteral(" 70001"));
}

TEST_F(ModDbTest, CounterAtTheLargestNumberRefusesToWrap) {
    openFresh();
    // Handing out 2147483647 would mean storing one more than 32 bits can hold. The call throws
    // Overflow before it changes the row, and its transaction is closed again.
    WriteCertificateCounter(std::numeric_limits<int32_t>::max());
    try {
        GetNextCertificateNumber(true);
        ADD_FAILURE() << "the counter wrapped";
    } catch (const DaoError& e) {
        EXPECT_EQ(e.number(), platform::dao::errors::Overflow);
    }
    EXPECT_EQ(namedText("NoNo"), QStringLiteral(" 2147483647"));
    EXPECT_EQ(DBEngine().transactionLevel(), 0);
}

TEST_F(ModDbTest, CounterAdvanceGoesWithTheCallersRollback) {
    openFresh();
    // The counter moves on inside the caller's transaction. After the rollback number 1 is free
    // again, so a certificate that was not stored leaves no gap.
    DBEngine().beginTrans();
    EXPECT_EQ(GetNextCertificateNumber(true), 1);
    DBEngine().rollback();
    EXPECT_EQ(GetNextCertificateNumber(true), 1);
}

TEST_F(ModDbTest, SelectorChoosesTheDatabaseOfEveryOperation) {
    openFresh();
    const QString second = programDir.file(QStringLiteral("other.mdb"));
    data::CreateAppraisalDatabase(second, 5);
    // The selector has to be set before the call it is meant for: 0 works on AppraisalDatabase, 1
    // on AppendSourceDatabase. Both stay open side by side, each with a counter of its own, so 500
    // comes from the second and 1 from the first.
    DatabaseSelector = 1;
    OpenAppraisalDatabase(second);
    WriteCertificateCounter(500);
    EXPECT_EQ(GetNextCertificateNumber(true), 500);
    DatabaseSelector = 0;
    EXPECT_EQ(GetNextCertificateNumber(true), 1);
    DatabaseSelector = 1;
    // Closing follows the selector too, so the first database stays open.
    CloseAppraisalDatabase();
    EXPECT_FALSE(AppendSourceDatabase.isOpen());
    EXPECT_TRUE(AppraisalDatabase.isOpen());
}

TEST_F(ModDbTest, CreatedDatabasesHoldTheTablesAndColumnsOfTheirVersion) {
    for (int16_t version : {1, 2, 3, 4, 5}) {
        const QString path = programDir.file(QStringLiteral("v%1.mdb").arg(version));
        data::CreateAppraisalDatabase(path, version);
        auto db = DBEngine().openDatabase(path);
        for (const auto& table : data::schema::AppraisalTables()) {
            const QString name =
                QString::fromLatin1(table.name.data(), qsizetype(table.name.size()));
            // A table has to exist exactly from its `since` version on. One that begins with 3
            // must be missing in versions 1 and 2.
            ASSERT_EQ(db.hasTable(name), table.since <= version) << name.toStdString() << version;
            if (table.since > version)
                continue;
            const auto def = db.tableDef(name);
            size_t expected = 0;
            for (const auto& column : table.columns) {
                if (!column.inVersion(version))
                    continue;
                ++expected;
                const QString c =
                    QString::fromLatin1(column.name.data(), qsizetype(column.name.size()));
                const auto* field = def.field(c);
                // An ASSERT, because the lines below read through the pointer.
                ASSERT_NE(field, nullptr) << name.toStdString() << "." << column.name;
                EXPECT_EQ(int(field->type), int(column.type)) << c.toStdString();
                EXPECT_EQ(field->autoIncrement, column.autoNumber) << c.toStdString();
            }
            // The loop looks up just the columns that the schema lists. The total also finds a
            // column that the file has beyond them.
            EXPECT_EQ(def.fields.size(), expected) << name.toStdString() << version;
        }
        auto rs = db.openRecordset(QStringLiteral("0Parameter_Rec"));
        // On creation each version gets its row, version 1 included. A file without one has to be
        // made by deleting it.
        EXPECT_EQ(rs.getText("Last_Client"), QStringLiteral(" %1").arg(version));
        DBEngine().closeDatabase(db);
    }
    // v5.mdb is left from the last round, and creating over an existing file has to throw and not
    // replace it.
    EXPECT_THROW(data::CreateAppraisalDatabase(programDir.file(QStringLiteral("v5.mdb")), 5),
                 DaoError);
}

TEST_F(ModDbTest, TheBuildLaysOutAFreshDatabaseInTheProgramFolder) {
    const QString built = QStringLiteral(QUILLON_PROGRAM_DIR "/DATA/DUDIVERU.MDB");
    ASSERT_TRUE(QFile::exists(built));
    // This is the built file itself and not a copy, so the test may only read from it.
    AppraisalDatabase = DBEngine().openDatabase(built);
    EXPECT_EQ(ReadAppraisalDatabaseVersion(), 5);
    EXPECT_EQ(AppraisalDatabase.tableNames().size(), 17);
}
