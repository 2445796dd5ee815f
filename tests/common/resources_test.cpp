// Every message code and label key of the programs has its text in the message file, and
// every help topic of the table has its section in the help file, whole and plain.
#include "common/HelpTopics.h"
#include "core/MessageCodes.h"
#include "common/ScreenNames.h"
#include "platform/widgets/HelpViewer.h"
#include "platform/ProfileFile.h"
#include "tests/support/FakeServices.h"
#include "tests/support/StandInNames.h"

#include <QRegularExpression>
#include <QSet>

using namespace test;

TEST(Resources, EveryMessageCodeAndLabelKeyHasItsText) {
    const auto qtx =
        platform::ProfileFile::load(sourcePath(QStringLiteral("resources/DUDIVERU.QTX")));
    for (std::string_view code : msg::kAll) {
        const QString c = QString::fromLatin1(code.data(), qsizetype(code.size()));
        EXPECT_FALSE(qtx.value(QStringLiteral("Messages"), c).isEmpty()) << "message " << code;
    }
    for (std::string_view key : lbl::kAll) {
        const QString k = QString::fromLatin1(key.data(), qsizetype(key.size()));
        EXPECT_FALSE(qtx.value(QStringLiteral("Labels"), k).isEmpty()) << "label " << key;
    }
}

TEST(Resources, NoCodeOrKeyIsListedTwice) {
    QSet<QString> codes, keys;
    for (std::string_view code : msg::kAll)
        codes.insert(QString::fromLatin1(code.data(), qsizetype(code.size())));
    for (std::string_view key : lbl::kAll)
        keys.insert(QString::fromLatin1(key.data(), qsizetype(key.size())));
    EXPECT_EQ(size_t(codes.size()), std::size(msg::kAll));
    EXPECT_EQ(size_t(keys.size()), std::size(lbl::kAll));
    const auto qtx =
        platform::ProfileFile::load(sourcePath(QStringLiteral("resources/DUDIVERU.QTX")));
    for (const QString& section : {QStringLiteral("Messages"), QStringLiteral("Labels")}) {
        QSet<QString> seen;
        for (const QString& k : qtx.keys(section)) {
            EXPECT_FALSE(seen.contains(k.toLower()))
                << "repeated in " << section.toStdString() << ": " << k.toStdString();
            seen.insert(k.toLower());
        }
    }
}

// The screen names and the help table name the same screens, each once: a name misspelt in
// either has no partner in the other.
TEST(Resources, EveryScreenNameHasAHelpTopicAndEveryTopicAScreenName) {
    QSet<QString> names;
    for (std::string_view name : screens::kAll)
        names.insert(QString::fromLatin1(name.data(), qsizetype(name.size())));
    EXPECT_EQ(size_t(names.size()), std::size(screens::kAll));
    QSet<QString> withTopic;
    for (const HelpTopicRow& row : HelpTopicTable()) {
        const QString screen = QString::fromLatin1(row.screen).section(QLatin1Char(':'), -1);
        EXPECT_TRUE(names.contains(screen)) << row.screen;
        withTopic.insert(screen);
    }
    for (const QString& name : names)
        EXPECT_TRUE(withTopic.contains(name)) << name.toStdString();
}

TEST(Resources, EveryHelpTopicHasItsSectionAndTopicsAreSpacedByTen) {
    const auto help = platform::HelpFile::load(sourcePath(QStringLiteral("resources/help.txt")));
    QSet<int> topics;
    for (const HelpTopicRow& row : HelpTopicTable()) {
        EXPECT_TRUE(help.contains(row.topic)) << row.screen << " topic " << row.topic;
        EXPECT_EQ(row.topic % 10, 0) << row.screen;
        EXPECT_FALSE(help.topics().value(row.topic).text.isEmpty()) << row.screen;
        topics.insert(row.topic);
    }
    EXPECT_EQ(HelpTopicFor(screens::frmMDIMain), 10);
    EXPECT_EQ(HelpTopicFor(standins::nothing), 0);
}

// What F1 shows: the topic of each screen and of the colored-stone variants (topic + 1) that
// the stone screens switch to; no topic shows a menu mnemonic ("&") as a character, and every
// topic ends at the end of a sentence (a topic cut short ends mid-sentence).
TEST(Resources, EveryTopicAScreenNamesIsWholeAndReadsAsPlainText) {
    const auto help = platform::HelpFile::load(sourcePath(QStringLiteral("resources/help.txt")));
    for (const char* screen : {screens::frmGemStone, screens::frmGemWeight, screens::frmInclusions,
                               screens::frmEnhance, screens::frmGemPrice}) {
        const int topic = HelpTopicFor(QString::fromLatin1(screen));
        ASSERT_NE(topic, 0) << screen;
        EXPECT_TRUE(help.contains(topic + 1)) << screen << " colored-stone topic " << topic + 1;
    }
    EXPECT_TRUE(help.contains(HelpTopicFor(screens::dlgFont)));
    static const QRegularExpression mnemonic(QStringLiteral("&[^&\\s]"));
    static const QRegularExpression sentenceEnd(QStringLiteral("[.!?][\"')]?$"));
    ASSERT_FALSE(help.topics().isEmpty());
    for (const platform::HelpTopic& t : help.topics()) {
        EXPECT_FALSE(t.text.contains(mnemonic)) << "topic " << t.number;
        EXPECT_FALSE(t.title.contains(mnemonic)) << "topic " << t.number;
        EXPECT_TRUE(t.text.contains(sentenceEnd))
            << "topic " << t.number << " ends: " << t.text.right(60).toStdString();
    }
}
