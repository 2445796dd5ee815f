#pragma once
// The file and printer dialogs of every program and the display of a picture fitted into a
// frame. The progress bar of the main window is shown through core/Progress.h.
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

class QLabel;
class QWidget;

namespace platform {
class CommonDialog;
}

// The picture path handed to the image selection screen and back: the caller sets it
// before opening the screen, the screen sets it on OK, the caller's return handler reads it.
extern QString SelectedPicturePath;

// The main window's common dialog (`CMNDialog1`); without a main window, one of its own.
platform::CommonDialog& CommonDialogControl();

// The printer setup dialog; what is chosen applies to the printer the programs print on.
// Cancel or a failure does nothing.
void ShowPrinterDialog();
void ChoosePrinter();
// The paper, orientation and printer chosen in the printer setup, kept in the settings file
// (section [Printer]) when the user answers Yes to keeping them; false when they could not be
// written.
bool KeepPrinterSettings();
// At a program's start: the kept paper, orientation and printer (when that printer is still
// listed) apply to the printer the programs print on, as chosen in the printer setup. Nothing
// changes when none are kept or what is kept is not understood.
void RestoreKeptPrinterSettings();

// The folder the picture dialog starts in (the image selection screen sets it).
void SetPictureFolder(const QString& folder);
QString PictureFolder();

// Open and save dialogs; each gives the chosen path, or "" on Cancel or a failure.
QString ChoosePictureFile();
// Proposes "DUDIVERU.MDB" in the user's home folder; the first filter shows "DUDIVERU.MDB"
// and every "*.MDB" file, letter case ignored.
QString ChooseDatabaseToAppend();
// Proposes "quillon" + today as yyyymmdd + ".mdb" in the user's home folder.
QString ChooseBackupFile();
// Proposes "quillon.txt" in the user's home folder; the first filter shows text documents
// ("*.txt"), the second every file. Asks before an existing file is replaced.
QString ChooseExportFile();
// The PDF file a print job writes when no printer is set up: proposes the program's name,
// "-", now as yyyymmdd-hhmmss and ".pdf" in the folder of the PDF file chosen last (while it
// exists), else in the user's home folder. The folder is kept in the settings file (section
// "Print", key "PDF_Folder"), so that it holds after the program is started again; in this run
// only when the settings file cannot take it. Asks before an existing file is replaced.
QString ChoosePdfFile();

// The natural size of a picture file in twips (15 per pixel), read from the file's header
// where the format allows; nullopt when the file is missing or no picture the program reads.
std::optional<QSize> PictureSizeTwips(const QString& path);

// Where a picture of its natural size (twips) lies in a frame (twips): a larger picture
// shrinks with its aspect kept until it fits in both directions, a smaller one keeps its
// size, and the result is centred.
QRect FitPictureInFrame(int pictureWidth, int pictureHeight, int frameWidth, int frameHeight);

// Shows the picture file in `image` (a label that stretches its picture), sized to fit
// `frame` with its aspect kept and centred in it. An empty path, or a picture that cannot be
// read (error "Opn1" with the path), leaves the image empty; True when a picture is shown.
bool ShowPictureFitted(const QString& path, QLabel* image, QWidget* frame);
