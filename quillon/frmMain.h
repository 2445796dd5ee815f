#pragma once
// The appraisal menu: the steps of one appraisal, opened by Appraise on the introduction
// menu with return code 1. Client, Jewelry, Details and Print each open the first screen of
// their part of the work with a return code naming the step; when that screen (or the last
// of its chain) closes, OnMainChildClosed saves what the step produced and unlocks the next
// step. Finish ends the appraisal.
#include "platform/widgets/Form.h"

#include <cstdint>

class QLabel;
class QToolButton;

namespace quillon {

// The return codes of the menu's steps.
inline constexpr int16_t StepClient = 1;
inline constexpr int16_t StepJewelry = 2;
inline constexpr int16_t StepDetails = 3;
inline constexpr int16_t StepPrint = 4;

// True once the Print step of this appraisal ended with its preview's OK.
extern int16_t CertificatePrinted;

class frmMain : public platform::Form {
    Q_OBJECT
public:
    frmMain();

    void cmdClient_Click();
    void cmdJewelry_Click();
    void cmdDetails_Click();
    void cmdCertificate_Click();
    void cmdNext_Click();

    // The step beside the pointer: StepClient..StepPrint, or 5 for Finish.
    int16_t pointerStep() const;

    QToolButton* cmdClient;
    QToolButton* cmdJewelry;
    QToolButton* cmdDetails;
    QToolButton* cmdCertificate;
    QToolButton* cmdNext;
    QLabel* lblClient;
    QLabel* lblJewelry;
    QLabel* lblDetails;
    QLabel* lblCertificate;
    QLabel* lblNext;
    QLabel* imgPointL;

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    friend void OnMainChildClosed(platform::Form* form, int16_t returnCode);

    // Enables or disables a step's button and label. A step whose screen this program does
    // not have (yet) stays disabled.
    void enableStep(int16_t step, bool on);
    // Moves the pointer beside the step's button (5: Finish).
    void pointAt(int16_t step);
    QToolButton* stepButton(int16_t step) const;
    void clientStepClosed();
    void itemStepClosed(int16_t step);
    void printStepClosed();

    // A new client whose save failed: the next Client step keeps what was typed.
    bool unsavedNewClient_ = false;
};

// The return handler of the menu: saves what the step produced (when it ended with OK, and
// the print options of a single item in every case), enables the next step and shows the
// menu again.
void OnMainChildClosed(platform::Form* form, int16_t returnCode);

// Stores CurrentClient in one transaction: a new client is added ("DB4"), a stored one that
// the step changed is rewritten ("DB1"), an unchanged one is left alone (no box). A failure
// rolls everything back, gives the record back its id and dates, and shows "DB23" with the
// cause (ShowSaveFailure). True
// when the client is stored as shown.
bool SaveCurrentClient();
// The item part of the Jewelry and Details steps: a change of the step marks the item as
// unsaved; an unsaved item is written anew, with all its components, in one transaction
// ("DB2", ItemModified cleared). A failure rolls back, gives the records back their ids and
// shows "DB23" with the cause; ItemModified stays True.
void SaveCurrentItemWhenModified();
// What Yes to "discard the changes" does with the item: CurrentJewelry and its components
// become the item as last stored (loaded again), or an empty new item when it was never
// stored or cannot be read; ItemModified and StepModified become False.
void DiscardUnsavedItem();

} // namespace quillon
