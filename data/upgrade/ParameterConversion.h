#pragma once
// The in-place conversion of an older parameter database, as the version gate runs it.
#include "data/upgrade/ConversionRunner.h"

namespace data {

// The conversion of ParameterDatabase: the step to 4 for versions below 4, then the step to
// 5, without pauses; "DB25" when done.
upgrade::Conversion ParameterConversion();

// Converts ParameterDatabase in place (the gate has opened it and asked its question): see
// upgrade::RunConversion. Returns with version 5 written and "DB25" shown, or ends the
// program with the file as it was.
void ConvertParameterDatabase();

} // namespace data
