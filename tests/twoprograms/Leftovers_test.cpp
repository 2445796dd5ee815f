// A PDF or export that a program was writing when it was stopped dead leaves its temporary
// file beside the target, in a folder of the user's choice; the next start removes it.
#include "core/AppPaths.h"
#include "data/Maintenance.h"
#include "reports/ExportFile.h"
#include "tests/support/FakeServices.h"
#include "tests/support/FileSizeLimit.h"

#include <QFile>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace test;

namespace {

class LeftoversTest : public ServicesFixture {
protected:
    // A program that has written part of an export to `target` and is still writing.
    pid_t startExport(const QString& target) {
        int ready[2];
        EXPECT_EQ(::pipe(ready), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            reports::SaveExportFile(
                target,
                [&](QIODevice& out) {
                    out.write(QByteArray(70000, 'x')); // more than one buffer: on the disk
                    if (::write(ready[1], "r", 1) != 1)
                        _exit(3);
                    for (;;)
                        ::pause();
                    return true;
                },
                nullptr);
            _exit(0);
        }
        char r = 0;
        EXPECT_EQ(::read(ready[0], &r, 1), 1);
        ::close(ready[0]);
        ::close(ready[1]);
        return pid;
    }
};

} // namespace

TEST_F(LeftoversTest, TheTemporaryFileOfAnExportStoppedDeadIsRemovedAtTheNextStart) {
    TempFolder user; // the folder the user chose for the export
    const QString target = user.write(QStringLiteral("clients.csv"), "the earlier export");
    const pid_t writer = startExport(target);
    ASSERT_GT(writer, 0);
    EXPECT_EQ(FolderEntries(user.path()).size(), 2) << "the target and its temporary file";

    // Another program starts meanwhile: the running write keeps its file.
    RemoveLeftoverFiles(false);
    EXPECT_EQ(FolderEntries(user.path()).size(), 2);

    ::kill(writer, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    EXPECT_EQ(FolderEntries(user.path()).size(), 2) << "stopped dead, the file stays";

    RemoveLeftoverFiles(false); // the next start
    EXPECT_EQ(FolderEntries(user.path()), QStringList({QStringLiteral("clients.csv")}));
    QFile earlier(target);
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), QByteArray("the earlier export"));
    // The note of the write is gone with it; nothing else of the program folder is touched.
    for (const QString& name : FolderEntries(programDir.path()))
        EXPECT_TRUE(OutputNoteProcess(name).isEmpty()) << name.toStdString();
}

// A write that ends, well or not, leaves no note behind.
TEST_F(LeftoversTest, AFinishedExportLeavesNoNote) {
    TempFolder user;
    const QString target = user.file(QStringLiteral("list.csv"));
    const QStringList before = FolderEntries(programDir.path());
    EXPECT_TRUE(reports::SaveExportFile(
        target, [](QIODevice& out) { return out.write("a,b\r\n") == 5; }, nullptr));
    EXPECT_FALSE(reports::SaveExportFile(
        target, [](QIODevice&) { return false; }, nullptr));
    EXPECT_EQ(FolderEntries(programDir.path()), before);
}
