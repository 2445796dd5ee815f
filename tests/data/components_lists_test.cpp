// The component lists of an item (watches, metals, pearls, other items): every kind saved
// and loaded back through its own routines, with its choice lists.
#include "data/ComponentColumns.h"
#include "data/Metals.h"
#include "data/Miscs.h"
#include "data/Pearls.h"
#include "data/Watches.h"
#include "tests/data/DataFixture.h"

#include <gtest/gtest.h>

#include <climits>

using namespace test;
using platform::dao::Recordset;
namespace names = data::schema::names;

namespace {

constexpr int32_t kClient = 7;
constexpr int32_t kItem = 40;

// One choice list of a record: where it lies, how many entries are used, and the group type
// that its rows carry (0 when the table has no type column).
template <class Rec> struct Slots {
    std::span<Flag_Rec> (*of)(Rec&);
    int used;
    int16_t type = 0;
};

struct WatchKind {
    using Rec = Watch_Rec;
    static constexpr std::string_view table = names::Watches, child = names::WatchComponents;
    static constexpr const char *idColumn = "numWatch_Id", *number = "numComponent",
                                *text = "txtComponent";
    static constexpr auto id = &Rec::numWatch_Id;
    static constexpr bool currentGetsNewId = true;
    static const auto& columns() { return data::kWatchColumns; }
    static std::vector<Rec>& list() { return Watches; }
    static int16_t& count() { return WatchCount; }
    static Rec& current() { return CurrentWatch; }
    static void load() { LoadWatchList(); }
    static void save() { SaveWatchList(); }
    static std::vector<Slots<Rec>> choiceLists() {
        return {{[](Rec& r) -> std::span<Flag_Rec> { return r.Displays; }, kWatchDisplayCount, 1},
                {[](Rec& r) -> std::span<Flag_Rec> { return r.NumericSystems; },
                 kWatchNumericSystemCount, 2},
                {[](Rec& r) -> std::span<Flag_Rec> { return r.Bands; }, kWatchBandCount, 3},
                {[](Rec& r) -> std::span<Flag_Rec> { return r.Features; }, kWatchFeatureCount, 4},
                {[](Rec& r) -> std::span<Flag_Rec> { return r.DiamondLocations; },
                 kWatchDiamondLocationCount, 5},
                {[](Rec& r) -> std::span<Flag_Rec> { return r.GemstoneLocations; },
                 kWatchGemstoneLocationCount, 6}};
    }
};

struct MetalKind {
    using Rec = Metal_Rec;
    static constexpr std::string_view table = names::Metals, child = names::PreciousMetals;
    static constexpr const char *idColumn = "numMetal_Id", *number = "numMetal", *text = "txtMetal";
    static constexpr auto id = &Rec::numMetal_Id;
    static constexpr bool currentGetsNewId = true;
    static const auto& columns() { return data::kMetalColumns; }
    static std::vector<Rec>& list() { return Metals; }
    static int16_t& count() { return MetalCount; }
    static Rec& current() { return CurrentMetal; }
    static void load() { LoadMetalList(); }
    static void save() { SaveMetalList(); }
    static std::vector<Slots<Rec>> choiceLists() {
        return {
            {[](Rec& r) -> std::span<Flag_Rec> { return r.PreciousMetals; }, kPreciousMetalCount}};
    }
};

struct PearlKind {
    using Rec = Pearl_Rec;
    static constexpr std::string_view table = names::Pearls, child = names::PearlEnhancements;
    static constexpr const char *idColumn = "numPearl_Id", *number = "numEnhancement",
                                *text = "txtEnhancement";
    static constexpr auto id = &Rec::numPearl_Id;
    static constexpr bool currentGetsNewId = true;
    static const auto& columns() { return data::kPearlColumns; }
    static std::vector<Rec>& list() { return Pearls; }
    static int16_t& count() { return PearlCount; }
    static Rec& current() { return CurrentPearl; }
    static void load() { LoadPearlList(); }
    static void save() { SavePearlList(); }
    static std::vector<Slots<Rec>> choiceLists() {
        return {
            {[](Rec& r) -> std::span<Flag_Rec> { return r.Enhancements; }, kPearlEnhancementCount}};
    }
};

struct MiscKind {
    using Rec = Misc_Rec;
    static constexpr std::string_view table = names::Miscs;
    static constexpr auto id = &Rec::numMisc_Id;
    static constexpr bool currentGetsNewId = false; // no lists of its own: the id is not read back
    static const auto& columns() { return data::kMiscColumns; }
    static std::vector<Rec>& list() { return Miscs; }
    static int16_t& count() { return MiscCount; }
    static Rec& current() { return CurrentMisc; }
    static void load() { LoadMiscList(); }
    static void save() { SaveMiscList(); }
    static std::vector<Slots<Rec>> choiceLists() { return {}; }
};

// A fresh database and the current item kClient / kItem.
class ItemFixture : public DataFixture {
protected:
    ItemFixture() {
        openFresh();
        CurrentClient.numClient_Id = kClient;
        CurrentJewelry.numJewelry_Id = kItem;
    }
    ~ItemFixture() override {
        CloseRecordset(MetalsTable);
        CloseRecordset(PearlsTable);
    }

