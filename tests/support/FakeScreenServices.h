#pragma once
// Fakes of the services that only the screen kit has (the spell check, the standard dialogs),
// and the fixture that installs them over the headless ones of FakeServices.h.
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/SpellDialog.h"
#include "tests/support/FakeServices.h"

#include <QDir>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <deque>
#include <optional>
#include <vector>

namespace test {

// Knows every word but `unknownWords`; a correction scripted for an unknown word is made
// as the user would make it in the dialog, every other unknown word is left to report.
class FakeSpellChecker : public platform::ISpellChecker {
public:
    int check(QString& text) override;
    QStringList unknownWords;
    QHash<QString, QString> corrections;
    bool noDictionary = false;
    QStringList checked; // the texts handed to the checker
};

// Scripted dialogs: each dialog takes the next scripted answer of its kind; an unscripted
// dialog fails the test and is cancelled.
class FakeDialogs : public platform::IDialogs {
public:
    std::optional<QString> fileDialog(const platform::FileDialogRequest& request) override;
    bool printerSetup(int flags) override;
    std::optional<platform::FontChoice>
    fontDialog(const platform::FontDialogRequest& request) override;

    void answerFile(const QString& path) { files.push_back(path); }
    void cancelFile() { files.push_back(std::nullopt); }
    void answerPrinter(bool ok) { printers.push_back(ok); }
    // OK in the printer setup after choosing this paper and orientation there.
    void choosePrinterPaper(const QPageSize& paper, QPageLayout::Orientation orientation) {
        printers.push_back(true);
        printerChoices.push_back(QPageLayout(paper, orientation, QMarginsF()));
    }
    void answerFont(const platform::FontChoice& font) { fonts.push_back(font); }
    void cancelFont() { fonts.push_back(std::nullopt); }
    QString homeFolder() override { return home; }
    QString home = QDir::homePath();

    std::deque<std::optional<QString>> files;
    std::deque<bool> printers;
    std::deque<std::optional<platform::FontChoice>> fonts;
    std::vector<platform::FileDialogRequest> fileRequests;
    std::vector<int> printerRequests; // their flags
    // The programs' printer's paper and orientation as each printer setup opened.
    std::vector<QPageLayout> printerShown;
    std::deque<QPageLayout> printerChoices;
    std::vector<platform::FontDialogRequest> fontRequests;
};

// ServicesFixture with the fakes above installed as well.
class InputServicesFixture : public ServicesFixture {
protected:
    ~InputServicesFixture() override;

    FakeLocaleSettings locale;
    FakeDiskSpace disk;
    FakeProgramStarter starter;
    FakeSpellChecker speller;
    FakeDialogs dialogs;

private:
    platform::ServiceOverride<platform::ILocaleSettings> localeOverride_{&locale};
    platform::ServiceOverride<platform::IDiskSpace> diskOverride_{&disk};
    platform::ServiceOverride<platform::IProgramStarter> starterOverride_{&starter};
    platform::ServiceOverride<platform::ISpellChecker> spellerOverride_{&speller};
    platform::ServiceOverride<platform::IDialogs> dialogsOverride_{&dialogs};
};

} // namespace test
