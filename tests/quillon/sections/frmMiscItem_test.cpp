// The other-item screen: validation, change test and store as a table, then its buttons and
// keys.
#include "quillon/sections/frmMiscItem.h"

#include "common/modDispatch.h"
#include "core/records.h"
#include "tests/quillon/ScreenFixture.h"
#include "tests/support/FakeServices.h"
#include "tests/support/StandIn.h"
#include "common/ScreenNames.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using quillon::frmMiscItem;
using test::StandIn;

namespace {

const QString kBelow = screens::frmMiscs;
const QString kScreen = screens::frmMiscItem;

class MiscItemTest : public test::QuillonScreenTest {
protected:
    MiscItemTest() {
        RegisterForm(kBelow, [] { return new StandIn; });
        RegisterForm(kScreen, [] { return new frmMiscItem; });
    }
    frmMiscItem* open() {
        if (FormStackTop < 0)
            GoToForm(kBelow);
        CallForm(kScreen, 0);
        QCoreApplication::processEvents();
        return qobject_cast<frmMiscItem*>(CurrentForm());
    }
    // Both halves matter: the caller must be current again, and LastFormOk must tell OK from
    // Cancel, since either button leads back to the same form.
    bool closed(bool ok) const {
        return CurrentForm() && CurrentForm()->objectName() == kBelow && LastFormOk == toFlag(ok);
    }
    // The event goes straight to the widget and is handled before sendEvent returns, so a local
    // event object is enough. Return carries "\r" as its text, as a real key press does.
    static void key(QWidget* w, int k) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, k == Qt::Key_Return ? "\r" : "");
        QCoreApplication::sendEvent(w, &press);
    }
};

struct ItemCase {
    const char* name;
    const char* storedQuantity; // "" for a new item (reset: "1")
    const char* storedDesc;
    const char* quantity; // typed
    const char* desc;     // typed
    bool spellingFinds;   // the changed description has unknown words
    bool keepSpelling;    // the answer to label "28"
    const char* code;     // warning of OK, "" none
    // The end of the warning's text: "Qty1" has to finish with "1", the smallest quantity allowed.
    const char* detail;
    const char* focus; // after a failed OK
    bool closes;
    int16_t stepModified;
    // Compared only in rows that close and set stepModified; in the others the number must equal
    // what it was before the screen opened.
    int16_t numQuantity;     // stored
    const char* storedAfter; // CurrentMisc.txtDesc afterwards
};

// GoogleTest finds this overload by argument type and prints the row's name in a failure instead
// of the raw bytes of the struct.
void PrintTo(const ItemCase& c, std::ostream* os) { *os << c.name; }

class ItemCases : public MiscItemTest, public ::testing::WithParamInterface<ItemCase> {};

