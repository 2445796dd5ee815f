// An older file converts to what the program itself stores from what was typed: every line's
// price as its price screen computes it at the value rounding factor set (or the typed retail
// price), the item's subtotals, taxes and totals as the details screen computes them. The item
// converted opens on the details screen, which computes the same amounts and asks nothing when
// it is left. An amount that no amount within the largest gives is kept as stored and named.
//
// The property's seed is printed; QUILLON_SEED replays one, QUILLON_ITEMS makes a longer run.
#include "common/modDispatch.h"
#include "common/modInit.h"
#include "core/ItemTotals.h"
#include "core/PriceCalculator.h"
#include "core/modService.h"
#include "core/records.h"
#include "data/Jewelry.h"
#include "data/modDB.h"
#include "data/modPM.h"
#include "quillon/frmDetails.h"
#include "quillon/pricing/PriceScreen.h"
#include "quillon/modGemCatalogue.h"
#include "quillon/modReturn.h"
#include "tests/data/ItemFixture.h"
#include "tests/quillon/ScreenFixture.h"
#include "tests/support/OlderFiles.h"
#include "tests/support/StandIn.h"
#include "common/ScreenNames.h"

#include <QCoreApplication>
#include <QFile>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

// One line of an older item as typed and as that version stored it.
struct OlderLine {
    const char* table = "3Metals";
    pricing::PricedLine line = pricing::PricedLine::Metal;
    ItemKind kind = ItemKind::Metals;
    int16_t method = 2;
    int16_t quantity = 1;
    float weight = 0;
    QString cost, discount, markup, retail; // typed texts
    // The singles that version stored (as doubles): cost, discount, markup, retail price.
    std::array<double, 4> stored{};
};

struct OlderItem {
    QString cert;
    std::vector<OlderLine> lines;
    QString manual, additional; // typed
    int16_t taxType = 0, tax2Type = 0;
    QString taxPercent, taxPercent2;
    // As that version stored them: singles.
    std::array<double, kItemKindCount> storedSubtotals{};
    double storedTax = 0, storedTax2 = 0, storedBeforeTax = 0, storedGrand = 0;
};

const char* const kSubtotalColumns[kItemKindCount] = {
    "numDiamonds_Total_Value", "numGemStones_Total_Value", "numPearls_Total_Value",
    "numMetals_Total_Value",   "numWatches_Total_Value",   "numMiscs_Total_Value"};

