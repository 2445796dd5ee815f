/*
 * Turns a table of pages and caption indices into the columns that the base class
 * DefaultTextsScreen builds. Each box is bound to one entry of PrintLabels and shown with the
 * default of the same index. Once the pages exist, the boxes and labels are fetched by index into
 * the member arrays, and finishLayout ends the construction.
 */
#include "pagewright/frmLabels.h"

#include "core/modService.h"
#include "core/records.h"
#include "data/ParameterSeed.h"

namespace pagewright {
namespace {

// The pages and the caption indices on each, in screen order (column by column, top to
// bottom); a page of more than nine captions takes a second column.
struct LabelPage {
    const char* caption;
    // Each index from 0 to 109 stands exactly once across the pages, so the lookup by index finds
    // a box for every caption. Moving an index changes only where its caption is shown.
    std::vector<int> indices;
};
const LabelPage kPages[] = {
    {"&Client", {1, 2}},
    {"&Jewelry", {4, 83, 3, 106, 107, 108, 64, 62, 78, 65, 87, 24}},
    {"&Diamonds", {48, 36, 37, 39, 21, 29, 66, 67, 68}},
    {"&Gems", {23, 12, 22, 76, 77, 40, 41, 42, 45, 109}},
    {"&Pearls", {11, 60, 59, 49, 50, 51, 58, 44, 104, 61, 52, 53, 54, 55, 56, 105}},
    {"&Metals", {10, 6, 33, 46, 47, 32, 69, 7, 0, 70, 71, 72, 74}},
    {"&Watches", {88, 89, 90, 91, 92, 93, 97, 95, 99, 94, 103, 96, 98, 100, 101, 102}},
    {"C&ommon", {14, 13, 15, 38, 63, 16, 17, 18, 19, 20, 30, 34, 27, 35, 8}},
    {"Gene&ral", {28, 26, 25, 5, 81, 31, 43, 9, 57, 79, 80, 82, 73, 75, 84, 85, 86}},
};
constexpr size_t kRowsPerColumn = 9;

} // namespace

frmLabels::frmLabels()
    : DefaultTextsScreen(QStringLiteral("QUILLON - Certificate Labels Definition"),
                         QStringLiteral("Setup labels as they should appear on certificate"),
                         4380) {
    for (const LabelPage& page : kPages) {
        std::vector<Column> columns;
        for (size_t i = 0; i < page.indices.size(); ++i) {
            // Opens a column at i = 0, 9 and so on, so columns.back() always has a column to refer
            // to. The 17 captions of the last page split into 9 and 8.
            if (i % kRowsPerColumn == 0)
                columns.emplace_back();
            const int index = page.indices[i];
            columns.back().push_back(
                {&PrintLabels, index, data::seed::PrintLabelDefaults[size_t(index)]});
        }
        addPage(QString::fromLatin1(page.caption), columns, "txtLabel", "lblLabel");
    }
    for (int i = 0; i < kBoxes; ++i) {
        txtLabel[size_t(i)] = boxOf(&PrintLabels, i);
        lblLabel[size_t(i)] = labelOf(&PrintLabels, i);
    }
    finishLayout();
}

// The blank separates the caption from the value printed after it: "Weight" is stored as "Weight
// ". A box with only blanks stays empty and gets none.
QString frmLabels::StoredText(const QString& boxText) const {
    const QString trimmed = TrimBlanks(boxText);
    return trimmed.isEmpty() ? trimmed : trimmed + QLatin1Char(' ');
}

} // namespace pagewright
