// The photos of the step to version 5: through a stand-in converter that acts by its input
// (real child processes), and through the scripted outside-programs service for the counts.
#include "data/upgrade/PictureConverter.h"

#include "data/upgrade/AppraisalSteps.h"
#include "tests/data/upgrade/ConverterFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <map>
#include <set>
#include <signal.h>
#include <sqlite3.h>

using namespace test;
using older::MakeSamplePicture;
using older::SamplePicture;
using platform::ProgramRunRequest;
using platform::ProgramRunResult;

namespace {

// Builds criteria such as "numClient_ID = 4". The column name goes in as it is, so it has to be a
// plain name from the test's own code.
QString idIs(const char* column, int32_t id) {
    return QStringLiteral("%1 = %2").arg(QLatin1String(column)).arg(id);
}

class PictureConverterTest : public ConverterFixture {
protected:
    // The inputs the stand-in was run on, one per run.
    QStringList stubRuns() const {
        QFile log(programDir.file(QStringLiteral("runs.log")));
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    QStringList bmpsFiles() const {
        // Hidden files are listed too, so that a leftover with a leading dot would be noticed. A
        // folder that does not exist gives an empty list as well.
        return QDir(programDir.file(QStringLiteral("BMPS"))).entryList(QDir::Files | QDir::Hidden);
    }
};

// Answers the question of label "35" by its text (Yes gives up); everything else goes to the
// recording box.
class AnswerWaitQuestions : public platform::IMessageBox {
public:
    // Only a reference to the inner box is kept, so that box must outlive this object. The
    // fixture's `box` does, since the tests create this object as a local variable.
    AnswerWaitQuestions(FakeMessageBox& inner, std::function<bool(const QString&)> giveUp)
        : inner_(inner), giveUp_(std::move(giveUp)) {}
    int show(const platform::MessageBoxRequest& r) override {
        if (r.labelKey != u"35")
            return inner_.show(r);
        // How often this question comes depends on the speed of the machine, so a fixed queue of
        // answers could run out or go to the wrong question. The call is still recorded in the
        // inner box, where box.questions() finds it.
        inner_.calls.push_back(r);
        return giveUp_(r.text) ? platform::MsgResult::Yes : platform::MsgResult::No;
    }
    void beep() override { inner_.beep(); }

private:
    FakeMessageBox& inner_;
    std::function<bool(const QString&)> giveUp_;
};

// The service scripted: the converter "copies" its input unless the stem is one of `failing`.
class ScriptedConverterTest : public ConverterFixture {
protected:
    ScriptedConverterTest() {
        // Argument 0 is the input file and argument 1 the output path without an extension, whose
        // file name is the stem, such as "C5". `failing` is looked up at each run, so a test can
        // fill it after the fixture is built. A failing run exits with 3 and writes no output.
        starter.onRun = [this](const ProgramRunRequest& r, const std::function<bool()>&) {
            const QString stem = QFileInfo(r.arguments.value(1)).fileName();
            stems << stem;
            if (failing.count(stem))
                return ProgramRunResult{ProgramRunResult::End::Exited, 3};
            QFile::copy(r.arguments.value(0), r.arguments.value(1));
            return ProgramRunResult{ProgramRunResult::End::Exited, 0};
        };
    }
    FakeProgramStarter starter;
    // Declared after `starter`, so it is built later and destroyed earlier: the override never
    // points to a starter that is gone.
    platform::ServiceOverride<platform::IProgramStarter> useStarter{&starter};
    std::set<QString> failing;
    QStringList stems; // the stem of every run, in order
};

} // namespace

TEST_F(PictureConverterTest, EachConverterOutcomeDecidesWhatIsStored) {
    installConverter(QStringLiteral(CONVERTER_STUB));
    // Short, so that the hanging case raises its question quickly. The fixture's destructor sets
    // the wait back to 300.
    data::upgrade::ConverterWaitSeconds = 0.3;
    const QByteArray png = MakeSamplePicture(SamplePicture::Png);
    // A failed run is tried once more, which gives 2 runs for the failing actions and lets
    // "failonce" succeed on its second. "hang" has only 1, because a picture given up by the user
    // is not tried again. Empty data is sent too and fails twice.
    const struct {
        const char* action;
        bool converted;
        int runs;
    } cases[] = {
        {"copy", true, 1},     {"fail", false, 2},  {"failonce", true, 2},
        {"hang", false, 1},    {"crash", false, 2}, {"garbage", false, 2},
        {"nothing", false, 2}, {"link", false, 2},  {"", false, 2}, // no data at all
    };
    openOlder(4);
    std::vector<int32_t> ids;
    std::vector<QByteArray> stored;
    for (const auto& c : cases) {
        stored.push_back(*c.action ? QByteArray(c.action) + '\n' + png : QByteArray());
        ids.push_back(clientWithPhoto(stored.back()));
    }
    // The hanging converter (client 4): No waits once more, Yes gives the picture up. A slow
    // machine may keep another run past the short wait: it is waited for.
    int asked = 0;
    AnswerWaitQuestions answers(box, [&](const QString& text) {
        // The counter rises only for client 4, because && stops at other texts. The first question
        // gives false, which is No, and the second gives true, which is Yes. Slow runs of other
        // clients get No and do not change the count.
        return text.endsWith(QStringLiteral("\r\rClient 4")) && ++asked == 2;
    });
    platform::ServiceOverride<platform::IMessageBox> useAnswers(&answers);
    runStep(UpgradeAppraisalDatabaseToV5);

    const QStringList runs = stubRuns();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.action);
        const QString where = idIs("numClient_ID", ids[i]);
        // A failed picture keeps the exact bytes it had, action line included, but its flag
        // becomes 0 and its path is cleared. A converted one keeps both flag and path.
        EXPECT_EQ(value("1Clients", where, "picPicture").toByteArray(),
                  c.converted ? png : stored[i]);
        EXPECT_EQ(value("1Clients", where, "numPicture").toInt(), c.converted ? -1 : 0);
        EXPECT_EQ(value("1Clients", where, "txtPicture").toString(),
                  c.converted ? QStringLiteral("C:\\PHOTOS\\P.PNG") : QString());
        // The inputs are named after the client number, which is i + 1 in a fresh table. The slash
        // and the extension around it keep "/C1.cmp" from matching a longer number.
        const QString input = QStringLiteral("/C%1.cmp").arg(i + 1);
        EXPECT_EQ(runs.filter(input).size(), c.runs);
    }
    EXPECT_EQ(asked, 2);
    for (const QString& key : box.questions())
        EXPECT_EQ(key, QStringLiteral("35"));
    EXPECT_EQ(details(), (QStringList{" 9: 9 Client records. " + goesOn(),
                                      " 0: 0 Jewelry records. " + goesOn()}));
    // Nine photos were sent and seven failed: the nine cases less "copy" and "failonce".
    EXPECT_EQ(details("DB185"), QStringList{" 9: 7 Client photos." + goesOn()});
    // The private folder is gone with everything in it, and nothing was written to BMPS.
    ASSERT_FALSE(runs.isEmpty());
    for (const QString& run : runs)
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(run).absolutePath())) << run.toStdString();
    EXPECT_TRUE(bmpsFiles().isEmpty());
}

