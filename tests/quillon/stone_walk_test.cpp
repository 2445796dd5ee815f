// A diamond and a colored stone through their whole wizards under the program's own
// registrations: the sign-in, the menu, the Details step, the stone hub and each step screen
// (shape, weight, grades, treatments, chart, price) as the program has them. The item is then
// saved, the database opened again and the stones read back. Only message boxes are scripted.
#include "common/modDispatch.h"
#include "common/modInput.h"
#include "core/records.h"
#include "data/Clients.h"
#include "data/Jewelry.h"
#include "data/ParameterSchema.h"
#include "data/modDB.h"
#include "data/modPM.h"
#include "platform/widgets/FlexGrid.h"
#include "quillon/frmCertype.h"
#include "quillon/frmClient.h"
#include "quillon/frmClients.h"
#include "quillon/frmDetails.h"
#include "quillon/frmIntro.h"
#include "quillon/frmJPhotos.h"
#include "quillon/frmJewelry.h"
#include "quillon/frmLogin.h"
#include "quillon/frmMain.h"
#include "quillon/gems/ShapeScreen.h"
#include "quillon/gems/frmColored.h"
#include "quillon/gems/frmDiamond.h"
#include "quillon/gems/frmEnhance.h"
#include "quillon/gems/frmGemPrice.h"
#include "quillon/gems/frmGemStone.h"
#include "quillon/gems/frmGemWeight.h"
#include "quillon/gems/frmInclusions.h"
#include "quillon/gems/frmStone.h"
#include "quillon/modMain.h"
#include "quillon/widgets/ColorSwatch.h"
#include "tests/quillon/QuillonWalk.h"
#include "tests/support/FakeServices.h"
#include "tests/support/ProgramRun.h"
#include "common/ScreenNames.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

using namespace test;
using namespace quillon;

namespace {

// Drives the appraisal program from sign-in to Finish by calling the screens' own handlers, then
// checks the stored records. The helpers each handle one wizard step: they fetch the top screen,
// fill it in, press OK and pump events so that the next screen is on top for the next helper. They
// must therefore run in wizard order: weight, grades, treatments, chart, price, hub. Values
// entered in the first half come back as expectations twice, first in the Details grids and then
// in the records loaded from the reopened database.
class StoneWalkTest : public QuillonWalkTest {
protected:
    // One pass may run a handler that queues more work, such as closing one screen and opening the
    // next, so three passes let short chains finish before the test looks at the top screen.
    static void settle() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // Sign-in, Appraise, a new client, a new item; ends on the Details step.
    void toDetails() {
        // The asserts here leave this helper but do not stop the calling test, which is why the
        // test checks its Details pointer again after the call.
        quillon::Main();
        QCoreApplication::processEvents();
        ASSERT_EQ(topName(), screens::frmLogin);
        top<frmLogin>()->txtName->setText(QStringLiteral("Ann Owner, G.G."));
        top<frmLogin>()->cmdAdd_Click();
        top<frmIntro>()->cmdVaradazo_Click();
        menu()->cmdClient_Click();
        top<frmClients>()->cmdAdd_Click();
        ASSERT_EQ(topName(), screens::frmClient);
        top<frmClient>()->txtLast->setText(QStringLiteral("Franklin"));
        top<frmClient>()->cmdOk_Click();
        menu()->cmdJewelry_Click();
        ASSERT_EQ(topName(), screens::frmCertype);
        top<frmCertype>()->typeGroup->optionClicked(3);
        top<frmCertype>()->cmdOk_Click();
        top<frmJewelry>()->pnlJewel_Click(5);
        top<frmJewelry>()->cmdOk_Click();
        ASSERT_EQ(topName(), screens::frmJPhotos);
        top<frmJPhotos>()->cmdOk_Click();
        ASSERT_EQ(topName(), screens::frmMain);
        // Drops the message codes gathered so far, so that the codes printed when the weight step
        // fails belong to the steps from Details onward.
        box.clear();
        menu()->cmdDetails_Click();
        settle();
        ASSERT_EQ(topName(), screens::frmDetails);
    }

