// A stored money amount that is no finite number, or that lies beyond the largest amount the
// program accepts, is read as a value of the wrong type: every reader of a money column stops
// with the error that a text in the column gives, naming the column, and nothing is loaded
// that a screen, a page, a list or a file could show.
#include "data/Jewelry.h"
#include "data/ReportRows.h"
#include "tests/data/ItemFixture.h"

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <sqlite3.h>
#include <vector>

using namespace test;
using platform::dao::DaoError;
namespace errors = platform::dao::errors;

namespace {

class StoredAmountsTest : public ItemFixture {
protected:
    StoredAmountsTest() {
        Filler f;
        FillWholeItem(f);
        SaveNewJewelryItem();
        itemId = CurrentJewelry.numJewelry_Id;
        // A report row in the file's work table, where an earlier version or another tool
        // may have left one: read by the reader of the list's rows.
        platform::dao::Recordset reports = AppraisalDatabase.openRecordset(u"5Reports");
        reports.addNew();
        WriteReportRecord(reports);
        reports.update();
    }

    // Stores `sql` (an SQL value: a number, a text in quotes) into the column of every row
    // of the table, past the data layer, as another program or a damaged file could.
    void store(const char* table, const char* column, const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(dbPath.toUtf8().constData(), &db), SQLITE_OK);
        const std::string update =
            std::string("UPDATE \"") + table + "\" SET " + column + " = " + sql;
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, update.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }

    // The errors that the readers of the table's rows give, one entry per reader (an empty
    // entry when it reads the row): the report row for 5Reports; the whole-item load, and
    // for a column of the item list its list row, for the item's tables.
    std::vector<std::optional<DaoError>> readFailures(const char* table, bool listed) {
        std::vector<std::function<void()>> readers;
        if (std::string(table) == "5Reports") {
            readers.push_back([] {
                ReportList = AppraisalDatabase.openRecordset(u"5Reports");
                ReadReportRecord();
            });
        } else {
            readers.push_back([this] { reload(itemId); });
            if (listed)
                readers.push_back([] {
                    SelectJewelryList(QString());
                    ReadJewelryListRecord();
                });
        }
        std::vector<std::optional<DaoError>> failures;
        for (const auto& read : readers) {
            failures.emplace_back();
            try {
                read();
            } catch (const DaoError& e) {
                failures.back() = e;
            }
            ReportList.close();
            JewelryList.close();
        }
        return failures;
    }

    int32_t itemId = -1;
};

// The SQL text of a double that reads back as exactly that double.
std::string sqlNumber(double value) {
    if (std::isinf(value))
        return value > 0 ? "9e999" : "-9e999";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", value);
    return buf;
}

// The money columns of every table that stores them; for each, the stored values that must
// be refused and those that must load as they are.
TEST_F(StoredAmountsTest, AnAmountOutOfReachStopsTheLoadNamingItsColumn) {
    const struct {
        const char* table;
        const char* column;
        bool listed; // read by the item list too
    } columns[] = {
        {"2Jewelry", "numGrand_Total_Value", true},
        {"2Jewelry", "numTax2", true},
        {"2Jewelry", "numSale_Price", true},
        {"2Jewelry", "numDiamonds_Total_Value", false},
        {"3GemStones", "numRetail_Price", false},
        {"3Metals", "numCost_Price", false},
        {"3Pearls", "numMarkup", false},
        {"3Watches", "numDiscount", false},
        {"3Miscs", "numRetail_Price", false},
        {"5Reports", "numGrand_Total_Value", false},
    };
    constexpr double inf = std::numeric_limits<double>::infinity();
    const double beyond = std::nextafter(kLargestAmount, inf);
    // Refused: the text shown in the message for each.
    const struct {
        std::string sql;
        const char* shown;
    } refused[] = {
        {sqlNumber(inf), "inf"},
        {sqlNumber(-inf), "-inf"},
        {"'NaN'", "nan"},
        {"'-inf'", "-inf"},
        {"1e308", "1e+308"},
        {"-1e308", "-1e+308"},
        {sqlNumber(std::numeric_limits<double>::max()), "1.7976931348623157e+308"},
        {"100000000000", "1e+11"},
        {sqlNumber(beyond), "99999999999.99002"},
        {sqlNumber(-beyond), "-99999999999.99002"},
    };
    // Loaded as stored: the largest amount either way, and the other edges of a double.
    const double loaded[] = {kLargestAmount,
                             -kLargestAmount,
                             0.0,
                             -0.0,
                             std::numeric_limits<double>::denorm_min(),
                             0.01,
                             std::nextafter(kLargestAmount, 0.0)};

    for (const auto& c : columns) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        for (const auto& r : refused) {
            SCOPED_TRACE(r.sql);
            store(c.table, c.column, r.sql);
            for (const std::optional<DaoError>& failure : readFailures(c.table, c.listed)) {
                ASSERT_TRUE(failure.has_value());
                EXPECT_EQ(failure->number(), errors::DataTypeConversion);
                EXPECT_EQ(failure->description(),
                          QStringLiteral("Data type conversion error: '%1' for field '%2'.")
                              .arg(QLatin1String(r.shown), QLatin1String(c.column)));
            }
        }
        // A text is refused with the same message (the reference every refusal follows).
        store(c.table, c.column, "'abc'");
        for (const std::optional<DaoError>& failure : readFailures(c.table, c.listed)) {
            ASSERT_TRUE(failure.has_value());
            EXPECT_EQ(failure->description(),
                      QStringLiteral("Data type conversion error: 'abc' for field '%1'.")
                          .arg(QLatin1String(c.column)));
        }
        for (const double value : loaded) {
            SCOPED_TRACE(sqlNumber(value));
            store(c.table, c.column, sqlNumber(value));
            for (const std::optional<DaoError>& failure : readFailures(c.table, c.listed))
                EXPECT_FALSE(failure.has_value()) << failure->description().toStdString();
        }
        store(c.table, c.column, "12.25");
    }
}

} // namespace
