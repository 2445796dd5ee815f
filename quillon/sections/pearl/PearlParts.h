#pragma once
// What the two pearl screens build their option groups with: the options of a captioned
// frame in screen order (the stored number is the option's index, whatever its place), the
// "other..." text box over its option's caption, and the load, change test and stored text
// of a group with such an option.
#include "common/ScreenParts.h"
#include "common/TextBoxes.h"
#include "common/modInput.h"
#include "core/modService.h"
#include "quillon/gems/AttributeParts.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <array>
#include <cstdint>

namespace quillon::pearlparts {

struct Option {
    int16_t index;
    const char* caption;
    const char* tag; // "other" for the option with a text box; "" for none
};

inline constexpr int kOptionHeight = 255;
inline constexpr int kBoxHeight = 285;

// The frames and their controls are the grading screens' own.
using attributes::MakeFrame;
using attributes::PlainChild;

// The options of a group in screen order, `step` twips apart from `top`; the option tagged
// "other" gets its text box over its caption. Gives that box.
template <size_t N, size_t M>
QLineEdit* addGroup(QGroupBox* frame, OptionGroup* group, std::array<QRadioButton*, M>& options,
                    const char* name, const Option (&list)[N], const char* boxName, int top,
                    int step, int width) {
    QLineEdit* box = nullptr;
    for (size_t pos = 0; pos < N; ++pos) {
        const Option& o = list[pos];
        auto* b = PlainChild(new QRadioButton(QString::fromLatin1(o.caption), frame));
        b->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(o.index));
        if (*o.tag)
            b->setProperty("Tag", QString::fromLatin1(o.tag));
        const int y = top + int(pos) * step;
        place(b, 120, y, width, kOptionHeight);
        group->add(b, o.index);
        options[size_t(o.index)] = b;
        if (QLatin1String(o.tag) == QLatin1String("other")) {
            box = makeTextBox(frame, boxName, 50);
            place(box, 375, y - 15, width - 255, kBoxHeight);
        }
    }
    group->setOtherBox(box);
    return box;
}

// Empty once leading blanks are removed.
inline bool blank(const QLineEdit* box) { return TrimBlanks(box->text()).isEmpty(); }

} // namespace quillon::pearlparts
