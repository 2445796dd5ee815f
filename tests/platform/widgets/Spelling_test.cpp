/*
 * Tests spelling at three levels: the dictionary with its user word list, the search for the next
 * misspelled word in a text, and the dialog that steps through those words. The fixture gives each
 * test its own folder, list file and Speller, so words added in one test are unknown in the next.
 * Most dialog tests call the button handlers directly; the last one goes through the service and
 * answers a modal dialog from a timer.
 */
#include "platform/widgets/SpellDialog.h"
#include "tests/support/FakeServices.h"
#include "tests/support/TempFolder.h"

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QLabel>
#include <QListWidget>
#include <gtest/gtest.h>

using namespace platform;

namespace {

const QString kAff = QStringLiteral("/usr/share/hunspell/en_US.aff");
const QString kDic = QStringLiteral("/usr/share/hunspell/en_US.dic");

class SpellingTest : public ::testing::Test {
protected:
    // The Speller is made here and not in an initialiser, because the ASSERT has to stop the test
    // first and cannot be used in a constructor.
    void SetUp() override {
        // setup.sh installs the dictionary: without it the spell check is not tested at all.
        ASSERT_TRUE(QFileInfo::exists(kAff) && QFileInfo::exists(kDic))
            << "the English dictionary is missing: install the Debian package hunspell-en-us "
               "(./setup.sh installs it)";
        speller = std::make_unique<Speller>(kAff, kDic, listPath);
    }
    // The order of these members matters: listPath is built from folder, and speller, declared
    // last, is destroyed before the folder.
    test::TempFolder folder;
    QString listPath = folder.file(QStringLiteral("userdic.txt"));
    std::unique_ptr<Speller> speller;
};

TEST_F(SpellingTest, DictionaryKnowsEnglishAndSuggestsCorrections) {
    EXPECT_TRUE(speller->isKnown(QStringLiteral("receive")));
    EXPECT_FALSE(speller->isKnown(QStringLiteral("recieve")));
    EXPECT_TRUE(speller->suggest(QStringLiteral("recieve")).contains(QStringLiteral("receive")));
}

TEST_F(SpellingTest, UserListIsMadeWhenMissingKeptWhenPresentAndGrowsWithAddedWords) {
    // The test has written nothing yet: the Speller made in SetUp created this empty file.
    ASSERT_TRUE(QFileInfo::exists(listPath));
    EXPECT_EQ(QFileInfo(listPath).size(), 0);
    EXPECT_TRUE(speller->addToUserList(QStringLiteral("tsavorite")));
    EXPECT_TRUE(speller->isKnown(QStringLiteral("tsavorite")));
    const QString other = folder.write(QStringLiteral("own.txt"), "demantoid\nspessartite\n");
    Speller again(kAff, kDic, other);
    EXPECT_TRUE(again.isKnown(QStringLiteral("spessartite")));
    // The bytes are compared after the second Speller has loaded the list, which shows that
    // opening an existing list does not rewrite it.
    QFile file(other);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("demantoid\nspessartite\n"));
    // A new Speller on the same path can know the word only from the file, so adding a word must
    // have stored it.
    Speller reloaded(kAff, kDic, listPath);
    EXPECT_TRUE(reloaded.isKnown(QStringLiteral("tsavorite")));
}

TEST(SpellingWords, CodesNumbersCapitalsAndSingleLettersAreNotChecked) {
    // With a callback that knows no word, whatever is skipped is skipped for its form and not
    // because a dictionary has it.
    const auto knowsNothing = [](const QString&) { return false; };
    const QString text = QStringLiteral("GIA VVS1 3ct x a don't");
    const auto first = NextMisspelling(text, 0, knowsNothing);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->word, QStringLiteral("don't"));
    EXPECT_EQ(first->start, text.indexOf(QStringLiteral("don't")));
    EXPECT_FALSE(NextMisspelling(text, first->end(), knowsNothing));
    // A start inside a word moves on to the next word.
    const auto next = NextMisspelling(QStringLiteral("gold ring"), 2, knowsNothing);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->word, QStringLiteral("ring"));
}

