// The layout check: every screen that quillon, pagewright and reports register is opened in
// its program's main window (on reset records, after its Load and first Activate) and held to
// the layout rules of tools/screenwalk/ScreenCheck.h. The screens come from the programs'
// own registrations, so a screen registered later is checked without an edit here. CTest runs
// this once at 96 DPI and once with QT_SCALE_FACTOR=1.25.
#include "common/frmMDIMain.h"
#include "common/modDispatch.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/HelpViewer.h"
#include "tools/screenwalk/ScreenCheck.h"
#include "tools/screenwalk/ScreenWalk.h"
#include "common/ScreenNames.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace screenwalk;

namespace {

// Sibling controls that a screen stacks on purpose, each with the reason.
struct Stacked {
    const char* screen;
    const char* first;
    const char* second;
    const char* reason;
};
const Stacked kStacked[] = {
    {screens::frmDetails, "pnlCommands", "cmdTab",
     "New, Select and Delete stand inside the tab control, under the tab that is shown"},
    {screens::frmDetails, "pnlTotals", "cmdTab",
     "the subtotal of each kind stands at the foot of the tab control, under its tab"},
};

bool stackedOnPurpose(const QString& screen, const QWidget* a, const QWidget* b) {
    for (const Stacked& s : kStacked)
        if (screen == QLatin1String(s.screen) && ControlName(a) == QLatin1String(s.first) &&
            ControlName(b) == QLatin1String(s.second))
            return true;
    return false;
}

struct ScreenCase {
    QString program;
    QString screen;
};

// Test listings name a case by its program and screen.
void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << (c.program + QLatin1Char('/') + c.screen).toStdString();
}

std::vector<ScreenCase> AllScreens() {
    std::vector<ScreenCase> cases;
    for (const Program& program : Programs())
        for (const QString& screen : ScreenNames(program))
            cases.push_back({program.name, screen});
    return cases;
}

std::string caseName(const testing::TestParamInfo<ScreenCase>& info) {
    return (info.param.program + QLatin1Char('_') + info.param.screen).toStdString();
}

class ScreenLayout : public testing::TestWithParam<ScreenCase> {
protected:
    static void SetUpTestSuite() {
        stage = std::make_unique<Stage>(QStringLiteral(QUILLON_PROGRAM_DIR));
    }
    static void TearDownTestSuite() { stage.reset(); }
    static inline std::unique_ptr<Stage> stage;

    // Opens the screen of the case; nullptr (and a failure) when it cannot be opened.
    static platform::Form* open(const ScreenCase& c) {
        const Program* program = FindProgram(c.program);
        EXPECT_NE(program, nullptr);
        if (!program)
            return nullptr;
        QString problem;
        platform::Form* form = stage->open(*program, c.screen, &problem);
        EXPECT_NE(form, nullptr) << problem.toStdString();
        return form;
    }
};

TEST_P(ScreenLayout, NothingClippedAndEveryCaptionReadable) {
    const ScreenCase& c = GetParam();
    platform::Form* form = open(c);
    if (!form)
        return;
    EXPECT_TRUE(form->isVisible());
    const QString screen = c.screen;
    const QStringList problems = LayoutProblems(
        form, [&](const QWidget* a, const QWidget* b) { return stackedOnPurpose(screen, a, b); });
    EXPECT_TRUE(problems.isEmpty())
        << c.program.toStdString() << " " << c.screen.toStdString() << " at scale "
        << qgetenv("QT_SCALE_FACTOR").toStdString() << ":\n  "
        << problems.join(QStringLiteral("\n  ")).toStdString() << "\n(messages shown on opening: "
        << stage->messages().join(QStringLiteral(", ")).toStdString() << ")";
    // F1 shows the screen's topic: the help file has it.
    static const platform::HelpFile help =
        platform::HelpFile::load(QStringLiteral(QUILLON_PROGRAM_DIR "/DUDIVERU.HLP"));
    EXPECT_TRUE(help.contains(form->helpTopic()))
        << c.screen.toStdString() << " names help topic " << form->helpTopic();
    stage->close();
}