TEST_P(ItemCases, Ok) {
    const ItemCase& c = GetParam();
    if (*c.storedQuantity) {
        CurrentMisc.txtQuantity = QString::fromLatin1(c.storedQuantity);
        CurrentMisc.numQuantity = int16_t(QString::fromLatin1(c.storedQuantity).toInt());
    }
    CurrentMisc.txtDesc = QString::fromLatin1(c.storedDesc);
    // Taken before the screen opens, so the last checks can show that a refused or unchanged OK
    // left the number alone.
    const int16_t quantityBefore = CurrentMisc.numQuantity;
    frmMiscItem* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->txtQuantity->text(), CurrentMisc.txtQuantity);
    s->txtQuantity->setText(QString::fromLatin1(c.quantity));
    s->txtDesc->setPlainText(QString::fromLatin1(c.desc));
    if (c.spellingFinds) {
        speller.unknownWords = {QStringLiteral("compackt")};
        box.answer(c.keepSpelling);
    }
    // Calling cmdOk_Click() directly moves no focus. Starting on the button makes the later focus
    // check prove that the failed validation itself moved to the field.
    s->cmdOK->setFocus();
    s->cmdOk_Click();
    QStringList warnings = box.codes();
    // Boxes without a warning code are dropped, so a row that merely asks question "28" compares
    // with an empty list here and is checked by questions() below.
    warnings.removeAll(QString());
    EXPECT_EQ(warnings, *c.code ? QStringList{QString::fromLatin1(c.code)} : QStringList{});
    if (*c.code) {
        EXPECT_EQ(box.last().text.endsWith(QString::fromLatin1(c.detail)), true);
    }
    EXPECT_EQ(box.questions(), c.spellingFinds ? QStringList{"28"} : QStringList{});
    if (!c.closes) {
        EXPECT_EQ(CurrentForm(), s);
        EXPECT_EQ(s->focusWidget()->objectName(), c.focus);
        EXPECT_EQ(s->txtQuantity->text(), c.quantity); // left as typed
    } else {
        EXPECT_TRUE(closed(true));
    }
    EXPECT_EQ(StepModified, c.stepModified);
    // QuantityChangedOnly goes from 3 to 4 and expects 4; QuantityZero is refused, so the typed 0
    // must not reach the record.
    EXPECT_EQ(CurrentMisc.numQuantity, c.closes && c.stepModified ? c.numQuantity : quantityBefore);
    EXPECT_EQ(CurrentMisc.txtDesc, c.storedAfter);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Validation, ItemCases, ::testing::Values(
    ItemCase{"NewItemAtOnceNeedsADescription", "", "", "1", "", false, false,
             "Des2", "", "txtDesc", false, kFalse, 0, ""},
    ItemCase{"QuantityZero", "", "", "0", "Compact", false, false,
             "Qty1", "1", "txtQuantity", false, kFalse, 0, ""},
    ItemCase{"QuantityEmpty", "", "", "", "Compact", false, false,
             "Qty1", "1", "txtQuantity", false, kFalse, 0, ""},
    ItemCase{"BlanksOnly", "", "", "2", "   ", false, false,
             "Des2", "", "txtDesc", false, kFalse, 0, ""},
    ItemCase{"LeadingBlanksStoredAsTyped", "", "", "2", "  Silver compact", false, false,
             "", "", "", true, kTrue, 2, "  Silver compact"},
    ItemCase{"LargestQuantity", "", "", "999", "Compacts", false, false,
             "", "", "", true, kTrue, 999, "Compacts"},
    ItemCase{"LinesStoredWithCrLf", "", "", "1", "Compact\nengraved", false, false,
             "", "", "", true, kTrue, 1, "Compact\r\nengraved"},
    ItemCase{"SpellingFindingsKeptOnYes", "", "", "1", "Silver compackt", true, true,
             "", "", "", true, kTrue, 1, "Silver compackt"},
    ItemCase{"SpellingFindingsNoKeepsTheScreen", "", "", "1", "Silver compackt", true, false,
             "", "", "txtDesc", false, kFalse, 0, ""},
    ItemCase{"UnchangedStoresNothing", "3", "Old compackt\r\nengraved", "3",
             "Old compackt\nengraved", false, false,
             "", "", "", true, kFalse, 3, "Old compackt\r\nengraved"},
    ItemCase{"QuantityChangedOnly", "3", "Old compackt", "4", "Old compackt", false, false,
             "", "", "", true, kTrue, 4, "Old compackt"}));
// clang-format on

TEST_F(MiscItemTest, UnchangedOkLeavesStepModifiedAlone) {
    CurrentMisc.txtDesc = QStringLiteral("Compact");
    StepModified = kTrue; // set by an earlier screen: never cleared here
    // Nothing is edited between opening and OK, so the description must not be sent to the speller
    // either.
    open()->cmdOk_Click();
    EXPECT_TRUE(closed(true));
    EXPECT_EQ(StepModified, kTrue);
    EXPECT_TRUE(speller.checked.isEmpty());
}

TEST_F(MiscItemTest, CancelAsksOnlyAfterAChange) {
    open()->cmdCancel_Click();
    EXPECT_TRUE(closed(false));
    EXPECT_TRUE(box.questions().isEmpty());

    // The second opening starts from an untouched record, and one edit is enough to make Cancel
    // ask. Each press needs its own answer: No stays, Yes leaves, which is why "17" appears twice.
    frmMiscItem* s = open();
    s->txtDesc->setPlainText(QStringLiteral("Compact"));
    box.answerNo();
    s->cmdCancel_Click();
    EXPECT_EQ(CurrentForm(), s);
    box.answerYes();
    s->cmdCancel_Click();
    EXPECT_TRUE(closed(false));
    EXPECT_EQ(box.questions(), (QStringList{"17", "17"}));
    EXPECT_TRUE(CurrentMisc.txtDesc.isEmpty());
}

