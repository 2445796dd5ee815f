/*
 * Supports tests that save a whole jewelry item and check that it comes back unchanged. One Filler
 * is passed by reference through the full... builders, so its counter runs on across the item
 * record and the components that FillWholeItem puts into the global current item and component
 * lists. A test takes a copy with WholeItem::current, has the globals cleared and loaded again by
 * ItemFixture::reload, takes a second copy and hands both to ExpectSameItem. The component lists
 * count from 1, with slot 0 unused, and filling, copying and comparing all rely on that.
 */
#pragma once
// A fresh appraisal database with one stored client, and whole items filled so that every
// stored field of every record holds a value of its own.
#include "core/modService.h"
#include "data/AppraisalSchema.h"
#include "data/GemStones.h"
#include "data/Jewelry.h"
#include "data/TableFamily.h"
#include "tests/data/DataFixture.h"

#include <map>

namespace test {

// Gives each field it is handed the next value of one counter, so that no two fields hold
// the same value and a field bound to the wrong column shows.
struct Filler {
    // The last value handed out; the first field gets 1. It must stay below 32768 over a whole
    // item, or the int16_t fields would wrap and no longer be distinct.
    int n = 0;
    void operator()(int16_t& v) { v = int16_t(++n); }
    void operator()(int32_t& v) { v = ++n; }
    // The quarter is exact in binary, so the value can come back from storage bit for bit, and it
    // shows a fraction lost in an integer column: 7.25 would return as 7.
    void operator()(float& v) { v = float(++n) + 0.25f; }
    void operator()(double& v) { v = double(++n) + 0.25; }
    void operator()(QString& v) {
        // The apostrophe, the double quotes and the non-ASCII letter (U+00E9) show up text that is
        // badly quoted or wrongly encoded on its way to the database.
        v = QStringLiteral("t%1 it's \"quoted\" %2").arg(++n).arg(QChar(0x00e9));
    }
    // The comma fold runs from left to right, so values follow the order of the arguments. A field
    // left out of a call keeps its initial value, and a mix-up of its column can go unnoticed; a
    // new stored field therefore has to be added to the matching list below.
    template <class... T> void all(T&... fields) { ((*this)(fields), ...); }
    // Only a chosen entry advances n, which shifts the test for those after it. Starting at n = 0,
    // entry 0 is skipped (0), entry 1 is chosen (1, n becomes 1), entry 2 is skipped (2 + 1 = 3)
    // and entry 3 is chosen (3 + 1 = 4). Skipped entries, and those from `used` on, keep what they
    // held; `used` must not exceed N.
    template <size_t N> void flags(std::array<Flag_Rec, N>& list, int used) {
        for (int i = 0; i < used; ++i)
            if ((i + n) % 3 != 0) // some chosen, some not
                list[size_t(i)] = {kTrue, QStringLiteral("option %1 of %2").arg(i).arg(++n)};
    }
};

// One inclusion or blemish mark. The code comes from the caller instead of the counter, so it can
// be kept within a fixed range.
inline Incl_Blem_Rec mark(Filler& f, int16_t code) {
    Incl_Blem_Rec m;
    m.numIncl_Blem = code;
    f.all(m.txtIncl_Blem_Code, m.txtIncl_Blem);
    // Takes the parity of the counter without advancing it, so the value is 0 or 1 and, unlike the
    // other fields, not unique.
    m.numChart_Type = int16_t(f.n % 2);
    f.all(m.numIncl_Blem_Top, m.numIncl_Blem_Left);
    return m;
}

// A stone line with every stored field set, `inclusions` and `blemishes` marks, and some
// treatments and girdles chosen.
inline Gem_Rec fullGem(Filler& f, bool diamond, int inclusions, int blemishes) {
    // The id of -1 marks a stone not stored yet, as in the other builders, and the diamond flag is
    // the caller's choice; neither comes from the counter.
    Gem_Rec g;
    g.numDiamond_Rec = toFlag(diamond);
    g.numGem_Id = -1;
    f.all(g.numStone, g.txtStone, g.numShape, g.txtShape, g.numCutMethod, g.txtCutMethod,
          g.numQuantity, g.txtQuantity, g.numMounted_Unmounted, g.txtMounted_Unmounted,
          g.numType_Of_Weight, g.txtType_Of_Weight, g.numActual_Estimated, g.txtActual_Estimated,
          g.numWeight_Units, g.txtWeight_Units, g.numStone_Weight, g.txtStone_Weight,
          g.numTotal_Weight, g.txtTotal_Weight, g.numLength, g.txtLength, g.numWidth, g.txtWidth,
          g.numWidth2, g.txtWidth2, g.numDepth, g.txtDepth, g.numTable_Percent, g.txtTable_Percent,
          g.numPavilion_Depth_Percent, g.txtPavilion_Depth_Percent, g.numCrown_Angle,
          g.txtCrown_Angle, g.numGirdleVisible, g.txtGirdleVisible, g.numGirdle, g.numGirdle2,
          g.txtGirdle2, g.numBowTie, g.txtBowTie, g.numPhenomena, g.txtPhenomena, g.numBulgePresent,
          g.txtBulgePresent, g.numBulge, g.numCurvature, g.txtReference, g.numCulet, g.txtCulet,
          g.numPolish, g.txtPolish, g.numSymmetry, g.txtSymmetry, g.numFluorescence,
          g.txtFluorescence, g.numClarity, g.txtClarity, g.numColor, g.txtColor, g.numColor2,
          g.txtColor2, g.numColor_Enhancible, g.numIntensity, g.txtIntensity, g.numTransparency,
          g.txtTransparency, g.numTone, g.txtTone, g.numNature, g.txtNature, g.numType_Of_Price,
          g.numCost_Price, g.txtCost_Price, g.numDiscount, g.txtDiscount, g.numMarkup, g.txtMarkup,
          g.numRetail_Price, g.txtRetail_Price, g.txtDesc, g.numColor_Enhance, g.txtColor_Enhance,
          g.numPrint, g.numChart_Height, g.numIncl_Blem_Height);
    f.flags(g.Enhancements, kGemEnhancementCount);
    f.flags(g.Girdles, kGirdleCount);
    const Incl_Blem_Rec empty{-1, {}, {}, -1, -1, -1};
    // Inclusions get codes 0 to 15 and blemishes 16 to 23, starting over when the range is used
    // up: with 20 inclusions, number 16 has code 0 again. Slots past the requested number are set
    // to `empty` explicitly, so the whole array has a known content for the comparison; a request
    // above kInclBlemCount is cut to that size.
    for (int i = 0; i < kInclBlemCount; ++i) {
        g.Inclusions[size_t(i)] = i < inclusions ? mark(f, int16_t(i % 16)) : empty;
        g.Blemishes[size_t(i)] = i < blemishes ? mark(f, int16_t(16 + i % 8)) : empty;
    }
    return g;
}

inline Metal_Rec fullMetal(Filler& f) {
    Metal_Rec m;
    m.numMetal_Id = -1;
    f.all(m.numQuantity, m.txtQuantity, m.numColor, m.txtColor, m.numPurity, m.txtPurity,
          m.numTested_Stamped, m.txtTested_Stamped, m.numGiven_Weight, m.txtGiven_Weight,
          m.numWeight_Units, m.txtWeight_Units, m.numWeight_Incl_Gems, m.txtWeight_Incl_Gems,
          m.numTotal_Weight, m.numLength_Units, m.txtLength_Units, m.numLength, m.txtLength,
          m.numWidth_Units, m.txtWidth_Units, m.numWidth, m.txtWidth, m.numDiameter, m.txtDiameter,
          m.txtStyle, m.numCondition, m.txtCondition, m.numFinish, m.txtFinish, m.numMethod,
          m.txtMethod, m.txtTrade_Marks, m.numType_Of_Price, m.numCost_Price, m.txtCost_Price,
          m.numDiscount, m.txtDiscount, m.numMarkup, m.txtMarkup, m.numRetail_Price,
          m.txtRetail_Price, m.txtDesc);
    // Runs after the plain fields, so which metals are chosen depends on the counter reached by
    // then and differs between records.
    f.flags(m.PreciousMetals, kPreciousMetalCount);
    return m;
}

inline Pearl_Rec fullPearl(Filler& f) {
    Pearl_Rec p;
    p.numPearl_Id = -1;
    f.all(p.txtQuantity, p.numQuantity, p.numSize, p.txtSize, p.numStrand, p.numMax_Size,
          p.txtMax_Size, p.numLength_Units, p.txtLength_Units, p.numLength, p.txtLength,
          p.numLength1, p.txtLength1, p.numLength2, p.txtLength2, p.numComposition,
          p.txtComposition, p.numStyle, p.txtStyle, p.numNature, p.txtNature, p.numSurface,
          p.txtSurface, p.numColor, p.txtColor, p.numShape, p.txtShape, p.numCircled, p.numNacre,
          p.txtNacre, p.numLuster, p.txtLuster, p.numOrient, p.txtOrient, p.numMatching,
          p.txtMatching, p.numType_Of_Price, p.numCost_Price, p.txtCost_Price, p.numDiscount,
          p.txtDiscount, p.numMarkup, p.txtMarkup, p.numRetail_Price, p.txtRetail_Price, p.txtDesc);
    f.flags(p.Enhancements, kPearlEnhancementCount);
    return p;
}

inline Watch_Rec fullWatch(Filler& f) {
    Watch_Rec w;
    w.numWatch_Id = -1;
    f.all(w.numQuantity, w.txtQuantity, w.numType, w.txtType, w.numWithCover, w.txtWithCover,
          w.txtBrand, w.txtModel, w.txtSerial, w.numSizeGender, w.txtSizeGender, w.numDiameter,
          w.txtDiameter, w.numShape, w.txtShape, w.numCrystal, w.txtCrystal, w.numDialColor,
          w.txtDialColor, w.numStrapColor, w.txtStrapColor, w.numBuckle, w.numMechanism,
          w.txtMechanism, w.numJewels, w.numType_Of_Price, w.numCost_Price, w.txtCost_Price,
          w.numDiscount, w.txtDiscount, w.numMarkup, w.txtMarkup, w.numRetail_Price,
          w.txtRetail_Price, w.txtDesc);
    // Each list continues the same counter, so the option texts differ between the lists even
    // where the index is the same.
    f.flags(w.Displays, kWatchDisplayCount);
    f.flags(w.NumericSystems, kWatchNumericSystemCount);
    f.flags(w.Bands, kWatchBandCount);
    f.flags(w.Features, kWatchFeatureCount);
    f.flags(w.DiamondLocations, kWatchDiamondLocationCount);
    f.flags(w.GemstoneLocations, kWatchGemstoneLocationCount);
    return w;
}

inline Misc_Rec fullMisc(Filler& f) {
    Misc_Rec m;
    m.numMisc_Id = -1;
    f.all(m.txtQuantity, m.numQuantity, m.numType_Of_Price, m.numCost_Price, m.txtCost_Price,
          m.numDiscount, m.txtDiscount, m.numMarkup, m.txtMarkup, m.numRetail_Price,
          m.txtRetail_Price, m.txtDesc);
    return m;
}

// Entries 1 to count of a component array; entry 0 unused.
template <class Rec, class Make>
void fillList(std::vector<Rec>& list, int16_t& count, int n, Make make) {
    // Replaces whatever the list held, leaving a default record in slot 0. `make` then runs
    // exactly n times, in order, which the callers with a running index depend on.
    list.assign(size_t(n) + 1, Rec{});
    for (int i = 1; i <= n; ++i)
        list[size_t(i)] = make();
    count = int16_t(n);
}

// The current item := a new item (id -1) with every stored field set and components of
// every kind: diamonds with 20, 5 and no inclusions, two colored stones, metals, pearls, a
// watch and other items; some instruments and printed components chosen.
inline void FillWholeItem(Filler& f) {
    // A reference to the global record, so every assignment below changes the current item itself.
    Jewelry_Rec& j = CurrentJewelry;
    j = Jewelry_Rec{};
    j.numJewelry_Id = -1;
    // The date is fixed and not drawn from the counter, because the text and the year, month and
    // day have to describe the same valid day.
    const QDate created(2019, 11, 28);
    j.txtDate = ShortDateText(created);
    j.numYear = 2019;
    j.numMonth = 11;
    j.numDay = 28;
    j.txtU_Date = ShortDateText(created);
    j.numU_Year = 2019;
    j.numU_Month = 11;
    j.numU_Day = 28;
    f.all(j.numAppraisal_Type, j.txtAppraisal_Type, j.txtAppraisal_Reference, j.txtToday_Gold,
          j.txtToday_Platinum, j.txtToday_Silver, j.txtExecutor, j.txtDeceased, j.txtDOD,
          j.txtJewelry_Code, j.txtCertNo, j.numJewelry, j.txtJewelry, j.numGrading_System,
          j.txtGrading_System, j.numDiamonds_Total_Value, j.numGemStones_Total_Value,
          j.numMetals_Total_Value, j.numPearls_Total_Value, j.numWatches_Total_Value,
          j.numMiscs_Total_Value, j.numJewelry_Manual_Value, j.txtJewelry_Manual_Value,
          j.numAdditional_Costs, j.txtAdditional_Costs, j.numType_Of_Tax, j.numTax_Percent,
          j.txtTax_Percent, j.numTax, j.numType_Of_Tax2, j.numTax_Percent2, j.txtTax_Percent2,
          j.numTax2, j.numType_Of_Sale, j.numSale_Price, j.txtSale_Price, j.numBefore_Tax_Value,
          j.numGrand_Total_Value);
    // Set by hand to carry a line break, which the counter's texts do not have.
    j.txtDesc = QStringLiteral("A ring\r\nwith two lines");
    j.numPrinted_Component = {kTrue, 0, 0, kTrue, 0};
    f.flags(j.Instruments, kInstrumentCount);

    // One entry for each diamond, read through k. The number of diamonds below must not exceed the
    // entries here, or k would run past the end.
    const int inclusions[] = {20, 5, 0};
    int k = 0;
    fillList(Diamonds, DiamondCount, 3, [&] { return fullGem(f, true, inclusions[k++], 3); });
    // Here the blemishes are the long list: 20 marks over 8 codes, so codes 16 to 19 occur three
    // times and 20 to 23 twice.
    fillList(ColoredStones, ColoredStoneCount, 2, [&] { return fullGem(f, false, 2, 20); });
    fillList(Metals, MetalCount, 2, [&] { return fullMetal(f); });
    fillList(Pearls, PearlCount, 2, [&] { return fullPearl(f); });
    fillList(Watches, WatchCount, 1, [&] { return fullWatch(f); });
    fillList(Miscs, MiscCount, 2, [&] { return fullMisc(f); });
}

// The item and its components as they stand, for comparing a loaded item with a saved one.
struct WholeItem {
    Jewelry_Rec item;
    std::vector<Gem_Rec> diamonds, coloredStones;
    std::vector<Metal_Rec> metals;
    std::vector<Pearl_Rec> pearls;
    std::vector<Watch_Rec> watches;
    std::vector<Misc_Rec> miscs;

