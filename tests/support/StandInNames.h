#pragma once
// The names under which tests register screens that no program has: a stand-in of the screen
// below the one under test, a price screen made for a test, and a name that is no screen at
// all (for the form factory's fatal stop), and the bare screens of the form stack's own
// tests. Every other screen name of a test is a constant of
// common/ScreenNames.h; the screen name check exempts this file.
namespace standins {
inline constexpr const char* frmBelow = "frmBelow";
inline constexpr const char* frmTestPrice = "frmTestPrice";
inline constexpr const char* frmNothing = "frmNothing";
// The screens of the form stack's own tests, and a name that has no help topic.
inline constexpr const char* A = "A";
inline constexpr const char* B = "B";
inline constexpr const char* Base = "Base";
inline constexpr const char* C = "C";
inline constexpr const char* D = "D";
inline constexpr const char* b = "b";
inline constexpr const char* nothing = "nothing";
inline constexpr const char* scrB = "scrB";
} // namespace standins
