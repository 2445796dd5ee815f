// Every money field shows the largest amount the program accepts whole, with its currency
// symbol: the details screen's totals and typed amounts, and the price screens' amounts and
// typed prices, each opened as its program opens it, filled with $99,999,999,999.99, and held
// to the layout rules with every part of the screen shown. CTest runs this at both scales.
#include "common/modDispatch.h"
#include "core/modService.h"
#include "core/records.h"
#include "quillon/frmDetails.h"
#include "quillon/pricing/PriceScreen.h"
#include "tools/screenwalk/ScreenCheck.h"
#include "tools/screenwalk/ScreenWalk.h"
#include "common/ScreenNames.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

using namespace screenwalk;

namespace {

const QString kLargestTyped = QStringLiteral("99999999999.99");
const QString kLargestShown = QStringLiteral("$99,999,999,999.99");

// Amounts shown and rounded to the cent, so that the largest amount shows all its digits.
void toTheCent() {
    Factors.Value_Display_Factor = -2;
    Factors.Value_Rounding_Factor = -2;
}

// The shown texts under `root` that their control cannot show whole (of the controls named in
// `only`, when it names any). A line edit scrolls a text wider than the room inside its frame,
// text margins and Qt's two pixels each side, and so cuts one end off; a label clips a text
// wider than its contents less its indent.
QStringList CutTexts(const QWidget* root, const QStringList& only = {}) {
    QStringList cut;
    const auto skipped = [&](const QWidget* w, const QString& text) {
        return !w->isVisibleTo(root) || text.isEmpty() ||
               (!only.isEmpty() && !only.contains(w->objectName()));
    };
    for (const QLineEdit* e : root->findChildren<const QLineEdit*>()) {
        if (skipped(e, e->text()))
            continue;
        QStyleOptionFrame opt;
        opt.initFrom(e);
        opt.rect = e->rect();
        opt.lineWidth =
            e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
        opt.midLineWidth = 0;
        opt.state |= QStyle::State_Sunken;
        const QRect contents = e->style()
                                   ->subElementRect(QStyle::SE_LineEditContents, &opt, e)
                                   .marginsRemoved(e->textMargins());
        const int room = contents.width() - 2 * 2;
        const int used = qRound(QFontMetricsF(e->font()).horizontalAdvance(e->text())) + 1;
        if (used > room)
            cut << QStringLiteral("%1 \"%2\" needs %3 pixels, has %4")
                       .arg(e->objectName(), e->text())
                       .arg(used)
                       .arg(room);
    }
    for (const QLabel* l : root->findChildren<const QLabel*>()) {
        if (skipped(l, l->text()) || l->wordWrap())
            continue;
        int indent = l->indent();
        if (indent < 0)
            indent =
                l->frameWidth() > 0 ? l->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 : 0;
        const int room = l->contentsRect().width() - indent;
        const int used = int(std::ceil(QFontMetricsF(l->font()).horizontalAdvance(l->text())));
        if (used > room)
            cut << QStringLiteral("%1 \"%2\" needs %3 pixels, has %4")
                       .arg(l->objectName(), l->text())
                       .arg(used)
                       .arg(room);
    }
    return cut;
}

bool detailsStackedOnPurpose(const QWidget* a, const QWidget* b) {
    const QString first = ControlName(a), second = ControlName(b);
    return second == QLatin1String("cmdTab") &&
           (first == QLatin1String("pnlCommands") || first == QLatin1String("pnlTotals"));
}

class MoneyFields : public testing::Test {
protected:
    static void SetUpTestSuite() {
        stage = std::make_unique<Stage>(QStringLiteral(QUILLON_PROGRAM_DIR));
    }
    static void TearDownTestSuite() { stage.reset(); }
    static inline std::unique_ptr<Stage> stage;

    static platform::Form* open(const char* screen, const std::function<void()>& adjust) {
        QString problem;
        platform::Form* form = stage->open(*FindProgram(QStringLiteral("quillon")),
                                           QString::fromLatin1(screen), &problem, adjust);
        EXPECT_NE(form, nullptr) << problem.toStdString();
        return form;
    }

