/*
 * Shows the file, font and printer dialogs with the toolkit's widgets. CommonDialog turns a call
 * into a request and passes it through dialogs() to the IDialogs service, whose default is
 * StandardDialogs. That class translates flags, filters and paths for the toolkit and returns
 * nothing when the user cancels, so the caller's font and file name are replaced only by a
 * confirmed choice or a proposed name. The printer dialog works directly on the one printer of the
 * process.
 */
#include "platform/Dialogs.h"

#include <QDir>
#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace platform {
namespace {

QString withSlashes(QString path) { return path.replace(QLatin1Char('\\'), QLatin1Char('/')); }

// "desc|pattern|desc|pattern" as the toolkit's name filters: "desc (pattern pattern)".
QStringList nameFilters(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Steps over pairs, so a last part without a partner is dropped and an empty filter gives an
    // empty list. "Text (*.txt)|*.txt;*.log" becomes "Text (*.txt *.log)": the old brackets are
    // cut off, the semicolon turns into a space.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        // The description often repeats the patterns in brackets; the toolkit reads the
        // patterns from the last brackets, so those are replaced by the real ones.
        if (description.endsWith(QLatin1Char(')'))) {
            const qsizetype open = description.lastIndexOf(QLatin1Char('('));
            // A description that is nothing but brackets (open is 0) stays whole, as cutting it
            // would leave no description.
            if (open > 0)
                description = description.left(open).trimmed();
        }
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // Both arguments go in by one call, so a "%1" or "%2" inside the description is not taken
        // for a place marker.
        out << QStringLiteral("%1 (%2)").arg(description, patterns.simplified());
    }
    return out;
}

// Red sits in the lowest byte, then green, then blue; the top byte is ignored. 0xFF8000 gives red
// 0, green 128, blue 255. The unsigned copy keeps the shifts free of sign bits when the stored
// number is negative.
QColor colorFromStored(int32_t stored) {
    const auto v = uint32_t(stored);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

// The reverse of colorFromStored, with the top byte always zero: red 0, green 128, blue 255 gives
// 0xFF8000 again.
int32_t storedFromColor(const QColor& c) {
    return int32_t(uint32_t(c.red()) | (uint32_t(c.green()) << 8) | (uint32_t(c.blue()) << 16));
}

// The font dialog of the toolkit with a colour of its own, since the toolkit's has none.
class FontColorDialog : public QDialog {
public:
    FontColorDialog(const FontDialogRequest& request, QWidget* parent)
        : QDialog(parent), color_(colorFromStored(request.font.color)) {
        setWindowTitle(request.title.isEmpty() ? QStringLiteral("Font") : request.title);
        auto* layout = new QVBoxLayout(this);
        fonts_ = new QFontDialog(this);
        // A font dialog is a window of its own by default; as a plain widget it sits inside this
        // layout. Its own buttons are switched off so that only the button box below ends the
        // dialog.
        fonts_->setWindowFlags(Qt::Widget);
        fonts_->setOption(QFontDialog::NoButtons);
        QFont initial(request.font.name);
        // A size of zero or less is not a valid point size, so the default size of QFont stays.
        if (request.font.size > 0)
            initial.setPointSizeF(double(request.font.size));
        initial.setBold(request.font.bold);
        initial.setItalic(request.font.italic);
        initial.setUnderline(request.font.underline);
        fonts_->setCurrentFont(initial);
        layout->addWidget(fonts_);
        // Without this flag swatch_ stays null, which choice() later reads as "the colour was not
        // offered".
        if (request.flags & CdlFlags::Effects) {
            auto* row = new QHBoxLayout;
            swatch_ = new QLabel(this);
            swatch_->setFixedSize(40, 20);
            auto* pick = new QPushButton(QStringLiteral("&Color..."), this);
            connect(pick, &QPushButton::clicked, this, [this] {
                const QColor c = QColorDialog::getColor(color_, this);
                // A cancelled colour dialog returns an invalid colour, and the former one is kept.
                if (c.isValid()) {
                    color_ = c;
                    paintSwatch();
                }
            });
            row->addWidget(new QLabel(QStringLiteral("Color:"), this));
            row->addWidget(swatch_);
            row->addWidget(pick);
            row->addStretch();
            layout->addLayout(row);
            paintSwatch();
        }
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        layout->addWidget(buttons);
    }

    // Starts from the caller's font, so a colour that was not offered comes back unchanged.
    FontChoice choice(const FontChoice& before) const {
        const QFont f = fonts_->currentFont();
        FontChoice out = before;
        out.name = f.family();
        out.size = float(f.pointSizeF());
        // Heavier weights than Bold also count as bold; a DemiBold font does not.
        out.bold = f.weight() >= QFont::Bold;
        out.italic = f.italic();
        out.underline = f.underline();
        if (swatch_)
            out.color = storedFromColor(color_);
        return out;
    }

private:
    // Needs swatch_, so it is called only where the colour row has been built.
    void paintSwatch() {
        swatch_->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;")
                                   .arg(color_.name()));
    }

    QFontDialog* fonts_ = nullptr;
    QLabel* swatch_ = nullptr;
    QColor color_;
};

