#pragma once
// The tables of a new parameter database (pagewright.MDB) of the current format, and the
// making of a filled one from the seed.
#include "platform/dao/Dao.h"

#include <QString>
#include <vector>

// The tables of the parameter database, by name.
namespace data::schema::parameterNames {
inline constexpr char Parameters[] = "0Parameters";
inline constexpr char Margin[] = "1Margin";
inline constexpr char Factors[] = "2Factors";
inline constexpr char Layout[] = "3Layout";
inline constexpr char PrintLabels[] = "4Prt";
inline constexpr char ScreenLabels[] = "5Scr";
inline constexpr char JewelryTypes[] = "6Jewelrys";
inline constexpr char Shapes[] = "7Shapes";
inline constexpr char Stones[] = "8Stones";
inline constexpr char InsertNames[] = "9Insert";
inline constexpr char Art[] = "10Art";
inline constexpr char Logins[] = "11Logins";
inline constexpr char WatchBrands[] = "12Watches";
inline constexpr char Text[] = "14Text";
} // namespace data::schema::parameterNames

namespace data {

// Every table of the parameter database, with its columns and indexes. List tables and
// named-row tables have a unique index "PrimaryKey" on `Parameter_Id`; every text column
// accepts the empty text.
std::vector<platform::dao::TableDef> ParameterTableDefs();

// Makes a new parameter database at `path` with every table and the seed rows, at the
// current format version. The file appears only once it is complete; an existing file is
// never touched (error 3204). Database errors are thrown as platform::dao::DaoError.
void CreateParameterDatabase(const QString& path);

} // namespace data
