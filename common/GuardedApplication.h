#pragma once
// The application object of every program: the last guard where events are dispatched.
// A database error that a handler let through ends the program with the fatal message
// "DB40" (its number and text as detail), through the exit service and after every
// database has been closed; the process never ends through std::terminate.
#include <QApplication>

#include <functional>

class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Runs `deliver` (the delivery of one event) under the guard described above.
bool DeliverGuarded(const std::function<bool()>& deliver);
