#include "data/ReportRows.h"

#include "core/modService.h"
#include "core/records.h"
#include "data/Jewelry.h"
#include "data/TableFamily.h"
#include "data/TransactionGuard.h"

#include <QDate>
#include <QFileInfo>

#include <algorithm>

ReportRowList ReportList;
platform::dao::Recordset ReportsTable;

namespace {
const data::TableFamily& reports() {
    static const data::TableFamily family{data::schema::names::Reports};
    return family;
}

const QString kReportSort = QStringLiteral("txtLast, txtMI, txtFirst, txtCertNo, txtU_Date");
using C = data::Field<Client_Rec>;
using J = data::Field<Jewelry_Rec>;

const std::array<J, 6> kItem = {J("numJewelry_ID", &Jewelry_Rec::numJewelry_Id),
                                J("txtJewelry", &Jewelry_Rec::txtJewelry),
                                J("txtDesc", &Jewelry_Rec::txtDesc),
                                J("txtAppraisal_Type", &Jewelry_Rec::txtAppraisal_Type),
                                J("txtCertNo", &Jewelry_Rec::txtCertNo),
                                J("numGrand_Total_Value", &Jewelry_Rec::numGrand_Total_Value)};
const std::array<J, 3> kItemTail = {J::DateText("txtU_Date", &Jewelry_Rec::txtU_Date),
                                    J("txtJewelry_Code", &Jewelry_Rec::txtJewelry_Code),
                                    J("txtExecutor", &Jewelry_Rec::txtExecutor)};
// The columns written from the current records, in the order of the table (the client's
// are also those read back).
const std::array<C, 9> kClientColumns = {C("numClient_Id", &Client_Rec::numClient_Id),
                                         C("txtFirst", &Client_Rec::txtFirst),
                                         C("txtMI", &Client_Rec::txtMI),
                                         C("txtLast", &Client_Rec::txtLast),
                                         C("txtStreet", &Client_Rec::txtStreet),
                                         C("txtCity", &Client_Rec::txtCity),
                                         C("txtState", &Client_Rec::txtState),
                                         C("txtZip", &Client_Rec::txtZip),
                                         C("txtTelephone", &Client_Rec::txtTelephone)};
const std::array<J, 7> kItemColumns = {
    J("numJewelry_Id", &Jewelry_Rec::numJewelry_Id),
    J("txtJewelry", &Jewelry_Rec::txtJewelry),
    J("txtDesc", &Jewelry_Rec::txtDesc),
    J("txtAppraisal_Type", &Jewelry_Rec::txtAppraisal_Type),
    J("txtCertNo", &Jewelry_Rec::txtCertNo),
    J("numGrand_Total_Value", &Jewelry_Rec::numGrand_Total_Value),
    J("txtJewelry_Code", &Jewelry_Rec::txtJewelry_Code)};

} // namespace

void data::PrepareReportsTable() {
    const platform::dao::Database& db = SelectedDatabase();
    if (db.hasPrivateTable(reports().name()))
        return;
    db.createPrivateTable(AppraisalTableDef(reports().table(), schema::kAppraisalVersion));
}

void data::RemoveStoredReportRows() {
    const platform::dao::Database& db = SelectedDatabase();
    // Counted first, so that a start finds the usual empty table without taking the write lock;
    // then once more under the lock, which keeps the other programs from writing meanwhile.
    if (db.countRows(reports().name()) == 0)
        return;
    TransactionGuard guard;
    if (db.countRows(reports().name()) > 0)
        db.deleteRows(reports().name());
    guard.commit();
}

void data::RemoveLeftoverReportRows(const QString& path) {
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    const int16_t selector = DatabaseSelector;
    DatabaseSelector = 0;
    platform::dao::Database& db = SelectedDatabase();
    if (!db.isOpen()) {
        try {
            db = platform::dao::DBEngine().openDatabase(path);
            if (ReadAppraisalDatabaseVersion() == schema::kAppraisalVersion &&
                db.hasTable(reports().name()))
                RemoveStoredReportRows();
        } catch (const platform::dao::DaoError&) {
            // Left for the next start; the lists of this run are kept apart anyway.
        }
        try {
            platform::dao::DBEngine().closeDatabase(db);
        } catch (const platform::dao::DaoError&) {
            db = platform::dao::Database();
        }
    }
    DatabaseSelector = selector;
}

void OpenReportsTable() {
    ReportsTable.close();
    data::PrepareReportsTable();
    ReportsTable = reports().open();
}

void SelectReportList(const QString& criteria) {
    OpenReportsTable();
    ReportList.close();
    ReportList = reports().select(criteria, kReportSort);
    ReportsTable.close();
}

