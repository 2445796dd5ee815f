/*
 * Defines the single shared copy of each record, component list, count and setting that the
 * program works on, and the routines that put the current records back to a new, empty state. The
 * reset routines take no arguments and write straight to the globals, so a caller copies out what
 * it wants to keep before calling one. They are built from small templates that fix what "empty"
 * means: -1 and no text for options and amounts, quantity 1, unchecked list entries. Resetting a
 * gem, pearl or watch also runs the routines for its sublists, and resetting the jewelry item
 * drops its component lists too. Two functions without side effects test a chart mark and join the
 * chosen entries of a list.
 */
#include "core/records.h"

#include "core/modService.h"
#include "platform/Services.h"

#include <algorithm>
#include <initializer_list>

int16_t StepModified = kFalse;
int16_t LastFormOk = kFalse;
int16_t EditMode = 0;
int16_t ItemModified = kFalse;
int16_t KeepUpdateDates = kFalse;

QString MessageFilePath;
QString SettingsFilePath;
QString HelpFilePath;
QString DatabasePath;
QString AppraisalDbPath;
QString ParameterDbPath;

QString OwnerName;
QString DataFileVersion;

QString DecimalSeparator = QStringLiteral(".");
QString ThousandsSeparator = QStringLiteral(",");
QString CurrencySymbol = QStringLiteral("$");

// These start with the zeros of their member defaults, not in the reset state. For an option, 0 is
// the first choice and only -1 means none, so a record needs its reset routine before it stands
// for an empty one.
Client_Rec CurrentClient;
Jewelry_Rec CurrentJewelry;
Gem_Rec CurrentGem;
Incl_Blem_Rec CurrentInclBlem;
Metal_Rec CurrentMetal;
Pearl_Rec CurrentPearl;
Watch_Rec CurrentWatch;
Misc_Rec CurrentMisc;

// One element from the start, because entry 0 is a placeholder and the first component goes to
// index 1. With three diamonds the vector needs at least four elements.
std::vector<Gem_Rec> Diamonds(1);
std::vector<Gem_Rec> ColoredStones(1);
std::vector<Metal_Rec> Metals(1);
std::vector<Pearl_Rec> Pearls(1);
std::vector<Watch_Rec> Watches(1);
std::vector<Misc_Rec> Miscs(1);
int16_t DiamondCount = 0;
int16_t ColoredStoneCount = 0;
int16_t MetalCount = 0;
int16_t PearlCount = 0;
int16_t WatchCount = 0;
int16_t MiscCount = 0;

// With a count of 0, the one element is already the working entry at index SelectedItemCount.
std::vector<Jewelry_Rec> SelectedItems(1);
int32_t SelectedItemCount = 0;

Factors_Rec Factors;
Margin_Rec Margins;

Layout_Rec CompanyElement;
Layout_Rec AddressElement;
Layout_Rec PictureElement;
Layout_Rec TitleElement;
Layout_Rec CertNoElement;
Layout_Rec SignatureElement;
Layout_Rec DisclaimerElement;
Layout_Rec TextElement;
Layout_Rec LabelElement;
std::array<Layout_Rec, 4> SectionElements;

QString CertNoPrefix;
QString CertNoSuffix;

QStringList PrintLabels;
QStringList ScreenLabels;
QStringList JewelryTypeNames;
QStringList ShapeNames;
QStringList StoneNames;
QStringList InsertNames;
QStringList WatchBrandNames;

QString CoverLetterText;
QString AppendixText;
std::array<QString, kLimitingConditionsTextCount> LimitingConditionsTexts;

Login_Rec CurrentLogin;
QString CurrentVaradazor;

// ---- Reset routines -------------------------------------------------------------------------

