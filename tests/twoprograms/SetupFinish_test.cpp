// Two setup programs on one data folder, each from its own program folder, as two
// workstations of one office run them: both Customize, the other one Finishes first. Finish
// writes what its user changed and leaves what the other stored; where both changed one
// setting, it names the other's value and lets its user choose; a Finish that meets the
// other's Finish under way waits its turn and compares what that one stored.
#include "tests/pagewright/SetupFixture.h"
#include "core/modIniErr.h"
#include "tests/twoprograms/SetupEdits.h"

#include <QProcess>
#include <QThread>

#include <sqlite3.h>

using namespace test;

namespace {

class TwoSetupProgramsTest : public SetupTest {
protected:
    TwoSetupProgramsTest() {
        QDir().mkpath(otherFolder.file(QStringLiteral("BMPS")));
        QFile::copy(programDir.file(QStringLiteral("DUDIVERU.QTX")),
                    otherFolder.file(QStringLiteral("DUDIVERU.QTX")));
        QFile::copy(sampleDb(), otherFolder.file(QStringLiteral("SAMPLE.MDB")));
        otherFolder.write(QStringLiteral("varadazo.ini"), "[FileId]\r\nVersion=5.0\r\n");
    }

    // This program: started, Customized, and the edits stored through a setup screen.
    void customizeAndEdit(const QStringList& edits) {
        ASSERT_TRUE(start());
        registerStandIns();
        ASSERT_TRUE(customize()) << lastStop.toStdString();
        bool known = true;
        storeChange([&] {
            for (const QString& edit : edits)
                known = ApplySetupEdit(edit) && known;
        });
        ASSERT_TRUE(known);
        ASSERT_TRUE(menu()->SetupModified);
        box.clear();
    }

    // Starts the other setup program on the same data folder with its edits.
    void startOther(QProcess& p, const QStringList& edits, bool answerYes = false) {
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QStringLiteral(SETUP_CHILD),
                QStringList{otherFolder.path(), programDir.file(QStringLiteral("DATA")),
                            answerYes ? QStringLiteral("yes") : QStringLiteral("no")} +
                    edits);
        ASSERT_TRUE(p.waitForStarted(20000));
    }
    // The codes of the messages the other program showed, once it has ended.
    static QStringList otherMessages(QProcess& p) {
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0);
        QStringList codes;
        for (const QByteArray& line : p.readAllStandardOutput().split('\n'))
            if (line.startsWith("message "))
                codes << QString::fromLatin1(line.mid(8));
        return codes;
    }
    // The other setup program Customizes, edits and Finishes; the messages it showed.
    QStringList otherFinishes(const QStringList& edits) {
        QProcess p;
        startOther(p, edits);
        return otherMessages(p);
    }

    QString stored(const char* table, const QString& criteria, const char* column) {
        return rowText(parameterDb(), QString::fromLatin1(table), criteria, column);
    }
    QString factor(const char* column) {
        return stored("2Factors", row(QStringLiteral("Factors")), column);
    }
    QString shape(int i) { return stored("7Shapes", row(i), "Txt_Value"); }
    // The stored watch brands, rows 0 to n-1 in order; n from row 9999.
    QStringList brands() {
        QStringList out;
        const int n = stored("12Watches", row(9999), "Txt_Value").trimmed().toInt();
        for (int i = 0; i < n; ++i)
            out << stored("12Watches", row(i), "Txt_Value");
        return out;
    }
    static QStringList sorted(QStringList names) {
        std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
            return platform::dao::compareInSortOrder(a, b) < 0;
        });
        return names;
    }

    TempFolder otherFolder;
};

