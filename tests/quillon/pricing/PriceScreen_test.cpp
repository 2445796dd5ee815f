// The shared price screen, proven through a configuration in the pearl screen's order:
// methods 1, 2, 0, 3 from the top, "(do not price this item)" tagged "other" and the
// per-piece method tagged "none", with both extra buttons.
#include "quillon/pricing/PriceScreen.h"

#include "common/modDispatch.h"
#include "core/modService.h"
#include "core/records.h"
#include "data/ParameterSchema.h"
#include "data/modPM.h"
#include "tests/quillon/ScreenFixture.h"
#include "tests/support/FakeServices.h"
#include "tests/support/StandIn.h"
#include "tests/support/StandInNames.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace quillon::pricing;
using test::StandIn;

namespace {

// kBelow is the form that lies under the price screen; finding it on top again is how the tests
// see that the screen has closed.
const QString kBelow = standins::frmBelow;
const QString kScreen = standins::frmTestPrice;

// The smallest concrete price screen: it supplies a configuration and the record to edit, and the
// shared base class does the rest.
class PearlOrderedPrice : public PriceScreen {
public:
    // config() is static because it runs before the base class is constructed, when no member of
    // this object may be used yet.
    PearlOrderedPrice() : PriceScreen(config()) {}
    // Each entry gives the method's number, its caption, the text shown beside the cost, its kind
    // of computation and its tag. The number is what the record stores and the entry's place sets
    // the position on the screen, so the two must not be confused: method 0 stands third.
    static PriceScreenConfig config() {
        PriceScreenConfig c;
        c.caption = QStringLiteral("QUILLON - Pearl Price/Value");
        c.methods = {
            {1, QStringLiteral("For each Pearl"), QStringLiteral("(of each Pearl):"),
             PriceKind::PerPiece, QStringLiteral("none")},
            {2, QStringLiteral("For all Pearls combined"), QStringLiteral("(of entire quantity):"),
             PriceKind::Combined, QString()},
            {0, QStringLiteral("For entire item"), QStringLiteral("(of entire item):"),
             PriceKind::Combined, QString()},
            {3, QStringLiteral("(do not price this item)"), QString(), PriceKind::NotPriced,
             QStringLiteral("other")},
        };
        c.pasteButton = true;
        c.guideButton = true;
        return c;
    }

protected:
    // Ties the screen to the global CurrentPearl, which is why the tests can set a quantity before
    // opening it and read the stored amounts after OK.
    PriceBlock priceBlock() const override { return PriceBlockOf(CurrentPearl); }
};

class PriceScreenTest : public test::QuillonScreenTest {
protected:
    PriceScreenTest() {
        RegisterForm(kBelow, [] { return new StandIn; });
        RegisterForm(kScreen, [] { return new PearlOrderedPrice; });
        // Two pearls make the methods distinguishable: a cost of 100 gives $200 for each pearl but
        // $100 for all combined. With a quantity of 1 both would show the same.
        CurrentPearl.numQuantity = 2;
        CurrentPearl.txtQuantity = QStringLiteral("2");
    }
    // Opens the screen on top of kBelow. The lower form is pushed only when the stack is empty, so
    // a test can close the screen and open it again. The result is null if another form is on top,
    // so a test keeps the returned pointer only until the screen closes.
    PriceScreen* open() {
        if (FormStackTop < 0)
            GoToForm(kBelow);
        CallForm(kScreen, 0);
        // Lets queued events run, so that work posted during opening is done before the test
        // touches the controls.
        QCoreApplication::processEvents();
        return qobject_cast<PriceScreen*>(CurrentForm());
    }
    // Both parts are needed: the lower form on top shows that the screen is gone, and LastFormOk
    // tells OK from Cancel.
    bool closed(bool ok) const {
        return CurrentForm() && CurrentForm()->objectName() == kBelow && LastFormOk == toFlag(ok);
    }
    // The order is total cost, discount, markup, retail, the order in which the price is built up.
    static QStringList panels(const PriceScreen* s) {
        return {s->pnlCostPrice->text(), s->pnlDiscount->text(), s->pnlMarkup->text(),
                s->pnlRetailPrice->text()};
    }
};

TEST_F(PriceScreenTest, MethodsStandInTheScreensOrder) {
    PriceScreen* s = open();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->btnPrice.size(), 4u);
    const int16_t order[] = {1, 2, 0, 3};
    for (size_t i = 0; i < 4; ++i) {
        // btnPrice is indexed by position from the top and methodOption() by method number; this
        // line checks that the two views meet in the same button.
        EXPECT_EQ(s->btnPrice[i], s->methodOption(order[i]));
        if (i > 0) {
            // y grows downwards in Qt, so a greater value means lower on the screen.
            EXPECT_GT(s->btnPrice[i]->y(), s->btnPrice[i - 1]->y());
        }
    }
    EXPECT_EQ(s->btnPrice[0]->text(), "For each Pearl");
    // A new line: nothing chosen, the pricing frame hidden; OK asks for a method.
    EXPECT_EQ(s->PriceMethod, -1);
    EXPECT_TRUE(s->fraPriceStructure->isHidden());
    // With no method chosen, OK must refuse with Prc1 and leave the screen open.
    s->cmdOk_Click();
    EXPECT_EQ(box.codes(), QStringList{"Prc1"});
    EXPECT_EQ(CurrentForm(), s);
}

