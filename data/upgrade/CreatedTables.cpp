/*
 * Looks up tables and columns by name in the appraisal schema and applies their definitions to the
 * selected database. The public functions only fix the table name; addFields and createTable do
 * the work. Both ask for a definition as of a `since` version, so a step builds the shape that
 * version had, whatever the schema has gained since.
 */
#include "data/upgrade/CreatedTables.h"

#include "data/AppraisalSchema.h"
#include "data/TableFamily.h"
#include "data/modDB.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace schema = data::schema;
namespace names = schema::names;

// Columns as the version that brought each defines it, added in one change.
void addFields(std::string_view tableName, std::initializer_list<std::string_view> columnNames) {
    const schema::Table& table = schema::AppraisalTable(tableName);
    std::vector<platform::dao::FieldDef> fields;
    for (std::string_view columnName : columnNames) {
        const schema::Column* column = table.column(columnName);
        // An unknown name throws before appendFields is reached, so the table stays untouched even
        // when the names before it were found.
        if (!column)
            throw std::invalid_argument("no column " + std::string(columnName) + " in " +
                                        std::string(tableName));
        // The version comes from the column, not from its table, because a column can be younger
        // than the table it joins.
        fields.push_back(data::AppraisalFieldDef(*column, column->since));
    }
    data::SelectedDatabase().appendFields(data::NameText(table.name), fields);
}

// A table as the version that brought it defines it.
void createTable(std::string_view tableName) {
    const schema::Table& table = schema::AppraisalTable(tableName);
    // Passing the table's own version leaves later columns to the steps that add them.
    data::SelectedDatabase().createTable(data::AppraisalTableDef(table, table.since));
}

} // namespace

void AddFieldsToJewelryTable(std::initializer_list<std::string_view> columns) {
    addFields(names::Jewelry, columns);
}
void AddFieldsToGemStonesTable(std::initializer_list<std::string_view> columns) {
    addFields(names::GemStones, columns);
}
void AddFieldsToMetalsTable(std::initializer_list<std::string_view> columns) {
    addFields(names::Metals, columns);
}
void AddFieldsToPearlsTable(std::initializer_list<std::string_view> columns) {
    addFields(names::Pearls, columns);
}

void CreateGirdlesTable() { createTable(names::Girdles); }
void CreateMiscsTable() { createTable(names::Miscs); }
void CreatePearlEnhancementsTable() { createTable(names::PearlEnhancements); }
void CreateWatchesTable() { createTable(names::Watches); }
void CreateWatchComponentsTable() { createTable(names::WatchComponents); }
void CreateReportsTable() { createTable(names::Reports); }
