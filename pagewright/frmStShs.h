#pragma once
// The terminology screen: the names of the kinds of jewelry, the stone shapes and the gem
// species (JewelryTypeNames, ShapeNames, StoneNames) on seven pages, each box beside its
// program default. Names are stored trimmed, without a blank.
#include "pagewright/DefaultTextsScreen.h"

#include <array>

namespace pagewright {

class frmStShs : public DefaultTextsScreen {
    Q_OBJECT
public:
    frmStShs();

    std::array<QLineEdit*, 8> txtJewelry{};
    std::array<QLabel*, 8> lblJewelry{};
    std::array<QLineEdit*, 20> txtShape{};
    std::array<QLabel*, 20> lblShape{};
    std::array<QLineEdit*, 78> txtStone{};
    std::array<QLabel*, 78> lblStone{};

protected:
    QString StoredText(const QString& boxText) const override;
};

} // namespace pagewright
