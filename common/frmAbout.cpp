#include "common/frmAbout.h"

#include "common/ScreenParts.h"
#include "common/modDispatch.h"
#include "core/modIniErr.h"
#include "platform/widgets/Twips.h"

#include <QLabel>
#include <QPushButton>

using platform::toPixels;

frmAbout::frmAbout() {
    setWindowTitle(QStringLiteral("QUILLON - About "));
    lblVersion_Number = new QLabel(QStringLiteral("QUILLON Version ") + GetVersionText(), this);
    lblVersion_Number->setObjectName(QStringLiteral("lblVersion_Number"));
    lblVersion_Number->setTextFormat(Qt::PlainText);
    QFont big = lblVersion_Number->font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    lblVersion_Number->setFont(big);
    lblVersion_Number->adjustSize(); // sized to its text
    lblVersion_Number->move(toPixels(480), toPixels(480));
    cmdOk = makeButton(this, "cmdOk", QStringLiteral("&Ok"));
    place(cmdOk, 1770, 1500, 1215, 420);
    setSizeTwips(4755, 2760);
    setDefaultButton(cmdOk);
    // Esc closes the box as Ok does: it has nothing to cancel.
    setCancelButton(cmdOk);
    connect(cmdOk, &QPushButton::clicked, this, &frmAbout::cmdOk_Click);
}

// Closes without touching the OK flag; the screen below shows again.
void frmAbout::cmdOk_Click() { CloseCurrentForm(); }
