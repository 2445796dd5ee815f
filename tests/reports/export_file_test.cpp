// The export of the report list: the bytes of the file, the rows left out, the dialog, and a
// file that cannot be written.
#include "tests/reports/ReportListFixture.h"

#include "reports/ExportFile.h"
#include "tests/reports/QuotedRecords.h"
#include "tests/support/FileSizeLimit.h"
#include "common/ScreenNames.h"
#include "data/ReportRows.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

using namespace test;

namespace {

const QByteArray kHeader =
    "\"First Name\",\"MI.\",\"Last Name\",\"Name\",\"Street\",\"City\",\"State\",\"Zip\","
    "\"Address\",\"Phone\",\"Jewelry\",\"Description\",\"Type\",\"Certificate No.\",\"Value\","
    "\"Last Updated\",\"Code\"\r\n";

using test::readRecords;

// A device that takes `room` bytes and then refuses.
class FullDevice : public QIODevice {
public:
    // Opens itself, since a QIODevice refuses writes until it is open.
    explicit FullDevice(qint64 room) : room_(room) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 len) override {
        // A write that does not fit is refused whole and uses up no room: with 10 bytes left, a
        // write of 12 fails and 10 remain.
        if (len > room_)
            return -1;
        room_ -= len;
        return len;
    }

private:
    qint64 room_;
};

