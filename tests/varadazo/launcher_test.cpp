#include "common/records.h"
#include "platform/ProgramStarter.h"
#include "platform/SingleInstance.h"
#include "tests/support/FakeServices.h"
#include "varadazo/frmQuillonWelcome.h"
#include "varadazo/modMainWell.h"

#include <QApplication>

using namespace test;
using namespace varadazo;

namespace {

class FakeStarter : public platform::IProgramStarter {
public:
    bool startDetached(const QString& program) override {
        started << program;
        return ok;
    }
    QStringList started;
    bool ok = true;
};

class LauncherTest : public ServicesFixture {
protected:
    LauncherTest() { clock.step = 0.1; }
    ~LauncherTest() override { platform::releaseSingleInstanceLock(); }
    // Runs the launcher until it ends; the launch itself runs on the screen's activation.
    bool runLauncher(const QStringList& args) {
        bool ended = false;
        try {
            Main(args);
            for (int i = 0; i < 50; ++i)
                QCoreApplication::processEvents();
        } catch (const ProcessExited&) {
            ended = true;
        }
        platform::releaseSingleInstanceLock();
        QCoreApplication::processEvents(); // let the unloaded screen go
        return ended;
    }
    FakeStarter starter;
    platform::ServiceOverride<platform::IProgramStarter> starterOverride{&starter};
};

TEST(Launcher, CommandLineChoosesTheProgramExactly) {
    const struct {
        QStringList args;
        const char* program;
    } cases[] = {
        {{"varadazo", "P"}, "reports"},   {{"varadazo", "S"}, "pagewright"},
        {{"varadazo"}, "quillon"},        {{"varadazo", "p"}, "quillon"},
        {{"varadazo", "P", "S"}, "quillon"}, {{"varadazo", "S "}, "quillon"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProgramForCommand(CommandLineText(c.args)), QString::fromLatin1(c.program))
            << c.args.join(' ').toStdString();
}

TEST_F(LauncherTest, ShowsTheProgramsPictureAndStartsItFromItsOwnFolderWithoutArguments) {
    for (const char* letter : {"P", "S", ""}) {
        starter.started.clear();
        QStringList args{QStringLiteral("varadazo")};
        if (*letter)
            args << QString::fromLatin1(letter);
        EXPECT_TRUE(runLauncher(args));
        const QString expected =
            programDir.path() + QLatin1Char('/') + ProgramForCommand(QString::fromLatin1(letter));
        EXPECT_EQ(starter.started, QStringList({expected})) << letter;
    }
    EXPECT_TRUE(box.calls.empty());
}

TEST_F(LauncherTest, AMissingProgramIsReportedBeforeTheLauncherEnds) {
    starter.ok = false;
    EXPECT_TRUE(runLauncher({QStringLiteral("varadazo")}));
    EXPECT_EQ(box.codes(), QStringList({"Err3"}));
    EXPECT_EQ(box.last().text.section(QLatin1Char('\r'), -1),
              programDir.path() + QStringLiteral("/quillon"));
}

} // namespace
