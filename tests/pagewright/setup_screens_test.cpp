// The factors and page setup screens as the setup program opens them: under its own
// registrations, from the setup menu, through to the parameter database and the next
// Customize.
#include "tests/pagewright/SetupFixture.h"

#include "common/modInput.h"
#include "core/modService.h"
#include "pagewright/frmFactors.h"
#include "pagewright/frmPaper.h"
#include "common/ScreenNames.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace test;
using pagewright::frmFactors;
using pagewright::frmPaper;

namespace {

// Changes one option and one typed value on each of two screens, saves both through a single
// Finish of the setup menu, and checks the four stored columns. It then enters Customize again
// within the same run, reopens both screens to see the values return, and leaves them with Cancel.
// The second visit must not count as a change.
class SetupScreensTest : public SetupTest {
protected:
    // Positions of the two buttons in the setup menu's cmdCommon array.
    static constexpr int kPage = 0;
    static constexpr int kFactors = 5;
};

TEST_F(SetupScreensTest, MenuButtonsOpenTheRealScreensAndTheirSettingsAreSaved) {
    ASSERT_TRUE(start());
    ASSERT_TRUE(customize()) << lastStop.toStdString();
    ASSERT_EQ(topName(), screens::frmMain);
    EXPECT_TRUE(menu()->cmdCommon[kPage]->isEnabled());
    EXPECT_TRUE(menu()->cmdCommon[kFactors]->isEnabled());
    EXPECT_EQ(menu()->cmdCommon[kPage]->text(), QStringLiteral("Pa&ge"));
    EXPECT_EQ(menu()->cmdCommon[kFactors]->text(), QStringLiteral("Fact&ors"));

    menu()->cmdCommon[kFactors]->click();
    QCoreApplication::processEvents();
    auto* factors = qobject_cast<frmFactors*>(top());
    ASSERT_NE(factors, nullptr);
    EXPECT_EQ(factors->windowTitle(), QStringLiteral("QUILLON - Factors"));
    EXPECT_TRUE(factors->cmdFinish->isEnabled());
    EXPECT_TRUE(factors->cmdCancel->isEnabled());
    // The option's index is not what gets stored: choosing option 1 is saved as -1 in
    // Value_Display_Factor. The orientation button further down, by contrast, is saved under its
    // own index, 1.
    factors->group(frmFactors::kDisplayMoney)->optionClicked(1); // "Tenth"
    factors->txtTaxPercent->setText(QStringLiteral("8.25"));
    factors->cmdFinish->click();
    QCoreApplication::processEvents();
    ASSERT_EQ(topName(), screens::frmMain) << box.codes().join(' ').toStdString();
    // The menu is marked as changed as soon as one screen has finished with an edit, before its
    // own Finish writes.
    EXPECT_TRUE(menu()->SetupModified);

    menu()->cmdCommon[kPage]->click();
    QCoreApplication::processEvents();
    auto* paper = qobject_cast<frmPaper*>(top());
    ASSERT_NE(paper, nullptr);
    EXPECT_EQ(paper->windowTitle(), QStringLiteral("QUILLON - Page Setup"));
    EXPECT_TRUE(paper->cmdFinish->isEnabled());
    paper->btnOrientation[1]->click();
    paper->txtTop->setText(QStringLiteral("1.5"));
    paper->cmdFinish->click();
    QCoreApplication::processEvents();
    ASSERT_EQ(topName(), screens::frmMain);

    menu()->cmdCommon[pagewright::frmMain::kFinish]->click();
    QCoreApplication::processEvents();
    ASSERT_EQ(topName(), screens::frmIntro);
    EXPECT_EQ(rowText(parameterDb(), QStringLiteral("2Factors"), row(QStringLiteral("Factors")),
                      "Value_Display_Factor"),
              QStringLiteral("-1"));
    // 8.25 is exact in binary, so a float column gives back the very text that was typed. A value
    // such as 8.1 could come back with rounding digits.
    EXPECT_EQ(rowText(parameterDb(), QStringLiteral("2Factors"), row(QStringLiteral("Factors")),
                      "Tax_Percent"),
              QStringLiteral("8.25"));
    EXPECT_EQ(rowText(parameterDb(), QStringLiteral("1Margin"), row(QStringLiteral("Margin")),
                      "Print_Orientation"),
              QStringLiteral("1"));
    EXPECT_EQ(rowText(parameterDb(), QStringLiteral("1Margin"), row(QStringLiteral("Margin")),
                      "Top_Margin"),
              QStringLiteral("1.5"));

    // The next Customize shows them.
    ASSERT_TRUE(customize()) << lastStop.toStdString();
    menu()->cmdCommon[kFactors]->click();
    QCoreApplication::processEvents();
    // Each opening is looked up afresh through top(). The pointer from the first opening belongs
    // to a screen that has since been finished.
    factors = qobject_cast<frmFactors*>(top());
    ASSERT_NE(factors, nullptr);
    // Checks the way back as well: the stored -1 has to select option 1 again.
    EXPECT_TRUE(factors->option(frmFactors::kDisplayMoney, 1)->isChecked());
    EXPECT_EQ(factors->txtTaxPercent->text(), QStringLiteral("8.25"));
    factors->cmdCancel->click();
    QCoreApplication::processEvents();
    menu()->cmdCommon[kPage]->click();
    QCoreApplication::processEvents();
    paper = qobject_cast<frmPaper*>(top());
    ASSERT_NE(paper, nullptr);
    EXPECT_TRUE(paper->btnOrientation[1]->isChecked());
    EXPECT_EQ(paper->txtTop->text(), QStringLiteral("1.5"));
    paper->cmdCancel->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(topName(), screens::frmMain);
    // Opening screens and cancelling them without an edit leaves the freshly loaded setup
    // unmarked.
    EXPECT_FALSE(menu()->SetupModified);
    EXPECT_EQ(box.codes(), QStringList{QStringLiteral("Sav1")}); // the setup menu's Finish only
}

} // namespace
