#pragma once
// The contents of a new parameter database (pagewright.MDB): the program defaults of every
// list, the page setup, factor and layout rows, and the attachment texts. The setup
// program's "restore defaults" buttons and the database upgrade take their defaults from
// the same tables.
#include <QString>
#include <QVariant>
#include <array>
#include <span>
#include <utility>
#include <vector>

namespace data::seed {

// The certificate captions of `4Prt`, entry k being caption k.
extern const std::array<const char*, 110> PrintLabelDefaults;
// The captions of units and measurements of `5Scr`.
extern const std::array<const char*, 14> ScreenLabelDefaults;
// Kinds of jewelry (`6Jewelrys`), by the code an item stores.
extern const std::array<const char*, 8> JewelryTypeDefaults;
// Stone shapes (`7Shapes`), by shape code.
extern const std::array<const char*, 20> ShapeDefaults;
// Gem species (`8Stones`), by species code: 75 the custom species, 76 Diamond, 77 Pearl.
extern const std::array<const char*, 78> StoneDefaults;
// The merge-field names of `9Insert`: field k is filled with value k when a text is printed.
// Names beginning with "-" only separate groups in the setup program's list.
extern const std::array<const char*, 18> InsertNameDefaults;
// Watch brands (`12Watches`).
extern const std::array<const char*, 52> WatchBrandDefaults;
// The captions of the appraisal types 0 to 10; limiting-conditions text k belongs to type k.
extern const std::array<const char*, 11> AppraisalTypeCaptions;

// One list table and its default entries 0 to n-1 (row 9999 holds n).
struct ListTable {
    const char* table;
    std::span<const char* const> entries;
};
// The seven list tables, in the order in which the programs load them.
std::span<const ListTable> ListTables();

// One column value of a seed row.
using ColumnValue = std::pair<const char*, QVariant>;

// One row of a named-row table (`0Parameters`, `1Margin`, `2Factors`, `3Layout`, `10Art`,
// `14Text`) or of a list table, with its columns in the table's order.
struct SeedRow {
    const char* table;
    std::vector<ColumnValue> columns;
};

// Every row of a new parameter database, table by table. Multi-line texts use CR LF.
std::vector<SeedRow> ParameterSeedRows();

// The limiting-conditions text of one appraisal type (0 to 10), with CR LF line breaks.
QString LimitingConditionsDefault(int appraisalType);
QString CoverLetterDefault();
QString AppendixDefault();

} // namespace data::seed
