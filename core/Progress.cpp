#include "core/Progress.h"

#include "platform/Hourglass.h"

#include <optional>

namespace {

core::Progress gNoDisplay;
core::Progress* gDisplay = &gNoDisplay;
int gInputBlocks = 0;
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

void ShowProgressBar() {
    core::progress().showBar();
    if (!gBarHourglass)
        gBarHourglass.emplace();
}

void HideProgressBar() {
    core::progress().hideBar();
    gBarHourglass.reset();
}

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
