// The appraisal program started on a parameter database of an older version: the login
// screen's opening converts it after the question, and an appraiser of the older file signs
// in with the old password once, after which the login holds a hash.
#include "common/modDispatch.h"
#include "core/records.h"
#include "data/modDB.h"
#include "data/modPM.h"
#include "platform/widgets/FlexGrid.h"
#include "quillon/frmLogin.h"
#include "quillon/modMain.h"
#include "tests/support/FakeScreenServices.h"
#include "tests/support/OlderFiles.h"
#include "tests/support/ProgramRun.h"
#include "common/ScreenNames.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <sodium.h>

using namespace test;
using quillon::frmLogin;

namespace {

// Lays out a program folder with an older parameter database before the program starts. Each start
// then goes through quillon::Main, and the stored login row is read back from the file to see what
// a sign-in changed.
class OlderParametersTest : public InputServicesFixture {
protected:
    OlderParametersTest() {
        folder.folder = programDir.path();
        QDir().mkpath(programDir.file(QStringLiteral("DATA")));
        QDir().mkpath(programDir.file(QStringLiteral("BMPS")));
        QFile::copy(ProgramTemplateFolder() + QStringLiteral("/DUDIVERU.MDB"),
                    programDir.file(QStringLiteral("DATA/DUDIVERU.MDB")));
        programDir.write(QStringLiteral("varadazo.ini"),
                         "[Registration]\r\nName=Ann Owner\r\n[FileId]\r\nVersion=5.0\r\n");
        ParameterDbPath = programDir.file(QStringLiteral("DATA/pagewright.MDB"));
        // A version-3 file holding Kim, whose password is "opal 7"; its logo is empty, so
        // that the conversion starts no converter.
        older::MakeParameterDatabase(ParameterDbPath, 3);
        auto db = platform::dao::DBEngine().openDatabase(ParameterDbPath);
        older::AddOlderLogin(db, QStringLiteral("Kim"), QStringLiteral("opal 7"));
        auto art = db.openRecordset(u"10Art");
        // A recordset row must be put into edit mode before a value is set, and the change reaches
        // the table only with update().
        art.edit();
        art.setValue("picPicture", QByteArray(""));
        art.update();
        art.close();
        platform::dao::DBEngine().closeDatabase(db);
        // Emptied so that "Kim" found here later can only come from the sign-in.
        CurrentVaradazor.clear();
        // Password hashing is slow by design; libsodium's minimum cost keeps the test quick. The
        // setting is global, so the destructor restores the default.
        SetLoginHashCost({crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN});
    }
    ~OlderParametersTest() override {
        test::EndProgram();
        SetLoginHashCost(DefaultLoginHashCost());
    }

    // Gives null when the current form is not the login screen, so tests check topName() before
    // they use it.
    frmLogin* login() const { return qobject_cast<frmLogin*>(CurrentForm()); }
    QString topName() const {
        return FormStackTop >= 0 ? FormStackEntries[size_t(FormStackTop)].FormName : QString();
    }
    // Kim's stored digest and hash.
    std::pair<bool, QString> kimsRow() const {
        auto db = platform::dao::DBEngine().openDatabase(ParameterDbPath);
        auto rs = db.openRecordset(u"11Logins", u"txtName = 'Kim'");
        std::pair<bool, QString> out{!rs.isNull("numPassword"), rs.getText(kLoginHashColumn)};
        rs.close();
        platform::dao::DBEngine().closeDatabase(db);
        return out;
    }
};

} // namespace

TEST_F(OlderParametersTest, TheLoginConvertsTheFileAndKimSignsInWithTheOldPassword) {
    // The answer must be queued before the start, because the conversion question comes up while
    // StartProgram runs.
    box.answerYes();
    ASSERT_TRUE(test::StartProgram(quillon::Main));
    EXPECT_EQ(box.questions(), QStringList{QStringLiteral("29")});
    // The order counts as well as the number: one entry without a code, DB18 five times, then
    // DB25.
    EXPECT_EQ(box.codes(),
              (QStringList{QString(), "DB18", "DB18", "DB18", "DB18", "DB18", "DB25"}));
    ASSERT_EQ(topName(), screens::frmLogin);
    ASSERT_EQ(login()->loginCount(), 1);
    EXPECT_EQ(login()->grdLogins->TextMatrix(1, 1), QStringLiteral("Kim"));

    box.clear();
    login()->grdLogins->setRow(1);
    // The wrong password comes first, while the row has not yet been through a successful sign-in;
    // it must be refused and leave the login screen on top.
    login()->txtcheckPass->setText(QStringLiteral("opal 8"));
    login()->cmdUpdate_Click();
    EXPECT_EQ(box.codes(), QStringList{QStringLiteral("Log3")});
    EXPECT_EQ(topName(), screens::frmLogin);

    box.clear();
    login()->txtcheckPass->setText(QStringLiteral("opal 7"));
    login()->cmdUpdate_Click();
    EXPECT_TRUE(box.calls.empty());
    EXPECT_EQ(topName(), screens::frmIntro);
    EXPECT_EQ(CurrentVaradazor, QStringLiteral("Kim"));
    const auto [digest, hash] = kimsRow();
    // The digest must be gone and not merely joined by the hash, or the old form of the password
    // would stay in the file.
    EXPECT_FALSE(digest);
    // This prefix opens the strings that libsodium makes with Argon2id.
    EXPECT_TRUE(hash.startsWith(QStringLiteral("$argon2id$")));

    // The next start asks nothing; the old password now checks against the hash.
    test::EndProgram();
    // Clears the record of the first run, so that an empty list after the second start proves that
    // no box appeared.
    box.clear();
    ASSERT_TRUE(test::StartProgram(quillon::Main));
    EXPECT_TRUE(box.calls.empty());
    ASSERT_EQ(topName(), screens::frmLogin);
    login()->grdLogins->setRow(1);
    // With the digest removed, the refusal of "opal 8" now shows that the hash itself is checked.
    login()->txtcheckPass->setText(QStringLiteral("opal 8"));
    login()->cmdUpdate_Click();
    EXPECT_EQ(box.codes(), QStringList{QStringLiteral("Log3")});
    box.clear();
    login()->txtcheckPass->setText(QStringLiteral("opal 7"));
    login()->cmdUpdate_Click();
    EXPECT_EQ(topName(), screens::frmIntro);
}
