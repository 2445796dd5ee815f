#pragma once
// The process-wide records, arrays, lists and flags that the screens edit, the data layer
// fills and writes, and the printing reads. Plain data only: no database code here.
#include <QString>
#include <cstdint>

// Flags are 16-bit integers, True = -1.
inline constexpr int16_t kTrue = -1;
inline constexpr int16_t kFalse = 0;
inline constexpr int16_t toFlag(bool b) { return b ? kTrue : kFalse; }

// ---- Flags shared by the screens of every program --------------------------------------
// A step or component screen stored a change.
extern int16_t StepModified;
// The last screen closed through CloseFormOk (True) or CloseFormCancel (False).
extern int16_t LastFormOk;

// ---- Paths ------------------------------------------------------------------------------
extern QString MessageFilePath;  // <program folder>/DUDIVERU.QTX
extern QString SettingsFilePath; // <program folder>/varadazo.ini
extern QString HelpFilePath;     // <program folder>/DUDIVERU.HLP
extern QString DatabasePath;     // the data folder
extern QString AppraisalDbPath;  // <data folder>/DUDIVERU.MDB
extern QString ParameterDbPath;  // <data folder>/pagewright.MDB

// ---- Settings read at start-up ------------------------------------------------------------
extern QString OwnerName;
extern QString DataFileVersion;