TEST_F(PictureConverterTest, AConverterThatCannotBeStartedEndsTheConversionWithTheFileUnchanged) {
    for (const bool present : {false, true}) {
        SCOPED_TRACE(present ? "not executable" : "missing");
        older::MakeAppraisalDatabase(dbPath, 4);
        {
            auto db = platform::dao::DBEngine().openDatabase(dbPath);
            older::AddSamplePhotos(db, 4, older::AddSampleAppraisal(db, 4));
            platform::dao::DBEngine().closeDatabase(db);
        }
        // In the second pass the program is there but lacks execute permission. Both situations
        // must end alike, with "DB35" and the path of the program.
        if (present) {
            installRealConverter();
            QFile::setPermissions(data::upgrade::ConverterProgramPath(),
                                  QFile::ReadOwner | QFile::WriteOwner);
        }
        // Taken after the sample rows are in and the file is closed, so it is the state that the
        // failed conversion has to leave.
        const QByteArray before = fileBytes(dbPath);
        box.clear();
        box.answerYes();
        box.answerYes();
        EXPECT_THROW(OpenAppraisalDatabase(dbPath), ProcessExited);
        EXPECT_EQ(box.codes().last(), QStringLiteral("DB35"));
        EXPECT_TRUE(box.last().text.endsWith(QStringLiteral("\r\r") +
                                             data::upgrade::ConverterProgramPath()));
        EXPECT_EQ(fileBytes(dbPath), before);
        EXPECT_TRUE(bmpsFiles().isEmpty());
        // The file and the program are removed so that the second pass starts from an empty place.
        QFile::remove(dbPath);
        QFile::remove(data::upgrade::ConverterProgramPath());
    }
}

