#include "platform/ProfileFile.h"
#include "platform/files/WholeFile.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempFolder.h"

#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray payload(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char('a' + i % 26);
    return bytes;
}

constexpr qint64 kLimit = 64 * 1024;

struct Case {
    const char* name;
    qsizetype size;  // bytes written
    qsizetype piece; // bytes a write
};

class WholeFileFault : public ::testing::TestWithParam<Case> {};

// A write beyond the file-size limit is taken in part and refused at the next call, which
// Qt's own file reports as a short count with no error.
TEST_P(WholeFileFault, AWriteCutShortLeavesTheEarlierFileAndSaysWhy) {
    const Case c = GetParam();
    test::TempFolder dir;
    const QString target = dir.write(QStringLiteral("cert.pdf"), "the earlier file");
    const QByteArray bytes = payload(c.size);
    const test::ChildAnswer answer = test::RunWithFileSizeLimit(kLimit, [&](QByteArray& out) {
        platform::WholeFile file(target);
        if (!file.open())
            return 2;
        for (qsizetype at = 0; at < bytes.size(); at += c.piece)
            file.write(bytes.constData() + at, std::min(c.piece, bytes.size() - at));
        const bool ok = file.commit();
        out = file.reason().toUtf8();
        return ok ? 0 : 1;
    });
    ASSERT_TRUE(answer.finished);
    if (c.size <= kLimit) {
        EXPECT_EQ(answer.code, 0) << answer.text.constData();
        EXPECT_EQ(readAll(target), bytes);
    } else {
        EXPECT_EQ(answer.code, 1) << "a file cut short was reported as written";
        EXPECT_EQ(answer.text, QByteArray("File too large"));
        EXPECT_EQ(readAll(target), QByteArray("the earlier file"));
    }
    EXPECT_EQ(test::FolderEntries(dir.path()), QStringList({QStringLiteral("cert.pdf")}));
}

