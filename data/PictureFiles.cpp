/*
 * Derives the name of a picture's file in the folder BMPS from a base name and the path stored
 * with the picture. Of the stored path only the extension is used, and only when it is plain; its
 * folders and file name are dropped.
 */
#include "data/PictureFiles.h"

#include "common/AppPaths.h"
#include "common/modIniErr.h"

#include <QDir>
#include <stdexcept>

namespace data {
namespace {

// Compares with ASCII ranges because QChar::isLetterOrNumber would also accept letters of other
// scripts.
bool isPlainName(const QString& text, qsizetype maxLength) {
    if (text.isEmpty() || text.size() > maxLength)
        return false;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        const bool ok = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') ||
                        (u >= u'0' && u <= u'9');
        if (!ok)
            return false;
    }
    return true;
}

constexpr qsizetype kMaxExtension = 5;

} // namespace

QString PictureExtension(const QString& storedPath) {
    const QString fileName = GetPathPart(0, storedPath);
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0) {
        // "ring.old.JPG" gives ".JPG"; "ring." leaves an empty text, which isPlainName refuses, so
        // the result is ".bmp".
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
    // Both paths are cleaned, so that the prefix test below compares the same spelling of the
    // folder.
    const QString folder = QDir::cleanPath(PictureFolder());
    const QString path = QDir::cleanPath(folder + QLatin1Char('/') + baseName +
                                         PictureExtension(storedPath));
    // Built from plain names only, so it cannot leave the folder; checked all the same.
    if (!path.startsWith(folder + QLatin1Char('/')) || path.indexOf(QLatin1Char('/'), folder.size() + 1) >= 0)
        throw std::invalid_argument("picture export path outside the picture folder");
    return path;
}

} // namespace data
