#pragma once
// A layout element for the print tests and fuzz targets: a value in a 12-point Arial by default.
#include "core/records.h"

#include <QString>

namespace test {

inline Layout_Rec element(const QString& value, int16_t printme = kTrue, int16_t align = 0,
                          float size = 12) {
    Layout_Rec e;
    e.Value = value;
    e.Printme = printme;
    e.FontName = QStringLiteral("Arial");
    e.FontSize = size;
    e.Align = align;
    return e;
}

} // namespace test
