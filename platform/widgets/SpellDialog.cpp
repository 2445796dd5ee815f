/*
 * Walks a text from one unknown word to the next, letting the user settle each, and offers this as
 * the spell-checker service. The service hands the dialog a copy of the text, finds the first word
 * before showing anything, and copies the result back at the end. Each button that settles a word
 * first moves the search position past it and then asks for the next, so the position must be
 * moved before the search goes on. When no word is left the dialog accepts itself; Cancel counts
 * what remains.
 */
#include "platform/widgets/SpellDialog.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace platform {

// ---- The dialog ---------------------------------------------------------------------------

SpellDialog::SpellDialog(Speller& speller, const QString& text, QWidget* parent)
    : QDialog(parent), speller_(speller), text_(text) {
    setObjectName(QStringLiteral("frmSpell"));
    setWindowTitle(QStringLiteral("QUILLON - Spelling"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Not in dictionary:"), this), 0, 0);
    lblWord = new QLabel(this);
    lblWord->setTextFormat(Qt::PlainText);
    lblWord->setObjectName(QStringLiteral("lblWord"));
    QFont bold = lblWord->font();
    bold.setBold(true);
    lblWord->setFont(bold);
    grid->addWidget(lblWord, 0, 1);
    // The two captions carry mnemonics: each label hands its key to the box beside it.
    auto* lblChangeTo = new QLabel(QStringLiteral("Change &to:"), this);
    lblChangeTo->setObjectName(QStringLiteral("lblChangeTo"));
    grid->addWidget(lblChangeTo, 1, 0);
    txtChangeTo = new QLineEdit(this);
    txtChangeTo->setObjectName(QStringLiteral("txtChangeTo"));
    lblChangeTo->setBuddy(txtChangeTo);
    grid->addWidget(txtChangeTo, 1, 1);
    auto* lblSuggestions = new QLabel(QStringLiteral("&Suggestions:"), this);
    lblSuggestions->setObjectName(QStringLiteral("lblSuggestions"));
    grid->addWidget(lblSuggestions, 2, 0, Qt::AlignTop);
    lstSuggestions = new QListWidget(this);
    lstSuggestions->setObjectName(QStringLiteral("lstSuggestions"));
    lblSuggestions->setBuddy(lstSuggestions);
    grid->addWidget(lstSuggestions, 2, 1);

    auto* buttons = new QVBoxLayout;
    auto button = [&](QPushButton*& b, const char* name, const char* caption) {
        b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        // Keeps Change the default button: an auto-default button would take over Enter whenever
        // it had the focus.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    };
    button(cmdIgnore, "cmdIgnore", "&Ignore");
    button(cmdIgnoreAll, "cmdIgnoreAll", "I&gnore All");
    button(cmdChange, "cmdChange", "&Change");
    button(cmdChangeAll, "cmdChangeAll", "Change A&ll");
    button(cmdAdd, "cmdAdd", "&Add");
    buttons->addStretch();
    button(cmdCancel, "cmdCancel", "Cancel");
    cmdChange->setDefault(true);
    grid->addLayout(buttons, 0, 2, 3, 1);

    connect(cmdIgnore, &QPushButton::clicked, this, &SpellDialog::cmdIgnore_Click);
    connect(cmdIgnoreAll, &QPushButton::clicked, this, &SpellDialog::cmdIgnoreAll_Click);
    connect(cmdChange, &QPushButton::clicked, this, &SpellDialog::cmdChange_Click);
    connect(cmdChangeAll, &QPushButton::clicked, this, &SpellDialog::cmdChangeAll_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &SpellDialog::cmdAdd_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &SpellDialog::cmdCancel_Click);
    connect(lstSuggestions, &QListWidget::currentTextChanged, txtChangeTo, &QLineEdit::setText);
    connect(lstSuggestions, &QListWidget::itemDoubleClicked, this, &SpellDialog::cmdChange_Click);
}

// Must run before the dialog is shown, as it fills in the first word; on false there is no current
// word and nothing to show.
bool SpellDialog::start() {
    position_ = 0;
    advance();
    return current_.has_value();
}

QStringList SpellDialog::suggestions() const {
    QStringList out;
    for (int i = 0; i < lstSuggestions->count(); ++i)
        out << lstSuggestions->item(i)->text();
    return out;
}

void SpellDialog::advance() {
    const auto known = [this](const QString& w) { return speller_.isKnown(w); };
    for (;;) {
        current_ = NextMisspelling(text_, position_, known);
        if (!current_) {
            remaining_ = 0;
            // During start() the dialog is not yet visible, so there is nothing to close and the
            // caller learns the outcome from the return value.
            if (isVisible())
                accept();
            return;
        }
        // Words given to Change All are replaced here without being shown. The lookup is by exact
        // spelling, so the same word in other capitals is shown to the user.
        const auto it = changeAll_.constFind(current_->word);
        if (it == changeAll_.constEnd())
            break;
        replaceCurrent(it.value());
    }
    showCurrent();
}

void SpellDialog::showCurrent() {
    lblWord->setText(current_->word);
    lstSuggestions->clear();
    const QStringList s = speller_.suggest(current_->word);
    lstSuggestions->addItems(s);
    // Set after the list is cleared, since losing the current row can empty this box through the
    // list's signal. With no suggestion the word itself is offered, so that pressing Change at
    // once leaves the text as it was.
    txtChangeTo->setText(s.isEmpty() ? current_->word : s.first());
    if (!s.isEmpty())
        lstSuggestions->setCurrentRow(0);
    txtChangeTo->setFocus();
    txtChangeTo->selectAll();
}

void SpellDialog::replaceCurrent(const QString& replacement) {
    text_.replace(current_->start, current_->word.size(), replacement);
    // Counts the new length, not the old: "alot" at 2 replaced by "a lot" gives 2 + 5 = 7. The
    // replacement is not checked itself, so a misspelt one cannot be found over and over.
    position_ = current_->start + replacement.size();
}

void SpellDialog::skipCurrent() { position_ = current_->end(); }

// Counts occurrences, not different words, and asks the speller afresh, so words it has come to
// know during this pass are left out.
int SpellDialog::countFrom(qsizetype from) const {
    const auto known = [this](const QString& w) { return speller_.isKnown(w); };
    int count = 0;
    for (auto m = NextMisspelling(text_, from, known); m;
         m = NextMisspelling(text_, m->end(), known))
        ++count;
    return count;
}

void SpellDialog::cmdIgnore_Click() {
    // The handlers are public and can be called with no word on show, when current_ must not be
    // read.
    if (!current_)
        return;
    skipCurrent();
    advance();
}

void SpellDialog::cmdIgnoreAll_Click() {
    if (!current_)
        return;
    // Told to the speller before the search goes on, so that later occurrences can already pass as
    // known.
    speller_.acceptForSession(current_->word);
    skipCurrent();
    advance();
}

void SpellDialog::cmdChange_Click() {
    if (!current_)
        return;
    // An empty box deletes the word but leaves the blanks around it.
    replaceCurrent(txtChangeTo->text());
    advance();
}

void SpellDialog::cmdChangeAll_Click() {
    if (!current_)
        return;
    changeAll_.insert(current_->word, txtChangeTo->text());
    // The stored pair serves only later words, as the search starts past this one; this occurrence
    // is replaced here.
    replaceCurrent(txtChangeTo->text());
    advance();
}

void SpellDialog::cmdAdd_Click() {
    if (!current_)
        return;
    speller_.addToUserList(current_->word);
    skipCurrent();
    advance();
}

void SpellDialog::cmdCancel_Click() {
    // Counts from the start of the word on show, so that word is included: Cancel at the first of
    // three gives 3.
    remaining_ = current_ ? countFrom(current_->start) : 0;
    reject();
}

// ---- The service --------------------------------------------------------------------------

namespace {

class DialogSpellChecker final : public ISpellChecker {
public:
    int check(QString& text) override {
        const QString listPath = userWordListPath();
        // The speller is kept between checks and opened again when the user's list has another
        // path. A failed opening leaves it null, so the next check tries again.
        if (!speller_ || listPath != listPath_) {
            speller_ = Speller::openDefault(listPath);
            listPath_ = listPath;
        }
        if (!speller_)
            return kNoDictionary;
        SpellDialog dialog(*speller_, text, QApplication::activeWindow());
        if (!dialog.start())
            return 0;
        // Closing the window counts as Cancel.
        if (dialog.exec() != QDialog::Accepted && dialog.remaining() == 0)
            dialog.cmdCancel_Click();
        // Copied back after Cancel too: corrections made before it are kept.
        text = dialog.text();
        return dialog.remaining();
    }

private:
    std::unique_ptr<Speller> speller_;
    QString listPath_;
};

} // namespace

template <> ISpellChecker& ServiceSlot<ISpellChecker>::defaultInstance() {
    // Made at the first call and kept until the program ends, and its speller with it.
    static DialogSpellChecker s;
    return s;
}
ISpellChecker& spellChecker() { return ServiceSlot<ISpellChecker>::get(); }

} // namespace platform
