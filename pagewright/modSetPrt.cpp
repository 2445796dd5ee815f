/*
 * Fills the shared records that the setup screens work on. PrepareSetup drives it: number settings
 * and stored setup first, then the certificate counter, then an emptied client record that
 * LoadSampleClient fills. The appraisal database is closed before the sample database is opened.
 * The globals keep the starting values for a later comparison with the edited ones.
 */
#include "pagewright/modSetPrt.h"

#include "core/modIniErr.h"
#include "common/modInput.h"
#include "core/records.h"
#include "data/Clients.h"
#include "data/Jewelry.h"
#include "data/modDB.h"
#include "data/modPM.h"
#include "platform/widgets/Form.h"

namespace pagewright {

int32_t CertificateCounter = 1;
int32_t CertificateCounterAtCustomize = 1;
data::SetupValues SetupStoredAtCustomize;
data::SetupValues SetupLoadedAtCustomize;

void LoadSampleClient() {
    DatabaseSelector = 0;
    OpenAppraisalDatabase(DatabasePath);
    SelectClientList(QString());
    if (ClientList.eof()) {
        // The list and the database are closed first, since the fatal error ends the program.
        CloseRecordset(ClientList);
        CloseAppraisalDatabase();
        ShowFatalError(msg::DB3, 0, DatabasePath);
    }
    ReadClientListRecord();
    ReadClientPictureAndComments();
    SelectJewelryList(QStringLiteral("numClient_ID = ") +
                      QString::number(CurrentClient.numClient_Id));
    for (; !JewelryList.eof(); JewelryList.moveNext()) {
        ReadJewelryListRecord();
        LoadJewelryItem();
    }
    CloseRecordset(JewelryList);
    CloseRecordset(ClientList);
    CloseAppraisalDatabase();
}

void LoadSetupToEdit() {
    LoadPrintSetup([] {
        try {
            SetupStoredAtCustomize = data::SetupAsStored();
        } catch (const data::MissingParameterRow& missing) {
            ShowFatalError(msg::PM1, 0, missing.detail);
        }
    });
    // Taken only after LoadPrintSetup has returned, so it holds the records as loaded and before
    // an edit.
    SetupLoadedAtCustomize = data::SetupInMemory();
}

void PrepareSetup() {
    const platform::Hourglass hourglass;
    ReadLocaleSettings();
    LoadSetupToEdit();
    DatabaseSelector = 0;
    OpenAppraisalDatabase(AppraisalDbPath);
    CertificateCounter = GetNextCertificateNumber(false);
    CertificateCounterAtCustomize = CertificateCounter;
    CloseAppraisalDatabase();
    ResetClientRecord();
    LoadSampleClient();
}

} // namespace pagewright
