#pragma once
// Whether bytes hold a whole picture: decoded completely, in any format the picture loader
// reads, the format found from the content (a name's extension plays no part). Needs no
// display and no widgets, so that the picture converter can use it as well.
#include <QByteArray>
#include <QString>

namespace platform {

// True when the bytes decode as one picture without a fault: an empty, cut-off or
// damaged picture and bytes of any other kind give false.
bool DecodesAsPicture(const QByteArray& bytes);

// The same for the bytes of a regular file; false for a missing or unreadable file and for
// anything that is not a regular file (a link, a folder, a device).
bool FileDecodesAsPicture(const QString& path);

} // namespace platform