// What choosing one method must do to the screen. Only the per-piece method enables the paste
// button, and only the unpriced one hides the frame.
struct MethodCase {
    int16_t method;
    bool frameShown;
    bool pasteEnabled;
    const char* unitText;
    const char* total; // for a cost of 100 and 2 pearls
};

class PriceMethods : public PriceScreenTest, public ::testing::WithParamInterface<MethodCase> {};

TEST_P(PriceMethods, ChoosingAMethodSetsUpTheFrame) {
    const MethodCase& c = GetParam();
    PriceScreen* s = open();
    // Typed before a method is chosen, to show that neither the first choice nor the second click
    // below clears the discount.
    s->txtDiscount->setText(QStringLiteral("5"));
    s->methodOption(c.method)->click();
    EXPECT_EQ(s->PriceMethod, c.method);
    // isHidden() tells whether the frame itself was hidden, whereas isVisible() would also depend
    // on its parents being shown.
    EXPECT_EQ(!s->fraPriceStructure->isHidden(), c.frameShown);
    EXPECT_EQ(s->cmdPrice->isEnabled(), c.pasteEnabled);
    EXPECT_EQ(s->lblCostPrice->text(), c.unitText);
    s->txtCostPrice->setText(QStringLiteral("100"));
    // For method 3 the typed 100 still gives "$0", because an unpriced line computes nothing.
    EXPECT_EQ(s->pnlCostPrice->text(), c.total);
    EXPECT_EQ(s->txtDiscount->text(), "5"); // kept across methods
    // A click on the chosen method empties the cost and recomputes.
    s->methodOption(c.method)->click();
    EXPECT_EQ(s->PriceMethod, c.method);
    EXPECT_TRUE(s->txtCostPrice->text().isEmpty());
    EXPECT_EQ(s->pnlCostPrice->text(), "$0");
}

INSTANTIATE_TEST_SUITE_P(Pearl, PriceMethods,
                         ::testing::Values(MethodCase{1, true, true, "(of each Pearl):", "$200"},
                                           MethodCase{2, true, false,
                                                      "(of entire quantity):", "$100"},
                                           MethodCase{0, true, false, "(of entire item):", "$100"},
                                           MethodCase{3, false, false, "", "$0"}));

