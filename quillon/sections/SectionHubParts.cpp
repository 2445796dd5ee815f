/*
 * Fills the layout table that the section hubs share and draws two of their step pictures.
 * SectionHubConfig prepares the table before a hub is built, while MakeRoomForCancel works on the
 * built form because it moves an existing label. Both derive the top of the Finish row from the
 * first top, the row step and the number of steps, so the two formulas must change together.
 */
#include "quillon/sections/SectionHubParts.h"

#include "common/MenuButtons.h"
#include "common/ScreenParts.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace quillon::sections {
namespace {

constexpr int kButtonLeft = 5160;
constexpr int kFirstTop = 120;
constexpr int kRowStep = 900;
constexpr int kButtonHeight = 855;
constexpr int kLabelLeft = 225;
constexpr int kLabelWidth = 4575;
constexpr int kCancelWidth = 1095;
constexpr int kCancelHeight = 375;
constexpr int kGap = 120;

const QColor kInk(20, 40, 110);

} // namespace

hub::HubConfig SectionHubConfig(const QString& caption, int width, int height, int pointerLeft,
                                std::vector<hub::HubStep> steps, const QString& finishText) {
    hub::HubConfig c;
    c.caption = caption;
    c.width = width;
    c.height = height;
    // The count is read before steps is moved from below, after which its size can't be relied on.
    // Three steps give 120 + 3 * 900 = 2820.
    const int finishTop = kFirstTop + int(steps.size()) * kRowStep;
    c.steps = std::move(steps);
    c.finishLabelText = finishText;
    c.finishPicture = hub::FinishPicture();
    c.buttonLeft = kButtonLeft;
    c.firstTop = kFirstTop;
    c.rowStep = kRowStep;
    c.buttonHeight = kButtonHeight;
    // A pointer at 6600 twips would cover the last 15 twips of a 1455-twip button.
    c.buttonWidth = std::min(c.buttonWidth, pointerLeft - kButtonLeft);
    c.labelLeft = kLabelLeft;
    c.labelWidth = kLabelWidth;
    c.pointerLeft = pointerLeft;
    c.cancelLeft = kLabelLeft;
    // Centres Cancel on the taller Finish button: (855 - 375) / 2 = 240 twips below the row's top.
    c.cancelTop = finishTop + (kButtonHeight - kCancelHeight) / 2;
    c.cancelWidth = kCancelWidth;
    c.cancelHeight = kCancelHeight;
    c.cancelledStepThatStoredCountsAsChange = true;
    return c;
}

void MakeRoomForCancel(hub::HubForm& hub) {
    const hub::HubConfig& c = hub.config();
    // 225 + 1095 + 120 = 1440. The label's right edge stays at 4800, so its width becomes 3360.
    const int left = c.cancelLeft + c.cancelWidth + kGap;
    const int finishTop = c.firstTop + hub.stepCount() * c.rowStep;
    place(hub.lblNext, left, finishTop, c.labelLeft + c.labelWidth - left, c.buttonHeight);
}

QPixmap MetalPicture() {
    return DrawButtonPicture([&](QPainter& p) {
        p.setPen(QPen(QColor(120, 90, 20), 1.2));
        // A bar seen from above and in front: top face, front face, end face.
        p.setBrush(QColor(250, 225, 120));
        // The two faces share the edge from (5, 16) to (29, 16). The highlight and digits are
        // drawn after them, or the fills would cover them.
        p.drawPolygon(
            QPolygonF({QPointF(8, 10), QPointF(26, 10), QPointF(29, 16), QPointF(5, 16)}));
        p.setBrush(QColor(225, 180, 60));
        p.drawPolygon(
            QPolygonF({QPointF(5, 16), QPointF(29, 16), QPointF(27, 24), QPointF(3, 24)}));
        p.setPen(QPen(Qt::white, 1.5));
        p.drawLine(QPointF(10, 12.5), QPointF(20, 12.5));
        p.setPen(QPen(kInk, 1));
        QFont f = p.font();
        f.setPixelSize(6);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRectF(5, 16, 24, 8), Qt::AlignCenter, QStringLiteral("999"));
    });
}

QPixmap SizePicture() {
    return DrawButtonPicture([&](QPainter& p) {
        p.setPen(QPen(kInk, 1.5));
        // The gauge: a rule with two jaws.
        p.drawLine(QPointF(3, 6), QPointF(29, 6));
        for (int x = 5; x <= 27; x += 4)
            p.drawLine(QPointF(x, 6), QPointF(x, 8));
        p.setBrush(QColor(180, 190, 210));
        p.drawRect(QRectF(6, 6, 3, 20));
        p.drawRect(QRectF(23, 6, 3, 20));
        // The pearl, lit from the top left.
        QRadialGradient shine(QPointF(13.5, 13.5), 8);
        shine.setColorAt(0, Qt::white);
        shine.setColorAt(1, QColor(225, 215, 200));
        p.setPen(QPen(QColor(150, 140, 130), 1));
        p.setBrush(shine);
        // The circle spans x from 9 to 23, exactly the gap between the jaws, so jaws and pearl
        // must be moved together.
        p.drawEllipse(QRectF(9, 9, 14, 14));
    });
}

} // namespace quillon::sections
