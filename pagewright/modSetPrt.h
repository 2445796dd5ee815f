#pragma once
// What Customize prepares for the setup screens: the certificate counter and the sample
// client and item of the sample certificate.
#include "data/SetupChanges.h"

#include <cstdint>

namespace pagewright {

// The next certificate number of the appraisal database in the data folder, as the setup
// edits it (the start number of the layout screen).
extern int32_t CertificateCounter;
// The number Customize read. Finish writes the counter only when CertificateCounter
// differs from it, and never below numbers that other programs drew meanwhile.
extern int32_t CertificateCounterAtCustomize;

// The setup as Customize found it, for Finish to tell what this user changed from what another
// setup program stored meanwhile: as the database held it (read in the same read transaction
// as the setup was loaded) and as the records held it right after loading.
extern data::SetupValues SetupStoredAtCustomize;
extern data::SetupValues SetupLoadedAtCustomize;

// The first client of the sample database (DatabasePath) in name order becomes
// CurrentClient, with its photo exported; its items are loaded one after the other in the
// order Margins.Sort_Index gives, and the last one stays in CurrentJewelry with its
// components (a client without items leaves CurrentJewelry as it was). No client ends the
// program with "DB3" and the database's path. The database is closed again.
void LoadSampleClient();

// The whole stored setup into the records, and the two views of it above.
void LoadSetupToEdit();

// Customize before the setup menu opens: the number settings, the whole stored setup (and
// the two views of it above), the counter read without advancing it, an empty client, then
// the sample client and item.
void PrepareSetup();

} // namespace pagewright
