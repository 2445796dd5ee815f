#include "data/RepairNote.h"

#include "core/modIniErr.h"
#include "platform/dao/Dao.h"
#include "platform/dao/FileHold.h"
#include "platform/files/SyncedCopy.h"
#include "platform/files/WholeFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace data {

namespace {

// The first bytes of the file, which hold its change counter: a write over it changes them.
QByteArray header(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(100) : QByteArray();
}

// True when `name` is a name that a repair of `path` gives the damaged copy:
// "<path>.damaged" with or without a number.
bool isKeptCopyName(const QString& path, const QString& name) {
    const QString stem = path + QStringLiteral(".damaged");
    if (!name.startsWith(stem))
        return false;
    const QString number = name.mid(stem.size());
    return std::all_of(number.begin(), number.end(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

} // namespace

QString RepairNotePath(const QString& path) { return path + QStringLiteral(".repair"); }

bool NoteRepairUnderWay(const QString& path, const QString& damaged) {
    return platform::WriteWholeFile(RepairNotePath(path), damaged.toUtf8());
}

void EndRepairNote(const QString& path) { QFile::remove(RepairNotePath(path)); }

void SettleUnfinishedRepair(const QString& path) {
    if (path.isEmpty())
        return;
    QFile note(RepairNotePath(path));
    if (!note.open(QIODevice::ReadOnly))
        return;
    const QString damaged = QString::fromUtf8(note.read(4096)).trimmed();
    note.close();
    if (!isKeptCopyName(path, damaged)) {
        EndRepairNote(path);
        return;
    }
    // A copy stopped while it was being made is never the kept one: the file it was made of
    // is still in place.
    QFile::remove(platform::PartOfCopy(damaged));
    if (!QFileInfo::exists(damaged)) {
        EndRepairNote(path);
        return;
    }
    const QString list = damaged + QStringLiteral(".txt");
    // A write of the repaired rows stopped halfway is rolled back first, as the engine does
    // before it reads: the file is then either the damaged one or the repaired one.
    try {
        platform::dao::FileHold::take(path);
    } catch (const platform::dao::DaoError&) {
        return; // another program holds the file: settled at the next start
    }
    std::error_code ec;
    const bool sameFile =
        std::filesystem::equivalent(path.toStdString(), damaged.toStdString(), ec);
    if (sameFile || header(path) == header(damaged)) {
        // The file still holds every damaged row: the copy is not needed, and the next repair
        // keeps it anew.
        QFile::remove(list);
        QFile::remove(damaged);
        EndRepairNote(path);
        return;
    }
    EndRepairNote(path);
    QString kept = GetLabelText(lbl::RepairKeptAs).arg(damaged);
    if (QFileInfo::exists(list))
        kept += QLatin1Char('\r') + GetLabelText(lbl::RepairListAt).arg(list);
    ShowInfoMessage(msg::DB226, path + QLatin1Char('\r') + kept);
}

} // namespace data
