/*
 * Chooses a program from the command line, shows the welcome screen with its picture, then starts
 * it and ends the launcher. Main() must run first: it stores LaunchCommand, which
 * LaunchSelectedProgram() reads when the screen's activation calls it. Both reach the same form
 * through welcome().
 */
#include "varadazo/modMainWell.h"

#include "core/AppPaths.h"
#include "core/modIniErr.h"
#include "common/modInit.h"
#include "platform/ProgramStarter.h"
#include "platform/Services.h"
#include "platform/SingleInstance.h"
#include "varadazo/frmQuillonWelcome.h"

#include <QApplication>
#include <QPointer>

namespace varadazo {

QString LaunchCommand;

namespace {
// Becomes null by itself when the form is deleted, so welcome() never returns a dangling pointer
// but builds a new form.
QPointer<frmQuillonWelcome> gWelcome;

frmQuillonWelcome* welcome() {
    if (!gWelcome) {
        gWelcome = new frmQuillonWelcome();
        gWelcome->load();
    }
    return gWelcome;
}
} // namespace

// The whole text must match: "p" or "P x" gives "quillon", as does an empty command line.
QString ProgramForCommand(const QString& command) {
    if (command == QLatin1String("P"))
        return QStringLiteral("reports");
    if (command == QLatin1String("S"))
        return QStringLiteral("pagewright");
    return QStringLiteral("quillon");
}

QString CommandLineText(const QStringList& arguments) {
    // mid(1) drops the program's own name.
    return arguments.mid(1).join(QLatin1Char(' '));
}

void InitializeLauncher() { InitializeApplication(QStringLiteral("varadazo")); }

void Main(const QStringList& arguments) {
    InitializeLauncher();
    LaunchCommand = CommandLineText(arguments);
    const QString program = ProgramForCommand(LaunchCommand);
    const int entry = program == QLatin1String("reports")      ? 3
                      : program == QLatin1String("pagewright") ? 2
                                                               : 1;
    welcome()->picQuillon[size_t(entry)]->setVisible(true);
    welcome()->show();
    const platform::Hourglass hourglass;
    QCoreApplication::processEvents();
}

void LaunchSelectedProgram() {
    frmQuillonWelcome* w = welcome();
    w->picRed->setVisible(false);
    w->picYellow->setVisible(true);
    WaitSeconds(0.5f);
    const platform::Hourglass hourglass;
    w->picYellow->setVisible(false);
    w->picGreen->setVisible(true);
    WaitSeconds(0.5f);
    // `w` is not to be used after this.
    w->unload();
    const QString path = ProgramFolder() + QLatin1Char('/') + ProgramForCommand(LaunchCommand);
    const bool started = platform::programStarter().startDetached(path);
    if (!started)
        ShowErrorMessage(msg::Err3, path);
    // The launcher's work is done: its lock file goes with it.
    platform::releaseSingleInstanceLock();
    // Does not return, so the lock has to be released before it.
    platform::processExit().exitNow(0);
}

} // namespace varadazo
