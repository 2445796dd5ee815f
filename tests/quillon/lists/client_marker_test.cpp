// The client search searched again and moved through with keys: after every search and key
// the list shows one row marker, on the row that Select opens.
#include "common/ScreenNames.h"
#include "common/frmMDIMain.h"
#include "common/modDispatch.h"
#include "core/records.h"
#include "data/AppraisalSchema.h"
#include "data/Clients.h"
#include "data/modDB.h"
#include "platform/widgets/FlexGrid.h"
#include "tests/support/GridMarkers.h"
#include "quillon/frmClients.h"
#include "quillon/frmMain.h"
#include "quillon/modReturn.h"
#include "tests/quillon/ScreenFixture.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>

#include <sqlite3.h>

using namespace test;
using quillon::frmClients;

namespace {

// Fixture that runs the real Quillon screens on a database of its own, with the menu opened above
// the intro screen. The helpers work on whatever form is current, so a test must open the client
// search before it calls find, key or markers.
class ClientMarker : public QuillonScreenTest {
protected:
    // The order matters: the folders must exist before the database is created in DATA, and the
    // forms must be registered before GoToForm and CallForm ask for them by name.
    ClientMarker() {
        QDir().mkpath(programDir.file(QStringLiteral("BMPS")));
        QDir().mkpath(programDir.file(QStringLiteral("DATA")));
        const QString db = programDir.file(QStringLiteral("DATA/DUDIVERU.MDB"));
        data::CreateAppraisalDatabase(db, data::schema::kAppraisalVersion);
        DatabaseSelector = 0;
        OpenAppraisalDatabase(db);
        quillon::RegisterQuillonForms();
        for (const char* name :
             {screens::frmJewelrys, screens::frmCertype, screens::frmDetails, screens::frmPrint})
            RegisterForm(QString::fromLatin1(name), [] { return new platform::Form; });
        // No pointer is kept here; the window is reached through instance(), and the destructor
        // deletes it the same way.
        new frmMDIMain;
        frmMDIMain::instance()->show();
        GoToForm(screens::frmIntro);
        CallForm(screens::frmMain, 1);
    }
    // Takes things down from the user of each thing to its owner: forms before the main window,
    // the client recordset before its database. The last call handles events still queued while
    // the base fixture exists.
    ~ClientMarker() override {
        UnloadAllForms();
        delete frmMDIMain::instance();
        CloseRecordset(ClientList);
        CloseAppraisalDatabase();
        QCoreApplication::processEvents();
    }

    // The record is blanked first, so that no field of the client added before carries over into
    // this one.
    static void addClient(const char* last, const char* first) {
        CurrentClient = Client_Rec{};
        CurrentClient.numClient_Id = -1;
        CurrentClient.txtLast = QString::fromUtf8(last);
        CurrentClient.txtFirst = QString::fromUtf8(first);
        AddClientRecord();
    }
    // Null when another form is on top, so grid() and the helpers built on it may be used only
    // while the search is the current form.
    frmClients* search() const { return qobject_cast<frmClients*>(CurrentForm()); }
    platform::FlexGrid* grid() const { return search()->grdClients; }

    void find(const char* last) {
        search()->txtLast->setText(QString::fromUtf8(last));
        search()->cmdFind_Click();
    }
    // The press goes straight to the grid, whatever has the focus, and sendEvent returns once it
    // is handled, so the marker can be checked at once.
    void key(int k) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(grid(), &press);
    }
    std::vector<int> markers() const { return RowsWithMarker(*grid()); }
    // One marker, on the row that Select acts on; Select opens that row's client.
    void expectOneMarkerOnTheRowSelectOpens(const std::string& step) {
        const int row = grid()->Row();
        // Comparing the whole vector catches a missing marker, one on the wrong row and a second
        // one left behind.
        EXPECT_EQ(markers(), std::vector<int>({row})) << step;
        EXPECT_EQ(search()->markerRow(), row) << step;
        // Row 0 is the header and rows past the count hold no client, so there is nothing for
        // Select to open.
        if (row < 1 || row > search()->listedCount())
            return;
        // Read before Select: once the client record is on top, grid() no longer finds the search.
        const QString last = grid()->TextMatrix(row, 1);
        search()->cmdUpdate_Click();
        ASSERT_EQ(topName(), QLatin1String(screens::frmClient)) << step;
        EXPECT_EQ(CurrentClient.txtLast, last) << step;
        CloseFormCancel();
        QCoreApplication::processEvents();
        ASSERT_EQ(topName(), QLatin1String(screens::frmClients)) << step;
    }
};

