// A stone priced by weight prints the retail of the decimal product: an emerald of 4.16 ct (a
// single, 4.1599998...) at $22,656.13 a carat is $94,249.5008, a retail of $94,250 to the
// dollar and $94,249.50 to the cent. It goes through the stone's price screen, the details
// screen's totals and the save, and the certificate composed from the saved item prints the
// stone's value, the subtotal and the total as that retail ($94,249.00 before).
#include "common/ScreenNames.h"
#include "common/modDispatch.h"
#include "common/modInit.h"
#include "core/modService.h"
#include "core/records.h"
#include "data/Jewelry.h"
#include "data/modDB.h"
#include "data/modPM.h"
#include "print/Composition.h"
#include "print/RecordingSurface.h"
#include "print/modPrint.h"
#include "quillon/frmDetails.h"
#include "quillon/modGemCatalogue.h"
#include "quillon/modReturn.h"
#include "quillon/pricing/PriceScreen.h"
#include "tests/data/ItemFixture.h"
#include "tests/quillon/ScreenFixture.h"
#include "tests/support/StandIn.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>

namespace {

// The steps share the program's globals, so their order matters: priceEmerald leaves the priced
// stone in CurrentGem, saveItem copies it into the item and gives the id, the test reloads that id
// into CurrentJewelry, and amountsPrinted composes from it.
class PriceCertificate : protected test::QuillonScreenStack, public test::ItemFixture {
protected:
    PriceCertificate() {
        // The print setup's database has to be in the test's own folder before the paths point
        // there and LoadPrintSetup runs.
        QFile::copy(QStringLiteral(QUILLON_PROGRAM_DIR "/DATA/pagewright.MDB"),
                    programDir.file(QStringLiteral("DATA/pagewright.MDB")));
        SetDatabasePaths(programDir.file(QStringLiteral("DATA")));
        LoadPrintSetup();
        // Fixed separators let the amounts be compared as literal text, and amountsPrinted picks
        // out its texts by this symbol.
        CurrencySymbol = QStringLiteral("$");
        ThousandsSeparator = QStringLiteral(",");
        DecimalSeparator = QStringLiteral(".");
        Factors.Value_Display_Factor = -2;
        LoadGemCatalogue();
        quillon::RegisterQuillonForms();
        SetFormStackHooks({CreateRegisteredForm, DispatchRegisteredChildClosed, {}});
        RegisterForm(screens::frmMain, [] { return new test::StandIn(false); });
        // saveItem depends on this handler: the item is written when the details screen returns to
        // the menu with OK and a modified step, not by the click itself.
        RegisterReturnHandler(screens::frmMain, [](platform::Form*, int16_t) {
            if (LastFormOk == kTrue && StepModified == kTrue)
                SaveNewJewelryItem();
            ShowCurrentForm();
        });
        printerOverride = std::make_unique<print::PrinterOverride>(&surface);
        OutputDevice = &surface;
        surface.SetPaperSize(12240, 15840); // Letter
        GoToForm(screens::frmMain);
    }
    ~PriceCertificate() override {
        // The global points at the member surface, which ends with the fixture, so it is cleared
        // here.
        OutputDevice = nullptr;
        SelectedItems.clear();
        SelectedItemCount = 0;
        CompositionMode = ModeCoverLetter;
        Factors.Value_Rounding_Factor = 0;
        UnloadAllForms();
        QCoreApplication::processEvents();
    }

    // An emerald of 4.16 ct, its weight given for the line, priced by weight at `cost`.
    QStringList priceEmerald(const char* cost) {
        ResetGemRecord();
        Gem_Rec& g = CurrentGem;
        g.numStone = 0;
        g.txtStone = QStringLiteral("Emerald");
        g.numQuantity = 1;
        g.txtQuantity = QStringLiteral("1");
        g.numType_Of_Weight = 1;
        g.txtType_Of_Weight = QStringLiteral("Given weight (all stones)");
        g.txtTotal_Weight = QStringLiteral("4.16");
        g.numTotal_Weight = ParseLocaleNumber(g.txtTotal_Weight);
        CallForm(screens::frmGemPrice, 0);
        QCoreApplication::processEvents();
        auto* screen = qobject_cast<quillon::pricing::PriceScreen*>(CurrentForm());
        // An empty list makes the test's comparison fail, where a null screen would crash.
        if (!screen)
            return {};
        // Method 0 is by weight, the one that multiplies the cost by the 4.16 ct.
        screen->btnPrice_Click(0);
        screen->txtCostPrice->setText(QString::fromLatin1(cost));
        // Read before OK, while the screen is sure to be open.
        const QStringList panels = {screen->pnlCostPrice->text(), screen->pnlRetailPrice->text()};
        screen->cmdOk_Click();
        QCoreApplication::processEvents();
        return panels;
    }

