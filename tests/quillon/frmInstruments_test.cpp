// The instruments screen through the form stack, opened with return code 0 from a stand-in
// grading screen as every component's attribute screen opens it.
#include "quillon/frmInstruments.h"

#include "common/modDispatch.h"
#include "core/records.h"
#include "tests/quillon/ScreenFixture.h"
#include "tests/support/FakeServices.h"
#include "tests/support/StandIn.h"
#include "common/ScreenNames.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

using quillon::frmInstruments;
using test::StandIn;

namespace {

// Any name would serve here: a StandIn is registered under it, so finding it on top of the stack
// after a close proves the return without a real grading screen.
const QString kOpener = screens::frmDiamond;

class InstrumentsTest : public test::QuillonScreenTest {
protected:
    // Both names need a factory before open() goes to them by name.
    InstrumentsTest() {
        RegisterForm(kOpener, [] { return new StandIn; });
        RegisterForm(screens::frmInstruments, [] { return new frmInstruments; });
    }

    // Returns null when the form on top is not the instruments screen, which is why callers assert
    // the pointer before they use it.
    frmInstruments* open() {
        // InstrumentsClose has already put the opener on the stack and set StepModified by the
        // time it calls this, so the opener is added only to an empty stack.
        if (FormStackTop < 0)
            GoToForm(kOpener);
        CallForm(screens::frmInstruments, 0);
        QCoreApplication::processEvents();
        return qobject_cast<frmInstruments*>(CurrentForm());
    }
    // The ticked boxes as "x" and "-", index 0 first.
    static QString ticks(const frmInstruments* s) {
        QString t;
        for (const QCheckBox* b : s->chkInstrument)
            t += b->isChecked() ? QLatin1Char('x') : QLatin1Char('-');
        return t;
    }
    // Reads the record instead of the boxes, so it also works once the screen has closed.
    static QString storedTicks() {
        QString t;
        for (int i = 0; i < frmInstruments::kBoxCount; ++i)
            t += CurrentJewelry.Instruments[size_t(i)].numChecked ? QLatin1Char('x')
                                                                  : QLatin1Char('-');
        return t;
    }
    // Does what a user's click does. In Qt, setChecked() does not emit clicked(), so the handler
    // is called by hand, and only after the box has its new state, as with a real click.
    static void tick(frmInstruments* s, int i, bool on) {
        s->chkInstrument[size_t(i)]->setChecked(on);
        s->chkInstrument_Click(int16_t(i));
    }
};

TEST_F(InstrumentsTest, CaptionsColumnsAndTagsAsDesigned) {
    frmInstruments* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->windowTitle(), "QUILLON - Instruments");
    EXPECT_EQ(s->chkInstrument[0]->text(), "Binocular Microscope");
    EXPECT_EQ(s->chkInstrument[9]->text(), "Electronic Diamond Tester");
    EXPECT_EQ(s->chkInstrument[18]->text(), "All applicable instruments");
    EXPECT_EQ(s->chkInstrument[19]->text(), "other...");
    // Box 10 starts the second column: it lies to the right of box 9 and level with box 0.
    EXPECT_LT(s->chkInstrument[9]->x(), s->chkInstrument[10]->x());
    EXPECT_EQ(s->chkInstrument[10]->y(), s->chkInstrument[0]->y());
    EXPECT_EQ(s->chkInstrument[18]->property("Tag").toString(), "all");
    EXPECT_EQ(s->chkInstrument[19]->property("Tag").toString(), "other");
    // The text field belongs to box 19 and stays hidden until that box is ticked.
    EXPECT_FALSE(s->txtInstrument->isVisible());
    EXPECT_TRUE(s->cmdOk->isEnabled());
    EXPECT_TRUE(s->cmdCancel->isEnabled());
    EXPECT_EQ(s->cmdOk->text(), "&Next >>");
}

// ---- What the select buttons touch ------------------------------------------------------------

