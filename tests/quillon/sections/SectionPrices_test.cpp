// The metal, pearl, watch and other-item price screens under their real names: one table of
// price cases across the four, then what each screen shows and offers of its own.
#include "quillon/sections/SectionPrices.h"

#include "common/modDispatch.h"
#include "core/records.h"
#include "data/ParameterSchema.h"
#include "data/modPM.h"
#include "tests/quillon/ScreenFixture.h"
#include "tests/support/FakeServices.h"
#include "tests/support/StandIn.h"
#include "common/ScreenNames.h"
#include "tests/support/StandInNames.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using quillon::pricing::PriceScreen;
using test::StandIn;

namespace {

// Types prices into four screens built on PriceScreen and compares the computed panels, the
// warnings and what OK leaves in the global records. A Block of pointers gives the four record
// types one shape, so a single parameterized test can check them all. A record has to be filled
// before open(), because the screen reads it as it opens; after OK or Cancel the tests look at the
// record, StepModified and LastFormOk. The remaining tests cover what differs between the screens,
// and how a stored price behaves when the screen is opened again.
const QString kBelow = standins::frmBelow;

// The price block of the current record of a screen, by the screen's name.
struct Block {
    int16_t* method;
    double *cost, *discount, *markup, *retail;
    QString *costText, *discountText, *markupText, *retailText;
    int16_t* quantity;
    QString* quantityText;
};

// Fits any record type with these eleven field names. The values are matched to Block by position,
// so the order must follow its declaration: swapping numDiscount and numMarkup would still
// compile.
template <class Rec> Block blockOf(Rec& r) {
    return {&r.numType_Of_Price, &r.numCost_Price, &r.numDiscount, &r.numMarkup,
            &r.numRetail_Price,  &r.txtCost_Price, &r.txtDiscount, &r.txtMarkup,
            &r.txtRetail_Price,  &r.numQuantity,   &r.txtQuantity};
}

// Any name other than the first three gives the other-item record.
Block recordOf(const QString& screen) {
    if (screen == screens::frmMetalPrc)
        return blockOf(CurrentMetal);
    if (screen == screens::frmPearlPrc)
        return blockOf(CurrentPearl);
    if (screen == screens::frmWatchPrc)
        return blockOf(CurrentWatch);
    return blockOf(CurrentMisc);
}

// The four records are globals that outlive a test, so the fixture resets them both before and
// after each one.
void resetRecords() {
    ResetMetalRecord();
    ResetPearlRecord();
    ResetWatchRecord();
    ResetMiscRecord();
}

class SectionPriceTest : public test::QuillonScreenTest {
protected:
    SectionPriceTest() {
        RegisterForm(kBelow, [] { return new StandIn; });
        RegisterForm(screens::frmMetalPrc, [] { return new quillon::frmMetalPrc; });
        RegisterForm(screens::frmPearlPrc, [] { return new quillon::frmPearlPrc; });
        RegisterForm(screens::frmWatchPrc, [] { return new quillon::frmWatchPrc; });
        RegisterForm(screens::frmMiscPrc, [] { return new quillon::frmMiscPrc; });
        resetRecords();
        // The amounts expected in these tests hold for both factors at 0; a test with other
        // factors needs its own figures.
        Factors = Factors_Rec{};
        Factors.Value_Rounding_Factor = 0;
        Factors.Value_Display_Factor = 0;
        StepModified = kFalse;
    }
    // The forms go first, along with their pending events, and the records are reset last, so that
    // nothing a closing form does reaches a record the next test reads.
    ~SectionPriceTest() override {
        UnloadAllForms();
        QCoreApplication::processEvents();
        resetRecords();
    }
    // Puts the screen over the lower one, which is opened only when the stack is empty, so a test
    // can open a screen again after closing it. Returns null if the form on top is not a
    // PriceScreen.
    PriceScreen* open(const QString& screen) {
        if (FormStackTop < 0)
            GoToForm(kBelow);
        CallForm(screen, 0);
        QCoreApplication::processEvents();
        return qobject_cast<PriceScreen*>(CurrentForm());
    }
    // True only if the lower screen is on top again and the last form closed the way ok says; a
    // screen that stayed open behind a warning gives false.
    bool closed(bool ok) const {
        return CurrentForm() && CurrentForm()->objectName() == kBelow && LastFormOk == toFlag(ok);
    }
    // The record keeps the quantity as a number and as text, and both are set so that they agree.
    static void setQuantity(const QString& screen, int16_t n) {
        const Block b = recordOf(screen);
        *b.quantity = n;
        *b.quantityText = QString::number(n);
    }
};

// ---- The table of price cases ---------------------------------------------------------------

struct PriceCase {
    const char* name;
    const char* screen;
    int16_t quantity;
    float totalWeight; // the metal's
    const char* decimal;
    // An index means different things on different screens: 0 is by weight for metal and the
    // entire item for pearl, while watch and other items do not offer it.
    int16_t method; // clicked; -1 none
    const char* cost;
    const char* discount;
    const char* markup;
    const char* retail;
    const char* panels; // cost, discount, markup, retail joined by "|"
    const char* code;   // the warning of OK, "" when it closes
    // Totals for the whole item, not the figures typed. Left empty in the rows that expect a
    // warning, where it is not compared.
    float stored[4];    // cost, discount, markup, retail stored by OK
};

// GoogleTest prints a failing case through this, so the report shows its name and not the bytes of
// the struct.
void PrintTo(const PriceCase& c, std::ostream* os) { *os << c.name; }

class PriceCases : public SectionPriceTest, public ::testing::WithParamInterface<PriceCase> {};

TEST_P(PriceCases, ComputeValidateStore) {
    const PriceCase& c = GetParam();
    const QString screen = QString::fromLatin1(c.screen);
    DecimalSeparator = QString::fromLatin1(c.decimal);
    // Quantity, weight and decimal separator are in place before the screen opens and reads them.
    // The weight goes into the metal record whatever screen is tested.
    setQuantity(screen, c.quantity);
    CurrentMetal.numTotal_Weight = c.totalWeight;
    PriceScreen* s = open(screen);
    ASSERT_NE(s, nullptr);
    // With -1 no option is clicked, which is how the Prc1 case reaches OK without a method.
    if (c.method >= 0)
        s->methodOption(c.method)->click();
    s->txtCostPrice->setText(QString::fromLatin1(c.cost));
    s->txtDiscount->setText(QString::fromLatin1(c.discount));
    s->txtMarkup->setText(QString::fromLatin1(c.markup));
    s->txtRetailPrice->setText(QString::fromLatin1(c.retail));
    // The panels follow the typing before OK. Two items at 100 with 10 and 50 percent give a cost
    // of 200, a discount of 20, a markup of 90 on the remaining 180 and a retail price of 180 + 90
    // = 270. By weight the quantity plays no part: 12.5 times a weight of 8 is 100.
    EXPECT_EQ((QStringList{s->pnlCostPrice->text(), s->pnlDiscount->text(), s->pnlMarkup->text(),
                           s->pnlRetailPrice->text()})
                  .join(QLatin1Char('|')),
              QString::fromLatin1(c.panels));
    // The focus is moved away from the cost box so that its return there after Prc2 can be seen.
    s->txtMarkup->setFocus();
    s->cmdOk_Click();
    const Block b = recordOf(screen);
    if (*c.code) {
        EXPECT_EQ(box.codes(), QStringList{QString::fromLatin1(c.code)});
        EXPECT_EQ(CurrentForm(), s);
        if (QString::fromLatin1(c.code) == "Prc2") {
            EXPECT_EQ(s->focusWidget(), s->txtCostPrice);
        }
        // After a warning the screen stays open and nothing is stored: the method is still the -1
        // of a reset record.
        EXPECT_EQ(StepModified, kFalse);
        EXPECT_EQ(*b.method, -1);
        return;
    }
    EXPECT_TRUE(box.codes().isEmpty());
    EXPECT_TRUE(closed(true));
    EXPECT_EQ(StepModified, kTrue);
    EXPECT_EQ(*b.method, c.method);
    // These match the panels, with one exception: a typed retail price wins over the computed one.
    // In TypedRetailStoredUnrounded the panel shows $120 while 300.5 is stored. A discount of 150
    // percent is stored as it comes out, with a retail price of 100 - 150 = -50.
    EXPECT_FLOAT_EQ(*b.cost, c.stored[0]);
    EXPECT_FLOAT_EQ(*b.discount, c.stored[1]);
    EXPECT_FLOAT_EQ(*b.markup, c.stored[2]);
    EXPECT_FLOAT_EQ(*b.retail, c.stored[3]);
    // The texts are kept exactly as typed, so 12,5 keeps its comma and the percentages stay
    // percentages, while the numbers beside them hold amounts.
    EXPECT_EQ((QStringList{*b.costText, *b.discountText, *b.markupText, *b.retailText}),
              (QStringList{c.cost, c.discount, c.markup, c.retail}));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(FourScreens, PriceCases, ::testing::Values(
    PriceCase{"MetalEachItem", screens::frmMetalPrc, 2, 5, ".", 1, "100", "10", "50", "",
              "$200|$20|$90|$270", "", {200, 20, 90, 270}},
    PriceCase{"PearlEachPearl", screens::frmPearlPrc, 2, 0, ".", 1, "100", "10", "50", "",
              "$200|$20|$90|$270", "", {200, 20, 90, 270}},
    PriceCase{"WatchEachItem", screens::frmWatchPrc, 2, 0, ".", 1, "100", "10", "50", "",
              "$200|$20|$90|$270", "", {200, 20, 90, 270}},
    PriceCase{"OtherEachItem", screens::frmMiscPrc, 2, 0, ".", 1, "100", "10", "50", "",
              "$200|$20|$90|$270", "", {200, 20, 90, 270}},
    PriceCase{"MetalAllCombined", screens::frmMetalPrc, 2, 5, ".", 2, "100", "", "", "",
              "$100|$0|$0|$100", "", {100, 0, 0, 100}},
    PriceCase{"MetalByWeight", screens::frmMetalPrc, 2, 8, ".", 0, "12.5", "", "", "",
              "$100|$0|$0|$100", "", {100, 0, 0, 100}},
    PriceCase{"MetalByWeightDecimalComma", screens::frmMetalPrc, 2, 8, ",", 0, "12,5", "", "", "",
              "$100|$0|$0|$100", "", {100, 0, 0, 100}},
    PriceCase{"PearlEntireItemAsAllCombined", screens::frmPearlPrc, 2, 0, ".", 0, "100", "", "", "",
              "$100|$0|$0|$100", "", {100, 0, 0, 100}},
    PriceCase{"PearlAllCombined", screens::frmPearlPrc, 2, 0, ".", 2, "100", "", "", "",
              "$100|$0|$0|$100", "", {100, 0, 0, 100}},
    PriceCase{"TypedRetailStoredUnrounded", screens::frmWatchPrc, 1, 0, ".", 2, "120", "", "", "300.5",
              "$120|$0|$0|$120", "", {120, 0, 0, 300.5f}},
    PriceCase{"TypedRetailAloneIsValid", screens::frmMiscPrc, 1, 0, ".", 1, "", "", "", "300",
              "$0|$0|$0|$0", "", {0, 0, 0, 300}},
    PriceCase{"DiscountAbove100StoredAsComputed", screens::frmMiscPrc, 1, 0, ".", 2, "100", "150", "", "",
              "$100|$150|$0|$-50", "", {100, 150, 0, -50}},
    PriceCase{"NoMethodIsPrc1", screens::frmWatchPrc, 1, 0, ".", -1, "", "", "", "",
              "$0|$0|$0|$0", "Prc1", {}},
    PriceCase{"NoCostNorRetailIsPrc2", screens::frmMetalPrc, 1, 5, ".", 1, "", "10", "", "",
              "$0|$0|$0|$0", "Prc2", {}},
    PriceCase{"NotPricedIsValidAtOnce", screens::frmPearlPrc, 1, 0, ".", 3, "", "", "", "",
              "$0|$0|$0|$0", "", {0, 0, 0, 0}}));
// clang-format on

// ---- What each screen offers ------------------------------------------------------------------

struct MethodsCase {
    const char* screen;
    const char* caption;
    // The unit text brings its own parentheses, hence the double ones; the method that does not
    // price the item has no unit text and gives an empty pair.
    const char* methods; // "index caption (unit text)" top to bottom, joined by "|"
    // Whether the screen has the two buttons cmdPrice and cmdTheGuide. They come together, and
    // only the pearl row expects them.
    bool paste;
    int help;
};

class ScreenMethods : public SectionPriceTest, public ::testing::WithParamInterface<MethodsCase> {};

TEST_P(ScreenMethods, InScreenOrder) {
    const MethodsCase& c = GetParam();
    // Without a weight the metal screen disables its first method, and click() on a disabled
    // button does nothing, so the unit text read afterwards would belong to another method.
    CurrentMetal.numTotal_Weight = 5;
    PriceScreen* s = open(QString::fromLatin1(c.screen));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->windowTitle(), c.caption);
    QStringList methods;
    // Follows the configured list and not the index, since the two orders can differ: pearl lists
    // 1, 2, 0, 3.
    for (const auto& m : s->config().methods) {
        s->methodOption(m.index)->click();
        // The last two values go into one arg() call, which fills both places in a single pass, so
        // a percent sign with a digit in the caption could not be taken for a place to fill.
        methods << QStringLiteral("%1 %2 (%3)")
                       .arg(m.index)
                       .arg(s->methodOption(m.index)->text(), s->lblCostPrice->text());
    }
    EXPECT_EQ(methods.join(QLatin1Char('|')), QString::fromLatin1(c.methods));
    // A screen without these buttons leaves the pointers null, so a test has to know its screen
    // before using them.
    EXPECT_EQ(s->cmdPrice != nullptr, c.paste);
    EXPECT_EQ(s->cmdTheGuide != nullptr, c.paste);
    EXPECT_EQ(s->helpTopic(), c.help);
    EXPECT_EQ(s->cmdOk->text(), "&Next >>");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(FourScreens, ScreenMethods, ::testing::Values(
    MethodsCase{screens::frmMetalPrc, "QUILLON - Metal Price/Value",
                "0 By weight (gram/dwt) ((per gram/dwt):)|1 For each item ((of each item):)|"
                "2 For all items combined ((of entire quantity):)|3 (do not price this item) ()",
                false, 740},
    MethodsCase{screens::frmPearlPrc, "QUILLON - Pearl Price/Value",
                "1 For each Pearl ((of each Pearl):)|2 For all Pearls combined ((of entire quantity):)|"
                "0 For entire item ((of entire item):)|3 (do not price this item) ()",
                true, 750},
    MethodsCase{screens::frmWatchPrc, "QUILLON - Watch Price/Value",
                "1 For each item ((of each item):)|2 For all items combined ((of entire quantity):)|"
                "3 (do not price this item) ()",
                false, 760},
    MethodsCase{screens::frmMiscPrc, "QUILLON - Item Price/Value",
                "1 For each item ((of each item):)|2 For all items combined ((of entire quantity):)|"
                "3 (do not price this item) ()",
                false, 770}));
// clang-format on

TEST_F(SectionPriceTest, MetalHeadingAndPanels) {
    Metal_Rec& m = CurrentMetal;
    m.PreciousMetals[1] = {kTrue, QStringLiteral("Gold")};
    // A name that looks like markup has to appear letter by letter. A label left to detect its
    // format itself could show it as bold text and lose the tags.
    m.PreciousMetals[4] = {kTrue, QStringLiteral("<b>Platinum</b>")};
    // Has a name but is not marked as chosen, so the heading must leave it out.
    m.PreciousMetals[5] = {kFalse, QStringLiteral("Silver")};
    m.txtQuantity = QStringLiteral("2");
    m.txtGiven_Weight = QStringLiteral("5.2");
    m.txtWeight_Units = QStringLiteral("grams");
    m.txtStyle = QStringLiteral("Rope chain");
    auto* s = qobject_cast<quillon::frmMetalPrc*>(open(screens::frmMetalPrc));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->lblMetalNam->text(), "Gold; <b>Platinum</b>");
    EXPECT_EQ(s->lblMetalNam->textFormat(), Qt::PlainText);
    EXPECT_EQ(s->pnlQuantity->text(), "2");
    EXPECT_EQ(s->pnlWeight->text(), "5.2 grams");
    EXPECT_EQ(s->pnlStyle->text(), "Rope chain");
    EXPECT_EQ(s->pnlStyle->textFormat(), Qt::PlainText);
}

TEST_F(SectionPriceTest, MetalWithoutWeightCannotBePricedByWeight) {
    CurrentMetal.numTotal_Weight = 0;
    // The record still says by weight although the weight is 0, as it can when the weight was
    // removed after the price was stored.
    CurrentMetal.numType_Of_Price = 0;
    CurrentMetal.txtCost_Price = QStringLiteral("12");
    PriceScreen* s = open(screens::frmMetalPrc);
    EXPECT_FALSE(s->methodOption(0)->isEnabled());
    EXPECT_EQ(CurrentMetal.numType_Of_Price, -1); // cleared as the screen opens
    EXPECT_EQ(s->PriceMethod, -1);
    EXPECT_TRUE(s->fraPriceStructure->isHidden());
    // Clearing the method means that OK warns as if none had ever been chosen, even though a cost
    // text is still in the record.
    s->cmdOk_Click();
    EXPECT_EQ(box.codes(), QStringList{"Prc1"});
    // Cancel leaves the cleared method; it asks nothing, as nothing was typed.
    s->cmdCancel_Click();
    EXPECT_TRUE(closed(false));
    EXPECT_TRUE(box.questions().isEmpty());
    EXPECT_EQ(CurrentMetal.numType_Of_Price, -1);
}

TEST_F(SectionPriceTest, PearlPanelsAndPastePrice) {
    Pearl_Rec& p = CurrentPearl;
    p.txtQuantity = QStringLiteral("40");
    p.numQuantity = 40;
    p.txtSize = QStringLiteral("7");
    // The size panel prefers the maximum size to txtSize, so 8.5 is expected here and 7 only after
    // the maximum is cleared.
    p.txtMax_Size = QStringLiteral("8.5");
    p.txtShape = QStringLiteral("Round");
    p.txtNature = QStringLiteral("Cultured");
    p.txtSurface = QStringLiteral("Clean");
    p.txtColor = QStringLiteral("White & rose");
    auto* s = qobject_cast<quillon::frmPearlPrc*>(open(screens::frmPearlPrc));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->pnlSize->text(), "8.5mm.");
    EXPECT_EQ((QStringList{s->pnlQuantity->text(), s->pnlShape->text(), s->pnlNature->text(),
                           s->pnlSurface->text(), s->pnlColor->text()}),
              (QStringList{"40", "Round", "Cultured", "Clean", "White & rose"}));
    EXPECT_FALSE(s->cmdPrice->isEnabled()); // no method yet
    // Only the method for each pearl enables pasting. The loop tries the other three first, so the
    // button is seen enabled by method 1 itself.
    for (int16_t method : {2, 0, 3}) {
        s->methodOption(method)->click();
        EXPECT_FALSE(s->cmdPrice->isEnabled()) << method;
    }
    s->methodOption(1)->click();
    ASSERT_TRUE(s->cmdPrice->isEnabled());
    // The pasted text loses its currency sign and its thousands comma on the way into the cost
    // box.
    QApplication::clipboard()->setText(QStringLiteral("$1,234.56"));
    s->cmdPrice->click();
    EXPECT_EQ(s->txtCostPrice->text(), "1234.56");
    s->cmdOk_Click();
    // The number is the total for 40 pearls, 1234.56 times 40 or 49382.4, while the text keeps the
    // price of one.
    EXPECT_FLOAT_EQ(CurrentPearl.numCost_Price, 1234.56f * 40);
    EXPECT_EQ(CurrentPearl.txtCost_Price, "1234.56");

