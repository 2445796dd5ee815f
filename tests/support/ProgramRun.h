#pragma once
// Starting and ending a whole program inside a test: its start-up as the program runs it, and
// an end that lets every screen, database and registration go while the folder stays.
#include <QString>

namespace test {

// A folder holding an empty parameter database and an empty appraisal database of the
// current version, made once per test binary, for fixtures to copy into their program folder.
QString ProgramTemplateFolder();

// Runs a program's start-up; false when it ended the process.
bool StartProgram(void (*main)());

// Lets the program go as if it had ended: its screens unloaded, every list and database
// closed, the single-instance lock released, the form registry and hooks cleared.
void EndProgram();

} // namespace test
