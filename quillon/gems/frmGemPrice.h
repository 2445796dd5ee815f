#pragma once
// The Price step of the stone hub: the shared price screen over CurrentGem, headed by a
// summary of the stone as the earlier steps left it (species, shape, number of stones,
// weight, clarity, colour, and the estimated cut class of a diamond or the nature of a
// colored stone).
#include "quillon/pricing/PriceScreen.h"

class QFrame;
class QLabel;

namespace quillon {

class frmGemPrice : public pricing::PriceScreen {
    Q_OBJECT
public:
    frmGemPrice();

    QLabel* lblEnterFor;
    QLabel* picStone;
    QLabel* lblStone;
    QLabel* picShape;
    QLabel* lblShape;
    QLabel* lblQuantity;
    QLabel* pnlQuantity;
    QLabel* lblTypeOfWeight;
    QLabel* pnlWeight;
    QLabel* lblTotalWeight;
    QLabel* pnlTotalWeight;
    QLabel* lblClarity;
    QLabel* pnlClarity;
    QLabel* lblColor;
    QLabel* pnlColor;
    QFrame* picDiamond;
    QLabel* lblClass;
    QLabel* pnlClass;
    QLabel* lblClassPercent;
    QLabel* pnlClassPercent;
    QFrame* picGem;
    QLabel* lblNature;
    QLabel* pnlNature;

protected:
    pricing::PriceBlock priceBlock() const override;
    void LoadSummary() override;
    void Form_Load() override;
};

} // namespace quillon