TEST_F(PriceScreenTest, ComputesOnEveryChangeAndStoresWhatThePanelsShow) {
    PriceScreen* s = open();
    s->methodOption(1)->click();
    s->txtCostPrice->setText(QStringLiteral("100"));
    s->txtDiscount->setText(QStringLiteral("10"));
    s->txtMarkup->setText(QStringLiteral("50"));
    // Two pearls at 100 cost 200; 10 percent off is 20, 50 percent of the remaining 180 is 90, and
    // the retail is 270.
    EXPECT_EQ(panels(s), (QStringList{"$200", "$20", "$90", "$270"}));
    s->cmdOk_Click();
    EXPECT_TRUE(closed(true));
    EXPECT_EQ(StepModified, kTrue);
    // A reference, so it reads the record as it is now; the copy taken further down keeps the old
    // state for comparison.
    const Pearl_Rec& p = CurrentPearl;
    EXPECT_EQ(p.numType_Of_Price, 1);
    EXPECT_FLOAT_EQ(p.numCost_Price, 200);
    EXPECT_FLOAT_EQ(p.numDiscount, 20);
    EXPECT_FLOAT_EQ(p.numMarkup, 90);
    EXPECT_FLOAT_EQ(p.numRetail_Price, 270);
    // The record keeps two forms of a price. The number fields hold totals, such as a cost of 200,
    // and the text fields hold what was typed, here "100". The retail text stays empty because the
    // 270 was computed.
    EXPECT_EQ((QStringList{p.txtCost_Price, p.txtDiscount, p.txtMarkup, p.txtRetail_Price}),
              (QStringList{"100", "10", "50", ""}));

    // Unchanged: OK stores nothing; Cancel asks nothing.
    StepModified = kFalse;
    const Pearl_Rec before = CurrentPearl;
    s = open();
    EXPECT_EQ(panels(s), (QStringList{"$200", "$20", "$90", "$270"}));
    s->cmdOk_Click();
    EXPECT_TRUE(closed(true));
    EXPECT_EQ(StepModified, kFalse);
    EXPECT_EQ(CurrentPearl, before);
    open()->cmdCancel_Click();
    EXPECT_TRUE(closed(false));
    EXPECT_TRUE(box.questions().isEmpty());
}

TEST_F(PriceScreenTest, AQuantityChangedSinceStoresTheFreshAmountsOnOk) {
    PriceScreen* s = open();
    s->methodOption(1)->click();
    s->txtCostPrice->setText(QStringLiteral("100"));
    s->cmdOk_Click();
    // The quantity changes while the screen is closed, so the stored 200 no longer fits the typed
    // 100 for each pearl. Reopening computes from the texts and shows 300.
    CurrentPearl.numQuantity = 3;
    StepModified = kFalse;
    s = open();
    EXPECT_EQ(s->pnlRetailPrice->text(), "$300");
    // IsPriceChanged() covers what the user typed, not the amounts. OK must therefore find the
    // stale totals by itself, store 300 and set StepModified.
    EXPECT_FALSE(s->IsPriceChanged()); // nothing typed: Cancel would not ask
    s->cmdOk_Click();
    EXPECT_TRUE(closed(true));
    EXPECT_EQ(StepModified, kTrue);
    EXPECT_FLOAT_EQ(CurrentPearl.numCost_Price, 300);
    EXPECT_FLOAT_EQ(CurrentPearl.numRetail_Price, 300);
}

TEST_F(PriceScreenTest, TypedRetailWinsAndNotPricedStoresZero) {
    PriceScreen* s = open();
    s->methodOption(2)->click();
    s->txtRetailPrice->setText(QStringLiteral("300"));
    EXPECT_EQ(s->pnlRetailPrice->text(), "$0"); // typing a retail recomputes nothing
    // Changing the cost recomputes the panel to $120, but the typed retail is still there and is
    // what OK stores: 300 as retail beside a cost of 120.
    s->txtCostPrice->setText(QStringLiteral("120"));
    EXPECT_EQ(s->pnlRetailPrice->text(), "$120");
    s->cmdOk_Click();
    EXPECT_FLOAT_EQ(CurrentPearl.numRetail_Price, 300);
    EXPECT_FLOAT_EQ(CurrentPearl.numCost_Price, 120);

    s = open();
    EXPECT_EQ(s->txtRetailPrice->text(), "300");
    // Switching from a priced method to the unpriced one zeroes the stored amounts, and the cost
    // text ends up empty. The typed retail text survives, so it is there again when a price is
    // wanted.
    s->methodOption(3)->click();
    s->cmdOk_Click(); // valid without a price
    EXPECT_TRUE(closed(true));
    const Pearl_Rec& p = CurrentPearl;
    EXPECT_EQ(p.numType_Of_Price, 3);
    for (float amount : {p.numCost_Price, p.numDiscount, p.numMarkup, p.numRetail_Price})
        EXPECT_FLOAT_EQ(amount, 0);
    EXPECT_EQ(p.txtRetail_Price, "300"); // the texts stay as they stand
    EXPECT_EQ(p.txtCost_Price, "");

    // Priced again, the typed retail shows once more.
    s = open();
    s->methodOption(2)->click();
    EXPECT_EQ(s->txtRetailPrice->text(), "300");
}

