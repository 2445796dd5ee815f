#pragma once
// The reference of the word-wrap: a plain scan that measures the line once per non-blank
// character. PrintWrappedText must draw exactly what this scan draws. Used by the wrap's
// tests and its fuzz target.
#include "common/records.h"
#include "print/Surface.h"
#include "print/TextFlow.h"
#include "print/modPrint.h"

#include <QString>
#include <utility>

namespace test {

// The wrap as a scan measuring the line once per non-blank character: the searching wrap must
// draw exactly what this scan draws, measuring the same prefixes of each line.
inline void wrapCharByChar(bool newLineAfter, bool skipWhenBlank, int minX, bool narrow) {
    print::Surface& device = *OutputDevice;
    Layout_Rec& element = WrapElement();
    QString text = LeftTrimmed(element.Value);
    if (text.isEmpty()) {
        if (skipWhenBlank)
            return;
        text = QStringLiteral(" ");
    }
    PrintElement(LabelElement);
    if (device.CurrentX < minX)
        device.CurrentX = minX;
    const bool placed = element.Align == 1 || element.Align == 2;
    element.Value = text;
    ApplyElementFont(element);
    const double x0 = placed ? double(minX) : double(AlignedX(element));
    device.CurrentX = x0;
    int width = AvailableLineWidth(narrow);
    auto printLine = [&](const QString& s) {
        if (placed)
            device.CurrentX = x0;
        element.Value = s;
        PrintElement(element);
    };
    auto nextLine = [&] {
        NewLine();
        device.CurrentX = x0;
        width = AvailableLineWidth(narrow);
    };
    QString line;
    QString word;
    QChar previous;
    for (const QChar ch : std::as_const(text)) {
        const QChar before = previous;
        previous = ch;
        if (ch == QChar(13) || (ch == QChar(10) && before != QChar(13))) {
            printLine(line + word);
            nextLine();
            line.clear();
            word.clear();
        } else if (ch == QChar(10)) {
        } else if (ch == QLatin1Char(' ')) {
            line += word + QLatin1Char(' ');
            word.clear();
        } else {
            if (device.TextWidth(line + word + ch) > width) {
                if (!line.isEmpty()) {
                    printLine(line);
                    line.clear();
                } else {
                    printLine(word);
                    word.clear();
                }
                nextLine();
            }
            word += ch;
        }
    }
    if (!(line + word).isEmpty()) {
        printLine(line + word);
        NewLine();
    }
    if (newLineAfter)
        NewLine();
}

} // namespace test
