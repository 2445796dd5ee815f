// The sample appraisal: an estate suite of a diamond and sapphire ring, a pearl strand, a
// gold wrist watch and a jewelry box, appraised for a client, as the setup program prints it
// on its sample certificate.
#include "SampleAppraisal.h"

#include "core/Decimal.h"
#include "core/modService.h"
#include "core/records.h"
#include "data/AppraisalSchema.h"
#include "data/Clients.h"
#include "data/Jewelry.h"
#include "data/modDB.h"

#include <QDate>

#include <cmath>

namespace {

// Serves as both the creation and the update date, of the client as well as of the item.
const QDate kCreated(2024, 3, 14);

QString text(const char* latin1) { return QString::fromLatin1(latin1); }

// Sets a choice's index and its caption together. Nothing checks that the caption belongs to the
// index, so a change to one must be matched in the other. For counts and percents the index is the
// value itself, as with 52 pearls and "52".
void pair(int16_t& num, QString& txt, int16_t index, const char* caption) {
    num = index;
    txt = text(caption);
}

// The text has two decimals whatever was passed: 34.5 becomes "34.50". Callers pass float
// literals, and the rounding hides their widening to double, so 6.49f still reads "6.49".
template <class Number> void amount(Number& num, QString& txt, double value) {
    num = Number(value);
    txt = QString::number(value, 'f', 2);
}

// The total cost and the discount and markup percents as typed; the amounts are their
// decimal products, and the retail price, to the cent, is typed as well, so that the sample's
// lines add up to its total.
template <class Rec>
void price(Rec& r, int16_t type, const char* cost, const char* discount, const char* markup) {
    // For the diamond, 5200 less 10 percent gives a discount of 520; 60 percent of the remaining
    // 4680 is a markup of 2808, and the retail price is 7488. The markup is thus taken on the
    // discounted cost, not on the full one.
    r.numType_Of_Price = type;
    Decimal c, d, m;
    Decimal::OfText(cost, c);
    Decimal::OfText(discount, d);
    Decimal::OfText(markup, m);
    // Scaling by the power -2 divides by a hundred, which turns the percent into an amount without
    // leaving decimal arithmetic. Only the retail price is rounded; the two amounts keep their
    // full digits.
    const Decimal discountAmount = (c * d).scaledByPowerOfTen(-2);
    const Decimal markupAmount = ((c - discountAmount) * m).scaledByPowerOfTen(-2);
    const Decimal retail = (c - discountAmount + markupAmount).rounded(2);
    r.txtCost_Price = text(cost);
    r.numCost_Price = c.toDouble();
    // The text keeps the percent as typed while the number beside it holds the amount: "10" next
    // to 520 for the diamond. The markup fields follow the same rule.
    r.txtDiscount = text(discount);
    r.numDiscount = discountAmount.toDouble();
    r.txtMarkup = text(markup);
    r.numMarkup = markupAmount.toDouble();
    r.txtRetail_Price = QString::fromStdString(retail.toString());
    r.numRetail_Price = retail.toDouble();
}

// Marks one entry of a multiple-choice list and leaves the others as they were, so several calls
// can tick several entries. The index must be below N, since the array access does not check it.
template <size_t N> void choose(std::array<Flag_Rec, N>& list, int index, const char* caption) {
    list[size_t(index)] = {kTrue, text(caption)};
}

// Takes both the three numbers and the text from one date, so the two forms cannot disagree.
void setDate(int16_t& year, int16_t& month, int16_t& day, QString& txt, const QDate& date) {
    year = int16_t(date.year());
    month = int16_t(date.month());
    day = int16_t(date.day());
    txt = ShortDateText(date);
}

// Fills the shared CurrentClient, which AddClientRecord takes no argument for; the caller must
// store it before anything else changes that record.
void sampleClient() {
    CurrentClient = Client_Rec{};
    Client_Rec& c = CurrentClient;
    c.numClient_Id = -1;
    setDate(c.numYear, c.numMonth, c.numDay, c.txtDate, kCreated);
    setDate(c.numU_Year, c.numU_Month, c.numU_Day, c.txtU_Date, kCreated);
    c.txtFirst = text("Margaret");
    c.txtMI = text("A");
    c.txtLast = text("Whitfield");
    c.txtStreet = text("1420 Larkspur Lane");
    c.txtCity = text("Portland");
    c.txtState = text("OR");
    c.txtZip = text("97205");
    c.txtTelephone = text("(503) 555-0147");
    c.txtComments = text("Estate pieces inherited from her grandmother; appraised for insurance.");
}

// The values follow the member order of Incl_Blem_Rec, so reordering its members would silently
// mix up side, top and left, which share one type.
Incl_Blem_Rec mark(int16_t code, const char* shortCode, const char* caption, int16_t side,
                   int16_t top, int16_t left) {
    return {code, text(shortCode), text(caption), side, top, left};
}

// Builds the stone in the shared CurrentGem and returns it by value. The copy matters:
// sampleSapphire resets and refills the same record, and a reference would then show the sapphire.
Gem_Rec sampleDiamond() {
    CurrentGem = Gem_Rec{};
    ResetGemRecord();
    Gem_Rec& g = CurrentGem;
    pair(g.numStone, g.txtStone, 76, "Diamond");
    pair(g.numShape, g.txtShape, 0, "Round Brilliant cut");
    pair(g.numMounted_Unmounted, g.txtMounted_Unmounted, 0, "Mounted");
    pair(g.numType_Of_Weight, g.txtType_Of_Weight, 2, "Computed weight of a single stone");
    amount(g.numLength, g.txtLength, 6.49f);
    amount(g.numWidth, g.txtWidth, 6.45f);
    amount(g.numDepth, g.txtDepth, 3.98f);
    amount(g.numStone_Weight, g.txtStone_Weight, 1.02f);
    amount(g.numTotal_Weight, g.txtTotal_Weight, 1.02f);
    pair(g.numTable_Percent, g.txtTable_Percent, 57, "57");
    amount(g.numPavilion_Depth_Percent, g.txtPavilion_Depth_Percent, 43.1f);
    amount(g.numCrown_Angle, g.txtCrown_Angle, 34.5f);
    pair(g.numGirdleVisible, g.txtGirdleVisible, 1, "Visible");
    // Has no caption of its own here; the girdle's words are the two entries ticked in Girdles
    // below, Thin and Medium.
    g.numGirdle = 2;
    pair(g.numGirdle2, g.txtGirdle2, 2, "Faceted");
    pair(g.numCulet, g.txtCulet, 1, "Very Small");
    pair(g.numPolish, g.txtPolish, 1, "Very Good");
    pair(g.numSymmetry, g.txtSymmetry, 0, "Excellent");
    pair(g.numFluorescence, g.txtFluorescence, 0, "None");
    pair(g.numClarity, g.txtClarity, 4, "VS2");
    pair(g.numColor, g.txtColor, 3, "G");
    g.txtReference = text("Laboratory report 2141438710");
    price(g, 1, "5200", "10", "60");
    g.txtDesc = text("Well proportioned; a bright stone with an even girdle.");
    g.numPrint = 0;
    g.numChart_Height = 1800;
    g.numIncl_Blem_Height = 8;
    choose(g.Enhancements, 9, "None");
    choose(g.Girdles, 3, "Thin");
    choose(g.Girdles, 4, "Medium");
    // The code and the bracketed mark must stay in step. Inclusions count from zero, so code 0 is
    // [1] and code 3 is [4]; blemishes use letters, with [D] at 19 and [F] at 21, two letters and
    // two codes apart.
    g.Inclusions[0] = mark(1, "[2]", "[2] Crystal", 0, 620, 840);
    g.Inclusions[1] = mark(0, "[1]", "[1] Feather", 0, 910, 1130);
    g.Inclusions[2] = mark(3, "[4]", "[4] Pinpoint (single)", 1, 500, 700);
    g.Blemishes[0] = mark(19, "[D]", "[D] Natural", 1, 1320, 410);
    g.Blemishes[1] = mark(21, "[F]", "[F] Extra Facet", 1, 880, 1420);
    return g;
}

// Needs the reset first, because CurrentGem still holds the diamond with its marks, grades and
// price.
Gem_Rec sampleSapphire() {
    ResetGemRecord();
    Gem_Rec& g = CurrentGem;
    // Sets the record apart from a diamond; sampleDiamond leaves this flag as the reset leaves it.
    g.numDiamond_Rec = kFalse;
    pair(g.numStone, g.txtStone, 56, "Sapphire");
    pair(g.numShape, g.txtShape, 12, "Oval");
    pair(g.numCutMethod, g.txtCutMethod, 0, "Faceted");
    pair(g.numQuantity, g.txtQuantity, 2, "2");
    pair(g.numMounted_Unmounted, g.txtMounted_Unmounted, 0, "Mounted");
    pair(g.numType_Of_Weight, g.txtType_Of_Weight, 1, "Given weight of all stones combined");
    pair(g.numActual_Estimated, g.txtActual_Estimated, 1, "Estimated");
    // The weight covers both stones together, in line with the weight type chosen above, so no
    // single stone weight is filled in.
    amount(g.numTotal_Weight, g.txtTotal_Weight, 0.84f);
    amount(g.numLength, g.txtLength, 5.1f);
    amount(g.numWidth, g.txtWidth, 4.0f);
    amount(g.numDepth, g.txtDepth, 2.6f);
    pair(g.numClarity, g.txtClarity, 1, "Slightly included");
    pair(g.numColor, g.txtColor, 2, "Blue");
    pair(g.numIntensity, g.txtIntensity, 2, "Strong");
    pair(g.numTransparency, g.txtTransparency, 0, "Transparent");
    pair(g.numTone, g.txtTone, 3, "Medium dark");
    pair(g.numNature, g.txtNature, 0, "Natural");
    // The price is for the pair, not per stone: 900 plus 80 percent gives 1620, and nothing later
    // multiplies it by the quantity.
    price(g, 2, "900", "0", "80");
    g.txtDesc = text("A matched pair flanking the center diamond.");
    choose(g.Enhancements, 4, "Heat treated");
    return g;
}

Metal_Rec sampleMetal() {
    ResetMetalRecord();
    Metal_Rec& m = CurrentMetal;
    pair(m.numColor, m.txtColor, 1, "White");
    pair(m.numPurity, m.txtPurity, 0, "950");
    pair(m.numTested_Stamped, m.txtTested_Stamped, 1, "Stamped");
    amount(m.numGiven_Weight, m.txtGiven_Weight, 5.8f);
    pair(m.numWeight_Units, m.txtWeight_Units, 0, "grams");
    pair(m.numWeight_Incl_Gems, m.txtWeight_Incl_Gems, 1, "included");
    // Repeats the given weight as a number alone; a change to the weight above has to be made here
    // too.
    m.numTotal_Weight = 5.8f;
    pair(m.numCondition, m.txtCondition, 1, "Used");
    pair(m.numFinish, m.txtFinish, 0, "High polish");
    pair(m.numMethod, m.txtMethod, 0, "Casting");
    m.txtStyle = text("Three-stone ring, size 6 1/2");
    m.txtTrade_Marks = text("PLAT");
    price(m, 0, "310", "0", "50");
    choose(m.PreciousMetals, 1, "Platinum");
    return m;
}

// Size and maximum size give the range of the strand, 7.00 to 7.50, and the length of 18 is in the
// unit chosen just before it.
Pearl_Rec samplePearl() {
    ResetPearlRecord();
    Pearl_Rec& p = CurrentPearl;
    pair(p.numQuantity, p.txtQuantity, 52, "52");
    amount(p.numSize, p.txtSize, 7.0f);
    amount(p.numMax_Size, p.txtMax_Size, 7.5f);
    p.numStrand = kTrue;
    pair(p.numLength_Units, p.txtLength_Units, 0, "inch");
    amount(p.numLength, p.txtLength, 18.0f);
    pair(p.numComposition, p.txtComposition, 0, "Uniform");
    pair(p.numStyle, p.txtStyle, 0, "Single strand");
    pair(p.numNature, p.txtNature, 0, "Cultured");
    pair(p.numSurface, p.txtSurface, 1, "Lightly Blemished (LB)");
    pair(p.numColor, p.txtColor, 1, "Pinkish-White");
    pair(p.numShape, p.txtShape, 0, "Round");
    pair(p.numNacre, p.txtNacre, 2, "Thick");
    pair(p.numLuster, p.txtLuster, 1, "Very good (VG)");
    pair(p.numOrient, p.txtOrient, 0, "Yes");
    pair(p.numMatching, p.txtMatching, 2, "Good (G)");
    price(p, 0, "850", "0", "100");
    p.txtDesc = text("Akoya strand with a 14 karat white gold fish-hook clasp.");
    choose(p.Enhancements, 0, "Dyeing");
    return p;
}

// Here the discount and markup both count: 1400 less 5 percent is 1330, 70 percent of that is 931,
// and the retail price comes to 2261.
Watch_Rec sampleWatch() {
    ResetWatchRecord();
    Watch_Rec& w = CurrentWatch;
    pair(w.numType, w.txtType, 0, "Wrist Watch");
    w.txtBrand = text("Harrowgate");
    w.txtModel = text("Lady Classic 26");
    w.txtSerial = text("HG 4471209");
    pair(w.numSizeGender, w.txtSizeGender, 2, "Ladies");
    amount(w.numDiameter, w.txtDiameter, 26.0f);
    pair(w.numShape, w.txtShape, 3, "Round");
    pair(w.numCrystal, w.txtCrystal, 2, "Sapphire");
    pair(w.numDialColor, w.txtDialColor, 0, "Champagne");
    pair(w.numStrapColor, w.txtStrapColor, 0, "Yellow gold");
    pair(w.numMechanism, w.txtMechanism, 1, "Automatic");
    w.numJewels = 25;
    price(w, 1, "1400", "5", "70");
    w.txtDesc = text("18 karat yellow gold case and bracelet; keeps good time.");
    choose(w.Displays, 0, "Analog");
    choose(w.NumericSystems, 1, "Roman Numerals");
    choose(w.Bands, 1, "Bracelet");
    choose(w.Features, 1, "Date");
    choose(w.Features, 3, "Seconds hand");
    choose(w.Features, 13, "Water resistant");
    choose(w.DiamondLocations, 1, "Bezel");
    return w;
}

// Needs only a price and a description: 60 plus 100 percent gives 120.
Misc_Rec sampleMisc() {
    ResetMiscRecord();
    Misc_Rec& m = CurrentMisc;
    price(m, 1, "60", "0", "100");
    m.txtDesc = text("Fitted leather jewelry box with the jeweler's name in gold.");
    return m;
}

// The component lists count from 1: entry 0 is a blank filler and the real one sits at index 1, so
// the vector has two entries while the count is 1. Assigning drops whatever the list held before.
template <class Rec> void single(std::vector<Rec>& list, int16_t& count, const Rec& entry) {
    list.assign(2, Rec{});
    list[1] = entry;
    count = 1;
}

void sampleItem() {
    ResetJewelryRecord();
    Jewelry_Rec& j = CurrentJewelry;
    setDate(j.numYear, j.numMonth, j.numDay, j.txtDate, kCreated);
    setDate(j.numU_Year, j.numU_Month, j.numU_Day, j.txtU_Date, kCreated);
    pair(j.numAppraisal_Type, j.txtAppraisal_Type, 0, "Insurance Replacement");
    // Cover, conditions and certificate are to be printed; index 2, the appendix, stays as the
    // reset left it.
    for (int i : {0, 1, 3})
        j.numPrinted_Component[size_t(i)] = kTrue;
    j.txtAppraisal_Reference = text("Sales receipt 20931");
    j.txtToday_Gold = text("2150.00");
    j.txtToday_Platinum = text("905.00");
    j.txtToday_Silver = text("24.80");
    j.txtJewelry_Code = text("ES-1024");
    j.txtCertNo = text("1024");
    // The line breaks are part of the stored text, so rewrapping these literals changes how the
    // description is laid out.
    j.txtDesc =
        text("Lady's estate suite: a platinum three-stone ring set with a round brilliant\r\n"
             "diamond and two oval sapphires, an Akoya pearl strand, a gold wrist watch\r\n"
             "and its fitted jewelry box.");
    pair(j.numJewelry, j.txtJewelry, 0, "Ring");
    pair(j.numGrading_System, j.txtGrading_System, 0, "GIA");
    choose(j.Instruments, 0, "Binocular Microscope");
    choose(j.Instruments, 1, "10x Loupe");
    choose(j.Instruments, 5, "MM Gauge");
    choose(j.Instruments, 7, "Electronic Scale");
    choose(j.Instruments, 12, "Refractometer");
    choose(j.Instruments, 19, "Thermal conductivity probe");

    // Each builder leaves its result in a shared record and hands back a copy, which goes into the
    // list of its kind. These lists must be filled before the totals below read entry 1 of each.
    single(Diamonds, DiamondCount, sampleDiamond());
    single(ColoredStones, ColoredStoneCount, sampleSapphire());
    single(Metals, MetalCount, sampleMetal());
    single(Pearls, PearlCount, samplePearl());
    single(Watches, WatchCount, sampleWatch());
    single(Miscs, MiscCount, sampleMisc());

    // With one component of each kind, the total of a kind is simply that component's retail
    // price. A second component would have to be added into its total here.
    j.numDiamonds_Total_Value = Diamonds[1].numRetail_Price;
    j.numGemStones_Total_Value = ColoredStones[1].numRetail_Price;
    j.numMetals_Total_Value = Metals[1].numRetail_Price;
    j.numPearls_Total_Value = Pearls[1].numRetail_Price;
    j.numWatches_Total_Value = Watches[1].numRetail_Price;
    j.numMiscs_Total_Value = Miscs[1].numRetail_Price;
    amount(j.numAdditional_Costs, j.txtAdditional_Costs, 45.0f);
    // The sum is 7488 + 1620 + 465 + 1700 + 2261 + 120 for the components and 45 of additional
    // costs, which makes 13699.
    j.numBefore_Tax_Value = j.numDiamonds_Total_Value + j.numGemStones_Total_Value +
                            j.numMetals_Total_Value + j.numPearls_Total_Value +
                            j.numWatches_Total_Value + j.numMiscs_Total_Value +
                            j.numAdditional_Costs;
    j.numType_Of_Tax = 0;
    j.numType_Of_Tax2 = 0;
    j.numType_Of_Sale = 0;
    // No tax is added, so the grand total equals the value before tax.
    j.numGrand_Total_Value = j.numBefore_Tax_Value;
}

} // namespace

// Passes its data to the writers through the shared current records and component lists, and
// replaces what they held. The database is created first and then opened as AppraisalDatabase,
// which has to be open before either writer runs.
void MakeSampleAppraisalDatabase(const QString& path) {
    data::CreateAppraisalDatabase(path, data::schema::kAppraisalVersion);
    auto& engine = platform::dao::DBEngine();
    DatabaseSelector = 0;
    AppraisalDatabase = engine.openDatabase(path);
    KeepUpdateDates = kTrue; // the sample's dates, not the day of the build
    try {
        // The client is stored before the item, since sampleItem sets no client id of its own.
        sampleClient();
        AddClientRecord();
        sampleItem();
        SaveNewJewelryItem();
    } catch (...) {
        // Closes the database before passing the error on, because the caller then deletes the
        // unfinished file, and an open file may refuse that on Windows.
        engine.closeDatabase(AppraisalDatabase);
        throw;
    }
    // Must happen before returning: the caller renames the finished file into place next.
    engine.closeDatabase(AppraisalDatabase);
}
