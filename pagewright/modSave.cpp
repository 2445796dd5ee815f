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

} // namespace

SaveOutcome SaveAllSetupTables(bool setupModified) {
    if (!setupModified)
        return SaveOutcome::NothingToSave;
    const platform::Hourglass hourglass;
    const bool logoPrints = PictureElement.Printme != 0;
    if (logoPrints && !logoReadable(ArtworkLogoPath())) {
        ShowErrorMessage(msg::Sav2, ArtworkLogoPath());
        return SaveOutcome::Failed;
    }
    const bool counterChanged = CertificateCounter != CertificateCounterAtCustomize;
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
        ShowErrorMessage(msg::Sav2, e.description());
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
