/*
 * Builds the widgets of the text screens and puts a chosen list name into the text as a mark in
 * double angle brackets. FillInsertList supplies the names, InsertPlaceholder writes the selected
 * one at the caret of the given box, and TextDiffers compares the result with the stored text. A
 * box made for a screen also carries an event filter that ties the screen's default button to the
 * focus.
 */
#include "pagewright/modTextInsert.h"

#include "common/ScreenParts.h"
#include "common/TextBoxes.h"
#include "platform/widgets/Form.h"

#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace pagewright {

namespace {

// Switches the screen's default button off while the box has the focus.
class DefaultButtonSwitch : public QObject {
public:
    DefaultButtonSwitch(QObject* parent, platform::Form* screen)
        : QObject(parent), screen_(screen) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn)
            screen_->setDefaultEnabled(false);
        else if (event->type() == QEvent::FocusOut)
            screen_->setDefaultEnabled(true);
        // The base filter returns false, so the box still handles the focus change itself;
        // returning true would swallow it.
        return QObject::eventFilter(watched, event);
    }

private:
    platform::Form* screen_;
};

constexpr int kLongestText = 65000;

} // namespace

void InsertPlaceholder(QListWidget* lstInsert, QPlainTextEdit* box) {
    if (!box)
        return;
    const QListWidgetItem* entry =
        lstInsert->currentRow() >= 0 ? lstInsert->currentItem() : nullptr;
    if (entry && entry->isSelected() && !entry->text().startsWith(QLatin1Char('-'))) {
        // textCursor() hands out a copy: editing through it changes the document, and setting it
        // back leaves the caret behind the inserted mark, ready for more typing.
        QTextCursor cursor = box->textCursor();
        cursor.insertText(QStringLiteral("<<") + entry->text() + QStringLiteral(">>"));
        box->setTextCursor(cursor);
    }
    box->setFocus();
}

QPlainTextEdit* makeTextScreenBox(QWidget* parent, const QString& name, platform::Form* screen) {
    QPlainTextEdit* box = makeMultiLineBox(parent, "", kLongestText);
    box->setObjectName(name);
    QPalette p = box->palette();
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        p.setColor(QPalette::Inactive, role, p.color(QPalette::Active, role));
    box->setPalette(p);
    // The filter is a child of the box and is deleted with it. Without a screen there is no
    // default button to switch.
    if (screen)
        box->installEventFilter(new DefaultButtonSwitch(box, screen));
    return box;
}

QLabel* makeInsertHelp(QWidget* parent) {
    QLabel* help =
        makeLabel(parent,
                  QStringLiteral("Position the cursor in text (at left) at the desired "
                                 "location. Select \"mail merge\" item (below) then click "
                                 "Insert."),
                  "lblInsertHelp");
    help->setWordWrap(true);
    QPalette p = help->palette();
    p.setColor(QPalette::WindowText, p.color(QPalette::Active, QPalette::Highlight));
    help->setPalette(p);
    return help;
}

QListWidget* makeInsertList(QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setObjectName(QStringLiteral("lstInsert"));
    return list;
}

void FillInsertList(QListWidget* lstInsert) {
    lstInsert->clear();
    for (const QString& name : InsertNames)
        if (!name.trimmed().isEmpty())
            lstInsert->addItem(name);
}

bool TextDiffers(const QString& stored, const QPlainTextEdit* box) {
    // toPlainText() gives line breaks as LF, so comparing it with raw CR LF text would report a
    // change the user never made.
    return BoxTextFromStored(stored) != box->toPlainText();
}

} // namespace pagewright
