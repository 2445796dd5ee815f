// The two text screens of the setup: the placeholder insert, the print box and font of each
// section, the spelling checks of changed texts, and texts kept with CR LF only when changed.
#include "pagewright/frmText.h"
#include "pagewright/frmText0.h"

#include "pagewright/modTextInsert.h"
#include "tests/pagewright/ScreenFixture.h"
#include "common/ScreenNames.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextCursor>

using namespace test;
using pagewright::frmText;
using pagewright::frmText0;

namespace {

// Runs both text screens on shared globals: four section entries, the cover letter, the appendix
// and the conditions texts. Entry 0 belongs to the cover letter tab, entry 1 to the limiting
// conditions and entry 2 to the appendix. The second screen uses entry 1 for all its tabs.
class TextTest : public SetupScreenTest {
protected:
    TextTest() { resetTexts(); }
    // Static and callable at any time, so tests that loop over cases can return the globals to the
    // same start before each case.
    static void resetTexts() {
        for (int k = 0; k < 4; ++k) {
            SectionElements[size_t(k)] = Layout_Rec{};
            SectionElements[size_t(k)].FontName = QStringLiteral("Liberation Serif");
            SectionElements[size_t(k)].FontSize = 10;
            SectionElements[size_t(k)].Printme = kTrue;
        }
        // Entry 1 gets a font unlike the others, so a tab that took its font from the wrong entry
        // would show up.
        SectionElements[1].FontName = QStringLiteral("Liberation Mono");
        SectionElements[1].FontSize = 11;
        SectionElements[1].FontBold = kTrue;
        // Stored texts break lines with CR LF while the edit boxes give back LF alone. The tests
        // therefore expect "\n" on the screen and "\r\n" in the globals.
        CoverLetterText = QStringLiteral("Dear client,\r\nthank you.");
        AppendixText = QStringLiteral("Appendix");
        for (int k = 0; k < frmText0::kTexts; ++k)
            LimitingConditionsTexts[size_t(k)] = QStringLiteral("Conditions %1\r\nline two").arg(k);
        // With the empty entry that the list reader keeps behind the stored names.
        InsertNames = QStringList{QStringLiteral("Client Name"), QStringLiteral("-----"),
                                  QStringLiteral("Item Value"), QString()};
    }
    frmText* openText() { return SetupScreenTest::open<frmText>(screens::frmText); }
    frmText0* openConditions() { return SetupScreenTest::open<frmText0>(screens::frmText0); }
    // Without an anchor this only places the caret. With one, the anchor is set first and the
    // caret then moves with KeepAnchor, which selects the text between: position 6 and anchor 5
    // select the X of "Dear X,".
    static void caretAt(QPlainTextEdit* box, int position, int anchor = -1) {
        QTextCursor c = box->textCursor();
        c.setPosition(anchor < 0 ? position : anchor);
        if (anchor >= 0)
            c.setPosition(position, QTextCursor::KeepAnchor);
        // textCursor() returns a copy, so the box changes only once the cursor is handed back.
        box->setTextCursor(c);
    }
};

INSTANTIATE_TEST_SUITE_P(Separators, TextTest, ::testing::Values("."), separatorName);

// Calls InsertPlaceholder directly on a bare list and box, without a screen, so only the caret,
// the selection and the chosen row decide the result.
TEST_P(TextTest, InsertPutsThePlaceholderAtTheCaretOrOverTheSelection) {
    QListWidget list;
    list.addItems(InsertNames);
    QPlainTextEdit box;
    struct Case {
        const char* text;
        int position, anchor; // anchor -1: no selection
        int row;              // -1: no entry chosen
        const char* after;
    };
    // In "Dear X," the X lies between positions 5 and 6, so the first case replaces it. In "Dear
    // ," position 5 is just before the comma, and in "Value: " position 7 is the end of the text.
    const Case cases[] = {
        {"Dear X,", 6, 5, 0, "Dear <<Client Name>>,"},
        {"Dear ,", 5, -1, 0, "Dear <<Client Name>>,"},
        {"Value: ", 7, -1, 2, "Value: <<Item Value>>"},
        {"Dear ,", 5, -1, 1, "Dear ,"}, // "-" entries are never inserted
        {"Dear ,", 5, -1, -1, "Dear ,"},
    };
    for (const Case& c : cases) {
        box.setPlainText(QString::fromLatin1(c.text));
        caretAt(&box, c.position, c.anchor);
        // Row -1 leaves no current entry. The selection is cleared as well, so nothing chosen in
        // the case before can still be inserted.
        list.setCurrentRow(c.row);
        if (c.row < 0)
            list.clearSelection();
        pagewright::InsertPlaceholder(&list, &box);
        EXPECT_EQ(box.toPlainText(), QString::fromLatin1(c.after)) << c.text << " " << c.row;
    }
}

TEST_P(TextTest, TextScreenActsOnTheTabShown) {
    frmText* s = openText();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->cmdTab->currentIndex(), 0);
    EXPECT_EQ(s->txtTab[0]->toPlainText(), QStringLiteral("Dear client,\nthank you."));
    EXPECT_TRUE(s->chkPrintThisArea->isChecked());
    // InsertNames has four entries. The empty one is dropped, but the "-----" line stays in the
    // list although it can't be inserted.
    EXPECT_EQ(s->lstInsert->count(), 3) << "the reader's empty entry is no placeholder";
    EXPECT_EQ(s->txtTab[0]->font().family(), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(s->txtTab[1]->font().family(), QStringLiteral("Liberation Mono"));
    EXPECT_TRUE(s->txtTab[1]->font().bold());
    // A double click inserts as the button does.
    caretAt(s->txtTab[0], 0);
    s->lstInsert->setCurrentRow(0);
    s->lstInsert_DblClick();
    EXPECT_TRUE(s->txtTab[0]->toPlainText().startsWith(QStringLiteral("<<Client Name>>Dear")));

    // The limiting-conditions tab: its note, no inserts, the print box and font on entry 1.
    s->cmdTab->setCurrentIndex(1);
    // This tab holds only a note that sends the user to the other screen, so its box is disabled
    // and inserting is switched off with it.
    EXPECT_FALSE(s->txtTab[1]->isEnabled());
    EXPECT_TRUE(
        s->txtTab[1]->toPlainText().startsWith(QStringLiteral("Select the \nLimiting Conditions")));
    EXPECT_FALSE(s->lstInsert->isEnabled());
    EXPECT_FALSE(s->cmdInsert->isEnabled());
    // One check box serves all tabs and is moved to the page shown, so its parent tells which
    // section it acts on.
    EXPECT_EQ(s->chkPrintThisArea->parentWidget(), s->cmdTab->widget(1));
    s->chkPrintThisArea->setChecked(false);
    // The tick reaches the entry of the tab shown and no other: entry 1 turns kFalse while entry 0
    // keeps kTrue.
    EXPECT_EQ(s->working(1).Printme, kFalse);
    EXPECT_EQ(s->working(0).Printme, kTrue);
    // The answer is set up first because cmdFont_Click asks for the font while it runs.
    dialogs.answerFont({QStringLiteral("Liberation Sans"), 12.f, false, true, false, 0});
    s->cmdFont_Click();
    // The dialog must open with the tab's present font, here the one resetTexts gave entry 1, not
    // with the font just answered.
    EXPECT_EQ(dialogs.fontRequests.back().font.name, QStringLiteral("Liberation Mono"));
    EXPECT_EQ(s->txtTab[1]->font().family(), QStringLiteral("Liberation Sans"));
    EXPECT_TRUE(s->txtTab[1]->font().italic());
    s->cmdTab->setCurrentIndex(2);
    EXPECT_TRUE(s->cmdInsert->isEnabled());
    dialogs.cancelFont();
    s->cmdFont_Click();
    // A cancelled font dialog must leave the working entry equal to the stored one.
    EXPECT_EQ(s->working(2), SectionElements[2]);
    s->cmdFinish_Click();
    EXPECT_EQ(StepModified, kTrue);
    EXPECT_EQ(SectionElements[1].FontName, QStringLiteral("Liberation Sans"));
    EXPECT_EQ(SectionElements[1].Printme, kFalse);
    // The LF shown in the box is turned back into CR LF on storing, and the inserted placeholder
    // stands in front.
    EXPECT_EQ(CoverLetterText, QStringLiteral("<<Client Name>>Dear client,\r\nthank you."));

    // The font changed on the limiting-conditions tab shows on the other screen.
    frmText0* c = openConditions();
    // The conditions screen has no font of its own: each of its boxes takes the stored font of
    // entry 1, so the Finish above must come before this screen opens.
    for (QPlainTextEdit* box : c->txtTab) {
        EXPECT_EQ(box->font().family(), QStringLiteral("Liberation Sans"));
        EXPECT_DOUBLE_EQ(box->font().pointSizeF(), 12.0);
    }
    c->cmdCancel_Click();
}

TEST_P(TextTest, SpellingIsCheckedOnlyForChangedTextsThatPrintByDefault) {
    struct Case {
        const char* what;
        int16_t coverPrints;
        bool changeCover, changeAppendix;
        QStringList checked;
    };
    // The cover letter's print flag decides about spelling only. In "cover not printing" nothing
    // is checked, yet the changed text is still stored.
    const Case cases[] = {
        {"cover printing", kTrue, true, false, {QStringLiteral("Dear client,\nthank you. New")}},
        {"cover not printing", kFalse, true, false, {}},
        {"both",
         kTrue,
         true,
         true,
         {QStringLiteral("Dear client,\nthank you. New"), QStringLiteral("Appendix New")}},
        {"nothing", kTrue, false, false, {}},
    };
    for (const Case& c : cases) {
        resetTexts();
        SectionElements[0].Printme = c.coverPrints;
        // The speller's list of checked texts grows from call to call, so it is emptied for each
        // case.
        speller.checked.clear();
        frmText* s = openText();
        ASSERT_NE(s, nullptr);
        if (c.changeCover)
            s->txtTab[0]->setPlainText(s->txtTab[0]->toPlainText() + QStringLiteral(" New"));
        if (c.changeAppendix)
            s->txtTab[2]->setPlainText(QStringLiteral("Appendix New"));
        s->cmdFinish_Click();
        EXPECT_FALSE(stillOpen(screens::frmText)) << c.what;
        // Order counts: with both texts changed, the cover letter is checked before the appendix.
        // The speller gets the text as shown, with LF.
        EXPECT_EQ(speller.checked, c.checked) << c.what;
        EXPECT_EQ(StepModified, c.changeCover || c.changeAppendix ? kTrue : kFalse) << c.what;
        if (c.changeCover) {
            EXPECT_EQ(CoverLetterText, QStringLiteral("Dear client,\r\nthank you. New")) << c.what;
        }
    }
    // A misspelt cover letter kept open on No.
    resetTexts();
    // From here on the speller reports this word as unknown, so Finish has to ask.
    speller.unknownWords = {QStringLiteral("Nwe")};
    frmText* s = openText();
    // Another tab is put in front on purpose: after No, Finish must bring the cover letter's tab
    // forward, which the index 0 below confirms.
    s->cmdTab->setCurrentIndex(2);
    s->txtTab[0]->setPlainText(QStringLiteral("Nwe"));
    box.answerNo();
    s->cmdFinish_Click();
    EXPECT_TRUE(stillOpen(screens::frmText));
    EXPECT_EQ(s->cmdTab->currentIndex(), 0);
    // A refused Finish stores nothing, so the old cover letter is still in place.
    EXPECT_EQ(CoverLetterText, QStringLiteral("Dear client,\r\nthank you."));
    box.clear();
    cancelAfterChange(s, screens::frmText);
}

TEST_P(TextTest, ConditionsAreCheckedFromTheTabShownRoundAllEleven) {
    frmText0* s = openConditions();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->cmdTab->count(), 11);
    // The eleven tabs don't fit in one row; tab 6 lies directly below the first row.
    EXPECT_EQ(s->cmdTab->tab(6)->y(), s->cmdTab->tab(0)->y() + s->cmdTab->tab(0)->height());
    EXPECT_EQ(s->txtTab[0]->toPlainText(), QStringLiteral("Conditions 0\nline two"));
    EXPECT_EQ(s->txtTab[5]->font().family(), QStringLiteral("Liberation Mono"));
    EXPECT_TRUE(s->txtTab[5]->font().bold());
    s->txtTab[2]->setPlainText(QStringLiteral("Two"));
    s->txtTab[10]->setPlainText(QStringLiteral("Ten\nlines"));
    // Checking starts at the tab shown and wraps round: 9, 10, 0, 1, 2 and so on. So tab 10 is
    // checked before tab 2, although 2 was changed first, and the unchanged tabs are skipped.
    s->cmdTab->setCurrentIndex(9);
    EXPECT_EQ(s->currentTab(), 9);
    s->cmdFinish_Click();
    EXPECT_EQ(speller.checked, QStringList({QStringLiteral("Ten\nlines"), QStringLiteral("Two")}));
    EXPECT_FALSE(stillOpen(screens::frmText0));
    EXPECT_EQ(StepModified, kTrue);
    EXPECT_EQ(LimitingConditionsTexts[10], QStringLiteral("Ten\r\nlines"));
    EXPECT_EQ(LimitingConditionsTexts[2], QStringLiteral("Two"));
    // A text nobody touched stays as it was stored.
    EXPECT_EQ(LimitingConditionsTexts[3], QStringLiteral("Conditions 3\r\nline two"));

