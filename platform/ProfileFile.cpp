#include "platform/ProfileFile.h"

#include "platform/files/WholeFile.h"

#include <algorithm>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {
namespace {

// Windows-1252 differs from Latin-1 only in 0x80..0x9F.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

QString trimValue(QString v) {
    v = v.trimmed();
    if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')) &&
        v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v;
}

QString decodeWindows1252(const QByteArray& bytes) {
    QString out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        auto b = static_cast<unsigned char>(c);
        out.append(b >= 0x80 && b < 0xA0 ? QChar(kCp1252High[b - 0x80]) : QChar(b));
    }
    return out;
}

} // namespace

QString decodeText(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) {
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        return text;
    }
    return decodeWindows1252(bytes);
}

bool hasControlCharacter(const QString& text) {
    for (QChar c : text)
        if (c.unicode() < 32 || c.unicode() == 127)
            return true;
    return false;
}

ProfileFile ProfileFile::load(const QString& path) {
    ProfileFile pf;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return pf;
    QByteArray bytes = f.readAll();
    {
        QStringDecoder probe(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = probe.decode(bytes);
        pf.cp1252_ = probe.hasError();
    }
    if (!pf.cp1252_ && bytes.startsWith("\xEF\xBB\xBF")) {
        pf.bom_ = true;
        bytes.remove(0, 3);
    }
    bool endingSeen = false;
    QString section;
    qsizetype from = 0;
    while (from < bytes.size()) {
        const qsizetype nl = bytes.indexOf('\n', from);
        Line line;
        if (nl < 0) {
            line.raw = bytes.mid(from);
            from = bytes.size();
        } else {
            line.raw = bytes.mid(from, nl - from);
            line.ending = "\n";
            if (line.raw.endsWith('\r')) {
                line.raw.chop(1);
                line.ending = "\r\n";
            }
            from = nl + 1;
            if (!endingSeen) {
                pf.ending_ = line.ending;
                endingSeen = true;
            }
        }
        // A byte-order mark at the start of a line inside the file is text, as it was written
        // (a decoder left to itself would drop it, and the key that begins with it would be
        // read as another key).
        const QString raw = pf.cp1252_ ? decodeWindows1252(line.raw)
                                       : QStringDecoder(QStringDecoder::Utf8,
                                                        QStringDecoder::Flag::Stateless |
                                                            QStringDecoder::Flag::ConvertInitialBom)
                                             .decode(line.raw);
        line.text = raw;
        const QString t = raw.trimmed();
        if (t.startsWith(QLatin1Char('[')) && t.contains(QLatin1Char(']'))) {
            section = t.mid(1, t.indexOf(QLatin1Char(']')) - 1).trimmed();
            line.header = true;
            line.section = section;
        } else if (!t.startsWith(QLatin1Char(';')) && t.contains(QLatin1Char('='))) {
            const qsizetype eq = raw.indexOf(QLatin1Char('='));
            line.section = section;
            line.key = raw.left(eq).trimmed();
            line.value = trimValue(raw.mid(eq + 1));
        }
        pf.lines_.append(line);
    }
    return pf;
}

QString ProfileFile::value(const QString& section, const QString& key, bool* found) const {
    for (const Line& l : lines_) {
        if (!l.key.isEmpty() && l.section.compare(section, Qt::CaseInsensitive) == 0 &&
            l.key.compare(key, Qt::CaseInsensitive) == 0) {
            if (found)
                *found = true;
            return l.value;
        }
    }
    if (found)
        *found = false;
    return {};
}

QStringList ProfileFile::keys(const QString& section) const {
    QStringList out;
    for (const Line& l : lines_)
        if (!l.key.isEmpty() && l.section.compare(section, Qt::CaseInsensitive) == 0)
            out << l.key;
    return out;
}

bool ProfileFile::hasSection(const QString& section) const {
    for (const Line& l : lines_)
        if (l.header && l.section.compare(section, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool ProfileFile::encodes(const QString& text) const {
    if (!cp1252_)
        return true;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
            continue;
        bool found = false;
        for (char16_t high : kCp1252High)
            if (high == u && high != 0xFFFD)
                found = true;
        if (!found)
            return false;
    }
    return true;
}

bool ProfileFile::setValue(const QString& section, const QString& key, const QString& value) {
    if (hasControlCharacter(section) || hasControlCharacter(key) || hasControlCharacter(value))
        return false;
    // The reader trims a value and takes off one pair of quotes around it.
    const QString written =
        trimValue(value) == value ? value : QLatin1Char('"') + value + QLatin1Char('"');
    qsizetype lastOfSection = -1;
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        Line& l = lines_[i];
        if (l.section.compare(section, Qt::CaseInsensitive) != 0)
            continue;
        if (!l.key.isEmpty() && l.key.compare(key, Qt::CaseInsensitive) == 0) {
            const QString text = l.key + QLatin1Char('=') + written;
            if (!encodes(text))
                return false;
            l.value = value;
            l.text = text;
            l.changed = true;
            return true;
        }
        if (l.header || !l.text.trimmed().isEmpty())
            lastOfSection = i;
    }
    Line kv;
    kv.section = section;
    kv.key = key;
    kv.value = value;
    kv.text = key + QLatin1Char('=') + written;
    kv.ending = ending_;
    kv.changed = true;
    if (lastOfSection < 0) {
        Line header;
        header.header = true;
        header.section = section;
        header.text = QLatin1Char('[') + section + QLatin1Char(']');
        header.ending = ending_;
        header.changed = true;
        if (!encodes(header.text) || !encodes(kv.text))
            return false;
        lines_.append(header);
        lines_.append(kv);
    } else {
        if (!encodes(kv.text))
            return false;
        lines_.insert(lastOfSection + 1, kv);
    }
    return true;
}

bool ProfileFile::save(const QString& path) const {
    // A Windows-1252 file is written as it came, unless its bytes would then read as UTF-8
    // (its only letters beyond ASCII happen to form UTF-8 sequences, as "Ã©" does): the same
    // letters in UTF-8 then read back as written.
    const auto encode = [this](bool asUtf8, QByteArray& out) {
        if (bom_)
            out += "\xEF\xBB\xBF";
        for (qsizetype i = 0; i < lines_.size(); ++i) {
            const Line& l = lines_[i];
            if (l.changed) {
                if (hasControlCharacter(l.text) || !encodes(l.text))
                    return false;
                if (!asUtf8) {
                    for (QChar c : l.text) {
                        const char16_t u = c.unicode();
                        char b = char(u);
                        if (u >= 0x100)
                            for (int h = 0; h < 32; ++h)
                                if (kCp1252High[h] == u)
                                    b = char(0x80 + h);
                        out += b;
                    }
                } else {
                    out += l.text.toUtf8();
                }
            } else {
                out += asUtf8 && cp1252_ ? decodeWindows1252(l.raw).toUtf8() : l.raw;
            }
            // A last line without an ending gets one when a line follows it.
            out += l.ending.isEmpty() && i + 1 < lines_.size() ? ending_ : l.ending;
        }
        return true;
    };
    QByteArray out;
    if (!encode(!cp1252_, out))
        return false;
    if (cp1252_) {
        QStringDecoder probe(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString readBack = probe.decode(out); // decodes only when taken as a text
        const bool plainAscii =
            std::all_of(out.cbegin(), out.cend(), [](char b) { return uchar(b) < 0x80; });
        if (!probe.hasError() && !plainAscii) {
            out.clear();
            encode(true, out);
        }
    }
    return WriteWholeFile(path, out);
}

QString readProfileString(const QString& path, const QString& section, const QString& key) {
    return ProfileFile::load(path).value(section, key);
}

namespace {

// The lock of a file's changes: an exclusive lock of the folder that holds it, which every
// program of the system holds while it reads, changes and writes the file, so that two
// programs changing it at once each keep the other's change. The folder, unlike the file,
// stays the same while a writer puts a new file in its place, and no file is added for the
// lock. The system lets the lock go when its holder ends, even a program stopped dead.
class ChangeLock {
public:
    explicit ChangeLock(const QString& path) {
        const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
        fd_ = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ < 0)
            return;
        // A change takes milliseconds: a lock held far longer belongs to a program that hangs,
        // and this change is refused rather than made without the lock.
        constexpr qint64 kWaitMs = 10000;
        QElapsedTimer waited;
        waited.start();
        while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if ((errno != EWOULDBLOCK && errno != EINTR) || waited.elapsed() > kWaitMs)
                return;
            QThread::usleep(500);
        }
        held_ = true;
    }
    ~ChangeLock() {
        if (fd_ >= 0)
            ::close(fd_); // lets the lock go
    }
    ChangeLock(const ChangeLock&) = delete;
    ChangeLock& operator=(const ChangeLock&) = delete;
    bool held() const { return held_; }

private:
    int fd_ = -1;
    bool held_ = false;
};

} // namespace

bool writeProfileString(const QString& path, const QString& section, const QString& key,
                        const QString& value) {
    const ChangeLock lock(path);
    if (!lock.held())
        return false;
    ProfileFile pf = ProfileFile::load(path);
    return pf.setValue(section, key, value) && pf.save(path);
}

} // namespace platform
