// The database layer over SQLite.
#include "platform/dao/Dao.h"
