#pragma once
// Start-up of every program: the files beside the programs, the single-copy check, the
// settings, the data version check and the data folder.
#include <QString>

// MessageFilePath, SettingsFilePath and HelpFilePath := files of the program folder; the
// help viewer and the font dialog learn where help is.
void SetProgramFilePaths();

// The numeric value of the longest leading part of a text that reads as a number
// (blanks before it skipped); 0 when there is none. Independent of the locale.
double LeadingNumber(const QString& text);

// True when the integer part of the data version exceeds this program's version (5).
bool DataVersionIsNewer(const QString& dataFileVersion);

// Message, help and settings file paths; "Err1" and the end when another copy of the same
// program runs, "Err5" to "Err8" with the program folder (a full disk, a read-only folder, no
// right to write there, any other cause with its reason) and the end when the lock file cannot
// be made; the settings; "Err2" and the end when the data are newer than the program.
void InitializeApplication(const QString& programName);

// The data folder: FileId/DB_Path when set (a relative one read against the program folder,
// never the current folder), else DATA under the program folder. Sets
// DatabasePath, AppraisalDbPath and ParameterDbPath from it: each database file as it exists
// in that folder (the exact name first, then ignoring case), the exact name when neither
// exists. Every program and the data-folder dialog set the paths through it.
QString DataFolder();
void SetDatabasePaths();
// The same for a data folder given directly (a folder just chosen).
void SetDatabasePaths(const QString& folder);

// Deletes the temporary picture exports (BMPS/client.*, BMPS/jewelry1.*, BMPS/jewelry2.*,
// BMPS/scan*) and the preview pages (<digits>.bmp) of the program folder, ignoring any
// failure. Chart outlines, the logo and every other file stay.
void DeleteTemporaryPictures();
// Deletes this program's preview pages in the program folder (PreviewPageFile) and pages of
// the names that earlier versions shared (one or more digits and ".bmp", any letter case),
// ignoring any failure. Every other file stays, the pages of another running program's
// preview included.
void DeletePreviewPages();
