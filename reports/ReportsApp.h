#pragma once
#include "reports/modR_Return.h"

namespace reports {
// Runs the program: the whole of its main().
int RunReports(int argc, char** argv);
} // namespace reports
