#include "data/StoredPictures.h"

#include "core/AppPaths.h"
#include "core/modIniErr.h"
#include "platform/files/WholeFile.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

namespace data {
namespace {

bool isPlainName(const QString& text, qsizetype maxLength) {
    if (text.isEmpty() || text.size() > maxLength)
        return false;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        const bool ok =
            (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
        if (!ok)
            return false;
    }
    return true;
}

constexpr qsizetype kMaxExtension = 5;
constexpr int kPieceSize = 4000;

} // namespace

void ExportPictureField(const platform::dao::Recordset& rs, QAnyStringView column,
                        const QString& path) {
    namespace errors = platform::dao::errors;
    // The file of an earlier record goes first: a failure must never show another picture.
    QFile::remove(path); // a failure (no such file) is of no interest
    QDir().mkpath(GetPathPart(1, path));
    // Written whole or not at all: never half a picture.
    platform::WholeFile file(path);
    if (!file.open())
        throw PictureFileError(errors::CannotOpenFile, path, file.reason());
    const qint64 size = rs.fieldSize(column);
    for (qint64 offset = 0; offset < size; offset += kPieceSize) {
        const QByteArray piece = rs.getChunk(column, offset, kPieceSize);
        if (piece.isEmpty() || file.write(piece) != piece.size()) {
            file.cancel();
            throw PictureFileError(errors::CannotOpenFile, path, file.reason());
        }
    }
    if (!file.commit())
        throw PictureFileError(errors::CannotOpenFile, path, file.reason());
}

void ImportPictureField(platform::dao::Recordset& rs, QAnyStringView column, const QString& path) {
    namespace errors = platform::dao::errors;
    const QString existing = ResolveExistingFile(path);
    if (existing.isEmpty()) {
        // A photo file that has gone missing is stored as an empty picture: the rest of the
        // record is still saved, and the row never holds an earlier record's picture.
        rs.appendChunk(column, QByteArray());
        return;
    }
    QFile file(existing);
    if (!file.open(QIODevice::ReadOnly))
        throw PictureFileError(errors::CannotOpenFile, path);
    const QByteArray bytes = file.readAll();
    if (bytes.size() != file.size())
        throw PictureFileError(errors::CannotOpenFile, path);
    rs.appendChunk(column, bytes);
}

QString PictureExtension(const QString& storedPath) {
    const QString fileName = GetPathPart(0, storedPath);
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0) {
        const QString ext = fileName.mid(dot + 1);
        if (isPlainName(ext, kMaxExtension))
            return QLatin1Char('.') + ext;
    }
    return QStringLiteral(".bmp");
}

QString PictureFolder() { return ProgramFolder() + QStringLiteral("/BMPS"); }

QString PictureExportPath(const QString& baseName, const QString& storedPath) {
    if (!isPlainName(baseName, 32))
        throw std::invalid_argument("picture export name must be letters and digits");
    const QString folder = QDir::cleanPath(PictureFolder());
    const QString path =
        QDir::cleanPath(folder + QLatin1Char('/') + baseName + PictureExtension(storedPath));
    // Built from plain names only, so it cannot leave the folder; checked all the same.
    if (!path.startsWith(folder + QLatin1Char('/')) ||
        path.indexOf(QLatin1Char('/'), folder.size() + 1) >= 0)
        throw std::invalid_argument("picture export path outside the picture folder");
    return path;
}

} // namespace data
