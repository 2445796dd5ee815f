/*
 * Lets the user compose a path from drive, folder and file pickers and, on OK, applies it as the
 * data folder or the pricing program, depending on kind_. The pickers only report choices; the
 * slots here turn them into the text of txtFileName, and that text alone is what OK works on. A
 * refused or unconfirmed OK returns early and leaves the dialog open with its text, so the user
 * can pick again or cancel.
 */
#include "pagewright/PathDialog.h"

#include "common/ScreenParts.h"
#include "common/modDispatch.h"
#include "core/modIniErr.h"
#include "common/modInit.h"
#include "common/modInput.h"
#include "common/modMDIservices.h"
#include "core/records.h"
#include "data/modPM.h"
#include "pagewright/PathPickers.h"
#include "pagewright/modDataFolder.h"
#include "platform/ProfileFile.h"

#include <QComboBox>
#include <QFrame>
#include <QListView>
#include <QTreeView>

namespace pagewright {
namespace {

const QString kDatabaseName = QStringLiteral("DUDIVERU.MDB");

// Appends "/" only when it is missing: "/data" becomes "/data/", while the root "/" stays as it is
// instead of becoming "//".
QString withSeparator(const QString& folder) {
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

} // namespace

PathDialog::PathDialog(Kind kind) : kind_(kind) {
    const bool data = kind == Kind::DataFolder;
    setWindowTitle(data ? QStringLiteral("QUILLON - Database Location")
                        : QStringLiteral("QUILLON - Price Catalog Invocation"));

    const char* const captions[5] = {data ? "Currently selected database path:"
                                          : "Currently selected invocation path:",
                                     "Select new path to:", "1. Select Drive:", "2. Select Folder:",
                                     data ? "3. Select Database:" : "3. Select Executable:"};
    for (int i = 0; i < 5; ++i) {
        Label0[i] = makeLabel(this, QString::fromLatin1(captions[i]));
        Label0[i]->setObjectName(QStringLiteral("Label0_%1").arg(i));
    }
    txtFileName = makeLabel(this, QString(), "txtFileName");
    txtFileName->setFrameStyle(QFrame::Box | QFrame::Plain);
    txtFileName->setTextInteractionFlags(Qt::NoTextInteraction);
    lblFileType = makeLabel(this, QString(), "lblFileType");

    pickers = new PathPickers(
        this, data ? PathPickers::Files::NamedDatabase : PathPickers::Files::Executables,
        kDatabaseName);
    cmdOk = makeButton(this, "cmdOk", QStringLiteral("&OK"));
    cmdCancel = makeButton(this, "cmdCancel", QStringLiteral("&Cancel"));
    setDefaultButton(cmdOk);
    setCancelButton(cmdCancel);

    constexpr int kLeft = 240;
    constexpr int kWidth = 7200;
    constexpr int kColumn = 3480;
    // The right column starts at 240 + 3480 + 240 = 3960 and ends at 7440, the same right edge as
    // the full-width rows (240 + 7200).
    constexpr int kRight = kLeft + kColumn + 240;
    place(Label0[0], kLeft, 180, kWidth, 255);
    place(txtFileName, kLeft, 480, kWidth, 345);
    place(Label0[1], kLeft, 1020, 1920, 255);
    place(lblFileType, kLeft + 1980, 1020, kWidth - 1980, 255);
    place(Label0[2], kLeft, 1440, kColumn, 255);
    place(pickers->drvDrive, kLeft, 1710, kColumn, 345);
    place(Label0[3], kLeft, 2220, kColumn, 255);
    place(pickers->dirDir, kLeft, 2490, kColumn, 2700);
    place(Label0[4], kRight, 1440, kColumn, 255);
    place(pickers->filFile, kRight, 1710, kColumn, 3480);
    // OK starts at 240 + 7200 - 2430 - 120 = 4890 and Cancel at 6225, so Cancel ends at 7440,
    // flush with the rows above.
    place(cmdOk, kLeft + kWidth - 2 * 1215 - 120, 5460, 1215, 420);
    place(cmdCancel, kLeft + kWidth - 1215, 5460, 1215, 420);
    setSizeTwips(kLeft + kWidth + 240 + platform::kFrameWidthTwips,
                 5460 + 420 + 240 + platform::kFrameHeightTwips);

    connect(pickers, &PathPickers::driveChosen, this, &PathDialog::drvDrive_Change);
    connect(pickers, &PathPickers::folderOpened, this, &PathDialog::dirDir_Change);
    connect(pickers, &PathPickers::fileClicked, this, &PathDialog::filFile_Click);
    connect(cmdOk, &QPushButton::clicked, this, &PathDialog::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &PathDialog::cmdCancel_Click);
}

// Shows the value in force. The pickers start in the process's current folder, not at this path,
// so OK without a pick works on the stored value.
void PathDialog::Form_Load() {
    if (kind_ == Kind::DataFolder) {
        txtFileName->setText(SelectedPicturePath);
        lblFileType->setText(QLatin1Char('(') + kDatabaseName + QLatin1Char(')'));
    } else {
        txtFileName->setText(ReadPricingGuidePath());
        lblFileType->setText(QStringLiteral("(executable files)"));
    }
}

// A drive change moves only the tree; the path text stays until a folder is opened or a file
// clicked. On failure showDrive has already put the drive list back.
void PathDialog::drvDrive_Change(const QString& root) {
    if (!pickers->showDrive(root))
        ShowErrorMessage(msg::Drv1);
}

void PathDialog::dirDir_Change(const QString& folder) {
    pickers->showFolder(folder);
    txtFileName->setText(withSeparator(folder));
}

// The picker reports a bare name, so the folder is added: "a.mdb" in "/data" gives "/data/a.mdb".
void PathDialog::filFile_Click(const QString& name) {
    txtFileName->setText(withSeparator(pickers->shownFolder()) + name);
}

void PathDialog::cmdCancel_Click() { CloseFormCancel(); }

void PathDialog::cmdOk_Click() {
    if (kind_ == Kind::DataFolder)
        acceptDataFolder();
    else
        acceptPricingProgram();
}

void PathDialog::acceptDataFolder() {
    const QString shown = txtFileName->text();
    const QString folder = FolderOfPath(shown);
    // A control character in the folder's name would break the settings file.
    if (platform::hasControlCharacter(folder)) {
        ShowWarningMessage(msg::Drv2, ShownWithoutControls(folder));
        return;
    }
    // The question stands last in the chain, so it is asked only when GetPathPart gives nothing
    // for part 0 and the database is not found in the folder. Declining changes no setting.
    if (GetPathPart(0, shown).isEmpty() &&
        !FileExists(JoinFolderAndName(folder, QLatin1Char('/') + kDatabaseName)) &&
        !ConfirmOperation(GetLabelText(lbl::UseFolderWithoutDatabase) + QLatin1Char(' ') + folder,
                          lbl::UseFolderWithoutDatabase))
        return;
    SelectedPicturePath = shown;
    SetUpDatabaseFolder(folder);
    // The sample database of the program folder stays this program's DatabasePath.
    const QString sample = DatabasePath;
    // DatabasePath has to be copied before this call and put back after it, so that only the other
    // effects of the call last.
    SetDatabasePaths(folder);
    DatabasePath = sample;
    CloseFormOk();
}

void PathDialog::acceptPricingProgram() {
    const QString shown = txtFileName->text();
    // The program is started before the question, so the user can judge the result first.
    // Declining leaves the stored path unchanged.
    RunExternalProgram(shown);
    if (!ConfirmLabel(lbl::StorePricingProgram))
        return;
    WritePricingGuidePath(shown);
    CloseFormOk();
}

} // namespace pagewright