TEST_F(ScriptedConverterTest, ClientPassCountsRowsPhotosAndFailures) {
    openOlder(4);
    const QByteArray png = MakeSamplePicture(SamplePicture::Png);
    std::vector<int32_t> ids;
    // Twelve rows with the same picture, of which only 2, 5 and 12 are flagged. The flag alone
    // must decide what is sent, not the presence of picture data.
    for (int k = 1; k <= 12; ++k) {
        QVariant flag = 0;
        if (k == 2 || k == 5 || k == 12)
            flag = -1;
        if (k == 7)
            flag = QVariant(); // a flag without a value marks no photo
        ids.push_back(clientWithPhoto(png, flag));
    }
    failing = {QStringLiteral("C5")};
    runStep(UpgradeAppraisalDatabaseToV5);
    // C5 appears twice because its failed run is repeated. The notice counts rows and photos, 12
    // and 3, and the failure message counts photos and failures, 3 and 1, so the repeat is not
    // counted.
    EXPECT_EQ(stems, (QStringList{"C2", "C5", "C5", "C12"}));
    EXPECT_EQ(details(), (QStringList{" 12: 3 Client records. " + goesOn(),
                                      " 0: 0 Jewelry records. " + goesOn()}));
    EXPECT_EQ(details("DB185"), QStringList{" 3: 1 Client photos." + goesOn()});
    // ids[4] is client 5, as the list starts at 0. The failed photo loses its flag and path, but
    // the picture data stays in the row.
    EXPECT_EQ(value("1Clients", idIs("numClient_ID", ids[4]), "numPicture").toInt(), 0);
    EXPECT_EQ(value("1Clients", idIs("numClient_ID", ids[4]), "txtPicture").toString(), QString());
    EXPECT_EQ(value("1Clients", idIs("numClient_ID", ids[4]), "picPicture").toByteArray(), png);
    EXPECT_EQ(value("1Clients", idIs("numClient_ID", ids[1]), "numPicture").toInt(), -1);
    // Client 7 must keep its flag without a value; the pass may not turn it into 0.
    EXPECT_TRUE(value("1Clients", idIs("numClient_ID", ids[6]), "numPicture").isNull());
}

TEST_F(ScriptedConverterTest, JewelryPassCountsItemsOnceWhateverTheirPhotos) {
    openOlder(4);
    const QByteArray jpeg = MakeSamplePicture(SamplePicture::Jpeg);
    const QByteArray bmp = MakeSamplePicture(SamplePicture::Bmp);
    // The two pictures have different formats and paths, so a mix-up of the first and second set
    // of columns would show in the checks below.
    const auto item = [&](const QVariant& first, const QVariant& second) {
        return row("2Jewelry", {{"numClient_Id", 1},
                                {"numPicture", first},
                                {"txtPicture", QStringLiteral("a.jpg")},
                                {"picPicture", jpeg},
                                {"numPicture2", second},
                                {"txtPicture2", QStringLiteral("b.bmp")},
                                {"picPicture2", bmp}});
    };
    const int32_t bothFail = item(-1, -1);
    const int32_t secondOnly = item(0, -1);
    const int32_t none = item(0, 0);
    // The stem is J, the item number and then the picture number: J11 and J12 are the two pictures
    // of item 1, and J22 is the second of item 2.
    failing = {QStringLiteral("J11"), QStringLiteral("J12")};
    runStep(UpgradeAppraisalDatabaseToV5);

    EXPECT_EQ(stems, (QStringList{"J11", "J11", "J12", "J12", "J22"}));
    // Items are counted, not pictures. Of 3 items 2 have a photo, and although both pictures of
    // item 1 fail, the failure message below says 2 and 1.
    EXPECT_EQ(details(), (QStringList{" 0: 0 Client records. " + goesOn(),
                                      " 3: 2 Jewelry records. " + goesOn()}));
    EXPECT_EQ(details("DB185"), QStringList{" 2: 1 Jewelry photos." + goesOn()});
    // Paths are cleared only where a conversion failed. The unflagged pictures of items 2 and 3
    // keep theirs, because they are not touched at all.
    const struct {
        int32_t id;
        int flag1, flag2;
        const char *path1, *path2;
    } rows[] = {{bothFail, 0, 0, "", ""},
                {secondOnly, 0, -1, "a.jpg", "b.bmp"},
                {none, 0, 0, "a.jpg", "b.bmp"}};
    for (const auto& r : rows) {
        const QString where = idIs("numJewelry_ID", r.id);
        EXPECT_EQ(value("2Jewelry", where, "numPicture").toInt(), r.flag1) << r.id;
        EXPECT_EQ(value("2Jewelry", where, "numPicture2").toInt(), r.flag2) << r.id;
        EXPECT_EQ(value("2Jewelry", where, "txtPicture").toString(), QLatin1String(r.path1))
            << r.id;
        EXPECT_EQ(value("2Jewelry", where, "txtPicture2").toString(), QLatin1String(r.path2))
            << r.id;
        EXPECT_EQ(value("2Jewelry", where, "picPicture").toByteArray(), jpeg);
        EXPECT_EQ(value("2Jewelry", where, "picPicture2").toByteArray(), bmp);
    }
}

