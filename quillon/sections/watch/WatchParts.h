#pragma once
// What the three watch screens build their check-box groups with: the boxes of a captioned
// frame in screen order (the stored number is the box's index, whatever its place), the
// "other..." text box over its box's caption, and the load, change test and store of a group
// of Flag_Rec entries. The option groups are the pearl screens' own (PearlParts.h).
#include "common/TextBoxes.h"
#include "common/modInput.h"
#include "core/records.h"
#include "quillon/sections/pearl/PearlParts.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <array>
#include <cstdint>
#include <functional>

namespace quillon::watchparts {

using pearlparts::blank;
using pearlparts::kBoxHeight;
using pearlparts::kOptionHeight;
using pearlparts::Option;

// The boxes of a group in screen order, `rows` to a column, `step` twips apart from `top`
// and `columnStep` from `left`; the box tagged "other" gets its text box (at most 50
// characters, hidden) over its caption. Gives that box.
template <size_t N, size_t M>
QLineEdit* addChecks(QGroupBox* frame, std::array<QCheckBox*, M>& boxes, const char* name,
                     const Option (&list)[N], const char* boxName, int left, int top, int step,
                     int width, bool selectAllOnFocus = true, int rows = int(N),
                     int columnStep = 0) {
    QLineEdit* box = nullptr;
    for (size_t pos = 0; pos < N; ++pos) {
        const Option& o = list[pos];
        auto* b = pearlparts::PlainChild(new QCheckBox(QString::fromLatin1(o.caption), frame));
        b->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(o.index));
        if (*o.tag)
            b->setProperty("Tag", QString::fromLatin1(o.tag));
        const int x = left + int(pos) / rows * columnStep;
        const int y = top + int(pos) % rows * step;
        place(b, x, y, width, kOptionHeight);
        boxes[size_t(o.index)] = b;
        if (QLatin1String(o.tag) == QLatin1String("other")) {
            box = makeTextBox(frame, boxName, 50, selectAllOnFocus);
            place(box, x + 255, y - 15, width - 255, kBoxHeight);
            box->hide();
        }
    }
    return box;
}

// The click handling of a group's "other..." box: its text box is shown while the box is
// ticked (and takes the focus when the screen is in view), hidden when it is cleared.
inline void otherBoxClicked(const QCheckBox* check, QLineEdit* box) {
    const bool on = IsChecked(check);
    box->setVisible(on);
    if (on) {
        box->raise();
        // A screen that is still loading keeps its focus where it is.
        if (box->isVisible())
            box->setFocus();
    }
}

// Ticks each box whose entry is ticked, with the effects of a click (`click`), and gives the
// ticked "other..." box its stored text.
template <size_t M, size_t E>
void loadChecks(const std::array<QCheckBox*, M>& boxes, const std::array<Flag_Rec, E>& entries,
                int16_t other, QLineEdit* box, const std::function<void(int16_t)>& click) {
    for (size_t i = 0; i < M; ++i) {
        const bool on = FlagToCheckValue(entries[i].numChecked) == 1;
        boxes[i]->setChecked(on);
        click(int16_t(i));
        if (on && int16_t(i) == other)
            box->setText(entries[i].txtOption);
    }
}

// True when a box differs from its entry, or the "other..." text from its entry's text.
template <size_t M, size_t E>
bool checksDiffer(const std::array<QCheckBox*, M>& boxes, const std::array<Flag_Rec, E>& entries,
                  int16_t other, const QLineEdit* box) {
    for (size_t i = 0; i < M; ++i)
        if (IsChecked(boxes[i]) != (entries[i].numChecked != 0))
            return true;
    return box->text() != entries[size_t(other)].txtOption;
}

// Each entry: -1 when its box is ticked, else 0; its text "" when not ticked, the typed text
// for the "other..." box, else the box's caption.
template <size_t M, size_t E>
void storeChecks(const std::array<QCheckBox*, M>& boxes, std::array<Flag_Rec, E>& entries,
                 int16_t other, const QLineEdit* box) {
    for (size_t i = 0; i < M; ++i) {
        const bool on = IsChecked(boxes[i]);
        entries[i].numChecked = toFlag(on);
        entries[i].txtOption = !on                   ? QString()
                               : int16_t(i) == other ? box->text()
                                                     : boxes[i]->text();
    }
}

// True when some box of the group is ticked.
template <size_t M> bool anyTicked(const std::array<QCheckBox*, M>& boxes) {
    for (const QCheckBox* b : boxes)
        if (IsChecked(b))
            return true;
    return false;
}

} // namespace quillon::watchparts
