#pragma once
// An older appraisal database in the data folder, opened as the working database without
// the gate, with small helpers to put rows in and read them back by column name.
#include "core/records.h"
#include "data/GemStones.h"
#include "data/Jewelry.h"
#include "data/Metals.h"
#include "data/Pearls.h"
#include "data/TransactionGuard.h"
#include "tests/data/DataFixture.h"
#include "tests/support/OlderFiles.h"

#include <QVariant>
#include <map>

namespace test {

class UpgradeFixture : public DataFixture {
protected:
    UpgradeFixture() { clock.step = 0.25; } // lets the pauses end
    ~UpgradeFixture() override {
        JewelryTable.close();
        ColoredStonesTable.close();
        GirdlesTable.close();
        MetalsTable.close();
        PearlsTable.close();
    }

    // Makes the working database at `version` (0 to 5) and opens it without the gate.
    void openOlder(int16_t version) {
        older::MakeAppraisalDatabase(dbPath, version);
        AppraisalDatabase = platform::dao::DBEngine().openDatabase(dbPath);
    }
    int32_t row(const char* table, const older::Values& values) {
        return older::AddRow(AppraisalDatabase, table, values);
    }
    // Column `column` of the first row of `table` that satisfies `criteria`.
    QVariant value(const char* table, const QString& criteria, const char* column) {
        auto rs = AppraisalDatabase.openRecordset(QString::fromLatin1(table), criteria);
        return rs.eof() ? QVariant(QStringLiteral("<no row>")) : rs.value(column);
    }
    // Runs a step as the runner does: in one transaction, committed.
    void runStep(void (*step)()) {
        data::TransactionGuard guard(data::TransactionGuard::Lock::AtOnce);
        step();
        guard.commit();
    }
    // The details of the messages shown with `code`, in order.
    QStringList details(const char* code = "DB18") const {
        QStringList out;
        for (const auto& call : box.calls)
            if (call.code == QLatin1String(code))
                out << call.text.section(QStringLiteral("\r\r"), 1);
        return out;
    }

    static QString goesOn() { return QStringLiteral("The conversion goes on."); }
};

} // namespace test
