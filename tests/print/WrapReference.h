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
    qsizetype lastInk = text.size() - 1; // the text's last printed character
    while (lastInk >= 0 && (text[lastInk] == QLatin1Char(' ') || text[lastInk] == QChar(13) ||
                            text[lastInk] == QChar(10)))
        --lastInk;
    // One line, as it is (no wrap of its own), ending before the text's character at `after`.
    auto printLine = [&](const QString& s, qsizetype after) {
        device.CurrentX = x0;
        // A placed line without its trailing blanks: placed by what it prints.
        QString ink = s;
        while (placed && ink.endsWith(QLatin1Char(' ')))
            ink.chop(1);
        // A line ending with a colon reads as a caption: the line after it on its page, when
        // more of the text follows; so does one ending with a dash when the text goes on with an
        // amount ("Gold-", then "$1,234.00").
        const QString end = s.trimmed();
        const bool dashBeforeAmount = end.endsWith(QLatin1Char('-')) &&
                                      QStringView(text).mid(after).trimmed().startsWith(u'$');
        if (after <= lastInk && (end.endsWith(QLatin1Char(':')) || dashBeforeAmount)) {
            UseElementFont(element);
            KeepLinesTogether(2.0 * LineHeight);
            device.CurrentX = x0;
        }
        element.Value = ink;
        ApplyElementFont(element);
        device.CurrentX = AlignedX(element);
        print::PrintLine(element);
    };
    // A word wider than a whole line, in a narrow column: measured against the whole line (it
    // runs on past the column and is cut where the line ends).
    bool wideCut = false;
    bool paragraphsFirst = true; // the line is its paragraph's first
    auto nextLine = [&] {
        wideCut = false;
        paragraphsFirst = false;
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
            printLine(line + word, i);
            nextLine();
            line.clear();
            word.clear();
            runOn = false;
            wideCut = false;
            paragraphsFirst = true;
        } else if (ch == QChar(10)) {
        } else if (ch == QLatin1Char(' ')) {
            line += word + QLatin1Char(' ');
            word.clear();
            runOn = false;
            wideCut = false;
        } else {
            while (!runOn && device.TextWidth(line + word + ch) >
                                 (wideCut ? FullLineWidth(x0, false) : width)) {
                if (!LeftTrimmed(line).isEmpty()) { // a word on the line: break before this one
                    // (A paragraph's last line goes with the line before it.)
                    if (!paragraphsFirst) {
                        qsizetype end = i;
                        while (end < text.size() && text[end] != QChar(13) &&
                               text[end] != QChar(10))
                            ++end;
                        const qsizetype from = i - word.size();
                        BreakBeforeLoneLastLine(QStringView(text).mid(from, end - from), x0,
                                                narrow);
                    }
                    printLine(line, i - word.size());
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
                if (narrow && !wideCut && whole.size() > 1) {
                    wideCut = true; // no line holds it: cut where the whole line ends
                    continue;
                }
                // A number with its unit goes to the next line whole, unless it begins the word;
                // a word keeps its stop.
                const QString wordAndRest = word + text.mid(i);
                const qsizetype number = KeptPieceStart(wordAndRest, 0, word.size());
                if (number > 0) {
                    printLine(line + word.left(number), i - word.size() + number);
                    line.clear();
                    word = word.mid(number);
                    nextLine();
                    continue; // measured on its new line
                }
                printLine(line + word, i); // cut
                line.clear();
                word.clear();
                nextLine();
                break;
            }
            word += ch;
        }
    }
    if (!(line + word).isEmpty()) {
        printLine(line + word, text.size());
        NewLine();
    }
    if (newLineAfter)
        NewLine();
}

} // namespace test