void ClearReportsTable() {
    ReportList.close();
    data::PrepareReportsTable();
    // The table is this run's alone: emptied whole, at once.
    data::SelectedDatabase().deleteRows(reports().name());
}

void WriteReportRecord(platform::dao::Recordset& rs) {
    data::WriteFields(rs, CurrentClient, kClientColumns);
    data::WriteFields(rs, CurrentJewelry, kItemColumns);
    const QDate updated(CurrentJewelry.numU_Year, CurrentJewelry.numU_Month,
                        CurrentJewelry.numU_Day);
    if (updated.isValid())
        rs.setValue("txtU_Date", updated.toString(Qt::ISODate));
    else
        rs.setNull("txtU_Date");
    data::WriteText(rs, "txtExecutor", QString());
}

void AddReportRecord() {
    if (!ReportsTable.isOpen())
        OpenReportsTable();
    reports().add(ReportsTable, WriteReportRecord);
}

int32_t AddReportRowsOfJewelryList() {
    // The columns that WriteReportRecord writes, each from where the record's field came:
    // the client's from the item's client row, the item's from the item's row.
    using platform::dao::CopiedColumn;
    const JewelrySelection& selection = JewelryListSelection();
    platform::dao::RowCopy copy{data::NameText(data::schema::names::Jewelry),
                                selection.criteria,
                                selection.values,
                                selection.sort,
                                data::NameText(data::schema::names::Clients),
                                QStringLiteral("numClient_ID"),
                                {}};
    // The client id is the item's own, also when its client row is gone.
    copy.columns.push_back({QLatin1String(kClientColumns[0].column),
                            CopiedColumn::From::Source,
                            {QStringLiteral("numClient_ID")},
                            {}});
    for (size_t i = 1; i < kClientColumns.size(); ++i) {
        const QString column = QLatin1String(kClientColumns[i].column);
        copy.columns.push_back({column, CopiedColumn::From::Joined, {column}, {}});
    }
    for (const J& j : kItemColumns) {
        const QString column = QLatin1String(j.column);
        copy.columns.push_back({column, CopiedColumn::From::Source, {column}, {}});
    }
    copy.columns.push_back(
        {QStringLiteral("txtU_Date"),
         CopiedColumn::From::Day,
         {QStringLiteral("numU_Year"), QStringLiteral("numU_Month"), QStringLiteral("numU_Day")},
         {}});
    copy.columns.push_back(
        {QStringLiteral("txtExecutor"), CopiedColumn::From::Value, {}, QStringLiteral("")});
    return data::SelectedDatabase().appendRows(reports().name(), copy);
}

ReportRowList& ReportRowList::operator=(platform::dao::Recordset&& rs) noexcept {
    Recordset::operator=(std::move(rs));
    readAt_.clear();
    return *this;
}

std::span<const int> ReportRowList::readPositions() {
    if (readAt_.empty()) {
        std::vector<int> at;
        for (const C& c : kClientColumns)
            at.push_back(fieldIndex(c.column));
        for (const J& j : kItem)
            at.push_back(fieldIndex(j.column));
        for (const J& j : kItemTail)
            at.push_back(fieldIndex(j.column));
        readAt_ = std::move(at);
    }
    return readAt_;
}

namespace {
// Reads the bound columns of the current row at the positions from `at[next]` on, in the
// order of the list.
template <class Rec, size_t N>
void readAt(const platform::dao::Recordset& row, Rec& rec,
            const std::array<data::Field<Rec>, N>& fields, std::span<const int> at, size_t& next) {
    for (const data::Field<Rec>& f : fields)
        data::ReadField(row, rec, f, at[next++]);
}
} // namespace

void ReadReportRecord() {
    const std::span<const int> at = ReportList.readPositions();
    const platform::dao::Recordset& row = ReportList;
    size_t next = 0;
    readAt(row, CurrentClient, kClientColumns, at, next);
    CurrentClient.txtFull_Name = FormatClientName();
    CurrentClient.txtAddress_Line = FormatClientAddress();
    readAt(row, CurrentJewelry, kItem, at, next);
    CurrentJewelry.txtGrand_Total_Value = FormatMoney(CurrentJewelry.numGrand_Total_Value);
    readAt(row, CurrentJewelry, kItemTail, at, next);
}

QStringList data::ReportRowBindingProblems() {
    const schema::Table& table = reports().table();
    return BindingProblems(table, kItem) + BindingProblems(table, kItemTail) +
           BindingProblems(table, kClientColumns) + BindingProblems(table, kItemColumns);
}