namespace {

// Differs from a typed 0, which is a real value. It is exact in both float and double, so a
// comparison with -1 holds for either width.
constexpr float kNoValue = -1.0f;

// A date default: today, as short date text with its parts.
void setToday(int16_t& year, int16_t& month, int16_t& day, QString& text) {
    // The clock is read once, so the text and the three parts name the same day even when midnight
    // passes during the call.
    const QDate today = platform::clock().today();
    text = ShortDateText(today);
    year = static_cast<int16_t>(today.year());
    month = static_cast<int16_t>(today.month());
    day = static_cast<int16_t>(today.day());
}

// An option pair with nothing chosen.
void clearPair(int16_t& num, QString& txt) {
    num = -1;
    txt.clear();
}

// A typed measurement or amount with no value given.
template <class Number> void clearAmount(Number& num, QString& txt) {
    num = kNoValue;
    txt.clear();
}

// Clears the used entries of a choice list; the reserved last entry is left alone.
template <std::size_t N> void clearFlags(std::array<Flag_Rec, N>& list, int used) {
    static_assert(N > 0);
    Flag_Rec* entry = list.data();
    // Two limits apply: the caller's count and N - 1. For the girdles N is 10 and used is 9, so
    // entries 0 to 8 are cleared and entry 9 stays; a larger count would still stop there.
    for (int i = 0; i < used && i < static_cast<int>(N) - 1; ++i, ++entry) {
        entry->numChecked = 0;
        entry->txtOption.clear();
    }
}

// The price block shared by every component record.
template <class Rec> void clearPriceBlock(Rec& r) {
    r.numType_Of_Price = -1;
    clearAmount(r.numCost_Price, r.txtCost_Price);
    clearAmount(r.numDiscount, r.txtDiscount);
    clearAmount(r.numMarkup, r.txtMarkup);
    clearAmount(r.numRetail_Price, r.txtRetail_Price);
}

// Sets number and text together, so that the two forms of the quantity agree.
template <class Rec> void setQuantityOne(Rec& r) {
    r.numQuantity = 1;
    r.txtQuantity = QStringLiteral("1");
}

// Count and vector change together, so no count points past the end. Old elements are destroyed,
// so references and pointers into the list become invalid. The new entry 0 holds plain member
// defaults, not reset values, which is harmless because that entry is never used.
template <class Rec> void emptyComponents(std::vector<Rec>& list, int16_t& count) {
    count = 0;
    list.assign(1, Rec{});
}

// Uses CurrentInclBlem as the template, so whatever mark it held is lost. The filling matters
// because a default mark has code 0, which is a valid symbol: without it an untouched list would
// read as 20 marks instead of none.
void fillInclBlemList(std::array<Incl_Blem_Rec, kInclBlemCount + 1>& list) {
    ResetInclBlemRecord();
    for (int i = 0; i < kInclBlemCount; ++i)
        list[i] = CurrentInclBlem;
}

} // namespace

// Both tests must pass: code 23 on side 1 is known, code 24 on side 1 is not. The empty mark fails
// through its code of -1.
bool IsKnownChartMark(const Incl_Blem_Rec& mark) {
    constexpr int16_t kSymbolCount = 24;
    return mark.numIncl_Blem >= 0 && mark.numIncl_Blem < kSymbolCount &&
           (mark.numChart_Type == 0 || mark.numChart_Type == 1);
}

QString GroupList(std::span<const Flag_Rec> entries, int count, const QString& separator) {
    QStringList chosen;
    // Clamps the count to the span, since first() must not be asked for more than there is. A
    // count of -1 becomes 0 before the conversion to size_t, which would otherwise make it huge; a
    // count of 15 over 12 entries becomes 12.
    const size_t used = std::min(entries.size(), size_t(std::max(count, 0)));
    // A checked entry with empty text still takes a place, so "A", "" and "B" joined with "; "
    // give "A; ; B".
    for (const Flag_Rec& entry : entries.first(used))
        if (entry.numChecked != 0)
            chosen << entry.txtOption;
    return chosen.join(separator);
}

void ResetClientRecord() {
    Client_Rec& c = CurrentClient;
    // The id starts at 0, so the first call does reset. After that a second call changes nothing
    // until another id has been put in the record, so a caller that wants a new client emptied
    // must change the id first.
    if (c.numClient_Id == -1)
        return;
    c.numClient_Id = -1;
    setToday(c.numYear, c.numMonth, c.numDay, c.txtDate);
    setToday(c.numU_Year, c.numU_Month, c.numU_Day, c.txtU_Date);
    for (QString* t : {&c.txtFirst, &c.txtMI, &c.txtLast, &c.txtStreet, &c.txtCity, &c.txtState,
                       &c.txtZip, &c.txtTelephone})
        t->clear();
    c.numPicture = 0;
    c.txtPicture.clear();
    c.txtComments.clear();
}

