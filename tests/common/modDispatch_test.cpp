/*
 * Checks the stack of screens: opening one over another, closing with OK or Cancel, and what the
 * screen below then does, along with the main window that hosts them. The test screens and the
 * stack's hooks write into one shared log, so a test can compare the exact order of loading,
 * unloading, dispatching and activation. A call stores its return code in the entry of the calling
 * screen, and closing the called one acts on that code. Activation arrives through the event loop,
 * so tests must process events before they look for it.
 */
#include "common/frmMDIMain.h"
#include "common/modDispatch.h"
#include "core/modIniErr.h"
#include "core/records.h"
#include "platform/widgets/Twips.h"
#include "tests/support/FakeServices.h"
#include "tests/support/StandInNames.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>

using namespace test;

namespace {

// Shared by the screens, the hooks and the tests. The fixture clears it at the start, and tests
// clear it again just before the step they examine, so that the set-up does not show in the
// comparison.
QStringList gLog;

// A screen that writes what happens to it into the log.
class TestForm : public platform::Form {
public:
    // The buttons only log their clicks; they do not close the screen. Tests therefore call
    // CloseFormOk or CloseFormCancel themselves.
    explicit TestForm(QString n) : name(std::move(n)) {
        cmdOk = new QPushButton(QStringLiteral("OK"), this);
        cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
        txtName = new QLineEdit(this);
        cmdCancel->move(0, 30);
        txtName->move(0, 60);
        setDefaultButton(cmdOk);
        setCancelButton(cmdCancel);
        connect(cmdOk, &QPushButton::clicked, this, [this] { gLog << name + ".ok"; });
        connect(cmdCancel, &QPushButton::clicked, this, [this] { gLog << name + ".cancel"; });
        setSizeTwips(3000, 2000);
    }
    QString name;
    QPushButton* cmdOk;
    QPushButton* cmdCancel;
    QLineEdit* txtName;

protected:
    void Form_Load() override { gLog << name + ".load"; }
    void Form_Activate() override { gLog << name + ".activate"; }
    void Form_Unload() override { gLog << name + ".unload"; }
};

// Gives each test a new stack, a set of registered screens and logging hooks. The hook for a
// closed child shows nothing by itself, so a parent that becomes visible again was shown either by
// the stack's own code or by the test's onDispatch.
class FormStackTest : public ServicesFixture {
protected:
    FormStackTest() {
        gLog.clear();
        InitFormStack();
        ClearFormRegistry();
        for (const char* n : {"A", "B", "C", "D", "E", "F", "G", "Base"}) {
            const QString name = QString::fromLatin1(n);
            // The name is captured by copy because the factory is called long after this loop has
            // ended.
            RegisterForm(name, [name] { return new TestForm(name); });
        }
        SetFormStackHooks({CreateRegisteredForm,
                           [this](platform::Form*, int16_t code, const QString& name) {
                               // Logged before onDispatch runs, so "dispatch" comes ahead of
                               // whatever the test's handler writes.
                               gLog << QStringLiteral("dispatch %1 %2").arg(name).arg(code);
                               if (onDispatch)
                                   onDispatch();
                           },
                           [] { gLog << QStringLiteral("cleanup"); }});
    }
    // The screens are unloaded while the hooks and the registry are still in place; events left in
    // the queue are then handled here and not in the middle of the next test.
    ~FormStackTest() override {
        while (FormStackTop >= 0)
            UnloadCurrentForm();
        SetFormStackHooks({});
        ClearFormRegistry();
        QCoreApplication::processEvents();
    }
    // The cast is unchecked: it holds because the fixture registers only factories that make a
    // TestForm. The level must be one that is in use.
    TestForm* at(int level) { return static_cast<TestForm*>(FormStack[size_t(level)]); }
    // Stands for the parent's return handler; when left empty, a dispatched parent stays hidden.
    std::function<void()> onDispatch;
};

// Seven screens need levels 0 to 6. The arrays start with one place, grow to 6 for level 1 and to
// 11 for level 6. Entry 0 ends with code 1 because A, the caller, keeps the code with which B was
// opened.
TEST_F(FormStackTest, ArraysGrowByFiveAndKeepTheirEntries) {
    EXPECT_EQ(FormStack.size(), 1u);
    GoToForm(standins::A);
    const char* names[] = {"B", "C", "D", "E", "F", "G"};
    for (int i = 0; i < 6; ++i)
        CallForm(QString::fromLatin1(names[i]), int16_t(i + 1));
    EXPECT_EQ(FormStackTop, 6);
    EXPECT_EQ(FormStack.size(), 11u);
    EXPECT_EQ(FormStackEntries.size(), 11u);
    EXPECT_EQ(FormStackEntries[0].FormName, QStringLiteral("A"));
    EXPECT_EQ(FormStackEntries[0].ReturnCode, 1);
    EXPECT_EQ(FormStackEntries[5].FormName, QStringLiteral("F"));
    EXPECT_EQ(FormStackEntries[5].ReturnCode, 6);
    EXPECT_EQ(at(6)->name, QStringLiteral("G"));
    EXPECT_TRUE(at(6)->isVisible());
    EXPECT_FALSE(at(5)->isVisible());
}

TEST_F(FormStackTest, OkClosesAChainOfMinusOneScreensAndTheScreenBelowReactsToItsCode) {
    GoToForm(standins::Base);
    CallForm(standins::A, 9);
    // The codes lie one level below the screen they were given for: Base holds 9 for A, while A
    // and B hold -1 for the screens above them.
    CallForm(standins::B, -1);
    CallForm(standins::C, -1);
    // A lies under B with -1 too: OK on C closes C, B and A; Base dispatches its code 9.
    gLog.clear();
    CloseFormOk();
    EXPECT_EQ(gLog, QStringList({"C.unload", "B.unload", "A.unload", "dispatch Base 9"}));
    EXPECT_EQ(FormStackTop, 0);
    EXPECT_EQ(LastFormOk, kTrue);
    EXPECT_FALSE(at(0)->isVisible()); // the handler has not shown it
}

// Here the -1 does not carry the closing further: B goes, A is shown again, and the log proves
// that no dispatch took place.
TEST_F(FormStackTest, CancelClosesOnlyTheLastScreenOfAChain) {
    GoToForm(standins::Base);
    CallForm(standins::A, -1);
    CallForm(standins::B, -1);
    gLog.clear();
    CloseFormCancel();
    EXPECT_EQ(gLog, QStringList({"B.unload"}));
    EXPECT_EQ(FormStackTop, 1);
    EXPECT_TRUE(at(1)->isVisible());
    EXPECT_EQ(LastFormOk, kFalse);
}

TEST_F(FormStackTest, CodeZeroShowsTheParentAgainAfterOkAndAfterCancel) {
    GoToForm(standins::A);
    for (bool ok : {true, false}) {
        // The fixture's hook never shows a screen, so with code 0 the closing itself must bring A
        // back, whichever way B was closed.
        CallForm(standins::B, 0);
        EXPECT_FALSE(at(0)->isVisible());
        ok ? CloseFormOk() : CloseFormCancel();
        EXPECT_EQ(FormStackTop, 0);
        EXPECT_TRUE(at(0)->isVisible());
    }
}

TEST_F(FormStackTest, CallFormOverCurrentKeepsTheParentVisible) {
    GoToForm(standins::A);
    CallFormOverCurrent(standins::B, 4);
    EXPECT_TRUE(at(0)->isVisible());
    EXPECT_TRUE(at(1)->isVisible());
    EXPECT_EQ(FormStackEntries[0].ReturnCode, 4);
}

// The result is the level in the stack, or -1 when the name is not there. A stack counts as deep
// from the second screen on.
TEST_F(FormStackTest, FindFormInStackIsExactAndForgetsClosedScreens) {
    GoToForm(standins::A);
    CallForm(standins::B, 0);
    EXPECT_EQ(FindFormInStack(standins::B), 1);
    EXPECT_EQ(FindFormInStack(standins::b), -1);
    EXPECT_TRUE(IsFormStackDeep());
    CloseFormOk();
    EXPECT_EQ(FindFormInStack(standins::B), -1);
    EXPECT_EQ(FindFormInStack(standins::A), 0);
    EXPECT_FALSE(IsFormStackDeep());
}

TEST_F(FormStackTest, ActivateRunsAfterTheReturnHandlerBelowHasFinished) {
    GoToForm(standins::A);
    // Uses up A's first activation, so that the single one counted at the end can only come from
    // the return.
    QCoreApplication::processEvents();
    CallForm(standins::B, 3);
    QCoreApplication::processEvents();
    onDispatch = [] {
        ShowCurrentForm();
        gLog << QStringLiteral("handler end");
    };
    gLog.clear();
    CloseFormOk();
    // No activation is logged yet although the handler has already shown A; it appears only after
    // the events are processed below.
    EXPECT_EQ(gLog, QStringList({"B.unload", "dispatch A 3", "handler end"}));
    QCoreApplication::processEvents();
    EXPECT_EQ(gLog.last(), QStringLiteral("A.activate"));
    EXPECT_EQ(gLog.count(QStringLiteral("A.activate")), 1);
}

TEST_F(FormStackTest, AScreenHiddenAgainBeforeItsActivationDoesNotActivate) {
    GoToForm(standins::A);
    QCoreApplication::processEvents();
    CallForm(standins::B, 3);
    QCoreApplication::processEvents();
    // The return handler shows A, then opens C over it at once.
    onDispatch = [] {
        // Showing A requests its activation, but C hides A before the event loop runs. By the time
        // the request is handled A is no longer the visible screen, so only C activates.
        ShowCurrentForm();
        CallForm(standins::C, 0);
    };
    gLog.clear();
    CloseFormOk();
    QCoreApplication::processEvents();
    EXPECT_EQ(gLog.count(QStringLiteral("A.activate")), 0);
    EXPECT_EQ(gLog.count(QStringLiteral("C.activate")), 1);
}

TEST_F(FormStackTest, EnterPressesTheFocusedOrDefaultButtonAndEscTheCancelButton) {
    GoToForm(standins::A);
    TestForm* f = at(0);
    auto press = [](QWidget* w, int key) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(w, &down);
    };
    f->activateWindow();
    f->txtName->setFocus();
    gLog.clear();
    press(f->txtName, Qt::Key_Return);
    press(f->txtName, Qt::Key_Escape);
    EXPECT_EQ(gLog, QStringList({"A.ok", "A.cancel"}));
    // The OK button itself stays enabled here, so the missing click shows that switching off the
    // default is enough to silence Enter.
    f->setDefaultEnabled(false);
    gLog.clear();
    press(f->txtName, Qt::Key_Return);
    EXPECT_TRUE(gLog.isEmpty());
    // The reverse case: the default is on again but its button is disabled, and Enter must not
    // click it.
    f->cmdOk->setEnabled(false);
    f->setDefaultEnabled(true);
    press(f->txtName, Qt::Key_Enter);
    EXPECT_TRUE(gLog.isEmpty());
}

