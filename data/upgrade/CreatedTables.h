#pragma once
// The columns and tables that the conversion steps add to an appraisal database. Each is
// made exactly as the one description of the appraisal tables (data/AppraisalSchema.h)
// defines it, in the database that DatabaseSelector names; nothing here looks whether the
// column or table exists already (the engine refuses it then, and the conversion is undone).
#include <initializer_list>
#include <string_view>

// Appends the named columns of 2Jewelry (3GemStones, 3Metals, 3Pearls) to the stored table
// as its last columns, in the given order, in one change; existing rows hold no value in
// them until the step fills them. Text columns accept "".
void AddFieldsToJewelryTable(std::initializer_list<std::string_view> columns);
void AddFieldsToGemStonesTable(std::initializer_list<std::string_view> columns);
void AddFieldsToMetalsTable(std::initializer_list<std::string_view> columns);
void AddFieldsToPearlsTable(std::initializer_list<std::string_view> columns);

// Create the table, empty, with its columns in order, its counter and its one index
// "PrimaryKey" (unique on every table but 5Reports).
void CreateGirdlesTable();
void CreateMiscsTable();
void CreatePearlEnhancementsTable();
void CreateWatchesTable();
void CreateWatchComponentsTable();
void CreateReportsTable();