// Has no guard like the one for clients: each call discards the item, even one not saved yet.
void ResetJewelryRecord() {
    Jewelry_Rec& j = CurrentJewelry;
    j.numJewelry_Id = -1;
    // Rows kept from the previous item would otherwise be written back with the new one.
    j.UnknownListRows.clear();
    setToday(j.numYear, j.numMonth, j.numDay, j.txtDate);
    setToday(j.numU_Year, j.numU_Month, j.numU_Day, j.txtU_Date);
    clearPair(j.numAppraisal_Type, j.txtAppraisal_Type);
    ResetPrintedComponentFlags();
    for (QString* t :
         {&j.txtAppraisal_Reference, &j.txtToday_Gold, &j.txtToday_Platinum, &j.txtToday_Silver,
          &j.txtExecutor, &j.txtDeceased, &j.txtDOD, &j.txtJewelry_Code, &j.txtCertNo})
        t->clear();
    j.numPicture = 0;
    j.txtPicture.clear();
    j.numPicture2 = 0;
    j.txtPicture2.clear();
    j.txtDesc.clear();
    clearPair(j.numJewelry, j.txtJewelry);
    clearPair(j.numGrading_System, j.txtGrading_System);
    // Totals start at 0, not -1, so an item without components is worth nothing rather than minus
    // one.
    for (double* v :
         {&j.numDiamonds_Total_Value, &j.numGemStones_Total_Value, &j.numMetals_Total_Value,
          &j.numPearls_Total_Value, &j.numWatches_Total_Value, &j.numMiscs_Total_Value})
        *v = 0.0f;
    j.numJewelry_Manual_Value = 0.0f;
    j.txtJewelry_Manual_Value.clear();
    j.numAdditional_Costs = 0.0f;
    j.txtAdditional_Costs.clear();
    // Here -1 means not chosen; 0 would already be the answer "no".
    j.numType_Of_Tax = -1;
    j.numType_Of_Tax2 = -1;
    j.numType_Of_Sale = -1;
    j.numTax_Percent = 0.0f;
    j.txtTax_Percent.clear();
    j.numTax_Percent2 = 0.0f;
    j.txtTax_Percent2.clear();
    j.numSale_Price = 0.0f;
    j.txtSale_Price.clear();
    j.numTax = 0.0f;
    j.numTax2 = 0.0f;
    j.numBefore_Tax_Value = 0.0f;
    j.numGrand_Total_Value = 0.0f;
    ResetInstrumentFlags();

    // Only the stored lists are emptied. CurrentGem, CurrentMetal and the other component records
    // being edited keep their contents and need their own reset.
    emptyComponents(Diamonds, DiamondCount);
    emptyComponents(ColoredStones, ColoredStoneCount);
    emptyComponents(Pearls, PearlCount);
    emptyComponents(Metals, MetalCount);
    emptyComponents(Miscs, MiscCount);
    emptyComponents(Watches, WatchCount);
}

void ResetPrintedComponentFlags() {
    for (int i = 0; i < kPrintedComponentCount; ++i)
        CurrentJewelry.numPrinted_Component[i] = 0;
}

void ResetInstrumentFlags() { clearFlags(CurrentJewelry.Instruments, kInstrumentCount); }

