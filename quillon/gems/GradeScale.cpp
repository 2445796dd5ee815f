/*
 * Turns a ScaleLayout into a row of child labels and lets mouse and keyboard move a choice along
 * it. build comes first, since it replaces the labels, the layout and the choice together. A mouse
 * release arrives through eventFilter and a key through keyPressEvent; both end in cellClicked,
 * which updates the ScaleChoice, recolours the cells and emits Click. The frame paints the lines
 * itself, while the focus mark is painted during each cell's own paint event.
 */
#include "quillon/gems/GradeScale.h"

#include "common/ScreenParts.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <algorithm>

namespace quillon {

GradeScale::GradeScale(QWidget* parent, const QString& caption, const char* name,
                       const char* cellName, const char* bandName, const QFont& cellFont,
                       const QFont& bandFont, bool wrap)
    : QGroupBox(caption, parent), cellName_(QString::fromLatin1(cellName)),
      bandName_(QString::fromLatin1(bandName)), cellFont_(cellFont), bandFont_(bandFont),
      wrap_(wrap) {
    setObjectName(QString::fromLatin1(name));
    setFocusPolicy(Qt::StrongFocus);
}

// Starts over with nothing chosen, so a stored grade has to be restored after this call, not
// before. The frame must already have its final height, because the band labels take theirs from
// it.
void GradeScale::build(const grading::ScaleLayout& layout) {
    for (QLabel* l : cells_)
        delete l;
    for (QLabel* l : bands_)
        delete l;
    cells_.clear();
    bands_.clear();
    layout_ = layout;
    choice_ = grading::ScaleChoice(layout.last());

    // Window background and window text, the colours that a chosen cell exchanges.
    const QPalette app = QApplication::palette();
    for (int16_t i = 0; i <= layout.last(); ++i) {
        QLabel* c = makeLabel(this, layout.captions[i]);
        c->setObjectName(QStringLiteral("%1_%2").arg(cellName_).arg(i));
        c->setFont(cellFont_);
        c->setAlignment(Qt::AlignCenter);
        c->setWordWrap(wrap_);
        c->setAutoFillBackground(true);
        QPalette p = c->palette();
        p.setColor(QPalette::Window, app.color(QPalette::Base));
        p.setColor(QPalette::WindowText, app.color(QPalette::Text));
        c->setPalette(p);
        place(c, layout.left[size_t(i)], layout.cellTop, layout.width[size_t(i)],
              layout.cellHeight);
        c->installEventFilter(this);
        c->show();
        cells_.push_back(c);
    }
    for (qsizetype k = 0; k < layout.bandCaptions.size(); ++k) {
        QLabel* b = makeLabel(this, layout.bandCaptions[k]);
        b->setObjectName(QStringLiteral("%1_%2").arg(bandName_).arg(k));
        b->setFont(bandFont_);
        b->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        b->setWordWrap(true);
        b->setAttribute(Qt::WA_TransparentForMouseEvents);
        QPalette bp = b->palette();
        bp.setColor(QPalette::WindowText, app.color(QPalette::WindowText));
        b->setPalette(bp);
        // With cells at 240 and 255 high, the bands start at 240 + 255 + 30 = 525; a frame of 855
        // twips then leaves them 855 - 525 - 15 = 315.
        const int top = layout.cellTop + layout.cellHeight + 30;
        place(b, layout.bandLeft[size_t(k)], top, layout.bandWidth[size_t(k)],
              platform::toTwips(height()) - top - 15);
        b->show();
        bands_.push_back(b);
    }
    update();
}

// Click is emitted last, so a slot already finds the new choice. It is also emitted when the
// chosen cell is clicked again; restore emits nothing.
void GradeScale::cellClicked(int16_t cell) {
    if (cell < 0 || cell > choice_.last())
        return;
    choice_.click(cell);
    showHighlights();
    emit Click(cell);
}

void GradeScale::restore(int16_t stored, int16_t itemSystem, int16_t currentSystem) {
    choice_.restore(stored, itemSystem, currentSystem);
    showHighlights();
}

bool GradeScale::highlighted(int16_t cell) const { return choice_.exchanged(cell); }

void GradeScale::showHighlights() {
    const QPalette app = QApplication::palette();
    for (int16_t i = 0; i < int16_t(cells_.size()); ++i) {
        const bool on = choice_.exchanged(i);
        QPalette p = cells_[size_t(i)]->palette();
        p.setColor(QPalette::Window, app.color(on ? QPalette::Text : QPalette::Base));
        p.setColor(QPalette::WindowText, app.color(on ? QPalette::Base : QPalette::Text));
        cells_[size_t(i)]->setPalette(p);
    }
}

void GradeScale::keyPressEvent(QKeyEvent* event) {
    const int16_t last = choice_.last();
    // Keypad keys carry KeypadModifier, so that one is let through; with any other modifier the
    // key goes to the base class.
    if (cells_.empty() || last < 0 || (event->modifiers() & ~Qt::KeypadModifier)) {
        QGroupBox::keyPressEvent(event);
        return;
    }
    const int16_t at = chosen();
    int to;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        to = at < 0 ? 0 : at - 1;
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        to = at < 0 ? 0 : at + 1;
        break;
    case Qt::Key_PageUp:
        to = at < 0 ? 0 : at - kPageCells;
        break;
    case Qt::Key_PageDown:
        to = at < 0 ? 0 : at + kPageCells;
        break;
    case Qt::Key_Home:
        to = 0;
        break;
    case Qt::Key_End:
        to = last;
        break;
    default:
        QGroupBox::keyPressEvent(event);
        return;
    }
    // The clamp keeps a jump on the row: Page Up from cell 2 gives -2, then 0. At an end the
    // choice stays and no Click follows, yet the key is still accepted.
    to = std::clamp(to, 0, int(last));
    if (to != at) {
        cellClicked(int16_t(to));
        // Moving from cell 3 to 4 leaves cell 4 in exchanged colours while the mark shrinks from
        // cells 2 to 4 to cell 4 alone, so the repaint can't be left to the colour change.
        for (QLabel* c : cells_)
            c->update();
    }
    event->accept();
}

