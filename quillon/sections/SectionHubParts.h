#pragma once
// What the metal, pearl, watch and other-item hubs share beyond the hub engine: their common
// geometry (the step column at 5160 twips, 900 twips apart, the labels from 225 twips, Cancel
// in the Finish row) and the pictures of the steps that only these hubs have.
#include "quillon/hub/HubForm.h"

#include <QPixmap>
#include <QString>
#include <vector>

namespace quillon::sections {

// A section hub's table: its caption, outer size, pointer column, steps and Finish label,
// laid out as every section hub is. A step that ends with Cancel after an earlier screen of
// its chain stored a change counts as an OK that stored one.
hub::HubConfig SectionHubConfig(const QString& caption, int width, int height, int pointerLeft,
                                std::vector<hub::HubStep> steps, const QString& finishText);

// Narrows the Finish label so that Cancel stands to its left in the Finish row.
void MakeRoomForCancel(hub::HubForm& hub);

// An ingot: the metal step.
QPixmap MetalPicture();
// A pearl between the jaws of a gauge: the pearl size step.
QPixmap SizePicture();

} // namespace quillon::sections
