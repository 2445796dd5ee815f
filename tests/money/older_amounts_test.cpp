// Amounts that older versions stored as singles are converted once, when their file is
// converted, to the amounts they were typed as: the stored values, a certificate, the reports
// list on paper, the export and the value range of the selection all show them to the cent.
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
#include "reports/ExportFile.h"
#include "reports/JewelrySearch.h"
#include "reports/modReportRows.h"
#include "tests/data/ItemFixture.h"
#include "tests/support/OlderFiles.h"

#include <QBuffer>
#include <QFile>

namespace {

// The working database, the shipped print setup, and a recording surface with the fonts' own
// metrics.
class OlderAmounts : public test::ItemFixture {
protected:
    OlderAmounts() {
        clock.step = 0.25; // lets the conversion's pauses end
        QFile::copy(QStringLiteral(QUILLON_PROGRAM_DIR "/DATA/pagewright.MDB"),
                    programDir.file(QStringLiteral("DATA/pagewright.MDB")));
        SetDatabasePaths(programDir.file(QStringLiteral("DATA")));
        LoadPrintSetup();
        CurrencySymbol = QStringLiteral("$");
        ThousandsSeparator = QStringLiteral(",");
        DecimalSeparator = QStringLiteral(".");
        Factors.Value_Display_Factor = -2;
        ListHeaderDate = QStringLiteral("December 14, 2026");
        printerOverride = std::make_unique<print::PrinterOverride>(&surface);
        OutputDevice = &surface;
        surface.SetPaperSize(12240, 15840); // Letter
    }
    ~OlderAmounts() override {
        OutputDevice = nullptr;
        SelectedItems.clear();
        SelectedItemCount = 0;
        CompositionMode = ModeCoverLetter;
        ReportList.close();
    }

