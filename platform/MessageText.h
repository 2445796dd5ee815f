#pragma once
// The text of a message as a message box shows it: the programs write their line breaks as
// CR LF or CR, the box and the error output take LF.
#include <QString>

namespace platform {

inline QString MessageTextWithLineBreaks(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace platform
