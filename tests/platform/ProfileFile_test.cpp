#include "platform/ProfileFile.h"
#include "platform/SingleInstance.h"
#include "tests/support/TempFolder.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace platform;

TEST(ProfileFile, ReadsValuesTrimmedAndUnquotedIgnoringCommentsAndCase) {
    test::TempFolder dir;
    const QString p = dir.write(QStringLiteral("a.ini"),
                                "[One]\n; Key=comment\nKey = value one \nQ=\"quoted \"\n[two]\nkey=2\n");
    const ProfileFile f = ProfileFile::load(p);
    EXPECT_EQ(f.value(QStringLiteral("one"), QStringLiteral("KEY")), QStringLiteral("value one"));
    EXPECT_EQ(f.value(QStringLiteral("One"), QStringLiteral("Q")), QStringLiteral("quoted "));
    EXPECT_EQ(f.value(QStringLiteral("TWO"), QStringLiteral("key")), QStringLiteral("2"));
    bool found = true;
    EXPECT_EQ(f.value(QStringLiteral("Three"), QStringLiteral("key"), &found), QString());
    EXPECT_FALSE(found);
    EXPECT_EQ(ProfileFile::load(dir.file(QStringLiteral("none.ini"))).keys(QStringLiteral("One")),
              QStringList());
}

TEST(ProfileFile, WritesUtf8AndKeepsTheRest) {
    test::TempFolder dir;
    const QString p = dir.write(QStringLiteral("a.ini"), "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n");
    ASSERT_TRUE(writeProfileString(p, QStringLiteral("a"), QStringLiteral("z"),
                                   QString::fromUtf8("Zoë")));
    ASSERT_TRUE(writeProfileString(p, QStringLiteral("B"), QStringLiteral("Y"), QStringLiteral("3")));
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("[A]\r\nx=1\r\nz=Zo\xc3\xab\r\n\r\n[B]\r\ny=3\r\n"));
    EXPECT_EQ(readProfileString(p, QStringLiteral("A"), QStringLiteral("Z")), QString::fromUtf8("Zoë"));
}

TEST(SingleInstance, ASecondCopyOfTheSameProgramIsRefused) {
    test::TempFolder dir;
    ASSERT_TRUE(acquireSingleInstanceLock(dir.path(), QStringLiteral("quillon")));
    EXPECT_FALSE(acquireSingleInstanceLock(dir.path(), QStringLiteral("quillon")));
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("quillon.lock"))));
    releaseSingleInstanceLock();
    EXPECT_TRUE(acquireSingleInstanceLock(dir.path(), QStringLiteral("quillon")));
    releaseSingleInstanceLock();
}
