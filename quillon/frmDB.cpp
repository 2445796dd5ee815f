#include "quillon/frmDB.h"
#include "data/ParameterRepair.h"

#include "common/modDispatch.h"
#include "core/Machine.h"
#include "core/modIniErr.h"
#include "common/modMDIservices.h"
#include "core/records.h"
#include "data/Maintenance.h"
#include "data/modPM.h"
#include "common/ScreenParts.h"

namespace quillon {
namespace {

// The question of a label followed by a path on lines of its own.
bool ConfirmLabelWithPath(LabelKey key, const QString& path) {
    return ConfirmOperation(GetLabelText(key) + QStringLiteral("\r\r") + path, key);
}

} // namespace

frmDB::frmDB() {
    setWindowTitle(QStringLiteral("QUILLON - Database Maintenance"));

    auto label = [this](int index, const QString& caption) {
        Label0[size_t(index)] = makeLabel(this, caption);
        Label0[size_t(index)]->setObjectName(QStringLiteral("Label0_%1").arg(index));
        Label0[size_t(index)]->setWordWrap(true);
        return Label0[size_t(index)];
    };
    place(label(0, QStringLiteral("Back up the database directory on a regular basis to avoid "
                                  "loss of data.")),
          240, 180, 7200, 480);
    place(label(2, QStringLiteral("Current Database Path is:")), 240, 780, 7200, 255);
    pnlDB = makeLabel(this, QString(), "pnlDB");
    pnlDB->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    place(pnlDB, 240, 1080, 7200, 360);

    const struct {
        QPushButton** button;
        const char* name;
        const char* caption;
        int label;
        const char* text;
    } rows[] = {
        {&cmdCompact, "cmdCompact", "&Compact", 3,
         "Compact: Compress Database to recover unused space."},
        {&cmdRepair, "cmdRepair", "&Repair", 1,
         "Repair: Attempt to repair the Database after an error occurred."},
        {&cmdBackup, "cmdBackup", "&Backup", 7, "Backup: Create a backup copy of your databases."},
        {&cmdAppend, "cmdAppend", "&Append", 4,
         "Append: Append all Clients/Appraisals from a portal databases."},
        {&cmdDeleteAll, "cmdDeleteAll", "&Delete All", 5,
         "Delete All: Delete all Clients/Appraisals from Database."},
        {&cmdNext, "cmdNext", "&Finish", 6,
         "Finish: End current client/jewelry process and return to main menu."},
    };
    int top = 1680;
    for (const auto& row : rows) {
        *row.button = makeButton(this, row.name, QString::fromLatin1(row.caption));
        place(*row.button, 240, top, 1455, 420);
        place(label(row.label, QString::fromLatin1(row.text)), 1935, top + 75, 5505, 300);
        top += 540;
    }
    // The inside holds the last row (its bottom 120 twips above `top`) and a margin of 240.
    setSizeTwips(7680, top - 120 + 240 + platform::kFrameHeightTwips);
    setCancelButton(cmdNext);

    connect(cmdCompact, &QPushButton::clicked, this, &frmDB::cmdCompact_Click);
    connect(cmdRepair, &QPushButton::clicked, this, &frmDB::cmdRepair_Click);
    connect(cmdBackup, &QPushButton::clicked, this, &frmDB::cmdBackup_Click);
    connect(cmdAppend, &QPushButton::clicked, this, &frmDB::cmdAppend_Click);
    connect(cmdDeleteAll, &QPushButton::clicked, this, &frmDB::cmdDeleteAll_Click);
    connect(cmdNext, &QPushButton::clicked, this, &frmDB::cmdNext_Click);
}

namespace {

// The conversion of an older file, which opening a database here may begin, computes as the
// price and details screens do: it reads the typed amounts with the locale's separators and
// rounds retail prices by the value rounding factor of the print setup. Both are read first,
// as for an appraisal, whatever was read before (this screen opens before any appraisal).
// False when the setup could not be read (its message shown).
bool ReadWhatAConversionComputesWith() {
    ReadLocaleSettings();
    return data::OpenedUnlessVersionRowDamaged([] { LoadPrintSetup(); }, msg::DB222);
}

} // namespace

void frmDB::Form_Load() { pnlDB->setText(GetPathPart(1, AppraisalDbPath)); }

void frmDB::cmdCompact_Click() {
    if (!ConfirmLabelWithPath(lbl::MaintainDatabase, DatabasePath))
        return;
    if (!ConfirmLabel(lbl::ConvertDatabaseConfirm))
        return;
    CompactDatabaseFile(DatabasePath);
    CompactDatabaseFile(ParameterDbPath);
}

void frmDB::cmdRepair_Click() {
    if (!ConfirmLabelWithPath(lbl::MaintainDatabase, DatabasePath))
        return;
    const platform::Hourglass hourglass;
    RepairAppraisalDatabase(DatabasePath);
    RepairAppraisalDatabase(ParameterDbPath);
}

// The screen asks for the backup file; the data layer writes it (Cancel gives "", which ends
// the backup).
void frmDB::cmdBackup_Click() { BackupAppraisalDatabase(ChooseBackupFile()); }

void frmDB::cmdAppend_Click() {
    if (!ConfirmLabelWithPath(lbl::MaintainDatabase, DatabasePath))
        return;
    ChosenDbPath = ChooseDatabaseToAppend();
    if (ChosenDbPath.isEmpty())
        return;
    if (!ConfirmLabelWithPath(lbl::ConvertDatabaseConfirm, ChosenDbPath))
        return;
    if (!ReadWhatAConversionComputesWith())
        return;
    struct KeepDatesWhileAppending {
        KeepDatesWhileAppending() { KeepUpdateDates = kTrue; }
        ~KeepDatesWhileAppending() { KeepUpdateDates = kFalse; }
    } keepDates;
    AppendAppraisalDatabase();
}

void frmDB::cmdDeleteAll_Click() {
    if (!ConfirmLabel(lbl::DeleteAllAsk))
        return;
    if (!ConfirmLabel(lbl::DeleteAllReally))
        return;
    const platform::Hourglass hourglass;
    if (!ReadWhatAConversionComputesWith())
        return;
    DeleteAllClients();
}

void frmDB::cmdNext_Click() { CloseCurrentForm(); }

} // namespace quillon
