#pragma once
#include <QString>
#include <QTemporaryDir>

namespace test {

// A temporary folder removed with the object; paths use "/".
class TempFolder {
public:
    TempFolder();
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.path() + QLatin1Char('/') + name; }
    // Writes a file below the folder (creating sub-folders) and returns its path.
    QString write(const QString& name, const QByteArray& content) const;

private:
    QTemporaryDir dir_;
};

} // namespace test
