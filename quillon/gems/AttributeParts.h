#pragma once
// The parts that the two grading screens of a stone share: the header with the species and
// the shape, and the option frames with their "other..." boxes (the change test, check and
// store of one option group are the option-group helpers of common/modInput.h).
#include "common/modInput.h"

#include <QPalette>
#include <QString>
#include <cstdint>

class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace quillon::attributes {

// "Enter attributes for", the species' picture and name, the shape's picture and name.
struct Header {
    QLabel* Label0;
    QLabel* picStone;
    QLabel* lblStone;
    QLabel* picShape;
    QLabel* lblShape;
};
Header MakeHeader(QWidget* screen);
// Shows the stone of CurrentGem in the header.
void LoadHeader(const Header& header);

// A captioned frame; `highlight` draws the caption in the highlight colour (its children keep
// the window text colour).
QGroupBox* MakeFrame(QWidget* parent, const char* name, const QString& caption, int left, int top,
                     int width, int height, bool highlight);
// The window text colour for a control inside a highlighted frame.
template <class W> W* PlainChild(W* w) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, QPalette().color(QPalette::WindowText));
    w->setPalette(p);
    return w;
}
// Option `index` of a group at row `row` of its frame (left 180, 300 twips a row from 300);
// "other..." is tagged "other".
QRadioButton* MakeOption(QGroupBox* frame, const char* name, int16_t index, const QString& caption,
                         int row, OptionGroup* group, int left = 180, int width = 1800);
// The text box of an "other..." option, over its caption on the row's height.
QLineEdit* MakeOtherBox(QGroupBox* frame, const char* name, int left, int row, int width);

// The description box of a stone: stored CR LF text against the box's text.
bool DescriptionDiffers(const QWidget* box, const QString& stored);

} // namespace quillon::attributes