TEST_F(FormStackTest, F1OpensTheScreensHelpTopic) {
    GoToForm(standins::A);
    at(0)->setHelpTopic(40);
    at(0)->showHelp();
    ASSERT_EQ(help.topics.size(), 1u);
    EXPECT_EQ(help.topics[0], 40);
    EXPECT_TRUE(help.lastFile.endsWith(QStringLiteral("/DUDIVERU.HLP")));
}

// With no control focused (after a message box closed, or on a menu before a button has the
// focus) the key reaches the main window, which opens the help of the screen on top.
TEST_F(FormStackTest, F1WithoutAFocusedControlOpensTheHelpOfTheScreenOnTop) {
    frmMDIMain main;
    main.show();
    GoToForm(standins::A);
    CallForm(standins::B, 1);
    at(1)->setHelpTopic(50);
    QCoreApplication::processEvents();
    // A focused control would otherwise be the one to get the key; the event below goes straight
    // to the main window.
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(&main, &f1);
    EXPECT_EQ(help.topics, std::vector<int>{50});
    // The main window is a local object that hosts the screens, so they must be unloaded before it
    // is destroyed at the end of the test.
    UnloadAllForms();
}

TEST_F(FormStackTest, UnknownScreenNameShowsErrorFormLoopAndEnds) {
    GoToForm(standins::A);
    // The test's exit service throws ProcessExited instead of ending the process, so the call is
    // cut short in the middle of opening the screen.
    EXPECT_THROW(CallForm(standins::frmNothing, 0), ProcessExited);
    EXPECT_EQ(box.last().text, QStringLiteral("Error Form Loop"));
    EXPECT_EQ(box.last().style, 0);
    // Leave the stack consistent for the fixture's clean-up.
    FormStackTop = 0;
}

