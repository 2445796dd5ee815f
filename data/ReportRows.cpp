#include "data/ReportRows.h"

#include "core/MessageCodes.h"
#include "core/modIniErr.h"
#include "core/modService.h"
#include "core/records.h"
#include "data/Clients.h"
#include "data/Jewelry.h"
#include "data/TableFamily.h"
#include "data/TransactionGuard.h"

#include <QDate>
#include <QFileInfo>

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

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

// The number columns of an item that its report row is made from, each with the range its
// reader accepts: the client id (32-bit), the grand total (a finite amount up to the largest
// either way) and the update date's parts (16-bit once rounded). A Null reads as 0. The first
// kCopyChecked are those that the copy would carry into the list out of range; a date part
// out of range stops the copy (the day is made of them as it is copied).
struct CheckedColumn {
    const char* column;
    double low, high;
    bool highOpen; // `high` itself rounds beyond the range
};
constexpr double kHalf = 0.5;
constexpr size_t kCopyChecked = 2;
const std::array<CheckedColumn, 5> kCheckedColumns = {
    CheckedColumn{"numClient_ID", double(std::numeric_limits<int32_t>::min()),
                  double(std::numeric_limits<int32_t>::max()), false},
    CheckedColumn{"numGrand_Total_Value", -kLargestAmount, kLargestAmount, false},
    CheckedColumn{"numU_Year", double(std::numeric_limits<int16_t>::min()) - kHalf,
                  double(std::numeric_limits<int16_t>::max()) + kHalf, true},
    CheckedColumn{"numU_Month", double(std::numeric_limits<int16_t>::min()) - kHalf,
                  double(std::numeric_limits<int16_t>::max()) + kHalf, true},
    CheckedColumn{"numU_Day", double(std::numeric_limits<int16_t>::min()) - kHalf,
                  double(std::numeric_limits<int16_t>::max()) + kHalf, true}};

// The items whose first `checked` checked columns each hold Null or a number in range. A text
// or bytes compare above every number, and an infinity beyond every bound, so neither is in
// range.
QString soundItemCriteria(size_t checked = kCheckedColumns.size()) {
    QStringList parts;
    for (size_t i = 0; i < checked; ++i)
        parts << QStringLiteral("(%1 IS NULL OR (%1 >= ? AND %1 %2 ?))")
                     .arg(QLatin1String(kCheckedColumns[i].column),
                          kCheckedColumns[i].highOpen ? QStringLiteral("<") : QStringLiteral("<="));
    return QLatin1Char('(') + parts.join(QStringLiteral(" AND ")) + QLatin1Char(')');
}
QVariantList soundItemValues(size_t checked = kCheckedColumns.size()) {
    QVariantList values;
    for (size_t i = 0; i < checked; ++i)
        values << kCheckedColumns[i].low << kCheckedColumns[i].high;
    return values;
}

