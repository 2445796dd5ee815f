// Every amount to the cent, at any size: an amount typed on the item's details screen, through
// Finish and the save, the reloaded item on the same screen, the composed certificate, the
// reports list on paper and the export, shows the same digits everywhere, from a cent to
// ninety-nine million. (A single-precision amount kept seven significant digits: dimes from
// $100,000, dollars from $1,000,000; a single's reading of an amount it holds exactly lost the
// cents of $1,500,000.25 and the dollars of $99,999,992.00.)
#include "common/modDispatch.h"
#include "common/modInit.h"
#include "core/modService.h"
#include "core/records.h"
#include "data/Jewelry.h"
#include "data/ReportRows.h"
#include "data/modDB.h"
#include "data/modPM.h"
#include "print/Composition.h"
#include "print/Furniture.h"
#include "print/ListReport.h"
#include "print/RecordingSurface.h"
#include "print/modPrint.h"
#include "quillon/frmDetails.h"
#include "quillon/modGemCatalogue.h"
#include "quillon/modReturn.h"
#include "reports/ExportFile.h"
#include "reports/modReportRows.h"
#include "tests/data/ItemFixture.h"
#include "tests/quillon/ScreenFixture.h"
#include "tests/support/StandIn.h"
#include "common/ScreenNames.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>

namespace {

struct AmountCase {
    const char* typed;
    const char* printed;
};

const AmountCase kAmounts[] = {
    {"0.01", "$0.01"},
    {"99999.99", "$99,999.99"},
    {"100000.45", "$100,000.45"},
    {"131072.03", "$131,072.03"},
    {"1000000.30", "$1,000,000.30"},
    {"1500000.25", "$1,500,000.25"},
    {"16777217.01", "$16,777,217.01"},
    {"99999992.00", "$99,999,992.00"},
    {"99999999.99", "$99,999,999.99"},
};

// The details screen over a stand-in appraisal menu, a fresh appraisal database and the shipped
// print setup, composing on a recording surface with the fonts' own metrics.
class AmountWalk : protected test::QuillonScreenStack, public test::ItemFixture {
protected:
    AmountWalk() {
        QFile::copy(QStringLiteral(QUILLON_PROGRAM_DIR "/DATA/pagewright.MDB"),
                    programDir.file(QStringLiteral("DATA/pagewright.MDB")));
        SetDatabasePaths(programDir.file(QStringLiteral("DATA")));
        LoadPrintSetup();
        CurrencySymbol = QStringLiteral("$");
        ThousandsSeparator = QStringLiteral(",");
        DecimalSeparator = QStringLiteral(".");
        Factors.Value_Display_Factor = -2;
        ListHeaderDate = QStringLiteral("December 14, 2026");
        LoadGemCatalogue();
        quillon::RegisterQuillonForms();
        SetFormStackHooks({CreateRegisteredForm, DispatchRegisteredChildClosed, {}});
        RegisterForm(screens::frmMain, [] { return new test::StandIn(false); });
        RegisterReturnHandler(screens::frmMain, [](platform::Form*, int16_t) {
            if (LastFormOk == kTrue && StepModified == kTrue)
                SaveNewJewelryItem();
            ShowCurrentForm();
        });
        printerOverride = std::make_unique<print::PrinterOverride>(&surface);
        OutputDevice = &surface;
        surface.SetPaperSize(12240, 15840); // Letter
    }
    ~AmountWalk() override {
        OutputDevice = nullptr;
        SelectedItems.clear();
        SelectedItemCount = 0;
        CompositionMode = ModeCoverLetter;
        UnloadAllForms();
        QCoreApplication::processEvents();
    }

    quillon::frmDetails* openDetails() {
        if (FormStackTop < 0)
            GoToForm(screens::frmMain);
        CallForm(screens::frmDetails, 3);
        QCoreApplication::processEvents();
        return qobject_cast<quillon::frmDetails*>(CurrentForm());
    }
    void finish(quillon::frmDetails* details) {
        details->cmdOK_Click();
        QCoreApplication::processEvents();
    }

