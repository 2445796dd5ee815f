#pragma once
// The columns and tables that the conversion steps add to an appraisal database. Each is
// made exactly as the one description of the appraisal tables (data/AppraisalSchema.h)
// defines it, in the database that DatabaseSelector names; nothing here looks whether the
// column or table exists already (the engine refuses it then, and the conversion is undone).
#include <string_view>

// Appends the named column of 2Jewelry (3GemStones, 3Metals, 3Pearls) to the stored table
// as its last column; existing rows hold no value in it until the step fills them. Text
// columns accept "".
void AddFieldToJewelryTable(std::string_view column);
void AddFieldToGemStonesTable(std::string_view column);
void AddFieldToMetalsTable(std::string_view column);
void AddFieldToPearlsTable(std::string_view column);

// Create the table, empty, with its columns in order, its counter and its one index
// "PrimaryKey" (unique on every table but 5Reports).
void CreateGirdlesTable();
void CreateMiscsTable();
void CreatePearlEnhancementsTable();
void CreateWatchesTable();
void CreateWatchComponentsTable();
void CreateReportsTable();
