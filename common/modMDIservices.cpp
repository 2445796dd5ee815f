/*
 * Runs the program's file and printer dialogs, keeps the printer settings and the PDF folder, and
 * sizes pictures for display. Each file chooser passes a filter and a proposed name to the dialog
 * that CommonDialogControl gives, so a change made to that shared dialog must be put back.
 * KeepPrinterSettings writes the printer settings as text, and RestoreKeptPrinterSettings checks
 * paper and orientation before it changes the printer. Pictures are measured in twips, fitted by
 * FitPictureInFrame and converted to pixels when they are decoded or placed.
 */
#include "common/modMDIservices.h"

#include "core/MessageCodes.h"
#include "common/frmMDIMain.h"
#include "core/modIniErr.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/Form.h"
#include "platform/Services.h"
#include "platform/widgets/Twips.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QLocale>
#include <QPageLayout>
#include <QPrinter>
#include <algorithm>
#include <cmath>

QString SelectedPicturePath;

namespace {

QString gPictureFolder;

// The classic picture kinds first, then every other kind that the program reads
// (PNG and JPEG under their other name among them).
QString pictureFilter() {
    QStringList patterns = {QStringLiteral("*.bmp"), QStringLiteral("*.dib"),
                            QStringLiteral("*.gif"), QStringLiteral("*.jpg"),
                            QStringLiteral("*.wmf"), QStringLiteral("*.emf"),
                            QStringLiteral("*.ico"), QStringLiteral("*.cur"),
                            QStringLiteral("*.png"), QStringLiteral("*.jpeg")};
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        const QString pattern = QStringLiteral("*.") + QString::fromLatin1(format).toLower();
        if (!patterns.contains(pattern))
            patterns << pattern;
    }
    return QStringLiteral("All Picture Files|") + patterns.join(QLatin1Char(';')) +
           QStringLiteral("|Bitmaps (*.bmp;*.dib)|*.bmp;*.dib|GIF Images (*.gif)|*.gif"
                          "|JPEG Images (*.jpg)|*.jpg|Metafiles (*.wmf;*.emf)|*.wmf;*.emf"
                          "|Icons (*.ico;*.cur)|*.ico;*.cur|All Files (*.*)|*.*");
}

// The appraisal database as the programs name it, and any other ".MDB" file, in either case.
const QString kAppendFilter = QStringLiteral(
    "QUILLON Database (DUDIVERU.MDB, *.MDB)|DUDIVERU.MDB;*.MDB;*.mdb|All Files (*.*)|*.*");
const QString kBackupFilter = QStringLiteral("Databases (*.mdb)|*.mdb|All Files (*.*)|*.*");
const QString kExportFilter = QStringLiteral("Text Documents (*.txt)|*.txt|All Files (*)|*");
const QString kPdfFilter = QStringLiteral("PDF Documents (*.pdf)|*.pdf|All Files (*)|*");

constexpr int kOpenFlags = platform::CdlFlags::FileMustExist | platform::CdlFlags::HideReadOnly |
                           platform::CdlFlags::ShowHelp; // 4116
constexpr int kSaveFlags = platform::CdlFlags::OverwritePrompt | platform::CdlFlags::ShowHelp; // 18

QString inHomeFolder(const QString& name) {
    return platform::dialogs().homeFolder() + QLatin1Char('/') + name;
}

QSize toTwips(QSize pixels) {
    return {platform::toTwips(pixels.width()), platform::toTwips(pixels.height())};
}

} // namespace

platform::CommonDialog& CommonDialogControl() {
    // Callers should ask for the dialog each time and not hold the reference: the answer changes
    // from the local dialog to the main window's once that window exists, and the two do not share
    // their folder or last file name.
    if (frmMDIMain* main = frmMDIMain::instance())
        return main->CMNDialog1();
    static platform::CommonDialog own;
    return own;
}

void ShowPrinterDialog() { CommonDialogControl().ShowPrinter(platform::CdlFlags::PrintSetup); }

