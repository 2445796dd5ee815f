#pragma once
#include <QString>

namespace varadazo {

// The launcher's command-line text, compared exactly with "P" and "S".
extern QString LaunchCommand;

// The program that a command line starts: "reports", "pagewright" or "quillon".
QString ProgramForCommand(const QString& command);
// The command-line text: the arguments joined by single blanks.
QString CommandLineText(const QStringList& arguments);

// Start-up checks of the launcher; ends the program on failure.
void InitializeLauncher();
// Start-up: checks, welcome screen, then the launch through the screen's activation.
void Main(const QStringList& arguments);
// Traffic light, then starts the chosen program from the launcher's folder and ends.
void LaunchSelectedProgram();

} // namespace varadazo
