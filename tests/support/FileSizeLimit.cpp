#include "tests/support/FileSizeLimit.h"

#include "tests/support/FakeServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThreadPool>

#include <csignal>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test {

namespace {
// The threads this process has now, as the system counts them (a thread that has left its
// pool but is still on its way out counts).
int runningThreads() {
    return int(QDir(QStringLiteral("/proc/self/task"))
                   .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                   .size());
}

// A child forked from this process has only the forking thread. Qt draws large fills on the
// threads of its global pool; a child that found the parent's idle pool threads in the
// pool's books would hand them work they never do, and wait for it for ever. The pool's
// threads are ended before every fork, so that a child starts its own. A pool thread that
// the pool has let go may still be on its way out (freeing what it held, under locks of the
// C library and of Qt); a fork at that moment gives the child those locks held by a thread it
// does not have, and the child waits for them for ever. So the fork waits until the system
// has ended those threads too (a moment; at most two seconds, for threads that are no pool's).
pid_t forkWithoutPoolThreads() {
    QThreadPool::globalInstance()->waitForDone();
    for (int waited = 0; runningThreads() > 1 && waited < 2000; ++waited)
        ::usleep(1000);
    return ::fork();
}
} // namespace

ChildAnswer RunWithFileSizeLimit(qint64 limit, const std::function<int(QByteArray& out)>& body) {
    ChildAnswer answer;
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return answer;
    const pid_t pid = forkWithoutPoolThreads();
    if (pid < 0)
        return answer;
    if (pid == 0) {
        ::close(pipeFds[0]);
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit lim{rlim_t(limit), rlim_t(limit)};
        ::setrlimit(RLIMIT_FSIZE, &lim);
        QByteArray out;
        const int code = body(out);
        for (qsizetype done = 0; done < out.size();) {
            const ssize_t n =
                ::write(pipeFds[1], out.constData() + done, size_t(out.size() - done));
            if (n <= 0)
                break;
            done += n;
        }
        ::_exit(code);
    }
    ::close(pipeFds[1]);
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        answer.text.append(buffer, n);
    ::close(pipeFds[0]);
    int status = 0;
    if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
        answer.finished = true;
        answer.code = WEXITSTATUS(status);
    }
    return answer;
}

ChildAnswer RunAsBoundUser(const std::function<int(QByteArray& out)>& body) {
    return RunWithFileSizeLimit(1LL << 40, [&](QByteArray& out) {
        constexpr uid_t kNobody = 65534;
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            return 3;
        return body(out);
    });
}

void MakeReadOnlyFor(const QString& top, const QString& path) {
    constexpr auto kRead = QFileDevice::ReadOwner | QFileDevice::ReadUser | QFileDevice::ReadGroup |
                           QFileDevice::ReadOther;
    constexpr auto kPass = QFileDevice::ExeOwner | QFileDevice::ExeUser | QFileDevice::ExeGroup |
                           QFileDevice::ExeOther;
    const QString topClean = QDir::cleanPath(top);
    for (QString folder = QFileInfo(path).absolutePath();
         folder.startsWith(topClean) && folder.size() >= topClean.size();
         folder = QFileInfo(folder).absolutePath()) {
        QFile::setPermissions(folder, QFile::permissions(folder) | kRead | kPass);
        if (folder == topClean)
            break;
    }
    const bool isFolder = QFileInfo(path).isDir();
    QFile::setPermissions(path, kRead | (isFolder ? kPass : QFileDevice::Permissions()));
}

void ExpectStartNamesTheUnwritableFolder(const QString& folder, const std::function<bool()>& start,
                                         const FakeMessageBox& box) {
    const auto run = [&](QByteArray& out) {
        const bool started = start();
        out = (started ? QStringLiteral("started") : QStringLiteral("ended")).toUtf8();
        for (const auto& call : box.calls)
            out += '|' + call.code.toUtf8() + ':' + call.text.toUtf8();
        return 0;
    };
    const QFileDevice::Permissions before = QFile::permissions(folder);
    const struct {
        const char* cause;
        const char* code;
        bool fullDisk;
    } cases[] = {{"a full disk", "Err5", true}, {"a folder that cannot be written", "Err7", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cause);
        if (!c.fullDisk)
            MakeReadOnlyFor(folder, folder);
        const ChildAnswer answer = c.fullDisk ? RunWithFileSizeLimit(0, run) : RunAsBoundUser(run);
        QFile::setPermissions(folder, before);
        ASSERT_TRUE(answer.finished);
        const QString text = QString::fromUtf8(answer.text);
        const QString expected = QStringLiteral("ended|%1:").arg(QLatin1String(c.code));
        EXPECT_TRUE(text.startsWith(expected)) << text.toStdString();
        EXPECT_EQ(text.count(QLatin1Char('|')), 1) << "one message: " << text.toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral("\r\r") + folder)) << text.toStdString();
    }
    EXPECT_EQ(FolderEntries(folder).filter(QStringLiteral(".lock")), QStringList())
        << "nothing is left behind";
}

bool RunAndKillAfter(int delayMicroseconds, const std::function<void()>& body) {
    const pid_t pid = forkWithoutPoolThreads();
    if (pid < 0)
        return false;
    if (pid == 0) {
        body();
        ::_exit(0);
    }
    ::usleep(useconds_t(delayMicroseconds));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFSIGNALED(status);
}

QStringList FolderEntries(const QString& folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace test