class ExportFileTest : public ReportListTest {
protected:
    // A client with one item, every exported field given.
    void addExportClient(const QString& last, const QString& first, const QString& mi,
                         const QString& desc, float total) {
        openDb();
        ResetClientRecord();
        // The client has to be saved before the item: AddClientRecord replaces this -1 with the
        // new id in CurrentClient, and the item is then saved for that client.
        CurrentClient.numClient_Id = -1;
        CurrentClient.txtLast = last;
        CurrentClient.txtFirst = first;
        CurrentClient.txtMI = mi;
        CurrentClient.txtStreet = QStringLiteral("1 Main St");
        CurrentClient.txtCity = QStringLiteral("Reno");
        CurrentClient.txtState = QStringLiteral("NV");
        CurrentClient.txtZip = QStringLiteral("89501");
        // The leading + here, like the = of the jewelry code below, makes the export put an
        // apostrophe before the text.
        CurrentClient.txtTelephone = QStringLiteral("+1 212 555 0100");
        AddClientRecord();
        ResetJewelryRecord();
        CurrentJewelry.numJewelry_Id = -1;
        CurrentJewelry.txtCertNo = QStringLiteral("C-") + first;
        CurrentJewelry.txtJewelry = QStringLiteral("Ring");
        CurrentJewelry.txtDesc = desc;
        CurrentJewelry.txtAppraisal_Type = QStringLiteral("Insurance Appraisal");
        CurrentJewelry.txtJewelry_Code = QStringLiteral("=SUM(A1)");
        CurrentJewelry.numGrand_Total_Value = total;
        SaveNewJewelryItem();
    }
    QString exportPath() const { return programDir.file(QStringLiteral("out/quillon.txt")); }
    // A missing file gives a text of its own, so it cannot be mistaken for an empty export.
    QByteArray exported() {
        QFile f(exportPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }
    void exportList() {
        QDir().mkpath(programDir.file(QStringLiteral("out")));
        // The answer must be in place before the click, because the click is what asks for the
        // file.
        dialogs.answerFile(exportPath());
        list()->cmdSave_Click();
    }
};

TEST_F(ExportFileTest, ATwoRowListGivesTheseBytesUnderEitherNumberSetting) {
    const struct {
        const char* decimal;
        const char* thousands;
        const char* currency;
        // In the second row the literal is split after the euro sign's bytes; otherwise the digit
        // 1 would be read as part of the hex escape.
        const char* value;
    } settings[] = {{".", ",", "$", "$1,234.50"},
                    {",", ".", "\xe2\x82\xac",
                     "\xe2\x82\xac"
                     "1.234,50"}};
    // No middle initial here and "Q" in the next client cover both forms of the Name column, "Ann
    // Béla" and "Cy Q. Cole".
    addExportClient(QString::fromUtf8("B\xc3\xa9la"), QStringLiteral("Ann"), QString(),
                    QString::fromUtf8("Gold \xe2\x82\xac ring \xc5\x81"), 1234.5f);
    addExportClient(QStringLiteral("Cole"), QStringLiteral("Cy"), QStringLiteral("Q"),
                    QStringLiteral("Pin"), 1234.5f);
    for (const auto& s : settings) {
        // Set before openList, so the whole run of the program works under these number settings.
        locale.values = {QString::fromUtf8(s.decimal), QString::fromUtf8(s.thousands),
                         QString::fromUtf8(s.currency)};
        openList();
        exportList();
        const QByteArray value = QByteArray(s.value);
        // Every field is quoted, even an empty one, and each record ends in CR LF. The address is
        // joined from the four stored parts, with two blanks before the zip.
        const QByteArray expected =
            kHeader +
            "\"Ann\",\"\",\"B\xc3\xa9la\",\"Ann B\xc3\xa9la\",\"1 Main "
            "St\",\"Reno\",\"NV\",\"89501\","
            "\"1 Main St, Reno, NV  89501\",\"'+1 212 555 0100\",\"Ring\",\"Gold \xe2\x82\xac ring "
            "\xc5\x81\","
            "\"Insurance Appraisal\",\"C-Ann\",\"" +
            value +
            "\",\"12/14/2026\",\"'=SUM(A1)\"\r\n"
            "\"Cy\",\"Q\",\"Cole\",\"Cy Q. Cole\",\"1 Main St\",\"Reno\",\"NV\",\"89501\","
            "\"1 Main St, Reno, NV  89501\",\"'+1 212 555 0100\",\"Ring\",\"Pin\","
            "\"Insurance Appraisal\",\"C-Cy\",\"" +
            value + "\",\"12/14/2026\",\"'=SUM(A1)\"\r\n";
        EXPECT_EQ(exported(), expected) << exported().toStdString();
        EXPECT_EQ(box.codes(), QStringList({QStringLiteral("Rpt1")}));
        EXPECT_TRUE(box.last().text.endsWith(exportPath()));
        ASSERT_EQ(dialogs.fileRequests.size(), 1u);
        const platform::FileDialogRequest& r = dialogs.fileRequests.back();
        EXPECT_TRUE(r.save);
        // The dialog proposes a file in the home folder, yet the export goes to the path the
        // dialog answered with.
        EXPECT_EQ(r.fileName, dialogs.home + QStringLiteral("/quillon.txt"));
        EXPECT_EQ(r.filterIndex, 1);
        EXPECT_TRUE(r.filter.startsWith(QStringLiteral("Text Documents (*.txt)|*.txt|All Files")));
        // The clients stay in the database for the second setting; only the program, the messages
        // and the dialog requests start afresh, as the checks above expect exactly one of each.
        end();
        box.clear();
        dialogs.fileRequests.clear();
    }
}

TEST_F(ExportFileTest, MarkedRowsAreLeftOutAndAnEmptyListGivesTheHeaderAlone) {
    addClient(QStringLiteral("Zed")); // a client without items: an empty list
    openList();
    exportList();
    EXPECT_EQ(exported(), kHeader);
    end();
    // Zed is still in the client table but has no item and so no row, which keeps row n equal to
    // client n.
    addClients(0, 3);
    openList();
    // Row 1 is marked with Exclude and row 3 with Delete; either mark keeps a row out, so the
    // header and row 2 remain.
    mark(1, true);
    mark(3, false);
    exportList();
    std::vector<QStringList> records = readRecords(exported());
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].value(2), lastName(2));
    // With every row marked, the second export must replace the longer file completely, leaving no
    // old bytes after the header.
    mark(2, true);
    exportList();
    EXPECT_EQ(exported(), kHeader);
}

TEST_F(ExportFileTest, AQuoteIsDoubledAndALineBreakKeptInsideItsField) {
    addExportClient(QStringLiteral("Dunn"), QStringLiteral("Di"), QString(),
                    QStringLiteral("A \"fine\" ring,\r\nwith \"\"two\"\" lines"), 50.0f);
    openList();
    exportList();
    const QByteArray bytes = exported();
    // Each quote is doubled on its own, so the pair around "two" becomes four.
    EXPECT_TRUE(bytes.contains("\"A \"\"fine\"\" ring,\r\nwith \"\"\"\"two\"\"\"\" lines\""));
    EXPECT_TRUE(bytes.contains("\"Di\",\"\",\"Dunn\",\"Di Dunn\","));
    const std::vector<QStringList> records = readRecords(bytes);
    // Two records, header and item, show that the CR LF inside the description did not end the
    // record.
    ASSERT_EQ(records.size(), 2u);
    for (const QStringList& r : records)
        EXPECT_EQ(r.size(), 17);
    EXPECT_EQ(records[1].value(11), QStringLiteral("A \"fine\" ring,\r\nwith \"\"two\"\" lines"));
}

