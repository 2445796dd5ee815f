#include "data/ReportRows.h"

#include "core/modService.h"
#include "core/records.h"
#include "data/Jewelry.h"
#include "data/TableFamily.h"
#include "data/TransactionGuard.h"
#include "platform/files/WholeFile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDate>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSysInfo>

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

namespace {
// The first 16 hex digits of a digest of `id`: the same id gives the same text, and the text
// is made of letters a-f and digits alone.
QString shortDigest(const QByteArray& id) {
    return QString::fromLatin1(
        QCryptographicHash::hash(id, QCryptographicHash::Sha256).toHex().left(16));
}
QString machineText() {
    return shortDigest(QSysInfo::machineUniqueId() + '/' + QSysInfo::machineHostName().toUtf8());
}
QString bootText() { return shortDigest(QSysInfo::bootUniqueId()); }

// The owner text's parts: machine, boot, process id, random number.
constexpr qsizetype kOwnerParts = 4;
} // namespace

const QString& data::ReportRowsOwner() {
    static const QString owner =
        QStringLiteral("%1-%2-%3-%4")
            .arg(machineText(), bootText())
            .arg(QCoreApplication::applicationPid())
            .arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
    return owner;
}

QString data::OwnReportRowsCriteria() {
    return QString::fromUtf16(kReportOwnerColumn) + QStringLiteral(" = ") +
           platform::dao::quoteText(ReportRowsOwner());
}

QString data::OwnReportListCriteria() {
    const platform::dao::Database& db = SelectedDatabase();
    const int all = db.countRows(reports().name());
    // While this run's rows make up most of the table (the usual case: they are alone in it),
    // they are walked in the list's order along the table's own index (last name, middle
    // initial, first name), each row's owner compared on the way, and only the rows of one
    // name are sorted further. The owner is then named as a list of one: the owners' index
    // cannot answer that form, so the engine does not take it and sort every row at once.
    // Beside larger lists of other runs, the owners' index finds this run's rows alone.
    if (all > 0 && 2 * db.countRows(reports().name(), OwnReportRowsCriteria()) >= all)
        return QString::fromUtf16(kReportOwnerColumn) + QStringLiteral(" IN (") +
               platform::dao::quoteText(ReportRowsOwner()) + QLatin1Char(')');
    return OwnReportRowsCriteria();
}

bool data::ReportRowsOwnerHasEnded(const QString& owner) {
    if (owner.isEmpty())
        return true;
    const QStringList parts = owner.split(QLatin1Char('-'));
    // A run of another machine, or a text of unknown form: it may still be going.
    if (parts.size() != kOwnerParts || parts[0] != machineText())
        return false;
    if (parts[1] != bootText())
        return true;
    return parts[2] != QString::number(QCoreApplication::applicationPid()) &&
           platform::ProcessHasEnded(parts[2]);
}

void data::PrepareReportsTable() {
    platform::dao::Database& db = SelectedDatabase();
    // An index of the owners, so that a list finds, empties and counts its own rows without
    // reading those of the other programs.
    const QString ownerIndex = QStringLiteral("ReportOwner");
    const platform::dao::TableDef def = db.tableDef(reports().name());
    const bool hasColumn = def.field(kReportOwnerColumn) != nullptr;
    const bool hasIndex =
        std::any_of(def.indexes.begin(), def.indexes.end(), [&](const platform::dao::IndexDef& i) {
            return i.name.compare(ownerIndex, Qt::CaseInsensitive) == 0;
        });
    if (hasColumn && hasIndex)
        return;
    TransactionGuard guard;
    if (!hasColumn) {
        db.deleteRows(reports().name());
        platform::dao::FieldDef owner(QString::fromUtf16(kReportOwnerColumn),
                                      platform::dao::FieldType::Text, 100);
        owner.allowZeroLength = true;
        db.appendField(reports().name(), owner);
    }
    if (!hasIndex)
        db.createIndex(reports().name(),
                       {ownerIndex, QString::fromUtf16(kReportOwnerColumn), false, false});
    guard.commit();
}

namespace {
// The owners of the rows of 5Reports that name a run that has ended ("" for Null), and whether
// they are all of the table's owners.
QStringList endedOwners(const platform::dao::Database& db, bool* all) {
    QStringList ended;
    const QVariantList owners =
        db.distinctValues(reports().name(), QString::fromUtf16(data::kReportOwnerColumn));
    for (const QVariant& owner : owners)
        if (data::ReportRowsOwnerHasEnded(owner.toString()))
            ended << owner.toString();
    *all = ended.size() == owners.size();
    return ended;
}
} // namespace

void data::RemoveEndedReportRows() {
    platform::dao::Database& db = SelectedDatabase();
    const QString column = QString::fromUtf16(kReportOwnerColumn);
    // The owners are read through their index, without the rows; once more under the write
    // lock, which keeps the other programs from adding rows until the delete is done.
    bool all = false;
    if (endedOwners(db, &all).isEmpty())
        return;
    TransactionGuard guard;
    const QStringList ended = endedOwners(db, &all);
    if (all && !ended.isEmpty()) {
        // Every row is a leftover: the table is emptied whole.
        db.deleteRows(reports().name());
    } else {
        for (const QString& owner : ended)
            db.deleteRows(reports().name(),
                          owner.isEmpty()
                              ? column + QStringLiteral(" IS NULL OR ") + column +
                                    QStringLiteral(" = ''")
                              : column + QStringLiteral(" = ") + platform::dao::quoteText(owner));
    }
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
                db.hasTable(reports().name())) {
                PrepareReportsTable();
                RemoveEndedReportRows();
            }
        } catch (const platform::dao::DaoError&) {
            // Left for the next start; the lists of this run build on their own rows anyway.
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
    // Opened on the whole table, which costs nothing: a selection of this run's rows would read
    // them all (the list's too, when SelectReportList opens it) only for rows to be added.
    ReportsTable = reports().open();
}

void SelectReportList(const QString& criteria) {
    OpenReportsTable();
    ReportList.close();
    const QString own = data::OwnReportListCriteria();
    ReportList = reports().select(
        criteria.isEmpty() ? own : QStringLiteral("(%1) AND %2").arg(criteria, own), kReportSort);
    ReportsTable.close();
}

void ClearReportsTable() {
    ReportList.close();
    data::PrepareReportsTable();
    const platform::dao::Database& db = data::SelectedDatabase();
    const QString own = data::OwnReportRowsCriteria();
    // The write lock, taken first (or already held by the caller's transaction), keeps the
    // other programs from adding rows between the count and the delete.
    data::TransactionGuard guard;
    // A list alone in the table (the usual case) empties it whole: the engine frees its pages
    // at once, where a delete by owner takes the rows out of both indexes one by one. The
    // counts are read from an index.
    if (db.countRows(reports().name()) == db.countRows(reports().name(), own))
        db.deleteRows(reports().name());
    else
        db.deleteRows(reports().name(), own);
    guard.commit();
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
    reports().add(ReportsTable, [](platform::dao::Recordset& rs) {
        WriteReportRecord(rs);
        rs.setValue(data::kReportOwnerColumn, data::ReportRowsOwner());
    });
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
    copy.columns.push_back({QString::fromUtf16(data::kReportOwnerColumn),
                            CopiedColumn::From::Value,
                            {},
                            data::ReportRowsOwner()});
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
