#pragma once
// The program folder, where every program and its files lie.
#include <QString>

// The program folder (the replaceable service), "/" separators, no trailing "/".
QString ProgramFolder();

// The file of page `page` (from 1) of this process's preview:
// "preview-<process id>-<page>.bmp" in the program folder. Each running program has pages of
// its own, so that two previews open at once never print or delete each other's pages.
QString PreviewPageFile(int page);
// The process id that the name of a preview page file carries, as text; "" when `fileName`
// names no preview page.
QString PreviewPageProcess(const QString& fileName);
// The process id of this program, as preview page files carry it.
QString OwnProcessText();

// Notes, while a file of the user's choice (a PDF, an export) is being written, which file it
// is: a small file "output-<process id>-<n>.note" in the program folder that holds the
// target's path, removed when the note ends. A program stopped dead leaves the note behind,
// and the next start removes the temporary file of the write beside that target
// (RemoveLeftoverFiles). A note that cannot be written is left out: the write goes on.
class OutputNote {
public:
    explicit OutputNote(const QString& target);
    ~OutputNote();
    OutputNote(const OutputNote&) = delete;
    OutputNote& operator=(const OutputNote&) = delete;

private:
    QString note_;
};
// The process id that the name of an output note carries, as text; "" when `fileName` names
// no output note.
QString OutputNoteProcess(const QString& fileName);
