// The reset routines: every record is filled with junk, reset, and checked field by field
// against one table per record (the default, or "kept" for what the reset leaves alone).
#include "core/modService.h"
#include "core/records.h"
#include "tests/support/FakeServices.h"

#include <functional>
#include <type_traits>
#include <vector>

using namespace test;

namespace {

// Marks a row whose field the reset leaves alone. checkReset compares it by value, and no text
// field can produce it by accident, since show() puts quotes around text.
const QString kKeep = QStringLiteral("<kept>");

// ---- Junk and display of every field type ---------------------------------------------------
void setJunk(int16_t& v) { v = 77; }
// The overloads are picked by the field's type inside ROW. Every junk value differs from the
// defaults in the tables (-1, 0, 1 and the date parts), so a field that the reset skips cannot
// pass as reset.
void setJunk(int32_t& v) { v = 987654; }
void setJunk(float& v) { v = 12.5f; }
// 12.5 has an exact binary form, so the junk reads the same as float and as double.
void setJunk(double& v) { v = 12.5; }
void setJunk(QString& v) { v = QStringLiteral("junk"); }
// Shows as "-1:junk", the text that flags() expects for a spare entry.
Flag_Rec junkFlag() { return {-1, QStringLiteral("junk")}; }
// All six values differ from those of kEmptyMark, so an entry that was only partly cleared still
// shows up.
Incl_Blem_Rec junkMark() {
    return {5, QStringLiteral("[6]"), QStringLiteral("[6] Cloud"), 1, 300, 400};
}
// Fills the whole array, including the spare last entry. That entry must hold junk, or a reset
// that runs one entry too far would go unnoticed.
template <std::size_t N> void setJunk(std::array<int16_t, N>& a) { a.fill(-1); }
template <std::size_t N> void setJunk(std::array<Flag_Rec, N>& a) { a.fill(junkFlag()); }
template <std::size_t N> void setJunk(std::array<Incl_Blem_Rec, N>& a) { a.fill(junkMark()); }

// Expected values are compared as text, so each field type needs a show() overload whose output
// matches the way the tables spell that value.
QString show(int16_t v) { return QString::number(v); }
QString show(int32_t v) { return QString::number(v); }
QString show(float v) { return QString::number(v); }
// 17 significant digits are enough to tell any two different doubles apart, so a small change is
// not rounded away in the comparison.
QString show(double v) { return QString::number(v, 'g', 17); }
// The quotes keep a text "1" apart from the number 1 and make an empty text visible as a pair of
// quotes in a failure message.
QString show(const QString& v) { return QLatin1Char('"') + v + QLatin1Char('"'); }
QString show(const Flag_Rec& f) { return show(f.numChecked) + QLatin1Char(':') + f.txtOption; }
// Uses ';' inside one mark because '|' separates the entries of a list.
QString show(const Incl_Blem_Rec& m) {
    return QStringList{show(m.numIncl_Blem),  m.txtIncl_Blem_Code,      m.txtIncl_Blem,
                       show(m.numChart_Type), show(m.numIncl_Blem_Top), show(m.numIncl_Blem_Left)}
        .join(QLatin1Char(';'));
}
// The show() overloads for the element types must stay above this template. Argument-dependent
// lookup finds nothing for int16_t, so an overload declared further down would not be seen here.
template <class T, std::size_t N> QString show(const std::array<T, N>& a) {
    QStringList parts;
    for (const T& e : a)
        parts << show(e);
    return parts.join(QLatin1Char('|'));
}

// The expected text of a list whose first `used` entries are `cleared` and whose spare
// entries keep their junk.
template <class T> QString listOf(int used, int total, const T& cleared, const T& junk) {
    QStringList parts;
    // With used 2 and total 3 the result is cleared|cleared|junk. With used equal to total no
    // entry would be expected to keep its junk.
    for (int i = 0; i < total; ++i)
        parts << show(i < used ? cleared : junk);
    // Must use the same separator as show() of an array, because the two texts are compared with
    // each other.
    return parts.join(QLatin1Char('|'));
}
// Callers pass the count and the count plus one, which says that the reset clears every entry but
// the last. The junk has to be the same junkFlag() that setJunk puts into the array.
QString flags(int used, int total) { return listOf(used, total, Flag_Rec{}, junkFlag()); }
// The cleared state of a mark is -1 in every number, not 0, with both texts empty. It serves as
// the list entry in marks() and is also compared directly with CurrentInclBlem.
const Incl_Blem_Rec kEmptyMark{-1, {}, {}, -1, -1, -1};
QString marks(int used, int total) { return listOf(used, total, kEmptyMark, junkMark()); }

// ---- One table row per field ----------------------------------------------------------------
template <class R> struct Row {
    // The member's name, taken from the macro argument and printed when its check fails.
    const char* field;
    // Writes junk into this one field and touches nothing else in the record.
    std::function<void(R&)> junk;
    // Used for the reset record and, in kKeep rows, for the junk record too, so both sides are
    // formatted alike.
    std::function<QString(const R&)> show;
    // Copies only this field from the second record to the first; checkReset uses it to cancel out
    // the fields that the table covers.
    std::function<void(R&, const R&)> copy;
    QString expected; // kKeep: the junk stays
};

// Builds a Row from a member name: #f gives the text for messages, and the three lambdas have the
// member written into them, so a misspelt or removed field does not compile. The lambdas capture
// nothing; the setJunk and show overloads follow from the member's type. An expected value with
// commas, such as flags(a, b), works because the commas stand inside parentheses.
#define ROW(R, f, exp)                                                                             \
    Row<R> {                                                                                       \
#f, [](R &                                                                                 \
               r) { setJunk(r.f); },                                                               \
                                  [](const R&                                                      \
                                         r) { return show(r.f); },                                 \
                                                                [](R & to,                         \
                                                                   const R&                        \
                                                                       from) { to.f = from.f; },   \
                                                                                              exp  \
    }

