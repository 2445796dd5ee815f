#pragma once
// The tables of the appraisal database (DUDIVERU.MDB), described once, as data.
//
// This is the single list of the appraisal tables and their columns: the table families
// bind to it (their key, parent and counter columns come from here), a fresh database is
// created from it, and every older schema version can be built from it, since each table
// and column records the version that brought it. Column order is the order of the
// records; a converted database may hold the later columns at the end instead, which
// nothing depends on (columns are always reached by name).
#include <cstdint>
#include <span>
#include <string_view>

namespace data::schema {

// The schema version that this program reads and writes.
inline constexpr int16_t kAppraisalVersion = 5;

// Column types, numbered as the engine's type codes that the conversion steps hand over.
enum class Type : int16_t {
    Boolean = 1, // -1 / 0
    Integer = 3, // 16-bit
    Long = 4,    // 32-bit
    Single = 6,  // FLOAT: a REAL of 8 bytes; weights read as singles, money as doubles
    Date = 8,    // ISO text "YYYY-MM-DD"
    Text = 10,   // size = the most characters it is meant to hold
    Binary = 11, // long binary: the bytes of a picture file
    Memo = 12,   // long text
};

struct Column {
    std::string_view name;
    Type type;
    int16_t size = 0;        // Text: characters; 0 for the other types
    bool autoNumber = false; // a Long that the database fills when a row is added
    int16_t since = 1;       // the schema version that brought the column
    int16_t until = 0;       // the last schema version that has it; 0 while the current one does
    // A money amount (a Single column whose record field is a double). Files of versions 1 to
    // 4 hold singles in these columns; the conversion reads them as the amounts they were typed.
    bool money = false;

    // True when files of schema `version` have the column.
    constexpr bool inVersion(int version) const {
        return since <= version && (until == 0 || version <= until);
    }
};

struct Index {
    std::string_view name;
    std::string_view fields; // field names separated by ";", in order
    bool unique = false;
};

struct Table {
    std::string_view name;
    int16_t since = 1; // the schema version that brought the table
    // The table whose rows own these rows ("" for none). A child row carries the key
    // columns of every ancestor (`parentKeys`, the client's key first), so all rows below
    // a row can be found by that row's keys.
    std::string_view parent;
    std::span<const std::string_view> parentKeys;
    std::span<const Column> columns;
    std::span<const Index> indexes;

    // The table's own AutoNumber column, or nullptr.
    const Column* counter() const;
    // The column of that name (ignoring case), or nullptr.
    const Column* column(std::string_view name) const;
    // The level of the rows: the digit(s) the name begins with.
    int level() const;
};

// Every appraisal table of the current schema, in the order of their names.
std::span<const Table> AppraisalTables();
// The table of that name (ignoring case); throws std::out_of_range for an unknown name.
const Table& AppraisalTable(std::string_view name);

// The tables whose rows lie below rows of `table` (children, their children, ...), parents
// before children.
std::span<const Table* const> TablesBelow(const Table& table);

// Names of the tables used by more than one module.
namespace names {
inline constexpr std::string_view ParameterRec = "0Parameter_Rec";
inline constexpr std::string_view Clients = "1Clients";
inline constexpr std::string_view Jewelry = "2Jewelry";
inline constexpr std::string_view GemStones = "3GemStones";
inline constexpr std::string_view Instruments = "3Instruments";
inline constexpr std::string_view Metals = "3Metals";
inline constexpr std::string_view Miscs = "3Miscs";
inline constexpr std::string_view Pearls = "3Pearls";
inline constexpr std::string_view PrintedComponents = "3Printed_Components";
inline constexpr std::string_view Watches = "3Watches";
inline constexpr std::string_view Enhancements = "4Enhancements";
inline constexpr std::string_view Girdles = "4Girdles";
inline constexpr std::string_view InclBlems = "4Incl_Blems";
inline constexpr std::string_view PearlEnhancements = "4Pearl_Enhancements";
inline constexpr std::string_view PreciousMetals = "4Precious_Metals";
inline constexpr std::string_view WatchComponents = "4Watch_Components";
inline constexpr std::string_view Reports = "5Reports";
} // namespace names

} // namespace data::schema
