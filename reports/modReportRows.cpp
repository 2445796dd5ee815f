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

namespace reports {

int16_t ReportSelectionKind = kSelectionByClient;

namespace {

// The client's own fields that a report row carries, emptied: the client of an item whose
// client row is gone.
void ClearClientFields(int32_t clientId) {
    CurrentClient.numClient_Id = clientId;
    for (QString* text : {&CurrentClient.txtFirst, &CurrentClient.txtMI, &CurrentClient.txtLast,
                          &CurrentClient.txtStreet, &CurrentClient.txtCity, &CurrentClient.txtState,
                          &CurrentClient.txtZip, &CurrentClient.txtTelephone})
        text->clear();
}

// Runs one build: empties the work table, walks `selection` with `addRows` (which adds the
// rows of the current selection row and gives their number), all in one transaction, with
// the progress bar. Gives 0 or the database's error number; the selection is closed.
int RunBuild(platform::dao::Recordset& selection,
             const std::function<int32_t()>& addRowsOfCurrent) {
    ShowProgressBar();
    const platform::Hourglass hourglass;
    int error = 0;
    int32_t rows = 0;
    try {
        data::TransactionGuard guard;
        guard.keep(CurrentClient);
        guard.keep(CurrentJewelry);
        ClearReportsTable();
        OpenReportsTable();
        const int32_t n = selection.isOpen() ? selection.recordCount() : 0;
        int32_t done = 0;
        while (selection.isOpen() && !selection.eof()) {
            rows += addRowsOfCurrent();
            selection.moveNext();
            ++done;
            SetProgressBarValue(int(qint64(done) * 100 / n));
        }
        ReportsTable.close();
        guard.commit();
        SelectedItemCount = rows;
    } catch (const platform::dao::DaoError& e) {
        error = e.number();
    }
    ReportsTable.close();
    CloseRecordset(JewelryList);
    CloseRecordset(ClientList);
    HideProgressBar();
    return error;
}

} // namespace

int BuildReportRowsByClient() {
    return RunBuild(ClientList, [] {
        ReadClientListRecord();
        SelectJewelryList(ClientKeyCriteria());
        int32_t rows = 0;
        data::ForEachRow(JewelryList, [&](platform::dao::Recordset&) {
            ReadJewelryListRecord();
            AddReportRecord();
            ++rows;
        });
        CloseRecordset(JewelryList);
        return rows;
    });
}

int BuildReportRowsByJewelry() {
    // Items of one client mostly follow one another in the selection: the client read for
    // the previous item serves the next one of the same client (nothing writes clients
    // during the build, and CurrentClient is changed only here).
    std::optional<int32_t> clientRead;
    return RunBuild(JewelryList, [&clientRead] {
        ReadJewelryListRecord();
        const int32_t clientId = JewelryList.getInt32("numClient_ID");
        if (clientRead != clientId) {
            SelectClientList(QStringLiteral("numClient_ID = ?"), {clientId});
            if (ClientList.eof())
                ClearClientFields(clientId);
            else
                ReadClientListRecord();
            CloseRecordset(ClientList);
            clientRead = clientId;
        }
        AddReportRecord();
        return int32_t(1);
    });
}

int BuildReportRows() {
    return ReportSelectionKind == kSelectionByJewelry ? BuildReportRowsByJewelry()
                                                      : BuildReportRowsByClient();
}

void ShowReportListFailure(int errorNumber) {
    ShowErrorMessage(msg::DB36, QLatin1Char(' ') + QString::number(errorNumber));
}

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
        ShowErrorMessage(msg::DB33, QString::fromUtf8(error.what()));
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
