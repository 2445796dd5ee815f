/*
 * Answers the spell check and the standard dialogs from what a test scripted. A dialog request is
 * recorded first and then takes the front of the queue of its kind, so the request can be examined
 * even when no answer was left. An empty queue fails the test, and so does a file, printer or font
 * answer still queued when the fixture ends.
 */
#include "tests/support/FakeScreenServices.h"

#include <QPrinter>
#include <QRegularExpression>

namespace test {

int FakeSpellChecker::check(QString& text) {
    checked << text;
    if (noDictionary)
        return kNoDictionary;
    int left = 0;
    for (const QString& word : unknownWords) {
        // Only whole words match, and escape() keeps signs in the word literal. With "teh"
        // unknown, "teh tehran teh" adds 2 to the result; with "the" scripted for it, both are
        // replaced and nothing is added.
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
    QPrinter& printer = platform::programPrinter();
    printerShown.push_back(printer.pageLayout());
    const bool ok = nextAnswer(printers, "printer", false);
    // The layout was recorded above, before this change. A cancelled setup leaves the scripted
    // paper queued.
    if (ok && !printerChoices.empty()) {
        printer.setPageSize(printerChoices.front().pageSize());
        printer.setPageOrientation(printerChoices.front().orientation());
        printerChoices.pop_front();
    }
    return ok;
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
