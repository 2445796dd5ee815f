/*
 * Computes the geometry of the grading scales in twips and keeps the rules of choosing a cell,
 * free of widgets. The diamond scales hand a list of grades and a number of units to row, which
 * lays out the cells; addBands may then put labelled groups under them. The even and odd numbering
 * made by interleave carries through the rest: ScaleLayout::text and ScaleChoice::toggle both read
 * an odd index as a cell between two grades.
 */
#include "quillon/gems/GradingScales.h"

#include "core/modService.h"

#include <cmath>

namespace quillon::grading {
namespace {

// Captions of the grade cells in order; the in-between cells get "-".
QStringList interleave(const QStringList& grades) {
    // n grades give 2n - 1 captions with grade k at index 2k, so a row with at least one grade
    // starts and ends on an even cell.
    QStringList captions;
    for (qsizetype k = 0; k < grades.size(); ++k) {
        if (k > 0)
            captions << QStringLiteral("-");
        captions << grades[k];
    }
    return captions;
}

// A row of cells that fills the scale frame: N units, a grade cell `gradeUnits` wide, the row
// ending as far from the frame's right edge as it starts from its left edge.
ScaleLayout row(const QStringList& grades, int units, int gradeUnits, bool doubleHeight, int p) {
    // units must equal grades * gradeUnits plus one for each in-between cell. The GIA clarity
    // scale has 12 grades: 12 * 2 + 11 = 35 units. At p = 15, 8655 / 35 = 247 is cut to whole
    // pixels, 240, and a grade cell is 480 wide.
    ScaleLayout s;
    s.captions = interleave(grades);
    const auto a = int16_t(kScaleFrameWidth - 2 * kCellLeft);
    s.unit = ((a / units) / p) * p;
    const int grade = ((gradeUnits * s.unit) / p) * p;
    s.cellHeight = doubleHeight ? 2 * kCellHeight : kCellHeight;
    const int cells = int(s.captions.size());
    s.left.resize(size_t(cells));
    s.width.resize(size_t(cells));
    for (int i = 0; i < cells; ++i) {
        s.left[size_t(i)] = i == 0 ? kCellLeft : s.left[size_t(i - 1)] + s.width[size_t(i - 1)];
        s.width[size_t(i)] = i % 2 ? s.unit : grade;
    }
    const size_t last = size_t(cells - 1);
    // The last cell takes up what rounding left over. In the same example it starts at 7980 and is
    // 8775 - 7980 - 60 = 735 wide, so the row ends at 8715.
    s.width[last] = kScaleFrameWidth - s.left[last] - kCellLeft;
    s.lineStart = kCellLeft;
    s.lineEnd = s.left[last] + s.width[last];
    s.lineTop = kCellTop;
    s.lineBottom = kCellTop + s.cellHeight;
    return s;
}

// The bands under a scale: each ends at the middle of its in-between cell, the last at the
// row's right end.
void addBands(ScaleLayout& s, const QStringList& captions,
              std::initializer_list<int> dividerCells) {
    // Needs the finished cells and lineEnd, and one caption more than there are divider cells. On
    // the GIA clarity scale at p = 15, cell 3 starts at 1260 and is 240 wide, so the first band
    // runs from 60 to 1380.
    s.bandCaptions = captions;
    int start = s.left[0];
    for (int cell : dividerCells) {
        const int x = int(std::lround(s.left[size_t(cell)] + s.width[size_t(cell)] / 2.0));
        s.bandLeft.push_back(start);
        s.bandWidth.push_back(x - start);
        s.dividers.push_back(x);
        start = x;
    }
    s.bandLeft.push_back(start);
    s.bandWidth.push_back(s.lineEnd - start);
}

} // namespace

QString ScaleLayout::text(int16_t cell) const {
    if (!contains(cell))
        return {};
    if (cell % 2 == 0)
        return captions[cell];
    // Both neighbours exist because the scale starts and ends on even cells; GIA clarity cell 9
    // gives "VS1-VS2".
    return captions[cell - 1] + captions[cell] + captions[cell + 1];
}

int16_t EffectiveGradingIndex(int16_t gradingIndex) {
    return gradingIndex >= kGia && gradingIndex <= kHrd ? gradingIndex : kGia;
}

// With noSI3 the cell for SI3 stays and only its caption changes, so the cells after it keep their
// numbers and the dividers their places.
ScaleLayout BuildGiaClarityScale(bool noSI3, int p) {
    ScaleLayout s = row({"FL", "IF", "VVS1", "VVS2", "VS1", "VS2", "SI1", "SI2",
                         noSI3 ? "SI2" : "SI3", "I1", "I2", "I3"},
                        35, 2, false, p);
    addBands(s,
             {"Clean", "Very Very Small Inclusion", "Very Small Inclusion", "Small Inclusion",
              "Imperfect"},
             {3, 7, 11, 17});
    return s;
}

ScaleLayout BuildGiaColorScale(int p) {
    QStringList grades;
    // 'D' + 22 is 'Z': 23 grades, hence 23 * 2 + 22 = 68 units.
    for (int k = 0; k <= 22; ++k)
        grades << QString(QChar(u'D' + k));
    ScaleLayout s = row(grades, 68, 2, false, p);
    addBands(s,
             {"Colorless", "Near Colorless", "Faint Yellow", "Very Light Yellow", "Light Yellow",
              "Fancy Yellow"},
             {5, 13, 19, 29, 43});
    return s;
}

ScaleLayout BuildAgsClarityScale(int p) {
    QStringList grades;
    for (int k = 0; k <= 10; ++k)
        grades << QLatin1Char(' ') + QString::number(k);
    return row(grades, 32, 2, false, p);
}

ScaleLayout BuildAgsColorScale(int p) {
    QStringList grades;
    for (int k = 0; k <= 20; ++k)
        grades << FormatOneDecimal(float(k) / 2.0f);
    return row(grades, 62, 2, false, p);
}

ScaleLayout BuildCibjoClarityScale(int p) {
    return row({"Loupe clean", "VVS1", "VVS2", "VS1", "VS2", "SI1", "SI2", "Pique I", "Pique II",
                "Pique III"},
               29, 2, true, p);
}

ScaleLayout BuildCibjoColorScale(int p) {
    return row({"Exceptional white", "Rare white", "White", "Slightly tinted white", "Tinted white",
                "Tinted color"},
               17, 2, true, p);
}

ScaleLayout BuildHrdClarityScale(int p) {
    return row({"Loupe clean", "VVS1", "VVS2", "VS1", "VS2", "SI", "P1", "P2", "P3"}, 26, 2, true,
               p);
}

ScaleLayout BuildHrdColorScale(int p) {
    return row({"Exceptional white(+)", "Exceptional white", "Rare white(+)", "Rare white", "White",
                "Slightly tinted white", "Tinted white", "Tinted color"},
               39, 4, true, p);
}

ScaleLayout BuildClarityScale(int16_t gradingIndex, bool noSI3, int p) {
    switch (EffectiveGradingIndex(gradingIndex)) {
    case kAgs:
        return BuildAgsClarityScale(p);
    case kCibjo:
        return BuildCibjoClarityScale(p);
    case kHrd:
        return BuildHrdClarityScale(p);
    default:
        return BuildGiaClarityScale(noSI3, p);
    }
}

ScaleLayout BuildColorScale(int16_t gradingIndex, int p) {
    switch (EffectiveGradingIndex(gradingIndex)) {
    case kAgs:
        return BuildAgsColorScale(p);
    case kCibjo:
        return BuildCibjoColorScale(p);
    case kHrd:
        return BuildHrdColorScale(p);
    default:
        return BuildGiaColorScale(p);
    }
}

ScaleLayout BuildColoredClarityScale(int p) {
    ScaleLayout s;
    s.captions = interleave({"FI", "LI", "MI", "HI", "EI"});
    // Every cell but the last gets this width. At p = 15, 640 becomes 630; the last cell starts at
    // 120 + 8 * 630 = 5160 and is stretched to 6435 - 5160 - 120 = 1155. The number of captions
    // must match kColoredLastCell.
    const int w = (kColoredCellWidth / p) * p;
    s.unit = w;
    for (int i = 0; i <= kColoredLastCell; ++i) {
        s.left.push_back(i == 0 ? kColoredCellLeft : s.left.back() + s.width.back());
        s.width.push_back(w);
    }
    s.width.back() = kColoredFrameWidth - s.left.back() - kColoredCellLeft;
    s.lineStart = kColoredCellLeft;
    s.lineEnd = s.left.back() + s.width.back();
    addBands(
        s,
        {"Free", "Light Inclusion", "Moderate Inclusion", "Heavy Inclusion", "Excessive Inclusion"},
        {1, 3, 5, 7});
    return s;
}

// ---- The choice -------------------------------------------------------------------------------

ScaleChoice::ScaleChoice(int16_t last)
    : last_(last), exchanged_(size_t(std::max<int>(last + 1, 0))) {}

bool ScaleChoice::exchanged(int16_t cell) const {
    return cell >= 0 && cell <= last_ && exchanged_[size_t(cell)];
}

std::vector<int16_t> ScaleChoice::exchangedCells() const {
    std::vector<int16_t> cells;
    for (int16_t i = 0; i <= last_; ++i)
        if (exchanged_[size_t(i)])
            cells.push_back(i);
    return cells;
}

// Flips instead of setting, so a second call with the same cell undoes the first; click and
// restore rely on that to remove the old highlight. chosen_ is left alone.
void ScaleChoice::toggle(int16_t cell) {
    if (cell < 0 || cell > last_)
        return;
    const auto flip = [this](int c) {
        if (c >= 0 && c <= last_)
            exchanged_[size_t(c)] = !exchanged_[size_t(c)];
    };
    flip(cell);
    if (cell % 2) {
        flip(cell - 1);
        flip(cell + 1);
    }
}

void ScaleChoice::click(int16_t cell) {
    if (cell < 0 || cell > last_)
        return;
    // The old cell has to be read before chosen_ is overwritten. Going from 3 to 4, cells 2 to 4
    // flip back and 4 flips again; clicking the chosen cell flips it twice and changes nothing.
    if (chosen_ >= 0)
        toggle(chosen_);
    chosen_ = cell;
    toggle(cell);
}

void ScaleChoice::restore(int16_t stored, int16_t itemSystem, int16_t currentSystem) {
    if (chosen_ >= 0)
        toggle(chosen_);
    chosen_ = -1;
    // A grade of another system, or one that does not lie on this scale, is not offered.
    if (stored < 0 || stored > last_ || itemSystem != currentSystem)
        return;
    chosen_ = stored;
    toggle(stored);
}

int16_t ColorEnhancibleFor(int16_t colorCell, int16_t lastColorCell) {
    return colorCell >= 0 && colorCell == lastColorCell ? kTrue : kFalse;
}

// Number and name are set as a pair. An index outside 0 to 3 stores kGia, and the name then comes
// from kGiaSystemName, since the one in Factors goes with the index that was not used.
void StampGradingSystem(Jewelry_Rec& item, const Factors_Rec& factors) {
    const int16_t system = EffectiveGradingIndex(factors.Grading_Index);
    item.numGrading_System = system;
    item.txtGrading_System = system == factors.Grading_Index ? factors.Grading_System
                                                             : QString::fromLatin1(kGiaSystemName);
}

} // namespace quillon::grading
