// The picture check of platform/picture: whether bytes (a stored photo, a converter's output)
// hold a whole picture. Besides not crashing or running out of memory: bytes that pass the
// check load as a picture that is not empty, in memory and from a file alike.
#include "platform/picture/PictureCheck.h"
#include "tests/fuzz/FuzzSupport.h"

#include <QImage>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const bool whole = platform::DecodesAsPicture(bytes);
    const QString file = fuzz::writeScratch("picture", bytes);
    if (platform::FileDecodesAsPicture(file) != whole)
        fuzz::finding("the file and its bytes are judged differently");
    if (whole && QImage::fromData(bytes).isNull())
        fuzz::finding("a picture that passed the check does not load");
    return 0;
}
