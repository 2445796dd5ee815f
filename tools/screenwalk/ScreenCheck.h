#pragma once
// What every screen must be to a person: nothing clipped, every caption readable.
// `LayoutProblems` looks at a shown screen and lists, one line each:
// - a visible control that does not lie wholly inside its parent's area or inside the screen;
// - a button, label, check box, option button, frame title or tab caption that is too narrow
//   or too low for its text in its font (the mnemonic "&" removed, the style's margins
//   added), and a label whose "&" would show as a character;
// - a list grid column narrower than its header or than a text in its cells;
// - two visible sibling controls that overlap, unless `overlapAllowed` says the screen stacks
//   them on purpose.
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace screenwalk {

// A control's name in the problems: its object name, else its kind and caption.
QString ControlName(const QWidget* control);

using OverlapAllowed = std::function<bool(const QWidget* first, const QWidget* second)>;
QStringList LayoutProblems(QWidget* screen, const OverlapAllowed& overlapAllowed = {});

} // namespace screenwalk
