#include "core/AppPaths.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>

#include "platform/Services.h"

QString ProgramFolder() { return platform::programFolder().path(); }

QString OwnProcessText() { return QString::number(QCoreApplication::applicationPid()); }

QString PreviewPageFile(int page) {
    return ProgramFolder() + QStringLiteral("/preview-%1-%2.bmp").arg(OwnProcessText()).arg(page);
}

QString PreviewPageProcess(const QString& fileName) {
    static const QRegularExpression pageName(QStringLiteral("^preview-([0-9]+)-[0-9]+\\.bmp$"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = pageName.match(fileName);
    return m.hasMatch() ? m.captured(1) : QString();
}

OutputNote::OutputNote(const QString& target) {
    static QAtomicInt counter;
    const QString note = ProgramFolder() + QStringLiteral("/output-%1-%2.note")
                                               .arg(OwnProcessText())
                                               .arg(counter.fetchAndAddRelaxed(1) + 1);
    QFile f(note);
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
    static const QRegularExpression noteName(QStringLiteral("^output-([0-9]+)-[0-9]+\\.note$"));
    const QRegularExpressionMatch m = noteName.match(fileName);
    return m.hasMatch() ? m.captured(1) : QString();
}