// A stored value as the message shows it: a number as its shortest text ("inf", "-1e+308"),
// a text as it stands (the first 40 characters), bytes by their number.
QString storedValueText(const QVariant& v) {
    constexpr qsizetype kShown = 40;
    switch (v.typeId()) {
    case QMetaType::Double:
        return QLocale::c().toString(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::QByteArray:
        return QStringLiteral("(%1 bytes)").arg(v.toByteArray().size());
    default:
        return v.toString().left(kShown);
    }
}

// The client of an item as the list names it, by the item's client id as stored ("" when its
// row is gone).
QString clientName(const QVariant& clientId) {
    platform::dao::Recordset rs =
        data::SelectedDatabase().openRecordset(data::NameText(data::schema::names::Clients),
                                               QStringLiteral("numClient_ID = ?"), {}, {clientId});
    if (rs.eof())
        return QString();
    const Client_Rec kept = CurrentClient;
    CurrentClient.txtFirst = rs.getText("txtFirst");
    CurrentClient.txtMI = rs.getText("txtMI");
    CurrentClient.txtLast = rs.getText("txtLast");
    const QString name = FormatClientName();
    CurrentClient = kept;
    return name;
}

// The item of the current row of `list` with the column `field` and its stored value.
LeftOutRow leftOutRow(const platform::dao::Recordset& list, const QString& field) {
    LeftOutRow row;
    const QVariant client = list.value("numClient_ID");
    bool whole = false;
    const qlonglong id = client.toLongLong(&whole);
    row.clientId = whole && id >= std::numeric_limits<int32_t>::min() &&
                           id <= std::numeric_limits<int32_t>::max()
                       ? int32_t(id)
                       : 0;
    row.itemId = int32_t(list.value("numJewelry_ID").toLongLong());
    row.clientName = clientName(client);
    row.certNo = storedValueText(list.value("txtCertNo"));
    row.field = field;
    if (!field.isEmpty())
        row.value = storedValueText(list.value(field));
    return row;
}

// The item of a row that soundItemCriteria refused, with the first checked column whose
// reader refuses it.
LeftOutRow refusedItem(const platform::dao::Recordset& rs) {
    for (const CheckedColumn& c : kCheckedColumns) {
        try {
            if (QLatin1String(c.column) == QLatin1String("numGrand_Total_Value"))
                (void)data::ReadAmount(rs, c.column);
            else if (QLatin1String(c.column) == QLatin1String("numClient_ID"))
                (void)rs.getInt32(c.column);
            else
                (void)rs.getInt16(c.column);
        } catch (const platform::dao::DaoError&) {
            return leftOutRow(rs, QLatin1String(c.column));
        }
    }
    return leftOutRow(rs, QString());
}
} // namespace

std::optional<LeftOutRow> data::LeftOutItem(const platform::dao::Recordset& list,
                                            const platform::dao::DaoError& error) {
    if (error.number() != platform::dao::errors::DataTypeConversion &&
        error.number() != platform::dao::errors::Overflow)
        return std::nullopt;
    // The readers name the field as "field 'numSale_Price'".
    static const QRegularExpression named(QStringLiteral("field '([^']*)'"));
    const QRegularExpressionMatch m = named.match(error.description());
    QString field = m.hasMatch() ? m.captured(1) : QString();
    try {
        if (!field.isEmpty())
            (void)list.fieldIndex(field);
    } catch (const platform::dao::DaoError&) {
        field.clear();
    }
    return leftOutRow(list, field);
}

bool data::ReadListedItem(std::vector<LeftOutRow>& left) {
    try {
        ReadJewelryListRecord();
        return true;
    } catch (const platform::dao::DaoError& e) {
        std::optional<LeftOutRow> row = LeftOutItem(JewelryList, e);
        if (!row)
            throw;
        left.push_back(std::move(*row));
        return false;
    }
}

bool data::ReadListedClient(std::vector<LeftOutRow>& left) {
    try {
        ReadClientListRecord();
        return true;
    } catch (const platform::dao::DaoError& e) {
        if (e.number() != platform::dao::errors::DataTypeConversion &&
            e.number() != platform::dao::errors::Overflow)
            throw;
    }
    return ReadReportClient(ClientList, left);
}

void data::ShowLeftOutAppraisals(const std::vector<LeftOutRow>& rows) {
    if (rows.empty())
        return;
    // The first few by name, the rest counted, so that the box stays on the screen.
    constexpr size_t kNamed = 10;
    QStringList lines;
    for (size_t i = 0; i < rows.size() && i < kNamed; ++i) {
        const LeftOutRow& row = rows[i];
        QString line = (row.clientName.isEmpty() ? QStringLiteral("(no client)") : row.clientName) +
                       QStringLiteral(", ") + GetLabelText(lbl::CertificateNumberShort) +
                       QLatin1Char(' ') +
                       (row.certNo.isEmpty() ? QStringLiteral("(none)") : row.certNo);
        if (!row.field.isEmpty())
            line += QStringLiteral(": ") + FieldCaption(schema::names::Jewelry, row.field) +
                    QStringLiteral(" = ") + row.value;
        lines << line;
    }
    if (rows.size() > kNamed)
        lines << GetLabelText(lbl::MoreLeftOut).arg(rows.size() - kNamed);
    ShowWarningMessage(msg::DB211, lines.join(QLatin1Char('\r')));
}

