/*
 * Describes the conversion of the parameter database as data, namely callbacks, target version and
 * steps, and leaves running it to RunConversion.
 */
#include "data/upgrade/ParameterConversion.h"

#include "data/modPM.h"
#include "data/upgrade/ParameterSteps.h"

namespace data {

upgrade::Conversion ParameterConversion() {
    upgrade::Conversion c;
    c.database = &ParameterDatabase;
    c.readVersion = [] { return int32_t(ReadParameterDatabaseVersion()); };
    c.writeVersion = [] { WriteParameterDatabaseVersion(); };
    c.currentVersion = kParameterDbVersion;
    // Ascending order matters: the second step builds on the first.
    c.steps = {{4, UpgradeParameterDatabaseToV4}, {5, UpgradeParameterDatabaseToV5}};
    c.doneNotice = msg::DB25;
    return c;
}

void ConvertParameterDatabase() { upgrade::RunConversion(ParameterConversion()); }

} // namespace data
