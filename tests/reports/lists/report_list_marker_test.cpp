// The report list under the program's own registrations, driven as a user drives it: clicks
// and keys on the grid, then Exclude, Delete and Done. The row the user sees selected is the
// one row that carries the marker and the one that the buttons mark.
#include "tests/reports/ReportListFixture.h"

#include "platform/widgets/FlexGrid.h"
#include "tests/support/GridMarkers.h"
#include "common/ScreenNames.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <functional>
#include <map>

using namespace test;

namespace {

class ReportListMarker : public ReportListTest {
protected:
    platform::FlexGrid* grid() const { return list()->grdReports; }

    void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}) {
        QKeyEvent press(QEvent::KeyPress, k, modifiers, text);
        QApplication::sendEvent(grid(), &press);
        if (!list()) // the key closed the list
            return;
        QKeyEvent release(QEvent::KeyRelease, k, modifiers, text);
        QApplication::sendEvent(grid(), &release);
    }
    void mouse(QEvent::Type type, int row, int col) {
        const QRect cell = grid()->visualRect(grid()->model()->index(row - 1, col));
        ASSERT_TRUE(cell.isValid()) << row;
        const QPointF at = cell.center();
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, grid()->viewport()->mapToGlobal(at), Qt::LeftButton, held,
                          Qt::NoModifier);
        QApplication::sendEvent(grid()->viewport(), &event);
    }
    void click(int row, int col = 0) {
        grid()->setTopRow(row);
        mouse(QEvent::MouseButtonPress, row, col);
        mouse(QEvent::MouseButtonRelease, row, col);
    }
    void doubleClick(int row) {
        click(row);
        mouse(QEvent::MouseButtonDblClick, row, 0);
        mouse(QEvent::MouseButtonRelease, row, 0);
    }

    std::vector<int> markers() const { return RowsWithMarker(*grid()); }
    // One marker, on the row the user sees selected, and the buttons that need a row enabled;
    // or no row selected, no marker and the buttons disabled.
    void expectMarkerOnSelectedRow(const std::string& step) {
        const int selected = grid()->SelectedRow();
        if (selected < 1) {
            EXPECT_TRUE(markers().empty()) << step;
            EXPECT_EQ(list()->selectedGridRow(), -1) << step;
        } else {
            EXPECT_EQ(markers(), std::vector<int>({selected})) << step;
            EXPECT_EQ(list()->selectedGridRow(), selected) << step;
        }
        EXPECT_EQ(list()->cmdRemove->isEnabled(), selected >= 1) << step;
        EXPECT_EQ(list()->cmdDelete->isEnabled(), selected >= 1) << step;
    }
};

