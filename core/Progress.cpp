#include "core/Progress.h"

#include "platform/Hourglass.h"

namespace {

core::Progress gNoDisplay;
core::Progress* gDisplay = &gNoDisplay;
int gInputBlocks = 0;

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
    platform::setHourglass(true);
}

void HideProgressBar() {
    core::progress().hideBar();
    platform::setHourglass(false);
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
