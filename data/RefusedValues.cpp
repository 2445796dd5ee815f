/*
 * Collects the stored values that the field readers could not convert and words them as the
 * screens do. A reader announces its table with ReadingTable and reports a failed read to
 * NoteRefusedValue; both reach the living scope through the pointer `active`. That pointer is
 * shared without a lock, so scopes and readers belong on one thread.
 */
#include "data/RefusedValues.h"

#include "data/AppraisalSchema.h"
#include "platform/dao/Dao.h"

#include <span>

namespace data {

namespace {
// The innermost living scope, or null when refused values are not being collected.
RefusedValueScope* active = nullptr;

struct Caption {
    // The name looked up: a column, or a table in kLineTitles.
    const char* column;
    const char* caption;
};
// The item's values, as the details screen and the item screens name them.
constexpr Caption kItemCaptions[] = {
    {"numDiamonds_Total_Value", "Diamonds"},
    {"numGemStones_Total_Value", "Gems"},
    {"numPearls_Total_Value", "Pearls"},
    {"numMetals_Total_Value", "Metals"},
    {"numWatches_Total_Value", "Watches"},
    {"numMiscs_Total_Value", "Other"},
    {"numJewelry_Manual_Value", "Value of items not priced individually"},
    {"numAdditional_Costs", "Additional costs (such as labor)"},
    {"numTax", "Sales Tax"},
    {"numTax2", "Local Tax"},
    {"numTax_Percent", "Sales Tax percent"},
    {"numTax_Percent2", "Local Tax percent"},
    {"numSale_Price", "Sale Price"},
    {"numBefore_Tax_Value", "Value before taxes"},
    {"numGrand_Total_Value", "Total value"},
    {"numClient_ID", "Client"},
    {"numU_Year", "Date of the last change"},
    {"numU_Month", "Date of the last change"},
    {"numU_Day", "Date of the last change"},
};
// A line's price, as the price screens name it.
constexpr Caption kPriceCaptions[] = {
    {"numType_Of_Price", "Pricing method"}, {"numCost_Price", "Cost/Wholesale price"},
    {"numDiscount", "Discount/Deduction"},  {"numMarkup", "Markup"},
    {"numRetail_Price", "Retail price"},    {"numQuantity", "Quantity"},
    {"numTotal_Weight", "Total weight"},
};
// The lines, as the details screen's tabs name them.
constexpr Caption kLineTitles[] = {
    {"3GemStones", "Gems"},  {"3Metals", "Metals"}, {"3Pearls", "Pearls"},
    {"3Watches", "Watches"}, {"3Miscs", "Other"},
};

// Gives null for a name not in the list; FieldCaption then falls back to the column's name.
const char* find(std::span<const Caption> list, QStringView name) {
    for (const Caption& c : list)
        if (name.compare(QLatin1String(c.column), Qt::CaseInsensitive) == 0)
            return c.caption;
    return nullptr;
}
} // namespace

// Scopes nest: while an inner one lives it takes the notes, and its end makes the outer one active
// again. They must therefore end in the reverse order of their making.
RefusedValueScope::RefusedValueScope() : outer_(active) { active = this; }
RefusedValueScope::~RefusedValueScope() { active = outer_; }

QStringList RefusedValueScope::captions() const {
    QStringList out;
    for (const RefusedValue& r : refused_) {
        const QString caption = FieldCaption(r.table, r.column);
        // Compared by caption, not column: numU_Year, numU_Month and numU_Day together give one
        // "Date of the last change".
        if (!out.contains(caption))
            out << caption;
    }
    return out;
}

void ReadingTable(std::string_view table) {
    // Only the view is kept, here and in the notes, so the name's characters must outlive the
    // scope.
    if (active)
        active->table_ = table;
}

bool NoteRefusedValue(const platform::dao::Recordset&, const QString& column,
                      const platform::dao::DaoError& error) {
    namespace errors = platform::dao::errors;
    // Only a failed conversion or an overflow concerns the value itself; for other errors the
    // caller gets false.
    if (!active ||
        (error.number() != errors::DataTypeConversion && error.number() != errors::Overflow))
        return false;
    active->refused_.push_back({active->table_, column});
    return true;
}

QString FieldCaption(std::string_view table, const QString& column) {
    const QString name = QString::fromLatin1(table.data(), qsizetype(table.size()));
    if (name == QLatin1String("2Jewelry")) {
        if (const char* c = find(kItemCaptions, column))
            return QString::fromLatin1(c);
        return column;
    }
    if (const char* title = find(kLineTitles, name)) {
        const char* c = find(kPriceCaptions, column);
        // Column numSize of 3Pearls has no price caption and becomes "Pearls: numSize".
        return QString::fromLatin1(title) + QStringLiteral(": ") +
               (c ? QString::fromLatin1(c) : column);
    }
    return column;
}

} // namespace data
