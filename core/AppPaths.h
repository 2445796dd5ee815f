#pragma once
// The program folder's files, set at start-up of every program.
#include <QString>

// MessageFilePath, SettingsFilePath and HelpFilePath := files of the program folder.
void SetProgramFilePaths();
// The program folder (the replaceable service), "/" separators, no trailing "/".
QString ProgramFolder();