TEST_F(ExportFileTest, ATextThatASpreadsheetWouldRunGetsAnApostropheANumberNone) {
    // An apostrophe is added only when the very first character is =, +, -, @, a tab or a carriage
    // return. An = further on or after a blank gets none, and a text that already starts with an
    // apostrophe gets no second one.
    const struct {
        const char* desc;
        const char* written;
    } cases[] = {{"=HYPERLINK(\"http://x\",\"y\")", "'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")"},
                 {"=cmd|' /C calc'!A0", "'=cmd|' /C calc'!A0"},
                 {"+1+1", "'+1+1"},
                 {"-2+3", "'-2+3"},
                 {"@SUM(1)", "'@SUM(1)"},
                 {"\tx", "'\tx"},
                 {"\rx", "'\rx"},
                 {"a=b", "a=b"},
                 {" =x", " =x"},
                 {"'quoted", "'quoted"}};
    int n = 0;
    for (const auto& c : cases)
        addExportClient(QStringLiteral("Row%1").arg(++n), QStringLiteral("F"), QString(),
                        QString::fromUtf8(c.desc), -50.0f);
    openList();
    exportList();
    const std::vector<QStringList> records = readRecords(exported());
    ASSERT_EQ(records.size(), std::size(cases) + 1);
    // Descriptions are looked up by content, not position: sorted as text, Row10 comes before
    // Row2.
    QStringList descriptions;
    for (size_t i = 1; i < records.size(); ++i)
        descriptions << records[i].value(11);
    for (const auto& c : cases)
        EXPECT_TRUE(descriptions.contains(
            QString::fromUtf8(c.written).replace(QStringLiteral("\"\""), QStringLiteral("\""))))
            << c.desc;
    // The value is a number the program made: a negative one keeps its sign as written.
    const QString value = records[1].value(14);
    EXPECT_FALSE(value.startsWith(QLatin1Char('\''))) << value.toStdString();
    // Only the digits are checked, which leaves open where the sign stands beside the currency
    // symbol.
    EXPECT_TRUE(value.contains(QStringLiteral("50.00"))) << value.toStdString();
}

TEST_F(ExportFileTest, AnExportCutShortByAFullDiskKeepsTheEarlierFileAndSaysWhy) {
    // Enough to pass the 2048-byte limit whatever the fields hold: the quotes, commas and line end
    // of 17 fields take 52 bytes a row, and 40 rows make 2080 before the header.
    addClients(0, 40);
    openList();
    programDir.write(QStringLiteral("out/quillon.txt"), QByteArray("kept"));
    // The limit holds for every file of the child, the database too: the list is read first.
    const test::ChildAnswer answer = test::RunWithFileSizeLimit(2048, [&](QByteArray& out) {
        QString reason;
        const bool ok = reports::SaveExportFile(
            exportPath(),
            [](QIODevice& device) { return reports::WriteReportExport(device, SelectedItemCount); },
            &reason);
        // Only this text and the exit code come back from the child, so the expectations are
        // checked outside the lambda.
        out = reason.toUtf8();
        return ok ? 0 : 1;
    });
    ASSERT_TRUE(answer.finished);
    EXPECT_EQ(answer.code, 1) << "an export cut short was reported as written";
    // The system's own wording for a write beyond the file size limit, passed on unchanged as the
    // reason.
    EXPECT_EQ(answer.text, QByteArray("File too large"));
    EXPECT_EQ(exported(), QByteArray("kept"));
    // The folder listing shows that the failed export left no partial or temporary file beside the
    // old one.
    EXPECT_EQ(test::FolderEntries(programDir.file(QStringLiteral("out"))),
              QStringList({QStringLiteral("quillon.txt")}));
}

TEST_F(ExportFileTest, CancelWritesNothing) {
    addClients(0, 2);
    openList();
    dialogs.cancelFile();
    list()->cmdSave_Click();
    EXPECT_FALSE(QFile::exists(exportPath()));
    // Cancelling is not an error, so no message of any kind appears.
    EXPECT_TRUE(box.calls.empty());
    EXPECT_EQ(topName(), screens::frmList);
}