// Starts from a value-initialised record, so a field without a row keeps its default instead of
// getting junk. A field added to a record therefore needs a row in its table to be tested in full.
template <class R> R junkRecord(const std::vector<Row<R>>& rows) {
    R r{};
    for (const auto& row : rows)
        row.junk(r);
    return r;
}

// Fills `current` with junk, runs the reset and checks every row. Copying the table's fields
// back from the junk must give the junk again: a field the table misses and the reset
// changed shows up there.
template <class R>
void checkReset(R& current, const std::vector<Row<R>>& rows, void (*reset)(),
                const std::type_identity_t<std::function<void(R&)>>& prepare = {}) {
    // This copy stays as it was before the reset. It supplies the expected text of the kKeep rows
    // and the reference for the final comparison.
    R junk = junkRecord(rows);
    // An empty std::function means that the caller has nothing to adjust. The type_identity_t in
    // the parameter keeps it out of the deduction of R, which is what lets a caller pass a plain
    // lambda.
    if (prepare)
        prepare(junk);
    // The reset takes no argument and works on global state, so `current` must be the very global
    // that the reset writes to, not a copy.
    current = junk;
    reset();
    for (const auto& row : rows) {
        // A kept field is expected to show what it held before the reset, including a value set by
        // prepare; any other row uses the literal from the table.
        const QString expected = row.expected == kKeep ? row.show(junk) : row.expected;
        EXPECT_EQ(row.show(current).toStdString(), expected.toStdString()) << row.field;
    }
    // Works on a copy of the reset record. Once every row's field is overwritten from the junk,
    // only fields without a row can still differ: if such a field held -1 and the reset made it 0,
    // the comparison below fails.
    R back = current;
    for (const auto& row : rows)
        row.copy(back, junk);
    EXPECT_TRUE(back == junk) << "a field outside the table was changed";
}

// Fixes the date and offers the common expected values in the form that show() gives them, so that
// the tables can use them directly.
class ResetTest : public ServicesFixture {
protected:
    // Runs before each test body, so a reset that takes the current date gives 2026, 12 and 14.
    // The tables repeat these numbers as literals and today() repeats the date; all of them must
    // change together.
    ResetTest() { clock.date = QDate(2026, 12, 14); }
    // Passes through show() because the date texts in the records are compared with their quotes.
    QString today() const { return show(ShortDateText(QDate(2026, 12, 14))); }

    const QString none = QStringLiteral("-1");
    const QString zero = QStringLiteral("0");
    const QString empty = QStringLiteral("\"\"");
    const QString one = QStringLiteral("1");
    // The quoted partner of `one`: txtQuantity shows as "1" with quotes, while numQuantity shows
    // as a bare 1.
    const QString oneText = QStringLiteral("\"1\"");
};

