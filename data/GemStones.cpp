/*
 * Loads and saves the diamonds and colored stones of an item together with the treatments, girdles
 * and chart marks below each line. A load fills CurrentGem from a row and then finds the rows
 * below by the kind and id now in CurrentGem. A save runs the other way: the line's row is added
 * first, so that its new id is in CurrentGem when the rows below write their keys. Marks that the
 * chart does not know are kept beside the lists and written back with the line. The item's own
 * keys come from CurrentClient and CurrentJewelry, which have to be set before any load or save.
 */
#include "data/GemStones.h"

#include "core/records.h"
#include "data/TableFamily.h"

#include <optional>

using data::Field;
using platform::dao::Recordset;
namespace names = data::schema::names;

Recordset ColoredStonesTable;
Recordset GirdlesTable;

namespace {

const data::TableFamily& gemStones() {
    static const data::TableFamily family{names::GemStones};
    return family;
}
const data::TableFamily& enhancements() {
    static const data::TableFamily family{names::Enhancements};
    return family;
}
const data::TableFamily& girdles() {
    static const data::TableFamily family{names::Girdles};
    return family;
}
const data::TableFamily& inclBlems() {
    static const data::TableFamily family{names::InclBlems};
    return family;
}

// An id is given out when its row is added, so sorting by it brings the rows back in the order
// they were entered. The mark lists depend on this too, since a mark has no position column of its
// own.
const QString kLineSort = QStringLiteral("numGem_Id");
const QString kEnhancementSort = QStringLiteral("numEnhancement_Id");
const QString kGirdleSort = QStringLiteral("numGirdle_Id");
const QString kMarkSort = QStringLiteral("Incl_Blem_Id");

// The stored fields of a line, in the order of the record; the id is read on its own and
// never written.
using G = Field<Gem_Rec>;
const auto kGemHead = std::to_array<G>({
    G("numDiamond_Rec", &Gem_Rec::numDiamond_Rec),
    G("numStone", &Gem_Rec::numStone),
    G("txtStone", &Gem_Rec::txtStone),
    G("numShape", &Gem_Rec::numShape),
    G("txtShape", &Gem_Rec::txtShape),
    G("numCutMethod", &Gem_Rec::numCutMethod),
    G("txtCutMethod", &Gem_Rec::txtCutMethod),
    G("numQuantity", &Gem_Rec::numQuantity),
    G("txtQuantity", &Gem_Rec::txtQuantity),
    G("numMounted_Unmounted", &Gem_Rec::numMounted_Unmounted),
    G("txtMounted_Unmounted", &Gem_Rec::txtMounted_Unmounted),
    G("numType_Of_Weight", &Gem_Rec::numType_Of_Weight),
    G("txtType_Of_Weight", &Gem_Rec::txtType_Of_Weight),
    G("numActual_Estimated", &Gem_Rec::numActual_Estimated),
    G("txtActual_Estimated", &Gem_Rec::txtActual_Estimated),
    G("numWeight_Units", &Gem_Rec::numWeight_Units),
    G("txtWeight_Units", &Gem_Rec::txtWeight_Units),
    G("numStone_Weight", &Gem_Rec::numStone_Weight),
    G("txtStone_Weight", &Gem_Rec::txtStone_Weight),
    G("numTotal_Weight", &Gem_Rec::numTotal_Weight),
    G("txtTotal_Weight", &Gem_Rec::txtTotal_Weight),
    G("numLength", &Gem_Rec::numLength),
    G("txtLength", &Gem_Rec::txtLength),
    G("numWidth", &Gem_Rec::numWidth),
    G("txtWidth", &Gem_Rec::txtWidth),
    G("numWidth2", &Gem_Rec::numWidth2),
    G("txtWidth2", &Gem_Rec::txtWidth2),
    G("numDepth", &Gem_Rec::numDepth),
    G("txtDepth", &Gem_Rec::txtDepth),
    G("numTable_Percent", &Gem_Rec::numTable_Percent),
    G("txtTable_Percent", &Gem_Rec::txtTable_Percent),
    G("numPavilion_Depth_Percent", &Gem_Rec::numPavilion_Depth_Percent),
    G("txtPavilion_Depth_Percent", &Gem_Rec::txtPavilion_Depth_Percent),
    G("numCrown_Angle", &Gem_Rec::numCrown_Angle),
    G("txtCrown_Angle", &Gem_Rec::txtCrown_Angle),
    G("numGirdleVisible", &Gem_Rec::numGirdleVisible),
    G("txtGirdleVisible", &Gem_Rec::txtGirdleVisible),
    G("numGirdle", &Gem_Rec::numGirdle),
    G("numGirdle2", &Gem_Rec::numGirdle2),
    G("txtGirdle2", &Gem_Rec::txtGirdle2),
    G("numBowTie", &Gem_Rec::numBowTie),
    G("txtBowTie", &Gem_Rec::txtBowTie),
    G("numPhenomena", &Gem_Rec::numPhenomena),
    G("txtPhenomena", &Gem_Rec::txtPhenomena),
    G("numBulgePresent", &Gem_Rec::numBulgePresent),
    G("txtBulgePresent", &Gem_Rec::txtBulgePresent),
    G("numBulge", &Gem_Rec::numBulge),
    G("numCurvature", &Gem_Rec::numCurvature),
    G("txtReference", &Gem_Rec::txtReference),
    G("numCulet", &Gem_Rec::numCulet),
    G("txtCulet", &Gem_Rec::txtCulet),
    G("numPolish", &Gem_Rec::numPolish),
    G("txtPolish", &Gem_Rec::txtPolish),
    G("numSymmetry", &Gem_Rec::numSymmetry),
    G("txtSymmetry", &Gem_Rec::txtSymmetry),
    G("numFluorescence", &Gem_Rec::numFluorescence),
    G("txtFluorescence", &Gem_Rec::txtFluorescence),
    G("numClarity", &Gem_Rec::numClarity),
    G("txtClarity", &Gem_Rec::txtClarity),
    G("numColor", &Gem_Rec::numColor),
    G("txtColor", &Gem_Rec::txtColor),
    G("numColor2", &Gem_Rec::numColor2),
    G("txtColor2", &Gem_Rec::txtColor2),
    G("numColor_Enhancible", &Gem_Rec::numColor_Enhancible),
    G("numIntensity", &Gem_Rec::numIntensity),
    G("txtIntensity", &Gem_Rec::txtIntensity),
    G("numTransparency", &Gem_Rec::numTransparency),
    G("txtTransparency", &Gem_Rec::txtTransparency),
    G("numTone", &Gem_Rec::numTone),
    G("txtTone", &Gem_Rec::txtTone),
    G("numNature", &Gem_Rec::numNature),
    G("txtNature", &Gem_Rec::txtNature),
});
const auto kGemTail = std::to_array<G>({
    G("txtDesc", &Gem_Rec::txtDesc),
    G("numColor_Enhance", &Gem_Rec::numColor_Enhance),
    G("txtColor_Enhance", &Gem_Rec::txtColor_Enhance),
    G("numPrint", &Gem_Rec::numPrint),
    G("numChart_Height", &Gem_Rec::numChart_Height),
    G("numIncl_Blem_Height", &Gem_Rec::numIncl_Blem_Height),
});
// The price fields lie between the two lists. The reader, the writer and the position arrays take
// their size and order from this one array, so a column added to a part of it reaches them without
// further change.
const auto kGemFields = data::JoinFields(kGemHead, data::PriceFields<Gem_Rec>(), kGemTail);

using M = Field<Incl_Blem_Rec>;
// numIncl_Blem has to stay the first entry, because kMarkCodeField names it by its position. The
// kind of the mark, numIncl_Rec, is not in the list: writeMark is given it as an argument and
// loadMarks reads it separately.
const std::array<M, 6> kMarkFields = {
    M("numIncl_Blem", &Incl_Blem_Rec::numIncl_Blem),
    M("txtIncl_Blem_Code", &Incl_Blem_Rec::txtIncl_Blem_Code),
    M("txtIncl_Blem", &Incl_Blem_Rec::txtIncl_Blem),
    M("numChart_Type", &Incl_Blem_Rec::numChart_Type),
    M("numIncl_Blem_Top", &Incl_Blem_Rec::numIncl_Blem_Top),
    M("numIncl_Blem_Left", &Incl_Blem_Rec::numIncl_Blem_Left),
};

// "numClient_ID = c AND numJewelry_ID = j AND numDiamond_Rec = True" (or False): the
// item's lines of one kind.
QString lineListCriteria(bool diamonds) {
    return data::ItemCriteria(diamonds ? "numDiamond_Rec = True" : "numDiamond_Rec = False");
}

// The rows below the line in CurrentGem: the item's keys, its kind as a number, its id (then
// " AND " and `more` when given).
QString lineCriteria(std::string_view more = {}) {
    return data::KeyCriteria({{"numClient_ID", CurrentClient.numClient_Id},
                              {"numJewelry_ID", CurrentJewelry.numJewelry_Id},
                              {"numDiamond_Rec", CurrentGem.numDiamond_Rec},
                              {"numGem_Id", CurrentGem.numGem_Id}},
                             more);
}

// CurrentGem must hold the id of the stored line by now. With an id left from another line, the
// row would be filed under that line.
void writeLineKeys(Recordset& rs) {
    data::WriteItemKeys(rs);
    data::WriteNumber(rs, "numDiamond_Rec", int(CurrentGem.numDiamond_Rec));
    data::WriteNumber(rs, "numGem_Id", int(CurrentGem.numGem_Id));
}

// Column positions, found once per recordset for the rows read or written through it.
using GemPositions = std::array<int, std::tuple_size_v<decltype(kGemFields)>>;
using MarkPositions = std::array<int, std::tuple_size_v<decltype(kMarkFields)>>;
constexpr size_t kMarkCodeField = 0; // numIncl_Blem
// Found by name, so that entries put in front of it do not shift it; numCutMethod is the sixth
// entry of kGemHead, hence index 5. The search relies on the name being in kGemFields, and it has
// to stand below that array, because objects at file scope are initialised in the order in which
// they are defined.
const size_t kCutMethodField = [] {
    size_t i = 0;
    while (std::string_view(kGemFields[i].column) != "numCutMethod")
        ++i;
    return i;
}();

// The reader of the lines of one recordset: the id, then the stored fields.
using GemReader = data::RowReader<Gem_Rec, std::tuple_size_v<decltype(kGemFields)>>;
// Make one for each recordset: the column positions that a reader holds belong to the recordset it
// was first used on.
GemReader gemReader() { return GemReader(G("numGem_Id", &Gem_Rec::numGem_Id), kGemFields); }

void readGem(const Recordset& rs, GemReader& reader) {
    // The reader meets the recordset here for the first time, so its column positions can be asked
    // for after this call and not before.
    reader.read(rs, CurrentGem);
    // Rows of older schemas may hold no cut method at all: none is chosen.
    if (rs.isNull(reader.position(kCutMethodField)))
        CurrentGem.numCutMethod = -1;
}

void writeGem(Recordset& rs, const GemPositions& at) {
    data::WriteItemKeys(rs);
    data::WriteFields(rs, CurrentGem, kGemFields, at);
}

// The keys come from CurrentGem and the mark from CurrentInclBlem, so both have to be set before
// the call.
void writeMark(Recordset& rs, bool isInclusion, const MarkPositions& at) {
    writeLineKeys(rs);
    data::WriteNumber(rs, "numIncl_Rec", int(toFlag(isInclusion)));
    data::WriteFields(rs, CurrentInclBlem, kMarkFields, at);
}

// The marks of the line in CurrentGem, of one kind or (with both) of both kinds from one
// selection: each list is filled from its first entry in the order the rows were added;
// rows beyond a list are skipped. A mark the chart does not know is kept in UnknownMarks.
void loadMarks(bool inclusions, bool blemishes) {
    // When both kinds are wanted, the test on the kind drops out and numIncl_Rec is looked at row
    // by row below. When one kind is wanted, the criteria keep the rows of the other kind out.
    Recordset rs = inclBlems().select(lineCriteria(inclusions && blemishes ? ""
                                                   : inclusions            ? "numIncl_Rec = True"
                                                                           : "numIncl_Rec = False"),
                                      kMarkSort);
    // The list that was not asked for is left alone, so that LoadInclusionList does not empty the
    // blemishes and LoadBlemishList does not empty the inclusions.
    if (inclusions)
        ResetInclusionList();
    if (blemishes)
        ResetBlemishList();
    // Kept marks of the kinds being loaded go first. Without this, loading a line a second time
    // would hold them twice, and the next save would store them twice.
    std::erase_if(CurrentGem.UnknownMarks,
                  [&](const UnknownMark& m) { return m.inclusion ? inclusions : blemishes; });
    struct MarkColumns {
        MarkPositions fields;
        int kind; // numIncl_Rec
    };
    int filled[2] = {0, 0}; // blemishes, inclusions
    data::ForEachRow(
        rs,
        [](const Recordset& first) {
            const MarkPositions fields = data::ColumnPositions(first, kMarkFields);
            return MarkColumns{fields, first.fieldIndex("numIncl_Rec")};
        },
        [&](const Recordset& row, const MarkColumns& at) {
            const bool inclusion = row.getInt16(at.kind) != 0;
            data::ReadFields(row, CurrentInclBlem, kMarkFields, at.fields);
            // The number field of the record cannot tell a row without a code from one with a
            // code, so null is asked for separately. It is kept as an empty optional, from which
            // saveMarks writes null again.
            const bool noCode = row.isNull(at.fields[kMarkCodeField]);
            if (noCode || !IsKnownChartMark(CurrentInclBlem)) {
                CurrentGem.UnknownMarks.push_back(UnknownMark{
                    inclusion, noCode ? std::nullopt : std::optional(CurrentInclBlem.numIncl_Blem),
                    CurrentInclBlem});
                return;
            }
            // The kinds arrive mixed, so each has its own counter and its list fills without gaps,
            // which saveMarks needs because it stops at the first empty entry. Known marks read as
            // inclusion, blemish, inclusion go to Inclusions[0], Blemishes[0] and Inclusions[1].
            int& k = filled[inclusion ? 1 : 0];
            if (k >= kInclBlemCount)
                return;
            (inclusion ? CurrentGem.Inclusions : CurrentGem.Blemishes)[size_t(k++)] =
                CurrentInclBlem;
        });
}

void loadLines(bool diamonds, std::vector<Gem_Rec>& list, int16_t& count) {
    // Lives outside the callback, so that the column positions found at the first line serve the
    // later ones.
    GemReader reader = gemReader();
    // The callback does no more than fill CurrentGem; LoadRecordList is handed that record, the
    // list and the count, and does the storing.
    data::LoadRecordList(gemStones(), lineListCriteria(diamonds), kLineSort, list, count,
                         CurrentGem, [&reader](const Recordset& row) {
                             CurrentGem = Gem_Rec{}; // nothing of the line read before
                             // Has to run before the three loads that follow, because they select
                             // their rows by the kind and id that it puts into CurrentGem.
                             readGem(row, reader);
                             LoadEnhancementList();
                             loadMarks(true, true);
                             LoadGirdleList();
                         });
}

// The tables below the lines, opened once for every line that a list save writes.
struct LineTables {
    Recordset treatmentRows = enhancements().open();
    Recordset girdleRows = girdles().open();
    Recordset markRows = inclBlems().open();
    // Declared after markRows on purpose: members are initialised in the order of their
    // declaration, and the positions are looked up in the opened recordset.
    MarkPositions markAt = data::ColumnPositions(markRows, kMarkFields);
};

void saveEnhancements(Recordset& table) {
    data::SaveSlotList(enhancements(), table, CurrentGem.Enhancements, kGemEnhancementCount,
                       writeLineKeys, "numEnhancement", "txtEnhancement",
                       CurrentGem.UnknownListRows);
}

void saveGirdles(Recordset& table) {
    data::SaveSlotList(girdles(), table, CurrentGem.Girdles, kGirdleCount, writeLineKeys,
                       "numGirdle", "txtGirdle", CurrentGem.UnknownListRows);
}

// Marks are saved from the first entry up to the first empty mark, then the kept marks of
// the kind that the chart does not know, as they were read.
void saveMarks(Recordset& table, bool inclusions, const MarkPositions& at) {
    const auto& list = inclusions ? CurrentGem.Inclusions : CurrentGem.Blemishes;
    for (int i = 0; i < kInclBlemCount; ++i) {
        // writeMark takes the mark from CurrentInclBlem, so the entry is copied there before its
        // row is added.
        CurrentInclBlem = list[size_t(i)];
        // -1 stands for an empty entry and ends the list. Entries with the codes 4, 7, -1 and 9
        // store 4 and 7; the one behind the gap is not stored.
        if (CurrentInclBlem.numIncl_Blem == -1)
            break;
        inclBlems().add(table, [&](Recordset& rs) { writeMark(rs, inclusions, at); });
    }
    for (const UnknownMark& kept : CurrentGem.UnknownMarks) {
        if (kept.inclusion != inclusions)
            continue;
        CurrentInclBlem = kept.mark;
        inclBlems().add(table, [&](Recordset& rs) {
            writeMark(rs, inclusions, at);
            // writeMark has just stored the number held in the record. It is replaced by the code
            // as it was read, or by null when the row had none, so that saving does not give such
            // a row a code.
            if (kept.code)
                rs.setValue(at[kMarkCodeField], int(*kept.code));
            else
                rs.setNull(at[kMarkCodeField]);
        });
    }
}

void saveLines(bool diamonds, const std::vector<Gem_Rec>& list, int16_t count) {
    // Leaves before LineTables opens its three tables, which a save without lines does not need.
    if (count <= 0)
        return;
    LineTables below;
    // The positions need a recordset, and SaveRecordList supplies that one, so the first line
    // fills them and the later lines use them again. This relies on the lines of one save going
    // through the same recordset.
    std::optional<GemPositions> at;
    data::SaveRecordList(
        gemStones(), list, count, CurrentGem, &Gem_Rec::numGem_Id,
        [diamonds, &at](Recordset& rs) {
            if (!at)
                at = data::ColumnPositions(rs, kGemFields);
            // The kind follows the list being saved, whatever the entry held. It has to be set
            // before writeGem, which stores it as a column of the line, and the rows below take it
            // from CurrentGem for their keys.
            CurrentGem.numDiamond_Rec = diamonds ? kTrue : kFalse;
            writeGem(rs, *at);
        },
        [&below] {
            // These run after the line's row is added, when CurrentGem.numGem_Id already holds the
            // new id that writeLineKeys puts into the rows below.
            saveEnhancements(below.treatmentRows);
            saveMarks(below.markRows, true, below.markAt);
            saveMarks(below.markRows, false, below.markAt);
            saveGirdles(below.girdleRows);
        });
}

} // namespace

