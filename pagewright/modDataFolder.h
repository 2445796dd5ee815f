#pragma once
// The data folder of the setup program's database dialog: the folder of a chosen path, the
// folder made ready (both databases placed there when missing) and recorded as FileId
// DB_Path of the settings file.
#include <QString>

namespace pagewright {

// The folder of a path text: the text before its last separator ("/" or "\"); the root "/"
// stays "/" (never "").
QString FolderOfPath(const QString& path);

// A folder and a file name with its leading separator ("/DUDIVERU.MDB") joined with one "/".
QString JoinFolderAndName(const QString& folder, const QString& nameWithSeparator);

// A text to show in a message: each control character shown as "?".
QString ShownWithoutControls(const QString& text);

// Creates the folder (an existing one is fine), copies DUDIVERU.MDB and pagewright.MDB from
// the program folder into it where missing, then records it as DB_Path. A failed copy ends
// the program ("DB20") before DB_Path is written. False when the settings file refused or
// could not write the folder.
bool SetUpDatabaseFolder(const QString& folder);

// Copies `fileName` ("/DUDIVERU.MDB") from the source folder into the target folder unless
// the target folder holds that file (the exact name, or the name in any letter case). The
// copy is made under a temporary name in the target folder and renamed into place when it
// is complete (every write, the flush and the sync checked), so that a failure leaves no
// partial file; an existing file is never overwritten. A failure ends the program with
// "DB20", the error number, the target path and on its own line the reason.
void CopyDatabaseIfMissing(const QString& fileName, const QString& sourceFolder,
                           const QString& targetFolder);

} // namespace pagewright
