/*
 * Makes a pair of new database files for copying and brackets a program run inside the test
 * process. An exit of the program arrives as a ProcessExited exception, and the teardown works on
 * the same global recordsets, forms and databases as the run.
 */
#include "tests/support/ProgramRun.h"

#include "common/frmMDIMain.h"
#include "common/modDispatch.h"
#include "data/AppraisalSchema.h"
#include "data/Clients.h"
#include "data/Jewelry.h"
#include "data/ParameterSchema.h"
#include "data/ReportRows.h"
#include "data/modDB.h"
#include "data/modPM.h"
#include "platform/SingleInstance.h"
#include "tests/support/FakeServices.h"
#include "tests/support/TempFolder.h"

#include <QCoreApplication>

namespace test {

QString ProgramTemplateFolder() {
    static TempFolder folder;
    // The static's initializer runs on the first call alone; later calls return the same folder.
    static const bool made = [] {
        data::CreateParameterDatabase(folder.file(QStringLiteral("pagewright.MDB")));
        data::CreateAppraisalDatabase(folder.file(QStringLiteral("DUDIVERU.MDB")), 5);
        return true;
    }();
    (void)made;
    return folder.path();
}

bool StartProgram(void (*main)()) {
    try {
        main();
        QCoreApplication::processEvents();
        return true;
    } catch (const ProcessExited&) {
        return false;
    }
}

void EndProgram() {
    if (frmMDIMain::instance()) {
        // An exit raised while forms unload is swallowed, so the main window is still deleted and
        // the databases still closed.
        try {
            UnloadAllForms();
        } catch (const ProcessExited&) {
        }
        delete frmMDIMain::instance();
    }
    // Lists go before the databases below them.
    for (platform::dao::Recordset* list : std::initializer_list<platform::dao::Recordset*>{
             &LoginList, &ClientList, &JewelryList, &ReportList, &ReportsTable})
        CloseRecordset(*list);
    CloseParameterDatabase();
    DatabaseSelector = 0;
    CloseAppraisalDatabase();
    platform::releaseSingleInstanceLock();
    SetFormStackHooks({});
    ClearFormRegistry();
    ClearReturnHandlers();
    QCoreApplication::processEvents();
}

} // namespace test
