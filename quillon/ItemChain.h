#pragma once
// What the screens of a jewelry item (the item list, the appraisal type, the description
// and the photos) share: the names of the chain's screens, the blank test of their
// validations and the heading that tells a new item from a stored one.
#include "common/records.h"
#include "quillon/ScreenParts.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QString>
#include <QTextCursor>
#include <algorithm>

namespace quillon {

inline const QString kCertypeForm = QStringLiteral("frmCertype");
inline const QString kJewelryForm = QStringLiteral("frmJewelry");
inline const QString kJPhotosForm = QStringLiteral("frmJPhotos");
inline const QString kJewelrysForm = QStringLiteral("frmJewelrys");

// True when the text is empty once its leading blanks are removed.
inline bool IsBlankText(const QString& text) {
    for (const QChar c : text)
        if (c != QLatin1Char(' ')) return false;
    return true;
}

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

// A multi-line text as a text box shows it (one line feed per line break) and as the item
// stores it (CR LF).
inline QString ShownLines(const QString& stored) {
    QString shown = stored;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}
inline QString StoredLines(const QString& shown) {
    QString stored = ShownLines(shown);
    stored.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return stored;
}

// Keeps a multi-line box to at most `maxLength` characters, as a line box's own limit does.
inline void LimitTextLength(QPlainTextEdit* box, int maxLength) {
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box, maxLength] {
        const QString text = box->toPlainText();
        if (text.size() <= maxLength) return;
        QTextCursor cursor = box->textCursor();
        const int position = std::min(cursor.position(), maxLength);
        box->setPlainText(text.left(maxLength));
        cursor = box->textCursor();
        cursor.setPosition(position);
        box->setTextCursor(cursor);
    });
}

} // namespace quillon
