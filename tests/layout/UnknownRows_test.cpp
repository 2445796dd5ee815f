// Every screen that lists a record's choice rows or chart marks shows those the lists don't
// know as unknown, under the program's own registrations: each opens on a record that holds
// such rows, shows them in its strip (held to the layout rules), and leaves them in the
// record as they were when closed untouched.
#include "common/UnknownRows.h"
#include "common/modDispatch.h"
#include "core/modService.h"
#include "core/records.h"
#include "platform/widgets/ScreenFont.h"
#include "quillon/gems/frmInclusions.h"
#include "quillon/modGemCatalogue.h"
#include "quillon/modReturn.h"
#include "tests/support/FakeScreenServices.h"
#include "tests/support/StandIn.h"
#include "tools/screenwalk/ScreenCheck.h"
#include "common/ScreenNames.h"
#include "tests/quillon/ScreenFixture.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <functional>

namespace {

// One screen kind: how it opens, the record it lists, and the rows planted in that record.
struct ScreenCase {
    const char* screen;
    int16_t code; // the return code it is opened with
    const char* table;
    std::function<std::vector<UnknownListRow>&()> rows; // the record's kept rows
};

std::vector<UnknownListRow>& jewelryRows() { return CurrentJewelry.UnknownListRows; }
std::vector<UnknownListRow>& gemRows() { return CurrentGem.UnknownListRows; }

const ScreenCase kCases[] = {
    {screens::frmInstruments, 0, "3Instruments", jewelryRows},
    {screens::frmCertype, 0, "3Printed_Components", jewelryRows},
    {screens::frmEnhance, -1, "4Enhancements", gemRows},
    {screens::frmGemWeight, 0, "4Girdles", gemRows},
    {screens::frmMetal, 1, "4Precious_Metals",
     []() -> std::vector<UnknownListRow>& { return CurrentMetal.UnknownListRows; }},
    {screens::frmPearl, 2, "4Pearl_Enhancements",
     []() -> std::vector<UnknownListRow>& { return CurrentPearl.UnknownListRows; }},
    {screens::frmWatchFeatures, 1, "4Watch_Components",
     []() -> std::vector<UnknownListRow>& { return CurrentWatch.UnknownListRows; }},
};

class UnknownRowsScreens : public test::QuillonScreenTest {
protected:
    UnknownRowsScreens() {
        platform::UseScreenFont();
        LoadGemCatalogue();
        resetRecords();
        quillon::RegisterQuillonForms();
        // The screen below: a stand-in that shows itself again when the screen closes.
        RegisterForm(screens::frmMain, [] { return new test::StandIn; });
        RegisterReturnHandler(screens::frmMain,
                              [](platform::Form*, int16_t) { ShowCurrentForm(); });
    }
    static void resetRecords() {
        ResetJewelryRecord();
        ResetGemRecord();
        ResetMetalRecord();
        ResetPearlRecord();
        ResetWatchRecord();
        CurrentGem.numStone = kDiamondSpecies;
        CurrentGem.numShape = 0;
        CurrentGem.txtStone = QStringLiteral("Diamond");
        // An item of a chosen type: its screen draws no certificate number.
        CurrentJewelry.numAppraisal_Type = 3;
        CurrentJewelry.txtAppraisal_Type = QStringLiteral("Insurance Appraisal");
        StepModified = ItemModified = kFalse;
    }

    // Opens the screen over the stand-in; the screen itself.
    platform::Form* open(const char* screen, int16_t code) {
        GoToForm(screens::frmMain);
        CallForm(QString::fromLatin1(screen), code);
        QCoreApplication::processEvents();
        platform::Form* form = CurrentForm();
        if (!form || form->objectName() != QLatin1String(screen))
            return nullptr;
        return form;
    }