// A free function shared by two tests: one checks the expected values, the other uses the rows
// only to fill a record. Having no access to the fixture's members, it gets the date text as a
// parameter.
std::vector<Row<Client_Rec>> clientRows(const QString& today) {
    using R = Client_Rec;
    const QString e = QStringLiteral("\"\"");
    return {
        ROW(R, numClient_Id, "-1"),
        ROW(R, numYear, "2026"),
        ROW(R, numMonth, "12"),
        ROW(R, numDay, "14"),
        ROW(R, txtDate, today),
        ROW(R, numU_Year, "2026"),
        ROW(R, numU_Month, "12"),
        ROW(R, numU_Day, "14"),
        ROW(R, txtU_Date, today),
        ROW(R, txtFirst, e),
        ROW(R, txtMI, e),
        ROW(R, txtLast, e),
        ROW(R, txtStreet, e),
        ROW(R, txtCity, e),
        ROW(R, txtState, e),
        ROW(R, txtZip, e),
        ROW(R, txtTelephone, e),
        ROW(R, numPicture, "0"),
        ROW(R, txtPicture, e),
        ROW(R, txtComments, e),
        ROW(R, txtFull_Name, kKeep),
        ROW(R, txtAddress_Line, kKeep),
    };
}

// An id other than -1 makes the reset clear the record and set the id itself to -1. The full name
// and the address line keep their old text even then.
TEST_F(ResetTest, ClientRecordOfAStoredOrPreparedClient) {
    // 0 and 42 lie on the same side of the reset's choice: an id of 0 does not count as a new
    // client.
    for (int32_t id : {0, 42}) {
        SCOPED_TRACE(id);
        // The id is set after the junk is filled in, as it would otherwise be overwritten by the
        // junk value.
        checkReset(CurrentClient, clientRows(today()), ResetClientRecord,
                   [id](Client_Rec& r) { r.numClient_Id = id; });
    }
}

// With the id at -1 the reset must change nothing, not even the date fields, so the whole record
// is compared instead of row by row.
TEST_F(ResetTest, ClientRecordOfANewClientKeepsWhatWasTyped) {
    Client_Rec junk = junkRecord(clientRows(today()));
    // Replaces the junk id, since -1 is the value that makes the reset leave the record alone.
    junk.numClient_Id = -1;
    CurrentClient = junk;
    ResetClientRecord();
    EXPECT_TRUE(CurrentClient == junk);
}

