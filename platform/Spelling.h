#pragma once
// Spelling: the English dictionary (Hunspell) with the user's own word list, the dialog that
// walks through the unknown words of a text, and the replaceable spell-checker service that
// the main window's spell check uses.
#include "platform/Services.h"

#include <QDialog>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class Hunspell;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace platform {

// The user's own word list: "userdic.txt" beside the programs, one word a line, UTF-8.
QString userWordListPath();

// The folders searched for the dictionary "en_US.aff" / "en_US.dic", in order: the
// program folder, then the system's Hunspell folders.
QStringList dictionaryFolders();

class Speller {
public:
    // Loads the dictionary and the user's list; creates the list (empty) only when it is
    // missing.
    Speller(const QString& affPath, const QString& dicPath, const QString& userListPath);
    ~Speller();
    Speller(const Speller&) = delete;
    Speller& operator=(const Speller&) = delete;

    // The first "en_US" dictionary of `dictionaryFolders`; nullptr when there is none.
    static std::unique_ptr<Speller> openDefault(const QString& userListPath);

    bool isKnown(const QString& word) const;
    QStringList suggest(const QString& word) const;
    // Accepts the word until the program ends.
    void acceptForSession(const QString& word);
    // Accepts the word from now on: adds it to the user's list; false when the list cannot
    // be written (the word is still accepted for this session).
    bool addToUserList(const QString& word);

private:
    std::string encode(const QString& word) const;
    QString decode(const std::string& word) const;

    std::unique_ptr<Hunspell> hunspell_;
    QString userListPath_;
    bool utf8_ = true;
};

// One word of a text that the dictionaries do not know.
struct Misspelling {
    qsizetype start = 0;
    QString word;
    qsizetype end() const { return start + word.size(); }
};

// The first unknown word at or after `from`. Words are runs of letters with inner
// apostrophes; words touching a digit, single letters and words written in capitals
// (grading codes such as "VVS") are not checked.
std::optional<Misspelling> NextMisspelling(const QString& text, qsizetype from,
                                           const std::function<bool(const QString&)>& isKnown);

// The spell-check dialog: shows each unknown word with the dictionary's suggestions and
// lets the user change it, ignore it, or add it to the user's list. The buttons' handlers
// are public so that tests can press them.
class SpellDialog : public QDialog {
    Q_OBJECT
public:
    SpellDialog(Speller& speller, const QString& text, QWidget* parent = nullptr);

    // Finds the first unknown word; false when there is nothing to report.
    bool start();
    QString text() const { return text_; }
    // The unknown words left when the dialog ended: 0 after a full pass.
    int remaining() const { return remaining_; }
    QString currentWord() const { return current_ ? current_->word : QString(); }
    QStringList suggestions() const;

    void cmdIgnore_Click();
    void cmdIgnoreAll_Click();
    void cmdChange_Click();
    void cmdChangeAll_Click();
    void cmdAdd_Click();
    void cmdCancel_Click();

    QLabel* lblWord;
    QLineEdit* txtChangeTo;
    QListWidget* lstSuggestions;
    QPushButton* cmdIgnore;
    QPushButton* cmdIgnoreAll;
    QPushButton* cmdChange;
    QPushButton* cmdChangeAll;
    QPushButton* cmdAdd;
    QPushButton* cmdCancel;

private:
    void replaceCurrent(const QString& replacement);
    void skipCurrent();
    void advance();
    void showCurrent();
    int countFrom(qsizetype from) const;

    Speller& speller_;
    QString text_;
    qsizetype position_ = 0;
    std::optional<Misspelling> current_;
    QHash<QString, QString> changeAll_;
    int remaining_ = 0;
};

class ISpellChecker {
public:
    virtual ~ISpellChecker() = default;
    // Checks `text` with the user, putting the user's corrections into it. Gives the number
    // of unknown words left to report (0: nothing), or kNoDictionary.
    virtual int check(QString& text) = 0;
    static constexpr int kNoDictionary = -1;
};

template <> ISpellChecker& ServiceSlot<ISpellChecker>::defaultInstance();
ISpellChecker& spellChecker();

} // namespace platform
