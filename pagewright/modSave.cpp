#include "pagewright/modSave.h"

#include "core/modIniErr.h"
#include "core/records.h"
#include "data/Maintenance.h"
#include "data/TransactionGuard.h"
#include "data/modDB.h"
#include "data/modPM.h"
#include "pagewright/modSetPrt.h"
#include "platform/widgets/Form.h"

#include <QFile>

namespace pagewright {
namespace {

void closeDatabases() {
    CloseParameterDatabase();
    DatabaseSelector = 0;
    CloseAppraisalDatabase();
}

// True when the logo file can be read and holds something.
bool logoReadable(const QString& path) {
    const QString real = ResolveExistingFile(path);
    if (real.isEmpty())
        return false;
    QFile file(real);
    return file.open(QIODevice::ReadOnly) && file.size() > 0;
}

// The number of the error that keeps the database file at `path` from being opened for
// writing (read-only, not there, damaged); 0 when it opens. Finish asks before the gate, which
// would end the program and lose the changes on the screen.
int openFailure(const QString& path) {
    try {
        platform::dao::Database db = platform::dao::DBEngine().openDatabase(path);
        platform::dao::DBEngine().closeDatabase(db);
        return 0;
    } catch (const platform::dao::DaoError& e) {
        return e.number();
    }
}

} // namespace

SaveOutcome SaveAllSetupTables(bool setupModified) {
    if (!setupModified)
        return SaveOutcome::NothingToSave;
    const platform::Hourglass hourglass;
    const bool logoPrints = PictureElement.Printme != 0;
    if (logoPrints && !logoReadable(ArtworkLogoPath())) {
        ShowErrorMessage(msg::Sav4, ArtworkLogoPath());
        return SaveOutcome::Failed;
    }
    const bool counterChanged = CertificateCounter != CertificateCounterAtCustomize;
    for (const QString& path : {ParameterDbPath, counterChanged ? AppraisalDbPath : QString()}) {
        const int failure = path.isEmpty() ? 0 : openFailure(path);
        if (failure) {
            ShowErrorMessage(msg::Sav2, SaveFailureCause(failure));
            return SaveOutcome::Failed;
        }
    }
    OpenParameterDatabase(ParameterDbPath);
    int32_t counter = CertificateCounter;
    bool counterKept = false;
    try {
        if (counterChanged) {
            DatabaseSelector = 0;
            OpenAppraisalDatabase(AppraisalDbPath);
        }
        data::TransactionGuard guard;
        guard.keep(CertNoElement);
        guard.keep(TextElement);
        guard.keep(LabelElement);
        guard.keep(SectionElements);
        if (counterChanged) {
            const int32_t stored = GetNextCertificateNumber(false);
            if (stored != CertificateCounterAtCustomize && CertificateCounter < stored) {
                counter = stored;
                counterKept = true;
            }
        }
        SaveFactors();
        SaveTextBodies();
        SaveScreenLabels();
        SaveLayoutElements(counter);
        SaveMargins();
        SavePrintLabels();
        SaveInsertNames();
        SaveJewelryTypeNames();
        SaveShapeNames();
        SaveStoneNames();
        if (logoPrints)
            ImportArtworkLogo();
        SaveWatchBrandNames();
        if (counterChanged && !counterKept)
            WriteCertificateCounter(CertificateCounter);
        guard.commit();
    } catch (const data::MissingParameterRow& missing) {
        closeDatabases();
        ShowFatalError(msg::PM2, 0, missing.detail);
    } catch (const platform::dao::DaoError& e) {
        closeDatabases();
        // The cause in words with its advice; the engine's own text tells the appraiser nothing.
        ShowErrorMessage(msg::Sav2, SaveFailureCause(e.number()));
        return SaveOutcome::Failed;
    }
    closeDatabases();
    RemoveFinishedSuperJournals();
    CertificateCounter = counter;
    CertificateCounterAtCustomize = counter;
    if (counterKept) {
        ShowWarningMessage(msg::Sav3, QString::number(counter));
        return SaveOutcome::CounterKept;
    }
    ShowInfoNotice(msg::Sav1);
    return SaveOutcome::Saved;
}

} // namespace pagewright
