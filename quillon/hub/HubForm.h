#pragma once
// The component hubs: a column of step buttons, each with its label, then Finish, Cancel and
// a pointer beside the step to do next. One hub edits one component (a stone, a metal, a
// pearl, a watch, an other item) through its step screens; this class is the whole machine,
// and a hub is only its table of steps, its captions and its geometry.
//
// - A new component (EditMode 0) runs the guided pass: the first activation opens the first
//   offered step at once, and every OK opens the next step over the hidden hub, until the
//   last step or a Cancel ends the pass (EndGuidedPass). A Cancel at the first step of the
//   pass leaves the hub unmarked.
// - From then on, and for an existing component from the start, the steps are opened from
//   their buttons. A step that stored a change disables every step beyond the next one and
//   Finish, so that the later steps are passed again in order.
// - Finish returns StepModified -1 exactly when some step stored a change while the hub was
//   open (or the guided pass ran); Cancel asks label "17" only then, and No keeps the hub.
//
// A step whose screen the program does not have yet stays disabled; the pointer still moves
// beside it, and a guided pass that reaches it ends there.
#include "platform/widgets/Form.h"

#include <QPixmap>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class QLabel;
class QToolButton;
class QPushButton;

namespace quillon::hub {

struct HubStep {
    const char* button; // "cmdWeight"
    const char* label;  // "lblWeight"
    QString caption;    // "&Weight"; empty for a picture-only button
    QString labelText;  // "Weight: Provide the weight ..."
    int16_t manualCode; // the return code when opened from its button
    int16_t guidedCode; // the return code when opened by the guided pass
    // The step screen, chosen from the current record when the step is opened.
    std::function<QString()> screen;
    QPixmap picture;
};

struct HubConfig {
    QString caption;
    int width = 0, height = 0; // outer size in twips
    std::vector<HubStep> steps;
    QString finishLabelText; // lblNext
    QPixmap finishPicture;
    // The column of buttons and labels, the pointer, and Cancel, in twips.
    int buttonLeft = 0, firstTop = 0, rowStep = 900, buttonWidth = 1455, buttonHeight = 855;
    int labelLeft = 225, labelWidth = 4575;
    int pointerLeft = 0, pointerWidth = 375;
    int cancelLeft = 0, cancelTop = 0, cancelWidth = 1455, cancelHeight = 375;
    // A manual step that ends without OK while StepModified is -1 (a chain whose earlier
    // screens store at their Next) counts as an OK that stored a change.
    bool cancelledStepThatStoredCountsAsChange = false;
};

class HubForm : public platform::Form {
    Q_OBJECT
public:
    explicit HubForm(HubConfig config);

    // ---- Handlers ----
    void cmdStep_Click(int step);
    void cmdNext_Click();
    void cmdCancel_Click();

    // The return handler of every hub, for the screen that just closed above it.
    void ChildClosed(int16_t returnCode);

    // ---- State, for the tests and the return handler ----
    int stepCount() const { return int(config_.steps.size()); }
    // The index of Finish among the steps (stepCount()).
    int finishIndex() const { return stepCount(); }
    // The step button (finishIndex(): cmdNext).
    QToolButton* stepButton(int step) const;
    QLabel* stepLabel(int step) const;
    // The step beside the pointer (finishIndex() for Finish); -1 beside none.
    int pointerStep() const;
    // The first step that is not withheld: where the pointer and the guided pass start.
    int firstOfferedStep() const { return firstOffered_; }
    bool hubModified() const { return hubModified_; }
    bool firstActivationPending() const { return firstActivationPending_; }
    const HubConfig& config() const { return config_; }

    std::vector<QToolButton*> cmdStep;
    std::vector<QLabel*> lblStep;
    QToolButton* cmdNext;
    QLabel* lblNext;
    QPushButton* cmdCancel;
    QLabel* imgPointer;

protected:
    void Form_Load() override;
    void Form_Activate() override;

    // The step that this component may not have (disabled for good), or -1. Asked at Load.
    virtual int withheldStep() const { return -1; }
    // Runs first on every activation (a hub refreshes what its buttons show).
    virtual void refresh() {}

private:
    void enableStep(int step, bool on);
    void pointAt(int step);
    void FocusCurrentStep();
    QString stepScreen(int step) const;
    bool stepScreenExists(int step) const;
    void manualStepClosed(int step);
    void guidedStepClosed(int step);

    HubConfig config_;
    int withheld_ = -1;
    int firstOffered_ = 0;
    bool firstActivationPending_ = true;
    bool hubModified_ = false;
};

// The return handler of a hub registered under its name: forwards to its ChildClosed.
void OnHubChildClosed(platform::Form* hub, int16_t returnCode);

// The pictures that the hubs' steps share.
QPixmap WeightPicture();
QPixmap AttributesPicture();
QPixmap PricePicture();
QPixmap FinishPicture();

} // namespace quillon::hub
