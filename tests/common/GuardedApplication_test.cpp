// The last guard where events are dispatched: a database error that a handler let through
// becomes the fatal "DB40" after every database has been closed; the program ends through
// the exit service, never through std::terminate. Any other failure is reported with "Err4"
// and the program goes on.
#include "common/GuardedApplication.h"
#include "platform/dao/Dao.h"
#include "tests/support/FakeServices.h"
#include "tests/support/TempFolder.h"

#include <QMouseEvent>
#include <QPushButton>
#include <functional>
#include <new>
#include <stdexcept>
#include <vector>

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
}

// A button whose mouse press handler fails as `fail` says, once per press.
class FailingButton : public QPushButton {
public:
    std::function<void()> fail;
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override {
        ++presses;
        if (fail)
            fail();
        QPushButton::mousePressEvent(event);
    }
};

TEST_F(GuardTest, AnyOtherFailureOfAHandlerIsReportedAndTheProgramGoesOn) {
    FailingButton button;
    const QPointF at(2, 2);
    const auto press = [&] {
        QMouseEvent event(QEvent::MouseButtonPress, at, button.mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        return DeliverGuarded([&] { return static_cast<QObject&>(button).event(&event); });
    };
    const struct {
        std::function<void()> fail;
        const char* text;
    } failures[] = {
        {[] { throw std::runtime_error("the photo list is empty"); }, "the photo list is empty"},
        {[] { throw std::bad_alloc(); }, "bad_alloc"},
        {[] { (void)std::vector<int>(3).at(7); }, "vector"},
    };
    int expectedPresses = 0;
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.text);
        box.calls.clear();
        button.fail = failure.fail;
        EXPECT_FALSE(press()); // the guard returns: the event was not handled
        EXPECT_EQ(box.codes(), QStringList({"Err4"}));
        EXPECT_TRUE(box.last().text.contains(QString::fromLatin1(failure.text)));
        EXPECT_EQ(button.presses, ++expectedPresses);
        // The program goes on: the next event is delivered and handled.
        box.calls.clear();
        button.fail = nullptr;
        EXPECT_TRUE(press());
        EXPECT_EQ(button.presses, ++expectedPresses);
        EXPECT_TRUE(box.calls.empty());
    }
}

} // namespace
