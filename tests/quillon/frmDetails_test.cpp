// The item details screen through the form stack, with stand-ins for the appraisal menu,
// the component hubs and the instruments screen.
#include "quillon/frmDetails.h"

#include "common/modDispatch.h"
#include "common/modInput.h"
#include "core/modIniErr.h"
#include "core/records.h"
#include "data/modDB.h"
#include "platform/widgets/FlexGrid.h"
#include "quillon/modGemCatalogue.h"
#include "quillon/modReturn.h"
#include "tests/data/ItemFixture.h"
#include "tests/quillon/ScreenFixture.h"
#include "tests/support/FakeScreenServices.h"
#include "tests/support/StandIn.h"
#include "common/ScreenNames.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <functional>

using quillon::frmDetails;

namespace {

using test::StandIn;

// The gem hub serves both stone tabs, which is why there are fewer hubs than tabs;
// CurrentGem.numDiamond_Rec tells it which kind of stone it has.
const char* const kHubs[] = {screens::frmGemStone, screens::frmMets, screens::frmPers,
                             screens::frmWatch, screens::frmMiscs};

// The flag and the species are both set, as the screen does for a new diamond. A price of -1
// stands for one not set. The price comes in as a float, so tests that need exact cents overwrite
// numRetail_Price with a double afterwards.
Gem_Rec diamond(float price, const char* shape = "Round") {
    Gem_Rec g;
    g.numDiamond_Rec = kTrue;
    g.numStone = kDiamondSpecies;
    g.txtShape = QString::fromLatin1(shape);
    g.numQuantity = 1;
    g.numRetail_Price = price;
    return g;
}

Misc_Rec misc(float price, const char* desc) {
    Misc_Rec m;
    m.numQuantity = 1;
    m.txtDesc = QString::fromLatin1(desc);
    m.numRetail_Price = price;
    return m;
}

// Entries 1.. of an item array from a list.
template <class Rec>
void setItemList(std::vector<Rec>& items, int16_t& count, std::vector<Rec> list) {
    // Entry 0 is a blank that keeps the positions starting at 1, and the count leaves it out:
    // three stones give a vector of four and a count of 3.
    items.assign(1, Rec{});
    items.insert(items.end(), list.begin(), list.end());
    count = int16_t(list.size());
}

// Drives the details screen through the form stack: a stand-in appraisal menu opens it
// with return code 3, as the Details step does; its return handler records the outcome
// and runs `onDetailsClosed`.
// The form stack comes first, so that the records are reset before the base fixture fills
// them; the screens are unloaded while the base fixture's services still stand.
template <class Base> class DetailsDriver : protected test::QuillonScreenStack, public Base {
protected:
    // The records are globals, so they are reset before each test. A type of -1 means that no
    // option has been chosen, which differs from 0, the first option. The display factor -2 makes
    // amounts show cents, and the catalogue is loaded for the stone names.
    DetailsDriver() {
        ResetJewelryRecord();
        CurrentJewelry.numType_Of_Tax = -1;
        CurrentJewelry.numType_Of_Tax2 = -1;
        CurrentJewelry.numType_Of_Sale = -1;
        Factors.Value_Display_Factor = -2;
        LoadGemCatalogue();
        quillon::RegisterQuillonForms();
        SetFormStackHooks({CreateRegisteredForm, DispatchRegisteredChildClosed, {}});
        RegisterForm(screens::frmMain, [] { return new StandIn(false); });
        RegisterReturnHandler(screens::frmMain, [this](platform::Form*, int16_t code) {
            closedWith = code;
            // LastFormOk is a global about the last form closed, so it is copied at once, before
            // the test's own callback can open or close anything.
            closedOk = LastFormOk == kTrue;
            if (onDetailsClosed)
                onDetailsClosed();
            // The menu is shown last, so onDetailsClosed sees the records just as the details
            // screen left them.
            ShowCurrentForm();
        });
    }
    ~DetailsDriver() override {
        // Done in this body because members are still alive here: a form that closes now could
        // still reach the return handler, which uses this object's fields.
        UnloadAllForms();
        QCoreApplication::processEvents();
    }

    // A test that uses New, Select or Instruments calls this before open(). One that leaves it out
    // sees only what the program itself has registered.
    void registerHubs() {
        for (const char* hub : kHubs)
            RegisterForm(QString::fromLatin1(hub), [] { return new StandIn(true); });
        RegisterForm(screens::frmInstruments, [] { return new StandIn(false); });
    }

    // Opens the screen from the stand-in menu (opened first when the stack is empty).
    void open() {
        // A second open() in one test finds the menu already on the stack and reuses it.
        if (FormStackTop < 0)
            GoToForm(screens::frmMain);
        // The 3 comes back as the code of the return handler and ends up in closedWith.
        CallForm(screens::frmDetails, 3);
        QCoreApplication::processEvents();
        // A fatal assertion needs a function that returns void, and it leaves only this helper,
        // not the test that called it.
        ASSERT_NE(details(), nullptr);
        ASSERT_FALSE(details()->Loading());
    }
    // Null while a hub, the instruments screen or the menu is on top, so it may be used only after
    // the details screen has come back.
    frmDetails* details() const { return qobject_cast<frmDetails*>(CurrentForm()); }
    platform::FlexGrid* grid(int16_t tab) const { return details()->grdTab[size_t(tab)]; }
    QString tabText(int16_t tab) const { return details()->cmdTab->tabText(tab); }

    void showTab(int16_t tab) { details()->cmdTab->setCurrentIndex(tab); }
    // Ends the hub on top with OK: `edit` changes the current record, StepModified is set.
    void finishHub(const std::function<void()>& edit, bool modified = true) {
        // The edit must come before the close, because the details screen takes the current record
        // over when the hub returns. StepModified tells it whether there is anything to take. The
        // events are run so that the return has been handled when this call ends.
        edit();
        StepModified = toFlag(modified);
        CloseFormOk();
        QCoreApplication::processEvents();
    }
    // New on a tab, then the hub ends with OK after `edit`.
    void add(int16_t tab, const std::function<void()>& edit) {
        showTab(tab);
        details()->cmdAdd_Click();
        // If New opened nothing, the details screen would still be on top and finishHub would
        // close that instead, so the helper stops here.
        ASSERT_NE(topName(), screens::frmDetails);
        finishHub(edit);
    }
    // Row 0 is the heading, so row 1 is the first entry. The hub stays open afterwards, and the
    // test ends it with finishHub.
    void select(int16_t tab, int row) {
        showTab(tab);
        grid(tab)->setRow(row);
        details()->cmdUpdate_Click();
    }

    // Stays 0 until the details screen has closed, so a 3 shows that the return handler ran.
    int16_t closedWith = 0;
    bool closedOk = false;
    // Lets a test do the appraisal menu's work, such as saving, at the moment the details screen
    // returns.
    std::function<void()> onDetailsClosed;
};

using DetailsTest = DetailsDriver<test::InputServicesFixture>;

TEST_F(DetailsTest, EmptyItemOpensOnDiamondsWithEmptyGrids) {
    registerHubs();
    open();
    EXPECT_EQ(details()->CurrentTab(), kTabDiamonds);
    // The expected column counts, in tab order.
    const int cols[] = {16, 17, 15, 11, 7, 4};
    for (int16_t tab = 0; tab < kComponentTabCount; ++tab) {
        // An empty list has two rows, the heading and one blank row for a new entry. So n entries
        // give n + 2 rows: 3 after the first diamond, 4 after the second.
        EXPECT_EQ(grid(tab)->Rows(), 2) << tab;
        EXPECT_EQ(grid(tab)->Cols(), cols[tab]) << tab;
        EXPECT_EQ(details()->pnlSubTotalValue[size_t(tab)]->text(), "$0.00");
    }
    EXPECT_EQ(grid(kTabDiamonds)->TextMatrix(0, 1), "Shape");
    EXPECT_EQ(grid(kTabOther)->TextMatrix(0, 2), "Description");
    EXPECT_EQ(tabText(kTabDiamonds), "Diamonds");
    EXPECT_EQ(details()->pnlGrandTotalValue->text(), "$0.00");
    EXPECT_EQ(details()->pnlJewelryComputedValue->text(), "$0.00");

    // Select on the empty row opens the hub for a new component.
    details()->cmdUpdate_Click();
    EXPECT_EQ(topName(), screens::frmGemStone);
    // EditMode is 0 for a new component and 1 for an existing one.
    EXPECT_EQ(EditMode, 0);
    EXPECT_EQ(CurrentGem.numDiamond_Rec, kTrue);
}

TEST_F(DetailsTest, CommandsThatOpenMissingScreensStayDisabled) {
    // Whatever the program has by now: the rule is tested on screens it does not have.
    for (const char* name : kHubs)
        UnregisterForm(QString::fromLatin1(name));
    // Registrations are program-wide, so they are removed before the screen opens and sets its
    // buttons.
    UnregisterForm(screens::frmInstruments);
    open();
    EXPECT_FALSE(details()->cmdAdd->isEnabled());
    EXPECT_FALSE(details()->cmdUpdate->isEnabled());
    EXPECT_FALSE(details()->cmdInstrument->isEnabled());
    // Delete needs no other screen, so it stays enabled.
    EXPECT_TRUE(details()->cmdDelete->isEnabled());
    // A direct call passes by the disabled button, so this shows that the handlers themselves do
    // nothing when the screen is missing.
    details()->cmdAdd_Click();
    details()->cmdInstrument_Click();
    EXPECT_EQ(topName(), screens::frmDetails);

    RegisterForm(screens::frmMets, [] { return new StandIn(true); });
    // The buttons are set again when the tab changes. Metals now has its hub, while Pearls still
    // has none.
    showTab(kTabMetals);
    EXPECT_TRUE(details()->cmdAdd->isEnabled());
    showTab(kTabPearls);
    EXPECT_FALSE(details()->cmdAdd->isEnabled());
}

TEST_F(DetailsTest, AddingComponentsFillsGridsCountsAndTotals) {
    registerHubs();
    open();
    // The checks inside these edits run while the hub is open, so they see the record that the
    // details screen prepared for it.
    add(kTabDiamonds, [] {
        EXPECT_EQ(EditMode, 0);
        EXPECT_EQ(CurrentGem.numDiamond_Rec, kTrue);
        EXPECT_EQ(CurrentGem.numStone, kDiamondSpecies);
        EXPECT_EQ(CurrentGem.txtStone, GetGemName(kDiamondSpecies));
        CurrentGem.txtShape = QStringLiteral("Round");
        CurrentGem.numRetail_Price = 1000;
    });
    EXPECT_EQ(grid(kTabDiamonds)->Rows(), 3);
    // The entry just added becomes the marked row.
    EXPECT_EQ(details()->MarkedRow(kTabDiamonds), 1);
    add(kTabDiamonds, [] {
        CurrentGem.txtShape = QStringLiteral("Oval");
        // Quarters are exact in a float, so the sums are too: 1000 + 500.25 is 1,500.25, and with
        // 300 and 199.75 the item comes to 2,000.00.
        CurrentGem.numRetail_Price = 500.25f;
    });
    add(kTabColoredStones, [] {
        EXPECT_EQ(CurrentGem.numDiamond_Rec, kFalse);
        CurrentGem.txtStone = QStringLiteral("Ruby");
        CurrentGem.numRetail_Price = 300;
    });
    add(kTabMetals, [] {
        CurrentMetal.PreciousMetals[0] = {kTrue, QStringLiteral("Gold")};
        CurrentMetal.numRetail_Price = 199.75f;
    });

    EXPECT_EQ(tabText(kTabDiamonds), "Diamonds (2)");
    EXPECT_EQ(tabText(kTabColoredStones), "Gems (1)");
    EXPECT_EQ(tabText(kTabMetals), "Metals (1)");
    EXPECT_EQ(tabText(kTabPearls), "Pearls");
    const platform::FlexGrid* diamonds = grid(kTabDiamonds);
    EXPECT_EQ(diamonds->Rows(), 4);
    EXPECT_EQ(diamonds->TextMatrix(1, 0), " 1");
    EXPECT_EQ(diamonds->TextMatrix(1, 1), "Round");
    EXPECT_EQ(diamonds->TextMatrix(2, 1), "Oval");
    EXPECT_EQ(diamonds->TextMatrix(2, 5), "$500.25");
    // The row after the last entry stays blank for the next new one.
    EXPECT_EQ(diamonds->TextMatrix(3, 1), "");
    EXPECT_EQ(grid(kTabColoredStones)->TextMatrix(1, 1), "Ruby");
    EXPECT_EQ(grid(kTabMetals)->TextMatrix(1, 1), "Gold");
    EXPECT_EQ(details()->pnlSubTotalValue[kTabDiamonds]->text(), "$1,500.25");
    EXPECT_EQ(details()->pnlSubTotalValue[kTabColoredStones]->text(), "$300.00");
    EXPECT_EQ(details()->pnlSubTotalValue[kTabMetals]->text(), "$199.75");
    EXPECT_EQ(details()->pnlJewelryComputedValue->text(), "$2,000.00");
    EXPECT_EQ(details()->pnlGrandTotalValue->text(), "$2,000.00");
    EXPECT_TRUE(details()->DetailsModified());
}

TEST_F(DetailsTest, HubCancelledOrUnchangedLeavesTheListsAlone) {
    registerHubs();
    open();
    showTab(kTabOther);
    details()->cmdAdd_Click();
    CloseFormCancel();
    QCoreApplication::processEvents();
    details()->cmdAdd_Click();
    // The second way out changes nothing either: the hub ends with OK but reports no change.
    finishHub([] {}, false);
    EXPECT_EQ(details()->EntryCount(kTabOther), 0);
    EXPECT_FALSE(details()->DetailsModified());
}

// Sales and local tax on the same base; the sale price enters no total.
struct TaxCase {
    // The price of the single component that makes up the item.
    float computed;
    const char* additional;
    // The option to click for each tax: -1 clicks none, 0 means no tax and 1 means taxed.
    int16_t tax, tax2;
    const char *percent, *percent2;
    // The expected results. The base is the amount before tax, and it is 0 when neither tax
    // applies.
    float base, taxAmount, tax2Amount, grand;
};

class DetailsTaxTest : public DetailsTest, public ::testing::WithParamInterface<TaxCase> {};

// The amounts are checked once before Finish, since the screen works them out as the fields
// change, and again in the record after it.
TEST_P(DetailsTaxTest, TaxesOnTheSameBase) {
    const TaxCase& c = GetParam();
    setItemList(Miscs, MiscCount, {misc(c.computed, "ring")});
    open();
    frmDetails* d = details();
    d->txtAdditionalCosts->setText(QString::fromLatin1(c.additional));
    if (c.tax >= 0)
        d->btnTaxGroup->optionClicked(c.tax);
    d->txtTaxPercent->setText(QString::fromLatin1(c.percent));
    if (c.tax2 >= 0)
        d->btnTax2Group->optionClicked(c.tax2);
    d->txtTaxPercent2->setText(QString::fromLatin1(c.percent2));
    d->btnSaleGroup->optionClicked(1);
    // A price this far from the others would show at once if a total took it in.
    d->txtSalePrice->setText(QStringLiteral("99999"));
    EXPECT_FLOAT_EQ(d->BeforeTaxValue, c.base);
    EXPECT_FLOAT_EQ(d->TaxAmount, c.taxAmount);
    EXPECT_FLOAT_EQ(d->Tax2Amount, c.tax2Amount);
    EXPECT_FLOAT_EQ(d->GrandTotalValue, c.grand);
    EXPECT_EQ(d->pnlGrandTotalValue->text(), FormatMoney(c.grand));
    // The tax frame shows only for an option above 0. isHidden reports the frame's own state,
    // whether or not the window around it is visible.
    EXPECT_EQ(d->fraTax->isHidden(), c.tax <= 0);

    // Finish closes the screen, so the checks after it read the record and no longer use d.
    d->cmdOK_Click();
    EXPECT_TRUE(closedOk);
    EXPECT_EQ(StepModified, kTrue);
    EXPECT_FLOAT_EQ(CurrentJewelry.numBefore_Tax_Value, c.base);
    EXPECT_FLOAT_EQ(CurrentJewelry.numTax, c.taxAmount);
    EXPECT_FLOAT_EQ(CurrentJewelry.numTax2, c.tax2Amount);
    EXPECT_FLOAT_EQ(CurrentJewelry.numGrand_Total_Value, c.grand);
    // The percent is kept as typed even when its tax is not applied, as in the last two cases.
    EXPECT_EQ(CurrentJewelry.txtTax_Percent, QString::fromLatin1(c.percent));
    EXPECT_EQ(CurrentJewelry.txtSale_Price, "99999");
    EXPECT_EQ(CurrentJewelry.numType_Of_Sale, 1);
}

// In the second case 200 + 50 gives a base of 250, so 5 % is 12.50 and 2 % is 5.00, in all 267.50;
// a second tax on top of the first would be 5.25. In the third case the option is no tax, so the
// base is 0 while the total is still 250.
INSTANTIATE_TEST_SUITE_P(
    Taxes, DetailsTaxTest,
    ::testing::Values(TaxCase{1000, "", 1, -1, "8.25", "", 1000, 82.5f, 0, 1082.5f},
                      TaxCase{200, "50", 1, 1, "5", "2", 250, 12.5f, 5, 267.5f},
                      TaxCase{200, "50", 0, 0, "5", "2", 0, 0, 0, 250},
                      TaxCase{200, "", -1, -1, "5", "2", 0, 0, 0, 200}));

// A tax is the typed percent of the amount before tax as the decimal product, rounded to the
// cent halves away from zero: 7.5 % of $69,067.40 is $5,180.055, a tax of $5,180.06 (the double
// product, 5180.054999..., gave $5,180.05).
TEST_F(DetailsTest, TaxesAreTheDecimalProductToTheCent) {
    // The ten-cent rows test the rounding at its edge: 5 % of 0.10 is 0.005 and becomes 0.01,
    // while 4.9 % is 0.0049 and becomes 0.00. In the same way 15 % gives 0.015, rounded to 0.02,
    // and 14.9 % gives 0.0149, rounded to 0.01.
    const struct {
        double amount;
        const char *percent, *percent2;
        const char *tax, *tax2, *grand;
        double taxAmount, tax2Amount;
    } cases[] = {
        {69067.40, "7.5", "", "$5,180.06", "$0.00", "$74,247.46", 5180.06, 0},
        {43756.25, "71.6", "0.5", "$31,329.48", "$218.78", "$75,304.51", 31329.48, 218.78},
        {528000.20, "7.5", "8.875", "$39,600.02", "$46,860.02", "$614,460.24", 39600.02, 46860.02},
        {0.10, "5", "15", "$0.01", "$0.02", "$0.13", 0.01, 0.02},
        {0.10, "4.9", "14.9", "$0.00", "$0.01", "$0.11", 0, 0.01},
    };
    Factors.Value_Display_Factor = -2;
    for (const auto& c : cases) {
        // The helper takes a float, and a float would turn 69,067.40 into 69,067.3984375. So the
        // price is set afterwards as a double.
        Misc_Rec m = misc(0, "ring");
        m.numRetail_Price = c.amount;
        setItemList(Miscs, MiscCount, {m});
        open();
        frmDetails* d = details();
        d->btnTaxGroup->optionClicked(1);
        d->txtTaxPercent->setText(QString::fromLatin1(c.percent));
        // Both options are clicked in each pass because CurrentJewelry is not reset between passes
        // and still holds the earlier choice.
        d->btnTax2Group->optionClicked(c.percent2[0] ? 1 : 0);
        d->txtTaxPercent2->setText(QString::fromLatin1(c.percent2));
        EXPECT_EQ(d->pnlTax->text().toStdString(), c.tax) << c.percent << " % of " << c.amount;
        EXPECT_EQ(d->pnlTax2->text().toStdString(), c.tax2) << c.percent2 << " % of " << c.amount;
        EXPECT_EQ(d->pnlGrandTotalValue->text().toStdString(), c.grand) << c.amount;
        d->cmdOK_Click();
        // Exact comparison: the stored tax must be the very double that the amount in cents has,
        // with no rest behind it.
        EXPECT_EQ(CurrentJewelry.numTax, c.taxAmount) << c.percent << " % of " << c.amount;
        EXPECT_EQ(CurrentJewelry.numTax2, c.tax2Amount) << c.percent2 << " % of " << c.amount;
    }
}

// An amount beyond 99,999,999,999.99 is refused by Finish with Len1 and nothing is stored; the
// largest amount passes with all its cents.
TEST_F(DetailsTest, AnAmountBeyondTheLargestIsRefusedAndNothingStored) {
    open();
    // One cent more than the largest amount.
    details()->txtAdditionalCosts->setText(QStringLiteral("100000000000"));
    details()->cmdOK_Click();
    QCoreApplication::processEvents();
    EXPECT_EQ(box.codes(), QStringList({"Len1"}));
    EXPECT_EQ(topName(), screens::frmDetails);
    EXPECT_EQ(CurrentJewelry.txtAdditional_Costs, QString());
    // The refused screen is still open, so the entry can be corrected and finished there.
    details()->txtAdditionalCosts->setText(QStringLiteral("99999999999.99"));
    EXPECT_EQ(details()->pnlGrandTotalValue->text(), QStringLiteral("$99,999,999,999.99"));
    details()->cmdOK_Click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(closedOk);
    // The amount has 13 digits, which a double holds to the cent and a float does not.
    EXPECT_EQ(CurrentJewelry.numAdditional_Costs, 99999999999.99);
    EXPECT_EQ(CurrentJewelry.numGrand_Total_Value, 99999999999.99);
}

// A computed total beyond the largest amount is refused by Finish with DB190 naming the total,
// and nothing is stored; each total as it first goes beyond, the others within.
TEST_F(DetailsTest, AComputedTotalBeyondTheLargestIsRefusedNamingIt) {
    // The message puts label 9 in front of the item's name, which gives "Total Value of Ring" with
    // the name set below.
    ScreenLabels = QStringList(10, QString());
    ScreenLabels[9] = QStringLiteral("Total Value of");
    // Each row sends one total beyond the limit. Diamonds of 60e9 and 40,000,000,000.01 exceed it
    // together; with the second amount under Misc, both lists are within it and their sum is not.
    // A tax of 999.9 % on 20e9 is 199,980,000,000, beyond it on a base that is within. In the last
    // row 0.01 % gives a tax of only 10,000,000.00, but added to the largest amount it takes the
    // grand total beyond.
    const struct {
        double diamond1, diamond2, misc;
        const char *manual, *additional, *taxPercent;
        const char* named;
    } cases[] = {
        {0, 0, 0, "99999999999.99", "0.01", "", "Total Value of Ring"},
        {0, 0, 0, "50000000000", "50000000000", "", "Total Value of Ring"},
        {60e9, 40000000000.01, 0, "", "", "", "Diamonds"},
        {60e9, 0, 40000000000.01, "", "", "", "Total value of items priced individually"},
        {0, 0, 0, "20000000000", "", "999.9", "Sales Tax"},
        {0, 0, 0, "99999999999.99", "", "0.01", "Total Value of Ring"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        ResetJewelryRecord();
        CurrentJewelry.txtJewelry = QStringLiteral("Ring");
        // A value that none of the cases works out, so finding it afterwards proves that Finish
        // did not write the record.
        CurrentJewelry.numGrand_Total_Value = 7;
        std::vector<Gem_Rec> diamonds;
        for (double price : {c.diamond1, c.diamond2})
            if (price > 0) {
                // The price is set as a double after the helper, since a float cannot hold
                // 40,000,000,000.01. A price of 0 in a case means no such stone.
                diamonds.push_back(diamond(1));
                diamonds.back().numRetail_Price = price;
            }
        setItemList(Diamonds, DiamondCount, diamonds);
        std::vector<Misc_Rec> miscs;
        if (c.misc > 0) {
            miscs.push_back(misc(1, "clasp"));
            miscs.back().numRetail_Price = c.misc;
        }
        setItemList(Miscs, MiscCount, miscs);
        box.clear();
        closedOk = false;
        open();
        frmDetails* d = details();
        d->txtJewelryManualValue->setText(QString::fromLatin1(c.manual));
        d->txtAdditionalCosts->setText(QString::fromLatin1(c.additional));
        if (*c.taxPercent) {
            d->btnTaxGroup->optionClicked(1);
            d->txtTaxPercent->setText(QString::fromLatin1(c.taxPercent));
        }
        d->cmdOK_Click();
        QCoreApplication::processEvents();
        EXPECT_EQ(box.codes(), QStringList({"DB190"}));
        // The message ends with the total's name and then the allowed range, so the check also
        // fails when a different total is named.
        EXPECT_TRUE(box.last().text.endsWith(QStringLiteral("\r\r") + QString::fromLatin1(c.named) +
                                             QStringLiteral("\r") + AmountRangeText()))
            << box.last().text.toStdString();
        EXPECT_EQ(topName(), screens::frmDetails);
        EXPECT_FALSE(closedOk);
        EXPECT_EQ(CurrentJewelry.numGrand_Total_Value, 7) << "nothing stored";
        EXPECT_EQ(CurrentJewelry.txtJewelry_Manual_Value, QString());
        EXPECT_EQ(DiamondCount, int16_t(diamonds.size()));
        // The refused screen is still open, so the whole stack is unloaded and the next open()
        // starts again from the menu.
        UnloadAllForms();
        QCoreApplication::processEvents();
    }
}

TEST_F(DetailsTest, DefaultPercentsFromTheFactors) {
    Factors.Tax_Percent = 8.25f;
    Factors.Tax_Percent2 = 7;
    // The item's own percent wins: 3 is shown although the factors say 7. Once it is cleared, the
    // 7 is used.
    CurrentJewelry.txtTax_Percent2 = QStringLiteral("3");
    open();
    EXPECT_EQ(details()->txtTaxPercent->text(), "8.25");
    EXPECT_EQ(details()->txtTaxPercent2->text(), "3");
    CurrentJewelry.txtTax_Percent2.clear();
    details()->cmdCancel_Click(); // nothing changed: no question
    EXPECT_FALSE(closedOk);
    open();
    EXPECT_EQ(details()->txtTaxPercent2->text(), "7");
}

TEST_F(DetailsTest, UnsetPriceAddsNothing) {
    // Adding the -1 of the two unpriced stones would give 498 in place of 500.
    setItemList(Diamonds, DiamondCount, {diamond(-1), diamond(500), diamond(-1)});
    open();
    EXPECT_FLOAT_EQ(details()->DiamondsValue, 500);
    EXPECT_FLOAT_EQ(details()->GrandTotalValue, 500);
}

TEST_F(DetailsTest, OpensOnTheFirstTabWithEntries) {
    // An entry with no data still counts, so the screen skips the empty stone tabs and opens on
    // Metals.
    setItemList(Metals, MetalCount, {Metal_Rec{}});
    open();
    EXPECT_EQ(details()->CurrentTab(), kTabMetals);
    EXPECT_EQ(details()->cmdTab->currentIndex(), kTabMetals);
    EXPECT_EQ(tabText(kTabMetals), "Metals (1)");
    EXPECT_EQ(details()->MarkedRow(kTabMetals), 1);
    // The mark is a picture in column 0 of the marked row.
    EXPECT_TRUE(grid(kTabMetals)->hasCellPicture(1, 0));
}

TEST_F(DetailsTest, ReplacingAndDeletingRowsUpdateTheTotals) {
    registerHubs();
    setItemList(Diamonds, DiamondCount,
                {diamond(100, "Round"), diamond(200, "Oval"), diamond(300, "Pear")});
    open();
    EXPECT_FLOAT_EQ(details()->DiamondsValue, 600);

    // Select opens the hub on the entry's own data, and OK puts the result back in the same place.
    // The total goes from 600 to 600 - 200 + 250 = 650.
    select(kTabDiamonds, 2);
    EXPECT_EQ(topName(), screens::frmGemStone);
    EXPECT_EQ(EditMode, 1);
    EXPECT_EQ(CurrentGem.txtShape, "Oval");
    finishHub([] {
        CurrentGem.txtShape = QStringLiteral("Heart");
        CurrentGem.numRetail_Price = 250;
    });
    EXPECT_EQ(grid(kTabDiamonds)->TextMatrix(1, 1), "Round");
    EXPECT_EQ(grid(kTabDiamonds)->TextMatrix(2, 1), "Heart");
    EXPECT_EQ(grid(kTabDiamonds)->TextMatrix(3, 1), "Pear");
    EXPECT_EQ(details()->EntryCount(kTabDiamonds), 3);
    EXPECT_FLOAT_EQ(details()->DiamondsValue, 650);

    // Declined: nothing changes.
    grid(kTabDiamonds)->setRow(1);
    box.answerNo();
    details()->cmdDelete_Click();
    EXPECT_EQ(box.questions(), QStringList({"16"}));
    EXPECT_TRUE(box.last().text.endsWith(QStringLiteral("Do you want to delete entry 1: Round "
                                                        "from the list?")));
    EXPECT_EQ(details()->EntryCount(kTabDiamonds), 3);

    grid(kTabDiamonds)->setRow(1);
    box.answerYes();
    details()->cmdDelete_Click();
    EXPECT_EQ(details()->EntryCount(kTabDiamonds), 2);
    // Two entries are left, so with the heading and the blank row there are four. The entries are
    // numbered again from 1, and the total is 250 + 300 = 550.
    EXPECT_EQ(grid(kTabDiamonds)->Rows(), 4);
    EXPECT_EQ(grid(kTabDiamonds)->TextMatrix(1, 0), " 1");
    EXPECT_EQ(grid(kTabDiamonds)->TextMatrix(1, 1), "Heart");
    EXPECT_EQ(grid(kTabDiamonds)->TextMatrix(2, 0), " 2");
    EXPECT_EQ(details()->MarkedRow(kTabDiamonds), 1);
    EXPECT_TRUE(grid(kTabDiamonds)->hasCellPicture(1, 0));
    EXPECT_FALSE(grid(kTabDiamonds)->hasCellPicture(2, 0));
    EXPECT_EQ(tabText(kTabDiamonds), "Diamonds (2)");
    EXPECT_FLOAT_EQ(details()->DiamondsValue, 550);

    // Delete beyond the last entry does nothing.
    grid(kTabDiamonds)->setRow(3);
    // Row 3 is now the blank row. No answer is scripted, so no question may come up here.
    details()->cmdDelete_Click();
    EXPECT_EQ(details()->EntryCount(kTabDiamonds), 2);

    // Row 1 both times, because the second entry moves up when the first is deleted.
    for (int row : {1, 1}) {
        grid(kTabDiamonds)->setRow(row);
        box.answerYes();
        details()->cmdDelete_Click();
    }
    EXPECT_EQ(tabText(kTabDiamonds), "Diamonds");
    EXPECT_EQ(details()->pnlSubTotalValue[kTabDiamonds]->text(), "$0.00");
}

TEST_F(DetailsTest, CancelAfterChangesAsksAndLeavesTheItemAsItWas) {
    registerHubs();
    setItemList(Diamonds, DiamondCount, {diamond(100)});
    // The stored totals agree with the one diamond, so the only changes are those the test makes
    // below.
    CurrentJewelry.numGrand_Total_Value = 100;
    CurrentJewelry.numDiamonds_Total_Value = 100;
    const auto before = test::WholeItem::current(false);
    open();
    add(kTabDiamonds, [] { CurrentGem.numRetail_Price = 50; });
    details()->txtAdditionalCosts->setText(QStringLiteral("20"));

    // No keeps the screen open with its changes, so the same question comes again at the next
    // Cancel.
    box.answerNo();
    details()->cmdCancel_Click();
    EXPECT_EQ(topName(), screens::frmDetails);
    box.answerYes();
    details()->cmdCancel_Click();
    EXPECT_EQ(box.questions(), QStringList({"17", "17"}));
    EXPECT_EQ(closedWith, 3);
    EXPECT_FALSE(closedOk);
    // The screen edits lists of its own and only Finish writes them back, so the added stone never
    // reached the item.
    test::ExpectSameItem(test::WholeItem::current(false), before);
}

TEST_F(DetailsTest, FinishWithoutChangesStoresNothing) {
    setItemList(Diamonds, DiamondCount, {diamond(100)});
    // A Finish that writes numbers the stones from 1, so a 77 that is still there shows that the
    // lists were left alone.
    Diamonds[1].numGem_Id = 77;
    CurrentJewelry.numGrand_Total_Value = 100;
    // Set beforehand to show that Finish clears the flag when nothing has changed.
    StepModified = kTrue;
    const auto before = test::WholeItem::current(false);
    open();
    details()->cmdOK_Click();
    EXPECT_TRUE(closedOk);
    EXPECT_EQ(StepModified, kFalse);
    test::ExpectSameItem(test::WholeItem::current(false), before);
}

TEST_F(DetailsTest, StoredGrandTotalThatDiffersCountsAsAChange) {
    setItemList(Diamonds, DiamondCount, {diamond(100)});
    // The one diamond adds up to 100, so the stored 90 is out of date. Finish must then write the
    // item even though nothing was edited.
    CurrentJewelry.numGrand_Total_Value = 90;
    open();
    details()->picFinish_Click();
    EXPECT_EQ(StepModified, kTrue);
    EXPECT_FLOAT_EQ(CurrentJewelry.numGrand_Total_Value, 100);
    EXPECT_FLOAT_EQ(CurrentJewelry.numDiamonds_Total_Value, 100);
}

TEST_F(DetailsTest, InstrumentsAreNoChangeOfTheLists) {
    registerHubs();
    StepModified = kTrue; // left over from an earlier step
    open();
    details()->cmdInstrument_Click();
    EXPECT_EQ(topName(), screens::frmInstruments);
    // The instruments screen is on top, so the cast finds no details screen.
    EXPECT_EQ(details(), nullptr);
    CloseFormOk();
    QCoreApplication::processEvents();
    ASSERT_EQ(topName(), screens::frmDetails);
    // The flag still holds kTrue from before, so the return from the instruments must not be read
    // as a hub's change.
    EXPECT_FALSE(details()->DetailsModified());
    details()->cmdOK_Click();
    EXPECT_EQ(StepModified, kFalse);
}

// Finish writes the lists back numbered by position, the appraisal menu's save stores the
// item, and the reloaded item shows the same components, totals and taxes.
class DetailsSaveTest : public DetailsDriver<test::ItemFixture> {};

TEST_F(DetailsSaveTest, FinishSavesAndReloadShowsTheSameItem) {
    registerHubs();
    // An id of -1 marks an item that has not been saved yet.
    CurrentJewelry.numJewelry_Id = -1;
    CurrentJewelry.numType_Of_Tax = -1;
    setItemList(ColoredStones, ColoredStoneCount, {diamond(40)}); // wrongly flagged
    // Finish has to replace this number by the position, 1, and clear the diamond flag of the
    // entry.
    ColoredStones[1].numGem_Id = 900;
    ColoredStones[1].numStone = 3;
    std::vector<int32_t> stoneIds;
    // Stands in for the menu's save: it does nothing unless the screen ended with OK and something
    // changed. The ids are collected before the save, so they are the ones Finish wrote.
    onDetailsClosed = [this, &stoneIds] {
        if (!closedOk || (StepModified != kTrue && ItemModified != kTrue))
            return;
        for (int i = 1; i <= DiamondCount; ++i)
            stoneIds.push_back(Diamonds[size_t(i)].numGem_Id);
        for (int i = 1; i <= ColoredStoneCount; ++i)
            stoneIds.push_back(ColoredStones[size_t(i)].numGem_Id);
        SaveNewJewelryItem();
        ShowInfoMessage(msg::DB2);
    };
    open();
    for (float price : {1000.0f, 500.0f})
        add(kTabDiamonds, [price] { CurrentGem.numRetail_Price = price; });
    add(kTabColoredStones, [] {
        CurrentGem.txtStone = QStringLiteral("Ruby");
        CurrentGem.numRetail_Price = 300;
    });
    add(kTabMetals, [] { CurrentMetal.numRetail_Price = 160; });
    details()->btnTaxGroup->optionClicked(1);
    details()->txtTaxPercent->setText(QStringLiteral("8.25"));
    details()->cmdOK_Click();

    EXPECT_EQ(box.codes(), QStringList({"DB2"}));
    // Two diamonds and then two coloured stones: the numbering starts again at 1 in each list.
    EXPECT_EQ(stoneIds, std::vector<int32_t>({1, 2, 1, 2}));
    ASSERT_EQ(DiamondCount, 2);
    ASSERT_EQ(ColoredStoneCount, 2);
    for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ(Diamonds[size_t(i)].numDiamond_Rec, kTrue);
        EXPECT_EQ(ColoredStones[size_t(i)].numDiamond_Rec, kFalse);
    }
    // 1000 + 500 + 40 + 300 + 160 is 2000; 8.25 % of that is 165, which makes 2165 in all.
    EXPECT_FLOAT_EQ(CurrentJewelry.numBefore_Tax_Value, 2000);
    EXPECT_FLOAT_EQ(CurrentJewelry.numTax, 165);
    EXPECT_FLOAT_EQ(CurrentJewelry.numGrand_Total_Value, 2165);
    // Taken after the save, to be compared with what the reload brings back from the database.
    const auto saved = test::WholeItem::current(true);

    reload(CurrentJewelry.numJewelry_Id);
    test::ExpectSameItem(test::WholeItem::current(true), saved);
    EXPECT_EQ(CurrentJewelry.txtTax_Percent, "8.25");

    // The reloaded item on the screen: same rows and totals; Finish numbers stones 1 to n.
    closedOk = false;
    // Without the callback the second Finish changes only the records and saves nothing.
    onDetailsClosed = {};
    open();
    EXPECT_EQ(tabText(kTabDiamonds), "Diamonds (2)");
    EXPECT_EQ(tabText(kTabColoredStones), "Gems (2)");
    EXPECT_EQ(grid(kTabColoredStones)->TextMatrix(2, 1), "Ruby");
    EXPECT_FLOAT_EQ(details()->GrandTotalValue, 2165);
    EXPECT_FLOAT_EQ(details()->TaxAmount, 165);
    EXPECT_FALSE(details()->fraTax->isHidden());
    // Typing a value gives Finish a change to store; without one it would leave the lists and
    // their stone ids as they were loaded.
    details()->txtJewelryManualValue->setText(QStringLiteral("0"));
    details()->cmdOK_Click();
    EXPECT_TRUE(closedOk);
    for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ(Diamonds[size_t(i)].numGem_Id, i);
        EXPECT_EQ(ColoredStones[size_t(i)].numGem_Id, i);
    }
}

} // namespace