    static int rows(std::string_view table, const QString& criteria = {}) {
        return AppraisalDatabase.countRows(data::NameText(table), criteria);
    }
};

// Records, lists and their expected load of one kind.
template <class Kind> struct Lists {
    using Rec = typename Kind::Rec;

    // A record whose every stored field holds a value of its own. Seeds 1 and 2 choose some
    // entries of every list (seed 2 one of them with an empty text), seed 3 none; the
    // reserved entry after the used ones is set and must never be stored.
    static Rec make(int seed) {
        Rec r;
        r.*Kind::id = -1;
        int i = 0;
        for (const auto& f : Kind::columns()) {
            ++i;
            std::visit(
                [&](auto m) {
                    using T = std::remove_reference_t<decltype(r.*m)>;
                    if constexpr (std::is_same_v<T, QString>)
                        r.*m = QStringLiteral("%1 of %2").arg(QLatin1String(f.column)).arg(seed);
                    else if constexpr (std::is_same_v<T, float>)
                        r.*m = float(seed) + float(i) * 0.25f;
                    else
                        r.*m = T(seed * 100 + i);
                },
                f.member);
        }
        if (seed == 2)
            r.txtDesc = QString(2000, QLatin1Char('d'));
        int k = 0;
        for (const Slots<Rec>& s : Kind::choiceLists()) {
            std::span<Flag_Rec> list = s.of(r);
            bool first = true;
            for (int e = 0; e < s.used && seed < 3; ++e)
                if ((e + seed + k) % 3 == 0) {
                    const QString text = seed == 2 && first
                                             ? QString()
                                             : QStringLiteral("%1/%2/%3").arg(seed).arg(k).arg(e);
                    list[size_t(e)] = {kTrue, text};
                    first = false;
                }
            list[size_t(s.used)] = {kTrue, QStringLiteral("reserved")};
            ++k;
        }
        return r;
    }

    // The current record as a load finds it: every entry of its lists stale.
    static void staleCurrent() {
        Kind::current() = Rec{};
        for (const Slots<Rec>& s : Kind::choiceLists())
            for (Flag_Rec& e : s.of(Kind::current()))
                e = {kTrue, QStringLiteral("stale")};
    }

    // `saved` as a load after staleCurrent() gives it back, with the id it was loaded with.
    static Rec asLoaded(Rec saved, int32_t loadedId) {
        saved.*Kind::id = loadedId;
        for (const Slots<Rec>& s : Kind::choiceLists())
            s.of(saved)[size_t(s.used)] = {kTrue, QStringLiteral("stale")};
        return saved;
    }

    static int chosen(Rec r) {
        int n = 0;
        for (const Slots<Rec>& s : Kind::choiceLists())
            for (int e = 0; e < s.used; ++e)
                n += s.of(r)[size_t(e)].numChecked != 0;
        return n;
    }

    static void saveList(const std::vector<Rec>& entries) {
        Kind::list() = entries;
        Kind::count() = int16_t(entries.size() - 1);
        Kind::save();
    }

    // Loads the current item; the ids of its entries 1 to the count.
    static std::vector<int32_t> loadList() {
        staleCurrent();
        Kind::list() = {Rec{}};
        Kind::count() = -1;
        Kind::load();
        std::vector<int32_t> ids;
        for (int i = 1; i <= Kind::count(); ++i)
            ids.push_back(Kind::list()[size_t(i)].*Kind::id);
        return ids;
    }
};

template <class Kind> class ComponentListTest : public ItemFixture, protected Lists<Kind> {};

using AllKinds = ::testing::Types<WatchKind, MetalKind, PearlKind, MiscKind>;
TYPED_TEST_SUITE(ComponentListTest, AllKinds);

template <class Kind> using ComponentChoiceTest = ComponentListTest<Kind>;
using KindsWithLists = ::testing::Types<WatchKind, MetalKind, PearlKind>;
TYPED_TEST_SUITE(ComponentChoiceTest, KindsWithLists);

} // namespace

