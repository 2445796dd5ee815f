#include "core/modIniErr.h"
#include "tests/data/param_fixture.h"

using namespace test;

namespace {

class ParameterGateTest : public ParameterDbTest {};

TEST_F(ParameterGateTest, CurrentVersionOpensWithoutAQuestionWithOrWithoutTheBlank) {
    for (const char* version : {" 5", "5", "5.2"}) {
        setText(QStringLiteral("0Parameters"), row(QStringLiteral("FileId")), "Version",
                QString::fromLatin1(version));
        OpenParameterDatabase(dbPath);
        EXPECT_TRUE(ParameterDatabase.isOpen()) << version;
        EXPECT_EQ(ReadParameterDatabaseVersion(), 5);
        CloseParameterDatabase();
        EXPECT_FALSE(ParameterDatabase.isOpen());
    }
    EXPECT_TRUE(box.calls.empty());
}

TEST_F(ParameterGateTest, NewerVersionEndsWithDB19AndLeavesTheFileUntouched) {
    setText(QStringLiteral("0Parameters"), row(QStringLiteral("FileId")), "Version",
            QStringLiteral(" 6"));
    const QByteArray before = fileBytes();
    EXPECT_THROW(OpenParameterDatabase(dbPath), ProcessExited);
    EXPECT_EQ(box.codes(), QStringList{QStringLiteral("DB19")});
    EXPECT_EQ(lastDetail(), QStringLiteral(" 0 ") + dbPath);
    EXPECT_FALSE(ParameterDatabase.isOpen());
    EXPECT_EQ(fileBytes(), before);
}

TEST_F(ParameterGateTest, OlderVersionAsksAndNoEndsTheProgramLeavingTheFileUntouched) {
    // A Yes converts the file: see the conversion's own tests.
    for (const char* version : {" 4", " 3", static_cast<const char*>(nullptr)}) {
        if (version)
            setText(QStringLiteral("0Parameters"), row(QStringLiteral("FileId")), "Version",
                    QString::fromLatin1(version));
        else
            removeRows(QStringLiteral("0Parameters"), row(QStringLiteral("FileId")));
        const QByteArray before = fileBytes();
        box.clear();
        box.answerNo();
        try {
            OpenParameterDatabase(dbPath);
            ADD_FAILURE() << "the program goes on";
        } catch (const ProcessExited& e) {
            EXPECT_EQ(e.code, 0);
        }
        EXPECT_EQ(box.questions(), QStringList{QStringLiteral("29")});
        EXPECT_TRUE(box.calls.front().text.endsWith(QStringLiteral("\r\r") + dbPath));
        EXPECT_EQ(box.codes().size(), 1) << "No ends at once, without a message";
        EXPECT_FALSE(ParameterDatabase.isOpen());
        EXPECT_EQ(fileBytes(), before) << "the file was changed";
    }
}

TEST_F(ParameterGateTest, FileThatCannotBeOpenedEndsWithDB10AndItsCause) {
    const QString notADatabase = programDir.write(QStringLiteral("DATA/junk.MDB"), "not a db");
    const QString missing = programDir.file(QStringLiteral("DATA/missing.MDB"));
    for (const QString& path : {notADatabase, missing}) {
        box.clear();
        EXPECT_THROW(OpenParameterDatabase(path), ProcessExited);
        EXPECT_EQ(box.codes(), QStringList{QStringLiteral("DB10")});
        // The cause in words, then the file.
        EXPECT_TRUE(lastDetail().endsWith(QLatin1Char('\r') + path));
        EXPECT_TRUE(
            lastDetail().startsWith(DatabaseCause(platform::dao::errors::FileNotFound)) ||
            lastDetail().startsWith(DatabaseCause(platform::dao::errors::UnrecognizedFormat)))
            << lastDetail().toStdString();
    }
    EXPECT_FALSE(QFile::exists(missing));
}

TEST_F(ParameterGateTest, AVersionRowThatIsNoNumberEndsWithDB10AndIsNotConverted) {
    for (const char* version : {"abc", "", " "}) {
        setText(QStringLiteral("0Parameters"), row(QStringLiteral("FileId")), "Version",
                QString::fromLatin1(version));
        const QByteArray before = fileBytes();
        box.clear();
        EXPECT_THROW(OpenParameterDatabase(dbPath), ProcessExited) << version;
        EXPECT_EQ(box.codes(), QStringList{QStringLiteral("DB10")}) << version;
        EXPECT_TRUE(box.questions().isEmpty()) << "no conversion is offered";
        EXPECT_TRUE(lastDetail().startsWith(GetLabelText(lbl::CauseVersionRow)))
            << lastDetail().toStdString();
        EXPECT_FALSE(ParameterDatabase.isOpen());
        EXPECT_EQ(fileBytes(), before) << version;
    }
}

TEST_F(ParameterGateTest, VersionRowIsWrittenWithTheBlankAndAddedWhenMissing) {
    removeRows(QStringLiteral("0Parameters"), row(QStringLiteral("FileId")));
    change([](platform::dao::Database& db) {
        ParameterDatabase = db;
        EXPECT_EQ(ReadParameterDatabaseVersion(), 0);
        WriteParameterDatabaseVersion();
        WriteParameterDatabaseVersion();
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
    UpdateParameterRow(9999, QStringLiteral("21"));
    ParameterTable.close();
    LoadShapeNames();
    ASSERT_EQ(ShapeNames.size(), 22);
    EXPECT_EQ(ShapeNames[8], QStringLiteral("Antique cushion"));
    EXPECT_EQ(ShapeNames[20], QStringLiteral("Cushion"));

    OpenParameterTable(QStringLiteral("7Shapes"));
    EXPECT_THROW(UpdateParameterRow(42, QStringLiteral("x")), ProcessExited);
    EXPECT_EQ(box.codes(), QStringList{QStringLiteral("PM1")});
    EXPECT_EQ(lastDetail(), QStringLiteral(" 0  42")); // the row number as a blank and its digits
}

TEST_F(ParameterGateTest, ColumnHelpersAppendTheirFieldToLoginsAndMargin) {
    OpenParameterDatabase(dbPath);
    platform::dao::FieldDef flag;
    AddFieldToMarginTable(flag, QStringLiteral("Extra_Flag"), 3, 2);
    AddFieldToLoginsTable(flag, QStringLiteral("txtExtra"), 10, 50);
    const auto margin = ParameterDatabase.tableDef(u"1Margin");
    ASSERT_NE(margin.field(u"Extra_Flag"), nullptr);
    EXPECT_EQ(margin.fields.back().type, platform::dao::FieldType::Integer);
    const auto logins = ParameterDatabase.tableDef(u"11Logins");
    ASSERT_NE(logins.field(u"txtExtra"), nullptr);
    EXPECT_EQ(logins.field(u"txtExtra")->type, platform::dao::FieldType::Text);
    LoadMargins(); // the row is still read
    EXPECT_EQ(Margins.MI_Separator, 2);
}

} // namespace
