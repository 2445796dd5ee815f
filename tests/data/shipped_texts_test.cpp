// The texts that the system ships are spelled right and free of doubled blanks: the parameter
// database's labels, vocabularies, layout texts and section texts, the messages of
// DUDIVERU.QTX, and the captions and choices the programs' screens show. The words are checked
// with the dictionary that the spell checker uses (Hunspell en_US) and a short list of the
// trade's words and names that no general dictionary holds.
#include "data/ParameterSeed.h"
#include "platform/Spelling.h"
#include "tests/support/FakeServices.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Words of the trade (gem names, grading terms), makers' names and the system's own names.
// clang-format off
const char* const kTradeWords[] = {
    // gems and materials
    "Adularia", "Adularescence", "Albite", "Almandite", "Amazonite", "Andalusite", "Bixbite",
    "Chatoyancy", "Chrysoberyl", "Cymophane", "Demantoid", "Diopside", "Fabulite", "Heliodor",
    "Hessonite", "Hiddenite", "Idocrase", "Iolite", "Kunzite", "Labradorescence", "Morganite",
    "Nephrite", "Oligoclase", "Orthoclase", "Pyrope", "Rhodochrosite", "Rhodolite", "Rhodonite",
    "Spessartite", "Spodumene", "Strontium", "Titanate", "Tanzanite", "Tsavorite", "Zoisite",
    "Spangling", "Labradorite", "Aventurine", "Hematite", "Malachite", "Sodalite", "Lapis",
    "Chevee", "Mabe", "Tri",
    // grading, cutting and setting
    "GemStone", "Culet", "Nacre", "Baguette", "Trillion", "Pavilion", "carats", "karat",
    "karats", "pennyweight", "pennyweights", "dwt", "gemological", "Gemological", "Pinpoint",
    "Bezel", "Prong", "Cabochon", "Briolette", "Marquise", "Asscher", "Cushion", "Girdle",
    // watches
    "Accutron", "Arnex", "Audemars", "Piguet", "Baume", "Mercier", "Belair", "Bertolucci",
    "Breitling", "Bulova", "Citizen", "Colibri", "Croton", "Cyma", "Yurman", "Ebel", "Ecclissi",
    "Fendi", "Festina", "Genve", "Gucci", "Stern", "Hermes", "Jaeger", "LeCoultre", "Jules",
    "Jurgensen", "Longines", "Lucien", "Piccard", "Majesti", "Movado", "Omega", "Patek",
    "Philippe", "Pulsar", "Rado", "Weil", "Rolex", "Roven", "Dino", "Seiko", "Tag", "Heuer",
    "Tiffany", "Tissot", "Geneve", "Vacheron", "Cleef", "Arpels", "Vizio", "Wittnauer",
    // the system, its files and fonts, the date format's codes
    "Quillon", "Varadazo", "Pagewright", "varadazo", "quillon", "pagewright", "Tavirel",
    "DUDIVERU", "Jet", "Varadazor", "QUILLON's", "Arial", "mmmm", "yyyy",
};
// clang-format on

struct Text {
    QString where;
    QString text;
};

class ShippedTexts : public test::ServicesFixture {
protected:
    ShippedTexts() {
        for (const QString& folder : platform::dictionaryFolders()) {
            const QString aff = folder + QStringLiteral("/en_US.aff");
            const QString dic = folder + QStringLiteral("/en_US.dic");
            if (QFileInfo::exists(aff) && QFileInfo::exists(dic)) {
                speller = std::make_unique<platform::Speller>(
                    aff, dic, programDir.file(QStringLiteral("userdic.txt")));
                break;
            }
        }
        if (speller)
            for (const char* word : kTradeWords)
                speller->acceptForSession(QString::fromUtf8(word));
    }

