// The last guard where events are dispatched: a database error that a handler let through
// becomes the fatal "DB40" after every database has been closed; the program ends through
// the exit service, never through std::terminate.
#include "common/GuardedApplication.h"
#include "platform/dao/Dao.h"
#include "tests/support/FakeServices.h"
#include "tests/support/TempFolder.h"

#include <QPushButton>

using namespace test;
using platform::dao::DaoError;
using platform::dao::DBEngine;

namespace {

class GuardTest : public ServicesFixture {};

TEST_F(GuardTest, AnEscapedDatabaseErrorEndsWithDB40AfterClosingTheDatabases) {
    TempFolder folder;
    platform::dao::Database db = DBEngine().createDatabase(folder.file(QStringLiteral("a.mdb")));
    DBEngine().beginTrans();
    try {
        DeliverGuarded([]() -> bool {
            throw DaoError(3027, QStringLiteral("Cannot update. Database or object is read-only."));
        });
        ADD_FAILURE() << "the guard returned";
    } catch (const ProcessExited& e) {
        EXPECT_EQ(e.code, 1);
    }
    EXPECT_EQ(box.codes(), QStringList({"DB40"}));
    EXPECT_TRUE(box.last().text.contains(QStringLiteral("3027")));
    EXPECT_TRUE(box.last().text.contains(QStringLiteral("read-only")));
    EXPECT_EQ(DBEngine().transactionLevel(), 0);
    EXPECT_TRUE(DBEngine().openDatabases().empty());
    EXPECT_FALSE(db.isOpen());
}

TEST_F(GuardTest, EventsWithoutAnErrorPassThrough) {
    EXPECT_TRUE(DeliverGuarded([] { return true; }));
    EXPECT_FALSE(DeliverGuarded([] { return false; }));
    EXPECT_TRUE(box.calls.empty());
    // Other exceptions are not this guard's business.
    EXPECT_THROW(DeliverGuarded([]() -> bool { throw std::runtime_error("other"); }),
                 std::runtime_error);
}

} // namespace
