/*
 * Runs outside programs through QProcess, either letting them go at once or waiting for their end.
 * Both ways first check that the path is an executable file and then use its absolute form. The
 * waiting way alternates between sleeping until the program ends or the period is over, and asking
 * the caller whether to wait on. The starter itself is reached through the service slot, so an
 * override or installed one comes before it.
 */
#include "platform/ProgramStarter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <limits>

namespace platform {
namespace {

bool isRunnableFile(const QFileInfo& fi) { return fi.isFile() && fi.isExecutable(); }

class RealProgramStarter final : public IProgramStarter {
public:
    bool startDetached(const QString& program) override {
        const QFileInfo fi(program);
        if (!isRunnableFile(fi))
            return false;
        QProcess p;
        p.setProgram(fi.absoluteFilePath());
        p.setArguments({});
        p.setWorkingDirectory(fi.absolutePath());
        return p.startDetached();
    }

    ProgramRunResult runAndWait(const ProgramRunRequest& request,
                                const std::function<bool()>& keepWaiting) override {
        using End = ProgramRunResult::End;
        const QFileInfo fi(request.program);
        if (!isRunnableFile(fi))
            return {};
        QProcess p;
        p.setProgram(fi.absoluteFilePath());
        p.setArguments(request.arguments);
        p.setWorkingDirectory(request.workingFolder);
        p.setStandardInputFile(QProcess::nullDevice());
        p.setStandardOutputFile(QProcess::nullDevice());
        p.setStandardErrorFile(QProcess::nullDevice());
        p.start();
        if (!p.waitForStarted(-1))
            return {};
        // The limit is in whole milliseconds: 2.5 seconds give 2500.
        const qint64 limit = qint64(request.waitSeconds * 1000);
        QElapsedTimer waited;
        waited.start();
        // The wait sleeps in an event loop that ends when the program ends or the time is up,
        // so that window events are dispatched and no CPU is used meanwhile.
        QEventLoop loop;
        QTimer timeUp;
        timeUp.setSingleShot(true);
        QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
        QObject::connect(&timeUp, &QTimer::timeout, &loop, &QEventLoop::quit);
        // The state is read anew on each pass, since the loop below is left both when the program
        // ends and when the time is up.
        while (p.state() != QProcess::NotRunning) {
            const qint64 left = limit - waited.elapsed();
            if (left > 0) {
                // An event loop needs the application object; without one the wait blocks in
                // QProcess instead.
                if (QCoreApplication::instance()) {
                    // The timer takes an int, so one sleep is capped at 2147483647 ms, about 24.8
                    // days; a longer wait goes on in the next pass with what is left.
                    timeUp.start(int(std::min<qint64>(left, std::numeric_limits<int>::max())));
                    loop.exec();
                    timeUp.stop();
                } else {
                    p.waitForFinished(int(std::min<qint64>(left, std::numeric_limits<int>::max())));
                }
                continue;
            }
            if (keepWaiting()) {
                // Counting restarts after the answer, so the time spent answering is not taken
                // from the next period.
                waited.restart();
                continue;
            }
            p.kill();
            // kill() only requests the end; this wait collects the ended process before the
            // QProcess object is destroyed.
            p.waitForFinished(-1);
            return {End::Stopped, -1};
        }
        if (p.exitStatus() == QProcess::CrashExit)
            return {End::Crashed, -1};
        return {End::Exited, p.exitCode()};
    }
};

} // namespace

template <> IProgramStarter& ServiceSlot<IProgramStarter>::defaultInstance() {
    static RealProgramStarter s;
    return s;
}
IProgramStarter& programStarter() { return ServiceSlot<IProgramStarter>::get(); }

} // namespace platform
