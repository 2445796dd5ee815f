#pragma once
// Reader and writer of the Windows profile format ("[Section]" lines, "key=value" lines,
// ";" comments) used by varadazo.ini and DUDIVERU.QTX. Sections and keys are matched
// without regard to case. Files that are not valid UTF-8 are read as Windows-1252.
//
// Writing keeps the file as it was outside the lines it changes: every other line keeps its
// bytes and its line ending, and the file keeps its encoding (a file read as Windows-1252 is
// written back as Windows-1252; a new file is UTF-8). A section, key or value holding a
// control character (below 32, or 127), or a character the file's encoding cannot hold, is
// refused, so that no value can ever add a line of its own.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace platform {

// Decodes bytes as UTF-8 when they are valid UTF-8, else as Windows-1252.
QString decodeText(const QByteArray& bytes);

// True when the text holds a character below 32 or the character 127.
bool hasControlCharacter(const QString& text);

class ProfileFile {
public:
    // Reads the file; a missing or unreadable file gives an empty profile.
    static ProfileFile load(const QString& path);

    // The value of key in section; nullopt-like: found is set to false when missing.
    QString value(const QString& section, const QString& key, bool* found = nullptr) const;
    QStringList keys(const QString& section) const;
    bool hasSection(const QString& section) const;

    // Sets the value, creating the section and the key when missing. A value with blanks at
    // either end, or one that is itself quoted, is written in double quotes so that it reads
    // back as it was set. False, and nothing changed, when the section, the key or the value
    // holds a control character or a character the file's encoding cannot hold.
    bool setValue(const QString& section, const QString& key, const QString& value);
    // Replaces the file whole (a temporary file in the same folder, then a rename), so that it
    // is never half-written; false when it cannot be written.
    bool save(const QString& path) const;

    bool isWindows1252() const { return cp1252_; }

private:
    struct Line {
        QString text;      // the line as read or set
        QByteArray raw;    // its bytes as read, without the line ending
        QByteArray ending; // "\r\n", "\n", or "" for a last line without one
        bool changed = false;
        QString section; // the section a key line belongs to
        QString key;     // "" for section headers, comments and blank lines
        QString value;
        bool header = false;
    };
    bool encodes(const QString& text) const;
    QList<Line> lines_;
    bool cp1252_ = false;
    bool bom_ = false;
    QByteArray ending_ = "\r\n"; // the ending of the lines this writer adds
};

// Reads one value: "" when the file, the section or the key is missing.
QString readProfileString(const QString& path, const QString& section, const QString& key);
// Writes one value, keeping the rest of the file; false, with nothing written, when the
// value is refused or the file cannot be written. The file is read, changed and written under
// the lock of its changes (a lock of its folder, held by every program that writes it), so
// that programs changing the file at once each keep the other's change; false as well when
// the lock cannot be had within 10 seconds.
bool writeProfileString(const QString& path, const QString& section, const QString& key,
                        const QString& value);

} // namespace platform
