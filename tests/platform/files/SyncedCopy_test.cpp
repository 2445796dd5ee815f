#include "platform/files/SyncedCopy.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempFolder.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <random>
#include <thread>

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray randomBytes(qsizetype size, unsigned seed) {
    std::mt19937 random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& c : bytes)
        c = char(random());
    return bytes;
}

constexpr qsizetype kStep = 4 << 20; // the copy's step

// Files of every size around the first block and the copy's step: the copy holds the same
// bytes and permissions, and no part file is left.
TEST(SyncedCopy, CopiesTheWholeFileUnderItsName) {
    const qsizetype sizes[] = {0, 1, 4095, 4096, 4097, kStep - 1, kStep, 2 * kStep + 17};
    for (qsizetype size : sizes) {
        SCOPED_TRACE(size);
        test::TempFolder dir;
        const QByteArray bytes = randomBytes(size, unsigned(size));
        const QString from = dir.write(QStringLiteral("file.mdb"), bytes);
        ASSERT_TRUE(QFile::setPermissions(from, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                    QFileDevice::ReadGroup));
        const QString target = dir.file(QStringLiteral("file.mdb.damaged"));
        int parts = 0;
        platform::SyncedCopy copy(from, target, [&parts] { ++parts; });
        ASSERT_TRUE(copy.finish()) << copy.error();
        EXPECT_EQ(readAll(target), bytes);
        EXPECT_EQ(QFile::permissions(target), QFile::permissions(from));
        EXPECT_EQ(parts, size > 0 ? 1 : 0);
        EXPECT_EQ(test::FolderEntries(dir.path()),
                  QStringList({QStringLiteral("file.mdb"), QStringLiteral("file.mdb.damaged")}));
    }
}

// A copy that fails leaves nothing of itself, and never touches a file under the target's name:
// the file missing, a target already there, no room (a file-size limit).
TEST(SyncedCopy, ACopyThatFailsLeavesNothing) {
    test::TempFolder dir;
    const QByteArray bytes = randomBytes(kStep + 5, 7);
    const QString from = dir.write(QStringLiteral("file.mdb"), bytes);
    const QString target = dir.file(QStringLiteral("file.mdb.damaged"));
    {
        platform::SyncedCopy copy(dir.file(QStringLiteral("none.mdb")), target);
        EXPECT_FALSE(copy.finish());
        EXPECT_EQ(copy.error(), ENOENT);
    }
    dir.write(QStringLiteral("file.mdb.damaged"), "another file");
    {
        platform::SyncedCopy copy(from, target);
        EXPECT_FALSE(copy.finish());
        EXPECT_EQ(copy.error(), EEXIST);
    }
    EXPECT_EQ(readAll(target), QByteArray("another file"));
    QFile::remove(target);
    const test::ChildAnswer answer = test::RunWithFileSizeLimit(1 << 20, [&](QByteArray&) {
        platform::SyncedCopy copy(from, target);
        return copy.finish() ? 0 : copy.error();
    });
    ASSERT_TRUE(answer.finished);
    EXPECT_EQ(answer.code, EFBIG);
    EXPECT_EQ(test::FolderEntries(dir.path()), QStringList{QStringLiteral("file.mdb")});
}

// A copy dropped before it is finished is stopped, waited for and removed: nothing is left,
// whether it was stopped halfway or had already ended.
TEST(SyncedCopy, ACopyDroppedUnfinishedLeavesNothing) {
    test::TempFolder dir;
    const QString from = dir.write(QStringLiteral("file.mdb"), randomBytes(3 * kStep, 3));
    const QString target = dir.file(QStringLiteral("file.mdb.damaged"));
    for (int pause : {50, 0}) {
        SCOPED_TRACE(pause);
        {
            // The pause after the first step lets the drop fall inside the copy.
            platform::SyncedCopy copy(from, target, [pause] {
                std::this_thread::sleep_for(std::chrono::milliseconds(pause));
            });
            if (pause == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        EXPECT_EQ(test::FolderEntries(dir.path()), QStringList{QStringLiteral("file.mdb")});
    }
}

} // namespace
