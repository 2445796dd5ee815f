#pragma once
// Test doubles of the replaceable services. `ServicesFixture` installs all of them for
// the life of a test: message boxes are recorded and questions must be scripted (an
// unscripted question fails the test and answers No), the process exit throws
// `ProcessExited` instead of ending the test, the clock and the program folder are fixed.
#include "platform/Services.h"
#include "tests/support/TempFolder.h"

#include <QStringList>
#include <deque>
#include <optional>
#include <gtest/gtest.h>
#include <vector>

namespace test {

struct ProcessExited {
    int code;
};

class FakeMessageBox : public platform::IMessageBox {
public:
    int show(const platform::MessageBoxRequest& request) override;
    void beep() override { ++beeps; }

    // Scripts the answer of the next question.
    void answer(bool yes) { answers.push_back(yes); }
    void answerYes() { answer(true); }
    void answerNo() { answer(false); }
    // Scripts Cancel as the answer of the next question (one that offers it).
    void answerCancel() { answers.push_back(std::nullopt); }

    // The message codes shown, in order ("" for questions and fixed boxes).
    QStringList codes() const;
    // The label keys of the questions asked, in order.
    QStringList questions() const;
    const platform::MessageBoxRequest& last() const { return calls.back(); }
    void clear() { calls.clear(); }

    std::vector<platform::MessageBoxRequest> calls;
    std::deque<std::optional<bool>> answers;
    int beeps = 0;
};

class FakeProcessExit : public platform::IProcessExit {
public:
    [[noreturn]] void exitNow(int code) override { throw ProcessExited{code}; }
};

class FakeClock : public platform::IClock {
public:
    QDate today() override { return date; }
    QDateTime now() override { return QDateTime(date, QTime(0, 0).addMSecs(int(seconds * 1000))); }
    double secondsSinceMidnight() override;

    QDate date{2026, 12, 14};
    double seconds = 12 * 3600;
    // Added to `seconds` at every reading (wrapping at midnight), to let waits end.
    double step = 0;
};

class FakeProgramFolder : public platform::IProgramFolder {
public:
    QString path() override { return folder; }
    QString folder;
};

class FakeHelpViewer : public platform::IHelpViewer {
public:
    void showTopic(const QString& file, int topic) override {
        lastFile = file;
        topics.push_back(topic);
    }
    QString lastFile;
    std::vector<int> topics;
};

// Installs every fake and a temporary program folder holding DUDIVERU.QTX from the
// sources; MessageFilePath, SettingsFilePath and HelpFilePath point into it.
class ServicesFixture : public ::testing::Test {
protected:
    ServicesFixture();
    ~ServicesFixture() override;

    TempFolder programDir;
    FakeMessageBox box;
    FakeProcessExit exit;
    FakeClock clock;
    FakeProgramFolder folder;
    FakeHelpViewer help;

private:
    platform::ServiceOverride<platform::IMessageBox> boxOverride_{&box};
    platform::ServiceOverride<platform::IProcessExit> exitOverride_{&exit};
    platform::ServiceOverride<platform::IClock> clockOverride_{&clock};
    platform::ServiceOverride<platform::IProgramFolder> folderOverride_{&folder};
    platform::ServiceOverride<platform::IHelpViewer> helpOverride_{&help};
};

// The path of a file of the source tree.
QString sourcePath(const QString& relative);

// What the screen tests' main adds to the program files that ServicesFixture sets: where the
// help viewer and the font dialog find help (common's SetProgramFilePaths). Null in the tests
// without widgets.
extern void (*ScreenFilePaths)();

} // namespace test

// ---- Fakes of the machine services ---------------------------------------------------------
#include "platform/ProgramStarter.h"
#include "platform/SystemServices.h"

#include <QLocale>
#include <functional>
#include <optional>

namespace test {

class FakeLocaleSettings : public platform::ILocaleSettings {
public:
    platform::LocaleValues read() override { return values; }
    QLocale dateLocale() override { return dates; }
    platform::LocaleValues values{QStringLiteral("."), QStringLiteral(","), QStringLiteral("$")};
    QLocale dates{QLocale::English, QLocale::UnitedStates};
};

class FakeDiskSpace : public platform::IDiskSpace {
public:
    std::optional<uint64_t> availableBytes(const QString& path) override {
        asked << path;
        return available;
    }
    QString rootOf(const QString&) override { return root; }
    std::optional<uint64_t> available = uint64_t(1) << 40;
    QString root = QStringLiteral("/");
    QStringList asked; // the existing paths queried
};

class FakeProgramStarter : public platform::IProgramStarter {
public:
    bool startDetached(const QString& program) override {
        started << program;
        return ok;
    }
    // Each run is recorded and handed to `onRun`, which acts as the program would (writes
    // its files, asks `keepWaiting` as often as it "hangs") and gives the outcome; without a
    // script nothing starts.
    platform::ProgramRunResult runAndWait(const platform::ProgramRunRequest& request,
                                          const std::function<bool()>& keepWaiting) override {
        runs.push_back(request);
        return onRun ? onRun(request, keepWaiting) : platform::ProgramRunResult{};
    }
    QStringList started;
    bool ok = true;
    std::vector<platform::ProgramRunRequest> runs;
    std::function<platform::ProgramRunResult(const platform::ProgramRunRequest&,
                                             const std::function<bool()>&)>
        onRun;
};

} // namespace test
