/*
 * Builds the menu buttons and paints their pictures in code. `DrawButtonPicture` prepares the
 * pixmap and painter and hands the painter to a drawing function; `DoorPicture` and
 * `pointerPicture` supply the shapes, in coordinates of the same 32 x 32 square that
 * `makeMenuButton` sets as the icon size.
 */
#include "common/MenuButtons.h"

#include <QPainter>
#include <QToolButton>

QToolButton* makeMenuButton(QWidget* parent, const char* name, const QString& caption,
                            const QPixmap& picture) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(caption);
    b->setIcon(QIcon(picture));
    b->setIconSize(QSize(32, 32));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // A tool button by default takes the focus by Tab only; this adds the click.
    b->setFocusPolicy(Qt::StrongFocus);
    return b;
}

QPixmap DrawButtonPicture(const std::function<void(QPainter&)>& draw) {
    QPixmap pm(32, 32);
    // A new pixmap has undefined content, so without this stray pixels could show around the
    // shapes.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return pm;
}

QPixmap DoorPicture() {
    return DrawButtonPicture([&](QPainter& p) {
        p.setPen(QPen(QColor(20, 40, 110), 1.5));
        p.setBrush(QColor(200, 160, 110));
        p.drawRect(QRectF(8, 3, 16, 26));
        p.setBrush(QColor(120, 80, 40));
        p.drawPolygon(QPolygonF({QPointF(8, 3), QPointF(17, 7), QPointF(17, 29), QPointF(8, 29)}));
    });
}

QPixmap pointerPicture() {
    return DrawButtonPicture([&](QPainter& p) {
        p.setPen(QPen(QColor(120, 20, 20), 1));
        p.setBrush(QColor(210, 40, 40));
        p.drawPolygon(QPolygonF({QPointF(2, 16), QPointF(16, 4), QPointF(16, 11), QPointF(30, 11),
                                 QPointF(30, 21), QPointF(16, 21), QPointF(16, 28)}));
    });
}
