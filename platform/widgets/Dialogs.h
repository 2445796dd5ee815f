#pragma once
// The standard dialogs: open and save a file, set up the printer, choose a font. The
// programs reach them only through `CommonDialog` (the main window's `CMNDialog1`), which
// keeps the dialogs' settings between uses and calls the replaceable dialog service, so
// that tests script the answers and record what was asked.
#include "platform/Services.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

class QPrinter;
class QWidget;

namespace platform {

// Flag bits of the dialogs, with the values that the programs pass.
namespace CdlFlags {
// File dialogs.
inline constexpr int OverwritePrompt = 2;
inline constexpr int HideReadOnly = 4;
inline constexpr int ShowHelp = 16;
inline constexpr int PathMustExist = 2048;
inline constexpr int FileMustExist = 4096;
// Printer dialog: the print-setup form.
inline constexpr int PrintSetup = 64;
// Font dialog.
inline constexpr int ScreenFonts = 1;
inline constexpr int PrinterFonts = 2;
inline constexpr int Effects = 256; // underline and colour
} // namespace CdlFlags

struct FileDialogRequest {
    bool save = false;
    QString title;
    // Descriptions and patterns alternate, separated by "|":
    // "Bitmaps (*.bmp;*.dib)|*.bmp;*.dib|All Files (*.*)|*.*".
    QString filter;
    int filterIndex = 1; // 1 = the first entry
    QString fileName;    // the proposed name, a path or a bare name
    QString initialDir;  // "" = wherever the proposed name or the dialog itself starts
    int flags = 0;
};

// A font as the layout elements keep it. The colour is in the stored order 0x00BBGGRR.
struct FontChoice {
    QString name;
    float size = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int32_t color = 0;
    bool operator==(const FontChoice&) const = default;
};

struct FontDialogRequest {
    QString title;
    FontChoice font;
    int flags = 0;
};

class IDialogs {
public:
    virtual ~IDialogs() = default;
    // The chosen path, or nullopt on Cancel or a failure of the dialog.
    virtual std::optional<QString> fileDialog(const FileDialogRequest& request) = 0;
    // The printer setup dialog on the programs' printer (`programPrinter`); false on Cancel.
    virtual bool printerSetup(int flags) = 0;
    // The chosen font, or nullopt on Cancel or a failure of the dialog.
    virtual std::optional<FontChoice> fontDialog(const FontDialogRequest& request) = 0;
    // The user's home folder, where the file dialogs start when nothing else is known.
    virtual QString homeFolder();
};

template <> IDialogs& ServiceSlot<IDialogs>::defaultInstance();
IDialogs& dialogs();

// The printer that every program prints on; made on first use. The printer setup dialog
// changes it.
QPrinter& programPrinter();
// Whether the printer setup dialog was confirmed in this run: its paper then holds also when
// no printer is installed (the PDF file and the preview), instead of the locale's.
bool programPaperChosen();
void setProgramPaperChosen(bool chosen);

// The printers the system lists. It is asked again at every print dialog and every print
// job (`RefreshPrinters`), so that a printer added while a program runs is seen.
class IPrinterList {
public:
    virtual ~IPrinterList() = default;
    virtual QStringList names() = 0;
};

template <> IPrinterList& ServiceSlot<IPrinterList>::defaultInstance();
IPrinterList& printerList();

// Asks the system again for its printers. When `printer` has no printer chosen and prints to
// no file, it takes the system's default printer, which may have been added since.
// The printer setup dialog (`CommonDialog::ShowPrinter`) and every print job call it.
void RefreshPrinters(QPrinter& printer);
// Whether the system listed a printer when it was last asked (asked now if never).
bool PrintersListed();

// The common dialog control: keeps the last file name between uses and reports Cancel or any
// failure as "" (file dialogs) or false.
class CommonDialog {
public:
    // The name the last file dialog returned; a file dialog that presets no name proposes it.
    QString FileName;
    // The folder a file dialog starts in when it proposes a bare name; "" = no preference.
    QString InitDir;

    QString ShowOpen(const QString& filter, int flags, const QString& proposedName = {},
                     const QString& title = {});
    QString ShowSave(const QString& filter, int flags, const QString& proposedName = {},
                     const QString& title = {});
    bool ShowPrinter(int flags = CdlFlags::PrintSetup);
    // Presets the dialog from `font`; on OK copies the choice back and gives true; on
    // Cancel or a failure leaves `font` alone and gives false.
    bool ShowFont(FontChoice& font, const QString& title,
                  int flags = CdlFlags::ScreenFonts | CdlFlags::PrinterFonts | CdlFlags::Effects);

private:
    QString showFile(bool save, const QString& filter, int flags, const QString& proposedName,
                     const QString& title);
};

} // namespace platform