    // Every text of the last job that begins with the currency symbol.
    QStringList amountsPrinted() const {
        QStringList out;
        for (int page = 1; page <= surface.PagesOfLastJob(); ++page)
            for (const print::RecordedOp& o : surface.DrawnOnPage(page))
                if (o.kind == print::RecordedOp::Text &&
                    o.text.trimmed().startsWith(CurrencySymbol))
                    out << o.text.trimmed();
        return out;
    }
    void compose() {
        surface.KillDoc();
        surface.Clear();
        print::CompositionHost host;
        ComposeDocument(host);
        surface.EndDoc();
    }

    print::RecordingSurface surface;
    std::unique_ptr<print::PrinterOverride> printerOverride;
};

TEST_F(AmountWalk, TheSameDigitsFromTheTypedTextToTheExport) {
    for (const AmountCase& c : kAmounts) {
        const QString typed = QString::fromLatin1(c.typed);
        const QString printed = QString::fromLatin1(c.printed);
        SCOPED_TRACE(c.typed);

        // Typed as the item's additional costs, the only amount of a new item.
        ResetJewelryRecord();
        CurrentJewelry.numJewelry_Id = -1;
        CurrentJewelry.numType_Of_Tax = 0;
        CurrentJewelry.numType_Of_Tax2 = 0;
        CurrentJewelry.numType_Of_Sale = 0;
        CurrentJewelry.txtJewelry = QStringLiteral("Finger Ring");
        CurrentJewelry.txtCertNo = QStringLiteral("C-") + typed;
        quillon::frmDetails* details = openDetails();
        ASSERT_NE(details, nullptr);
        details->txtAdditionalCosts->setText(typed);
        EXPECT_EQ(details->txtAdditionalCosts->text(), typed) << "the box holds the amount";
        EXPECT_EQ(details->pnlGrandTotalValue->text(), printed) << "the totals screen";
        finish(details);
        const int32_t id = CurrentJewelry.numJewelry_Id;
        ASSERT_GT(id, 0) << "saved";

        // Loaded anew: the item and the same screen.
        reload(id);
        EXPECT_EQ(FormatMoney(CurrentJewelry.numAdditional_Costs), printed) << "loaded";
        EXPECT_EQ(FormatMoney(CurrentJewelry.numGrand_Total_Value), printed) << "loaded";
        details = openDetails();
        ASSERT_NE(details, nullptr);
        EXPECT_EQ(details->pnlGrandTotalValue->text(), printed) << "the reloaded totals screen";
        finish(details);

        // The certificate: the additional costs and the total.
        reload(id);
        CurrentJewelry.numPrinted_Component.fill(0);
        CurrentJewelry.numPrinted_Component[3] = kTrue;
        CurrentJewelry.numCopies = 1;
        CurrentJewelry.numPage_Numbers = kTrue;
        CurrentJewelry.numGrand_Total_Only = 0;
        SelectedItems.clear();
        SelectedItemCount = 0;
        CompositionMode = ModeCoverLetter;
        compose();
        ASSERT_EQ(LastFormOk, kTrue);
        EXPECT_EQ(amountsPrinted(), QStringList({printed, printed})) << "the certificate";

        // The reports list of this item on paper.
        SelectJewelryList(QStringLiteral("numJewelry_ID = ?"), {id});
        ClearReportsTable();
        ASSERT_EQ(reports::BuildReportRowsByJewelry(), 0) << "no database error";
        ASSERT_EQ(SelectedItemCount, 1);
        SelectReportList(QString());
        CompositionMode = ModeListReport;
        SetupListReport();
        compose();
        ASSERT_EQ(LastFormOk, kTrue);
        EXPECT_EQ(amountsPrinted(), QStringList({printed})) << "the reports list on paper";

        // The export of the same list.
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        ASSERT_TRUE(reports::WriteReportExport(out, 1));
        const QString exported = QString::fromUtf8(out.data());
        EXPECT_TRUE(exported.contains(QLatin1Char('"') + printed + QLatin1Char('"')))
            << "the export: " << exported.toStdString();
        ReportList.close();
    }
}

} // namespace
