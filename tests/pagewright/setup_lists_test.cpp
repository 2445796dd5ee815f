// The certificate labels, terminology and watch brand screens as the setup program opens
// them: under its own registrations, from the setup menu, through Finish of the setup menu
// into the parameter database and back at the next Customize.
#include "tests/pagewright/SetupFixture.h"

#include "pagewright/frmLabels.h"
#include "pagewright/frmStShs.h"
#include "pagewright/frmWatches.h"
#include "common/ScreenNames.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace test;
using pagewright::frmLabels;
using pagewright::frmMain;
using pagewright::frmStShs;
using pagewright::frmWatches;

namespace {

// Runs the three list screens in one pass: open from the menu, edit fields, finish the screen,
// then finish the menu and read the rows from the parameter database. The program is then ended
// and started again, and the screens are reopened to compare their fields with those rows. A
// screen's own Finish only returns to the menu and marks the setup as changed, so the rows are
// read after the menu's Finish.
class SetupListsTest : public SetupTest {
protected:
    static constexpr int kLabels = 2;
    static constexpr int kTerminology = 4;
    static constexpr int kWatches = 9;
    // Runs the pending events before it looks at the top screen. The cast gives null when another
    // kind of screen is on top, so callers check the pointer before using it.
    template <class Screen> Screen* openFromMenu(int index) {
        menu()->cmdCommon[size_t(index)]->click();
        QCoreApplication::processEvents();
        return qobject_cast<Screen*>(top());
    }
    // A failed assertion here leaves only this helper, not the test. Its message lists the box
    // codes, which show whether a warning kept the screen open.
    void finishScreen(pagewright::SetupScreen* s) {
        s->cmdFinish->click();
        QCoreApplication::processEvents();
        ASSERT_EQ(topName(), screens::frmMain) << box.codes().join(' ').toStdString();
    }
    QString listRow(const char* table, int id) {
        return rowText(parameterDb(), QString::fromLatin1(table), row(id), "Txt_Value");
    }
};

TEST_F(SetupListsTest, ScreensStoreThroughFinishAndShowAtTheNextCustomize) {
    ASSERT_TRUE(start());
    ASSERT_TRUE(customize()) << lastStop.toStdString();
    for (int index : {kLabels, kTerminology, kWatches})
        EXPECT_TRUE(menu()->cmdCommon[size_t(index)]->isEnabled()) << index;

    auto* labels = openFromMenu<frmLabels>(kLabels);
    ASSERT_NE(labels, nullptr);
    EXPECT_EQ(labels->txtLabel[37]->text(), QStringLiteral("Polish:"));
    // The field index is also the row's id, so field 37 is read back from row 37. The spaces
    // around the text are typed on purpose: " Shine: " has to be stored as "Shine:".
    labels->txtLabel[37]->setText(QStringLiteral(" Shine: "));
    finishScreen(labels);

    auto* terms = openFromMenu<frmStShs>(kTerminology);
    ASSERT_NE(terms, nullptr);
    EXPECT_EQ(terms->txtStone[54]->text(), QStringLiteral("Ruby"));
    terms->txtStone[54]->setText(QStringLiteral("  Rubellite "));
    terms->txtJewelry[6]->setText(QStringLiteral("Timepiece"));
    terms->txtShape[19]->setText(QString());
    finishScreen(terms);

    auto* watches = openFromMenu<frmWatches>(kWatches);
    ASSERT_NE(watches, nullptr);
    const QStringList listed = watches->listedNames();
    EXPECT_EQ(listed.size(), 52);
    // The name sorts ahead of the listed brands, so it must take row 0 and move each of the others
    // down by one.
    watches->txtBrand->setText(QStringLiteral("Aardvark"));
    watches->cmdAdd_Click();
    finishScreen(watches);
    ASSERT_TRUE(menu()->SetupModified);

    box.clear();
    menu()->cmdCommon_Click(frmMain::kFinish);
    QCoreApplication::processEvents();
    EXPECT_EQ(box.codes(), QStringList{QStringLiteral("Sav1")});

    EXPECT_EQ(listRow("4Prt", 37), QStringLiteral("Shine:"));
    EXPECT_EQ(listRow("8Stones", 54), QStringLiteral("Rubellite"));
    EXPECT_EQ(listRow("6Jewelrys", 6), QStringLiteral("Timepiece"));
    EXPECT_EQ(listRow("7Shapes", 19), QString());
    EXPECT_EQ(listRow("12Watches", 0), QStringLiteral("Aardvark"));
    // Row 9999 holds the number of brands, 52 listed plus the one added, as text with a leading
    // space.
    EXPECT_EQ(listRow("12Watches", 9999), QStringLiteral(" 53"));
    QStringList stored;
    for (int i = 0; i < 53; ++i)
        stored << listRow("12Watches", i);
    QStringList sorted = listed;
    sorted.prepend(QStringLiteral("Aardvark"));
    EXPECT_EQ(stored, sorted);

    // The next Customize shows what was saved.
    end();
    ASSERT_TRUE(start());
    ASSERT_TRUE(customize()) << lastStop.toStdString();
    labels = openFromMenu<frmLabels>(kLabels);
    ASSERT_NE(labels, nullptr);
    EXPECT_EQ(labels->txtLabel[37]->text(), QStringLiteral("Shine:"));
    labels->cmdCancel_Click();
    QCoreApplication::processEvents();
    terms = openFromMenu<frmStShs>(kTerminology);
    ASSERT_NE(terms, nullptr);
    EXPECT_EQ(terms->txtStone[54]->text(), QStringLiteral("Rubellite"));
    terms->cmdCancel_Click();
    QCoreApplication::processEvents();
    watches = openFromMenu<frmWatches>(kWatches);
    ASSERT_NE(watches, nullptr);
    EXPECT_EQ(watches->listedNames().value(0), QStringLiteral("Aardvark"));
    watches->cmdCancel_Click();
    // The box was last cleared before the menu's Finish, so this also shows that cancelling the
    // three unedited screens asked nothing.
    EXPECT_TRUE(box.questions().isEmpty());
}

} // namespace
