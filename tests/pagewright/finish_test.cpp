// Finish of the setup menu: the whole setup written in one transaction, or nothing; the
// certificate counter written only when the start number was changed.
#include "tests/pagewright/SetupFixture.h"

#include "pagewright/modSave.h"
#include "pagewright/modSetPrt.h"
#include "common/ScreenNames.h"
#include "core/modIniErr.h"
#include "tests/twoprograms/FullDisk.h"
#include "tests/twoprograms/ReadOnlyFile.h"

#include <sqlite3.h>

#include <map>
#include <optional>
#include <random>

using namespace test;
using pagewright::frmMain;

namespace {

using FinishTest = SetupTest;

// Changes a wide spread of setup values, finishes, then reloads from the files and compares. Whole
// records are checked against copies taken before the save. Texts and names are checked against
// literals, because some come back altered: outer spaces are cut from several, and labels and
// brands end in one space.
TEST_F(FinishTest, EveryTableIsWrittenAndReadsBackEqual) {
    // Read before the edit so that the last check can show that Finish leaves this column as it
    // was when the logo is not to be printed.
    const QString artBefore = rowText(parameterDb(), QStringLiteral("10Art"),
                                      row(QStringLiteral("Artwork")), "Parameter_Id");
    customizeAndChange([] {
        Factors.Tax_Percent = 6.5f;
        Margins.Left_Margin = 0.875f;
        CompanyElement.Value = QStringLiteral("Gem & Co.");
        CompanyElement.FontName = QStringLiteral("Uninstalled Face Zq");
        CoverLetterText = QStringLiteral("  Dear client  ");
        AppendixText = QStringLiteral("Appendix\r\nline two");
        LimitingConditionsTexts[10] = QStringLiteral("ten");
        PrintLabels[3] = QStringLiteral("  Weight:  ");
        ScreenLabels[2] = QStringLiteral("ct  ");
        JewelryTypeNames[1] = QStringLiteral(" Brooch");
        ShapeNames[0] = QStringLiteral("Round ");
        StoneNames[1] = QStringLiteral(" Opal ");
        InsertNames[0] = QStringLiteral(" inlay ");
        // The list ends with an empty entry that is not a brand. The names are out of alphabetical
        // order on purpose of the check below, which expects them back in the order given here.
        WatchBrandNames = {QStringLiteral("Zenith "), QStringLiteral("Breguet "),
                           QStringLiteral(" Omega"), QString()};
        CertNoPrefix = QStringLiteral("A");
        CertNoSuffix = QStringLiteral("B");
        pagewright::CertificateCounter = 7;
        // With printing off, Finish needs no logo file. The next test shows that it stops with
        // Sav4 when printing is on and the file is missing.
        PictureElement.Printme = 0;
    });
    // The copies must be taken before the reload, which overwrites these globals.
    const Factors_Rec factors = Factors;
    const Margin_Rec margins = Margins;
    const Layout_Rec company = CompanyElement;
    // The result alone does not prove a save: finish() also returns true in the tests where Sav2
    // or Sav4 is shown. The Sav1 code and the move to frmIntro tell the difference.
    ASSERT_TRUE(finish());
    EXPECT_EQ(box.codes(), QStringList{QStringLiteral("Sav1")});
    EXPECT_EQ(topName(), screens::frmIntro);
    EXPECT_FALSE(ParameterDatabase.isOpen());
    EXPECT_FALSE(AppraisalDatabase.isOpen());

    // Fills the globals from the databases again. Without it the comparisons would look at the
    // values still in memory and pass even if nothing had been written.
    LoadPrintSetup();
    EXPECT_EQ(Factors, factors);
    EXPECT_EQ(Margins, margins);
    EXPECT_EQ(CompanyElement, company);
    EXPECT_EQ(CompanyElement.FontName, QStringLiteral("Uninstalled Face Zq"));
    EXPECT_EQ(CoverLetterText, QStringLiteral("  Dear client  "));
    EXPECT_EQ(AppendixText, QStringLiteral("Appendix\r\nline two"));
    EXPECT_EQ(LimitingConditionsTexts[10], QStringLiteral("ten"));
    // Print and screen labels keep a single space at the end: the two spaces on either side of
    // "Weight:" become one after it, and "ct" with two spaces comes back with one.
    EXPECT_EQ(PrintLabels[3], QStringLiteral("Weight: "));
    EXPECT_EQ(ScreenLabels[2], QStringLiteral("ct "));
    EXPECT_EQ(JewelryTypeNames[1], QStringLiteral("Brooch"));
    EXPECT_EQ(ShapeNames[0], QStringLiteral("Round"));
    EXPECT_EQ(StoneNames[1], QStringLiteral("Opal"));
    EXPECT_EQ(InsertNames[0], QStringLiteral("inlay"));
    EXPECT_EQ(WatchBrandNames, (QStringList{QStringLiteral("Zenith "), QStringLiteral("Breguet "),
                                            QStringLiteral("Omega "), QString()}));
    // Row 9999 holds the number of brands as text with a leading blank in the sign's place. Three
    // names give " 3"; the empty end entry is not counted.
    EXPECT_EQ(rowText(parameterDb(), QStringLiteral("12Watches"), row(9999), "Txt_Value"),
              QStringLiteral(" 3"));
    EXPECT_EQ(
        rowText(parameterDb(), QStringLiteral("3Layout"), row(QStringLiteral("CertNo")), "Value"),
        QStringLiteral("A\\ 7\\B"));
    // The edit touched none of these elements, so they show that writing the changed rows did not
    // disturb their neighbours.
    EXPECT_EQ(TextElement.Value, QStringLiteral("Sample Client"));
    EXPECT_EQ(TextElement.Align, 3);
    EXPECT_EQ(LabelElement.Value, QStringLiteral("Client Name:"));
    EXPECT_EQ(SectionElements[2].Value, QStringLiteral("desc"));
    EXPECT_EQ(storedCounter(), 7);
    EXPECT_EQ(rowText(parameterDb(), QStringLiteral("10Art"), row(QStringLiteral("Artwork")),
                      "Parameter_Id"),
              artBefore);
}

// The logo is read from BMPS/logo.png in the program directory, not from the path in
// PictureElement.Value. The first Finish finds no such file and must leave the database as it was;
// the second runs after the file has appeared and stores its bytes.
TEST_F(FinishTest, PrintingLogoIsStoredFromItsCopyAndAMissingOneSavesNothing) {
    customizeAndChange([] {
        PictureElement.Printme = kTrue;
        PictureElement.Value = QStringLiteral("D:\\art\\shop.png");
    });
    const QString before = dump(parameterDb());
    ASSERT_TRUE(finish());
    EXPECT_EQ(box.codes(), QStringList{QStringLiteral("Sav4")})
        << "the logo's message, no database's";
    EXPECT_TRUE(box.last().text.endsWith(programDir.file(QStringLiteral("BMPS/logo.png"))));
    // The menu stays open with the edit still in memory, which the second finish() below relies
    // on: nothing is changed again in between.
    EXPECT_EQ(topName(), screens::frmMain);
    EXPECT_EQ(dump(parameterDb()), before);

    // The bytes are no real picture. They are expected back unchanged from picPicture, so the file
    // has to be stored as it is, without decoding or converting it.
    programDir.write(QStringLiteral("BMPS/logo.png"), QByteArray("\x89PNG logo"));
    // Without this the list of codes would still hold Sav4 in front of Sav1 and the comparison
    // would fail.
    box.clear();
    ASSERT_TRUE(finish());
    EXPECT_EQ(box.codes(), QStringList{QStringLiteral("Sav1")});
    onFile(parameterDb(), [](platform::dao::Database& db) {
        auto rs = db.openRecordset(QStringLiteral("10Art"));
        EXPECT_EQ(rs.getBytes("picPicture"), QByteArray("\x89PNG logo"));
    });
}

TEST_F(FinishTest, MissingRowRollsEverythingBackAndEndsWithPM2) {
    customizeAndChange([] {
        Factors.Tax_Percent = 3;
        CoverLetterText = QStringLiteral("changed");
        WatchBrandNames = {QStringLiteral("Only"), QString()};
        // Gives the appraisal database something to write as well, so that its unchanged dump
        // further down means something.
        pagewright::CertificateCounter = 500;
    });
    // The row goes missing while the setup is edited.
    onFile(parameterDb(), [](platform::dao::Database& db) {
        db.deleteRows(QStringLiteral("14Text"), QStringLiteral("Parameter_Id = 'Txt15'"));
    });
    // Both dumps are taken after the row was deleted. Taken earlier, the deletion itself would
    // show up as a difference.
    const QString parameters = dump(parameterDb());
    const QString appraisals = dump(appraisalDb());
    // A missing row ends in false, unlike a lock, a full disk or a read-only file, after which
    // finish() returns true and the menu stays open.
    EXPECT_FALSE(finish());
    EXPECT_EQ(box.codes(), QStringList{QStringLiteral("PM2")});
    EXPECT_TRUE(box.last().text.endsWith(QStringLiteral("\r\rTextTxt15")));
    EXPECT_FALSE(ParameterDatabase.isOpen());
    EXPECT_FALSE(AppraisalDatabase.isOpen());
    EXPECT_EQ(dump(parameterDb()), parameters);
    EXPECT_EQ(dump(appraisalDb()), appraisals);
}

// Holds the write lock of a database file through a second connection.
class WriteLock {
public:
    // BEGIN IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for the first
    // write. Other connections can still read the file but cannot start writing.
    explicit WriteLock(const QString& path) {
        sqlite3_open(path.toUtf8().constData(), &db_);
        sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    }
    ~WriteLock() { release(); }
    // May be called more than once. The test calls it by hand and the destructor calls it again;
    // the null pointer left by the first call makes the second do nothing. The rollback discards
    // nothing, since no row was written under the lock.
    void release() {
        if (!db_)
            return;
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
};

TEST_F(FinishTest, LockedDatabaseSavesNothingAndFinishAfterReleaseSaves) {
    customizeAndChange([] {
        Factors.Tax_Percent = 4;
        WatchBrandNames = {QStringLiteral("Only"), QString()};
    });
    const QString before = dump(parameterDb());
    // Taken after the dump and held through the first Finish. It is released before the second
    // dump, so the file is compared with no lock on it.
    WriteLock lock(parameterDb());
    ASSERT_TRUE(finish());
    EXPECT_EQ(box.codes(), QStringList{QStringLiteral("Sav2")});
    EXPECT_EQ(topName(), screens::frmMain);
    // The flag must stay set, as the changes are still unsaved and the second Finish has to write
    // them without a new edit.
    EXPECT_TRUE(menu()->SetupModified);
    EXPECT_FALSE(ParameterDatabase.isOpen());
    lock.release();
    EXPECT_EQ(dump(parameterDb()), before);
    box.clear();
    ASSERT_TRUE(finish());
    EXPECT_EQ(box.codes(), QStringList{QStringLiteral("Sav1")});
    EXPECT_EQ(topName(), screens::frmIntro);
    EXPECT_EQ(rowText(parameterDb(), QStringLiteral("12Watches"), row(0), "Txt_Value"),
              QStringLiteral("Only"));
}

// Finish that cannot write says why in words, with the advice for that cause and never the
// engine's own text; nothing is written and the changes stay on the screen.
TEST_F(FinishTest, FinishThatCannotWriteNamesTheCauseWithItsAdvice) {
    enum class Cause { Lock, DiskFull, ReadOnly };
    const struct {
        const char* name;
        Cause cause;
        LabelKey advice;
    } cases[] = {{"another program's lock", Cause::Lock, lbl::SaveCauseInUse},
                 {"a full disk", Cause::DiskFull, lbl::SaveCauseDiskFull},
                 {"a read-only file", Cause::ReadOnly, lbl::SaveCauseReadOnly}};
    // One edit serves the three cases and the final save. This works because a refused Finish must
    // leave the changed values in memory.
    customizeAndChange([] {
        Factors.Tax_Percent = 4;
        WatchBrandNames = {QStringLiteral("Only"), QString()};
    });
    const QString before = dump(parameterDb());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        box.clear();
        {
            // The optionals are declared outside the branches so that the chosen obstacle lasts
            // through finish(). The closing brace then removes it before the dump is compared and
            // before the next case starts.
            std::optional<WriteLock> lock;
            std::optional<test::FullDisk> full;
            std::optional<test::ReadOnlyFile> readOnly;
            if (c.cause == Cause::Lock)
                lock.emplace(parameterDb());
            else if (c.cause == Cause::DiskFull)
                full.emplace();
            else
                readOnly.emplace(parameterDb());
            ASSERT_TRUE(finish());
        }
        EXPECT_EQ(box.codes(), QStringList{QStringLiteral("Sav2")});
        EXPECT_TRUE(box.last().text.endsWith(QStringLiteral("\r\r") + GetLabelText(c.advice)))
            << box.last().text.toStdString();
        EXPECT_FALSE(box.last().text.contains(QStringLiteral("SQLite")));
        EXPECT_EQ(topName(), screens::frmMain);
        EXPECT_TRUE(menu()->SetupModified);
        EXPECT_FALSE(ParameterDatabase.isOpen());
        EXPECT_EQ(dump(parameterDb()), before);
    }
    // With no obstacle left, the edit made before the loop must still be there to be saved.
    box.clear();
    ASSERT_TRUE(finish());
    EXPECT_EQ(box.codes(), QStringList{QStringLiteral("Sav1")});
}

// Each case: the counter Customize reads (10), numbers another program draws before Finish,
// the start number typed; what is stored afterwards and what Finish says.
TEST_F(FinishTest, CounterIsWrittenOnlyWhenChangedAndNeverBelowNumbersDrawn) {
    struct Case {
        const char* what;
        int draws;
        int32_t startNumber; // 0: left as read
        int32_t stored;
        const char* message;
    };
    // The rule behind the rows: a typed number may not fall below what others have drawn since
    // Customize. From 10, five draws reach 15, so 12 is refused in favour of 15 with Sav3, while
    // 15 itself is accepted. With no draws even 4 is accepted, although it is below 10.
    const Case cases[] = {
        {"unchanged, others drew meanwhile", 3, 0, 13, "Sav1"},
        {"changed higher, no draw", 0, 25, 25, "Sav1"},
        {"changed lower, no draw", 0, 4, 4, "Sav1"},
        {"below a number drawn meanwhile", 5, 12, 15, "Sav3"},
        {"at the number drawn meanwhile", 5, 15, 15, "Sav1"},
        {"above a number drawn meanwhile", 5, 40, 40, "Sav1"},
        {"an eight-digit start number", 0, 12345678, 12345678, "Sav1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        end();
        // Has to come before Customize, which remembers the counter it reads. The assertion on
        // CertificateCounterAtCustomize confirms that the case starts from 10.
        setStoredCounter(10);
        customizeAndChange([&] {
            Factors.Tax_Percent = 2;
            if (c.startNumber)
                pagewright::CertificateCounter = c.startNumber;
        });
        ASSERT_EQ(pagewright::CertificateCounterAtCustomize, 10);
        // Plays the other program: with an argument, storedCounter draws that many numbers, so
        // three draws take 10 to 13. It must run between Customize and Finish for the counter to
        // have moved meanwhile.
        storedCounter(c.draws);
        // Dumped after the draws, so that a difference can come only from this program's Finish.
        const QString appraisals = dump(appraisalDb());
        ASSERT_TRUE(finish());
        EXPECT_EQ(box.codes(), QStringList{QString::fromLatin1(c.message)});
        EXPECT_EQ(storedCounter(), c.stored);
        if (!c.startNumber) {
            EXPECT_EQ(dump(appraisalDb()), appraisals); // not even opened for writing
        }
        // The message names the number that was kept, 15, and not the 12 that was typed.
        if (QLatin1String(c.message) == QLatin1String("Sav3")) {
            EXPECT_TRUE(box.last().text.endsWith(QString::number(c.stored)));
        }
        EXPECT_EQ(Factors.Tax_Percent, 2.0f);
        EXPECT_EQ(rowText(parameterDb(), QStringLiteral("2Factors"), row(QStringLiteral("Factors")),
                          "Tax_Percent"),
                  QStringLiteral("2"));
        // The layout row must carry the counter finally stored, even where the typed one was
        // refused. The blank in front keeps 4 from matching the end of a number such as 14.
        if (c.startNumber) {
            EXPECT_TRUE(rowText(parameterDb(), QStringLiteral("3Layout"),
                                row(QStringLiteral("CertNo")), "Value")
                            .contains(QLatin1Char(' ') + QString::number(c.stored)));
        }
    }
}

// The watch brands of two setup programs are merged name by name, whatever their rows: for
// random lists of a few names (repeats included), what is stored after this program's Finish
// is checked against counting each name: the count this user left where only this user
// changed it, the other program's where only the other did, and the user's choice where both
// changed it differently (and then only is a question asked). The list stays in name order.
TEST_F(FinishTest, BrandListsOfTwoProgramsMergeNameByName) {
    // Must stay in ascending order: randomList walks it from front to back and so yields sorted
    // lists without sorting.
    const QStringList pool = {QStringLiteral("Alpha"), QStringLiteral("Beta"),
                              QStringLiteral("Gamma"), QStringLiteral("Omega"),
                              QStringLiteral("Zenith")};
    // QUILLON_BRANDS_SEED=<seed> replays a failure.
    const unsigned seed = qEnvironmentVariableIsSet("QUILLON_BRANDS_SEED")
                              ? qEnvironmentVariable("QUILLON_BRANDS_SEED").toUInt()
                              : std::random_device{}();
    std::printf("seed %u (QUILLON_BRANDS_SEED replays it)\n", seed);
    std::mt19937 random(seed);
    // Takes each name zero, one or two times, and one random name if that leaves nothing, so no
    // generated list is empty. The plain remainder of the generator's output makes a seed give the
    // same lists with any standard library, which the standard's distributions do not promise.
    const auto randomList = [&] {
        QStringList names;
        for (const QString& name : pool)
            for (int times = int(random() % 3); times > 0; --times)
                names << name;
        if (names.isEmpty())
            names << pool[random() % pool.size()];
        return names; // the pool is in name order
    };
    const auto store = [&](const QStringList& names) {
        // As another program stores its list: rebuilt in one transaction.
        QString sql = QStringLiteral("BEGIN; DELETE FROM \"12Watches\";");
        for (qsizetype i = 0; i < names.size(); ++i)
            sql += QStringLiteral("INSERT INTO \"12Watches\" (Parameter_Id, Txt_Value) "
                                  "VALUES (%1, '%2');")
                       .arg(i)
                       .arg(names[i]);
        sql += QStringLiteral("INSERT INTO \"12Watches\" (Parameter_Id, Txt_Value) VALUES "
                              "(9999, '%1'); COMMIT;")
                   .arg(NumberWithSign(names.size()));
        sqlite3* db = nullptr;
        // ASSERT_EQ needs a function that returns void, as this lambda does. A failure leaves the
        // lambda, not the whole test.
        ASSERT_EQ(sqlite3_open(parameterDb().toUtf8().constData(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    };
    // Reduces a list to a count for each name. Order is lost but repeats are kept, and a name that
    // does not occur has no entry at all.
    const auto counts = [](const QStringList& names) {
        std::map<QString, int> out;
        for (const QString& name : names)
            ++out[name];
        return out;
    };
    ASSERT_TRUE(start());
    for (int run = 0; run < 25; ++run) {
        SCOPED_TRACE(run);
        const QStringList base = randomList();
        // The order of steps makes the three sides of the merge. The base list is stored and
        // loaded as this user's starting point, and the other program's list is stored only after
        // that. Stored before the load, it would become the base itself.
        store(base);
        pagewright::LoadSetupToEdit();
        const QStringList mine = randomList();
        const QStringList theirs = randomList();
        WatchBrandNames = mine;
        WatchBrandNames << QString();
        Factors.Tax_Percent = float(run); // something besides the brands changed
        store(theirs);

        const auto b = counts(base), m = counts(mine), t = counts(theirs);
        const bool yes = random() % 2;
        bool conflict = false;
        std::map<QString, int> expected;
        for (const QString& name : pool) {
            const int bn = b.count(name) ? b.at(name) : 0;
            const int mn = m.count(name) ? m.at(name) : 0;
            const int tn = t.count(name) ? t.at(name) : 0;
            // Worked for one name: base 1, mine 1, theirs 0 gives 0, as only the other program
            // changed it. Base 1, mine 2, theirs 1 gives 2. Base 1, mine 2, theirs 2 gives 2 with
            // no question, as both agree.
            if (mn == bn || mn == tn)
                expected[name] = tn;
            else if (tn == bn)
                expected[name] = mn;
            else {
                // Reached when all three counts differ, such as base 1, mine 2, theirs 0. The same
                // answer is applied to every name in conflict, yes taking this user's count.
                conflict = true;
                expected[name] = yes ? mn : tn;
            }
            // counts() has no entries for absent names, so a zero left here would make equal lists
            // compare as different.
            if (!expected[name])
                expected.erase(name);
        }
        box.clear();
        if (conflict)
            box.answer(yes);
        EXPECT_NE(pagewright::SaveAllSetupTables(true), pagewright::SaveOutcome::Failed);
        EXPECT_EQ(box.codes().contains(QStringLiteral("Sav5")), conflict);
        LoadPrintSetup();
        QStringList stored;
        // Skips the empty end entry and trims the blank that loaded brands carry. The result can
        // be empty though no input is: from Alpha and Beta, one user keeps only Alpha and the
        // other only Beta, so both names are gone.
        for (qsizetype i = 0; i + 1 < WatchBrandNames.size(); ++i)
            stored << WatchBrandNames[i].trimmed();
        EXPECT_EQ(counts(stored), expected)
            << "base " << base.join(QLatin1Char(',')).toStdString() << "; mine "
            << mine.join(QLatin1Char(',')).toStdString() << "; theirs "
            << theirs.join(QLatin1Char(',')).toStdString() << "; stored "
            << stored.join(QLatin1Char(',')).toStdString();
        // The comparison of counts cannot see the order, so it is checked separately against a
        // sorted copy.
        QStringList inOrder = stored;
        std::sort(inOrder.begin(), inOrder.end());
        EXPECT_EQ(stored, inOrder);
        EXPECT_EQ(Factors.Tax_Percent, float(run));
    }
}

} // namespace