    // Insert acts on the tab shown from the moment the screen opens.
    s = openConditions();
    EXPECT_EQ(s->lstInsert->count(), 3) << "the reader's empty entry is no placeholder";
    caretAt(s->txtTab[0], 0);
    s->lstInsert->setCurrentRow(2);
    s->cmdInsert_Click();
    EXPECT_EQ(s->txtTab[0]->toPlainText(), QStringLiteral("<<Item Value>>Conditions 0\nline two"));
    cancelAfterChange(s, screens::frmText0);
}

// A change is judged by the text as the box shows it, not by the stored characters. Otherwise
// "x\ny" would be rewritten as "x\r\ny" merely by opening the screen and pressing Finish.
TEST_P(TextTest, StoredLineBreaksLeftAloneAreNoChange) {
    // Lone CR and lone LF stored texts count as unchanged and keep their bytes.
    CoverLetterText = QStringLiteral("a\rb\nc\r\n");
    LimitingConditionsTexts[4] = QStringLiteral("x\ny");
    frmText* s = openText();
    s->cmdCancel_Click();
    // With nothing changed, Cancel closes without a question.
    EXPECT_TRUE(box.calls.empty());
    s = openText();
    s->cmdFinish_Click();
    EXPECT_EQ(StepModified, kFalse);
    EXPECT_EQ(CoverLetterText, QStringLiteral("a\rb\nc\r\n"));
    frmText0* c = openConditions();
    c->cmdFinish_Click();
    EXPECT_EQ(StepModified, kFalse);
    EXPECT_TRUE(speller.checked.isEmpty());
    EXPECT_EQ(LimitingConditionsTexts[4], QStringLiteral("x\ny"));
}

} // namespace
