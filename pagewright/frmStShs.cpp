/*
 * Builds seven pages of name boxes, each entry tied to a list, an index and a default text. The
 * constructor hands the pages to the base class as columns, then fetches the boxes and labels back
 * by list and index, so the arrays run in list order whatever the order on the page. The pages
 * must be added before that fetch.
 */
#include "pagewright/frmStShs.h"

#include "core/modService.h"
#include "core/records.h"
#include "data/ParameterSeed.h"

namespace pagewright {
namespace {

using data::seed::JewelryTypeDefaults;
using data::seed::ShapeDefaults;
using data::seed::StoneDefaults;

// Entries first to last of a list, in columns of `rows`.
template <size_t N>
std::vector<DefaultTextsScreen::Column> inColumns(QStringList* list,
                                                  const std::array<const char*, N>& defaults,
                                                  int first, int last, size_t rows) {
    std::vector<DefaultTextsScreen::Column> columns;
    for (int i = first; i <= last; ++i) {
        // Counting from first opens a column at the first entry, so back() has one to add to.
        // Entries 21 to 40 in rows of 7 open columns at 21, 28 and 35, the last holding six.
        if (size_t(i - first) % rows == 0)
            columns.emplace_back();
        columns.back().push_back({list, i, defaults[size_t(i)]});
    }
    return columns;
}

} // namespace

frmStShs::frmStShs()
    : DefaultTextsScreen(QStringLiteral("QUILLON - Stones and Shapes Definition"),
                         QStringLiteral("Setup stones and shapes names"), 2700) {
    addPage(QStringLiteral("&Jewelry"), inColumns(&JewelryTypeNames, JewelryTypeDefaults, 0, 7, 4),
            "txtJewelry", "lblJewelry");
    // The shapes page: three columns of its own order.
    std::vector<Column> shapes(3);
    // The three columns together must name each index from 0 to 19 once, since the fetch below
    // asks for all twenty.
    for (int i : {8, 0, 1, 2, 3, 4, 5})
        shapes[0].push_back({&ShapeNames, i, ShapeDefaults[size_t(i)]});
    for (int i : {6, 7, 9, 10, 11, 12, 13})
        shapes[1].push_back({&ShapeNames, i, ShapeDefaults[size_t(i)]});
    for (int i = 14; i <= 19; ++i)
        shapes[2].push_back({&ShapeNames, i, ShapeDefaults[size_t(i)]});
    addPage(QStringLiteral("&Shapes"), shapes, "txtShape", "lblShape");
    // Both limits are inclusive, and each range starts right after the one before, covering stones
    // 0 to 77; moving a limit means moving its neighbour.
    const struct {
        const char* caption;
        int first;
        int last;
    } stonePages[] = {{"Stones (&A-D)", 0, 20},
                      {"Stones (&E-M)", 21, 40},
                      {"Stones (&N-R)", 41, 55},
                      {"Stones (&S-Z)", 56, 75},
                      {"&Diamond", 76, 77}};
    for (const auto& p : stonePages)
        addPage(QString::fromLatin1(p.caption),
                inColumns(&StoneNames, StoneDefaults, p.first, p.last, 7), "txtStone", "lblStone");
    for (int i = 0; i < 8; ++i) {
        txtJewelry[size_t(i)] = boxOf(&JewelryTypeNames, i);
        lblJewelry[size_t(i)] = labelOf(&JewelryTypeNames, i);
    }
    for (int i = 0; i < 20; ++i) {
        txtShape[size_t(i)] = boxOf(&ShapeNames, i);
        lblShape[size_t(i)] = labelOf(&ShapeNames, i);
    }
    for (int i = 0; i < 78; ++i) {
        txtStone[size_t(i)] = boxOf(&StoneNames, i);
        lblStone[size_t(i)] = labelOf(&StoneNames, i);
    }
    finishLayout();
}

QString frmStShs::StoredText(const QString& boxText) const { return TrimBlanks(boxText); }

} // namespace pagewright