void ChoosePrinter() { ShowPrinterDialog(); }

namespace {
const QString kPrinterSection = QStringLiteral("Printer");
const QString kPaperKey = QStringLiteral("Paper");
const QString kOrientationKey = QStringLiteral("Orientation");
const QString kNameKey = QStringLiteral("Name");
} // namespace

bool KeepPrinterSettings() {
    const QPrinter& printer = platform::programPrinter();
    const QPageLayout layout = printer.pageLayout();
    // The page size leaves the orientation out, so that is kept under its own key. QString::number
    // writes a decimal point whatever the user's locale, and RestoreKeptPrinterSettings reads it
    // back with the C locale.
    const QSizeF points = layout.pageSize().size(QPageSize::Point);
    // The paper by its size in points ("612x792"): standard or not, it reads back the same.
    const QString paper = QString::number(points.width(), 'f', 2) + QLatin1Char('x') +
                          QString::number(points.height(), 'f', 2);
    const QString orientation = layout.orientation() == QPageLayout::Landscape
                                    ? QStringLiteral("Landscape")
                                    : QStringLiteral("Portrait");
    // The first write that fails ends the chain and gives false; values written before it stay in
    // the file.
    return WriteSettingValue(kPrinterSection, kPaperKey, paper) &&
           WriteSettingValue(kPrinterSection, kOrientationKey, orientation) &&
           WriteSettingValue(kPrinterSection, kNameKey, printer.printerName());
}

void RestoreKeptPrinterSettings() {
    const QString paper = GetSettingValue(kPrinterSection, kPaperKey);
    const QString orientation = GetSettingValue(kPrinterSection, kOrientationKey);
    const QStringList sides = paper.split(QLatin1Char('x'));
    bool okWidth = false, okHeight = false;
    // "612.00x792.00" gives 612 and 792. Text that does not split into exactly two parts, such as
    // an empty value, leaves both flags false and is refused below.
    const double width = sides.size() == 2 ? QLocale::c().toDouble(sides[0], &okWidth) : 0;
    const double height = sides.size() == 2 ? QLocale::c().toDouble(sides[1], &okHeight) : 0;
    const bool landscape =
        orientation.compare(QStringLiteral("Landscape"), Qt::CaseInsensitive) == 0;
    const bool portrait = orientation.compare(QStringLiteral("Portrait"), Qt::CaseInsensitive) == 0;
    // A paper of at least an inch and at most five metres a side, and a known orientation.
    const auto sensible = [](double points) { return points >= 72 && points <= 14400; };
    // Paper and orientation are checked before the printer is touched, so a damaged entry leaves
    // it as it was and not half changed. 72 points are one inch and 14400 are 200 inches.
    if (!okWidth || !okHeight || !sensible(width) || !sensible(height) || !(landscape || portrait))
        return;
    QPrinter& printer = platform::programPrinter();
    const QString name = GetSettingValue(kPrinterSection, kNameKey);
    // A printer that is no longer in the list is passed over, and the paper and orientation then
    // apply to the current one. The name is set first so that the later calls act on the printer
    // that will be used.
    if (!name.isEmpty() && platform::printerList().names().contains(name))
        printer.setPrinterName(name);
    printer.setPageSize(QPageSize(QSizeF(width, height), QPageSize::Point, QString(),
                                  QPageSize::FuzzyOrientationMatch));
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    platform::setProgramPaperChosen(true);
}

void SetPictureFolder(const QString& folder) { gPictureFolder = folder; }
QString PictureFolder() { return gPictureFolder; }

QString ChoosePictureFile() {
    platform::CommonDialog& dialog = CommonDialogControl();
    // The last name without its folder, so that the dialog starts in the picture folder.
    const QString lastName = GetPathPart(0, dialog.FileName);
    // The dialog is shared with the other choosers, so its folder is borrowed for this call and
    // put back whether or not a file was chosen.
    const QString keptInitDir = dialog.InitDir;
    dialog.InitDir = gPictureFolder;
    static const QString filter = pictureFilter();
    const QString chosen = dialog.ShowOpen(filter, kOpenFlags, lastName);
    dialog.InitDir = keptInitDir;
    return chosen;
}

