#pragma once
// The program folder, where every program and its files lie.
#include <QString>

// The program folder (the replaceable service), "/" separators, no trailing "/".
QString ProgramFolder();