void OpenGemStonesTableForColoredStones() {
    // Closed first, so that an open that throws does not leave the recordset on its earlier rows.
    ColoredStonesTable.close();
    ColoredStonesTable = gemStones().open();
}

void OpenGirdlesTable() {
    GirdlesTable.close();
    GirdlesTable = girdles().open();
}

void LoadDiamondList() { loadLines(true, Diamonds, DiamondCount); }
void LoadColoredStoneList() { loadLines(false, ColoredStones, ColoredStoneCount); }
void SaveDiamondList() { saveLines(true, Diamonds, DiamondCount); }
void SaveColoredStoneList() { saveLines(false, ColoredStones, ColoredStoneCount); }

void ReadGemRecord(const Recordset& rs) {
    // Looks the columns up again on every call, which suits a single row; loadLines shares one
    // reader among its rows instead.
    GemReader reader = gemReader();
    readGem(rs, reader);
}

void WriteGemRecord(Recordset& rs) { writeGem(rs, data::ColumnPositions(rs, kGemFields)); }

void LoadEnhancementList() {
    data::LoadSlotList(enhancements(), lineCriteria(), kEnhancementSort, CurrentGem.Enhancements,
                       kGemEnhancementCount, "numEnhancement", "txtEnhancement",
                       CurrentGem.UnknownListRows);
}

