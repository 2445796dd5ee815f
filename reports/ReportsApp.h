#pragma once

namespace reports {
// Runs the program: the whole of its main().
int RunReports(int argc, char** argv);
// Registers every screen of the program under its name and every return handler under its
// parent's name, and installs the form-stack hooks over them.
void RegisterReportsForms();
} // namespace reports