// This reset reaches beyond its own record: it also empties the six component lists and their
// counts, which are checked separately after the table.
TEST_F(ResetTest, JewelryRecord) {
    using R = Jewelry_Rec;
    const QString e = empty, n = none, z = zero, t = today();
    // numPrinted_Component expects 0|0|0|0|-1: the first four entries are cleared and the fifth
    // keeps the -1 from setJunk. The kKeep rows at the end are settings and a text that must
    // outlive the reset.
    const std::vector<Row<R>> rows = {
        ROW(R, numJewelry_Id, n),
        ROW(R, numYear, "2026"),
        ROW(R, numMonth, "12"),
        ROW(R, numDay, "14"),
        ROW(R, txtDate, t),
        ROW(R, numU_Year, "2026"),
        ROW(R, numU_Month, "12"),
        ROW(R, numU_Day, "14"),
        ROW(R, txtU_Date, t),
        ROW(R, numAppraisal_Type, n),
        ROW(R, txtAppraisal_Type, e),
        ROW(R, numPrinted_Component, "0|0|0|0|-1"),
        ROW(R, txtAppraisal_Reference, e),
        ROW(R, txtToday_Gold, e),
        ROW(R, txtToday_Platinum, e),
        ROW(R, txtToday_Silver, e),
        ROW(R, txtExecutor, e),
        ROW(R, txtDeceased, e),
        ROW(R, txtDOD, e),
        ROW(R, txtJewelry_Code, e),
        ROW(R, txtCertNo, e),
        ROW(R, numPicture, z),
        ROW(R, txtPicture, e),
        ROW(R, numPicture2, z),
        ROW(R, txtPicture2, e),
        ROW(R, txtDesc, e),
        ROW(R, numJewelry, n),
        ROW(R, txtJewelry, e),
        ROW(R, numGrading_System, n),
        ROW(R, txtGrading_System, e),
        ROW(R, numDiamonds_Total_Value, z),
        ROW(R, numGemStones_Total_Value, z),
        ROW(R, numMetals_Total_Value, z),
        ROW(R, numPearls_Total_Value, z),
        ROW(R, numWatches_Total_Value, z),
        ROW(R, numMiscs_Total_Value, z),
        ROW(R, numJewelry_Manual_Value, z),
        ROW(R, txtJewelry_Manual_Value, e),
        ROW(R, numAdditional_Costs, z),
        ROW(R, txtAdditional_Costs, e),
        ROW(R, numType_Of_Tax, n),
        ROW(R, numTax_Percent, z),
        ROW(R, txtTax_Percent, e),
        ROW(R, numTax, z),
        ROW(R, numType_Of_Tax2, n),
        ROW(R, numTax_Percent2, z),
        ROW(R, txtTax_Percent2, e),
        ROW(R, numTax2, z),
        ROW(R, numType_Of_Sale, n),
        ROW(R, numSale_Price, z),
        ROW(R, txtSale_Price, e),
        ROW(R, numBefore_Tax_Value, z),
        ROW(R, numGrand_Total_Value, z),
        ROW(R, Instruments, flags(kInstrumentCount, kInstrumentCount + 1)),
        ROW(R, numCopies, kKeep),
        ROW(R, numGrand_Total_Only, kKeep),
        ROW(R, numPage_Numbers, kKeep),
        ROW(R, numSelected, kKeep),
        ROW(R, txtGrand_Total_Value, kKeep),
    };
    // Every list gets more than one entry, so that shrinking to a single one can be seen. This
    // must happen before checkReset, which is where the reset runs.
    Diamonds.assign(4, Gem_Rec{});
    ColoredStones.assign(3, Gem_Rec{});
    Metals.assign(2, Metal_Rec{});
    Pearls.assign(2, Pearl_Rec{});
    Watches.assign(2, Watch_Rec{});
    Miscs.assign(3, Misc_Rec{});
    // Loops over pointers so that the assignment reaches the global counts; looping over the
    // values would change only copies.
    for (int16_t* count :
         {&DiamondCount, &ColoredStoneCount, &MetalCount, &PearlCount, &WatchCount, &MiscCount})
        *count = 2;
    // The entries assigned above are all defaults. With this text in the first one, a reset that
    // merely cut the list to one entry without clearing it would fail.
    Diamonds[0].txtDesc = QStringLiteral("old");

    checkReset(CurrentJewelry, rows, ResetJewelryRecord);

    // The counts go to 0 while the lists keep one entry each, so the size of a list must not be
    // taken as its count.
    for (int16_t count :
         {DiamondCount, ColoredStoneCount, MetalCount, PearlCount, WatchCount, MiscCount})
        EXPECT_EQ(count, 0);
    // A vector built with size 1 holds one value-initialised record, which is what each emptied
    // list must equal.
    EXPECT_TRUE(Diamonds == std::vector<Gem_Rec>(1));
    EXPECT_TRUE(ColoredStones == std::vector<Gem_Rec>(1));
    EXPECT_TRUE(Metals == std::vector<Metal_Rec>(1));
    EXPECT_TRUE(Pearls == std::vector<Pearl_Rec>(1));
    EXPECT_TRUE(Watches == std::vector<Watch_Rec>(1));
    EXPECT_TRUE(Miscs == std::vector<Misc_Rec>(1));
}