    // The weight step: one unmounted stone of a given actual weight.
    void weigh(const char* carats) {
        // Each step helper checks its screen before touching it. When another screen is on top the
        // failure prints that screen's name, which shows where the wizard stopped.
        auto* weight = top<frmGemWeight>();
        ASSERT_NE(weight, nullptr) << topName().toStdString();
        weight->txtQuantity->setText(QStringLiteral("1"));
        weight->btnMountedUnmounted[0]->click();
        weight->btnWeight[0]->click();
        weight->txtGivenStoneWeight->setText(QString::fromLatin1(carats));
        weight->btnActualEstimated[0]->click();
        // The girdle choice is pressed just when the screen shows it, so the same helper serves
        // both the diamond and the sapphire.
        if (weight->btnVisible[0]->isVisible())
            weight->btnVisible[0]->click(); // the girdle
        weight->cmdOk->click();
        settle();
        // If OK is refused the weight screen stays on top, and the message codes printed here tell
        // why. This is an EXPECT, so the next step still runs and reports its own missing screen.
        EXPECT_NE(topName(), screens::frmGemWeight)
            << box.codes().join(QLatin1Char(' ')).toStdString();
    }
    // The treatments step: one treatment ticked.
    void treat(int16_t treatment) {
        auto* s = top<frmEnhance>();
        ASSERT_NE(s, nullptr) << topName().toStdString();
        // In Qt setChecked() changes the box without emitting clicked(), so the click handler is
        // called by hand on the next line with the same index.
        s->chkEnhancement[size_t(treatment)]->setChecked(true);
        s->chkEnhancement_Click(treatment);
        s->cmdOk_Click();
        settle();
    }
    // The chart step: one mark of a symbol on the top view.
    void chart(int16_t symbol, int x, int y) {
        auto* s = top<frmInclusions>();
        ASSERT_NE(s, nullptr) << topName().toStdString();
        s->symbolGroup->optionClicked(symbol);
        // The click handler gets no coordinates, so the mouse-down with the position has to come
        // before it, and the symbol has to be chosen before both.
        s->imgChart_MouseDown(0, x, y);
        s->imgChart_Click(0);
        s->cmdOk_Click();
        settle();
    }
    // The price step: by stone.
    void price(const char* cost) {
        auto* s = top<frmGemPrice>();
        ASSERT_NE(s, nullptr) << topName().toStdString();
        // The price basis is picked before the amounts are typed. The read-back just asks for a
        // retail price above zero, so the cost and markup can change without new expectations as
        // long as the result stays positive.
        s->btnPrice[1]->click();
        s->txtCostPrice->setText(QString::fromLatin1(cost));
        s->txtMarkup->setText(QStringLiteral("100"));
        s->cmdOk->click();
        settle();
    }
    void finishStone() {
        auto* hub = top<frmGemStone>();
        ASSERT_NE(hub, nullptr) << topName().toStdString();
        // Calling the handler directly would run it even for a disabled button, so the enabled
        // state is asserted first; this is what proves the hub accepts the stone as complete.
        ASSERT_TRUE(hub->cmdNext->isEnabled());
        hub->cmdNext_Click();
        settle();
        ASSERT_EQ(topName(), screens::frmDetails);
    }
    // Finds a grid column by the exact text of its heading in row 0, so the expectations survive a
    // change of column order. It gives -1 when no heading matches, so the header text passed in
    // must match the grid's.
    static int column(const platform::FlexGrid* grid, const char* header) {
        for (int c = 0; c < grid->Cols(); ++c)
            if (grid->TextMatrix(0, c) == QLatin1String(header))
                return c;
        return -1;
    }
};

TEST_F(StoneWalkTest, ADiamondAndASapphireAreGradedSavedAndReadBack) {
    toDetails();
    // This pointer is used again after both stone wizards, so the same Details screen has to stay
    // alive beneath the step screens.
    auto* details = top<frmDetails>();
    ASSERT_NE(details, nullptr);

    // A new diamond: shape, weight, grades, treatments, chart, price.
    details->cmdTab->setCurrentIndex(kTabDiamonds);
    details->cmdAdd_Click();
    settle();
    auto* shape = top<frmShapeDiamond>();
    ASSERT_NE(shape, nullptr) << topName().toStdString();
    shape->cmdShape[0]->click();
    shape->cmdOk->click();
    settle();
    weigh("1.25");
    auto* diamond = top<frmDiamond>();
    ASSERT_NE(diamond, nullptr) << topName().toStdString();
    // Both buttons must be usable before any grade has been chosen.
    EXPECT_TRUE(diamond->cmdInstrument->isEnabled());
    EXPECT_TRUE(diamond->cmdOk->isEnabled());
    diamond->lblClarity_Click(9); // VS1-VS2
    diamond->lblColor_Click(4);   // F
    diamond->polishGroup->optionClicked(1);
    diamond->cmdOk_Click();
    settle();
    treat(1); // laser drilled
    chart(3, 1500, 1200);
    price("2000");
    finishStone();
    const platform::FlexGrid* grid = details->grdTab[kTabDiamonds];
    // Row 0 holds the headings and row 1 the first stone, so the count is asserted before row 1 is
    // read.
    ASSERT_EQ(details->EntryCount(kTabDiamonds), 1);
    EXPECT_EQ(grid->TextMatrix(1, column(grid, "Clarity")), "VS1-VS2");
    EXPECT_EQ(grid->TextMatrix(1, column(grid, "Color")), "F");
    EXPECT_EQ(grid->TextMatrix(1, column(grid, "Polish")), "Very Good");

    // A new sapphire: picker, shape and cut, weight, grades, treatments, chart, price.
    details->cmdTab->setCurrentIndex(kTabColoredStones);
    details->cmdAdd_Click();
    settle();
    auto* picker = top<frmStone>();
    ASSERT_NE(picker, nullptr) << topName().toStdString();
    picker->cmdTab->setCurrentIndex(2);
    // The button is looked up by its species number, because its position in the array is a
    // different number. With no match the index stays -1 and the assert stops the test before it
    // is used to index the array. The name read back at the end, "Sapphire", confirms the pick.
    int sapphire = -1;
    for (int i = 0; i < frmStone::kButtonCount; ++i)
        if (picker->buttonSpecies(i) == 56)
            sapphire = i;
    ASSERT_GE(sapphire, 0);
    picker->cmdStone[size_t(sapphire)]->click();
    settle();
    auto* gemShape = top<frmShapeGemstone>();
    ASSERT_NE(gemShape, nullptr) << topName().toStdString();
    gemShape->cmdShape[12]->click();
    gemShape->cmdCutMethod[0]->click();
    gemShape->cmdOk->click();
    settle();
    weigh("2.10");
    auto* colored = top<frmColored>();
    ASSERT_NE(colored, nullptr) << topName().toStdString();
    colored->natureGroup->optionClicked(0);
    colored->lblColor[9]->click(); // Blue
    colored->intensityGroup->optionClicked(4);
    colored->lblClarity_Click(3);
    colored->cmdOk_Click();
    settle();
    treat(4); // heat treated
    // The chart step is optional for this stone: if the treatments lead straight to the price, it
    // is skipped. The read-back therefore checks no chart mark for the sapphire.
    if (topName() == QLatin1String(screens::frmInclusions))
        chart(2, 900, 2100);
    price("800");
    finishStone();
    ASSERT_EQ(details->EntryCount(kTabColoredStones), 1);
    const platform::FlexGrid* gems = details->grdTab[kTabColoredStones];
    EXPECT_EQ(gems->TextMatrix(1, column(gems, "Color")), "Blue");
    EXPECT_EQ(gems->TextMatrix(1, column(gems, "Clarity")), "LI-MI");

    // Saved with the item, then Finish.
    box.clear();
    details->cmdOK_Click();
    ASSERT_EQ(topName(), screens::frmMain);
    EXPECT_EQ(box.codes(), QStringList({"DB2"}));
    // The id is copied out of the global client record while the program still runs, since the
    // query after the restart needs it.
    const int32_t clientId = CurrentClient.numClient_Id;
    menu()->cmdNext_Click();
    test::EndProgram();

    // Read back from the database.
    DatabaseSelector = 0;
    OpenAppraisalDatabase(programDir.file(QStringLiteral("DATA/DUDIVERU.MDB")));
    std::vector<Jewelry_Rec> items;
    SelectJewelryList(QStringLiteral("numClient_ID = %1").arg(clientId));
    while (!JewelryList.eof()) {
        // Each read overwrites CurrentJewelry, so the record is copied into the vector before
        // moving on. Without moveNext the loop would not end.
        ReadJewelryListRecord();
        items.push_back(CurrentJewelry);
        JewelryList.moveNext();
    }
    CloseRecordset(JewelryList);
    ASSERT_EQ(items.size(), 1u);
    // LoadJewelryItem takes no argument and works from CurrentJewelry, so the one record found is
    // put back there before the call.
    CurrentJewelry = items[0];
    ASSERT_TRUE(LoadJewelryItem());
    EXPECT_EQ(CurrentJewelry.numGrading_System, 0);
    EXPECT_EQ(CurrentJewelry.txtGrading_System, "QUILLON-GIA");

    ASSERT_EQ(DiamondCount, 1);
    // Stones are counted from 1, so the first diamond is at index 1, while its first chart mark is
    // at index 0. Enhancements are indexed by treatment number: treat(1) above must show as
    // Enhancements[1] checked, and chart(3, ...) as symbol 3 in Inclusions[0].
    const Gem_Rec& d = Diamonds[1];
    EXPECT_EQ(d.numClarity, 9);
    EXPECT_EQ(d.txtClarity, "VS1-VS2");
    EXPECT_EQ(d.numColor, 4);
    EXPECT_EQ(d.txtColor, "F");
    EXPECT_EQ(d.numColor_Enhancible, kFalse);
    EXPECT_EQ(d.numPolish, 1);
    EXPECT_EQ(d.Enhancements[1].numChecked, kTrue);
    EXPECT_EQ(d.Inclusions[0].numIncl_Blem, 3);
    EXPECT_GT(d.numRetail_Price, 0);

    ASSERT_EQ(ColoredStoneCount, 1);
    // The stone kinds are stored in separate arrays with their own counts, so the sapphire is
    // number 1 here although it was added second.
    const Gem_Rec& c = ColoredStones[1];
    EXPECT_EQ(c.txtStone, "Sapphire");
    EXPECT_EQ(c.numNature, 0);
    EXPECT_EQ(c.txtNature, "Natural");
    EXPECT_EQ(c.numColor, 9);
    EXPECT_EQ(c.txtColor, "Blue");
    EXPECT_EQ(c.txtIntensity, "Intense");
    EXPECT_EQ(c.numClarity, 3);
    EXPECT_EQ(c.txtClarity, "LI-MI");
    EXPECT_EQ(c.numColor_Enhancible, kFalse);
    EXPECT_EQ(c.Enhancements[4].numChecked, kTrue);
    EXPECT_GT(c.numRetail_Price, 0);
}

} // namespace
