#pragma once
// What the programs read from and start on the machine, without a window: the user's number
// settings, the free space of a disk and the start of the pricing-guide program.
#include <QString>
#include <cstdint>

// ---- Number settings ------------------------------------------------------------------------
// DecimalSeparator and ThousandsSeparator := the first character of the system's settings,
// CurrencySymbol := the whole symbol; ".", "," and "$" for settings that are empty.
void ReadLocaleSettings();

// ---- The machine --------------------------------------------------------------------------------
// True when the disk that holds `path` (or the nearest folder above it that exists) has at
// least `bytes` free for this user. A failed query, or a path of which nothing exists, gives
// False; nothing is shown here.
bool HasFreeDiskSpace(const QString& path, int64_t bytes);
// The root of the file system that holds `path` (its mount point), as the free-space
// message "Spc1" names the disk.
QString DiskRootOf(const QString& path);
// Starts the pricing-guide program: the whole path is the program, without a shell and
// without arguments, and it is not waited for. A missing file gives warning "Prc4", a
// program that cannot be started "Prc5", each with the path; an empty path (no program
// chosen) gives "Prc6".
void RunExternalProgram(const QString& path);
