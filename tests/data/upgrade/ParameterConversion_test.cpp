// The conversion of an older parameter database (pagewright.MDB) through its gate: what the
// steps write, the logo, the failures that leave the file as it was, and what a converted
// file holds.
#include "data/upgrade/ParameterConversion.h"

#include "data/upgrade/PictureConverter.h"
#include "tests/data/param_fixture.h"
#include "tests/support/OlderFiles.h"

#include <sodium.h>

#include <functional>
#include <map>

using namespace test;
using platform::dao::Database;
using platform::dao::DBEngine;
using platform::dao::Recordset;

namespace {

// Tables, columns (name, type, counter) and indexes of a file, without column order.
std::map<QString, QStringList> schemaOf(const Database& db) {
    // Added columns come last in a converted file but may stand elsewhere in a fresh one, so the
    // parts are sorted and the column names lower-cased before two files are compared. A hash
    // column reads "txtpassword_hash 10". Column sizes and the acceptance of empty text are not
    // part of the result, so a difference there needs its own check.
    std::map<QString, QStringList> out;
    for (const QString& table : db.tableNames()) {
        const auto def = db.tableDef(table);
        QStringList parts;
        for (const auto& f : def.fields)
            parts << QStringLiteral("%1 %2%3")
                         .arg(f.name.toLower())
                         .arg(int(f.type))
                         .arg(f.autoIncrement ? QStringLiteral(" auto") : QString());
        for (const auto& i : def.indexes)
            parts << QStringLiteral("index %1 %2 %3").arg(i.name, i.fields.toLower()).arg(i.unique);
        parts.sort();
        out[table] = parts;
    }
    return out;
}

// The rows of a list table: id and text, by id.
std::map<int, QString> listRows(const Database& db, const char* table,
                                const QString& criteria = {}) {
    // Empty criteria read the whole table. Should two rows have the same Parameter_Id, the later
    // one replaces the earlier in the map, so tests that care about the number of rows also use
    // countRows.
    std::map<int, QString> out;
    for (Recordset rs = db.openRecordset(QString::fromLatin1(table), criteria); !rs.eof();
         rs.moveNext())
        out[rs.getInt16("Parameter_Id")] = rs.getText("Txt_Value");
    return out;
}

// A test makes a file with makeOlder, changes it while it is closed, and sends it through the gate
// with convert(). It then reads the messages from `box` and the result from ParameterDatabase,
// which convert() leaves open.
class ParameterConversionTest : public ParameterDbTest {
protected:
    // The file at dbPath is removed so that each test builds the version it needs. The wait and
    // the hash cost are settings outside the fixture, so they are set here whatever an earlier
    // test left. The minimum cost keeps the Argon2 hashing of the sign-in test fast.
    ParameterConversionTest() {
        folder.folder = programDir.path();
        QFile::remove(dbPath);
        data::upgrade::ConverterWaitSeconds = 300;
        SetLoginHashCost({crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN});
    }
    // The hash cost outlives the fixture, so it goes back to the default for the tests that
    // follow.
    ~ParameterConversionTest() override { SetLoginHashCost(DefaultLoginHashCost()); }

