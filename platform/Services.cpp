#include "platform/Services.h"

#include "platform/widgets/HelpViewer.h"
#include "platform/SingleInstance.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {

QString withLineBreaks(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

class RealMessageBox final : public IMessageBox {
public:
    int show(const MessageBoxRequest& r) override {
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(r.title);
        box.setTextFormat(Qt::PlainText);
        box.setText(withLineBreaks(r.text));
        box.setWindowModality(Qt::ApplicationModal);
        switch (r.style & 0x70) {
        case MsgStyle::Critical:
            box.setIcon(QMessageBox::Critical);
            break;
        case MsgStyle::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case MsgStyle::Exclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        case MsgStyle::Information:
            box.setIcon(QMessageBox::Information);
            break;
        default:
            break;
        }
        if ((r.style & 0x7) == MsgStyle::YesNo) {
            QPushButton* yes = box.addButton(QMessageBox::Yes);
            QPushButton* no = box.addButton(QMessageBox::No);
            box.setDefaultButton((r.style & MsgStyle::DefaultButton2) ? no : yes);
            box.setEscapeButton(no);
            box.exec();
            return box.clickedButton() == yes ? MsgResult::Yes : MsgResult::No;
        }
        box.addButton(QMessageBox::Ok);
        box.exec();
        return MsgResult::Ok;
    }
    void beep() override { QApplication::beep(); }
};

class RealProcessExit final : public IProcessExit {
public:
    [[noreturn]] void exitNow(int code) override {
        // Ending at once runs no destructor: the program's lock file is given back here.
        releaseSingleInstanceLock();
        std::fflush(nullptr);
        std::_Exit(code);
    }
};

class RealClock final : public IClock {
public:
    QDate today() override { return QDate::currentDate(); }
    QDateTime now() override { return QDateTime::currentDateTime(); }
    double secondsSinceMidnight() override {
        return QTime(0, 0).msecsTo(QTime::currentTime()) / 1000.0;
    }
};

class RealProgramFolder final : public IProgramFolder {
public:
    QString path() override {
        QString p = QDir::fromNativeSeparators(QCoreApplication::applicationDirPath());
        while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
            p.chop(1);
        return p;
    }
};

class RealHelpViewer final : public IHelpViewer {
public:
    void showTopic(const QString& helpFile, int topic) override {
        HelpViewer::open(helpFile, topic);
    }
};

} // namespace

template <> IMessageBox& ServiceSlot<IMessageBox>::defaultInstance() {
    static RealMessageBox s;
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
    static RealHelpViewer s;
    return s;
}

IMessageBox& messageBox() { return ServiceSlot<IMessageBox>::get(); }
IProcessExit& processExit() { return ServiceSlot<IProcessExit>::get(); }
IClock& clock() { return ServiceSlot<IClock>::get(); }
IProgramFolder& programFolder() { return ServiceSlot<IProgramFolder>::get(); }
IHelpViewer& helpViewer() { return ServiceSlot<IHelpViewer>::get(); }

} // namespace platform