TEST_F(PriceScreenTest, ValidationAndCancel) {
    PriceScreen* s = open();
    s->methodOption(1)->click();
    s->txtDiscount->setText(QStringLiteral("10"));
    // The focus is first put elsewhere, so finding it on the cost afterwards proves that OK moved
    // it there.
    s->txtMarkup->setFocus();
    s->cmdOk_Click();
    // A discount alone is no price: with both cost and retail empty, a priced method is refused
    // with Prc2.
    EXPECT_EQ(box.codes(), QStringList{"Prc2"});
    // focusWidget() gives the child that has the focus within the screen, even when the window is
    // not the active one.
    EXPECT_EQ(s->focusWidget(), s->txtCostPrice);
    EXPECT_EQ(CurrentForm(), s);

    // Answering no to question 17 keeps the screen open with its entries; only yes closes it, and
    // the record then still has no method.
    box.answerNo();
    s->cmdCancel_Click();
    EXPECT_EQ(box.questions(), QStringList{"17"});
    EXPECT_EQ(CurrentForm(), s);
    box.answerYes();
    s->cmdCancel_Click();
    EXPECT_TRUE(closed(false));
    EXPECT_EQ(CurrentPearl.numType_Of_Price, -1);
    EXPECT_EQ(StepModified, kFalse);
}

// An amount that OK would store beyond the largest amount is refused with DB190 naming it,
// and nothing is stored; amounts that are not stored (a line not priced, a computed retail
// that a typed one replaces) are not.
TEST_F(PriceScreenTest, AnAmountToStoreBeyondTheLargestIsRefusedNamingIt) {
    // To the cent: a retail rounded to whole dollars could round up beyond the largest.
    Factors.Value_Display_Factor = -2;
    Factors.Value_Rounding_Factor = -2;
    // Each row carries one amount just past or just within the limit. Two pearls at 49999999999.99
    // make 99999999999.98 and are stored, while twice 99999999999.99 is refused as cost. For
    // 20000000000 the cost fits, but 999.9 percent of it does not, so the discount is named. A
    // markup of 0.01 percent pushes only the retail over, and typing a retail of 5 instead lets
    // the same line be stored.
    const struct {
        int16_t method;
        const char *cost, *discount, *markup, *retail;
        const char* named; // nullptr: stored
    } cases[] = {
        {1, "99999999999.99", "", "", "", "Cost/Wholesale price"},
        {1, "49999999999.99", "", "", "", nullptr},
        {2, "20000000000", "999.9", "", "", "Discount/Deduction"},
        {2, "60000000000", "", "999.9", "", "Markup"},
        {2, "99999999999.99", "", "0.01", "", "Retail price (of entire item)"},
        {2, "99999999999.99", "", "0.01", "5", nullptr},
        {2, "99999999999.99", "", "", "", nullptr},
        {3, "99999999999.99", "", "999.9", "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4 %5")
                         .arg(c.method)
                         .arg(c.cost, c.discount, c.markup, c.retail)
                         .toStdString());
        // The rounds share one record, so the method and flag are reset each time. The retail of 7
        // is a marker that a store would overwrite; finding it unchanged shows that nothing was
        // written.
        CurrentPearl.numType_Of_Price = -1;
        CurrentPearl.numRetail_Price = 7;
        StepModified = kFalse;
        box.clear();
        PriceScreen* s = open();
        s->methodOption(c.method)->click();
        s->txtCostPrice->setText(QString::fromLatin1(c.cost));
        s->txtDiscount->setText(QString::fromLatin1(c.discount));
        s->txtMarkup->setText(QString::fromLatin1(c.markup));
        s->txtRetailPrice->setText(QString::fromLatin1(c.retail));
        s->cmdOk_Click();
        QCoreApplication::processEvents();
        if (!c.named) {
            EXPECT_TRUE(box.codes().isEmpty()) << box.codes().join(' ').toStdString();
            EXPECT_TRUE(closed(true));
            // After a successful store the screen has closed, so there is nothing left to cancel
            // and the pointer must not be used again.
            continue;
        }
        EXPECT_EQ(box.codes(), QStringList({"DB190"}));
        // Only the end of the message is compared: the name of the amount on its own line, then
        // the permitted range from AmountRangeText().
        EXPECT_TRUE(box.last().text.endsWith(QStringLiteral("\r\r") + QString::fromLatin1(c.named) +
                                             QStringLiteral("\r") + AmountRangeText()))
            << box.last().text.toStdString();
        EXPECT_EQ(CurrentForm(), s);
        EXPECT_EQ(CurrentPearl.numRetail_Price, 7) << "nothing stored";
        EXPECT_EQ(StepModified, kFalse);
        // The typed entries make Cancel ask, so the yes is queued first. The screen has to close
        // before the next round opens it again.
        box.answerYes();
        s->cmdCancel_Click();
        EXPECT_TRUE(closed(false));
    }
}

