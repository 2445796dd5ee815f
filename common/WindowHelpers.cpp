/*
 * Loads pictures into labels and centres windows, working out the position in twips and converting
 * to pixels for the move.
 */
#include "common/WindowHelpers.h"

#include "core/modIniErr.h"
#include "platform/widgets/Twips.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <cmath>
#include <cstdlib>

bool LoadPictureIfExists(const QString& path, QLabel* control) {
    const QString real = ResolveExistingFile(path);
    if (real.isEmpty() || !control)
        return false;
    QImageReader reader(real);
    // Applies the orientation stored in the image file, so a photo taken sideways is shown
    // upright.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull())
        return false;
    control->setPixmap(QPixmap::fromImage(image));
    return true;
}

void CenterFormOnScreen(QWidget* form) {
    const QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QSize s = screen->size();
    const long long dh =
        std::llround(double(platform::toTwips(s.height()) - platform::toTwips(form->height())));
    const long long dw =
        std::llround(double(platform::toTwips(s.width()) - platform::toTwips(form->width())));
    // The absolute value keeps the top from going negative: a window 1000 twips taller than the
    // screen gets 500, not -500. The left has no such rule and may be negative.
    const long long top = std::llabs(dh / 2);
    const long long left = dw / 2;
    form->move(platform::toPixels(int(left)), platform::toPixels(int(top)));
}
