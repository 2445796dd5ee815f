/*
 * Paints a colour label and turns mouse events into option clicks. The mouse handlers decide what
 * counts as a click or double click, using two flags kept between events, and call click or
 * doubleClick; these pass the tied index to the group, if there is one, and then emit the signal.
 */
#include "quillon/widgets/ColorSwatch.h"

#include "common/modInput.h"

#include <QApplication>
#include <QMouseEvent>

namespace quillon {

namespace {
// The position in the table is the colour's index, so entries cannot be reordered freely.
constexpr SwatchColor kStoneColors[] = {
    {"Colorless", 0xC0C0C0, false, false}, {"Red", 0xC00000, false, false},
    {"Pink", 0xFF8080, false, false},      {"Silver", 0xE0E0E0, false, false},
    {"White", 0xFFFFFF, false, false},     {"Yellow", 0xFFFF00, false, false},
    {"Orange", 0xFF8000, false, false},    {"Brown", 0x804000, false, false},
    {"Green", 0x00C000, false, false},     {"Blue", 0x8080FF, false, false},
    {"Purple", 0x800080, true, false},     {"Black", 0x000000, true, false},
    {"other...", 0, false, true},
};
} // namespace

std::span<const SwatchColor> StoneColorSwatches() { return kStoneColors; }

ColorSwatch::ColorSwatch(QWidget* parent, const SwatchColor& color)
    : QLabel(QString::fromLatin1(color.caption), parent), other_(color.other) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    // The caption's colour is set outright, so that a frame with a coloured caption does not
    // pass its colour on.
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color.whiteText && !other_
                                         ? QColor(Qt::white)
                                         : QApplication::palette().color(QPalette::WindowText));
    // Returns before fill_ is set, which leaves it an invalid colour.
    if (other_) {
        setFrameShape(QFrame::NoFrame);
        setPalette(p);
        return;
    }
    fill_ = QColor::fromRgb(color.fill);
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Plain);
    setLineWidth(1);
    // Without this, Qt would not paint the label's background in the Window colour set below.
    setAutoFillBackground(true);
    p.setColor(QPalette::Window, fill_);
    setPalette(p);
}

void ColorSwatch::tie(OptionGroup* group, int16_t index) {
    group_ = group;
    index_ = index;
}

QColor ColorSwatch::textColor() const { return palette().color(QPalette::WindowText); }

// The group comes first, so a slot on Click runs after the option's own handling. group_ turns
// null if the group is destroyed; the signal is still emitted.
void ColorSwatch::click() {
    if (group_)
        group_->optionClicked(index_);
    emit Click(index_);
}

void ColorSwatch::doubleClick() {
    if (group_)
        group_->optionDoubleClicked(index_);
    emit DblClick(index_);
}

void ColorSwatch::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        pressed_ = true;
    QLabel::mousePressEvent(event);
}

void ColorSwatch::mouseReleaseEvent(QMouseEvent* event) {
    const bool wasPressed = pressed_;
    pressed_ = false;
    QLabel::mouseReleaseEvent(event);
    // The release that ends a double click is no click of its own.
    if (afterDouble_) {
        afterDouble_ = false;
        return;
    }
    // Releasing outside the swatch cancels the click.
    if (wasPressed && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint()))
        click();
}

// Qt sends press, release, double click, release: the first release has already run click, and
// afterDouble_ makes the second one pass without another.
void ColorSwatch::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        afterDouble_ = true;
        pressed_ = false;
        doubleClick();
        return;
    }
    QLabel::mouseDoubleClickEvent(event);
}

} // namespace quillon
