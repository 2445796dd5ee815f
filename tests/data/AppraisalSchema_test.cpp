// The one description of the appraisal tables: its shape and its keys.
#include "data/AppraisalSchema.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

using namespace data::schema;

namespace {

// The result follows the order of the span, so a comparison with a written-out list checks the
// order of the tables as well as which ones are there.
std::vector<std::string> namesOf(std::span<const Table* const> tables) {
    std::vector<std::string> out;
    for (const Table* t : tables)
        out.emplace_back(t->name);
    return out;
}

// Asks inVersion for each column, so a column is left out both before the version that added it
// and after the one that dropped it. The order of the table is kept.
std::vector<std::string> columnsAt(const Table& t, int16_t version) {
    std::vector<std::string> out;
    for (const Column& c : t.columns)
        if (c.inVersion(version))
            out.emplace_back(c.name);
    return out;
}

// The cast matters because std::tolower is undefined for a negative char. The folded names let two
// spellings of one column name be caught as duplicates.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

// Compared position by position, so a table put at another place in the list fails here even when
// its name and version are right.
TEST(AppraisalSchema, HoldsTheSeventeenTablesWithTheirLevelsAndVersions) {
    const std::vector<std::pair<std::string, int>> expected = {{"0Parameter_Rec", 1},
                                                               {"1Clients", 1},
                                                               {"2Jewelry", 1},
                                                               {"3GemStones", 1},
                                                               {"3Instruments", 1},
                                                               {"3Metals", 1},
                                                               {"3Miscs", 3},
                                                               {"3Pearls", 1},
                                                               {"3Printed_Components", 1},
                                                               {"3Watches", 4},
                                                               {"4Enhancements", 1},
                                                               {"4Girdles", 3},
                                                               {"4Incl_Blems", 1},
                                                               {"4Pearl_Enhancements", 4},
                                                               {"4Precious_Metals", 1},
                                                               {"4Watch_Components", 4},
                                                               {"5Reports", 4}};
    // An assertion that stops the test, since the loop below indexes the tables by the expected
    // count and would run past the end of a shorter list.
    ASSERT_EQ(AppraisalTables().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const Table& t = AppraisalTables()[i];
        EXPECT_EQ(t.name, expected[i].first);
        EXPECT_EQ(t.since, expected[i].second) << t.name;
        // The level is the leading digit of the name: "3GemStones" gives '3' - '0' = 3. A table
        // name must therefore start with its level.
        EXPECT_EQ(t.level(), t.name[0] - '0') << t.name;
        // A column cannot be older than its table: those of "3Watches", which came with version 4,
        // must all say 4 or later.
        for (const Column& c : t.columns)
            EXPECT_GE(c.since, t.since) << t.name << "." << c.name;
    }
    // Comparing addresses shows that the lookup ignores case and gives the entry of the list
    // itself, not a copy.
    EXPECT_EQ(&AppraisalTable("1CLIENTS"), &AppraisalTables()[1]);
    EXPECT_THROW(AppraisalTable("9Nothing"), std::out_of_range);
}

TEST(AppraisalSchema, ColumnCountsCountersAndSizesAreThoseOfTheRecords) {
    // An empty counter stands for a table that numbers no rows of its own.
    struct Case {
        std::string_view table;
        size_t columns;
        std::string_view counter;
    };
    const Case cases[] = {{"0Parameter_Rec", 2, ""},
                          {"1Clients", 21, "numClient_ID"},
                          {"2Jewelry", 55, "numJewelry_ID"},
                          {"3GemStones", 91, "numGem_Id"},
                          {"3Instruments", 5, "numInstrument_Id"},
                          {"3Metals", 46, "numMetal_Id"},
                          {"3Miscs", 15, "numMisc_Id"},
                          {"3Pearls", 49, "numPearl_Id"},
                          {"3Printed_Components", 4, "numPrinted_Component_Id"},
                          {"3Watches", 38, "numWatch_Id"},
                          {"4Enhancements", 7, "numEnhancement_Id"},
                          {"4Girdles", 7, "numGirdle_Id"},
                          {"4Incl_Blems", 12, "Incl_Blem_Id"},
                          {"4Pearl_Enhancements", 6, "numEnhancement_Id"},
                          {"4Precious_Metals", 5, ""},
                          {"4Watch_Components", 7, "numWatch_Component_Id"},
                          {"5Reports", 18, ""}};
    for (const Case& c : cases) {
        const Table& t = AppraisalTable(c.table);
        EXPECT_EQ(t.columns.size(), c.columns) << c.table;
        // A table without a counter gives null here, turned into an empty name so that it can be
        // compared with the case.
        const std::string_view counter = t.counter() ? t.counter()->name : std::string_view{};
        EXPECT_EQ(counter, c.counter) << c.table;
        std::set<std::string> seen;
        for (const Column& col : t.columns) {
            // The insert reports false when the lower-case name is already in the set, so two
            // columns that differ only in case fail. Lookups by name ignore case and could not
            // tell them apart.
            EXPECT_TRUE(seen.insert(lower(col.name)).second) << c.table << "." << col.name;
            // Checks both directions: a text column must have a size, and a column of another type
            // must have none.
            EXPECT_EQ(col.size > 0, col.type == Type::Text) << c.table << "." << col.name;
        }
    }
    EXPECT_EQ(AppraisalTable("2Jewelry").column("txtpicture2")->size, 255);
    EXPECT_EQ(AppraisalTable("3Metals").column("txtDiameter")->size, 20);
    // The type comes from the description, not from the prefix of the name: this "txt" column is a
    // date and the "num" column below is a boolean.
    EXPECT_EQ(AppraisalTable("5Reports").column("txtU_Date")->type, Type::Date);
    EXPECT_EQ(AppraisalTable("4Girdles").column("numDiamond_Rec")->type, Type::Boolean);
}

TEST(AppraisalSchema, EveryRowBelowAnotherCarriesTheKeysOfAllItsOwners) {
    for (const Table& t : AppraisalTables()) {
        // An item meets this too: its own counter "numJewelry_ID" is found as "numJewelry_Id"
        // because case is ignored.
        if (t.level() >= 2) {
            EXPECT_NE(t.column("numClient_Id"), nullptr) << t.name;
            EXPECT_NE(t.column("numJewelry_Id"), nullptr) << t.name;
        }
        for (std::string_view key : t.parentKeys)
            EXPECT_NE(t.column(key), nullptr) << t.name << "." << key;
        if (t.parent.empty())
            continue;
        const Table& parent = AppraisalTable(t.parent);
        // An owner sits exactly one level up, so a table of level 4 must hang from one of level 3.
        EXPECT_EQ(parent.level() + 1, t.level()) << t.name;
        // Stops the test here because the counter is dereferenced below. A table without a counter
        // has nothing its children could refer to.
        ASSERT_NE(parent.counter(), nullptr) << t.name;
        // The owner's own keys (its parent keys and its counter) are all in the child.
        for (std::string_view key : parent.parentKeys)
            EXPECT_NE(t.column(key), nullptr) << t.name << " lacks " << key;
        EXPECT_NE(t.column(parent.counter()->name), nullptr) << t.name;
        // TablesBelow reaches past the direct children, so the keys of a table must be repeated in
        // its grandchildren as well.
        for (const Table* below : TablesBelow(t))
            for (std::string_view key : t.parentKeys)
                EXPECT_NE(below->column(key), nullptr) << below->name << " lacks " << key;
    }
}

TEST(AppraisalSchema, TablesBelowAClientAndAnItemAreTheWholeItemHierarchy) {
    const std::vector<std::string> items = {
        "3GemStones",          "3Instruments",     "3Metals",          "3Miscs",   "3Pearls",
        "3Printed_Components", "3Watches",         "4Enhancements",    "4Girdles", "4Incl_Blems",
        "4Pearl_Enhancements", "4Precious_Metals", "4Watch_Components"};
    EXPECT_EQ(namesOf(TablesBelow(AppraisalTable("2Jewelry"))), items);
    // Items come first and then the same list as above, so the tables are ordered by level, owners
    // before the rows they own.
    std::vector<std::string> clients = {"2Jewelry"};
    clients.insert(clients.end(), items.begin(), items.end());
    EXPECT_EQ(namesOf(TablesBelow(AppraisalTable("1Clients"))), clients);
    EXPECT_EQ(namesOf(TablesBelow(AppraisalTable("3Pearls"))),
              std::vector<std::string>{"4Pearl_Enhancements"});
    // The digit 5 does not make the reports part of the hierarchy: they are missing from the
    // client's list above and own nothing themselves.
    EXPECT_TRUE(TablesBelow(AppraisalTable("5Reports")).empty());
    EXPECT_TRUE(TablesBelow(AppraisalTable("4Girdles")).empty());
}

TEST(AppraisalSchema, OlderVersionsLackTheColumnsThatLaterVersionsAdded) {
    const Table& jewelry = AppraisalTable("2Jewelry");
    // Picks the columns that came with exactly this version, not those present in it.
    auto added = [&](int16_t version) {
        std::vector<std::string> out;
        for (const Column& c : jewelry.columns)
            if (c.since == version)
                out.emplace_back(c.name);
        return out;
    };
    EXPECT_EQ(added(2),
              (std::vector<std::string>{"numType_Of_Sale", "numSale_Price", "txtSale_Price"}));
    EXPECT_EQ(added(3).size(), 7u);
    EXPECT_EQ(added(4).size(), 7u);
    // Nine of the 91 columns came after version 2, which leaves 82. The girdle text is still among
    // them, as version 2 is its last.
    EXPECT_EQ(columnsAt(AppraisalTable("3GemStones"), 2).size(), 91u - 9u);
    EXPECT_EQ(columnsAt(AppraisalTable("3Pearls"), 3).size(), 49u - 8u);
    EXPECT_EQ(columnsAt(AppraisalTable("3Metals"), 3).size(), 46u - 2u);
}

TEST(AppraisalSchema, TheStoneLinesGirdleTextBelongsToVersionsOneAndTwoOnly) {
    const Column* text = AppraisalTable("3GemStones").column("txtGirdle");
    ASSERT_NE(text, nullptr);
    for (int version = 1; version <= 5; ++version)
        EXPECT_EQ(text->inVersion(version), version <= 2) << version;
    // In version 5 the girdle text is the only column gone, which leaves 90.
    EXPECT_EQ(columnsAt(AppraisalTable("3GemStones"), 5).size(), 91u - 1u);
    for (const Table& t : AppraisalTables())
        for (const Column& c : t.columns)
            if (&c != text) {
                // An until of 0 means the column was never dropped. The one exception is told
                // apart by address, which works because column() points into the table's own
                // columns.
                EXPECT_EQ(c.until, 0) << t.name << "." << c.name;
            }
}

TEST(AppraisalSchema, IndexesNameExistingColumns) {
    for (const Table& t : AppraisalTables()) {
        for (const Index& idx : t.indexes) {
            std::string_view rest = idx.fields;
            // Takes one field per round: "numClient_Id;numJewelry_Id" has its semicolon at 12, so
            // the first 12 characters are checked and the rest starts at 13.
            while (!rest.empty()) {
                const size_t semi = rest.find(';');
                const std::string_view field = rest.substr(0, semi);
                EXPECT_NE(t.column(field), nullptr) << t.name << " index " << idx.name;
                // The last field has no semicolon. Without this case npos + 1 would wrap to 0, the
                // rest would stay the same and the loop would never end.
                rest = semi == std::string_view::npos ? std::string_view{} : rest.substr(semi + 1);
            }
        }
    }
    EXPECT_FALSE(AppraisalTable("5Reports").indexes[0].unique);
    EXPECT_TRUE(AppraisalTable("3Watches").indexes[0].unique);
}
