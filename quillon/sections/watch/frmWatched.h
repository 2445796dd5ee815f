#pragma once
// The first screen of the watch hub's Attributes step: how many watches of this kind, the
// type (a pocket watch with or without a cover), the brand (picked from the brand list or
// typed), model and serial number, size or gender with the case diameter, the displays, the
// case shape and the crystal. Next ("&Next >>") checks the entries (asking before a watch is
// left without a model number), stores them into CurrentWatch when anything differs
// (StepModified) and opens the dial and band screen with return code -1, so that the three
// screens of the step act as one. Cancel asks label "17" only when something differs and
// ends the step as cancelled.
#include "platform/widgets/Form.h"

#include <array>
#include <cstdint>

class OptionGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quillon {

class frmWatched : public platform::Form {
    Q_OBJECT
public:
    static constexpr int kTypeCount = 5;
    static constexpr int16_t kTypeCover = 1; // "Pocket Watch"
    static constexpr int16_t kTypeOther = 4;
    static constexpr int kCoverCount = 2;
    static constexpr int kSizeGenderCount = 7;
    static constexpr int16_t kSizeGenderOther = 6;
    static constexpr int kDisplayCount = 3;
    static constexpr int16_t kDisplayOther = 2;
    static constexpr int kShapeCount = 6;
    static constexpr int16_t kShapeOther = 5;
    static constexpr int kCrystalCount = 5;
    static constexpr int16_t kCrystalOther = 4;

    frmWatched();

    // ---- Handlers ----
    void btnType_Click(int16_t index);
    void btnType_DblClick(int16_t index);
    void chkDisplay_Click(int16_t index);
    void cmdOk_Click();
    void cmdCancel_Click();

    // ---- Operations ----
    void LoadWatchAttributes();
    bool IsWatchAttributesChanged() const;
    bool ValidateWatchAttributes();
    void StoreWatchAttributes();
    // The cover panel is shown (a pocket watch, or no type clicked yet).
    bool CoverShown() const;

    // ---- Controls ----
    QLabel* lblQuantity;
    QLineEdit* txtQuantity;
    QGroupBox* fraType;
    std::array<QRadioButton*, kTypeCount> btnType{};
    QLineEdit* txtType;
    QWidget* fraWithCover;
    std::array<QRadioButton*, kCoverCount> btnCover{};
    QGroupBox* fraBrand;
    QComboBox* lstBrand;
    QLabel* lblModel;
    QLineEdit* txtModel;
    QLabel* lblSerial;
    QLineEdit* txtSerial;
    QGroupBox* fraSizeGender;
    std::array<QRadioButton*, kSizeGenderCount> btnSizeGender{};
    QLineEdit* txtSizeGender;
    QLabel* lblDiameter;
    QLineEdit* txtDiameter;
    QLabel* lblDiameterUnit;
    QGroupBox* fraDisplay;
    std::array<QCheckBox*, kDisplayCount> chkDisplay{};
    QLineEdit* txtDisplay;
    QGroupBox* fraShape;
    std::array<QRadioButton*, kShapeCount> btnShape{};
    QLineEdit* txtShape;
    QGroupBox* fraCrystal;
    std::array<QRadioButton*, kCrystalCount> btnCrystal{};
    QLineEdit* txtCrystal;
    QPushButton* cmdCancel;
    QPushButton* cmdOk;

    OptionGroup* typeGroup;
    OptionGroup* coverGroup;
    OptionGroup* sizeGenderGroup;
    OptionGroup* shapeGroup;
    OptionGroup* crystalGroup;

protected:
    void Form_Load() override;
};

} // namespace quillon
