#pragma once
// The spell-check dialog and the replaceable spell-checker service that the main window's
// spell check uses; the dictionary itself is platform/Spelling.h.
#include "platform/Services.h"
#include "platform/Spelling.h"

#include <QDialog>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace platform {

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
