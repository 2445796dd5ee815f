#pragma once
// The second step of the metal hub: how many pieces of this metal the item holds, the known
// weight of each with its unit and whether it includes the gemstones, length, width and
// diameter with their units, style and trademarks. OK ("&Next >>") checks the entries and,
// when anything differs from CurrentMetal, stores them with the total weight (quantity times
// weight, rounded by Gram_Rounding_Factor) that the price step prices by; then closes with OK.
// Units of a metal that has none open at the Factors defaults. Cancel asks label "17" only
// when something differs.
#include "platform/widgets/Form.h"

#include <array>
#include <cstdint>

class OptionGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quillon {

class frmMetalWeight : public platform::Form {
    Q_OBJECT
public:
    frmMetalWeight();

    // ---- Handlers ----
    void cmdOk_Click();
    void cmdCancel_Click();

    // ---- Operations ----
    bool IsMetalWeightChanged() const;
    bool ValidateMetalWeight();
    void StoreMetalWeight();

    // ---- Controls ----
    QLabel* lblMetalNam;
    QLineEdit* txtQuantity;
    QLineEdit* txtGivenWeight;
    std::array<QRadioButton*, 2> btnWeightUnits{};
    std::array<QRadioButton*, 2> btnWeightInclGems{};
    QLineEdit* txtLength;
    std::array<QRadioButton*, 3> btnLengthUnits{};
    QLineEdit* txtWidth;
    std::array<QRadioButton*, 2> btnWidthUnits{};
    QLineEdit* txtDiameter;
    QLineEdit* txtStyle;
    QLineEdit* txtTradeMarks;
    QPushButton* cmdCancel;
    QPushButton* cmdOk;

    OptionGroup* weightUnitsGroup;
    OptionGroup* weightInclGemsGroup;
    OptionGroup* lengthUnitsGroup;
    OptionGroup* widthUnitsGroup;

protected:
    void Form_Load() override;
};

} // namespace quillon
