#pragma once
// The reports program on a temporary program folder: fresh databases in DATA/, clients and
// items written through the real writers, and helpers that start the program and enter a
// selection screen.
#include "common/frmMDIMain.h"
#include "core/Progress.h"
#include "common/modDispatch.h"
#include "core/records.h"
#include "data/AppraisalSchema.h"
#include "data/Clients.h"
#include "data/Jewelry.h"
#include "data/ParameterSchema.h"
#include "data/ReportRows.h"
#include "data/modDB.h"
#include "data/modPM.h"
#include "platform/SingleInstance.h"
#include "reports/frmClient.h"
#include "reports/frmIntro.h"
#include "reports/modMainPrt.h"
#include "reports/modR_Return.h"
#include "reports/modReportRows.h"
#include "tests/support/FakeScreenServices.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/StandIn.h"
#include "common/ScreenNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace test {

// The list screen's stand-in: builds the rows as the real list does when it loads, keeps
// what the build gave back and shows "DB36" on a failure.
class StandInList : public StandIn {
public:
    static inline int lastBuild = -1;
    static inline int loads = 0;

protected:
    void Form_Load() override {
        ++loads;
        lastBuild = reports::BuildReportRows();
        if (lastBuild != 0)
            reports::ShowReportListFailure(lastBuild);
    }
};

// A build that fails half-way, as a failure of the database would: the progress display
// throws the database's error when a build reports its first progress (the rows of its first
// client are added by then).
class FailingBuild : private core::Progress {
public:
    static constexpr int kError = platform::dao::errors::Unexpected;
    FailingBuild() { core::setProgress(this); }
    ~FailingBuild() override { core::setProgress(nullptr); }
    FailingBuild(const FailingBuild&) = delete;
    FailingBuild& operator=(const FailingBuild&) = delete;

private:
    void setBarValue(int percent) override {
        if (percent > 0)
            throw platform::dao::DaoError(kError, QStringLiteral("The build failed."));
    }
};

class ReportsTest : public InputServicesFixture {
protected:
    ReportsTest() {
        QDir().mkpath(programDir.file(QStringLiteral("DATA")));
        QDir().mkpath(programDir.file(QStringLiteral("BMPS")));
        for (const char* db : {"pagewright.MDB", "DUDIVERU.MDB"})
            QFile::copy(templateFolder() + QLatin1Char('/') + QLatin1String(db),
                        programDir.file(QStringLiteral("DATA/") + QLatin1String(db)));
        settings("[FileId]\r\nVersion=5.0\r\n");
        StandInList::lastBuild = -1;
        StandInList::loads = 0;
        SelectedItemCount = 0;
        reports::ReportSelectionKind = reports::kSelectionByClient;
    }
    ~ReportsTest() override { end(); }

    static QString templateFolder() { return test::ProgramTemplateFolder(); }

    void settings(const QByteArray& content) {
        programDir.write(QStringLiteral("varadazo.ini"), content);
    }
    QString appraisalDb() const { return programDir.file(QStringLiteral("DATA/DUDIVERU.MDB")); }

    // The appraisal database opened directly, for writing the fixture and reading it back.
    void openDb() {
        DatabaseSelector = 0;
        if (!AppraisalDatabase.isOpen())
            OpenAppraisalDatabase(appraisalDb());
    }
    void closeDb() {
        CloseRecordset(ClientList);
        CloseRecordset(JewelryList);
        CloseRecordset(ReportList);
        ReportsTable.close();
        DatabaseSelector = 0;
        CloseAppraisalDatabase();
    }

    // A client written by the client writer; gives its id.
    int32_t addClient(const QString& last, const QString& first = {}, const QString& mi = {},
                      const QString& telephone = {}) {
        openDb();
        ResetClientRecord();
        CurrentClient.numClient_Id = -1;
        CurrentClient.txtLast = last;
        CurrentClient.txtFirst = first;
        CurrentClient.txtMI = mi;
        CurrentClient.txtTelephone = telephone;
        CurrentClient.txtCity = QStringLiteral("Reno");
        AddClientRecord();
        return CurrentClient.numClient_Id;
    }
    // An item of that client, saved whole by the item writer; gives its id.
    int32_t addItem(int32_t clientId, const QString& certNo, float total = 100.0f) {
        openDb();
        CurrentClient.numClient_Id = clientId;
        ResetJewelryRecord();
        CurrentJewelry.numJewelry_Id = -1;
        CurrentJewelry.txtCertNo = certNo;
        CurrentJewelry.txtJewelry = QStringLiteral("Ring");
        CurrentJewelry.numGrand_Total_Value = total;
        SaveNewJewelryItem();
        return CurrentJewelry.numJewelry_Id;
    }

    bool start() { return test::StartProgram(reports::Main); }
    void end() { test::EndProgram(); }

    QString topName() const {
        return FormStackTop >= 0 ? FormStackEntries[size_t(FormStackTop)].FormName : QString();
    }
    reports::frmIntro* intro() const { return qobject_cast<reports::frmIntro*>(CurrentForm()); }
    reports::frmClient* client() const { return qobject_cast<reports::frmClient*>(CurrentForm()); }
    // The list's stand-in under its real name, as the list issue will register the screen.
    void registerList() {
        RegisterForm(screens::frmList, [] { return new StandInList; });
    }

    // Every report row as "last|first|client id|certificate|mark", in the list's order.
    QStringList reportRows() {
        openDb();
        SelectReportList(QString());
        QStringList rows;
        for (; !ReportList.eof(); ReportList.moveNext())
            rows << QStringLiteral("%1|%2|%3|%4|%5")
                        .arg(ReportList.getText("txtLast"), ReportList.getText("txtFirst"))
                        .arg(ReportList.getInt32("numClient_Id"))
                        .arg(ReportList.getText("txtCertNo"), ReportList.getText("txtExecutor"));
        CloseRecordset(ReportList);
        return rows;
    }
};

} // namespace test