    // Entries 1 to the count of each array; with `withoutIds` every component id is 0.
    static WholeItem current(bool withoutIds) {
        // Copies the globals, so later changes to them, such as a reload, leave this snapshot
        // alone.
        WholeItem w;
        w.item = CurrentJewelry;
        auto take = [withoutIds](const auto& list, int16_t count, auto id) {
            // Entry i of the copy is entry i + 1 of the list. The list needs at least count + 1
            // entries, so slot 0 has to exist even when the count is 0.
            std::decay_t<decltype(list)> out(list.begin() + 1, list.begin() + 1 + count);
            // `id` is a pointer to the id member, which lets one lambda serve every record type.
            // Clearing the ids allows comparing components whose ids differ between two snapshots;
            // the item's own numJewelry_Id is not cleared.
            if (withoutIds)
                for (auto& e : out)
                    e.*id = 0;
            return out;
        };
        w.diamonds = take(Diamonds, DiamondCount, &Gem_Rec::numGem_Id);
        w.coloredStones = take(ColoredStones, ColoredStoneCount, &Gem_Rec::numGem_Id);
        w.metals = take(Metals, MetalCount, &Metal_Rec::numMetal_Id);
        w.pearls = take(Pearls, PearlCount, &Pearl_Rec::numPearl_Id);
        w.watches = take(Watches, WatchCount, &Watch_Rec::numWatch_Id);
        w.miscs = take(Miscs, MiscCount, &Misc_Rec::numMisc_Id);
        return w;
    }
    // Compares member by member, including the length of each list, so a missing or additional
    // component counts as a difference.
    bool operator==(const WholeItem&) const = default;
};

// Compares part by part, so that a failure names the part that differs.
inline void ExpectSameItem(const WholeItem& actual, const WholeItem& expected) {
    // EXPECT and not ASSERT: the remaining parts are still compared after a mismatch, and one run
    // reports every part that differs.
    EXPECT_TRUE(actual.item == expected.item) << "the item record";
    EXPECT_TRUE(actual.diamonds == expected.diamonds) << "diamonds";
    EXPECT_TRUE(actual.coloredStones == expected.coloredStones) << "colored stones";
    EXPECT_TRUE(actual.metals == expected.metals) << "metals";
    EXPECT_TRUE(actual.pearls == expected.pearls) << "pearls";
    EXPECT_TRUE(actual.watches == expected.watches) << "watches";
    EXPECT_TRUE(actual.miscs == expected.miscs) << "other items";
}

class ItemFixture : public DataFixture {
protected:
    ItemFixture() {
        // Has to come before AddClientRecord, which needs the working database open. The path was
        // set by the base constructor.
        openFresh();
        // Margins is global, so it is reset to keep values of an earlier test out of this one.
        Margins = Margin_Rec{};
        CurrentClient = Client_Rec{};
        CurrentClient.numClient_Id = -1;
        CurrentClient.txtLast = QStringLiteral("Lee");
        AddClientRecord();
    }
    ~ItemFixture() override {
        // This destructor runs before the one of DataFixture, so these tables are closed before
        // the base rolls back open transactions and closes the databases.
        JewelryList.close();
        JewelryTable.close();
        ColoredStonesTable.close();
        GirdlesTable.close();
    }