TEST_F(ResetTest, GemRecord) {
    using R = Gem_Rec;
    const QString e = empty, n = none;
    // Apart from the quantity, which starts at 1, the plain numbers go to -1 rather than 0, so a
    // price or weight of 0 differs from one that was not entered. Both mark lists share
    // kInclBlemCount.
    const std::vector<Row<R>> rows = {
        ROW(R, numDiamond_Rec, n),
        ROW(R, numGem_Id, n),
        ROW(R, numStone, n),
        ROW(R, txtStone, e),
        ROW(R, numShape, n),
        ROW(R, txtShape, e),
        ROW(R, numCutMethod, n),
        ROW(R, txtCutMethod, e),
        ROW(R, numQuantity, one),
        ROW(R, txtQuantity, oneText),
        ROW(R, numMounted_Unmounted, n),
        ROW(R, txtMounted_Unmounted, e),
        ROW(R, numType_Of_Weight, n),
        ROW(R, txtType_Of_Weight, e),
        ROW(R, numActual_Estimated, n),
        ROW(R, txtActual_Estimated, e),
        ROW(R, numWeight_Units, n),
        ROW(R, txtWeight_Units, e),
        ROW(R, numStone_Weight, n),
        ROW(R, txtStone_Weight, e),
        ROW(R, numTotal_Weight, n),
        ROW(R, txtTotal_Weight, e),
        ROW(R, numLength, n),
        ROW(R, txtLength, e),
        ROW(R, numWidth, n),
        ROW(R, txtWidth, e),
        ROW(R, numWidth2, n),
        ROW(R, txtWidth2, e),
        ROW(R, numDepth, n),
        ROW(R, txtDepth, e),
        ROW(R, numTable_Percent, n),
        ROW(R, txtTable_Percent, e),
        ROW(R, numPavilion_Depth_Percent, n),
        ROW(R, txtPavilion_Depth_Percent, e),
        ROW(R, numCrown_Angle, n),
        ROW(R, txtCrown_Angle, e),
        ROW(R, numGirdleVisible, n),
        ROW(R, txtGirdleVisible, e),
        ROW(R, numGirdle, n),
        ROW(R, numGirdle2, n),
        ROW(R, txtGirdle2, e),
        ROW(R, numBowTie, n),
        ROW(R, txtBowTie, e),
        ROW(R, numPhenomena, n),
        ROW(R, txtPhenomena, e),
        ROW(R, numBulgePresent, n),
        ROW(R, txtBulgePresent, e),
        ROW(R, numBulge, n),
        ROW(R, numCurvature, n),
        ROW(R, txtReference, e),
        ROW(R, numCulet, n),
        ROW(R, txtCulet, e),
        ROW(R, numPolish, n),
        ROW(R, txtPolish, e),
        ROW(R, numSymmetry, n),
        ROW(R, txtSymmetry, e),
        ROW(R, numFluorescence, n),
        ROW(R, txtFluorescence, e),
        ROW(R, numClarity, n),
        ROW(R, txtClarity, e),
        ROW(R, numColor, n),
        ROW(R, txtColor, e),
        ROW(R, numColor2, n),
        ROW(R, txtColor2, e),
        ROW(R, numColor_Enhancible, n),
        ROW(R, numIntensity, n),
        ROW(R, txtIntensity, e),
        ROW(R, numTransparency, n),
        ROW(R, txtTransparency, e),
        ROW(R, numTone, n),
        ROW(R, txtTone, e),
        ROW(R, numNature, n),
        ROW(R, txtNature, e),
        ROW(R, numType_Of_Price, n),
        ROW(R, numCost_Price, n),
        ROW(R, txtCost_Price, e),
        ROW(R, numDiscount, n),
        ROW(R, txtDiscount, e),
        ROW(R, numMarkup, n),
        ROW(R, txtMarkup, e),
        ROW(R, numRetail_Price, n),
        ROW(R, txtRetail_Price, e),
        ROW(R, txtDesc, e),
        ROW(R, numColor_Enhance, n),
        ROW(R, txtColor_Enhance, e),
        ROW(R, numPrint, n),
        ROW(R, numChart_Height, n),
        ROW(R, numIncl_Blem_Height, n),
        ROW(R, Enhancements, flags(kGemEnhancementCount, kGemEnhancementCount + 1)),
        ROW(R, Inclusions, marks(kInclBlemCount, kInclBlemCount + 1)),
        ROW(R, Blemishes, marks(kInclBlemCount, kInclBlemCount + 1)),
        ROW(R, Girdles, flags(kGirdleCount, kGirdleCount + 1)),
    };
    checkReset(CurrentGem, rows, ResetGemRecord);
    // The current mark is a global of its own and not a field of the gem, so the table cannot
    // cover it.
    EXPECT_TRUE(CurrentInclBlem == kEmptyMark);
}

TEST_F(ResetTest, InclBlemRecordIsTheEmptyMark) {
    using R = Incl_Blem_Rec;
    // These rows spell out the same values as kEmptyMark; a change to the cleared state of a mark
    // has to be made in both places.
    const std::vector<Row<R>> rows = {
        ROW(R, numIncl_Blem, none),     ROW(R, txtIncl_Blem_Code, empty),
        ROW(R, txtIncl_Blem, empty),    ROW(R, numChart_Type, none),
        ROW(R, numIncl_Blem_Top, none), ROW(R, numIncl_Blem_Left, none),
    };
    checkReset(CurrentInclBlem, rows, ResetInclBlemRecord);
}

