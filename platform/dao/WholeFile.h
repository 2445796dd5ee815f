#pragma once
// A file written whole or not at all. The bytes go into a temporary file beside the target;
// every write is checked (a write that the system takes only in part is a failure, also when
// it raises no error), and the temporary file takes the place of the target only when its
// size on the disk equals the bytes written and it has been flushed and synced. On any
// failure the earlier file stays as it was, no temporary file is left, and `reason()` says
// why in words ("No space left on device", "File too large", ...).
//
// It is an output device, so that writers of any kind (QPdfWriter, QImageWriter, plain
// writes) can write through it. It lives beside the database layer because it needs no more
// than Qt Core, and every layer writes files.
#include <QIODevice>
#include <QSaveFile>
#include <QString>

namespace platform {

class WholeFile : public QIODevice {
public:
    explicit WholeFile(const QString& path);
    ~WholeFile() override; // an open file that was not committed is dropped

    // Creates the temporary file; false (with the reason) when it cannot be created.
    bool open();
    // Puts the whole file in place; false, with the earlier file unchanged, when any write
    // failed or the file cannot be completed.
    bool commit();
    // Drops what was written; the earlier file stays.
    void cancel();

    const QString& path() const { return path_; }
    // Why the file could not be written; "" while nothing failed.
    const QString& reason() const { return reason_; }
    bool failed() const { return !reason_.isEmpty(); }
    qint64 written() const { return written_; }

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

private:
    // The device's own open(mode) is not for callers: open() above creates the temporary file.
    using QIODevice::open;
    static constexpr qsizetype kBufferSize = 64 * 1024;
    bool fail(const QString& reason);
    bool writeBuffer();

    QString path_;
    QSaveFile file_;
    QByteArray buffer_;
    QString reason_;
    qint64 written_ = 0;
};

// Writes `bytes` as the whole file at `path`. False with `reason` (may be null) on failure,
// the earlier file unchanged.
bool WriteWholeFile(const QString& path, const QByteArray& bytes, QString* reason = nullptr);

} // namespace platform
