/*
 * Overwrites the global records of core/records.h with fixed starting values, the lists and their
 * counts together so that they agree.
 */
#include "tests/support/SharedRecords.h"

#include "core/records.h"

namespace test {

void ResetSharedRecords() {
    ResetClientRecord();
    ResetJewelryRecord();
    ResetGemRecord();
    ResetInclBlemRecord();
    ResetMetalRecord();
    ResetPearlRecord();
    ResetWatchRecord();
    ResetMiscRecord();
    // The component lists count from 1, as the program fills them.
    Diamonds.assign(1, Gem_Rec{});
    ColoredStones.assign(1, Gem_Rec{});
    Metals.assign(1, Metal_Rec{});
    Pearls.assign(1, Pearl_Rec{});
    Watches.assign(1, Watch_Rec{});
    Miscs.assign(1, Misc_Rec{});
    DiamondCount = ColoredStoneCount = MetalCount = PearlCount = WatchCount = MiscCount = 0;
    // One blank element with a count of 0, as for the component lists: the list's size is one more
    // than the number of selected items.
    SelectedItems.assign(1, Jewelry_Rec{});
    SelectedItemCount = 0;
    StepModified = ItemModified = LastFormOk = KeepUpdateDates = kFalse;
    EditMode = 0;
    Factors = Factors_Rec{};
    // Fixed texts rather than the machine's locale, so number formatting starts the same
    // everywhere.
    DecimalSeparator = QStringLiteral(".");
    ThousandsSeparator = QStringLiteral(",");
    CurrencySymbol = QStringLiteral("$");
    ScreenLabels.clear();
    ShapeNames.clear();
    StoneNames.clear();
    WatchBrandNames.clear();
}

} // namespace test