    void compose() {
        surface.KillDoc();
        surface.Clear();
        print::CompositionHost host;
        ComposeDocument(host);
        surface.EndDoc();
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
    // The certificate of the stored item `id`: its additional costs and its total.
    void composeCertificate(int32_t id) {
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
    }
    // The reports list of the items that `criteria` select, on paper, and its export.
    void composeList(const QString& criteria, const QVariantList& values, QString* exported) {
        SelectJewelryList(criteria, values);
        ClearReportsTable();
        ASSERT_EQ(reports::BuildReportRowsByJewelry(), 0) << "no database error";
        SelectReportList(QString());
        CompositionMode = ModeListReport;
        SetupListReport();
        compose();
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        ASSERT_TRUE(reports::WriteReportExport(out, 1));
        *exported = QString::fromUtf8(out.data());
        ReportList.close();
    }
    // The certificate numbers of the items whose value shows between `from` and `to`.
    QStringList foundBetween(double from, double to) {
        const reports::JewelryCriteria c =
            reports::JewelrySearchCriteria(std::nullopt, {}, {}, from, to, {});
        SelectJewelryList(c.text, c.values);
        QStringList certs;
        for (; !JewelryList.eof(); JewelryList.moveNext())
            certs << JewelryList.getText("txtCertNo");
        JewelryList.close();
        return certs;
    }

    print::RecordingSurface surface;
    std::unique_ptr<print::PrinterOverride> printerOverride;
};

// Amounts as older versions stored them (singles: 113699.45 as 113699.453125, 1127398.80 as
// 1127398.75) become, at the conversion, the amounts that were typed: the doubles of the shortest
// decimals that read back as those singles. A file of the current version keeps its amounts.
TEST_F(OlderAmounts, OlderFilesConvertTheirSinglesToTheTypedAmounts) {
    const struct {
        const char* typed;
        float single; // as the older version stored it
        const char* printed;
        double converted;
        const char* total; // the item's metal and additional costs, each as printed
    } singles[] = {
        {"113699.45", 113699.45f, "$113,699.45", 113699.45, "$227,398.90"},
        {"1013699.30", 1013699.30f, "$1,013,699.30", 1013699.3, "$2,027,398.60"},
        {"1127398.80", 1127398.80f, "$1,127,398.80", 1127398.8, "$2,254,797.60"},
        {"0.05", 0.05f, "$0.05", 0.05, "$0.10"},
        {"28334.775", 28334.775f, "$28,334.78", 28334.775, "$56,669.56"},
    };
    const char* const jewelryMoney[] = {"numAdditional_Costs", "numBefore_Tax_Value",
                                        "numGrand_Total_Value"};
    const char* const priceMoney[] = {"numCost_Price", "numRetail_Price"};
    for (int16_t version = 0; version <= 5; ++version) {
        SCOPED_TRACE(version);
        // The file as the version stored it (a file of the current version holds doubles:
        // 1127398.75 is an amount typed as such).
        platform::dao::DBEngine().closeDatabase(AppraisalDatabase);
        QFile::remove(dbPath);
        test::older::MakeAppraisalDatabase(dbPath, version);
        std::vector<int32_t> items;
        {
            platform::dao::Database db = platform::dao::DBEngine().openDatabase(dbPath);
            const int32_t client =
                test::older::AddRow(db, "1Clients", {{"txtLast", QStringLiteral("Older")}});
            CurrentClient.numClient_Id = client;
            for (const auto& s : singles) {
                const double stored = double(s.single);
                test::older::Values values = {{"numClient_Id", client},
                                              {"txtCertNo", QString::fromLatin1(s.typed)},
                                              {"txtJewelry", QStringLiteral("Ring")},
                                              {"numType_Of_Tax", 0}};
                for (const char* column : jewelryMoney)
                    values.push_back({column, stored});
                if (version >= 2)
                    values.push_back({"numType_Of_Sale", 0});
                if (version >= 3)
                    values.push_back({"numType_Of_Tax2", 0});
                const int32_t item = test::older::AddRow(db, "2Jewelry", values);
                items.push_back(item);
                test::older::AddRow(db, "3Metals",
                                    {{"numClient_Id", client},
                                     {"numJewelry_Id", item},
                                     {"numType_Of_Price", 2},
                                     {"numCost_Price", stored},
                                     {"numRetail_Price", stored}});
            }
            platform::dao::DBEngine().closeDatabase(db);
        }
        box.clear();
        if (version < 5) {
            box.answerYes();
            box.answerYes();
        }
        OpenAppraisalDatabase(dbPath);

        for (size_t k = 0; k < std::size(singles); ++k) {
            const auto& s = singles[k];
            SCOPED_TRACE(s.typed);
            const double expected = version < 5 ? s.converted : double(s.single);
            const QString item = QStringLiteral("numJewelry_ID = %1").arg(items[k]);
            auto row = AppraisalDatabase.openRecordset(u"2Jewelry", item);
            for (const char* column : jewelryMoney)
                EXPECT_EQ(row.getDouble(column), expected) << column;
            auto metal = AppraisalDatabase.openRecordset(
                u"3Metals", QStringLiteral("numJewelry_Id = %1").arg(items[k]));
            for (const char* column : priceMoney)
                EXPECT_EQ(metal.getDouble(column), expected) << column;
            if (version == 5)
                continue;

            // The certificate, the list on paper, the export.
            const QString printed = QString::fromLatin1(s.printed);
            composeCertificate(items[k]);
            ASSERT_EQ(LastFormOk, kTrue);
            EXPECT_EQ(amountsPrinted(),
                      QStringList({printed, printed, QString::fromLatin1(s.total)}))
                << "the certificate";
            QString exported;
            composeList(QStringLiteral("numJewelry_ID = ?"), {items[k]}, &exported);
            EXPECT_EQ(amountsPrinted(), QStringList({printed})) << "the list on paper";
            EXPECT_TRUE(exported.contains(QLatin1Char('"') + printed + QLatin1Char('"')))
                << "the export: " << exported.toStdString();

            // A value range at the amount shown finds it; a cent off on either side does not.
            const double shown = ParseLocaleAmount(printed.mid(1).remove(QLatin1Char(',')));
            const QString cert = QString::fromLatin1(s.typed);
            EXPECT_TRUE(foundBetween(shown, shown).contains(cert)) << "between " << shown;
            EXPECT_FALSE(foundBetween(shown + 0.01, 0).contains(cert)) << "from a cent above";
            if (shown > 0.01) {
                EXPECT_FALSE(foundBetween(0.001, shown - 0.01).contains(cert)) << "to a cent below";
            }
        }
    }
}

} // namespace
