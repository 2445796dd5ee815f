#pragma once
// What the two text screens of the setup share: the placeholder insert list and its button,
// the help label beside them, and the text boxes that keep their selection visible and
// switch the screen's default button off while they have the focus.
#include "core/records.h"

#include <QString>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QWidget;

namespace platform {
class Form;
}

namespace pagewright {

// When an entry of the list is selected and does not begin with "-", the box's selection
// (or, with none, the caret) takes "<<" entry ">>". In every case the box gets the focus.
void InsertPlaceholder(QListWidget* lstInsert, QPlainTextEdit* box);

// A multi-line text box of a text screen: its selection stays painted when it loses the
// focus (so that Insert puts the name where the user left the caret), and Enter makes a new
// line while it has the focus.
QPlainTextEdit* makeTextScreenBox(QWidget* parent, const QString& name, platform::Form* screen);

// The help label of the insert list, in the system's highlight colour.
QLabel* makeInsertHelp(QWidget* parent);

// The list of placeholder names, empty (the screens fill it from InsertNames when they load).
QListWidget* makeInsertList(QWidget* parent);
// Fills the list with the entries of InsertNames, in order, that name a placeholder: an empty
// (or all-blank) entry, such as the one the list reader keeps behind the stored names, is left
// out, since "<<>>" would only print as written.
void FillInsertList(QListWidget* lstInsert);

// The stored text and a box's text compared with line breaks normalised.
bool TextDiffers(const QString& stored, const QPlainTextEdit* box);

} // namespace pagewright
