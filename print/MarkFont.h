#pragma once
// The face of the marks plotted on a stone's inclusion and blemish chart. The chart screen
// shows each mark in it and the certificate draws the marks in it, so that a mark looks on
// paper as it did where it was placed. The size is not part of it: the screen uses its own,
// the certificate the stored mark height scaled to its diagram. The system substitutes a
// font for a family that is not installed.
namespace print {

struct MarkFontFace {
    const char* family;
    bool bold;
};

inline constexpr MarkFontFace kChartMarkFont{"MS Sans Serif", true};

} // namespace print
