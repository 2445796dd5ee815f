#pragma once
// The appraisal menu: the steps of one appraisal, opened by Appraise on the introduction
// menu with return code 1.
#include "platform/Form.h"

namespace quillon {

class frmMain : public platform::Form {
    Q_OBJECT
public:
    frmMain();
};

} // namespace quillon
