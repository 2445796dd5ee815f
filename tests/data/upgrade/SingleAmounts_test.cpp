// The conversion of the money amounts that older versions stored as singles: each becomes the
// amount that was typed. Random amounts of at most six significant digits (which a single
// always tells apart), from a cent to $99,999,999,999.99, against the typed decimal read as a
// double; and what is no single amount stays as it is.
#include "data/upgrade/AppraisalSteps.h"

#include "core/records.h"

#include "tests/data/upgrade/UpgradeFixture.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace test;

namespace {

// The typed amount "D.CC" of `cents`, read as a double.
double typedAmount(int64_t cents) {
    const std::string text =
        std::to_string(cents / 100) + '.' + char('0' + cents % 100 / 10) + char('0' + cents % 10);
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

class SingleAmountsTest : public UpgradeFixture {};

TEST_F(SingleAmountsTest, StoredSinglesBecomeTheTypedAmounts) {
    // Amounts shown to the cent: an item's total is the sum of its lines as they show.
    Factors.Value_Display_Factor = -2;
    openOlder(4);
    const int32_t client = row("1Clients", {{"txtLast", QStringLiteral("Older")}});
    // Six significant digits or fewer, scaled by a power of ten within the largest amount.
    std::mt19937_64 random(74);
    std::vector<int64_t> cents = {1, 5, 99, 999999, 99999900000, 9999990000000};
    while (cents.size() < 2000) {
        const int digits = std::uniform_int_distribution<int>(1, 6)(random);
        int64_t high = 9;
        for (int i = 1; i < digits; ++i)
            high = high * 10 + 9;
        int64_t c = std::uniform_int_distribution<int64_t>(1, high)(random);
        for (int shift = std::uniform_int_distribution<int>(0, 6)(random);
             shift > 0 && c * 10 <= 9999999999999; --shift)
            c *= 10;
        cents.push_back(c);
    }
    std::vector<int32_t> items;
    {
        data::TransactionGuard adding(data::TransactionGuard::Lock::AtOnce);
        for (size_t i = 0; i < cents.size(); i += 2) {
            const double first = double(float(typedAmount(cents[i])));
            const double second = double(float(typedAmount(cents[i + 1])));
            const int32_t item = row("2Jewelry", {{"numClient_Id", client},
                                                  {"numGrand_Total_Value", first},
                                                  {"numSale_Price", second}});
            items.push_back(item);
            row("3Metals", {{"numClient_Id", client},
                            {"numJewelry_Id", item},
                            {"numRetail_Price", first},
                            {"numDiameter", double(0.1f)}});
            row("5Reports", {{"numClient_Id", client},
                             {"numJewelry_Id", item},
                             {"numGrand_Total_Value", second}});
        }
        adding.commit();
    }
    // No single amount: an amount typed as a double, 0, no value, infinity.
    const double kept[] = {100000.45, 0, std::numeric_limits<double>::infinity()};
    std::vector<int32_t> keptItems;
    for (double v : kept)
        keptItems.push_back(
            row("2Jewelry", {{"numClient_Id", client}, {"numGrand_Total_Value", v}}));
    const int32_t empty = row("2Jewelry", {{"numClient_Id", client}});

    runStep(ConvertStoredSingleAmounts);

    int wrong = 0;
    for (size_t k = 0; k < items.size(); ++k) {
        const double first = typedAmount(cents[2 * k]);
        const double second = typedAmount(cents[2 * k + 1]);
        const QString item = QStringLiteral("numJewelry_Id = %1").arg(items[k]);
        const auto check = [&](const char* table, const char* column, const QVariant& expected) {
            const QVariant stored = value(table, item, column);
            if (stored != expected && ++wrong <= 8)
                ADD_FAILURE() << table << "." << column << ": " << stored.toString().toStdString()
                              << ", not " << expected.toString().toStdString();
        };
        check("2Jewelry", "numGrand_Total_Value", first);
        check("2Jewelry", "numSale_Price", second);
        check("3Metals", "numRetail_Price", first);
        check("3Metals", "numDiameter", double(0.1f)); // a measurement keeps its single
        check("5Reports", "numGrand_Total_Value", second);
    }
    EXPECT_EQ(wrong, 0);
    for (size_t k = 0; k < std::size(kept); ++k)
        EXPECT_EQ(value("2Jewelry", QStringLiteral("numJewelry_Id = %1").arg(keptItems[k]),
                        "numGrand_Total_Value"),
                  QVariant(kept[k]));
    EXPECT_TRUE(
        value("2Jewelry", QStringLiteral("numJewelry_Id = %1").arg(empty), "numGrand_Total_Value")
            .isNull());
}

} // namespace

// A typed text beside a single is its amount only when its single is the stored one: a text
// that reads as another amount, or as none, leaves the shortest decimal; nothing becomes larger
// than the largest amount, and a single that no amount within it gives stays as it is.
TEST_F(SingleAmountsTest, ATypedTextIsTakenOnlyWhereItsSingleIsTheStoredOne) {
    DecimalSeparator = QStringLiteral(".");
    openOlder(4);
    const int32_t client = row("1Clients", {{"txtLast", QStringLiteral("Older")}});
    const struct {
        const char* text;
        double stored;
        QVariant converted;
    } cases[] = {
        {"1500000.25", double(1500000.25f), 1500000.25},
        {"2097152.75", double(2097152.75f), 2097152.75},
        {"40000008", double(40000008.0f), 40000008.0},
        {"1500000.35", double(1500000.25f), 1500000.2},   // another amount
        {"1,500,000.25", double(1500000.25f), 1500000.2}, // reads as 1
        {"price", double(1500000.25f), 1500000.2},
        {"", double(40000008.0f), 40000010.0},
        {"99999999999.99", double(99999999999.99f), 99999999999.99},
        {"", double(99999999999.99f), 99999999999.99}, // not 1e11
        {"", -double(99999999999.99f), -99999999999.99},
        {"1e12", double(1e12f), double(1e12f)}, // no amount within the largest
    };
    std::vector<int32_t> metals;
    for (const auto& c : cases)
        metals.push_back(row("3Metals", {{"numClient_Id", client},
                                         {"numJewelry_Id", 1},
                                         {"txtRetail_Price", QString::fromLatin1(c.text)},
                                         {"numRetail_Price", c.stored}}));
    runStep(ConvertStoredSingleAmounts);
    for (size_t k = 0; k < std::size(cases); ++k)
        EXPECT_EQ(
            value("3Metals", QStringLiteral("numMetal_Id = %1").arg(metals[k]), "numRetail_Price"),
            cases[k].converted)
            << cases[k].text << " " << cases[k].stored;
}
