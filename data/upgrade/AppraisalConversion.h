#pragma once
// The in-place conversion of an older appraisal database, as the version gate runs it.
#include "data/upgrade/ConversionRunner.h"

namespace data {

// The conversion of the appraisal database that DatabaseSelector names: the steps from its
// stored version on, each of the steps to versions 2, 3 and 4 followed by a pause of 3
// seconds, then the step to 5 and the conversion of the stored single amounts, with
// KeepUpdateDates True; "DB21" when done.
upgrade::Conversion AppraisalConversion();

// Converts the appraisal database that DatabaseSelector names in place (the gate has opened
// it and asked its questions): see upgrade::RunConversion. Returns with version 5 written
// and "DB21" shown, or ends the program with the file as it was.
void ConvertAppraisalDatabase();

} // namespace data
