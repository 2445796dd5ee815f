#include "quillon/frmMain.h"

namespace quillon {

frmMain::frmMain() {
    setWindowTitle(QStringLiteral("QUILLON - Appraisal"));
    setSizeTwips(7215, 5355);
}

} // namespace quillon
