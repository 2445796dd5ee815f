#pragma once
// The in-place conversion of an older appraisal database, as the version gate runs it.
#include <cstdint>

namespace data {

// Converts the database that DatabaseSelector names from schema version `fromVersion` (4 or
// below; 0 for a database without a version row) to version 5 in place, running every step
// that the version needs. The gate has asked its questions, set KeepUpdateDates and shown
// the hourglass; it writes the version row itself afterwards. Returns false, changing
// nothing, when this build cannot convert a database of that version.
bool ConvertAppraisalDatabase(int32_t fromVersion);

} // namespace data
