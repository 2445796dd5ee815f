#include "platform/Spelling.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include "platform/files/WholeFile.h"
#include <QVBoxLayout>
#include <hunspell/hunspell.hxx>

namespace platform {

QString userWordListPath() { return programFolder().path() + QStringLiteral("/userdic.txt"); }

QStringList dictionaryFolders() {
    return {programFolder().path(), QStringLiteral("/usr/share/hunspell"),
            QStringLiteral("/usr/share/myspell/dicts")};
}

// ---- Speller ------------------------------------------------------------------------------

Speller::Speller(const QString& affPath, const QString& dicPath, const QString& userListPath)
    : hunspell_(std::make_unique<Hunspell>(QFile::encodeName(affPath).constData(),
                                           QFile::encodeName(dicPath).constData())),
      userListPath_(userListPath) {
    utf8_ = QString::fromStdString(hunspell_->get_dict_encoding())
                .compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0;
    QFile list(userListPath_);
    if (!list.exists()) {
        // The list is the user's: made when missing, never replaced.
        if (list.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            list.close();
        return;
    }
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    for (const QByteArray& line : list.readAll().split('\n')) {
        const QString word = QString::fromUtf8(line).trimmed();
        if (!word.isEmpty())
            hunspell_->add(encode(word));
    }
}

Speller::~Speller() = default;

std::unique_ptr<Speller> Speller::openDefault(const QString& userListPath) {
    for (const QString& folder : dictionaryFolders()) {
        const QString aff = folder + QStringLiteral("/en_US.aff");
        const QString dic = folder + QStringLiteral("/en_US.dic");
        if (QFileInfo::exists(aff) && QFileInfo::exists(dic))
            return std::make_unique<Speller>(aff, dic, userListPath);
    }
    return nullptr;
}

std::string Speller::encode(const QString& word) const {
    return utf8_ ? word.toStdString() : word.toLatin1().toStdString();
}

QString Speller::decode(const std::string& word) const {
    return utf8_ ? QString::fromStdString(word)
                 : QString::fromLatin1(word.data(), qsizetype(word.size()));
}

bool Speller::isKnown(const QString& word) const { return hunspell_->spell(encode(word)); }

QStringList Speller::suggest(const QString& word) const {
    QStringList out;
    for (const std::string& s : hunspell_->suggest(encode(word)))
        out << decode(s);
    return out;
}

void Speller::acceptForSession(const QString& word) { hunspell_->add(encode(word)); }

bool Speller::addToUserList(const QString& word) {
    acceptForSession(word);
    // The list is written whole with the new word: a disk that fills never leaves half a
    // word in it, nor a list cut short.
    QByteArray bytes;
    QFile list(userListPath_);
    if (list.exists()) {
        if (!list.open(QIODevice::ReadOnly))
            return false;
        bytes = list.readAll();
        if (list.error() != QFileDevice::NoError)
            return false;
        list.close();
    }
    if (!bytes.isEmpty() && !bytes.endsWith('\n'))
        bytes += '\n';
    bytes += word.toUtf8() + '\n';
    return WriteWholeFile(userListPath_, bytes);
}

// ---- Finding words ------------------------------------------------------------------------

namespace {
bool isApostrophe(QChar c) { return c == QLatin1Char('\'') || c == QChar(0x2019); }
} // namespace

std::optional<Misspelling> NextMisspelling(const QString& text, qsizetype from,
                                           const std::function<bool(const QString&)>& isKnown) {
    const qsizetype n = text.size();
    qsizetype i = std::max<qsizetype>(from, 0);
    // Start at a word boundary.
    while (i > 0 && i < n && text[i - 1].isLetterOrNumber())
        ++i;
    while (i < n) {
        if (!text[i].isLetterOrNumber()) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        bool hasDigit = false;
        while (i < n) {
            if (text[i].isLetter() || text[i].isMark()) {
                ++i;
            } else if (text[i].isNumber() || text[i] == QLatin1Char('_')) {
                hasDigit = true;
                ++i;
            } else if (isApostrophe(text[i]) && i + 1 < n && text[i + 1].isLetter() && i > start) {
                ++i;
            } else {
                break;
            }
        }
        const QString word = text.mid(start, i - start);
        if (hasDigit || word.size() < 2 || word == word.toUpper())
            continue;
        if (!isKnown(word))
            return Misspelling{start, word};
    }
    return std::nullopt;
}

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
            if (isVisible())
                accept();
            return;
        }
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
    txtChangeTo->setText(s.isEmpty() ? current_->word : s.first());
    if (!s.isEmpty())
        lstSuggestions->setCurrentRow(0);
    txtChangeTo->setFocus();
    txtChangeTo->selectAll();
}

void SpellDialog::replaceCurrent(const QString& replacement) {
    text_.replace(current_->start, current_->word.size(), replacement);
    position_ = current_->start + replacement.size();
}

void SpellDialog::skipCurrent() { position_ = current_->end(); }

int SpellDialog::countFrom(qsizetype from) const {
    const auto known = [this](const QString& w) { return speller_.isKnown(w); };
    int count = 0;
    for (auto m = NextMisspelling(text_, from, known); m;
         m = NextMisspelling(text_, m->end(), known))
        ++count;
    return count;
}

void SpellDialog::cmdIgnore_Click() {
    if (!current_)
        return;
    skipCurrent();
    advance();
}

void SpellDialog::cmdIgnoreAll_Click() {
    if (!current_)
        return;
    speller_.acceptForSession(current_->word);
    skipCurrent();
    advance();
}

void SpellDialog::cmdChange_Click() {
    if (!current_)
        return;
    replaceCurrent(txtChangeTo->text());
    advance();
}

void SpellDialog::cmdChangeAll_Click() {
    if (!current_)
        return;
    changeAll_.insert(current_->word, txtChangeTo->text());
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
    remaining_ = current_ ? countFrom(current_->start) : 0;
    reject();
}

// ---- The service --------------------------------------------------------------------------

namespace {

class DialogSpellChecker final : public ISpellChecker {
public:
    int check(QString& text) override {
        const QString listPath = userWordListPath();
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
        text = dialog.text();
        return dialog.remaining();
    }

private:
    std::unique_ptr<Speller> speller_;
    QString listPath_;
};

} // namespace

template <> ISpellChecker& ServiceSlot<ISpellChecker>::defaultInstance() {
    static DialogSpellChecker s;
    return s;
}
ISpellChecker& spellChecker() { return ServiceSlot<ISpellChecker>::get(); }

} // namespace platform
