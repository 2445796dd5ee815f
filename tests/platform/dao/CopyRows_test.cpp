// Rows copied by the database in one statement (appendRows), and dynasets that keep only their
// row ids in memory (openKeys): both select, order and read what a dynaset does.
#include "platform/dao/Internal.h"
#include "tests/platform/dao/DaoFixture.h"

#include <sqlite3.h>

using namespace test;

namespace {

class CopyRows : public DaoFixture {
protected:
    void SetUp() override {
        DaoFixture::SetUp();
        // A fixed language, so that the expected orders do not depend on the settings of the
        // machine.
        setSortLocaleSource(
            []() -> QLocale { return QLocale(QLocale::English, QLocale::UnitedStates); });
        db.createTable(linesDef());
        TableDef owners(QStringLiteral("1Owners"));
        FieldDef id(QStringLiteral("numOwner_Id"), FieldType::Long);
        // Owners get their ids from the engine, 1 for the first added and 2 for the second; the
        // lines name them by these numbers in numClient_Id.
        id.autoIncrement = true;
        owners.appendField(id);
        owners.appendField(FieldDef(QStringLiteral("txtName"), FieldType::Text, 50));
        db.createTable(owners);
        // This table has no auto-number, and the tests read it back without a sort to see the
        // order in which the rows were put in. The order of its fields is the order of the cells
        // in the expected texts.
        TableDef copies(QStringLiteral("5Copies"));
        for (const auto& [name, type] :
             {std::pair{"numLine", FieldType::Long}, std::pair{"numCount", FieldType::Long},
              std::pair{"txtLast", FieldType::Text}, std::pair{"txtOwner", FieldType::Text},
              std::pair{"numWeight", FieldType::Single}, std::pair{"txtDay", FieldType::Date},
              std::pair{"txtMark", FieldType::Text}})
            copies.appendField(FieldDef(QString::fromLatin1(name), type));
        db.createTable(copies);
    }
    void addOwner(const QString& name) {
        Recordset rs = db.openRecordset(u"1Owners");
        rs.addNew();
        rs.setValue("txtName", name);
        rs.update();
    }
    // Each row of a recordset as "column=value|...", Null as "<null>".
    static QStringList rowsOf(Recordset rs) {
        // Reads from the current row to the end without going back to the start, so the recordset
        // has to be passed in fresh. An empty text gives an empty cell, which keeps it apart from
        // Null.
        QStringList rows;
        for (; !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.fieldCount(); ++i)
                cells << (rs.isNull(i) ? QStringLiteral("<null>") : rs.getText(i));
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }
};

TEST_F(CopyRows, ADynasetOfKeysSelectsOrdersAndReadsAsAWholeOne) {
    // Six rows share weight and date and differ only in name, so the sort by numWeight and txtDate
    // leaves them tied; both kinds of recordset have to settle such ties alike. The seventh row
    // brings the Nulls.
    for (const char* name : {"Zed", "\xc3\xa1vila", "baker", "Aaron", "Baker", "\xc3\x84ngstr"})
        addLine(db, {1, 2, true, QString::fromUtf8(name), QStringLiteral("2024-01-02"), 1.5f});
    addLine(db, {3, 4, false, QVariant(), QVariant(), 0.1f});
    const struct {
        const char* criteria;
        const char* sort;
    } cases[] = {{"", "txtLast"},
                 {"numClient_Id = 1", "txtLast Desc, numLine_Id"},
                 {"txtLast LIKE 'b*' OR txtLast = 'Aaron'", "txtLast"},
                 {"", "numWeight, txtDate"}};
    for (const auto& c : cases) {
        const QString criteria = QString::fromLatin1(c.criteria);
        const QString sort = QString::fromLatin1(c.sort);
        Recordset kept = db.openKeys(u"3Lines", criteria, sort);
        // Asked before any row is read, so the count has to be right from the opening on.
        EXPECT_EQ(kept.recordCount(), db.countRows(u"3Lines", criteria)) << c.criteria;
        // Each column of each row is compared as one text, so a difference in selection, order or
        // value shows up. The recordset is handed over because it is not used again.
        EXPECT_EQ(rowsOf(std::move(kept)).join(u'\n').toStdString(),
                  rowsOf(db.openRecordset(u"3Lines", criteria, sort)).join(u'\n').toStdString())
            << c.criteria << " / " << c.sort;
    }
}

TEST_F(CopyRows, RowsAreCopiedInTheirOrderWithTheValuesTheReadersGive) {
    addOwner(QStringLiteral("Ann"));
    addOwner(QStringLiteral("Bob"));
    // numClient_Id names the owner; owner 7 does not exist.
    const struct {
        int owner;
        QVariant last, date;
        float weight;
    } lines[] = {{2, QStringLiteral("b"), QStringLiteral("2024-02-29"), 2.5f},
                 {1, QVariant(), QVariant(), 0.1f},
                 {7, QString::fromUtf8("\xc3\xa1"), QStringLiteral("2023-02-29"), 1.0f},
                 {2, QStringLiteral("B"), QStringLiteral("2024-02-29"), 3.0f}};
    for (const auto& l : lines)
        addLine(db, {l.owner, 0, false, l.last, l.date, l.weight});
    // A Null weight.
    {
        // The weight in the table above is a plain float and cannot be Null, so the second line
        // gets its Null by an edit.
        Recordset rs = db.openRecordset(u"3Lines", u"numLine_Id = 2");
        rs.edit();
        rs.setNull("numWeight");
        rs.update();
    }
    using From = CopiedColumn::From;
    // The members are, in order, the source table, the criteria, the values for their "?", the
    // sort, the joined table, the source column that holds the joined row's id, and the columns to
    // fill. No line has id 99, so the criteria leave all four in while still passing a bound
    // value.
    RowCopy copy{QStringLiteral("3Lines"),
                 QStringLiteral("numLine_Id <> ?"),
                 {99},
                 QStringLiteral("txtLast, numWeight Desc"),
                 QStringLiteral("1Owners"),
                 QStringLiteral("numClient_Id"),
                 {{QStringLiteral("numLine"), From::Source, {QStringLiteral("numLine_Id")}, {}},
                  {QStringLiteral("numCount"), From::Source, {QStringLiteral("numCount")}, {}},
                  {QStringLiteral("txtLast"), From::Source, {QStringLiteral("txtLast")}, {}},
                  {QStringLiteral("txtOwner"), From::Joined, {QStringLiteral("txtName")}, {}},
                  {QStringLiteral("numWeight"), From::Source, {QStringLiteral("numWeight")}, {}},
                  {QStringLiteral("txtDay"),
                   From::Day,
                   {QStringLiteral("numClient_Id"), QStringLiteral("numJewelry_Id"),
                    QStringLiteral("numLine_Id")},
                   {}},
                  {QStringLiteral("txtMark"), From::Value, {}, QStringLiteral("x")}}};
    EXPECT_EQ(db.appendRows(u"5Copies", copy), 4);
    // Texts by the user's language (Null first, accents beside their letter, "b" and "B"
    // tied, then by weight); the month part (numJewelry_Id) is 0: no day.
    EXPECT_EQ(rowsOf(db.openRecordset(u"5Copies")),
              QStringList({"2|0||Ann|0|<null>|x", QString::fromUtf8("3|0|\xc3\xa1||1|<null>|x"),
                           "4|0|B|Bob|3|<null>|x", "1|0|b|Bob|2.5|<null>|x"}));

    // A day from its parts: a real day, or Null.
    db.deleteRows(u"5Copies");
    copy.criteria = QStringLiteral("numLine_Id = ?");
    copy.values = {1};
    // Keeps only numLine; the day column is added next. Target columns that are not named stay
    // Null, hence the many "<null>" cells expected below.
    copy.columns.resize(1);
    // The year is taken from a Single column to see fractions rounded, the month from
    // numClient_Id; the day is the line's id and so always 1.
    copy.columns.push_back({QStringLiteral("txtDay"),
                            From::Day,
                            {QStringLiteral("numWeight"), QStringLiteral("numClient_Id"),
                             QStringLiteral("numLine_Id")},
                            {}});
    // 2023.5 is rounded to the year 2024 and not cut to 2023. Month 13 and year 0 name no day and
    // give Null, but the row is copied all the same.
    for (const auto& [year, month, expected] :
         {std::tuple{2024.0, 2, "2024-02-01"}, std::tuple{2023.5, 2, "2024-02-01"},
          std::tuple{2023.0, 2, "2023-02-01"}, std::tuple{2023.0, 13, "<null>"},
          std::tuple{0.0, 2, "<null>"}}) {
        Recordset rs = db.openRecordset(u"3Lines", u"numLine_Id = 1");
        rs.edit();
        rs.setValue("numWeight", year);
        rs.setValue("numClient_Id", month);
        rs.update();
        // Empties the target on each pass, so that the row read back is the one just copied.
        db.deleteRows(u"5Copies");
        ASSERT_EQ(db.appendRows(u"5Copies", copy), 1);
        EXPECT_EQ(rowsOf(db.openRecordset(u"5Copies")),
                  QStringList({QStringLiteral("1|<null>|<null>|<null>|<null>|%1|<null>")
                                   .arg(QLatin1String(expected))}))
            << year << "-" << month;
    }

    // The auto-number column is the engine's.
    copy.columns = {{QStringLiteral("numOwner_Id"), From::Value, {}, 5}};
    // The table has owners 1 and 2 only, so id 5 is free: the refusal is about writing to the
    // auto-number column, not about a duplicate.
    EXPECT_EQ(errorOf([&] { db.appendRows(u"1Owners", copy); }), errors::FieldNotUpdatable);
}

// Rows copied into a table inside a transaction that added rows to it count for the next id.
TEST_F(CopyRows, RowsCopiedInsideATransactionCountForTheNextNewId) {
    for (int i = 1; i <= 2; ++i)
        addLine(db, {i, 0, false, QStringLiteral("line %1").arg(i), {}, 0});
    engine.beginTrans();
    addOwner(QStringLiteral("Ann"));
    // Empty criteria, sort and join copy all rows of 3Lines. Only the name is filled, so
    // numOwner_Id is left to be numbered.
    RowCopy copy{
        QStringLiteral("3Lines"),
        {},
        {},
        {},
        {},
        {},
        {{QStringLiteral("txtName"), CopiedColumn::From::Source, {QStringLiteral("txtLast")}, {}}}};
    EXPECT_EQ(db.appendRows(u"1Owners", copy), 2);
    Recordset rs = db.openRecordset(u"1Owners");
    rs.addNew();
    // "Ann" has 1 and the two copied rows 2 and 3. The new id can be read before update(), so it
    // has to be worked out with the copied rows counted in, although nothing is committed yet;
    // otherwise it would clash with one of them.
    EXPECT_EQ(rs.getInt32("numOwner_Id"), 4);
    rs.update();
    engine.commitTrans();
}

} // namespace

