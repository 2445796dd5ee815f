#include "data/modDB.h"
#include "data/ParameterRepair.h"

#include "core/modIniErr.h"
#include "core/records.h"
#include "data/upgrade/AppraisalConversion.h"
#include "data/AppraisalSchema.h"
#include "data/NamedValues.h"
#include "data/TableFamily.h"
#include "data/TransactionGuard.h"
#include "platform/Hourglass.h"
#include "platform/Services.h"

#include <QFile>
#include <limits>
#include <optional>

using platform::dao::DaoError;
using platform::dao::Database;
using platform::dao::DBEngine;
using platform::dao::Recordset;
namespace errors = platform::dao::errors;

Database AppraisalDatabase;
Database AppendSourceDatabase;
int16_t DatabaseSelector = 0;

namespace data {

Database& SelectedDatabase() {
    return DatabaseSelector == 1 ? AppendSourceDatabase : AppraisalDatabase;
}

} // namespace data

namespace {

const QString kParameterRec = data::NameText(data::schema::names::ParameterRec);
const QString kVersionRow = QStringLiteral("Version");
const QString kCounterRow = QStringLiteral("NoNo");

// The named values of 0Parameter_Rec: one row per name, the value as text in Last_Client.
QString namedValueCriteria(const QString& name) {
    return QStringLiteral("Parmameter_Id = ") + platform::dao::quoteText(name);
}

std::optional<QString> readNamedValue(const Database& db, const QString& name) {
    Recordset rs = db.openRecordset(kParameterRec, namedValueCriteria(name));
    if (rs.eof())
        return std::nullopt;
    return rs.getText("Last_Client");
}

void writeNamedValue(const Database& db, const QString& name, int32_t value) {
    Recordset rs = db.openRecordset(kParameterRec, namedValueCriteria(name));
    if (rs.eof())
        rs.addNew();
    else
        rs.edit();
    data::WriteText(rs, "Parmameter_Id", name);
    data::WriteText(rs, "Last_Client", data::NamedNumberText(value));
    rs.update();
}

void closeQuietly(Database& db) {
    try {
        DBEngine().closeDatabase(db);
    } catch (const DaoError&) {
        db = Database(); // inside a transaction: at least the handle lets go
    }
}

// Ends the program with a fatal message after letting the database go.
[[noreturn]] void fatal(Database& db, MsgCode code, int number, const QString& path) {
    closeQuietly(db);
    ShowFatalError(code, int16_t(number), path);
}

// Ends the program with a fatal message that names the cause in words, after letting the
// database go.
[[noreturn]] void fatalCause(Database& db, MsgCode code, const QString& cause,
                             const QString& path) {
    closeQuietly(db);
    ShowFatalCause(code, cause, path);
}

} // namespace

void OpenAppraisalDatabase(const QString& path) {
    Database& db = data::SelectedDatabase();
    int32_t version = 0;
    try {
        if (db.isOpen())
            DBEngine().closeDatabase(db);
        db = DBEngine().openDatabase(path);
        version = ReadAppraisalDatabaseVersion();
    } catch (const data::UnreadableVersionRow&) {
        version = -1;
    } catch (const DaoError& e) {
        fatalCause(db, msg::DB10, DatabaseCause(e.number()), path);
    }
    if (version == data::schema::kAppraisalVersion)
        return;
    // A version row that its current tables contradict is damage: never converted, never
    // refused as newer; the caller names it, with Repair as the way out.
    bool damaged = false;
    try {
        damaged = data::VersionRowDamaged(db, data::DataFile::Appraisal);
    } catch (const DaoError& e) {
        fatalCause(db, msg::DB10, DatabaseCause(e.number()), path);
    }
    if (damaged) {
        closeQuietly(db);
        throw data::DamagedVersionRow(path);
    }
    if (version < 0)
        fatalCause(db, msg::DB10, GetLabelText(lbl::CauseVersionRow), path);
    if (version > data::schema::kAppraisalVersion)
        fatal(db, msg::DB19, 0, path);

    const bool convert =
        ConfirmOperation(GetLabelText(lbl::ConvertDatabaseAsk) + QStringLiteral("\r\r") + path,
                         lbl::ConvertDatabaseAsk) &&
        ConfirmLabel(lbl::ConvertDatabaseConfirm);
    if (!convert) {
        closeQuietly(db);
        platform::processExit().exitNow(0);
    }

    // Converts in place, writes version 5 and shows "DB21", or ends the program.
    data::ConvertAppraisalDatabase();
}