TEST_F(ReportListMarker, EveryWayOfMovingCarriesTheMarkerAndTheButtonsMarkTheRowSeen) {
    const std::vector<int32_t> ids = addClients(0, 100);
    openList();
    ASSERT_EQ(grid()->Rows(), 101);
    list()->window()->resize(1000, 700);
    QCoreApplication::processEvents();
    expectMarkerOnSelectedRow("opened");
    EXPECT_EQ(grid()->SelectedRow(), -1);

    std::map<int, QString> expected; // report row -> mark
    // Each step moves as the user would, then presses a button (or none) on the row seen.
    const struct {
        const char* step;
        std::function<void()> move;
        int button; // 0 none, 1 Exclude, 2 Delete
    } steps[] = {
        {"click row 1", [&] { click(1); }, 0},
        {"page down", [&] { key(Qt::Key_PageDown); }, 0},
        {"down", [&] { key(Qt::Key_Down); }, 2},
        {"end", [&] { key(Qt::Key_End); }, 2},
        {"up", [&] { key(Qt::Key_Up); }, 1},
        {"page up", [&] { key(Qt::Key_PageUp); }, 2},
        {"home", [&] { key(Qt::Key_Home); }, 0},
        {"type 7", [&] { key(Qt::Key_7, Qt::NoModifier, QStringLiteral("7")); }, 1},
        {"click row 40", [&] { click(40, 3); }, 2},
        {"ctrl+end", [&] { key(Qt::Key_End, Qt::ControlModifier); }, 0},
        {"ctrl+home", [&] { key(Qt::Key_Home, Qt::ControlModifier); }, 0},
    };
    int previous = -1;
    for (const auto& s : steps) {
        s.move();
        expectMarkerOnSelectedRow(s.step);
        const int row = grid()->SelectedRow();
        ASSERT_GE(row, 1) << s.step;
        if (std::string(s.step) != "click row 1") {
            EXPECT_NE(row, previous) << s.step << ": the key did not move";
        }
        previous = row;
        if (s.button == 0)
            continue;
        const QString mark = s.button == 1 ? QStringLiteral("Exclude") : QStringLiteral("DELETE");
        (s.button == 1 ? list()->cmdRemove : list()->cmdDelete)->click();
        expected[row] = mark;
        expectMarkerOnSelectedRow(s.step);
        EXPECT_EQ(grid()->SelectedRow(), row) << s.step;
    }
    // The keys reached the rows a user expects of them.
    EXPECT_EQ(grid()->SelectedRow(), 1);
    EXPECT_EQ(expected.count(100), 1u) << "End goes to the last row";
    EXPECT_EQ(expected.count(99), 1u) << "Up from the last row";
    EXPECT_EQ(expected.count(7), 1u) << "typing 7 goes to row 7";
    EXPECT_EQ(expected.count(40), 1u);
    // Every row carries exactly the mark pressed on it while it was the row seen.
    for (int r = 1; r <= 100; ++r) {
        const auto it = expected.find(r);
        EXPECT_EQ(grid()->TextMatrix(r, 2), it == expected.end() ? QString() : it->second)
            << "row " << r;
    }

    // A double click leaves no row selected: no marker, and the buttons mark nothing.
    doubleClick(5);
    expectMarkerOnSelectedRow("double click");
    EXPECT_EQ(grid()->SelectedRow(), -1);
    list()->cmdDelete_Click();
    list()->cmdRemove_Click();
    EXPECT_EQ(grid()->TextMatrix(5, 2), QString());

    // Done asks once, with the number of appraisals to delete, and deletes exactly those rows.
    int deletes = 0;
    for (const auto& [row, mark] : expected)
        deletes += mark == QLatin1String("DELETE") ? 1 : 0;
    box.answerYes();
    list()->cmdCancel_Click();
    QCoreApplication::processEvents();
    EXPECT_EQ(box.questions(), QStringList({QStringLiteral("Rpt3")}));
    ASSERT_GE(box.calls.size(), 1u);
    EXPECT_TRUE(box.calls.front().text.contains(QStringLiteral(": %1.").arg(deletes)))
        << box.calls.front().text.toStdString();
    EXPECT_EQ(topName(), screens::frmClient);
    openDb();
    for (int r = 1; r <= 100; ++r) {
        const auto it = expected.find(r);
        const bool deleted = it != expected.end() && it->second == QLatin1String("DELETE");
        EXPECT_EQ(itemExists(ids[size_t(r - 1)]), !deleted) << "row " << r;
    }
    EXPECT_EQ(itemCount(), 100 - deletes);
}

TEST_F(ReportListMarker, EscActsAsDone) {
    addClients(0, 3);
    openList();
    // The keys reach the list from the start: the focus is inside it, not on a disabled button.
    list()->window()->activateWindow();
    QCoreApplication::processEvents();
    QWidget* focus =
        QApplication::focusWidget() ? QApplication::focusWidget() : list()->focusWidget();
    EXPECT_TRUE(focus && list()->isAncestorOf(focus) && focus->isEnabled())
        << (focus ? focus->objectName().toStdString() : std::string("no focus"));
    click(2);
    list()->cmdDelete_Click();
    box.answerNo();
    key(Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(box.questions(), QStringList({QStringLiteral("Rpt3")}));
    EXPECT_EQ(topName(), screens::frmClient);
    EXPECT_EQ(itemCount(), 3);
}

TEST_F(ReportListMarker, DoneWithNothingMarkedDeleteAsksNothingAndDeletesNothing) {
    addClients(0, 130);
    openList();
    // Marks set and taken away again, an Exclude kept, on two pages.
    click(1);
    list()->cmdDelete_Click();
    list()->cmdDelete_Click();
    click(2);
    list()->cmdRemove_Click();
    list()->cmdNext_Click();
    click(3);
    list()->cmdDelete_Click();
    list()->cmdRemove_Click();
    list()->cmdCancel_Click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(box.calls.empty()) << box.codes().join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(topName(), screens::frmClient);
    EXPECT_EQ(itemCount(), 130);
    EXPECT_EQ(storedMark(103), QStringLiteral("Exclude"));
}

} // namespace
