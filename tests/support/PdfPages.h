#pragma once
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

} // namespace test