TEST_F(ScriptedConverterTest, WithoutPhotosTheConverterNeverRuns) {
    openOlder(4);
    row("1Clients", {{"numPicture", 0}});
    runStep(UpgradeAppraisalDatabaseToV5);
    // The starter records each run it is asked for, so an empty list means that no process was
    // requested. The two notices still appear, with 0 photos.
    EXPECT_TRUE(starter.runs.empty());
    EXPECT_EQ(details(), (QStringList{" 1: 0 Client records. " + goesOn(),
                                      " 0: 0 Jewelry records. " + goesOn()}));
    EXPECT_TRUE(details("DB185").isEmpty());
}

TEST_F(ScriptedConverterTest, WithTheSelectorAtOneOnlyTheSourceFilesPicturesAreSent) {
    const QString sourcePath = programDir.file(QStringLiteral("source.mdb"));
    openOlder(4);
    clientWithPhoto(MakeSamplePicture(SamplePicture::Png));
    // The file is closed before its bytes are read and then opened again, so that the reference is
    // the finished file on disk.
    platform::dao::DBEngine().closeDatabase(AppraisalDatabase);
    const QByteArray working = fileBytes(dbPath);
    AppraisalDatabase = platform::dao::DBEngine().openDatabase(dbPath);
    older::MakeAppraisalDatabase(sourcePath, 4);
    AppendSourceDatabase = platform::dao::DBEngine().openDatabase(sourcePath);
    const QByteArray jpeg = MakeSamplePicture(SamplePicture::Jpeg);
    // The source holds a JPEG and the working file a PNG, so the bytes that reach the converter
    // tell which file they came from.
    older::AddRow(AppendSourceDatabase, "1Clients", {{"numPicture", -1}, {"picPicture", jpeg}});
    QByteArrayList sent;
    // Replaces the fixture's script for this test. The input is read during the run, as the
    // conversion removes its temporary files afterwards.
    starter.onRun = [&](const ProgramRunRequest& r, const std::function<bool()>&) {
        QFile in(r.arguments.value(0));
        in.open(QIODevice::ReadOnly);
        sent << in.readAll();
        QFile::copy(r.arguments.value(0), r.arguments.value(1));
        return ProgramRunResult{ProgramRunResult::End::Exited, 0};
    };
    DatabaseSelector = 1;
    runStep(UpgradeAppraisalDatabaseToV5);
    EXPECT_EQ(sent, QByteArrayList{jpeg});
    platform::dao::DBEngine().closeDatabase(AppraisalDatabase);
    // With the selector at 1 the step may write to the source file only. The working file has to
    // be the same byte for byte, even though it has a flagged photo of its own.
    EXPECT_EQ(fileBytes(dbPath), working);
}

