#include "data/upgrade/AppraisalSteps.h"

#include "core/modIniErr.h"
#include "core/modService.h"
#include "core/records.h"
#include "data/Clients.h"
#include "data/GemStones.h"
#include "data/Jewelry.h"
#include "data/Metals.h"
#include "data/Pearls.h"
#include "data/TableFamily.h"
#include "data/modDB.h"
#include "data/upgrade/CreatedTables.h"
#include "data/upgrade/PictureConverter.h"
#include "data/upgrade/TableWalk.h"
#include "core/ItemTotals.h"
#include "core/PriceCalculator.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using platform::dao::Recordset;
using namespace data::upgrade;

namespace {

const QString kJewelryText = QStringLiteral(" Jewelry records. ");
const QString kColoredText = QStringLiteral(" Colored Gemstones records. ");
const QString kPearlText = QStringLiteral(" Pearl records. ");
const QString kStoneText = QStringLiteral(" Diamond/Gemstone records. ");
const QString kGirdleText = QStringLiteral(" Girdle records. ");
const QString kMetalText = QStringLiteral(" Metal records. ");
const QString kClientText = QStringLiteral(" Client records. ");
const QString kClientPhotoText = QStringLiteral(" Client photos.");
const QString kJewelryPhotoText = QStringLiteral(" Jewelry photos.");

// The text columns that accept the empty text from version 5 on, table by table, in the
// order in which they are set.
const platform::dao::TableFields kEmptyTextColumns[] = {
    {u"1Clients",
     {u"txtFirst", u"txtMI", u"txtLast", u"txtStreet", u"txtCity", u"txtState", u"txtZip",
      u"txtTelephone", u"txtPicture", u"txtComments"}},
    {u"2Jewelry",
     {u"txtAppraisal_Type",
      u"txtAppraisal_Reference",
      u"txtToday_Gold",
      u"txtToday_Platinum",
      u"txtToday_Silver",
      u"txtExecutor",
      u"txtDeceased",
      u"txtDOD",
      u"txtJewelry_Code",
      u"txtCertNo",
      u"txtPicture",
      u"txtPicture2",
      u"txtDesc",
      u"txtJewelry",
      u"txtGrading_System",
      u"txtJewelry_Manual_Value",
      u"txtAdditional_Costs",
      u"txtTax_Percent",
      u"txtTax_Percent2",
      u"txtSale_Price"}},
    {u"3GemStones",
     {u"txtQuantity",
      u"txtMounted_Unmounted",
      u"txtType_Of_Weight",
      u"txtActual_Estimated",
      u"txtWeight_Units",
      u"txtStone_Weight",
      u"txtTotal_Weight",
      u"txtLength",
      u"txtWidth",
      u"txtWidth2",
      u"txtDepth",
      u"txtTable_Percent",
      u"txtPavilion_Depth_Percent",
      u"txtCrown_Angle",
      u"txtGirdleVisible",
      u"txtGirdle2",
      u"txtBowTie",
      u"txtPhenomena",
      u"txtBulgePresent",
      u"txtReference",
      u"txtCulet",
      u"txtPolish",
      u"txtSymmetry",
      u"txtFluorescence",
      u"txtClarity",
      u"txtColor",
      u"txtColor2",
      u"txtIntensity",
      u"txtTransparency",
      u"txtTone",
      u"txtNature",
      u"txtCost_Price",
      u"txtDiscount",
      u"txtMarkup",
      u"txtRetail_Price",
      u"txtDesc",
      u"txtColor_Enhance"}},
    {u"3Instruments", {u"txtInstrument"}},
    {u"3Metals",
     {u"txtQuantity",
      u"txtColor",
      u"txtPurity",
      u"txtTested_Stamped",
      u"txtCondition",
      u"txtFinish",
      u"txtMethod",
      u"txtTrade_Marks",
      u"txtWeight_Units",
      u"txtGiven_Weight",
      u"txtWeight_Incl_Gems",
      u"txtLength_Units",
      u"txtLength",
      u"txtWidth_Units",
      u"txtWidth",
      u"txtDiameter",
      u"txtStyle",
      u"txtCost_Price",
      u"txtDiscount",
      u"txtMarkup",
      u"txtRetail_Price",
      u"txtDesc"}},
    {u"3Miscs",
     {u"txtQuantity", u"txtCost_Price", u"txtDiscount", u"txtMarkup", u"txtRetail_Price",
      u"txtDesc"}},
    {u"3Pearls",
     {u"txtQuantity",     u"txtSize",     u"txtMax_Size",    u"txtLength_Units", u"txtLength",
      u"txtLength1",      u"txtLength2",  u"txtComposition", u"txtStyle",        u"txtNature",
      u"txtSurface",      u"txtColor",    u"txtShape",       u"txtNacre",        u"txtLuster",
      u"txtOrient",       u"txtMatching", u"txtCost_Price",  u"txtDiscount",     u"txtMarkup",
      u"txtRetail_Price", u"txtDesc"}},
    {u"3Watches",
     {u"txtQuantity", u"txtType", u"txtWithCover", u"txtBrand", u"txtModel", u"txtSerial",
      u"txtSizeGender", u"txtDiameter", u"txtShape", u"txtCrystal", u"txtDialColor",
      u"txtStrapColor", u"txtMechanism", u"txtCost_Price", u"txtDiscount", u"txtMarkup",
      u"txtRetail_Price", u"txtDesc"}},
    {u"4Enhancements", {u"txtEnhancement"}},
    {u"4Girdles", {u"txtGirdle"}},
    {u"4Incl_Blems", {u"txtIncl_Blem_Code", u"txtIncl_Blem"}},
    {u"4Pearl_Enhancements", {u"txtEnhancement"}},
    {u"4Precious_Metals", {u"txtMetal"}},
    {u"4Watch_Components", {u"txtComponent"}},
    {u"5Reports",
     {u"txtFirst", u"txtMI", u"txtLast", u"txtStreet", u"txtCity", u"txtState", u"txtZip",
      u"txtTelephone", u"txtJewelry", u"txtDesc", u"txtAppraisal_Type", u"txtCertNo",
      u"txtJewelry_Code", u"txtExecutor"}},
};

// The counts of one picture pass.
struct PhotoCounts {
    int32_t walked = 0;
    int32_t withPhoto = 0;
    int32_t failed = 0;
};

bool photoFlagSet(const Recordset& rs, const char* column) {
    return !rs.isNull(column) && rs.getInt16(column) != 0;
}

// Walks a table and converts the photos of every row that has one; `convert` gets the row's
// 1-based place in the walk.
PhotoCounts convertPhotos(void (*open)(), Recordset& table,
                          std::initializer_list<const char*> flags, bool (*convert)(int32_t)) {
    PhotoCounts counts;
    WalkTable(open, table, [&](Recordset& rs) {
        ++counts.walked;
        bool hasPhoto = false;
        for (const char* flag : flags)
            hasPhoto = hasPhoto || photoFlagSet(rs, flag);
        if (!hasPhoto)
            return false;
        ++counts.withPhoto;
        if (!convert(counts.walked))
            ++counts.failed;
        return true;
    });
    return counts;
}

void showPhotoNotices(const PhotoCounts& counts, const QString& rowsText, const QString& photosText,
                      const QString& goesOn) {
    ShowCountNotice(msg::DB18, counts.walked, counts.withPhoto, rowsText, goesOn);
    if (counts.failed > 0)
        ShowCountNotice(msg::DB185, counts.withPhoto, counts.failed, photosText, goesOn);
}

// Which value a 16-bit column holds, if any.
std::optional<int> numberIn(const Recordset& rs, const char* column) {
    if (rs.isNull(column))
        return std::nullopt;
    return rs.getInt16(column);
}

bool isDiamond(const Recordset& rs) { return numberIn(rs, "numDiamond_Rec") == kTrue; }

void setText(Recordset& rs, const char* column, const QString& text) { rs.setValue(column, text); }
void setNumber(Recordset& rs, const char* column, int value) { rs.setValue(column, value); }

// A column value capped from above: a row holding more than `limit` gets `limit`.
WalkCounts capColumn(void (*open)(), Recordset& table, const char* column, int limit) {
    return WalkTable(open, table, [&](Recordset& rs) {
        const auto value = numberIn(rs, column);
        if (!value || *value <= limit)
            return false;
        rs.edit();
        setNumber(rs, column, limit);
        rs.update();
        return true;
    });
}

// Closes a recordset that a step keeps open beside a walk, also when the step fails.
struct ClosedAfterwards {
    Recordset& table;
    ~ClosedAfterwards() { CloseRecordset(table); }
};

} // namespace

