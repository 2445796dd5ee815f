#include "platform/widgets/ScreenStyle.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>

namespace platform {
namespace {

bool isTitleBarPicture(QStyle::StandardPixmap which) {
    switch (which) {
    case QStyle::SP_TitleBarMinButton:
    case QStyle::SP_TitleBarMaxButton:
    case QStyle::SP_TitleBarCloseButton:
    case QStyle::SP_TitleBarNormalButton:
    case QStyle::SP_TitleBarShadeButton:
    case QStyle::SP_TitleBarUnshadeButton:
    case QStyle::SP_TitleBarContextHelpButton:
        return true;
    default:
        return false;
    }
}

// A standard icon of `style` that is asked of the style the first time it is drawn or
// measured. It counts as present all along: the style has every title-bar picture.
class DeferredStandardIcon final : public QIconEngine {
public:
    DeferredStandardIcon(const QStyle* style, QStyle::StandardPixmap which, const QWidget* widget)
        : style_(style), widget_(widget), which_(which) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return icon().pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("DeferredStandardIcon"); }
    QIconEngine* clone() const override { return new DeferredStandardIcon(*this); }

private:
    QIcon& icon() {
        if (!made_) {
            made_ = true;
            if (style_)
                icon_ = style_->standardIcon(which_, nullptr, widget_);
        }
        return icon_;
    }

    QPointer<const QStyle> style_;
    QPointer<const QWidget> widget_;
    QStyle::StandardPixmap which_;
    bool made_ = false;
    QIcon icon_;
};

class ScreenStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override {
        // The screens' sub-windows show no window-menu button: its picture (Qt's logo, which
        // a sub-window turns into a pixmap as soon as it is made) is not read at all.
        if (which == SP_TitleBarMenuButton)
            return QIcon();
        if (!option && isTitleBarPicture(which))
            return QIcon(new DeferredStandardIcon(baseStyle(), which, widget));
        return QProxyStyle::standardIcon(which, option, widget);
    }
    // A scroll bar that takes the focus (one that sets a value) shows it: a frame in the
    // highlight colour around the bar, as the other fields show theirs.
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        if (control == CC_ScrollBar && (option->state & State_HasFocus) && widget &&
            (widget->focusPolicy() & Qt::TabFocus)) {
            painter->save();
            QPen pen(option->palette.color(QPalette::Highlight), 2);
            pen.setJoinStyle(Qt::MiterJoin);
            painter->setPen(pen);
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(option->rect.adjusted(1, 1, -1, -1));
            painter->restore();
        }
    }
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == SH_LineEdit_PasswordCharacter)
            return '*';
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

} // namespace

// Over the style the application object has made already (it takes that style over), rather
// than over a second one made again.
void UseScreenStyle() { QApplication::setStyle(new ScreenStyle(QApplication::style())); }

} // namespace platform