    // Every text of the seed of the parameter database.
    static std::vector<Text> seedTexts() {
        std::vector<Text> texts;
        for (const data::seed::ListTable& list : data::seed::ListTables())
            for (size_t k = 0; k < list.entries.size(); ++k)
                texts.push_back({QStringLiteral("%1 row %2").arg(QLatin1String(list.table)).arg(k),
                                 QString::fromUtf8(list.entries[k])});
        for (size_t k = 0; k < data::seed::AppraisalTypeCaptions.size(); ++k)
            texts.push_back({QStringLiteral("appraisal type %1").arg(k),
                             QString::fromUtf8(data::seed::AppraisalTypeCaptions[k])});
        texts.push_back({QStringLiteral("cover letter"), data::seed::CoverLetterDefault()});
        texts.push_back({QStringLiteral("appendix"), data::seed::AppendixDefault()});
        for (size_t k = 0; k < data::seed::AppraisalTypeCaptions.size(); ++k)
            texts.push_back({QStringLiteral("limiting conditions %1").arg(k),
                             data::seed::LimitingConditionsDefault(int(k))});
        for (const data::seed::SeedRow& row : data::seed::ParameterSeedRows())
            if (QLatin1String(row.table) == QLatin1String("3Layout"))
                for (const auto& [name, value] : row.columns)
                    if (QLatin1String(name) == QLatin1String("Value"))
                        texts.push_back({QStringLiteral("layout value"), value.toString()});
        return texts;
    }