    // Without a maximum size the size itself.
    p.txtMax_Size.clear();
    // The panel is checked on a screen opened afresh, because the earlier one was closed by OK; s
    // has to be assigned again.
    s = qobject_cast<quillon::frmPearlPrc*>(open(screens::frmPearlPrc));
    EXPECT_EQ(s->pnlSize->text(), "7mm.");
}

TEST_F(SectionPriceTest, PearlPricingProgramMissingGivesPrc4WithItsPath) {
    // The path of the pricing program is kept in a parameter database, so the test creates one in
    // its own directory and points ParameterDbPath at it before writing the path.
    const QString db = programDir.file(QStringLiteral("pagewright.MDB"));
    data::CreateParameterDatabase(db);
    ParameterDbPath = db;
    WritePricingGuidePath(QStringLiteral("/nowhere/pearlguide"));
    PriceScreen* s = open(screens::frmPearlPrc);
    s->methodOption(1)->click();
    s->cmdTheGuide->click();
    EXPECT_EQ(box.codes(), QStringList{"Prc4"});
    EXPECT_TRUE(box.last().text.contains(QStringLiteral("/nowhere/pearlguide")));
    // The failure shows as a warning alone: no program is started and the price screen stays open.
    EXPECT_TRUE(starter.started.isEmpty());
    EXPECT_EQ(CurrentForm(), s);
}