INSTANTIATE_TEST_SUITE_P(Writes, WholeFileFault,
                         ::testing::Values(Case{"OneLargeWrite", 148 * 1024, 148 * 1024},
                                           Case{"SmallWrites", 148 * 1024, 1000},
                                           Case{"CutInTheLastBuffer", kLimit + 10, 4096},
                                           Case{"FitsTheLimit", kLimit, 7000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WholeFile, ACancelledOrUnfinishedFileLeavesNothing) {
    test::TempFolder dir;
    const QString target = dir.write(QStringLiteral("a.csv"), "old");
    {
        platform::WholeFile file(target);
        ASSERT_TRUE(file.open());
        file.write("new");
    }
    platform::WholeFile cancelled(target);
    ASSERT_TRUE(cancelled.open());
    cancelled.write("new");
    cancelled.cancel();
    EXPECT_EQ(readAll(target), QByteArray("old"));
    EXPECT_EQ(test::FolderEntries(dir.path()), QStringList({QStringLiteral("a.csv")}));
}

// A writer killed at any moment leaves the earlier file or the whole new one; its temporary
// file is known by its name and removed once its process has ended, and nothing else is.
TEST(WholeFile, AWriterKilledAtAnyMomentLeavesAWholeFileAndALeftoverKnownAsOurs) {
    test::TempFolder dir;
    const QByteArray earlier("the earlier file");
    const QString target = dir.write(QStringLiteral("export.csv"), earlier);
    const QString other = dir.write(QStringLiteral("export.csv.quillon-1-0.tmp.bak"), "others");
    const QByteArray bytes = payload(4 * 1024 * 1024);
    const auto writeAll = [&] {
        platform::WholeFile file(target);
        if (!file.open())
            return false;
        for (qsizetype at = 0; at < bytes.size(); at += 1000)
            file.write(bytes.constData() + at, std::min<qsizetype>(1000, bytes.size() - at));
        return file.commit();
    };
    // How long one whole write takes here (a second one, as the children write with the
    // payload and the file system warm), so that the kills fall inside it.
    ASSERT_TRUE(writeAll());
    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(writeAll());
    const int micros = std::max<int>(1000, int(timer.nsecsElapsed() / 1000));
    ASSERT_TRUE(platform::WriteWholeFile(target, earlier));
    int killed = 0, older = 0, whole = 0, leftovers = 0;
    // Whatever moments the kills meet: a writer that stops dead half-way, without any clean-up.
    const test::ChildAnswer stopped =
        test::RunWithFileSizeLimit(bytes.size() * 2, [&](QByteArray&) -> int {
            auto* file = new platform::WholeFile(target);
            if (file->open())
                file->write(bytes.constData(), bytes.size() / 2);
            ::_exit(3);
        });
    ASSERT_TRUE(stopped.finished);
    EXPECT_EQ(readAll(target), earlier);
    leftovers += int(test::FolderEntries(dir.path()).size()) - 2;
    platform::RemoveWholeFileLeftovers(dir.path());
    for (int k = 0; k < 25; ++k) {
        // The moments spread over twice one write's time.
        killed += test::RunAndKillAfter(micros * k / 12, [&] { writeAll(); });
        const QByteArray now = readAll(target);
        if (now == earlier) {
            ++older;
        } else {
            EXPECT_EQ(now, bytes) << k;
            ++whole;
            ASSERT_TRUE(platform::WriteWholeFile(target, earlier));
        }
        leftovers += int(test::FolderEntries(dir.path()).size()) - 2;
        platform::RemoveWholeFileLeftovers(dir.path());
        EXPECT_EQ(test::FolderEntries(dir.path()),
                  QStringList({QStringLiteral("export.csv"),
                               QStringLiteral("export.csv.quillon-1-0.tmp.bak")}))
            << k;
    }
    std::printf("whole file: %d kills, earlier file kept %d, whole new file %d, "
                "temporary files removed %d\n",
                killed, older, whole, leftovers);
    EXPECT_GT(killed, 0);
    EXPECT_GT(leftovers, 0);
    EXPECT_EQ(readAll(other), QByteArray("others"));
}

// The temporary file is named as ours, and only a file of an ended process is removed.
TEST(WholeFile, TheTemporaryFileIsNamedAsOursAndKeptWhileItsProcessRuns) {
    test::TempFolder dir;
    const QString target = dir.file(QStringLiteral("1.bmp"));
    platform::WholeFile file(target);
    ASSERT_TRUE(file.open());
    EXPECT_TRUE(
        file.temporaryPath().startsWith(target + QStringLiteral(".quillon-%1-").arg(::getpid())));
    EXPECT_TRUE(file.temporaryPath().endsWith(QStringLiteral(".tmp")));
    platform::RemoveWholeFileLeftovers(dir.path());
    EXPECT_TRUE(QFile::exists(file.temporaryPath()));
    file.write("page");
    ASSERT_TRUE(file.commit());
    EXPECT_EQ(test::FolderEntries(dir.path()), QStringList({QStringLiteral("1.bmp")}));
}

// A leftover's process is read from its name only when the name is wholly of the form.
TEST(WholeFile, ALeftoversProcessIsReadOnlyFromANameOfTheForm) {
    const struct {
        const char* rest;
        const char* tail;
        Qt::CaseSensitivity cs;
        const char* process;
    } cases[] = {{"12-3.tmp", ".tmp", Qt::CaseSensitive, "12"},
                 {"12-3.TMP", ".tmp", Qt::CaseSensitive, ""},
                 {"12-3.BMP", ".bmp", Qt::CaseInsensitive, "12"},
                 {"12-3.tmpx", ".tmp", Qt::CaseSensitive, ""},
                 {"-3.tmp", ".tmp", Qt::CaseSensitive, ""},
                 {"12-.tmp", ".tmp", Qt::CaseSensitive, ""},
                 {"12.tmp", ".tmp", Qt::CaseSensitive, ""},
                 {"1a-3.tmp", ".tmp", Qt::CaseSensitive, ""},
                 {"12-3-4.tmp", ".tmp", Qt::CaseSensitive, ""},
                 {"", ".tmp", Qt::CaseSensitive, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(platform::LeftoverProcess(QString::fromLatin1(c.rest),
                                            QString::fromLatin1(c.tail), c.cs)
                      .toString(),
                  QString::fromLatin1(c.process))
            << c.rest;
    // A temporary file is known by the last mark in its name, after a target's name: of these
    // files of an ended process, only the first is one.
    test::TempFolder dir;
    for (const char* name : {"a.quillon-999999999-2.tmp", ".quillon-999999999-2.tmp",
                             "a.quillon-999999999-2.tmp.quillon-x-4.tmp"}) {
        QFile f(dir.file(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    platform::RemoveWholeFileLeftovers(dir.path());
    EXPECT_EQ(test::FolderEntries(dir.path()),
              QStringList({QStringLiteral(".quillon-999999999-2.tmp"),
                           QStringLiteral("a.quillon-999999999-2.tmp.quillon-x-4.tmp")}));
}

// Keeping an existing file: a file that is there is never replaced, and that is a failure.
TEST(WholeFile, KeepingAnExistingFileRefusesToReplaceIt) {
    test::TempFolder dir;
    const QString target = dir.file(QStringLiteral("DUDIVERU.MDB"));
    platform::WholeFile file(target);
    ASSERT_TRUE(file.open());
    file.write("copy");
    dir.write(QStringLiteral("DUDIVERU.MDB"), "appeared meanwhile");
    EXPECT_FALSE(file.commit(platform::WholeFile::Existing::Keep));
    EXPECT_FALSE(file.reason().isEmpty());
    EXPECT_EQ(readAll(target), QByteArray("appeared meanwhile"));
    EXPECT_EQ(test::FolderEntries(dir.path()), QStringList({QStringLiteral("DUDIVERU.MDB")}));
}

TEST(WholeFile, AFolderThatCannotBeWrittenGivesTheReason) {
    QString reason;
    EXPECT_FALSE(
        platform::WriteWholeFile(QStringLiteral("/nonexistent-folder/x.ini"), "x", &reason));
    EXPECT_FALSE(reason.isEmpty());
}

// The settings file is written the same way.
TEST(WholeFile, ASettingsFileCutShortKeepsTheEarlierFile) {
    test::TempFolder dir;
    const QString ini = dir.write(QStringLiteral("varadazo.ini"), "[Paths]\r\nData=D\r\n");
    const test::ChildAnswer answer = test::RunWithFileSizeLimit(1024, [&](QByteArray&) {
        return platform::writeProfileString(ini, QStringLiteral("Paths"), QStringLiteral("Long"),
                                            QString(4000, QLatin1Char('x')))
                   ? 0
                   : 1;
    });
    ASSERT_TRUE(answer.finished);
    EXPECT_EQ(answer.code, 1);
    EXPECT_EQ(readAll(ini), QByteArray("[Paths]\r\nData=D\r\n"));
    EXPECT_EQ(test::FolderEntries(dir.path()), QStringList({QStringLiteral("varadazo.ini")}));
}

} // namespace