bool data::ReadReportClient(const platform::dao::Recordset& clients,
                            std::vector<LeftOutRow>& left) {
    for (size_t i = 1; i < kClientColumns.size(); ++i)
        ReadField(clients, CurrentClient, kClientColumns[i]);
    CurrentClient.numYear = CurrentClient.numMonth = CurrentClient.numDay = 0;
    CurrentClient.numU_Year = CurrentClient.numU_Month = CurrentClient.numU_Day = 0;
    CurrentClient.txtDate.clear();
    CurrentClient.txtU_Date.clear();
    CurrentClient.txtComments.clear();
    const QVariant id = clients.value("numClient_ID");
    try {
        CurrentClient.numClient_Id = clients.getInt32("numClient_ID");
        return true;
    } catch (const platform::dao::DaoError& e) {
        if (e.number() != platform::dao::errors::DataTypeConversion &&
            e.number() != platform::dao::errors::Overflow)
            throw;
    }
    // No item can be read under an id out of range: each is left out, named by this client.
    const QString name = FormatClientName();
    platform::dao::Recordset items = SelectedDatabase().openRecordset(
        NameText(schema::names::Jewelry), QStringLiteral("numClient_ID = ?"),
        QStringLiteral("txtCertNo"), {id});
    for (; !items.eof(); items.moveNext()) {
        LeftOutRow row;
        row.itemId = int32_t(items.value("numJewelry_ID").toLongLong());
        row.clientName = name;
        row.certNo = storedValueText(items.value("txtCertNo"));
        row.field = QStringLiteral("numClient_ID");
        row.value = storedValueText(id);
        left.push_back(std::move(row));
    }
    return false;
}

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

int32_t AddReportRowsOfJewelryList(std::vector<LeftOutRow>* left) {
    // The columns that WriteReportRecord writes, each from where the record's field came:
    // the client's from the item's client row, the item's from the item's row.
    using platform::dao::CopiedColumn;
    const JewelrySelection& selection = JewelryListSelection();
    // The items whose stored values the row's reading would refuse are not copied.
    platform::dao::RowCopy copy{data::NameText(data::schema::names::Jewelry),
                                QString(),
                                {},
                                selection.sort,
                                data::NameText(data::schema::names::Clients),
                                QStringLiteral("numClient_ID"),
                                {}};
    const auto checking = [&](size_t checked) {
        const QString sound = soundItemCriteria(checked);
        copy.criteria = selection.criteria.isEmpty()
                            ? sound
                            : QStringLiteral("(%1) AND %2").arg(selection.criteria, sound);
        copy.values = selection.values + soundItemValues(checked);
    };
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
    const platform::dao::Database& db = data::SelectedDatabase();
    // The columns that the copy would carry out of range are checked on the way; the date
    // parts, whose check costs as much again, only when they stop the copy (which is then
    // undone whole, and done again).
    int32_t added = 0;
    checking(kCopyChecked);
    try {
        added = db.appendRows(reports().name(), copy);
    } catch (const platform::dao::DaoError& e) {
        namespace errors = platform::dao::errors;
        if (e.number() != errors::DataTypeConversion && e.number() != errors::Overflow &&
            e.number() != errors::Unexpected)
            throw;
        checking(kCheckedColumns.size());
        added = db.appendRows(reports().name(), copy);
    }
    // Fewer rows than Find counted: the items left out are looked for (an item that another
    // program deleted meanwhile is not among them).
    if (left && JewelryList.isOpen() && added < JewelryList.recordCount()) {
        checking(kCheckedColumns.size());
        const QString sound = soundItemCriteria();
        platform::dao::Recordset refused =
            db.openRecordset(copy.source,
                             selection.criteria.isEmpty()
                                 ? QStringLiteral("NOT ") + sound
                                 : QStringLiteral("(%1) AND NOT %2").arg(selection.criteria, sound),
                             selection.sort, copy.values);
        for (; !refused.eof(); refused.moveNext())
            left->push_back(refusedItem(refused));
    }
    return added;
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
