#pragma once
// A damaged file's table list held against the program's own definitions of its tables: the
// statement of a table the program knows is read for the order of its columns only, each
// column declared as the program declares it; a name a damaged byte away from a table's is
// that table's. Not part of the layer's interface.
#include "platform/dao/Dao.h"

#include <optional>

namespace platform::dao::detail {

// The statement that makes `def` with its columns in the order that `fileSql` (the damaged
// file's own statement of it) names them, each declared as `def` declares it: none when the
// statement does not name each of the program's columns once. A column name that is none of
// the program's stands for the one the statement lacks where as many are lacking as are
// unknown (a damaged name); letter case is the program's.
std::optional<QString> programStatement(const QString& fileSql, const RepairTable& def);

// True when `a` and `b` differ in one byte of their UTF-8 forms alone (a damaged byte).
bool oneByteApart(const QString& a, const QString& b);

} // namespace platform::dao::detail
