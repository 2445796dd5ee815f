/*
 * Takes a program through its start and manages the files it depends on. InitializeApplication
 * sets the file paths, takes the single-copy lock, reads the settings and compares the data
 * version, in that order; a failed lock or newer data shows a message and ends the program. The
 * database paths are worked out separately, from the configured data folder or from one passed in,
 * and land in shared path variables. The remaining functions delete temporary pictures and preview
 * pages from the program folder.
 */
#include "common/modInit.h"

#include "common/HelpTopics.h"
#include "common/ScreenNames.h"
#include "common/modMDIservices.h"
#include "core/AppPaths.h"
#include "core/modIniErr.h"
#include "core/records.h"
#include "platform/widgets/FontPicker.h"
#include "platform/widgets/Form.h"
#include "platform/Services.h"
#include "platform/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <cmath>

// Scans by hand to find where the number ends, then converts just that stretch. For " 5.10b" the
// blank is skipped, the scan stops at "b" and "5.10" gives 5.1.
double LeadingNumber(const QString& text) {
    // Blanks, then [sign] (digits [. [digits]] | . digits) [e|E [sign] digits].
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && text[i].isSpace())
        ++i;
    const qsizetype start = i;
    if (i < n && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    const qsizetype whole = i;
    while (i < n && isDigit(text[i]))
        ++i;
    const bool wholeDigits = i > whole;
    if (i < n && text[i] == u'.') {
        const qsizetype point = i++;
        while (i < n && isDigit(text[i]))
            ++i;
        // A point with no digit on either side is not a number, so "." and "-.x" give 0, while
        // ".5" passes.
        if (!wholeDigits && i == point + 1)
            return 0;
    } else if (!wholeDigits) {
        return 0;
    }
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        // The exponent is scanned with its own index, and i moves on only if at least one digit
        // follows. "3e+" therefore reads as 3 instead of failing in the conversion.
        qsizetype e = i + 1;
        if (e < n && (text[e] == u'-' || text[e] == u'+'))
            ++e;
        const qsizetype exponent = e;
        while (e < n && isDigit(text[e]))
            ++e;
        if (e > exponent)
            i = e;
    }
    bool ok = false;
    // The C locale fixes the decimal point whatever the user's regional settings are. A failed
    // conversion gives 0.
    const double v = QLocale::c().toDouble(QStringView(text).sliced(start, i - start), &ok);
    return ok ? v : 0;
}

bool DataVersionIsNewer(const QString& dataFileVersion) {
    // Only whole versions count: against a program version of 5.2, data of 5.9 are not newer but
    // data of 6.0 are. A text without a leading number counts as 0.
    return std::trunc(LeadingNumber(dataFileVersion)) > std::trunc(LeadingNumber(GetVersionText()));
}

void SetProgramFilePaths() {
    const QString folder = ProgramFolder();
    MessageFilePath = folder + QStringLiteral("/DUDIVERU.QTX");
    SettingsFilePath = folder + QStringLiteral("/varadazo.ini");
    HelpFilePath = folder + QStringLiteral("/DUDIVERU.HLP");
    platform::setHelpFilePath(HelpFilePath);
    platform::setFontDialogHelpTopic(HelpTopicFor(screens::dlgFont));
}

void InitializeApplication(const QString& programName) {
    SetProgramFilePaths();
    const QString folder = ProgramFolder();
    // Taken before the settings are read, so a second copy ends without getting that far.
    const platform::SingleInstanceResult lock =
        platform::takeSingleInstanceLock(folder, programName);
    if (lock.outcome != platform::LockOutcome::Taken) {
        // Only a running copy is "already running"; a lock file that cannot be made names its
        // cause and the folder.
        switch (lock.outcome) {
        case platform::LockOutcome::AnotherCopy:
            ShowErrorMessage(msg::Err1);
            break;
        case platform::LockOutcome::DiskFull:
            ShowErrorMessage(msg::Err5, folder);
            break;
        case platform::LockOutcome::ReadOnly:
            ShowErrorMessage(msg::Err6, folder);
            break;
        case platform::LockOutcome::NoRights:
            ShowErrorMessage(msg::Err7, folder);
            break;
        // Any other outcome carries its reason in the lock result, which is shown together with
        // the folder.
        default:
            ShowErrorMessage(msg::Err8, FileAndReason(folder, lock.reason));
            break;
        }
        platform::processExit().exitNow(1);
    }
    ReadStartupSettings();
    RestoreKeptPrinterSettings();
    if (DataVersionIsNewer(DataFileVersion)) {
        ShowErrorMessage(msg::Err2);
        platform::processExit().exitNow(1);
    }
}