TEST_F(SpellingTest, DialogChangesIgnoresAndAddsThenReportsNothingLeft) {
    SpellDialog dialog(*speller, QStringLiteral("A recieve and a recieve with a tabel of zzyzx."));
    ASSERT_TRUE(dialog.start());
    EXPECT_EQ(dialog.currentWord(), QStringLiteral("recieve"));
    EXPECT_TRUE(dialog.suggestions().contains(QStringLiteral("receive")));
    dialog.txtChangeTo->setText(QStringLiteral("receive"));
    // Both occurrences of "recieve" are replaced at once, so the next word is "tabel" and not the
    // second "recieve".
    dialog.cmdChangeAll_Click();
    EXPECT_EQ(dialog.currentWord(), QStringLiteral("tabel"));
    dialog.txtChangeTo->setText(QStringLiteral("table"));
    dialog.cmdChange_Click();
    EXPECT_EQ(dialog.currentWord(), QStringLiteral("zzyzx"));
    dialog.cmdAdd_Click();
    EXPECT_EQ(dialog.remaining(), 0);
    EXPECT_EQ(dialog.text(), QStringLiteral("A receive and a receive with a table of zzyzx."));
    QFile list(listPath);
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    EXPECT_EQ(list.readAll(), QByteArray("zzyzx\n"));
}

TEST_F(SpellingTest, TheDialogsCaptionsUnderlineTheirKeysInsteadOfShowingAnAmpersand) {
    SpellDialog dialog(*speller, QStringLiteral("A recieve"));
    // A label shows its "&" as the underlined key only when it hands the key to a buddy.
    const struct {
        const char* label;
        QWidget* buddy;
    } captions[] = {{"lblChangeTo", dialog.txtChangeTo}, {"lblSuggestions", dialog.lstSuggestions}};
    for (const auto& c : captions) {
        auto* label = dialog.findChild<QLabel*>(QLatin1String(c.label));
        ASSERT_NE(label, nullptr) << c.label;
        EXPECT_TRUE(label->text().contains(QLatin1Char('&')));
        EXPECT_EQ(label->buddy(), c.buddy) << c.label;
    }
}

TEST_F(SpellingTest, CancelReportsTheWordsLeftAndIgnoreAllLastsTheSession) {
    SpellDialog dialog(*speller, QStringLiteral("qwertz and recieve and tabel"));
    ASSERT_TRUE(dialog.start());
    dialog.cmdIgnoreAll_Click();
    dialog.cmdCancel_Click();
    // "qwertz" was ignored, which leaves "recieve" and "tabel" when the dialog is cancelled.
    EXPECT_EQ(dialog.remaining(), 2);
    EXPECT_TRUE(speller->isKnown(QStringLiteral("qwertz")));
    // The ignored word is held by the Speller and not by the dialog, so a second dialog on the
    // same Speller finds nothing to ask and start() returns false.
    SpellDialog clean(*speller, QStringLiteral("A fine qwertz ring"));
    EXPECT_FALSE(clean.start());
    EXPECT_EQ(clean.remaining(), 0);
}

TEST_F(SpellingTest, TheServiceRunsTheDialogAndKeepsTheUserListBesideThePrograms) {
    test::FakeProgramFolder programs;
    programs.folder = folder.file(QStringLiteral("programs"));
    QDir().mkpath(programs.folder);
    ServiceOverride<IProgramFolder> programsOverride(&programs);
    QString text = QStringLiteral("A recieve and a qwertz");
    // check() does not return while its modal dialog is open, so the answers are queued beforehand
    // and run once the dialog's event loop is turning.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<SpellDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->txtChangeTo->setText(QStringLiteral("receive"));
        dialog->cmdChange->click();
        dialog->cmdCancel->click();
    });
    // The result is the number of words left: "recieve" was changed and "qwertz" was not. The
    // change made before Cancel stays in the text.
    EXPECT_EQ(spellChecker().check(text), 1);
    EXPECT_EQ(text, QStringLiteral("A receive and a qwertz"));
    EXPECT_TRUE(QFileInfo::exists(programs.folder + QStringLiteral("/userdic.txt")));
    QString clean = QStringLiteral("A fine ring");
    EXPECT_EQ(spellChecker().check(clean), 0); // no dialog at all
}

} // namespace
