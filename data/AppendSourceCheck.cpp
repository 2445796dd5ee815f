/*
 * Compares the tables a database holds with the schema's definitions and words the first
 * difference as a cause, or returns an empty string. Tables newer than the given version are
 * skipped. Within a table, missing columns are reported ahead of unknown ones.
 */
#include "data/AppendSourceCheck.h"

#include "core/modIniErr.h"
#include "data/AppraisalSchema.h"
#include "data/RepairText.h"

#include <algorithm>

namespace data {

namespace {

QString text(std::string_view s) { return QString::fromLatin1(s.data(), qsizetype(s.size())); }

} // namespace

QString AppendSourceDefinitionFault(const platform::dao::Database& db, int version) {
    for (const schema::Table& t : schema::AppraisalTables()) {
        if (t.since > version)
            continue;
        const QString table = text(t.name);
        if (!db.hasTable(table))
            return GetLabelText(lbl::CauseAppendTableMissing).arg(table);
        const platform::dao::TableDef def = db.tableDef(table);
        for (const schema::Column& c : t.columns)
            if (c.inVersion(version) &&
                std::none_of(def.fields.begin(), def.fields.end(), [&c](const auto& f) {
                    return f.name.compare(text(c.name), Qt::CaseInsensitive) == 0;
                }))
                return GetLabelText(lbl::CauseAppendColumnMissing).arg(table, text(c.name));
        // This lookup takes no version, so a column that a later schema dropped, such as txtGirdle
        // in a converted file, still counts as known.
        for (const platform::dao::FieldDef& f : def.fields)
            if (!t.column(f.name.toStdString()))
                return GetLabelText(lbl::CauseAppendColumnUnknown).arg(table, FlatName(f.name));
    }
    return {};
}

} // namespace data
