#pragma once
// The setup menu: ten buttons that open the setup screens, print a sample certificate or
// finish, and Cancel. It tracks whether any screen stored a change (SetupModified), which
// decides whether Finish writes and whether Cancel asks first.
#include "platform/widgets/Form.h"

#include <array>

class QPushButton;

namespace pagewright {

class frmMain : public platform::Form {
    Q_OBJECT
public:
    static constexpr int kPrint = 6;
    static constexpr int kFinish = 7;

    frmMain();

    void cmdCommon_Click(int index);
    void cmdCancel_Click();

    // True once a screen opened from the menu closed with OK after storing a change.
    bool SetupModified = false;

    std::array<QPushButton*, 10> cmdCommon{};
    QPushButton* cmdCancel;

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void Finish();

    bool firstActivation_ = true;
    bool printOpened_ = false;
};

} // namespace pagewright
