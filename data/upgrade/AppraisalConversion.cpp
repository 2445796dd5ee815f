/*
 * Describes the appraisal database's upgrade as data (version callbacks, ordered steps, closing
 * notice) and hands it to the shared runner.
 */
#include "data/upgrade/AppraisalConversion.h"

#include "data/AppraisalSchema.h"
#include "data/modDB.h"
#include "data/upgrade/AppraisalSteps.h"

namespace data {

namespace {
constexpr float kPauseSeconds = 3;
}

upgrade::Conversion AppraisalConversion() {
    upgrade::Conversion c;
    c.database = &SelectedDatabase();
    c.readVersion = [] { return ReadAppraisalDatabaseVersion(); };
    c.writeVersion = [] { WriteAppraisalDatabaseVersion(); };
    c.currentVersion = schema::kAppraisalVersion;
    // The amounts step must come after 3 and 4, because it reads columns they add, such as numTax2
    // and numWatches_Total_Value.
    c.steps = {{2, UpgradeAppraisalDatabaseToV2, kPauseSeconds},
               {3, UpgradeAppraisalDatabaseToV3, kPauseSeconds},
               {4, UpgradeAppraisalDatabaseToV4, kPauseSeconds},
               {5, UpgradeAppraisalDatabaseToV5},
               {5, ConvertStoredSingleAmounts}};
    c.keepUpdateDates = true;
    c.doneNotice = msg::DB21;
    return c;
}

void ConvertAppraisalDatabase() { upgrade::RunConversion(AppraisalConversion()); }

} // namespace data
