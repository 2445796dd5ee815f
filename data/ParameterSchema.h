#pragma once
// The tables of a new parameter database (pagewright.MDB) of the current format, and the
// making of a filled one from the seed.
#include "platform/dao/Dao.h"

#include <QString>
#include <vector>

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