TEST_F(PictureConverterTest, AConversionKilledWhileItsConverterRunsStartsAgainAtTheNextOpening) {
    installConverter(QStringLiteral(CONVERTER_STUB));
    older::MakeAppraisalDatabase(dbPath, 3);
    const QByteArray png = MakeSamplePicture(SamplePicture::Png);
    {
        auto db = platform::dao::DBEngine().openDatabase(dbPath);
        older::AddSampleAppraisal(db, 3);
        // "hangonce" makes the first run hang and leave the marker file "hung", while a later run
        // delivers the PNG. One stored picture thus serves both the killed conversion and the
        // repeated one.
        older::AddRow(db, "1Clients", {{"numPicture", -1}, {"picPicture", "hangonce\n" + png}});
        platform::dao::DBEngine().closeDatabase(db);
    }
    // Opens and closes the file itself and bypasses the gate, so it must be called while no one
    // else has the file open, and it does not start a conversion.
    const auto countRows = [this] {
        auto db = platform::dao::DBEngine().openDatabase(dbPath);
        std::vector<int> counts;
        for (const char* table : {"1Clients", "2Jewelry", "3GemStones", "3Metals", "3Pearls"})
            counts.push_back(db.countRows(QString::fromLatin1(table)));
        platform::dao::DBEngine().closeDatabase(db);
        return counts;
    };
    const auto rowsBefore = countRows();

    // Another program converts the file; it is killed while its converter runs.
    QProcess converting;
    // The conversion needs a process of its own, because killing it has to stop it without
    // destructors or a rollback.
    converting.start(QStringLiteral(CONVERT_FILE), {programDir.path(), dbPath});
    ASSERT_TRUE(converting.waitForStarted());
    const QString marker = programDir.file(QStringLiteral("hung"));
    // Waits up to 600 times 100 ms, about a minute, for the sign that the converter is running.
    // Killing earlier could hit the program before the conversion had reached the pictures.
    for (int i = 0; i < 600 && !QFileInfo::exists(marker); ++i)
        QThread::msleep(100);
    ASSERT_TRUE(QFileInfo::exists(marker));
    converting.kill();
    converting.waitForFinished();
    QFile hung(marker);
    // The marker holds the process id of the hanging converter. Killing its parent does not end
    // it, so it is killed separately.
    ASSERT_TRUE(hung.open(QIODevice::ReadOnly));
    ::kill(pid_t(hung.readAll().toLongLong()), SIGKILL); // the orphaned converter

    // The file is read with SQLite directly, so the result does not depend on the program's own
    // opening code. SQLite discards an unfinished transaction by itself, and the version must
    // therefore still be " 3".
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(dbPath.toUtf8().constData(), &raw), SQLITE_OK);
    const auto single = [&](const char* sql) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(raw, sql, -1, &st, nullptr);
        QString out;
        // A statement that cannot be prepared or finds no row gives an empty text, so the
        // comparison fails instead of the test crashing.
        if (sqlite3_step(st) == SQLITE_ROW)
            out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        return out;
    };
    EXPECT_EQ(single("PRAGMA integrity_check"), QStringLiteral("ok"));
    EXPECT_EQ(single("SELECT Last_Client FROM \"0Parameter_Rec\" WHERE Parmameter_Id = 'Version'"),
              QStringLiteral(" 3"));
    sqlite3_close(raw);
    EXPECT_EQ(countRows(), rowsBefore);

    // Opened again, it converts; this time the converter delivers.
    box.answerYes();
    box.answerYes();
    OpenAppraisalDatabase(dbPath);
    EXPECT_EQ(box.codes().last(), QStringLiteral("DB21"));
    // The bare PNG shows that the picture was converted on this second attempt; otherwise it would
    // still begin with "hangonce".
    EXPECT_EQ(value("1Clients", QStringLiteral("numPicture = -1"), "picPicture").toByteArray(),
              png);
}

TEST_F(ScriptedConverterTest, OnlyTheListedTextColumnsAreMadeToAcceptTheEmptyText) {
    const auto acceptsEmpty = [] {
        // Keys have the form "1Clients.txtFirst". Only Text columns are collected, so Memo columns
        // are not covered by this test.
        std::map<QString, bool> out;
        for (const QString& table : AppraisalDatabase.tableNames())
            for (const auto& f : AppraisalDatabase.tableDef(table).fields)
                if (f.type == platform::dao::FieldType::Text)
                    out[table + u'.' + f.name] = f.allowZeroLength;
        return out;
    };
    for (const int16_t version : {4, 5}) {
        SCOPED_TRACE(version);
        openOlder(version);
        const auto before = acceptsEmpty();
        runStep(UpgradeAppraisalDatabaseToV5);
        const auto after = acceptsEmpty();
        if (version == 5) {
            EXPECT_EQ(after, before); // nothing left to change
        } else {
            // The last two columns are the counter-check: they must still refuse the empty text,
            // which would fail if the step simply changed each Text column it met.
            const struct {
                const char* column;
                bool accepts;
            } columns[] = {{"1Clients.txtFirst", true},    {"2Jewelry.txtCertNo", true},
                           {"3GemStones.txtCulet", true},  {"4Incl_Blems.txtIncl_Blem", true},
                           {"5Reports.txtExecutor", true}, {"3GemStones.txtStone", false},
                           {"3GemStones.txtShape", false}};
            for (const auto& c : columns) {
                // `at` throws for an unknown key, so a column missing from the map is reported
                // here by its name first.
                ASSERT_TRUE(after.count(QLatin1String(c.column))) << c.column;
                EXPECT_EQ(after.at(QLatin1String(c.column)), c.accepts) << c.column;
            }
        }
        // The file is closed and deleted so that openOlder can build the next version at the same
        // path.
        platform::dao::DBEngine().closeDatabase(AppraisalDatabase);
        QFile::remove(dbPath);
    }
}