TEST_F(SectionPriceTest, OtherItemShowsItsDescription) {
    CurrentMisc.txtQuantity = QStringLiteral("3");
    // The carriage return and line feed must come out as one line feed, and the tags as plain
    // characters.
    CurrentMisc.txtDesc = QStringLiteral("Silver compact\r\n<i>engraved</i>");
    auto* s = qobject_cast<quillon::frmMiscPrc*>(open(screens::frmMiscPrc));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->pnlQuantity->text(), "3");
    EXPECT_EQ(s->pnlDesc->text(), "Silver compact\n<i>engraved</i>");
    EXPECT_EQ(s->pnlDesc->textFormat(), Qt::PlainText);
}

// The quantity changed on the attributes step since the price was stored: OK without typing
// stores the amounts the panels show.
TEST_F(SectionPriceTest, QuantityChangedSinceThePriceStoresFreshAmounts) {
    // Two items at 100 each are stored as 200, the old amount that the rest of the test works
    // against.
    setQuantity(screens::frmMiscPrc, 2);
    PriceScreen* s = open(screens::frmMiscPrc);
    s->methodOption(1)->click();
    s->txtCostPrice->setText(QStringLiteral("100"));
    s->cmdOk_Click();
    EXPECT_FLOAT_EQ(CurrentMisc.numRetail_Price, 200);

    setQuantity(screens::frmMiscPrc, 3);
    // The first OK left this at kTrue, so it is cleared for the later check to show what the
    // second OK reports.
    StepModified = kFalse;
    s = open(screens::frmMiscPrc);
    // Computed from the stored cost text and the new quantity, 3 times 100, and not read from the
    // 200 still in the record.
    EXPECT_EQ(s->pnlRetailPrice->text(), "$300");
    s->cmdCancel_Click(); // nothing typed: no question
    EXPECT_TRUE(closed(false));
    EXPECT_TRUE(box.questions().isEmpty());
    // Cancel stores nothing, so the record keeps its old amount although the panel showed the new
    // one.
    EXPECT_FLOAT_EQ(CurrentMisc.numRetail_Price, 200);

    s = open(screens::frmMiscPrc);
    s->cmdOk_Click();
    EXPECT_TRUE(closed(true));
    // Nothing was typed, yet the stored amounts changed from 200 to 300, and that has to be
    // reported as a change.
    EXPECT_EQ(StepModified, kTrue);
    EXPECT_FLOAT_EQ(CurrentMisc.numCost_Price, 300);
    EXPECT_FLOAT_EQ(CurrentMisc.numRetail_Price, 300);
}