void UpgradeAppraisalDatabaseToV2() {
    const QString goesOn = GetLabelText(lbl::ConversionGoesOn);
    AddFieldsToJewelryTable({"numType_Of_Sale", "numSale_Price", "txtSale_Price"});
    const WalkCounts items = WalkTable(OpenJewelryTable, JewelryTable, [](Recordset& rs) {
        rs.edit();
        setNumber(rs, "numType_Of_Sale", -1);
        setNumber(rs, "numSale_Price", 0);
        setText(rs, "txtSale_Price", QString());
        rs.update();
        return true;
    });
    ShowCountNotice(msg::DB18, items.walked, items.changed, kJewelryText, goesOn);

    const WalkCounts stones =
        capColumn(OpenGemStonesTableForColoredStones, ColoredStonesTable, "numColor2", 11);
    ShowCountNotice(msg::DB18, stones.walked, stones.changed, kColoredText, goesOn);

    const WalkCounts pearls = capColumn(OpenPearlsTable, PearlsTable, "numColor", 10);
    ShowCountNotice(msg::DB18, pearls.walked, pearls.changed, kPearlText, goesOn);
}

void UpgradeAppraisalDatabaseToV3() {
    const QString goesOn = GetLabelText(lbl::ConversionGoesOn);
    AddFieldsToJewelryTable({"numMiscs_Total_Value", "txtToday_Platinum", "txtToday_Silver",
                             "numType_Of_Tax2", "numTax_Percent2", "txtTax_Percent2", "numTax2"});
    const WalkCounts items = WalkTable(OpenJewelryTable, JewelryTable, [](Recordset& rs) {
        rs.edit();
        setNumber(rs, "numMiscs_Total_Value", 0);
        setText(rs, "txtToday_Platinum", QString());
        setText(rs, "txtToday_Silver", QString());
        setNumber(rs, "numType_Of_Tax2", -1);
        setNumber(rs, "numTax_Percent2", 0);
        setText(rs, "txtTax_Percent2", QString());
        setNumber(rs, "numTax2", 0);
        rs.update();
        return true;
    });
    ShowCountNotice(msg::DB18, items.walked, items.changed, kJewelryText, goesOn);

    CreateGirdlesTable();
    OpenGirdlesTable();
    ClosedAfterwards girdlesClosed{GirdlesTable};
    AddFieldsToGemStonesTable(
        {"numGirdleVisible", "txtGirdleVisible", "numBulgePresent", "txtBulgePresent"});
    int32_t girdleRows = 0;
    const WalkCounts stones =
        WalkTable(OpenGemStonesTableForColoredStones, ColoredStonesTable, [&](Recordset& rs) {
            rs.edit();
            if (isDiamond(rs)) {
                if (const auto clarity = numberIn(rs, "numClarity"); clarity && *clarity > 14)
                    setNumber(rs, "numClarity", *clarity == 15 ? 16 : *clarity + 2);
                // A thickness moves into the girdle list; a diamond without one (below 0, or no
                // value at all) has none.
                const auto girdle = numberIn(rs, "numGirdle");
                if (!girdle || *girdle < 0) {
                    setNumber(rs, "numGirdleVisible", -1);
                    setText(rs, "txtGirdleVisible", QString());
                } else {
                    setNumber(rs, "numGirdleVisible", 1);
                    setText(rs, "txtGirdleVisible", QStringLiteral("Visible"));
                    GirdlesTable.addNew();
                    for (const char* key :
                         {"numClient_Id", "numJewelry_Id", "numDiamond_Rec", "numGem_Id"})
                        GirdlesTable.setValue(key, rs.value(key));
                    setNumber(GirdlesTable, "numGirdle", std::min(*girdle, 8));
                    GirdlesTable.setValue("txtGirdle", rs.value("txtGirdle"));
                    GirdlesTable.update();
                    ++girdleRows;
                    // From now on numGirdle is the weight allowance in percent (0 to 10): the
                    // thickness index would add its own number as percent to every weight
                    // estimated again, so the stone's allowance becomes "not set".
                    setNumber(rs, "numGirdle", -1);
                }
                setNumber(rs, "numBulgePresent", -1);
                setText(rs, "txtBulgePresent", QString());
            } else {
                const auto bulge = numberIn(rs, "numBulge");
                if (!bulge || *bulge < 0) {
                    setNumber(rs, "numBulgePresent", -1);
                    setText(rs, "txtBulgePresent", QString());
                } else if (*bulge == 0) {
                    setNumber(rs, "numBulgePresent", 0);
                    setText(rs, "txtBulgePresent", QStringLiteral("Not Present"));
                } else {
                    setNumber(rs, "numBulgePresent", 1);
                    setText(rs, "txtBulgePresent", QStringLiteral("Present"));
                }
                setNumber(rs, "numGirdleVisible", -1);
                setText(rs, "txtGirdleVisible", QString());
            }
            rs.update();
            return true;
        });
    CloseRecordset(GirdlesTable);
    ShowCountNotice(msg::DB18, stones.walked, stones.changed, kStoneText, goesOn);
    ShowCountNotice(msg::DB18, 0, girdleRows, kGirdleText, GetLabelText(lbl::GirdlesOwnTable));
    CreateMiscsTable();
}

