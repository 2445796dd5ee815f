/*
 * Prepares a database folder and offers small path and text helpers. SetUpDatabaseFolder makes the
 * folder, has CopyDatabaseIfMissing place two databases in it, and then records the folder in the
 * settings. The copy gathers an error number and a reason from whichever step fails and reports
 * them at one place at its end.
 */
#include "pagewright/modDataFolder.h"

#include "core/AppPaths.h"
#include "core/modIniErr.h"
#include "platform/files/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace pagewright {

QString FolderOfPath(const QString& path) {
    const QString folder = GetPathPart(1, path);
    // An empty folder part is ambiguous: "/name" lies in the root and gives "/", while a bare
    // "name" has no folder and stays empty.
    if (folder.isEmpty() &&
        (path.startsWith(QLatin1Char('/')) || path.startsWith(QLatin1Char('\\'))))
        return QStringLiteral("/");
    return folder;
}

// The name must begin with its separator, because its first character is dropped when the folder
// ends in "/": "/" and "/DUDIVERU.MDB" give "/DUDIVERU.MDB".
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

// mkdir makes a single level, so the parent folder must already exist.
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
    // When nothing was resolved the plain path is still opened, so that the failure yields an
    // error number and a reason naming that path.
    QFile source(resolved.isEmpty() ? sourcePath : resolved);
    platform::WholeFile copy(target);
    int error = QFileDevice::NoError;
    QString reason;
    if (!source.open(QIODevice::ReadOnly)) {
        error = source.error();
        reason = QStringLiteral("%1: %2").arg(source.fileName(), source.errorString());
    } else if (!copy.open()) {
        error = QFileDevice::OpenError;
    } else {
        // Owner and user rights are added because a read-only source would otherwise pass its
        // protection on to the copy.
        copy.setFinalPermissions(source.permissions() | QFileDevice::ReadOwner |
                                 QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                 QFileDevice::WriteUser);
        char buffer[64 * 1024];
        for (qint64 n; (n = source.read(buffer, sizeof buffer)) != 0;) {
            if (n < 0) {
                error = source.error();
                reason = QStringLiteral("%1: %2").arg(source.fileName(), source.errorString());
                break;
            }
            // A short write just ends the loop with error still unset; the commit below is what
            // turns it into WriteError.
            if (copy.write(buffer, n) != n)
                break;
        }
        // Every write, the flush and the sync are checked before the copy takes its name;
        // a file that appeared meanwhile is never replaced.
        if (error == QFileDevice::NoError && !copy.commit(platform::WholeFile::Existing::Keep))
            error = QFileDevice::WriteError;
    }
    if (error == QFileDevice::NoError)
        return;
    // Cancelled before the message, since that call ends the program. An empty reason means the
    // source gave no error, so the copy's own reason is used.
    copy.cancel();
    if (reason.isEmpty())
        reason = copy.reason();
    ShowFatalError(msg::DB20, int16_t(error), FileAndReason(target, reason));
}

} // namespace pagewright
