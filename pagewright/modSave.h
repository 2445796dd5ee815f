#pragma once
// Finish of the setup menu: the whole in-memory setup written back in one transaction.

namespace pagewright {

enum class SaveOutcome {
    NothingToSave, // no screen stored a change: nothing opened, nothing shown
    Saved,         // everything written; "Sav1" shown
    CounterKept,   // everything written but the counter, which others had moved past the
                   // start number; "Sav3" shown with the stored next number
    Failed,        // nothing written; "Sav2" shown with the reason; the edits stay in memory
};

// Writes Factors, the body texts, the screen labels, the layout elements with the counter,
// Margins, the five other lists, the logo (when the Picture element prints) and the watch
// brands into the parameter database, and the certificate counter into the appraisal
// database when the start number was changed, all in one transaction:
// - without `setupModified` nothing is opened or shown;
// - the logo file is read first: missing or unreadable, "Sav2" with its path;
// - a missing row rolls everything back and ends the program with "PM2" and the row;
// - any other failure rolls everything back and shows "Sav2" with the engine's message;
// - the counter is written only when it was changed, and not when it is below a number
//   drawn since Customize read it ("Sav3" instead of "Sav1").
SaveOutcome SaveAllSetupTables(bool setupModified);

} // namespace pagewright
