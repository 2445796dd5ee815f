#pragma once
// Names of the files that stored pictures are exported to and imported from.
#include <QString>

namespace data {

// The extension that a picture exported from `storedPath` gets: the text after the last
// "." of the path's file-name part ("\" and "/" both separate folders), with its dot, when
// it is one to five ASCII letters and digits; ".bmp" otherwise.
QString PictureExtension(const QString& storedPath);

// The file in the folder BMPS of the program folder that a stored picture is exported to
// and imported from again: `baseName` ("client", "jewelry1", "jewelry2", "logo") followed
// by PictureExtension(storedPath). The result always lies inside BMPS; `baseName` must be
// a plain name of letters and digits (anything else throws std::invalid_argument).
QString PictureExportPath(const QString& baseName, const QString& storedPath);

// The folder BMPS of the program folder ("/" separators, no trailing "/").
QString PictureFolder();

} // namespace data
