#pragma once
// The Weight step of the stone hub: how many stones the line has and whether they are
// mounted, how the weight is known (given for one stone, given for all, computed from the
// measurements, or none), the measurements and proportions, the girdle of a diamond, the
// bulge of a colored stone, the curvature of a cabochon and a reference document.
//
// OK stores when something on the screen differs from CurrentGem, or when the weights that
// the store would write differ from the stored ones (a shape or cut changed since: the
// stone gets the estimate of its new shape). Cancel asks label "17" only for what the user
// changed on the screen.
#include "common/UnknownRows.h"
#include "platform/widgets/Form.h"

#include <array>
#include <cstdint>
#include <utility>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QWidget;
class OptionGroup;

namespace quillon {

class frmGemWeight : public platform::Form {
    Q_OBJECT
public:
    frmGemWeight();

    // ---- Handlers ----
    void btnWeight_Click(int16_t index);
    void btnMountedUnmounted_Click();
    void btnActualEstimated_Click();
    void btnVisible_Click();
    void btnGirdle2_Click();
    void btnPresent_Click();
    void txtQuantity_Change();
    void txtGivenStoneWeight_Change();
    void HScrollGirdle_Change();
    void HScrollBulge_Change();
    void HScrollCurvature_Change();
    void cmdDepth_Click();
    void cmdCompute_Click();
    void cmdOk_Click();
    void cmdCancel_Click();

    // ---- Operations ----
    void ShowMeasurementFrame(bool show);
    // What the user changed on the screen (what Cancel asks about).
    bool IsWeightScreenChanged();
    // IsWeightScreenChanged, or the weights a store would write differ from the stored ones.
    bool IsWeightScreenChangedForStore();
    bool ValidateWeightScreen();
    bool ValidateWeightMeasurements();
    bool ValidateEstimateInputs();
    void StoreWeightScreen();
    float EstimateWeightFromScreen();
    QString FormatTotalWeightText();
    // The stone weight and total weight that a store would write now.
    std::pair<float, float> WeightsToStore();

    // ---- Form state ----
    int16_t WeighingMethod = -1;
    int16_t MountedChoice = -1;
    int16_t ActualEstimatedChoice = -1;
    int16_t GirdleVisibleChoice = -1;
    int16_t GirdleDescriptionChoice = -1;
    int16_t BulgePresentChoice = 0;

    // ---- Controls ----
    QLabel* picStone;
    QLabel* lblStone;
    QLabel* picShape;
    QLabel* lblShape;
    QLabel* lblQuantity;
    QLineEdit* txtQuantity;
    std::array<QRadioButton*, 2> btnMountedUnmounted{};
    OptionGroup* grpMounted;

    QGroupBox* fraWeight;
    std::array<QRadioButton*, 4> btnWeight{};
    OptionGroup* grpWeight;
    QLineEdit* txtGivenStoneWeight;
    QLineEdit* txtGivenTotalWeight;
    QLineEdit* txtComputedWeight;
    QLabel* lblWeight; // "carats"
    QPushButton* cmdCompute;
    QWidget* fraActualEstimated;
    std::array<QRadioButton*, 2> btnActualEstimated{};
    OptionGroup* grpActual;
    QLabel* lblTotalWeight;
    QLineEdit* txtTotalWeight;

    QGroupBox* fraSpecs; // "Stone Specifications:"
    QLabel* lblLength;
    QLineEdit* txtLength;
    QLabel* lblLengthUnit;
    QLabel* lblWidth;
    QLineEdit* txtWidth;
    QLabel* lblWidthUnit;
    QLabel* lblWidth2;
    QLineEdit* txtWidth2;
    QLabel* lblWidth2Unit;
    QLabel* lblDepth;
    QLineEdit* txtDepth;
    QLabel* lblDepthUnit;
    QPushButton* cmdDepth;
    QWidget* fraProportions;
    QLineEdit* txtTablePercent;
    QLineEdit* txtPavilionDepthPercent;
    QLineEdit* txtCrownAngle;

    QGroupBox* fraGirdle;
    QScrollBar* HScrollGirdle;
    QLabel* lblGirdle;
    std::array<QRadioButton*, 2> btnVisible{};
    OptionGroup* grpVisible;
    QWidget* pnlGirdleDetail;
    std::array<QRadioButton*, 5> btnGirdle2{};
    OptionGroup* grpGirdle2;
    QLineEdit* txtGirdle2;
    std::array<QCheckBox*, 9> chkGirdle{};

    QGroupBox* fraBulge;
    std::array<QRadioButton*, 2> btnPresent{};
    OptionGroup* grpPresent;
    QWidget* pnlBulgeAllowance;
    QScrollBar* HScrollBulge;
    QLabel* lblBulge;

    QGroupBox* fraCurvature;
    QScrollBar* HScrollCurvature;
    QLabel* lblCurvature;

    QLabel* lblReference;
    QLineEdit* txtReference;
    QPushButton* cmdOk;
    QPushButton* cmdCancel;

    // The stored rows that the screen's choices don't know, shown under its controls.
    UnknownRowsStrip unknownRows{this};

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    bool isDiamond() const;
    void focusIfNotLoading(QWidget* w);
    // The caption of an option, as stored.
    static QString caption(QRadioButton* option);

    bool loading_ = false;
};

} // namespace quillon
