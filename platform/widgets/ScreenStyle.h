#pragma once
// The style of every screen: the system's own, except that
// - a password box shows each character as an asterisk, as the screens always did;
// - the pictures of a sub-window's title bar and window menu (restore, minimise, maximise,
//   close and the like) are read from the style only when something first draws or measures
//   them: the screens' sub-windows show none of these buttons, and reading them costs the
//   first screen's opening time for nothing. The window-menu button has no picture at all:
//   a sub-window makes a pixmap of it as soon as it is made, and no screen shows it.
namespace platform {

// Makes it the application's style, over the style the application would use without it:
// call once, right after the application object exists.
void UseScreenStyle();

} // namespace platform
