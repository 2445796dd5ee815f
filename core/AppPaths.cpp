/*
 * Builds the names of files in the program folder that carry a process id, and gets that id back
 * out of such a name. Each builder and its reader share a head and an ending, so a change to one
 * needs the same change in the other. An OutputNote must live as long as the write it describes,
 * because its destructor removes the file.
 */
#include "core/AppPaths.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QFile>

#include "platform/Services.h"
#include "platform/files/WholeFile.h"

QString ProgramFolder() { return platform::programFolder().path(); }

QString OwnProcessText() { return QString::number(QCoreApplication::applicationPid()); }

QString PreviewPageFile(int page) {
    return ProgramFolder() + QStringLiteral("/preview-%1-%2.bmp").arg(OwnProcessText()).arg(page);
}

QString PreviewPageProcess(const QString& fileName) {
    constexpr QStringView head = u"preview-";
    if (!fileName.startsWith(head, Qt::CaseInsensitive))
        return {};
    return platform::LeftoverProcess(QStringView(fileName).sliced(head.size()), u".bmp",
                                     Qt::CaseInsensitive)
        .toString();
}

OutputNote::OutputNote(const QString& target) {
    static QAtomicInt counter;
    const QString note = ProgramFolder() + QStringLiteral("/output-%1-%2.note")
                                               .arg(OwnProcessText())
                                               .arg(counter.fetchAndAddRelaxed(1) + 1);
    QFile f(note);
    // The flush hands the path to the system before the target is written. After a failed write
    // the partial note is removed and note_ stays empty.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(target.toUtf8()) >= 0 &&
        f.flush())
        note_ = note;
    else if (f.isOpen())
        f.remove();
}

OutputNote::~OutputNote() {
    if (!note_.isEmpty())
        QFile::remove(note_);
}

QString OutputNoteProcess(const QString& fileName) {
    constexpr QStringView head = u"output-";
    if (!fileName.startsWith(head))
        return {};
    return platform::LeftoverProcess(QStringView(fileName).sliced(head.size()), u".note")
        .toString();
}
