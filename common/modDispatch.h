#pragma once
// The form stack: every screen is opened and closed through it. Opening a screen records a
// return code on the screen below, hides it (CallForm) and creates the new screen by name
// through the program's hook. When a screen closes, the screen below reacts to its code:
//   -1  close as well when the child ended with OK, else show again;
//    0  show again;
//   any other code: the program's return dispatcher decides.
#include "platform/widgets/Form.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

struct Form_Stack_Rec {
    QString FormName;
    int16_t ReturnCode = 0;
};

extern std::vector<platform::Form*> FormStack;
extern std::vector<Form_Stack_Rec> FormStackEntries;
extern int16_t FormStackTop;

// The three hooks that every program supplies.
struct FormStackHooks {
    // Must store the screen of that name in FormStack[FormStackTop] and load it; for a name
    // it does not know, tell the user and end the program.
    std::function<void(const QString& name)> CreateFormByName;
    // Runs the return handler of the parent screen chosen by its name.
    std::function<void(platform::Form* parent, int16_t returnCode, const QString& name)>
        DispatchChildClosed;
    // Releases what the program keeps outside the stack; may do nothing.
    std::function<void()> CleanUpOnExit;
};
void SetFormStackHooks(FormStackHooks hooks);
const FormStackHooks& GetFormStackHooks();

void InitFormStack();
void PushForm(const QString& name);
void GoToForm(const QString& name);
void SetFormReturnCode(int16_t code);
void HideCurrentForm(int16_t code);
void CallForm(const QString& name, int16_t code);
void CallFormOverCurrent(const QString& name, int16_t code);
void ShowCurrentForm();
void UnloadCurrentForm();
void CloseCurrentForm();
void CloseFormOk();
void CloseFormCancel();
void ReturnToPreviousForm();
int16_t FindFormInStack(const QString& name);
bool IsFormStackDeep();
void UnloadAllForms();
void CenterFormInMdi(platform::Form* form);
platform::Form* CurrentForm();

// ---- A registry of screen names, for the programs' CreateFormByName ----------------------
// Each program registers its screens; tests register stand-ins under the real names.
using FormCreator = std::function<platform::Form*()>;
void RegisterForm(const QString& name, FormCreator creator);
void UnregisterForm(const QString& name);
bool IsFormRegistered(const QString& name);
void ClearFormRegistry();
// The names of every registered screen, sorted: what a program registers is all it can open.
QStringList RegisteredFormNames();
// The program whose screens the registry holds: its name picks its own help topics where
// programs share a screen name ("frmIntro"), and `unknownFormText` is the box that an
// unknown screen name shows. Until a program says otherwise (and after ClearFormRegistry):
// no name and "Error Form Loop".
void SetFormRegistryProgram(const QString& program, const QString& unknownFormText);
QString FormRegistryProgram();
// CreateFormByName over the registry: a screen already loaded under that name is reused
// (each screen is the program's single instance); an unknown name shows the program's
// unknown-screen text ("Error Form Loop") and ends the program.
void CreateRegisteredForm(const QString& name);
// The loaded single instance of a screen, or nullptr.
platform::Form* FindLoadedForm(const QString& name);

// ---- Return handlers by parent name, for the programs' DispatchChildClosed ------------------
using ReturnHandler = std::function<void(platform::Form* parent, int16_t returnCode)>;
void RegisterReturnHandler(const QString& parentName, ReturnHandler handler);
void ClearReturnHandlers();
// DispatchChildClosed over the registered handlers: an unknown parent shows "Error" and
// ends the program.
void DispatchRegisteredChildClosed(platform::Form* parent, int16_t returnCode, const QString& name);
