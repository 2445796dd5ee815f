// The terminology screen: names shown and stored trimmed, the restore buttons, and lists
// shorter or longer than the screen.
#include "pagewright/frmStShs.h"

#include "data/ParameterSeed.h"
#include "tests/pagewright/ScreenFixture.h"
#include "common/ScreenNames.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace test;
using pagewright::frmStShs;

namespace {

// Gives the list a restore should leave behind: the seed defaults in order plus one empty entry,
// so 8 defaults make a list of 9. The extra entry matches what filled() builds, so whole lists can
// be compared with ==.
template <size_t N> QStringList defaultsOf(const std::array<const char*, N>& defaults) {
    QStringList out;
    for (const char* d : defaults)
        out << QString::fromLatin1(d);
    return out << QString(); // the spare slot
}
// Makes n copies of the text and one empty entry after them; filled(8, "X") has 9 entries. The
// sizes 81 and 16 checked in the last test come from this extra entry.
QStringList filled(int n, const char* text) {
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << QString::fromLatin1(text);
    return out << QString();
}

class TermsTest : public SetupScreenTest {
protected:
    // The name lists are shared state that outlives a test, so each new fixture object refills
    // them before the test body runs.
    TermsTest() { fillAll("X"); }
    // Tests also call this half way through, to undo what an earlier Finish stored before the next
    // part starts.
    static void fillAll(const char* text) {
        JewelryTypeNames = filled(8, text);
        ShapeNames = filled(20, text);
        StoneNames = filled(78, text);
    }
    frmStShs* open() { return SetupScreenTest::open<frmStShs>(screens::frmStShs); }
};

// A TEST_P body runs only for an instantiated suite. The single value "." makes each test here run
// once, and separatorName supplies the name suffix.
INSTANTIATE_TEST_SUITE_P(Separators, TermsTest, ::testing::Values("."), separatorName);

TEST_P(TermsTest, PagesAndDefaults) {
    frmStShs* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->windowTitle(), QStringLiteral("QUILLON - Stones and Shapes Definition"));
    EXPECT_EQ(s->lblHeading->text(), QStringLiteral("Setup stones and shapes names"));
    QStringList tabs;
    for (int i = 0; i < s->cmdTab->count(); ++i)
        tabs << s->cmdTab->tabText(i);
    // Comparing the whole list checks number, order and captions at once. tabText returns the
    // ampersands that mark the shortcut letters, so they belong to the expected text.
    EXPECT_EQ(tabs,
              QString::fromLatin1("&Jewelry|&Shapes|Stones (&A-D)|Stones (&E-M)|Stones (&N-R)|"
                                  "Stones (&S-Z)|&Diamond")
                  .split(QLatin1Char('|')));
    EXPECT_EQ(s->lblStone[75]->text(), QStringLiteral("other..."));
    EXPECT_EQ(s->lblShape[8]->text(), QStringLiteral("Antique"));
    EXPECT_EQ(s->lblJewelry[7]->text(), QStringLiteral("other..."));
    // The shapes page: Antique heads the first column, above Round Brilliant cut.
    EXPECT_EQ(s->txtShape[8]->x(), s->txtShape[0]->x());
    // Widget y grows downwards, so a smaller y means higher up. Box index and screen position
    // don't run in step here: box 8 stands above box 0.
    EXPECT_LT(s->txtShape[8]->y(), s->txtShape[0]->y());
    EXPECT_EQ(s->txtShape[6]->y(), s->txtShape[8]->y());
    EXPECT_GT(s->txtShape[6]->x(), s->txtShape[8]->x());
    EXPECT_EQ(s->txtStone[77]->parentWidget(), s->cmdTab->widget(6));
    EXPECT_EQ(s->helpTopic(), 570);
    leave(screens::frmStShs);
}

