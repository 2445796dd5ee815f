#pragma once
// A file of the program that could not be written (a stored picture put into BMPS): a failure
// that carries one is named by the file and the system's reason, not by an error number
// (ShowDatabaseFailure, core/modIniErr.h).
#include <QString>

class FileWriteFailure {
public:
    virtual ~FileWriteFailure() = default;
    virtual QString failedFile() const = 0;
    virtual QString failureReason() const = 0; // "" when the reason is not known
};
