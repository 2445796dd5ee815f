#pragma once
// Messages and questions by code, the settings file, and small file and text services shared
// by every program; they need no window. The window helpers are in common/WindowHelpers.h.
#include "core/MessageCodes.h"

#include <QString>
#include <cstdint>
#include <exception>

// ---- Messages and questions ---------------------------------------------------------------
// Shows the message box of a code: beep, default pointer, then
// code CR text CR CR extra, titled "QUILLON - Message". Returns the button pressed.
int ShowMessageByCode(MsgCode code, const QString& extra, int style);
// The same with `details`, plain text that the box shows only when the user asks for it.
int ShowMessageByCode(MsgCode code, const QString& extra, int style, const QString& details);
int ShowErrorMessage(MsgCode code, const QString& extra = {});
int ShowWarningMessage(MsgCode code, const QString& extra = {});
int ShowInfoMessage(MsgCode code, const QString& extra = {});
int ShowInfoNotice(MsgCode code);
// Why a save failed, in words that tell the appraiser what to do: the database file or its
// folder is read-only (errors 3027, 3051), the disk is full (3026), another program holds
// the database beyond the engine's wait (3260), or any other error with its number.
QString SaveFailureCause(int errorNumber);
// Why a database file could not be used, in words that tell the appraiser what to do, never
// advice for another cause: another program holds the file (3260: wait, or close it), the
// disk is full (3026), the file or its folder is read-only (3027, 3051), the file is not there
// (3024), it is damaged or no database (3049, 3343), or any other error with its number.
QString DatabaseCause(int errorNumber);
// The error box of `code` with `cause` and, on a line of its own, the file; then the process
// ends at once, as ShowFatalError ends it.
[[noreturn]] void ShowFatalCause(MsgCode code, const QString& cause, const QString& path);
// "DB23" (information) with the cause of `failure` (a database error's number; any other
// failure is an error without a number, 0).
int ShowSaveFailure(const std::exception& failure);
// "DB33" (error) with the text of `failure`: a read, search or delete that the database
// refused; nothing was changed and the screen stays as it was.
int ShowDatabaseFailure(const std::exception& failure);
// Shows the error box with " <number> <detail>" and ends the process at once: no screen is
// unloaded in order and the exit hook does not run.
// The extra text of a message about a file that could not be written: the file, then on its
// own line the reason.
QString FileAndReason(const QString& path, const QString& reason);
[[noreturn]] void ShowFatalError(MsgCode code, int16_t errorNumber, const QString& detail);

QString GetMessageText(MsgCode code);
QString GetLabelText(LabelKey key);
// Reads any label of section Labels by its key text (for keys computed from data).
QString GetLabelTextByKey(const QString& key);

// The Yes/No question: label "1", two line breaks, the question; No is the default.
bool ConfirmOperation(const QString& question, LabelKey asked = {""});
// ConfirmOperation with the text of one label as the whole question.
bool ConfirmLabel(LabelKey question);
// ConfirmOperation with label "17": True means discard the changes.
bool ConfirmDiscardChanges();

// A fixed box with an OK button and the program's name as title ("Error Form Loop",
// "Error"): for programming errors only.
void ShowFixedBox(const QString& text);

// ---- Settings -------------------------------------------------------------------------------
// The value from varadazo.ini, at most 254 characters; "" when missing.
QString GetSettingValue(const QString& section, const QString& key);
// Writes one value into varadazo.ini, keeping the rest; false when it cannot be written.
bool WriteSettingValue(const QString& section, const QString& key, const QString& value);
// OwnerName := Registration/Name; DataFileVersion := the first three characters of
// FileId/Version.
void ReadStartupSettings();

// ---- Files and texts -------------------------------------------------------------------------
// From the last "." of the whole path to its end; the whole text when it holds no ".".
QString GetFileExtension(const QString& path);
// wantFolder != 0: the text before the last separator ("\" or "/"), "" when none;
// wantFolder == 0: the text after it, the whole text when none.
QString GetPathPart(int16_t wantFolder, const QString& path);
// True when the path names an existing normal file: the exact name first, then the file
// name ignoring case. Folders and wildcard patterns give False.
bool FileExists(const QString& path);
// The existing file's real path (exact match first, then ignoring case); "" when none.
QString ResolveExistingFile(const QString& path);
QString InsertText(const QString& text, int16_t position, const QString& insertion);
QString DeleteText(const QString& text, int16_t position, int16_t count);
// Waits, letting window events run; returns at once for 0 or less. Survives midnight.
void WaitSeconds(float seconds);
QString GetVersionText();
// A whole number as text with a leading blank when it is not negative (" 5", "-3").
QString NumberWithSign(long long value);

// The longest value read from a profile file: a buffer of 255 with its terminator.
inline constexpr int kMaxProfileValue = 254;
