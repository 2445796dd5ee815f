#pragma once
// Pictures stored in long-binary columns: the bytes of a picture file, moved between the
// current row of a recordset and a file. Readers export a stored picture to a file in the
// folder BMPS of the program folder, which the screens and the printing load; writers
// import the file named in the record.
#include "core/FileWriteFailure.h"
#include "platform/dao/Dao.h"

#include <QString>

namespace data {

// A picture file that cannot be read or written. The description is the file's path;
// number() is CannotOpenFile for a file that cannot be read or written; reason() says why a file
// could not be written, in words ("" when it is not known).
class PictureFileError : public platform::dao::DaoError, public FileWriteFailure {
public:
    PictureFileError(int number, const QString& path, const QString& reason = {})
        : DaoError(number, path), path_(path), reason_(reason) {}
    const QString& path() const { return path_; }
    const QString& reason() const { return reason_; }
    QString failedFile() const override { return path_; }
    QString failureReason() const override { return reason_; }

private:
    QString path_;
    QString reason_;
};

// The file at `path` afterwards holds exactly the bytes of `column` of the recordset's
// current row (an empty column gives an empty file); a file that was there is removed first,
// so that a failure leaves no picture at all, never a part of one or an earlier record's.
// The bytes are read in pieces of 4000. The folder BMPS is made when it is missing.
void ExportPictureField(const platform::dao::Recordset& rs, QAnyStringView column,
                        const QString& path);

// `column` of the recordset's current row (added or being edited) afterwards holds exactly
// the bytes of the file at `path` (matched exactly, then ignoring case). A missing or empty
// file stores an empty picture, so that the rest of the record can still be saved; a file
// that is there but cannot be read whole is an error (PictureFileError, CannotOpenFile).
// Neither routine moves or stores the recordset.
void ImportPictureField(platform::dao::Recordset& rs, QAnyStringView column, const QString& path);

// The extension that a picture exported from `storedPath` gets: the text after the last
// "." of the path's file-name part ("\" and "/" both separate folders), with its dot, when
// it is one to five ASCII letters and digits; ".bmp" otherwise.
QString PictureExtension(const QString& storedPath);

// The file in the folder BMPS of the program folder that a stored picture is exported to
// and imported from again: `baseName` ("client", "jewelry1", "jewelry2", "logo") followed
// by PictureExtension(storedPath). The result always lies inside BMPS; `baseName` must be
// a plain name of letters and digits (anything else throws std::invalid_argument).
QString PictureExportPath(const QString& baseName, const QString& storedPath);

// The folder BMPS of the program folder ("/" separators, no trailing "/").
QString PictureFolder();

} // namespace data
