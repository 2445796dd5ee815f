// The profile reader (varadazo.ini, DUDIVERU.QTX). Besides not crashing: a profile saved
// and read again holds the same value for every key that it held before, and a value set
// (one line of text) is read back as it was set.
#include "platform/ProfileFile.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdint>

using platform::ProfileFile;

namespace {

QString printable(const QByteArray& bytes) { return QString::fromUtf8(bytes.toPercentEncoding()); }

// The (section, key) pairs of the file's text, as the reader sees them.
QList<QPair<QString, QString>> keysOf(const ProfileFile& pf, const QString& text) {
    QList<QPair<QString, QString>> out;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.contains(QLatin1Char(']'))) {
            const QString section = line.mid(1, line.indexOf(QLatin1Char(']')) - 1).trimmed();
            for (const QString& key : pf.keys(section))
                out.append({section, key});
        }
    }
    for (const QString& key : pf.keys(QString()))
        out.append({QString(), key});
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString path = fuzz::writeScratch("profile.ini", bytes);
    const ProfileFile pf = ProfileFile::load(path);
    const QString text = platform::decodeText(bytes);

    const QString copy = fuzz::scratchFile("copy.ini");
    if (!pf.save(copy))
        fuzz::finding("a profile cannot be saved");
    const ProfileFile again = ProfileFile::load(copy);
    for (const auto& [section, key] : keysOf(pf, text)) {
        bool found = false;
        const QString before = pf.value(section, key);
        const QString after = again.value(section, key, &found);
        if (!found || after != before)
            fuzz::finding("a value changed on saving",
                          QStringLiteral("file: %1\n[%2] %3: '%4' became '%5'")
                              .arg(printable(bytes), section, key, before, after));
    }

    // A value set into a named section is read back as it was set. The section, key and
    // value are taken from the input's first line, split at its first two tabs.
    const QStringList parts = text.section(QLatin1Char('\n'), 0, 0).split(QLatin1Char('\t'));
    if (parts.size() >= 3) {
        const QString section = parts[0].trimmed(), key = parts[1].trimmed();
        const QString value = parts.mid(2).join(QLatin1Char('\t')).trimmed();
        const bool plainSection = !section.isEmpty() && !section.contains(QLatin1Char(']'));
        const bool plainKey = !key.isEmpty() && !key.contains(QLatin1Char('=')) &&
                              !key.startsWith(QLatin1Char(';')) &&
                              !key.startsWith(QLatin1Char('['));
        const bool quoted =
            value.size() >= 2 &&
            (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
            value.back() == value.front();
        const bool oneLine = !value.contains(QLatin1Char('\r')) &&
                             !section.contains(QLatin1Char('\r')) &&
                             !key.contains(QLatin1Char('\r'));
        if (plainSection && plainKey && !quoted && oneLine) {
            ProfileFile edited = pf;
            if (!edited.setValue(section, key, value)) {
                // Refused: a control character, or a character a Windows-1252 file cannot hold.
                if (!platform::hasControlCharacter(section + key + value) && !pf.isWindows1252())
                    fuzz::finding("a plain value is refused", value);
                return 0;
            }
            if (!edited.save(copy))
                fuzz::finding("a profile cannot be saved");
            bool found = false;
            const QString read = ProfileFile::load(copy).value(section, key, &found);
            if (!found || read != value)
                fuzz::finding("a value set is read back otherwise",
                              QStringLiteral("file: %1\n[%2] %3: set '%4', read '%5'")
                                  .arg(printable(bytes), section, key, value, read));
        }
    }
    return 0;
}
