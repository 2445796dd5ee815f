// A second program on one appraisal database, for the tests of programs that write at once.
//
//   writer_child <database> save <client id> <count> <tag>
//       saves <count> new items under the client, each in a transaction of its own as the
//       appraisal menu saves, with the certificate numbers "<tag>-1" .. "<tag>-<count>";
//   writer_child <database> delete <client id> <first item id> <count> <batch>
//       deletes the items <first> .. <first + count - 1> of the client, <batch> of them in
//       each transaction, as the report list deletes its marked appraisals;
//   writer_child <parameter database> setup-finish <count> <ignored> <ignored>
//       stores <count> setups, each in one transaction as the setup program's Finish does:
//       setup n has the grading system name and the first screen label "gen n";
//   writer_child <database> resave <client id> <item id> <ignored>
//       loads the item and saves it again as the appraisal menu saves a changed item (the
//       item is deleted and stored anew under a new id), in one transaction;
//   writer_child <database> client-as-nobody <ignored> <ignored> <ignored>
//       saves one new client, as the user "nobody" when started by the administrator (whom
//       file permissions do not bind).
//
// Says "ready" once the database is open and waits for a line on its input; then prints
// one line: "ops=N failed=F waited=W longest_wait_ms=L" (operations done, operations
// refused, transactions whose start waited for the other program, the longest such wait)
// and exits 0 when every operation was done.
#include "core/records.h"
#include "data/Clients.h"
#include "data/Jewelry.h"
#include "data/TransactionGuard.h"
#include "data/modDB.h"
#include "data/modPM.h"
#include "platform/dao/Dao.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <grp.h>
#include <unistd.h>

namespace {

constexpr unsigned long kPauseMs = 3;

struct Tally {
    int ops = 0;
    int failed = 0;
    int waited = 0;
    qint64 longestWaitMs = 0;

    // Runs one transaction; a start that took over a millisecond waited for the other
    // program's lock.
    void run(const std::function<void()>& work) {
        try {
            QElapsedTimer timer;
            timer.start();
            data::TransactionGuard guard;
            const qint64 waitedNs = timer.nsecsElapsed();
            if (waitedNs > 1'000'000) {
                ++waited;
                longestWaitMs = std::max(longestWaitMs, waitedNs / 1'000'000);
            }
            data::KeepItemRecords(guard);
            work();
            guard.commit();
            ++ops;
            // A program does other work between two saves (a screen, a question); a loop
            // that begins its next write at once would win the lock over and over again.
            QThread::msleep(kPauseMs);
        } catch (const platform::dao::DaoError& e) {
            ++failed;
            std::fprintf(stderr, "refused: %d %s\n", e.number(), qPrintable(e.description()));
        }
    }
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 6)
        return 2;
    const QString mode = args[2];
    if (mode == QLatin1String("client-as-nobody") && geteuid() == 0) {
        constexpr uid_t kNobody = 65534;
        if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)
            return 3;
    }
    if (mode == QLatin1String("setup-finish"))
        OpenParameterDatabase(args[1]);
    else
        OpenAppraisalDatabase(args[1]);
    CurrentClient.numClient_Id = args[3].toInt();
    // Both programs start writing together: each says it is ready and waits for a line.
    std::printf("ready\n");
    std::fflush(stdout);
    char line[16];
    if (!std::fgets(line, sizeof line, stdin))
        return 2;
    Tally tally;
    if (mode == QLatin1String("save")) {
        const int count = args[4].toInt();
        for (int i = 1; i <= count; ++i) {
            tally.run([&] {
                CurrentJewelry = Jewelry_Rec{};
                CurrentJewelry.numJewelry_Id = -1;
                CurrentJewelry.txtCertNo = QStringLiteral("%1-%2").arg(args[5]).arg(i);
                CurrentJewelry.txtDesc =
                    QStringLiteral("A ring saved while another program deletes");
                SaveNewJewelryItem();
            });
        }
    } else if (mode == QLatin1String("delete") && args.size() >= 7) {
        const int first = args[4].toInt();
        const int count = args[5].toInt();
        const int batch = std::max(1, args[6].toInt());
        for (int start = first; start < first + count; start += batch) {
            tally.run([&] {
                for (int id = start; id < std::min(start + batch, first + count); ++id) {
                    CurrentJewelry.numJewelry_Id = id;
                    DeleteJewelryItem();
                }
            });
        }
    } else if (mode == QLatin1String("resave")) {
        tally.run([&] {
            CurrentJewelry.numJewelry_Id = args[4].toInt();
            if (!LoadJewelryItem() || !DeleteJewelryItem())
                throw platform::dao::DaoError(platform::dao::errors::RecordDeleted,
                                              QStringLiteral("no such item"));
            CurrentJewelry.txtDesc += QStringLiteral(" (saved by the other program)");
            SaveNewJewelryItem();
        });
    } else if (mode == QLatin1String("setup-finish")) {
        LoadFactors();
        LoadScreenLabels();
        const int count = args[3].toInt();
        for (int i = 1; i <= count; ++i) {
            tally.run([i] {
                const QString generation = QStringLiteral("gen %1").arg(i);
                Factors.Grading_System = generation;
                SaveFactors();
                ScreenLabels[0] = generation;
                SaveScreenLabels();
            });
        }
        CloseParameterDatabase();
    } else if (mode == QLatin1String("client-as-nobody")) {
        tally.run([] {
            CurrentClient = Client_Rec{};
            CurrentClient.numClient_Id = -1;
            CurrentClient.txtLast = QStringLiteral("Kahn");
            AddClientRecord();
        });
    } else {
        return 2;
    }
    if (mode != QLatin1String("setup-finish"))
        CloseAppraisalDatabase();
    std::printf("ops=%d failed=%d waited=%d longest_wait_ms=%lld\n", tally.ops, tally.failed,
                tally.waited, static_cast<long long>(tally.longestWaitMs));
    return tally.failed == 0 ? 0 : 1;
}
