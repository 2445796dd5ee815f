#pragma once
// The certificate labels screen: the 110 captions that the certificate prints before its
// values (PrintLabels), on nine pages, each box beside its program default. A caption is
// stored trimmed, with one blank appended when it is not empty, as the loader holds it.
#include "pagewright/DefaultTextsScreen.h"

#include <array>

namespace pagewright {

class frmLabels : public DefaultTextsScreen {
    Q_OBJECT
public:
    static constexpr int kBoxes = 110;
    frmLabels();

    std::array<QLineEdit*, kBoxes> txtLabel{};
    std::array<QLabel*, kBoxes> lblLabel{};

protected:
    QString StoredText(const QString& boxText) const override;
};

} // namespace pagewright
