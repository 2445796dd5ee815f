// Text in the files and in the program: the files name only stock SQLite's collation, so
// that any SQLite tool opens them; the program compares ignoring case for every letter and
// sorts names in the order of the user's language; files of earlier builds still open.
#include "platform/SystemServices.h"
#include "platform/dao/Internal.h"
#include "tests/platform/dao/DaoFixture.h"

#include <QCollator>

#include <sqlite3.h>

#include <algorithm>

using namespace test;

namespace {

// Holds the language for the function below, which takes no argument and so has to find it outside
// itself. SortLanguage writes it, and it keeps its last value after the object is gone.
QLocale gSortLocale;
QLocale sortLocaleForTest() { return gSortLocale; }

// Sorts by the given language for the life of the object.
class SortLanguage {
public:
    explicit SortLanguage(const QLocale& locale) {
        // Set before the source is installed, so that whoever asks the source from then on gets
        // the new language and not the one of an earlier test.
        gSortLocale = locale;
        setSortLocaleSource(&sortLocaleForTest);
    }
    // Goes back to the locale service, not to the source that was set before. Of two nested
    // objects the inner one would therefore end the outer one's language too, so the tests give
    // each language a block or a loop pass of its own.
    ~SortLanguage() { platform::UseLocaleServiceForSorting(); }
};

// A connection on the file without anything of ours registered, as the sqlite3 shell has.
class BareConnection {
public:
    explicit BareConnection(const QString& path) {
        // Without SQLITE_OPEN_CREATE a wrong path is an error here; otherwise SQLite would make a
        // new empty file and the queries would fail later for a less clear reason. The check is an
        // EXPECT because an ASSERT returns from the function, which a constructor does not allow.
        EXPECT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
    }
    ~BareConnection() { sqlite3_close(db_); }
    // The first column of every row, or "error: <message>".
    QStringList query(const QString& sql) const {
        sqlite3_stmt* st = nullptr;
        QStringList out;
        // A failed prepare leaves st null, so this return has nothing to finalize. A collation
        // that the connection does not know shows up here, as SQLite looks collations up while it
        // compiles the statement.
        if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
            return {QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(db_))};
        // Declared outside the loop because its last value tells a finished statement from a
        // broken one. A statement without rows, such as an UPDATE, gives an empty list when it
        // succeeds.
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        // An error on the way is added after the rows already read, so a comparison with the
        // expected rows fails and shows the message. The message is taken before the finalize,
        // while it still belongs to the failed step.
        if (rc != SQLITE_DONE)
            out << QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(db_));
        sqlite3_finalize(st);
        return out;
    }
    sqlite3* get() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

// Each test starts with an empty 3Lines table, whose numLine_Id counts from 1 in the order of
// adding. The tests use these ids both as expected results and to settle ties in the order.
class TextColumns : public DaoFixture {
protected:
    void SetUp() override {
        // Has to come first: the fixture's db is used on the next line.
        DaoFixture::SetUp();
        db.createTable(linesDef());
    }
    // Only the name differs between the rows. The place of a name in the list decides its id, so
    // putting a new name in the middle shifts the ids that a test expects.
    void addNames(const QStringList& names) {
        for (const QString& n : names)
            addLine(db, {1, 1, false, n, QVariant(), 0.0f});
    }
    QStringList sorted(const QString& criteria = {}) const {
        QStringList out;
        // numLine_Id as second key puts names that the language holds equal in the order of
        // adding. Without it "baker" and "Baker" could come either way round and the exact lists
        // below would not be dependable.
        Recordset rs = db.openRecordset(u"3Lines", criteria, u"txtLast, numLine_Id");
        for (; !rs.eof(); rs.moveNext())
            out << rs.getText("txtLast");
        return out;
    }
};

