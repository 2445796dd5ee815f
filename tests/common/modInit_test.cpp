/*
 * Checks the start of the program: the single instance lock, the version of the data files, the
 * paths to the databases and the removal of temporary pictures. Most tests write a settings file
 * into a temporary program folder, run a startup routine and then look at the fake box, the path
 * globals or the files left on disk. A start that must end is seen as a thrown ProcessExited. The
 * lock outlives a call to InitializeApplication, so it has to be released before another start in
 * the same process.
 */
#include "core/AppPaths.h"
#include "common/modInit.h"
#include "core/records.h"
#include "platform/SingleInstance.h"
#include "tests/support/FakeServices.h"
#include "tests/support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>

using namespace test;

namespace {

class StartupTest : public ServicesFixture {
protected:
    // A start that succeeds keeps the lock, which would make a later start in this process look
    // like a second copy.
    ~StartupTest() override { platform::releaseSingleInstanceLock(); }
    void settings(const QByteArray& content) {
        programDir.write(QStringLiteral("varadazo.ini"), content);
    }
};

TEST(Startup, LeadingNumberReadsTheLongestNumericPrefix) {
    // Leading blanks are skipped and reading stops at the first character that cannot continue the
    // number. An exponent counts only with digits, so 1e gives 1, and text without a number gives
    // 0.
    const struct {
        const char* text;
        double value;
    } cases[] = {{"5.0", 5.0},        {"5.9", 5.9}, {"10.", 10.0}, {"", 0},      {"abc", 0},
                 {" 6.0x", 6.0},      {"-3", -3},   {".5", 0.5},   {"1e2", 100}, {"1e", 1},
                 {"\t+.5e-1x", 0.05}, {"-.", 0},    {"2.5e+1", 25}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(LeadingNumber(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST_F(StartupTest, DataVersionNewerThanFiveEndsWithErr2) {
    // The comparison is by number: as text, 10.0 would sort before 5. Versions up to 5.9 pass, and
    // an empty or unreadable version lets the start go on.
    const struct {
        const char* version;
        bool ends;
    } cases[] = {{"5.9", false}, {"5.0", false}, {"", false},   {"6.0", true},
                 {"10.0", true}, {"10.5", true}, {"abc", false}};
    for (const auto& c : cases) {
        box.clear();
        settings(QByteArray("[FileId]\nVersion=") + c.version + "\n");
        if (c.ends) {
            EXPECT_THROW(InitializeApplication(QStringLiteral("quillon")), ProcessExited)
                << c.version;
            EXPECT_EQ(box.codes(), QStringList({"Err2"}));
        } else {
            InitializeApplication(QStringLiteral("quillon"));
            EXPECT_TRUE(box.calls.empty()) << c.version;
        }
        // Without this the next round would stop with Err1 and never reach the version check.
        platform::releaseSingleInstanceLock();
    }
}

TEST_F(StartupTest, ASecondCopyShowsErr1BeforeReadingTheSettings) {
    settings("[Registration]\nName=Ann\n");
    // The test itself plays the first copy by taking the lock on the same folder and name.
    ASSERT_TRUE(platform::acquireSingleInstanceLock(programDir.path(), QStringLiteral("quillon")));
    OwnerName.clear();
    EXPECT_THROW(InitializeApplication(QStringLiteral("quillon")), ProcessExited);
    EXPECT_EQ(box.codes(), QStringList({"Err1"}));
    EXPECT_EQ(OwnerName, QString());
    // The message file path must already be set at this point, because the Err1 box looks up its
    // text there, while the settings are still unread.
    EXPECT_EQ(MessageFilePath, programDir.file(QStringLiteral("DUDIVERU.QTX")));
}

// The lock of a copy that crashed, left in a folder that can no longer be written: no copy runs,
// so the start names the folder that cannot be written instead of "Err1".
TEST_F(StartupTest, AStaleLockInAFolderThatCannotBeWrittenIsNoSecondCopy) {
    constexpr long kNoProcess = 4194305; // above the largest process id the system gives
    // The three lines of the lock are a process number that cannot be running, the program name
    // and this machine's name.
    programDir.write(QStringLiteral("quillon.lock"), QStringLiteral("%1\nquillon\n%2\n")
                                                         .arg(kNoProcess)
                                                         .arg(QSysInfo::machineHostName())
                                                         .toUtf8());
    const QFileDevice::Permissions before = QFile::permissions(programDir.path());
    MakeReadOnlyFor(programDir.path(), programDir.path());
    const ChildAnswer answer = RunAsBoundUser([&](QByteArray& out) {
        // ProcessExited is expected here and must not leave the callback, or the answer below
        // would not be filled in.
        try {
            InitializeApplication(QStringLiteral("quillon"));
        } catch (const ProcessExited&) {
        }
        // The answer is the list of codes, a bar and the last text, so a start with "Err7|" means
        // that Err7 was the only box.
        out = box.codes().join(QLatin1Char(',')).toUtf8() + '|' +
              (box.calls.empty() ? QByteArray() : box.last().text.toUtf8());
        return 0;
    });
    // Restored before the assertions, since a failing ASSERT returns at once and would leave the
    // folder read-only.
    QFile::setPermissions(programDir.path(), before);
    ASSERT_TRUE(answer.finished);
    EXPECT_TRUE(answer.text.startsWith("Err7|")) << answer.text.constData();
    EXPECT_TRUE(answer.text.endsWith(("\r\r" + programDir.path()).toUtf8()))
        << answer.text.constData();
}

TEST_F(StartupTest, DataFolderComesFromTheSettingsOrIsDataUnderTheProgramFolder) {
    settings("[FileId]\nDB_Path=\n");
    SetProgramFilePaths();
    SetDatabasePaths();
    EXPECT_EQ(AppraisalDbPath, programDir.path() + QStringLiteral("/DATA/DUDIVERU.MDB"));
    EXPECT_EQ(ParameterDbPath, programDir.path() + QStringLiteral("/DATA/pagewright.MDB"));
    settings("[FileId]\nDB_Path=/srv/appraisals\n");
    // Called again on its own, it picks up the rewritten file, so the folder is read from the
    // settings at each call.
    SetDatabasePaths();
    EXPECT_EQ(DatabasePath, QStringLiteral("/srv/appraisals/DUDIVERU.MDB"));
    EXPECT_EQ(AppraisalDbPath, DatabasePath);
    EXPECT_EQ(ParameterDbPath, QStringLiteral("/srv/appraisals/pagewright.MDB"));
}

TEST_F(StartupTest, CleanUpDeletesExactlyTheTemporaryPictures) {
    const QStringList gone = {
        "BMPS/client.jpg",   "BMPS/CLIENT.BMP", "BMPS/client", "BMPS/jewelry1.png",
        "BMPS/jewelry2.bmp", "BMPS/scan01.tmp", "1.bmp",       "12.BMP"};
    // Near misses of the patterns above. A name made of digits goes from the program folder but
    // stays in BMPS, and jewelry3, clients and myscan differ from a deleted name by a character or
    // two.
    const QStringList kept = {"BMPS/logo.bmp",     "BMPS/00.bmp",      "BMPS/171.bmp",
                              "BMPS/jewelry3.bmp", "BMPS/clients.bmp", "BMPS/myscan.bmp",
                              "page1.bmp",         "1.bmp.txt",        "DUDIVERU.QTX"};
    for (const QString& f : gone + kept)
        programDir.write(f, "x");
    DeleteTemporaryPictures();
    for (const QString& f : gone)
        EXPECT_FALSE(QFile::exists(programDir.file(f))) << f.toStdString();
    for (const QString& f : kept)
        EXPECT_TRUE(QFile::exists(programDir.file(f))) << f.toStdString();
}

} // namespace
