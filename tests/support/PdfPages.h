#pragma once
// What tests read of a PDF file as Qt writes it.
//
// The number of pages of a PDF file as Qt writes it (its page objects, not the page tree);
// -1 when the file cannot be read.
#include <QFile>
#include <QRegularExpression>
#include <QString>

namespace test {

inline int PdfPageCount(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QString text = QString::fromLatin1(file.readAll());
    return int(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?![s\\w])"))));
}

// The paper of a PDF file's first page in points ("612x792"); "" when none is found.
inline QString PdfPaper(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression box(
        QStringLiteral(R"(/MediaBox\s*\[\s*0\s+0\s+([0-9.]+)\s+([0-9.]+)\s*\])"));
    const auto m = box.match(QString::fromLatin1(file.readAll()));
    if (!m.hasMatch())
        return {};
    return QString::number(qRound(m.captured(1).toDouble())) + QLatin1Char('x') +
           QString::number(qRound(m.captured(2).toDouble()));
}

} // namespace test
