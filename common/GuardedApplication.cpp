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

bool DeliverGuarded(const std::function<bool()>& deliver) {
    int number = 0;
    QString description;
    try {
        return deliver();
    } catch (const platform::dao::DaoError& e) {
        number = e.number();
        description = e.description();
    }
    // Outside the handler: nothing of the failed work is still on the stack.
    platform::dao::DBEngine().closeAllDatabases();
    ShowFatalError(msg::DB40, int16_t(number), description);
}
