#pragma once
// A stand-in for a screen that does not exist yet (or that a test drives through the form
// stack only): it does nothing but exist under its real name. Tests close it with
// CloseFormOk / CloseFormCancel after setting what the real screen would have set. A hub's
// stand-in clears StepModified at its load, as every hub does.
#include "core/records.h"
#include "platform/widgets/Form.h"

namespace test {

class StandIn : public platform::Form {
public:
    explicit StandIn(bool hub = false) : hub_(hub) {}

protected:
    void Form_Load() override {
        if (hub_)
            StepModified = kFalse;
    }

private:
    bool hub_;
};

} // namespace test