// qday over a table of parts, both ways: its text against the date's own ISO text (Null when
// the parts name no day of the years 1 to 9999), leap days and impossible parts included.
TEST(CopiedDay, GivesTheDatesOwnIsoTextOrNull) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    // Has to come before the prepare: SQLite looks up qday while compiling the statement and would
    // refuse an unknown function.
    detail::registerExtensions(db);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT qday(?1, ?2, ?3)", -1, &st, nullptr), SQLITE_OK);
    int checked = 0;
    // The years take in the leap rule (1900 has no 29 February, 2000 has one), the padding to four
    // digits (99 becomes "0099") and both sides of the limits 1 and 9999.
    for (int year :
         {-5, -1, 0, 1, 4, 99, 100, 999, 1000, 1582, 1900, 2000, 2023, 2024, 9999, 10000, 32767}) {
        for (int month : {-1, 0, 1, 2, 3, 9, 10, 12, 13}) {
            for (int day : {-1, 0, 1, 9, 10, 28, 29, 30, 31, 32}) {
                const QDate date(year, month, day);
                // isValid() alone is not enough, since QDate also accepts years before 1 and after
                // 9999, for which Null is expected.
                const QString expected = date.isValid() && date.year() >= 1 && date.year() <= 9999
                                             ? date.toString(Qt::ISODate)
                                             : QStringLiteral("<null>");
                sqlite3_bind_int(st, 1, year);
                sqlite3_bind_int(st, 2, month);
                sqlite3_bind_int(st, 3, day);
                ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
                const QString got = sqlite3_column_type(st, 0) == SQLITE_NULL
                                        ? QStringLiteral("<null>")
                                        : QString::fromUtf8(reinterpret_cast<const char*>(
                                              sqlite3_column_text(st, 0)));
                EXPECT_EQ(got, expected) << year << "-" << month << "-" << day;
                // SQLite takes no new values for a statement that has been stepped and not reset.
                // The reset comes after the text has been copied into got, as it ends the life of
                // SQLite's own buffer.
                sqlite3_reset(st);
                ++checked;
            }
        }
    }
    EXPECT_EQ(checked, 17 * 9 * 10);
    // Finalized before the close, because sqlite3_close refuses a connection that still has open
    // statements.
    sqlite3_finalize(st);
    sqlite3_close(db);
}
