/*
 * Checks reading and writing of ini-style profile files on real files in temporary folders, and
 * the lock that keeps a program to one running copy. Reading is tried both through a loaded
 * ProfileFile and through readProfileString, which takes the path on each call. Writes are
 * compared byte for byte with the expected file, because line endings, encoding and untouched
 * lines count as much as the value. The lock is held outside the tests, with no handle returned,
 * so it has to be released explicitly.
 */
#include "platform/ProfileFile.h"
#include "platform/SingleInstance.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <optional>
#include <gtest/gtest.h>

using namespace platform;

// Blanks around key and value are dropped, so "Key = value one " gives "value one", while quotes
// keep the blank inside them and are themselves removed. The line starting with a semicolon must
// not be taken for the key.
TEST(ProfileFile, ReadsValuesTrimmedAndUnquotedIgnoringCommentsAndCase) {
    test::TempFolder dir;
    const QString p =
        dir.write(QStringLiteral("a.ini"),
                  "[One]\n; Key=comment\nKey = value one \nQ=\"quoted \"\n[two]\nkey=2\n");
    const ProfileFile f = ProfileFile::load(p);
    EXPECT_EQ(f.value(QStringLiteral("one"), QStringLiteral("KEY")), QStringLiteral("value one"));
    EXPECT_EQ(f.value(QStringLiteral("One"), QStringLiteral("Q")), QStringLiteral("quoted "));
    EXPECT_EQ(f.value(QStringLiteral("TWO"), QStringLiteral("key")), QStringLiteral("2"));
    // Starts as true so that the check below proves value() itself cleared it. The returned string
    // alone could not tell a missing key from an empty value.
    bool found = true;
    EXPECT_EQ(f.value(QStringLiteral("Three"), QStringLiteral("key"), &found), QString());
    EXPECT_FALSE(found);
    // A file that does not exist loads as a profile without keys.
    EXPECT_EQ(ProfileFile::load(dir.file(QStringLiteral("none.ini"))).keys(QStringLiteral("One")),
              QStringList());
}

// A key or section that begins with U+FEFF (a byte-order mark where it has no meaning: on a
// line of its own, not at the file's start) is kept as written and read back as written.
TEST(ProfileFile, AByteOrderMarkInsideTheFileIsTextAndReadsBackAsWritten) {
    test::TempFolder dir;
    // The mark at the very start is skipped, so [A] is still found as a section. The one before y
    // belongs to that key's name.
    const QString p =
        dir.write(QStringLiteral("a.ini"), "\xEF\xBB\xBF[A]\r\nx=1\r\n\xEF\xBB\xBFy=2\r\n");
    const QString bomY = QChar(0xFEFF) + QStringLiteral("y");
    EXPECT_EQ(readProfileString(p, QStringLiteral("A"), QStringLiteral("x")), QStringLiteral("1"));
    EXPECT_EQ(readProfileString(p, QStringLiteral("A"), bomY), QStringLiteral("2"));
    const QString bomKey = QChar(0xFEFF) + QStringLiteral("Key");
    ASSERT_TRUE(writeProfileString(p, QStringLiteral("Section"), bomKey, QStringLiteral("ValUe")));
    EXPECT_EQ(readProfileString(p, QStringLiteral("Section"), bomKey), QStringLiteral("ValUe"));
    // The key without the mark must not match the one stored with it.
    bool found = true;
    EXPECT_EQ(ProfileFile::load(p).value(QStringLiteral("Section"), QStringLiteral("Key"), &found),
              QString());
    EXPECT_FALSE(found);
}

TEST(ProfileFile, WritesUtf8AndKeepsTheRest) {
    test::TempFolder dir;
    const QString p = dir.write(QStringLiteral("a.ini"), "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n");
    // Section "a" matches [A] whatever its case, and the new key goes right after x=1, before the
    // blank line that separates the sections.
    ASSERT_TRUE(
        writeProfileString(p, QStringLiteral("a"), QStringLiteral("z"), QString::fromUtf8("Zoë")));
    ASSERT_TRUE(
        writeProfileString(p, QStringLiteral("B"), QStringLiteral("Y"), QStringLiteral("3")));
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The replaced line keeps the file's own spelling of the key: "Y" was asked for, y=3 is
    // written.
    EXPECT_EQ(f.readAll(), QByteArray("[A]\r\nx=1\r\nz=Zo\xc3\xab\r\n\r\n[B]\r\ny=3\r\n"));
    EXPECT_EQ(readProfileString(p, QStringLiteral("A"), QStringLiteral("Z")),
              QString::fromUtf8("Zoë"));
}

TEST(SingleInstance, ASecondCopyOfTheSameProgramIsRefused) {
    test::TempFolder dir;
    ASSERT_TRUE(acquireSingleInstanceLock(dir.path(), QStringLiteral("quillon")));
    // The refusal holds even within the same process, so acquiring is not counted and one release
    // is enough to free the lock.
    EXPECT_FALSE(acquireSingleInstanceLock(dir.path(), QStringLiteral("quillon")));
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("quillon.lock"))));
    releaseSingleInstanceLock();
    EXPECT_TRUE(acquireSingleInstanceLock(dir.path(), QStringLiteral("quillon")));
    // Leaves the process without the lock, so a later test can take it.
    releaseSingleInstanceLock();
}

