// The certificate labels screen: what it shows, what Finish stores, the restore buttons and
// lists shorter or longer than the screen.
#include "pagewright/frmLabels.h"

#include "data/ParameterSeed.h"
#include "tests/pagewright/ScreenFixture.h"
#include "common/ScreenNames.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <set>

using namespace test;
using pagewright::frmLabels;

namespace {

// Gives a caption the form it has in the list: "Polish:" becomes "Polish: ", while an empty
// caption stays empty and gets no blank.
QString loaded(const char* text) {
    return *text ? QString::fromLatin1(text) + QLatin1Char(' ') : QString();
}

// n captions as the loader holds them (each with its blank), then the spare slot.
void fill(int n, const char* text = nullptr) {
    PrintLabels.clear();
    // With a text given, all n entries get it. Otherwise entry i takes default i, and entries from
    // 110 on take "Extra", so the table of defaults is not read past that index.
    for (int i = 0; i < n; ++i)
        PrintLabels << loaded(text      ? text
                              : i < 110 ? data::seed::PrintLabelDefaults[size_t(i)]
                                        : "Extra");
    // The spare slot makes the list one longer than n: fill(110) leaves 111 entries, the last one
    // empty.
    PrintLabels << QString();
}

class LabelsTest : public SetupScreenTest {
protected:
    // The list is global, so each test begins by refilling it with the defaults.
    LabelsTest() { fill(110); }
    frmLabels* open() { return SetupScreenTest::open<frmLabels>(screens::frmLabels); }
};

INSTANTIATE_TEST_SUITE_P(Separators, LabelsTest, ::testing::Values("."), separatorName);

// Checks the fixed parts of the screen: title, tabs, help topic, and a box with its default
// caption for each of the 110 entries.
TEST_P(LabelsTest, PagesHoldEveryCaptionOnceWithItsDefault) {
    frmLabels* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->windowTitle(), QStringLiteral("QUILLON - Certificate Labels Definition"));
    EXPECT_EQ(s->lblHeading->text(),
              QStringLiteral("Setup labels as they should appear on certificate"));
    QStringList tabs;
    for (int i = 0; i < s->cmdTab->count(); ++i)
        tabs << s->cmdTab->tabText(i);
    EXPECT_EQ(tabs,
              QString::fromLatin1(
                  "&Client|&Jewelry|&Diamonds|&Gems|&Pearls|&Metals|&Watches|C&ommon|Gene&ral")
                  .split(QLatin1Char('|')));
    EXPECT_EQ(s->cmdTab->currentIndex(), 0);
    // Collects the box pointers in a set, so two entries sharing one box would leave fewer than
    // 110.
    std::set<QLineEdit*> boxes;
    for (int i = 0; i < frmLabels::kBoxes; ++i) {
        // Stops at a missing box before the pointer is used.
        ASSERT_NE(s->txtLabel[size_t(i)], nullptr) << i;
        boxes.insert(s->txtLabel[size_t(i)]);
        EXPECT_EQ(s->lblLabel[size_t(i)]->text(),
                  QString::fromLatin1(data::seed::PrintLabelDefaults[size_t(i)]));
    }
    EXPECT_EQ(boxes.size(), 110u);
    EXPECT_EQ(s->lblLabel[53]->text(), QStringLiteral("Blemish:"));
    EXPECT_EQ(s->txtLabel[1]->parentWidget(), s->cmdTab->widget(0));
    // Entry 86 sits on the last page although higher numbers exist elsewhere; entry 109, for
    // example, is on the Gems page. The index therefore says nothing about the page.
    EXPECT_EQ(s->txtLabel[86]->parentWidget(), s->cmdTab->widget(8));
    EXPECT_EQ(s->helpTopic(), 560);
    leave(screens::frmLabels);
}

TEST_P(LabelsTest, BoxesShowTheCaptionsAndFinishStoresTheEditedForm) {
    struct Case {
        const char* stored; // entry 37 as the loader holds it
        const char* typed;  // nullptr: left alone
        const char* shown;
        const char* after;
        bool changed;
    };
    // For display just one trailing blank is removed, so the tab in "Polish:\t " stays visible and
    // is stored again. Typed text loses its outer blanks and gets one back: "  Polish:  " is
    // stored as "Polish: ". Emptying the box stores an empty entry, typing the same caption again
    // is no change, and a long caption is not cut.
    const Case cases[] = {
        {"Polish: ", nullptr, "Polish:", "Polish: ", false},
        {"Old: ", "  Polish:  ", "Old:", "Polish: ", true},
        {"Polish: ", "", "Polish:", "", true},
        {"Polish: ", "Polish:", "Polish:", "Polish: ", false},
        {"Polish:\t ", nullptr, "Polish:\t", "Polish:\t ", false},
        {"A caption much longer than fifty characters, as it was stored ", nullptr,
         "A caption much longer than fifty characters, as it was stored",
         "A caption much longer than fifty characters, as it was stored ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        fill(110);
        PrintLabels[37] = QString::fromLatin1(c.stored);
        const QStringList before = PrintLabels;
        frmLabels* s = open();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->txtLabel[37]->text(), QString::fromLatin1(c.shown));
        // A null pointer leaves the box alone, whereas an empty string clears it; these are
        // different cases.
        if (c.typed)
            s->txtLabel[37]->setText(QString::fromLatin1(c.typed));
        s->cmdFinish_Click();
        EXPECT_FALSE(stillOpen(screens::frmLabels));
        // Finish reports OK even when nothing changed; whether something did is told by
        // StepModified alone.
        EXPECT_EQ(LastFormOk, kTrue);
        EXPECT_EQ(StepModified, c.changed ? kTrue : kFalse);
        EXPECT_EQ(PrintLabels[37], QString::fromLatin1(c.after));
        // Entry 37 is put back in a copy, so one comparison shows that the other entries, the
        // spare slot and the length are as before.
        QStringList others = PrintLabels;
        others[37] = before[37];
        EXPECT_EQ(others, before);
        leave(screens::frmLabels);
    }
}

