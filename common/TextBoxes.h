#pragma once
// The screen kit's text boxes. A screen author takes from here the one-line box
// (`makeTextBox`) and the multi-line box (`makeMultiLineBox`) that every screen uses, and the
// conversions of multi-line texts: stored texts keep CR LF line breaks, the boxes show the
// platform's line break, and a box holds at most its maximum length.
#include "core/modService.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QString>

// TrimBlanks, the one trimming helper of every program, is in core/modService.h.

// A stored multi-line text as a box shows it (CR LF and lone CR become line feeds).
QString BoxTextFromStored(const QString& stored);
// A box's text as it is stored (every line feed becomes CR LF).
QString StoredTextFromBox(const QString& boxText);

// The length limit of both boxes applies to what the user types, pastes or drops: what goes
// beyond it is dropped. A text set from code is never cut (a stored text longer than the
// box's limit stays whole); the user may shorten it but not lengthen it.

// A one-line text box that keeps its name, holds at most `maxLength` typed characters and
// selects its whole text when it gets the focus (unless `selectAllOnFocus` is false).
QLineEdit* makeTextBox(QWidget* parent, const char* name, int maxLength,
                       bool selectAllOnFocus = true);

// A text box for a number: as makeTextBox, taking only digits (and the decimal separator when
// `allowDecimal`) as the user types or pastes.
QLineEdit* makeNumberBox(QWidget* parent, const char* name, int maxLength, bool allowDecimal);

// A multi-line box with a vertical scroll bar that holds at most `maxLength` typed
// characters.
QPlainTextEdit* makeMultiLineBox(QWidget* parent, const char* name, int maxLength);