void UpgradeAppraisalDatabaseToV4() {
    const QString goesOn = GetLabelText(lbl::ConversionGoesOn);
    AddFieldsToJewelryTable({"txtExecutor", "txtDeceased", "txtDOD", "numPicture2", "txtPicture2",
                             "picPicture2", "numWatches_Total_Value"});
    const WalkCounts items = WalkTable(OpenJewelryTable, JewelryTable, [](Recordset& rs) {
        rs.edit();
        setText(rs, "txtExecutor", QString());
        setText(rs, "txtDeceased", QString());
        setText(rs, "txtDOD", QString());
        setNumber(rs, "numPicture2", 0);
        setText(rs, "txtPicture2", QString());
        // No second photo: stored as the item writer stores a missing one.
        rs.setNull("picPicture2");
        setNumber(rs, "numWatches_Total_Value", 0);
        rs.update();
        return true;
    });
    ShowCountNotice(msg::DB18, items.walked, items.changed, kJewelryText, goesOn);

    AddFieldsToGemStonesTable(
        {"numCutMethod", "txtCutMethod", "numPhenomena", "txtPhenomena", "numCurvature"});
    const WalkCounts stones =
        WalkTable(OpenGemStonesTableForColoredStones, ColoredStonesTable, [](Recordset& rs) {
            rs.edit();
            if (isDiamond(rs)) {
                setNumber(rs, "numCutMethod", -1);
                setText(rs, "txtCutMethod", QString());
            } else if (numberIn(rs, "numShape") == 8) {
                setNumber(rs, "numShape", 1);
                setText(rs, "txtShape", QStringLiteral("Round"));
                setNumber(rs, "numCutMethod", 1);
                setText(rs, "txtCutMethod", QStringLiteral("Cabochon"));
            } else {
                setNumber(rs, "numCutMethod", 0);
                setText(rs, "txtCutMethod", QStringLiteral("Fancy"));
            }
            setNumber(rs, "numPhenomena", -1);
            setText(rs, "txtPhenomena", QString());
            setNumber(rs, "numCurvature", -1);
            rs.update();
            return true;
        });
    ShowCountNotice(msg::DB18, stones.walked, stones.changed, kStoneText, goesOn);

    AddFieldsToMetalsTable({"numDiameter", "txtDiameter"});
    const WalkCounts metals = WalkTable(OpenMetalsTable, MetalsTable, [](Recordset& rs) {
        rs.edit();
        setNumber(rs, "numDiameter", -1);
        setText(rs, "txtDiameter", QString());
        rs.update();
        return true;
    });
    ShowCountNotice(msg::DB18, metals.walked, metals.changed, kMetalText, goesOn);

    AddFieldsToPearlsTable({"numCircled", "numMatching", "txtMatching", "numStrand", "txtLength1",
                            "numLength1", "txtLength2", "numLength2"});
    const WalkCounts pearls = WalkTable(OpenPearlsTable, PearlsTable, [](Recordset& rs) {
        rs.edit();
        setNumber(rs, "numCircled", 0);
        setNumber(rs, "numMatching", -1);
        setText(rs, "txtMatching", QString());
        setNumber(rs, "numStrand", rs.getText("txtMax_Size").isEmpty() ? kFalse : kTrue);
        setNumber(rs, "numLength1", -1);
        setText(rs, "txtLength1", QString());
        setNumber(rs, "numLength2", -1);
        setText(rs, "txtLength2", QString());
        rs.update();
        return true;
    });
    ShowCountNotice(msg::DB18, pearls.walked, pearls.changed, kPearlText, goesOn);

    CreatePearlEnhancementsTable();
    CreateWatchesTable();
    CreateWatchComponentsTable();
    CreateReportsTable();
}

