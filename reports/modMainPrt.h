#pragma once
// The start-up of the reports program.

namespace reports {

// Shows the main window, runs the start-up checks, sets the database paths from the data
// folder and opens the introduction menu. No database is opened and no parameter loaded:
// both happen each time a selection screen is entered.
void Main();

} // namespace reports
