// A second reports program on the same data folder, finding its own selection.
//
//   reports_child <appraisal database> <last name typed> [hold]
//
// Opens the database, finds the clients whose last name begins with the text typed, builds
// its report list from them as the list screen does when it loads, prints "built <rows>", and
// ends without removing its rows, as a program that the user left with Done and Exit. With
// "hold" it keeps its list open and waits, to be stopped dead, as a workstation that crashes.
//
//   reports_child <appraisal database> <last name typed> together [pause]
//
// Opens the database, prints "ready" and waits for a line on its input, so that several of
// them press Find at the same moment; then finds and builds, and prints "built <rows> listed
// <rows of the list as read back> error <the build's error number>". With "pause" the build
// stops at its first step (the first client copied, its read under way), prints "building"
// and goes on at the next line of its input.
#include "core/Progress.h"
#include "core/records.h"
#include "data/ReportRows.h"
#include "data/Clients.h"
#include "data/modDB.h"
#include "reports/frmClient.h"
#include "reports/modReportRows.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>
#include <cstdlib>

namespace {

void waitForLine() {
    char line[64];
    if (!std::fgets(line, sizeof line, stdin))
        std::exit(3);
}

// Stops the build at its first step until told to go on.
class PauseAtFirstStep : public core::Progress {
public:
    void setBarValue(int) override {
        if (paused_)
            return;
        paused_ = true;
        std::printf("building\n");
        std::fflush(stdout);
        waitForLine();
    }

private:
    bool paused_ = false;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 2;
    const bool together = args.size() > 3 && args[3] == QLatin1String("together");
    PauseAtFirstStep pause;
    if (together && args.size() > 4 && args[4] == QLatin1String("pause"))
        core::setProgress(&pause);
    DatabaseSelector = 0;
    OpenAppraisalDatabase(args[1]);
    if (together) {
        std::printf("ready\n");
        std::fflush(stdout);
        waitForLine();
    }
    const reports::ClientCriteria criteria =
        reports::ClientSearchCriteria(args[2], QString(), QString());
    SelectClientList(criteria.text, criteria.values);
    reports::ReportSelectionKind = reports::kSelectionByClient;
    const int error = reports::BuildReportRows();
    if (together) {
        int listed = -1;
        try {
            SelectReportList(QString());
            listed = ReportList.recordCount();
            ReportList.close();
        } catch (const platform::dao::DaoError&) {
        }
        std::printf("built %d listed %d error %d\n", int(SelectedItemCount), listed, error);
        std::fflush(stdout);
        CloseAppraisalDatabase();
        return error == 0 ? 0 : 1;
    }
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
