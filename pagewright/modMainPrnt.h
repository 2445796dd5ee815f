#pragma once
// The start-up of the setup program and the comparison of layout elements.
#include "core/records.h"

namespace pagewright {

// Shows the main window, runs the start-up checks, sets the database paths from the data
// folder, makes DatabasePath the sample database SAMPLE.MDB of the program folder and opens
// the introduction menu. No database is opened.
void Main();

// True when any of Value, Printme, FontName, FontSize (as single precision), FontBold,
// FontItalic, Align, Underline or FontColor differ; texts compare exactly, with case.
bool IsLayoutElementDifferent(const Layout_Rec& a, const Layout_Rec& b);

} // namespace pagewright
