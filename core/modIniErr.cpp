/*
 * Builds message boxes and questions from texts looked up by key, and offers the settings, path,
 * text and waiting helpers that go with them. A coded message runs from its severity wrapper to
 * ShowMessageByCode, which fetches the text through GetMessageText and hands a request to the
 * platform's message box; questions take the same way through ConfirmOperation. Failures are first
 * turned into a cause text, then shown. The lookups depend on the global paths MessageFilePath and
 * SettingsFilePath, which have to be set before the first call.
 */
#include "core/modIniErr.h"

#include "core/FileWriteFailure.h"
#include "core/records.h"
#include "platform/Hourglass.h"
#include "platform/ProfileFile.h"
#include "platform/dao/Dao.h"
#include "platform/Services.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cmath>

using platform::MsgStyle::Critical;
using platform::MsgStyle::Exclamation;
using platform::MsgStyle::Information;

namespace {
const QString kCR = QStringLiteral("\r");

QString profileValue(const QString& path, const QString& section, const QString& key) {
    // The cut applies to message and label texts as well as to settings, so a longer entry in the
    // file loses its end.
    return platform::readProfileString(path, section, key).left(kMaxProfileValue);
}
// Sleeps `ms` milliseconds in an event loop of its own, so that window events and timers
// are dispatched while the process uses no CPU; without an application, a plain sleep.
void waitOnEvents(int ms) {
    if (!QCoreApplication::instance()) {
        QThread::msleep(ulong(ms));
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    // Other handlers of the program can run inside this call, so a caller must expect its state to
    // have changed when the wait returns.
    loop.exec();
}
} // namespace

int ShowMessageByCode(MsgCode code, const QString& extra, int style) {
    return ShowMessageByCode(code, extra, style, QString());
}

int ShowMessageByCode(MsgCode code, const QString& extra, int style, const QString& details) {
    platform::messageBox().beep();
    const platform::NormalPointer pointer; // the user answers with the normal pointer
    platform::MessageBoxRequest r;
    r.code = QString::fromLatin1(code.value);
    r.text = r.code + kCR + GetMessageText(code) + kCR + kCR + extra;
    r.title = QStringLiteral("QUILLON - Message");
    r.style = style;
    r.details = details;
    return platform::messageBox().show(r);
}

int ShowErrorMessage(MsgCode code, const QString& extra) {
    return ShowMessageByCode(code, extra, Critical);
}
int ShowWarningMessage(MsgCode code, const QString& extra) {
    return ShowMessageByCode(code, extra, Exclamation);
}
int ShowInfoMessage(MsgCode code, const QString& extra) {
    return ShowMessageByCode(code, extra, Information);
}
int ShowInfoNotice(MsgCode code) { return ShowMessageByCode(code, QString(), Information); }

QString SaveFailureCause(int errorNumber) {
    namespace errors = platform::dao::errors;
    switch (errorNumber) {
    case errors::ReadOnly:
    case errors::CannotOpenFile:
        return GetLabelText(lbl::SaveCauseReadOnly);
    case errors::DiskFull:
        return GetLabelText(lbl::SaveCauseDiskFull);
    case errors::Locked:
        return GetLabelText(lbl::SaveCauseInUse);
    default:
        // The label needs no blank at its end, because NumberWithSign puts one before a number
        // that is not negative: 3100 is appended as " 3100".
        return GetLabelText(lbl::SaveCauseOther) + NumberWithSign(errorNumber);
    }
}

QString DatabaseCause(int errorNumber) {
    namespace errors = platform::dao::errors;
    // Unlike SaveFailureCause, this tells a missing file and a damaged one apart from the rest,
    // and it takes its own set of labels for the causes both know.
    switch (errorNumber) {
    case errors::Locked:
        return GetLabelText(lbl::CauseInUse);
    case errors::DiskFull:
        return GetLabelText(lbl::CauseDiskFull);
    case errors::ReadOnly:
    case errors::CannotOpenFile:
        return GetLabelText(lbl::CauseReadOnly);
    case errors::FileNotFound:
        return GetLabelText(lbl::CauseMissing);
    case errors::DatabaseDamaged:
    case errors::UnrecognizedFormat:
        return GetLabelText(lbl::CauseDamaged);
    default:
        return GetLabelText(lbl::CauseOther) + NumberWithSign(errorNumber);
    }
}

void ShowFatalCause(MsgCode code, const QString& cause, const QString& path) {
    ShowErrorMessage(code, cause + QLatin1Char('\r') + path);
    platform::processExit().exitNow(1);
    std::abort(); // not reached: the exit service never returns
}

int ShowSaveFailure(const std::exception& failure) {
    // The pointer form of the cast gives null for another exception type instead of throwing. The
    // number is then 0, which falls to the default case of SaveFailureCause and shows as " 0"
    // after the label.
    const auto* error = dynamic_cast<const platform::dao::DaoError*>(&failure);
    return ShowInfoMessage(msg::DB23, SaveFailureCause(error ? error->number() : 0));
}

int ShowDatabaseFailure(const std::exception& failure) {
    // A picture that could not be put into the program folder: the file and why (a full disk,
    // a folder that cannot be written), never the bare error number of the database.
    if (const auto* file = dynamic_cast<const FileWriteFailure*>(&failure);
        file && !file->failureReason().isEmpty())
        return ShowErrorMessage(msg::DB210,
                                FileAndReason(file->failedFile(), file->failureReason()));
    // A file failure without a reason also ends up here, with its own text read as UTF-8.
    return ShowErrorMessage(msg::DB33, QString::fromUtf8(failure.what()));
}

QString FileAndReason(const QString& path, const QString& reason) {
    return reason.isEmpty() ? path : path + QLatin1Char('\r') + reason;
}

// Error 53 with the detail "x" shows as " 53 x", the first blank coming from NumberWithSign.
void ShowFatalError(MsgCode code, int16_t errorNumber, const QString& detail) {
    // A message without an error number (0) shows none: the detail alone, never a stray " 0".
    ShowErrorMessage(
        code, errorNumber == 0 ? detail : NumberWithSign(errorNumber) + QLatin1Char(' ') + detail);
    platform::processExit().exitNow(1);
    std::abort(); // not reached: the exit service never returns
}

QString GetMessageText(MsgCode code) {
    return profileValue(MessageFilePath, QStringLiteral("Messages"),
                        QString::fromLatin1(code.value));
}

QString GetLabelText(LabelKey key) { return GetLabelTextByKey(QString::fromLatin1(key.value)); }

QString GetLabelTextByKey(const QString& key) {
    return profileValue(MessageFilePath, QStringLiteral("Labels"), key);
}

bool ConfirmOperation(const QString& question, LabelKey asked) {
    const platform::NormalPointer pointer; // the user answers with the normal pointer
    platform::MessageBoxRequest r;
    r.labelKey = QString::fromLatin1(asked.value);
    r.text = GetLabelText(lbl::ConfirmHeading) + kCR + kCR + question;
    r.title = QStringLiteral("Quillon - Confirm Operation");
    r.style = platform::MsgStyle::YesNo | platform::MsgStyle::Question |
              platform::MsgStyle::DefaultButton2;
    // Anything but Yes counts as a refusal, so callers go ahead on an explicit consent alone.
    return platform::messageBox().show(r) == platform::MsgResult::Yes;
}

// The key serves twice: it finds the text of the question and goes along in the request as its
// labelKey.
bool ConfirmLabel(LabelKey question) { return ConfirmOperation(GetLabelText(question), question); }

bool ConfirmDiscardChanges() { return ConfirmLabel(lbl::DiscardChanges); }

// Takes nothing from the message file, so the box can still appear with its full text when that
// file cannot be read.
void ShowFixedBox(const QString& text) {
    const platform::NormalPointer pointer; // the user answers with the normal pointer
    platform::MessageBoxRequest r;
    r.text = text;
    r.title = QCoreApplication::applicationName();
    r.style = platform::MsgStyle::OkOnly;
    platform::messageBox().show(r);
}

QString GetSettingValue(const QString& section, const QString& key) {
    return profileValue(SettingsFilePath, section, key);
}

bool WriteSettingValue(const QString& section, const QString& key, const QString& value) {
    return platform::writeProfileString(SettingsFilePath, section, key, value);
}

void ReadStartupSettings() {
    OwnerName = GetSettingValue(QStringLiteral("Registration"), QStringLiteral("Name"));
    // The cut works on characters, not on the parts of the version: "3.12" is kept as "3.1".
    DataFileVersion = GetSettingValue(QStringLiteral("FileId"), QStringLiteral("Version")).left(3);
}

QString GetFileExtension(const QString& path) {
    // The search covers the folders too: "a.b/c" gives ".b/c", while "ring.tar.gz" gives ".gz".
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? path : path.mid(dot);
}

QString GetPathPart(int16_t wantFolder, const QString& path) {
    // A separator that does not occur yields -1, so the larger of the two is the last one of
    // either kind, and it is negative just when the path has none. "C:\pics/ring.jpg" splits into
    // "C:\pics" and "ring.jpg".
    const qsizetype sep =
        std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    if (wantFolder != 0)
        return sep < 0 ? QString() : path.left(sep);
    return sep < 0 ? path : path.mid(sep + 1);
}

QString ResolveExistingFile(const QString& path) {
    if (path.isEmpty() || path.contains(QLatin1Char('*')) || path.contains(QLatin1Char('?')))
        return {};
    QString p = path;
    // Qt takes "/" as a separator on every platform, but "\" on Windows alone, so stored Windows
    // paths are converted before the disk is asked.
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QFileInfo exact(p);
    if (exact.exists())
        return exact.isFile() ? exact.absoluteFilePath() : QString();
    const QString folder = GetPathPart(1, p);
    const QString name = GetPathPart(0, p);
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    if (!dir.exists())
        return {};
    // Only the file name is compared without case; the folder has to be found as it is written.
    // When several names differ in case alone, the first in the directory's listing wins.
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
    for (const QFileInfo& fi : entries)
        if (fi.fileName().compare(name, Qt::CaseInsensitive) == 0)
            return fi.absoluteFilePath();
    return {};
}

bool FileExists(const QString& path) { return !ResolveExistingFile(path).isEmpty(); }

// Positions count from 1 and the insertion goes before that character: "abcd", 3 and "X" give
// "abXcd". A position past the end appends. It must be at least 1, as QString::left returns the
// whole text for a negative length.
QString InsertText(const QString& text, int16_t position, const QString& insertion) {
    return text.left(position - 1) + insertion + text.mid(position - 1);
}

// Positions count from 1 here as well: "abcdef" from 2 with count 3 leaves "aef". A count that
// reaches past the end removes the rest of the text.
QString DeleteText(const QString& text, int16_t position, int16_t count) {
    return text.left(position - 1) + text.mid(position - 1 + count);
}

void WaitSeconds(float seconds) {
    if (seconds <= 0)
        return;
    constexpr double kDay = 86400.0;
    // The longest sleep between two readings of the clock, so that a clock that is set while
    // we wait (or a test's clock) is seen soon.
    constexpr double kLongestSleep = 0.05;
    const double start = platform::clock().secondsSinceMidnight();
    for (;;) {
        const double now = platform::clock().secondsSinceMidnight();
        // A reading below the start means that midnight has passed: from 86399.5 to 0.3 is 0.5 +
        // 0.3 = 0.8 seconds. Just one wrap can be told this way, so a wait has to be shorter than
        // a day.
        const double elapsed = now >= start ? now - start : (kDay - start) + now;
        if (elapsed >= seconds)
            return;
        const double sleep = std::min(double(seconds) - elapsed, kLongestSleep);
        // Rounded up to whole milliseconds, so that a rest of 0.0004 seconds sleeps 1 ms instead
        // of spinning with sleeps of 0.
        waitOnEvents(std::max(1, int(std::ceil(sleep * 1000))));
    }
}

QString GetVersionText() { return QStringLiteral("5.0"); }

QString NumberWithSign(long long value) {
    const QString digits = QString::number(value);
    return value < 0 ? digits : QLatin1Char(' ') + digits;
}
