/*
 * Holds the built-in services that are used when a slot has neither an override nor an installed
 * service. The message box, process exit, clock, program folder and help viewer here work without
 * widgets. Each is a static object made at its first use, and the free functions at the end look
 * the slot up on every call, so a service swapped in later takes effect at once.
 */
#include "platform/Services.h"

#include "platform/MessageText.h"
#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QTime>
#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {

// Without a screen: the message goes to the standard error output and takes its default
// button, so that a program without widgets never waits for an answer that cannot come.
class StandardErrorMessageBox final : public IMessageBox {
public:
    int show(const MessageBoxRequest& r) override {
        std::fprintf(stderr, "%s: %s\n", qPrintable(r.title),
                     qPrintable(MessageTextWithLineBreaks(r.text)));
        // The third button exists only with Cancel, so it is tested first: 3 + 512 = 515 has the
        // low bits 3 and gives Cancel.
        if ((r.style & 0x7) == MsgStyle::YesNoCancel && (r.style & MsgStyle::DefaultButton3))
            return MsgResult::Cancel;
        if (MsgStyle::AsksYesNo(r.style))
            return (r.style & MsgStyle::DefaultButton2) ? MsgResult::No : MsgResult::Yes;
        return MsgResult::Ok;
    }
    void beep() override {}
};

class RealProcessExit final : public IProcessExit {
public:
    [[noreturn]] void exitNow(int code) override {
        // Ending at once runs no destructor: the program's lock file is given back here.
        releaseSingleInstanceLock();
        // _Exit does not flush the C streams, so buffered output would be lost without this.
        std::fflush(nullptr);
        std::_Exit(code);
    }
};

class RealClock final : public IClock {
public:
    QDate today() override { return QDate::currentDate(); }
    QDateTime now() override { return QDateTime::currentDateTime(); }
    double secondsSinceMidnight() override {
        // Measured in milliseconds and then divided, which keeps the fraction: 01:00:00.250 gives
        // 3600.25.
        return QTime(0, 0).msecsTo(QTime::currentTime()) / 1000.0;
    }
};

class RealProgramFolder final : public IProgramFolder {
public:
    QString path() override {
        QString p = QDir::fromNativeSeparators(QCoreApplication::applicationDirPath());
        // Callers append "/name" to this path. The size check keeps a bare "/" from becoming an
        // empty path.
        while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
            p.chop(1);
        return p;
    }
};

class NoHelpViewer final : public IHelpViewer {
public:
    void showTopic(const QString&, int) override {}
};

} // namespace

template <> IMessageBox& ServiceSlot<IMessageBox>::defaultInstance() {
    static StandardErrorMessageBox s;
    return s;
}
template <> IProcessExit& ServiceSlot<IProcessExit>::defaultInstance() {
    static RealProcessExit s;
    return s;
}
template <> IClock& ServiceSlot<IClock>::defaultInstance() {
    static RealClock s;
    return s;
}
template <> IProgramFolder& ServiceSlot<IProgramFolder>::defaultInstance() {
    static RealProgramFolder s;
    return s;
}
template <> IHelpViewer& ServiceSlot<IHelpViewer>::defaultInstance() {
    static NoHelpViewer s;
    return s;
}

IMessageBox& messageBox() { return ServiceSlot<IMessageBox>::get(); }
IProcessExit& processExit() { return ServiceSlot<IProcessExit>::get(); }
IClock& clock() { return ServiceSlot<IClock>::get(); }
IProgramFolder& programFolder() { return ServiceSlot<IProgramFolder>::get(); }
IHelpViewer& helpViewer() { return ServiceSlot<IHelpViewer>::get(); }

} // namespace platform