    // Places the program file `source` as "tavirel" in the program folder.
    void installConverter(const QString& source) {
        // QFile::copy refuses to overwrite, so a converter from an earlier case has to be removed
        // first. The owner needs execute permission, or the program could not be started. A failed
        // ASSERT leaves only this helper, and the calling test runs on.
        const QString target = data::upgrade::ConverterProgramPath();
        QFile::remove(target);
        ASSERT_TRUE(QFile::copy(source, target));
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    void installRealConverter() {
        installConverter(QStringLiteral(QUILLON_PROGRAM_DIR "/tavirel"));
    }
    // Removing a file that is not there only returns false, so this may be called whether or not a
    // converter was installed.
    void removeConverter() { QFile::remove(data::upgrade::ConverterProgramPath()); }

    // A file of `version` at dbPath, made fresh.
    void makeOlder(int16_t version) {
        QFile::remove(dbPath);
        older::MakeParameterDatabase(dbPath, version);
    }
    // The logo of the file: `bytes`, or no 'Artwork' row at all for nullopt.
    void setLogo(const std::optional<QByteArray>& bytes) {
        // An empty byte array and nullopt are different cases: the first keeps the 'Artwork' row
        // with empty data, the second removes the row.
        if (bytes)
            setText(QStringLiteral("10Art"), row(QStringLiteral("Artwork")), "picPicture", *bytes);
        else
            removeRows(QStringLiteral("10Art"), row(QStringLiteral("Artwork")));
    }
    // Opens the file through the gate, answering Yes.
    void convert() {
        // Clearing first keeps messages of an earlier pass out of the checks. The answer must be
        // queued before the opening, because the question comes during it. A caller that converts
        // several files has to close ParameterDatabase between them.
        box.clear();
        box.answerYes();
        OpenParameterDatabase(dbPath);
    }
    // The details of the messages shown with `code`, in order.
    QStringList details(const char* code = "DB18") const {
        // Keeps what follows the first "\r\r" of a message, so the wording before it is not
        // tested. From "...\r\r1:1 Login records. The conversion goes on." it takes "1:1 Login
        // records. The conversion goes on.". A message without the separator gives an empty entry.
        QStringList out;
        for (const auto& call : box.calls)
            if (call.code == QLatin1String(code))
                out << call.text.section(QStringLiteral("\r\r"), 1);
        return out;
    }
    // The file opened through the gate again: the question comes, answered No.
    void expectTheQuestionAgain() {
        // A No ends the program with exit code 0, which the tests see as ProcessExited. If the
        // opening returns instead, the file was taken for a converted one, and that is reported as
        // a failure.
        box.clear();
        box.answerNo();
        try {
            OpenParameterDatabase(dbPath);
            ADD_FAILURE() << "the gate let an unconverted file through";
        } catch (const ProcessExited& e) {
            EXPECT_EQ(e.code, 0);
        }
        EXPECT_EQ(box.questions(), QStringList{QStringLiteral("29")});
    }
    QByteArray storedLogo() const {
        Recordset rs = ParameterDatabase.openRecordset(u"10Art", u"Parameter_Id = 'Artwork'");
        // The marker text keeps a missing row apart from a row whose picture is empty, since both
        // would otherwise read as no bytes.
        return rs.eof() ? QByteArray("<no row>") : rs.getBytes("picPicture");
    }

    static QString goesOn() { return QStringLiteral("The conversion goes on."); }
};

} // namespace

TEST_F(ParameterConversionTest, FilesBelowVersion4GetTheCaptionsShapesBrandsPageSetupAndLoginKeys) {
    installRealConverter();
    Database fresh = DBEngine().openDatabase(templatePath());
    // The criteria take ids 88 to 109, which makes 110 - 88 = 22 captions. They come from the
    // template, so the converted files are measured against what a fresh file holds.
    const auto freshCaptions =
        listRows(fresh, "4Prt", QStringLiteral("Parameter_Id >= 88 AND Parameter_Id < 110"));
    const auto freshBrands = listRows(fresh, "12Watches");
    DBEngine().closeDatabase(fresh);
    // Without these two checks an empty template list would equal an empty converted list, and the
    // comparisons below would prove nothing.
    ASSERT_EQ(freshCaptions.size(), 22u);
    ASSERT_EQ(freshBrands.size(), 53u);

    for (int16_t version : {3, 2, 1, 0}) {
        SCOPED_TRACE(version);
        makeOlder(version);
        // The names are deliberately not in alphabetical order. If the conversion sorted the
        // logins while numbering them, the order checked below would differ.
        change([](Database& db) {
            for (const char* name : {"Ann", "Kim", "Bo"})
                older::AddOlderLogin(db, QString::fromLatin1(name), QStringLiteral("opal 7"));
        });
        convert();

        const QString label = goesOn();
        // The first entry is the question, which has no code. Five notices follow, and "DB25"
        // closes the conversion. The four older versions must show the same sequence.
        EXPECT_EQ(box.codes(),
                  (QStringList{QString(), "DB18", "DB18", "DB18", "DB18", "DB18", "DB25"}));
        EXPECT_EQ(details(),
                  (QStringList{"1:1 Login records. " + label, "1:1 Customization records. " + label,
                               "110:33 Customization records. " + label,
                               "20:3 Customization records. " + label,
                               " 1: 1 ArtWork records. " + label}));
        const Database& db = ParameterDatabase;
        EXPECT_EQ(listRows(db, "4Prt", QStringLiteral("Parameter_Id >= 88 AND Parameter_Id < 110")),
                  freshCaptions);
        // The 111 rows are 110 captions and row 9999, whose text "110" is the number of the
        // others. 7Shapes follows the same pattern, with "20" in its row 9999 and 19 as the last
        // shape checked.
        EXPECT_EQ(db.countRows(u"4Prt"), 111);
        EXPECT_EQ(listRows(db, "4Prt", row(53))[53], QStringLiteral("Blemish:"));
        EXPECT_EQ(listRows(db, "4Prt", row(9999))[9999], QStringLiteral("110"));
        // `at` throws when an id is missing, which fails the test at that point, while operator[]
        // would quietly add an empty text.
        const auto shapes = listRows(db, "7Shapes");
        EXPECT_EQ(shapes.at(8), QStringLiteral("Antique"));
        EXPECT_EQ(shapes.at(18), QStringLiteral("other round..."));
        EXPECT_EQ(shapes.at(19), QStringLiteral("other fancy..."));
        EXPECT_EQ(shapes.at(9999), QStringLiteral("20"));
        EXPECT_EQ(listRows(db, "12Watches"), freshBrands);
        {
            Recordset margin = db.openRecordset(u"1Margin", u"Parameter_Id = 'Margin'");
            EXPECT_EQ(margin.value("Sort_Index"), QVariant(0));
            EXPECT_EQ(margin.value("MI_Separator"), QVariant(2));
        }
        // The logins keep their stored order, numbered; the hash column is there, empty.
        QStringList names;
        std::vector<int32_t> ids;
        {
            // The braces end this recordset before DeleteLoginRecord changes the same table below.
            Recordset logins = db.openRecordset(u"11Logins");
            for (; !logins.eof(); logins.moveNext()) {
                names << logins.getText("txtName");
                ids.push_back(logins.getInt32("numLogin_Id"));
                // The conversion cannot compute a hash, because it has only the old digest and not
                // the password. The digest therefore stays in numPassword until the first
                // successful sign-in replaces it.
                EXPECT_TRUE(logins.getText(kLoginHashColumn).isEmpty());
                EXPECT_FALSE(logins.isNull("numPassword"));
            }
        }
        EXPECT_EQ(names, (QStringList{"Ann", "Kim", "Bo"}));
        ASSERT_EQ(ids.size(), 3u);
        // Strictly rising numbers show both that the ids differ and that they follow the stored
        // order.
        EXPECT_TRUE(ids[0] < ids[1] && ids[1] < ids[2]);
        // DeleteLoginRecord finds its row by the number in CurrentLogin. Deleting the middle login
        // shows that the new number picks out exactly one row: Ann and Bo must remain.
        CurrentLogin.numLogin_Id = ids[1];
        DeleteLoginRecord();
        {
            Recordset logins = db.openRecordset(u"11Logins");
            QStringList left;
            for (; !logins.eof(); logins.moveNext())
                left << logins.getText("txtName");
            EXPECT_EQ(left, (QStringList{"Ann", "Bo"}));
        }
        EXPECT_EQ(ReadParameterDatabaseVersion(), 5);
        CloseParameterDatabase();

        // No answer is queued this time, so a file still taken for an old one would show up as a
        // recorded call.
        box.clear();
        OpenParameterDatabase(dbPath);
        EXPECT_TRUE(box.calls.empty()) << "the next opening asks nothing";
        CloseParameterDatabase();
    }
}

TEST_F(ParameterConversionTest, AVersion4FileGetsOnlyTheHashColumnAndTheLogoPass) {
    installConverter(QStringLiteral(CONVERTER_STUB));
    makeOlder(4);
    const QByteArray png = older::MakeSamplePicture(older::SamplePicture::Png);
    // The first line also serves as proof. A logo that bypassed the converter would still begin
    // with "copy", so finding the bare PNG afterwards means that it was sent and its output
    // stored.
    setLogo("copy\n" + png); // the stand-in delivers the picture after its first line
    // The schema is taken through the engine directly, not through the gate, so that reading it
    // does not start the conversion. The file is closed again before convert() opens it.
    Database before = DBEngine().openDatabase(dbPath);
    const auto schemaBefore = schemaOf(before);
    const int captions = before.countRows(u"4Prt");
    DBEngine().closeDatabase(before);

    convert();
    EXPECT_EQ(box.codes(), (QStringList{QString(), "DB18", "DB25"}));
    EXPECT_EQ(details(), QStringList{" 1: 1 ArtWork records. " + goesOn()});
    EXPECT_EQ(storedLogo(), png) << "the logo passed through the converter";
    EXPECT_EQ(ParameterDatabase.countRows(u"4Prt"), captions);
    auto schemaAfter = schemaOf(ParameterDatabase);
    auto& logins = schemaAfter[QStringLiteral("11Logins")];
    // removeOne returns true only if the hash column is there, and it takes out the one expected
    // difference. What is left must equal the schema from before, so an additional column, table
    // or index would fail the next line.
    EXPECT_TRUE(logins.removeOne(QStringLiteral("txtpassword_hash 10")));
    EXPECT_EQ(schemaAfter, schemaBefore);
}

TEST_F(ParameterConversionTest, TheStoreLogo) {
    const QByteArray png = older::MakeSamplePicture(older::SamplePicture::Png);
    const QByteArray damaged = older::MakeSamplePicture(older::SamplePicture::Damaged);
    // Empty data counts as a record in the notice but is not sent to the converter, and a missing
    // row counts as 0. The damaged picture is sent, fails and keeps its old bytes. Only that case
    // adds a "DB185" message.
    const struct {
        const char* name;
        std::optional<QByteArray> logo;
        bool converter; // without one, a logo that were sent would end with "DB35"
        QByteArray stored;
        const char* notice;
        const char* failures;
    } cases[] = {
        {"a picture", png, true, png, " 1: 1 ArtWork records. ", nullptr},
        {"empty data", QByteArray(""), false, QByteArray(""), " 1: 1 ArtWork records. ", nullptr},
        {"no Artwork row", std::nullopt, false, "<no row>", " 1: 0 ArtWork records. ", nullptr},
        {"a picture that does not decode", damaged, true, damaged, " 1: 1 ArtWork records. ",
         " 1: 1 ArtWork photos."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CloseParameterDatabase();
        if (c.converter)
            installRealConverter();
        else
            removeConverter();
        makeOlder(4);
        setLogo(c.logo);
        convert();
        EXPECT_EQ(storedLogo(), c.stored);
        EXPECT_EQ(details(), QStringList{QLatin1String(c.notice) + goesOn()});
        EXPECT_EQ(details("DB185"),
                  c.failures ? QStringList{QLatin1String(c.failures) + goesOn()} : QStringList());
        EXPECT_EQ(box.codes().last(), QStringLiteral("DB25"));
        // The version is 5 in the damaged case too: a logo that cannot be converted is reported,
        // but does not stop the conversion.
        EXPECT_EQ(ReadParameterDatabaseVersion(), 5);
    }
}

TEST_F(ParameterConversionTest, AFailedConversionLeavesTheFileAsItWasAndEndsTheProgram) {
    // Each case removes one thing that a step needs. A missing row ends with "PM1" or "PM2" and
    // names the row, and a missing converter ends with "DB35". An empty detail here stands for the
    // path of the converter.
    const struct {
        const char* name;
        int16_t version;
        std::function<void()> prepare; // on the closed file
        const char* end;
        QString detail;
    } cases[] = {
        {"no Margin row", 3, [this] { removeRows("1Margin", row(QStringLiteral("Margin"))); },
         "PM2", QStringLiteral("Margin")},
        {"no caption 53", 3, [this] { removeRows("4Prt", row(53)); }, "PM1",
         QStringLiteral("Prt53")},
        {"no shape 19", 2, [this] { removeRows("7Shapes", row(19)); }, "PM1",
         QStringLiteral(" 19")},
        {"a converter that cannot start", 4, [this] { removeConverter(); }, "DB35", QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The converter has to be installed before prepare() runs, because the last case removes
        // it again there.
        installRealConverter();
        makeOlder(c.version);
        change([](Database& db) {
            older::AddOlderLogin(db, QStringLiteral("Kim"), QStringLiteral("opal 7"));
        });
        c.prepare();
        Database before = DBEngine().openDatabase(dbPath);
        const auto schemaBefore = schemaOf(before);
        DBEngine().closeDatabase(before);
        // Read only after the file has been opened and closed for its schema, so that whatever
        // this opening might write is already part of the reference.
        const QByteArray bytes = fileBytes();

        box.clear();
        box.answerYes();
        EXPECT_THROW(OpenParameterDatabase(dbPath), ProcessExited);
        EXPECT_EQ(box.codes().last(), QLatin1String(c.end));
        const QString detail = c.detail.isNull() ? data::upgrade::ConverterProgramPath() : c.detail;
        EXPECT_EQ(lastDetail(), detail);
        // At least one notice must have appeared for versions 2 and 3. It shows that steps had run
        // before the failure, so the equal bytes below really mean that work was undone. Version 4
        // is exempt, as its only notice is the one for the logo.
        EXPECT_FALSE(details().isEmpty() && c.version < 4) << "the steps had begun";
        EXPECT_FALSE(ParameterDatabase.isOpen());
        // A transaction left open would still hold the unfinished changes and would also take in
        // the work of the next case.
        EXPECT_EQ(DBEngine().transactionLevel(), 0);
        EXPECT_EQ(fileBytes(), bytes);
        Database after = DBEngine().openDatabase(dbPath);
        EXPECT_EQ(schemaOf(after), schemaBefore);
        DBEngine().closeDatabase(after);
        // The failed attempt must not have marked the file as converted, so the gate has to ask
        // about it again.
        expectTheQuestionAgain();
        EXPECT_EQ(fileBytes(), bytes) << "a No leaves the file as it was";
    }
}

TEST_F(ParameterConversionTest, ConvertedFilesAreLikeAFreshFileAndLoadWithoutAMissingRow) {
    installRealConverter();
    Database fresh = DBEngine().openDatabase(templatePath());
    const auto expected = schemaOf(fresh);
    DBEngine().closeDatabase(fresh);
    for (int16_t version : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(version);
        makeOlder(version);
        convert();
        const auto converted = schemaOf(ParameterDatabase);
        // A table that is missing after the conversion is compared as an empty list, so it fails
        // with its name in the message instead of ending the test with an exception.
        for (const auto& [table, parts] : expected)
            EXPECT_EQ(converted.count(table) ? converted.at(table) : QStringList(), parts)
                << table.toStdString();
        // The loop looks only at tables of the fresh file. The equal count rules out additional
        // ones in the converted file.
        EXPECT_EQ(converted.size(), expected.size());
        // Every listed text column accepts the empty text now.
        for (const auto& [table, column] : {std::pair{u"0Parameters", u"Title"},
                                            {u"3Layout", u"FontName"},
                                            {u"4Prt", u"Txt_Value"},
                                            {u"11Logins", u"txtName"},
                                            {u"12Watches", u"Txt_Value"},
                                            {u"14Text", u"Txt"}})
            EXPECT_TRUE(ParameterDatabase.tableDef(table).field(column)->allowZeroLength)
                << QString::fromUtf16(table).toStdString();
        CloseParameterDatabase();

        box.clear();
        // The list is global and still holds the names of the previous version's pass. It is
        // emptied so that the 53 names counted below come from this load.
        WatchBrandNames.clear();
        LoadPrintSetup();
        EXPECT_EQ(ReadPricingGuidePath(), QString());
        // No answer is queued before loading, so an empty record means that no question came up
        // and no missing row was reported.
        EXPECT_TRUE(box.calls.empty());
        ASSERT_EQ(WatchBrandNames.size(), 53);
        EXPECT_EQ(WatchBrandNames[0], QStringLiteral("Accutron "));
        EXPECT_EQ(WatchBrandNames[51], QStringLiteral("Zodiac "));
        EXPECT_EQ(Margins.MI_Separator, 2);
        // 109 is the highest of the captions that the conversion adds to files below version 4, so
        // the label list has been filled up to its end.
        EXPECT_EQ(PrintLabels[109], QStringLiteral("Phenomena: "));
    }
}

TEST_F(ParameterConversionTest, AConvertedLoginSignsInOnceByItsDigestAndThenHoldsAHash) {
    installRealConverter();
    makeOlder(3);
    change([](Database& db) {
        older::AddOlderLogin(db, QStringLiteral("Kim"), QStringLiteral("opal 7"));
    });
    convert();
    // The login has to be read into CurrentLogin before a password can be verified, because
    // VerifyLoginPassword takes only the password and works on the current login.
    SelectLoginList(QString());
    ASSERT_FALSE(LoginList.eof());
    ReadLoginRecord();
    LoginList.close();
    EXPECT_EQ(CurrentLogin.txtName, QStringLiteral("Kim"));
    // The wrong password comes first, while only the digest is there. It must be refused without
    // using up the digest, or the right password would fail on the next line.
    EXPECT_FALSE(VerifyLoginPassword(QStringLiteral("opal 8")));
    EXPECT_TRUE(VerifyLoginPassword(QStringLiteral("opal 7")));
    {
        Recordset rs = ParameterDatabase.openRecordset(u"11Logins");
        // The successful check has replaced the digest by a hash. "$argon2id$" is the prefix that
        // libsodium gives its password hash strings.
        EXPECT_TRUE(rs.isNull("numPassword"));
        EXPECT_TRUE(rs.getText(kLoginHashColumn).startsWith(QStringLiteral("$argon2id$")));
    }
    // With numPassword empty, only the stored hash can decide now. The right and the wrong
    // password are both tried again to show that it does.
    EXPECT_TRUE(VerifyLoginPassword(QStringLiteral("opal 7")));
    EXPECT_FALSE(VerifyLoginPassword(QStringLiteral("opal 8")));
}
