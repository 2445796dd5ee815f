#include "data/upgrade/PictureConverter.h"

#include "core/AppPaths.h"
#include "core/MessageCodes.h"
#include "core/modIniErr.h"
#include "data/Clients.h"
#include "data/Jewelry.h"
#include "data/StoredPictures.h"
#include "data/upgrade/ConversionRunner.h"
#include "platform/Hourglass.h"
#include "platform/ProgramStarter.h"
#include "platform/files/WholeFile.h"
#include "platform/picture/PictureCheck.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstring>
#include <dirent.h>
#include <memory>
#include <unistd.h>

namespace data::upgrade {

using platform::dao::Recordset;

double ConverterWaitSeconds = 300;

namespace {

std::unique_ptr<QTemporaryDir> privateFolder;

constexpr int kRunsPerPicture = 2;

void removeQuietly(const QString& path) { QFile::remove(path); }

// True when `stem` names a file directly inside the private folder.
bool inPrivateFolder(const QString& stem) {
    if (!privateFolder)
        return false;
    const QString folder = QDir::cleanPath(privateFolder->path());
    const QString path = QDir::cleanPath(stem);
    return path.startsWith(folder + QLatin1Char('/')) &&
           path.indexOf(QLatin1Char('/'), folder.size() + 1) < 0;
}

// One run of the converter on `stem`; true when it delivered a picture.
bool runConverter(const QString& stem, const QString& description, bool& stopped) {
    removeQuietly(stem); // nothing of an earlier run is ever taken for this picture
    platform::ProgramRunRequest request;
    request.program = ConverterProgramPath();
    request.arguments = {stem + QStringLiteral(".cmp"), stem};
    request.workingFolder = privateFolder->path();
    request.waitSeconds = ConverterWaitSeconds;
    const auto keepWaiting = [&] {
        const bool giveUp = ConfirmOperation(GetLabelText(lbl::ConverterNotFinished) +
                                                 QStringLiteral("\r\r") + description,
                                             lbl::ConverterNotFinished);
        return !giveUp;
    };
    const platform::ProgramRunResult run =
        platform::programStarter().runAndWait(request, keepWaiting);
    using End = platform::ProgramRunResult::End;
    if (run.end == End::NotStarted)
        FailStep(msg::DB35, 0, request.program);
    if (run.end == End::Stopped) {
        stopped = true;
        return false;
    }
    return run.succeeded() && platform::FileDecodesAsPicture(stem);
}

bool flagSet(const Recordset& rs, const char* column) {
    return !rs.isNull(column) && rs.getInt16(column) != 0;
}

// Sends the picture of `pictureColumn` through the converter under the stem name; stores the
// converted picture on success. The files are removed afterwards.
bool convertPicture(Recordset& rs, const char* pictureColumn, const QString& stemName,
                    const QString& description) {
    const QString stem = ConverterStem(stemName);
    const QString input = stem + QStringLiteral(".cmp");
    struct RemoveFiles {
        QString a, b;
        ~RemoveFiles() {
            removeQuietly(a);
            removeQuietly(b);
        }
    } removing{stem, input};
    ExportPictureField(rs, pictureColumn, input);
    if (!SendConverterCommand(ConverterCommand::Conv, stem, description))
        return false;
    ImportPictureField(rs, pictureColumn, stem);
    return true;
}

// A photo of a client or item row (flag, path, picture), converted when its flag is set.
bool convertPhoto(Recordset& rs, const char* flag, const char* path, const char* picture,
                  const QString& stemName, const QString& description) {
    if (!flagSet(rs, flag))
        return true;
    if (convertPicture(rs, picture, stemName, description))
        return true;
    rs.setValue(path, QString());
    rs.setValue(flag, 0);
    return false;
}

} // namespace

void RemoveFoldersOfEndedConversions() {
    static const QRegularExpression ours(
        QStringLiteral("^quillon-convert-([0-9]+)-[A-Za-z0-9]{6}$"));
    // Only the names that can be ours are looked at further: the temporary folder can hold
    // many entries, and this runs at every start (a directory listing of Qt looks each one
    // up).
    const QDir temp(QDir::tempPath());
    QStringList candidates;
    if (DIR* dir = ::opendir(QFile::encodeName(temp.path()).constData())) {
        while (const dirent* entry = ::readdir(dir))
            if (std::strncmp(entry->d_name, "quillon-convert-", 16) == 0)
                candidates << QFile::decodeName(entry->d_name);
        ::closedir(dir);
    }
    for (const QString& name : candidates) {
        const QFileInfo fi(temp.filePath(name));
        const QRegularExpressionMatch m = ours.match(name);
        if (!m.hasMatch() || fi.isSymLink() || !fi.isDir() || fi.ownerId() != ::getuid())
            continue;
        if (platform::ProcessHasEnded(m.captured(1)))
            QDir(fi.absoluteFilePath()).removeRecursively();
    }
}

QString ConverterProgramPath() { return ProgramFolder() + QStringLiteral("/tavirel"); }

QString ConverterStem(const QString& name) {
    return privateFolder ? privateFolder->filePath(name) : QString();
}

bool SendConverterCommand(ConverterCommand command, const QString& stem,
                          const QString& description) {
    switch (command) {
    case ConverterCommand::Init: {
        // QTemporaryDir makes the folder readable by this user only. Its name carries the
        // process id, so that a folder of a run stopped dead is known for a leftover.
        RemoveFoldersOfEndedConversions();
        auto folder = std::make_unique<QTemporaryDir>(
            QDir::tempPath() + QStringLiteral("/quillon-convert-%1-XXXXXX").arg(::getpid()));
        if (!folder->isValid())
            throw platform::dao::DaoError(platform::dao::errors::CannotOpenFile, folder->path());
        folder->setAutoRemove(true);
        privateFolder = std::move(folder);
        return false;
    }
    case ConverterCommand::Shut:
        privateFolder.reset(); // removes the folder with everything in it
        return false;
    case ConverterCommand::Conv:
        break;
    }
    if (!inPrivateFolder(stem))
        return false;
    bool stopped = false;
    for (int run = 0; run < kRunsPerPicture && !stopped; ++run)
        if (runConverter(stem, description, stopped))
            return true;
    removeQuietly(stem);
    return false;
}

bool ConvertClientPicture(int32_t k) {
    Recordset& rs = ClientsTable;
    if (!flagSet(rs, "numPicture"))
        return true;
    const QString number = QString::number(k);
    rs.edit();
    const bool ok = convertPhoto(rs, "numPicture", "txtPicture", "picPicture",
                                 QStringLiteral("C") + number, QStringLiteral("Client ") + number);
    rs.update();
    return ok;
}

bool ConvertJewelryPictures(int32_t k) {
    Recordset& rs = JewelryTable;
    if (!flagSet(rs, "numPicture") && !flagSet(rs, "numPicture2"))
        return true;
    const QString number = QString::number(k);
    const QString description = QStringLiteral("Jewelry ") + number;
    rs.edit();
    const bool first = convertPhoto(rs, "numPicture", "txtPicture", "picPicture",
                                    QStringLiteral("J") + number + QLatin1Char('1'), description);
    const bool second = convertPhoto(rs, "numPicture2", "txtPicture2", "picPicture2",
                                     QStringLiteral("J") + number + QLatin1Char('2'), description);
    rs.update();
    return first && second;
}

bool ConvertStoreLogoPicture(Recordset& artRow) {
    if (artRow.isNull("picPicture") || artRow.fieldSize("picPicture") <= 0)
        return true;
    artRow.edit();
    const bool ok = convertPicture(artRow, "picPicture", QStringLiteral("logo"),
                                   QStringLiteral("Store Logo, ArtWork"));
    artRow.update();
    return ok;
}

ConverterSession::ConverterSession() { SendConverterCommand(ConverterCommand::Init); }
ConverterSession::~ConverterSession() { SendConverterCommand(ConverterCommand::Shut); }

} // namespace data::upgrade
