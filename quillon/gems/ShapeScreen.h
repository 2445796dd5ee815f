#pragma once
// The Shape step of the stone hub: one picture button per shape that the catalogue allows for
// the kind of stone, the "other" shapes with a typed name. frmShapeDiamond offers the diamond
// shapes; frmShapeGemstone offers the colored-stone shapes and the cutting methods. Both are
// this one screen with their own layout. OK ("&Next >>") checks the choice, stores it when it
// differs from the stone's, and closes; Cancel asks label "17" only when something differs.
#include "platform/widgets/Form.h"

#include <array>
#include <cstdint>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace quillon {

inline constexpr int16_t kOtherRoundShape = 18;
inline constexpr int16_t kOtherFancyShape = 19;
inline constexpr int16_t kOtherCutMethod = 6;

class ShapeScreen : public platform::Form {
    Q_OBJECT
public:
    void cmdShape_Click(int16_t shape);
    void cmdCutMethod_Click(int16_t cutMethod);
    void cmdOk_Click();
    void cmdCancel_Click();

    int16_t SelectedShape = -1;
    int16_t SelectedCutMethod = -1;
    bool offersCutMethods() const { return cutMethods_; }

    QLabel* picStone;
    QLabel* lblShapeOf;
    QLabel* lblStone;
    std::array<QGroupBox*, 2> fraShape{};
    // By shape code; null where the screen offers no such shape.
    std::array<QToolButton*, 20> cmdShape{};
    // Only the "other" shapes (18, 19) have a box.
    std::array<QLineEdit*, 20> txtShape{};
    // By cut method code; null on the diamond screen.
    std::array<QToolButton*, 7> cmdCutMethod{};
    std::array<QLineEdit*, 7> txtCutMethod{};
    QPushButton* cmdOk;
    QPushButton* cmdCancel;

protected:
    // A frame of the screen, left to right: its caption and its columns of shape (or cut
    // method) codes, top to bottom.
    struct Frame {
        const char* caption;
        bool cutMethods;
        std::vector<std::vector<int16_t>> columns;
    };
    ShapeScreen(const QString& title, const std::vector<Frame>& frames);

    void Form_Load() override;
    void Form_Activate() override;

private:
    // Builds the frame at `left`; returns its width.
    int makeFrame(int index, const Frame& frame, int left);
    bool changed() const;
    bool valid();
    // Shows a button chosen or not: bold and underlined while chosen.
    static void showChosen(QToolButton* button, bool on);

    bool cutMethods_ = false;
    int framesHeight_ = 0;
    std::array<QString, 20> shapeCaption_{};
};

class frmShapeDiamond : public ShapeScreen {
    Q_OBJECT
public:
    frmShapeDiamond();
};

class frmShapeGemstone : public ShapeScreen {
    Q_OBJECT
public:
    frmShapeGemstone();
};

} // namespace quillon