TEST_P(TermsTest, NamesAreStoredTrimmedAndReopenUnchanged) {
    struct Case {
        const char* typed;
        const char* stored;
    };
    // Every typed value differs from the "X" in the list, so the first Finish must report a
    // change, the empty name included. The last case shows that only blanks are trimmed: a
    // trailing tab is kept.
    const Case cases[] = {{"  Ruby  ", "Ruby"}, {"", ""}, {"Ruby\t", "Ruby\t"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The case before has stored its own name at index 54, so the lists are refilled first.
        fillAll("X");
        frmStShs* s = open();
        ASSERT_NE(s, nullptr);
        s->txtStone[54]->setText(QString::fromLatin1(c.typed));
        s->cmdFinish_Click();
        EXPECT_EQ(StepModified, kTrue);
        EXPECT_EQ(StoneNames[54], QString::fromLatin1(c.stored));
        // The neighbouring entry proves that the box wrote to its own index only.
        EXPECT_EQ(StoneNames[53], QStringLiteral("X"));
        s = open();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->txtStone[54]->text(), QString::fromLatin1(c.stored));
        s->cmdFinish_Click();
        // The first Finish left kTrue here. Trimmed names load and store as they are, so a second
        // Finish finds nothing changed and the flag must be back at kFalse.
        EXPECT_EQ(StepModified, kFalse);
        EXPECT_EQ(LastFormOk, kTrue);
        leave(screens::frmStShs);
    }
}

TEST_P(TermsTest, RestoreFillsThePageInFrontOrEveryPage) {
    // Current Window on the diamond page: only 76 and 77.
    frmStShs* s = open();
    ASSERT_NE(s, nullptr);
    // The window restore goes by the page in front, so the page is chosen before the click.
    s->cmdTab->setCurrentIndex(6);
    // The answer has to be ready before the click, because the question is asked while the click
    // is handled.
    box.answerYes();
    s->cmdRestoreWindow->click();
    s->cmdFinish_Click();
    QStringList stones = filled(78, "X");
    stones[76] = QStringLiteral("Diamond");
    stones[77] = QStringLiteral("Pearl");
    EXPECT_EQ(StoneNames, stones);
    EXPECT_EQ(JewelryTypeNames, filled(8, "X"));
    EXPECT_EQ(ShapeNames, filled(20, "X"));

    // All: the 106 defaults.
    fillAll("X");
    s = open();
    ASSERT_NE(s, nullptr);
    box.answerYes();
    s->cmdRestoreAll->click();
    s->cmdFinish_Click();
    EXPECT_EQ(JewelryTypeNames, defaultsOf(data::seed::JewelryTypeDefaults));
    EXPECT_EQ(ShapeNames, defaultsOf(data::seed::ShapeDefaults));
    EXPECT_EQ(StoneNames, defaultsOf(data::seed::StoneDefaults));
    EXPECT_EQ(StoneNames[75], QStringLiteral("other..."));

    // No: nothing changes; a restore that changed a box, then Cancel, keeps the lists.
    fillAll("X");
    s = open();
    ASSERT_NE(s, nullptr);
    box.answerNo();
    // After No the boxes must still show "X", which is checked on the open screen rather than on
    // the lists.
    s->cmdRestoreAll_Click();
    EXPECT_EQ(s->txtStone[0]->text(), QStringLiteral("X"));
    box.answerYes();
    // The first page is in front, so this changes the jewelry boxes and gives Cancel something to
    // discard.
    s->cmdRestoreWindow_Click();
    box.clear();
    cancelAfterChange(s, screens::frmStShs);
    EXPECT_EQ(JewelryTypeNames, filled(8, "X"));
    EXPECT_EQ(StepModified, kFalse);
}

TEST_P(TermsTest, ListsLongerOrShorterThanTheScreen) {
    // This gives 81 entries: 0 to 79 filled and 80 empty. The screen's boxes end at 77, so entries
    // 78 and 79 can't be edited there and must survive Finish.
    StoneNames = filled(80, "X");
    StoneNames[78] = QStringLiteral("Moissanite");
    // With 15 names and the spare entry, shape boxes 0 to 14 are enabled and 15 to 19 are not: the
    // spare entry doesn't enable a box.
    ShapeNames = filled(15, "X");
    frmStShs* s = open();
    ASSERT_NE(s, nullptr);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(s->txtShape[size_t(i)]->isEnabled(), i < 15) << i;
    box.answerYes();
    s->cmdRestoreAll_Click();
    s->cmdFinish_Click();
    EXPECT_EQ(StoneNames.size(), 81);
    EXPECT_EQ(StoneNames[78], QStringLiteral("Moissanite"));
    EXPECT_EQ(StoneNames[79], QStringLiteral("X"));
    EXPECT_EQ(StoneNames[77], QStringLiteral("Pearl"));
    // Restoring all 20 shape defaults must not lengthen the stored list. It keeps its 16 entries,
    // and index 14 takes the last default that fits.
    EXPECT_EQ(ShapeNames.size(), 16);
    EXPECT_EQ(ShapeNames[14], QStringLiteral("Princess"));
    leave(screens::frmStShs);
}

} // namespace
