#pragma once
// Every screen of the three programs, opened one at a time as the program opens it. The
// screens are not listed here: each program's own registration (the function its start-up
// calls) says which screens it has, so a screen is walked as soon as its program registers
// it. The layout check in tests/ and the `screenshots` tool both walk the screens this way.
#include "platform/widgets/Form.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <vector>

class frmMDIMain;

namespace screenwalk {

struct Program {
    QString name;
    // Registers the program's screens and return handlers and installs its form-stack hooks:
    // the very function the program's start-up calls.
    std::function<void()> registerScreens;
    // What the program has done before its screens open (an appraisal prepared: parameters
    // loaded, appraisal database open); may be empty.
    std::function<void()> prepare;
};

// The three programs whose screens are walked.
const std::vector<Program>& Programs();
const Program* FindProgram(const QString& name);

// The names of the screens a program registers, sorted.
QStringList ScreenNames(const Program& program);

// A program folder of its own (the message, help and settings files of the built program
// folder, fresh databases), quiet services (message boxes are recorded and answered No,
// dialogs cancelled, nothing started, a fixed day and fixed number settings) and a main
// window, in which one screen at a time is opened.
class Stage {
public:
    // `builtProgramFolder`: the program folder the build laid out.
    explicit Stage(const QString& builtProgramFolder);
    ~Stage();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    // Opens the named screen of the program on an empty form stack, with the current records
    // reset: its Load and first Activate have run and it is shown in the main window. On
    // failure nullptr, and `problem` says why. `adjustRecords`, when given, changes the
    // records after they are prepared and before the screen loads (a variant of the screen).
    platform::Form* open(const Program& program, const QString& screen, QString* problem,
                         const std::function<void()>& adjustRecords = {});
    // Unloads what is open and forgets the program's registrations.
    void close();

    frmMDIMain* mainWindow() const;
    QString programFolder() const { return dir_.path(); }
    // The message codes (or fixed texts) of the boxes shown since the screen was opened.
    QStringList messages() const;

private:
    struct Services;
    QTemporaryDir dir_;
    std::unique_ptr<Services> services_;
};

// Shows in turn every page but the shown one of each visible tab control, and of each visible
// tab bar that is not a tab control's own (over which a screen fills one set of controls with
// the chosen tab's data, as the species picker does); calls `visit` with the page's caption
// and number once the page is shown, then shows the first page again.
void VisitOtherPages(QWidget* form,
                     const std::function<void(const QString& caption, int page)>& visit);

// The whole window of the screen (title bar and border included) as a picture.
QImage ScreenPicture(platform::Form* form);

} // namespace screenwalk
