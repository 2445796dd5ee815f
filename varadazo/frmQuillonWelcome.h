#pragma once
#include "platform/widgets/Form.h"

#include <QLabel>
#include <array>

namespace varadazo {

// The welcome screen: product name, version, the picture of the program about to start and
// a traffic light that turns green before the program starts.
class frmQuillonWelcome : public platform::Form {
    Q_OBJECT
public:
    frmQuillonWelcome();

    QLabel* lblVersion_Number;
    std::array<QLabel*, 4> picQuillon{}; // entries 1 to 3
    QLabel* picRed;
    QLabel* picYellow;
    QLabel* picGreen;

protected:
    void Form_Load() override;
    void Form_Activate() override;
};

} // namespace varadazo
