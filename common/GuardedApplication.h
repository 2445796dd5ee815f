#pragma once
// The application object of every program: the last guard where events are dispatched.
// A database error that a handler let through ends the program with the fatal message
// "DB40" (its number and text as detail), through the exit service and after every
// database has been closed. Any other failure (std::exception: out of memory, an index out
// of range, ...) is reported with "Err4" and its text, the event counts as not handled and
// the program goes on; a failure while that message is open is not reported again. The
// process never ends through std::terminate for a std::exception.
#include <QApplication>

#include <functional>

class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Runs `deliver` (the delivery of one event) under the guard described above.
bool DeliverGuarded(const std::function<bool()>& deliver);