TEST_F(MiscItemTest, EnterStartsANewLineInTheDescriptionAndPressesNextElsewhere) {
    frmMiscItem* s = open();
    s->txtDesc->setFocus();
    s->txtDesc->setPlainText(QStringLiteral("Compact"));
    // setPlainText() leaves the cursor at the start; without this move the new line would go
    // before "Compact".
    s->txtDesc->moveCursor(QTextCursor::End);
    key(s->txtDesc, Qt::Key_Return);
    EXPECT_EQ(CurrentForm(), s);
    EXPECT_EQ(s->txtDesc->toPlainText(), "Compact\n");
    EXPECT_TRUE(box.codes().isEmpty());

    s->txtQuantity->setFocus();
    // The same key in the single-line field acts as Next, and the line break typed above is stored
    // as CR LF.
    key(s->txtQuantity, Qt::Key_Return);
    EXPECT_TRUE(closed(true));
    EXPECT_EQ(CurrentMisc.txtDesc, "Compact\r\n");
}

TEST_F(MiscItemTest, QuantityTakesThreeDigitsOnly) {
    frmMiscItem* s = open();
    // A new item opens with "1", which would take up one of the three places.
    s->txtQuantity->clear();
    s->txtQuantity->setFocus();
    for (QChar typed : QStringLiteral("1a2.34")) {
        // The line edit inserts the event's text, not its key code, so "." may travel as Key_A. Of
        // "1a2.34" the letter and the point are refused, 1, 2 and 3 are taken, and 4 is one digit
        // too many.
        QKeyEvent press(QEvent::KeyPress,
                        typed.isDigit() ? Qt::Key_0 + typed.digitValue() : Qt::Key_A,
                        Qt::NoModifier, QString(typed));
        QCoreApplication::sendEvent(s->txtQuantity, &press);
    }
    EXPECT_EQ(s->txtQuantity->text(), "123");
}

TEST_F(MiscItemTest, InstrumentsOnceTheScreenExists) {
    frmMiscItem* s = open();
    EXPECT_FALSE(s->cmdInstrument->isEnabled());
    // Called directly because click() on a disabled button does nothing; this proves that the
    // handler also stays put while the form is unregistered.
    s->cmdInstrument_Click();
    EXPECT_EQ(CurrentForm(), s);
    s->cmdCancel_Click();

    RegisterForm(screens::frmInstruments, [] { return new StandIn; });
    s = open();
    ASSERT_TRUE(s->cmdInstrument->isEnabled());
    s->txtDesc->setPlainText(QStringLiteral("Typed before"));
    s->cmdInstrument->click();
    EXPECT_EQ(CurrentForm()->objectName(), screens::frmInstruments);
    // FormStackTop is the index of the top entry, so the one beneath it belongs to the item screen
    // that made the call.
    EXPECT_EQ(FormStackEntries[size_t(FormStackTop - 1)].ReturnCode, 0);
    EXPECT_TRUE(s->isHidden());
    CloseFormOk();
    QCoreApplication::processEvents();
    // The same object has to come back, hidden in the meantime and not rebuilt, or the text typed
    // before the call would be lost.
    EXPECT_EQ(CurrentForm(), s);
    EXPECT_FALSE(s->isHidden());
    EXPECT_EQ(s->txtDesc->toPlainText(), "Typed before");
}

TEST_F(MiscItemTest, LooksAsDesigned) {
    frmMiscItem* s = open();
    EXPECT_EQ(s->windowTitle(), "QUILLON - Item Attributes");
    EXPECT_EQ(s->cmdOK->text(), "&Next >>");
    EXPECT_EQ(s->cmdCancel->text(), "&Cancel");
    EXPECT_EQ(s->cmdInstrument->text(), "&Instruments used...");
    EXPECT_EQ(s->helpTopic(), 780);
}

} // namespace
