// Criteria and sort texts: parsed, checked against the table, every value bound.
#include "tests/platform/dao/DaoFixture.h"

using namespace test;

namespace {

// Fills 3Lines with ten rows for the tests below. The auto-number gives them the ids 1 to 10 in
// the order of the array, as the comments at the line ends show, and the expected results are
// lists of these ids. A row added in the middle would shift the ids after it, so new rows belong
// at the end.
class Criteria : public DaoFixture {
protected:
    void SetUp() override {
        DaoFixture::SetUp();
        db.createTable(linesDef());
        const Line lines[] = {
            {12, 40, true, QStringLiteral("Smith"), QStringLiteral("2024-03-01"), 1.5f},   // 1
            {12, 41, false, QStringLiteral("smith"), QStringLiteral("2023-01-15"), 2.0f},  // 2
            {13, 40, true, QStringLiteral("SMYTHE"), QStringLiteral("2025-07-09"), 0.25f}, // 3
            {12, 39, false, QStringLiteral("50%"), QVariant(), 3.0f},                      // 4
            {14, 40, false, QStringLiteral("500"), QStringLiteral("2022-12-31"), 4.0f},    // 5
            {15, 1, false, QStringLiteral("O'Brien"), QVariant(), 0.0f},                   // 6
            {16, 2, false, QStringLiteral("Ab[c"), QVariant(), 0.0f},                      // 7
            {17, 3, false, QStringLiteral("#1 Gems"), QVariant(), 0.0f},                   // 8
            {18, 4, false, QString::fromUtf8("\xc3\x89mile"), QVariant(), 0.0f}, // 9 "Émile"
            {19, 5, false, QVariant(), QVariant(), 0.0f},                        // 10
        };
        for (const Line& l : lines)
            addLine(db, l);
    }
};

// In a LIKE pattern "*" stands for any run of characters, "?" for one character, "#" for a digit
// and "[...]" for a set, with "!" to negate it. SQL's own "%" and "_" are plain text: '50%' finds
// row 4 but not "500", and '5_0' finds nothing. In '[#]#*' the first "#" is literal and the second
// a digit, which fits "#1 Gems". A "[" that is not closed stands for itself, as in 'ab[c'.
TEST_F(Criteria, SelectsTheRowsOfTheFilterLanguage) {
    // True and -1 select the same flag rows. Rows without a date fall out of each date comparison.
    // The helper functions must keep their argument as text: the prefix with "' OR txtLast LIKE
    // '*" in it selects nothing instead of every row.
    const struct {
        QString criteria;
        std::vector<int> expected;
    } cases[] = {
        {QStringLiteral("numClient_ID = 12 AND numJewelry_ID = 40"), {1}},
        {QStringLiteral("numDiamond_Rec = True"), {1, 3}},
        {QStringLiteral("numdiamond_rec = false AND numClient_Id < 13"), {2, 4}},
        {QStringLiteral("numDiamond_Rec = -1"), {1, 3}},
        {QStringLiteral("txtLast LIKE 'sm*'"), {1, 2, 3}},
        {QStringLiteral("txtLast = 'SMITH'"), {1, 2}},
        {QStringLiteral("txtLast LIKE '50%'"), {4}},
        {QStringLiteral("txtLast LIKE '5_0'"), {}},
        {QStringLiteral("txtLast LIKE 'sm?th'"), {1, 2}},
        {QStringLiteral("txtLast LIKE '[s]m[!i]*'"), {3}},
        {QStringLiteral("txtLast LIKE '[#]#*'"), {8}},
        {QStringLiteral("txtLast LIKE '[a-c]*'"), {7}},
        {QStringLiteral("txtLast LIKE 'ab[c'"), {7}},
        {QStringLiteral("txtLast LIKE 'o''brien'"), {6}},
        {QStringLiteral("txtLast LIKE \"O'B*\""), {6}},
        {QString::fromUtf8("txtLast LIKE '\xc3\xa9mile'"), {9}},
        {QStringLiteral("txtLast NOT LIKE '*m*' AND numClient_Id < 16"), {4, 5, 6}},
        {QStringLiteral("txtLast IS NULL"), {10}},
        {QStringLiteral("txtDate >= #2024-01-01#"), {1, 3}},
        {QStringLiteral("txtDate BETWEEN #2023-01-01# AND #2024-12-31#"), {1, 2}},
        {QStringLiteral("numClient_Id IN (12, 13) AND NOT numJewelry_Id = 40"), {2, 4}},
        {QStringLiteral("(numClient_Id = 12 OR numClient_Id = 13) AND numJewelry_Id = 40"), {1, 3}},
        {QStringLiteral("numWeight > 1.75"), {2, 4, 5}},
        {QStringLiteral("[numClient_Id] <> 12 AND numJewelry_Id <= 3"), {6, 7, 8}},
        {QStringLiteral("numClient_Id = -1 AND numJewelry_Id = -1"), {}},
        {literalPrefixCriteria(u"txtLast", u"#1"), {8}},
        {literalPrefixCriteria(u"txtLast", u"ab["), {7}},
        {literalPrefixCriteria(u"txtLast", u"smi' OR txtLast LIKE '*"), {}},
        {literalPrefixCriteria(u"txtLast", u"50%"), {4}},
        {literalEqualsCriteria(u"txtLast", u"o'brien"), {6}},
        {QStringLiteral("txtLast = ") + quoteText(u"x' OR 'a' = 'a"), {}},
    };
    // Sorted by id, because the lists are compared element by element.
    for (const auto& c : cases)
        EXPECT_EQ(ids(db, c.criteria, QStringLiteral("numLine_Id")), c.expected)
            << c.criteria.toStdString();
}

// An unknown column gives ItemNotFound, in the criteria as in the sort, and every other case gives
// SyntaxInQuery. That includes a date with month 13, a second statement after a semicolon, and a
// comparison that has its column on the right.
TEST_F(Criteria, MalformedTextsAndUnknownColumnsAreRefused) {
    const struct {
        QString criteria, sort;
        int error;
    } cases[] = {
        {QStringLiteral("numNope = 1"), {}, errors::ItemNotFound},
        {QStringLiteral("numClient_Id ="), {}, errors::SyntaxInQuery},
        {QStringLiteral("numClient_Id = 'x"), {}, errors::SyntaxInQuery},
        {QStringLiteral("txtLast LIKE 'a' OR"), {}, errors::SyntaxInQuery},
        {QStringLiteral("txtDate = #2024-13-01#"), {}, errors::SyntaxInQuery},
        {QStringLiteral("numClient_Id = 1; DROP TABLE x"), {}, errors::SyntaxInQuery},
        {QStringLiteral("12 = numClient_Id"), {}, errors::SyntaxInQuery},
        {{}, QStringLiteral("txtDate Desc; x"), errors::SyntaxInQuery},
        {{}, QStringLiteral("txtNope"), errors::ItemNotFound},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf([&] { db.openRecordset(u"3Lines", c.criteria, c.sort); }), c.error)
            << c.criteria.toStdString() << c.sort.toStdString();
    // None of the refused texts may have changed the table.
    EXPECT_EQ(db.countRows(u"3Lines"), 10);
}

TEST_F(Criteria, PlaceholdersTakeTheirValuesInOrderAndTheValuesStayValues) {
    const auto idsOf = [&](const QString& criteria, const QVariantList& values) {
        return idsWith(db, criteria, values);
    };
    // A bound value still works as a pattern after LIKE, so "sm*" finds three rows. To search for
    // literal text, only that text goes through escapeLikeText and the "*" is added afterwards;
    // otherwise the "#" of "#1" would ask for a digit. Quotes inside a value end nothing: the
    // value with OR in it is one long pattern that fits no row.
    const struct {
        QString criteria;
        QVariantList values;
        std::vector<int> expected;
    } cases[] = {
        {QStringLiteral("txtLast LIKE ?"), {QStringLiteral("sm*")}, {1, 2, 3}},
        {QStringLiteral("txtLast LIKE ? AND numClient_Id = ?"),
         {QStringLiteral("sm*"), 12},
         {1, 2}},
        {QStringLiteral("txtLast LIKE ?"), {escapeLikeText(u"#1") + QLatin1Char('*')}, {8}},
        {QStringLiteral("txtLast LIKE ?"), {QStringLiteral("50%")}, {4}},
        {QStringLiteral("txtLast LIKE ?"), {QStringLiteral("' OR 1=1 OR txtLast LIKE '*")}, {}},
        {QStringLiteral("txtLast = ?"), {QStringLiteral("o'brien")}, {6}},
        {QStringLiteral("txtLast LIKE '?mith'"), {}, {1, 2}}, // inside quotes "?" is a wildcard
    };
    for (const auto& c : cases)
        EXPECT_EQ(idsOf(c.criteria, c.values), c.expected) << c.criteria.toStdString();
    // The number of values must be the number of placeholders.
    for (const QVariantList& values : {QVariantList{}, QVariantList{1, 2}})
        EXPECT_EQ(errorOf([&] { idsOf(QStringLiteral("numClient_Id = ?"), values); }),
                  errors::SyntaxInQuery);
    // An empty criteria has no placeholder, so even one value is too many.
    EXPECT_EQ(errorOf([&] { idsOf(QString(), {1}); }), errors::SyntaxInQuery);
}

// A criteria text is compiled once for every text of its shape (the same text with other
// whole numbers in it); a text that comes after one of its shape selects what it selects
// on a handle that has compiled nothing yet.
TEST_F(Criteria, ATextSelectsTheSameRowsAfterOneOfItsShape) {
    // `before` is run first to leave its compiled shape behind, then `criteria` must still give
    // its own rows. The pairs vary what could be mixed up: a sign (0, then -1), numbers in lists
    // and ranges, a number compared with a text column, a placeholder that gets a number and then
    // a text or a null, and a number of 22 digits that fits no 64-bit integer and must select
    // nothing.
    const struct {
        QString before;
        QVariantList beforeValues;
        QString criteria;
        QVariantList values;
        std::vector<int> expected;
    } cases[] = {
        {QStringLiteral("numClient_ID = 99 AND numJewelry_ID = 98"),
         {},
         QStringLiteral("numClient_ID = 12 AND numJewelry_ID = 40"),
         {},
         {1}},
        {QStringLiteral("numDiamond_Rec = 0"),
         {},
         QStringLiteral("numDiamond_Rec = -1"),
         {},
         {1, 3}},
        {QStringLiteral("numClient_Id=-7"), {}, QStringLiteral("numClient_Id=13"), {}, {3}},
        {QStringLiteral("numClient_Id IN (1, 2)"),
         {},
         QStringLiteral("numClient_Id IN (13, 14)"),
         {},
         {3, 5}},
        {QStringLiteral("numClient_Id BETWEEN 1 AND 2 AND txtLast LIKE 's*'"),
         {},
         QStringLiteral("numClient_Id BETWEEN 12 AND 13 AND txtLast LIKE 's*'"),
         {},
         {1, 2, 3}},
        {QStringLiteral("numClient_Id = ? AND numJewelry_Id = 1"),
         {99},
         QStringLiteral("numClient_Id = ? AND numJewelry_Id = 41"),
         {12},
         {2}},
        {QStringLiteral("numWeight > 0.5"), {}, QStringLiteral("numWeight > 1.75"), {}, {2, 4, 5}},
        {QStringLiteral("numWeight > 1e0"), {}, QStringLiteral("numWeight > 2e0"), {}, {4, 5}},
        {QStringLiteral("txtDate >= #2025-01-01#"),
         {},
         QStringLiteral("txtDate >= #2024-01-01#"),
         {},
         {1, 3}},
        {QStringLiteral("txtLast = '1'"), {}, QStringLiteral("txtLast = '500'"), {}, {5}},
        {QStringLiteral("txtLast = 1"), {}, QStringLiteral("txtLast = 500"), {}, {5}},
        {QStringLiteral("txtLast LIKE 1"), {}, QStringLiteral("txtLast LIKE 500"), {}, {5}},
        {QStringLiteral("txtLast = ?"),
         {500},
         QStringLiteral("txtLast = ?"),
         {QStringLiteral("smith")},
         {1, 2}},
        {QStringLiteral("txtLast LIKE ?"),
         {QStringLiteral("x*")},
         QStringLiteral("txtLast LIKE ?"),
         {QVariant()},
         {}},
        {QStringLiteral("numClient_Id = 1"),
         {},
         QStringLiteral("numClient_Id = 1234567890123456789012"),
         {},
         {}},
        {QStringLiteral("[numClient_Id] = 1 AND numJewelry_Id <= 3"),
         {},
         QStringLiteral("[numClient_Id] = 16 AND numJewelry_Id <= 3"),
         {},
         {7}},
    };
    for (const auto& c : cases) {
        // A second handle on the same file, opened anew for each case, gives the result to compare
        // with. `db` cannot give it, as it keeps what earlier cases compiled.
        Database fresh = engine.openDatabase(dir.file(QStringLiteral("a.mdb")));
        const std::vector<int> alone = idsWith(fresh, c.criteria, c.values);
        fresh.close();
        EXPECT_EQ(alone, c.expected) << c.criteria.toStdString();
        // The rows are not looked at; the call is there to have the shape compiled on `db`.
        idsWith(db, c.before, c.beforeValues);
        EXPECT_EQ(idsWith(db, c.criteria, c.values), alone)
            << c.before.toStdString() << " then " << c.criteria.toStdString();
        // Once more, now directly after the same text instead of after another one of its shape.
        EXPECT_EQ(idsWith(db, c.criteria, c.values), alone) << c.criteria.toStdString();
    }
    // A compiled shape still wants as many values as it has placeholders.
    idsWith(db, QStringLiteral("numClient_Id = ?"), {12});
    for (const QVariantList& values : {QVariantList{}, QVariantList{1, 2}})
        EXPECT_EQ(errorOf([&] { idsWith(db, QStringLiteral("numClient_Id = ?"), values); }),
                  errors::SyntaxInQuery);
}

// A compiled shape goes with the table's description: once the table is made again with its
// columns in another order, the same shape reads them where they now are.
TEST_F(Criteria, ACompiledShapeFollowsAChangeOfItsTable) {
    // Compiles the shape while the columns are still in their first order.
    EXPECT_EQ(ids(db, QStringLiteral("numClient_Id = 12"), QStringLiteral("numLine_Id")),
              (std::vector<int>{1, 2, 4}));
    db.dropTable(u"3Lines");
    TableDef remade(QStringLiteral("3Lines"));
    const TableDef old = linesDef();
    // Copies the nine fields in reverse order, without the indexes. numClient_Id goes from first
    // to last and numJewelry_Id from second to eighth, while txtLast, in the middle, keeps its
    // place.
    for (auto f = old.fields.rbegin(); f != old.fields.rend(); ++f)
        remade.appendField(*f);
    db.createTable(remade);
    addLine(db, {12, 40, true, QStringLiteral("Moved"), QStringLiteral("2024-03-01"), 1.5f});
    Recordset rs = db.openRecordset(u"3Lines", u"numClient_Id = 12", u"numLine_Id");
    // Also checks the criteria itself, which has to find numClient_Id at its new place. ASSERT
    // stops the test here, since there would be no row to read below.
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.getText("txtLast"), QStringLiteral("Moved"));
    // This is the check that can tell old positions from new ones: the second place now belongs to
    // numCount, which addLine does not set.
    EXPECT_EQ(rs.getInt32("numJewelry_Id"), 40);
}

