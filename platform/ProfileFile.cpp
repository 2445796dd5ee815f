#include "platform/ProfileFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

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

} // namespace

QString decodeText(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) {
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        return text;
    }
    QString out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        auto b = static_cast<unsigned char>(c);
        out.append(b >= 0x80 && b < 0xA0 ? QChar(kCp1252High[b - 0x80]) : QChar(b));
    }
    return out;
}

ProfileFile ProfileFile::load(const QString& path) {
    ProfileFile pf;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return pf;
    const QString text = decodeText(f.readAll());
    QString section;
    for (QString raw : text.split(QLatin1Char('\n'))) {
        if (raw.endsWith(QLatin1Char('\r')))
            raw.chop(1);
        Line line;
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
    // A final newline leaves one empty line behind; drop it so saving does not grow the file.
    if (!pf.lines_.isEmpty() && pf.lines_.back().text.isEmpty() && !pf.lines_.back().header &&
        pf.lines_.back().key.isEmpty())
        pf.lines_.removeLast();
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

void ProfileFile::setValue(const QString& section, const QString& key, const QString& value) {
    qsizetype lastOfSection = -1;
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        Line& l = lines_[i];
        if (l.section.compare(section, Qt::CaseInsensitive) != 0)
            continue;
        if (!l.key.isEmpty() && l.key.compare(key, Qt::CaseInsensitive) == 0) {
            l.value = value;
            l.text = l.key + QLatin1Char('=') + value;
            return;
        }
        if (l.header || !l.text.trimmed().isEmpty())
            lastOfSection = i;
    }
    Line kv;
    kv.section = section;
    kv.key = key;
    kv.value = value;
    kv.text = key + QLatin1Char('=') + value;
    if (lastOfSection < 0) {
        Line header;
        header.header = true;
        header.section = section;
        header.text = QLatin1Char('[') + section + QLatin1Char(']');
        lines_.append(header);
        lines_.append(kv);
    } else {
        lines_.insert(lastOfSection + 1, kv);
    }
}

bool ProfileFile::save(const QString& path) const {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray out;
    for (const Line& l : lines_) {
        out += l.text.toUtf8();
        out += "\r\n";
    }
    if (f.write(out) != out.size())
        return false;
    return f.commit();
}

QString readProfileString(const QString& path, const QString& section, const QString& key) {
    return ProfileFile::load(path).value(section, key);
}

bool writeProfileString(const QString& path, const QString& section, const QString& key,
                        const QString& value) {
    ProfileFile pf = ProfileFile::load(path);
    pf.setValue(section, key, value);
    return pf.save(path);
}

} // namespace platform
