#pragma once
// The start-up of the appraisal program.

namespace quillon {

// Shows the main window, runs the start-up checks, sets the database paths from the data
// folder, opens the login screen and loads the gem catalogue. Runs once.
void Main();

} // namespace quillon