    // The number of rows of every appraisal table that satisfy `criteria` ("" = all rows of
    // every table; otherwise the tables from 2Jewelry down).
    std::map<std::string, int> rowCounts(const QString& criteria = {}) const {
        std::map<std::string, int> counts;
        // A table that the open database does not have gets no entry, which is not the same as an
        // entry of 0 when two maps are compared. The same criteria go to each table counted, so
        // they may name only columns that all of those have.
        for (const auto& t : data::schema::AppraisalTables()) {
            const QString table = data::NameText(t.name);
            if ((t.level() >= 2 || criteria.isEmpty()) && AppraisalDatabase.hasTable(table))
                counts[std::string(t.name)] = AppraisalDatabase.countRows(table, criteria);
        }
        return counts;
    }
    // The rows of the current item in every table from 2Jewelry down.
    std::map<std::string, int> itemRowCounts() const { return rowCounts(data::ItemCriteria()); }

    // The current item as a freshly started program would see it: the records cleared, then
    // the item loaded by its keys.
    void reload(int32_t itemId) {
        // The clearing comes first and the id is set afterwards, so the reset cannot wipe it.
        // CurrentClient is left alone, so the client stays the current one.
        ResetJewelryRecord();
        CurrentGem = Gem_Rec{};
        CurrentJewelry.numJewelry_Id = itemId;
        // A failed ASSERT only leaves this function; the calling test goes on unless it checks for
        // the failure itself.
        ASSERT_TRUE(LoadJewelryItem());
    }
};

} // namespace test
