#pragma once
// The reference of the word-wrap: a plain scan that measures the line once per non-blank
// character. PrintWrappedText must draw exactly what this scan draws. Used by the wrap's
// tests and its fuzz target.
#include "core/records.h"
#include "print/Surface.h"
#include "print/TextFlow.h"
#include "print/modPrint.h"

#include <QString>

namespace test {

// The wrap as a scan measuring the line once per non-blank character (and a word that moves to
// a new line once more there): the searching wrap must draw exactly what this scan draws,
// measuring the same prefixes of each line.
inline void wrapCharByChar(bool newLineAfter, bool skipWhenBlank, int minX, bool narrow) {
    print::Surface& device = *OutputDevice;
    Layout_Rec& element = WrapElement();
    QString text = LeftTrimmed(element.Value);
    if (text.isEmpty()) {
        if (skipWhenBlank)
            return;
        text = QStringLiteral(" ");
    }
    KeepCaptionWithValue(text, minX, narrow);
    // The caption's page is the wrap's rule, not the lines': the same rule, rehearsed on this scan.
    KeepCaptionWithValueLine([&] { wrapCharByChar(newLineAfter, skipWhenBlank, minX, narrow); });
    PrintElement(LabelElement);
    if (device.CurrentX < minX)
        device.CurrentX = minX;
    const bool placed = element.Align == 1 || element.Align == 2;
    element.Value = text;
    ApplyElementFont(element);
    const double x0 =
        StartOfValue(text, placed ? double(minX) : double(AlignedX(element)), minX, narrow);
    const ReadingRoom needed(text, FullLineWidth(x0, narrow));
    LeaveNarrowRoomBesidePicture(x0, needed, narrow, FirstParagraph(text));
    device.CurrentX = x0;
    int width = AvailableLineWidth(narrow);
    auto printLine = [&](const QString& s) { // one line, as it is: no wrap of its own
        device.CurrentX = x0;
        // A placed line without its trailing blanks: placed by what it prints.
        QString ink = s;
        while (placed && ink.endsWith(QLatin1Char(' ')))
            ink.chop(1);
        element.Value = ink;
        ApplyElementFont(element);
        device.CurrentX = AlignedX(element);
        print::PrintLine(element);
    };
    auto nextLine = [&] {
        NewLine();
        LeaveNarrowRoomBesidePicture(x0, needed, narrow, QString());
        device.CurrentX = x0;
        width = AvailableLineWidth(narrow);
    };
    QString line;
    QString word;
    QChar previous;
    bool runOn = false; // a word that runs on whole past a narrow column: not measured again
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        const QChar before = previous;
        previous = ch;
        if (ch == QChar(13) || (ch == QChar(10) && before != QChar(13))) {
            printLine(line + word);
            nextLine();
            line.clear();
            word.clear();
            runOn = false;
        } else if (ch == QChar(10)) {
        } else if (ch == QLatin1Char(' ')) {
            line += word + QLatin1Char(' ');
            word.clear();
            runOn = false;
        } else {
            while (!runOn && device.TextWidth(line + word + ch) > width) {
                if (!LeftTrimmed(line).isEmpty()) { // a word on the line: break before this one
                    printLine(line);
                    line.clear();
                    nextLine();
                    if (word.isEmpty())
                        break; // the character starts the line
                    continue;  // the word is measured on its new line
                }
                // Only this word (after blanks): below a picture when it fits whole there.
                QString whole = word + ch;
                for (qsizetype k = i + 1; k < text.size() && text[k] != QLatin1Char(' ') &&
                                          text[k] != QChar(13) && text[k] != QChar(10);
                     ++k)
                    whole += text[k];
                const double fullRoom = FullLineWidth(x0, narrow);
                if (whole.size() > 1 && IsBesidePicture() && device.TextWidth(whole) <= fullRoom) {
                    MoveBelowPicture();
                    width = AvailableLineWidth(narrow);
                    continue;
                }
                // In a narrow column a word longer than the column but not than a line to RightX
                // runs on whole; the next word starts a new line.
                if (narrow && whole.size() > 1 &&
                    device.TextWidth(whole) <= FullLineWidth(x0, false)) {
                    runOn = true;
                    break;
                }
                // A number with its unit goes to the next line whole, unless it begins the word.
                const QString wordAndRest = word + text.mid(i);
                const qsizetype number = NumberWithUnitStart(wordAndRest, 0, word.size());
                if (number > 0) {
                    printLine(line + word.left(number));
                    line.clear();
                    word = word.mid(number);
                    nextLine();
                    continue; // measured on its new line
                }
                printLine(line + word); // cut
                line.clear();
                word.clear();
                nextLine();
                break;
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
