#pragma once
// The file and printer dialogs of every program, the display of a picture fitted into a
// frame, and the progress bar of the main window.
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
// "-", now as yyyymmdd-hhmmss and ".pdf" in the user's home folder. Asks before an existing
// file is replaced.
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

// The progress bar at 0 and the hourglass; hiding it restores the default pointer.
void ShowProgressBar();
void HideProgressBar();
// Sets the progress bar to `percent` (0..100); a value outside that range is ignored.
void SetProgressBarValue(int percent);

// While one of these exists, no keyboard or mouse input reaches the program's windows (it is
// dropped, not kept for later), except a message box or question opened meanwhile; waits
// go on dispatching every other event, and the main window refuses to close. For work that
// must not be interrupted or started twice, such as a database conversion.
class UserInputBlock {
public:
    UserInputBlock();
    ~UserInputBlock();
    UserInputBlock(const UserInputBlock&) = delete;
    UserInputBlock& operator=(const UserInputBlock&) = delete;
};
bool IsUserInputBlocked();
