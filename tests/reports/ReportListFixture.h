#pragma once
// The report list on a fixture database: clients named L0001, L0002 ... with one item each,
// so that report row n is client n; the list opened through the selection by client, and
// helpers that click, mark and read back.
#include "tests/reports/ReportsFixture.h"

#include "common/HelpTopics.h"
#include "core/MessageCodes.h"
#include "core/modIniErr.h"
#include "data/TransactionGuard.h"
#include "platform/widgets/FlexGrid.h"
#include "print/modPrint.h"
#include "data/Jewelry.h"
#include "reports/frmJewelry.h"
#include "reports/frmList.h"
#include "reports/modReportRows.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <sqlite3.h>
#include <vector>

namespace test {

// The preview of the list report as a test stands it in: records what it was handed and reads
// the list as the real preview does, rows 1 to SelectedItemCount, keeping the unmarked ones.
struct PreviewStandIn {
    int calls = 0;
    int16_t mode = -1;
    int32_t count = -1;
    QStringList unmarked;

    PreviewStandIn() {
        reports::SetListPreview([this] {
            ++calls;
            mode = CompositionMode;
            count = SelectedItemCount;
            unmarked.clear();
            ReportList.moveFirst();
            for (int32_t n = 1; n <= SelectedItemCount; ++n, ReportList.moveNext()) {
                ReadReportRecord();
                if (CurrentJewelry.txtExecutor.isEmpty())
                    unmarked << CurrentClient.txtLast;
            }
        });
    }
    ~PreviewStandIn() { reports::SetListPreview({}); }
};

class ReportListTest : public ReportsTest {
protected:
    static constexpr int kPartRowsPerItem = 2; // an instrument and a printed component

    static QString lastName(int n) { return QStringLiteral("L%1").arg(n, 4, 10, QLatin1Char('0')); }

    // Clients from+1 to to, one item each (with an instrument and a printed component when
    // `withParts`); the item ids, entry i for client i + 1 of this call.
    std::vector<int32_t> addClients(int from, int to, bool withParts = false) {
        openDb();
        std::vector<int32_t> ids;
        data::TransactionGuard guard;
        for (int n = from + 1; n <= to; ++n) {
            const int32_t client = addClient(lastName(n), QStringLiteral("F%1").arg(n));
            CurrentClient.numClient_Id = client;
            ResetJewelryRecord();
            CurrentJewelry.numJewelry_Id = -1;
            CurrentJewelry.txtCertNo = QStringLiteral("C-%1").arg(n);
            CurrentJewelry.txtJewelry = QStringLiteral("Ring");
            CurrentJewelry.numGrand_Total_Value = 100.0f + float(n);
            if (withParts) {
                CurrentJewelry.Instruments[0].numChecked = kTrue;
                CurrentJewelry.Instruments[0].txtOption = QStringLiteral("Loupe");
                CurrentJewelry.numPrinted_Component[0] = kTrue;
            }
            SaveNewJewelryItem();
            ids.push_back(CurrentJewelry.numJewelry_Id);
        }
        guard.commit();
        return ids;
    }

    // Starts the program, enters the selection by client and types `last`.
    void enterClientSearch(const QString& last) {
        closeDb();
        ASSERT_TRUE(start());
        intro()->cmdClient_Click();
        QCoreApplication::processEvents();
        ASSERT_NE(client(), nullptr);
        client()->txtLast->setText(last);
    }
    // Starts the program, enters the selection by client and finds `last`.
    void openList(const QString& last = {}, bool expectList = true) {
        enterClientSearch(last);
        if (HasFatalFailure())
            return;
        client()->cmdFindC_Click();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        if (expectList) {
            ASSERT_NE(list(), nullptr) << box.codes().join(QLatin1Char(',')).toStdString();
        }
    }
    // Opens the list of every item, through the client selection or the jewelry selection.
    void openEvery(bool byJewelry) {
        if (!byJewelry)
            return openList();
        closeDb();
        ASSERT_TRUE(start());
        intro()->cmdJewelry_Click();
        QCoreApplication::processEvents();
        ASSERT_NE(qobject_cast<reports::frmJewelry*>(CurrentForm()), nullptr);
        // What Find does once its criteria are checked, here with none.
        reports::OpenReportList(
            JewelryList, reports::kSelectionByJewelry, QString(), {},
            [](const QString& c, const QVariantList& v) { SelectJewelryListKeys(c, v); });
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        ASSERT_NE(list(), nullptr) << box.codes().join(QLatin1Char(',')).toStdString();
    }
    reports::frmList* list() const { return qobject_cast<reports::frmList*>(CurrentForm()); }

    void clickRow(int row) {
        list()->grdReports->setRow(row);
        list()->grdReports_Click();
    }
    // Selects the grid row and presses Exclude or Delete.
    void mark(int row, bool exclude) {
        clickRow(row);
        if (exclude)
            list()->cmdRemove_Click();
        else
            list()->cmdDelete_Click();
    }

    // The mark stored in the work table for client n's row.
    QString storedMark(int n) {
        auto rs = AppraisalDatabase.openRecordset(u"5Reports", u"txtLast = ?", {}, {lastName(n)});
        return rs.eof() ? QStringLiteral("(none)") : rs.getText("txtExecutor");
    }
    int itemCount() {
        openDb();
        return AppraisalDatabase.countRows(u"2Jewelry");
    }
    bool itemExists(int32_t id) {
        return AppraisalDatabase.countRows(u"2Jewelry",
                                           QStringLiteral("numJewelry_ID = %1").arg(id)) == 1;
    }
    // Every row of the item tables below 2Jewelry.
    int partRows() {
        int rows = 0;
        for (const QString& table : AppraisalDatabase.tableNames())
            if (!table.startsWith(QLatin1Char('1')) && !table.startsWith(QLatin1Char('2')) &&
                !table.startsWith(QLatin1Char('5')) &&
                AppraisalDatabase.tableDef(table).field(u"numJewelry_ID"))
                rows += AppraisalDatabase.countRows(table);
        return rows;
    }
    // Deletes an item as the appraisal program would, while the list is open.
    void deleteItem(int32_t id) {
        auto rs = AppraisalDatabase.openRecordset(u"2Jewelry",
                                                  QStringLiteral("numJewelry_ID = %1").arg(id));
        CurrentClient.numClient_Id = rs.getInt32("numClient_ID");
        CurrentJewelry.numJewelry_Id = id;
        rs.close();
        ASSERT_TRUE(DeleteJewelryItem());
    }
    // Runs `sql` on the database file through a connection of its own, as another tool would.
    void runOnFile(const char* sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(appraisalDb().toUtf8().constData(), &db), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK)
            << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }
};

} // namespace test
