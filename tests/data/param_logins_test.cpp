/*
 * Checks how logins are added, listed, deleted and verified. CurrentLogin is the shared record:
 * adding, deleting and verifying work on it, and ReadLoginRecord overwrites it with the current
 * row of LoginList. A test therefore calls select before it verifies or deletes a certain login.
 * New passwords are stored only as salted argon2id hashes, while an old numeric digest is accepted
 * until the first success replaces it.
 */
#include "tests/data/param_fixture.h"

#include <sodium.h>

using namespace test;

namespace {

class LoginsTest : public ParameterDbTest {
protected:
    LoginsTest() {
        // The lowest cost libsodium allows keeps the many hashes of these tests quick. The setting
        // outlives the fixture object, so the destructor puts the default back.
        SetLoginHashCost({crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN});
        OpenParameterDatabase(dbPath);
    }
    ~LoginsTest() override { SetLoginHashCost(DefaultLoginHashCost()); }

    void add(const char* name, const char* password) {
        // Emptied first, so no key or hash of a login read earlier gets into the new record.
        CurrentLogin = {};
        CurrentLogin.txtName = QString::fromUtf8(name);
        AddLoginRecord(QString::fromUtf8(password));
    }
    // The logins in list order.
    std::vector<Login_Rec> list() {
        // Reading goes through CurrentLogin, so afterwards it holds the last login listed and not
        // the one it held before.
        std::vector<Login_Rec> out;
        SelectLoginList({});
        for (; !LoginList.eof(); LoginList.moveNext()) {
            ReadLoginRecord();
            out.push_back(CurrentLogin);
        }
        LoginList.close();
        return out;
    }
    QStringList names() {
        QStringList out;
        for (const Login_Rec& l : list())
            out << l.txtName;
        return out;
    }
    // Makes `name` the current login as the login screen does.
    void select(const char* name) {
        // list() has finished before the loop body runs, so the assignment is not overwritten. If
        // no name matches, CurrentLogin stays at the last login of the list.
        for (const Login_Rec& l : list())
            if (l.txtName == QString::fromUtf8(name))
                CurrentLogin = l;
    }
};

TEST_F(LoginsTest, LoginsAreAddedListedInNameOrderAndDeleted) {
    EXPECT_TRUE(list().empty());
    add("Pat Moreno", "");
    add("dana Reyes, GG", "x");
    add("Kim Lee", "y");
    // The order ignores case: by character code, "Kim" and "Pat" would come before "dana".
    EXPECT_EQ(names(), (QStringList{QStringLiteral("dana Reyes, GG"), QStringLiteral("Kim Lee"),
                                    QStringLiteral("Pat Moreno")}));
    const auto logins = list();
    EXPECT_NE(logins[0].numLogin_Id, logins[1].numLogin_Id);
    EXPECT_GT(logins[0].numLogin_Id, 0);

    select("Kim Lee");
    DeleteLoginRecord();
    EXPECT_EQ(names(),
              (QStringList{QStringLiteral("dana Reyes, GG"), QStringLiteral("Pat Moreno")}));
    CurrentLogin.numLogin_Id = 9999; // no such key: nothing changes
    DeleteLoginRecord();
    EXPECT_EQ(list().size(), 2u);
    add("Kim Lee", "y");
    EXPECT_GT(list()[1].numLogin_Id, logins[2].numLogin_Id) << "keys are never reused";
}

TEST_F(LoginsTest, PasswordVerifiesAgainstItsHashAndAWrongOneDoesNot) {
    add("Dana Reyes", "Opal 17");
    add("Kim Lee", "");
    struct Case {
        const char* login;
        const char* typed;
        bool ok;
    };
    // Blanks are dropped wherever they stand, so " O p a l 1 7 " and "Opal 17" both become
    // "Opal17", but case counts. An empty password is matched only by an empty entry.
    for (const Case c : {Case{"Dana Reyes", "Opal 17", true}, Case{"Dana Reyes", "Opal17", true},
                         Case{"Dana Reyes", " O p a l 1 7 ", true},
                         Case{"Dana Reyes", "opal 17", false}, Case{"Dana Reyes", "", false},
                         Case{"Kim Lee", "", true}, Case{"Kim Lee", "Opal 17", false}}) {
        select(c.login);
        EXPECT_EQ(VerifyLoginPassword(QString::fromUtf8(c.typed)), c.ok)
            << c.login << " / " << c.typed;
    }
}

TEST_F(LoginsTest, NoPasswordAndNoWeakDigestIsStoredForANewLogin) {
    add("Dana Reyes", "Tourmaline42");
    auto rs = ParameterDatabase.openRecordset(u"11Logins");
    EXPECT_TRUE(rs.isNull("numPassword"));
    const QString hash = rs.getText(kLoginHashColumn);
    EXPECT_TRUE(hash.startsWith(QStringLiteral("$argon2id$"))) << hash.toStdString();
    for (int i = 0; i < rs.fieldCount(); ++i)
        EXPECT_FALSE(rs.getText(i).contains(QStringLiteral("Tourmaline"))) << i;
    rs.close();
    // Salted: the same name and password hash differently.
    EXPECT_NE(HashLoginSecret(QStringLiteral("DanaReyesTourmaline42")), hash);
    // The secret is the name and the password joined without blanks. An argon2id string carries
    // its own salt and cost, so nothing else is needed to check it.
    EXPECT_TRUE(VerifyLoginSecret(hash, QStringLiteral("DanaReyesTourmaline42")));
    EXPECT_FALSE(VerifyLoginSecret(QStringLiteral("not a hash"), QStringLiteral("x")));
    // The programs hash at the interactive cost: 64 MiB, two passes.
    SetLoginHashCost(DefaultLoginHashCost());
    const QString full = HashLoginSecret(QStringLiteral("x"));
    EXPECT_TRUE(full.contains(QStringLiteral("$m=65536,t=2,"))) << full.toStdString();
    EXPECT_TRUE(VerifyLoginSecret(full, QStringLiteral("x")));
}

TEST_F(LoginsTest, OldDigestOfAConvertedDatabaseVerifiesOnceAndIsReplacedByAHash) {
    // The codes weighted by their places give 97 + 2*98 + 3*99 = 590, and 590 * 16 = 9440.
    EXPECT_EQ(ComputePasswordDigest(QStringLiteral("abc"), 13), 9440);
    EXPECT_EQ(ComputePasswordDigest(QStringLiteral("a b c"), 13), 9440);
    // 12502500 * 20 * 90 is 22504500000, which wraps at 32 bits to 1029663520. The expected value
    // is computed unsigned, as signed overflow is undefined in C++.
    EXPECT_EQ(ComputePasswordDigest(QString(5000, QLatin1Char('Z')), 13),
              int32_t(uint32_t(5000u * 5001u / 2u) * 20u * 90u)); // wraps, no error
    {
        // Builds a row as a conversion leaves it, with a digest and no hash; AddLoginRecord could
        // not make one.
        auto rs = ParameterDatabase.openRecordset(u"11Logins");
        rs.addNew();
        rs.setValue("txtName", QStringLiteral("Old Timer"));
        rs.setValue("numPassword", ComputePasswordDigest(QStringLiteral("OldTimerruby"), 13));
        rs.update();
    }
    select("Old Timer");
    EXPECT_NE(CurrentLogin.numPassword, 0);
    // A failed try must leave the digest in place, or the right password in the next line would no
    // longer match.
    EXPECT_FALSE(VerifyLoginPassword(QStringLiteral("Ruby")));
    EXPECT_TRUE(VerifyLoginPassword(QStringLiteral("ru by")));
    auto rs = ParameterDatabase.openRecordset(u"11Logins");
    EXPECT_TRUE(rs.isNull("numPassword"));
    EXPECT_TRUE(rs.getText(kLoginHashColumn).startsWith(QStringLiteral("$argon2id$")));
    rs.close();
    // The login is not selected again, so the CurrentLogin in memory must keep working after its
    // digest was replaced.
    EXPECT_TRUE(VerifyLoginPassword(QStringLiteral("ruby")));
    EXPECT_FALSE(VerifyLoginPassword(QStringLiteral("Ruby")));
}

} // namespace