TYPED_TEST(ComponentListTest, ColumnsAreBoundOnceEachAndCoverEveryStoredColumn) {
    const data::schema::Table& table = data::schema::AppraisalTable(TypeParam::table);
    EXPECT_EQ(data::BindingProblems(table, TypeParam::columns()), QStringList());
    QStringList stored, bound;
    for (const data::schema::Column& c : table.columns)
        if (!c.autoNumber && !std::ranges::count(table.parentKeys, c.name))
            stored << data::NameText(c.name);
    for (const auto& f : TypeParam::columns())
        bound << QLatin1String(f.column);
    stored.sort();
    bound.sort();
    EXPECT_EQ(bound, stored);
}

TYPED_TEST(ComponentListTest, SavedListLoadsBackEqualAndInOrderAcrossRepeatedSaves) {
    using K = TypeParam;
    const std::vector<typename K::Rec> saved = {{}, this->make(1), this->make(2), this->make(3)};
    this->saveList(saved);
    std::vector<int32_t> previous{0, 0, 0};
    // Each pass loads the item and saves it again under the next item id, as an edited item
    // is saved: the entries come back in list order under ever higher ids.
    for (int32_t item = kItem; item < kItem + 3; ++item) {
        CurrentJewelry.numJewelry_Id = item;
        const std::vector<int32_t> ids = this->loadList();
        ASSERT_EQ(ids.size(), 3u) << item;
        for (size_t i = 1; i <= 3; ++i) {
            EXPECT_GT(ids[i - 1], previous.back()) << "ids grow with every save";
            EXPECT_EQ(K::list()[i], this->asLoaded(saved[i], ids[i - 1])) << item << " entry " << i;
        }
        previous = ids;

        CurrentJewelry.numJewelry_Id = item + 1;
        K::save();
        for (size_t i = 1; i <= 3; ++i)
            EXPECT_EQ(K::list()[i].*K::id, ids[i - 1]) << "the entries keep their ids";
        if (K::currentGetsNewId)
            EXPECT_GT(K::current().*K::id, ids[2]) << "the current record holds the last new id";
        else
            EXPECT_EQ(K::current(), K::list()[3]) << "the last entry, id as it was";
    }
    EXPECT_EQ(this->rows(K::table), 12);
}

TYPED_TEST(ComponentListTest, ItemWithoutEntriesLoadsNoneAndLeavesListAndCurrentRecord) {
    using K = TypeParam;
    this->saveList({{}, this->make(1)});
    const std::vector<typename K::Rec> before = {{}, this->make(2)};
    K::list() = before;
    K::current() = this->make(3);
    CurrentJewelry.numJewelry_Id = kItem + 1;
    K::load();
    EXPECT_EQ(K::count(), 0);
    EXPECT_EQ(K::list(), before);
    EXPECT_EQ(K::current(), this->make(3));

    CurrentJewelry.numJewelry_Id = kItem;
    K::count() = 0;
    K::save();
    EXPECT_EQ(this->rows(K::table), 1) << "an empty list stores nothing";
}