    static void expectWholeAndTidy(platform::Form* form, const QStringList& only = {},
                                   const OverlapAllowed& allowed = {}) {
        QCoreApplication::processEvents();
        const QStringList cut = CutTexts(form, only);
        EXPECT_TRUE(cut.isEmpty()) << "at scale " << qgetenv("QT_SCALE_FACTOR").toStdString()
                                   << ":\n  " << cut.join(QStringLiteral("\n  ")).toStdString();
        const QStringList problems = LayoutProblems(form, allowed);
        EXPECT_TRUE(problems.isEmpty()) << problems.join(QStringLiteral("\n  ")).toStdString();
    }
};

template <class Rec> void oneEntryAt(std::vector<Rec>& items, int16_t& count, double price) {
    items.assign(2, Rec{});
    items[1].numQuantity = 1;
    items[1].numRetail_Price = price;
    count = 1;
}

// The details screen, three times: each money field holds the largest amount in one of them
// (a total the largest amount goes beyond cannot show it in the same filling).
TEST_F(MoneyFields, TheDetailsScreenShowsTheLargestAmountWhole) {
    const QString largest = kLargestShown;
    const struct {
        const char* name;
        std::function<void()> adjust;
        std::vector<const char*> showingLargest;
        std::vector<const char*> typedLargest;
    } fillings[] = {
        {"one diamond at the largest, taxes at 0%, a sale at the largest",
         [] {
             toTheCent();
             oneEntryAt(Diamonds, DiamondCount, kLargestAmount);
             Diamonds[1].numDiamond_Rec = kTrue;
             CurrentJewelry.numType_Of_Tax = 1;
             CurrentJewelry.txtTax_Percent = QStringLiteral("0");
             CurrentJewelry.numType_Of_Tax2 = 1;
             CurrentJewelry.txtTax_Percent2 = QStringLiteral("0");
             CurrentJewelry.numType_Of_Sale = 1;
             CurrentJewelry.txtSale_Price = kLargestTyped;
         },
         {"pnlSubTotalValue_0", "pnlJewelryComputedValue", "pnlGrandTotalValue"},
         {"txtSalePrice"}},
        {"every kind at the largest, manual value and costs typed at the largest",
         [] {
             toTheCent();
             oneEntryAt(Diamonds, DiamondCount, kLargestAmount);
             Diamonds[1].numDiamond_Rec = kTrue;
             oneEntryAt(ColoredStones, ColoredStoneCount, kLargestAmount);
             oneEntryAt(Pearls, PearlCount, kLargestAmount);
             oneEntryAt(Metals, MetalCount, kLargestAmount);
             oneEntryAt(Watches, WatchCount, kLargestAmount);
             oneEntryAt(Miscs, MiscCount, kLargestAmount);
             CurrentJewelry.txtJewelry_Manual_Value = kLargestTyped;
             CurrentJewelry.txtAdditional_Costs = kLargestTyped;
         },
         {"pnlSubTotalValue_0", "pnlSubTotalValue_1", "pnlSubTotalValue_2", "pnlSubTotalValue_3",
          "pnlSubTotalValue_4", "pnlSubTotalValue_5"},
         {"txtJewelryManualValue", "txtAdditionalCosts"}},
        {"both taxes at the largest",
         [] {
             toTheCent();
             CurrentJewelry.txtJewelry_Manual_Value = kLargestTyped;
             CurrentJewelry.numType_Of_Tax = 1;
             CurrentJewelry.txtTax_Percent = QStringLiteral("100");
             CurrentJewelry.numType_Of_Tax2 = 1;
             CurrentJewelry.txtTax_Percent2 = QStringLiteral("100");
         },
         {"pnlTax", "pnlTax2"},
         {}},
    };
    for (const auto& f : fillings) {
        SCOPED_TRACE(f.name);
        platform::Form* form = open(screens::frmDetails, f.adjust);
        if (!form)
            return;
        QStringList holdingLargest;
        for (const char* name : f.showingLargest) {
            const auto* field = form->findChild<QLineEdit*>(QString::fromLatin1(name));
            ASSERT_NE(field, nullptr) << name;
            EXPECT_EQ(field->text(), largest) << name;
            holdingLargest << QString::fromLatin1(name);
        }
        for (const char* name : f.typedLargest) {
            const auto* field = form->findChild<QLineEdit*>(QString::fromLatin1(name));
            ASSERT_NE(field, nullptr) << name;
            EXPECT_EQ(field->text(), kLargestTyped) << name;
            holdingLargest << QString::fromLatin1(name);
        }
        expectWholeAndTidy(form, holdingLargest, detailsStackedOnPurpose);
        stage->close();
    }
}

// The price screens of every kind: the typed cost and retail price and the computed amounts,
// under each pricing method, the largest amount among them.
TEST_F(MoneyFields, ThePriceScreensShowTheLargestAmountWhole) {
    const QString largest = kLargestShown;
    const auto oneOfEach = [] {
        toTheCent();
        CurrentGem.numQuantity = 1;
        CurrentGem.numTotal_Weight = 1;
        CurrentMetal.numQuantity = 1;
        CurrentMetal.numTotal_Weight = 1;
        CurrentPearl.numQuantity = 1;
        CurrentWatch.numQuantity = 1;
        CurrentMisc.numQuantity = 1;
        EditMode = 1;
    };
    for (const char* screen : {screens::frmGemPrice, screens::frmMetalPrc, screens::frmPearlPrc,
                               screens::frmWatchPrc, screens::frmMiscPrc}) {
        SCOPED_TRACE(screen);
        platform::Form* form = open(screen, oneOfEach);
        if (!form)
            return;
        auto* price = qobject_cast<quillon::pricing::PriceScreen*>(form);
        ASSERT_NE(price, nullptr);
        bool shownLargest = false;
        for (QRadioButton* method : price->btnPrice) {
            SCOPED_TRACE(method->text().toStdString());
            method->click();
            price->txtCostPrice->setText(kLargestTyped);
            price->txtDiscount->setText(QStringLiteral("0"));
            price->txtMarkup->setText(QStringLiteral("0"));
            price->txtRetailPrice->setText(kLargestTyped);
            shownLargest = shownLargest || (price->pnlCostPrice->text() == largest &&
                                            price->pnlRetailPrice->text() == largest);
            expectWholeAndTidy(form);
        }
        EXPECT_TRUE(shownLargest);
        stage->close();
    }
}

} // namespace
