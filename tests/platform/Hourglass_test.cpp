// The hourglass as a scope guard: on while a guard lives, off on every way out of the scope,
// nested guards keep it on until the outermost ends, and a normal pointer (a message box)
// shows through it for a while.
#include "platform/Hourglass.h"

#include <QCursor>
#include <QGuiApplication>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

bool waitCursorShown() {
    return QGuiApplication::overrideCursor() &&
           QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
}

// Long work that ends early, normally or with an exception.
enum class End { Early, Normally, Throwing };
bool shownDuringWork = false;
int work(End end) {
    const platform::Hourglass hourglass;
    shownDuringWork = platform::hourglassOn() && waitCursorShown();
    if (end == End::Early)
        return 1;
    if (end == End::Throwing)
        throw std::runtime_error("failed");
    return 2;
}

TEST(Hourglass, EveryWayOutOfTheWorkRestoresThePointer) {
    for (const End end : {End::Early, End::Normally, End::Throwing}) {
        shownDuringWork = false;
        try {
            work(end);
        } catch (const std::runtime_error&) {
            EXPECT_EQ(end, End::Throwing);
        }
        EXPECT_TRUE(shownDuringWork) << int(end);
        EXPECT_FALSE(platform::hourglassOn()) << int(end);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << int(end);
    }
}

TEST(Hourglass, NestedGuardsKeepItOnUntilTheOutermostEnds) {
    {
        const platform::Hourglass outer;
        {
            const platform::Hourglass inner;
            EXPECT_TRUE(platform::hourglassOn());
        }
        EXPECT_TRUE(platform::hourglassOn());
        EXPECT_TRUE(waitCursorShown());
    }
    EXPECT_FALSE(platform::hourglassOn());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(Hourglass, ANormalPointerShowsThroughAndTheHourglassComesBack) {
    {
        const platform::NormalPointer outside; // no hourglass: nothing to hide
        EXPECT_FALSE(platform::hourglassOn());
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    const platform::Hourglass hourglass;
    {
        const platform::NormalPointer pointer;
        EXPECT_FALSE(platform::hourglassOn());
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
    EXPECT_TRUE(platform::hourglassOn());
    EXPECT_TRUE(waitCursorShown());
}

} // namespace