TEST_F(FormStackTest, RegisteredReturnHandlersRunByParentNameAndUnknownParentsEnd) {
    // Replaces the fixture's logging dispatch by the registered one, which looks up a handler by
    // the parent's name. Without a third hook no "cleanup" is logged.
    SetFormStackHooks({CreateRegisteredForm, DispatchRegisteredChildClosed, nullptr});
    RegisterReturnHandler(standins::A, [](platform::Form*, int16_t code) {
        gLog << QStringLiteral("A handles %1").arg(code);
        ShowCurrentForm();
    });
    GoToForm(standins::A);
    CallForm(standins::B, 5);
    gLog.clear();
    // A code such as 5 reaches the parent's handler after Cancel as well as after OK.
    CloseFormCancel();
    EXPECT_EQ(gLog, QStringList({"B.unload", "A handles 5"}));
    EXPECT_TRUE(at(0)->isVisible());
    CallForm(standins::C, 2);
    // Closing D looks for a handler of its parent C, and only A has one, so the program ends with
    // the message "Error".
    CallForm(standins::D, 7);
    EXPECT_THROW(CloseFormOk(), ProcessExited);
    EXPECT_EQ(box.last().text, QStringLiteral("Error"));
    // The fixture's clean-up does not remove return handlers, so the test must do it.
    ClearReturnHandlers();
}