// Both restore buttons ask question 17 first, and No must leave the boxes as they were.
TEST_P(LabelsTest, RestoreAsksEveryTimeAndFillsOnlyItsBoxes) {
    struct Case {
        const char* name;
        bool all;
        int page;
        bool yes;
        std::set<int> restored;
    };
    std::set<int> every;
    for (int i = 0; i < 110; ++i)
        every.insert(i);
    // The entries of a page are scattered over the list, so the expected sets are written out:
    // Client has two, Gems has ten.
    const Case cases[] = {
        {"Current Window on Client", false, 0, true, {1, 2}},
        {"Current Window on Gems", false, 3, true, {23, 12, 22, 76, 77, 40, 41, 42, 45, 109}},
        {"All, Yes", true, 0, true, every},
        {"All, No", true, 0, false, {}},
        {"Current Window, No", false, 0, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No default is used as the starting text, so a restored box can be told from one left
        // alone.
        fill(110, "X");
        frmLabels* s = open();
        ASSERT_NE(s, nullptr);
        s->cmdTab->setCurrentIndex(c.page);
        box.answer(c.yes);
        if (c.all)
            s->cmdRestoreAll->click();
        else
            s->cmdRestoreWindow->click();
        EXPECT_EQ(box.questions(), QStringList{QStringLiteral("17")});
        for (int i = 0; i < 110; ++i)
            EXPECT_EQ(s->txtLabel[size_t(i)]->text(),
                      c.restored.count(i)
                          ? QString::fromLatin1(data::seed::PrintLabelDefaults[size_t(i)])
                          : QStringLiteral("X"))
                << i;
        // A restore fills the boxes, and Finish brings them into the list with the trailing blank
        // added. Boxes not restored go back as "X ", equal to what was loaded, so a refused
        // restore leaves the step unmodified.
        s->cmdFinish_Click();
        for (int i = 0; i < 110; ++i)
            EXPECT_EQ(PrintLabels[i], c.restored.count(i)
                                          ? loaded(data::seed::PrintLabelDefaults[size_t(i)])
                                          : QStringLiteral("X "))
                << i;
        EXPECT_EQ(StepModified, c.restored.empty() ? kFalse : kTrue);
        leave(screens::frmLabels);
    }
}

TEST_P(LabelsTest, CancelAfterARestoreAsksAndKeepsTheCaptions) {
    fill(110, "X");
    const QStringList before = PrintLabels;
    frmLabels* s = open();
    ASSERT_NE(s, nullptr);
    box.answerYes();
    s->cmdRestoreWindow_Click();
    // Drops the question of the restore, so that it is not counted with those of Cancel.
    box.clear();
    cancelAfterChange(s, screens::frmLabels);
    // The restore changed just the boxes, so Cancel has nothing to undo in the list.
    EXPECT_EQ(PrintLabels, before);
    EXPECT_EQ(StepModified, kFalse);

    // Without a change Cancel closes at once.
    s = open();
    ASSERT_NE(s, nullptr);
    s->cmdCancel_Click();
    EXPECT_FALSE(stillOpen(screens::frmLabels));
    EXPECT_TRUE(box.calls.empty());
}

TEST_P(LabelsTest, ListsLongerOrShorterThanTheScreen) {
    // Longer: the entries beyond the boxes keep their texts.
    fill(112);
    frmLabels* s = open();
    ASSERT_NE(s, nullptr);
    s->txtLabel[0]->setText(QStringLiteral("Colour:"));
    s->cmdFinish_Click();
    ASSERT_EQ(PrintLabels.size(), 113);
    EXPECT_EQ(PrintLabels[0], QStringLiteral("Colour: "));
    EXPECT_EQ(PrintLabels[110], QStringLiteral("Extra "));
    EXPECT_EQ(PrintLabels[111], QStringLiteral("Extra "));
    EXPECT_EQ(PrintLabels[112], QString());
    leave(screens::frmLabels);

    // Shorter: the boxes without an entry are disabled and take no part.
    fill(100, "X");
    // Captions take entries 0 to 99 and the spare slot is entry 100. Box 100 therefore has to be
    // disabled although the list has an entry at that index.
    s = open();
    ASSERT_NE(s, nullptr);
    for (int i = 0; i < 110; ++i)
        EXPECT_EQ(s->txtLabel[size_t(i)]->isEnabled(), i < 100) << i;
    EXPECT_EQ(s->txtLabel[105]->text(), QString());
    box.answerYes();
    s->cmdRestoreAll_Click();
    // Restoring all must skip the disabled boxes.
    EXPECT_EQ(s->txtLabel[105]->text(), QString());
    s->cmdFinish_Click();
    // Finish writes no entry for a disabled box, so the list keeps its 101 entries and its empty
    // spare slot.
    ASSERT_EQ(PrintLabels.size(), 101);
    EXPECT_EQ(PrintLabels[99], loaded(data::seed::PrintLabelDefaults[99]));
    EXPECT_EQ(PrintLabels[100], QString());
    leave(screens::frmLabels);
}

} // namespace
