/*
 * Turns the records of the six component kinds into rows of display text and describes the columns
 * those rows fill. Tables and row functions are tied by position alone: entry 0 of a returned list
 * belongs to grid column 1, so a table and its row function must change together. Diamonds and
 * colored stones share helpers for weight, value and measurement cells; a cell that does not apply
 * is emptied, not removed, which keeps the row at full length. The records are only read, while
 * display factors and the carat label come from globals.
 */
#include "quillon/modDetailsGrid.h"

#include "core/modService.h"

namespace {

// Fifteen entries, filled by DiamondRowCells in this order: the shape, four weight and value
// cells, four measurement cells and six closing texts. A caption inserted here without a matching
// cell there would shift the later texts under the wrong headings.
constexpr GridColumn kDiamondColumns[] = {
    {"Shape", false},        {"Stone Weight", false},
    {"Quantity", true},      {"Total Weight", true},
    {"Total Value", true},   {"L x W", false},
    {"Depth", false},        {"Table Percentage", false},
    {"Girdle", false},       {"Clarity", false},
    {"Color", false},        {"Culet", false},
    {"Polish", false},       {"Symmetry", false},
    {"Fluorescence", false},
};
constexpr GridColumn kColoredStoneColumns[] = {
    {"Stone", false},   {"Nature", false},      {"Shape", false},        {"Stone Weight", true},
    {"Quantity", true}, {"Total Weight", true}, {"Total Value", true},   {"L x W", false},
    {"Depth", false},   {"Bulge", false},       {"Color", false},        {"Color Intensity", false},
    {"Tone", false},    {"Symmetry", false},    {"Transparency", false}, {"Clarity", false},
};
constexpr GridColumn kPearlColumns[] = {
    {"Quantity", true}, {"Total Value", true},  {"Size/Min.Size", false}, {"Max. Size", false},
    {"Length", false},  {"Composition", false}, {"Style", false},         {"Nature", false},
    {"Surface", false}, {"Color", false},       {"Shape", false},         {"Nacre", false},
    {"Luster", false},  {"Orient", false},
};
constexpr GridColumn kMetalColumns[] = {
    {"Metal", false},      {"Weight", true},  {"Quantity", true}, {"Total Weight", true},
    {"Total Value", true}, {"Length", false}, {"Width", false},   {"Style", false},
    {"Color", false},      {"Purity", false},
};
constexpr GridColumn kWatchColumns[] = {
    {"Quantity", true}, {"Type", false},          {"Brand", false},
    {"Model", false},   {"Serial Number", false}, {"Total Value", false},
};
constexpr GridColumn kMiscColumns[] = {
    {"Quantity", true},
    {"Description", false},
    {"Total Value", true},
};

// "Given weight of all stones combined": the stone has no measurements of its own.
constexpr int16_t kCombinedWeight = 1;

// Looked up on each call and not kept, so a row built after the labels change shows the new text.
QString caratLabel() { return ScreenLabels.value(13); }

QString stoneWeightCell(const Gem_Rec& g) {
    // The negated comparison also catches a NaN weight, which gives an empty cell just as zero or
    // a negative weight does.
    if (!(g.numStone_Weight > 0))
        return {};
    return g.txtActual_Estimated + QLatin1Char(' ') +
           FormatByDisplayFactor(g.numStone_Weight, Factors.Carat_Display_Factor) +
           QLatin1Char(' ') + caratLabel();
}

QString quantityCell(const Gem_Rec& g) {
    return FormatCount(g.numQuantity) + QStringLiteral(" (") + g.txtMounted_Unmounted +
           QLatin1Char(')');
}

QString totalWeightCell(const Gem_Rec& g) {
    return g.txtActual_Estimated + QLatin1Char(' ') +
           FormatByDisplayFactor(g.numTotal_Weight, Factors.Carat_Display_Factor) +
           QLatin1Char(' ') + caratLabel();
}

// Stone Weight, Quantity, Total Weight and Total Value of a stone line.
QStringList weightAndValueCells(const Gem_Rec& g) {
    return {stoneWeightCell(g), quantityCell(g), totalWeightCell(g),
            FormatMoney(g.numRetail_Price)};
}

// The measurement cells, empty for a stone weighed with all stones combined.
QStringList measuredCells(const Gem_Rec& g, QStringList cells) {
    // The texts are cleared but the entries stay, so the cells that follow keep their columns: a
    // diamond's clarity remains in column 10 whether or not its measurements are shown.
    if (g.numType_Of_Weight == kCombinedWeight)
        for (QString& cell : cells)
            cell.clear();
    return cells;
}

QString measuresCell(const Gem_Rec& g) {
    QString text = g.txtLength + QStringLiteral(" x ") + g.txtWidth;
    // A shape with two widths gets a third number, as in "6.5 x 4.2 x 3.1"; for other shapes
    // txtWidth2 is ignored even if it holds text.
    if (IsTwoWidthShape(g.numShape))
        text += QStringLiteral(" x ") + g.txtWidth2;
    return text;
}

QString gramWeightCell(float weight, const Metal_Rec& m) {
    // The test is on the given weight of the record, not on the weight passed in. A metal without
    // a given weight therefore shows an empty Total Weight too, whatever its total holds.
    if (!(m.numGiven_Weight > 0))
        return {};
    return FormatByDisplayFactor(weight, Factors.Gram_Display_Factor) + QLatin1Char(' ') +
           m.txtWeight_Units;
}

} // namespace

