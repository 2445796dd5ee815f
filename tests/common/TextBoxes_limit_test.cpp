// The length limit of the text boxes applies to what the user types or pastes, never to a
// text set from code.
#include "common/TextBoxes.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace {

void type(QWidget* box, const QString& text) {
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(box, &press);
    }
}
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
    QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &back); // but may shrink
    EXPECT_EQ(box->text(), QStringLiteral("longer than fiv"));

    box->setText(QString());
    type(box, QStringLiteral("abcdefg"));
    EXPECT_EQ(box->text(), QStringLiteral("abcde"));
    box->setText(QStringLiteral("ab"));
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

} // namespace

// A box made without the select-all keeps its cursor when it gets the focus from code.
TEST(TextBoxFocus, SelectAllOnFocusCanBeLeftOut) {
    QWidget screen;
    QLineEdit* selecting = makeTextBox(&screen, "txtSelecting", 50);
    QLineEdit* keeping = makeTextBox(&screen, "txtKeeping", 50, false);
    selecting->setText(QStringLiteral("Smith"));
    keeping->setText(QStringLiteral("Jones"));
    screen.show();
    QApplication::setActiveWindow(&screen);
    selecting->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(selecting->selectedText(), QStringLiteral("Smith"));
    keeping->setFocus(Qt::OtherFocusReason);
    EXPECT_TRUE(keeping->selectedText().isEmpty());
    // The length limit holds all the same.
    keeping->setText(QString());
    type(keeping, QString(60, QLatin1Char('a')));
    EXPECT_EQ(keeping->text().size(), 50);
}
