#pragma once
// The runner of every in-place database conversion: both gates hand an older file to it.
//
// The conversion of one file is one transaction. The runner takes the file's write lock at
// once, reads the stored version again (another program may have converted the file
// meanwhile: then it returns, doing nothing), runs the steps that version needs with their
// pauses, writes the current version, commits and shows its notice. Any failure (an engine
// error, a failed commit, a failure a step reports) rolls everything back first, so the file
// is exactly as it was, and then ends the program with the step's own code and detail, or
// else "DB34" with the engine's error number and the file's path. A stopped or killed
// conversion therefore starts again from the beginning at the next opening.
//
// While it runs, the hourglass is shown, no user input reaches the windows (notices and
// questions of the steps excepted) and, for appraisal files, KeepUpdateDates is True; both
// are put back afterwards, on success and on failure.
#include "core/MessageCodes.h"
#include "platform/dao/Dao.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace data::upgrade {

// A failure that a step reports instead of ending the program itself; the runner undoes
// the conversion and then ends the program with it.
struct StepFailure {
    MsgCode code;
    int16_t errorNumber = 0;
    QString detail;
};
// Throws StepFailure: the step stops here and the conversion is undone.
[[noreturn]] void FailStep(MsgCode code, int16_t errorNumber, const QString& detail);

struct ConversionStep {
    int16_t toVersion; // runs when the stored version is below this one
    void (*run)();
    float pauseAfter = 0; // seconds of WaitSeconds after the step
};

struct Conversion {
    platform::dao::Database* database = nullptr; // the open file being converted
    std::function<int32_t()> readVersion;        // the stored version (0 when there is none)
    std::function<void()> writeVersion;          // stores currentVersion
    int16_t currentVersion = 5;
    std::vector<ConversionStep> steps; // oldest first
    bool keepUpdateDates = false;      // KeepUpdateDates is True while it runs
    MsgCode doneNotice{""};            // shown after the commit
    // Set while this build lacks a step to the current version: after the steps it has,
    // everything is undone and the program ends with this code and the path.
    std::optional<MsgCode> unfinished;
};

// Converts the file as described above; returns only when the file holds the current
// version (converted now or meanwhile by another program).
void RunConversion(const Conversion& conversion);

// The steps that a file of `storedVersion` runs, in order.
std::vector<ConversionStep> StepsFor(const Conversion& conversion, int32_t storedVersion);

} // namespace data::upgrade
