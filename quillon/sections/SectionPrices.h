#pragma once
// The Price steps of the metal, pearl, watch and other-item sections: the shared price screen
// over CurrentMetal, CurrentPearl, CurrentWatch and CurrentMisc, each headed by what the
// earlier steps of its section say about the component. A metal can be priced by its total
// weight; a pearl for the entire item (computed as for all pearls combined), with the
// pricing program and Paste Price at hand; a watch and an other item each or all together.
#include "quillon/pricing/PriceScreen.h"

class QLabel;

namespace quillon {

class frmMetalPrc : public pricing::PriceScreen {
    Q_OBJECT
public:
    frmMetalPrc();
    QLabel* lblEnterFor;
    QLabel* lblMetalNam; // the ticked metals, joined by "; "
    QLabel* lblQuantity;
    QLabel* pnlQuantity;
    QLabel* lblWeight;
    QLabel* pnlWeight;
    QLabel* lblStyle;
    QLabel* pnlStyle;

protected:
    pricing::PriceBlock priceBlock() const override;
    void LoadSummary() override;
};

class frmPearlPrc : public pricing::PriceScreen {
    Q_OBJECT
public:
    frmPearlPrc();
    QLabel* lblEnterFor;
    QLabel* lblQuantity;
    QLabel* pnlQuantity;
    QLabel* lblSize;
    QLabel* pnlSize;
    QLabel* lblShape;
    QLabel* pnlShape;
    QLabel* lblNature;
    QLabel* pnlNature;
    QLabel* lblSurface;
    QLabel* pnlSurface;
    QLabel* lblColor;
    QLabel* pnlColor;

protected:
    pricing::PriceBlock priceBlock() const override;
    void LoadSummary() override;
};

class frmWatchPrc : public pricing::PriceScreen {
    Q_OBJECT
public:
    frmWatchPrc();
    QLabel* lblEnterFor;
    QLabel* lblQuantity;
    QLabel* pnlQuantity;

protected:
    pricing::PriceBlock priceBlock() const override;
    void LoadSummary() override;
};

class frmMiscPrc : public pricing::PriceScreen {
    Q_OBJECT
public:
    frmMiscPrc();
    QLabel* lblEnterFor;
    QLabel* lblQuantity;
    QLabel* pnlQuantity;
    QLabel* lblDesc;
    QLabel* pnlDesc;

protected:
    pricing::PriceBlock priceBlock() const override;
    void LoadSummary() override;
};

} // namespace quillon
