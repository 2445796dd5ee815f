// Amounts that older versions stored as singles are converted once, when their file is
// converted, to the amounts they were typed as (their typed texts where the file holds them) and
// the item totals to the sums of the converted lines: the stored values, a certificate, the
// reports list on paper, the export and the value range of the selection all show them to the
// cent, one value per item.
#include "common/modInit.h"
#include "core/modService.h"
#include "core/records.h"
#include "data/AppraisalSchema.h"
#include "data/Jewelry.h"
#include "data/ReportRows.h"
#include "data/TableFamily.h"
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
#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// The working database, the shipped print setup, and a recording surface with the fonts' own
// metrics.
class OlderAmounts : public test::ItemFixture {
protected:
    OlderAmounts() {
        clock.step = 3; // ends each of the conversion's pauses at its first look at the clock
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
    void composeList(const QString& criteria, const QVariantList& values, QString* exported,
                     int32_t rows = 1) {
        SelectJewelryList(criteria, values);
        ClearReportsTable();
        ASSERT_EQ(reports::BuildReportRowsByJewelry(), 0) << "no database error";
        SelectReportList(QString());
        CompositionMode = ModeListReport;
        SetupListReport();
        compose();
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        ASSERT_TRUE(reports::WriteReportExport(out, rows));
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
            platform::dao::DBEngine().beginTrans(); // one write to the disk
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
                // The metals' subtotal and the grand total, as every older version stored
                // them: the sums of the item's lines, the metal and the additional costs.
                values.push_back({"numMetals_Total_Value", stored});
                if (version < 5)
                    values[values.size() - 2].second = double(float(stored + stored));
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
            platform::dao::DBEngine().commitTrans();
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
                if (version == 5 || column == std::string_view("numAdditional_Costs")) {
                    EXPECT_EQ(row.getDouble(column), expected) << column;
                }
            // An item without taxes has no value before taxes, as the details screen computes.
            if (version < 5) {
                EXPECT_EQ(row.getDouble("numBefore_Tax_Value"), 0.0);
            }
            // The grand total becomes the sum of the converted lines, as printed.
            const QString total = QString::fromLatin1(s.total);
            if (version < 5) {
                EXPECT_EQ(FormatMoney(row.getDouble("numGrand_Total_Value")), total);
            }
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
            EXPECT_EQ(amountsPrinted(), QStringList({total})) << "the list on paper";
            EXPECT_TRUE(exported.contains(QLatin1Char('"') + total + QLatin1Char('"')))
                << "the export: " << exported.toStdString();

            // A value range at the amount shown finds it; a cent off on either side does not.
            const double shown = ParseLocaleAmount(total.mid(1).remove(QLatin1Char(',')));
            const QString cert = QString::fromLatin1(s.typed);
            EXPECT_TRUE(foundBetween(shown, shown).contains(cert)) << "between " << shown;
            EXPECT_FALSE(foundBetween(shown + 0.01, 0).contains(cert)) << "from a cent above";
            if (shown > 0.01) {
                EXPECT_FALSE(foundBetween(0.001, shown - 0.01).contains(cert)) << "to a cent below";
            }
        }
    }
}

