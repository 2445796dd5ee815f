#pragma once
// Test doubles of the replaceable services. `ServicesFixture` installs all of them for
// the life of a test: message boxes are recorded and questions must be scripted (an
// unscripted question fails the test and answers No), the process exit throws
// `ProcessExited` instead of ending the test, the clock and the program folder are fixed.
#include "platform/Services.h"
#include "tests/support/TempFolder.h"

#include <QStringList>
#include <deque>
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

    // The message codes shown, in order ("" for questions and fixed boxes).
    QStringList codes() const;
    // The label keys of the questions asked, in order.
    QStringList questions() const;
    const platform::MessageBoxRequest& last() const { return calls.back(); }
    void clear() { calls.clear(); }

    std::vector<platform::MessageBoxRequest> calls;
    std::deque<bool> answers;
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

} // namespace test
