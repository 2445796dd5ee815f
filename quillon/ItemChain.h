#pragma once
// What the screens of a jewelry item (the item list, the appraisal type, the description
// and the photos) share: the blank test of their validations and the heading that tells a
// new item from a stored one.
#include "core/records.h"
#include "common/ScreenParts.h"
#include "common/TextBoxes.h"

#include <QLabel>
#include <QString>

namespace quillon {

// True when the text is empty once its leading blanks are removed.
inline bool IsBlankText(const QString& text) { return TrimBlanks(text).isEmpty(); }

// The top line of the description and photo screens: the screen's heading on the left, the
// client's name on the right with the item's mode below it (both modes hidden at first).
inline void MakeItemHeading(QWidget* form, const QString& heading, int width, QLabel*& client,
                            QLabel* (&mode)[2]) {
    place(makeLabel(form, heading), 120, 60, 4500, 255);
    client = makeLabel(form, QString(), "lblClient");
    place(client, 4680, 60, width - 4680, 255);
    const char* captions[2] = {"NEW JEWELRY", "JEWELRY UPDATE"};
    const char* names[2] = {"lblProcess_Mode_0", "lblProcess_Mode_1"};
    for (int i = 0; i < 2; ++i) {
        mode[i] = makeLabel(form, QString::fromLatin1(captions[i]), names[i]);
        place(mode[i], 4680, 330, width - 4680, 255);
        mode[i]->hide();
    }
}

// Shows "NEW JEWELRY" (mode[0]) for an item never saved, "JEWELRY UPDATE" (mode[1]) for a
// stored one.
inline void ShowProcessMode(QLabel* const (&mode)[2]) {
    const bool isNew = CurrentJewelry.numJewelry_Id == -1;
    mode[0]->setVisible(isNew);
    mode[1]->setVisible(!isNew);
}

} // namespace quillon
