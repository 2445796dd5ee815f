/*
 * Builds appraisal and parameter databases as earlier versions stored them, and fills them with
 * sample rows. An appraisal file is made first; AddSampleAppraisal then puts a client, an item and
 * its stones, metal and pearls into it, and the ids it returns tell AddSamplePhotos which rows get
 * pictures. A parameter file is derived from today's table definitions and seed rows by leaving
 * out or rewriting what the asked version did not have. Version 0 stands in both kinds for a file
 * without a version row. The version passed for the rows must be that of the file they go into.
 */
#include "tests/support/OlderFiles.h"

#include "data/ParameterSchema.h"
#include "data/ParameterSeed.h"
#include "data/modDB.h"
#include "data/modPM.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <optional>

namespace test::older {

namespace dao = platform::dao;

// Version 0 is made as a version 1 file whose 'Version' row is then deleted, so a reader finds the
// tables of version 1 but no version. Other versions come straight from CreateAppraisalDatabase.
void MakeAppraisalDatabase(const QString& path, int16_t version) {
    data::CreateAppraisalDatabase(path, version == 0 ? 1 : version);
    if (version != 0)
        return;
    dao::Database db = dao::DBEngine().openDatabase(path);
    db.deleteRows(QStringLiteral("0Parameter_Rec"), QStringLiteral("Parmameter_Id = 'Version'"));
    dao::DBEngine().closeDatabase(db);
}

// Adds one row and returns the value of its autoincrement column, or 0 when the table has none.
// The column is looked up in the table's definition, so callers need not name it.
int32_t AddRow(const dao::Database& db, const char* table, const Values& values) {
    const QString name = QString::fromLatin1(table);
    QString counter;
    for (const dao::FieldDef& f : db.tableDef(name).fields)
        if (f.autoIncrement)
            counter = f.name;
    dao::Recordset rs = db.openRecordset(name);
    rs.addNew();
    // The id is read while the new row is still pending, between addNew and update, so nothing has
    // to be searched for afterwards.
    const int32_t id = counter.isEmpty() ? 0 : rs.getInt32(counter);
    for (const auto& [column, value] : values)
        rs.setValue(column, value);
    rs.update();
    return id;
}

// The order matters: the client's id goes into the item, and both ids go into the stone, metal and
// pearl rows.
SampleIds AddSampleAppraisal(const dao::Database& db, int16_t version) {
    SampleIds ids;
    const QString date = QStringLiteral("1998-05-12");
    ids.client = AddRow(db, "1Clients",
                        {{"numYear", 1998},
                         {"numMonth", 5},
                         {"numDay", 12},
                         {"txtDate", date},
                         {"numU_Year", 1998},
                         {"numU_Month", 5},
                         {"numU_Day", 12},
                         {"txtU_Date", date},
                         {"txtFirst", QStringLiteral("Ada")},
                         {"txtLast", QStringLiteral("Lindqvist")},
                         {"txtCity", QStringLiteral("Tacoma")},
                         {"numPicture", 0}});
    // The values add up: 1200 + 300 + 150 + 90 = 1740, which is both the value before tax and the
    // grand total. Keep the sum right when changing one of them.
    ids.item = AddRow(db, "2Jewelry",
                      {{"numClient_Id", ids.client},
                       {"numYear", 1998},
                       {"numMonth", 5},
                       {"numDay", 12},
                       {"txtDate", date},
                       {"numU_Year", 1998},
                       {"numU_Month", 5},
                       {"numU_Day", 12},
                       {"txtU_Date", date},
                       {"numAppraisal_Type", 0},
                       {"txtAppraisal_Type", QStringLiteral("Insurance")},
                       {"txtCertNo", QStringLiteral("A-17")},
                       {"numPicture", 0},
                       {"txtDesc", QStringLiteral("Ring of an older file")},
                       {"numJewelry", 5},
                       {"txtJewelry", QStringLiteral("Ring")},
                       {"numGrading_System", 0},
                       {"numDiamonds_Total_Value", 1200.0},
                       {"numGemStones_Total_Value", 300.0},
                       {"numMetals_Total_Value", 150.0},
                       {"numPearls_Total_Value", 90.0},
                       {"numType_Of_Tax", -1},
                       {"numBefore_Tax_Value", 1740.0},
                       {"numGrand_Total_Value", 1740.0}});
    Values diamond = {{"numClient_Id", ids.client},
                      {"numJewelry_Id", ids.item},
                      {"numDiamond_Rec", -1},
                      {"numStone", 76},
                      {"txtStone", QStringLiteral("Diamond")},
                      {"numShape", 8},
                      {"txtShape", QStringLiteral("Antique")},
                      {"numQuantity", 1},
                      {"txtQuantity", QStringLiteral("1")},
                      {"numClarity", 15},
                      {"txtClarity", QStringLiteral("I1")},
                      {"numGirdle", 5},
                      {"numBulge", -1},
                      {"numColor2", -1},
                      {"numStone_Weight", 0.5},
                      {"numType_Of_Price", -1}};
    // The counterpart of the diamond: that row has girdle 5 with bulge and numColor2 at -1, this
    // one has girdle -1, bulge 3 and numColor2 12. It also gives no txtClarity, so a reader meets
    // a row where that text was not set.
    Values colored = {{"numClient_Id", ids.client},
                      {"numJewelry_Id", ids.item},
                      {"numDiamond_Rec", 0},
                      {"numStone", 3},
                      {"txtStone", QStringLiteral("Sapphire")},
                      {"numShape", 8},
                      {"txtShape", QStringLiteral("Antique")},
                      {"numQuantity", 2},
                      {"txtQuantity", QStringLiteral("2")},
                      {"numClarity", 20},
                      {"numGirdle", -1},
                      {"numBulge", 3},
                      {"numColor2", 12},
                      {"numType_Of_Price", -1}};
    // The girdle's text lives in the stone line only before version 3.
    if (version <= 2)
        diamond.push_back({"txtGirdle", QStringLiteral("Thick")});
    AddRow(db, "3GemStones", diamond);
    AddRow(db, "3GemStones", colored);
    AddRow(db, "3Metals",
           {{"numClient_Id", ids.client},
            {"numJewelry_Id", ids.item},
            {"numQuantity", 1},
            {"txtQuantity", QStringLiteral("1")},
            {"numPurity", 2},
            {"txtPurity", QStringLiteral("14K")},
            {"numType_Of_Price", -1}});
    AddRow(db, "3Pearls",
           {{"numClient_Id", ids.client},
            {"numJewelry_Id", ids.item},
            {"txtQuantity", QStringLiteral("40")},
            {"numQuantity", 40},
            {"numSize", 6.5},
            {"txtSize", QStringLiteral("6.5")},
            {"numMax_Size", 9.5},
            {"txtMax_Size", QStringLiteral("9.5")},
            {"numColor", 11},
            {"numType_Of_Price", -1}});
    return ids;
}

// Draws a small picture in three colours and returns it encoded. The rectangles overlap in columns
// 12 and 13, rows 6 to 10, where the second one lies on top. The inner block ends the painter
// before the image is saved.
QByteArray MakeSamplePicture(SamplePicture kind) {
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(QColor(180, 40, 60));
    {
        QPainter p(&image);
        p.fillRect(4, 3, 10, 8, QColor(20, 160, 90));
        p.fillRect(12, 6, 9, 7, QColor(250, 220, 40));
    }
    const char* format = kind == SamplePicture::Jpeg  ? "JPEG"
                         : kind == SamplePicture::Bmp ? "BMP"
                                                      : "PNG";
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    // A damaged picture is a PNG cut to its first half: it still starts as a PNG does, but its end
    // is missing.
    if (kind == SamplePicture::Damaged)
        bytes.truncate(bytes.size() / 2);
    return bytes;
}

// Expects the ids that AddSampleAppraisal returned for the same database. The paths are stored as
// text only and no such file is read; the pictures are the bytes made here.
void AddSamplePhotos(const dao::Database& db, int16_t version, const SampleIds& ids) {
    dao::Recordset client =
        db.openRecordset(u"1Clients", QStringLiteral("numClient_ID = %1").arg(ids.client));
    client.edit();
    client.setValue("numPicture", -1);
    client.setValue("txtPicture", QStringLiteral("C:\\PHOTOS\\ADA.PNG"));
    client.setValue("picPicture", MakeSamplePicture(SamplePicture::Png));
    client.update();
    dao::Recordset item =
        db.openRecordset(u"2Jewelry", QStringLiteral("numJewelry_ID = %1").arg(ids.item));
    item.edit();
    item.setValue("numPicture", -1);
    item.setValue("txtPicture", QStringLiteral("C:\\PHOTOS\\RING.JPG"));
    item.setValue("picPicture", MakeSamplePicture(SamplePicture::Jpeg));
    // The item's second picture is written only from version 4 on. Such a file then holds all
    // three formats: PNG, JPEG and BMP.
    if (version >= 4) {
        item.setValue("numPicture2", -1);
        item.setValue("txtPicture2", QStringLiteral("C:\\PHOTOS\\RING2.BMP"));
        item.setValue("picPicture2", MakeSamplePicture(SamplePicture::Bmp));
    }
    item.update();
}

namespace {

// Compares the characters; == on the two pointers would compare addresses.
bool isListTable(const char* table, const char* name) { return qstrcmp(table, name) == 0; }

// Whether a column of a fresh file's table is left out of a file of `version`.
bool laterColumn(const QString& table, const QString& column, int16_t version) {
    if (version < 4) {
        if (table == u"11Logins" && column == u"numLogin_Id")
            return true;
        if (table == u"1Margin" && (column == u"Sort_Index" || column == u"MI_Separator"))
            return true;
    }
    // Outside the version test on purpose of the result: the login hash column is missing from
    // version 4 files too.
    return table == u"11Logins" && column == QLatin1StringView(kLoginHashColumn);
}

// The text of a list row in a file of `version` below 4, or nullopt when the row is left out.
std::optional<QVariant> olderListText(const char* table, int id, const QVariant& text) {
    if (isListTable(table, "4Prt")) {
        // Rows 88 to 109 are dropped, and the count row says 88 to match, the number of ids from 0
        // to 87.
        if (id >= 88 && id < 110)
            return std::nullopt;
        if (id == kListCountRow)
            return QStringLiteral("88");
    }
    if (isListTable(table, "7Shapes")) {
        if (id == 8)
            return QStringLiteral("Cabochon");
        // These two rows stay in the table with an empty text, unlike the dropped rows above,
        // which give nullopt. The count of 18 covers ids 0 to 17 and so excludes them.
        if (id == 18 || id == 19)
            return QString();
        if (id == kListCountRow)
            return QStringLiteral("18");
    }
    return text;
}

} // namespace

// Creates the tables and copies the seed rows in one transaction, adapting both to the version. On
// failure the work is rolled back, the database is closed and the exception goes on to the caller.
void MakeParameterDatabase(const QString& path, int16_t version) {
    auto& engine = dao::DBEngine();
    dao::Database db = engine.createDatabase(path);
    try {
        engine.beginTrans();
        for (dao::TableDef def : data::ParameterTableDefs()) {
            if (version < 4 && def.name == u"12Watches")
                continue;
            // The definition is a copy, so the fields can be changed here. The rows below are
            // filtered by the same laterColumn, which keeps them from setting a column that was
            // not created.
            std::erase_if(def.fields, [&](const dao::FieldDef& f) {
                return laterColumn(def.name, f.name, version);
            });
            for (dao::FieldDef& f : def.fields)
                f.allowZeroLength = false;
            db.createTable(def);
        }
        const QByteArray logo = MakeSamplePicture(SamplePicture::Png);
        QString openTable;
        dao::Recordset rs;
        for (const data::seed::SeedRow& row : data::seed::ParameterSeedRows()) {
            const QString table = QString::fromLatin1(row.table);
            if (version < 4 && table == u"12Watches")
                continue;
            std::vector<std::pair<QString, QVariant>> values;
            for (const auto& [column, value] : row.columns) {
                const QString name = QString::fromLatin1(column);
                if (!laterColumn(table, name, version))
                    values.emplace_back(name, value);
            }
            if (table == u"0Parameters" && values.front().second.toString() == u"FileId") {
                if (version == 0)
                    continue;
                // The version is stored as text after a space, so version 3 becomes " 3". Index 1
                // is still the seed row's second column, because laterColumn removes nothing from
                // this table.
                values[1].second = QStringLiteral(" %1").arg(version);
            }
            if (table == u"10Art")
                values[1].second = logo;
            // Only rows of exactly Parameter_Id and Txt_Value are list rows. Below version 4, row
            // 95 of 4Prt is skipped here and row 8 of 7Shapes becomes "Cabochon".
            if (version < 4 && values.front().first == u"Parameter_Id" && values.size() == 2 &&
                values[1].first == u"Txt_Value") {
                const auto text =
                    olderListText(row.table, values[0].second.toInt(), values[1].second);
                if (!text)
                    continue;
                values[1].second = *text;
            }
            // A recordset is kept for a run of rows of the same table and opened anew when the
            // table changes.
            if (table != openTable) {
                rs = db.openRecordset(table);
                openTable = table;
            }
            rs.addNew();
            for (const auto& [column, value] : values)
                rs.setValue(column, value);
            rs.update();
        }
        rs.close();
        engine.commitTrans();
    } catch (...) {
        // beginTrans is itself inside the try, so an exception can arrive with no transaction open
        // to roll back.
        if (engine.transactionLevel() > 0)
            engine.rollback();
        engine.closeDatabase(db);
        throw;
    }
    engine.closeDatabase(db);
}

// Stores the name and the digest in numPassword, not the password. The table has no hash column in
// the files made above, so the digest is all that a login check can go by.
void AddOlderLogin(const dao::Database& db, const QString& name, const QString& password) {
    // The digest of the login check with its weight base 13.
    AddRow(db, "11Logins",
           {{"txtName", name},
            {"numPassword", ComputePasswordDigest(LoginSecretText(name, password), 13)}});
}

} // namespace test::older
