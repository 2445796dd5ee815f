#pragma once
// The Attributes step of an other item: the number of items and a free description, which
// is required and spell-checked when it changed; the item's instrument list is one button
// away.
#include "platform/widgets/Form.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace quillon {

class frmMiscItem : public platform::Form {
    Q_OBJECT
public:
    frmMiscItem();

    // ---- Handlers ----
    void cmdInstrument_Click();
    void cmdOk_Click();
    void cmdCancel_Click();

    // ---- Operations ----
    // The quantity or the description differs from CurrentMisc.
    bool IsItemChanged() const;
    bool ValidateItem();
    void StoreItem();

    QLabel* lblEnter;
    QLabel* lblQuantity;
    QLineEdit* txtQuantity;
    QPushButton* cmdInstrument;
    QGroupBox* fraDesc;
    QPlainTextEdit* txtDesc;
    QPushButton* cmdCancel;
    QPushButton* cmdOK;

protected:
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace quillon
