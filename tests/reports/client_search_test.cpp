// The search of the selection by client: typed text matched literally as a prefix, case
// ignored, bound as a value; and the screen's messages.
#include "tests/reports/ReportsFixture.h"

#include "data/TransactionGuard.h"
#include "common/ScreenNames.h"

#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

using namespace test;

namespace {

// Exercises the client search at two levels. The direct tests pass typed text to
// ClientSearchCriteria and hand the resulting condition and values to SelectClientList, with only
// the database open. The screen tests call enter() first, which closes the fixture's database,
// starts the program and leaves the client form current; find() then fills the boxes of that form
// and presses Find. Messages gather in box until a test clears it, and StandInList tells whether
// the list screen was loaded and what its build returned.
class ClientSearchTest : public ReportsTest {
protected:
    void addFixtureClients() {
        addClient(QStringLiteral("Smith"), QStringLiteral("Ann"), {}, QStringLiteral("555-0100"));
        addClient(QStringLiteral("smith"), QStringLiteral("Bob"), {}, QStringLiteral("555-0199"));
        // Apart from the plain names, these begin with or hold a character that a pattern or an
        // SQL text could treat specially, and the accented one tests case beyond ASCII.
        for (const char* last : {"\xc3\x89mile", "O'Brien", "50% Off", "A_B", "[x]", "#1", "*star"})
            addClient(QString::fromUtf8(last));
    }
    // The last names (and first names) that the search of the three boxes selects, sorted.
    QStringList search(const QString& last, const QString& first, const QString& telephone) {
        const reports::ClientCriteria c = reports::ClientSearchCriteria(last, first, telephone);
        SelectClientList(c.text, c.values);
        QStringList found;
        // A client without a first name gives the last name alone, so "*star" is expected rather
        // than "*star/".
        for (; !ClientList.eof(); ClientList.moveNext())
            found << ClientList.getText("txtLast") +
                         (ClientList.getText("txtFirst").isEmpty()
                              ? QString()
                              : QLatin1Char('/') + ClientList.getText("txtFirst"));
        CloseRecordset(ClientList);
        // Sorting frees the comparison from the query's order. It goes by character code, capitals
        // first, so expected lists must put "Smith/Ann" before "smith/Bob".
        std::sort(found.begin(), found.end());
        return found;
    }
    // Starts the program with the list's stand-in and enters the selection by client.
    void enter() {
        closeDb();
        ASSERT_TRUE(start());
        registerList();
        intro()->cmdClient_Click();
        QCoreApplication::processEvents();
        ASSERT_NE(client(), nullptr);
    }
    // Sets all three boxes on every call, so nothing typed for an earlier case stays behind. The
    // client form must be current.
    void find(const QString& last, const QString& first = {}, const QString& telephone = {}) {
        client()->txtLast->setText(last);
        client()->txtFirst->setText(first);
        client()->txtTelephone->setText(telephone);
        client()->cmdFindC_Click();
        QCoreApplication::processEvents();
    }
};

TEST_F(ClientSearchTest, TypedTextIsMatchedLiterallyAsAPrefixIgnoringCase) {
    addFixtureClients();
    const QStringList all = search({}, {}, {});
    // Leading blanks are dropped but trailing ones count: "  sm" finds both Smiths, "50% " finds
    // "50% Off" and "Smith " finds nobody. "?", "%" and "_" would match everyone as wildcards;
    // taken literally they find nobody, since no name begins with them.
    const struct {
        const char* last;
        const char* first;
        const char* telephone;
        QStringList expected;
    } cases[] = {
        {"sm", "", "", {"Smith/Ann", "smith/Bob"}},
        {"SMITH", "b", "", {"smith/Bob"}},
        {"", "AN", "", {"Smith/Ann"}},
        {"", "", "555-01", {"Smith/Ann", "smith/Bob"}},
        {"", "", "555-019", {"smith/Bob"}},
        {"\xc3\xa9", "", "", {"\xc3\x89mile"}},
        {"*", "", "", {"*star"}},
        {"*st", "", "", {"*star"}},
        {"?", "", "", {}},
        {"#", "", "", {"#1"}},
        {"[", "", "", {"[x]"}},
        {"[x", "", "", {"[x]"}},
        {"%", "", "", {}},
        {"50%", "", "", {"50% Off"}},
        {"_", "", "", {}},
        {"A_", "", "", {"A_B"}},
        {"'", "", "", {}},
        {"o'b", "", "", {"O'Brien"}},
        {"  sm", "", "", {"Smith/Ann", "smith/Bob"}},
        {"50% ", "", "", {"50% Off"}},
        {"Smith ", "", "", {}},
        {"   ", "  ", "", all},
    };
    for (const auto& c : cases) {
        QStringList expected;
        for (const QString& e : c.expected)
            expected << e;
        EXPECT_EQ(search(QString::fromUtf8(c.last), QString::fromUtf8(c.first),
                         QString::fromUtf8(c.telephone)),
                  expected)
            << c.last << "/" << c.first << "/" << c.telephone;
    }
    // Two Smiths and seven other names. Without this count the blank-boxes case could pass by
    // comparing two empty lists.
    EXPECT_EQ(all.size(), 9);
}

TEST_F(ClientSearchTest, TheCriteriaCarryTheTypedTextOnlyAsValues) {
    const reports::ClientCriteria c =
        reports::ClientSearchCriteria(QStringLiteral(" O'B*"), QString(), QStringLiteral("5#"));
    EXPECT_EQ(c.text, QStringLiteral("txtLast LIKE ? AND txtTelephone LIKE ?"));
    // Each typed * or # is bracketed to stand for itself, and the unbracketed * at the end makes
    // the prefix match. The apostrophe needs no treatment in a bound value.
    EXPECT_EQ(c.values, QVariantList({QStringLiteral("O'B[*]*"), QStringLiteral("5[#]*")}));
    EXPECT_TRUE(reports::ClientSearchCriteria({}, QStringLiteral(" "), {}).text.isEmpty());
}

TEST_F(ClientSearchTest, ADoubleQuoteIsRefusedNamingTheFirstBoxThatHoldsOne) {
    addFixtureClients();
    enter();
    // The first two rows hold a quote in two boxes, which fixes the checking order: last name,
    // first name, telephone.
    const struct {
        const char* last;
        const char* first;
        const char* telephone;
        const char* named;
        const char* focus;
    } cases[] = {
        {"a\"", "b\"", "", "Last Name", "txtLast"},
        {"", "b\"", "5\"", "First Name", "txtFirst"},
        {"sm", "", "\"", "Telephone", "txtTelephone"},
    };
    for (const auto& c : cases) {
        box.clear();
        find(QString::fromUtf8(c.last), QString::fromUtf8(c.first), QString::fromUtf8(c.telephone));
        EXPECT_EQ(box.codes(), QStringList({QStringLiteral("Quo1")})) << c.named;
        EXPECT_TRUE(box.last().text.endsWith(QLatin1String(c.named))) << c.named;
        ASSERT_NE(client()->focusWidget(), nullptr);
        EXPECT_EQ(client()->focusWidget()->objectName(), QLatin1String(c.focus));
        EXPECT_EQ(topName(), screens::frmClient);
        EXPECT_FALSE(ClientList.isOpen());
    }
}

TEST_F(ClientSearchTest, NoMatchGivesDB3AndAnEmptyClientTableDB17AndTheScreenStays) {
    enter();
    // This test adds no clients, so the typed criterion alone decides between DB17 here and DB3
    // below.
    find({});
    EXPECT_EQ(box.codes(), QStringList({QStringLiteral("DB17")}));
    EXPECT_EQ(topName(), screens::frmClient);
    EXPECT_FALSE(ClientList.isOpen());
    box.clear();
    find(QStringLiteral("nobody"));
    EXPECT_EQ(box.codes(), QStringList({QStringLiteral("DB3")}));
    EXPECT_EQ(topName(), screens::frmClient);
    EXPECT_FALSE(ClientList.isOpen());
    EXPECT_EQ(StandInList::loads, 0);
}

TEST_F(ClientSearchTest, MoreThan32000ClientsWarnWithBothCountsAndTheListIsBuilt) {
    constexpr int kClients = 32001;
    openDb();
    {
        // One transaction spares a commit for each of the 32001 rows. The block ends the guard
        // before enter() closes the database.
        data::TransactionGuard guard;
        OpenClientsTable();
        ResetClientRecord();
        for (int i = 0; i < kClients; ++i) {
            ClientsTable.addNew();
            CurrentClient.txtLast = QStringLiteral("Client %1").arg(i);
            WriteClientRecord(ClientsTable);
            ClientsTable.update();
        }
        CloseRecordset(ClientsTable);
        guard.commit();
    }
    enter();
    find({});
    // DB5 only warns: the list screen still opens and its build returns 0, where -1 would mean it
    // never loaded.
    EXPECT_EQ(box.codes(), QStringList({QStringLiteral("DB5")}));
    EXPECT_TRUE(box.last().text.endsWith(QStringLiteral("\r\r 32001: 32000")) ||
                box.last().text.endsWith(QStringLiteral("\n\n 32001: 32000")))
        << box.last().text.toStdString();
    EXPECT_EQ(topName(), screens::frmList);
    EXPECT_EQ(StandInList::lastBuild, 0);
}

} // namespace