class StandardDialogs final : public IDialogs {
public:
    std::optional<QString> fileDialog(const FileDialogRequest& r) override {
        QFileDialog dialog(QApplication::activeWindow(), r.title);
        dialog.setAcceptMode(r.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        // AnyFile lets the user type the name of a file that does not exist yet, as saving needs.
        dialog.setFileMode((r.flags & CdlFlags::FileMustExist) ? QFileDialog::ExistingFile
                                                               : QFileDialog::AnyFile);
        // The toolkit asks before overwriting unless told not to, so the option is set when the
        // flag is absent.
        if (!(r.flags & CdlFlags::OverwritePrompt))
            dialog.setOption(QFileDialog::DontConfirmOverwrite);
        const QStringList filters = nameFilters(r.filter);
        if (!filters.isEmpty()) {
            dialog.setNameFilters(filters);
            // filterIndex counts from 1. An index outside the list, such as 0 or one past the end,
            // falls back to the first filter.
            dialog.selectNameFilter(filters.value(r.filterIndex - 1, filters.first()));
        }
        // As the original dialog did: a folder in the proposed name wins over the start
        // folder.
        const QString name = withSlashes(r.fileName);
        if (!r.initialDir.isEmpty())
            dialog.setDirectory(withSlashes(r.initialDir));
        if (!name.isEmpty()) {
            const QFileInfo info(name);
            // Must come after the start folder is set, since the later setDirectory() wins. A
            // relative folder is resolved against the current directory of the process.
            if (name.contains(QLatin1Char('/')))
                dialog.setDirectory(info.absolutePath());
            dialog.selectFile(info.fileName());
        }
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().first();
    }

    bool printerSetup(int) override {
        // The dialog changes the shared printer itself, so accepted settings hold for later users
        // of programPrinter().
        QPrintDialog dialog(&programPrinter(), QApplication::activeWindow());
        dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize);
        dialog.setWindowTitle(QStringLiteral("Print Setup"));
        return dialog.exec() == QDialog::Accepted;
    }

    std::optional<FontChoice> fontDialog(const FontDialogRequest& r) override {
        FontColorDialog dialog(r, QApplication::activeWindow());
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.choice(r.font);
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

QString CommonDialog::showFile(bool save, const QString& filter, int flags,
                               const QString& proposedName, const QString& title) {
    // FileName lives on between calls: without a proposed name the last one is offered again.
    // After a cancel it holds the proposed name, while the caller gets an empty string.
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

bool CommonDialog::ShowPrinter(int flags) { return dialogs().printerSetup(flags); }

bool CommonDialog::ShowFont(FontChoice& font, const QString& title, int flags) {
    const std::optional<FontChoice> chosen = dialogs().fontDialog({title, font, flags});
    if (!chosen)
        return false;
    // Written only after OK, so a cancelled dialog leaves the caller's font as it was.
    font = *chosen;
    return true;
}

} // namespace platform