// Always yields a diamond, so for a colored stone numDiamond_Rec must be set to 0 after this call.
// Unlike the other component resets, it also sets the id to -1.
void ResetGemRecord() {
    Gem_Rec& g = CurrentGem;
    g.numDiamond_Rec = kTrue;
    g.UnknownListRows.clear();
    g.UnknownMarks.clear();
    g.numGem_Id = -1;
    clearPair(g.numStone, g.txtStone);
    clearPair(g.numShape, g.txtShape);
    clearPair(g.numCutMethod, g.txtCutMethod);
    setQuantityOne(g);
    clearPair(g.numMounted_Unmounted, g.txtMounted_Unmounted);
    clearPair(g.numType_Of_Weight, g.txtType_Of_Weight);
    clearPair(g.numActual_Estimated, g.txtActual_Estimated);
    clearPair(g.numWeight_Units, g.txtWeight_Units);
    clearAmount(g.numStone_Weight, g.txtStone_Weight);
    clearAmount(g.numTotal_Weight, g.txtTotal_Weight);
    clearAmount(g.numLength, g.txtLength);
    clearAmount(g.numWidth, g.txtWidth);
    clearAmount(g.numWidth2, g.txtWidth2);
    clearAmount(g.numDepth, g.txtDepth);
    // The table percent is a 16-bit number, unlike the float percent below, so it is cleared as a
    // pair; both ways store -1.
    clearPair(g.numTable_Percent, g.txtTable_Percent);
    clearAmount(g.numPavilion_Depth_Percent, g.txtPavilion_Depth_Percent);
    clearAmount(g.numCrown_Angle, g.txtCrown_Angle);
    clearPair(g.numGirdleVisible, g.txtGirdleVisible);
    g.numGirdle = -1;
    clearPair(g.numGirdle2, g.txtGirdle2);
    clearPair(g.numBowTie, g.txtBowTie);
    clearPair(g.numPhenomena, g.txtPhenomena);
    clearPair(g.numBulgePresent, g.txtBulgePresent);
    g.numBulge = -1;
    g.numCurvature = -1;
    g.txtReference.clear();
    clearPair(g.numCulet, g.txtCulet);
    clearPair(g.numPolish, g.txtPolish);
    clearPair(g.numSymmetry, g.txtSymmetry);
    clearPair(g.numFluorescence, g.txtFluorescence);
    clearPair(g.numClarity, g.txtClarity);
    clearPair(g.numColor, g.txtColor);
    clearPair(g.numColor2, g.txtColor2);
    g.numColor_Enhancible = -1;
    clearPair(g.numIntensity, g.txtIntensity);
    clearPair(g.numTransparency, g.txtTransparency);
    clearPair(g.numTone, g.txtTone);
    clearPair(g.numNature, g.txtNature);
    clearPriceBlock(g);
    g.txtDesc.clear();
    clearPair(g.numColor_Enhance, g.txtColor_Enhance);
    // Unset needs -1, because 0 means that the chart is printed.
    g.numPrint = -1;
    g.numChart_Height = -1;
    g.numIncl_Blem_Height = -1;
    ResetEnhancementFlags();
    // This and the next call also leave CurrentInclBlem empty, so resetting a gem discards a mark
    // being edited.
    ResetInclusionList();
    ResetBlemishList();
    ResetGirdleFlags();
}

void ResetEnhancementFlags() { clearFlags(CurrentGem.Enhancements, kGemEnhancementCount); }

void ResetGirdleFlags() { clearFlags(CurrentGem.Girdles, kGirdleCount); }

// Clearing the code is what makes the mark empty; the side is set to -1 as well, so neither part
// passes IsKnownChartMark.
void ResetInclBlemRecord() {
    Incl_Blem_Rec& m = CurrentInclBlem;
    m.numIncl_Blem = -1;
    m.txtIncl_Blem_Code.clear();
    m.txtIncl_Blem.clear();
    m.numChart_Type = -1;
    m.numIncl_Blem_Top = -1;
    m.numIncl_Blem_Left = -1;
}

void ResetInclusionList() { fillInclBlemList(CurrentGem.Inclusions); }

void ResetBlemishList() { fillInclBlemList(CurrentGem.Blemishes); }

