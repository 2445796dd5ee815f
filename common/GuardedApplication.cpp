#include "common/GuardedApplication.h"

#include "core/MessageCodes.h"
#include "core/modIniErr.h"
#include "platform/SystemServices.h"
#include "platform/dao/Dao.h"

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {
    platform::UseLocaleServiceForSorting();
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    return DeliverGuarded([&] { return QApplication::notify(receiver, event); });
}

namespace {

// True while the message of a failure is open.
bool gReporting = false;

// Reports a failure other than a database error; the program goes on.
void reportFailure(const char* what) {
    if (gReporting)
        return;
    gReporting = true;
    try {
        ShowErrorMessage(msg::Err4, QString::fromUtf8(what));
    } catch (const std::exception&) {
        // Not even the message could be shown (out of memory): the program goes on.
    }
    gReporting = false;
}

} // namespace

bool DeliverGuarded(const std::function<bool()>& deliver) {
    int number = 0;
    QString description;
    try {
        return deliver();
    } catch (const platform::dao::DaoError& e) {
        number = e.number();
        description = e.description();
    } catch (const std::exception& e) {
        reportFailure(e.what());
        return false;
    }
    // Outside the handler: nothing of the failed work is still on the stack.
    platform::dao::DBEngine().closeAllDatabases();
    ShowFatalError(msg::DB40, int16_t(number), description);
}
