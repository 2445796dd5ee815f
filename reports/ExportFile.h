#pragma once
// The export of the report list: a text file of comma-separated, quoted fields that
// spreadsheets read. UTF-8 without byte-order mark; a header line of 17 titles, then one line
// per row of the list that carries no mark; every field in double quotes (a quote inside a
// field doubled), fields separated by a comma, lines ended by CR LF, line breaks inside a
// field kept as they are. A text field that begins with "=", "+", "-", "@", a tab or a CR gets
// a leading apostrophe, so that a spreadsheet shows it as text and never runs it as a
// formula: every field that a user or another database can fill, the certificate number
// among them. Only the value and the date, which the program formats itself, are written as
// they are.
//
// The writers write to any output device, so that the screen only chooses the file and shows
// the messages.
#include <QString>
#include <cstdint>
#include <functional>

class QIODevice;

namespace reports {

// One line from the 17 fields of CurrentClient and CurrentJewelry: first name, middle initial,
// last name, full name, street, city, state, zip, address line, telephone, jewelry,
// description, appraisal type, certificate number, value text, update date, code. False when
// the device refuses the bytes.
bool WriteExportLine(QIODevice& out);

// The whole export: the titles that SetupListReport puts into the records, then rows 1 to
// `rows` of ReportList from its first row, each read with ReadReportRecord and written when its
// mark is empty. `progress` (may be empty) hears n * 100 / (rows + 1) after row n. False when
// a write fails; a failure reading the list throws platform::dao::DaoError. The walk is one
// read transaction: every row as the list stood at the first, and no lock held after it.
bool WriteReportExport(QIODevice& out, int32_t rows, const std::function<void(int)>& progress = {});

// Writes the file at `path` through `write` in one step: the text goes into a temporary file
// in the same folder, which takes the place of `path` only when `write` has given True and
// the whole text is on the disk. False, with nothing at `path` changed and no temporary file
// left, when the file cannot be created, written or put in place; `reason` (may be null) then
// says why in words ("" when `write` gave False by itself). An exception of `write` passes
// through, also with nothing changed.
bool SaveExportFile(const QString& path, const std::function<bool(QIODevice&)>& write,
                    QString* reason = nullptr);

} // namespace reports