QString ChooseDatabaseToAppend() {
    return CommonDialogControl().ShowOpen(kAppendFilter, kOpenFlags,
                                          inHomeFolder(QStringLiteral("DUDIVERU.MDB")));
}

QString ChooseBackupFile() {
    // The name holds the day but no time, so a second backup on the same day proposes the same
    // file.
    const QString name = QStringLiteral("quillon") +
                         platform::clock().today().toString(QStringLiteral("yyyyMMdd")) +
                         QStringLiteral(".mdb");
    return CommonDialogControl().ShowSave(kBackupFilter, kSaveFlags, inHomeFolder(name));
}

QString ChooseExportFile() {
    return CommonDialogControl().ShowSave(kExportFilter, kSaveFlags,
                                          inHomeFolder(QStringLiteral("quillon.txt")));
}

namespace {
// Where the settings file keeps the folder of the PDF file saved last, so that the Save dialog
// opens there also after the program is started again.
const QString kPdfSection = QStringLiteral("Print");
const QString kPdfFolderKey = QStringLiteral("PDF_Folder");

// The folder of the PDF file chosen last in this run, kept only when the settings file could
// not take it.
QString& sessionPdfFolder() {
    static QString folder;
    return folder;
}

QString lastPdfFolder() {
    const QString& session = sessionPdfFolder();
    // A folder held for this run is newer than the one in the file, because it is set only when
    // the file did not take it.
    return session.isEmpty() ? GetSettingValue(kPdfSection, kPdfFolderKey) : session;
}

// A folder that the settings file holds whole: one line, within the longest value it reads.
bool fitsTheSettingsFile(const QString& folder) {
    return folder.size() <= kMaxProfileValue && !folder.contains(QLatin1Char('\n')) &&
           !folder.contains(QLatin1Char('\r'));
}

void rememberPdfFolder(const QString& folder) {
    // Clearing the session folder after a good write matters: lastPdfFolder prefers it, so an old
    // one left there would hide the value just written.
    if (fitsTheSettingsFile(folder) && WriteSettingValue(kPdfSection, kPdfFolderKey, folder))
        sessionPdfFolder().clear();
    else
        sessionPdfFolder() = folder;
}
} // namespace

QString ChoosePdfFile() {
    const QString name = QCoreApplication::applicationName() + QLatin1Char('-') +
                         platform::clock().now().toString(QStringLiteral("yyyyMMdd-HHmmss")) +
                         QStringLiteral(".pdf");
    const QString folder = lastPdfFolder();
    // The remembered folder may have been removed or be on a drive that is not connected; the home
    // folder then takes its place.
    const QString proposed = !folder.isEmpty() && QFileInfo(folder).isDir()
                                 ? folder + QLatin1Char('/') + name
                                 : inHomeFolder(name);
    const QString chosen = CommonDialogControl().ShowSave(kPdfFilter, kSaveFlags, proposed);
    if (!chosen.isEmpty())
        rememberPdfFolder(QFileInfo(chosen).absolutePath());
    return chosen;
}

std::optional<QSize> PictureSizeTwips(const QString& path) {
    // The exact name first, then ignoring case.
    const QString file = ResolveExistingFile(path);
    if (file.isEmpty())
        return std::nullopt;
    QImageReader reader(file);
    reader.setAutoTransform(true);
    QSize size = reader.size();
    if (size.isValid()) {
        // size() tells the stored size, before the turn. The Rotate90 bit is set for turns of 90
        // and 270 degrees but not for 180, so 4000 x 3000 with a quarter turn becomes 3000 x 4000.
        // The branch below needs no swap, because read() has already applied the turn.
        if (reader.transformation() & QImageIOHandler::TransformationRotate90)
            size.transpose();
    } else {
        const QImage image = reader.read();
        if (image.isNull())
            return std::nullopt;
        size = image.size();
    }
    return toTwips(size);
}

