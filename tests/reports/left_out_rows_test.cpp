// A stored value that no screen writes (an infinity, a number beyond the largest amount, a text
// where a number belongs: what a flipped bit in a stored number gives) among sound rows: the
// item is left out of the list, "DB211" names it by its client, certificate number and field,
// and every other row lists, prints and exports as usual, by client and by jewelry.
#include "tests/reports/ReportListFixture.h"

#include "reports/ExportFile.h"
#include "reports/frmJewelry.h"

#include <QBuffer>

using namespace test;

namespace {

class LeftOutRowsTest : public ReportListTest {
protected:
    // Stores `value` (SQL) in `column` of the item, as another tool or a damaged disk would.
    void store(int32_t item, const char* column, const char* value) {
        closeDb();
        runOnFile(QStringLiteral("UPDATE \"2Jewelry\" SET %1 = %2 WHERE numJewelry_ID = %3")
                      .arg(QLatin1String(column), QLatin1String(value))
                      .arg(item)
                      .toUtf8()
                      .constData());
    }
    QStringList shownLastNames() {
        QStringList names;
        for (int row = 1; row < list()->grdReports->Rows(); ++row)
            names << list()->grdReports->TextMatrix(row, 3);
        return names;
    }
};

} // namespace

TEST_F(LeftOutRowsTest, ARefusedStoredValueLeavesItsItemOutAndTheOtherRowsListPrintAndExport) {
    const std::vector<int32_t> ids = addClients(0, 5);
    const int32_t damaged = ids[2]; // client L0003, certificate C-3
    const QStringList sound = {lastName(1), lastName(2), lastName(4), lastName(5)};
    const struct {
        const char* column;
        const char* value;
        const char* shown; // the field by its caption and the stored value as the message
                           // gives them
        bool byJewelry;    // the jewelry selection reads the column for its rows
        const char* sane;
    } cases[] = {
        {"numGrand_Total_Value", "9e999", "Total value = inf", true, "103"},
        {"numGrand_Total_Value", "-9e999", "Total value = -inf", true, "103"},
        {"numGrand_Total_Value", "1e308", "Total value = 1e+308", true, "103"},
        {"numGrand_Total_Value", "1e11", "Total value = 1e+11", true, "103"},
        {"numGrand_Total_Value", "'12 dollars'", "Total value = 12 dollars", true, "103"},
        {"numU_Year", "70000", "Date of the last change = 70000", true, "2026"},
        {"numSale_Price", "-9e999", "Sale Price = -inf", false, "0"},
    };
    for (const bool byJewelry : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(byJewelry ? "by jewelry, " : "by client, ") + c.column +
                         " = " + c.value);
            store(damaged, c.column, c.value);
            openEvery(byJewelry);
            const bool leftOut = !byJewelry || c.byJewelry;
            if (leftOut) {
                ASSERT_EQ(box.codes(), QStringList({QStringLiteral("DB211")}));
                const QString text = box.last().text;
                for (const QString& named : {QStringLiteral("F3 L0003"), QStringLiteral("C-3"),
                                             QString::fromLatin1(c.shown)})
                    EXPECT_TRUE(text.contains(named))
                        << named.toStdString() << " in " << text.toStdString();
                EXPECT_EQ(reports::LeftOutRows().size(), 1u);
                EXPECT_EQ(shownLastNames(), sound);
                EXPECT_EQ(list()->lblCount->text(), QStringLiteral("4"));
            } else {
                EXPECT_TRUE(box.codes().isEmpty()) << box.codes().join(u',').toStdString();
                EXPECT_EQ(list()->lblCount->text(), QStringLiteral("5"));
            }
            const QStringList listed = leftOut ? sound
                                               : QStringList{lastName(1), lastName(2), lastName(3),
                                                             lastName(4), lastName(5)};
            // Printed: the preview walks the same rows.
            {
                PreviewStandIn preview;
                list()->cmdPrint_Click();
                EXPECT_EQ(preview.calls, 1);
                EXPECT_EQ(preview.unmarked, listed);
            }
            // Exported: the header and one line per listed row.
            QBuffer buffer;
            buffer.open(QIODevice::WriteOnly);
            ASSERT_TRUE(reports::WriteReportExport(buffer, SelectedItemCount));
            const QList<QByteArray> lines = buffer.data().split('\n');
            EXPECT_EQ(lines.size(), listed.size() + 2); // the last line break ends an empty part
            EXPECT_EQ(buffer.data().contains("\"C-3\""), !leftOut);
            for (const QString& last : listed)
                EXPECT_TRUE(buffer.data().contains(("\"" + last + "\"").toUtf8()));
            end();
            box.clear();
            store(damaged, c.column, c.sane);
        }
    }
}

// More items left out than the box names: the first ten by name, the rest counted.
TEST_F(LeftOutRowsTest, ManyItemsLeftOutAreNamedUpToTenAndCounted) {
    addClients(0, 14);
    closeDb();
    runOnFile("UPDATE \"2Jewelry\" SET numGrand_Total_Value = 9e999 WHERE txtCertNo <> 'C-1'");
    openList();
    ASSERT_EQ(box.codes(), QStringList({QStringLiteral("DB211")}));
    EXPECT_EQ(reports::LeftOutRows().size(), 13u);
    EXPECT_EQ(box.last().text.count(QStringLiteral("Total value = inf")), 10);
    EXPECT_TRUE(box.last().text.contains(GetLabelText(lbl::MoreLeftOut).arg(3)));
    EXPECT_EQ(list()->lblCount->text(), QStringLiteral("1"));
}
