#include "tests/support/FakeServices.h"

#include "common/modInit.h"
#include "core/AppPaths.h"
#include "core/records.h"

#include <QFile>
#include <QRegularExpression>

namespace test {

int FakeMessageBox::show(const platform::MessageBoxRequest& request) {
    calls.push_back(request);
    if ((request.style & 0x7) == platform::MsgStyle::YesNo) {
        if (answers.empty()) {
            ADD_FAILURE() << "unscripted question (label " << request.labelKey.toStdString()
                          << "): " << request.text.toStdString();
            return platform::MsgResult::No;
        }
        const bool yes = answers.front();
        answers.pop_front();
        return yes ? platform::MsgResult::Yes : platform::MsgResult::No;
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
        if ((c.style & 0x7) == platform::MsgStyle::YesNo)
            out << c.labelKey;
    return out;
}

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
    folder.folder = programDir.path();
    QFile::copy(sourcePath(QStringLiteral("resources/DUDIVERU.QTX")),
                programDir.file(QStringLiteral("DUDIVERU.QTX")));
    SetProgramFilePaths();
}

ServicesFixture::~ServicesFixture() {
    if (!box.answers.empty())
        ADD_FAILURE() << box.answers.size() << " scripted answer(s) were never asked for";
}

} // namespace test

// ---- Fakes of the input, dialog and machine services ------------------------------------------
namespace test {

int FakeSpellChecker::check(QString& text) {
    checked << text;
    if (noDictionary)
        return kNoDictionary;
    int left = 0;
    for (const QString& word : unknownWords) {
        const QRegularExpression whole(
            QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(word)));
        const auto it = corrections.constFind(word);
        if (it != corrections.constEnd())
            text.replace(whole, it.value());
        else
            left += int(text.count(whole));
    }
    return left;
}

namespace {
template <class T> T nextAnswer(std::deque<T>& answers, const char* kind, T cancelled) {
    if (answers.empty()) {
        ADD_FAILURE() << "unscripted " << kind << " dialog";
        return cancelled;
    }
    std::swap(cancelled, answers.front());
    answers.pop_front();
    return cancelled;
}
} // namespace

std::optional<QString> FakeDialogs::fileDialog(const platform::FileDialogRequest& request) {
    fileRequests.push_back(request);
    return nextAnswer(files, "file", std::optional<QString>());
}

bool FakeDialogs::printerSetup(int flags) {
    printerRequests.push_back(flags);
    return nextAnswer(printers, "printer", false);
}

std::optional<platform::FontChoice>
FakeDialogs::fontDialog(const platform::FontDialogRequest& request) {
    fontRequests.push_back(request);
    return nextAnswer(fonts, "font", std::optional<platform::FontChoice>());
}

InputServicesFixture::~InputServicesFixture() {
    if (!dialogs.files.empty() || !dialogs.printers.empty() || !dialogs.fonts.empty())
        ADD_FAILURE() << "scripted dialog answer(s) were never asked for";
}

} // namespace test