TEST_F(ResetTest, MetalRecord) {
    using R = Metal_Rec;
    const QString e = empty, n = none;
    // The metal's id is kept, unlike a gem's, which goes to -1. The quantity starts at 1 and the
    // other plain numbers at -1.
    const std::vector<Row<R>> rows = {
        ROW(R, numMetal_Id, kKeep),
        ROW(R, numQuantity, one),
        ROW(R, txtQuantity, oneText),
        ROW(R, numColor, n),
        ROW(R, txtColor, e),
        ROW(R, numPurity, n),
        ROW(R, txtPurity, e),
        ROW(R, numTested_Stamped, n),
        ROW(R, txtTested_Stamped, e),
        ROW(R, numGiven_Weight, n),
        ROW(R, txtGiven_Weight, e),
        ROW(R, numWeight_Units, n),
        ROW(R, txtWeight_Units, e),
        ROW(R, numWeight_Incl_Gems, n),
        ROW(R, txtWeight_Incl_Gems, e),
        ROW(R, numTotal_Weight, n),
        ROW(R, numLength_Units, n),
        ROW(R, txtLength_Units, e),
        ROW(R, numLength, n),
        ROW(R, txtLength, e),
        ROW(R, numWidth_Units, n),
        ROW(R, txtWidth_Units, e),
        ROW(R, numWidth, n),
        ROW(R, txtWidth, e),
        ROW(R, numDiameter, n),
        ROW(R, txtDiameter, e),
        ROW(R, txtStyle, e),
        ROW(R, numCondition, n),
        ROW(R, txtCondition, e),
        ROW(R, numFinish, n),
        ROW(R, txtFinish, e),
        ROW(R, numMethod, n),
        ROW(R, txtMethod, e),
        ROW(R, txtTrade_Marks, e),
        ROW(R, numType_Of_Price, n),
        ROW(R, numCost_Price, n),
        ROW(R, txtCost_Price, e),
        ROW(R, numDiscount, n),
        ROW(R, txtDiscount, e),
        ROW(R, numMarkup, n),
        ROW(R, txtMarkup, e),
        ROW(R, numRetail_Price, n),
        ROW(R, txtRetail_Price, e),
        ROW(R, txtDesc, e),
        ROW(R, PreciousMetals, flags(kPreciousMetalCount, kPreciousMetalCount + 1)),
    };
    checkReset(CurrentMetal, rows, ResetMetalRecord);
}

TEST_F(ResetTest, PearlRecord) {
    using R = Pearl_Rec;
    const QString e = empty, n = none, z = zero;
    // numStrand and numCircled go to 0, while the other plain numbers go to -1, except for the
    // quantity of 1 and the kept id.
    const std::vector<Row<R>> rows = {
        ROW(R, numPearl_Id, kKeep),
        ROW(R, txtQuantity, oneText),
        ROW(R, numQuantity, one),
        ROW(R, numSize, n),
        ROW(R, txtSize, e),
        ROW(R, numStrand, z),
        ROW(R, numMax_Size, n),
        ROW(R, txtMax_Size, e),
        ROW(R, numLength_Units, n),
        ROW(R, txtLength_Units, e),
        ROW(R, numLength, n),
        ROW(R, txtLength, e),
        ROW(R, numLength1, n),
        ROW(R, txtLength1, e),
        ROW(R, numLength2, n),
        ROW(R, txtLength2, e),
        ROW(R, numComposition, n),
        ROW(R, txtComposition, e),
        ROW(R, numStyle, n),
        ROW(R, txtStyle, e),
        ROW(R, numNature, n),
        ROW(R, txtNature, e),
        ROW(R, numSurface, n),
        ROW(R, txtSurface, e),
        ROW(R, numColor, n),
        ROW(R, txtColor, e),
        ROW(R, numShape, n),
        ROW(R, txtShape, e),
        ROW(R, numCircled, z),
        ROW(R, numNacre, n),
        ROW(R, txtNacre, e),
        ROW(R, numLuster, n),
        ROW(R, txtLuster, e),
        ROW(R, numOrient, n),
        ROW(R, txtOrient, e),
        ROW(R, numMatching, n),
        ROW(R, txtMatching, e),
        ROW(R, numType_Of_Price, n),
        ROW(R, numCost_Price, n),
        ROW(R, txtCost_Price, e),
        ROW(R, numDiscount, n),
        ROW(R, txtDiscount, e),
        ROW(R, numMarkup, n),
        ROW(R, txtMarkup, e),
        ROW(R, numRetail_Price, n),
        ROW(R, txtRetail_Price, e),
        ROW(R, txtDesc, e),
        ROW(R, Enhancements, flags(kPearlEnhancementCount, kPearlEnhancementCount + 1)),
    };
    checkReset(CurrentPearl, rows, ResetPearlRecord);
}