// numMetal_Id keeps its value, so a caller that turns the record into a new component has to deal
// with the id itself.
void ResetMetalRecord() {
    Metal_Rec& m = CurrentMetal;
    m.UnknownListRows.clear();
    setQuantityOne(m);
    clearPair(m.numColor, m.txtColor);
    clearPair(m.numPurity, m.txtPurity);
    clearPair(m.numTested_Stamped, m.txtTested_Stamped);
    clearPair(m.numWeight_Units, m.txtWeight_Units);
    clearPair(m.numWeight_Incl_Gems, m.txtWeight_Incl_Gems);
    clearPair(m.numLength_Units, m.txtLength_Units);
    clearPair(m.numWidth_Units, m.txtWidth_Units);
    clearPair(m.numCondition, m.txtCondition);
    clearPair(m.numFinish, m.txtFinish);
    clearPair(m.numMethod, m.txtMethod);
    clearAmount(m.numGiven_Weight, m.txtGiven_Weight);
    clearAmount(m.numLength, m.txtLength);
    clearAmount(m.numWidth, m.txtWidth);
    clearAmount(m.numDiameter, m.txtDiameter);
    // Has no text beside it, so clearAmount does not fit and the number is set alone.
    m.numTotal_Weight = kNoValue;
    m.txtStyle.clear();
    m.txtTrade_Marks.clear();
    m.txtDesc.clear();
    clearPriceBlock(m);
    clearFlags(m.PreciousMetals, kPreciousMetalCount);
}

void ResetPearlRecord() {
    Pearl_Rec& p = CurrentPearl;
    p.UnknownListRows.clear();
    setQuantityOne(p);
    clearAmount(p.numSize, p.txtSize);
    clearAmount(p.numMax_Size, p.txtMax_Size);
    clearAmount(p.numLength, p.txtLength);
    clearAmount(p.numLength1, p.txtLength1);
    clearAmount(p.numLength2, p.txtLength2);
    // A new record starts as loose pearls. There is no unset state here, since -1 means strands.
    p.numStrand = 0;
    clearPair(p.numLength_Units, p.txtLength_Units);
    clearPair(p.numComposition, p.txtComposition);
    clearPair(p.numStyle, p.txtStyle);
    clearPair(p.numNature, p.txtNature);
    clearPair(p.numSurface, p.txtSurface);
    clearPair(p.numColor, p.txtColor);
    clearPair(p.numShape, p.txtShape);
    p.numCircled = 0;
    clearPair(p.numNacre, p.txtNacre);
    clearPair(p.numLuster, p.txtLuster);
    clearPair(p.numOrient, p.txtOrient);
    clearPair(p.numMatching, p.txtMatching);
    clearPriceBlock(p);
    p.txtDesc.clear();
    ResetPearlEnhancementFlags();
}

void ResetPearlEnhancementFlags() { clearFlags(CurrentPearl.Enhancements, kPearlEnhancementCount); }

void ResetWatchRecord() {
    Watch_Rec& w = CurrentWatch;
    w.UnknownListRows.clear();
    setQuantityOne(w);
    clearPair(w.numType, w.txtType);
    clearPair(w.numWithCover, w.txtWithCover);
    clearPair(w.numSizeGender, w.txtSizeGender);
    clearPair(w.numShape, w.txtShape);
    clearPair(w.numCrystal, w.txtCrystal);
    clearPair(w.numDialColor, w.txtDialColor);
    clearPair(w.numStrapColor, w.txtStrapColor);
    clearPair(w.numMechanism, w.txtMechanism);
    w.txtBrand.clear();
    w.txtModel.clear();
    w.txtSerial.clear();
    w.txtDesc.clear();
    clearAmount(w.numDiameter, w.txtDiameter);
    w.numBuckle = 0;
    w.numJewels = -1;
    clearPriceBlock(w);
    ResetWatchComponentFlags();
}

// Unchecks the six lists but leaves UnknownListRows alone; only ResetWatchRecord drops those rows.
// For the features, 18 of the 19 entries are cleared.
void ResetWatchComponentFlags() {
    Watch_Rec& w = CurrentWatch;
    clearFlags(w.Displays, kWatchDisplayCount);
    clearFlags(w.NumericSystems, kWatchNumericSystemCount);
    clearFlags(w.Bands, kWatchBandCount);
    clearFlags(w.Features, kWatchFeatureCount);
    clearFlags(w.DiamondLocations, kWatchDiamondLocationCount);
    clearFlags(w.GemstoneLocations, kWatchGemstoneLocationCount);
}

// This record has no choice lists, so there are no unknown rows or flags to clear.
void ResetMiscRecord() {
    Misc_Rec& m = CurrentMisc;
    setQuantityOne(m);
    clearPriceBlock(m);
    m.txtDesc.clear();
}
