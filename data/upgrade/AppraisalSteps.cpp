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

// A sum of converted amounts as the program adds them (MoneySum: each as it prints), with the
// sum of their stored singles beside it as older versions added them.
class AmountSum {
public:
    // An amount and the single stored for it.
    void add(double amount, float stored) {
        sum_.add(amount);
        singles_ = double(float(singles_ + double(stored)));
        plainSingles_ += double(stored);
    }
    // The program's sum, when the stored single is its single or the single that older
    // versions computed from the same lines (`olderSingle`: adding in single precision after
    // each addition, a kind's subtotal; else in double precision, made a single at the end, the
    // item's value and grand total); none otherwise.
    std::optional<double> totalFor(float stored, bool olderSingle) const {
        const double sum = sum_.value();
        const float older = olderSingle ? float(singles_) : float(plainSingles_);
        if (float(sum) != stored && older != stored)
            return std::nullopt;
        return withinLargest(sum, stored);
    }
    double value() const { return sum_.value(); }
    // The single of the stored singles' sum, added in double precision.
    float olderSum() const { return float(plainSingles_); }

private:
    MoneySum sum_;
    double singles_ = 0;
    double plainSingles_ = 0;
};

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

// The component kinds in the order of the item's subtotals.
enum Kind { Diamonds, GemStones, Metals, Pearls, Watches, Miscs, KindCount };
const char* const kSubtotalColumn[KindCount] = {
    "numDiamonds_Total_Value", "numGemStones_Total_Value", "numMetals_Total_Value",
    "numPearls_Total_Value",   "numWatches_Total_Value",   "numMiscs_Total_Value"};

// The converted retail prices of one item's components, kind by kind.
struct ItemLines {
    std::array<AmountSum, KindCount> subtotal;
    std::array<bool, KindCount> any{};
};
using ItemKey = std::pair<qint64, qint64>; // client, item

// Converts the money columns of every row of `table`; for a component table, also gathers the
// converted retail prices of each item.
void convertTable(const platform::dao::Database& db, const data::schema::Table& table,
                  std::map<ItemKey, ItemLines>* items) {
    QStringList columns;
    for (const data::schema::Column& c : table.columns)
        if (c.money)
            columns << data::NameText(c.name);
    if (columns.isEmpty())
        return;
    const QString name = data::NameText(table.name);
    std::optional<Kind> kind;
    if (name == QLatin1String("3Metals"))
        kind = Metals;
    else if (name == QLatin1String("3Pearls"))
        kind = Pearls;
    else if (name == QLatin1String("3Watches"))
        kind = Watches;
    else if (name == QLatin1String("3Miscs"))
        kind = Miscs;
    else if (name == QLatin1String("3GemStones"))
        kind = GemStones; // or Diamonds, by the row
    // Only a row with an amount other than 0 can change or count.
    Recordset rs =
        db.openRecordset(name, columns.join(QStringLiteral(" <> 0 OR ")) + QStringLiteral(" <> 0"));
    struct Field {
        int amount;
        int text; // -1: none
        bool retail;
    };
    std::vector<Field> fields;
    for (const QString& column : columns) {
        const char* text = typedTextOf(column);
        fields.push_back(
            {rs.fieldIndex(column), text ? rs.fieldIndex(text) : -1,
             column.compare(QLatin1String("numRetail_Price"), Qt::CaseInsensitive) == 0});
    }
    const int costText = kind ? rs.fieldIndex("txtCost_Price") : -1;
    const int client = kind ? rs.fieldIndex("numClient_Id") : -1;
    const int item = kind ? rs.fieldIndex("numJewelry_Id") : -1;
    const int diamond = kind == GemStones ? rs.fieldIndex("numDiamond_Rec") : -1;
    for (; !rs.eof(); rs.moveNext()) {
        bool editing = false;
        for (const Field& f : fields) {
            const QVariant value = rs.value(f.amount);
            const std::optional<float> single = storedSingle(value);
            if (!single)
                continue;
            std::optional<double> amount;
            if (f.text >= 0)
                amount = typedTextAmount(rs.value(f.text), *single);
            // A retail price computed from the cost (none typed) that is the cost's single: the
            // cost as typed, priced for the whole without discount or markup.
            if (!amount && f.retail && costText >= 0 &&
                rs.value(f.text).toString().trimmed().isEmpty())
                amount = typedTextAmount(rs.value(costText), *single);
            if (!amount)
                amount = shortestAmount(*single);
            if (f.retail && kind && !rs.isNull(item)) {
                Kind k = *kind;
                if (diamond >= 0 && !rs.isNull(diamond) && rs.getInt16(diamond) == kTrue)
                    k = Diamonds;
                ItemLines& lines =
                    (*items)[{rs.value(client).toLongLong(), rs.value(item).toLongLong()}];
                // A price not set (-1) counts in the sum an older version stored, not in the
                // program's.
                lines.subtotal[k].add(amount && *amount >= 0 ? *amount : 0, *single);
                lines.any[k] = true;
            }
            // A value that no amount within the largest gives stays as it is.
            if (!amount || *amount == value.toDouble())
                continue;
            if (!editing)
                rs.edit();
            editing = true;
            rs.setValue(f.amount, *amount);
        }
        if (editing)
            rs.update();
    }
}