    // Checks the strip of the open screen: shown with these lines, plain text, nothing
    // clipped; then closes the screen untouched with its Cancel button.
    void expectStripAndClose(platform::Form* form, const QStringList& lines) {
        auto* strip = form->findChild<QLabel*>(QStringLiteral("lblUnknown"));
        ASSERT_NE(strip, nullptr);
        EXPECT_TRUE(strip->isVisible());
        EXPECT_EQ(strip->textFormat(), Qt::PlainText);
        const QStringList shown = strip->text().split(QLatin1Char('\n'));
        EXPECT_EQ(shown.mid(1), lines);
        // The marks placed on a chart lie on it by design.
        const auto onChart = [](const QWidget* a, const QWidget* b) {
            return qobject_cast<const quillon::ChartMarkLabel*>(a) ||
                   qobject_cast<const quillon::ChartMarkLabel*>(b);
        };
        const QStringList problems = screenwalk::LayoutProblems(form, onChart);
        EXPECT_TRUE(problems.isEmpty()) << problems.join(QStringLiteral("\n  ")).toStdString();
        auto* cancel = form->findChild<QPushButton*>(QStringLiteral("cmdCancel"));
        ASSERT_NE(cancel, nullptr);
        cancel->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(box.codes(), QStringList()) << "closing untouched asked something";
        EXPECT_EQ(FormStackEntries[size_t(FormStackTop)].FormName, screens::frmMain);
    }
};

TEST_F(UnknownRowsScreens, EachListingScreenShowsTheRowsItsChoicesDontKnowAndKeepsThem) {
    for (const ScreenCase& c : kCases) {
        SCOPED_TRACE(c.screen);
        resetRecords();
        const QString table = QString::fromLatin1(c.table);
        // Rows of another list of the same record are not this screen's.
        const UnknownListRow other{QStringLiteral("4Other_List"), {}, 9, QStringLiteral("other")};
        const std::vector<UnknownListRow> planted = {
            {table, 9, 57, QStringLiteral("kept 57")},
            other,
            {table, {}, std::nullopt, QString()},
        };
        c.rows() = planted;
        platform::Form* form = open(c.screen, c.code);
        ASSERT_NE(form, nullptr);
        expectStripAndClose(form, {QStringLiteral("Unknown (code 57): kept 57"),
                                   QStringLiteral("Unknown (no code)")});
        EXPECT_EQ(c.rows(), planted) << "the screen changed the kept rows";
        UnloadAllForms();
        QCoreApplication::processEvents();
    }
}

TEST_F(UnknownRowsScreens, TheChartShowsTheMarksItDoesNotKnowAndKeepsThem) {
    Incl_Blem_Rec known;
    known.numIncl_Blem = 3;
    known.txtIncl_Blem_Code = QStringLiteral("[4]");
    known.txtIncl_Blem = QStringLiteral("[4] Pinpoint (single)");
    known.numChart_Type = 0;
    known.numIncl_Blem_Top = 300;
    known.numIncl_Blem_Left = 300;
    CurrentGem.Inclusions[0] = known;
    Incl_Blem_Rec odd = known;
    odd.numIncl_Blem = 57;
    odd.txtIncl_Blem = QStringLiteral("kept mark");
    Incl_Blem_Rec codeOnly = known;
    codeOnly.numIncl_Blem = 3;
    codeOnly.txtIncl_Blem.clear();
    codeOnly.numChart_Type = 7; // no side of the chart
    CurrentGem.UnknownMarks = {
        {false, int16_t(57), odd}, {true, std::nullopt, known}, {true, int16_t(3), codeOnly}};
    const Gem_Rec before = CurrentGem;
    platform::Form* form = open(screens::frmInclusions, -1);
    ASSERT_NE(form, nullptr);
    expectStripAndClose(form, {QStringLiteral("Unknown (no code): [4] Pinpoint (single)"),
                               QStringLiteral("Unknown (code 3): [4]"),
                               QStringLiteral("Unknown (code 57): kept mark")});
    EXPECT_EQ(CurrentGem.UnknownMarks, before.UnknownMarks);
    EXPECT_EQ(CurrentGem.Inclusions, before.Inclusions);
}

} // namespace