TEST_F(TextColumns, TheFileNamesNoCollationOfOursAndOpensInAPlainConnection) {
    addNames({QStringLiteral("Smith"), QString::fromUtf8("\xc3\x81vila")});
    const QString path = db.path();
    // Closed first, so that the bare connection works on the finished file and its UPDATE meets no
    // other connection.
    engine.closeDatabase(db);
    BareConnection bare(path);
    EXPECT_EQ(bare.query(QStringLiteral("PRAGMA integrity_check")), QStringList({"ok"}));
    // 'SMITH' finds "Smith" although nothing is registered on this connection, so the ignoring of
    // case comes from the column's own collation in the file.
    EXPECT_EQ(bare.query(QStringLiteral("SELECT txtLast FROM \"3Lines\" WHERE txtLast = 'SMITH'")),
              QStringList({"Smith"}));
    // sqlite_master keeps the text of the CREATE statements for tables and indexes, so one count
    // covers both.
    EXPECT_EQ(
        bare.query(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE sql LIKE '%QNOCASE%'")),
        QStringList({"0"}));
    // Writing needs more than reading: a changed name also has to move in each index on it, which
    // takes the index's collation. The empty list means no error, as an UPDATE returns no rows.
    EXPECT_EQ(bare.query(QStringLiteral(
                  "UPDATE \"3Lines\" SET txtLast = 'Smyth' WHERE txtLast = 'smith'")),
              QStringList());
}

TEST_F(TextColumns, CriteriaIgnoreCaseForEveryLetterAndPrefixesUseTheIndex) {
    // The ids are 1 for "Ávila", 2 for "avila", 3 for "SMITH", 4 for "Øster", 5 for "[abc
    // Jewelers", 6 for "Små Ting" and 7 for the long name. Case is ignored but accents are not:
    // 'áv*' finds only 1 and 'AV*' only 2. SQLite's NOCASE folds the letters A to Z alone, so
    // 'SM\xc3\x85*' finding "Små Ting" needs the program's own comparison.
    addNames({QString::fromUtf8("\xc3\x81vila"), QStringLiteral("avila"), QStringLiteral("SMITH"),
              QString::fromUtf8("\xc3\x98ster"), QStringLiteral("[abc Jewelers"),
              QString::fromUtf8("Sm\xc3\xa5 Ting"),
              QString::fromUtf8("M\xc3\xbcller & S\xc3\xb8n, \xc3\xa9tude")});
    const struct {
        const char* criteria;
        std::vector<int> expected;
    } cases[] = {
        {"txtLast = '\xc3\xa1VILA'", {1}},
        {"txtLast LIKE '\xc3\xa1v*'", {1}},
        {"txtLast LIKE 'AV*'", {2}},
        {"txtLast = 'smith'", {3}},
        {"txtLast LIKE 'sm*'", {3, 6}},
        {"txtLast LIKE 'SM\xc3\x85*'", {6}},
        {"txtLast LIKE '\xc3\xb8*'", {4}},
        {"txtLast LIKE '*TER'", {4}},
        {"txtLast LIKE '[abc*'", {5}}, // an unclosed "[" is the character itself
        {"txtLast LIKE '[[]ABC*'", {5}},
        {"txtLast LIKE '[abc'", {}},
        {"txtLast LIKE '[abc Jewelers'", {5}},
        {"txtLast LIKE '[abc ?ewel*'", {5}},
        // plain letters, then others: the value is bound after the index's range
        {"txtLast = 'm\xc3\x9cller & S\xc3\xb8N, \xc3\xa9tude'", {7}},
        {"txtLast LIKE 'M\xc3\xbcller & S\xc3\xb8n*'", {7}},
        {"txtLast = 'SM\xc3\x85 TING'", {6}},
    };
    // The ids are fetched in the order of numLine_Id, so the expected lists have to be ascending,
    // as in {3, 6}.
    for (const auto& c : cases)
        EXPECT_EQ(ids(db, QString::fromUtf8(c.criteria), QStringLiteral("numLine_Id")), c.expected)
            << c.criteria;
    const QString all =
        db.queryPlan(u"3Lines", literalPrefixCriteria(u"txtLast", u"SM"), u"txtLast")
            .join(QLatin1Char('\n'));
    // SQLite's plan names the index it walks, and speaks of a temp b-tree when it has to sort the
    // rows itself. Together the two checks say that the index gives both the range of the prefix
    // and the order.
    EXPECT_TRUE(all.contains(QLatin1String("USING INDEX"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QLatin1String("TEMP B-TREE"))) << all.toStdString();
}

TEST_F(TextColumns, NamesSortAsAPersonReadingAListExpects) {
    const SortLanguage english(QLocale(QLocale::English, QLocale::UnitedStates));
    // Some literals are split because a hex escape in C++ takes every hex digit that follows: in
    // "\x87elik" the "e" would become part of the escape. The same goes for the "b" of "burg".
    addNames({QStringLiteral("Zed"), QString::fromUtf8("\xc3\xa1vila"), QStringLiteral("baker"),
              QStringLiteral("Aaron"),
              QString::fromUtf8("\xc3\x87"
                                "elik"),
              QStringLiteral("Baker"), QString::fromUtf8("\xc3\x98ster"),
              QString::fromUtf8("\xc3\x84ngstr\xc3\xb6m"), QStringLiteral("Strasse"),
              QString::fromUtf8("Stra\xc3\x9f"
                                "burg"),
              QStringLiteral("Strasbourg"), QStringLiteral("oster")});
    // Accents count only after the letters: "Ängström" stands between "Aaron" and "ávila" by its
    // second letter, and "oster" comes before "Øster" although it was added later. The sharp s
    // sorts as "ss", so "Straßburg" follows "Strasbourg" and precedes "Strasse". "baker" and
    // "Baker" tie and keep the order of adding.
    const QStringList expected = {QStringLiteral("Aaron"),
                                  QString::fromUtf8("\xc3\x84ngstr\xc3\xb6m"),
                                  QString::fromUtf8("\xc3\xa1vila"),
                                  QStringLiteral("baker"),
                                  QStringLiteral("Baker"),
                                  QString::fromUtf8("\xc3\x87"
                                                    "elik"),
                                  QStringLiteral("oster"),
                                  QString::fromUtf8("\xc3\x98ster"),
                                  QStringLiteral("Strasbourg"),
                                  QString::fromUtf8("Stra\xc3\x9f"
                                                    "burg"),
                                  QStringLiteral("Strasse"),
                                  QStringLiteral("Zed")};
    EXPECT_EQ(sorted(), expected);
    // Names of plain letters alone come in the same order (the index's).
    EXPECT_EQ(sorted(QStringLiteral("txtLast LIKE 'b*' OR txtLast LIKE 'Z*' OR txtLast = 'Aaron'")),
              QStringList({"Aaron", "baker", "Baker", "Zed"}));
}

TEST_F(TextColumns, HyphensSortAsTheLanguageSortsThem) {
    // Certificate numbers and double names: the list's order is the collator's own, whether
    // or not the language orders the hyphen as the index does.
    const QStringList names = {
        QStringLiteral("Smith-Jones"), QStringLiteral("Smith Jones"), QStringLiteral("Smithers"),
        QStringLiteral("smith"),       QStringLiteral("Smith-Adams"), QStringLiteral("2016-000010"),
        QStringLiteral("2016-00001"),  QStringLiteral("A-1"),         QStringLiteral("A1"),
        QStringLiteral("A-B"),         QStringLiteral("-AB"),         QStringLiteral("AB-")};
    // The rows are written once and read in three languages, so the order has to come from the
    // language in force when reading and cannot be fixed in the file.
    addNames(names);
    for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedStates),
                                  QLocale(QLocale::German, QLocale::Germany),
                                  QLocale(QLocale::Czech, QLocale::CzechRepublic)}) {
        SCOPED_TRACE(locale.bcp47Name().toStdString());
        const SortLanguage language(locale);
        // The expected order comes from a collator built here, apart from the program's. It
        // ignores case and counts punctuation; if it passed over the hyphen, "A-B" and "AB-" would
        // be equal to it.
        QCollator collator(locale);
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        collator.setIgnorePunctuation(false);
        QStringList expected = names;
        // Stable, so that equal names stay in the order of adding, just as sorted() leaves them
        // through numLine_Id.
        std::stable_sort(expected.begin(), expected.end(), [&](const QString& a, const QString& b) {
            return collator.compare(a, b) < 0;
        });
        EXPECT_EQ(sorted(), expected);
    }
}

