#pragma once
// The stone hub: one stone line of the jewelry item, a diamond or a colored stone, described
// through five steps (species, shape and cut, weight, attributes, price) on the hub engine.
// A diamond's species is fixed, so its Stone step is withheld; Shape and Attributes open the
// diamond's or the colored stone's screen by the species. The Stone and Shape buttons show the
// stone's species and shape, picture and name, each time the hub is shown.
#include "quillon/hub/HubForm.h"

#include <cstdint>

namespace quillon {

// The return codes of the steps: from the buttons, and from the guided pass.
inline constexpr int16_t StepStone = 1;
inline constexpr int16_t StepShape = 2;
inline constexpr int16_t StepWeight = 3;
inline constexpr int16_t StepAttributes = 4;
inline constexpr int16_t StepPrice = 5;
inline constexpr int16_t GuidedStone = 6;
inline constexpr int16_t GuidedShape = 7;
inline constexpr int16_t GuidedWeight = 8;
inline constexpr int16_t GuidedAttributes = 9;
inline constexpr int16_t GuidedPrice = 10;

class frmGemStone : public hub::HubForm {
    Q_OBJECT
public:
    frmGemStone();

    // The steps by their control names (also in cmdStep and lblStep, top to bottom).
    QToolButton *cmdStone, *cmdShape, *cmdWeight, *cmdAttributes, *cmdPrice;
    QLabel *lblStone, *lblShape, *lblWeight, *lblAttributes, *lblPrice;

protected:
    void Form_Load() override;
    int withheldStep() const override;
    void refresh() override;
};

// The stone hub's return handler.
void OnGemStoneChildClosed(platform::Form* hub, int16_t returnCode);

// The step pictures of the Stone and Shape buttons before a species or shape is known.
QPixmap StonePicture();
QPixmap ShapePicture();

} // namespace quillon
