#pragma once
// Starting outside programs: always without a shell, the path as the program and the
// arguments passed as they are.
#include "platform/Services.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace platform {

// One run of a program that is waited for.
struct ProgramRunRequest {
    QString program;       // the program file, a fixed path
    QStringList arguments; // each handed over as one argument
    QString workingFolder;
    double waitSeconds = 300; // how long to wait before asking whether to wait longer
};

// How a run that was waited for ended.
struct ProgramRunResult {
    enum class End {
        NotStarted, // the file is missing, not executable, or would not start
        Exited,     // ended by itself; exitCode holds its status
        Crashed,    // ended by a signal or a crash
        Stopped,    // stopped because waiting was given up
    };
    End end = End::NotStarted;
    int exitCode = -1;

    bool succeeded() const { return end == End::Exited && exitCode == 0; }
};

class IProgramStarter {
public:
    virtual ~IProgramStarter() = default;
    // Starts the program and does not wait for it. False when the file is missing or
    // cannot be started.
    virtual bool startDetached(const QString& program) = 0;

    // Starts the program and waits for its end, dispatching events the whole time. Each
    // time `waitSeconds` pass without an end, `keepWaiting` is asked: true waits as long
    // again, false stops the program (it is ended and reaped) and gives Stopped. The
    // program's output channels are discarded. Starters that cannot wait (stand-ins of
    // other services) start nothing.
    virtual ProgramRunResult runAndWait(const ProgramRunRequest& request,
                                        const std::function<bool()>& keepWaiting) {
        (void)request;
        (void)keepWaiting;
        return {};
    }
};

template <> IProgramStarter& ServiceSlot<IProgramStarter>::defaultInstance();
IProgramStarter& programStarter();

} // namespace platform
