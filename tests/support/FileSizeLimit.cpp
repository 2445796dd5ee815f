#include "tests/support/FileSizeLimit.h"

#include <QDir>
#include <QThreadPool>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test {

namespace {
// A child forked from this process has only the forking thread. Qt draws large fills on the
// threads of its global pool; a child that found the parent's idle pool threads in the
// pool's books would hand them work they never do, and wait for it for ever. The pool's
// threads are ended before every fork, so that a child starts its own.
pid_t forkWithoutPoolThreads() {
    QThreadPool::globalInstance()->waitForDone();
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