struct SelectCase {
    const char* name;
    const char* before; // ticked boxes before, 20 characters
    // Index given to cmdSelect_Click: 1 ticks boxes, 0 clears them.
    int16_t button;
    // Also 20 characters; the last one decides as well whether the text field must be visible.
    const char* after;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the struct, so it must stay in the namespace of the type.
void PrintTo(const SelectCase& c, std::ostream* os) { *os << c.name; }

class InstrumentsSelect : public InstrumentsTest,
                          public ::testing::WithParamInterface<SelectCase> {};

// Boxes 18 and 19 must come out as they went in. From "x-x---------------xx", button 1 fills 0 to
// 17 and leaves both tagged boxes ticked; from an empty list it leaves both clear.
TEST_P(InstrumentsSelect, TouchBoxesZeroToSeventeenOnly) {
    const SelectCase& c = GetParam();
    frmInstruments* s = open();
    ASSERT_NE(s, nullptr);
    for (int i = 0; i < 20; ++i)
        tick(s, i, c.before[i] == 'x');
    // Typed after box 19 is ticked and before the button is pressed, so the check at the end shows
    // that the button did not clear it.
    if (s->chkInstrument[19]->isChecked())
        s->txtInstrument->setText(QStringLiteral("Hardness pencil"));
    s->cmdSelect_Click(c.button);
    EXPECT_EQ(ticks(s), QString::fromLatin1(c.after));
    EXPECT_EQ(s->txtInstrument->isVisible(), c.after[19] == 'x');
    if (c.after[19] == 'x') {
        EXPECT_EQ(s->txtInstrument->text(), "Hardness pencil");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, InstrumentsSelect,
    ::testing::Values(SelectCase{"select all on an empty list", "--------------------", 1,
                                 "xxxxxxxxxxxxxxxxxx--"},
                      SelectCase{"select all keeps the tagged boxes", "x-x---------------xx", 1,
                                 "xxxxxxxxxxxxxxxxxxxx"},
                      SelectCase{"deselect all keeps other and its text", "xxxxxxxxxxxxxxxxxx-x", 0,
                                 "-------------------x"},
                      SelectCase{"deselect all keeps all applicable", "x-----------------x-", 0,
                                 "------------------x-"}),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores here, so "select all on an empty
        // list" becomes "select_all_on_an_empty_list". Names must still differ after the
        // replacement.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

// ---- OK and Cancel ---------------------------------------------------------------------------

struct CloseCase {
    const char* name;
    bool storedOther;  // entry 19 stored with "Gem scope" (and entry 1 ticked)
    const char* edit;  // "" nothing, "tick3", "other:<text>", "untickOther", "otherText:<text>"
    bool ok;           // OK, else Cancel
    int answer;        // -1 no question expected, 0 No, 1 Yes
    const char* codes; // messages shown
    bool closed;
    bool itemModified;
    const char* stored; // ticks stored afterwards
    // Expected text of entry 19, checked in every case; it is empty where nothing was stored
    // before and nothing is stored now.
    const char* storedOtherText;
};

void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class InstrumentsClose : public InstrumentsTest, public ::testing::WithParamInterface<CloseCase> {};

// Each case runs in a fixed order: fill the record, open, edit, queue the answer, press OK or
// Cancel, then compare messages, stack, flags and record. A refused or cancelled edit must leave
// the record as it was.
TEST_P(InstrumentsClose, StoresOnlyAChangeAndMarksTheItemNotTheStep) {
    const CloseCase& c = GetParam();
    // Has to come before open(), because the screen takes its ticks and text from the record when
    // it opens.
    if (c.storedOther) {
        CurrentJewelry.Instruments[1] = {kTrue, QStringLiteral("10x Loupe")};
        CurrentJewelry.Instruments[19] = {kTrue, QStringLiteral("Gem scope")};
    }
    GoToForm(kOpener);
    StepModified = kTrue; // what the grading screen had
    frmInstruments* s = open();
    ASSERT_NE(s, nullptr);
    if (c.storedOther) {
        EXPECT_TRUE(s->chkInstrument[19]->isChecked());
        EXPECT_TRUE(s->txtInstrument->isVisible());
        EXPECT_EQ(s->txtInstrument->text(), "Gem scope");
    }
    const QString edit = QString::fromLatin1(c.edit);
    if (edit == QLatin1String("tick3")) {
        for (int i : {0, 3, 12})
            tick(s, i, true);
    } else if (edit.startsWith(QLatin1String("other:"))) {
        tick(s, 19, true);
        // Drops the six characters of "other:" and nothing more. "other: Hardness pencil"
        // therefore types a leading blank, which the record must keep, while "other:   " types
        // blanks only and is refused with Ins1.
        s->txtInstrument->setText(edit.mid(6));
    } else if (edit == QLatin1String("untickOther")) {
        // Typed text must not outlive its tick: once box 19 is cleared, the record is expected to
        // hold an empty text, neither this one nor the earlier "Gem scope".
        s->txtInstrument->setText(QStringLiteral("still typed"));
        tick(s, 19, false);
        EXPECT_FALSE(s->txtInstrument->isVisible());
    } else if (edit.startsWith(QLatin1String("otherText:"))) {
        // "otherText:" has ten characters. It cannot fall into the "other:" branch above, since
        // its sixth character is T and not a colon.
        s->txtInstrument->setText(edit.mid(10));
    }
    // The reply has to be waiting before the click, because the question comes up while the
    // handler runs. Cases with -1 queue none and expect no question at all.
    if (c.answer >= 0)
        box.answer(c.answer == 1);
    if (c.ok)
        s->cmdOk_Click();
    else
        s->cmdCancel_Click();
    QCoreApplication::processEvents();
    EXPECT_EQ(box.codes().join(QLatin1Char(' ')).trimmed(), QString::fromLatin1(c.codes));
    EXPECT_EQ(box.questions(), c.answer >= 0 ? QStringList({"17"}) : QStringList());
    EXPECT_EQ(topName(), c.closed ? kOpener : screens::frmInstruments);
    if (c.closed) {
        EXPECT_TRUE(CurrentForm()->isVisible()) << "return code 0 shows the opener again";
    }
    // Set only where OK stored a change. OK without an edit, a discarded edit and a refused one
    // all leave it clear.
    EXPECT_EQ(ItemModified, toFlag(c.itemModified));
    EXPECT_EQ(StepModified, kTrue) << "the grading screen's flag is never touched";
    EXPECT_EQ(storedTicks(), QString::fromLatin1(c.stored));
    EXPECT_EQ(CurrentJewelry.Instruments[19].txtOption, QString::fromLatin1(c.storedOtherText));
    // The screen is touched again only while it is still open. For a window, focusWidget() names
    // the child that has or would get the focus, so this holds even if the window is not active.
    if (!c.closed && QString::fromLatin1(c.codes) == QLatin1String("Ins1")) {
        EXPECT_EQ(s->focusWidget(), s->txtInstrument);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Closing, InstrumentsClose,
    ::testing::Values(CloseCase{"three ticked and OK", false, "tick3", true, -1, "", true, true,
                                "x--x--------x-------", ""},
                      CloseCase{"OK without a change", true, "", true, -1, "", true, false,
                                "-x-----------------x", "Gem scope"},
                      CloseCase{"Cancel without a change asks nothing", false, "", false, -1, "",
                                true, false, "--------------------", ""},
                      CloseCase{"Cancel after a change asked and kept", false, "tick3", false, 0,
                                "", false, false, "--------------------", ""},
                      CloseCase{"Cancel after a change discarded", false, "tick3", false, 1, "",
                                true, false, "--------------------", ""},
                      CloseCase{"other blank is refused", false, "other:   ", true, -1, "Ins1",
                                false, false, "--------------------", ""},
                      CloseCase{"other typed is stored as typed", false, "other: Hardness pencil",
                                true, -1, "", true, true, "-------------------x",
                                " Hardness pencil"},
                      CloseCase{"other unticked stores an empty text", true, "untickOther", true,
                                -1, "", true, true, "-x------------------", ""},
                      CloseCase{"other text changed is a change", true, "otherText:Gem scope 2",
                                true, -1, "", true, true, "-x-----------------x", "Gem scope 2"}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

// A ticked box stores its own caption as the text and an unticked one an empty text. Ticking box
// 18 does not tick the others, so entry 4 stays empty.
TEST_F(InstrumentsTest, StoredCaptionsAreTheBoxCaptions) {
    frmInstruments* s = open();
    ASSERT_NE(s, nullptr);
    tick(s, 18, true);
    tick(s, 5, true);
    s->cmdOk_Click();
    EXPECT_EQ(CurrentJewelry.Instruments[5].txtOption, "MM Gauge");
    EXPECT_EQ(CurrentJewelry.Instruments[18].txtOption, "All applicable instruments");
    EXPECT_EQ(CurrentJewelry.Instruments[4].txtOption, "");
}

} // namespace
