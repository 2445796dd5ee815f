#include "pagewright/modDataFolder.h"

#include "core/AppPaths.h"
#include "core/modIniErr.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace pagewright {

QString FolderOfPath(const QString& path) {
    const QString folder = GetPathPart(1, path);
    if (folder.isEmpty() &&
        (path.startsWith(QLatin1Char('/')) || path.startsWith(QLatin1Char('\\'))))
        return QStringLiteral("/");
    return folder;
}

QString JoinFolderAndName(const QString& folder, const QString& nameWithSeparator) {
    return folder.endsWith(QLatin1Char('/')) ? folder + nameWithSeparator.mid(1)
                                             : folder + nameWithSeparator;
}

QString ShownWithoutControls(const QString& text) {
    QString shown = text;
    for (QChar& c : shown)
        if (c.unicode() < 32 || c.unicode() == 127)
            c = QLatin1Char('?');
    return shown;
}

bool SetUpDatabaseFolder(const QString& folder) {
    QDir().mkdir(folder); // an existing folder, or one that cannot be made, shows at the copy
    CopyDatabaseIfMissing(QStringLiteral("/DUDIVERU.MDB"), ProgramFolder(), folder);
    CopyDatabaseIfMissing(QStringLiteral("/pagewright.MDB"), ProgramFolder(), folder);
    return WriteSettingValue(QStringLiteral("FileId"), QStringLiteral("DB_Path"), folder);
}

void CopyDatabaseIfMissing(const QString& fileName, const QString& sourceFolder,
                           const QString& targetFolder) {
    const QString target = JoinFolderAndName(targetFolder, fileName);
    if (FileExists(target))
        return;
    const QString sourcePath = JoinFolderAndName(sourceFolder, fileName);
    const QString resolved = ResolveExistingFile(sourcePath);
    QFile source(resolved.isEmpty() ? sourcePath : resolved);
    QTemporaryFile copy(JoinFolderAndName(targetFolder, fileName) + QStringLiteral(".XXXXXX"));
    int error = QFileDevice::NoError;
    if (!source.open(QIODevice::ReadOnly)) {
        error = source.error();
    } else if (!copy.open()) {
        error = copy.error();
    } else {
        char buffer[64 * 1024];
        for (;;) {
            const qint64 n = source.read(buffer, sizeof buffer);
            if (n < 0) {
                error = source.error();
                break;
            }
            if (n == 0)
                break;
            if (copy.write(buffer, n) != n) {
                error = copy.error();
                break;
            }
        }
        if (error == QFileDevice::NoError && !copy.flush())
            error = copy.error();
        if (error == QFileDevice::NoError) {
            copy.close();
            copy.setPermissions(source.permissions() | QFileDevice::ReadOwner |
                                QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                QFileDevice::WriteUser);
            // QFile::rename never replaces a file that appeared meanwhile.
            const QString written = copy.fileName();
            copy.setAutoRemove(false);
            if (!QFile::rename(written, target)) {
                QFile::remove(written);
                error = QFileDevice::RenameError;
            }
        }
    }
    if (error == QFileDevice::NoError)
        return;
    if (copy.autoRemove())
        copy.remove();
    ShowFatalError(msg::DB20, int16_t(error), target);
}

} // namespace pagewright