// The typed text of a whole number of cents ("1500000.25").
QString centsText(int64_t cents) {
    return QStringLiteral("%1.%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'));
}

// The amount of a typed text read as a double, independently of the program's parser.
double amountOfText(const QString& text) {
    const std::string digits = text.toStdString();
    double value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

// The money text of a whole number of cents, formatted by hand ("$1,500,000.25").
QString moneyOfCents(int64_t cents) {
    QString whole = QString::number(cents / 100);
    for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
        whole.insert(at, QLatin1Char(','));
    return QStringLiteral("$") + whole + QLatin1Char('.') +
           QStringLiteral("%1").arg(cents % 100, 2, 10, QLatin1Char('0'));
}

// Every money value of every table of the open appraisal database.
std::vector<double> everyStoredAmount() {
    std::vector<double> out;
    for (const data::schema::Table& table : data::schema::AppraisalTables())
        for (const data::schema::Column& c : table.columns) {
            if (!c.money || !AppraisalDatabase.hasTable(data::NameText(table.name)))
                continue;
            auto rs = AppraisalDatabase.openRecordset(data::NameText(table.name));
            const int field = rs.fieldIndex(data::NameText(c.name));
            for (; !rs.eof(); rs.moveNext())
                if (rs.value(field).typeId() == QMetaType::Double)
                    out.push_back(rs.value(field).toDouble());
        }
    return out;
}

// Older files hold, beside their singles, the texts the amounts were typed as, and item totals
// that are the sums of the items' lines as those versions added them. Each amount converts to
// the amount typed (also where the single cannot tell it from its neighbours), each total to
// the sum of the converted lines; the certificate, the reports list on paper and the export
// show one value per item, to the cent; nothing lies beyond the largest amount.
TEST_F(OlderAmounts, OlderFilesConvertToTheTypedTextsAndTheSumsOfTheLines) {
    struct Item {
        QString cert;
        std::vector<int64_t> lines; // cents; the first typed as its retail price, the others
                                    // as their costs, with the retail price computed
    };
    std::vector<Item> picked = {{QStringLiteral("A1500000.25"), {150000025}},
                                {QStringLiteral("A2097152.75"), {209715275, 1}},
                                {QStringLiteral("A3000000.75"), {300000075, 300000075}},
                                {QStringLiteral("A1048576.25"), {104857625, 3}},
                                {QStringLiteral("A40000008"), {4000000800, 4000000800}},
                                {QStringLiteral("A99999999999.99"), {9999999999999}}};
    // Random cent amounts of every binary magnitude of a single from the cent up to the largest
    // amount, two items each, each with a second line that keeps the sum within the largest.
    std::vector<Item> random;
    std::mt19937_64 rng(83);
    const int64_t largest = 9999999999999;
    for (int e = -7; e <= 36; ++e)
        for (int k = 0; k < 2; ++k) {
            const int64_t low = std::max<int64_t>(1, int64_t(std::ceil(std::ldexp(100.0, e))));
            const int64_t high =
                std::min<int64_t>(largest, int64_t(std::ceil(std::ldexp(100.0, e + 1))) - 1);
            const int64_t a = std::uniform_int_distribution<int64_t>(low, high)(rng);
            const int64_t b = std::uniform_int_distribution<int64_t>(
                1, std::max<int64_t>(1, std::min(a, largest - a)))(rng);
            Item item{QStringLiteral("R%1-%2").arg(e + 8, 2, 10, QLatin1Char('0')).arg(k), {a}};
            if (a + b <= largest)
                item.lines.push_back(b);
            random.push_back(item);
        }

    // The retail prices computed from the costs were rounded to cents.
    Factors.Value_Rounding_Factor = -2;
    for (int16_t version : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(version);
        // Every version converts the hand-picked amounts; the random ones go to one version
        // each in turn, so that every version converts some of them.
        std::vector<Item> items = picked;
        for (size_t i = size_t(version); i < random.size(); i += 5)
            items.push_back(random[i]);

        platform::dao::DBEngine().closeDatabase(AppraisalDatabase);
        QFile::remove(dbPath);
        test::older::MakeAppraisalDatabase(dbPath, version);
        std::vector<int32_t> ids;
        {
            platform::dao::Database db = platform::dao::DBEngine().openDatabase(dbPath);
            platform::dao::DBEngine().beginTrans(); // one write to the disk
            const int32_t client =
                test::older::AddRow(db, "1Clients", {{"txtLast", QStringLiteral("Older")}});
            CurrentClient.numClient_Id = client;
            for (const Item& item : items) {
                // As older versions added the lines: in single precision, after each line.
                float subtotal = 0;
                for (int64_t line : item.lines)
                    subtotal = subtotal + float(amountOfText(centsText(line)));
                test::older::Values values = {{"numClient_Id", client},
                                              {"txtCertNo", item.cert},
                                              {"txtJewelry", QStringLiteral("Ring")},
                                              {"numType_Of_Tax", 0},
                                              {"numMetals_Total_Value", double(subtotal)},
                                              {"numBefore_Tax_Value", 0.0},
                                              {"numGrand_Total_Value", double(subtotal)}};
                if (version >= 2)
                    values.push_back({"numType_Of_Sale", 0});
                if (version >= 3)
                    values.push_back({"numType_Of_Tax2", 0});
                const int32_t id = test::older::AddRow(db, "2Jewelry", values);
                ids.push_back(id);
                for (size_t l = 0; l < item.lines.size(); ++l) {
                    const QString text = centsText(item.lines[l]);
                    const double single = double(float(amountOfText(text)));
                    test::older::AddRow(db, "3Metals",
                                        {{"numClient_Id", client},
                                         {"numJewelry_Id", id},
                                         {"numType_Of_Price", 2},
                                         {"txtCost_Price", text},
                                         {"numCost_Price", single},
                                         {"txtRetail_Price", l == 0 ? text : QString()},
                                         {"numRetail_Price", single}});
                }
            }
            platform::dao::DBEngine().commitTrans();
            platform::dao::DBEngine().closeDatabase(db);
        }
        box.clear();
        box.answerYes();
        box.answerYes();
        OpenAppraisalDatabase(dbPath);

        std::map<QString, QString> expectedValue; // certificate number: value as shown
        for (size_t k = 0; k < items.size(); ++k) {
            const Item& item = items[k];
            SCOPED_TRACE(item.cert.toStdString());
            int64_t sum = 0;
            for (int64_t line : item.lines)
                sum += line;
            const double total = amountOfText(centsText(sum));
            expectedValue[item.cert] = moneyOfCents(sum);

            auto row = AppraisalDatabase.openRecordset(
                u"2Jewelry", QStringLiteral("numJewelry_ID = %1").arg(ids[k]));
            EXPECT_EQ(row.getDouble("numMetals_Total_Value"), total);
            EXPECT_EQ(row.getDouble("numGrand_Total_Value"), total);
            auto metals = AppraisalDatabase.openRecordset(
                u"3Metals", QStringLiteral("numJewelry_Id = %1").arg(ids[k]), u"numMetal_Id");
            QStringList lines;
            for (int64_t line : item.lines) {
                ASSERT_FALSE(metals.eof());
                const double typed = amountOfText(centsText(line));
                EXPECT_EQ(metals.getDouble("numCost_Price"), typed);
                EXPECT_EQ(metals.getDouble("numRetail_Price"), typed);
                lines << moneyOfCents(line);
                metals.moveNext();
            }

            // The certificate: each line as typed, and the total (of two lines or more) that
            // the lines add up to.
            composeCertificate(ids[k]);
            ASSERT_EQ(LastFormOk, kTrue);
            if (lines.size() >= 2)
                lines << moneyOfCents(sum);
            EXPECT_EQ(amountsPrinted(), lines) << "the certificate";
        }

        // The list on paper and the export show each item at the same value.
        QString exported;
        composeList(QStringLiteral("numClient_Id = ?"), {CurrentClient.numClient_Id}, &exported,
                    int32_t(items.size()));
        QStringList printed = amountsPrinted();
        QStringList expected;
        for (const auto& [cert, value] : expectedValue)
            expected << value;
        printed.sort();
        expected.sort();
        EXPECT_EQ(printed, expected) << "the list on paper";
        std::map<QString, QString> exportedValue;
        const QStringList exportLines = exported.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        for (const QString& line : exportLines.mid(1)) {
            const QStringList fields = line.mid(1, line.size() - 2).split(QStringLiteral("\",\""));
            ASSERT_EQ(fields.size(), 17) << line.toStdString();
            exportedValue[fields[13]] = fields[14];
        }
        EXPECT_EQ(exportedValue, expectedValue) << "the export";

        // Nothing lies beyond the largest amount.
        for (double amount : everyStoredAmount())
            EXPECT_LE(std::fabs(amount), kLargestAmount);
    }
}

// An older item whose additional costs of 99,999,999,999.99 were stored without their text, as
// the single 99,999,997,952 (whose shortest decimal is 1e11): the amount becomes the largest
// amount, and the item prints and lists.
TEST_F(OlderAmounts, AnOlderSingleAtTheLargestAmountStaysWithinIt) {
    platform::dao::DBEngine().closeDatabase(AppraisalDatabase);
    QFile::remove(dbPath);
    test::older::MakeAppraisalDatabase(dbPath, 4);
    int32_t id = 0;
    {
        platform::dao::Database db = platform::dao::DBEngine().openDatabase(dbPath);
        const int32_t client =
            test::older::AddRow(db, "1Clients", {{"txtLast", QStringLiteral("Older")}});
        CurrentClient.numClient_Id = client;
        const double single = double(float(kLargestAmount));
        ASSERT_EQ(single, 99999997952.0);
        id = test::older::AddRow(db, "2Jewelry",
                                 {{"numClient_Id", client},
                                  {"txtCertNo", QStringLiteral("L1")},
                                  {"txtJewelry", QStringLiteral("Ring")},
                                  {"numType_Of_Tax", 0},
                                  {"numType_Of_Tax2", 0},
                                  {"numType_Of_Sale", 0},
                                  {"numAdditional_Costs", single},
                                  {"txtAdditional_Costs", QString()},
                                  {"numGrand_Total_Value", single}});
        platform::dao::DBEngine().closeDatabase(db);
    }
    box.answerYes();
    box.answerYes();
    OpenAppraisalDatabase(dbPath);
    auto row =
        AppraisalDatabase.openRecordset(u"2Jewelry", QStringLiteral("numJewelry_ID = %1").arg(id));
    EXPECT_EQ(row.getDouble("numAdditional_Costs"), kLargestAmount);
    EXPECT_EQ(row.getDouble("numGrand_Total_Value"), kLargestAmount);
    composeCertificate(id);
    ASSERT_EQ(LastFormOk, kTrue);
    const QString largest = QStringLiteral("$99,999,999,999.99");
    EXPECT_EQ(amountsPrinted(), QStringList({largest, largest})) << "the costs and the total";
    QString exported;
    composeList(QStringLiteral("numJewelry_ID = ?"), {id}, &exported);
    EXPECT_EQ(amountsPrinted(), QStringList({largest}));
    EXPECT_TRUE(exported.contains(QLatin1Char('"') + largest + QLatin1Char('"')));
}

// The item of the report in an older file: three lines of 0.333 and the total that version
// added from them. The conversion stores each line's retail price as its price screen computes
// it from the typed cost, rounded to cents ($0.33), and the total the program adds from the
// lines, $0.99, which the certificate, the list on paper and the export all show.
TEST_F(OlderAmounts, AnOlderItemOfThreeLinesOfAThirdShowsItsPrintedSumEverywhere) {
    Factors.Value_Rounding_Factor = -2;
    platform::dao::DBEngine().closeDatabase(AppraisalDatabase);
    QFile::remove(dbPath);
    test::older::MakeAppraisalDatabase(dbPath, 3);
    int32_t id = 0;
    {
        platform::dao::Database db = platform::dao::DBEngine().openDatabase(dbPath);
        const int32_t client =
            test::older::AddRow(db, "1Clients", {{"txtLast", QStringLiteral("Older")}});
        CurrentClient.numClient_Id = client;
        const float line = 0.333f;
        const float total = line + line + line; // as that version added them
        id = test::older::AddRow(db, "2Jewelry",
                                 {{"numClient_Id", client},
                                  {"txtCertNo", QStringLiteral("T3")},
                                  {"txtJewelry", QStringLiteral("Ring")},
                                  {"numType_Of_Tax", 0},
                                  {"numType_Of_Tax2", 0},
                                  {"numType_Of_Sale", 0},
                                  {"numMetals_Total_Value", double(total)},
                                  {"numGrand_Total_Value", double(total)}});
        for (int k = 0; k < 3; ++k)
            test::older::AddRow(db, "3Metals",
                                {{"numClient_Id", client},
                                 {"numJewelry_Id", id},
                                 {"numType_Of_Price", 2},
                                 {"txtCost_Price", QStringLiteral("0.333")},
                                 {"numCost_Price", double(line)},
                                 {"txtRetail_Price", QString()},
                                 {"numRetail_Price", double(line)}});
        platform::dao::DBEngine().closeDatabase(db);
    }
    box.answerYes();
    box.answerYes();
    OpenAppraisalDatabase(dbPath);
    auto metals =
        AppraisalDatabase.openRecordset(u"3Metals", QStringLiteral("numJewelry_Id = %1").arg(id));
    for (; !metals.eof(); metals.moveNext())
        EXPECT_EQ(metals.getDouble("numRetail_Price"), 0.33);
    auto row =
        AppraisalDatabase.openRecordset(u"2Jewelry", QStringLiteral("numJewelry_ID = %1").arg(id));
    EXPECT_EQ(row.getDouble("numMetals_Total_Value"), 0.99);
    EXPECT_EQ(row.getDouble("numGrand_Total_Value"), 0.99);
    composeCertificate(id);
    ASSERT_EQ(LastFormOk, kTrue);
    const QString value = QStringLiteral("$0.99");
    const QString line = QStringLiteral("$0.33");
    EXPECT_EQ(amountsPrinted(), QStringList({line, line, line, value})) << "the certificate";
    QString exported;
    composeList(QStringLiteral("numJewelry_ID = ?"), {id}, &exported);
    EXPECT_EQ(amountsPrinted(), QStringList({value})) << "the list on paper";
    EXPECT_TRUE(exported.contains(QLatin1Char('"') + value + QLatin1Char('"')))
        << exported.toStdString();
}

// One value per item: an item whose stored total is not the sum of its lines as they print
// (three lines of 0.333, the total 0.999, as an older version stored it and no conversion
// changes: its lines print $0.33 each) shows the stored total, rounded as printed, on its
// certificate, in the reports list on paper and in the export alike.
TEST_F(OlderAmounts, AnItemShowsOneValueOnItsCertificateAndInEveryList) {
    int32_t id = 0;
    {
        const int32_t client = CurrentClient.numClient_Id;
        platform::dao::Database& db = AppraisalDatabase;
        id = test::older::AddRow(db, "2Jewelry",
                                 {{"numClient_Id", client},
                                  {"txtCertNo", QStringLiteral("T1")},
                                  {"txtJewelry", QStringLiteral("Ring")},
                                  {"numType_Of_Tax", 0},
                                  {"numType_Of_Tax2", 0},
                                  {"numType_Of_Sale", 0},
                                  {"numMetals_Total_Value", 0.999},
                                  {"numGrand_Total_Value", 0.999}});
        for (int line = 0; line < 3; ++line)
            test::older::AddRow(db, "3Metals",
                                {{"numClient_Id", client},
                                 {"numJewelry_Id", id},
                                 {"numType_Of_Price", 2},
                                 {"txtCost_Price", QStringLiteral("0.333")},
                                 {"numCost_Price", 0.333},
                                 {"txtRetail_Price", QString()},
                                 {"numRetail_Price", 0.333}});
    }
    composeCertificate(id);
    ASSERT_EQ(LastFormOk, kTrue);
    const QString value = QStringLiteral("$1.00");
    const QString line = QStringLiteral("$0.33");
    EXPECT_EQ(amountsPrinted(), QStringList({line, line, line, value})) << "the certificate";
    QString exported;
    composeList(QStringLiteral("numJewelry_ID = ?"), {id}, &exported);
    EXPECT_EQ(amountsPrinted(), QStringList({value})) << "the list on paper";
    EXPECT_TRUE(exported.contains(QLatin1Char('"') + value + QLatin1Char('"')))
        << exported.toStdString();
}

} // namespace