TEST_F(PriceScreenTest, PastePriceFillsTheCost) {
    PriceScreen* s = open();
    s->methodOption(1)->click();
    QApplication::clipboard()->setText(QStringLiteral("$1,250.50 per pearl"));
    s->cmdPrice->click();
    // The currency sign, the thousands comma and the words after the number are dropped, leaving
    // 1250.50. For two pearls that makes 2501, shown with its comma as "$2,501".
    EXPECT_EQ(s->txtCostPrice->text(), "1250.50");
    EXPECT_EQ(s->pnlCostPrice->text(), "$2,501");
}

// One stored guide path and its outcome. startOk is what the fake starter reports, while started
// says whether it was called at all; the two differ when a start is attempted and fails.
struct GuideCase {
    const char* name;
    const char* path; // "<program>" is an existing file
    bool startOk;
    const char* code; // "" none
    bool started;
};

void PrintTo(const GuideCase& c, std::ostream* os) { *os << c.name; }

class PricingGuide : public PriceScreenTest, public ::testing::WithParamInterface<GuideCase> {};

TEST_P(PricingGuide, StartsThroughTheProgramStarter) {
    const GuideCase& c = GetParam();
    // The path is kept in the parameter database, so a real one has to exist and ParameterDbPath
    // must point to it before the path is written.
    const QString db = programDir.file(QStringLiteral("pagewright.MDB"));
    data::CreateParameterDatabase(db);
    ParameterDbPath = db;
    const QString program = programDir.file(QStringLiteral("guide"));
    // Opening for writing creates an empty file. That is enough, because the fake starter runs
    // nothing and the path only has to exist.
    QFile f(program);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    QString path = QString::fromLatin1(c.path);
    // The temporary folder is not known when the cases are listed, so they carry a placeholder
    // that is filled in here.
    path.replace(QStringLiteral("<program>"), program);
    WritePricingGuidePath(path);
    starter.ok = c.startOk;

    PriceScreen* s = open();
    s->methodOption(2)->click();
    s->cmdTheGuide->click();
    EXPECT_EQ(box.codes(), c.code[0] ? QStringList{QString::fromLatin1(c.code)} : QStringList{});
    // Counts attempts and not successes: a missing file must be caught before the starter is
    // called, while a failed start still counts as one.
    EXPECT_EQ(starter.started.size(), c.started ? 1 : 0);
    EXPECT_EQ(CurrentForm(), s); // the screen stays
}

// The two codes separate the failures. Prc4 means that the stored path leads to no file, so
// nothing is started; Prc5 means that the file was there but starting it failed.
INSTANTIATE_TEST_SUITE_P(
    Paths, PricingGuide,
    ::testing::Values(GuideCase{"Started", "<program>", true, "", true},
                      GuideCase{"MissingFile", "/nowhere/guide", true, "Prc4", false},
                      GuideCase{"WindowsPath", "C:\\GUIDE\\GUIDE.EXE", true, "Prc4", false},
                      GuideCase{"FailedStart", "<program>", false, "Prc5", true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