// The text of a whole number of cents ("1500000.25").
QString centsText(int64_t cents) {
    return QStringLiteral("%1.%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'));
}
double single(double amount) { return double(float(amount)); }

// The amounts the program computes for a line from its typed texts (the price calculator the
// price screens use).
pricing::StoredAmounts programLine(const OlderLine& l) {
    pricing::PriceInputs in;
    in.kind = pricing::StoredPriceKind(l.line, l.method);
    in.cost = l.cost;
    in.discount = l.discount;
    in.markup = l.markup;
    in.quantity = l.quantity;
    in.totalWeight = l.weight;
    in.valueRounding = Factors.Value_Rounding_Factor;
    return pricing::AmountsToStore(in.kind, pricing::ComputePriceAmounts(in), l.retail);
}

// The details screen over a stand-in appraisal menu, with the shipped print setup.
class OlderConversion : protected test::QuillonScreenStack, public test::ItemFixture {
protected:
    OlderConversion() {
        clock.step = 3; // ends each of the conversion's pauses at its first look at the clock
        QFile::copy(QStringLiteral(QUILLON_PROGRAM_DIR "/DATA/pagewright.MDB"),
                    programDir.file(QStringLiteral("DATA/pagewright.MDB")));
        SetDatabasePaths(programDir.file(QStringLiteral("DATA")));
        LoadPrintSetup();
        CurrencySymbol = QStringLiteral("$");
        ThousandsSeparator = QStringLiteral(",");
        DecimalSeparator = QStringLiteral(".");
        Factors.Value_Display_Factor = -2;
        LoadGemCatalogue();
        quillon::RegisterQuillonForms();
        SetFormStackHooks({CreateRegisteredForm, DispatchRegisteredChildClosed, {}});
        RegisterForm(screens::frmMain, [] { return new test::StandIn(false); });
        RegisterReturnHandler(screens::frmMain, [](platform::Form*, int16_t) {
            if (LastFormOk == kTrue && StepModified == kTrue)
                SaveNewJewelryItem();
            ShowCurrentForm();
        });
    }
    ~OlderConversion() override {
        UnloadAllForms();
        QCoreApplication::processEvents();
    }

    // Writes `items` into a version-4 file as that version stored them, converts it as a
    // program opening it does, and gives the items' ids.
    std::vector<int32_t> convert(const std::vector<OlderItem>& items) {
        platform::dao::DBEngine().closeDatabase(AppraisalDatabase);
        QFile::remove(dbPath);
        test::older::MakeAppraisalDatabase(dbPath, 4);
        std::vector<int32_t> ids;
        {
            platform::dao::Database db = platform::dao::DBEngine().openDatabase(dbPath);
            platform::dao::DBEngine().beginTrans();
            const int32_t client =
                test::older::AddRow(db, "1Clients", {{"txtLast", QStringLiteral("Older")}});
            CurrentClient.numClient_Id = client;
            for (const OlderItem& item : items) {
                test::older::Values values = {
                    {"numClient_Id", client},
                    {"txtCertNo", item.cert},
                    {"txtJewelry", QStringLiteral("Ring")},
                    {"txtJewelry_Manual_Value", item.manual},
                    {"numJewelry_Manual_Value", single(ParseLocaleAmount(item.manual))},
                    {"txtAdditional_Costs", item.additional},
                    {"numAdditional_Costs", single(ParseLocaleAmount(item.additional))},
                    {"numType_Of_Tax", item.taxType},
                    {"txtTax_Percent", item.taxPercent},
                    {"numTax", item.storedTax},
                    {"numType_Of_Tax2", item.tax2Type},
                    {"txtTax_Percent2", item.taxPercent2},
                    {"numTax2", item.storedTax2},
                    {"numType_Of_Sale", 0},
                    {"numBefore_Tax_Value", item.storedBeforeTax},
                    {"numGrand_Total_Value", item.storedGrand}};
                for (int k = 0; k < kItemKindCount; ++k)
                    values.push_back({kSubtotalColumns[k], item.storedSubtotals[size_t(k)]});
                const int32_t id = test::older::AddRow(db, "2Jewelry", values);
                ids.push_back(id);
                for (const OlderLine& l : item.lines) {
                    test::older::Values line = {
                        {"numClient_Id", client},       {"numJewelry_Id", id},
                        {"numType_Of_Price", l.method}, {"numQuantity", l.quantity},
                        {"txtCost_Price", l.cost},      {"numCost_Price", l.stored[0]},
                        {"txtDiscount", l.discount},    {"numDiscount", l.stored[1]},
                        {"txtMarkup", l.markup},        {"numMarkup", l.stored[2]},
                        {"txtRetail_Price", l.retail},  {"numRetail_Price", l.stored[3]}};
                    if (l.line == pricing::PricedLine::Stone) {
                        line.push_back(
                            {"numDiamond_Rec", l.kind == ItemKind::Diamonds ? kTrue : 0});
                        line.push_back({"numTotal_Weight", double(l.weight)});
                    }
                    if (l.line == pricing::PricedLine::Metal)
                        line.push_back({"numTotal_Weight", double(l.weight)});
                    test::older::AddRow(db, l.table, line);
                }
            }
            platform::dao::DBEngine().commitTrans();
            platform::dao::DBEngine().closeDatabase(db);
        }
        box.clear();
        box.answerYes();
        box.answerYes();
        OpenAppraisalDatabase(dbPath);
        return ids;
    }

    // The items that the conversion's notice of amounts kept names, each by its certificate
    // number, with the captions of the amounts cut off; "" when no such notice was shown.
    QString keptNotice() const {
        QString named;
        for (const platform::MessageBoxRequest& call : box.calls)
            if (call.code == QLatin1String("DB233")) {
                const QStringList lines = call.text.split(QLatin1Char('\r'));
                for (const QString& line : lines.mid(3)) // the code, the text, a blank line
                    named += line.left(line.indexOf(QLatin1Char(':')) + 2);
            }
        return named;
    }

    platform::dao::Recordset itemRow(int32_t id) {
        return AppraisalDatabase.openRecordset(u"2Jewelry",
                                               QStringLiteral("numJewelry_ID = %1").arg(id));
    }

    // The item loaded and shown on the details screen, which computes its totals anew: they are
    // the stored ones, and leaving the screen asks nothing.
    void expectDetailsUnchanged(int32_t id) {
        reload(id);
        const Jewelry_Rec stored = CurrentJewelry;
        if (FormStackTop < 0)
            GoToForm(screens::frmMain);
        box.clear();
        expectPriceScreensUnchanged();
        CallForm(screens::frmDetails, 3);
        QCoreApplication::processEvents();
        auto* details = qobject_cast<quillon::frmDetails*>(CurrentForm());
        ASSERT_NE(details, nullptr);
        EXPECT_EQ(details->DiamondsValue, stored.numDiamonds_Total_Value);
        EXPECT_EQ(details->ColoredStonesValue, stored.numGemStones_Total_Value);
        EXPECT_EQ(details->PearlsValue, stored.numPearls_Total_Value);
        EXPECT_EQ(details->MetalsValue, stored.numMetals_Total_Value);
        EXPECT_EQ(details->WatchesValue, stored.numWatches_Total_Value);
        EXPECT_EQ(details->MiscsValue, stored.numMiscs_Total_Value);
        EXPECT_EQ(details->BeforeTaxValue, stored.numBefore_Tax_Value);
        EXPECT_EQ(details->TaxAmount, stored.numTax);
        EXPECT_EQ(details->Tax2Amount, stored.numTax2);
        EXPECT_EQ(details->GrandTotalValue, stored.numGrand_Total_Value);
        details->cmdCancel_Click(); // an unscripted discard question fails the test
        QCoreApplication::processEvents();
        EXPECT_TRUE(box.questions().isEmpty()) << "no discard question";
        EXPECT_NE(CurrentForm(), details) << "the screen closed without a question";
    }

    // The price screen of each line of the item loaded, shown and activated over the menu,
    // computes the amounts stored: confirming it would store nothing new.
    void expectPriceScreensUnchanged() {
        const auto check = [](const char* screen, auto& current, const auto& lines, int16_t count) {
            for (int16_t i = 1; i <= count; ++i) {
                SCOPED_TRACE(std::string(screen) + " " + std::to_string(i));
                // A line whose price was never set has nothing to confirm: its screen asks
                // for a method first.
                if (lines[size_t(i)].numType_Of_Price < 0)
                    continue;
                current = lines[size_t(i)];
                CallForm(screen, 0);
                QCoreApplication::processEvents();
                auto* price = qobject_cast<quillon::pricing::PriceScreen*>(CurrentForm());
                ASSERT_NE(price, nullptr);
                EXPECT_FALSE(price->IsPriceChangedForStore())
                    << current.txtCost_Price.toStdString() << " "
                    << current.txtRetail_Price.toStdString() << " stored "
                    << current.numRetail_Price;
                CloseFormCancel();
                QCoreApplication::processEvents();
            }
        };
        check(screens::frmMetalPrc, CurrentMetal, Metals, MetalCount);
        check(screens::frmMiscPrc, CurrentMisc, Miscs, MiscCount);
        check(screens::frmGemPrice, CurrentGem, Diamonds, DiamondCount);
        check(screens::frmGemPrice, CurrentGem, ColoredStones, ColoredStoneCount);
    }

    // The program's amounts for the converted item: its lines by the price calculator, its
    // totals by the details screen's computation; an amount beyond the largest stays as
    // stored. Gives whether the item has such an amount (which the notice names).
    bool expectProgramAmounts(const OlderItem& item, int32_t id) {
        SCOPED_TRACE(item.cert.toStdString());
        bool kept = false;
        const auto expectAmount = [&kept](const platform::dao::Recordset& rs, const char* column,
                                          double computed, double stored) {
            if (std::fabs(computed) <= kLargestAmount) {
                EXPECT_EQ(rs.getDouble(column), computed) << column;
            } else {
                kept = true;
                EXPECT_EQ(rs.getDouble(column), stored) << column << " kept as stored";
            }
        };
        ItemTotalInputs in;
        std::array<std::vector<double>, kItemKindCount> retails;
        size_t metal = 0, misc = 0, stone = 0;
        for (const OlderLine& l : item.lines) {
            const QString table = QString::fromLatin1(l.table);
            const char* key = table == QLatin1String("3Metals")  ? "numMetal_Id"
                              : table == QLatin1String("3Miscs") ? "numMisc_Id"
                                                                 : "numGem_Id";
            size_t& n = table == QLatin1String("3Metals")  ? metal
                        : table == QLatin1String("3Miscs") ? misc
                                                           : stone;
            auto rs = AppraisalDatabase.openRecordset(
                table, QStringLiteral("numJewelry_Id = %1").arg(id), QString::fromLatin1(key));
            for (size_t skip = 0; skip < n; ++skip)
                rs.moveNext();
            ++n;
            EXPECT_FALSE(rs.eof());
            if (rs.eof())
                return kept;
            SCOPED_TRACE(l.cost.toStdString() + " " + l.retail.toStdString());
            if (l.cost.isEmpty() && l.retail.isEmpty()) {
                EXPECT_EQ(rs.getDouble("numRetail_Price"), l.stored[3]) << "nothing typed";
            } else {
                const pricing::StoredAmounts p = programLine(l);
                expectAmount(rs, "numCost_Price", p.cost, l.stored[0]);
                expectAmount(rs, "numDiscount", p.discount, l.stored[1]);
                expectAmount(rs, "numMarkup", p.markup, l.stored[2]);
                expectAmount(rs, "numRetail_Price", p.retail, l.stored[3]);
            }
            retails[size_t(l.kind)].push_back(rs.getDouble("numRetail_Price"));
        }
        for (int k = 0; k < kItemKindCount; ++k)
            in.subtotals[size_t(k)] = SubtotalOfLines(retails[size_t(k)]);
        in.manualValue = ParseLocaleAmount(item.manual);
        in.additionalCosts = ParseLocaleAmount(item.additional);
        in.taxType = item.taxType;
        in.taxPercent = item.taxPercent;
        in.tax2Type = item.tax2Type;
        in.taxPercent2 = item.taxPercent2;
        const ItemTotals t = ComputeItemTotals(in);
        const auto row = itemRow(id);
        for (int k = 0; k < kItemKindCount; ++k)
            expectAmount(row, kSubtotalColumns[k], in.subtotals[size_t(k)],
                         item.storedSubtotals[size_t(k)]);
        expectAmount(row, "numTax", t.tax, item.storedTax);
        expectAmount(row, "numTax2", t.tax2, item.storedTax2);
        expectAmount(row, "numBefore_Tax_Value", t.beforeTaxValue, item.storedBeforeTax);
        expectAmount(row, "numGrand_Total_Value", t.grandTotal, item.storedGrand);
        return kept;
    }
};

// Random cents of binary magnitude `e` (from 2^e to 2^(e+1) dollars), within the largest.
int64_t centsOfMagnitude(std::mt19937_64& rng, int e) {
    const int64_t largest = 9999999999999;
    const int64_t low = std::max<int64_t>(1, int64_t(std::ceil(std::ldexp(100.0, e))));
    const int64_t high =
        std::min<int64_t>(largest, int64_t(std::ceil(std::ldexp(100.0, e + 1))) - 1);
    return std::uniform_int_distribution<int64_t>(std::min(low, high), high)(rng);
}

// An older item of random lines as that version stored it: the lines' retail prices as the
// older screens computed them (in double precision, kept as singles), the subtotals and totals
// added in single precision, the taxes of the single base.
OlderItem randomItem(std::mt19937_64& rng, const QString& cert, bool beyond) {
    auto pick = [&rng](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
    OlderItem item;
    item.cert = cert;
    const int count = 1 + pick(3);
    for (int i = 0; i < count; ++i) {
        OlderLine l;
        switch (pick(4)) {
        case 0:
            l.table = "3Metals", l.line = pricing::PricedLine::Metal, l.kind = ItemKind::Metals;
            break;
        case 1:
            l.table = "3Miscs", l.line = pricing::PricedLine::Misc, l.kind = ItemKind::Others;
            break;
        case 2:
            l.table = "3GemStones", l.line = pricing::PricedLine::Stone,
            l.kind = ItemKind::Diamonds;
            break;
        default:
            l.table = "3GemStones", l.line = pricing::PricedLine::Stone,
            l.kind = ItemKind::ColoredStones;
            break;
        }
        // By weight (stones and metals), per piece or combined.
        l.method = int16_t(l.line == pricing::PricedLine::Misc ? 1 + pick(2) : pick(3));
        l.quantity = int16_t(1 + pick(3));
        l.weight = float(1 + pick(2000)) / 100;
        const int e = -7 + pick(38); // a cent up to the tens of billions
        const int64_t cents = centsOfMagnitude(rng, e) / (l.method == 1 ? l.quantity : 1);
        l.cost = centsText(std::max<int64_t>(1, cents));
        if (pick(3) == 0)
            l.discount = QString::number(pick(50)) + QStringLiteral(".5");
        if (pick(3) == 0)
            l.markup = QString::number(pick(200));
        if (pick(3) == 0)
            l.retail = centsText(centsOfMagnitude(rng, -7 + pick(38)));
        const pricing::StoredAmounts p = programLine(l);
        l.stored = {single(p.cost), single(p.discount), single(p.markup), single(p.retail)};
        item.lines.push_back(l);
    }
    if (beyond) {
        // A line typed beyond the largest: its single stays, and so do the totals it enters.
        OlderLine l;
        l.cost = QStringLiteral("150000000000");
        l.stored = {single(150000000000.0), 0, 0, single(150000000000.0)};
        item.lines.push_back(l);
    }
    if (pick(2) == 0)
        item.additional = centsText(centsOfMagnitude(rng, -7 + pick(30)));
    item.taxType = int16_t(pick(2));
    item.tax2Type = int16_t(pick(3) == 0);
    item.taxPercent = QStringLiteral("%1.%2").arg(pick(12)).arg(pick(100), 2, 10, QLatin1Char('0'));
    item.taxPercent2 = QString::number(pick(5)) + QStringLiteral(".25");
    // The older sums, in single precision.
    std::array<float, kItemKindCount> subtotal{};
    for (const OlderLine& l : item.lines)
        subtotal[size_t(l.kind)] += float(l.stored[3]);
    float computed = 0;
    for (int k = 0; k < kItemKindCount; ++k) {
        item.storedSubtotals[size_t(k)] = double(subtotal[size_t(k)]);
        computed += subtotal[size_t(k)];
    }
    const float base = computed + float(ParseLocaleAmount(item.additional));
    const float tax = item.taxType > 0 ? base * float(ParseLocaleAmount(item.taxPercent)) / 100 : 0;
    const float tax2 =
        item.tax2Type > 0 ? base * float(ParseLocaleAmount(item.taxPercent2)) / 100 : 0;
    item.storedTax = double(tax);
    item.storedTax2 = double(tax2);
    item.storedBeforeTax = item.taxType > 0 || item.tax2Type > 0 ? double(base) : 0;
    item.storedGrand = double(base + tax + tax2);
    return item;
}

uint64_t seedOf() {
    if (const char* s = std::getenv("QUILLON_SEED"))
        return std::strtoull(s, nullptr, 10);
    return std::random_device{}();
}

TEST_F(OlderConversion, EveryItemIsWhatTheProgramComputesFromTheTypedTexts) {
    const uint64_t seed = seedOf();
    std::printf("seed %llu (replay with QUILLON_SEED)\n", static_cast<unsigned long long>(seed));
    SCOPED_TRACE(seed);
    std::mt19937_64 rng(seed);
    const int perFactor =
        std::getenv("QUILLON_ITEMS") ? std::atoi(std::getenv("QUILLON_ITEMS")) : 6;
    for (int16_t factor : {-2, -1, 0, 1, 2}) {
        SCOPED_TRACE(factor);
        Factors.Value_Rounding_Factor = factor;
        std::vector<OlderItem> items;
        for (int i = 0; i < perFactor; ++i)
            items.push_back(
                randomItem(rng, QStringLiteral("P%1-%2").arg(factor).arg(i), i == perFactor - 1));
        const std::vector<int32_t> ids = convert(items);
        const QString notice = keptNotice();
        // Each item with an amount beyond the largest is named once, by its certificate
        // number; the others open unchanged.
        QString named;
        for (size_t k = 0; k < items.size(); ++k) {
            if (expectProgramAmounts(items[k], ids[k]))
                named += items[k].cert + QStringLiteral(": ");
            else
                expectDetailsUnchanged(ids[k]);
        }
        EXPECT_TRUE(named.endsWith(items.back().cert + QStringLiteral(": ")));
        EXPECT_EQ(notice.toStdString(), named.toStdString());
    }
}

// An older line and an older item of one line, as that version stored them.
OlderLine olderLine(const char* cost, const char* retail = "", int16_t method = 2) {
    OlderLine l;
    l.method = method;
    l.cost = QString::fromLatin1(cost);
    l.retail = QString::fromLatin1(retail);
    // The older screens computed in double precision and rounded to units, then kept a single.
    l.stored[0] = single(ParseLocaleAmount(l.cost));
    l.stored[3] = single(l.retail.isEmpty() ? std::round(ParseLocaleAmount(l.cost))
                                            : ParseLocaleAmount(l.retail));
    return l;
}
OlderItem olderItem(const char* cert, std::vector<OlderLine> lines) {
    OlderItem item;
    item.cert = QString::fromLatin1(cert);
    item.lines = std::move(lines);
    float sum = 0;
    for (const OlderLine& l : item.lines)
        sum += float(l.stored[3]);
    item.storedSubtotals[size_t(ItemKind::Metals)] = double(sum);
    item.storedGrand = double(sum);
    return item;
}

// The cases of the report, each as an appraiser met it in an older file.
TEST_F(OlderConversion, TheCasesOfOlderFiles) {
    Factors.Value_Rounding_Factor = 0; // retail prices rounded to units
    std::vector<OlderItem> items;

    // One line typed as 150,000,000,000, stored as the single 149,999,992,832: the line, its
    // subtotal and the grand total keep it (never $0.00), and the notice names the item.
    items.push_back(olderItem("Beyond", {olderLine("150000000000")}));
    // A retail price computed from a typed cost above 2^23 and rounded to units, whose single
    // is the cost's: the retail price the price screen computes, $40,000,008.00.
    items.push_back(olderItem("Rounded", {olderLine("40000008.37"), olderLine("10000000.40")}));
    // A sales tax of 7.25% on $123,456,789.12: $8,950,617.21, not the single's $8,950,617.00.
    {
        OlderItem taxed = olderItem("Taxed", {olderLine("123456789.12", "123456789.12")});
        taxed.taxType = 1;
        taxed.taxPercent = QStringLiteral("7.25");
        taxed.storedBeforeTax = taxed.storedGrand;
        taxed.storedTax = single(float(taxed.storedGrand) * 7.25f / 100);
        taxed.storedGrand = single(float(taxed.storedGrand) + float(taxed.storedTax));
        items.push_back(taxed);
    }
    // A line whose price was never set (-1), which older versions counted into the subtotal
    // ($99 for a line of $100): it enters no total.
    {
        OlderItem unset = olderItem("Unset", {olderLine("100", "100")});
        OlderLine notSet;
        notSet.method = -1;
        notSet.stored[3] = -1;
        unset.lines.push_back(notSet);
        unset.storedSubtotals[size_t(ItemKind::Metals)] = 99;
        unset.storedGrand = 99;
        items.push_back(unset);
    }
    // A grand total that an older version added in single precision, line after line, which
    // differs both from the single of the exact sum and from the single of a sum in double
    // precision: the grand total is the sum the details screen makes.
    {
        std::mt19937_64 rng(91);
        bool found = false;
        for (int tries = 0; tries < 100000 && !found; ++tries) {
            std::vector<OlderLine> lines;
            OlderItem item = olderItem("Single", {});
            item.lines.clear();
            float inSingle = 0;
            double inDouble = 0;
            int64_t exact = 0;
            for (int i = 0; i < 4; ++i) {
                const int64_t cents = centsOfMagnitude(rng, 14 + int(rng() % 6));
                OlderLine l = olderLine(centsText(cents).toLatin1().constData(),
                                        centsText(cents).toLatin1().constData());
                // One line of each of four kinds, so that four subtotals are added.
                const char* const tables[] = {"3Metals", "3Miscs", "3GemStones", "3GemStones"};
                const pricing::PricedLine priced[] = {
                    pricing::PricedLine::Metal, pricing::PricedLine::Misc,
                    pricing::PricedLine::Stone, pricing::PricedLine::Stone};
                const ItemKind kinds[] = {ItemKind::Metals, ItemKind::Others, ItemKind::Diamonds,
                                          ItemKind::ColoredStones};
                l.table = tables[i];
                l.line = priced[i];
                l.kind = kinds[i];
                item.storedSubtotals[size_t(l.kind)] =
                    double(float(item.storedSubtotals[size_t(l.kind)]) + float(l.stored[3]));
                item.lines.push_back(l);
                exact += cents;
            }
            for (const double sub : item.storedSubtotals) {
                inSingle = inSingle + float(sub);
                inDouble += sub;
            }
            const float exactSingle = float(double(exact) / 100);
            if (inSingle != float(inDouble) && inSingle != exactSingle) {
                item.storedGrand = double(inSingle);
                items.push_back(item);
                found = true;
            }
        }
        ASSERT_TRUE(found);
    }

    const std::vector<int32_t> ids = convert(items);
    EXPECT_EQ(keptNotice().toStdString(), "Beyond: ") << "the item beyond the largest, named";
    for (size_t k = 0; k < items.size(); ++k)
        expectProgramAmounts(items[k], ids[k]);

    auto beyond = itemRow(ids[0]);
    EXPECT_EQ(beyond.getDouble("numMetals_Total_Value"), 149999992832.0);
    EXPECT_EQ(beyond.getDouble("numGrand_Total_Value"), 149999992832.0);

    auto rounded = itemRow(ids[1]);
    EXPECT_EQ(FormatMoney(rounded.getDouble("numGrand_Total_Value")),
              QStringLiteral("$50,000,008.00"));

    auto taxed = itemRow(ids[2]);
    EXPECT_EQ(FormatMoney(taxed.getDouble("numTax")), QStringLiteral("$8,950,617.21"));
    EXPECT_EQ(FormatMoney(taxed.getDouble("numGrand_Total_Value")),
              QStringLiteral("$132,407,406.33"));

    auto unset = itemRow(ids[3]);
    EXPECT_EQ(unset.getDouble("numMetals_Total_Value"), 100.0);
    EXPECT_EQ(unset.getDouble("numGrand_Total_Value"), 100.0);

    for (size_t k = 1; k < items.size(); ++k)
        expectDetailsUnchanged(ids[k]);
}

} // namespace
