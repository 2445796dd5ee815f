/*
 * Checks the message boxes, label lookups, settings file, text and file helpers, and timed wait
 * against faked services. The message tests write a small file, point a global path at it, call
 * the routine and then read what the fake box recorded, so the path must be set before the call.
 * Exit is faked as a thrown ProcessExited, which lets a test go on after a fatal error. The
 * settings tests follow a value from disk into globals and back to disk. The last test leaves the
 * fakes and uses the real clock.
 */
#include "common/modDispatch.h"
#include "core/modIniErr.h"
#include "core/records.h"
#include "platform/Hourglass.h"
#include "tests/support/FakeServices.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <ctime>

using namespace test;

namespace {

class MessagesTest : public ServicesFixture {
protected:
    // A message file of our own, for cases the shipped file does not show.
    void useMessageFile(const QByteArray& content) {
        // MessageFilePath is a global that the message routines read, so writing the file is not
        // enough: the path must be pointed at it before a box is shown.
        MessageFilePath = programDir.write(QStringLiteral("custom.qtx"), content);
    }
};

TEST_F(MessagesTest, MessageBoxComposesCodeTextAndExtraWithSingleCarriageReturns) {
    useMessageFile("[Messages]\nDB2=Saved.\n");
    ShowInfoMessage(msg::DB2, QStringLiteral("detail"));
    ASSERT_EQ(box.calls.size(), 1u);
    // The order is code, one return, text, two returns, then the detail. The separators are bare
    // \r characters, with no \n.
    EXPECT_EQ(box.last().text, QStringLiteral("DB2\rSaved.\r\rdetail"));
    EXPECT_EQ(box.last().title, QStringLiteral("QUILLON - Message"));
    EXPECT_EQ(box.last().style, 64);
    EXPECT_EQ(box.beeps, 1);
}

TEST_F(MessagesTest, CodeMissingFromTheFileStillShowsCodeAndExtra) {
    useMessageFile("[Messages]\nOther=x\n");
    ShowErrorMessage(msg::DB23, QStringLiteral("C:\\x.mdb"));
    // With no text for the code the separators stay: one return after the code and two before the
    // detail now meet, which gives three in a row.
    EXPECT_EQ(box.last().text, QStringLiteral("DB23\r\r\rC:\\x.mdb"));
    EXPECT_EQ(box.last().style, 16);
    // A path to a file that does not exist must act like a missing key: the box still appears with
    // the code. There is no detail here, so the text ends in the three returns.
    MessageFilePath = programDir.file(QStringLiteral("missing.qtx"));
    ShowWarningMessage(msg::Log1);
    EXPECT_EQ(box.last().text, QStringLiteral("Log1\r\r\r"));
    EXPECT_EQ(box.last().style, 48);
}

TEST_F(MessagesTest, LongValueIsCutAt254Characters) {
    // Both values are longer than the limit, 300 and 260 characters, so each has to come back as
    // exactly 254. The label under key 17 is read back as lbl::DiscardChanges, which shows that
    // labels are cut like messages.
    useMessageFile("[Messages]\nDB2=" + QByteArray(300, 'x') +
                   "\n[Labels]\n17=" + QByteArray(260, 'y') + "\n");
    EXPECT_EQ(GetMessageText(msg::DB2), QString(254, QLatin1Char('x')));
    EXPECT_EQ(GetLabelText(lbl::DiscardChanges), QString(254, QLatin1Char('y')));
}

TEST_F(MessagesTest, SectionsAndKeysIgnoreCaseAndOldFilesReadAsWindows1252) {
    // Byte 0x80 is the euro sign in Windows-1252 but a control character in Latin-1, so it tells
    // the two apart; neither it nor 0xE9 is valid UTF-8 here. The space after each escape also
    // ends it, since a hex escape in C++ takes in every hex digit that follows.
    useMessageFile("[MESSAGES]\r\ndb2=Caf\xe9 \x80 5\r\n");
    EXPECT_EQ(GetMessageText(msg::DB2), QString::fromUtf8("Café € 5"));
}

TEST_F(MessagesTest, QuestionsDefaultToNoAndComposeLabelOne) {
    useMessageFile("[Labels]\n1=Please confirm:\n17=Discard?\n");
    box.answerNo();
    EXPECT_FALSE(ConfirmDiscardChanges());
    // Label 1 is the heading of the question and label 17 its body, joined by two returns. No
    // message code is shown, and unlike a message the question does not beep.
    EXPECT_EQ(box.last().text, QStringLiteral("Please confirm:\r\rDiscard?"));
    EXPECT_EQ(box.last().title, QStringLiteral("Quillon - Confirm Operation"));
    EXPECT_EQ(box.last().style, 292);
    EXPECT_EQ(box.last().labelKey, QStringLiteral("17"));
    EXPECT_EQ(box.beeps, 0);
    box.answerYes();
    // This variant takes the question as ready text instead of a label, and Yes must come back as
    // true.
    EXPECT_TRUE(ConfirmOperation(QStringLiteral("Delete?")));
}

// A message or question during long work shows the normal pointer; the hourglass comes back
// for the rest of the work and goes when the work ends.
TEST_F(MessagesTest, BoxesDuringLongWorkShowTheNormalPointerAndTheHourglassComesBack) {
    // Notes the pointer state at the moment a box opens, which cannot be seen once the call has
    // returned. It answers Yes so that ConfirmDiscardChanges below returns true.
    struct PointerAtShow : platform::IMessageBox {
        int show(const platform::MessageBoxRequest&) override {
            hourglassSeen.push_back(platform::hourglassOn());
            return platform::MsgResult::Yes;
        }
        void beep() override {}
        std::vector<bool> hourglassSeen;
    } boxes;
    // Declared after boxes, so it is destroyed first, while the object it points to still exists.
    platform::ServiceOverride<platform::IMessageBox> use(&boxes);
    {
        // The hourglass lasts as long as this object, so the braces mark the length of the work.
        // After each box it must be on again, and after the closing brace it must be off.
        const platform::Hourglass work;
        ShowErrorMessage(msg::DB2);
        EXPECT_TRUE(platform::hourglassOn());
        EXPECT_TRUE(ConfirmDiscardChanges());
        EXPECT_TRUE(platform::hourglassOn());
        ShowFixedBox(QStringLiteral("Done."));
        EXPECT_TRUE(platform::hourglassOn());
    }
    EXPECT_FALSE(platform::hourglassOn());
    // One entry for each of the three boxes, the error, the question and the fixed box: the
    // hourglass was off while each was open.
    EXPECT_EQ(boxes.hourglassSeen, std::vector<bool>({false, false, false}));
}

TEST_F(MessagesTest, FatalErrorShowsNumberAndDetailThenExitsWithoutTheExitHook) {
    bool hookRan = false;
    // The third hook is the one for exit. It holds a reference to the local hookRan, so it has to
    // be taken out again before this test returns.
    SetFormStackHooks({nullptr, nullptr, [&] { hookRan = true; }});
    EXPECT_THROW(ShowFatalError(msg::DB23, 94, QStringLiteral("C:\\a.mdb")), ProcessExited);
    // A positive number keeps a blank where the minus sign would stand, as in NumberWithSign: two
    // returns, " 94", a space, then the detail. For -3 the sign takes the place of that blank.
    EXPECT_TRUE(box.last().text.endsWith(QStringLiteral("\r\r 94 C:\\a.mdb")));
    EXPECT_EQ(box.last().style, 16);
    EXPECT_THROW(ShowFatalError(msg::DB23, -3, QStringLiteral("x")), ProcessExited);
    EXPECT_TRUE(box.last().text.endsWith(QStringLiteral("\r\r-3 x")));
    // No error number: the detail alone, never a stray " 0".
    EXPECT_THROW(ShowFatalError(msg::DB23, 0, QStringLiteral("C:\\a.mdb")), ProcessExited);
    EXPECT_TRUE(box.last().text.endsWith(QStringLiteral("\r\rC:\\a.mdb")))
        << box.last().text.toStdString();
    EXPECT_FALSE(hookRan);
    // The checks above are EXPECT and not ASSERT, so a failure cannot return early and leave a
    // hook that refers to a dead local.
    SetFormStackHooks({});
}

TEST_F(MessagesTest, SettingsAreReadCutAndWrittenBack) {
    SettingsFilePath = programDir.write(
        QStringLiteral("varadazo.ini"),
        "; comment\r\n[FileId]\r\nDB_Path=/data\r\nVersion=5.01\r\n[Registration]\r\nName=Ann "
        "Lee\r\n");
    ReadStartupSettings();
    EXPECT_EQ(OwnerName, QStringLiteral("Ann Lee"));
    // The startup global holds just the first three characters, 5.01 becoming 5.0. GetSettingValue
    // further down still returns the full 5.01.
    EXPECT_EQ(DataFileVersion, QStringLiteral("5.0"));
    EXPECT_EQ(GetSettingValue(QStringLiteral("fileid"), QStringLiteral("db_path")),
              QStringLiteral("/data"));
    // A key that is not there reads as empty text, so a caller cannot tell it from a key with an
    // empty value.
    EXPECT_EQ(GetSettingValue(QStringLiteral("FileId"), QStringLiteral("Nothing")), QString());

    ASSERT_TRUE(WriteSettingValue(QStringLiteral("FileId"), QStringLiteral("DB_Path"),
                                  QStringLiteral("/other")));
    // Neither the section nor the key exists yet, so the writer has to add both.
    ASSERT_TRUE(
        WriteSettingValue(QStringLiteral("New"), QStringLiteral("Key"), QStringLiteral("v")));
    EXPECT_EQ(GetSettingValue(QStringLiteral("FileId"), QStringLiteral("DB_Path")),
              QStringLiteral("/other"));
    EXPECT_EQ(GetSettingValue(QStringLiteral("FileId"), QStringLiteral("Version")),
              QStringLiteral("5.01"));
    EXPECT_EQ(GetSettingValue(QStringLiteral("New"), QStringLiteral("Key")), QStringLiteral("v"));
    QFile f(SettingsFilePath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The comment line, the CRLF endings and the section order survive, and DB_Path is replaced
    // where it stood. Checking the raw bytes matters because reading through GetSettingValue would
    // not show a lost comment.
    EXPECT_TRUE(f.readAll().startsWith("; comment\r\n[FileId]\r\nDB_Path=/other\r\n"));

    SettingsFilePath = programDir.file(QStringLiteral("none.ini"));
    // With no file the globals must be emptied, not left at the Ann Lee and 5.0 read before.
    ReadStartupSettings();
    EXPECT_EQ(OwnerName, QString());
    EXPECT_EQ(DataFileVersion, QString());
}

TEST_F(MessagesTest, SettingsWriterReadsBackWhatItWritesAndRefusesControlCharacters) {
    const QByteArray before = "[FileId]\r\nVersion=5.0\r\n";
    SettingsFilePath = programDir.write(QStringLiteral("varadazo.ini"), before);
    // Reads the raw bytes, bypassing the settings reader. If the file cannot be opened the result
    // is empty, which differs from the expected content and fails the check.
    const auto fileBytes = [] {
        QFile f(SettingsFilePath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // Written as it stands, the first value would add a line of its own, Version=9, to the
    // section. A refused value must leave the file byte for byte as it was.
    for (const QString& value : {QStringLiteral("/data/a\nVersion=9"), QStringLiteral("/data/a\rb"),
                                 QStringLiteral("/data/a\tb")}) {
        EXPECT_FALSE(WriteSettingValue(QStringLiteral("FileId"), QStringLiteral("DB_Path"), value));
        EXPECT_EQ(fileBytes(), before);
    }
    // Values that are easily damaged on the way: a letter outside ASCII, a trailing space that
    // trimming would lose, and a lone slash. Version is read again each time to show that the
    // neighbouring key is untouched.
    for (const QString& value : {QStringLiteral("/data/Zo\u00eb dossier"),
                                 QStringLiteral("/data/x "), QStringLiteral("/")}) {
        ASSERT_TRUE(WriteSettingValue(QStringLiteral("FileId"), QStringLiteral("DB_Path"), value));
        EXPECT_EQ(GetSettingValue(QStringLiteral("FileId"), QStringLiteral("DB_Path")), value);
        EXPECT_EQ(GetSettingValue(QStringLiteral("FileId"), QStringLiteral("Version")),
                  QStringLiteral("5.0"));
    }
}

TEST(TextRoutines, FileExtensionAndPathParts) {
    // The extension runs from the dot to the end, even when the dot belongs to a folder, so
    // C:\my.dir\photo gives .dir\photo; without a dot it is the whole text. Folder and name split
    // at the last separator of either kind, and the folder loses that separator.
    struct Case {
        const char* path;
        const char* ext;
        const char* folder;
        const char* name;
    } cases[] = {
        {"C:\\PICS\\client.BMP", ".BMP", "C:\\PICS", "client.BMP"},
        {"photo", "photo", "", "photo"},
        {"C:\\my.dir\\photo", ".dir\\photo", "C:\\my.dir", "photo"},
        {"a.bmp", ".bmp", "", "a.bmp"},
        {"/home/ann/BMPS/logo.png", ".png", "/home/ann/BMPS", "logo.png"},
        {"C:\\PICS/mixed\\x.jpg", ".jpg", "C:\\PICS/mixed", "x.jpg"},
    };
    for (const Case& c : cases) {
        const QString p = QString::fromUtf8(c.path);
        EXPECT_EQ(GetFileExtension(p), QString::fromUtf8(c.ext)) << c.path;
        EXPECT_EQ(GetPathPart(1, p), QString::fromUtf8(c.folder)) << c.path;
        EXPECT_EQ(GetPathPart(0, p), QString::fromUtf8(c.name)) << c.path;
    }
}

TEST(TextRoutines, InsertDeleteAndSignedNumbers) {
    // Positions count from 1 and the new text starts at the given position. Position 5 in a text
    // of four characters is just past the end and appends.
    EXPECT_EQ(InsertText(QStringLiteral("abcd"), 3, QStringLiteral("XY")),
              QStringLiteral("abXYcd"));
    EXPECT_EQ(InsertText(QStringLiteral("abcd"), 5, QStringLiteral("!")), QStringLiteral("abcd!"));
    EXPECT_EQ(InsertText(QStringLiteral("abcd"), 1, QStringLiteral("!")), QStringLiteral("!abcd"));
    // The arguments are start and count: from position 2, three characters go, b, c and d, leaving
    // aef.
    EXPECT_EQ(DeleteText(QStringLiteral("abcdef"), 2, 3), QStringLiteral("aef"));
    EXPECT_EQ(DeleteText(QStringLiteral("abc"), 3, 1), QStringLiteral("ab"));
    EXPECT_EQ(NumberWithSign(5), QStringLiteral(" 5"));
    EXPECT_EQ(NumberWithSign(0), QStringLiteral(" 0"));
    EXPECT_EQ(NumberWithSign(-12), QStringLiteral("-12"));
    EXPECT_EQ(GetVersionText(), QStringLiteral("5.0"));
}

TEST(FileRoutines, FileExistsMatchesExactThenIgnoringCaseAndRefusesFoldersAndPatterns) {
    TempFolder dir;
    const QString file = dir.write(QStringLiteral("Photos/Client.BMP"), "x");
    EXPECT_TRUE(FileExists(file));
    EXPECT_TRUE(FileExists(dir.file(QStringLiteral("Photos/client.bmp"))));
    // Backslashes count as folder separators, so paths stored by Windows are found too.
    EXPECT_TRUE(FileExists(dir.file(QStringLiteral("Photos\\CLIENT.bmp"))));
    EXPECT_FALSE(FileExists(dir.file(QStringLiteral("Photos"))));
    // Client.BMP would match this pattern, yet the star must be taken as a plain character.
    EXPECT_FALSE(FileExists(dir.file(QStringLiteral("Photos/*.BMP"))));
    EXPECT_FALSE(FileExists(dir.file(QStringLiteral("Photos/other.bmp"))));
    EXPECT_FALSE(FileExists(QString()));
    // Two files differing only in case: the exact one wins.
    dir.write(QStringLiteral("Photos/client.bmp"), "y");
    EXPECT_EQ(ResolveExistingFile(dir.file(QStringLiteral("Photos/client.bmp"))),
              dir.file(QStringLiteral("Photos/client.bmp")));
}

class WaitTest : public ServicesFixture {};

TEST_F(WaitTest, ReturnsAtOnceForZeroAndWaitsThroughMidnight) {
    clock.step = 0;
    WaitSeconds(0); // would never end if it read the (frozen) clock
    WaitSeconds(-1);
    // The clock counts seconds since midnight and starts again at 0. From 86399 a wait of 2 s ends
    // at 86401, which is 1 on the new day; a plain comparison with 86401 would never be met.
    clock.seconds = 86400.0 - 1.0;
    clock.step = 0.25;
    WaitSeconds(2.0f);
    // 1 s before midnight, then 1 s after: the reading that ended the wait lies past 1.0.
    EXPECT_GE(clock.seconds, 1.0);
    EXPECT_LT(clock.seconds, 2.0);
}

// The CPU time of the whole process, in seconds.
double processCpuSeconds() {
    // This clock adds up the time of all threads in the process, so a busy loop anywhere shows up,
    // while sleeping adds nothing.
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

TEST(WaitOnTheClock, PauseSleepsWhileEventsAreDispatched) {
    // The real clock: a pause of 200 ms lasts that long, uses next to no CPU (it sleeps in
    // the event loop instead of polling), and timers and posted events run meanwhile.
    bool timerRan = false;
    // Due 50 ms into the 200 ms pause, so it can have run by the end only if the pause dispatches
    // events.
    QTimer::singleShot(50, [&] { timerRan = true; });
    QElapsedTimer wall;
    wall.start();
    const double cpuBefore = processCpuSeconds();
    WaitSeconds(0.2f);
    const double cpu = processCpuSeconds() - cpuBefore;
    // The bound is 5 ms below the 200 ms asked for, which leaves room for timer rounding. The CPU
    // bound of 20 ms is a tenth of the pause, far less than a polling loop would use.
    EXPECT_GE(wall.elapsed(), 195);
    EXPECT_LT(cpu, 0.020) << "CPU seconds used by a pause of 0.2 s";
    EXPECT_TRUE(timerRan);
}

} // namespace
