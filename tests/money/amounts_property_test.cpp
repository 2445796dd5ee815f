// Every typed amount comes back as typed: random amounts in cents from $0.01 to
// $99,999,999,999.99, half of them values that a single-precision number holds exactly (where a
// reading of the stored double as a single would lose the typed cents or dollars), go from the
// typed text through the parser, the item writer, the database, the items list reader and
// FormatMoney; sums of random sets of them print as their sums in whole cents. The reference is
// plain integer arithmetic on the cents.
#include "core/modService.h"
#include "core/records.h"
#include "data/Jewelry.h"
#include "data/TransactionGuard.h"
#include "tests/data/DataFixture.h"

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int64_t kLargestCents = 9999999999999; // $99,999,999,999.99

// "1234567.05": the amount as an appraiser types it (whole dollars sometimes without cents).
std::string typedText(int64_t cents, bool withoutCents) {
    std::string text = std::to_string(cents / 100);
    if (!withoutCents || cents % 100 != 0) {
        const int64_t c = cents % 100;
        text += '.';
        text += char('0' + c / 10);
        text += char('0' + c % 10);
    }
    return text;
}

// "$1,234,567.05": the amount as FormatMoney shows it with two decimals.
std::string shownText(int64_t cents) {
    const std::string dollars = std::to_string(cents / 100);
    std::string grouped;
    for (size_t i = 0; i < dollars.size(); ++i) {
        if (i > 0 && (dollars.size() - i) % 3 == 0)
            grouped += ',';
        grouped += dollars[i];
    }
    const int64_t c = cents % 100;
    return "$" + grouped + '.' + char('0' + c / 10) + char('0' + c % 10);
}

// Amounts of every size: the number of digits first, then the digits, so that small amounts
// are drawn as often as large ones.
int64_t anyAmount(std::mt19937_64& random) {
    const int digits = std::uniform_int_distribution<int>(1, 13)(random);
    int64_t low = 1, high = 9;
    for (int i = 1; i < digits; ++i) {
        low *= 10;
        high = high * 10 + 9;
    }
    return std::uniform_int_distribution<int64_t>(low, std::min(high, kLargestCents))(random);
}

// Amounts that a single holds exactly: .25 and .75 from $1,048,576 to $4,194,304 (where
// singles step by an eighth and a quarter), or whole dollars from $16,777,216 on, on the steps
// of the singles there (2, 4, 8, ... dollars).
int64_t singleAmount(std::mt19937_64& random) {
    if (random() % 2 == 0) {
        const int64_t dollars = std::uniform_int_distribution<int64_t>(1048576, 4194303)(random);
        return dollars * 100 + (random() % 2 == 0 ? 25 : 75);
    }
    const int exponent = std::uniform_int_distribution<int>(24, 36)(random);
    const int64_t first = int64_t(1) << exponent;
    const int64_t step = int64_t(1) << (exponent - 23);
    const int64_t last = std::min<int64_t>(2 * first - step, kLargestCents / 100);
    const int64_t k = std::uniform_int_distribution<int64_t>(0, (last - first) / step)(random);
    return (first + k * step) * 100;
}

// The money columns that the items list reads back, each a field of the item record.
constexpr std::array<double Jewelry_Rec::*, 7> kAmountFields = {
    &Jewelry_Rec::numJewelry_Manual_Value,
    &Jewelry_Rec::numAdditional_Costs,
    &Jewelry_Rec::numTax,
    &Jewelry_Rec::numTax2,
    &Jewelry_Rec::numSale_Price,
    &Jewelry_Rec::numBefore_Tax_Value,
    &Jewelry_Rec::numGrand_Total_Value};

class AmountsProperty : public test::DataFixture {
protected:
    AmountsProperty() {
        CurrencySymbol = QStringLiteral("$");
        ThousandsSeparator = QStringLiteral(",");
        DecimalSeparator = QStringLiteral(".");
        Factors.Value_Display_Factor = -2;
        openFresh();
    }
    ~AmountsProperty() override { JewelryTable.close(); }

