/*
 * Carries font settings between a layout element, the font dialog and the Qt objects used for
 * drawing. The element stores its flags as numbers, and any value other than 0 counts as set when
 * read.
 */
#include "pagewright/modLayoutFont.h"

#include "common/modMDIservices.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/FontPicker.h"

namespace pagewright {

bool ShowFontDialog(Layout_Rec& element) {
    platform::FontChoice font;
    font.name = element.FontName;
    font.size = element.FontSize;
    font.bold = element.FontBold != 0;
    font.italic = element.FontItalic != 0;
    font.underline = element.Underline != 0;
    font.color = element.FontColor;
    // Kept to find the flags the user switched: a FontBold stored as 1 shows as bold and stays 1
    // after OK, instead of becoming kTrue, so an untouched flag does not look like a change to
    // IsLayoutElementDifferent.
    const platform::FontChoice before = font;
    if (!CommonDialogControl().ShowFont(font, element.Value,
                                        platform::CdlFlags::ScreenFonts |
                                            platform::CdlFlags::PrinterFonts |
                                            platform::CdlFlags::Effects))
        return false;
    element.FontName = font.name;
    element.FontSize = font.size;
    // A flag the user left alone keeps its stored value.
    if (font.bold != before.bold)
        element.FontBold = font.bold ? kTrue : kFalse;
    if (font.italic != before.italic)
        element.FontItalic = font.italic ? kTrue : kFalse;
    if (font.underline != before.underline)
        element.Underline = font.underline ? kTrue : kFalse;
    element.FontColor = font.color;
    return true;
}

QFont LayoutElementFont(const Layout_Rec& element, bool withUnderline) {
    QFont font(element.FontName);
    // Qt does not accept a point size of 0 or less, so the font then keeps its default size.
    if (element.FontSize > 0)
        font.setPointSizeF(double(element.FontSize));
    font.setBold(element.FontBold != 0);
    font.setItalic(element.FontItalic != 0);
    font.setUnderline(withUnderline && element.Underline != 0);
    return font;
}

QColor LayoutElementColor(const Layout_Rec& element) {
    return platform::ColorFromStored(element.FontColor);
}

} // namespace pagewright
