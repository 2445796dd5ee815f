/*
 * Runs a hub from its table of steps, either as a guided pass or step by step from the buttons. A
 * step screen is called with one of two return codes, and ChildClosed uses the code to find the
 * step and the way it was opened. The closing handlers then enable steps and move the pointer,
 * whose position is itself the record of the current step. Step screens report a stored change in
 * the global StepModified, which Form_Activate gathers into hubModified_ for Finish and Cancel.
 */
#include "quillon/hub/HubForm.h"

#include "common/modDispatch.h"
#include "core/modIniErr.h"
#include "core/records.h"
#include "common/MenuButtons.h"
#include "common/ScreenParts.h"
#include "quillon/modReturn.h"

#include <QPainter>
#include <QToolButton>

namespace quillon::hub {

HubForm::HubForm(HubConfig config) : config_(std::move(config)) {
    setWindowTitle(config_.caption);
    // Refers to the member, because the parameter has been moved from by now.
    const HubConfig& c = config_;
    int top = c.firstTop;
    const auto addRow = [&](const char* buttonName, const char* labelName, const QString& caption,
                            const QString& text, const QPixmap& picture) {
        QLabel* label = makeLabel(this, text, labelName);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        place(label, c.labelLeft, top, c.labelWidth, c.buttonHeight);
        QToolButton* button = makeMenuButton(this, buttonName, caption, picture);
        place(button, c.buttonLeft, top, c.buttonWidth, c.buttonHeight);
        // Moves on to the next row; with the default step of 900 and height of 855, a gap of 45
        // twips is left between buttons.
        top += c.rowStep;
        lblStep.push_back(label);
        cmdStep.push_back(button);
    };
    for (const HubStep& step : c.steps)
        addRow(step.button, step.label, step.caption, step.labelText, step.picture);
    // Finish is laid out as one more row and then taken off both lists, so that their indexes
    // match config_.steps and finishIndex() is one past the last step.
    addRow("cmdNext", "lblNext", QStringLiteral("&Finish"), c.finishLabelText, c.finishPicture);
    cmdNext = cmdStep.back();
    lblNext = lblStep.back();
    cmdStep.pop_back();
    lblStep.pop_back();

    imgPointer = new QLabel(this);
    imgPointer->setObjectName(QStringLiteral("imgPointer"));
    imgPointer->setPixmap(pointerPicture());
    imgPointer->setAlignment(Qt::AlignCenter);
    // Starts at the top of the first button; pointerStep relies on the pointer and a button having
    // equal y.
    place(imgPointer, c.pointerLeft, c.firstTop, c.pointerWidth, c.buttonHeight);

    cmdCancel = makeButton(this, "cmdCancel", QStringLiteral("&Cancel"));
    place(cmdCancel, c.cancelLeft, c.cancelTop, c.cancelWidth, c.cancelHeight);
    setCancelButton(cmdCancel);
    setSizeTwips(c.width, c.height);

    // As designed, only the first step is open.
    for (int step = 1; step <= finishIndex(); ++step) {
        // The loop runs up to and including finishIndex(), for which stepButton returns cmdNext,
        // so Finish starts disabled too.
        stepButton(step)->setEnabled(false);
        stepLabel(step)->setEnabled(false);
    }

    for (int step = 0; step < stepCount(); ++step)
        connect(cmdStep[size_t(step)], &QToolButton::clicked, this,
                [this, step] { cmdStep_Click(step); });
    connect(cmdNext, &QToolButton::clicked, this, &HubForm::cmdNext_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &HubForm::cmdCancel_Click);
}

// Accepts 0 to finishIndex(); other values would index outside the vector.
QToolButton* HubForm::stepButton(int step) const {
    return step == finishIndex() ? cmdNext : cmdStep[size_t(step)];
}

QLabel* HubForm::stepLabel(int step) const {
    return step == finishIndex() ? lblNext : lblStep[size_t(step)];
}

// Works the step out from the picture's position, so moving the pointer by other means than
// pointAt can lose the current step.
int HubForm::pointerStep() const {
    for (int step = finishIndex(); step >= 0; --step)
        if (imgPointer->y() == stepButton(step)->y())
            return step;
    return -1;
}

// Evaluated anew on each call, as the screen may depend on the current record. Finish has no entry
// in the table, so callers must rule it out first.
QString HubForm::stepScreen(int step) const { return config_.steps[size_t(step)].screen(); }

bool HubForm::stepScreenExists(int step) const {
    return step == finishIndex() || IsFormRegistered(stepScreen(step));
}

// Passing true is only a request: the withheld step and a step without a registered screen stay
// disabled whatever the caller asks. Finish passes the screen test.
void HubForm::enableStep(int step, bool on) {
    const bool enabled = on && step != withheld_ && stepScreenExists(step);
    stepButton(step)->setEnabled(enabled);
    stepLabel(step)->setEnabled(enabled);
}

void HubForm::pointAt(int step) { imgPointer->move(imgPointer->x(), stepButton(step)->y()); }

// ---- Load and activation ----------------------------------------------------------------

void HubForm::Form_Load() {
    firstActivationPending_ = true;
    hubModified_ = false;
    // Cleared so that a change reported by some earlier screen is not counted as this hub's own.
    StepModified = kFalse;
    // Asked before a step is enabled, since enableStep reads withheld_. It cannot move to the
    // constructor, where a derived hub's override would not be called yet.
    withheld_ = withheldStep();
    // Only withholding step 0 shifts the start: withheld 0 gives 1, withheld 2 or -1 gives 0.
    firstOffered_ = withheld_ == 0 ? 1 : 0;
    // The constructor leaves step 0 enabled, so a withheld step 0 has to be switched off here.
    if (withheld_ >= 0)
        enableStep(withheld_, false);
    enableStep(firstOffered_, true);
    pointAt(firstOffered_);
}

// The first activation after Load either opens up all steps of an existing component or starts the
// guided pass. Later ones collect the change flag and set the focus, and outside EditMode 1 they
// only refresh.
void HubForm::Form_Activate() {
    refresh();
    if (firstActivationPending_) {
        // Cleared before the step screen is called, so that a later activation of the hub does not
        // start the pass again.
        firstActivationPending_ = false;
        if (EditMode == 1) {
            for (int step = firstOffered_; step <= finishIndex(); ++step)
                enableStep(step, true);
            return;
        }
        if (stepScreenExists(firstOffered_)) {
            const HubStep& first = config_.steps[size_t(firstOffered_)];
            CallForm(stepScreen(firstOffered_), first.guidedCode);
        } else {
            // Nothing to run yet: as a pass cancelled at its first step.
            EndGuidedPass();
            StepModified = kFalse;
        }
        return;
    }
    if (EditMode != 1)
        return;
    // Kept in a member because cmdStep_Click clears StepModified before the next step opens; once
    // true, it stays true until the next Load.
    if (StepModified != kFalse)
        hubModified_ = true;
    FocusCurrentStep();
}

void HubForm::FocusCurrentStep() {
    for (int step = finishIndex(); step > firstOffered_; --step) {
        if (imgPointer->y() == stepButton(step)->y()) {
            stepButton(step)->setFocus();
            return;
        }
    }
    // Also the fallback when the pointer stands beside no step.
    stepButton(firstOffered_)->setFocus();
}

// ---- Buttons ----------------------------------------------------------------------------

void HubForm::cmdStep_Click(int step) {
    if (step < 0 || step >= stepCount() || !stepButton(step)->isEnabled())
        return;
    // Lets manualStepClosed tell whether this very step stored something.
    StepModified = kFalse;
    CallForm(stepScreen(step), config_.steps[size_t(step)].manualCode);
}

void HubForm::cmdNext_Click() {
    if (!cmdNext->isEnabled())
        return;
    // Reports the sum of all steps rather than the last one: if the first step stored a change and
    // the second was opened without storing, the caller still sees a change.
    StepModified = toFlag(hubModified_);
    CloseFormOk();
}

void HubForm::cmdCancel_Click() {
    if (hubModified_ && !ConfirmDiscardChanges())
        return;
    CloseFormCancel();
}

// ---- The return handler -----------------------------------------------------------------

void HubForm::ChildClosed(int16_t returnCode) {
    // The first match wins, so the manual and guided codes must differ from one another across the
    // whole table.
    for (int step = 0; step < stepCount(); ++step) {
        const HubStep& s = config_.steps[size_t(step)];
        if (returnCode == s.manualCode)
            return manualStepClosed(step);
        if (returnCode == s.guidedCode)
            return guidedStepClosed(step);
    }
    // The hub stores no other code.
}

// A step closed without OK leaves buttons and pointer as they were, unless the configuration
// counts its stored change as an OK.
void HubForm::manualStepClosed(int step) {
    bool ok = LastFormOk == kTrue;
    if (!ok && config_.cancelledStepThatStoredCountsAsChange && StepModified == kTrue)
        ok = true;
    if (!ok) {
        ShowCurrentForm();
        return;
    }
    const int next = step + 1;
    // With four steps, a change stored in step 1 makes next 2 and disables step 3 and Finish (4).
    // After the last step next is Finish itself, the loop is empty and Finish is enabled.
    if (StepModified != kFalse)
        for (int later = next + 1; later <= finishIndex(); ++later)
            enableStep(later, false);
    enableStep(next, true);
    // Moved before the hub is shown, since the focus on activation follows the pointer.
    pointAt(next);
    ShowCurrentForm();
}

void HubForm::guidedStepClosed(int step) {
    if (LastFormOk != kTrue) {
        // Ending the pass comes before the clearing below, so that StepModified is kFalse
        // afterwards whatever that call leaves in it. A Cancel at a later step does not clear the
        // flag.
        EndGuidedPass();
        // Nothing was entered: the hub shows unmarked.
        if (step == firstOffered_)
            StepModified = kFalse;
        return;
    }
    const int next = step + 1;
    enableStep(next, true);
    pointAt(next);
    // Finish needs its own test: stepScreenExists answers true for it, yet it has no entry in
    // config_.steps for the call below.
    if (next == finishIndex() || !stepScreenExists(next)) {
        EndGuidedPass();
        return;
    }
    // Passing the guided code again brings the next closing back to this method, which carries the
    // pass on step by step.
    CallFormOverCurrent(stepScreen(next), config_.steps[size_t(next)].guidedCode);
}

// The cast gives null for a form that is not a hub, and the code is then ignored.
void OnHubChildClosed(platform::Form* hub, int16_t returnCode) {
    if (auto* h = qobject_cast<HubForm*>(hub))
        h->ChildClosed(returnCode);
}

// ---- Pictures ---------------------------------------------------------------------------

namespace {
const QColor kInk(20, 40, 110);
} // namespace

// A balance with a stone on one pan.
QPixmap WeightPicture() {
    return DrawButtonPicture([&](QPainter& p) {
        p.setPen(QPen(kInk, 1.5));
        p.drawLine(QPointF(16, 4), QPointF(16, 28));
        p.drawLine(QPointF(4, 9), QPointF(28, 9));
        p.drawLine(QPointF(10, 28), QPointF(22, 28));
        p.setBrush(QColor(230, 200, 90));
        // Qt counts angles in sixteenths of a degree, counter-clockwise from three o'clock, so
        // this draws the lower half of the ellipse: a bowl with its flat edge at y 16.
        p.drawChord(QRectF(1, 12, 12, 8), 180 * 16, 180 * 16);
        p.drawChord(QRectF(19, 12, 12, 8), 180 * 16, 180 * 16);
        p.setBrush(QColor(200, 30, 60));
        // Drawn last, with its lowest point at y 16, so that it rests on the edge of the left pan.
        p.drawPolygon(QPolygonF({QPointF(4, 14), QPointF(7, 11), QPointF(10, 14), QPointF(7, 16)}));
    });
}

// A list of graded qualities with ticks.
QPixmap AttributesPicture() {
    return DrawButtonPicture([&](QPainter& p) {
        p.setPen(QPen(kInk, 1.2));
        p.setBrush(QColor(255, 252, 235));
        p.drawRect(QRectF(5, 3, 22, 26));
        for (int row = 0; row < 4; ++row) {
            // The rows fall at 8, 13.5, 19 and 24.5, inside the sheet that ends at 29.
            const qreal y = 8 + row * 5.5;
            // Set again in each row, because the line drawn after the tick changes the pen.
            p.setPen(QPen(QColor(20, 130, 40), 1.8));
            p.drawPolyline(QPolygonF({QPointF(8, y), QPointF(9.5, y + 1.5), QPointF(12, y - 1.5)}));
            p.setPen(QPen(kInk, 1));
            p.drawLine(QPointF(14, y), QPointF(24, y));
        }
    });
}

// A price tag.
QPixmap PricePicture() {
    return DrawButtonPicture([&](QPainter& p) {
        p.setPen(QPen(kInk, 1.5));
        p.setBrush(QColor(250, 215, 120));
        p.drawPolygon(QPolygonF(
            {QPointF(3, 16), QPointF(13, 6), QPointF(28, 6), QPointF(28, 26), QPointF(13, 26)}));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(9, 14, 4, 4));
        QFont f = p.font();
        // A size in pixels keeps the sign in proportion to the drawing; a point size would vary
        // with the screen's resolution.
        f.setPixelSize(13);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRectF(14, 6, 14, 20), Qt::AlignCenter, QStringLiteral("$"));
    });
}

// A green tick in a circle: done.
QPixmap FinishPicture() {
    return DrawButtonPicture([&](QPainter& p) {
        p.setPen(QPen(QColor(20, 110, 40), 1.5));
        p.setBrush(QColor(220, 245, 220));
        p.drawEllipse(QRectF(3, 3, 26, 26));
        p.setPen(QPen(QColor(20, 130, 40), 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(9, 16), QPointF(14, 21), QPointF(23, 10)}));
    });
}

} // namespace quillon::hub
