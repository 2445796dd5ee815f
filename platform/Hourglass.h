#pragma once
// The hourglass: one on/off state, whatever the number of calls. A header of its own, free
// of widget headers, so that the data layer can show the hourglass during long work.
namespace platform {

void setHourglass(bool on);
bool hourglassOn();

} // namespace platform
