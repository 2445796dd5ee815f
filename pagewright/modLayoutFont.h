#pragma once
// The font of a layout element: the font dialog on one element, and the element's font and
// colour as the screens draw them (a stored font name is kept; the system substitutes a
// missing one only when drawing).
#include "core/records.h"

#include <QColor>
#include <QFont>

namespace pagewright {

// The font dialog on `element`, titled with its Value: screen and printer fonts, with
// underline and colour. OK copies name, size, bold, italic (-1 or 0), underline and colour
// back and gives True; Cancel or a failure of the dialog leaves the element alone and gives
// False.
bool ShowFontDialog(Layout_Rec& element);

// The element's font as drawn: name, size (when above 0), bold, italic and, with
// `withUnderline`, underline.
QFont LayoutElementFont(const Layout_Rec& element, bool withUnderline = true);
// The element's colour as drawn (a stored system colour in the palette's colour).
QColor LayoutElementColor(const Layout_Rec& element);

} // namespace pagewright
