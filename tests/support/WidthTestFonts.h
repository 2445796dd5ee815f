#pragma once
// The fonts the grid tests try widths in: the screens' font, a font whose kerning also spreads
// some pairs apart and whose ligatures are wider than their letters (DejaVu Sans, where
// installed), and a serif italic of another size.
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <vector>

inline std::vector<QFont> WidthTestFonts() {
    std::vector<QFont> fonts{QGuiApplication::font()};
    if (QFontDatabase::hasFamily(QStringLiteral("DejaVu Sans"))) {
        QFont dejaVu(QStringLiteral("DejaVu Sans"));
        dejaVu.setPointSizeF(9);
        fonts.push_back(dejaVu);
    }
    QFont serif(QStringLiteral("Liberation Serif"));
    serif.setPointSizeF(12);
    serif.setItalic(true);
    fonts.push_back(serif);
    return fonts;
}