// Changes to different settings and list rows in each program: every one of them is stored,
// the brand each added and the one this program removed included.
TEST_F(TwoSetupProgramsTest, ChangesToDifferentSettingsAndRowsOfBothProgramsSurvive) {
    QStringList expectedBrands = brands();
    ASSERT_GE(expectedBrands.size(), 3);
    const QString removed = expectedBrands[1];
    customizeAndEdit({QStringLiteral("tax=7"), QStringLiteral("shape0=Parent round"),
                      QStringLiteral("cover=Dear client"), QStringLiteral("font=Parent Face"),
                      QStringLiteral("brand+=Aaa Parent"), QStringLiteral("brand-=") + removed});

    EXPECT_EQ(otherFinishes({QStringLiteral("tax2=3.5"), QStringLiteral("shape1=Child oval"),
                             QStringLiteral("date=yyyy-MM-dd"), QStringLiteral("prefix=CH"),
                             QStringLiteral("brand+=Zzz Child")}),
              QStringList{QStringLiteral("Sav1")});
    ASSERT_EQ(factor("Tax_Percent2"), QStringLiteral("3.5"));

    ASSERT_TRUE(finish());
    EXPECT_EQ(box.codes(), QStringList{QStringLiteral("Sav1")}) << "no question: nothing crossed";
    EXPECT_EQ(topName(), screens::frmIntro);
    EXPECT_EQ(factor("Tax_Percent"), QStringLiteral("7"));
    EXPECT_EQ(factor("Tax_Percent2"), QStringLiteral("3.5"));
    EXPECT_EQ(shape(0), QStringLiteral("Parent round"));
    EXPECT_EQ(shape(1), QStringLiteral("Child oval"));
    EXPECT_EQ(stored("1Margin", row(QStringLiteral("Margin")), "Date_Format"),
              QStringLiteral("yyyy-MM-dd"));
    EXPECT_EQ(stored("14Text", row(QStringLiteral("Txt0")), "Txt"), QStringLiteral("Dear client"));
    EXPECT_EQ(stored("3Layout", row(QStringLiteral("Company")), "FontName"),
              QStringLiteral("Parent Face"));
    EXPECT_TRUE(stored("3Layout", row(QStringLiteral("CertNo")), "Value").startsWith("CH\\"));
    expectedBrands.removeAt(1);
    expectedBrands << QStringLiteral("Aaa Parent") << QStringLiteral("Zzz Child");
    EXPECT_EQ(brands(), sorted(expectedBrands));
}

// Both programs change the tax percent and the same shape: Finish names the other program's
// values beside this user's and writes nothing before the answer. No keeps the other
// program's values, Yes writes this user's over them; this user's other changes and the other
// program's brand are stored either way.
TEST_F(TwoSetupProgramsTest, ASettingBothChangedIsNamedAndTheUserChooses) {
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "save over (Yes)" : "keep the other's (No)");
        end();
        QFile::remove(parameterDb());
        ASSERT_TRUE(
            QFile::copy(templateFolder() + QStringLiteral("/pagewright.MDB"), parameterDb()));
        customizeAndEdit({QStringLiteral("tax=7"), QStringLiteral("shape2=Parent pear"),
                          QStringLiteral("cover=Parent letter")});
        EXPECT_EQ(otherFinishes({QStringLiteral("tax=9"), QStringLiteral("shape2=Child pear"),
                                 QStringLiteral("brand+=Zzz Child")}),
                  QStringList{QStringLiteral("Sav1")});
        const QString before = dump(parameterDb());

        box.answer(yes);
        ASSERT_TRUE(finish());
        ASSERT_EQ(box.codes(), (QStringList{QStringLiteral("Sav5"), QStringLiteral("Sav1")}));
        const QString asked = box.calls[0].text;
        EXPECT_TRUE(asked.contains(QStringLiteral("Factors, Tax Percent: 9 (yours: 7)")))
            << asked.toStdString();
        EXPECT_TRUE(
            asked.contains(QStringLiteral("Shape 3: \"Child pear\" (yours: \"Parent pear\")")))
            << asked.toStdString();
        EXPECT_FALSE(asked.contains(QStringLiteral("Cover letter"))) << "only the other changed it";
        EXPECT_EQ(topName(), screens::frmIntro);
        EXPECT_EQ(factor("Tax_Percent"), yes ? QStringLiteral("7") : QStringLiteral("9"));
        EXPECT_EQ(shape(2), yes ? QStringLiteral("Parent pear") : QStringLiteral("Child pear"));
        EXPECT_EQ(stored("14Text", row(QStringLiteral("Txt0")), "Txt"),
                  QStringLiteral("Parent letter"));
        EXPECT_TRUE(brands().contains(QStringLiteral("Zzz Child")));
        EXPECT_NE(dump(parameterDb()), before);
    }
}

