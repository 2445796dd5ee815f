// Table, field and index definitions.
#include "tests/platform/dao/DaoFixture.h"

using namespace test;

namespace {

// A definition is stored, read back and compared field by field with a second linesDef(). Lookups
// by "3LINES" and "3lines" both find the table, yet its name comes back in the case it was made
// with.
TEST_F(DaoFixture, ATableDefinitionReadsBackAsItWasMade) {
    db.createTable(linesDef());
    // SQLite keeps index names in one namespace for the whole database, so an index name used by
    // two tables must neither be refused nor read back altered.
    db.createTable(linesDef(QStringLiteral("4Marks"))); // a second "PrimaryKey" index
    EXPECT_EQ(db.tableNames(), (QStringList{QStringLiteral("3Lines"), QStringLiteral("4Marks")}));
    EXPECT_TRUE(db.hasTable(u"3LINES"));
    const TableDef back = db.tableDef(u"3lines");
    const TableDef made = linesDef();
    EXPECT_EQ(back.name, QStringLiteral("3Lines"));
    // The loop below indexes both lists with the same i, so unequal sizes have to stop the test
    // here.
    ASSERT_EQ(back.fields.size(), made.fields.size());
    for (size_t i = 0; i < made.fields.size(); ++i) {
        const FieldDef& a = back.fields[i];
        const FieldDef& b = made.fields[i];
        EXPECT_EQ(a.name, b.name);
        EXPECT_EQ(a.type, b.type) << b.name.toStdString();
        // Only Text keeps a size: a Text field made with 50 would have to read back 50, while a
        // field of another type reads back 0 whatever its definition carried.
        EXPECT_EQ(a.size, b.type == FieldType::Text ? b.size : 0) << b.name.toStdString();
        EXPECT_EQ(a.autoIncrement, b.autoIncrement) << b.name.toStdString();
        EXPECT_EQ(a.allowZeroLength, b.allowZeroLength) << b.name.toStdString();
    }
    ASSERT_EQ(back.indexes.size(), 2u);
    EXPECT_EQ(back.indexes[0].name, QStringLiteral("PrimaryKey"));
    // An index's fields are one string, joined by semicolons in key order.
    EXPECT_EQ(back.indexes[0].fields, QStringLiteral("numClient_Id;numJewelry_Id;numLine_Id"));
    EXPECT_TRUE(back.indexes[0].unique);
    EXPECT_EQ(back.indexes[1].name, QStringLiteral("Name"));
    EXPECT_FALSE(back.indexes[1].unique);
    EXPECT_EQ(db.tableDef(u"4Marks").indexes[0].name, QStringLiteral("PrimaryKey"));
}

// Every case must end in its own error code. The cases share one database and run in order, so a
// definition wrongly let through could change what a later case meets.
TEST_F(DaoFixture, WrongDefinitionsAreRefused) {
    db.createTable(linesDef());
    // The type is what makes this field wrong: a counter cannot be Text.
    FieldDef longText(QStringLiteral("numBad"), FieldType::Text);
    longText.autoIncrement = true;
    TableDef twice(QStringLiteral("5Twice"));
    twice.appendField(FieldDef(QStringLiteral("a"), FieldType::Long));
    // Field names are compared without regard to case, so "a" and "A" are the same field twice.
    twice.appendField(FieldDef(QStringLiteral("A"), FieldType::Long));
    TableDef badIndex(QStringLiteral("5Bad"));
    badIndex.appendField(FieldDef(QStringLiteral("a"), FieldType::Long));
    badIndex.appendIndex({QStringLiteral("PrimaryKey"), QStringLiteral("b"), true});
    const struct {
        const char* what;
        std::function<void()> f;
        int error;
    } cases[] = {
        {"table exists", [&] { db.createTable(linesDef(QStringLiteral("3LINES"))); },
         errors::TableExists},
        {"field twice", [&] { db.createTable(twice); }, errors::FieldExists},
        {"index on unknown field", [&] { db.createTable(badIndex); }, errors::ItemNotFound},
        {"field exists",
         [&] { db.appendField(u"3Lines", FieldDef(QStringLiteral("TXTLAST"), FieldType::Text)); },
         errors::FieldExists},
        {"text auto-number", [&] { db.appendField(u"3Lines", longText); }, errors::InvalidArgument},
        {"second auto-number",
         [&] {
             // A Long counter is valid in itself; it is refused because 3Lines already has one.
             FieldDef f(QStringLiteral("numOther"), FieldType::Long);
             f.autoIncrement = true;
             db.appendField(u"3Lines", f);
         },
         errors::InvalidArgument},
        {"bad type",
         [&] { db.appendField(u"3Lines", FieldDef(QStringLiteral("x"), FieldType(99))); },
         errors::InvalidFieldType},
        {"index exists",
         [&] {
             // txtLast exists, so the name, equal to "PrimaryKey" but for case, is the only ground
             // for refusal.
             db.createIndex(u"3Lines",
                            {QStringLiteral("primarykey"), QStringLiteral("txtLast"), false});
         },
         errors::IndexExists},
        {"no table", [&] { db.tableDef(u"9None"); }, errors::TableNotFound},
        {"no index", [&] { db.dropIndex(u"3Lines", u"None"); }, errors::ItemNotFound},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf(c.f), c.error) << c.what;
    // The fields of 5Bad are valid and only its index is wrong, so a table created before its
    // indexes were checked would show up here.
    EXPECT_FALSE(db.hasTable(u"5Bad")); // a refused table leaves nothing behind
}

// Columns, flags and indexes change on a table that already holds rows, and the definition read
// back has to follow each change.
TEST_F(DaoFixture, FieldsAndIndexesAreAddedToStoredTables) {
    db.createTable(linesDef());
    for (int i = 0; i < 3; ++i)
        addLine(db, {i, 0, false, QStringLiteral("row %1").arg(i), {}, 0});
    FieldDef memo(QStringLiteral("txtDesc"), FieldType::Memo);
    memo.allowZeroLength = true;
    db.appendField(u"3Lines", memo);
    db.setAllowZeroLength(u"3Lines", u"txtLast", false);
    // The minus before the field name, DAO's mark for descending order, belongs to the field list
    // and must read back with it.
    db.createIndex(u"3Lines", {QStringLiteral("ByDesc"), QStringLiteral("-txtDesc"), false});
    const TableDef t = db.tableDef(u"3Lines");
    EXPECT_EQ(t.fields.back().name, QStringLiteral("txtDesc"));
    EXPECT_TRUE(t.fields.back().allowZeroLength);
    EXPECT_FALSE(t.field(u"TXTLAST")->allowZeroLength);
    EXPECT_EQ(t.indexes.back().fields, QStringLiteral("-txtDesc"));
    // The three rows stored earlier hold Null in the new column, not "", even though the field
    // allows empty text.
    EXPECT_EQ(db.countRows(u"3Lines", u"txtDesc IS NULL"), 3);
    db.dropIndex(u"3Lines", u"ByDesc");
    // Two indexes from linesDef(), plus ByDesc, less ByDesc again.
    EXPECT_EQ(db.tableDef(u"3Lines").indexes.size(), 2u);
    db.dropTable(u"3Lines");
    EXPECT_FALSE(db.hasTable(u"3Lines"));
}

// Lists of fields and flags are applied as a unit: first lists that succeed, then two with one bad
// entry, which must leave even their good entries undone.
TEST_F(DaoFixture, ManyFieldsAreAddedAndMarkedInOneChangeAllOrNothing) {
    db.createTable(linesDef());
    addLine(db, {1, 0, false, QStringLiteral("row"), {}, 0});
    TableDef plain(QStringLiteral("5Plain"));
    plain.appendField(FieldDef(QStringLiteral("txtName"), FieldType::Text, 50));
    db.createTable(plain);
    Recordset rs = db.openRecordset(u"5Plain");
    rs.addNew();
    rs.setValue("txtName", QStringLiteral("Anna"));
    rs.update();
    rs.close();

    FieldDef note(QStringLiteral("txtNote"), FieldType::Text, 20);
    note.allowZeroLength = true;
    // The array copies note, so its flag has to be set before this line.
    const FieldDef fields[] = {FieldDef(QStringLiteral("numExtra"), FieldType::Integer), note};
    db.appendFields(u"3Lines", fields);
    // A counter after a plain field: the table's rebuild keeps the field added just before it.
    FieldDef id(QStringLiteral("numPlain_Id"), FieldType::Long);
    id.autoIncrement = true;
    const FieldDef withCounter[] = {FieldDef(QStringLiteral("numSize"), FieldType::Single), id};
    db.appendFields(u"5Plain", withCounter);
    const TableDef lines = db.tableDef(u"3Lines");
    EXPECT_EQ(lines.fields[lines.fields.size() - 2].name, QStringLiteral("numExtra"));
    EXPECT_EQ(lines.fields.back().name, QStringLiteral("txtNote"));
    EXPECT_TRUE(lines.fields.back().allowZeroLength);
    const TableDef rebuilt = db.tableDef(u"5Plain");
    ASSERT_EQ(rebuilt.fields.size(), 3u);
    EXPECT_EQ(rebuilt.fields[1].name, QStringLiteral("numSize"));
    EXPECT_TRUE(rebuilt.fields[2].autoIncrement);
    // The row stored before the rebuild keeps its text and receives the counter's first number.
    EXPECT_EQ(db.countRows(u"5Plain", u"numPlain_Id = 1 AND txtName = 'Anna'"), 1);
    EXPECT_EQ(db.countRows(u"3Lines", u"numExtra IS NULL"), 1);

    // A name given twice, or a field that is not there, changes nothing.
    const FieldDef twice[] = {FieldDef(QStringLiteral("numA"), FieldType::Integer),
                              FieldDef(QStringLiteral("NUMA"), FieldType::Integer)};
    EXPECT_EQ(errorOf([&] { db.appendFields(u"3Lines", twice); }), errors::FieldExists);
    // numA alone would be valid. The count is compared with the definition read after numExtra and
    // txtNote went in, so a leftover numA would make it one too many.
    EXPECT_EQ(db.tableDef(u"3Lines").fields.size(), lines.fields.size());
    const TableFields unknown[] = {{u"3Lines", {u"txtLast"}}, {u"5Plain", {u"txtNone"}}};
    EXPECT_EQ(errorOf([&] { db.setAllowZeroLength(unknown, false); }), errors::ItemNotFound);
    // The 3Lines entry comes first and is valid, but the unknown field of 5Plain must keep it from
    // taking effect: txtLast still allows empty text.
    EXPECT_TRUE(db.tableDef(u"3Lines").field(u"txtLast")->allowZeroLength);

    const TableFields columns[] = {{u"3Lines", {u"txtLast", u"TXTNOTE"}},
                                   {u"5PLAIN", {u"txtName"}}};
    db.setAllowZeroLength(columns, false);
    EXPECT_FALSE(db.tableDef(u"3Lines").field(u"txtLast")->allowZeroLength);
    EXPECT_FALSE(db.tableDef(u"3Lines").field(u"txtNote")->allowZeroLength);
    db.setAllowZeroLength(columns, true);
    EXPECT_TRUE(db.tableDef(u"5Plain").field(u"txtName")->allowZeroLength);
    EXPECT_TRUE(db.tableDef(u"3Lines").field(u"txtNote")->allowZeroLength);
}

// A counter added to a filled table numbers the existing rows in the order they were stored, keeps
// the table's index and goes on from the highest number.
TEST_F(DaoFixture, AnAutoNumberFieldAddedToAStoredTableNumbersItsRows) {
    TableDef logins(QStringLiteral("11Logins"));
    logins.appendField(FieldDef(QStringLiteral("txtName"), FieldType::Text, 50));
    logins.appendField(FieldDef(QStringLiteral("numPassword"), FieldType::Long));
    logins.appendIndex({QStringLiteral("PrimaryKey"), QStringLiteral("txtName"), true});
    db.createTable(logins);
    Recordset rs = db.openRecordset(u"11Logins");
    // The names are stored out of alphabetical order on purpose: numbering along the index on
    // txtName would give Anna 1, Bruno 2, Carla 3 instead of Carla 1, Anna 2, Bruno 3.
    for (const char* name : {"Carla", "Anna", "Bruno"}) {
        rs.addNew();
        rs.setValue("txtName", QString::fromLatin1(name));
        rs.setValue("numPassword", 1234);
        rs.update();
    }
    rs.close();
    FieldDef id(QStringLiteral("numLogin_Id"), FieldType::Long);
    id.autoIncrement = true;
    db.appendField(u"11Logins", id);

    const TableDef t = db.tableDef(u"11Logins");
    ASSERT_EQ(t.fields.size(), 3u);
    EXPECT_TRUE(t.fields[2].autoIncrement);
    EXPECT_EQ(t.indexes.size(), 1u);
    std::vector<QString> order;
    Recordset back = db.openRecordset(u"11Logins", {}, u"numLogin_Id");
    for (; !back.eof(); back.moveNext())
        order.push_back(back.getText("txtName") + QString::number(back.getInt32("numLogin_Id")));
    EXPECT_EQ(order, (std::vector<QString>{QStringLiteral("Carla1"), QStringLiteral("Anna2"),
                                           QStringLiteral("Bruno3")}));
    back.addNew();
    // The new row's number can be read before update() stores the row; after 1 to 3 it is 4.
    EXPECT_EQ(back.getInt32("numLogin_Id"), 4);
    // "anna" differs from the stored "Anna" only in case, which the unique index treats as equal,
    // so update() fails.
    back.setValue("txtName", QStringLiteral("anna"));
    EXPECT_EQ(errorOf([&] { back.update(); }), errors::DuplicateKey); // the unique index was kept
}

} // namespace
