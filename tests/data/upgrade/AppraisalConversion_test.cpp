// The conversion of a whole appraisal file: the steps each stored version runs with their
// pauses, one transaction per file, the failures that leave the file as it was, and what a
// converted file holds.
#include "core/modIniErr.h"
#include "data/upgrade/AppraisalConversion.h"

#include "core/Progress.h"
#include "data/AppraisalSchema.h"
#include "data/Maintenance.h"
#include "data/TableFamily.h"
#include "data/modDB.h"
#include "platform/Hourglass.h"
#include "tests/data/ItemFixture.h"
#include "tests/data/upgrade/ConverterFixture.h"

#include <sqlite3.h>

#include <set>

using namespace test;
using platform::dao::Database;
using platform::dao::DBEngine;
using platform::dao::Recordset;

namespace {

// Records the test clock at every message box.
class TimedBox : public platform::IMessageBox {
public:
    // Both references must outlive the box, since it owns neither of them.
    TimedBox(FakeMessageBox& inner, FakeClock& clock) : inner_(inner), clock_(clock) {}
    int show(const platform::MessageBoxRequest& r) override {
        // The time is taken before the call is passed on, so at[i] belongs to the i-th box that
        // went through this wrapper. The indexes match those of the inner box when that one is
        // cleared just before the wrapper is installed.
        at.push_back(clock_.seconds);
        return inner_.show(r);
    }
    void beep() override { inner_.beep(); }
    std::vector<double> at;

private:
    FakeMessageBox& inner_;
    FakeClock& clock_;
};

// Tables, columns (name and type) and indexes of a file, without column order; the girdle
// text of the stone lines, kept only by converted files, left out.
std::map<QString, QStringList> schemaOf(const Database& db) {
    // Each column becomes a line of name, type number and perhaps " auto", and each index a line
    // beginning with "index". Column names and index fields are put in lower case, so a difference
    // in their case alone does not count; table and index names are compared as they stand.
    std::map<QString, QStringList> out;
    for (const QString& table : db.tableNames()) {
        const auto def = db.tableDef(table);
        QStringList parts;
        for (const auto& f : def.fields)
            if (!(table == u"3GemStones" && f.name == u"txtGirdle"))
                parts << QStringLiteral("%1 %2%3")
                             .arg(f.name.toLower())
                             .arg(int(f.type))
                             .arg(f.autoIncrement ? QStringLiteral(" auto") : QString());
        for (const auto& i : def.indexes)
            parts << QStringLiteral("index %1 %2 %3").arg(i.name, i.fields.toLower()).arg(i.unique);
        // Columns and indexes are sorted together, so two files compare equal in whatever order
        // their definitions list them.
        parts.sort();
        out[table] = parts;
    }
    return out;
}

// Adds to the fixture the two ways these tests reach a conversion: straight through the runner on
// a file that is already open, or through the gate, which opens the file by its path and asks two
// questions first.
class AppraisalConversionTest : public ConverterFixture {
protected:
    // The steps that the file's version needs, run through the runner without marking the
    // file as converted.
    void convertKeepingTheVersion() {
        // The variable is a copy, so emptying writeVersion affects this run alone. The steps still
        // run in full, but the stored version stays the old one. The caller must have opened the
        // file beforehand.
        auto c = data::AppraisalConversion();
        c.writeVersion = [] {};
        // The pauses between the steps are measured on the fake clock, which has to move on for
        // them to end.
        clock.step = 0.5;
        data::upgrade::RunConversion(c);
    }

    // The answers are queued ahead, one for question 29 and one for question 25, so this has to
    // come before the call that opens the file.
    void answerBoth() {
        box.answerYes();
        box.answerYes();
    }

    // Opens the file through the gate again: both questions come, the second answered No.
    void expectBothQuestionsAgain() {
        // Earlier boxes must go first, because the list of questions checked at the end has to
        // hold this opening alone.
        box.clear();
        box.answerYes();
        box.answerNo();
        // Answering No to the second question ends the program, which the tests see as a
        // ProcessExited exception with code 0. Coming back from the call normally would mean that
        // the file had been accepted as it is.
        try {
            OpenAppraisalDatabase(dbPath);
            ADD_FAILURE() << "the gate let an unconverted file through";
        } catch (const ProcessExited& e) {
            EXPECT_EQ(e.code, 0);
        }
        EXPECT_EQ(box.questions(), (QStringList{QStringLiteral("29"), QStringLiteral("25")}));
    }
};

} // namespace

