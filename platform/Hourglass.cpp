#include "platform/Hourglass.h"

#include <QCursor>
#include <QGuiApplication>

namespace platform {
namespace {
// The hourglasses and normal pointers alive, and whether the wait cursor is set.
int gHourglasses = 0;
int gNormalPointers = 0;
bool gWaitCursor = false;

void showPointer() {
    const bool wait = gHourglasses > 0 && gNormalPointers == 0;
    if (wait == gWaitCursor)
        return;
    gWaitCursor = wait;
    // A process without a screen (a headless tool) counts the hourglass but has no pointer.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    if (wait)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QGuiApplication::restoreOverrideCursor();
}
} // namespace

Hourglass::Hourglass() {
    ++gHourglasses;
    showPointer();
}

Hourglass::~Hourglass() {
    --gHourglasses;
    showPointer();
}

NormalPointer::NormalPointer() {
    ++gNormalPointers;
    showPointer();
}

NormalPointer::~NormalPointer() {
    --gNormalPointers;
    showPointer();
}

bool hourglassOn() { return gWaitCursor; }

} // namespace platform
