#pragma once
// A file written whole or not at all. The bytes go into a temporary file beside the target;
// every write is checked (a write that the system takes only in part is a failure, also when
// it raises no error), and the temporary file takes the place of the target only when its
// size on the disk equals the bytes written and it has been flushed and synced. On any
// failure the earlier file stays as it was, no temporary file is left, and `reason()` says
// why in words ("No space left on device", "File too large", ...).
//
// The temporary file is named "<target>.quillon-<process id>-<number>.tmp" and created only
// when no file of that name is there: a file of a writer that was stopped dead is known by
// its name, and RemoveWholeFileLeftovers removes it once its process no longer runs.
//
// It is an output device, so that writers of any kind (QPdfWriter, QImageWriter, plain
// writes) can write through it. It lives beside the database layer because it needs no more
// than Qt Core, and every layer writes files.
#include <QFileDevice>
#include <QIODevice>
#include <QString>

#include <optional>

namespace platform {

class WholeFile : public QIODevice {
public:
    // What commit() does when a file of the target's name is there.
    enum class Existing { Replace, Keep };

    explicit WholeFile(const QString& path);
    ~WholeFile() override; // an open file that was not committed is dropped

    // Creates the temporary file; false (with the reason) when it cannot be created. A target
    // that is there keeps its permissions; a symbolic link is followed to its file.
    bool open();
    // The permissions the file takes when it is put in place (instead of the earlier file's).
    void setFinalPermissions(QFileDevice::Permissions permissions) { permissions_ = permissions; }
    // A cache that the program can make again (the preview pages) is still put in place whole
    // or not at all, but is not synced to the disk: a crash may lose it, never show half of it.
    void setSyncToDisk(bool sync) { sync_ = sync; }
    // Puts the whole file in place; false, with the earlier file unchanged, when any write
    // failed or the file cannot be completed. With Existing::Keep a file that is there by then
    // is never replaced: that is a failure too.
    bool commit(Existing existing = Existing::Replace);
    // Drops what was written; the earlier file stays.
    void cancel();

    const QString& path() const { return path_; }
    // The temporary file while the file is open.
    const QString& temporaryPath() const { return temporary_; }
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
    bool failWithErrno(int error);
    bool writeBuffer();
    void dropTemporary();

    QString path_;
    QString final_;     // the file put in place: the target, or the file its link names
    QString temporary_; // "" when none is open
    int fd_ = -1;
    std::optional<QFileDevice::Permissions> permissions_;
    bool sync_ = true;
    QByteArray buffer_;
    QString reason_;
    qint64 written_ = 0;
};

// Writes `bytes` as the whole file at `path`. False with `reason` (may be null) on failure,
// the earlier file unchanged.
bool WriteWholeFile(const QString& path, const QByteArray& bytes, QString* reason = nullptr);

// Removes from `folder` the temporary files of WholeFile writers that were stopped dead: files
// named as WholeFile names them, owned by this user, whose process no longer runs. Nothing
// else is touched.
void RemoveWholeFileLeftovers(const QString& folder);

// True when the decimal process id `pidText` that a leftover's name carries belongs to no
// running process (of any user): the run that left it has ended. A text that is no process id
// gives false, so that such a leftover is kept.
bool ProcessHasEnded(const QString& pidText);

// The process id that ends a leftover's name: `rest` is the name after its fixed head, and is
// "<process id>-<number>" followed by `tail` (both numbers in the digits 0-9, the tail compared
// by `cs`). Empty when `rest` is not of that form.
QStringView LeftoverProcess(QStringView rest, QStringView tail,
                            Qt::CaseSensitivity cs = Qt::CaseSensitive);

} // namespace platform
