#include "core/AppPaths.h"

#include "platform/Services.h"

QString ProgramFolder() { return platform::programFolder().path(); }
