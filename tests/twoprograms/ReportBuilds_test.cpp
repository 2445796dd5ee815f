// Three reports programs on one data folder press Find at the same moment: each lists every
// row it found, none waits for another's build and none fails, and an appraisal program that
// saves meanwhile is never refused. A build that meets a save being committed waits for it and
// says so in the status bar meanwhile.
#include "tests/reports/ReportListFixture.h"
#include "tests/twoprograms/OtherProgramsLock.h"

#include <QProcess>
#include <QThread>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

using namespace test;

namespace {

class ReportBuildsTest : public ReportListTest {
protected:
    // A program of ours started on the appraisal database, its errors forwarded.
    std::unique_ptr<QProcess> startChild(const char* program, const QStringList& args) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QString::fromUtf8(program), args);
        return p;
    }
    // The next line the program prints ("" when it prints none within a minute).
    static std::string lineOf(QProcess& p) {
        while (!p.canReadLine())
            if (!p.waitForReadyRead(60000))
                return std::string();
        return p.readLine().trimmed().toStdString();
    }
};

// Records the notes that the work shows in the status bar. When the build shows its progress
// bar, before its first read, another program begins to commit a save that holds the file for
// most of a second.
struct SaveAtTheBuild : core::Progress {
    QStringList notes;
    core::Progress* before = &core::progress();
    std::thread other;
    QString path;
    explicit SaveAtTheBuild(const QString& file) : path(file) { core::setProgress(this); }
    ~SaveAtTheBuild() override {
        core::setProgress(before);
        if (other.joinable())
            other.join();
    }
    void showNote(const QString& text) override { notes << text; }
    void showBar() override {
        if (other.joinable())
            return;
        std::atomic<bool> held{false};
        other = std::thread([this, &held] {
            const OtherProgramsLock lock(path);
            held = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(900));
        });
        while (!held)
            std::this_thread::yield();
    }
};

} // namespace

// The first program's build stops half-way, its read under way, while the other two build
// theirs whole; then the appraisal program saves, and the first build goes on. Every list
// holds every item found, and every save is stored.
TEST_F(ReportBuildsTest, ThreeProgramsListAtOnceAndASaveMeanwhileIsNeverRefused) {
    constexpr int kClients = 600;
    constexpr int kSaves = 5;
    addClients(0, kClients);
    const int32_t writerClient = addClient(QStringLiteral("Writer"));
    closeDb();
    const std::string everyRow =
        "built " + std::to_string(kClients) + " listed " + std::to_string(kClients) + " error 0";

    const QString db = appraisalDb();
    const QStringList together{db, QStringLiteral("L"), QStringLiteral("together")};
    std::unique_ptr<QProcess> first =
        startChild(REPORTS_CHILD, together + QStringList{QStringLiteral("pause")});
    std::unique_ptr<QProcess> second = startChild(REPORTS_CHILD, together);
    std::unique_ptr<QProcess> third = startChild(REPORTS_CHILD, together);
    for (QProcess* p : {first.get(), second.get(), third.get()})
        ASSERT_EQ(lineOf(*p), "ready");
    for (QProcess* p : {first.get(), second.get(), third.get()})
        p->write("go\n");
    ASSERT_EQ(lineOf(*first), "building");
    // While the first is half-way, the other two list whole.
    for (QProcess* p : {second.get(), third.get()}) {
        EXPECT_EQ(lineOf(*p), everyRow);
        ASSERT_TRUE(p->waitForFinished(60000));
        EXPECT_EQ(p->exitCode(), 0);
    }

    // The appraisal program saves its items while the first build still reads.
    std::unique_ptr<QProcess> writer =
        startChild(WRITER_CHILD, {db, QStringLiteral("save"), QString::number(writerClient),
                                  QString::number(kSaves), QStringLiteral("W")});
    ASSERT_EQ(lineOf(*writer), "ready");
    writer->write("go\n");
    QThread::msleep(100);
    first->write("on\n");
    EXPECT_EQ(lineOf(*first), everyRow) << "the list as the file stood when it was found";
    ASSERT_TRUE(first->waitForFinished(60000));
    EXPECT_EQ(first->exitCode(), 0);
    const std::string saved = lineOf(*writer);
    EXPECT_EQ(saved.rfind("ops=" + std::to_string(kSaves) + " failed=0", 0), 0u) << saved;
    ASSERT_TRUE(writer->waitForFinished(60000));
    EXPECT_EQ(writer->exitCode(), 0);
    openDb();
    EXPECT_EQ(itemCount(), kClients + kSaves);
}

// Another program commits a save that holds the file for most of a second while Find is
// pressed: the build waits for it, saying so in the status bar, then lists every row.
TEST_F(ReportBuildsTest, ABuildThatMeetsASaveWaitsForItAndSaysSo) {
    constexpr int kClients = 4;
    addClients(0, kClients);
    enterClientSearch(QStringLiteral("L"));
    ASSERT_FALSE(HasFatalFailure());
    SaveAtTheBuild recorder(appraisalDb());
    client()->cmdFindC_Click();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    ASSERT_NE(list(), nullptr);
    EXPECT_EQ(list()->lblCount->text(), QString::number(kClients));
    EXPECT_TRUE(box.codes().isEmpty()) << box.codes().join(u',').toStdString();
    EXPECT_EQ(recorder.notes, QStringList({GetMessageText(msg::Rpt7), QString()}))
        << "said while it waited, taken away once the list was built";
}