TEST_F(TextColumns, TheOrderIsTheUsersLanguages) {
    addNames({QStringLiteral("Chytil"), QStringLiteral("Hruby"), QStringLiteral("Cerny"),
              QStringLiteral("Ivan"),
              QString::fromUtf8("\xc3\x96"
                                "berg"),
              QStringLiteral("Zeman")});
    {
        const SortLanguage czech(QLocale(QLocale::Czech, QLocale::CzechRepublic));
        // Czech treats "ch" as a letter of its own after "h", so "Chytil" follows "Hruby". The
        // criteria leave "Zeman" out, so the same order is checked on a filtered set.
        EXPECT_EQ(sorted(QStringLiteral("txtLast <> 'Zeman'")),
                  QStringList({"Cerny", "Hruby", "Chytil", "Ivan",
                               QString::fromUtf8("\xc3\x96"
                                                 "berg")}));
    }
    {
        const SortLanguage swedish(QLocale(QLocale::Swedish, QLocale::Sweden));
        // Swedish puts "ö" after "z". Only the last two of the six names are compared; mid(4)
        // drops the first four.
        EXPECT_EQ(sorted().mid(4), QStringList({"Zeman", QString::fromUtf8("\xc3\x96"
                                                                           "berg")}));
    }
    {
        const SortLanguage german(QLocale(QLocale::German, QLocale::Germany));
        // In German "ö" sorts with "o" and "ch" is two letters, so the same rows come out in a
        // third order.
        EXPECT_EQ(sorted(), QStringList({"Cerny", "Chytil", "Hruby", "Ivan",
                                         QString::fromUtf8("\xc3\x96"
                                                           "berg"),
                                         "Zeman"}));
    }
}