TEST(ProfileFile, WritingChangesOnlyTheLineOfItsKeyAndKeepsTheFilesEncoding) {
    // One row of the table. `after` carries two expectations at once: whether the write returns
    // true, and the exact bytes it leaves.
    struct Case {
        const char* name;
        std::optional<QByteArray> before; // nullopt: no file
        const char* section;
        const char* key;
        QString value;
        std::optional<QByteArray> after; // nullopt: refused, the file as it was
    };
    const QString omega = QString(QChar(0x03A9));
    // The encoding is judged from the bytes of the whole file. In the row carried over into UTF-8,
    // \xFF makes the file Windows-1252, so n=\xC3\xBC means "Ã¼". Once x=1 replaces \xFF, those
    // two bytes alone would read as UTF-8 "ü", so n is rewritten as \xC3\x83\xC2\xBC to keep its
    // meaning. In the first Windows-1252 row \xEB\x81 is not valid UTF-8, so the file can stay as
    // it is and "é€" becomes \xE9\x80.
    const Case cases[] = {
        {"key replaced, endings and comments kept",
         QByteArray("; top\r\n[A]\r\nx=1\n;c\r\n[B]\ny = 2"), "b", "Y", QStringLiteral("3"),
         QByteArray("; top\r\n[A]\r\nx=1\n;c\r\n[B]\ny=3")},
        {"key added after the last of its section", QByteArray("[A]\nx=1\n\n[B]\ny=2\n"), "A", "z",
         QStringLiteral("v"), QByteArray("[A]\nx=1\nz=v\n\n[B]\ny=2\n")},
        {"section added, the last line given an ending", QByteArray("[A]\r\nx=1"), "New", "k",
         QStringLiteral("v"), QByteArray("[A]\r\nx=1\r\n[New]\r\nk=v\r\n")},
        {"missing file created", std::nullopt, "FileId", "DB_Path", QStringLiteral("/data"),
         QByteArray("[FileId]\r\nDB_Path=/data\r\n")},
        {"Windows-1252 stays Windows-1252",
         QByteArray("[A]\r\nn=Zo\xEB\x81\r\nx=1\r\n[B]\r\nq=\x80\r\n"), "A", "x",
         QString::fromUtf8("é€"),
         QByteArray("[A]\r\nn=Zo\xEB\x81\r\nx=\xE9\x80\r\n[B]\r\nq=\x80\r\n")},
        {"Windows-1252 cannot hold the value", QByteArray("[A]\r\nn=Zo\xEB\r\n"), "A", "x", omega,
         std::nullopt},
        // Its only letters beyond ASCII would read as UTF-8 ("\xC3\xA9" is "é" there).
        {"Windows-1252 that would read as UTF-8 becomes UTF-8", QByteArray("[A]\r\nx=\xFF\r\n"),
         "A", "x", QString::fromUtf8("\xC3\x83\xC2\xA9"),
         QByteArray("[A]\r\nx=\xC3\x83\xC2\xA9\r\n")},
        {"the rest of such a file is carried over into UTF-8",
         QByteArray("[A]\r\nn=\xC3\xBC\r\nx=\xFF\r\n"), "A", "x", QStringLiteral("1"),
         QByteArray("[A]\r\nn=\xC3\x83\xC2\xBC\r\nx=1\r\n")},
        {"UTF-8 with its mark stays so", QByteArray("\xEF\xBB\xBF[A]\nn=Zo\xC3\xAB\n"), "A", "x",
         omega, QByteArray("\xEF\xBB\xBF[A]\nn=Zo\xC3\xAB\nx=\xCE\xA9\n")},
        {"blanks at the ends kept by quotes", QByteArray("[A]\n"), "A", "x",
         QStringLiteral(" /tmp/x "), QByteArray("[A]\nx=\" /tmp/x \"\n")},
        {"line feed refused", QByteArray("[A]\nx=1\n"), "A", "x", QStringLiteral("a\nVersion=9"),
         std::nullopt},
        {"carriage return refused", QByteArray("[A]\nx=1\n"), "A", "x", QStringLiteral("a\rb"),
         std::nullopt},
        {"tab refused", QByteArray("[A]\nx=1\n"), "A", "x", QStringLiteral("a\tb"), std::nullopt},
        {"delete refused", QByteArray("[A]\nx=1\n"), "A", "x", QStringLiteral("a\x7f"),
         std::nullopt},
        {"control character in a key refused", QByteArray("[A]\nx=1\n"), "A", "x\ny",
         QStringLiteral("1"), std::nullopt},
        {"control character in a section refused", std::nullopt, "A]\n[B", "x", QStringLiteral("1"),
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each row, so no file from an earlier row can stand in for a missing
        // one.
        test::TempFolder dir;
        const QString p = dir.file(QStringLiteral("a.ini"));
        // Without `before` the file stays absent, and the write has to create it or refuse.
        if (c.before)
            dir.write(QStringLiteral("a.ini"), *c.before);
        const QString section = QString::fromLatin1(c.section), key = QString::fromLatin1(c.key);
        EXPECT_EQ(writeProfileString(p, section, key, c.value), c.after.has_value());
        QFile f(p);
        // A refused write must not leave even an empty file behind.
        if (!c.after && !c.before) {
            EXPECT_FALSE(f.exists());
            continue;
        }
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // After a refusal the file must still hold its former bytes, so values have to be checked
        // before anything is written.
        EXPECT_EQ(f.readAll(), c.after ? *c.after : *c.before);
        if (c.after) {
            // Reading back undoes what writing added: the quotes around " /tmp/x " are gone again
            // and its blanks remain.
            EXPECT_EQ(readProfileString(p, section, key), c.value);
        }
        // The exact listing also fails if a write leaves a helper file beside the profile.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.ini")});
    }
}