TYPED_TEST(ComponentChoiceTest, ChoiceRowsHangUnderTheirOwnParentAndUnchosenEntriesHaveNone) {
    using K = TypeParam;
    const std::vector<typename K::Rec> saved = {{}, this->make(1), this->make(2), this->make(3)};
    this->saveList(saved);
    const std::vector<int32_t> ids = this->loadList();
    ASSERT_EQ(ids.size(), 3u);
    int total = 0;
    for (size_t i = 1; i <= 3; ++i) {
        const int expected = this->chosen(saved[i]);
        EXPECT_EQ(this->rows(K::child, data::ComponentCriteria(K::idColumn, ids[i - 1])), expected)
            << i;
        total += expected;
    }
    EXPECT_EQ(this->chosen(saved[3]), 0);
    EXPECT_GT(total, 0);
    EXPECT_EQ(this->rows(K::child), total) << "no row for an unchosen or reserved entry";
}

TYPED_TEST(ComponentChoiceTest, StoredNumberOutsideItsListIsKeptAsideAndTheLoadGoesOn) {
    using K = TypeParam;
    using Rec = typename K::Rec;
    const Rec saved = this->make(1);
    this->saveList({{}, saved});
    const int32_t id = this->loadList().at(0);

    // Rows that no save of ours writes: numbers outside the used entries (the reserved one
    // included) or none at all, a group type that does not exist, then a sound row with no
    // text at all.
    constexpr int kNoNumber = INT_MIN;
    const std::vector<Slots<Rec>> lists = K::choiceLists();
    const bool typed = lists.front().type != 0;
    const data::TableFamily child{K::child};
    auto addRow = [&](int16_t type, int number, bool withText) {
        child.add([&](Recordset& rs) {
            data::WriteComponentKeys(rs, K::idColumn, id);
            if (typed)
                rs.setValue("numComponent_Type", type);
            number == kNoNumber ? rs.setNull(K::number) : rs.setValue(K::number, number);
            withText ? rs.setValue(K::text, QStringLiteral("bad")) : rs.setNull(K::text);
        });
    };
    for (const Slots<Rec>& s : lists)
        for (int number : {-1, s.used, s.used + 1, 999, kNoNumber})
            addRow(s.type, number, true);
    if (typed) {
        addRow(7, 0, true);
        addRow(0, 0, true);
    }
    Rec expected = this->asLoaded(saved, id);
    // The sound row chooses the last unchosen entry (not entry 0, which a Null number would
    // name if it were read as 0).
    const std::span<Flag_Rec> first = lists.front().of(expected);
    int late = lists.front().used - 1;
    while (first[size_t(late)].numChecked != 0)
        --late;
    ASSERT_GT(late, 0);
    addRow(lists.front().type, late, false);
    first[size_t(late)] = {kTrue, QString()};

    this->loadList();
    ASSERT_EQ(K::count(), 1);
    // Every row that no entry takes is kept aside as stored, never made an entry.
    Rec loaded = K::list()[1];
    EXPECT_EQ(loaded.UnknownListRows.size(), 5 * lists.size() + (typed ? 2 : 0));
    for (const UnknownListRow& row : loaded.UnknownListRows)
        EXPECT_EQ(row.text, QStringLiteral("bad"));
    loaded.UnknownListRows.clear();
    EXPECT_EQ(loaded, expected);
}

using ComponentTablesTest = ItemFixture;

TEST_F(ComponentTablesTest, OpenersGiveEveryRowOfEveryItem) {
    for (int32_t item : {kItem, kItem + 1}) {
        CurrentJewelry.numJewelry_Id = item;
        Lists<MetalKind>::saveList({{}, Lists<MetalKind>::make(1), Lists<MetalKind>::make(2)});
        Lists<PearlKind>::saveList({{}, Lists<PearlKind>::make(1)});
    }
    OpenMetalsTable();
    OpenPearlsTable();
    EXPECT_EQ(MetalsTable.recordCount(), 4);
    EXPECT_EQ(PearlsTable.recordCount(), 2);
    EXPECT_FALSE(MetalsTable.eof());
    CloseRecordset(MetalsTable);
    CloseRecordset(PearlsTable);
    EXPECT_FALSE(MetalsTable.isOpen());
}
