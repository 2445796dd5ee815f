#pragma once
// Spelling: the English dictionary (Hunspell) with the user's own word list and the search for
// the unknown words of a text. The dialog that walks through them, and the spell-checker
// service over it, are the screen kit's (platform/widgets/SpellDialog.h).
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class Hunspell;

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

} // namespace platform
