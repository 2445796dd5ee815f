#pragma once
// Replaceable services: everything that talks to the person at the desk, the clock,
// the machine or the process goes through one of these, so that tests can script the
// answers and record the calls. Each service has a default that does the real thing;
// `ServiceOverride` swaps in another for a scope.
//
// This header and the defaults of its services need no widgets. The message box and the help
// viewer that a person sees are the screen kit's: a program installs them at start
// (`InstallScreenServices`, platform/widgets/ScreenServices.h) as the defaults; without them a
// message goes to the standard error output and is answered with its default button, and a
// help topic is not shown.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <cstdint>

namespace platform {

// Button and icon bits of a message box style, added together into one style number.
namespace MsgStyle {
inline constexpr int OkOnly = 0;
inline constexpr int YesNoCancel = 3;
inline constexpr int YesNo = 4;
inline constexpr int Critical = 16;
inline constexpr int Question = 32;
inline constexpr int Exclamation = 48;
inline constexpr int Information = 64;
inline constexpr int DefaultButton2 = 256;
inline constexpr int DefaultButton3 = 512;
// True for a box that asks Yes or No (with or without Cancel).
inline constexpr bool AsksYesNo(int style) {
    return (style & 0x7) == YesNo || (style & 0x7) == YesNoCancel;
}
} // namespace MsgStyle

// The buttons a message box returns.
namespace MsgResult {
inline constexpr int Ok = 1;
inline constexpr int Cancel = 2;
inline constexpr int Yes = 6;
inline constexpr int No = 7;
} // namespace MsgResult

struct MessageBoxRequest {
    QString code;     // the message code, "" for questions and fixed boxes
    QString labelKey; // the question's label key, "" for messages
    QString text;     // the composed text, single CR line breaks
    QString title;
    int style = 0;
    // Text that the box keeps folded away until the user asks to see it ("" = none): plain
    // text, its own line breaks kept.
    QString details;
};

class IMessageBox {
public:
    virtual ~IMessageBox() = default;
    virtual int show(const MessageBoxRequest& request) = 0;
    virtual void beep() = 0;
};

// Ends the process at once; never returns (a test double throws instead).
class IProcessExit {
public:
    virtual ~IProcessExit() = default;
    [[noreturn]] virtual void exitNow(int code) = 0;
};

class IClock {
public:
    virtual ~IClock() = default;
    virtual QDate today() = 0;
    virtual QDateTime now() = 0;
    // Seconds since midnight, with fractions.
    virtual double secondsSinceMidnight() = 0;
};

class IProgramFolder {
public:
    virtual ~IProgramFolder() = default;
    // The folder that holds the programs, with "/" separators and no trailing "/".
    virtual QString path() = 0;
};

class IHelpViewer {
public:
    virtual ~IHelpViewer() = default;
    virtual void showTopic(const QString& helpFile, int topic) = 0;
};

template <class T> class ServiceSlot {
public:
    static T& get() { return current ? *current : installed ? *installed : defaultInstance(); }
    static T* set(T* s) {
        T* old = current;
        current = s;
        return old;
    }
    // Makes `s` the default in place of the built-in one, below any override.
    static void install(T* s) { installed = s; }

private:
    static T& defaultInstance();
    static inline T* current = nullptr;
    static inline T* installed = nullptr;
};

template <> IMessageBox& ServiceSlot<IMessageBox>::defaultInstance();
template <> IProcessExit& ServiceSlot<IProcessExit>::defaultInstance();
template <> IClock& ServiceSlot<IClock>::defaultInstance();
template <> IProgramFolder& ServiceSlot<IProgramFolder>::defaultInstance();
template <> IHelpViewer& ServiceSlot<IHelpViewer>::defaultInstance();

IMessageBox& messageBox();
IProcessExit& processExit();
IClock& clock();
IProgramFolder& programFolder();
IHelpViewer& helpViewer();

// Installs a service for the life of the object and puts the previous one back.
template <class T> class ServiceOverride {
public:
    explicit ServiceOverride(T* s) : previous_(ServiceSlot<T>::set(s)) {}
    ~ServiceOverride() { ServiceSlot<T>::set(previous_); }
    ServiceOverride(const ServiceOverride&) = delete;
    ServiceOverride& operator=(const ServiceOverride&) = delete;

private:
    T* previous_;
};

} // namespace platform
