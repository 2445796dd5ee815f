#include "data/GemStones.h"

#include "common/records.h"
#include "data/TableFamily.h"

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

const QString kLineSort = QStringLiteral("numGem_Id");
const QString kEnhancementSort = QStringLiteral("numEnhancement_Id");
const QString kGirdleSort = QStringLiteral("numGirdle_Id");
const QString kMarkSort = QStringLiteral("Incl_Blem_Id");

// The stored fields of a line, in the order of the record; the id is read on its own and
// never written.
using G = Field<Gem_Rec>;
const auto kGemFields = std::to_array<G>({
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
    G("numType_Of_Price", &Gem_Rec::numType_Of_Price),
    G("numCost_Price", &Gem_Rec::numCost_Price),
    G("txtCost_Price", &Gem_Rec::txtCost_Price),
    G("numDiscount", &Gem_Rec::numDiscount),
    G("txtDiscount", &Gem_Rec::txtDiscount),
    G("numMarkup", &Gem_Rec::numMarkup),
    G("txtMarkup", &Gem_Rec::txtMarkup),
    G("numRetail_Price", &Gem_Rec::numRetail_Price),
    G("txtRetail_Price", &Gem_Rec::txtRetail_Price),
    G("txtDesc", &Gem_Rec::txtDesc),
    G("numColor_Enhance", &Gem_Rec::numColor_Enhance),
    G("txtColor_Enhance", &Gem_Rec::txtColor_Enhance),
    G("numPrint", &Gem_Rec::numPrint),
    G("numChart_Height", &Gem_Rec::numChart_Height),
    G("numIncl_Blem_Height", &Gem_Rec::numIncl_Blem_Height),
});

using M = Field<Incl_Blem_Rec>;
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
    return data::ItemCriteria() + (diamonds ? QStringLiteral(" AND numDiamond_Rec = True")
                                            : QStringLiteral(" AND numDiamond_Rec = False"));
}

// The rows below the line in CurrentGem: the item's keys, its kind as a number, its id.
QString lineCriteria() {
    return data::KeyCriteria({{"numClient_ID", CurrentClient.numClient_Id},
                              {"numJewelry_ID", CurrentJewelry.numJewelry_Id},
                              {"numDiamond_Rec", CurrentGem.numDiamond_Rec},
                              {"numGem_Id", CurrentGem.numGem_Id}});
}

void writeLineKeys(Recordset& rs) {
    data::WriteItemKeys(rs);
    data::WriteNumber(rs, "numDiamond_Rec", int(CurrentGem.numDiamond_Rec));
    data::WriteNumber(rs, "numGem_Id", int(CurrentGem.numGem_Id));
}

void loadLines(bool diamonds, std::vector<Gem_Rec>& list, int16_t& count) {
    data::LoadRecordList(gemStones(), lineListCriteria(diamonds), kLineSort, list, count,
                         CurrentGem, [](const Recordset& row) {
                             CurrentGem = Gem_Rec{}; // nothing of the line read before
                             ReadGemRecord(row);
                             LoadEnhancementList();
                             LoadInclusionList();
                             LoadBlemishList();
                             LoadGirdleList();
                         });
}

void saveLines(bool diamonds, const std::vector<Gem_Rec>& list, int16_t count) {
    data::SaveRecordList(
        gemStones(), list, count, CurrentGem, &Gem_Rec::numGem_Id,
        [diamonds](Recordset& rs) {
            CurrentGem.numDiamond_Rec = diamonds ? kTrue : kFalse;
            WriteGemRecord(rs);
        },
        [] {
            SaveEnhancementList();
            SaveInclusionList();
            SaveBlemishList();
            SaveGirdleList();
        });
}

// Marks fill consecutive entries in row order; rows beyond the list are skipped.
void loadMarks(bool inclusions, std::array<Incl_Blem_Rec, kInclBlemCount + 1>& list) {
    Recordset rs = inclBlems().select(
        lineCriteria() + (inclusions ? QStringLiteral(" AND numIncl_Rec = True")
                                     : QStringLiteral(" AND numIncl_Rec = False")),
        kMarkSort);
    inclusions ? ResetInclusionList() : ResetBlemishList();
    int k = 0;
    data::ForEachRow(rs, [&](const Recordset& row) {
        if (k >= kInclBlemCount)
            return;
        ReadInclBlemRecord(row);
        list[size_t(k++)] = CurrentInclBlem;
    });
}

// Marks are saved from the first entry up to the first empty mark.
void saveMarks(bool inclusions, const std::array<Incl_Blem_Rec, kInclBlemCount + 1>& list) {
    Recordset table = inclBlems().open();
    for (int i = 0; i < kInclBlemCount; ++i) {
        CurrentInclBlem = list[size_t(i)];
        if (CurrentInclBlem.numIncl_Blem == -1)
            break;
        inclBlems().add(table, [inclusions](Recordset& rs) { WriteInclBlemRecord(rs, inclusions); });
    }
}

} // namespace

void OpenGemStonesTableForColoredStones() {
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
    CurrentGem.numGem_Id = rs.getInt32("numGem_Id");
    data::ReadFields(rs, CurrentGem, kGemFields);
    // Rows of older schemas may hold no cut method at all: none is chosen.
    if (rs.isNull("numCutMethod"))
        CurrentGem.numCutMethod = -1;
}

void WriteGemRecord(Recordset& rs) {
    data::WriteItemKeys(rs);
    data::WriteFields(rs, CurrentGem, kGemFields);
}

void LoadEnhancementList() {
    data::LoadSlotList(enhancements(), lineCriteria(), kEnhancementSort, CurrentGem.Enhancements,
                       kGemEnhancementCount, "numEnhancement", "txtEnhancement");
}

void LoadGirdleList() {
    data::LoadSlotList(girdles(), lineCriteria(), kGirdleSort, CurrentGem.Girdles, kGirdleCount,
                       "numGirdle", "txtGirdle");
}

void LoadInclusionList() { loadMarks(true, CurrentGem.Inclusions); }
void LoadBlemishList() { loadMarks(false, CurrentGem.Blemishes); }

void SaveEnhancementList() {
    data::SaveSlotList(enhancements(), CurrentGem.Enhancements, kGemEnhancementCount,
                       writeLineKeys, "numEnhancement", "txtEnhancement");
}

void SaveGirdleList() {
    data::SaveSlotList(girdles(), CurrentGem.Girdles, kGirdleCount, writeLineKeys, "numGirdle",
                       "txtGirdle");
}

void SaveInclusionList() { saveMarks(true, CurrentGem.Inclusions); }
void SaveBlemishList() { saveMarks(false, CurrentGem.Blemishes); }

void ReadInclBlemRecord(const Recordset& rs) { data::ReadFields(rs, CurrentInclBlem, kMarkFields); }

void WriteInclBlemRecord(Recordset& rs, bool isInclusion) {
    writeLineKeys(rs);
    data::WriteNumber(rs, "numIncl_Rec", int(toFlag(isInclusion)));
    data::WriteFields(rs, CurrentInclBlem, kMarkFields);
}

QStringList data::StoneBindingProblems() {
    return BindingProblems(gemStones().table(), kGemFields) +
           BindingProblems(inclBlems().table(), kMarkFields);
}