TEST_F(FormStackTest, UnloadAllFormsUnloadsFromTheTopThenCleansUp) {
    GoToForm(standins::A);
    CallForm(standins::B, 0);
    gLog.clear();
    UnloadAllForms();
    EXPECT_EQ(gLog, QStringList({"B.unload", "A.unload", "cleanup"}));
    EXPECT_EQ(FormStackTop, -1);
}

// Adds a shown main window. A test that closes it successfully sets `closed` and deletes it
// itself; otherwise the destructor first unloads the screens and then deletes the window that
// hosts them. This runs before the base fixture's destructor, which then finds the stack empty.
class MainWindowTest : public FormStackTest {
protected:
    MainWindowTest() {
        main = new frmMDIMain();
        main->show();
    }
    ~MainWindowTest() override {
        if (!closed) {
            while (FormStackTop >= 0)
                UnloadCurrentForm();
            delete main;
        }
    }
    frmMDIMain* main;
    bool closed = false;
};

TEST_F(MainWindowTest, ClosingWithOneScreenAsksNothing) {
    GoToForm(standins::A);
    gLog.clear();
    EXPECT_TRUE(main->requestClose());
    closed = true;
    EXPECT_TRUE(box.calls.empty());
    EXPECT_EQ(gLog, QStringList({"A.unload", "cleanup"}));
    delete main;
}

// The question comes once a second screen is open. No must leave both screens and the window as
// they were, so that the same window can be asked again and closed with Yes.
TEST_F(MainWindowTest, ClosingWithTwoScreensAsksAndNoKeepsEverything) {
    GoToForm(standins::A);
    CallForm(standins::B, 0);
    box.answerNo();
    EXPECT_FALSE(main->requestClose());
    EXPECT_EQ(box.questions(), QStringList({"3"}));
    EXPECT_EQ(FormStackTop, 1);
    EXPECT_TRUE(main->isVisible());
    box.answerYes();
    EXPECT_TRUE(main->requestClose());
    EXPECT_EQ(FormStackTop, -1);
    closed = true;
    delete main;
}

