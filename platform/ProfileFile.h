#pragma once
// Reader and writer of the Windows profile format ("[Section]" lines, "key=value" lines,
// ";" comments) used by varadazo.ini and DUDIVERU.QTX. Sections and keys are matched
// without regard to case. Files that are not valid UTF-8 are read as Windows-1252.
// Files are written as UTF-8.
#include <QString>
#include <QStringList>

namespace platform {

// Decodes bytes as UTF-8 when they are valid UTF-8, else as Windows-1252.
QString decodeText(const QByteArray& bytes);

class ProfileFile {
public:
    // Reads the file; a missing or unreadable file gives an empty profile.
    static ProfileFile load(const QString& path);

    // The value of key in section; nullopt-like: found is set to false when missing.
    QString value(const QString& section, const QString& key, bool* found = nullptr) const;
    QStringList keys(const QString& section) const;
    bool hasSection(const QString& section) const;

    // Sets the value, creating the section and the key when missing.
    void setValue(const QString& section, const QString& key, const QString& value);
    // Writes the whole file at once (never half-written); false when it cannot be written.
    bool save(const QString& path) const;

private:
    struct Line {
        QString text;    // the line as read (kept for comments and unknown lines)
        QString section; // the section a key line belongs to
        QString key;     // "" for section headers, comments and blank lines
        QString value;
        bool header = false;
    };
    QList<Line> lines_;
};

// Reads one value: "" when the file, the section or the key is missing.
QString readProfileString(const QString& path, const QString& section, const QString& key);
// Writes one value, keeping the rest of the file; false when the file cannot be written.
bool writeProfileString(const QString& path, const QString& section, const QString& key,
                        const QString& value);

} // namespace platform
