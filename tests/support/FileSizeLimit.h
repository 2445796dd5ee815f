#pragma once
// Writes that fail part-way: `body` runs in a child process whose files may grow to `limit`
// bytes at most (SIGXFSZ ignored, so a write beyond the limit is taken in part or refused
// with "File too large", as on a disk that fills). The child's answer comes back whole.
#include <QByteArray>
#include <QStringList>
#include <functional>

namespace test {

struct ChildAnswer {
    bool finished = false; // the child ended normally (no crash, no time-out)
    int code = -1;         // its exit code
    QByteArray text;       // what `body` put into `out`
};

ChildAnswer RunWithFileSizeLimit(qint64 limit, const std::function<int(QByteArray& out)>& body);

// Runs `body` in a child process and kills it (SIGKILL) after `delayMicroseconds`; true when
// the kill came before `body` had ended.
bool RunAndKillAfter(int delayMicroseconds, const std::function<void()>& body);

// The names in `folder` (files and folders, hidden ones too), sorted.
QStringList FolderEntries(const QString& folder);

} // namespace test
