/*
 * Puts up the file, printer and font dialogs and keeps what must outlast a single dialog. A call
 * on the common dialog control becomes a request, goes to the dialog service in use, and its
 * answer is copied back only when the user accepted. Printer setup works on one printer shared by
 * the whole process, brought up to date from the system before the dialog opens. Two more values
 * are shared for the run: whether printers were listed when last asked, and whether the setup was
 * confirmed.
 */
#include "platform/widgets/Dialogs.h"

#include "platform/widgets/FontPicker.h"

#include <QDir>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace platform {
namespace {

// Works on its own copy. The file dialog looks only for "/" to tell a path from a bare name, so
// names pass through here first.
QString withSlashes(QString path) { return path.replace(QLatin1Char('\\'), QLatin1Char('/')); }

// "desc|pattern|desc|pattern" as the toolkit's name filters: "desc (pattern pattern)".
QStringList nameFilters(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Takes the parts in pairs: "Bitmaps (*.bmp;*.dib)|*.bmp;*.dib" gives "Bitmaps (*.bmp *.dib)".
    // A last description without a pattern is dropped, and an empty filter, which splits into one
    // empty part, gives an empty list.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        // The description often repeats the patterns in brackets; the toolkit reads the
        // patterns from the last brackets, so those are replaced by the real ones.
        if (description.endsWith(QLatin1Char(')'))) {
            const qsizetype open = description.lastIndexOf(QLatin1Char('('));
            // A description that is nothing but brackets has its "(" at 0 and is kept, since
            // cutting there would leave no text.
            if (open > 0)
                description = description.left(open).trimmed();
        }
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        out << QStringLiteral("%1 (%2)").arg(description, patterns.simplified());
    }
    return out;
}

// Keeps no state: each dialog lives for one call, and exec holds the caller until it is closed.
class StandardDialogs final : public IDialogs {
public:
    std::optional<QString> fileDialog(const FileDialogRequest& r) override {
        QFileDialog dialog(QApplication::activeWindow(), r.title);
        dialog.setAcceptMode(r.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode((r.flags & CdlFlags::FileMustExist) ? QFileDialog::ExistingFile
                                                               : QFileDialog::AnyFile);
        // Qt asks before overwriting unless told otherwise, so it is the missing flag that must be
        // passed on.
        if (!(r.flags & CdlFlags::OverwritePrompt))
            dialog.setOption(QFileDialog::DontConfirmOverwrite);
        const QStringList filters = nameFilters(r.filter);
        if (!filters.isEmpty()) {
            dialog.setNameFilters(filters);
            // The index counts from 1; one out of range, such as 0, selects the first filter.
            dialog.selectNameFilter(filters.value(r.filterIndex - 1, filters.first()));
        }
        // A folder in the proposed name wins over the start folder.
        const QString name = withSlashes(r.fileName);
        if (!r.initialDir.isEmpty())
            dialog.setDirectory(withSlashes(r.initialDir));
        if (!name.isEmpty()) {
            // A relative name with a folder, such as "sub/a.bmp", is resolved against the working
            // directory, not the start folder.
            const QFileInfo info(name);
            if (name.contains(QLatin1Char('/')))
                dialog.setDirectory(info.absolutePath());
            dialog.selectFile(info.fileName());
        }
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().first();
    }

    bool printerSetup(int) override {
        QPrintDialog dialog(&programPrinter(), QApplication::activeWindow());
        // Replaces the whole option set, so page ranges, printing to a file and the like are not
        // offered.
        dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize);
        dialog.setWindowTitle(QStringLiteral("Print Setup"));
        return dialog.exec() == QDialog::Accepted;
    }

    std::optional<FontChoice> fontDialog(const FontDialogRequest& r) override {
        FontPicker dialog(r, QApplication::activeWindow());
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.choice();
    }
};

} // namespace

QString IDialogs::homeFolder() { return QDir::homePath(); }

template <> IDialogs& ServiceSlot<IDialogs>::defaultInstance() {
    static StandardDialogs s;
    return s;
}
IDialogs& dialogs() { return ServiceSlot<IDialogs>::get(); }

QPrinter& programPrinter() {
    // Never destroyed: the printer must outlive every window, up to the end of the process.
    static QPrinter* printer = new QPrinter(QPrinter::HighResolution);
    return *printer;
}

namespace {
class SystemPrinterList final : public IPrinterList {
public:
    QStringList names() override { return QPrinterInfo::availablePrinterNames(); }
};

// Three states: empty until the system is first asked, then true or false.
std::optional<bool>& printersListed() {
    static std::optional<bool> listed;
    return listed;
}
} // namespace

template <> IPrinterList& ServiceSlot<IPrinterList>::defaultInstance() {
    static SystemPrinterList s;
    return s;
}
IPrinterList& printerList() { return ServiceSlot<IPrinterList>::get(); }

void RefreshPrinters(QPrinter& printer) {
    // Stored before the early return, so the answer is renewed even when the printer itself is
    // left alone.
    printersListed() = !printerList().names().isEmpty();
    // A printer made while the system listed none writes PDF; it takes the system's default
    // printer once Qt knows one (naming a printer Qt does not know changes nothing).
    if (!*printersListed() || !printer.printerName().isEmpty() ||
        !printer.outputFileName().isEmpty() || printer.outputFormat() != QPrinter::PdfFormat)
        return;
    // The system can list printers and still have no default; the printer then stays as it is.
    const QPrinterInfo chosen = QPrinterInfo::defaultPrinter();
    if (!chosen.isNull())
        printer.setPrinterName(chosen.printerName());
}

bool PrintersListed() {
    if (!printersListed())
        printersListed() = !printerList().names().isEmpty();
    return *printersListed();
}

QString CommonDialog::showFile(bool save, const QString& filter, int flags,
                               const QString& proposedName, const QString& title) {
    // Stored before the dialog runs, so a proposed name remains after Cancel and is proposed again
    // next time.
    if (!proposedName.isEmpty())
        FileName = proposedName;
    FileDialogRequest request;
    request.save = save;
    request.title = title;
    request.filter = filter;
    request.filterIndex = 1;
    request.fileName = FileName;
    request.initialDir = InitDir;
    request.flags = flags;
    const std::optional<QString> chosen = dialogs().fileDialog(request);
    if (!chosen || chosen->isEmpty())
        return {};
    // This is a full path, so the next dialog without a proposed name starts in its folder and not
    // in InitDir.
    FileName = *chosen;
    return *chosen;
}

QString CommonDialog::ShowOpen(const QString& filter, int flags, const QString& proposedName,
                               const QString& title) {
    return showFile(false, filter, flags, proposedName, title);
}

QString CommonDialog::ShowSave(const QString& filter, int flags, const QString& proposedName,
                               const QString& title) {
    return showFile(true, filter, flags, proposedName, title);
}

namespace {
bool paperChosen = false;
}

bool programPaperChosen() { return paperChosen; }
void setProgramPaperChosen(bool chosen) { paperChosen = chosen; }

bool CommonDialog::ShowPrinter(int flags) {
    RefreshPrinters(programPrinter());
    if (!dialogs().printerSetup(flags))
        return false;
    // Set on OK only; a later Cancel does not clear it.
    setProgramPaperChosen(true);
    return true;
}

bool CommonDialog::ShowFont(FontChoice& font, const QString& title, int flags) {
    // The request holds a copy of the font and is filled by position, in the field order of
    // FontDialogRequest.
    const std::optional<FontChoice> chosen = dialogs().fontDialog({title, font, flags});
    if (!chosen)
        return false;
    font = *chosen;
    return true;
}

} // namespace platform
