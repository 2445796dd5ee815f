#include "platform/widgets/Form.h"

#include "platform/Services.h"
#include "platform/widgets/Twips.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <algorithm>
#include <vector>

namespace platform {
namespace {
QPointer<QMdiArea> gHost;
QString gHelpFile;
} // namespace

Form::Form(QWidget* parent) : QWidget(parent) {
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    f1->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f1, &QShortcut::activated, this, &Form::showHelp);
}

void Form::load() {
    if (loaded_)
        return;
    loaded_ = true;
    // Hosted from the start, so that what the load and the stack do to the screen's size and
    // position (centring in the main window) applies to its frame.
    attachToHost();
    Form_Load();
    putButtonsLast();
}

bool IsField(const QWidget* w) {
    if (!w || !(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() || !w->isVisible())
        return false;
    if (qobject_cast<const QPushButton*>(w) || qobject_cast<const QToolButton*>(w) ||
        qobject_cast<const QTabBar*>(w) || qobject_cast<const QTabWidget*>(w))
        return false;
    return true;
}

namespace {
// The descendants of `form` in the order Tab visits them.
std::vector<QWidget*> tabOrder(const QWidget* form) {
    std::vector<QWidget*> order;
    const QWidget* start = form;
    for (QWidget* w = form->nextInFocusChain(); w && w != start; w = w->nextInFocusChain())
        if (form->isAncestorOf(w))
            order.push_back(w);
    return order;
}
} // namespace

void Form::putButtonsLast() {
    std::vector<QWidget*> order = tabOrder(this);
    // A menu of buttons keeps its order: its default button stays where Enter expects it.
    const bool hasFields = std::any_of(order.begin(), order.end(), [](const QWidget* w) {
        return (w->focusPolicy() & Qt::TabFocus) && !qobject_cast<const QPushButton*>(w) &&
               !qobject_cast<const QToolButton*>(w) && !qobject_cast<const QTabBar*>(w) &&
               !qobject_cast<const QTabWidget*>(w);
    });
    if (!hasFields)
        return;
    std::vector<QWidget*> buttons;
    QWidget* last = nullptr;
    for (QWidget* w : order) {
        if (w == default_.data() || w == cancel_.data())
            buttons.push_back(w);
        else if (w->focusPolicy() & Qt::TabFocus)
            last = w;
    }
    if (!last)
        return;
    for (QWidget* b : buttons) {
        QWidget::setTabOrder(last, b);
        last = b;
    }
}

void Form::focusFirstField() {
    QWidget* focus = QApplication::focusWidget();
    const bool inside = focus && isAncestorOf(focus);
    if (inside && IsField(focus))
        return;
    QWidget* first = nullptr;
    QWidget* firstControl = nullptr;
    for (QWidget* w : tabOrder(this)) {
        if (IsField(w)) {
            first = w;
            break;
        }
        if (!firstControl && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisible())
            firstControl = w;
    }
    // A later showing keeps the focus where the user left it.
    if (inside && activations_ > 1)
        return;
    if (!first) {
        // Without a field: the default button, which Enter presses as before; else the first
        // control when the focus is not on the screen at all.
        if (default_ && default_->isEnabled() && default_->isVisible())
            first = default_.data();
        else if (!inside)
            first = firstControl;
    }
    if (first)
        first->setFocus(Qt::OtherFocusReason);
}

void Form::unload() {
    if (unloaded_)
        return;
    unloaded_ = true;
    Form_Unload();
    setVisible(false);
    if (sub_)
        sub_->deleteLater(); // takes the screen with it
    else
        deleteLater();
}

void Form::showHelp() { helpViewer().showTopic(gHelpFile, helpTopic_); }

void Form::setSizeTwips(int width, int height) {
    widthTwips_ = width;
    heightTwips_ = height;
    resize(std::max(toPixels(width - kFrameWidthTwips), 1),
           std::max(toPixels(height - kFrameHeightTwips), 1));
    fitFrame();
}

int Form::widthTwips() const { return toTwips(width()) + kFrameWidthTwips; }
int Form::heightTwips() const { return toTwips(height()) + kFrameHeightTwips; }

void Form::setMinimumSizeTwips(int width, int height) {
    const QSize inside(std::max(toPixels(width - kFrameWidthTwips), 0),
                       std::max(toPixels(height - kFrameHeightTwips), 0));
    setMinimumSize(inside);
    if (sub_) {
        const QMargins m = sub_->contentsMargins();
        sub_->setMinimumSize(inside.isEmpty() ? QSize(0, 0) : inside.grownBy(m));
    }
}

void Form::fitFrame() {
    if (!sub_)
        return;
    // The sub-window's own frame: its title bar and border, as the style draws them.
    sub_->ensurePolished();
    const QMargins m = sub_->contentsMargins();
    const QSize outer = size().grownBy(m);
    if (sub_->minimumWidth() > outer.width() || sub_->minimumHeight() > outer.height())
        sub_->setMinimumSize(sub_->minimumSize().boundedTo(outer));
    sub_->resize(outer);
}
int Form::leftTwips() const { return toTwips(frame()->x()); }
int Form::topTwips() const { return toTwips(frame()->y()); }
void Form::moveTwips(int left, int top) { frame()->move(toPixels(left), toPixels(top)); }

QWidget* Form::frame() const {
    if (sub_)
        return sub_;
    return const_cast<Form*>(this);
}

void Form::attachToHost() {
    if (sub_ || !gHost || parentWidget())
        return;
    // The sub-window fits its title into its title bar at every size it passes through while
    // it takes the screen in and is fitted to it: the title goes in once, at the end.
    const QString title = windowTitle();
    setWindowTitle(QString());
    sub_ = gHost->addSubWindow(this, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    sub_->setAttribute(Qt::WA_DeleteOnClose, false);
    fitFrame();
    setWindowTitle(title);
}

void Form::setVisible(bool visible) {
    if (visible && !unloaded_)
        attachToHost();
    if (sub_)
        sub_->setVisible(visible);
    QWidget::setVisible(visible);
    if (visible && sub_ && gHost)
        gHost->setActiveSubWindow(sub_);
}

void Form::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (activatePending_ || unloaded_)
        return;
    activatePending_ = true;
    QMetaObject::invokeMethod(this, &Form::runActivate, Qt::QueuedConnection);
}

void Form::runActivate() {
    activatePending_ = false;
    if (unloaded_ || !isVisible())
        return;
    ++activations_;
    Form_Activate();
    // The activation may have opened another screen over this one, or closed it.
    if (!unloaded_ && isVisible() && isActiveWindow() &&
        (!sub_ || !gHost || gHost->activeSubWindow() == sub_))
        focusFirstField();
}

void Form::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        QAbstractButton* target = nullptr;
        // A focused command button (with or without a picture above its caption) is pressed.
        QWidget* focus = QApplication::focusWidget();
        if ((qobject_cast<QPushButton*>(focus) || qobject_cast<QToolButton*>(focus)) &&
            isAncestorOf(focus))
            target = static_cast<QAbstractButton*>(focus);
        else if (defaultEnabled_)
            target = default_;
        if (target && target->isEnabled() && target->isVisible()) {
            target->click();
            event->accept();
            return;
        }
    } else if (key == Qt::Key_Escape) {
        if (cancel_ && cancel_->isEnabled() && cancel_->isVisible()) {
            cancel_->click();
            event->accept();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void Form::setHost(QMdiArea* host) { gHost = host; }
QMdiArea* Form::host() { return gHost; }

void setHelpFilePath(const QString& path) { gHelpFile = path; }
QString helpFilePath() { return gHelpFile; }

} // namespace platform
