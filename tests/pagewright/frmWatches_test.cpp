// The watch brand list screen: adding and removing names, the sorted list, and what Finish
// and Cancel do.
#include "pagewright/frmWatches.h"

#include "core/modService.h"
#include "tests/pagewright/ScreenFixture.h"
#include "common/ScreenNames.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace test;
using pagewright::frmWatches;

namespace {

// Starts each test with brand names that carry a trailing blank, stand out of order and end in an
// empty entry. A list rewritten by the screen can so be told from one left alone: rewritten names
// are trimmed and sorted.
class WatchesTest : public SetupScreenTest {
protected:
    WatchesTest() { WatchBrandNames = {"Beta ", "Alpha ", "Rolex ", ""}; }
    frmWatches* open() { return SetupScreenTest::open<frmWatches>(screens::frmWatches); }
    // Empty parts are kept, so a trailing "|" stands for the empty last entry of the stored list.
    // An empty string would give one empty name rather than none.
    static QStringList names(const char* joined) {
        return QString::fromUtf8(joined).split(QLatin1Char('|'));
    }
};

INSTANTIATE_TEST_SUITE_P(Separators, WatchesTest, ::testing::Values("."), separatorName);

TEST_P(WatchesTest, AddAndRemove) {
    // One click on Add or Remove and the state expected after it. An empty warning means the step
    // must succeed without a message; `remove` is not read when `add` is set.
    struct Step {
        const char* add; // nullptr: Remove the name at `remove` (-1: none chosen)
        int remove;
        const char* listed; // afterwards, "|"-joined
        const char* warning;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        const char* stored; // after Finish; nullptr: Finish refused with "Brn4"
    };
    // Rows to remove count in the sorted list as it stands at that step: once "apple" is added,
    // row 3 is "Rolex". Sorting ignores case, and "beta" is accepted beside "Beta".
    const Case cases[] = {
        {"blanks around a name",
         {{"  Omega  ", 0, "Alpha|Beta|Omega|Rolex", ""}},
         "Alpha|Beta|Omega|Rolex|"},
        {"blanks only", {{"   ", 0, "Alpha|Beta|Rolex", "Brn2"}}, "Beta |Alpha |Rolex |"},
        // Accented names sort beside their base letter, as the database's name lists do.
        {"a name with an accent",
         {{"Édouard", 0, "Alpha|Beta|Édouard|Rolex", ""},
          {"Zodiac", 0, "Alpha|Beta|Édouard|Rolex|Zodiac", ""}},
         "Alpha|Beta|Édouard|Rolex|Zodiac|"},
        {"a duplicate", {{"beta", 0, "Alpha|Beta|beta|Rolex", ""}}, "Alpha|Beta|beta|Rolex|"},
        {"remove with none chosen",
         {{nullptr, -1, "Alpha|Beta|Rolex", "Brn3"}},
         "Beta |Alpha |Rolex |"},
        {"add and remove",
         {{"apple", 0, "Alpha|apple|Beta|Rolex", ""}, {nullptr, 3, "Alpha|apple|Beta", ""}},
         "Alpha|apple|Beta|"},
        {"remove every name",
         {{nullptr, 0, "Beta|Rolex", ""}, {nullptr, 0, "Rolex", ""}, {nullptr, 0, "", ""}},
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before may have stored a new list, so the starting names are set again.
        WatchBrandNames = {"Beta ", "Alpha ", "Rolex ", ""};
        frmWatches* s = open();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->listedNames(), names("Alpha|Beta|Rolex"));
        EXPECT_EQ(s->lstBrand->currentIndex(), -1);
        for (const Step& step : c.steps) {
            // Forgets the messages of earlier steps, so the codes compared below belong to this
            // step alone.
            box.clear();
            if (step.add) {
                s->txtBrand->setText(QString::fromUtf8(step.add));
                s->cmdAdd->click();
                // Only a successful Add empties the entry box and makes the new, trimmed name the
                // current one.
                if (!*step.warning) {
                    EXPECT_EQ(s->txtBrand->text(), QString());
                    EXPECT_EQ(s->lstBrand->currentText(), TrimBlanks(QString::fromUtf8(step.add)));
                }
            } else {
                s->lstBrand->setCurrentIndex(step.remove);
                s->cmdRemove->click();
                // Nothing stays chosen after Remove, so a second click can't take the next name by
                // accident.
                EXPECT_EQ(s->lstBrand->currentIndex(), -1);
            }
            EXPECT_EQ(box.codes(),
                      *step.warning ? QStringList{QLatin1String(step.warning)} : QStringList());
            // names("") would give a list with one empty name, so an emptied list is compared with
            // an empty QStringList.
            EXPECT_EQ(s->listedNames(), *step.listed ? names(step.listed) : QStringList());
        }
        box.clear();
        s->cmdFinish_Click();
        // Finish refuses an empty list and keeps the screen open; Cancel then has to leave the
        // stored names as they were.
        if (!c.stored) {
            EXPECT_EQ(box.codes(), QStringList{QStringLiteral("Brn4")});
            EXPECT_TRUE(stillOpen(screens::frmWatches));
            cancelAfterChange(s, screens::frmWatches);
            EXPECT_EQ(WatchBrandNames, names("Beta |Alpha |Rolex |"));
            continue;
        }
        EXPECT_FALSE(stillOpen(screens::frmWatches));
        EXPECT_EQ(WatchBrandNames, names(c.stored));
        // Works only while a case whose first step is refused has no later step that succeeds.
        // Both such cases here have a single step.
        const bool changed = c.steps.front().warning[0] == 0;
        EXPECT_EQ(StepModified, changed ? kTrue : kFalse);
    }
}

TEST_P(WatchesTest, FinishWithoutAChangeKeepsTheStoredOrder) {
    frmWatches* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->windowTitle(), QStringLiteral("QUILLON - Watches Setup"));
    EXPECT_FALSE(s->lstBrand->isEditable());
    EXPECT_EQ(s->helpTopic(), 580);
    s->cmdFinish_Click();
    EXPECT_FALSE(stillOpen(screens::frmWatches));
    // Without a change the list isn't written back, so the blanks and the unsorted order remain,
    // though the screen showed the names trimmed and sorted.
    EXPECT_EQ(WatchBrandNames, names("Beta |Alpha |Rolex |"));
    EXPECT_EQ(StepModified, kFalse);
    EXPECT_EQ(LastFormOk, kTrue);
}

TEST_P(WatchesTest, CancelAsksOnlyAfterAChange) {
    frmWatches* s = open();
    ASSERT_NE(s, nullptr);
    s->cmdCancel_Click();
    EXPECT_FALSE(stillOpen(screens::frmWatches));
    // An untouched screen closes on Cancel without a question.
    EXPECT_TRUE(box.calls.empty());

    s = open();
    ASSERT_NE(s, nullptr);
    s->txtBrand->setText(QStringLiteral("Zenith"));
    s->cmdAdd_Click();
    // The added name exists only on the screen until Finish, so Cancel must leave the stored list
    // and StepModified untouched.
    cancelAfterChange(s, screens::frmWatches);
    EXPECT_EQ(WatchBrandNames, names("Beta |Alpha |Rolex |"));
    EXPECT_EQ(StepModified, kFalse);
}

} // namespace