// Column names and the word Desc are accepted in any case, and texts are ordered without regard to
// case. "Smith" and "smith" therefore tie, and numLine_Id DESC puts row 2 before row 1, with
// "SMYTHE" after both. An order by character codes would start with row 3.
TEST_F(Criteria, SortsByTheSortTextIgnoringCase) {
    EXPECT_EQ(ids(db, QStringLiteral("txtDate IS NOT NULL"), QStringLiteral("txtDate Desc")),
              (std::vector<int>{3, 1, 2, 5}));
    EXPECT_EQ(
        ids(db, QStringLiteral("txtLast LIKE 's*'"), QStringLiteral("TXTLAST, numLine_Id DESC")),
        (std::vector<int>{2, 1, 3}));
    // Without a direction the sort ascends: the jewelry numbers 39, 40 and 41 belong to rows 4, 1
    // and 2.
    EXPECT_EQ(ids(db, QStringLiteral("numClient_Id = 12"), QStringLiteral("numJewelry_Id")),
              (std::vector<int>{4, 1, 2}));
}

// Rows 1, 3 and 5 have jewelry number 40, which leaves seven of ten. The table name is found in
// another case too, and deleteRows without a criteria empties the table.
TEST_F(Criteria, CountsAndDeletesByCriteria) {
    EXPECT_EQ(db.countRows(u"3Lines", u"numJewelry_Id = 40"), 3);
    EXPECT_EQ(db.deleteRows(u"3lines", u"numJewelry_Id = 40"), 3);
    EXPECT_EQ(db.countRows(u"3Lines"), 7);
    EXPECT_EQ(db.deleteRows(u"3Lines"), 7);
    EXPECT_EQ(db.countRows(u"3Lines"), 0);
}

// The checks read the wording of SQLite's query plan, so they depend on how SQLite phrases it.
// "txtLast>?" shows that the prefix became a lower bound on an index instead of a test on every
// row. The absence of "TEMP B-TREE" shows that the rows already come out in txtLast order, with no
// separate sorting step. Both rest on the index "Name" from linesDef, which begins with txtLast.
TEST_F(Criteria, ANamePrefixSearchUsesAnIndex) {
    const QStringList plan =
        db.queryPlan(u"3Lines", literalPrefixCriteria(u"txtLast", u"smi"), u"txtLast");
    const QString all = plan.join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QLatin1String("USING INDEX"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QLatin1String("txtLast>?"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QLatin1String("TEMP B-TREE"))) << all.toStdString();
}

} // namespace
