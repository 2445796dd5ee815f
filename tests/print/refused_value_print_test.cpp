// A combined certificate whose chosen items include one with a stored value that its reading
// refuses (a text where an amount belongs, an infinite total): the item is named with its value
// ("Prn11"), the others print, and the program goes on.
#include "core/modService.h"
#include "data/Clients.h"
#include "data/Jewelry.h"
#include "data/Metals.h"
#include "data/modDB.h"
#include "print/Composition.h"
#include "tests/print/PrintFixture.h"

#include <QDir>
#include <sqlite3.h>

namespace {

// Saves three items for one client, spoils one stored value of the second, composes all three and
// checks the message box and the texts on the surface. SelectedItems ties the steps together: the
// constructor fills it, the composition works from it, and damage() takes from it the id of the
// rows to change. Both cases run on one database, so each puts its value back before the next
// begins.
class RefusedValuePrint : public test::PrintFixture {
protected:
    RefusedValuePrint() {
        dbPath = programDir.file(QStringLiteral("DATA/DUDIVERU.MDB"));
        QDir().mkpath(programDir.file(QStringLiteral("DATA")));
        QDir().mkpath(programDir.file(QStringLiteral("BMPS")));
        DatabaseSelector = 0;
        data::CreateAppraisalDatabase(dbPath, 5);
        OpenAppraisalDatabase(dbPath);
        ResetClientRecord();
        CurrentClient.numClient_Id = -1;
        CurrentClient.txtLast = QStringLiteral("Lee");
        AddClientRecord();
        TitleElement = test::element(QString(), kTrue);
        CertNoElement = test::element(QString(), kTrue);
        PrintLabels[81] = QStringLiteral("Item");
        SelectedItems.clear();
        for (const char* number : {"A-1", "A-2", "A-3"}) {
            ResetJewelryRecord();
            CurrentJewelry.numJewelry_Id = -1;
            CurrentJewelry.txtCertNo = QString::fromLatin1(number);
            CurrentJewelry.txtJewelry = QStringLiteral("Ring");
            CurrentJewelry.numGrand_Total_Value = 100;
            Metal_Rec metal;
            metal.numType_Of_Price = 2;
            metal.txtCost_Price = QStringLiteral("100");
            metal.numCost_Price = metal.numRetail_Price = 100;
            Metals.assign(2, metal);
            MetalCount = 1;
            SaveNewJewelryItem();
            // Copied after the save because damage() finds its rows by the numJewelry_Id in this
            // copy; before the save that id is still -1.
            SelectedItems.push_back(CurrentJewelry);
        }
        // The HEAD record pushed below is a fourth entry, at index 3, which this count leaves out.
        // It is not saved and carries the flags of the components to print.
        SelectedItemCount = 3;
        ResetJewelryRecord();
        CurrentJewelry.txtCertNo = QStringLiteral("HEAD");
        CurrentJewelry.numPrinted_Component.fill(0);
        CurrentJewelry.numPrinted_Component[3] = kTrue;
        SelectedItems.push_back(CurrentJewelry);
    }
    ~RefusedValuePrint() override {
        SelectedItems.clear();
        SelectedItemCount = 0;
        CompositionMode = ModeCoverLetter;
        auto& engine = platform::dao::DBEngine();
        // Transactions can be nested, so they are undone level by level until none is open when
        // the database closes.
        while (engine.transactionLevel() > 0)
            engine.rollback();
        engine.closeDatabase(AppraisalDatabase);
    }

    // Stores `value` (SQL) in `column` of the rows of `table` that belong to item A-2, as
    // another tool would.
    void damage(const char* table, const char* column, const char* value) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(dbPath.toUtf8(), &db), SQLITE_OK);
        // The value goes in as SQL text, so a case can give a quoted string or 9e999, which SQLite
        // reads as infinity. The table name needs its quotes because it starts with a digit.
        const QByteArray sql =
            QStringLiteral("UPDATE \"%1\" SET %2 = %3 WHERE numJewelry_ID = %4")
                .arg(QLatin1String(table), QLatin1String(column), QLatin1String(value))
                .arg(SelectedItems[1].numJewelry_Id)
                .toUtf8();
        ASSERT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }

    QString dbPath;
    print::CompositionHost host;
};

TEST_F(RefusedValuePrint, TheItemIsNamedAndTheOthersPrint) {
    const struct {
        const char* table;
        const char* column;
        const char* value;
        const char* caption;
    } cases[] = {{"3Metals", "numRetail_Price", "'abc'", "Metals: Retail price"},
                 {"2Jewelry", "numGrand_Total_Value", "9e999", "Total value"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        damage(c.table, c.column, c.value);
        // Without this clearing, the message and the "Item A-1" of the first case would still be
        // there when the second is checked.
        box.clear();
        surface.KillDoc();
        surface.Clear();
        CompositionMode = ModeCoverLetter;
        const std::vector<Jewelry_Rec> chosen = SelectedItems;
        ComposeDocument(host); // a refusal let through would end the test here
        ASSERT_EQ(box.codes(), QStringList({QStringLiteral("Prn11")}));
        EXPECT_TRUE(
            box.last().text.contains(QStringLiteral("A-2: ") + QString::fromLatin1(c.caption)))
            << box.last().text.toStdString();
        const QStringList texts = surface.Texts();
        EXPECT_TRUE(texts.contains(QStringLiteral("Item A-1")));
        EXPECT_TRUE(texts.contains(QStringLiteral("Item A-3")));
        EXPECT_FALSE(texts.contains(QStringLiteral("Item A-2")));
        // The next damage() reads the id of A-2 from index 1, so the list must be as the
        // constructor left it, whatever the composition did to it.
        SelectedItems = chosen;
        SelectedItemCount = 3;
        // 100 is what the constructor gave both columns. If 'abc' stayed in the metal row, the
        // second case would no longer test the total alone.
        damage(c.table, c.column, "100");
    }
}

} // namespace
