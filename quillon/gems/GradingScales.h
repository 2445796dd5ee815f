#pragma once
// The grading scales of the diamond and colored-stone attribute screens, without widgets: the
// cells of each scale (their places in twips, captions and grade texts), the group bands under
// the GIA scales and the inclusion scale of a colored stone, the choice of a cell with its
// highlight, the restore of a stored grade and the item's grading-system stamp.
//
// A scale alternates grade cells (even indices) with in-between cells captioned "-" (odd
// indices); the first and the last cell are grade cells. Choosing an in-between cell grades the
// stone between its two neighbours, and its grade text joins the three captions.
#include "core/records.h"
#include "platform/widgets/Twips.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace quillon::grading {

// The grading systems of Factors.Grading_Index.
inline constexpr int16_t kGia = 0;
inline constexpr int16_t kAgs = 1;
inline constexpr int16_t kCibjo = 2;
inline constexpr int16_t kHrd = 3;
// The caption that the setup program stores for GIA.
inline constexpr const char* kGiaSystemName = "QUILLON-GIA";

// The design of the diamond screen's two scale frames and of their cell 0 (twips).
inline constexpr int kScaleFrameWidth = 8775;
inline constexpr int kScaleFrameHeight = 855;
inline constexpr int kCellLeft = 60;
inline constexpr int kCellTop = 240;
inline constexpr int kCellHeight = 255;
// The colored-stone screen's inclusion scale: its frame and cell 0.
inline constexpr int kColoredFrameWidth = 6435;
inline constexpr int kColoredCellLeft = 120;
inline constexpr int kColoredCellWidth = 640;
inline constexpr int16_t kColoredLastCell = 8;

// One built scale.
struct ScaleLayout {
    int unit = 0; // an in-between cell's width
    int cellTop = kCellTop;
    int cellHeight = kCellHeight;
    std::vector<int> left;  // per cell
    std::vector<int> width; // per cell
    QStringList captions;   // per cell
    // The upper and lower lines run from cell 0's left to lineEnd, at lineTop and lineBottom.
    int lineStart = 0;
    int lineEnd = 0;
    int lineTop = kCellTop;
    int lineBottom = kCellTop + kCellHeight;
    // The group bands under the cells and the dividers between them; empty where the scale
    // shows none.
    QStringList bandCaptions;
    std::vector<int> bandLeft;
    std::vector<int> bandWidth;
    std::vector<int> dividers;

    int16_t last() const { return int16_t(captions.size() - 1); }
    bool contains(int16_t cell) const { return cell >= 0 && cell <= last(); }
    // The grade text of a cell: a grade cell's caption; for an in-between cell the captions
    // of the cells before, at and after it, joined. "" outside the scale.
    QString text(int16_t cell) const;
};

// The Grading_Index that the screens work under: 0 to 3 as they stand, anything else GIA.
int16_t EffectiveGradingIndex(int16_t gradingIndex);

// The builders, one per system and scale (p: twips per pixel).
ScaleLayout BuildGiaClarityScale(bool noSI3, int p = platform::kTwipsPerPixel);
ScaleLayout BuildGiaColorScale(int p = platform::kTwipsPerPixel);
ScaleLayout BuildAgsClarityScale(int p = platform::kTwipsPerPixel);
ScaleLayout BuildAgsColorScale(int p = platform::kTwipsPerPixel);
ScaleLayout BuildCibjoClarityScale(int p = platform::kTwipsPerPixel);
ScaleLayout BuildCibjoColorScale(int p = platform::kTwipsPerPixel);
ScaleLayout BuildHrdClarityScale(int p = platform::kTwipsPerPixel);
ScaleLayout BuildHrdColorScale(int p = platform::kTwipsPerPixel);
// The clarity or colour scale of a grading system (an unknown one builds GIA).
ScaleLayout BuildClarityScale(int16_t gradingIndex, bool noSI3, int p = platform::kTwipsPerPixel);
ScaleLayout BuildColorScale(int16_t gradingIndex, int p = platform::kTwipsPerPixel);
// The colored stone's inclusion scale "FI" to "EI" with its five description bands.
ScaleLayout BuildColoredClarityScale(int p = platform::kTwipsPerPixel);

// The choice on one scale and its highlight. A chosen cell shows with its fill and text
// colours exchanged; an in-between cell takes its two neighbours with it. A choice can be
// moved but not cleared.
class ScaleChoice {
public:
    explicit ScaleChoice(int16_t last = -1);

    int16_t last() const { return last_; }
    int16_t chosen() const { return chosen_; }
    // True while the cell shows exchanged colours.
    bool exchanged(int16_t cell) const;
    std::vector<int16_t> exchangedCells() const;

    // Exchanges the colours of the cell (and of its neighbours when it is an in-between cell).
    void toggle(int16_t cell);
    // The click on a cell: the old highlight goes, the cell is chosen and highlighted.
    void click(int16_t cell);
    // The stored grade: chosen and highlighted when it lies on this scale and the item was
    // graded under the current system; otherwise nothing is chosen.
    void restore(int16_t stored, int16_t itemSystem, int16_t currentSystem);

private:
    int16_t last_;
    int16_t chosen_ = -1;
    std::vector<bool> exchanged_;
};

// numColor_Enhancible for a chosen colour cell: True at the far end of the colour scale.
int16_t ColorEnhancibleFor(int16_t colorCell, int16_t lastColorCell);
// Stamps the item with the grading system under which its stones are now graded.
void StampGradingSystem(Jewelry_Rec& item, const Factors_Rec& factors);

} // namespace quillon::grading
