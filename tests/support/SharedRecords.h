#pragma once
// The process-wide records of an appraisal back to the state of a fresh start, so that no
// test sees what another left: the current records, the component lists and counts, the
// selected items, the step and item flags, the factors, the user's separators and the name
// lists that the screens offer.
namespace test {

void ResetSharedRecords();

} // namespace test
