/*
 * Checks how stored help text is turned into paragraphs and how the viewer window shows a topic
 * file. The first test feeds the reflow function pairs of strings. The second writes a file with
 * two topics, opens the viewer on topic 10 and reads its text, its topic list and its visibility.
 */
#include "platform/widgets/HelpViewer.h"
#include "tests/support/TempFolder.h"

#include <QApplication>
#include <QFontMetrics>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QKeyEvent>
#include <gtest/gtest.h>

using platform::HelpViewer;
using platform::ReflowHelpText;

namespace {

TEST(HelpViewer, ParagraphsAreJoinedSoThatTheViewerWrapsThemOnce) {
    // A single line break inside a paragraph or list item becomes a space. A blank line, a "- "
    // item and an indented line keep their breaks.
    const struct {
        const char* stored;
        const char* shown;
    } cases[] = {
        {"one line", "one line"},
        {"a paragraph broken\nover three\nlines", "a paragraph broken over three lines"},
        {"first\nparagraph\n\nsecond", "first paragraph\n\nsecond"},
        {"Choose:\n- one thing\n- another\nthat goes on",
         "Choose:\n- one thing\n- another that goes on"},
        {"kept\n  indented line", "kept\n  indented line"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReflowHelpText(QString::fromUtf8(c.stored)), QString::fromUtf8(c.shown))
            << c.stored;
}

TEST(HelpViewer, EveryTitleIsWholeAndEscClosesTheWindow) {
    test::TempFolder folder;
    const QString longTitle = QStringLiteral("Database maintenance: compact, repair and back up");
    const QString file = folder.write(
        QStringLiteral("help.txt"),
        QStringLiteral("@topic 10 Short\nA text\nover two lines.\n\n@topic 20 %1\nMore.\n")
            .arg(longTitle)
            .toUtf8());
    HelpViewer* viewer = HelpViewer::open(file, 10);
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->shownText(), QStringLiteral("Short\n\nA text over two lines."));
    auto* list = viewer->findChild<QListWidget*>(QStringLiteral("lstTopics"));
    ASSERT_NE(list, nullptr);
    // Pending events are handled first, so that the width measured next is the laid-out one.
    QApplication::processEvents();
    // The frame takes its width on both sides, so only the room inside it counts.
    EXPECT_GE(list->width() - 2 * list->frameWidth(),
              QFontMetrics(list->font()).horizontalAdvance(longTitle));
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(viewer, &esc);
    EXPECT_FALSE(viewer->isVisible());
}

} // namespace
