/*
 * Decides whether a database file's version row and needed rows agree with its tables, and writes
 * back what is missing. The checks build on each other: columnsCurrent compares the tables with
 * the program's definitions, VersionRowDamaged judges the version text only once the tables are
 * current, and neededRows looks for absent settings. The same neededRows serves the check and the
 * repair, so both name the same rows. To write a version row, the repair swaps its own open file
 * into the program's global database handle for the length of one call and then swaps it back.
 */
#include "data/ParameterRepair.h"

#include "core/modIniErr.h"
#include "core/records.h"
#include "data/AppraisalSchema.h"
#include "data/NamedValues.h"
#include "data/ParameterSchema.h"
#include "data/ParameterSeed.h"
#include "data/modDB.h"
#include "data/modPM.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>
#include <set>

namespace params = data::schema::parameterNames;

using platform::dao::DaoError;
using platform::dao::Database;
using platform::dao::DBEngine;
using platform::dao::Recordset;

namespace data {
namespace {

QString latin(std::string_view s) { return QString::fromLatin1(s.data(), qsizetype(s.size())); }

// The version text of the open database; nullopt when its row is missing.
std::optional<QString> versionText(const Database& db, DataFile kind) {
    const bool parameters = kind == DataFile::Parameters;
    const QString table =
        parameters ? latin(params::Parameters) : latin(schema::names::ParameterRec);
    if (!db.hasTable(table))
        return std::nullopt;
    // The two files keep the version in different places: the parameter file in column Version of
    // row FileId, the appraisal file in column Last_Client of row Version. The key columns are
    // also spelled differently, and each query must match its own file.
    Recordset rs =
        db.openRecordset(table, parameters ? QStringLiteral("Parameter_Id = 'FileId'")
                                           : QStringLiteral("Parmameter_Id = 'Version'"));
    if (rs.eof())
        return std::nullopt;
    return rs.getText(parameters ? "Version" : "Last_Client");
}

// True when the text is the current version as the file's gate reads it: the parameter gate
// rounds the number, the appraisal gate cuts off its fraction.
bool isCurrentVersion(const QString& text, DataFile kind) {
    const std::optional<double> v = ReadVersionText(text);
    if (!v)
        return false;
    // If the current version were 5, the text "4.6" would pass for a parameter file and fail for
    // an appraisal file, and "5.6" the other way round.
    return kind == DataFile::Parameters ? std::round(*v) == double(kParameterDbVersion)
                                        : std::floor(*v) == double(schema::kAppraisalVersion);
}

// Every table of the current version with every column it has; with `zeroLength`, for the
// appraisal file also the text columns that accept the empty text, where the file records them.
bool columnsCurrent(const Database& db, DataFile kind, bool zeroLength) {
    // The parameter file is checked for tables and columns alone; zeroLength has no effect on it.
    // Extra stored columns do not matter here, ParameterFileNeedsRepair looks for those.
    if (kind == DataFile::Parameters) {
        for (const platform::dao::TableDef& def : ParameterTableDefs()) {
            if (!db.hasTable(def.name))
                return false;
            const platform::dao::TableDef stored = db.tableDef(def.name);
            for (const platform::dao::FieldDef& f : def.fields)
                if (!stored.field(f.name))
                    return false;
        }
        return true;
    }
    // Both flags are gathered over all tables before the verdict, because a mismatch in an early
    // table counts only if some column, perhaps in a later table, shows that the file records the
    // setting.
    bool recorded = false; // the file records which text columns accept the empty text
    bool flagsCurrent = true;
    for (const schema::Table& t : schema::AppraisalTables()) {
        if (!db.hasTable(latin(t.name)))
            return false;
        const platform::dao::TableDef stored = db.tableDef(latin(t.name));
        for (const platform::dao::FieldDef& f : stored.fields)
            recorded = recorded || f.allowZeroLength;
        for (const schema::Column& c : t.columns) {
            // The definitions also cover columns that other versions have; their absence from this
            // file is no defect.
            if (!c.inVersion(schema::kAppraisalVersion))
                continue;
            const platform::dao::FieldDef* f = stored.field(latin(c.name));
            if (!f)
                return false;
            if (AppraisalFieldDef(c, schema::kAppraisalVersion).allowZeroLength &&
                !f->allowZeroLength)
                flagsCurrent = false;
        }
    }
    return !zeroLength || !recorded || flagsCurrent;
}

// A list table's rows by the word that names an entry of it to the appraiser.
struct ListWords {
    const char* table;
    LabelKey label;
};
constexpr ListWords kListWords[] = {
    {params::PrintLabels, lbl::SettingPrintLabel},
    {params::ScreenLabels, lbl::SettingScreenLabel},
    {params::JewelryTypes, lbl::SettingJewelryType},
    {params::Shapes, lbl::SettingShape},
    {params::Stones, lbl::SettingStone},
    {params::InsertNames, lbl::SettingInsert},
    {params::WatchBrands, lbl::RepairPutBackBrand},
};

// Tables without a label of their own fall back to the table name and the number, so a put-back
// row is never shown without a name.
QString entryWord(const char* table, int k) {
    for (const ListWords& w : kListWords)
        if (QLatin1StringView(w.table) == QLatin1StringView(table))
            return GetLabelText(w.label).arg(k);
    return QStringLiteral("%1 %2").arg(QLatin1StringView(table)).arg(k);
}

// The setting that a named row holds, as the setup program names it.
QString namedRowWord(const char* table, const QString& id) {
    // The tables are tested before the ids, so the Txt ids count only for tables not named above
    // them. For the limiting conditions the rest of the id after "Txt1" fills the label: "Txt12"
    // shows "2".
    const QLatin1StringView t(table);
    if (t == QLatin1StringView(params::Factors))
        return GetLabelText(lbl::SettingFactors);
    if (t == QLatin1StringView(params::Margin))
        return GetLabelText(lbl::SettingPage);
    if (t == QLatin1StringView(params::Layout))
        return GetLabelText(lbl::SettingLayout) + QStringLiteral(": ") + id;
    if (t == QLatin1StringView(params::Art))
        return GetLabelText(lbl::SettingLogo);
    if (t == QLatin1StringView(params::Parameters))
        return GetLabelText(lbl::RepairPutBackGuide);
    if (id == QLatin1String("Txt0"))
        return GetLabelText(lbl::SettingCoverLetter);
    if (id == QLatin1String("Txt2"))
        return GetLabelText(lbl::SettingAppendix);
    if (id.startsWith(QLatin1String("Txt1")))
        return GetLabelText(lbl::SettingLimitingConditions).arg(id.mid(4));
    return QStringLiteral("%1 %2").arg(t).arg(id);
}

bool isListTable(const char* table) {
    return std::any_of(seed::ListTables().begin(), seed::ListTables().end(),
                       [table](const seed::ListTable& l) {
                           return QLatin1StringView(l.table) == QLatin1StringView(table);
                       });
}

// A list entry put back, shown with its text (flattened, bounded).
QString withValue(const QString& word, const QString& value) {
    // The result is at most 60 characters: a text of 61 is cut to 57 plus the three dots. Line
    // breaks become blanks, which keeps each setting on one line of the message.
    QString shown = value.simplified();
    if (shown.size() > 60)
        shown = shown.left(57) + QStringLiteral("...");
    return shown.isEmpty() ? word + QStringLiteral(": ") + GetLabelText(lbl::SettingEmpty)
                           : word + QStringLiteral(": ") + shown;
}

void addRow(const Database& db, const QString& table,
            const std::vector<seed::ColumnValue>& columns) {
    // The condition can match no row, so the recordset opens empty and serves just for adding. It
    // compares with no value and therefore fits both the text keys of the named rows and the
    // numeric keys of the lists.
    Recordset rs = db.openRecordset(
        table, QStringLiteral("Parameter_Id IS NULL AND Parameter_Id IS NOT NULL"));
    rs.addNew();
    for (const auto& [column, value] : columns)
        rs.setValue(column, value);
    rs.update();
}

// The rows the programs need that the open parameter file lacks, each named; with `write`,
// each is added from the program's defaults.
QStringList neededRows(const Database& db, bool write) {
    // Works in two passes: first the named rows, then the list tables, whose number of rows
    // depends on their own count row. An existing row is kept whatever it holds, since only its
    // key is checked. Tables that the file lacks are passed over, as rows cannot be added to them.
    QStringList named;
    for (const seed::SeedRow& row : seed::ParameterSeedRows()) {
        const QString table = QString::fromLatin1(row.table);
        if (isListTable(row.table) || !db.hasTable(table))
            continue;
        // Relies on each seed row having its key as the first column.
        const QString id = row.columns.front().second.toString();
        if (id == QLatin1String("FileId")) // the version row: the gate's own
            continue;
        if (db.countRows(table, QStringLiteral("Parameter_Id = ") + platform::dao::quoteText(id)) >
            0)
            continue;
        named << namedRowWord(row.table, id);
        if (write)
            addRow(db, table, row.columns);
    }
    for (const seed::ListTable& list : seed::ListTables()) {
        const QString table = QString::fromLatin1(list.table);
        if (!db.hasTable(table))
            continue;
        std::set<int> ids;
        QString countText;
        bool counted = false;
        for (Recordset rs = db.openRecordset(table); !rs.eof(); rs.moveNext()) {
            const int id = rs.getInt32("Parameter_Id");
            if (id == kListCountRow) {
                counted = true;
                countText = rs.getText("Txt_Value");
            } else {
                ids.insert(id);
            }
        }
        // A count row in the file decides the length, even where the defaults hold more entries.
        // Without one, the length starts from the number of defaults.
        int n = counted ? ParameterListCount(countText) : int(list.entries.size());
        if (!counted) {
            // The entries the file still holds are kept in the count.
            const auto last = ids.lower_bound(kListCountRow);
            // With 5 defaults and stored entries 0, 1, 2 and 7, all below kListCountRow, n becomes
            // 8, and the loop below then fills 3 to 6. Ids above kListCountRow are ignored by the
            // search.
            if (last != ids.begin())
                n = std::max(n, *std::prev(last) + 1);
            named << GetLabelText(lbl::RepairPutBackCount).arg(entryWord(list.table, 0)) +
                         QStringLiteral(": ") + QString::number(n);
            if (write)
                addRow(db, table,
                       {{"Parameter_Id", int(kListCountRow)}, {"Txt_Value", QString::number(n)}});
        }
        // Entry keys must stay below the key of the count row, so a larger count is cut here;
        // otherwise the loop would reach that key and go past it.
        n = std::min(n, int(kListCountRow));
        for (int k = 0; k < n; ++k) {
            if (ids.count(k))
                continue;
            // A count may exceed the defaults. Such entries have no known text and come back
            // empty, so that the list has no gaps.
            const QString value = size_t(k) < list.entries.size()
                                      ? QString::fromUtf8(list.entries[size_t(k)])
                                      : QString();
            named << withValue(entryWord(list.table, k), value);
            if (write)
                addRow(db, table, {{"Parameter_Id", k}, {"Txt_Value", value}});
        }
    }
    return named;
}

} // namespace

bool TablesAreCurrent(const Database& db, DataFile kind) { return columnsCurrent(db, kind, true); }

bool VersionRowDamaged(const Database& db, DataFile kind) {
    // The row can be judged only against current tables. With older tables, an older number is
    // what belongs there and the file is due for conversion.
    if (!TablesAreCurrent(db, kind))
        return false;
    const std::optional<QString> text = versionText(db, kind);
    if (!text)
        return true;
    if (isCurrentVersion(*text, kind))
        return false;
    // An older version's number: no version of the program wrote it with these tables.
    const int current =
        kind == DataFile::Parameters ? kParameterDbVersion : schema::kAppraisalVersion;
    const std::optional<double> v = ReadVersionText(*text);
    // A text that holds no number goes on to the bit comparison, because one flipped bit can also
    // turn a digit into a letter: "5" (0x35) becomes "u" (0x75).
    if (v && *v < double(current))
        return true;
    // The current version's text with one bit flipped. Any other newer number is a newer
    // program's, which the gate refuses as such.
    const QString written = NamedNumberText(current);
    // A flipped bit does not change the length, and the loop below indexes both texts by the same
    // position.
    if (text->size() != written.size())
        return false;
    int bits = 0;
    // Counts the differing bits. For a current " 5", the text " 7" differs in one bit (0x35
    // against 0x37) and is damage, while " 6" (0x36) differs in two and is left to the gate.
    for (qsizetype i = 0; i < written.size(); ++i)
        bits += std::popcount(uint(text->at(i).unicode() ^ written.at(i).unicode()));
    return bits == 1;
}

bool VersionRowToRewrite(const Database& db, DataFile kind) {
    if (VersionRowDamaged(db, kind))
        return true;
    const std::optional<QString> text = versionText(db, kind);
    // A missing row at current tables was already answered above, so what remains is a text
    // without a number, such as letters, that is more than one bit away from the current one.
    return text && !ReadVersionText(*text) && TablesAreCurrent(db, kind);
}

bool ParameterFileNeedsRepair(const QString& path) {
    Database db;
    try {
        db = DBEngine().openDatabase(path);
    } catch (const DaoError&) {
        return false;
    }
    bool needs = false;
    try {
        for (const platform::dao::TableDef& def : ParameterTableDefs()) {
            if (needs || !db.hasTable(def.name))
                continue;
            // The reverse of the test in columnsCurrent: here a stored column that the program's
            // definition does not know is the sign of damage.
            for (const platform::dao::FieldDef& f : db.tableDef(def.name).fields)
                if (!def.field(f.name))
                    needs = true;
        }
        // The missing rows are looked for only at current tables, as an older file may lack rows
        // that its conversion has yet to add. Passing false makes neededRows name them without
        // writing.
        needs = needs || VersionRowToRewrite(db, DataFile::Parameters) ||
                (TablesAreCurrent(db, DataFile::Parameters) && !neededRows(db, false).isEmpty());
    } catch (const DaoError&) {
        needs = false; // the integrity check names what is wrong
    }
    DBEngine().closeDatabase(db);
    return needs;
}

PutBack PutBackParameterRows(const QString& path) {
    PutBack out;
    Database db = DBEngine().openDatabase(path);
    auto& engine = DBEngine();
    try {
        // The version row and the settings go into one transaction, so a failure part way leaves
        // the file as it was before the call.
        engine.beginTrans();
        if (VersionRowToRewrite(db, DataFile::Parameters)) {
            // Written by the program's own writer, on this file.
            std::swap(ParameterDatabase, db);
            try {
                WriteParameterDatabaseVersion();
            } catch (...) {
                // The swap must be undone before the error travels on: the handler below closes
                // db, which would otherwise be the program's own database instead of this file.
                std::swap(ParameterDatabase, db);
                throw;
            }
            std::swap(ParameterDatabase, db);
            out.versionRow = true;
        }
        out.settings = neededRows(db, true);
        engine.commitTrans();
    } catch (...) {
        // The level is tested because the error may come from beginTrans itself, when there is
        // nothing to roll back.
        if (engine.transactionLevel() > 0)
            engine.rollback();
        engine.closeDatabase(db);
        throw;
    }
    engine.closeDatabase(db);
    return out;
}

bool RestoreAppraisalVersionRow(const QString& path) {
    Database db = DBEngine().openDatabase(path);
    bool write = false;
    try {
        const std::optional<QString> text = versionText(db, DataFile::Appraisal);
        // A lost or unreadable row: the columns tell the version (the empty-text rule of a
        // file whose list lost it says nothing). Another number: the whole tables must.
        const bool unreadable = !text || !ReadVersionText(*text);
        write = unreadable ? columnsCurrent(db, DataFile::Appraisal, false)
                           : VersionRowDamaged(db, DataFile::Appraisal);
    } catch (...) {
        DBEngine().closeDatabase(db);
        throw;
    }
    if (write) {
        // The selector and the handle are changed together so that the writer works on this file,
        // and both are put back whether it succeeds or throws. The swap back has to come before
        // closeDatabase, or the program's own appraisal database would be closed.
        const int16_t selector = DatabaseSelector;
        DatabaseSelector = 0;
        std::swap(AppraisalDatabase, db);
        try {
            WriteAppraisalDatabaseVersion();
        } catch (...) {
            std::swap(AppraisalDatabase, db);
            DatabaseSelector = selector;
            DBEngine().closeDatabase(db);
            throw;
        }
        std::swap(AppraisalDatabase, db);
        DatabaseSelector = selector;
    }
    DBEngine().closeDatabase(db);
    return write;
}

// Other errors from open pass through to the caller; only a damaged version row is turned into a
// message and false.
bool OpenedUnlessVersionRowDamaged(const std::function<void()>& open, MsgCode parameterCode) {
    try {
        open();
        return true;
    } catch (const DamagedVersionRow& e) {
        // A path other than ParameterDbPath is taken for an appraisal file, so the comparison
        // needs the gate to report the path in the same spelling.
        const bool parameters = e.path() == ParameterDbPath;
        ShowErrorMessage(parameters ? parameterCode : msg::DB222, e.path());
        return false;
    }
}

void ShowPutBack(const QString& path, const PutBack& putBack) {
    if (putBack.versionRow)
        ShowInfoMessage(msg::DB221, path);
    if (putBack.settings.isEmpty())
        return;
    constexpr int kShown = 20;
    // Keeps the message to a readable length: of 23 settings, 20 are listed, then a line with the
    // remaining 3 as a number, then the path.
    QStringList lines = putBack.settings.mid(0, kShown);
    if (putBack.settings.size() > kShown)
        lines << GetLabelText(lbl::SettingsMore).arg(putBack.settings.size() - kShown);
    lines << path;
    ShowInfoMessage(msg::DB220, lines.join(QLatin1Char('\r')));
}

} // namespace data