TEST_F(ExportFileTest, AFileThatCannotBeWrittenGivesRpt4AndLeavesWhatWasThere) {
    addClients(0, 2);
    openList();
    // A folder that does not exist, and a path that is a folder.
    QDir().mkpath(programDir.file(QStringLiteral("out/folder")));
    for (const QString& path : {programDir.file(QStringLiteral("missing/quillon.txt")),
                                programDir.file(QStringLiteral("out/folder"))}) {
        box.clear();
        // Answers the dialog itself, because exportList() would give exportPath() instead of the
        // path under test.
        dialogs.answerFile(path);
        list()->cmdSave_Click();
        EXPECT_EQ(box.codes(), QStringList({QStringLiteral("Rpt4")})) << path.toStdString();
        EXPECT_TRUE(box.last().text.contains(path + QLatin1Char('\r')))
            << "the file, then the reason: " << box.last().text.toStdString();
    }
    EXPECT_TRUE(QFileInfo(programDir.file(QStringLiteral("out/folder"))).isDir());
    // The export does not create a missing folder on the way to its file.
    EXPECT_FALSE(QFile::exists(programDir.file(QStringLiteral("missing"))));
    EXPECT_EQ(topName(), screens::frmList);

    // A writer that fails half-way leaves an existing file whole and no other file behind.
    programDir.write(QStringLiteral("out/quillon.txt"), QByteArray("kept"));
    // The writer's false alone marks the failure here, since the device took "partial" without
    // complaint.
    EXPECT_FALSE(reports::SaveExportFile(exportPath(), [](QIODevice& out) {
        out.write("partial");
        return false;
    }));
    EXPECT_EQ(exported(), QByteArray("kept"));
    // QDir::Files leaves out the subfolder made earlier in this test, so any other name would be a
    // leftover of the failed save.
    EXPECT_EQ(QDir(programDir.file(QStringLiteral("out"))).entryList(QDir::Files),
              QStringList({QStringLiteral("quillon.txt")}));
}

TEST_F(ExportFileTest, TheWriterStopsAtTheFirstRefusedWrite) {
    addClients(0, 3);
    openList();
    // The header fits, but ten more bytes cannot hold even an empty row of 52, so the refusal
    // falls within the first item.
    FullDevice full(kHeader.size() + 10);
    EXPECT_FALSE(reports::WriteReportExport(full, SelectedItemCount));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // A second call on a new device gives the header and all three rows, so the walk starts again
    // at row 1 and not where the refused one stopped.
    EXPECT_TRUE(reports::WriteReportExport(buffer, SelectedItemCount));
    EXPECT_EQ(readRecords(buffer.data()).size(), 4u);
    EXPECT_TRUE(buffer.data().startsWith(kHeader));
}

