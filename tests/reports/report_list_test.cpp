// The report list: pages of 100 rows, the row marker, the marks and their saving, Print List
// through a stand-in preview, and Done with the deletion of the appraisals marked DELETE.
#include "tests/reports/ReportListFixture.h"

#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/Twips.h"
#include "print/RecordingSurface.h"
#include "print/modPrint.h"
#include "print/modPrintPreview.h"
#include "tests/print/PreviewDriver.h"
#include "common/ScreenNames.h"

#include <QGroupBox>
#include <QScrollBar>

#include <sqlite3.h>

using namespace test;

namespace {

// The four rounds share one database that only grows, so the sizes have to stay in ascending
// order. Each round opens the list anew and closes it with end() before more clients are added.
TEST_F(ReportListTest, PagesOfAHundredRowsByListSize) {
    addClient(QStringLiteral("Zed")); // a client without items: the list may be empty
    int have = 0;
    const struct {
        int size;
        int pageRows; // data rows on page 1
    } cases[] = {{0, 0}, {100, 100}, {101, 100}, {250, 100}};
    for (const auto& c : cases) {
        // The second argument is the total to reach, not a number to add: going from 100 to 101
        // adds one client, and the count label must then read 101.
        addClients(have, c.size);
        have = c.size;
        openList();
        auto* l = list();
        ASSERT_NE(l, nullptr) << c.size;
        EXPECT_EQ(l->lblCount->text(), QString::number(c.size));
        EXPECT_EQ(SelectedItemCount, c.size);
        // Rows() counts the header too: a full page gives 101 and an empty list gives 1.
        EXPECT_EQ(l->grdReports->Rows(), c.pageRows + 1) << c.size;
        EXPECT_EQ(l->grdReports->TextMatrix(0, 3), QStringLiteral("Last Name"));
        EXPECT_EQ(l->grdReports->TextMatrix(0, 2), QStringLiteral("Operation"));
        EXPECT_TRUE(l->grdReports->TextMatrix(0, 0).isEmpty());
        EXPECT_FALSE(l->cmdPrevious->isEnabled());
        // Exactly 100 items is the edge case: the page is full but nothing follows, so Next stays
        // disabled. One more item enables it.
        EXPECT_EQ(l->cmdNext->isEnabled(), c.size > 100) << c.size;
        EXPECT_FALSE(l->cmdRemove->isEnabled());
        EXPECT_FALSE(l->cmdDelete->isEnabled());
        if (c.size > 0) {
            EXPECT_EQ(l->grdReports->TextMatrix(1, 0), QStringLiteral("1"));
            EXPECT_EQ(l->grdReports->TextMatrix(1, 3), lastName(1));
            EXPECT_EQ(l->grdReports->TextMatrix(c.pageRows, 0), QString::number(c.pageRows));
        } else {
            // With no data rows, a click where row 1 would be must not enable the buttons, since
            // they would have nothing to mark.
            clickRow(1);
            EXPECT_FALSE(l->cmdRemove->isEnabled());
            EXPECT_FALSE(l->cmdDelete->isEnabled());
        }
        if (c.size == 101) {
            l->cmdNext_Click();
            // The row left over from 101 gets a page of its own: the header and one row. Column 0
            // holds the number within the whole list, so grid row 1 reads 101.
            EXPECT_EQ(l->grdReports->Rows(), 2);
            EXPECT_EQ(l->grdReports->TextMatrix(1, 0), QStringLiteral("101"));
            EXPECT_EQ(l->grdReports->TextMatrix(1, 3), lastName(101));
            EXPECT_FALSE(l->cmdNext->isEnabled());
            EXPECT_TRUE(l->cmdPrevious->isEnabled());
        }
        if (c.size == 250) {
            clickRow(5);
            EXPECT_TRUE(l->grdReports->hasCellPicture(5, 0));
            l->cmdNext_Click();
            // Grid row 5 now shows report row 105. A picture left in the cell would show an item
            // as selected that nobody clicked.
            EXPECT_FALSE(l->grdReports->hasCellPicture(5, 0)); // the marker stays on page 1
            EXPECT_EQ(l->selectedGridRow(), -1);
            EXPECT_FALSE(l->cmdRemove->isEnabled());
            l->cmdNext_Click();
            // The third page holds 250 - 200 = 50 items, which makes 51 rows with the header.
            EXPECT_EQ(l->grdReports->Rows(), 51);
            EXPECT_EQ(l->grdReports->TextMatrix(50, 0), QStringLiteral("250"));
            // Going back from the last page gives rows 101 to 200, the one page of this list with
            // a neighbour on both sides, so both paging buttons must be enabled.
            l->cmdPrevious_Click();
            EXPECT_EQ(l->grdReports->Rows(), 101);
            EXPECT_EQ(l->grdReports->TextMatrix(1, 0), QStringLiteral("101"));
            EXPECT_EQ(l->grdReports->TextMatrix(100, 0), QStringLiteral("200"));
            EXPECT_EQ(l->grdReports->TextMatrix(100, 3), lastName(200));
            EXPECT_TRUE(l->cmdNext->isEnabled());
            EXPECT_TRUE(l->cmdPrevious->isEnabled());
        }
        EXPECT_TRUE(box.calls.empty()) << box.codes().join(QLatin1Char(',')).toStdString();
        end();
    }
}

TEST_F(ReportListTest, AClickCarriesTheMarkerAndADoubleClickLeavesNoRowSelected) {
    addClients(0, 3);
    openList();
    auto* l = list();
    clickRow(2);
    EXPECT_EQ(l->selectedGridRow(), 2);
    EXPECT_TRUE(l->cmdRemove->isEnabled());
    EXPECT_TRUE(l->cmdDelete->isEnabled());
    clickRow(3);
    EXPECT_FALSE(l->grdReports->hasCellPicture(2, 0));
    EXPECT_TRUE(l->grdReports->hasCellPicture(3, 0));
    // The first click of a double click selects the row; the double click takes it away.
    clickRow(1);
    // The handler is called directly, so clickRow has to play the first click. Without it row 3
    // would still be the selected one, and the picture check on row 1 would prove nothing.
    l->grdReports_DblClick();
    EXPECT_EQ(l->selectedGridRow(), -1);
    EXPECT_FALSE(l->grdReports->hasCellPicture(1, 0));
    EXPECT_FALSE(l->cmdRemove->isEnabled());
    EXPECT_FALSE(l->cmdDelete->isEnabled());
    EXPECT_EQ(l->grdReports->TextMatrix(1, 2), QString()); // a click never marks
}

// All steps act on the same row, each starting from the mark the step before left. Pressing the
// same button again clears its mark, and pressing the other one replaces it: Exclude, then Delete,
// gives DELETE and never both.
TEST_F(ReportListTest, ExcludeAndDeleteToggleOneMarkPerRow) {
    addClients(0, 1);
    openList();
    auto* l = list();
    clickRow(1);
    const struct {
        bool exclude;
        const char* after;
    } steps[] = {{true, "Exclude"}, {true, ""},        {false, "DELETE"}, {false, ""},
                 {true, "Exclude"}, {false, "DELETE"}, {true, "Exclude"}};
    for (const auto& s : steps) {
        if (s.exclude)
            l->cmdRemove_Click();
        else
            l->cmdDelete_Click();
        EXPECT_EQ(l->grdReports->TextMatrix(1, 2), QLatin1String(s.after));
        // The flag stays set even when a step brings the cell back to blank, as the second one
        // does. It tells that a mark was touched, not that the marks differ from the stored ones.
        EXPECT_TRUE(l->marksChanged());
    }
}

TEST_F(ReportListTest, MarksAreSavedWhenThePageChangesAndShownAgain) {
    addClients(0, 150);
    openList();
    auto* l = list();
    // The second argument picks the button: true presses Exclude, false presses Delete. The row is
    // the grid row of the page shown, while storedMark() takes the row number in the whole list.
    mark(3, false);
    mark(7, true);
    l->cmdNext_Click();
    // Nothing but the page change has happened since the marks were set, so finding them stored
    // shows that Next writes the page it leaves. Previous must do the same for row 102 below.
    EXPECT_EQ(storedMark(3), QStringLiteral("DELETE"));
    EXPECT_EQ(storedMark(7), QStringLiteral("Exclude"));
    mark(2, true); // row 102
    l->cmdPrevious_Click();
    EXPECT_EQ(storedMark(102), QStringLiteral("Exclude"));
    EXPECT_EQ(l->grdReports->TextMatrix(3, 2), QStringLiteral("DELETE"));
    EXPECT_EQ(l->grdReports->TextMatrix(7, 2), QStringLiteral("Exclude"));
    // A row between the two marked ones stays blank, so the marks came back to their own rows.
    EXPECT_EQ(l->grdReports->TextMatrix(4, 2), QString());
    EXPECT_EQ(reports::ListMarksSaved, kTrue);
}

// Printing and exporting go through the whole list, but paging must carry on from the page shown.
// With 120 items, Next has to give rows 101 to 120 after either of them, so the last item sits in
// grid row 20.
TEST_F(ReportListTest, NextAfterPrintListOrExportShowsTheFollowingRows) {
    addClients(0, 120);
    PreviewStandIn preview;
    openList();
    auto* l = list();
    EXPECT_TRUE(l->cmdPrint->isEnabled());
    l->cmdPrint_Click();
    l->cmdNext_Click();
    EXPECT_EQ(l->grdReports->TextMatrix(1, 0), QStringLiteral("101"));
    l->cmdPrevious_Click();
    // The answer has to be in place before the click, because the export asks for its file while
    // cmdSave_Click runs.
    dialogs.answerFile(programDir.file(QStringLiteral("list.txt")));
    l->cmdSave_Click();
    l->cmdNext_Click();
    EXPECT_EQ(l->grdReports->TextMatrix(1, 0), QStringLiteral("101"));
    EXPECT_EQ(l->grdReports->TextMatrix(20, 3), lastName(120));
    EXPECT_EQ(box.codes(), QStringList({QStringLiteral("Rpt1")}));
}

TEST_F(ReportListTest, PrintListSavesTheMarksFirstAndPreviewsTheUnmarkedRowsInListMode) {
    addClients(0, 5);
    PreviewStandIn preview;
    openList();
    auto* l = list();
    mark(2, true);
    mark(4, false);
    CompositionMode = 0;
    l->cmdPrint_Click();
    ASSERT_EQ(preview.calls, 1);
    EXPECT_EQ(preview.mode, ModeListReport);
    // The count covers the whole list, marked rows included. Only the rows themselves are
    // filtered, and either mark takes a row out: 2 by Exclude, 4 by DELETE.
    EXPECT_EQ(preview.count, 5);
    EXPECT_EQ(preview.unmarked, QStringList({lastName(1), lastName(3), lastName(5)}));
    EXPECT_TRUE(box.calls.empty());
}

TEST_F(ReportListTest, PrintListOnAnEmptyListWarnsAndIsOfferedWithThePreviewWindow) {
    addClient(QStringLiteral("Zed")); // a client without items
    {
        PreviewStandIn preview;
        openList();
        list()->cmdPrint_Click();
        EXPECT_EQ(preview.calls, 0);
        EXPECT_EQ(box.codes(), QStringList({QStringLiteral("Rpt2")}));
        end();
    }
    // Without a stand-in, Print List shows the print layer's preview window.
    openList();
    EXPECT_TRUE(list()->cmdPrint->isEnabled());
}

// A list longer and wider than the grid opens at its first row and first column: the row
// numbers and the marks are in view, on the first page and on the next.
TEST_F(ReportListTest, EachPageOpensAtItsFirstRowAndFirstColumn) {
    addClients(0, 150);
    openList();
    auto* l = list();
    const auto atTopLeft = [l] {
        // Pending layout events have to run first, or the scroll bars would be read before they
        // have their final ranges.
        QCoreApplication::processEvents();
        platform::FlexGrid* g = l->grdReports;
        // Both maxima must be above zero, or the checks for position 0 would prove nothing: a grid
        // that fits its contents cannot be scrolled anywhere else.
        EXPECT_GT(g->verticalScrollBar()->maximum(), 0);
        EXPECT_GT(g->horizontalScrollBar()->maximum(), 0);
        EXPECT_EQ(g->verticalScrollBar()->value(), 0);
        EXPECT_EQ(g->horizontalScrollBar()->value(), 0);
        // The first data row is 1, as row 0 is the header.
        EXPECT_EQ(g->TopRow(), 1);
        EXPECT_EQ(g->columnAt(0), 0);
    };
    atTopLeft();
    l->cmdNext_Click();
    atTopLeft();
}

TEST_F(ReportListTest, TheWindowKeepsItsSmallestSize) {
    addClients(0, 2);
    openList();
    auto* l = list();
    // The opening size is also the smallest one. At 96 dots per inch a pixel is 15 twips, so this
    // is 601 by 335 pixels, and the 100 by 100 asked for below is far under it.
    EXPECT_EQ(l->widthTwips(), 9015);
    EXPECT_EQ(l->heightTwips(), 5025);
    l->frame()->resize(100, 100);
    QCoreApplication::processEvents();
    EXPECT_GE(l->widthTwips(), 9015);
    EXPECT_GE(l->heightTwips(), 5025);
    l->setSizeTwips(12000, 8000);
    QCoreApplication::processEvents();
    // The panel and the grid fill the window within the margin.
    EXPECT_EQ(l->fraJewelrys->geometry().right() + 1 + platform::toPixels(120), l->width());
    EXPECT_GT(l->grdReports->height(), platform::toPixels(2500));
    EXPECT_LE(l->pnlCommands->geometry().bottom(), l->height());
}

TEST_F(ReportListTest, DoneWithoutMarkChangesClosesWithoutAQuestion) {
    addClients(0, 3);
    openList();
    // Selecting a row moves the marker but changes no mark, so Done has nothing to ask about.
    clickRow(1);
    list()->cmdCancel_Click();
    QCoreApplication::processEvents();
    EXPECT_EQ(topName(), screens::frmClient);
    EXPECT_TRUE(box.calls.empty());
    EXPECT_FALSE(ReportList.isOpen());
}

TEST_F(ReportListTest, DoneAfterAMarkWasSetAndClearedAsksNothingAndDeletesNothing) {
    addClients(0, 3);
    openList();
    mark(1, false);
    // The second press clears the mark, yet marksChanged() stays true after such a toggle. Done
    // must therefore decide by the DELETE marks that remain, not by that flag.
    mark(1, false);
    list()->cmdCancel_Click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(box.calls.empty()) << box.codes().join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(topName(), screens::frmClient);
    EXPECT_EQ(itemCount(), 3);
}

TEST_F(ReportListTest, YesDeletesExactlyTheAppraisalsMarkedDeleteOnEveryPage) {
    // The ids count from 0 and the rows from 1, so row 2 is ids[1] and row 104 is ids[103].
    const std::vector<int32_t> ids = addClients(0, 105, /*withParts=*/true);
    openList();
    auto* l = list();
    mark(2, false);
    mark(3, true);
    l->cmdNext_Click();
    mark(4, false); // row 104
    const int partsBefore = partRows();
    box.answerYes();
    l->cmdCancel_Click();
    QCoreApplication::processEvents();
    // The closing message ends with the length of the list and the number of records deleted: 105
    // listed, 2 deleted, one on each page.
    EXPECT_TRUE(box.last().text.endsWith(QStringLiteral(" 105: 2 Jewelry records.")))
        << box.last().text.toStdString();
    EXPECT_EQ(topName(), screens::frmClient);
    openDb();
    EXPECT_FALSE(itemExists(ids[1]));
    EXPECT_FALSE(itemExists(ids[103]));
    EXPECT_TRUE(itemExists(ids[2])); // excluded, not deleted
    EXPECT_EQ(itemCount(), 103);
    // The part rows of a deleted appraisal go with it, and those of the excluded and unmarked ones
    // stay.
    EXPECT_EQ(partRows(), partsBefore - 2 * kPartRowsPerItem);
}

TEST_F(ReportListTest, AnAppraisalDeletedBehindTheListsBackIsNotCounted) {
    const std::vector<int32_t> ids = addClients(0, 3);
    openList();
    mark(1, false);
    mark(2, false);
    deleteItem(ids[0]); // as the appraisal program would
    box.answerYes();
    list()->cmdCancel_Click();
    QCoreApplication::processEvents();
    // The number is that of the records really deleted, not of the marks: two rows were marked,
    // but one was already gone. Of three items, one is left.
    EXPECT_TRUE(box.last().text.endsWith(QStringLiteral(" 3: 1 Jewelry records.")))
        << box.last().text.toStdString();
    EXPECT_EQ(itemCount(), 1);
}

TEST_F(ReportListTest, AFailureHalfWayDeletesNothingShowsDB37AndKeepsTheList) {
    const std::vector<int32_t> ids = addClients(0, 4);
    openList();
    mark(1, false);
    mark(2, false);
    mark(3, false);
    // The second marked appraisal cannot be deleted.
    const QByteArray trigger =
        QStringLiteral(
            "CREATE TRIGGER fail_delete BEFORE DELETE ON \"2Jewelry\" WHEN old.numJewelry_ID = %1 "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END;")
            .arg(ids[1])
            .toUtf8();
    // ABORT undoes only the statement that fails. An appraisal deleted before it comes back only
    // if the whole run is rolled back, which the count of 4 below checks.
    runOnFile(trigger.constData());
    box.answerYes();
    list()->cmdCancel_Click();
    QCoreApplication::processEvents();
    EXPECT_EQ(box.codes().last(), QStringLiteral("DB37"));
    EXPECT_EQ(topName(), screens::frmList);
    EXPECT_EQ(itemCount(), 4);
    // The marks survive the failure, so the user can press Done again without marking the rows
    // anew.
    EXPECT_EQ(list()->grdReports->TextMatrix(1, 2), QStringLiteral("DELETE"));
    // Done asks again; No leaves without deleting.
    box.clear();
    box.answerNo();
    list()->cmdCancel_Click();
    QCoreApplication::processEvents();
    EXPECT_EQ(box.questions(), QStringList({QStringLiteral("Rpt3")}));
    // A question leaves an empty entry in codes(), and its own code is found in questions(). One
    // empty entry therefore means the question was the only box shown.
    EXPECT_EQ(box.codes(), QStringList({QString()}));
    EXPECT_EQ(topName(), screens::frmClient);
    EXPECT_EQ(itemCount(), 4);
}

TEST_F(ReportListTest, NoDeletesNothing) {
    addClients(0, 2);
    openList();
    mark(1, false);
    box.answerNo();
    list()->cmdCancel_Click();
    QCoreApplication::processEvents();
    EXPECT_EQ(topName(), screens::frmClient);
    EXPECT_EQ(itemCount(), 2);
    // No refuses the deletion, not the mark: DELETE stays stored with the item.
    EXPECT_EQ(storedMark(1), QStringLiteral("DELETE"));
}

TEST_F(ReportListTest, AMarkThatCannotBeSavedStopsNextAndDoneClosesWithoutDeleting) {
    addClients(0, 120);
    openList();
    auto* l = list();
    mark(1, false);
    // The database fails under the list: it is closed.
    platform::dao::DBEngine().closeDatabase(AppraisalDatabase);
    l->cmdNext_Click();
    EXPECT_EQ(box.codes(), QStringList({QStringLiteral("DB36")}));
    // Next must not leave a page it could not save: the unsaved mark now exists only in the grid
    // and would be lost with it.
    EXPECT_EQ(l->pageFirstRow(), 1);
    EXPECT_EQ(l->grdReports->TextMatrix(1, 2), QStringLiteral("DELETE"));
    box.clear();
    l->cmdCancel_Click();
    QCoreApplication::processEvents();
    // Done tries to save once more and fails the same way. It still closes, but without the
    // question, since nothing may be deleted on marks that were not stored.
    EXPECT_EQ(box.codes(), QStringList({QStringLiteral("DB36")}));
    // Joining the entries lets empty ones pass, so the check fails only when a box named a
    // question.
    EXPECT_TRUE(box.questions().join(QString()).isEmpty());
    EXPECT_EQ(topName(), screens::frmClient);
    EXPECT_EQ(itemCount(), 120);
}

TEST_F(ReportListTest, AListThatCannotBeBuiltClosesAndTheSelectionComesBack) {
    addClients(0, 2);
    enterClientSearch(QStringLiteral("L"));
    // A fatal assertion inside a helper ends only the helper, so the test has to look for it and
    // stop here itself.
    ASSERT_FALSE(HasFatalFailure());
    {
        // The build fails only while this object lives, so the events that open the list and close
        // it again have to run inside the block.
        const FailingBuild failing;
        client()->cmdFindC_Click();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    EXPECT_EQ(box.codes(), QStringList({QStringLiteral("DB36")}));
    EXPECT_EQ(topName(), screens::frmClient);
    EXPECT_EQ(client()->txtLast->text(), QStringLiteral("L"));
    EXPECT_FALSE(ReportList.isOpen());
}

TEST_F(ReportListTest, TheProgramsOwnListOpensFromFindByClient) {
    addClients(0, 2);
    closeDb();
    ASSERT_TRUE(start());
    EXPECT_TRUE(IsFormRegistered(screens::frmList));
    intro()->cmdClient_Click();
    QCoreApplication::processEvents();
    ASSERT_NE(client(), nullptr);
    EXPECT_TRUE(client()->cmdFindC->isEnabled());
    // Nothing was typed in the search, so both clients are listed: two rows and the header.
    client()->cmdFindC_Click();
    QCoreApplication::processEvents();
    ASSERT_NE(list(), nullptr);
    EXPECT_EQ(list()->grdReports->Rows(), 3);
    EXPECT_EQ(list()->helpTopic(), HelpTopicFor(screens::frmList, QStringLiteral("reports")));
}

// Print List opens the print layer's preview window in list mode, as the program does.
TEST_F(ReportListTest, PrintListShowsThePreviewOfTheListInListMode) {
    addClients(0, 5);
    openList();
    mark(2, true);
    print::RecordingSurface printer;
    print::PrinterOverride usePrinter(&printer);
    // Set to false first, so that the true found after the click must come from the preview.
    LastFormOk = kFalse;
    {
        PreviewDriver preview([](print::frmPrtStatus& window) {
            EXPECT_EQ(CompositionMode, ModeListReport);
            // The excluded row still counts here, as the number is that of the whole list.
            EXPECT_EQ(SelectedItemCount, 5);
            EXPECT_GE(PreviewPageCount, 1);
            EXPECT_EQ(window.lblPage->text(), QStringLiteral("1"));
        });
        list()->cmdPrint_Click();
        EXPECT_EQ(preview.shown, 1);
    }
    EXPECT_EQ(LastFormOk, kTrue);
    // No page was changed, so it was Print List that stored the mark.
    EXPECT_EQ(storedMark(2), QStringLiteral("Exclude"));
    // The list stays open and pages on.
    EXPECT_NE(list(), nullptr);
    EXPECT_TRUE(box.calls.empty());
}

} // namespace
