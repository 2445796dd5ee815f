#pragma once
// The screen kit's text boxes. A screen author takes from here the one-line box
// (`makeTextBox`) and the multi-line box (`makeMultiLineBox`) that every screen uses, and the
// conversions of multi-line texts: stored texts keep CR LF line breaks, the boxes show the
// platform's line break, and a box holds at most its maximum length.
#include "common/modService.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QString>

// TrimBlanks, the one trimming helper of every program, is in common/modService.h.

// A stored multi-line text as a box shows it (CR LF and lone CR become line feeds).
QString BoxTextFromStored(const QString& stored);
// A box's text as it is stored (every line feed becomes CR LF).
QString StoredTextFromBox(const QString& boxText);

// A one-line text box that keeps its name, holds at most `maxLength` characters and selects
// its whole text when it gets the focus.
QLineEdit* makeTextBox(QWidget* parent, const char* name, int maxLength);

// A multi-line box with a vertical scroll bar that never holds more than `maxLength`
// characters: what is typed or pasted beyond it is dropped.
QPlainTextEdit* makeMultiLineBox(QWidget* parent, const char* name, int maxLength);
