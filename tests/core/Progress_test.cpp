// The progress of long work without a window: what the registered display is told, the
// hourglass beside the bar, and the input block counted across nesting.
#include "core/Progress.h"
#include "platform/Hourglass.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// A display that records what it is told.
class RecordingProgress : public core::Progress {
public:
    QStringList calls;
    void showBar() override { calls << QStringLiteral("show"); }
    void hideBar() override { calls << QStringLiteral("hide"); }
    void setBarValue(int percent) override { calls << QString::number(percent); }
    void blockInput(bool on) override {
        calls << (on ? QStringLiteral("block") : QStringLiteral("unblock"));
    }
};

class ProgressTest : public ::testing::Test {
protected:
    ~ProgressTest() override {
        HideProgressBar();
        core::setProgress(nullptr);
    }
    RecordingProgress display;
};

TEST_F(ProgressTest, TheRegisteredDisplayShowsTheBarWithTheHourglass) {
    core::setProgress(&display);
    ShowProgressBar();
    EXPECT_TRUE(platform::hourglassOn());
    for (int percent : {0, 40, 100, -1, 101})
        SetProgressBarValue(percent);
    HideProgressBar();
    EXPECT_FALSE(platform::hourglassOn());
    EXPECT_EQ(display.calls, (QStringList{"show", "0", "40", "100", "hide"}));
}

TEST_F(ProgressTest, WithoutADisplayOnlyTheHourglassShows) {
    core::setProgress(&display);
    core::setProgress(nullptr);
    ShowProgressBar();
    SetProgressBarValue(50);
    EXPECT_TRUE(platform::hourglassOn());
    HideProgressBar();
    {
        UserInputBlock block;
        EXPECT_TRUE(IsUserInputBlocked());
    }
    EXPECT_TRUE(display.calls.isEmpty());
}

TEST_F(ProgressTest, NestedBlocksBlockOnceAndADisplayRegisteredMeanwhileBlocksAtOnce) {
    core::setProgress(&display);
    EXPECT_FALSE(IsUserInputBlocked());
    {
        UserInputBlock outer;
        {
            UserInputBlock inner;
            EXPECT_TRUE(IsUserInputBlocked());
        }
        EXPECT_TRUE(IsUserInputBlocked());
        RecordingProgress later;
        core::setProgress(&later);
        EXPECT_EQ(later.calls, QStringList{"block"});
        core::setProgress(&display);
    }
    EXPECT_FALSE(IsUserInputBlocked());
    EXPECT_EQ(display.calls, (QStringList{"block", "block", "unblock"}));
}

} // namespace