void LoadGirdleList() {
    data::LoadSlotList(girdles(), lineCriteria(), kGirdleSort, CurrentGem.Girdles, kGirdleCount,
                       "numGirdle", "txtGirdle", CurrentGem.UnknownListRows);
}

// Blemishes stay as they are, and so do the kept unknown marks of that kind.
void LoadInclusionList() { loadMarks(true, false); }
void LoadBlemishList() { loadMarks(false, true); }

void SaveEnhancementList() {
    Recordset table = enhancements().open();
    saveEnhancements(table);
}

void SaveGirdleList() {
    Recordset table = girdles().open();
    saveGirdles(table);
}

void SaveInclusionList() {
    // Opened for this one list. When whole lines are saved, LineTables holds the tables open
    // instead, so they are not opened again for each line.
    Recordset table = inclBlems().open();
    // Rows are added and none is replaced, so a second call for the same line stores its marks
    // twice.
    saveMarks(table, true, data::ColumnPositions(table, kMarkFields));
}

void SaveBlemishList() {
    Recordset table = inclBlems().open();
    saveMarks(table, false, data::ColumnPositions(table, kMarkFields));
}

void ReadInclBlemRecord(const Recordset& rs) { data::ReadFields(rs, CurrentInclBlem, kMarkFields); }

void WriteInclBlemRecord(Recordset& rs, bool isInclusion) {
    writeMark(rs, isInclusion, data::ColumnPositions(rs, kMarkFields));
}

// Checks the two field lists defined above. Columns that the code names directly in its calls,
// such as numEnhancement, numGirdle and numIncl_Rec, are not part of those lists.
QStringList data::StoneBindingProblems() {
    return BindingProblems(gemStones().table(), kGemFields) +
           BindingProblems(inclBlems().table(), kMarkFields);
}
