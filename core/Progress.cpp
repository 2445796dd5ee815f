/*
 * Forwards the progress and input-block calls of running work to one current display. Bars and
 * input blocks are counted, so nested guards act as one and the last to end undoes the effect. The
 * counts are plain integers without a lock, so the guards belong on one thread.
 */
#include "core/Progress.h"

#include "platform/Hourglass.h"

#include <optional>

namespace {

core::Progress gNoDisplay;
// Not owned and never null: a display that is about to go away has to be replaced through
// setProgress first.
core::Progress* gDisplay = &gNoDisplay;
int gInputBlocks = 0;
// The progress bars that live, nested.
int gBars = 0;
// The hourglass of the progress bar: it lives while the bar shows.
std::optional<platform::Hourglass> gBarHourglass;

} // namespace

namespace core {

void setProgress(Progress* progress) {
    gDisplay = progress ? progress : &gNoDisplay;
    if (gInputBlocks > 0)
        gDisplay->blockInput(true);
}

Progress& progress() { return *gDisplay; }

} // namespace core

ProgressBar::ProgressBar() {
    core::progress().showBar();
    if (gBars++ == 0)
        gBarHourglass.emplace();
}

ProgressBar::~ProgressBar() {
    if (--gBars > 0)
        return;
    core::progress().hideBar();
    gBarHourglass.reset();
}

bool ProgressBarShown() { return gBars > 0; }

void ShowProgressNote(const QString& text) { core::progress().showNote(text); }

void SetProgressBarValue(int percent) {
    if (percent < 0 || percent > 100)
        return;
    core::progress().setBarValue(percent);
}

UserInputBlock::UserInputBlock() {
    if (gInputBlocks++ == 0)
        core::progress().blockInput(true);
}

UserInputBlock::~UserInputBlock() {
    if (--gInputBlocks == 0)
        core::progress().blockInput(false);
}

bool IsUserInputBlocked() { return gInputBlocks > 0; }
