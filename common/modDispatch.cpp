/*
 * Runs the screens as a stack in which a parent stores, before its child opens, how it wants to
 * react when that child closes. Opening writes the code into the top entry, pushes a new one and
 * lets the creation hook fill its slot; closing pops the top first and then acts on the code of
 * the entry thus exposed. FormStack and FormStackEntries are parallel and share the index
 * FormStackTop, so they must be resized together. The registries of creators, instances and return
 * handlers back two functions that fit the creation and return hooks.
 */
#include "common/modDispatch.h"

#include "common/HelpTopics.h"
#include "common/frmMDIMain.h"
#include "core/modIniErr.h"
#include "core/records.h"
#include "platform/Services.h"
#include "platform/widgets/Twips.h"

#include <QHash>
#include <QPointer>
#include <cmath>

// An index of -1 means an empty stack. The vectors keep their size when screens close, so only
// slots up to FormStackTop count and size() is not the depth.
std::vector<platform::Form*> FormStack(1, nullptr);
std::vector<Form_Stack_Rec> FormStackEntries(1);
int16_t FormStackTop = -1;

namespace {
FormStackHooks gHooks;
QHash<QString, FormCreator> gRegistry;
// QPointer turns null when its form is destroyed, so an entry left here cannot lead to a deleted
// screen.
QHash<QString, QPointer<platform::Form>> gInstances;
QHash<QString, ReturnHandler> gReturnHandlers;
QString gProgram;
QString gUnknownFormText = QStringLiteral("Error Form Loop");

platform::Form* top() { return FormStackTop >= 0 ? FormStack[size_t(FormStackTop)] : nullptr; }
} // namespace

void SetFormStackHooks(FormStackHooks hooks) { gHooks = std::move(hooks); }
const FormStackHooks& GetFormStackHooks() { return gHooks; }

void InitFormStack() {
    FormStack.assign(1, nullptr);
    FormStackEntries.assign(1, Form_Stack_Rec{});
    FormStackTop = -1;
}

// The index moves and the name is recorded before the hook runs, because the hook stores the new
// screen at FormStackTop. From the initial single slot, the first push fits at index 0; the second
// needs index 1 and grows both vectors to 6.
void PushForm(const QString& name) {
    ++FormStackTop;
    if (size_t(FormStackTop) >= FormStack.size()) {
        const size_t newSize = FormStack.size() + 5; // last index + 5, plus one
        FormStack.resize(newSize, nullptr);
        FormStackEntries.resize(newSize);
    }
    FormStackEntries[size_t(FormStackTop)].FormName = name;
    if (gHooks.CreateFormByName)
        gHooks.CreateFormByName(name);
}

// The hourglass lasts until this function returns. The form is placed before it is shown, so it
// does not appear in one spot and jump to another.
void GoToForm(const QString& name) {
    const platform::Hourglass hourglass;
    PushForm(name);
    if (platform::Form* f = top()) {
        CenterFormInMdi(f);
        f->show();
    }
}

void SetFormReturnCode(int16_t code) {
    if (FormStackTop >= 0)
        FormStackEntries[size_t(FormStackTop)].ReturnCode = code;
}

void HideCurrentForm(int16_t code) {
    SetFormReturnCode(code);
    if (platform::Form* f = top())
        f->hide();
}

// The code must be written before the push: it belongs to the parent, which is the top entry only
// until GoToForm runs.
void CallForm(const QString& name, int16_t code) {
    HideCurrentForm(code);
    GoToForm(name);
}

// Differs from CallForm in that the parent stays visible behind the child.
void CallFormOverCurrent(const QString& name, int16_t code) {
    SetFormReturnCode(code);
    GoToForm(name);
}

void ShowCurrentForm() {
    if (platform::Form* f = top())
        f->show();
}

void UnloadCurrentForm() {
    if (FormStackTop < 0)
        return;
    platform::Form* f = top();
    const QString name = FormStackEntries[size_t(FormStackTop)].FormName;
    if (f) {
        // The instance entry goes before the unload, so the next opening under this name creates a
        // new screen. It is left alone if it refers to another form.
        if (gInstances.value(name) == f)
            gInstances.remove(name);
        f->unload();
    }
    // The index drops only after the unload, so code that runs during it still finds this form as
    // the current one.
    --FormStackTop;
}

void CloseCurrentForm() {
    UnloadCurrentForm();
    ReturnToPreviousForm();
}

// The result has to be stored before closing, since ReturnToPreviousForm reads it for parents with
// code -1.
void CloseFormOk() {
    LastFormOk = kTrue;
    CloseCurrentForm();
}

void CloseFormCancel() {
    LastFormOk = kFalse;
    CloseCurrentForm();
}

