/*
 * Checks spelling with Hunspell and finds the next unknown word of a text. A Speller loads one
 * dictionary and adds the user's words to it in memory, so that lookups and suggestions treat both
 * alike. Words pass through encode and decode on their way to and from Hunspell, because the
 * dictionary sets the byte encoding, while the user's list is always UTF-8. The search knows
 * nothing of the Speller: it splits the text and asks a function given by the caller about each
 * word.
 */
#include "platform/Spelling.h"

#include "platform/Services.h"
#include "platform/files/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
    // Must be settled before the user's words are added below, since encode depends on it.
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
        // Trimming also drops a carriage return left at the end of a line; the empty piece after
        // the last line break is skipped.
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
        // Both files must be in the same folder; a pair in the program folder wins over the
        // system's.
        if (QFileInfo::exists(aff) && QFileInfo::exists(dic))
            return std::make_unique<Speller>(aff, dic, userListPath);
    }
    return nullptr;
}

std::string Speller::encode(const QString& word) const {
    // A dictionary that does not declare UTF-8 is handled as Latin-1, here and in decode.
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
    // Done first, so that the word counts for this session even when one of the steps below fails.
    acceptForSession(word);
    // The list is written whole with the new word: a disk that fills never leaves half a
    // word in it, nor a list cut short.
    QByteArray bytes;
    QFile list(userListPath_);
    if (list.exists()) {
        if (!list.open(QIODevice::ReadOnly))
            return false;
        bytes = list.readAll();
        // readAll reports no failure itself and may return only part of the file; writing that
        // back would lose the user's other words.
        if (list.error() != QFileDevice::NoError)
            return false;
        list.close();
    }
    // A list edited by hand may lack its last line break; without this, "garnet" followed by
    // "opal" would become the one word "garnetopal".
    if (!bytes.isEmpty() && !bytes.endsWith('\n'))
        bytes += '\n';
    bytes += word.toUtf8() + '\n';
    return WriteWholeFile(userListPath_, bytes);
}

// ---- Finding words ------------------------------------------------------------------------

namespace {
// Accepts the typewriter apostrophe and the typographic one, U+2019.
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
        // The first character is a letter or a number, so each run takes at least one character
        // and the outer loop always advances.
        while (i < n) {
            if (text[i].isLetter() || text[i].isMark()) {
                ++i;
            } else if (text[i].isNumber() || text[i] == QLatin1Char('_')) {
                // The run goes on after a digit or underscore, so that "ab3cd" is passed over
                // whole and "cd" is not checked by itself.
                hasDigit = true;
                ++i;
            } else if (isApostrophe(text[i]) && i + 1 < n && text[i + 1].isLetter() && i > start) {
                ++i;
            } else {
                break;
            }
        }
        const QString word = text.mid(start, i - start);
        // Text in a script without capitals equals its upper-case form too, and is therefore also
        // passed over.
        if (hasDigit || word.size() < 2 || word == word.toUpper())
            continue;
        if (!isKnown(word))
            return Misspelling{start, word};
    }
    return std::nullopt;
}

} // namespace platform