    // The item with the priced stone, through the details screen's Finish and the save.
    int32_t saveItem() {
        ResetJewelryRecord();
        // Still -1 at the end if nothing was saved, which the test's check for an id above 0
        // catches.
        CurrentJewelry.numJewelry_Id = -1;
        // With no taxes and a single stone, subtotal and grand total both equal the stone's
        // retail, so one expected text serves for all.
        CurrentJewelry.numType_Of_Tax = 0;
        CurrentJewelry.numType_Of_Tax2 = 0;
        CurrentJewelry.numType_Of_Sale = 0;
        CurrentJewelry.txtJewelry = QStringLiteral("Emerald Ring");
        CurrentJewelry.txtCertNo = QStringLiteral("C-416");
        // Lines count from 1: one stone needs two elements, and element 0 stays blank.
        ColoredStones.assign(2, Gem_Rec{});
        ColoredStones[1] = CurrentGem;
        ColoredStoneCount = 1;
        CallForm(screens::frmDetails, 3);
        QCoreApplication::processEvents();
        auto* details = qobject_cast<quillon::frmDetails*>(CurrentForm());
        if (!details)
            return -1;
        details->cmdOK_Click();
        QCoreApplication::processEvents();
        return CurrentJewelry.numJewelry_Id;
    }

    // Every text of the certificate that begins with the currency symbol.
    QStringList amountsPrinted() {
        CurrentJewelry.numPrinted_Component.fill(0);
        CurrentJewelry.numPrinted_Component[3] = kTrue;
        CurrentJewelry.numCopies = 1;
        CurrentJewelry.numGrand_Total_Only = 0;
        SelectedItems.clear();
        SelectedItemCount = 0;
        CompositionMode = ModeCoverLetter;
        // Both cases print to this one surface, so it is emptied first; otherwise the $94,250.00
        // of the first could turn up among the amounts of the second.
        surface.KillDoc();
        surface.Clear();
        print::CompositionHost host;
        ComposeDocument(host);
        surface.EndDoc();
        QStringList out;
        for (int page = 1; page <= surface.PagesOfLastJob(); ++page)
            for (const print::RecordedOp& o : surface.DrawnOnPage(page))
                if (o.kind == print::RecordedOp::Text &&
                    o.text.trimmed().startsWith(CurrencySymbol))
                    out << o.text.trimmed();
        return out;
    }

    // Declared before the override that holds its address, so it is destroyed after it.
    print::RecordingSurface surface;
    std::unique_ptr<print::PrinterOverride> printerOverride;
};

TEST_F(PriceCertificate, AStonePricedByWeightPrintsTheRetailOfTheDecimalProduct) {
    // The first case tells the products apart: the single's weight gives about $94,249.497, which
    // rounds to $94,249, while the decimal $94,249.5008 rounds to $94,250. To the cent both give
    // $94,249.50.
    const struct {
        int16_t rounding;
        const char* retail;
    } cases[] = {{0, "$94,250.00"}, {-2, "$94,249.50"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.retail);
        Factors.Value_Rounding_Factor = c.rounding;
        // The total panel keeps its cents in both cases; only the retail follows the rounding
        // factor.
        EXPECT_EQ(priceEmerald("22656.13").join(QStringLiteral(" ")).toStdString(),
                  std::string("$94,249.50 ") + c.retail)
            << "the price screen's total and retail";
        EXPECT_EQ(FormatMoney(CurrentGem.numRetail_Price).toStdString(), c.retail)
            << "the stone stores";
        const int32_t id = saveItem();
        ASSERT_GT(id, 0) << "saved";
        EXPECT_EQ(FormatMoney(CurrentJewelry.numGemStones_Total_Value).toStdString(), c.retail);
        EXPECT_EQ(FormatMoney(CurrentJewelry.numGrand_Total_Value).toStdString(), c.retail);

        // Reads the item back, so that the certificate shows the stored amounts and not those left
        // in memory by the screens.
        reload(id);
        const QStringList printed = amountsPrinted();
        ASSERT_EQ(LastFormOk, kTrue);
        // Without this, an empty list would pass the loop below with nothing compared.
        ASSERT_FALSE(printed.isEmpty());
        for (const QString& amount : printed)
            EXPECT_EQ(amount.toStdString(), c.retail) << "every amount of the certificate";
    }
}

} // namespace