// Returns a path with forward slashes where DB_Path is set, without checking that the folder
// exists. With the program in /opt/app, "..\shared" becomes /opt/shared.
QString DataFolder() {
    QString folder = GetSettingValue(QStringLiteral("FileId"), QStringLiteral("DB_Path"));
    if (folder.isEmpty())
        return ProgramFolder() + QStringLiteral("/DATA");
    // Must come before the tests below, since a backslash is not a separator on every platform and
    // "..\shared" would not be resolved as a parent folder.
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A relative folder ("DATA", "../shared") lies under the program folder, wherever the
    // program was started from. A Windows drive path ("C:/DATA") is kept as it stands.
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    // Outside Windows, Qt takes "C:/DATA" for a relative path; the drive pattern keeps it from
    // being appended to the program folder.
    if (QDir::isRelativePath(folder) && !drive.match(folder).hasMatch())
        folder = QDir::cleanPath(ProgramFolder() + QLatin1Char('/') + folder);
    return folder;
}

namespace {
// The database file `name` in `folder` as it exists there: the exact name, else the file
// whose name matches ignoring case, else the exact name.
QString DatabaseFileIn(const QString& folder, const QString& name) {
    // Avoids a doubled slash for a folder that already ends in one, such as a root folder.
    const QString sep = folder.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/");
    const QString exact = folder + sep + name;
    const QString found = ResolveExistingFile(exact);
    return found.isEmpty() ? exact : folder + sep + GetPathPart(0, found);
}
} // namespace

void SetDatabasePaths() { SetDatabasePaths(DataFolder()); }

// Changes only the path variables, not the DB_Path setting, so a later call without a folder goes
// back to what the setting says. DatabasePath and AppraisalDbPath name the same file and must be
// changed together.
void SetDatabasePaths(const QString& folder) {
    DatabasePath = DatabaseFileIn(folder, QStringLiteral("DUDIVERU.MDB"));
    AppraisalDbPath = DatabasePath;
    ParameterDbPath = DatabaseFileIn(folder, QStringLiteral("pagewright.MDB"));
}

void DeleteTemporaryPictures() {
    const QDir bmps(ProgramFolder() + QStringLiteral("/BMPS"));
    // The first alternative needs the whole base name: "client.bmp" and "client" match,
    // "client2.bmp" does not. The second is open at the end, so any file whose name starts with
    // "scan" is deleted.
    static const QRegularExpression exportName(
        QStringLiteral("^(client|jewelry1|jewelry2)(\\..*)?$|^scan"),
        QRegularExpression::CaseInsensitiveOption);
    // The list is complete before the loop starts, so deleting files does not disturb it. A
    // missing BMPS folder gives an empty list, and the preview pages are still deleted.
    for (const QFileInfo& fi : bmps.entryInfoList(QDir::Files | QDir::Hidden))
        if (exportName.match(fi.fileName()).hasMatch())
            QFile::remove(fi.absoluteFilePath());
    DeletePreviewPages();
}

// Looks only at files directly in the program folder. A page goes if its name carries this
// process's own text or is all digits before the extension: "12.bmp" matches the shared pattern,
// "page12.bmp" does not.
void DeletePreviewPages() {
    // This program's own pages, and pages of the shared names `<digits>.bmp` that earlier
    // versions wrote; the pages of another program's preview are left alone.
    static const QRegularExpression sharedName(QStringLiteral("^[0-9]+\\.bmp$"),
                                               QRegularExpression::CaseInsensitiveOption);
    const QString own = OwnProcessText();
    const QDir program(ProgramFolder());
    for (const QFileInfo& fi : program.entryInfoList(QDir::Files | QDir::Hidden))
        if (PreviewPageProcess(fi.fileName()) == own || sharedName.match(fi.fileName()).hasMatch())
            QFile::remove(fi.absoluteFilePath());
}
