/*
 * Gives the message box and the clock scripted, repeatable behaviour and builds the program folder
 * that a test runs in. Each box is recorded, but only a yes/no question uses up an answer; other
 * boxes return Ok at once. The fixture's destructor fails the test when answers are left over.
 */
#include "tests/support/FakeServices.h"

#include "core/AppPaths.h"
#include "core/records.h"

#include <QFile>

namespace test {

void (*ScreenFilePaths)() = nullptr;

int FakeMessageBox::show(const platform::MessageBoxRequest& request) {
    calls.push_back(request);
    if (platform::MsgStyle::AsksYesNo(request.style)) {
        if (answers.empty()) {
            ADD_FAILURE() << "unscripted question (label " << request.labelKey.toStdString()
                          << "): " << request.text.toStdString();
            return platform::MsgResult::No;
        }
        const std::optional<bool> yes = answers.front();
        answers.pop_front();
        // An empty optional is a scripted Cancel. It is returned even when the expectation on the
        // style fails, so the test runs on.
        if (!yes) {
            EXPECT_EQ(request.style & 0x7, platform::MsgStyle::YesNoCancel)
                << "Cancel answered to a question without it";
            return platform::MsgResult::Cancel;
        }
        return *yes ? platform::MsgResult::Yes : platform::MsgResult::No;
    }
    return platform::MsgResult::Ok;
}

QStringList FakeMessageBox::codes() const {
    QStringList out;
    for (const auto& c : calls)
        out << c.code;
    return out;
}

QStringList FakeMessageBox::questions() const {
    QStringList out;
    for (const auto& c : calls)
        if (platform::MsgStyle::AsksYesNo(c.style))
            out << c.labelKey;
    return out;
}

// Gives the time before the step is added: at 86399.5 with a step of 1 it returns 86399.5, and the
// next reading is 0.5. One subtraction wraps only steps shorter than a day.
double FakeClock::secondsSinceMidnight() {
    const double now = seconds;
    seconds += step;
    if (seconds >= 86400.0)
        seconds -= 86400.0;
    return now;
}

QString sourcePath(const QString& relative) {
    return QStringLiteral(QUILLON_TEST_SOURCE_DIR) + QLatin1Char('/') + relative;
}

ServicesFixture::ServicesFixture() {
    // The fake must know the temporary folder before ProgramFolder() is asked below, as the three
    // paths are built from that answer.
    folder.folder = programDir.path();
    QFile::copy(sourcePath(QStringLiteral("resources/DUDIVERU.QTX")),
                programDir.file(QStringLiteral("DUDIVERU.QTX")));
    const QString programFolder = ProgramFolder();
    MessageFilePath = programFolder + QStringLiteral("/DUDIVERU.QTX");
    SettingsFilePath = programFolder + QStringLiteral("/varadazo.ini");
    HelpFilePath = programFolder + QStringLiteral("/DUDIVERU.HLP");
    if (ScreenFilePaths)
        ScreenFilePaths();
}

ServicesFixture::~ServicesFixture() {
    if (!box.answers.empty())
        ADD_FAILURE() << box.answers.size() << " scripted answer(s) were never asked for";
}

} // namespace test
