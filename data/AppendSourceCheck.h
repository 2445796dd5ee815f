#pragma once
// The database to append, checked against the program's own definitions of its tables before
// a row of it is copied: a table list that lacks a column, or names one that no version of the
// program has, is damage, which the integrity check does not see (the file still reads) but
// which would carry every row over without that column's values.
#include "platform/dao/Dao.h"

#include <QString>

namespace data {

// The first table of the appraisal database `db` (of schema `version`) that lacks a column of
// that version, or holds one that no version of the program defines, as the cause in words
// for "DB204" (the table and the column named); "" when every table is as the program makes
// it. A table of that version missing altogether is named as well. Tables unknown to the
// program are not looked at (they are never copied).
QString AppendSourceDefinitionFault(const platform::dao::Database& db, int version);

} // namespace data
