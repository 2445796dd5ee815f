#pragma once
// The start-up measurement's stop: with the environment variable QUILLON_EXIT_AT_FIRST_WINDOW
// set (to anything but the empty text), the program writes "first window: " and the title of
// its first window, then "window size: " and its width x height, on its standard output and
// ends at once (exit code 0, nothing torn down) as soon as that window has been exposed and the
// expose has been handled (drawn). Without the variable it does nothing at all. The start-up
// benchmark runs the programs so; header-only, so that the bare Qt program it compares with stops
// the same way without linking the platform.
#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QPointer>
#include <QWindow>

#include <cstdio>
#include <cstdlib>

namespace platform {

inline constexpr const char* kExitAtFirstWindowVariable = "QUILLON_EXIT_AT_FIRST_WINDOW";

namespace detail {

// Watches every expose; the check and the stop are queued, so that they run after the
// expose has been delivered. A window that is no longer exposed by then is not counted.
class FirstWindowExit final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Expose || pending_)
            return false;
        auto* window = qobject_cast<QWindow*>(watched);
        if (!window)
            return false;
        pending_ = true;
        QMetaObject::invokeMethod(
            this,
            [this, shown = QPointer<QWindow>(window)] {
                pending_ = false;
                if (!shown || !shown->isExposed())
                    return;
                std::printf("first window: %s\nwindow size: %dx%d\n", qPrintable(shown->title()),
                            shown->width(), shown->height());
                std::fflush(stdout);
                std::_Exit(0);
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    bool pending_ = false;
};

} // namespace detail

// Call once, right after the application object exists.
inline void ExitAtFirstWindowWhenAsked() {
    if (qEnvironmentVariableIsEmpty(kExitAtFirstWindowVariable))
        return;
    auto* stop = new detail::FirstWindowExit(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(stop);
}

} // namespace platform
