#pragma once
// The second screen of a jewelry item: the kind of jewelry (eight buttons), the
// manufacturer code and the description, spell-checked before the screen is left.
#include "platform/widgets/Form.h"

#include <QString>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace quillon {

class frmJewelry : public platform::Form {
    Q_OBJECT
public:
    static constexpr int kKindCount = 8;

    frmJewelry();

    void pnlJewel_Click(int index);
    void cmdOk_Click();
    void cmdCancel_Click();

    // The chosen kind, -1 for none.
    int16_t chosenKind() const { return chosen_; }
    bool changed() const;

    QPushButton* pnlJewel[kKindCount];
    QLineEdit* txtJewelry_Code;
    QPlainTextEdit* txtDesc;
    QPushButton* cmdOk;
    QPushButton* cmdCancel;
    QLabel* lblClient;
    QLabel* lblProcess_Mode[2];

protected:
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showChosen(int index, bool on);
    bool valid();

    int16_t chosen_ = -1;
    QString kindCaption_[kKindCount]; // the buttons' captions as the list gives them
};

} // namespace quillon