    // The messages of the message file's source.
    static std::vector<Text> messageTexts() {
        std::vector<Text> texts;
        QFile file(QStringLiteral(QUILLON_SOURCE_DIR "/resources/DUDIVERU.QTX"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        for (const QByteArray& raw : file.readAll().split('\n')) {
            const QString line = QString::fromUtf8(raw).trimmed();
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            if (eq <= 0 || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('[')))
                continue;
            texts.push_back({QStringLiteral("DUDIVERU.QTX ") + line.left(eq), line.mid(eq + 1)});
        }
        return texts;
    }

    // The captions and choices of the screens: the string literals of the programs' sources
    // that read as words (with a blank, or a capital followed by small letters); names of
    // controls, files and keys are left out.
    static std::vector<Text> screenTexts() {
        static const QRegularExpression literal(QStringLiteral(R"re("((?:[^"\\\n]|\\.)*)")re"));
        static const QRegularExpression prose(
            QStringLiteral(R"(^[&(\[]?[A-Z][a-z]+\b| [a-z]{2,})"));
        std::vector<Text> texts;
        for (const char* folder : {"quillon", "pagewright", "reports", "print"}) {
            QDirIterator it(QStringLiteral(QUILLON_SOURCE_DIR "/") + QLatin1String(folder),
                            {QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                QFile file(path);
                EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
                int lineNumber = 0;
                for (const QByteArray& raw : file.readAll().split('\n')) {
                    ++lineNumber;
                    const QString line = QString::fromUtf8(raw);
                    const QString code = line.trimmed();
                    if (code.startsWith(QLatin1String("#")) || code.startsWith(QLatin1String("//")))
                        continue;
                    auto m = literal.globalMatch(line);
                    while (m.hasNext()) {
                        QString text = m.next().captured(1);
                        text.replace(QLatin1String("\\n"), QLatin1String("\n"));
                        text.replace(QLatin1String("\\r"), QLatin1String("\r"));
                        text.remove(QLatin1Char('&'));
                        // Style sheets name widgets, not words.
                        if (!prose.match(text).hasMatch() || text.contains(QLatin1Char('{')))
                            continue;
                        texts.push_back({QStringLiteral("%1:%2")
                                             .arg(QDir(QStringLiteral(QUILLON_SOURCE_DIR))
                                                      .relativeFilePath(path))
                                             .arg(lineNumber),
                                         text});
                    }
                }
            }
        }
        return texts;
    }

    // "where: word" for every word the dictionary does not know.
    QStringList unknownWords(const std::vector<Text>& texts) const {
        QStringList unknown;
        auto known = [&](const QString& word) { return speller->isKnown(word); };
        for (const Text& t : texts) {
            qsizetype from = 0;
            while (const auto miss = platform::NextMisspelling(t.text, from, known)) {
                unknown << t.where + QStringLiteral(": ") + miss->word;
                from = miss->end();
            }
        }
        return unknown;
    }

    // "where: text" for every text with two blanks in a row or a blank before a comma or a
    // semicolon (line breaks and the indentation of a line are not blanks between words).
    static QStringList badBlanks(const std::vector<Text>& texts) {
        static const QRegularExpression bad(QStringLiteral(R"(\S {2,}\S|\S [,;])"));
        QStringList found;
        for (const Text& t : texts)
            for (const QString& line : t.text.split(QRegularExpression(QStringLiteral("[\r\n]"))))
                if (bad.match(line).hasMatch())
                    found << t.where + QStringLiteral(": \"") + line.left(80) + QLatin1Char('"');
        return found;
    }

    // "where: text" for every text that says a word twice in a row ("click the the function").
    static QStringList doubledWords(const std::vector<Text>& texts) {
        static const QRegularExpression twice(QStringLiteral(R"(\b([A-Za-z]+) \1\b)"),
                                              QRegularExpression::CaseInsensitiveOption);
        QStringList found;
        for (const Text& t : texts)
            for (auto m = twice.globalMatch(t.text); m.hasNext();)
                // "Very Very Small Inclusion" (VVS) is the grading term itself.
                if (m.next().captured(1).compare(QStringLiteral("very"), Qt::CaseInsensitive) != 0)
                    found << t.where + QStringLiteral(": \"") + t.text.left(80) + QLatin1Char('"');
        return found;
    }

    std::unique_ptr<platform::Speller> speller;
};

TEST_F(ShippedTexts, TheDictionaryIsThere) { ASSERT_TRUE(speller) << "en_US of Hunspell"; }

TEST_F(ShippedTexts, ParameterDataIsSpelledRightWithSingleBlanks) {
    ASSERT_TRUE(speller);
    const auto texts = seedTexts();
    EXPECT_EQ(unknownWords(texts).join(QLatin1Char('\n')).toStdString(), "");
    EXPECT_EQ(badBlanks(texts).join(QLatin1Char('\n')).toStdString(), "");
    EXPECT_EQ(doubledWords(texts).join(QLatin1Char('\n')).toStdString(), "");
}

TEST_F(ShippedTexts, MessagesAreSpelledRightWithSingleBlanks) {
    ASSERT_TRUE(speller);
    const auto texts = messageTexts();
    ASSERT_GT(texts.size(), 100u);
    EXPECT_EQ(unknownWords(texts).join(QLatin1Char('\n')).toStdString(), "");
    EXPECT_EQ(badBlanks(texts).join(QLatin1Char('\n')).toStdString(), "");
    EXPECT_EQ(doubledWords(texts).join(QLatin1Char('\n')).toStdString(), "");
}

TEST_F(ShippedTexts, ScreenTextsAreSpelledRightWithSingleBlanks) {
    ASSERT_TRUE(speller);
    const auto texts = screenTexts();
    ASSERT_GT(texts.size(), 200u);
    EXPECT_EQ(unknownWords(texts).join(QLatin1Char('\n')).toStdString(), "");
    EXPECT_EQ(badBlanks(texts).join(QLatin1Char('\n')).toStdString(), "");
    EXPECT_EQ(doubledWords(texts).join(QLatin1Char('\n')).toStdString(), "");
}

// The check finds what it is for.
TEST_F(ShippedTexts, TheCheckFindsMisspeltWordsAndDoubledBlanks) {
    ASSERT_TRUE(speller);
    const std::vector<Text> planted = {
        {QStringLiteral("a"), QStringLiteral("Manufaturing Method:")},
        {QStringLiteral("b"), QStringLiteral("Tax  (7%):")},
        {QStringLiteral("c"), QStringLiteral("6.52mm ; Min.")},
        {QStringLiteral("d"), QStringLiteral("Turquoise")},
        {QStringLiteral("e"), QStringLiteral("click the the function")}};
    EXPECT_EQ(unknownWords(planted), QStringList{QStringLiteral("a: Manufaturing")});
    EXPECT_EQ(badBlanks(planted).size(), 2);
    EXPECT_EQ(doubledWords(planted), QStringList{QStringLiteral("e: \"click the the function\"")});
}

} // namespace