TEST_F(ResetTest, WatchRecord) {
    using R = Watch_Rec;
    const QString e = empty, n = none;
    // numBuckle is the one plain number here that goes to 0. Each of the six lists has its own
    // count, and in each the entry after the last counted one must keep its junk.
    const std::vector<Row<R>> rows = {
        ROW(R, numWatch_Id, kKeep),
        ROW(R, numQuantity, one),
        ROW(R, txtQuantity, oneText),
        ROW(R, numType, n),
        ROW(R, txtType, e),
        ROW(R, numWithCover, n),
        ROW(R, txtWithCover, e),
        ROW(R, txtBrand, e),
        ROW(R, txtModel, e),
        ROW(R, txtSerial, e),
        ROW(R, numSizeGender, n),
        ROW(R, txtSizeGender, e),
        ROW(R, numDiameter, n),
        ROW(R, txtDiameter, e),
        ROW(R, numShape, n),
        ROW(R, txtShape, e),
        ROW(R, numCrystal, n),
        ROW(R, txtCrystal, e),
        ROW(R, numDialColor, n),
        ROW(R, txtDialColor, e),
        ROW(R, numStrapColor, n),
        ROW(R, txtStrapColor, e),
        ROW(R, numBuckle, zero),
        ROW(R, numMechanism, n),
        ROW(R, txtMechanism, e),
        ROW(R, numJewels, n),
        ROW(R, numType_Of_Price, n),
        ROW(R, numCost_Price, n),
        ROW(R, txtCost_Price, e),
        ROW(R, numDiscount, n),
        ROW(R, txtDiscount, e),
        ROW(R, numMarkup, n),
        ROW(R, txtMarkup, e),
        ROW(R, numRetail_Price, n),
        ROW(R, txtRetail_Price, e),
        ROW(R, txtDesc, e),
        ROW(R, Displays, flags(kWatchDisplayCount, kWatchDisplayCount + 1)),
        ROW(R, NumericSystems, flags(kWatchNumericSystemCount, kWatchNumericSystemCount + 1)),
        ROW(R, Bands, flags(kWatchBandCount, kWatchBandCount + 1)),
        ROW(R, Features, flags(kWatchFeatureCount, kWatchFeatureCount + 1)),
        ROW(R, DiamondLocations, flags(kWatchDiamondLocationCount, kWatchDiamondLocationCount + 1)),
        ROW(R, GemstoneLocations,
            flags(kWatchGemstoneLocationCount, kWatchGemstoneLocationCount + 1)),
    };
    checkReset(CurrentWatch, rows, ResetWatchRecord);
}

TEST_F(ResetTest, MiscRecord) {
    using R = Misc_Rec;
    const QString e = empty, n = none;
    // This record has no list, so the table consists of the kept id, the quantity, the price
    // fields and the description.
    const std::vector<Row<R>> rows = {
        ROW(R, numMisc_Id, kKeep),   ROW(R, txtQuantity, oneText), ROW(R, numQuantity, one),
        ROW(R, numType_Of_Price, n), ROW(R, numCost_Price, n),     ROW(R, txtCost_Price, e),
        ROW(R, numDiscount, n),      ROW(R, txtDiscount, e),       ROW(R, numMarkup, n),
        ROW(R, txtMarkup, e),        ROW(R, numRetail_Price, n),   ROW(R, txtRetail_Price, e),
        ROW(R, txtDesc, e),
    };
    checkReset(CurrentMisc, rows, ResetMiscRecord);
}

