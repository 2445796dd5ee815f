#pragma once
// The reports program's hooks of the form stack: the form factory over the screens this
// program registers, the return dispatcher over their return handlers, and the exit hook.
#include "platform/widgets/Form.h"

#include <QString>
#include <cstdint>

namespace reports {

// Registers every screen of the program under its name and every return handler under its
// parent's name, makes "Error Form Loop" the box of an unknown screen name, and installs
// the hooks. Screens that the program does not have yet are not registered: the buttons
// that would open them stay disabled.
void RegisterReportsForms();

// The form factory over the registry: an unknown name shows "Error Form Loop" and ends the
// program.
void CreateFormByName(const QString& name);
// The return dispatcher: "frmIntro" goes to OnReportsIntroChildClosed; an unknown parent
// shows "Error" and ends the program.
void DispatchChildClosed(platform::Form* parent, int16_t returnCode, const QString& name);
// Does nothing: the reports program keeps nothing to release at exit.
void CleanUpOnExit();

// Code 1 (a selection screen has closed): closes the appraisal database and shows the menu
// again. Any other code does nothing.
void OnReportsIntroChildClosed(platform::Form* form, int16_t returnCode);

} // namespace reports