// The span refers to one of the constant tables above, which live as long as the program, so a
// caller may keep it. An unknown tab gives an empty span.
std::span<const GridColumn> ComponentGridColumns(int16_t tab) {
    switch (tab) {
    case kTabDiamonds:
        return kDiamondColumns;
    case kTabColoredStones:
        return kColoredStoneColumns;
    case kTabPearls:
        return kPearlColumns;
    case kTabMetals:
        return kMetalColumns;
    case kTabWatches:
        return kWatchColumns;
    case kTabOther:
        return kMiscColumns;
    default:
        return {};
    }
}

// Grid columns count from 1 because column 0 is the row number, so the matching table entry is one
// lower: 3 for watches is kWatchColumns[2], the brand. Moving a key column in a table means
// changing the number here.
int16_t ComponentKeyColumn(int16_t tab) {
    switch (tab) {
    case kTabWatches:
        return 3;
    case kTabOther:
        return 2;
    default:
        return 1;
    }
}

QString GridRowNumber(int row) { return QLatin1Char(' ') + QString::number(row); }

QStringList DiamondRowCells(const Gem_Rec& g) {
    QString girdle;
    // Stays empty for a stone that is not a diamond. For a diamond, a positive numGirdleVisible
    // selects txtGirdle2, otherwise txtGirdleVisible is shown.
    if (IsDiamond(g.numStone))
        girdle = g.numGirdleVisible > 0 ? g.txtGirdle2 : g.txtGirdleVisible;
    QString table;
    // The percent sign is added only to an existing text, so a table that was not given leaves an
    // empty cell and not a lone "%".
    if (!g.txtTable_Percent.isEmpty())
        table = g.txtTable_Percent + QLatin1Char('%');
    return QStringList{g.txtShape} + weightAndValueCells(g) +
           measuredCells(g, {measuresCell(g), g.txtDepth, table, girdle}) +
           QStringList{g.txtClarity, g.txtColor,    g.txtCulet,
                       g.txtPolish,  g.txtSymmetry, g.txtFluorescence};
}

// Sixteen cells in the order of kColoredStoneColumns. Three texts come before the shared weight
// cells, so those start at column 4 here and at column 2 for a diamond.
QStringList ColoredStoneRowCells(const Gem_Rec& g) {
    const QString bulge = IsColoredGem(g.numStone) ? g.txtBulgePresent : QString();
    return QStringList{g.txtStone, g.txtNature, g.txtShape} + weightAndValueCells(g) +
           measuredCells(g, {measuresCell(g), g.txtDepth, bulge}) +
           QStringList{g.txtColor,    g.txtIntensity,    g.txtTone,
                       g.txtSymmetry, g.txtTransparency, g.txtClarity};
}

QStringList PearlRowCells(const Pearl_Rec& p) {
    QString length = p.txtLength;
    // Further lengths are joined only when their numbers are positive, and the unit is written
    // once at the end: lengths 16, 18 and 20 with the unit "in" give "16; 18; 20 in".
    if (p.numLength1 > 0)
        length += QStringLiteral("; ") + p.txtLength1;
    if (p.numLength2 > 0)
        length += QStringLiteral("; ") + p.txtLength2;
    length += QLatin1Char(' ') + p.txtLength_Units;
    return {FormatCount(p.numQuantity),
            FormatMoney(p.numRetail_Price),
            p.txtSize,
            p.txtMax_Size,
            length,
            p.txtComposition,
            p.txtStyle,
            p.txtNature,
            p.txtSurface,
            p.txtColor,
            p.txtShape,
            p.txtNacre,
            p.txtLuster,
            p.txtOrient};
}

QStringList MetalRowCells(const Metal_Rec& m) {
    return {GroupList(m.PreciousMetals, kPreciousMetalCount, QStringLiteral("; ")),
            gramWeightCell(m.numGiven_Weight, m),
            FormatCount(m.numQuantity),
            gramWeightCell(m.numTotal_Weight, m),
            FormatMoney(m.numRetail_Price),
            m.txtLength,
            m.txtWidth,
            m.txtStyle,
            m.txtColor,
            m.txtPurity};
}

QStringList WatchRowCells(const Watch_Rec& w) {
    // The cuts limit only the cell text, the record keeps its full entry; a text shorter than the
    // limit passes unchanged.
    return {FormatCount(w.numQuantity), w.txtType.left(15),   w.txtBrand.left(15),
            w.txtModel.left(50),        w.txtSerial.left(50), FormatMoney(w.numRetail_Price)};
}

QStringList MiscRowCells(const Misc_Rec& m) {
    return {FormatCount(m.numQuantity), m.txtDesc.left(50), FormatMoney(m.numRetail_Price)};
}
