/*
 * Gives the setup screens their common Finish and Cancel handling and a few helpers for options,
 * numbers and tabs. Finish and its picture both end in cmdFinish_Click, which calls the virtual
 * steps of the derived screen in a fixed order: validate, compare, store. StepModified is the
 * shared flag that tells the rest of the program that a screen stored something.
 */
#include "pagewright/SetupScreen.h"

#include "common/ScreenParts.h"
#include "common/TextBoxes.h"
#include "common/modDispatch.h"
#include "core/modIniErr.h"
#include "common/modInput.h"
#include "core/records.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>
#include <QTabWidget>
#include <charconv>

namespace pagewright {

namespace {
constexpr int kButtonWidth = 1215;
constexpr int kButtonHeight = 420;
constexpr int kPictureSize = 480;
} // namespace

SetupScreen::SetupScreen() {
    QStyle* style = QApplication::style();
    cmdFinish = makeButton(this, "cmdFinish", QStringLiteral("&Finish"));
    cmdFinish->setIcon(style->standardIcon(QStyle::SP_DialogApplyButton));
    cmdCancel = makeButton(this, "cmdCancel", QStringLiteral("&Cancel"));
    cmdCancel->setIcon(style->standardIcon(QStyle::SP_DialogCancelButton));
    imgFinish = makeLabel(this, QString(), "imgFinish");
    imgFinish->setPixmap(style->standardIcon(QStyle::SP_DialogApplyButton).pixmap(28, 28));
    imgFinish->setAlignment(Qt::AlignCenter);
    imgFinish->setCursor(Qt::PointingHandCursor);
    imgFinish->installEventFilter(this);
    setDefaultButton(cmdFinish);
    setCancelButton(cmdCancel);
    connect(cmdFinish, &QPushButton::clicked, this, &SetupScreen::cmdFinish_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &SetupScreen::cmdCancel_Click);
}

void SetupScreen::placeFrameButtons(int left, int top) {
    // The picture is 60 taller than the button, so it starts (480 - 420) / 2 = 30 higher to be
    // centred on it.
    place(imgFinish, left - kPictureSize - 60, top - (kPictureSize - kButtonHeight) / 2,
          kPictureSize, kPictureSize);
    place(cmdFinish, left, top, kButtonWidth, kButtonHeight);
    place(cmdCancel, left + kButtonWidth + 120, top, kButtonWidth, kButtonHeight);
}

bool SetupScreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched == imgFinish && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // The picture follows the button's enabled state; the click is consumed either way.
        if (cmdFinish->isEnabled())
            cmdFinish_Click();
        return true;
    }
    return platform::Form::eventFilter(watched, event);
}

// Validation runs even when nothing was changed, so bad stored values also keep the screen open.
// IsScreenChanged must come before StoreScreen, after which the controls and the setup would
// agree.
void SetupScreen::cmdFinish_Click() {
    if (!ValidateScreen())
        return;
    if (IsScreenChanged()) {
        StepModified = kTrue;
        StoreScreen();
    }
    CloseFormOk();
}

void SetupScreen::cmdCancel_Click() {
    if (IsScreenChanged() && !ConfirmDiscardChanges())
        return;
    CloseFormCancel();
}

void HandleOptionChoice(QAbstractButton* option, int16_t index, bool showOther, QWidget* otherBox,
                        int16_t& selected) {
    HandleOptionClick(option, index, showOther, otherBox, selected, false);
}

OptionGroup* MakeChoiceGroup(QObject* parent) {
    auto* group = new OptionGroup(parent);
    group->setClearable(false);
    return group;
}

QString StoredNumberText(float value) {
    char buf[64];
    // Seven digits hide the noise of widening a float: 0.1f is 0.10000000149 as a double but gives
    // "0.1". From 10000000 up the general format switches to an exponent, "1e+07". The point is
    // written whatever the locale, so it can be replaced below.
    const auto res =
        std::to_chars(buf, buf + sizeof buf, double(value), std::chars_format::general, 7);
    QString text = QString::fromLatin1(buf, int(res.ptr - buf));
    return text.replace(QLatin1Char('.'),
                        DecimalSeparator.isEmpty() ? QStringLiteral(".") : DecimalSeparator);
}

void ShowPageBeforeWarning(QTabWidget* tabs, QWidget* page) {
    if (tabs && page)
        tabs->setCurrentWidget(page);
}

} // namespace pagewright