void GradeScale::focusInEvent(QFocusEvent* event) {
    QGroupBox::focusInEvent(event);
    for (QLabel* c : cells_)
        c->update();
}

void GradeScale::focusOutEvent(QFocusEvent* event) {
    QGroupBox::focusOutEvent(event);
    for (QLabel* c : cells_)
        c->update();
}

void GradeScale::paintFocusMark(QLabel* cell) {
    int16_t first = chosen() < 0 ? 0 : chosen();
    int16_t end = first;
    if (first % 2 == 1) { // an in-between cell spans the grades on either side
        --first;
        ++end;
    }
    end = std::min<int16_t>(end, int16_t(cells_.size() - 1));
    QRect span = cells_[size_t(first)]->geometry();
    for (int16_t i = first + 1; i <= end; ++i)
        span = span.united(cells_[size_t(i)]->geometry());
    // The union is in the frame's coordinates, the painter in the cell's. Each cell draws the same
    // rectangle shifted by its own position and clipped to itself, so for a choice of cell 5 the
    // pieces in cells 4, 5 and 6 join into one mark.
    const QRect mark = span.translated(-cell->pos());
    if (!mark.intersects(cell->rect()))
        return;
    QPainter painter(cell);
    QPen pen(QApplication::palette().color(QPalette::Highlight), 2);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(mark.adjusted(1, 1, -1, -1));
}

bool GradeScale::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && hasFocus()) {
        // Calling event directly bypasses the event filters, where sendEvent would come back here
        // without end. The cast is needed because QLabel::event is protected while QObject::event
        // is public. Returning true stops Qt from painting the cell again over the mark.
        for (QLabel* c : cells_)
            if (c == watched) {
                // The cell paints itself first; the mark goes over it.
                static_cast<QObject*>(c)->event(event);
                paintFocusMark(c);
                return true;
            }
    }
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        setFocus(Qt::MouseFocusReason);
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        for (int16_t i = 0; i < int16_t(cells_.size()); ++i)
            if (cells_[size_t(i)] == watched) {
                cellClicked(i);
                return true;
            }
    }
    return QGroupBox::eventFilter(watched, event);
}

void GradeScale::paintEvent(QPaintEvent* event) {
    QGroupBox::paintEvent(event);
    if (cells_.empty())
        return;
    QPainter painter(this);
    painter.setPen(QApplication::palette().color(QPalette::WindowText));
    // Cells are children and cover what the frame paints beneath them, so the upper line lies one
    // pixel above the row and the lower line on the first pixel row below it.
    const auto px = [](int twips) { return platform::toPixels(twips); };
    // The lines over and under the row; the dividers between the bands.
    painter.drawLine(px(layout_.lineStart), px(layout_.lineTop) - 1, px(layout_.lineEnd) - 1,
                     px(layout_.lineTop) - 1);
    painter.drawLine(px(layout_.lineStart), px(layout_.lineBottom), px(layout_.lineEnd) - 1,
                     px(layout_.lineBottom));
    for (int x : layout_.dividers)
        painter.drawLine(px(x), px(420), px(x), px(720));
}

} // namespace quillon
