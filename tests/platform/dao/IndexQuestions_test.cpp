// The statements of a damaged file's indexes asked of the fresh file: asked together, each is
// answered as when it alone is made there, whatever the others make, and nothing stays made.
#include "platform/dao/Repair.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using platform::dao::detail::IndexQuestions;

// One list of questions to be asked together, each statement paired with the name that the list
// gives it. The name need not be the one in the statement, and the statement may be empty.
struct Case {
    const char* what;
    std::vector<std::pair<QString, QString>> asked; // statement, name in the list
};

// Flattens an answer into one string, so that a single comparison covers whether the index was
// made, its column positions and its column names, and a failure prints all three.
std::string text(const IndexQuestions::Answer& a) {
    QStringList columns;
    for (int c : a.columns)
        columns << QString::number(c);
    return QStringLiteral("%1 [%2] [%3]")
        .arg(a.made ? QStringLiteral("made") : QStringLiteral("not made"),
             columns.join(QLatin1Char(',')), a.namedColumns.join(QLatin1Char(',')))
        .toStdString();
}

class IndexQuestionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
        // UNIQUE on y makes SQLite add the index sqlite_autoindex_t_1, which one case asks about.
        // The BEGIN leaves a transaction open during the whole test, and closing the connection
        // rolls it back.
        ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE t (id INTEGER PRIMARY KEY, x, y UNIQUE, z); BEGIN",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
    }
    void TearDown() override { sqlite3_close(db); }
    // Lists type and name of every schema entry in rowid order, so a table or index left behind
    // changes the string.
    QString schema() {
        QString out;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT type, name FROM sqlite_master ORDER BY rowid", -1, &st,
                           nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            out += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) +
                   QLatin1Char(' ') +
                   QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))) +
                   QLatin1Char(';');
        sqlite3_finalize(st);
        return out;
    }
    sqlite3* db = nullptr;
};

TEST_F(IndexQuestionsTest, EachIsAnsweredAsWhenAskedAlone) {
    const QString a = QStringLiteral("CREATE INDEX a ON t (z, x)");
    // Most lists hold statements that could disturb one another. Alone, IF NOT EXISTS makes its
    // index on y, but after the first statement it would make nothing; index d needs table u,
    // which is absent when d is asked alone.
    const std::vector<Case> cases = {
        {"two plain indexes", {{a, "a"}, {"CREATE INDEX b ON t (y)", "b"}}},
        {"one name twice", {{a, "a"}, {"CREATE INDEX a ON t (y)", "a"}}},
        {"if not exists", {{a, "a"}, {"CREATE INDEX IF NOT EXISTS a ON t (y)", "a"}}},
        {"the list's name of another", {{a, "a"}, {"CREATE INDEX b ON t (y)", "a"}}},
        {"no such table", {{"CREATE INDEX c ON u (x)", "c"}, {a, "a"}}},
        {"a table made", {{"CREATE TABLE u (p)", "u"}, {"CREATE INDEX d ON u (p)", "d"}}},
        {"two statements", {{"CREATE INDEX e ON t (x); CREATE INDEX f ON t (y)", "e"}, {a, "a"}}},
        {"an expression", {{"CREATE INDEX g ON t (x + 1, id)", "g"}, {a, "a"}}},
        {"the table's own", {{"", "sqlite_autoindex_t_1"}, {a, "a"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString before = schema();
        IndexQuestions together(db, c.asked);
        EXPECT_EQ(schema(), before);
        for (const auto& [sql, name] : c.asked) {
            // Starts from an empty list, so nothing else asked can influence the reference answer.
            IndexQuestions alone(db, {});
            EXPECT_EQ(text(together(sql, name)), text(alone(sql, name))) << sql.toStdString();
        }
        EXPECT_EQ(schema(), before);
    }
    // What is asked is answered: the columns of the index made, by position and by name.
    IndexQuestions asked(db, cases[0].asked);
    // Positions count from 0 in the table's order id, x, y, z, so an index on (z, x) gives 3,1.
    EXPECT_EQ(text(asked(a, QStringLiteral("a"))), "made [3,1] [z,x]");
    EXPECT_EQ(text(asked(QStringLiteral("CREATE INDEX c ON u (x)"), QStringLiteral("c"))),
              "not made [] []");
}

} // namespace
