// The picture converter as the conversion runs it: a whole picture passes through byte for
// byte, anything else leaves no output and a status of its own.
#include "platform/ProgramStarter.h"
#include "platform/files/WholeFile.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/OlderFiles.h"
#include "tests/support/TempFolder.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <optional>

namespace {

using test::older::MakeSamplePicture;
using test::older::SamplePicture;

// The converter's exit statuses as these tests expect them.
constexpr int kWritten = 0, kWrongArguments = 2, kNotAPicture = 3, kCannotWrite = 4;

// Bytes that look random but are the same in every run, as the seed is fixed. The unsigned product
// wraps at 32 bits, and the top byte is taken because the low bits of such a generator repeat
// quickly. The first step gives x = 1025555898, so the first byte is 61.
QByteArray randomBytes() {
    QByteArray bytes(300, '\0');
    uint32_t x = 7;
    for (char& c : bytes) {
        x = x * 1664525u + 1013904223u;
        c = char(x >> 24);
    }
    return bytes;
}

// Runs the built converter with the test's folder as working folder, so a file written under a
// relative name would also land where the tests look. The result keeps how the run ended apart
// from the exit code, which counts only after a normal exit.
platform::ProgramRunResult runConverter(const QStringList& arguments, const QString& folder) {
    platform::ProgramRunRequest request;
    request.program = QStringLiteral(QUILLON_PROGRAM_DIR "/tavirel");
    request.arguments = arguments;
    request.workingFolder = folder;
    request.waitSeconds = 60;
    return platform::programStarter().runAndWait(request, [] { return false; });
}

} // namespace

TEST(Tavirel, PassesWholePicturesThroughAndRefusesEverythingElse) {
    const QByteArray png = MakeSamplePicture(SamplePicture::Png);
    const QByteArray jpeg = MakeSamplePicture(SamplePicture::Jpeg);
    const struct {
        const char* name;
        // An empty array still makes a file of no bytes, so "empty file" and "missing input" are
        // different cases.
        std::optional<QByteArray> input; // none: no input file
        const char* outputFolder;        // below the test folder
        int status;
    } cases[] = {
        {"png", png, "", kWritten},
        {"jpeg", jpeg, "", kWritten},
        {"bmp", MakeSamplePicture(SamplePicture::Bmp), "", kWritten},
        {"cut-off png", MakeSamplePicture(SamplePicture::Damaged), "", kNotAPicture},
        {"cut-off jpeg", jpeg.left(jpeg.size() * 2 / 3), "", kNotAPicture},
        {"random bytes", randomBytes(), "", kNotAPicture},
        {"empty file", QByteArray(), "", kNotAPicture},
        {"missing input", std::nullopt, "", kNotAPicture},
        {"output folder missing", png, "nowhere/", kCannotWrite},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so the file count at the end sees this case's files alone.
        test::TempFolder folder;
        const QString input = folder.file(QStringLiteral("C1.cmp"));
        if (c.input)
            folder.write(QStringLiteral("C1.cmp"), *c.input);
        // With "nowhere/" the output becomes nowhere/C1 in a folder that nobody creates, so a good
        // picture still cannot be written.
        const QString output = folder.file(QLatin1String(c.outputFolder) + QStringLiteral("C1"));
        const auto run = runConverter({input, output}, folder.path());
        ASSERT_EQ(run.end, platform::ProgramRunResult::End::Exited);
        EXPECT_EQ(run.exitCode, c.status);
        if (c.status == kWritten) {
            QFile out(output);
            ASSERT_TRUE(out.open(QIODevice::ReadOnly));
            EXPECT_EQ(out.readAll(), *c.input);
        } else {
            EXPECT_FALSE(QFileInfo::exists(output));
        }
        // Nothing else is left in the folder (no temporary file of the write).
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(),
                  c.input ? 1 + (c.status == kWritten ? 1 : 0) : 0);
    }
}

TEST(Tavirel, WrongArgumentsHaveAStatusOfTheirOwn) {
    test::TempFolder folder;
    const QString input =
        folder.write(QStringLiteral("C1.cmp"), MakeSamplePicture(SamplePicture::Png));
    // No arguments, one, two with an empty output name, and three: the third list has the right
    // count, so the converter must look at the values too.
    for (const QStringList& arguments :
         {QStringList{}, QStringList{input}, QStringList{input, QString()},
          QStringList{input, folder.file(QStringLiteral("C1")), QStringLiteral("extra")}}) {
        const auto run = runConverter(arguments, folder.path());
        EXPECT_EQ(run.end, platform::ProgramRunResult::End::Exited);
        EXPECT_EQ(run.exitCode, kWrongArguments) << arguments.join(u'|').toStdString();
        EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("C1"))));
    }
}

// A converter stopped dead while it writes (here by the file size limit's signal, as a
// process killed mid-write) leaves only a temporary file that the leftover clean-up knows:
// after the clean-up the folder holds the input alone, never a half picture or a stray file.
TEST(Tavirel, AConverterStoppedWhileWritingLeavesOnlyWhatTheCleanUpRemoves) {
    test::TempFolder folder;
    const QByteArray big = MakeSamplePicture(SamplePicture::Png);
    const QString input = folder.write(QStringLiteral("C1.cmp"), big);
    const QString output = folder.file(QStringLiteral("C1"));
    const QByteArray program = QByteArrayLiteral(QUILLON_PROGRAM_DIR "/tavirel");
    // Encoded before the fork, so that the child only hands over ready pointers.
    const QByteArray in = QFile::encodeName(input), out = QFile::encodeName(output);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A whole picture comes out as long as it went in, so half its size is crossed during the
        // write: 1000 bytes would stop at 500. The limit is set in the child alone and lasts
        // through execl.
        const rlim_t limit = rlim_t(big.size() / 2);
        const rlimit fsize{limit, limit};
        setrlimit(RLIMIT_FSIZE, &fsize);
        // An ignored signal stays ignored through execl; the write would then fail with an error
        // instead of killing the converter.
        std::signal(SIGXFSZ, SIG_DFL);
        execl(program.constData(), program.constData(), in.constData(), out.constData(),
              static_cast<char*>(nullptr));
        // Reached only when execl fails. _exit skips the exit handlers and buffered output copied
        // from the test process, and 127 then fails the signal check below.
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Without a death by this very signal, the folder check below would say nothing about an
    // interrupted write.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ)
        << "the converter was not stopped while writing, status " << status;

    platform::RemoveWholeFileLeftovers(folder.path());
    EXPECT_EQ(test::FolderEntries(folder.path()), QStringList{QStringLiteral("C1.cmp")});
}