    // Stores the amounts as the money fields of new items, kAmountFields.size() to an item,
    // through the item writer, and reads them back through the items list.
    std::vector<double> storeAndLoad(const std::vector<double>& amounts) {
        const size_t perItem = kAmountFields.size();
        {
            data::TransactionGuard writing(data::TransactionGuard::Lock::AtOnce);
            CurrentClient.numClient_Id = 1;
            OpenJewelryTable();
            for (size_t first = 0; first < amounts.size(); first += perItem) {
                ResetJewelryRecord();
                for (size_t k = 0; k < perItem; ++k)
                    CurrentJewelry.*kAmountFields[k] =
                        first + k < amounts.size() ? amounts[first + k] : 0.0;
                JewelryTable.addNew();
                WriteJewelryRecord(JewelryTable);
                JewelryTable.update();
            }
            JewelryTable.close();
            writing.commit();
        }
        std::vector<double> loaded;
        loaded.reserve(amounts.size() + perItem);
        SelectJewelryList(QString());
        for (; !JewelryList.eof(); JewelryList.moveNext()) {
            ReadJewelryListRecord();
            for (double Jewelry_Rec::*field : kAmountFields)
                loaded.push_back(CurrentJewelry.*field);
        }
        JewelryList.close();
        loaded.resize(amounts.size());
        return loaded;
    }
};

// The first few failures of a property, and how many there were.
struct Failures {
    int count = 0;
    std::string examples;
    void add(const std::string& what) {
        if (++count <= 8)
            examples += "\n  " + what;
    }
};

TEST_F(AmountsProperty, TypedAmountsComeBackAsTypedAndAddUpInCents) {
    std::mt19937_64 random(20261214);
    // The edges: the smallest and largest amount, the first and last amounts of each range of
    // singles, and the amounts the appraisers saw printed wrong.
    std::vector<int64_t> cents = {
        1,          5,          kLargestCents, 9999999999900, 104857625, 419430375,  1677721600,
        1677721700, 3355443200, 3355443600,    150000025,     108634625, 4000000800, 9999999200,
        11369945,   101369930,  112739880,     2833478,       13107203,  1000000030, 1677721701};
    const int count = 100000;
    while (int(cents.size()) < count)
        cents.push_back(cents.size() % 2 == 0 ? anyAmount(random) : singleAmount(random));

    std::vector<std::string> typed;
    std::vector<double> parsed;
    typed.reserve(cents.size());
    parsed.reserve(cents.size());
    for (size_t i = 0; i < cents.size(); ++i) {
        typed.push_back(typedText(cents[i], i % 3 == 0));
        parsed.push_back(ParseLocaleAmount(QString::fromStdString(typed.back())));
    }
    const std::vector<double> loaded = storeAndLoad(parsed);
    ASSERT_EQ(loaded.size(), cents.size());

    Failures failures;
    for (size_t i = 0; i < cents.size(); ++i) {
        const std::string expected = shownText(cents[i]);
        const std::string shown = FormatMoney(loaded[i]).toStdString();
        const std::optional<int64_t> units = MoneyUnits(loaded[i]);
        if (loaded[i] != parsed[i] || shown != expected || units != cents[i] ||
            RoundMoney(loaded[i]) != loaded[i])
            failures.add("typed " + typed[i] + " shows " + shown + " (" +
                         std::to_string(units.value_or(-1)) + " cents, rounds to " +
                         std::to_string(RoundMoney(loaded[i])) + ")");
    }
    EXPECT_EQ(failures.count, 0) << failures.examples;

    // Sums of 2 to 20 of them: MoneySum prints the sum of the cents.
    Failures sums;
    for (int set = 0; set < 5000; ++set) {
        const int members = std::uniform_int_distribution<int>(2, 20)(random);
        MoneySum sum;
        int64_t reference = 0;
        std::string terms;
        for (int m = 0; m < members; ++m) {
            const size_t i = std::uniform_int_distribution<size_t>(0, cents.size() - 1)(random);
            sum.add(loaded[i]);
            reference += cents[i];
            terms += (m ? " + " : "") + typed[i];
        }
        const std::string shown = FormatMoney(sum.value()).toStdString();
        if (shown != shownText(reference) || MoneyUnits(sum.value()) != reference)
            sums.add(terms + " shows " + shown + ", not " + shownText(reference));
    }
    EXPECT_EQ(sums.count, 0) << sums.examples;
}

} // namespace
