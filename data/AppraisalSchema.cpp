/*
 * Describes the tables, columns, owner keys and indexes of the appraisal database as constant data
 * and answers lookups on them. Small builder functions make the Column values, the column and
 * index arrays are gathered in kTables, and the Table methods and free functions search that data.
 * One description serves all schema versions: tables and columns carry the version they start in,
 * and a column may carry its last one, so callers filter by version themselves. Table and column
 * names are compared without regard to case. The lists of descendant tables are worked out once,
 * on first use.
 */
#include "data/AppraisalSchema.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <stdexcept>
#include <string>
#include <vector>

namespace data::schema {
namespace {

// Sets the autoNumber flag, by which Table::counter() finds the number that a table hands out
// itself. counter() stops at the first flagged column, so a table should use this at most once.
constexpr Column Auto(std::string_view n, int16_t since = 1) {
    return {n, Type::Long, 0, true, since};
}
// The same type as Auto without the flag, as used for keys repeated from an owning row: numGem_Id
// is Auto in kGemStones but Lng in kGirdles. Flagging it there too would make counter() return the
// owner's key, which stands ahead of numGirdle_Id.
constexpr Column Lng(std::string_view n, int16_t since = 1) {
    return {n, Type::Long, 0, false, since};
}
constexpr Column Int(std::string_view n, int16_t since = 1) {
    return {n, Type::Integer, 0, false, since};
}
constexpr Column Sng(std::string_view n, int16_t since = 1) {
    return {n, Type::Single, 0, false, since};
}
// A money amount.
constexpr Column Amt(std::string_view n, int16_t since = 1) {
    // The 0 fills the `until` position, which has to be given because the money flag comes after
    // it. Amounts have the same Type::Single as measures and percentages, so this flag is what
    // tells numTax from numTax_Percent.
    return {n, Type::Single, 0, false, since, 0, true};
}
// Here the second argument is the size and the third the version, while the other builders with a
// version take it second. Int("x", 4) is a column since version 4, but Txt("x", 4) would be a
// column of size 4 since version 1.
constexpr Column Txt(std::string_view n, int16_t size, int16_t since = 1) {
    return {n, Type::Text, size, false, since};
}
// A text column of the first schema versions up to `until`.
constexpr Column TxtUntil(std::string_view n, int16_t size, int16_t until) {
    // `since` is fixed at 1, and `until` is the last version that has the column, not the first
    // without it: txtGirdle is given 2 and is gone from the definition of version 3.
    return {n, Type::Text, size, false, 1, until};
}
constexpr Column Yes(std::string_view n, int16_t since = 1) {
    return {n, Type::Boolean, 0, false, since};
}
// Takes no version, so a date column that came later has to be written out in full, as txtU_Date
// is in kReports.
constexpr Column Dat(std::string_view n) { return {n, Type::Date, 0, false, 1}; }
constexpr Column Bin(std::string_view n, int16_t since = 1) {
    return {n, Type::Binary, 0, false, since};
}
constexpr Column Mem(std::string_view n, int16_t since = 1) {
    return {n, Type::Memo, 0, false, since};
}

// The columns of a table made of parts, in order.
template <size_t... N> constexpr auto join(const std::array<Column, N>&... parts) {
    // The length is the sum of the parts' lengths, known at compile time: kMiscs has 5 + 9 + 1 =
    // 15 columns. A column added to a part therefore needs no count changed anywhere.
    std::array<Column, (N + ...)> out{};
    // Start of the next part in `out`. The fold over the comma operator runs from left to right,
    // so the parts land in argument order; for kMiscs the three copies start at 0, 5 and 14.
    size_t at = 0;
    ((std::copy(parts.begin(), parts.end(), out.begin() + at), at += N), ...);
    return out;
}

// The price block of every component: the pricing method, then cost, discount, markup and
// retail price, each with its text as typed.
constexpr std::array<Column, 9> PriceBlock(int16_t since = 1) {
    // `since` applies to all nine columns. A table that came later has to pass its own version, as
    // kMiscs passes 3 and kWatches 4; with the default, its price columns would be marked as
    // present from version 1.
    return {Int("numType_Of_Price", since),   Amt("numCost_Price", since),
            Txt("txtCost_Price", 50, since),  Amt("numDiscount", since),
            Txt("txtDiscount", 50, since),    Amt("numMarkup", since),
            Txt("txtMarkup", 50, since),      Amt("numRetail_Price", since),
            Txt("txtRetail_Price", 50, since)};
}

// ---- Keys of the owning rows --------------------------------------------------------------
constexpr std::string_view kClientKeys[] = {"numClient_Id"};
// Each key list runs from the outermost owner inwards and ends with the counter of the owning
// table itself. The spelling differs from the owners' own columns (numClient_ID, numJewelry_ID),
// so a comparison of these names must ignore case.
constexpr std::string_view kItemKeys[] = {"numClient_Id", "numJewelry_Id"};
// Diamond and colored-stone lines share one table, and numDiamond_Rec, which tells them apart, is
// part of the key. Rows below a stone line carry it along with numGem_Id.
constexpr std::string_view kGemKeys[] = {"numClient_Id", "numJewelry_Id", "numDiamond_Rec",
                                         "numGem_Id"};
constexpr std::string_view kMetalKeys[] = {"numClient_Id", "numJewelry_Id", "numMetal_Id"};
constexpr std::string_view kPearlKeys[] = {"numClient_Id", "numJewelry_Id", "numPearl_Id"};
constexpr std::string_view kWatchKeys[] = {"numClient_Id", "numJewelry_Id", "numWatch_Id"};

// clang-format off
// ---- 0Parameter_Rec: named values of the database ("Version", "NoNo") ----------------------
constexpr Column kParameterRec[] = {
    Txt("Parmameter_Id", 50),
    Txt("Last_Client", 50),
};
// An index gives its name, its columns and a flag. The column has to be spelled as in the list
// above, odd as that spelling is, so a change to one needs the same change to the other.
constexpr Index kParameterRecIdx[] = {{"PrimaryKey", "Parmameter_Id", true}};

// ---- 1Clients ------------------------------------------------------------------------------
constexpr Column kClients[] = {
    Auto("numClient_ID"),
    Int("numYear"),
    Int("numMonth"),
    Int("numDay"),
    Dat("txtDate"),
    Int("numU_Year"),
    Int("numU_Month"),
    Int("numU_Day"),
    Dat("txtU_Date"),
    Txt("txtFirst", 100),
    Txt("txtMI", 10),
    Txt("txtLast", 100),
    Txt("txtStreet", 100),
    Txt("txtCity", 100),
    Txt("txtState", 50),
    Txt("txtZip", 50),
    Txt("txtTelephone", 50),
    Int("numPicture"),
    Txt("txtPicture", 255),
    Bin("picPicture"),
    Mem("txtComments"),
};
// An index over several columns separates them with semicolons, and their order counts: Names goes
// by last name first, then first name, middle initial and zip.
constexpr Index kClientsIdx[] = {
    {"Names", "txtLast;txtFirst;txtMI;txtZip", false},
    {"Zip", "txtZip", false},
    {"Telephone", "txtTelephone", false},
};

// ---- 2Jewelry ------------------------------------------------------------------------------
constexpr Column kJewelry[] = {
    Lng("numClient_Id"),
    Auto("numJewelry_ID"),
    Int("numYear"),
    Int("numMonth"),
    Int("numDay"),
    Dat("txtDate"),
    Int("numU_Year"),
    Int("numU_Month"),
    Int("numU_Day"),
    Dat("txtU_Date"),
    Int("numAppraisal_Type"),
    Txt("txtAppraisal_Type", 50),
    Txt("txtAppraisal_Reference", 50),
    Txt("txtToday_Gold", 50),
    Txt("txtToday_Platinum", 50, 3),
    Txt("txtToday_Silver", 50, 3),
    Txt("txtExecutor", 50, 4),
    Txt("txtDeceased", 50, 4),
    Txt("txtDOD", 50, 4),
    Txt("txtJewelry_Code", 50),
    Txt("txtCertNo", 50),
    Int("numPicture"),
    Txt("txtPicture", 255),
    Bin("picPicture"),
    Int("numPicture2", 4),
    Txt("txtPicture2", 255, 4),
    Bin("picPicture2", 4),
    Mem("txtDesc"),
    Int("numJewelry"),
    Txt("txtJewelry", 50),
    Int("numGrading_System"),
    Txt("txtGrading_System", 50),
    Amt("numDiamonds_Total_Value"),
    Amt("numGemStones_Total_Value"),
    Amt("numMetals_Total_Value"),
    Amt("numPearls_Total_Value"),
    Amt("numWatches_Total_Value", 4),
    Amt("numMiscs_Total_Value", 3),
    Amt("numJewelry_Manual_Value"),
    Txt("txtJewelry_Manual_Value", 50),
    Amt("numAdditional_Costs"),
    Txt("txtAdditional_Costs", 50),
    Int("numType_Of_Tax"),
    Sng("numTax_Percent"),
    Txt("txtTax_Percent", 50),
    Amt("numTax"),
    Int("numType_Of_Tax2", 3),
    Sng("numTax_Percent2", 3),
    Txt("txtTax_Percent2", 50, 3),
    Amt("numTax2", 3),
    Int("numType_Of_Sale", 2),
    Amt("numSale_Price", 2),
    Txt("txtSale_Price", 50, 2),
    Amt("numBefore_Tax_Value"),
    Amt("numGrand_Total_Value"),
};
// Built on the owner's key rather than on numJewelry_ID, so it serves to find the items of one
// client.
constexpr Index kJewelryIdx[] = {{"Client", "numClient_Id", false}};

// ---- 3GemStones: diamond and colored-stone lines ------------------------------------------
constexpr auto kGemStones = join(
    std::array{
        Lng("numClient_Id"),
        Lng("numJewelry_Id"),
        Yes("numDiamond_Rec"),
        Auto("numGem_Id"),
        Int("numStone"),
        Txt("txtStone", 50),
        Int("numShape"),
        Txt("txtShape", 50),
        Int("numCutMethod", 4),
        Txt("txtCutMethod", 50, 4),
        Int("numQuantity"),
        Txt("txtQuantity", 10),
        Int("numMounted_Unmounted"),
        Txt("txtMounted_Unmounted", 50),
        Int("numType_Of_Weight"),
        Txt("txtType_Of_Weight", 50),
        Int("numActual_Estimated"),
        Txt("txtActual_Estimated", 50),
        Int("numWeight_Units"),
        Txt("txtWeight_Units", 50),
        Sng("numStone_Weight"),
        Txt("txtStone_Weight", 50),
        Sng("numTotal_Weight"),
        Txt("txtTotal_Weight", 50),
        Sng("numLength"),
        Txt("txtLength", 50),
        Sng("numWidth"),
        Txt("txtWidth", 50),
        Sng("numWidth2"),
        Txt("txtWidth2", 50),
        Sng("numDepth"),
        Txt("txtDepth", 50),
        Int("numTable_Percent"),
        Txt("txtTable_Percent", 50),
        Sng("numPavilion_Depth_Percent"),
        Txt("txtPavilion_Depth_Percent", 50),
        Sng("numCrown_Angle"),
        Txt("txtCrown_Angle", 50),
        Int("numGirdleVisible", 3),
        Txt("txtGirdleVisible", 50, 3),
        Int("numGirdle"),
        // The girdle's caption of schema versions 1 and 2; the step to version 3 copies it
        // into the girdle list. Converted files keep the column, unused; fresh files lack it.
        TxtUntil("txtGirdle", 50, 2),
        Int("numGirdle2"),
        Txt("txtGirdle2", 50),
        Int("numBowTie"),
        Txt("txtBowTie", 50),
        Int("numPhenomena", 4),
        Txt("txtPhenomena", 50, 4),
        Int("numBulgePresent", 3),
        Txt("txtBulgePresent", 50, 3),
        Int("numBulge"),
        Int("numCurvature", 4),
        Txt("txtReference", 50),
        Int("numCulet"),
        Txt("txtCulet", 50),
        Int("numPolish"),
        Txt("txtPolish", 50),
        Int("numSymmetry"),
        Txt("txtSymmetry", 50),
        Int("numFluorescence"),
        Txt("txtFluorescence", 50),
        Int("numClarity"),
        Txt("txtClarity", 50),
        Int("numColor"),
        Txt("txtColor", 50),
        Int("numColor2"),
        Txt("txtColor2", 50),
        Int("numColor_Enhancible"),
        Int("numIntensity"),
        Txt("txtIntensity", 50),
        Int("numTransparency"),
        Txt("txtTransparency", 50),
        Int("numTone"),
        Txt("txtTone", 50),
        Int("numNature"),
        Txt("txtNature", 50),
    },
    PriceBlock(),
    std::array{
        Mem("txtDesc"),
        Int("numColor_Enhance"),
        Txt("txtColor_Enhance", 50),
        Int("numPrint"),
        Int("numChart_Height"),
        Int("numIncl_Blem_Height"),
    });
// With numDiamond_Rec as the last column, the diamond lines of an item can be picked out apart
// from its colored stones, while the first two columns alone still lead to both.
constexpr Index kGemStonesIdx[] = {{"Item", "numClient_Id;numJewelry_Id;numDiamond_Rec", false}};

// ---- 3Instruments --------------------------------------------------------------------------
constexpr Column kInstruments[] = {
    Lng("numClient_Id"),
    Lng("numJewelry_Id"),
    Auto("numInstrument_Id"),
    Int("numInstrument"),
    Txt("txtInstrument", 50),
};
// Shared by the instruments, metals, pearls and printed components in kTables, so it may name only
// columns that all four tables have.
constexpr Index kItemIdx[] = {{"Item", "numClient_Id;numJewelry_Id", false}};

// ---- 3Metals -------------------------------------------------------------------------------
constexpr auto kMetals = join(
    std::array{
        Lng("numClient_Id"),
        Lng("numJewelry_Id"),
        Auto("numMetal_Id"),
        Int("numQuantity"),
        Txt("txtQuantity", 10),
        Int("numColor"),
        Txt("txtColor", 50),
        Int("numPurity"),
        Txt("txtPurity", 50),
        Int("numTested_Stamped"),
        Txt("txtTested_Stamped", 50),
        Sng("numGiven_Weight"),
        Txt("txtGiven_Weight", 50),
        Int("numWeight_Units"),
        Txt("txtWeight_Units", 50),
        Int("numWeight_Incl_Gems"),
        Txt("txtWeight_Incl_Gems", 50),
        Sng("numTotal_Weight"),
        Int("numLength_Units"),
        Txt("txtLength_Units", 50),
        Sng("numLength"),
        Txt("txtLength", 50),
        Int("numWidth_Units"),
        Txt("txtWidth_Units", 50),
        Sng("numWidth"),
        Txt("txtWidth", 50),
        Sng("numDiameter", 4),
        Txt("txtDiameter", 20, 4),
        Txt("txtStyle", 50),
        Int("numCondition"),
        Txt("txtCondition", 50),
        Int("numFinish"),
        Txt("txtFinish", 50),
        Int("numMethod"),
        Txt("txtMethod", 50),
        Txt("txtTrade_Marks", 50),
    },
    PriceBlock(),
    std::array{
        Mem("txtDesc"),
    });

// ---- 3Miscs (version 3) --------------------------------------------------------------------
constexpr auto kMiscs = join(
    std::array{
        Lng("numClient_Id", 3),
        Lng("numJewelry_Id", 3),
        Auto("numMisc_Id", 3),
        Int("numQuantity", 3),
        Txt("txtQuantity", 10, 3),
    },
    PriceBlock(3),
    std::array{
        Mem("txtDesc", 3),
    });
// The owner's keys come first and the table's own counter last, so one index both identifies a row
// and groups the rows of an item. The component tables of version 1 have just the unflagged index
// on the owner's keys.
constexpr Index kMiscsIdx[] = {{"PrimaryKey", "numClient_Id;numJewelry_Id;numMisc_Id", true}};

// ---- 3Pearls -------------------------------------------------------------------------------
constexpr auto kPearls = join(
    std::array{
        Lng("numClient_Id"),
        Lng("numJewelry_Id"),
        Auto("numPearl_Id"),
        Txt("txtQuantity", 10),
        Int("numQuantity"),
        Sng("numSize"),
        Txt("txtSize", 50),
        Int("numStrand", 4),
        Sng("numMax_Size"),
        Txt("txtMax_Size", 50),
        Int("numLength_Units"),
        Txt("txtLength_Units", 50),
        Sng("numLength"),
        Txt("txtLength", 50),
        Sng("numLength1", 4),
        Txt("txtLength1", 20, 4),
        Sng("numLength2", 4),
        Txt("txtLength2", 20, 4),
        Int("numComposition"),
        Txt("txtComposition", 50),
        Int("numStyle"),
        Txt("txtStyle", 50),
        Int("numNature"),
        Txt("txtNature", 50),
        Int("numSurface"),
        Txt("txtSurface", 50),
        Int("numColor"),
        Txt("txtColor", 50),
        Int("numShape"),
        Txt("txtShape", 50),
        Int("numCircled", 4),
        Int("numNacre"),
        Txt("txtNacre", 50),
        Int("numLuster"),
        Txt("txtLuster", 50),
        Int("numOrient"),
        Txt("txtOrient", 50),
        Int("numMatching", 4),
        Txt("txtMatching", 50, 4),
    },
    PriceBlock(),
    std::array{
        Mem("txtDesc"),
    });

// ---- 3Printed_Components -------------------------------------------------------------------
constexpr Column kPrintedComponents[] = {
    Lng("numClient_Id"),
    Lng("numJewelry_Id"),
    Auto("numPrinted_Component_Id"),
    Int("numPrinted_Component"),
};

// ---- 3Watches (version 4) ------------------------------------------------------------------
constexpr auto kWatches = join(
    std::array{
        Lng("numClient_Id", 4),
        Lng("numJewelry_Id", 4),
        Auto("numWatch_Id", 4),
        Int("numQuantity", 4),
        Txt("txtQuantity", 10, 4),
        Int("numType", 4),
        Txt("txtType", 50, 4),
        Int("numWithCover", 4),
        Txt("txtWithCover", 50, 4),
        Txt("txtBrand", 50, 4),
        Txt("txtModel", 50, 4),
        Txt("txtSerial", 50, 4),
        Int("numSizeGender", 4),
        Txt("txtSizeGender", 50, 4),
        Sng("numDiameter", 4),
        Txt("txtDiameter", 50, 4),
        Int("numShape", 4),
        Txt("txtShape", 50, 4),
        Int("numCrystal", 4),
        Txt("txtCrystal", 50, 4),
        Int("numDialColor", 4),
        Txt("txtDialColor", 50, 4),
        Int("numStrapColor", 4),
        Txt("txtStrapColor", 50, 4),
        Int("numBuckle", 4),
        Int("numMechanism", 4),
        Txt("txtMechanism", 50, 4),
        Int("numJewels", 4),
    },
    PriceBlock(4),
    std::array{
        Mem("txtDesc", 4),
    });
// Laid out like the index of kMiscs, with numWatch_Id as the closing counter. Its three columns
// are also kWatchKeys, by which the watch component rows refer to their watch.
constexpr Index kWatchesIdx[] = {{"PrimaryKey", "numClient_Id;numJewelry_Id;numWatch_Id", true}};

// ---- 4Enhancements: treatments of a stone line ---------------------------------------------
constexpr Column kEnhancements[] = {
    Lng("numClient_Id"),
    Lng("numJewelry_Id"),
    Yes("numDiamond_Rec"),
    Lng("numGem_Id"),
    Int("numEnhancement"),
    Txt("txtEnhancement", 50),
    Auto("numEnhancement_Id"),
};
// The same four columns as kGemKeys, in the same order, so it gathers the rows of one stone line.
// The enhancements and the plotted marks both use it; a column that only one of them has cannot go
// in here.
constexpr Index kGemChildIdx[] = {
    {"Parent", "numClient_Id;numJewelry_Id;numDiamond_Rec;numGem_Id", false}};

// ---- 4Girdles (version 3) ------------------------------------------------------------------
constexpr Column kGirdles[] = {
    Lng("numClient_Id", 3),
    Lng("numJewelry_Id", 3),
    Yes("numDiamond_Rec", 3),
    Lng("numGem_Id", 3),
    Auto("numGirdle_Id", 3),
    Int("numGirdle", 3),
    Txt("txtGirdle", 50, 3),
};
// numGirdle_Id at the end is what lets one stone line have several girdle rows; the four columns
// before it are the same for all of them.
constexpr Index kGirdlesIdx[] = {
    {"PrimaryKey", "numClient_Id;numJewelry_Id;numDiamond_Rec;numGem_Id;numGirdle_Id", true}};

// ---- 4Incl_Blems: plotted marks of a stone line --------------------------------------------
constexpr Column kInclBlems[] = {
    Lng("numClient_Id"),
    Lng("numJewelry_Id"),
    Yes("numDiamond_Rec"),
    Lng("numGem_Id"),
    Yes("numIncl_Rec"),
    Int("numIncl_Blem"),
    Txt("txtIncl_Blem_Code", 50),
    Txt("txtIncl_Blem", 255),
    Int("numChart_Type"),
    Int("numIncl_Blem_Top"),
    Int("numIncl_Blem_Left"),
    Auto("Incl_Blem_Id"),
};

// ---- 4Pearl_Enhancements (version 4) -------------------------------------------------------
constexpr Column kPearlEnhancements[] = {
    Lng("numClient_Id", 4),
    Lng("numJewelry_Id", 4),
    Lng("numPearl_Id", 4),
    Auto("numEnhancement_Id", 4),
    Int("numEnhancement", 4),
    Txt("txtEnhancement", 50, 4),
};
// The first three columns are kPearlKeys. The counter has the same name as the one in
// kEnhancements but belongs to a different table, so a number from one says nothing about the
// other.
constexpr Index kPearlEnhancementsIdx[] = {
    {"PrimaryKey", "numClient_Id;numJewelry_Id;numPearl_Id;numEnhancement_Id", true}};

// ---- 4Precious_Metals: no counter column of its own ----------------------------------------
constexpr Column kPreciousMetals[] = {
    Lng("numClient_Id"),
    Lng("numJewelry_Id"),
    Lng("numMetal_Id"),
    Int("numMetal"),
    Txt("txtMetal", 50),
};
// Several metals may belong to one metal line, and these three keys are then equal in all of their
// rows. Table::counter() returns null for this table, so code that handles tables in general must
// allow for that.
constexpr Index kPreciousMetalsIdx[] = {
    {"Parent", "numClient_Id;numJewelry_Id;numMetal_Id", false}};

// ---- 4Watch_Components (version 4) ---------------------------------------------------------
constexpr Column kWatchComponents[] = {
    Lng("numClient_Id", 4),
    Lng("numJewelry_Id", 4),
    Lng("numWatch_Id", 4),
    Int("numComponent_Type", 4),
    Auto("numWatch_Component_Id", 4),
    Int("numComponent", 4),
    Txt("txtComponent", 50, 4),
};
// numComponent_Type stands between the watch's keys and the counter, so the components of one type
// lie together within a watch. A search by numWatch_Component_Id without the type cannot use the
// full key.
constexpr Index kWatchComponentsIdx[] = {
    {"PrimaryKey", "numClient_Id;numJewelry_Id;numWatch_Id;numComponent_Type;numWatch_Component_Id",
     true}};

// ---- 5Reports: the reports program's work table (version 4) --------------------------------
constexpr Column kReports[] = {
    Lng("numClient_Id", 4),
    Lng("numJewelry_Id", 4),
    Txt("txtFirst", 100, 4),
    Txt("txtMI", 10, 4),
    Txt("txtLast", 100, 4),
    Txt("txtStreet", 100, 4),
    Txt("txtCity", 100, 4),
    Txt("txtState", 50, 4),
    Txt("txtZip", 50, 4),
    Txt("txtTelephone", 50, 4),
    Txt("txtJewelry", 50, 4),
    Mem("txtDesc", 4),
    Txt("txtAppraisal_Type", 50, 4),
    Txt("txtCertNo", 50, 4),
    Amt("numGrand_Total_Value", 4),
    {"txtU_Date", Type::Date, 0, false, 4},
    Txt("txtJewelry_Code", 50, 4),
    Txt("txtExecutor", 50, 4),
};
// The one PrimaryKey entry whose flag is false. It holds names, a date and a certificate number
// but no counter, and two rows can agree in all of these.
constexpr Index kReportsIdx[] = {
    {"PrimaryKey", "txtLast;txtMI;txtFirst;txtU_Date;txtCertNo", false}};

// clang-format on
using namespace names;
// A row gives the table's name, first version, owner, the owner's key columns, its own columns and
// its indexes. A table without an owner has an empty parent and no keys. The rows only refer to
// the arrays above, which live as long as the program. Keep an owner ahead of its children, since
// callers of AppraisalTables() get this order, and keep a table's first version in step with its
// columns: kMiscs says 3 in both places.
constexpr Table kTables[] = {
    {ParameterRec, 1, "", {}, kParameterRec, kParameterRecIdx},
    {Clients, 1, "", {}, kClients, kClientsIdx},
    {Jewelry, 1, Clients, kClientKeys, kJewelry, kJewelryIdx},
    {GemStones, 1, Jewelry, kItemKeys, kGemStones, kGemStonesIdx},
    {Instruments, 1, Jewelry, kItemKeys, kInstruments, kItemIdx},
    {Metals, 1, Jewelry, kItemKeys, kMetals, kItemIdx},
    {Miscs, 3, Jewelry, kItemKeys, kMiscs, kMiscsIdx},
    {Pearls, 1, Jewelry, kItemKeys, kPearls, kItemIdx},
    {PrintedComponents, 1, Jewelry, kItemKeys, kPrintedComponents, kItemIdx},
    {Watches, 4, Jewelry, kItemKeys, kWatches, kWatchesIdx},
    {Enhancements, 1, GemStones, kGemKeys, kEnhancements, kGemChildIdx},
    {Girdles, 3, GemStones, kGemKeys, kGirdles, kGirdlesIdx},
    {InclBlems, 1, GemStones, kGemKeys, kInclBlems, kGemChildIdx},
    {PearlEnhancements, 4, Pearls, kPearlKeys, kPearlEnhancements, kPearlEnhancementsIdx},
    {PreciousMetals, 1, Metals, kMetalKeys, kPreciousMetals, kPreciousMetalsIdx},
    {WatchComponents, 4, Watches, kWatchKeys, kWatchComponents, kWatchComponentsIdx},
    {Reports, 4, "", {}, kReports, kReportsIdx},
};

// Case has to be ignored because the schema itself mixes spellings, such as numClient_ID in
// kClients and numClient_Id in the tables below it.
bool sameName(std::string_view a, std::string_view b) {
    // Passing both ends makes std::equal compare the lengths as well: numTax does not match
    // numTax2, and neither text is read past its end.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // std::tolower is defined only for values of unsigned char and EOF. A plain char may be
        // negative for letters beyond ASCII, so it is cast first.
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

// Returns null when no column is flagged, as for kParameterRec, kPreciousMetals and kReports, so
// the result must be tested before use. Otherwise it points into the constant column data and
// needs no release.
const Column* Table::counter() const {
    for (const Column& c : columns)
        if (c.autoNumber)
            return &c;
    return nullptr;
}

// Finds a column whatever its version: txtGirdle is found in the stone table even for a version 5
// database. A caller that cares must ask inVersion() as well, as AppendSourceDefinitionFault does
// for missing columns but on purpose not for unknown ones. An unknown name gives null.
const Column* Table::column(std::string_view n) const {
    for (const Column& c : columns)
        if (sameName(c.name, n))
            return &c;
    return nullptr;
}

// The level is the number that the table's name begins with: 3GemStones is on level 3 and 4Girdles
// on level 4. A name without a leading digit gives 0. TablesBelow sorts by this, so a new table's
// name needs a higher number than its owner's.
int Table::level() const {
    int level = 0;
    for (char ch : name) {
        if (ch < '0' || ch > '9')
            break;
        // Takes in one more decimal digit, so levels above 9 work too: a name starting with 12
        // goes from 0 to 1 and then to 1 * 10 + 2 = 12.
        level = level * 10 + (ch - '0');
    }
    return level;
}

// A view of the constant array, not a copy. It covers all versions, so a caller working on an
// older database has to skip tables whose `since` is higher, as AppendSourceDefinitionFault does.
std::span<const Table> AppraisalTables() { return kTables; }

// Returns a reference and so has no way to say "not found" except by throwing. Use it for names
// known to be in the schema; for a name that may be foreign, search AppraisalTables() instead.
const Table& AppraisalTable(std::string_view name) {
    for (const Table& t : kTables)
        if (sameName(t.name, name))
            return t;
    throw std::out_of_range("no appraisal table " + std::string(name));
}

// Gives the descendants at all depths, without the table itself, and owners ahead of what they
// own. For the clients table the list begins with the items, followed by the level 3 and then the
// level 4 tables. Code that must handle children before their owners has to walk it backwards. The
// span points into a static list that does not change after the first call.
std::span<const Table* const> TablesBelow(const Table& table) {
    // Computed once per table: parents come before their children in kTables' level
    // order, so one pass over the tables sorted by level finds every descendant.
    static const auto below = [] {
        // Entry i belongs to kTables[i], not to the i-th table of byLevel; the lookup at the end
        // of the function depends on that.
        std::vector<std::vector<const Table*>> all(std::size(kTables));
        std::vector<const Table*> byLevel;
        for (const Table& t : kTables)
            byLevel.push_back(&t);
        // A child must come after its owner here, or the single pass below would miss it. The
        // stable sort keeps tables of one level in their kTables order, so the result is the same
        // on each run.
        std::stable_sort(byLevel.begin(), byLevel.end(),
                         [](const Table* a, const Table* b) { return a->level() < b->level(); });
        for (size_t i = 0; i < std::size(kTables); ++i) {
            // The family starts with the table itself, so its direct children match first. For the
            // items table, the stone table joins because its parent is the items table; the
            // girdles, met later, then match through the stone table.
            std::vector<std::string_view> family{kTables[i].name};
            for (const Table* t : byLevel)
                if (!t->parent.empty() &&
                    std::any_of(family.begin(), family.end(),
                                [&](std::string_view f) { return sameName(f, t->parent); })) {
                    // Joining the family is what brings in the next level down. The starting table
                    // is never added to the result, only to this list.
                    family.push_back(t->name);
                    all[i].push_back(t);
                }
        }
        return all;
    }();
    // The table is matched by name and not by address, so a copy of a Table value works as well as
    // a reference into kTables.
    for (size_t i = 0; i < std::size(kTables); ++i)
        if (sameName(kTables[i].name, table.name))
            return below[i];
    // A table that is not in the schema gives an empty span, which looks the same as the result
    // for a table with nothing below it, such as the girdles.
    return {};
}

} // namespace data::schema
