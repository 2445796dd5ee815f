#pragma once
// The second step of the pearl hub: shape (and "Circled"), colour (chosen on its option or its
// swatch), luster, blemish, nacre, matching and orient, three enhancements and a free
// description. OK ("&Next >>") checks the entries (asking before a pearl is left without a
// shape, colour, blemish grade or matching) and, when anything differs from CurrentPearl,
// stores them and closes with OK. Cancel asks label "17" only when something differs.
#include "common/UnknownRows.h"
#include "platform/widgets/Form.h"

#include <array>
#include <cstdint>

class OptionGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace quillon {

class ColorSwatch;

class frmPearl : public platform::Form {
    Q_OBJECT
public:
    static constexpr int kShapeCount = 9;
    static constexpr int16_t kShapeOther = 8;
    static constexpr int kColorCount = 12;
    static constexpr int16_t kColorOther = 10;
    static constexpr int16_t kColorBrown = 11;
    static constexpr int kLusterCount = 6;
    static constexpr int16_t kLusterOther = 5;
    static constexpr int kSurfaceCount = 5;
    static constexpr int16_t kSurfaceOther = 4;
    static constexpr int kNacreCount = 7;
    static constexpr int16_t kNacreOther = 3;
    static constexpr int kMatchingCount = 5;
    static constexpr int16_t kMatchingOther = 4;
    static constexpr int kOrientCount = 3;
    static constexpr int16_t kOrientOther = 2;
    static constexpr int kEnhancementCount = 3;
    static constexpr int16_t kEnhancementOther = 2;

    frmPearl();

    // ---- Handlers ----
    void chkEnhancement_Click(int16_t index);
    void cmdInstrument_Click();
    void cmdOk_Click();
    void cmdCancel_Click();

    // ---- Operations ----
    bool IsPearlChanged() const;
    bool ValidatePearl();
    void StorePearl();

    // ---- Controls ----
    QGroupBox* fraShape;
    std::array<QRadioButton*, kShapeCount> btnShape{};
    QLineEdit* txtShape;
    QWidget* fraCircles;
    QCheckBox* chkCircled;
    QGroupBox* fraColor;
    std::array<QRadioButton*, kColorCount> btnColor{};
    std::array<ColorSwatch*, kColorCount> lblColor{};
    QLineEdit* txtColor;
    QGroupBox* fraLuster;
    std::array<QRadioButton*, kLusterCount> btnLuster{};
    QLineEdit* txtLuster;
    QGroupBox* fraSurface;
    std::array<QRadioButton*, kSurfaceCount> btnSurface{};
    QLineEdit* txtSurface;
    QGroupBox* fraNacre;
    std::array<QRadioButton*, kNacreCount> btnNacre{};
    QLineEdit* txtNacre;
    QGroupBox* fraMatching;
    std::array<QRadioButton*, kMatchingCount> btnMatching{};
    QLineEdit* txtMatching;
    QGroupBox* fraOrient;
    std::array<QRadioButton*, kOrientCount> btnOrient{};
    QLineEdit* txtOrient;
    QGroupBox* fraEnhancement;
    std::array<QCheckBox*, kEnhancementCount> chkEnhancement{};
    QLineEdit* txtEnhancement;
    QGroupBox* fraDesc;
    QPlainTextEdit* txtDesc;
    QPushButton* cmdInstrument;
    QPushButton* cmdCancel;
    QPushButton* cmdOK;

    OptionGroup* shapeGroup;
    OptionGroup* colorGroup;
    OptionGroup* lusterGroup;
    OptionGroup* surfaceGroup;
    OptionGroup* nacreGroup;
    OptionGroup* matchingGroup;
    OptionGroup* orientGroup;

    // The stored rows that the screen's choices don't know, shown under its controls.
    UnknownRowsStrip unknownRows{this};

protected:
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace quillon