TEST_F(ClientMarker, ASecondSearchAndEveryKeyLeaveOneMarkerOnTheRowSelectOpens) {
    for (const char* last : {"Abel", "Adams", "Baker", "Bell", "Bond"})
        addClient(last, "X");
    qobject_cast<quillon::frmMain*>(FindLoadedForm(screens::frmMain))->cmdClient_Click();
    ASSERT_EQ(topName(), QLatin1String(screens::frmClients));

    find("");
    ASSERT_EQ(search()->listedCount(), 5);
    expectOneMarkerOnTheRowSelectOpens("first search");
    // The user chooses row 1, then searches again: a shorter list.
    grid()->setRow(1);
    search()->grdClients_Click();
    expectOneMarkerOnTheRowSelectOpens("row 1 clicked");
    // B matches Baker, Bell and Bond. The list shrinks from five to three and then, with A, to
    // two, so a marker kept from a longer list would show up.
    find("B");
    ASSERT_EQ(search()->listedCount(), 3);
    expectOneMarkerOnTheRowSelectOpens("second search");
    find("A");
    ASSERT_EQ(search()->listedCount(), 2);
    expectOneMarkerOnTheRowSelectOpens("third search");

    find("");
    // Which row a key leads to is not checked, only that marker, current row and opened client
    // agree. Each check ends back on the search, so the next key goes to the same list.
    for (int k : {Qt::Key_Up, Qt::Key_Up, Qt::Key_Home, Qt::Key_Down, Qt::Key_PageDown}) {
        key(k);
        expectOneMarkerOnTheRowSelectOpens("key " + std::to_string(k));
    }
}

// A client whose stored date no screen writes (a year beyond any date) still lists, by its
// names, and opens; a client whose id is refused is left out, and "DB211" names its
// appraisals. The other clients list as usual.
TEST_F(ClientMarker, AClientWithARefusedStoredValueListsByItsNamesOrIsNamed) {
    for (const char* last : {"Abel", "Adams", "Baker"})
        addClient(last, "X");
    // Writes through a separate SQLite connection, past the program's own code, which is how a
    // value that no screen stores gets into the file. The client list is closed first.
    const auto damage = [this](const char* sql) {
        CloseRecordset(ClientList);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(programDir.file(QStringLiteral("DATA/DUDIVERU.MDB")).toUtf8(), &db),
                  SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        sqlite3_close(db);
    };
    qobject_cast<quillon::frmMain*>(FindLoadedForm(screens::frmMain))->cmdClient_Click();
    ASSERT_EQ(topName(), QLatin1String(screens::frmClients));

    damage("UPDATE \"1Clients\" SET numU_Year = 70000 WHERE txtLast = 'Adams'");
    box.calls.clear();
    find("");
    EXPECT_TRUE(box.codes().isEmpty()) << box.codes().join(u',').toStdString();
    ASSERT_EQ(search()->listedCount(), 3);
    // Names sort as Abel, Adams, Baker, so the damaged client keeps its usual place in row 2.
    EXPECT_EQ(grid()->TextMatrix(2, 1), QStringLiteral("Adams"));
    grid()->setRow(2);
    search()->grdClients_Click();
    expectOneMarkerOnTheRowSelectOpens("a client with a refused date");

    // 5000000000 is above 2147483647, the largest value an int32_t id can hold. The item inserted
    // next carries the same number, which ties certificate C-7 to Baker.
    damage("UPDATE \"1Clients\" SET numClient_ID = 5000000000 WHERE txtLast = 'Baker'");
    damage("INSERT INTO \"2Jewelry\" (numClient_ID, txtCertNo) VALUES (5000000000, 'C-7')");
    box.calls.clear();
    find("");
    ASSERT_EQ(box.codes(), QStringList({QStringLiteral("DB211")}));
    EXPECT_TRUE(box.last().text.contains(QStringLiteral("Baker")));
    EXPECT_TRUE(box.last().text.contains(QStringLiteral("C-7")));
    ASSERT_EQ(search()->listedCount(), 2);
    EXPECT_EQ(grid()->TextMatrix(1, 1), QStringLiteral("Abel"));
    EXPECT_EQ(grid()->TextMatrix(2, 1), QStringLiteral("Adams"));
    expectOneMarkerOnTheRowSelectOpens("a client with a refused id left out");
}

} // namespace
