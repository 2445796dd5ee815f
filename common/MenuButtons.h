#pragma once

// The screen kit's menu buttons. A screen author takes from here the big picture button of a
// menu (`makeMenuButton`) and the pictures that every program's menus share: the open door of
// the buttons that leave a menu (`DoorPicture`) and the arrow that points at a menu's next
// step (`pointerPicture`).
#include <QPixmap>
#include <QString>

#include <functional>

class QPainter;
class QToolButton;
class QWidget;

// A menu button: a 32 x 32 picture above its caption; it takes the focus like a command
// button.
QToolButton* makeMenuButton(QWidget* parent, const char* name, const QString& caption,
                            const QPixmap& picture);

// An open door: the picture of the buttons that leave a menu.
QPixmap DoorPicture();
// A 32 x 32 button picture: a transparent pixmap that `draw` paints, antialiased.
QPixmap DrawButtonPicture(const std::function<void(QPainter&)>& draw);

// The step pointer: a hand-drawn arrow pointing back at the button beside it.
QPixmap pointerPicture();
