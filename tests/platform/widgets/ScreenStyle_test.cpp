// The screens' style: what the screens show is the system style's own, with asterisks in
// password boxes, and a screen hosted in the main window keeps its title.
#include "platform/widgets/Form.h"
#include "platform/widgets/ScreenStyle.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProxyStyle>

#include <gtest/gtest.h>

namespace {

class TitledForm : public platform::Form {
public:
    TitledForm() { setWindowTitle(QStringLiteral("QUILLON - Varadazor Login")); }
};

TEST(ScreenStyle, APasswordBoxShowsAsterisks) {
    QLineEdit box;
    box.setEchoMode(QLineEdit::Password);
    box.setText(QStringLiteral("gold"));
    EXPECT_EQ(box.displayText(), QStringLiteral("****"));
}

TEST(ScreenStyle, AHostedScreenKeepsItsTitleAndItsWindowMenuTheStylesPictures) {
    const auto* style = qobject_cast<const QProxyStyle*>(QApplication::style());
    ASSERT_NE(style, nullptr) << "the programs' style is in place";
    QMdiArea host;
    host.resize(600, 500);
    platform::Form::setHost(&host);
    auto* form = new TitledForm;
    form->load();
    QMdiSubWindow* sub = host.subWindowList().value(0);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->windowTitle(), QStringLiteral("QUILLON - Varadazor Login"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("QUILLON - Varadazor Login"));

    // The window menu's pictures, read when they are drawn, are the system style's own.
    QList<QImage> own;
    for (QStyle::StandardPixmap which :
         {QStyle::SP_TitleBarNormalButton, QStyle::SP_TitleBarMinButton,
          QStyle::SP_TitleBarMaxButton, QStyle::SP_TitleBarCloseButton})
        own << style->baseStyle()->standardIcon(which).pixmap(16, 16).toImage();
    int pictures = 0;
    for (QAction* action : sub->systemMenu()->actions()) {
        if (action->icon().isNull())
            continue;
        ++pictures;
        const QImage drawn = action->icon().pixmap(16, 16).toImage();
        EXPECT_FALSE(drawn.isNull()) << action->text().toStdString();
        EXPECT_TRUE(own.contains(drawn)) << action->text().toStdString();
    }
    EXPECT_GE(pictures, 4);
    platform::Form::setHost(nullptr);
}

} // namespace
