#pragma once
// The screen kit's control makers. A screen author takes from here: `place` (a control's
// left, top, width and height in twips), `makeLabel` (a label that never interprets markup;
// `makeBoldLabel` in bold), `makeButton` (a command button that keeps its name and leaves Enter to
// the screen's default button), `dataCaption` (a caption made of data) and `ConfirmRowDelete` (the
// question before a list entry is deleted). Text boxes are in TextBoxes.h, list grids and the row
// marker in ListGrid.h, menu buttons and their pictures in MenuButtons.h.
#include "core/modIniErr.h"
#include "platform/widgets/Twips.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QString>
#include <QWidget>

// Places a control by its left, top, width and height in twips.
inline void place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(platform::toPixels(left), platform::toPixels(top), platform::toPixels(width),
                   platform::toPixels(height));
}

inline QLabel* makeLabel(QWidget* parent, const QString& caption, const char* name = nullptr) {
    auto* l = new QLabel(caption, parent);
    l->setTextFormat(Qt::PlainText);
    if (name)
        l->setObjectName(QString::fromLatin1(name));
    return l;
}

// An empty label in a bold font, for data that heads a screen (a stone's name, its shape).
inline QLabel* makeBoldLabel(QWidget* parent, const char* name) {
    QLabel* l = makeLabel(parent, QString(), name);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// A command button; Enter goes through the screen's default button, never a focused
// button's own default behaviour.
inline QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

// A scroll bar that sets a value of the screen (a purity, a number of jewels) is a field: it
// takes the focus by Tab and click, shows it (the screen style's focus mark), and moves with the
// arrow keys (its single step), Page Up and Page Down (its page step), Home and End.
inline void makeValueScrollBar(QScrollBar* bar) { bar->setFocusPolicy(Qt::StrongFocus); }

// A button caption made of data (a stone, shape or kind name): an "&" in it is shown, never
// taken as an access key.
inline QString dataCaption(const QString& text) {
    return QString(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// Asks whether the entry in row `row` of a list, shown as `shown`, is to be deleted:
// label "16", the row number, a colon, the entry and label "7". True on Yes.
inline bool ConfirmRowDelete(int row, const QString& shown) {
    const QString question = GetLabelText(lbl::DeleteEntryHead) + QLatin1Char(' ') +
                             QString::number(row) + QStringLiteral(": ") + shown +
                             QLatin1Char(' ') + GetLabelText(lbl::DeleteEntryTail);
    return ConfirmOperation(question, lbl::DeleteEntryHead);
}