// Runs the whole path from the gate to the last notice for each stored version, and checks the
// order of the boxes, the time between them and the state of the file afterwards.
TEST_F(AppraisalConversionTest, EachStoredVersionRunsItsStepsWithThreeSecondPauses) {
    installRealConverter();
    const struct {
        int16_t version;
        std::vector<int> notices; // per step run: its count notices
    } cases[] = {{0, {3, 3, 4, 2}}, {1, {3, 3, 4, 2}}, {2, {3, 4, 2}}, {3, {4, 2}}, {4, {2}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        older::MakeAppraisalDatabase(dbPath, c.version);
        {
            Database db = DBEngine().openDatabase(dbPath);
            older::AddSamplePhotos(db, c.version, older::AddSampleAppraisal(db, c.version));
            // The gate opens the file itself from its path, so the handle used to fill it is
            // closed first.
            DBEngine().closeDatabase(db);
        }
        box.clear();
        answerBoth();
        TimedBox timed(box, clock);
        // Declared after timed, so it goes out of scope before the box it points to.
        platform::ServiceOverride<platform::IMessageBox> useTimed(&timed);
        OpenAppraisalDatabase(dbPath);

        // The two questions carry no code and show up as empty strings. For version 3 the full
        // list is two empty codes, six times "DB18" and one "DB21", nine boxes in all.
        QStringList expected = {QString(), QString()};
        for (int n : c.notices)
            for (int i = 0; i < n; ++i)
                expected << QStringLiteral("DB18");
        expected << QStringLiteral("DB21");
        ASSERT_EQ(box.codes(), expected);
        // Notices of one step come at once; 3 seconds (and a little for the clock's steps)
        // lie between the steps; "DB21" follows the step to 5 at once.
        size_t at = 2;
        for (size_t step = 0; step < c.notices.size(); ++step) {
            const size_t n = size_t(c.notices[step]);
            for (size_t i = 1; i < n; ++i)
                EXPECT_LT(timed.at[at + i] - timed.at[at], 1.0);
            // Measured from the last notice of this step to the box after it, which is the first
            // notice of the next step or, behind the last step, "DB21". The exact check of the
            // codes above guarantees that this index exists.
            const double pause = timed.at[at + n] - timed.at[at + n - 1];
            if (step + 1 < c.notices.size()) {
                EXPECT_GE(pause, 3.0);
                EXPECT_LT(pause, 4.0);
            } else {
                EXPECT_LT(pause, 1.0);
            }
            at += n;
        }
        // The photos of the sample: the client's and the item's (both of them in a file of
        // version 4) all passed.
        const int itemPhotos = c.version >= 4 ? 2 : 1;
        // The last two notices come from the step to 5. They count records and not photos, so the
        // item of a version 4 file counts as one although it holds two photos.
        const QStringList notices = details();
        EXPECT_EQ(notices[notices.size() - 2], " 1: 1 Client records. " + goesOn());
        EXPECT_EQ(notices.last(), " 1: 1 Jewelry records. " + goesOn());
        EXPECT_TRUE(details("DB185").isEmpty());
        // A flag of -1 marks a photo that is present. The second flag is expected on no item for
        // versions 0 to 3 and on one item for version 4.
        EXPECT_EQ(AppraisalDatabase.countRows(u"2Jewelry", u"numPicture = -1"), 1);
        EXPECT_EQ(AppraisalDatabase.countRows(u"2Jewelry", u"numPicture2 = -1"), itemPhotos - 1);
        // The version is kept as text with a leading space in the Last_Client column of the
        // 'Version' row, so the comparison includes that space.
        EXPECT_EQ(AppraisalDatabase.openRecordset(u"0Parameter_Rec", u"Parmameter_Id = 'Version'")
                      .getText("Last_Client"),
                  QStringLiteral(" 5"));
        // Opened again: no question, nothing shown.
        box.clear();
        OpenAppraisalDatabase(dbPath);
        EXPECT_TRUE(box.calls.empty());
        DBEngine().closeDatabase(AppraisalDatabase);
        // All cases use the same path, so the next one needs it free.
        QFile::remove(dbPath);
    }
}

// Each case makes the conversion fail at a different point and then checks that the bytes of the
// file, the global state and the answer of the gate are what they were before.
TEST_F(AppraisalConversionTest, AFailedConversionLeavesTheFileAsItWasAndEndsTheProgram) {
    const struct {
        const char* name;
        int16_t version;
        std::function<void()> prepare; // on the closed file
        MsgCode end;
        int number;
        int16_t keepUpdateDates;
    } cases[] = {
        {"engine error in the step to 3", 2,
         [this] {
             // A stone table without numBulge: the step to 3 fails at the first colored stone,
             // after it has added columns and a table and changed the items.
             Database db = DBEngine().openDatabase(dbPath);
             // The table is built again from its version 2 definition with one column taken out,
             // so that nothing else about the file differs from a regular one.
             db.dropTable(u"3GemStones");
             auto def = data::AppraisalTableDef(data::schema::AppraisalTable("3GemStones"), 2);
             std::erase_if(def.fields, [](const auto& f) { return f.name == u"numBulge"; });
             db.createTable(def);
             older::AddRow(db, "2Jewelry", {{"numClient_Id", 1}});
             // The diamond has a girdle code, so the step has real work on it that the rollback
             // must undo; the colored stone in the next row is the one that needs numBulge.
             older::AddRow(db, "3GemStones", {{"numDiamond_Rec", -1}, {"numGirdle", 3}});
             older::AddRow(db, "3GemStones", {{"numDiamond_Rec", 0}});
             DBEngine().closeDatabase(db);
         },
         msg::DB34, platform::dao::errors::ItemNotFound, kFalse},
        {"the write lock held by another program", 1, [] {}, msg::DB34,
         platform::dao::errors::Locked, kTrue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        older::MakeAppraisalDatabase(dbPath, c.version);
        c.prepare();
        // Taken after prepare, so that the changes made by the case itself count as part of the
        // state to be kept.
        const QByteArray before = fileBytes(dbPath);
        sqlite3* other = nullptr;
        if (c.number == platform::dao::errors::Locked) {
            ASSERT_EQ(sqlite3_open(dbPath.toUtf8().constData(), &other), SQLITE_OK);
            // BEGIN IMMEDIATE takes SQLite's write lock at once but still lets other connections
            // read. The gate can therefore read the version and ask its questions, and the failure
            // comes only when the conversion wants to write.
            ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        }
        box.clear();
        answerBoth();
        // The two cases use opposite values, so the check further down shows that the old value
        // comes back and not just a fixed one.
        KeepUpdateDates = c.keepUpdateDates;
        EXPECT_THROW(OpenAppraisalDatabase(dbPath), ProcessExited);
        // The other connection has to let go before the bytes are compared and the gate opens the
        // file again. It wrote nothing, so its rollback leaves the file unchanged.
        if (other) {
            sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(other);
        }
        EXPECT_EQ(box.codes().last(), QLatin1String(c.end.value));
        // An engine failure names its cause in words; a step's own failure its number.
        const QString detail = c.end.value == msg::DB34.value
                                   ? DatabaseCause(c.number) + QLatin1Char('\r') + dbPath
                                   : QStringLiteral(" %1 ").arg(c.number) + dbPath;
        EXPECT_TRUE(box.last().text.endsWith(detail)) << box.last().text.toStdString();
        EXPECT_EQ(KeepUpdateDates, c.keepUpdateDates);
        // The runner blocks input, shows the hourglass and opens a transaction while it works. All
        // of this must be undone on the failing path too, although the path ends in an exception.
        EXPECT_FALSE(IsUserInputBlocked());
        EXPECT_FALSE(platform::hourglassOn());
        EXPECT_EQ(DBEngine().transactionLevel(), 0);
        EXPECT_FALSE(AppraisalDatabase.isOpen());
        // Comparing bytes is stricter than reading the version: leftover columns, tables or rows
        // would show here as well.
        EXPECT_EQ(fileBytes(dbPath), before);
        expectBothQuestionsAgain();
        QFile::remove(dbPath);
    }
}

TEST_F(AppraisalConversionTest, TheRunnerCommitsWritesTheVersionAndPutsEverythingBack) {
    openOlder(4);
    // Static variables can be written by the step's lambda without a capture.
    static bool blockedInStep = false;
    static int16_t keepInStep = 0;
    auto c = data::AppraisalConversion();
    c.unfinished.reset();
    // A single step to 5 replaces the real ones, so a version 4 file runs exactly this one. It
    // notes the state it finds while running and leaves a row by which its runs can be counted.
    c.steps = {{5, [] {
                    blockedInStep = IsUserInputBlocked();
                    keepInStep = KeepUpdateDates;
                    older::AddRow(AppraisalDatabase, "0Parameter_Rec",
                                  {{"Parmameter_Id", "Probe"}, {"Last_Client", " 1"}});
                }}};
    // Starts as false, is expected to be true inside the step and must be false again afterwards,
    // so both the setting and the putting back are seen.
    KeepUpdateDates = kFalse;
    data::upgrade::RunConversion(c);
    EXPECT_TRUE(blockedInStep);
    EXPECT_EQ(keepInStep, kTrue);
    EXPECT_EQ(KeepUpdateDates, kFalse);
    EXPECT_FALSE(IsUserInputBlocked());
    EXPECT_FALSE(platform::hourglassOn());
    // The step shows no count notice of its own, so the closing notice stands alone.
    EXPECT_EQ(box.codes(), QStringList{QStringLiteral("DB21")});
    // writeVersion is left in place here, unlike in convertKeepingTheVersion. The second run below
    // depends on the 5 it has stored.
    EXPECT_EQ(ReadAppraisalDatabaseVersion(), 5);
    EXPECT_EQ(AppraisalDatabase.countRows(u"0Parameter_Rec", u"Parmameter_Id = 'Probe'"), 1);

    // Opened again (as after another program converted it meanwhile): no step, no notice.
    box.clear();
    blockedInStep = false;
    data::upgrade::RunConversion(c);
    EXPECT_FALSE(blockedInStep);
    EXPECT_TRUE(box.calls.empty());
    // Still one row: a second run of the step would have tried to add another.
    EXPECT_EQ(AppraisalDatabase.countRows(u"0Parameter_Rec", u"Parmameter_Id = 'Probe'"), 1);
}

TEST_F(AppraisalConversionTest, AFailureAStepReportsEndsWithItsOwnCodeAfterTheRollback) {
    older::MakeAppraisalDatabase(dbPath, 4);
    // Read before the file is opened, so that it shows the state on disk that the rollback has to
    // bring back.
    const QByteArray before = fileBytes(dbPath);
    AppraisalDatabase = DBEngine().openDatabase(dbPath);
    auto c = data::AppraisalConversion();
    c.unfinished.reset();
    c.steps = {
        {5, [] {
             // The step changes both a row and the columns of a table before it reports its
             // failure, so the rollback has to cover data and table definitions alike.
             older::AddRow(AppraisalDatabase, "0Parameter_Rec", {{"Parmameter_Id", "Probe"}});
             AppraisalDatabase.appendField(
                 u"3Metals", {QStringLiteral("numProbe"), platform::dao::FieldType::Integer});
             data::upgrade::FailStep(msg::PM1, 0, QStringLiteral("Prt53"));
         }}};
    EXPECT_THROW(data::upgrade::RunConversion(c), ProcessExited);
    // The step's own code is the single box; no engine failure such as "DB34" is shown in its
    // place or in addition.
    EXPECT_EQ(box.codes(), QStringList{QStringLiteral("PM1")});
    EXPECT_TRUE(box.last().text.endsWith(QStringLiteral("\r\rPrt53")));
    EXPECT_FALSE(AppraisalDatabase.isOpen());
    EXPECT_EQ(fileBytes(dbPath), before);
}

TEST_F(AppraisalConversionTest, ConvertedFilesHoldTheTablesColumnsAndIndexesOfAFreshFile) {
    const QString freshPath = programDir.file(QStringLiteral("fresh.mdb"));
    data::CreateAppraisalDatabase(freshPath, 5);
    Database fresh = DBEngine().openDatabase(freshPath);
    const auto expected = schemaOf(fresh);
    // A fresh file has no txtGirdle at all, so the exception made in schemaOf matters for
    // converted files alone.
    EXPECT_EQ(fresh.tableDef(u"3GemStones").field(u"txtGirdle"), nullptr);
    DBEngine().closeDatabase(fresh);
    installRealConverter();
    for (int16_t version : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(version);
        openOlder(version);
        const auto ids = older::AddSampleAppraisal(AppraisalDatabase, version);
        older::AddSamplePhotos(AppraisalDatabase, version, ids);
        // Reads the photos of the first client and the first item. The second photo column is
        // asked for by the version the file started with, because older files lack it before the
        // conversion; going by that version afterwards too keeps both lists the same length.
        const auto photos = [&] {
            QByteArrayList out;
            auto client = AppraisalDatabase.openRecordset(u"1Clients");
            out << client.getBytes("picPicture");
            auto item = AppraisalDatabase.openRecordset(u"2Jewelry");
            out << item.getBytes("picPicture");
            if (version >= 4)
                out << item.getBytes("picPicture2");
            return out;
        };
        const QByteArrayList before = photos();
        convertKeepingTheVersion();
        EXPECT_EQ(photos(), before);
        const auto converted = schemaOf(AppraisalDatabase);
        EXPECT_EQ(converted, expected);
        // Says the same as the comparison above but table by table, so that a failure names the
        // table concerned. A table that is absent compares as an empty list.
        for (const auto& [table, parts] : expected)
            EXPECT_EQ(converted.count(table) ? converted.at(table) : QStringList(), parts)
                << table.toStdString();
        // Files of versions 0 to 2 keep the girdle text of their stone lines.
        EXPECT_EQ(AppraisalDatabase.tableDef(u"3GemStones").field(u"txtGirdle") != nullptr,
                  version <= 2);
        DBEngine().closeDatabase(AppraisalDatabase);
        QFile::remove(dbPath);
    }
}

// Starts at version 1, so that the item passes through each step, and then takes it through the
// program's own load, delete and save.
TEST_F(AppraisalConversionTest, AConvertedItemLoadsSavesAndLoadsAgainUnchanged) {
    openOlder(1);
    const auto ids = older::AddSampleAppraisal(AppraisalDatabase, 1);
    convertKeepingTheVersion();

    // The load finds its item through these global records, so both ids must be set first.
    CurrentClient.numClient_Id = ids.client;
    CurrentJewelry.numJewelry_Id = ids.item;
    ASSERT_TRUE(LoadJewelryItem());
    ASSERT_EQ(DiamondCount, 1);
    ASSERT_EQ(ColoredStoneCount, 1);
    ASSERT_EQ(PearlCount, 1);
    ASSERT_EQ(MetalCount, 1);
    // The stone arrays count from 1, so index 1 is the first stone.
    const Gem_Rec& diamond = Diamonds[1];
    // The step to 3 moves a diamond's girdle code into a row of 4Girdles. After loading it appears
    // as the flag at the index of its code, here 5, while the stone's own code is -1.
    EXPECT_EQ(diamond.Girdles[5], (Flag_Rec{kTrue, QStringLiteral("Thick")}));
    EXPECT_EQ(diamond.numGirdle, -1);
    EXPECT_EQ(diamond.numClarity, 16);
    EXPECT_EQ(diamond.numShape, 8);
    EXPECT_EQ(diamond.numCutMethod, -1);
    EXPECT_EQ(diamond.numGirdleVisible, 1);
    const Gem_Rec& colored = ColoredStones[1];
    // The step to 4 turns a colored stone of shape 8 into shape 1, "Round", with the cut method 1,
    // "Cabochon".
    EXPECT_EQ(colored.numShape, 1);
    EXPECT_EQ(colored.txtShape, QStringLiteral("Round"));
    EXPECT_EQ(colored.numCutMethod, 1);
    EXPECT_EQ(colored.txtCutMethod, QStringLiteral("Cabochon"));
    EXPECT_EQ(colored.numBulgePresent, 1);
    // 11 is the highest value the step to 2 leaves in this column; for pearls it is 10.
    EXPECT_EQ(colored.numColor2, 11);
    EXPECT_EQ(Pearls[1].numStrand, kTrue);
    EXPECT_EQ(Pearls[1].numColor, 10);
    EXPECT_EQ(Metals[1].txtDiameter, QString());
    EXPECT_EQ(CurrentJewelry.numPicture2, 0);
    EXPECT_EQ(CurrentJewelry.txtDesc, QStringLiteral("Ring of an older file"));

    // Copied before the item is deleted and saved, as the state that the second load must
    // reproduce.
    WholeItem expected = WholeItem::current(true);
    {
        // Deleting and saving again belong to one transaction. If the assertion fails, the test
        // returns without reaching the commit.
        data::TransactionGuard guard;
        data::KeepItemRecords(guard);
        ASSERT_TRUE(DeleteJewelryItem());
        SaveNewJewelryItem();
        guard.commit();
    }
    // The save stores the item as a new one, so its id is read again here instead of using the old
    // one.
    const int32_t saved = CurrentJewelry.numJewelry_Id;
    // Without this reset, values left in memory could hide a column that the save or the load
    // misses.
    ResetJewelryRecord();
    CurrentJewelry.numJewelry_Id = saved;
    ASSERT_TRUE(LoadJewelryItem());
    // The new id and the date of the save are bound to differ, so they are taken over from the
    // loaded item and drop out of the comparison.
    expected.item.numJewelry_Id = saved;
    expected.item.txtU_Date = CurrentJewelry.txtU_Date; // stamped with today by the save
    expected.item.numU_Year = CurrentJewelry.numU_Year;
    expected.item.numU_Month = CurrentJewelry.numU_Month;
    expected.item.numU_Day = CurrentJewelry.numU_Day;
    ExpectSameItem(WholeItem::current(true), expected);
}

TEST_F(AppraisalConversionTest, WithTheSelectorAtOneOnlyTheSourceFileChanges) {
    const QString sourcePath = programDir.file(QStringLiteral("source.mdb"));
    older::MakeAppraisalDatabase(dbPath, 1);
    older::MakeAppraisalDatabase(sourcePath, 1);
    // The working file has the same old version as the source, so a step that went to the wrong
    // file would find something to convert and change these bytes.
    const QByteArray working = fileBytes(dbPath);
    AppraisalDatabase = DBEngine().openDatabase(dbPath);
    AppendSourceDatabase = DBEngine().openDatabase(sourcePath);
    older::AddSampleAppraisal(AppendSourceDatabase, 1);
    // Directs the steps to AppendSourceDatabase, although both files are open.
    DatabaseSelector = 1;
    convertKeepingTheVersion();
    // 5Reports comes from the step to 4 and the 4Girdles row from the step to 3, so together they
    // show that several steps reached the source.
    EXPECT_TRUE(AppendSourceDatabase.hasTable(u"5Reports"));
    EXPECT_EQ(AppendSourceDatabase.countRows(u"4Girdles"), 1);
    EXPECT_FALSE(AppraisalDatabase.hasTable(u"5Reports"));
    // Closed first, so that the bytes are read from a file that is no longer in use.
    DBEngine().closeDatabase(AppraisalDatabase);
    EXPECT_EQ(fileBytes(dbPath), working);
}

TEST_F(AppraisalConversionTest, AnAppendConvertsAnOlderSourceInPlaceAndKeepsItsUpdateDates) {
    installRealConverter();
    const QString sourcePath = programDir.file(QStringLiteral("older.mdb"));
    older::MakeAppraisalDatabase(sourcePath, 2);
    {
        Database db = DBEngine().openDatabase(sourcePath);
        older::AddSamplePhotos(db, 2, older::AddSampleAppraisal(db, 2));
        DBEngine().closeDatabase(db);
    }
    // The target is already at version 5, so the two questions and the conversion concern the
    // source alone.
    data::CreateAppraisalDatabase(dbPath, 5);
    DatabasePath = dbPath;
    ChosenDbPath = sourcePath;
    answerBoth();
    // Set before the append so that the old dates are carried over, and put back by hand
    // afterwards because it is a global that later code would see.
    KeepUpdateDates = kTrue;
    AppendAppraisalDatabase();
    KeepUpdateDates = kFalse;
    EXPECT_EQ(box.questions(), (QStringList{QStringLiteral("29"), QStringLiteral("25")}));
    // The conversion reports its end first, and the append follows with its own notice.
    EXPECT_EQ(box.codes().mid(box.codes().size() - 2),
              (QStringList{QStringLiteral("DB21"), QStringLiteral("DB14")}));

    // The source file itself must now hold version 5, which shows that it was converted in place
    // and not through a copy.
    Database source = DBEngine().openDatabase(sourcePath);
    EXPECT_EQ(source.openRecordset(u"0Parameter_Rec", u"Parmameter_Id = 'Version'")
                  .getText("Last_Client"),
              QStringLiteral(" 5"));
    DBEngine().closeDatabase(source);
    Database target = DBEngine().openDatabase(dbPath);
    Recordset client = target.openRecordset(u"1Clients");
    // The date of the sample has to survive both the conversion and the copying into the target; a
    // stamp by either one would replace it.
    EXPECT_EQ(client.getText("txtU_Date"), QStringLiteral("1998-05-12"));
    EXPECT_EQ(client.getBytes("picPicture"), older::MakeSamplePicture(older::SamplePicture::Png));
    Recordset item = target.openRecordset(u"2Jewelry");
    EXPECT_EQ(item.getText("txtU_Date"), QStringLiteral("1998-05-12"));
    EXPECT_EQ(item.getBytes("picPicture"), older::MakeSamplePicture(older::SamplePicture::Jpeg));
    // The recordsets are closed before the database they read from.
    client.close();
    item.close();
    DBEngine().closeDatabase(target);
}
