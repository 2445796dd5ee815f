/*
 * Describes the tables of the parameter database in code and builds a new file from that
 * description and the seed rows. Small helpers make the field and table definitions, and
 * ParameterTableDefs joins them, taking its list tables from seed::ListTables, which also supplies
 * their rows. CreateParameterDatabase creates the tables first and then adds the rows, matching
 * them by table and column name, in one transaction on a temporary file. That file takes its final
 * name only after it has been committed and closed.
 */
#include "data/ParameterSchema.h"

#include "data/ParameterSeed.h"
#include "data/modPM.h"

#include <QFile>

namespace params = data::schema::parameterNames;

using platform::dao::DBEngine;
using platform::dao::FieldDef;
using platform::dao::FieldType;
using platform::dao::IndexDef;
using platform::dao::TableDef;

namespace data {
namespace {

FieldDef text(const char* name, int size) {
    FieldDef f(QString::fromLatin1(name), FieldType::Text, size);
    f.allowZeroLength = true;
    return f;
}
// No size is given for a Memo column. The letter, appendix and conditions stored in one run far
// past the 255 characters used for the widest Text columns here.
FieldDef memo(const char* name) {
    FieldDef f(QString::fromLatin1(name), FieldType::Memo);
    f.allowZeroLength = true;
    return f;
}
FieldDef integer(const char* name) { return {QString::fromLatin1(name), FieldType::Integer}; }
FieldDef single(const char* name) { return {QString::fromLatin1(name), FieldType::Single}; }

// With `keyed` left true the field list must contain Parameter_Id, since the index is built on
// that column. Logins has no such column and passes false.
TableDef table(const char* name, std::vector<FieldDef> fields, bool keyed = true) {
    TableDef def{QString::fromLatin1(name)};
    def.fields = std::move(fields);
    if (keyed)
        def.appendIndex({QStringLiteral("PrimaryKey"), QStringLiteral("Parameter_Id"), true});
    return def;
}

TableDef listTable(const char* name) {
    return table(name, {integer("Parameter_Id"), text("Txt_Value", 255)});
}

// The engine numbers the logins itself through the auto-increment column. No seed row goes into
// this table, so a new database starts without logins.
TableDef loginsTable() {
    FieldDef key(QStringLiteral("numLogin_Id"), FieldType::Long);
    key.autoIncrement = true;
    return table(params::Logins,
                 {text("txtName", 80), FieldDef(QStringLiteral("numPassword"), FieldType::Long),
                  key, text(kLoginHashColumn, 255)},
                 false);
}

} // namespace

std::vector<TableDef> ParameterTableDefs() {
    std::vector<TableDef> defs;
    defs.push_back(table(params::Parameters,
                         {text("Parameter_Id", 50), text("Version", 255), text("Title", 50)}));
    // Columns are appended in runs of one type, so the order of the loops is the order of the
    // columns in the table.
    std::vector<FieldDef> margin{text("Parameter_Id", 50)};
    for (const char* name :
         {"Frame_All_Around", "Line_Under_Header", "Print_Orientation", "Num_Copies",
          "Print_G_T_Only", "Print_Page_Number", "MI_Separator", "Print_Units", "Signature_Line"})
        margin.push_back(integer(name));
    for (const char* name :
         {"Top_Margin", "Bottom_Margin", "Left_Margin", "Right_Margin", "SubTitle_Indent"})
        margin.push_back(single(name));
    for (const char* name : {"SubTitle_New_Line", "Min_Artwork_Plot", "Min_Jewelry_Plot",
                             "Min_Diagram_Plot", "Date_Index"})
        margin.push_back(integer(name));
    margin.push_back(text("Date_Format", 50));
    margin.push_back(integer("Sort_Index"));
    defs.push_back(table(params::Margin, std::move(margin)));

    std::vector<FieldDef> factors{text("Parameter_Id", 50), integer("Grading_Index"),
                                  text("Grading_System", 50)};
    for (const char* name :
         {"No_SI3", "Carat_Rounding_Factor", "Gram_Rounding_Factor", "Value_Rounding_Factor",
          "Carat_Display_Factor", "Gram_Display_Factor", "Value_Display_Factor", "Depth_Index"})
        factors.push_back(integer(name));
    factors.push_back(single("Depth_Factor"));
    for (const char* name : {"Weight_Units", "Length_Units", "Width_Units"})
        factors.push_back(integer(name));
    factors.push_back(single("Tax_Percent"));
    factors.push_back(single("Tax_Percent2"));
    defs.push_back(table(params::Factors, std::move(factors)));

    defs.push_back(
        table(params::Layout,
              {text("Parameter_Id", 50), text("Value", 255), integer("Printme"),
               text("FontName", 50), single("FontSize"), integer("FontBold"), integer("FontItalic"),
               integer("Align"), FieldDef(QStringLiteral("FontColor"), FieldType::Long)}));
    // A list added to ListTables gets its table here without further change. Watch brands are held
    // back and appended after Logins, which keeps the definitions in the order of their numeric
    // name prefixes. The string views compare characters; comparing the bare pointers would
    // compare addresses.
    for (const seed::ListTable& list : seed::ListTables())
        if (QLatin1StringView(list.table) != QLatin1StringView(params::WatchBrands))
            defs.push_back(listTable(list.table));
    defs.push_back(
        table(params::Art, {text("Parameter_Id", 50),
                            FieldDef(QStringLiteral("picPicture"), FieldType::LongBinary)}));
    defs.push_back(loginsTable());
    defs.push_back(listTable(params::WatchBrands));
    defs.push_back(table(params::Text, {text("Parameter_Id", 50), memo("Txt")}));
    return defs;
}

void CreateParameterDatabase(const QString& path) {
    if (QFile::exists(path))
        throw platform::dao::DaoError(platform::dao::errors::DatabaseExists, path);
    // Built under a name of its own and renamed when complete.
    const QString building = path + QStringLiteral(".new");
    // A run that was cut short may have left this file behind, so it is cleared before the
    // database is created.
    QFile::remove(building);
    auto& engine = DBEngine();
    platform::dao::Database db = engine.createDatabase(building);
    try {
        engine.beginTrans();
        for (const TableDef& def : ParameterTableDefs())
            db.createTable(def);
        QString openTable;
        platform::dao::Recordset rs;
        for (const seed::SeedRow& row : seed::ParameterSeedRows()) {
            const QString name = QString::fromLatin1(row.table);
            // Seed rows arrive grouped by table, so each recordset is opened once. A row out of
            // its group would still be stored correctly, at the cost of another opening.
            if (name != openTable) {
                rs = db.openRecordset(name);
                openTable = name;
            }
            rs.addNew();
            for (const auto& [column, value] : row.columns)
                rs.setValue(column, value);
            rs.update();
        }
        rs.close();
        engine.commitTrans();
        engine.closeDatabase(db);
    } catch (...) {
        // A failure while closing, after the commit, arrives here with no transaction open, and
        // then there is nothing to roll back.
        if (engine.transactionLevel() > 0)
            engine.rollback();
        engine.closeDatabase(db);
        QFile::remove(building);
        throw;
    }
    // QFile::rename does not overwrite, so a file that appeared at `path` in the meantime is kept
    // and the new one is discarded.
    if (!QFile::rename(building, path)) {
        QFile::remove(building);
        throw platform::dao::DaoError(platform::dao::errors::CannotOpenFile, path);
    }
}

} // namespace data
