// Two programs changing the settings file at once each keep their change: the file is read,
// changed and written under a lock that every program takes.
#include "platform/ProfileFile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QFile>

#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kRounds = 500;

// A program that changes the file `rounds` times, each time a key of its own that no other
// change touches again: a change lost to the other program's write would stay lost.
pid_t startWriter(const QString& path, char who, int startPipe) {
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    char go = 0;
    if (::read(startPipe, &go, 1) != 1)
        _exit(2);
    int refused = 0;
    for (int i = 1; i <= kRounds; ++i) {
        if (!platform::writeProfileString(path, QStringLiteral("Changes"),
                                          QStringLiteral("%1%2").arg(QLatin1Char(who)).arg(i),
                                          QString::number(i)))
            ++refused;
        // A program does other work between two changes.
        ::usleep(200);
    }
    _exit(refused == 0 ? 0 : 1);
}

} // namespace

TEST(SettingsFile, TwoWritersOfFiveHundredChangesEachLoseNone) {
    test::TempFolder dir;
    const QString path = dir.write(QStringLiteral("varadazo.ini"),
                                   "[FileId]\r\nVersion=5.0\r\nDB_Path=\r\n[Changes]\r\n");
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    const pid_t a = startWriter(path, 'A', start[0]);
    const pid_t b = startWriter(path, 'B', start[0]);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    ASSERT_EQ(::write(start[1], "gg", 2), 2); // both begin together
    for (pid_t child : {a, b}) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "a writer's change was refused";
    }
    ::close(start[0]);
    ::close(start[1]);

    const auto file = platform::ProfileFile::load(path);
    int lost = 0;
    for (char who : {'A', 'B'})
        for (int i = 1; i <= kRounds; ++i)
            if (file.value(QStringLiteral("Changes"),
                           QStringLiteral("%1%2").arg(QLatin1Char(who)).arg(i)) !=
                QString::number(i))
                ++lost;
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(file.value(QStringLiteral("FileId"), QStringLiteral("Version")),
              QStringLiteral("5.0"));
    EXPECT_EQ(file.keys(QStringLiteral("Changes")).size(), 2 * kRounds);
}
