/*
 * Drives the launcher's Main inside the test process with a fake program starter, clock and
 * message box, and checks which program it starts, which picture shows at that moment, what it
 * reports, and what becomes of its lock file. The launcher's end arrives as a ProcessExited
 * exception, either from Main or from the event processing after it, so a run must catch it around
 * both. PictureRecordingStarter looks at the screen while the start is being asked for. Since one
 * process plays many launcher runs, the single instance lock has to be released between them.
 */
#include "core/records.h"
#include "platform/ProgramStarter.h"
#include "platform/SingleInstance.h"
#include "tests/support/FakeServices.h"
#include "tests/support/FileSizeLimit.h"
#include "varadazo/frmQuillonWelcome.h"
#include "varadazo/modMainWell.h"

#include <QApplication>
#include <QFile>

using namespace test;
using namespace varadazo;

namespace {

// Records, when a program is started, which program picture the welcome screen shows.
class PictureRecordingStarter : public FakeProgramStarter {
public:
    // The starter holds no pointer to the welcome screen, so it searches the top-level widgets for
    // it. Visible pictures become decimal digits: picture 3 alone gives 3, pictures 1 and 3
    // together give 13, and none gives 0, so a wrong extra picture cannot pass for a right one.
    bool startDetached(const QString& program) override {
        int shown = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* welcome = qobject_cast<frmQuillonWelcome*>(w))
                for (int i = 1; i <= 3; ++i)
                    if (welcome->picQuillon[size_t(i)]->isVisibleTo(welcome))
                        shown = shown * 10 + i;
        pictures << shown;
        return FakeProgramStarter::startDetached(program);
    }
    QList<int> pictures;
};

class LauncherTest : public ServicesFixture {
protected:
    LauncherTest() { clock.step = 0.1; }
    ~LauncherTest() override { platform::releaseSingleInstanceLock(); }
    // Runs the launcher until it ends; the launch itself runs on the screen's activation.
    bool runLauncher(const QStringList& args) {
        // Stays false when the launcher is still running after 50 rounds of events; the bound
        // turns a launcher that never ends into a failed expectation instead of a hang.
        bool ended = false;
        try {
            Main(args);
            for (int i = 0; i < 50; ++i)
                QCoreApplication::processEvents();
        } catch (const ProcessExited&) {
            ended = true;
        }
        // The process lives on after the simulated exit, so a lock still held here would meet the
        // next run as another copy of the launcher.
        platform::releaseSingleInstanceLock();
        QCoreApplication::processEvents(); // let the unloaded screen go
        return ended;
    }
    PictureRecordingStarter starter;
    platform::ServiceOverride<platform::IProgramStarter> starterOverride{&starter};
};

// The match is exact: a lower-case letter, a trailing space or a second argument falls back to
// quillon, as no argument does.
TEST(Launcher, CommandLineChoosesTheProgramExactly) {
    const struct {
        QStringList args;
        const char* program;
    } cases[] = {
        {{"varadazo", "P"}, "reports"},      {{"varadazo", "S"}, "pagewright"},
        {{"varadazo"}, "quillon"},           {{"varadazo", "p"}, "quillon"},
        {{"varadazo", "P", "S"}, "quillon"}, {{"varadazo", "S "}, "quillon"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProgramForCommand(CommandLineText(c.args)), QString::fromLatin1(c.program))
            << c.args.join(' ').toStdString();
}

// A full or unwritable program folder is no second copy: the start names the cause and the
// folder, and no program is started.
TEST_F(LauncherTest, AProgramFolderThatCannotTakeTheLockNamesTheCause) {
    // The callback gives true when the launcher did not end or when a program was started.
    test::ExpectStartNamesTheUnwritableFolder(
        programDir.path(),
        [this] { return !runLauncher({QStringLiteral("varadazo")}) || !starter.started.isEmpty(); },
        box);
}

TEST_F(LauncherTest, LeavesNoLockFileBehindOnceItHasStartedTheProgram) {
    const QString lockFile = programDir.file(QStringLiteral("varadazo.lock"));
    // Calls Main directly because runLauncher releases the lock itself, which would hide whether
    // the launcher had done so.
    bool ended = false;
    try {
        Main({QStringLiteral("varadazo")});
        EXPECT_TRUE(QFile::exists(lockFile)); // held while the welcome screen shows
        for (int i = 0; i < 50 && !ended; ++i)
            QCoreApplication::processEvents();
    } catch (const ProcessExited&) {
        ended = true;
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(starter.started.size(), 1);
    EXPECT_FALSE(QFile::exists(lockFile));
    QCoreApplication::processEvents();
}

TEST_F(LauncherTest, ShowsTheProgramsPictureAndStartsItFromItsOwnFolderWithoutArguments) {
    const struct {
        QStringList args;
        const char* program;
        int picture;
    } cases[] = {
        {{"P"}, "reports", 3}, {{"S"}, "pagewright", 2},   {{}, "quillon", 1},
        {{"p"}, "quillon", 1}, {{"P", "S"}, "quillon", 1},
    };
    for (const auto& c : cases) {
        // One starter serves all the cases, so the records of the run before must go first.
        starter.started.clear();
        starter.pictures.clear();
        EXPECT_TRUE(runLauncher(QStringList{QStringLiteral("varadazo")} + c.args));
        // The starter takes the program's path alone: no arguments are handed on.
        EXPECT_EQ(starter.started, QStringList({programDir.file(QString::fromLatin1(c.program))}))
            << c.args.join(' ').toStdString();
        // Comparing whole lists also proves that the program was started exactly once.
        EXPECT_EQ(starter.pictures, QList<int>({c.picture})) << c.args.join(' ').toStdString();
    }
    EXPECT_TRUE(box.calls.empty());
}

TEST_F(LauncherTest, AMissingProgramIsReportedBeforeTheLauncherEnds) {
    starter.ok = false;
    EXPECT_TRUE(runLauncher({QStringLiteral("varadazo")}));
    EXPECT_EQ(box.codes(), QStringList({"Err3"}));
    // The text after the message's last carriage return must be the full path of the program that
    // could not be started.
    EXPECT_EQ(box.last().text.section(QLatin1Char('\r'), -1),
              programDir.path() + QStringLiteral("/quillon"));
}

} // namespace
