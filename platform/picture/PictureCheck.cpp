#include "platform/picture/PictureCheck.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

namespace platform {
namespace {

// The picture loaders report a damaged picture (a cut-off file, a broken stream) as a
// warning and may still hand back the part they could read: any warning while decoding
// therefore means the picture is not whole.
int decodeWarnings = 0;

void countDecodeWarnings(QtMsgType type, const QMessageLogContext&, const QString&) {
    if (type != QtDebugMsg && type != QtInfoMsg)
        ++decodeWarnings;
}

class CountWarnings {
public:
    CountWarnings() : previous_(qInstallMessageHandler(countDecodeWarnings)) { decodeWarnings = 0; }
    ~CountWarnings() { qInstallMessageHandler(previous_); }
    CountWarnings(const CountWarnings&) = delete;
    CountWarnings& operator=(const CountWarnings&) = delete;

private:
    QtMessageHandler previous_;
};

} // namespace

bool DecodesAsPicture(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return false;
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return false;
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(false);
    CountWarnings counting;
    if (!reader.canRead())
        return false;
    const QImage image = reader.read();
    return !image.isNull() && decodeWarnings == 0;
}

bool FileDecodesAsPicture(const QString& path) {
    const QFileInfo fi(path);
    if (fi.isSymLink() || !fi.isFile())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return DecodesAsPicture(file.readAll());
}

} // namespace platform