TEST_F(MainWindowTest, GrowsHalfWayTowardsALargerScreenAndHostsScreens) {
    const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
    const int screenW = platform::toTwips(avail.width());
    const int screenH = platform::toTwips(avail.height());
    // Half of what the screen offers beyond the base size is added: an available width of 28800
    // twips gives 9450 + 19350 / 2 = 19125. A smaller screen leaves the base size unchanged.
    const int w = screenW > 9450 ? 9450 + (screenW - 9450) / 2 : 9450;
    const int h = screenH > 6780 ? 6780 + (screenH - 6780) / 2 : 6780;
    EXPECT_EQ(main->width(), platform::toPixels(w));
    EXPECT_EQ(main->height(), platform::toPixels(h));
    EXPECT_EQ(main->windowTitle(),
              QStringLiteral("Q U I L L O N - The Professional Appraisal System"));
    GoToForm(standins::A);
    EXPECT_EQ(main->workArea()->subWindowList().size(), 1);
}

TEST_F(MainWindowTest, TheInsideOfAScreenIsItsOuterSizeLessTheDesignedFrame) {
    GoToForm(standins::A);
    TestForm* f = at(0);
    const struct { int width, height; } sizes[] = {{3000, 2000}, {9015, 5985}, {6255, 7380}};
    for (const auto& s : sizes) {
        f->setSizeTwips(s.width, s.height);
        // The inside: the designed frame of 90 x 375 twips taken off, whatever Qt draws.
        EXPECT_EQ(f->width(), (s.width - platform::kFrameWidthTwips) / 15);
        EXPECT_EQ(f->height(), (s.height - platform::kFrameHeightTwips) / 15);
        // Whole pixels lose up to 14 twips: a height of 2000 gives (2000 - 375) / 15 = 108 pixels,
        // which reads back as 108 * 15 + 375 = 1995.
        EXPECT_NEAR(f->widthTwips(), s.width, 14);
        EXPECT_NEAR(f->heightTwips(), s.height, 14);
        // The sub-window holds the whole inside within its own title bar and border.
        QWidget* frame = f->frame();
        // mapTo below needs a real ancestor of the screen, so the test stops here if the frame is
        // the screen itself.
        ASSERT_NE(frame, f);
        EXPECT_TRUE(frame->rect().contains(QRect(f->mapTo(frame, QPoint(0, 0)), f->size())));
        EXPECT_GT(frame->height(), f->height());
    }
    // A screen sized again from its own outer size keeps its inside.
    const QSize inside = f->size();
    // Guards against shrinking by repetition: if the frame were taken off without being added back
    // in the reading, each such call would make the screen smaller.
    f->setSizeTwips(f->widthTwips(), f->heightTwips());
    EXPECT_EQ(f->size(), inside);
}

TEST_F(FormStackTest, RegisteredFormNamesAreWhatWasRegisteredSorted) {
    // Base was registered last but is listed between B and C, so the order is by name and not by
    // registration.
    EXPECT_EQ(RegisteredFormNames(), QStringList({"A", "B", "Base", "C", "D", "E", "F", "G"}));
    UnregisterForm(standins::C);
    EXPECT_FALSE(RegisteredFormNames().contains(QStringLiteral("C")));
}

TEST_F(MainWindowTest, ScreensAreCentredOrPlacedAtTheEdgeWhenTooLarge) {
    GoToForm(standins::A);
    TestForm* f = at(0);
    const int inner = main->innerWidthTwips();
    f->setSizeTwips(3000, 1500);
    CenterFormInMdi(f);
    // The height available for centring is the outer height less twice the status bar; the
    // tolerance of 15 twips below is one pixel.
    const int h = main->outerHeightTwips() - 2 * main->statusBarHeightTwips();
    EXPECT_NEAR(f->leftTwips(), (inner - f->widthTwips()) / 2, 15);
    EXPECT_NEAR(f->topTwips(), std::abs(h - f->heightTwips()) / 2, 15);
    // Larger than the window both ways, so centring would put the left edge at a negative
    // position; the screen goes to 0, 0 instead and its top left corner stays in view.
    f->setSizeTwips(inner + 3000, main->outerHeightTwips() + 3000);
    CenterFormInMdi(f);
    EXPECT_EQ(f->leftTwips(), 0);
    EXPECT_EQ(f->topTwips(), 0);
}

} // namespace
