// The start-up measurement's stop: asked by its environment variable, a program ends right
// after its first window has been shown and drawn, saying which window it was; without the
// variable nothing changes. The child is this same test binary, started with
// QUILLON_FIRST_WINDOW_CHILD set.
#include "platform/widgets/FirstWindowExit.h"

#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Says on the standard output when it is drawn the first time.
class ProbeWindow : public QWidget {
public:
    bool painted = false;

protected:
    void paintEvent(QPaintEvent*) override {
        if (!painted)
            std::printf("painted\n");
        std::fflush(stdout);
        painted = true;
    }
};

// The child: shows its window; when it is still running 300 ms after the window was drawn,
// it says so and ends.
TEST(FirstWindowExitChild, ShowsAWindow) {
    if (qEnvironmentVariableIsEmpty("QUILLON_FIRST_WINDOW_CHILD"))
        return; // not started as the child
    platform::ExitAtFirstWindowWhenAsked();
    ProbeWindow window;
    window.setWindowTitle(QStringLiteral("probe window"));
    window.resize(200, 100);
    window.show();
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!window.painted)
            return;
        poll.stop();
        QTimer::singleShot(300, &loop, &QEventLoop::quit);
    });
    poll.start();
    loop.exec();
    std::printf("still running\n");
    std::fflush(stdout);
}

// Runs the child with or without the stop asked for; its standard output and exit code.
std::pair<QString, int> runChild(bool askStop) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUILLON_FIRST_WINDOW_CHILD"), QStringLiteral("1"));
    env.remove(QString::fromLatin1(platform::kExitAtFirstWindowVariable));
    if (askStop)
        env.insert(QString::fromLatin1(platform::kExitAtFirstWindowVariable), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=FirstWindowExitChild.ShowsAWindow")});
    EXPECT_TRUE(child.waitForFinished(60000));
    return {QString::fromLocal8Bit(child.readAllStandardOutput()),
            child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1};
}

TEST(FirstWindowExit, EndsRightAfterTheFirstWindowIsDrawnOnlyWhenAsked) {
    const auto [asked, askedCode] = runChild(true);
    EXPECT_EQ(askedCode, 0);
    const qsizetype painted = asked.indexOf(QStringLiteral("painted\n"));
    const qsizetype stopped =
        asked.indexOf(QStringLiteral("first window: probe window\nwindow size: 200x100\n"));
    EXPECT_GE(painted, 0) << asked.toStdString();
    EXPECT_GT(stopped, painted) << asked.toStdString();
    EXPECT_FALSE(asked.contains(QStringLiteral("still running"))) << asked.toStdString();

    const auto [plain, plainCode] = runChild(false);
    EXPECT_EQ(plainCode, 0);
    EXPECT_TRUE(plain.contains(QStringLiteral("still running"))) << plain.toStdString();
    EXPECT_FALSE(plain.contains(QStringLiteral("first window:"))) << plain.toStdString();
}

} // namespace
