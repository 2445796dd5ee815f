/*
 * Builds the screens' font from the family and size constants and sets it as the application's
 * font.
 */
#include "platform/widgets/ScreenFont.h"

#include <QApplication>

namespace platform {

QFont screenFont() {
    QFont font(QString::fromLatin1(kScreenFontFamily));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(kScreenFontPoints);
    return font;
}

void UseScreenFont() { QApplication::setFont(screenFont()); }

} // namespace platform
