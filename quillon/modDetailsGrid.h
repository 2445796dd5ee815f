#pragma once
// The six component grids of the item details screen: their columns (captions and
// alignment), the key column that the delete question names, and the cell texts of one
// component. The cells of a row are columns 1 to the last; column 0 holds the row number.
#include "core/records.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <span>

// The tabs of the details screen, in tab order; the index also selects the grid, the
// working list, the count and the subtotal box of the kind.
enum ComponentTab : int16_t {
    kTabDiamonds = 0,
    kTabColoredStones = 1,
    kTabPearls = 2,
    kTabMetals = 3,
    kTabWatches = 4,
    kTabOther = 5,
};
inline constexpr int16_t kComponentTabCount = 6;

struct GridColumn {
    const char* caption;
    bool right; // aligned right (else left), centred vertically
};

// Columns 1 to the last of a kind's grid (column 0, the row number, is not listed).
std::span<const GridColumn> ComponentGridColumns(int16_t tab);
// The column whose text the delete question shows: the shape, stone, quantity, metal,
// brand or description.
int16_t ComponentKeyColumn(int16_t tab);

// Column 0 of a data row: the number with one leading blank.
QString GridRowNumber(int row);

// The cells of columns 1 to the last for one component.
QStringList DiamondRowCells(const Gem_Rec& gem);
QStringList ColoredStoneRowCells(const Gem_Rec& gem);
QStringList PearlRowCells(const Pearl_Rec& pearl);
QStringList MetalRowCells(const Metal_Rec& metal);
QStringList WatchRowCells(const Watch_Rec& watch);
QStringList MiscRowCells(const Misc_Rec& misc);
