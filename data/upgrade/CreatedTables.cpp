#include "data/upgrade/CreatedTables.h"

#include "data/AppraisalSchema.h"
#include "data/TableFamily.h"
#include "data/modDB.h"

#include <stdexcept>
#include <string>

namespace {

namespace schema = data::schema;
namespace names = schema::names;

// A column as the version that brought it defines it.
void addField(std::string_view tableName, std::string_view columnName) {
    const schema::Table& table = schema::AppraisalTable(tableName);
    const schema::Column* column = table.column(columnName);
    if (!column)
        throw std::invalid_argument("no column " + std::string(columnName) + " in " +
                                    std::string(tableName));
    data::SelectedDatabase().appendField(data::NameText(table.name),
                                         data::AppraisalFieldDef(*column, column->since));
}

// A table as the version that brought it defines it.
void createTable(std::string_view tableName) {
    const schema::Table& table = schema::AppraisalTable(tableName);
    data::SelectedDatabase().createTable(data::AppraisalTableDef(table, table.since));
}

} // namespace

void AddFieldToJewelryTable(std::string_view column) { addField(names::Jewelry, column); }
void AddFieldToGemStonesTable(std::string_view column) { addField(names::GemStones, column); }
void AddFieldToMetalsTable(std::string_view column) { addField(names::Metals, column); }
void AddFieldToPearlsTable(std::string_view column) { addField(names::Pearls, column); }

void CreateGirdlesTable() { createTable(names::Girdles); }
void CreateMiscsTable() { createTable(names::Miscs); }
void CreatePearlEnhancementsTable() { createTable(names::PearlEnhancements); }
void CreateWatchesTable() { createTable(names::Watches); }
void CreateWatchComponentsTable() { createTable(names::WatchComponents); }
void CreateReportsTable() { createTable(names::Reports); }