TEST_F(TextColumns, FilesOfEarlierBuildsWithOurCollationStillOpen) {
    const SortLanguage english(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString path = dir.file(QStringLiteral("old.mdb"));
    {
        sqlite3* c = nullptr;
        ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &c), SQLITE_OK);
        // The file stores only the name of a collation; the function lives in the connection. It
        // has to be registered before the statements below, since the table names it and the index
        // is ordered by it. SQLite passes the texts with their lengths and without a closing zero,
        // hence n1 and n2.
        sqlite3_create_collation(c, "QNOCASE", SQLITE_UTF8, nullptr,
                                 [](void*, int n1, const void* a, int n2, const void* b) {
                                     return QString::fromUtf8(static_cast<const char*>(a), n1)
                                         .compare(
                                             QString::fromUtf8(static_cast<const char*>(b), n2),
                                             Qt::CaseInsensitive);
                                 });
        // The index is made before the rows, so each name enters it through the collation. "Smith"
        // gets id 1, "Ávila" 2 and "smythe" 3.
        for (const char* sql :
             {"CREATE TABLE \"1Old\" (\"numId\" INTEGER PRIMARY KEY AUTOINCREMENT, "
              "\"txtLast\" VARCHAR(50) COLLATE QNOCASE)",
              "CREATE INDEX \"1Old~Name\" ON \"1Old\" (\"txtLast\")",
              "INSERT INTO \"1Old\" (txtLast) VALUES ('Smith'), ('\xc3\x81vila'), ('smythe')"})
            ASSERT_EQ(sqlite3_exec(c, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        sqlite3_close(c);
    }
    Database old = engine.openDatabase(path);
    EXPECT_EQ(old.countRows(u"1Old", u"txtLast = '\xe1VILA'"), 1);
    // "Smith" and "smythe" both begin with SM when case is ignored, hence 2.
    EXPECT_EQ(old.countRows(u"1Old", literalPrefixCriteria(u"txtLast", u"SM")), 2);
    const QString plan =
        old.queryPlan(u"1Old", literalPrefixCriteria(u"txtLast", u"sm")).join(QLatin1Char('\n'));
    // The prefix search has to use the index that the file brought along, not read the whole
    // table.
    EXPECT_TRUE(plan.contains(QLatin1String("INDEX 1Old~Name"))) << plan.toStdString();
    Recordset rs = old.openRecordset(u"1Old", {}, u"txtLast");
    // The first row tells the language's order from the index's: by character codes "Á" comes
    // after every plain letter and "Ávila" would be last, but in English it sorts as an "a" and is
    // first.
    EXPECT_EQ(rs.getText("txtLast"), QString::fromUtf8("\xc3\x81vila"));
    rs.close();
    // Recordset and database are closed before the file is copied, so the copy starts from a file
    // that this test no longer holds open.
    engine.closeDatabase(old);

    // Rebuilt by a repair, such a file names stock SQLite's collation only.
    const QString repaired = dir.file(QStringLiteral("repaired.mdb"));
    Engine::copyReadableRows(path, repaired);
    BareConnection bare(repaired);
    EXPECT_EQ(bare.query(QStringLiteral("PRAGMA integrity_check")), QStringList({"ok"}));
    EXPECT_EQ(
        bare.query(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE sql LIKE '%QNOCASE%'")),
        QStringList({"0"}));
    // The row has survived the copying, and its column still ignores case, now on a connection
    // that knows nothing of QNOCASE.
    EXPECT_EQ(bare.query(QStringLiteral("SELECT txtLast FROM \"1Old\" WHERE txtLast = 'SMITH'")),
              QStringList({"Smith"}));
}

TEST_F(TextColumns, NestingBeyondTheLimitIsASyntaxErrorAndNeverACrash) {
    addNames({QStringLiteral("Smith")});
    // Puts the opening text before the condition once for each level and closes as many
    // parentheses as were opened; "NOT " has none to close. It counts on at most one parenthesis
    // in the opening text.
    const auto nested = [](int levels, const QString& open) {
        return open.repeated(levels) + QStringLiteral("txtLast = 'Smith'") +
               QStringLiteral(")").repeated(open.count(QLatin1Char('(')) ? levels : 0);
    };
    EXPECT_EQ(db.countRows(u"3Lines", nested(64, QStringLiteral("("))), 1);
    // An even number of NOTs cancels out and finds the one row; the 63 on the next line leave one
    // NOT over and find none. The results thus show that each level is evaluated, not merely
    // accepted.
    EXPECT_EQ(db.countRows(u"3Lines", nested(64, QStringLiteral("NOT "))), 1);
    EXPECT_EQ(db.countRows(u"3Lines", nested(63, QStringLiteral("NOT "))), 0);
    EXPECT_EQ(db.countRows(u"3Lines", nested(32, QStringLiteral("NOT ("))), 1);
    // 65 is the first depth refused, next to the 64 accepted above. The texts of 100000 levels
    // would exhaust the stack of a parser that went down level by level without a limit.
    for (const QString& deep :
         {nested(65, QStringLiteral("(")), nested(65, QStringLiteral("NOT ")),
          nested(100000, QStringLiteral("(")), QStringLiteral("(").repeated(100000),
          nested(100000, QStringLiteral("NOT "))})
        EXPECT_EQ(errorOf([&] { db.countRows(u"3Lines", deep); }), errors::SyntaxInQuery);
}

} // namespace

namespace {

// Whether the collator sorts the texts of up to two characters of blank, digits, letters
// (and hyphens) as NOCASE does, found the long way: both sorts of the whole list compared.
bool sortsAsNoCase(const QCollator& collator, bool hyphen) {
    // 37 characters give 37 single texts and 37 * 37 pairs, 1406 probes; with the hyphen there are
    // 38 characters and 1482. The extra texts below come on top.
    QStringList probes;
    const QString chars = QStringLiteral(" 0123456789abcdefghijklmnopqrstuvwxyz") +
                          (hyphen ? QStringLiteral("-") : QString());
    for (QChar a : chars) {
        probes << QString(a);
        for (QChar b : chars)
            probes << QString(a) + b;
    }
    // Longer and mixed texts: "a b" beside "ab" shows whether the blank counts inside a text, and
    // "AB" has to tie with "ab".
    probes << QStringLiteral("a b") << QStringLiteral("ab") << QStringLiteral("a1b")
           << QStringLiteral("AB") << QStringLiteral("aB c");
    if (hyphen)
        probes << QStringLiteral("a-b") << QStringLiteral("a-1") << QStringLiteral("a -")
               << QStringLiteral("-ab") << QStringLiteral("A-B");
    // Both sorts start from the same order and are stable, so ties fall alike in both and the
    // lists can be compared whole.
    QStringList byCollator = probes, byNoCase = probes;
    std::stable_sort(byCollator.begin(), byCollator.end(), [&](const QString& x, const QString& y) {
        return collator.compare(x, y) < 0;
    });
    std::stable_sort(byNoCase.begin(), byNoCase.end(), [](const QString& x, const QString& y) {
        return x.compare(y, Qt::CaseInsensitive) < 0;
    });
    if (byCollator != byNoCase)
        return false;
    // The same order does not yet mean the same ties, since a stable sort leaves equal texts where
    // they were. Neighbours therefore have to be equal for both comparisons or for neither, as
    // "ab" and "AB" are.
    for (qsizetype i = 0; i + 1 < byNoCase.size(); ++i)
        if ((collator.compare(byNoCase[i], byNoCase[i + 1]) == 0) !=
            (byNoCase[i].compare(byNoCase[i + 1], Qt::CaseInsensitive) == 0))
            return false;
    return true;
}

} // namespace

TEST(SortOrderProbe, DecidesAsSortingTheWholeListWould) {
    // Languages that keep the ASCII order, and ones that move a letter, take two letters as
    // one, or pass over the hyphen.
    const QLocale locales[] = {QLocale(QLocale::English, QLocale::UnitedStates),
                               QLocale(QLocale::German, QLocale::Germany),
                               QLocale(QLocale::French, QLocale::France),
                               QLocale(QLocale::Czech, QLocale::CzechRepublic),
                               QLocale(QLocale::Slovak, QLocale::Slovakia),
                               QLocale(QLocale::Swedish, QLocale::Sweden),
                               QLocale(QLocale::Danish, QLocale::Denmark),
                               QLocale(QLocale::Hungarian, QLocale::Hungary),
                               QLocale(QLocale::Lithuanian, QLocale::Lithuania),
                               QLocale(QLocale::Estonian, QLocale::Estonia),
                               QLocale(QLocale::Welsh, QLocale::UnitedKingdom),
                               QLocale(QLocale::Spanish, QLocale::Spain),
                               QLocale::c()};
    // Counts both outcomes: if all the languages gave the same answer, a function that returns a
    // constant would pass the loop.
    int follows = 0, differs = 0;
    for (const QLocale& locale : locales) {
        SCOPED_TRACE(locale.bcp47Name().toStdString());
        const SortLanguage language(locale);
        QCollator collator(locale);
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        // With numbers read as a whole "10" would come after "2", while NOCASE compares digit by
        // digit and puts it before.
        collator.setNumericMode(false);
        collator.setIgnorePunctuation(false);
        const bool expected = sortsAsNoCase(collator, false);
        EXPECT_EQ(platform::dao::detail::sortOrderFollowsAscii(), expected);
        // The hyphen can follow ASCII only where the letters and digits do. Where they don't, the
        // && also spares the second long sort.
        EXPECT_EQ(platform::dao::detail::hyphenFollowsAscii(),
                  expected && sortsAsNoCase(collator, true));
        ++(expected ? follows : differs);
    }
    // The table holds languages of both kinds.
    EXPECT_GT(follows, 0);
    EXPECT_GT(differs, 0);
}
