/*
 * Runs /bin/sleep through the program starter and checks how the wait behaves: the first test lets
 * the program end by itself, the second lets its time run out. Both measure real elapsed time,
 * with margins for timer rounding and a busy machine.
 */
#include "platform/ProgramStarter.h"

#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

#include <ctime>

namespace {

// Counts CPU time of all threads of this process, but not of the program it started, so a busy
// waiting loop would show up here.
double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

TEST(ProgramStarter, WaitingForAProgramSleepsWhileEventsAreDispatched) {
    // A program that runs 0.3 s: the wait lasts until it ends, uses next to no CPU of ours,
    // and lets timers run meanwhile.
    platform::ProgramRunRequest request;
    request.program = QStringLiteral("/bin/sleep");
    request.arguments = {QStringLiteral("0.3")};
    request.workingFolder = QStringLiteral("/");
    bool timerRan = false;
    // Can only fire if runAndWait dispatches events, as nothing else runs an event loop here.
    QTimer::singleShot(50, [&] { timerRan = true; });
    QElapsedTimer wall;
    wall.start();
    const double cpuBefore = processCpuSeconds();
    const auto result = platform::programStarter().runAndWait(request, [] { return false; });
    const double cpu = processCpuSeconds() - cpuBefore;
    EXPECT_EQ(result.end, platform::ProgramRunResult::End::Exited);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_GE(wall.elapsed(), 290);
    EXPECT_LT(cpu, 0.030) << "CPU seconds used while waiting 0.3 s";
    EXPECT_TRUE(timerRan);
}

TEST(ProgramStarter, AProgramPastItsTimeIsStoppedWhenTheAnswerIsNotToWait) {
    platform::ProgramRunRequest request;
    request.program = QStringLiteral("/bin/sleep");
    request.arguments = {QStringLiteral("30")};
    request.workingFolder = QStringLiteral("/");
    request.waitSeconds = 0.2;
    int asked = 0;
    QElapsedTimer wall;
    wall.start();
    // The first answer is true and grants another 0.2 s, the second is false and stops the
    // program. That makes about 0.4 s, hence the lower limit of 390 ms.
    const auto result = platform::programStarter().runAndWait(request, [&] { return ++asked < 2; });
    EXPECT_EQ(result.end, platform::ProgramRunResult::End::Stopped);
    EXPECT_EQ(asked, 2);
    EXPECT_GE(wall.elapsed(), 390);
    EXPECT_LT(wall.elapsed(), 10000);
}

} // namespace
