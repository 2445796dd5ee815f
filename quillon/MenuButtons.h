#pragma once
// The big picture buttons of the program's menus.
#include <QPixmap>
#include <QString>

class QToolButton;
class QWidget;

namespace quillon {

// A menu button: a 32 x 32 picture above its caption; it takes the focus like a command
// button.
QToolButton* makeMenuButton(QWidget* parent, const char* name, const QString& caption,
                            const QPixmap& picture);

// An open door: the picture of the buttons that leave a menu.
QPixmap DoorPicture();

// The pointer beside the step to do next, in the appraisal menu and the hubs.
QPixmap pointerPicture();

} // namespace quillon
