#pragma once
// The main program's hooks of the form stack: the form factory over the screens this
// program registers, the return dispatcher over their return handlers, and the clean-up
// at exit; and the introduction menu's return handler.
#include "platform/widgets/Form.h"

#include <QString>
#include <cstdint>

namespace quillon {

// Registers every screen of the program under its name and every return handler under its
// parent's name, and installs the three hooks.
void RegisterQuillonForms();

// The form factory: the program's single instance of the named screen, stored at the top
// of the stack and loaded; an unknown name shows "Error Form Loop" and ends the program.
void CreateFormByName(const QString& name);
// The return dispatcher: the return handler of the parent screen by its name; an unknown
// name shows "Error" and ends the program.
void DispatchChildClosed(platform::Form* parent, int16_t returnCode, const QString& name);
// After the last screen has been unloaded: the gem catalogue is unloaded and the temporary
// picture exports and preview pages are deleted, ignoring any failure.
void CleanUpOnExit();

// Ends a component hub's guided first pass: the step stored a change (StepModified True),
// every step of the hub is open from now on (EditMode 1), and the hub is shown again.
void EndGuidedPass();

// Return code 1 (the appraisal menu has finished): the appraisal database is closed and
// the menu shown again. Any other code: nothing.
void OnIntroChildClosed(platform::Form* form, int16_t returnCode);

} // namespace quillon
