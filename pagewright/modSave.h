#pragma once
// Finish of the setup menu: what this user changed since Customize written back in one
// transaction, never what another setup program stored meanwhile.

namespace pagewright {

enum class SaveOutcome {
    NothingToSave, // no screen stored a change: nothing opened, nothing shown
    Saved,         // every change written; "Sav1" shown with the settings written
    NothingSaved,  // the other program's values kept for every change: nothing written, nothing
                   // shown
    Cancelled,     // the user cancelled the question about the other program's values: nothing
                   // written, the edits stay in memory
    CounterKept,   // everything written but the counter, which others had moved past the
                   // start number; "Sav3" shown with the stored next number
    Failed,        // nothing written; "Sav2" shown with the reason; the edits stay in memory
};

// Writes the settings that this user changed since Customize (data/SetupChanges.h: each
// column of Factors, Margins and the layout elements, each text, each list row, each watch
// brand, the logo while it prints) into the parameter database, and the certificate counter
// into the appraisal database when the start number was changed, all in one write
// transaction, which waits its turn while another program writes. What another program
// stored meanwhile and this user did not change stays as stored:
// - without `setupModified` nothing is opened or shown;
// - a setting that another program changed too, to another value, is not written: nothing is
//   written, "Sav5" names each such setting with both values (a text by where its two
//   versions first differ, both whole in the box's details) and asks; Yes writes this user's
//   values over them, No keeps the stored ones; then Finish writes (asking again about a
//   setting stored anew meanwhile); Cancel writes nothing and goes back to the setup;
// - "Sav1" names the settings written; nothing is shown when nothing was left to write;
// - the logo file is read first: missing or unreadable, "Sav2" with its path;
// - a missing row rolls everything back and ends the program with "PM2" and the row;
// - any other failure rolls everything back and shows "Sav2" with the engine's message;
// - the counter is written only when it was changed, and not when it is below a number
//   drawn since Customize read it ("Sav3" instead of "Sav1").
SaveOutcome SaveAllSetupTables(bool setupModified);

} // namespace pagewright
