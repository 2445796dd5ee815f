// The export guards the certificate number as it guards every text a user or another database
// fills: one that a spreadsheet would run gets a leading apostrophe. The value and the date,
// which the program formats itself, are written as they are.
#include "tests/reports/ReportListFixture.h"

#include "reports/ExportFile.h"
#include "tests/reports/QuotedRecords.h"

#include <QDir>
#include <QFile>

using namespace test;

namespace {

TEST_F(ReportListTest, ACertificateNumberThatASpreadsheetWouldRunGetsAnApostrophe) {
    const struct {
        const char* certificate;
        const char* written; // as a spreadsheet reads the field back
    } cases[] = {
        {"=HYPERLINK(\"http://x\",\"y\")", "'=HYPERLINK(\"http://x\",\"y\")"},
        {"+1+1", "'+1+1"},
        {"-2+3", "'-2+3"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"\t=1", "'\t=1"},
        {"\r=1", "'\r=1"},
        {"C-100", "C-100"},
        {"100=1", "100=1"},
        {"'=1", "'=1"},
    };
    int n = 0;
    for (const auto& c : cases) {
        const int32_t client = addClient(QStringLiteral("Row%1").arg(++n, 2, 10, QLatin1Char('0')));
        addItem(client, QString::fromUtf8(c.certificate), -25.0f);
    }
    openList();
    const QString path = programDir.file(QStringLiteral("out/quillon.txt"));
    QDir().mkpath(programDir.file(QStringLiteral("out")));
    dialogs.answerFile(path);
    list()->cmdSave_Click();
    EXPECT_EQ(box.codes(), QStringList({QStringLiteral("Rpt1")}));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::vector<QStringList> records = readRecords(file.readAll());
    ASSERT_EQ(records.size(), std::size(cases) + 1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const QStringList& r = records[i + 1];
        ASSERT_EQ(r.size(), 17);
        EXPECT_EQ(r[2], QStringLiteral("Row%1").arg(int(i) + 1, 2, 10, QLatin1Char('0')));
        EXPECT_EQ(r[13], QString::fromUtf8(cases[i].written)) << cases[i].certificate;
        // The value keeps its sign: a number the program wrote, never guarded.
        EXPECT_FALSE(r[14].startsWith(QLatin1Char('\''))) << r[14].toStdString();
        EXPECT_TRUE(r[14].contains(QStringLiteral("25.00"))) << r[14].toStdString();
        EXPECT_FALSE(r[15].startsWith(QLatin1Char('\''))) << r[15].toStdString();
    }
}

} // namespace
