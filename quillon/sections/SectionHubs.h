#pragma once
// The hubs of the metal, pearl, watch and other-item sections: one component each, described
// through its step screens on the hub engine. A metal passes Metal, Weight and Price; a pearl
// Size, Attributes and Price; a watch and an other item Attributes and Price. The watch's
// attributes step is a chain of three screens whose first two store at their Next, so a
// Cancel later in the chain can follow a stored change: these hubs treat such a step as an
// OK that stored a change.
#include "quillon/hub/HubForm.h"

#include <cstdint>

namespace quillon {

// The metal hub: frmMetal (1, guided 4), frmMetalWeight (2, 5), frmMetalPrc (3, 6).
class frmMets : public hub::HubForm {
    Q_OBJECT
public:
    frmMets();
    QToolButton *cmdMetal, *cmdWeight, *cmdPrice;
    QLabel *lblMetal, *lblWeight, *lblPrice;
};

// The pearl hub: frmPearlSize (1, guided 4), frmPearl (2, 5), frmPearlPrc (3, 6).
class frmPers : public hub::HubForm {
    Q_OBJECT
public:
    frmPers();
    QToolButton *cmdSize, *cmdAttributes, *cmdPrice;
    QLabel *lblSize, *lblAttributes, *lblPrice;
};

// The watch hub: frmWatched and its chain (1, guided 3), frmWatchPrc (2, 4).
class frmWatch : public hub::HubForm {
    Q_OBJECT
public:
    frmWatch();
    QToolButton *cmdAttributes, *cmdPrice;
    QLabel *lblAttributes, *lblPrice;
};

// The other-item hub: frmMiscItem (1, guided 3), frmMiscPrc (2, 4).
class frmMiscs : public hub::HubForm {
    Q_OBJECT
public:
    frmMiscs();
    QToolButton *cmdAttributes, *cmdPrice;
    QLabel *lblAttributes, *lblPrice;
};

// The hubs' return handlers, registered under the hubs' names.
void OnMetsChildClosed(platform::Form* hub, int16_t returnCode);
void OnPersChildClosed(platform::Form* hub, int16_t returnCode);
void OnWatchChildClosed(platform::Form* hub, int16_t returnCode);
void OnMiscsChildClosed(platform::Form* hub, int16_t returnCode);

} // namespace quillon