// Shrinks a picture that is too large, keeping its proportions, and leaves a small one at its
// size. A 3000 x 1000 picture in a 1200 x 800 frame has ratio 3: the height is cut to 800 and the
// width to 2400, then the width to 1200 and the height to 400, placed at (0, 200). The second step
// only shrinks, so the height limit still holds.
QRect FitPictureInFrame(int pictureWidth, int pictureHeight, int frameWidth, int frameHeight) {
    double width = pictureWidth;
    double height = pictureHeight;
    const double ratio = height > 0 ? width / height : 1.0;
    if (height > frameHeight) {
        height = frameHeight;
        width = ratio * height;
    }
    if (width > frameWidth) {
        width = frameWidth;
        height = width / ratio;
    }
    const int w = int(std::lround(width));
    const int h = int(std::lround(height));
    return {(frameWidth - w) / 2, (frameHeight - h) / 2, w, h};
}

bool ShowPictureFitted(const QString& path, QLabel* image, QWidget* frame) {
    const int frameWidth = platform::toTwips(frame->width());
    const int frameHeight = platform::toTwips(frame->height());
    // These values stand when no picture is shown, so the label then keeps its size and is only
    // centred.
    int width = platform::toTwips(image->width());
    int height = platform::toTwips(image->height());
    bool shown = false;
    image->setScaledContents(true);
    if (!path.isEmpty()) {
        QImage picture;
        QRect fitted;
        if (const QString file = ResolveExistingFile(path); !file.isEmpty()) {
            QImageReader reader(file);
            reader.setAutoTransform(true);
            // The picture's own size as shown (turned as its orientation says), where the
            // format tells it without decoding: the picture is then decoded at the size the
            // screen shows it (in device pixels), never at a camera's twelve megapixels.
            QSize natural = reader.size();
            const bool turned = natural.isValid() &&
                                (reader.transformation() & QImageIOHandler::TransformationRotate90);
            if (turned)
                natural.transpose();
            if (natural.isValid()) {
                const QSize twips = toTwips(natural);
                fitted = FitPictureInFrame(twips.width(), twips.height(), frameWidth, frameHeight);
                const qreal ratio = image->devicePixelRatioF();
                // Rounded up, so that the decoded picture is not smaller than its place on the
                // screen, and at least 1 for a picture so thin that one side comes out as zero.
                const QSize pixels(
                    std::max(1, int(std::ceil(platform::toPixels(fitted.width()) * ratio))),
                    std::max(1, int(std::ceil(platform::toPixels(fitted.height()) * ratio))));
                // The scaled size is the size before the turn.
                if (pixels.width() < natural.width() && pixels.height() < natural.height())
                    reader.setScaledSize(turned ? pixels.transposed() : pixels);
            }
            picture = reader.read();
            // For formats that tell their size only once decoded. read() has already turned the
            // picture, so its size is used as it is.
            if (!picture.isNull() && !natural.isValid()) {
                const QSize twips = toTwips(picture.size());
                fitted = FitPictureInFrame(twips.width(), twips.height(), frameWidth, frameHeight);
            }
        }
        // A missing file and one that cannot be decoded both end here, since the picture stays
        // null. An empty path clears the label without a message.
        if (picture.isNull()) {
            ShowErrorMessage(msg::Opn1, path);
        } else {
            width = fitted.width();
            height = fitted.height();
            image->setPixmap(QPixmap::fromImage(std::move(picture)));
            shown = true;
        }
    }
    if (!shown)
        image->clear();
    // Centred in every case.
    const int left = (frameWidth - width) / 2;
    const int top = (frameHeight - height) / 2;
    image->setGeometry(platform::toPixels(left), platform::toPixels(top), platform::toPixels(width),
                       platform::toPixels(height));
    return shown;
}