void CloseAppraisalDatabase() { DBEngine().closeDatabase(data::SelectedDatabase()); }

int32_t ReadAppraisalDatabaseVersion() {
    const Database& db = data::SelectedDatabase();
    const auto stored = readNamedValue(db, kVersionRow);
    if (!stored)
        return 0;
    // The whole number that the text begins with, as the named values are read; a text that
    // holds no version (a sign, an exponent, letters, Null) is never taken for an old one.
    const std::optional<double> version = data::ReadVersionText(*stored);
    if (!version)
        throw data::UnreadableVersionRow(db.path(), *stored);
    return *version >= double(std::numeric_limits<int32_t>::max())
               ? std::numeric_limits<int32_t>::max()
               : int32_t(*version);
}

void WriteAppraisalDatabaseVersion() {
    writeNamedValue(data::SelectedDatabase(), kVersionRow, data::schema::kAppraisalVersion);
}

int32_t GetNextCertificateNumber(bool advance) {
    data::TransactionGuard guard(advance ? data::TransactionGuard::Lock::AtOnce
                                         : data::TransactionGuard::Lock::Read);
    const Database& db = data::SelectedDatabase();
    const auto stored = readNamedValue(db, kCounterRow);
    const int32_t number = stored ? data::ReadNamedNumber(*stored) : 1;
    if (advance) {
        if (number == std::numeric_limits<int32_t>::max())
            throw DaoError(errors::Overflow,
                           QStringLiteral("The certificate counter is at its largest value."));
        writeNamedValue(db, kCounterRow, number + 1);
    }
    guard.commit();
    return number;
}

void WriteCertificateCounter(int32_t value) {
    writeNamedValue(data::SelectedDatabase(), kCounterRow, value);
}

void CloseRecordset(Recordset& recordset) { recordset.close(); }

namespace data {

platform::dao::FieldDef AppraisalFieldDef(const schema::Column& column, int16_t version) {
    platform::dao::FieldDef f(NameText(column.name), platform::dao::FieldType(int16_t(column.type)),
                              column.size);
    f.autoIncrement = column.autoNumber;
    // Text columns accept "" from version 5 on; before, only those that the conversion steps
    // added did.
    f.allowZeroLength = (column.type == schema::Type::Text || column.type == schema::Type::Memo) &&
                        (version >= 5 || column.since > 1);
    return f;
}

platform::dao::TableDef AppraisalTableDef(const schema::Table& table, int16_t version) {
    platform::dao::TableDef def(NameText(table.name));
    for (const schema::Column& c : table.columns)
        if (c.inVersion(version))
            def.appendField(AppraisalFieldDef(c, version));
    for (const schema::Index& idx : table.indexes) {
        const QString fields = NameText(idx.fields);
        bool present = true;
        for (const QString& field : fields.split(QLatin1Char(';')))
            present = present && def.field(field) != nullptr;
        if (present)
            def.appendIndex({NameText(idx.name), fields, idx.unique, false});
    }
    return def;
}

void CreateAppraisalDatabase(const QString& path, int16_t version, bool scratch) {
    // Every table in one transaction (one sync of the new file, not one per table), on an
    // engine of its own: no database the program has open is locked meanwhile.
    platform::dao::Engine engine;
    Database db = engine.createDatabase(path, scratch);
    try {
        engine.beginTrans();
        for (const schema::Table& table : schema::AppraisalTables())
            if (table.since <= version)
                db.createTable(AppraisalTableDef(table, version));
        if (version > 0)
            writeNamedValue(db, kVersionRow, version);
        engine.commitTrans();
        engine.closeDatabase(db);
    } catch (...) {
        if (engine.transactionLevel() > 0)
            engine.rollback();
        engine.closeAllDatabases();
        db = Database();
        QFile::remove(path);
        throw;
    }
}

} // namespace data