// A tabbed screen opens on one page; every other page must fit as well: the pages of a tab
// control, and the pages of a tab bar over which the screen fills one set of controls with
// the data of the chosen tab (the species picker's buttons, captioned with the species names).
TEST_P(ScreenLayout, EveryTabPageFits) {
    const ScreenCase& c = GetParam();
    platform::Form* form = open(c);
    if (!form)
        return;
    const QString screen = c.screen;
    const auto checkPage = [&](const QString& page) {
        const QStringList problems = LayoutProblems(form, [&](const QWidget* a, const QWidget* b) {
            return stackedOnPurpose(screen, a, b);
        });
        EXPECT_TRUE(problems.isEmpty())
            << c.program.toStdString() << " " << c.screen.toStdString() << " page "
            << page.toStdString() << " at scale " << qgetenv("QT_SCALE_FACTOR").toStdString()
            << ":\n  " << problems.join(QStringLiteral("\n  ")).toStdString();
    };
    VisitOtherPages(form, [&](const QString& caption, int) { checkPage(caption); });
    stage->close();
}

INSTANTIATE_TEST_SUITE_P(EveryRegisteredScreen, ScreenLayout, testing::ValuesIn(AllScreens()),
                         caseName);

TEST(ScreenWalk, EveryProgramIsWalkedAndItsScreensComeFromItsRegistration) {
    QStringList programs;
    for (const Program& p : Programs())
        programs << p.name;
    EXPECT_EQ(programs, QStringList({"quillon", "pagewright", "reports"}));
    const QStringList quillon = ScreenNames(*FindProgram(QStringLiteral("quillon")));
    for (const char* name :
         {screens::frmLogin, screens::frmIntro, screens::frmMain, screens::frmClients,
          screens::frmClient, screens::frmCertype, screens::frmDetails, screens::frmDB,
          screens::frmAbout, screens::frmEnhance, screens::frmInclusions, screens::frmInstruments})
        EXPECT_TRUE(quillon.contains(QLatin1String(name))) << name;
    // Walking leaves no registration behind.
    EXPECT_TRUE(RegisteredFormNames().isEmpty());
}

TEST(ScreenCheck, ACaptionLongerThanItsButtonAndOverlappingSiblingsAreFound) {
    QWidget screen;
    screen.resize(300, 200);
    auto* ok = new QPushButton(QStringLiteral("&Ok"), &screen);
    ok->setObjectName(QStringLiteral("cmdOk"));
    ok->setGeometry(10, 10, 89, 28);
    auto* label = new QLabel(QStringLiteral("Change &to:"), &screen);
    label->setObjectName(QStringLiteral("lblChange"));
    label->setGeometry(10, 50, 200, 17);
    screen.show();
    EXPECT_TRUE(LayoutProblems(&screen).filter(QStringLiteral("cmdOk")).isEmpty());
    // The literal "&" of a label without a buddy, then fine once it has one.
    EXPECT_EQ(LayoutProblems(&screen).filter(QStringLiteral("literal")).size(), 1);
    label->setBuddy(ok);
    EXPECT_TRUE(LayoutProblems(&screen).isEmpty())
        << LayoutProblems(&screen).join(QLatin1Char('\n')).toStdString();

    ok->setText(QStringLiteral("&Assign New Number to this Item"));
    EXPECT_EQ(LayoutProblems(&screen).filter(QStringLiteral("cmdOk: caption")).size(), 1);
    ok->setText(QStringLiteral("&Ok"));
    label->move(20, 20);
    EXPECT_EQ(LayoutProblems(&screen).filter(QStringLiteral("overlaps")).size(), 1);
    EXPECT_TRUE(LayoutProblems(&screen, [](const QWidget*, const QWidget*) { return true; })
                    .filter(QStringLiteral("overlaps"))
                    .isEmpty());
    label->move(250, 190);
    EXPECT_EQ(LayoutProblems(&screen).filter(QStringLiteral("outside")).size(), 1);
}

TEST(ScreenCheck, AGridColumnNarrowerThanItsHeaderIsFound) {
    QWidget screen;
    screen.resize(300, 200);
    auto* grid = new platform::FlexGrid(&screen);
    grid->setObjectName(QStringLiteral("grdList"));
    grid->setGeometry(0, 0, 300, 200);
    grid->setCols(2);
    grid->setRows(2);
    grid->setTextMatrix(0, 1, QStringLiteral("Telephone"));
    grid->setColWidth(1, int(grid->TextWidthTwips(QStringLiteral("Tele"))));
    screen.show();
    EXPECT_EQ(LayoutProblems(&screen).filter(QStringLiteral("header")).size(), 1);
    grid->setColWidth(1, int(grid->TextWidthTwips(QStringLiteral("Telephone")) * 1.1));
    EXPECT_TRUE(LayoutProblems(&screen).isEmpty());
}

} // namespace