// Both changed the same setting to the same value: nothing to ask, and since it is stored so
// already, nothing to write and no "Sav1"; the setup menu closes.
TEST_F(TwoSetupProgramsTest, TheSameChangeInBothIsNoQuestion) {
    customizeAndEdit({QStringLiteral("tax=8"), QStringLiteral("brand+=Both Added")});
    EXPECT_EQ(otherFinishes({QStringLiteral("tax=8"), QStringLiteral("brand+=Both Added")}),
              QStringList{QStringLiteral("Sav1")});
    ASSERT_TRUE(finish());
    EXPECT_TRUE(box.codes().isEmpty()) << box.codes().join(u',').toStdString();
    EXPECT_EQ(topName(), screens::frmIntro);
    EXPECT_EQ(factor("Tax_Percent"), QStringLiteral("8"));
    EXPECT_EQ(brands().count(QStringLiteral("Both Added")), 1);
}

// The other program's Finish holds the database, half written, while this one's begins: this
// Finish waits for it, then compares with what it stored, never with what stood before.
TEST_F(TwoSetupProgramsTest, AFinishDuringTheOthersFinishTakesItsTurnAndSeesWhatItStored) {
    const QStringList before = brands();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(parameterDb().toUtf8().constData(), &other), SQLITE_OK);
    sqlite3_busy_timeout(other, 10000);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other,
                           "UPDATE \"2Factors\" SET Tax_Percent = 7 "
                           "WHERE Parameter_Id = 'Factors'",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);

    QProcess p;
    startOther(p, {QStringLiteral("tax=9"), QStringLiteral("brand+=Zzz Child")});
    while (!p.canReadLine())
        ASSERT_TRUE(p.waitForReadyRead(30000));
    ASSERT_EQ(p.readLine().trimmed(), QByteArray("customized"));
    QThread::msleep(300); // the other program is in its Finish by now, waiting
    ASSERT_EQ(sqlite3_exec(other,
                           "UPDATE \"7Shapes\" SET Txt_Value = 'First' "
                           "WHERE Parameter_Id = 0",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    EXPECT_EQ(otherMessages(p), (QStringList{QStringLiteral("Sav5"), QStringLiteral("Sav1")}));
    EXPECT_EQ(factor("Tax_Percent"), QStringLiteral("7")) << "the first Finish's value, kept (No)";
    EXPECT_EQ(shape(0), QStringLiteral("First"));
    QStringList expected = before;
    expected << QStringLiteral("Zzz Child");
    EXPECT_EQ(brands(), sorted(expected));
}

// The prefix, a brand and the logo, changed in both programs: each is named, the brand as
// listed or not in each program; No keeps the other program's, the brand listed twice, and
// since nothing of this user's is left to write, no "Sav1" says that something was saved.
TEST_F(TwoSetupProgramsTest, PrefixBrandAndLogoChangedInBothAreNamed) {
    const QString brand = brands().value(0);
    ASSERT_FALSE(brand.isEmpty());
    customizeAndEdit({QStringLiteral("prefix=PA"), QStringLiteral("brand-=") + brand,
                      QStringLiteral("logo=parent logo")});
    EXPECT_EQ(otherFinishes({QStringLiteral("prefix=CH"), QStringLiteral("brand+=") + brand,
                             QStringLiteral("logo=other logo")}),
              QStringList{QStringLiteral("Sav1")});

    box.answerNo();
    ASSERT_TRUE(finish());
    ASSERT_EQ(box.codes(), QStringList{QStringLiteral("Sav5")});
    const QString asked = box.calls[0].text;
    const QStringList listed = GetLabelText(lbl::SettingListed).split(QLatin1Char('|'));
    for (const QString& line : {GetLabelText(lbl::SettingConflictLine)
                                    .arg(GetLabelText(lbl::SettingCertNoPrefix),
                                         QStringLiteral("\"CH\""), QStringLiteral("\"PA\"")),
                                GetLabelText(lbl::SettingConflictLine)
                                    .arg(GetLabelText(lbl::SettingWatchBrand).arg(brand),
                                         listed.value(2).arg(2), listed.value(0)),
                                GetLabelText(lbl::SettingLogoConflict)})
        EXPECT_TRUE(asked.contains(QLatin1Char('\r') + line)) << line.toStdString() << "\n"
                                                              << asked.toStdString();
    EXPECT_TRUE(stored("3Layout", row(QStringLiteral("CertNo")), "Value").startsWith("CH\\"));
    EXPECT_EQ(brands().count(brand), 2);
    onFile(parameterDb(), [](platform::dao::Database& db) {
        auto rs = db.openRecordset(QStringLiteral("10Art"));
        EXPECT_EQ(rs.getBytes("picPicture"), QByteArray("other logo"));
    });
}

// While the question is open the other program stores that setting again: the answer was
// given about a value no longer stored, so Finish asks again, naming the new one.
TEST_F(TwoSetupProgramsTest, ASettingStoredAnewWhileTheQuestionIsOpenIsAskedAgain) {
    customizeAndEdit({QStringLiteral("tax=7"), QStringLiteral("cover=Parent letter")});
    EXPECT_EQ(otherFinishes({QStringLiteral("tax=9")}), QStringList{QStringLiteral("Sav1")});

    struct StoresAgainOnFirstQuestion : platform::IMessageBox {
        FakeMessageBox* box = nullptr;
        QString db;
        int questions = 0;
        int show(const platform::MessageBoxRequest& r) override {
            if (r.code == QLatin1String("Sav5") && ++questions == 1) {
                sqlite3* other = nullptr;
                sqlite3_open(db.toUtf8().constData(), &other);
                sqlite3_exec(other,
                             "UPDATE \"2Factors\" SET Tax_Percent = 11 "
                             "WHERE Parameter_Id = 'Factors'",
                             nullptr, nullptr, nullptr);
                sqlite3_close(other);
            }
            return box->show(r);
        }
        void beep() override {}
    } storesAgain;
    storesAgain.box = &box;
    storesAgain.db = parameterDb();
    const platform::ServiceOverride<platform::IMessageBox> override(&storesAgain);
    box.answerYes();
    box.answerNo();
    ASSERT_TRUE(finish());
    ASSERT_EQ(box.codes(), (QStringList{QStringLiteral("Sav5"), QStringLiteral("Sav5"),
                                        QStringLiteral("Sav1")}));
    EXPECT_TRUE(box.calls[0].text.contains(QStringLiteral("Tax Percent: 9 (yours: 7)")));
    EXPECT_TRUE(box.calls[1].text.contains(QStringLiteral("Tax Percent: 11 (yours: 7)")))
        << box.calls[1].text.toStdString();
    EXPECT_EQ(factor("Tax_Percent"), QStringLiteral("11"));
    EXPECT_EQ(stored("14Text", row(QStringLiteral("Txt0")), "Txt"),
              QStringLiteral("Parent letter"));
}

// Many settings changed in both: the box lists the first fifteen and counts the rest; the
// answer holds for all of them.
TEST_F(TwoSetupProgramsTest, ManySettingsChangedInBothListTheFirstAndCountTheRest) {
    QStringList mine, theirs;
    for (int i = 0; i < 17; ++i) {
        mine << QStringLiteral("shape%1=Mine %1").arg(i);
        theirs << QStringLiteral("shape%1=Theirs %1").arg(i);
    }
    customizeAndEdit(mine);
    EXPECT_EQ(otherFinishes(theirs), QStringList{QStringLiteral("Sav1")});
    box.answerYes();
    ASSERT_TRUE(finish());
    ASSERT_EQ(box.codes(), (QStringList{QStringLiteral("Sav5"), QStringLiteral("Sav1")}));
    const QString asked = box.calls[0].text;
    EXPECT_EQ(asked.count(QStringLiteral("(yours: \"Mine ")), 15) << asked.toStdString();
    EXPECT_TRUE(asked.endsWith(QLatin1Char('\r') + GetLabelText(lbl::SettingsMore).arg(2)))
        << asked.toStdString();
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ(shape(i), QStringLiteral("Mine %1").arg(i));
}

} // namespace
