#pragma once
// Drives the modal preview window in tests: the window's entry function does not return until
// the window closes, so a test installs a driver before the action that opens it. Each preview
// window, once its first composition has ended (Ready), is handed to `whileOpen`; when it is
// still open afterwards, Finish closes it. A window whose composition is cancelled closes by
// itself and is never handed over.
#include "print/frmPrtStatus.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

namespace test {

class PreviewDriver {
public:
    using Action = std::function<void(print::frmPrtStatus& window)>;

    explicit PreviewDriver(Action whileOpen = {}) : whileOpen_(std::move(whileOpen)) {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start();
    }

    // How many preview windows were handed over.
    int shown = 0;

private:
    void poll() {
        print::frmPrtStatus* window = print::frmPrtStatus::Current();
        if (!window || window == handled_ || window->state() != print::frmPrtStatus::State::Ready)
            return;
        handled_ = window;
        ++shown;
        QPointer<print::frmPrtStatus> guard(window);
        if (whileOpen_)
            whileOpen_(*window);
        if (guard && print::frmPrtStatus::Current() == window &&
            window->state() == print::frmPrtStatus::State::Ready)
            window->cmdCancel_Click();
    }

    Action whileOpen_;
    QTimer timer_;
    QPointer<print::frmPrtStatus> handled_;
};

} // namespace test

namespace test {

// Presses Finish on the preview window while its first composition runs (at the
// composition's first check), for the life of the object.
class CompositionCanceller {
public:
    CompositionCanceller() {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            print::frmPrtStatus* window = print::frmPrtStatus::Current();
            if (window && window->state() == print::frmPrtStatus::State::Composing &&
                window != cancelled_) {
                cancelled_ = window;
                ++presses;
                window->cmdCancel_Click();
            }
        });
        timer_.start();
    }
    int presses = 0;

private:
    QTimer timer_;
    QPointer<print::frmPrtStatus> cancelled_;
};

} // namespace test