void ReturnToPreviousForm() {
    // Closing the bottom screen leaves nothing to return to.
    if (FormStackTop < 0)
        return;
    // A copy, because a return handler may open another screen, and the resize in PushForm would
    // invalidate a reference into the vector.
    const Form_Stack_Rec entry = FormStackEntries[size_t(FormStackTop)];
    switch (entry.ReturnCode) {
    // An OK runs on through consecutive parents with -1. With codes 0, -1 on the two lower
    // screens, OK in the third closes the second too and shows the first; a cancel only brings the
    // second back.
    case -1:
        if (LastFormOk == kTrue)
            CloseCurrentForm();
        else
            ShowCurrentForm();
        break;
    case 0:
        ShowCurrentForm();
        break;
    default:
        if (gHooks.DispatchChildClosed)
            gHooks.DispatchChildClosed(top(), entry.ReturnCode, entry.FormName);
        break;
    }
}

// Searches from the bottom, so a name that is on the stack twice gives the lower index.
int16_t FindFormInStack(const QString& name) {
    for (int16_t i = 0; i <= FormStackTop; ++i)
        if (FormStackEntries[size_t(i)].FormName == name)
            return i;
    return -1;
}

bool IsFormStackDeep() { return FormStackTop > 0; }

// Pops without ReturnToPreviousForm, so no parent is shown again and no return handler runs. The
// clean-up hook follows when the stack is empty.
void UnloadAllForms() {
    while (FormStackTop >= 0)
        UnloadCurrentForm();
    if (gHooks.CleanUpOnExit)
        gHooks.CleanUpOnExit();
}

// Works in twips. With an outer height of 10000, a status bar of 300 and a form of 5000, h is 9400
// and top is 2200. A form that would reach below the status bar's top is moved to 0, which also
// covers the positive value abs() gives for a form taller than h.
void CenterFormInMdi(platform::Form* form) {
    frmMDIMain* main = frmMDIMain::instance();
    if (!main || !form)
        return;
    const int statusHeight = main->statusBarHeightTwips();
    const auto h = int16_t(std::lround(double(main->outerHeightTwips() - 2 * statusHeight)));
    int top = std::abs(int(std::lround(double(h - form->heightTwips()))) / 2);
    if (main->statusBarTopTwips() < top + form->heightTwips())
        top = 0;
    int left = int(std::lround(double(main->innerWidthTwips() - form->widthTwips()))) / 2;
    if (left < 0)
        left = 0;
    form->moveTwips(left, top);
}

platform::Form* CurrentForm() { return top(); }

void RegisterForm(const QString& name, FormCreator creator) {
    gRegistry.insert(name, std::move(creator));
}
void UnregisterForm(const QString& name) { gRegistry.remove(name); }
bool IsFormRegistered(const QString& name) { return gRegistry.contains(name); }
QStringList RegisteredFormNames() {
    QStringList names = gRegistry.keys();
    names.sort();
    return names;
}

// Return handlers are not touched; ClearReturnHandlers empties those.
void ClearFormRegistry() {
    gRegistry.clear();
    gInstances.clear();
    gProgram.clear();
    gUnknownFormText = QStringLiteral("Error Form Loop");
}

void SetFormRegistryProgram(const QString& program, const QString& unknownFormText) {
    gProgram = program;
    gUnknownFormText = unknownFormText;
}

QString FormRegistryProgram() { return gProgram; }

platform::Form* FindLoadedForm(const QString& name) {
    platform::Form* f = gInstances.value(name);
    return f && f->isLoaded() ? f : nullptr;
}

// Needs PushForm to have run, as it writes to the slot at FormStackTop. A topic the form set
// itself is kept; only 0 is replaced by a lookup. The slot is filled before load(), so code
// running there gets this form from CurrentForm().
void CreateRegisteredForm(const QString& name) {
    platform::Form* form = FindLoadedForm(name);
    if (!form) {
        const auto it = gRegistry.constFind(name);
        if (it == gRegistry.constEnd()) {
            ShowFixedBox(gUnknownFormText);
            platform::processExit().exitNow(1);
        }
        form = it.value()();
        form->setObjectName(name);
        if (form->helpTopic() == 0)
            form->setHelpTopic(HelpTopicFor(name, gProgram));
        gInstances.insert(name, form);
    }
    FormStack[size_t(FormStackTop)] = form;
    form->load();
}

void RegisterReturnHandler(const QString& parentName, ReturnHandler handler) {
    gReturnHandlers.insert(parentName, std::move(handler));
}

void ClearReturnHandlers() { gReturnHandlers.clear(); }

// The name is that of the parent just uncovered, not of the child that closed, so one handler
// serves all children of a screen and tells them apart by the return code.
void DispatchRegisteredChildClosed(platform::Form* parent, int16_t returnCode,
                                   const QString& name) {
    const auto it = gReturnHandlers.constFind(name);
    if (it == gReturnHandlers.constEnd()) {
        ShowFixedBox(QStringLiteral("Error"));
        platform::processExit().exitNow(1);
    }
    it.value()(parent, returnCode);
}