// The export reads a long list (past the rows whose values come with its query) as it stood at
// its first row, whatever another program writes meanwhile: the list is this program's own, so
// the other program's writes to the file go through at once, during the walk as after it, and
// none of them shows in the file.
TEST_F(ExportFileTest, ALongListIsExportedAsItStoodWhileAnotherProgramWritesTheFile) {
    // Must agree with the 60000 in the SQL below, which numbers the certificates C000001 to
    // C060000, and with the last certificate expected at the end.
    constexpr int kRows = 60000;
    openDb();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(appraisalDb().toUtf8().constData(), &other), SQLITE_OK);
    // Returns SQLite's result code. This connection sets no busy timeout, so a lock held on the
    // file by the export would show at once as an error instead of a wait.
    const auto otherWrites = [&] {
        return sqlite3_exec(other,
                            "UPDATE \"1Clients\" SET txtCity = 'Changed';"
                            "UPDATE \"2Jewelry\" SET txtCertNo = 'Changed'",
                            nullptr, nullptr, nullptr);
    };
    // The items of the list, written by another tool; the list built from them as Find does.
    ASSERT_EQ(
        sqlite3_exec(other,
                     "INSERT INTO \"1Clients\" (txtFirst, txtLast, txtCity) VALUES ('F', 'L', "
                     "'Reno');"
                     "WITH RECURSIVE k(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM k WHERE x < "
                     "60000) INSERT INTO \"2Jewelry\" (numClient_ID, txtCertNo, "
                     "numGrand_Total_Value) SELECT (SELECT max(numClient_ID) FROM \"1Clients\"), "
                     "printf('C%06d', x), 1 FROM k",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    // Empty criteria take in every item. The keys must be selected before the build reads them,
    // and SelectReportList then opens the rows that the export walks.
    SelectJewelryListKeys(QString());
    ASSERT_EQ(reports::BuildReportRowsByJewelry(), 0);
    SelectReportList(QString());
    ASSERT_EQ(ReportList.recordCount(), kRows);
    // SQLite's result codes are not negative, so -1 means the writes have not run; if the progress
    // never reached 99, the check after the walk would fail.
    int midWalk = -1;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(reports::WriteReportExport(buffer, kRows, [&](int percent) {
        // One percent is 600 rows here, so rows are still to be read when the writes happen. The
        // test on midWalk keeps them to a single run.
        if (percent == 99 && midWalk < 0)
            midWalk = otherWrites();
    }));
    EXPECT_EQ(midWalk, SQLITE_OK);
    const std::vector<QStringList> records = readRecords(buffer.data());
    ASSERT_EQ(records.size(), size_t(kRows) + 1);
    EXPECT_EQ(records.back().at(13), QStringLiteral("C060000"));
    // Skips the header and counts rows showing either outside change: the city in column 5 or the
    // certificate in column 13.
    EXPECT_EQ(std::count_if(records.begin() + 1, records.end(),
                            [](const QStringList& r) {
                                return r.at(5) != QLatin1String("Reno") ||
                                       r.at(13).startsWith(QLatin1String("Changed"));
                            }),
              0);
    // ReportList is still open at this point, so the open list does not block the other connection
    // after the walk either.
    EXPECT_EQ(otherWrites(), SQLITE_OK);
    CloseRecordset(ReportList);
    sqlite3_close(other);
}

} // namespace

// A stored grand total out of reach (an infinity, a number beyond the largest amount, a NaN)
// is refused as a value of the wrong type, as a text in the column is: its item is left out of
// the list, which DB211 says, naming it and the field, so no list, printout or export shows
// it; the other rows are listed and exported.
TEST_F(ExportFileTest, AGrandTotalOutOfReachIsNotListed) {
    // 101 rows: the value out of reach is beyond the first page.
    const std::vector<int32_t> ids = addClients(0, 101);
    closeDb();
    // Writes the value into the SQL as a literal, so that SQLite itself turns 9e999 into an
    // infinity and stores 'NaN' as a text. The last id belongs to certificate C-101.
    const auto store = [&](const char* table, int32_t id, const char* value) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(appraisalDb().toUtf8().constData(), &db), SQLITE_OK);
        const QByteArray sql = QStringLiteral("UPDATE \"%1\" SET numGrand_Total_Value = %2 "
                                              "WHERE numJewelry_ID = %3")
                                   .arg(QLatin1String(table), QLatin1String(value))
                                   .arg(id)
                                   .toUtf8();
        EXPECT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    };
    const QStringList refused = {QStringLiteral("DB211")};
    // 1e308 is finite as a double but far beyond the range of a float, so it tests size apart from
    // infinity.
    for (const char* value : {"9e999", "-9e999", "1e308", "'NaN'"}) {
        SCOPED_TRACE(value);
        store("2Jewelry", ids.back(), value);
        // The list check inside openList is turned off; the message is examined first and the list
        // just after.
        openList({}, false);
        EXPECT_EQ(box.codes(), refused);
        EXPECT_TRUE(box.last().text.contains(QStringLiteral("C-101")));
        // The field is named by the caption the screens show it under.
        EXPECT_TRUE(box.last().text.contains(QStringLiteral("Total value")));
        ASSERT_NE(list(), nullptr);
        EXPECT_EQ(SelectedItemCount, 100);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(reports::WriteReportExport(buffer, SelectedItemCount));
        EXPECT_FALSE(buffer.data().contains("C-101"));
        // The header and the 100 remaining rows.
        EXPECT_EQ(readRecords(buffer.data()).size(), 101u);
        end();
        box.clear();
        // Puts back an ordinary amount once the program has ended, so each round starts from a
        // list whose rows are all valid.
        store("2Jewelry", ids.back(), "12.5");
    }
}
