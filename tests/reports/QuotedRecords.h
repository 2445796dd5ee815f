#pragma once
// The records of an export file read back as a spreadsheet reads a quoted file (RFC 4180):
// for the export's tests and its fuzz target.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace test {

// The records of a file as an RFC 4180 reader reads them.
inline std::vector<QStringList> readRecords(const QByteArray& bytes) {
    const QString text = QString::fromUtf8(bytes);
    std::vector<QStringList> records;
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (quoted) {
            if (ch == QLatin1Char('"')) {
                if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                    field += ch;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += ch;
            }
        } else if (ch == QLatin1Char('"')) {
            quoted = true;
        } else if (ch == QLatin1Char(',')) {
            fields << field;
            field.clear();
        } else if (ch == QLatin1Char('\r') && i + 1 < text.size() &&
                   text[i + 1] == QLatin1Char('\n')) {
            fields << field;
            records.push_back(fields);
            fields.clear();
            field.clear();
            ++i;
        } else {
            field += ch;
        }
    }
    return records;
}

} // namespace test
