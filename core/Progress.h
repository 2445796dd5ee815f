#pragma once
// The progress of long work and the block of the user's input while it runs, without a
// window: the work reports here, and the main window, which implements Progress and registers
// itself, shows the bar and drops the input. Without a registered one nothing is shown.

#include <QString>

namespace core {

class Progress {
public:
    virtual ~Progress() = default;
    // The bar at 0, shown.
    virtual void showBar() {}
    virtual void hideBar() {}
    // The bar at `percent` (0..100).
    virtual void setBarValue(int percent) { (void)percent; }
    // Starts (true) or ends (false) dropping the user's keyboard and mouse input.
    virtual void blockInput(bool on) { (void)on; }
    // Shows `text` where the user looks while work runs (the status bar), at once, also while
    // no event is handled; "" takes it away.
    virtual void showNote(const QString& text) { (void)text; }
};

// Registers the progress display; nullptr puts back the one that shows nothing. A display
// registered while the input is blocked starts blocking it at once.
void setProgress(Progress* progress);
// The registered progress display.
Progress& progress();

} // namespace core

// The progress bar and the hourglass, as a scope guard, for every long task: the first one
// shows the bar at 0 with the hourglass; a nested one (a task run by another) sets the bar
// back to 0 and keeps it; the bar hides and the pointer comes back when the outermost one
// ends, on every way out of its scope (a return, any exception).
class ProgressBar {
public:
    ProgressBar();
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;
};
// True while a ProgressBar lives.
bool ProgressBarShown();
// Sets the progress bar to `percent` (0..100); a value outside that range is ignored.
void SetProgressBarValue(int percent);
// Shows a note of the work under way ("" takes it away).
void ShowProgressNote(const QString& text);

// While one of these exists, no keyboard or mouse input reaches the program's windows (it is
// dropped, not kept for later), except a message box or question opened meanwhile; waits
// go on dispatching every other event, and the main window refuses to close. For work that
// must not be interrupted or started twice, such as a database conversion.
class UserInputBlock {
public:
    UserInputBlock();
    ~UserInputBlock();
    UserInputBlock(const UserInputBlock&) = delete;
    UserInputBlock& operator=(const UserInputBlock&) = delete;
};
bool IsUserInputBlocked();
