// The progress of long work without a window: what the registered display is told, the
// hourglass beside the bar, the bar and the input block counted across nesting.
#include "core/Progress.h"
#include "platform/Hourglass.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <stdexcept>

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
    ~ProgressTest() override { core::setProgress(nullptr); }
    RecordingProgress display;
};

TEST_F(ProgressTest, TheRegisteredDisplayShowsTheBarWithTheHourglass) {
    core::setProgress(&display);
    {
        const ProgressBar bar;
        EXPECT_TRUE(platform::hourglassOn());
        for (int percent : {0, 40, 100, -1, 101})
            SetProgressBarValue(percent);
    }
    EXPECT_FALSE(platform::hourglassOn());
    EXPECT_EQ(display.calls, (QStringList{"show", "0", "40", "100", "hide"}));
}

TEST_F(ProgressTest, WithoutADisplayOnlyTheHourglassShows) {
    core::setProgress(&display);
    core::setProgress(nullptr);
    {
        const ProgressBar bar;
        SetProgressBarValue(50);
        EXPECT_TRUE(platform::hourglassOn());
    }
    {
        UserInputBlock block;
        EXPECT_TRUE(IsUserInputBlocked());
    }
    EXPECT_TRUE(display.calls.isEmpty());
}

// A long task run by another keeps the bar until the outer one ends; a failure of any kind
// (not only a database error) thrown through both leaves the bar hidden and the pointer back.
TEST_F(ProgressTest, NestedBarsKeepTheBarAndAnyExceptionLeavesItHidden) {
    core::setProgress(&display);
    {
        const ProgressBar outer;
        SetProgressBarValue(30);
        {
            const ProgressBar inner;
            SetProgressBarValue(80);
        }
        EXPECT_TRUE(ProgressBarShown());
        EXPECT_TRUE(platform::hourglassOn());
        SetProgressBarValue(60);
    }
    EXPECT_FALSE(ProgressBarShown());
    EXPECT_FALSE(platform::hourglassOn());
    EXPECT_EQ(display.calls, (QStringList{"show", "30", "show", "80", "60", "hide"}));

    display.calls.clear();
    const auto task = [] {
        const ProgressBar outer;
        const ProgressBar inner;
        SetProgressBarValue(10);
        throw std::runtime_error("no memory for the rows");
    };
    EXPECT_THROW(task(), std::runtime_error);
    EXPECT_FALSE(ProgressBarShown());
    EXPECT_FALSE(platform::hourglassOn());
    EXPECT_EQ(display.calls, (QStringList{"show", "show", "10", "hide"}));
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
