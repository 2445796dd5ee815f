/*
 * Draws and lays out the launcher's welcome screen without image files: the program pictures and
 * the lights are painted into pixmaps when the form is built. The three pictures share one place
 * and so do the three lights, so showing one means hiding the others. Main() chooses the picture;
 * activating the form starts LaunchSelectedProgram(), which switches the lights.
 */
#include "varadazo/frmQuillonWelcome.h"

#include "common/WindowHelpers.h"
#include "core/modIniErr.h"
#include "platform/widgets/Twips.h"
#include "varadazo/modMainWell.h"

#include <QPainter>
#include <QPainterPath>

namespace varadazo {
namespace {

// A twip is 1/1440 inch, so this is a third of an inch, or 32 pixels at 96 dpi.
constexpr int kLight = 480; // twips

QPixmap drawLight(const QColor& lit) {
    const int px = platform::toPixels(kLight);
    QPixmap pm(px, px);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(lit);
    // Inset by 2 pixels so that the outline, whose 2-pixel pen reaches 1 pixel outside the shape,
    // is not cut off at the edge.
    p.drawEllipse(QRectF(2, 2, px - 4, px - 4));
    return pm;
}

// A small picture for each program: a cut stone, a page with a ruler, a list.
QPixmap drawProgram(int entry) {
    QPixmap pm(64, 64);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(20, 40, 110), 2));
    // Entries are numbered as in picQuillon; any number but 1 and 2 gives the list.
    if (entry == 1) {
        QPainterPath stone;
        stone.moveTo(12, 24);
        stone.lineTo(22, 12);
        stone.lineTo(42, 12);
        stone.lineTo(52, 24);
        stone.lineTo(32, 54);
        stone.closeSubpath();
        p.setBrush(QColor(170, 210, 240));
        p.drawPath(stone);
        p.drawLine(12, 24, 52, 24);
        p.drawLine(22, 12, 27, 24);
        p.drawLine(42, 12, 37, 24);
        p.drawLine(27, 24, 32, 54);
        p.drawLine(37, 24, 32, 54);
    } else if (entry == 2) {
        p.setBrush(QColor(250, 245, 225));
        p.drawRect(14, 8, 36, 48);
        for (int y = 18; y <= 44; y += 8)
            p.drawLine(20, y, 44, y);
        p.drawLine(8, 58, 56, 58);
    } else {
        p.setBrush(QColor(235, 240, 250));
        p.drawRect(10, 10, 44, 44);
        // Gives three rows, at 20, 29 and 38; the next, 47, is past the limit.
        for (int y = 20; y <= 46; y += 9) {
            p.drawEllipse(QPointF(17, y), 2, 2);
            p.drawLine(23, y, 48, y);
        }
    }
    return pm;
}

} // namespace

frmQuillonWelcome::frmQuillonWelcome() {
    setWindowTitle(QStringLiteral("Q U I L L O N"));
    // CustomizeWindowHint turns off the default title bar buttons, so with only the title hint the
    // window offers no close button.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::CustomizeWindowHint);
    // Must precede the placing of pictures and lights below, which count from width() and
    // height().
    setFixedSize(platform::toPixels(6600), platform::toPixels(3300));
    setAutoFillBackground(true);

    auto* lblWelcome = new QLabel(QStringLiteral("Welcome to"), this);
    lblWelcome->setGeometry(24, 40, 140, 24);
    auto* lblQuillon = new QLabel(QStringLiteral("QUILLON"), this);
    QFont big(QStringLiteral("Arial"), 36);
    big.setBold(true);
    big.setItalic(true);
    lblQuillon->setFont(big);
    lblQuillon->setGeometry(24, 64, 260, 64);
    auto* lblTM = new QLabel(QStringLiteral("TM"), this);
    lblTM->setGeometry(286, 70, 24, 14);
    auto* lblVersion = new QLabel(QStringLiteral("Version"), this);
    lblVersion->setGeometry(24, 140, 60, 20);
    lblVersion_Number = new QLabel(this);
    lblVersion_Number->setObjectName(QStringLiteral("lblVersion_Number"));
    lblVersion_Number->setTextFormat(Qt::PlainText);
    lblVersion_Number->setGeometry(88, 140, 60, 20);

    // Element 0 is never filled and stays null, so that the index equals the entry number.
    for (int i = 1; i <= 3; ++i) {
        picQuillon[size_t(i)] = new QLabel(this);
        picQuillon[size_t(i)]->setObjectName(QStringLiteral("picQuillon%1").arg(i));
        picQuillon[size_t(i)]->setPixmap(drawProgram(i));
        picQuillon[size_t(i)]->setGeometry(width() - 84, 16, 64, 64);
        picQuillon[size_t(i)]->hide();
    }
    const int lightPx = platform::toPixels(kLight);
    auto light = [&](const char* name, const QColor& c) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setPixmap(drawLight(c));
        l->setGeometry(width() - lightPx - 30, height() - lightPx - 30, lightPx, lightPx);
        l->hide();
        return l;
    };
    picRed = light("picRed", QColor(210, 30, 30));
    picYellow = light("picYellow", QColor(240, 200, 20));
    picGreen = light("picGreen", QColor(30, 170, 60));
    picRed->show();
}

void frmQuillonWelcome::Form_Load() {
    lblVersion_Number->setText(GetVersionText());
    CenterFormOnScreen(this);
}

// The launch unloads this form and ends the process, so nothing may follow the call here.
void frmQuillonWelcome::Form_Activate() { LaunchSelectedProgram(); }

} // namespace varadazo
