#pragma once
// The colour swatch of the attribute screens: a label filled with its colour, its caption
// centred in the window text colour or in white, with a single border; the "other..." swatch
// has neither fill nor border. A swatch is tied to one option of an option group (the option
// of the same index, or another that the screen names): a click and a double click on the
// swatch run that option's click and double-click handling through the group, which also
// shows the option as chosen, so the screen always shows what will be stored.
#include "common/modInput.h"

#include <QColor>
#include <QLabel>
#include <QPointer>
#include <cstdint>
#include <span>

namespace quillon {

// One swatch of a screen's colour table.
struct SwatchColor {
    const char* caption;
    QRgb fill;      // ignored for the "other..." swatch
    bool whiteText; // else the window text colour
    bool other;     // the "other..." swatch: no fill, no border
};

// The stone colours, by index: the primary colour column of the colored-stone screen and the
// colour group of the treatments screen.
std::span<const SwatchColor> StoneColorSwatches();

class ColorSwatch : public QLabel {
    Q_OBJECT
public:
    ColorSwatch(QWidget* parent, const SwatchColor& color);

    // Ties the swatch to the option `index` of `group`.
    void tie(OptionGroup* group, int16_t index);
    OptionGroup* group() const { return group_; }
    int16_t tiedIndex() const { return index_; }

    bool isOther() const { return other_; }
    // The fill, invalid for the "other..." swatch.
    QColor fill() const { return fill_; }
    QColor textColor() const;

    // The user's click and double click (public so that tests can run them).
    void click();
    void doubleClick();

signals:
    void Click(int16_t index);
    void DblClick(int16_t index);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QPointer<OptionGroup> group_;
    int16_t index_ = -1;
    QColor fill_;
    bool other_ = false;
    bool pressed_ = false;
    bool afterDouble_ = false;
};

} // namespace quillon
