#pragma once
// The setup program's hooks of the form stack: the form factory over the screens this
// program registers, the return dispatcher over their return handlers, and the exit hook.
#include "platform/widgets/Form.h"

#include <QString>
#include <cstdint>

namespace pagewright {

// Registers every screen of the program under its name and every return handler under its
// parent's name, makes "Error" the box of an unknown screen name, and installs the hooks.
void RegisterPagewrightForms();

// The form factory over the registry: an unknown name shows "Error" and ends the program.
void CreateFormByName(const QString& name);
// The return dispatcher: "frmMain" goes to OnSetupMainChildClosed; an unknown parent shows
// "Error" and ends the program.
void DispatchChildClosed(platform::Form* parent, int16_t returnCode, const QString& name);
// Does nothing: the setup program deletes no files at exit.
void CleanUpOnExit();

// Return code 1 only: shows the setup menu again. Every screen of the menu is opened with
// code 0, so it has nothing to do today.
void OnSetupMainChildClosed(platform::Form* form, int16_t returnCode);

} // namespace pagewright