// The item's own amounts: the typed ones from their texts, the subtotals, the value before
// taxes and the grand total from the converted lines where they are their sums, the rest (the
// taxes) as the shortest decimals of their singles.
void convertItems(const platform::dao::Database& db, const std::map<ItemKey, ItemLines>& items) {
    // The item's money columns: the six subtotals (in the order of Kind), then these.
    enum { Manual = KindCount, Additional, Tax, Tax2, Sale, BeforeTax, Grand, ColumnCount };
    const char* const names[ColumnCount] = {kSubtotalColumn[0],
                                            kSubtotalColumn[1],
                                            kSubtotalColumn[2],
                                            kSubtotalColumn[3],
                                            kSubtotalColumn[4],
                                            kSubtotalColumn[5],
                                            "numJewelry_Manual_Value",
                                            "numAdditional_Costs",
                                            "numTax",
                                            "numTax2",
                                            "numSale_Price",
                                            "numBefore_Tax_Value",
                                            "numGrand_Total_Value"};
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
    const int taxType = rs.fieldIndex("numType_Of_Tax");
    const int tax2Type = rs.fieldIndex("numType_Of_Tax2");
    const ItemLines none;
    for (; !rs.eof(); rs.moveNext()) {
        const auto found = items.find({rs.value(client).toLongLong(), rs.value(item).toLongLong()});
        const ItemLines& lines = found == items.end() ? none : found->second;
        // Each column's amount as converted (the stored value where it stays) and its single;
        // 0 for a column that holds no single.
        std::array<double, ColumnCount> converted{};
        std::array<float, ColumnCount> singles{};
        std::array<std::optional<float>, ColumnCount> stored;
        for (int c = 0; c < ColumnCount; ++c)
            stored[size_t(c)] = storedSingle(rs.value(field[size_t(c)]));
        bool editing = false;
        const auto convert = [&](int c, const std::optional<double>& fromLines) {
            const std::optional<float> single = stored[size_t(c)];
            if (!single)
                return;
            std::optional<double> amount = fromLines;
            if (!amount && text[size_t(c)] >= 0)
                amount = typedTextAmount(rs.value(text[size_t(c)]), *single);
            if (!amount)
                amount = shortestAmount(*single);
            converted[size_t(c)] = amount ? *amount : double(*single);
            singles[size_t(c)] = *single;
            if (!amount || *amount == double(*single))
                return;
            if (!editing)
                rs.edit();
            editing = true;
            rs.setValue(field[size_t(c)], *amount);
        };

        // The subtotals, then the value of the priced components that they add up to.
        AmountSum computed;
        for (int k = 0; k < KindCount; ++k) {
            std::optional<double> sum;
            if (stored[size_t(k)] && lines.any[size_t(k)])
                sum = lines.subtotal[size_t(k)].totalFor(*stored[size_t(k)], true);
            convert(k, sum);
            computed.add(converted[size_t(k)], singles[size_t(k)]);
        }
        for (int c : {Manual, Additional, Tax, Tax2, Sale})
            convert(c, std::nullopt);
        // Older versions held the components' value as a single of its own.
        AmountSum base;
        base.add(computed.value(), computed.olderSum());
        for (int c : {Manual, Additional})
            base.add(converted[size_t(c)], singles[size_t(c)]);
        const bool taxed = (!rs.isNull(taxType) && rs.getInt16(taxType) > 0) ||
                           (!rs.isNull(tax2Type) && rs.getInt16(tax2Type) > 0);
        convert(BeforeTax, taxed && stored[BeforeTax] ? base.totalFor(*stored[BeforeTax], false)
                                                      : std::nullopt);
        AmountSum grand = base;
        for (int c : {Tax, Tax2})
            grand.add(converted[size_t(c)], singles[size_t(c)]);
        convert(Grand, stored[Grand] ? grand.totalFor(*stored[Grand], false) : std::nullopt);
        if (editing)
            rs.update();
    }
}

} // namespace

void ConvertStoredSingleAmounts() {
    const platform::dao::Database& db = data::SelectedDatabase();
    std::map<ItemKey, ItemLines> items;
    for (const data::schema::Table& table : data::schema::AppraisalTables())
        if (table.name != "2Jewelry")
            convertTable(db, table, &items);
    convertItems(db, items);
}
