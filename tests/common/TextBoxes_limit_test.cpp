// The length limit of the text boxes applies to what the user types or pastes, never to a
// text set from code.
#include "common/TextBoxes.h"
#include "tests/support/FakeScreenServices.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Feeds the text one key press at a time. The key code is 0, so the box can only go by the event's
// text, and sendEvent returns after the press has been handled, so the caller can check the result
// at once.
void type(QWidget* box, const QString& text) {
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(box, &press);
    }
}
// Goes by way of the clipboard and Ctrl+V, so the box's own key handling does the paste; the
// previous clipboard content is lost.
void paste(QWidget* box, const QString& text) {
    QApplication::clipboard()->setText(text);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::sendEvent(box, &press);
}

TEST(TextBoxLimit, OneLineBoxKeepsCodeTextWholeAndLimitsTypingAndPasting) {
    QWidget parent;
    QLineEdit* box = makeTextBox(&parent, "txtName", 5);
    box->setText(QStringLiteral("longer than five"));
    EXPECT_EQ(box->text(), QStringLiteral("longer than five"));
    type(box, QStringLiteral("x")); // a text set from code may not grow
    EXPECT_EQ(box->text(), QStringLiteral("longer than five"));
    // setText left the cursor at the end, so Backspace takes the last letter: 16 characters become
    // 15, still far above the limit of 5.
    QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &back); // but may shrink
    EXPECT_EQ(box->text(), QStringLiteral("longer than fiv"));

    box->setText(QString());
    type(box, QStringLiteral("abcdefg"));
    EXPECT_EQ(box->text(), QStringLiteral("abcde"));
    box->setText(QStringLiteral("ab"));
    // Two characters of five are taken, which leaves room for three: of "12345" only "123" goes in
    // between a and b, and the cursor moves from 1 to 1 + 3 = 4.
    box->setCursorPosition(1);
    paste(box, QStringLiteral("12345"));
    EXPECT_EQ(box->text(), QStringLiteral("a123b"));
    EXPECT_EQ(box->cursorPosition(), 4);
}

TEST(TextBoxLimit, MultiLineBoxKeepsCodeTextWholeAndLimitsTyping) {
    QWidget parent;
    QPlainTextEdit* box = makeMultiLineBox(&parent, "txtText", 6);
    box->setPlainText(QStringLiteral("line one\nline two"));
    EXPECT_EQ(box->toPlainText(), QStringLiteral("line one\nline two"));
    type(box, QStringLiteral("x"));
    EXPECT_EQ(box->toPlainText(), QStringLiteral("line one\nline two"));

    box->setPlainText(QString());
    type(box, QStringLiteral("abcdefgh"));
    EXPECT_EQ(box->toPlainText(), QStringLiteral("abcdef"));
}

// A key that the full box drops beeps, as every other refused key does; a key that fits does
// not. Number boxes, text boxes and multi-line boxes alike.
class FullBoxBeep : public test::InputServicesFixture {};

TEST_F(FullBoxBeep, AKeyDroppedBecauseTheBoxIsFullBeeps) {
    enum Kind { Number, Text, MultiLine };
    // The beeps count dropped keys, not typing runs. With limit 14, "9999999999.99" has 13
    // characters: the first 9 of "99" fits, the second is dropped, so one beep. A number already
    // 14 long drops each key of "123" and beeps three times.
    const struct {
        Kind kind;
        int limit;
        const char* before;
        const char* typed;
        const char* after;
        int beeps;
    } cases[] = {
        {Number, 14, "99999999999.99", "9", "99999999999.99", 1},
        {Number, 14, "9999999999.99", "9", "9999999999.999", 0},
        {Number, 14, "9999999999.99", "99", "9999999999.999", 1},
        {Number, 14, "99999999999999", "123", "99999999999999", 3},
        {Text, 5, "abcde", "f", "abcde", 1},
        {Text, 5, "abc", "de", "abcde", 0},
        {MultiLine, 6, "abcdef", "g", "abcdef", 1},
        {MultiLine, 6, "abc", "def", "abcdef", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 + %3").arg(c.kind).arg(c.before, c.typed).toStdString());
        QWidget parent;
        // All cases share one fixture, so the count must start again for each.
        box.beeps = 0;
        QWidget* target = nullptr;
        // The two box classes have no common way to read their text, so each branch supplies its
        // own reader.
        std::function<QString()> text;
        if (c.kind == MultiLine) {
            QPlainTextEdit* e = makeMultiLineBox(&parent, "txtText", c.limit);
            e->setPlainText(QString::fromLatin1(c.before));
            // setPlainText leaves the cursor at the start; without this move "def" would be typed
            // in front of "abc".
            e->moveCursor(QTextCursor::End);
            target = e;
            text = [e] { return e->toPlainText(); };
        } else {
            QLineEdit* e = c.kind == Number ? makeNumberBox(&parent, "txtAmount", c.limit, true)
                                            : makeTextBox(&parent, "txtName", c.limit);
            e->setText(QString::fromLatin1(c.before));
            e->end(false);
            target = e;
            text = [e] { return e->text(); };
        }
        type(target, QString::fromLatin1(c.typed));
        EXPECT_EQ(text(), QString::fromLatin1(c.after));
        EXPECT_EQ(box.beeps, c.beeps);
    }
}

} // namespace

// A box made without the select-all keeps its cursor when it gets the focus from code.
TEST(TextBoxFocus, SelectAllOnFocusCanBeLeftOut) {
    QWidget screen;
    QLineEdit* selecting = makeTextBox(&screen, "txtSelecting", 50);
    QLineEdit* keeping = makeTextBox(&screen, "txtKeeping", 50, false);
    selecting->setText(QStringLiteral("Smith"));
    keeping->setText(QStringLiteral("Jones"));
    screen.show();
    // Qt gives a widget the keyboard focus only in the active window, so the screen must be shown
    // and activated before setFocus.
    QApplication::setActiveWindow(&screen);
    // QLineEdit by itself selects its text on Tab or shortcut focus but not for this reason, so
    // the selection seen here comes from makeTextBox.
    selecting->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(selecting->selectedText(), QStringLiteral("Smith"));
    keeping->setFocus(Qt::OtherFocusReason);
    EXPECT_TRUE(keeping->selectedText().isEmpty());
    // The length limit holds all the same.
    keeping->setText(QString());
    type(keeping, QString(60, QLatin1Char('a')));
    EXPECT_EQ(keeping->text().size(), 50);
}
