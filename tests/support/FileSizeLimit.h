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

// Runs `body` in a child process as a user whom file permissions bind: "nobody" when the tests
// run as root (whom permissions do not stop), else the test's own user. A folder without write
// permission then cannot be written, as a read-only folder cannot. The answer comes back whole.
ChildAnswer RunAsBoundUser(const std::function<int(QByteArray& out)>& body);

// Takes the write permission from `path` (a folder or a file) and makes every folder above it
// that the test made readable and passable for everyone (`top` and below), so that the user of
// RunAsBoundUser reaches it and can read it but not change it.
void MakeReadOnlyFor(const QString& top, const QString& path);

// A program's start-up in a program folder that cannot take the program's lock file, each run
// in a child process: on a full disk (no file may grow), and by a user who may read the folder
// but not write in it. Each start must end at once with the message that names its cause
// ("Err5", "Err7") and the folder, never "Err1" (another copy running). `start` runs the
// program's start-up and gives false when it ended; `box` is the fixture's message box.
class FakeMessageBox;
void ExpectStartNamesTheUnwritableFolder(const QString& folder, const std::function<bool()>& start,
                                         const FakeMessageBox& box);

// Runs `body` in a child process and kills it (SIGKILL) after `delayMicroseconds`; true when
// the kill came before `body` had ended.
bool RunAndKillAfter(int delayMicroseconds, const std::function<void()>& body);

// The names in `folder` (files and folders, hidden ones too), sorted.
QStringList FolderEntries(const QString& folder);

} // namespace test
