#include "reports/modReportRows.h"

#include "common/ScreenNames.h"
#include "core/MessageCodes.h"
#include "common/modDispatch.h"
#include "core/Progress.h"
#include "core/modIniErr.h"
#include "common/modMDIservices.h"
#include "core/records.h"
#include "data/Clients.h"
#include "data/Jewelry.h"
#include "data/ReportRows.h"
#include "data/TableFamily.h"
#include "data/TransactionGuard.h"
#include "data/modDB.h"
#include "platform/Hourglass.h"

#include <functional>
#include <optional>
#include <vector>

namespace reports {

int16_t ReportSelectionKind = kSelectionByClient;

namespace {

// What the database said of the last build that failed: a value of the wrong type names its
// field there, and the message gives it.
QString gBuildErrorText;

// The items of the last build that got no row, their stored values refused.
std::vector<LeftOutRow> gLeftOut;

// While it lives, a wait for another program's lock (a save that is being committed) is told
// in the status bar until the build ends.
class LockWaitNote {
public:
    LockWaitNote() {
        platform::dao::DBEngine().setLockWaitNotice([this] {
            shown_ = true;
            ShowProgressNote(GetMessageText(msg::Rpt7));
        });
    }
    ~LockWaitNote() {
        platform::dao::DBEngine().setLockWaitNotice({});
        if (shown_)
            ShowProgressNote(QString());
    }
    LockWaitNote(const LockWaitNote&) = delete;
    LockWaitNote& operator=(const LockWaitNote&) = delete;

private:
    bool shown_ = false;
};

// Runs one build: empties the work table and adds its rows with `addRows` (which gives their
// number), all in one transaction, with the progress bar. Gives 0 or the database's error
// number; the selection lists are closed.
//
// The work table is this program's own (temporary storage): the build writes nothing of the
// file, so it runs in a read transaction, which sees the file as it stood at the first read
// and takes no write lock. Other reports programs build their lists at the same moment, and
// a save of another program waits for it only as it waits for any read of the same size.
int RunBuild(const std::function<int32_t()>& addRows) {
    const ProgressBar bar;
    const LockWaitNote note;
    int error = 0;
    gLeftOut.clear();
    try {
        data::TransactionGuard guard(data::TransactionGuard::Lock::Read);
        guard.keep(CurrentClient);
        guard.keep(CurrentJewelry);
        ClearReportsTable();
        OpenReportsTable();
        const int32_t rows = addRows();
        ReportsTable.close();
        guard.commit();
        SelectedItemCount = rows;
        gBuildErrorText.clear();
    } catch (const platform::dao::DaoError& e) {
        error = e.number();
        gBuildErrorText = e.description();
        gLeftOut.clear();
    }
    ReportsTable.close();
    CloseRecordset(JewelryList);
    CloseRecordset(ClientList);
    return error;
}

// Adds a row for each item of CurrentClient; an item whose stored value is refused gets none
// and is named among the left-out ones. Gives the number of rows added.
int32_t AddClientItems() {
    int32_t rows = 0;
    SelectJewelryList(ClientKeyCriteria());
    data::ForEachRow(JewelryList, [&](platform::dao::Recordset&) {
        if (!data::ReadListedItem(gLeftOut))
            return;
        AddReportRecord();
        ++rows;
    });
    CloseRecordset(JewelryList);
    return rows;
}

} // namespace

int BuildReportRowsByClient() {
    return RunBuild([] {
        // Walks the selection with the progress bar, adding each client's items.
        const int32_t n = ClientList.isOpen() ? ClientList.recordCount() : 0;
        int32_t rows = 0;
        int32_t done = 0;
        while (ClientList.isOpen() && !ClientList.eof()) {
            // A client whose stored date is refused lists as usual (a report row takes no
            // client date); one whose id is refused has its items left out.
            if (data::ReadListedClient(gLeftOut))
                rows += AddClientItems();
            ClientList.moveNext();
            ++done;
            SetProgressBarValue(int(qint64(done) * 100 / n));
        }
        return rows;
    });
}

int BuildReportRowsByJewelry() {
    // Every item of the selection with its client, copied by the database in one statement.
    return RunBuild([] {
        const int32_t rows = JewelryList.isOpen() ? AddReportRowsOfJewelryList(&gLeftOut) : 0;
        SetProgressBarValue(100);
        return rows;
    });
}

int BuildReportRows() {
    return ReportSelectionKind == kSelectionByJewelry ? BuildReportRowsByJewelry()
                                                      : BuildReportRowsByClient();
}

void ShowReportListFailure(int errorNumber) {
    QString detail = QLatin1Char(' ') + QString::number(errorNumber);
    if (errorNumber == platform::dao::errors::DataTypeConversion && !gBuildErrorText.isEmpty())
        detail += QStringLiteral(". ") + gBuildErrorText;
    ShowErrorMessage(msg::DB36, detail);
}

const std::vector<LeftOutRow>& LeftOutRows() { return gLeftOut; }

void ShowLeftOutRows() { data::ShowLeftOutAppraisals(gLeftOut); }

void OpenReportList(platform::dao::Recordset& list, int16_t kind, const QString& criteria,
                    const QVariantList& values,
                    void (*select)(const QString& criteria, const QVariantList& values)) {
    // Above this many selected rows the user is warned; the list is built all the same.
    constexpr int32_t kManyRows = 32000;
    int32_t found = 0;
    try {
        const platform::Hourglass hourglass;
        select(criteria, values);
        found = list.recordCount();
    } catch (const platform::dao::DaoError& error) {
        CloseRecordset(list);
        ShowDatabaseFailure(error);
        return;
    }
    if (found == 0) {
        ShowWarningMessage(criteria.isEmpty() ? msg::DB17 : msg::DB3);
        CloseRecordset(list);
        return;
    }
    if (found > kManyRows)
        ShowWarningMessage(msg::DB5, QStringLiteral(" %1: %2").arg(found).arg(kManyRows));
    ReportSelectionKind = kind;
    CallForm(screens::frmList, 0);
}

} // namespace reports
