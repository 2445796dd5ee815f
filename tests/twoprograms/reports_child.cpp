// A second reports program on the same data folder, finding its own selection.
//
//   reports_child <appraisal database> <last name typed> [hold]
//
// Opens the database, finds the clients whose last name begins with the text typed, builds
// its report list from them as the list screen does when it loads, prints "built <rows>", and
// ends without removing its rows, as a program that the user left with Done and Exit. With
// "hold" it keeps its list open and waits, to be stopped dead, as a workstation that crashes.
#include "core/records.h"
#include "data/ReportRows.h"
#include "data/Clients.h"
#include "data/modDB.h"
#include "reports/frmClient.h"
#include "reports/modReportRows.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 2;
    DatabaseSelector = 0;
    OpenAppraisalDatabase(args[1]);
    const reports::ClientCriteria criteria =
        reports::ClientSearchCriteria(args[2], QString(), QString());
    SelectClientList(criteria.text, criteria.values);
    reports::ReportSelectionKind = reports::kSelectionByClient;
    const int error = reports::BuildReportRows();
    std::printf("built %d\n", int(SelectedItemCount));
    std::fflush(stdout);
    if (args.size() > 3 && args[3] == QLatin1String("hold")) {
        SelectReportList(QString());
        for (;;)
            QThread::sleep(1);
    }
    CloseAppraisalDatabase();
    return error == 0 ? 0 : 1;
}
