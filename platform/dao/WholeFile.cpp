#include "platform/dao/WholeFile.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace platform {

WholeFile::WholeFile(const QString& path) : path_(path), file_(path) {}

WholeFile::~WholeFile() {
    if (isOpen())
        cancel();
}

bool WholeFile::fail(const QString& reason) {
    if (reason_.isEmpty())
        reason_ = reason.isEmpty() ? QString::fromLocal8Bit(std::strerror(EIO)) : reason;
    return false;
}

bool WholeFile::open() {
    reason_.clear();
    written_ = 0;
    buffer_.clear();
    // Unbuffered: the bytes are gathered here, so that every system write is seen.
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(file_.errorString());
    return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 WholeFile::writeData(const char* data, qint64 size) {
    if (failed())
        return -1;
    buffer_.append(data, size);
    written_ += size;
    if (buffer_.size() >= kBufferSize && !writeBuffer())
        return -1;
    return size;
}

bool WholeFile::writeBuffer() {
    // The system may take a part of a write and refuse the rest only at the next call: go on
    // until every byte is taken or a call refuses, which gives the reason.
    qint64 done = 0;
    while (done < buffer_.size()) {
        const qint64 n = file_.write(buffer_.constData() + done, buffer_.size() - done);
        if (n <= 0)
            return fail(file_.error() != QFileDevice::NoError
                            ? file_.errorString()
                            : QString::fromLocal8Bit(std::strerror(ENOSPC)));
        done += n;
    }
    buffer_.clear();
    return true;
}

bool WholeFile::commit() {
    if (!isOpen())
        return fail(QString());
    QIODevice::close();
    if (failed()) {
        file_.cancelWriting();
        file_.commit(); // closes the temporary file and removes it
        return false;
    }
    if (!writeBuffer() || !file_.flush()) {
        fail(file_.errorString());
    } else if (file_.size() != written_) {
        // What the disk holds is what counts, whatever the writes returned.
        fail(QString::fromLocal8Bit(std::strerror(ENOSPC)));
    } else if (::fsync(file_.handle()) != 0) {
        fail(QString::fromLocal8Bit(std::strerror(errno)));
    }
    if (failed()) {
        file_.cancelWriting();
        file_.commit();
        return false;
    }
    if (!file_.commit())
        return fail(file_.errorString());
    return true;
}

void WholeFile::cancel() {
    if (isOpen())
        QIODevice::close();
    if (file_.isOpen()) {
        file_.cancelWriting();
        file_.commit();
    }
}

bool WriteWholeFile(const QString& path, const QByteArray& bytes, QString* reason) {
    WholeFile file(path);
    const bool ok = file.open() && file.write(bytes) == bytes.size() && file.commit();
    if (!ok) {
        file.cancel();
        if (reason)
            *reason = file.reason();
    }
    return ok;
}

} // namespace platform