TEST_F(SectionPriceTest, NotPricedAfterATypedRetailStoresZeroAndKeepsTheTexts) {
    PriceScreen* s = open(screens::frmWatchPrc);
    s->methodOption(2)->click();
    s->txtCostPrice->setText(QStringLiteral("250"));
    s->txtMarkup->setText(QStringLiteral("20"));
    s->txtRetailPrice->setText(QStringLiteral("500"));
    // Choosing not to price the item comes after the typing on purpose: a typed retail price wins
    // under the other methods, but here it must not reach the stored amount.
    s->methodOption(3)->click();
    EXPECT_TRUE(s->fraPriceStructure->isHidden());
    s->cmdOk_Click();
    EXPECT_TRUE(closed(true));
    const Watch_Rec& w = CurrentWatch;
    EXPECT_EQ(w.numType_Of_Price, 3);
    for (float amount : {w.numCost_Price, w.numDiscount, w.numMarkup, w.numRetail_Price})
        EXPECT_FLOAT_EQ(amount, 0);
    // The cost text is emptied while the markup and retail texts stay in the record, even though
    // their amounts are 0.
    EXPECT_EQ((QStringList{w.txtCost_Price, w.txtMarkup, w.txtRetail_Price}),
              (QStringList{"", "20", "500"}));
}

} // namespace