void UpgradeAppraisalDatabaseToV5() {
    const QString goesOn = GetLabelText(lbl::ConversionGoesOn);
    const platform::dao::Database& db = data::SelectedDatabase();
    db.setAllowZeroLength(kEmptyTextColumns, true);

    // The private folder lives for both passes and goes with everything in it, also when a
    // pass fails.
    ConverterSession converter;
    const PhotoCounts clients =
        convertPhotos(OpenClientsTable, ClientsTable, {"numPicture"}, ConvertClientPicture);
    showPhotoNotices(clients, kClientText, kClientPhotoText, goesOn);
    const PhotoCounts items = convertPhotos(OpenJewelryTable, JewelryTable,
                                            {"numPicture", "numPicture2"}, ConvertJewelryPictures);
    SendConverterCommand(ConverterCommand::Shut);
    showPhotoNotices(items, kJewelryText, kJewelryPhotoText, goesOn);
}

namespace {

// Whether a stored value is a single, and which; none for anything else (no value, a text, a
// value that is no finite number, a double that no single holds).
std::optional<float> storedSingle(const QVariant& value) {
    if (value.typeId() != QMetaType::Double)
        return std::nullopt;
    const double stored = value.toDouble();
    const float single = static_cast<float>(stored);
    if (!std::isfinite(stored) || static_cast<double>(single) != stored)
        return std::nullopt;
    return single;
}

// The amount within the largest amount that a single stands for, if any: `candidate` itself
// when it lies within; else the largest amount (of the single's sign) when that reads as the
// same single (99,999,999,999.99 is stored as 99,999,997,952, whose shortest decimal is 1e11).
std::optional<double> withinLargest(double candidate, float single) {
    if (std::fabs(candidate) <= kLargestAmount)
        return candidate;
    const double largest = std::copysign(kLargestAmount, candidate);
    if (static_cast<float>(largest) == single)
        return largest;
    return std::nullopt;
}

// The double of the shortest decimal that reads back as the single (113699.453125 gives
// 113699.45), within the largest amount; none when no amount within it reads as the single.
std::optional<double> shortestAmount(float single) {
    // Scientific: the shortest digits (a plain form would write a large single's every digit).
    char text[32];
    const std::to_chars_result end =
        std::to_chars(text, text + sizeof text, single, std::chars_format::scientific);
    double typed = single;
    std::from_chars(text, end.ptr, typed);
    return withinLargest(typed, single);
}

// The amount of a typed text stored beside a single, when it is the amount that single was
// stored for: the text read as the screens read it, whose single is the stored one.
std::optional<double> typedTextAmount(const QVariant& text, float single) {
    if (text.typeId() != QMetaType::QString || text.toString().trimmed().isEmpty())
        return std::nullopt;
    const double amount = ParseLocaleAmount(text.toString());
    if (!std::isfinite(amount) || !(std::fabs(amount) <= kLargestAmount) ||
        static_cast<float>(amount) != single)
        return std::nullopt;
    return amount;
}

// The amount of a typed text as the screens read it, when it lies within the largest amount.
std::optional<double> typedAmount(const QString& text) {
    const double amount = ParseLocaleAmount(text);
    if (!std::isfinite(amount) || !(std::fabs(amount) <= kLargestAmount))
        return std::nullopt;
    return amount;
}

bool withinLargest(double amount) {
    return std::isfinite(amount) && std::fabs(amount) <= kLargestAmount;
}

// The money columns of a table that have a typed text beside them.
const char* typedTextOf(const QString& column) {
    static const struct {
        const char* amount;
        const char* text;
    } pairs[] = {{"numCost_Price", "txtCost_Price"},
                 {"numRetail_Price", "txtRetail_Price"},
                 {"numJewelry_Manual_Value", "txtJewelry_Manual_Value"},
                 {"numAdditional_Costs", "txtAdditional_Costs"},
                 {"numSale_Price", "txtSale_Price"}};
    for (const auto& pair : pairs)
        if (column.compare(QLatin1String(pair.amount), Qt::CaseInsensitive) == 0)
            return pair.text;
    return nullptr;
}

// An amount that the conversion kept as stored because no amount within the largest gives it:
// what it is (as the screens name it) and the value stored.
struct KeptAmount {
    QString caption;
    double value = 0;
};
using ItemKey = std::pair<qint64, qint64>; // client, item

// The converted retail prices of one item's lines, kind by kind, and the amounts of its lines
// kept beyond the largest.
struct ItemLines {
    std::array<std::vector<double>, kItemKindCount> retails;
    std::vector<KeptAmount> kept;
};

// The component tables with their kinds and the names of their lines.
struct LineTable {
    const char* name;
    pricing::PricedLine line;
    ItemKind kind; // a stone line that is a diamond counts as a diamond
    const char* title;
};
constexpr LineTable kLineTables[] = {
    {"3GemStones", pricing::PricedLine::Stone, ItemKind::ColoredStones, "Gems"},
    {"3Metals", pricing::PricedLine::Metal, ItemKind::Metals, "Metals"},
    {"3Pearls", pricing::PricedLine::Pearl, ItemKind::Pearls, "Pearls"},
    {"3Watches", pricing::PricedLine::Watch, ItemKind::Watches, "Watches"},
    {"3Miscs", pricing::PricedLine::Misc, ItemKind::Others, "Other"},
};

// The four amounts of a line's price, as the price screens name them.
enum PricePart { Cost, Discount, Markup, Retail, PricePartCount };
const char* const kPriceColumn[PricePartCount] = {"numCost_Price", "numDiscount", "numMarkup",
                                                  "numRetail_Price"};
const char* const kPriceText[PricePartCount] = {"txtCost_Price", "txtDiscount", "txtMarkup",
                                                "txtRetail_Price"};
const char* const kPriceCaption[PricePartCount] = {"Cost/Wholesale price", "Discount/Deduction",
                                                   "Markup", "Retail price"};

// The amount of a stored single by the rule for an amount without a usable typed text: the
// typed text's amount when its single is the stored one, else the shortest decimal within the
// largest; none when no amount within the largest gives the single.
std::optional<double> singleAmount(float single, const QVariant& text) {
    std::optional<double> amount = typedTextAmount(text, single);
    if (!amount)
        amount = shortestAmount(single);
    return amount;
}

// Converts the price of every line of `t`: a line with a method of its price screen and a
// typed cost or retail price gets the amounts that screen stores for them (the calculator's,
// at the value rounding factor set now); any other amount the rule for a single without its
// text. Gathers each item's retail prices as the details screen adds them.
void convertLines(const platform::dao::Database& db, const LineTable& t,
                  std::map<ItemKey, ItemLines>& items) {
    const QString name = QString::fromLatin1(t.name);
    if (!db.hasTable(name))
        return;
    Recordset rs = db.openRecordset(name);
    std::array<int, PricePartCount> amount{};
    std::array<int, PricePartCount> text{};
    for (int p = 0; p < PricePartCount; ++p) {
        amount[size_t(p)] = rs.fieldIndex(kPriceColumn[p]);
        text[size_t(p)] = rs.fieldIndex(kPriceText[p]);
    }
    const int method = rs.fieldIndex("numType_Of_Price");
    const int quantity = rs.fieldIndex("numQuantity");
    const int weight = data::schema::AppraisalTable(t.name).column("numTotal_Weight")
                           ? rs.fieldIndex("numTotal_Weight")
                           : -1;
    const int client = rs.fieldIndex("numClient_Id");
    const int item = rs.fieldIndex("numJewelry_Id");
    const int diamond = t.line == pricing::PricedLine::Stone ? rs.fieldIndex("numDiamond_Rec") : -1;
    for (; !rs.eof(); rs.moveNext()) {
        const bool isDiamond =
            diamond >= 0 && !rs.isNull(diamond) && rs.value(diamond).toLongLong() == kTrue;
        const ItemKind kind = isDiamond ? ItemKind::Diamonds : t.kind;
        ItemLines* lines =
            rs.isNull(item) ? nullptr
                            : &items[{rs.value(client).toLongLong(), rs.value(item).toLongLong()}];
        // The amounts as they are to be stored; none keeps the stored value.
        std::array<std::optional<double>, PricePartCount> target;
        std::array<std::optional<float>, PricePartCount> single;
        for (int p = 0; p < PricePartCount; ++p)
            single[size_t(p)] = storedSingle(rs.value(amount[size_t(p)]));

        const QString costText = rs.getText(text[Cost]);
        const QString retailText = rs.getText(text[Retail]);
        const std::optional<int> chosen =
            rs.isNull(method) ? std::nullopt
                              : std::optional<int>(int(rs.value(method).toLongLong()));
        const pricing::PriceKind priceKind =
            chosen ? pricing::StoredPriceKind(t.line, int16_t(*chosen))
                   : pricing::PriceKind::NotPriced;
        const bool offered = chosen && (priceKind != pricing::PriceKind::NotPriced || *chosen == 3);
        if (offered && (!costText.isEmpty() || !retailText.isEmpty())) {
            pricing::PriceInputs in;
            in.kind = priceKind;
            in.cost = costText;
            in.discount = rs.getText(text[Discount]);
            in.markup = rs.getText(text[Markup]);
            in.quantity = rs.isNull(quantity) ? 0 : int16_t(rs.value(quantity).toLongLong());
            in.totalWeight = weight >= 0 && !rs.isNull(weight) ? rs.value(weight).toFloat() : 0.0f;
            in.valueRounding = Factors.Value_Rounding_Factor;
            const pricing::StoredAmounts s =
                pricing::AmountsToStore(priceKind, pricing::ComputePriceAmounts(in), retailText);
            const double computed[PricePartCount] = {s.cost, s.discount, s.markup, s.retail};
            for (int p = 0; p < PricePartCount; ++p)
                if (withinLargest(computed[p]))
                    target[size_t(p)] = computed[p];
        } else {
            for (int p = 0; p < PricePartCount; ++p)
                if (single[size_t(p)])
                    target[size_t(p)] = singleAmount(
                        *single[size_t(p)],
                        p == Cost || p == Retail ? rs.value(text[size_t(p)]) : QVariant());
        }

        bool editing = false;
        for (int p = 0; p < PricePartCount; ++p) {
            const QVariant stored = rs.value(amount[size_t(p)]);
            // Only a single of an older version is converted; anything else stays.
            if (!single[size_t(p)])
                continue;
            if (!target[size_t(p)]) {
                if (lines)
                    lines->kept.push_back(
                        {QStringLiteral("%1: %2").arg(QLatin1String(t.title),
                                                      QLatin1String(kPriceCaption[p])),
                         stored.toDouble()});
                continue;
            }
            if (*target[size_t(p)] == stored.toDouble())
                continue;
            if (!editing)
                rs.edit();
            editing = true;
            rs.setValue(amount[size_t(p)], *target[size_t(p)]);
        }
        if (editing)
            rs.update();
        if (lines) {
            const QVariant retail = rs.value(amount[Retail]);
            if (retail.typeId() == QMetaType::Double)
                lines->retails[size_t(kind)].push_back(retail.toDouble());
            else if (retail.isNull())
                lines->retails[size_t(kind)].push_back(0.0);
        }
    }
}

// The items' own amounts as the details screen computes them from the converted lines and the
// typed texts: the subtotals, the manual value and additional costs (the typed texts' amounts),
// the taxes at the typed percents, the value before taxes and the grand total. A tax whose
// percent was never typed, and an amount whose text is empty, by the rule for a single without
// its text. An amount beyond the largest stays as stored and is named in `kept`.
void convertItems(const platform::dao::Database& db, std::map<ItemKey, ItemLines>& items,
                  QStringList& kept) {
    // The item's money columns: the six subtotals (in the order of ItemKind), then these.
    enum { Manual = kItemKindCount, Additional, Tax, Tax2, Sale, BeforeTax, Grand, ColumnCount };
    const char* const names[ColumnCount] = {"numDiamonds_Total_Value",
                                            "numGemStones_Total_Value",
                                            "numPearls_Total_Value",
                                            "numMetals_Total_Value",
                                            "numWatches_Total_Value",
                                            "numMiscs_Total_Value",
                                            "numJewelry_Manual_Value",
                                            "numAdditional_Costs",
                                            "numTax",
                                            "numTax2",
                                            "numSale_Price",
                                            "numBefore_Tax_Value",
                                            "numGrand_Total_Value"};
    const char* const captions[ColumnCount] = {"Diamonds",
                                               "Gems",
                                               "Pearls",
                                               "Metals",
                                               "Watches",
                                               "Other",
                                               "Value of items not priced individually",
                                               "Additional costs (such as labor)",
                                               "Sales Tax",
                                               "Local Tax",
                                               "Sale Price",
                                               "Value before taxes",
                                               "Total value"};
    Recordset rs = db.openRecordset(u"2Jewelry");
    std::array<int, ColumnCount> field{};
    std::array<int, ColumnCount> text{};
    for (int c = 0; c < ColumnCount; ++c) {
        field[size_t(c)] = rs.fieldIndex(names[c]);
        const char* typed = typedTextOf(QString::fromLatin1(names[c]));
        text[size_t(c)] = typed ? rs.fieldIndex(typed) : -1;
    }
    const int client = rs.fieldIndex("numClient_Id");
    const int item = rs.fieldIndex("numJewelry_ID");
    const int cert = rs.fieldIndex("txtCertNo");
    const int taxType = rs.fieldIndex("numType_Of_Tax");
    const int tax2Type = rs.fieldIndex("numType_Of_Tax2");
    const int taxPercent = rs.fieldIndex("txtTax_Percent");
    const int taxPercent2 = rs.fieldIndex("txtTax_Percent2");
    const ItemLines none;
    for (; !rs.eof(); rs.moveNext()) {
        const auto found = items.find({rs.value(client).toLongLong(), rs.value(item).toLongLong()});
        const ItemLines& lines = found == items.end() ? none : found->second;
        std::array<std::optional<float>, ColumnCount> single;
        for (int c = 0; c < ColumnCount; ++c)
            single[size_t(c)] = storedSingle(rs.value(field[size_t(c)]));
        std::array<std::optional<double>, ColumnCount> target;
        // A typed amount: its text's; else the single's.
        const auto typedOrSingle = [&](int c) -> std::optional<double> {
            const QString typed = text[size_t(c)] >= 0 ? rs.getText(text[size_t(c)]) : QString();
            if (!typed.isEmpty())
                return typedAmount(typed);
            return single[size_t(c)] ? singleAmount(*single[size_t(c)], QVariant()) : std::nullopt;
        };
        // What enters the totals for an amount: its target, else the value stored.
        const auto entering = [&](int c) {
            if (target[size_t(c)])
                return *target[size_t(c)];
            const QVariant v = rs.value(field[size_t(c)]);
            return v.typeId() == QMetaType::Double ? v.toDouble() : 0.0;
        };

        ItemTotalInputs in;
        for (int k = 0; k < kItemKindCount; ++k) {
            const double sum = SubtotalOfLines(lines.retails[size_t(k)]);
            in.subtotals[size_t(k)] = sum;
            if (withinLargest(sum))
                target[size_t(k)] = sum;
        }
        for (int c : {Manual, Additional, Sale})
            target[size_t(c)] = typedOrSingle(c);
        in.manualValue = entering(Manual);
        in.additionalCosts = entering(Additional);
        in.taxType = rs.isNull(taxType) ? 0 : int16_t(rs.value(taxType).toLongLong());
        in.tax2Type = rs.isNull(tax2Type) ? 0 : int16_t(rs.value(tax2Type).toLongLong());
        in.taxPercent = rs.getText(taxPercent);
        in.taxPercent2 = rs.getText(taxPercent2);
        // A tax charged whose percent was never typed keeps its stored amount (converted).
        if (in.taxType > 0 && in.taxPercent.isEmpty()) {
            target[Tax] = typedOrSingle(Tax);
            in.keptTax = entering(Tax);
        }
        if (in.tax2Type > 0 && in.taxPercent2.isEmpty()) {
            target[Tax2] = typedOrSingle(Tax2);
            in.keptTax2 = entering(Tax2);
        }
        const ItemTotals totals = ComputeItemTotals(in);
        const std::pair<int, double> computed[] = {{Tax, totals.tax},
                                                   {Tax2, totals.tax2},
                                                   {BeforeTax, totals.beforeTaxValue},
                                                   {Grand, totals.grandTotal}};
        for (const auto& [c, value] : computed)
            if (withinLargest(value))
                target[size_t(c)] = value;
            else
                target[size_t(c)].reset();

        bool editing = false;
        QStringList named;
        for (const KeptAmount& k : lines.kept)
            named << QStringLiteral("%1 = %2").arg(
                k.caption, QLocale::c().toString(k.value, 'g', QLocale::FloatingPointShortest));
        for (int c = 0; c < ColumnCount; ++c) {
            if (!single[size_t(c)])
                continue;
            const double stored = rs.value(field[size_t(c)]).toDouble();
            if (!target[size_t(c)]) {
                named << QStringLiteral("%1 = %2").arg(
                    QLatin1String(captions[c]),
                    QLocale::c().toString(stored, 'g', QLocale::FloatingPointShortest));
                continue;
            }
            if (*target[size_t(c)] == stored)
                continue;
            if (!editing)
                rs.edit();
            editing = true;
            rs.setValue(field[size_t(c)], *target[size_t(c)]);
        }
        if (editing)
            rs.update();
        if (!named.isEmpty())
            kept << rs.getText(cert) + QStringLiteral(": ") + named.join(QStringLiteral("; "));
    }
}

// Converts the single of every money column of a table that is neither an item nor a line
// (the reports work table of older files) by the rule for a single without its text.
void convertOtherTable(const platform::dao::Database& db, const data::schema::Table& table) {
    QStringList columns;
    for (const data::schema::Column& c : table.columns)
        if (c.money)
            columns << data::NameText(c.name);
    const QString name = data::NameText(table.name);
    if (columns.isEmpty() || !db.hasTable(name))
        return;
    Recordset rs =
        db.openRecordset(name, columns.join(QStringLiteral(" <> 0 OR ")) + QStringLiteral(" <> 0"));
    for (; !rs.eof(); rs.moveNext()) {
        bool editing = false;
        for (const QString& column : columns) {
            const std::optional<float> single = storedSingle(rs.value(column));
            if (!single)
                continue;
            const std::optional<double> amount = shortestAmount(*single);
            if (!amount || *amount == double(*single))
                continue;
            if (!editing)
                rs.edit();
            editing = true;
            rs.setValue(column, *amount);
        }
        if (editing)
            rs.update();
    }
}

} // namespace

void ConvertStoredSingleAmounts() {
    const platform::dao::Database& db = data::SelectedDatabase();
    std::map<ItemKey, ItemLines> items;
    for (const LineTable& t : kLineTables)
        convertLines(db, t, items);
    QStringList kept;
    convertItems(db, items, kept);
    for (const data::schema::Table& table : data::schema::AppraisalTables()) {
        const bool done = table.name == "2Jewelry" ||
                          std::any_of(std::begin(kLineTables), std::end(kLineTables),
                                      [&](const LineTable& t) { return table.name == t.name; });
        if (!done)
            convertOtherTable(db, table);
    }
    if (!kept.isEmpty())
        ShowWarningMessage(msg::DB233, kept.join(QLatin1Char('\r')));
}