// The list resets that the loaders call clear exactly their own list.
TEST_F(ResetTest, ListResetsClearOnlyTheirUsedEntries) {
    // Pairs a reset with a function that reads its list. The reading is done through a function
    // because the text must be taken after the reset, not when the table is built.
    struct Case {
        const char* name;
        std::function<void()> reset;
        std::function<QString()> list;
        QString expected;
    };
    // The expected texts follow the rule of the full record tables: counted entries are cleared
    // and the spare last entry keeps its junk.
    const std::vector<Case> cases = {
        {"printed components", ResetPrintedComponentFlags,
         [] { return show(CurrentJewelry.numPrinted_Component); }, QStringLiteral("0|0|0|0|-1")},
        {"instruments", ResetInstrumentFlags, [] { return show(CurrentJewelry.Instruments); },
         flags(kInstrumentCount, kInstrumentCount + 1)},
        {"gem treatments", ResetEnhancementFlags, [] { return show(CurrentGem.Enhancements); },
         flags(kGemEnhancementCount, kGemEnhancementCount + 1)},
        {"girdles", ResetGirdleFlags, [] { return show(CurrentGem.Girdles); },
         flags(kGirdleCount, kGirdleCount + 1)},
        {"inclusions", ResetInclusionList, [] { return show(CurrentGem.Inclusions); },
         marks(kInclBlemCount, kInclBlemCount + 1)},
        {"blemishes", ResetBlemishList, [] { return show(CurrentGem.Blemishes); },
         marks(kInclBlemCount, kInclBlemCount + 1)},
        {"pearl enhancements", ResetPearlEnhancementFlags,
         [] { return show(CurrentPearl.Enhancements); },
         flags(kPearlEnhancementCount, kPearlEnhancementCount + 1)},
        {"watch features", ResetWatchComponentFlags, [] { return show(CurrentWatch.Features); },
         flags(kWatchFeatureCount, kWatchFeatureCount + 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All lists are filled again for every case, because the reset of the case before has
        // already cleared its own.
        CurrentJewelry.numPrinted_Component.fill(-1);
        CurrentJewelry.Instruments.fill(junkFlag());
        CurrentGem.Enhancements.fill(junkFlag());
        CurrentGem.Girdles.fill(junkFlag());
        CurrentGem.Inclusions.fill(junkMark());
        CurrentGem.Blemishes.fill(junkMark());
        // A text outside the lists serves as a marker: ResetGemRecord would empty it, so it shows
        // whether a list reset touched more than it should. txtBrand does the same for the watch.
        CurrentGem.txtDesc = QStringLiteral("junk");
        CurrentPearl.Enhancements.fill(junkFlag());
        CurrentWatch.Features.fill(junkFlag());
        CurrentWatch.txtBrand = QStringLiteral("junk");
        c.reset();
        EXPECT_EQ(c.list(), c.expected);
        // Checked in every case, including those whose list belongs to another record.
        EXPECT_EQ(CurrentGem.txtDesc, QStringLiteral("junk"));
        EXPECT_EQ(CurrentWatch.txtBrand, QStringLiteral("junk"));
    }
}

} // namespace

namespace {

// One call of GroupList, with the flags to set beforehand and the text it must return.
struct GroupListCase {
    const char* name;
    // The pairs may come in any order, and entries not named keep the default flag. An index must
    // not exceed kInstrumentCount, the last entry of the test's array.
    std::vector<std::pair<int, int16_t>> checked; // index and numChecked
    // How many entries GroupList is asked to look at; it is independent of the array's size and
    // may be smaller or larger.
    int count;
    QString separator;
    QString expected;
};

// Derives from the plain parameter fixture and not from ServicesFixture, since GroupList gets
// everything it needs as arguments.
class GroupLists : public ::testing::TestWithParam<GroupListCase> {};

TEST_P(GroupLists, JoinsTheChosenEntriesInIndexOrder) {
    const GroupListCase& c = GetParam();
    // Every case uses this size, the girdle case too, so the spare entry at index kInstrumentCount
    // exists and can be flagged.
    std::array<Flag_Rec, kInstrumentCount + 1> list{};
    // Every entry gets a text made from its index, flagged or not, so the result shows which
    // entries were taken: e2 is entry 2.
    for (size_t i = 0; i < list.size(); ++i)
        list[i].txtOption = QStringLiteral("e%1").arg(i);
    for (const auto& [index, flag] : c.checked)
        list[size_t(index)].numChecked = flag;
    EXPECT_EQ(GroupList(list, c.count, c.separator), c.expected) << c.name;
}

// Flagging 5 before 2 still gives "e2; e5", so the order comes from the index and the separator
// stands only between entries. The last two bounds are count and list size: entry 20 is flagged
// twice, once with a count of 20, where it is left out, and once with 99 on a list of 21 entries,
// where it is the last one read and gives "e20".
INSTANTIATE_TEST_SUITE_P(
    Records, GroupLists,
    ::testing::Values(
        GroupListCase{"none chosen", {}, kInstrumentCount, QStringLiteral("; "), QString()},
        GroupListCase{"two, no separator at the end",
                      {{5, kTrue}, {2, kTrue}},
                      kInstrumentCount,
                      QStringLiteral("; "),
                      QStringLiteral("e2; e5")},
        GroupListCase{"any non-zero flag counts",
                      {{0, 1}},
                      kInstrumentCount,
                      QStringLiteral("; "),
                      QStringLiteral("e0")},
        GroupListCase{"the reserved entry is left out",
                      {{3, kTrue}, {kInstrumentCount, kTrue}},
                      kInstrumentCount,
                      QStringLiteral("; "),
                      QStringLiteral("e3")},
        GroupListCase{"girdle separator",
                      {{1, kTrue}, {2, kTrue}},
                      kGirdleCount,
                      QStringLiteral(" - "),
                      QStringLiteral("e1 - e2")},
        GroupListCase{"a count beyond the list",
                      {{kInstrumentCount, kTrue}},
                      99,
                      QStringLiteral("; "),
                      QStringLiteral("e20")}));

} // namespace
