#pragma once
// The font of every screen. The screens' captions and control widths were made for an
// 8-point sans-serif system font; Liberation Sans at 8 points has the same character widths
// (it is metric-compatible with Arial), so captions of those lengths fit those widths. The
// setup script installs it (Debian `fonts-liberation2`); where it is missing the system
// substitutes another sans-serif font.
#include <QFont>

namespace platform {

inline constexpr const char* kScreenFontFamily = "Liberation Sans";
inline constexpr double kScreenFontPoints = 8.0;

// The screen font itself.
QFont screenFont();
// Makes it the application's font: call once, right after the application object exists.
void UseScreenFont();

} // namespace platform
