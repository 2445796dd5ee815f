/*
 * Edits two texts and the print flag and font of three sections on one tab control. Loading copies
 * the section records into work_, and the check box and font button change only those copies;
 * StoreScreen writes them and the changed texts back to the shared setup. One check box serves all
 * three tabs: tab_ says which section it and the buttons act on, so tab_ must be set before
 * ShowTextArea refreshes them.
 */
#include "pagewright/frmText.h"

#include "common/ScreenParts.h"
#include "common/TextBoxes.h"
#include "common/modInput.h"
#include "pagewright/modLayoutFont.h"
#include "pagewright/modMainPrnt.h"
#include "pagewright/modTextInsert.h"
#include "platform/widgets/Twips.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextOption>
#include <algorithm>

namespace pagewright {

namespace {

constexpr int kTabLeft = 60;
constexpr int kTabTop = 540;
constexpr int kTabWidth = 6900;
constexpr int kTabHeight = 5100;
constexpr int kPageWidth = kTabWidth - 90;
// The side column with the font button and insert list starts 180 twips right of the tab control,
// at 60 + 6900 + 180 = 7140.
constexpr int kSideLeft = kTabLeft + kTabWidth + 180;
constexpr int kSideWidth = 2940;

const char* const kCaptions[3] = {"&Cover Letter", "&Limiting Conditions", "&Appendix"};

// The note on the limiting-conditions tab: six lines, each ended by a line break.
const char* const kConditionsNote = "Select the \n"
                                    "Limiting Conditions command on \n"
                                    "the main Setup menu to \n"
                                    "change this text, \n"
                                    "which is specific to Type of \n"
                                    "Appraisal.\n";

} // namespace

frmText::frmText() {
    setWindowTitle(QStringLiteral("QUILLON - Text"));
    lblHeading = makeLabel(this,
                           QStringLiteral("Define text, default print state for attachments to "
                                          "certificate and data to inserted at print time"),
                           "lblHeading");
    place(lblHeading, 120, 150, 9900, 255);

    cmdTab = new QTabWidget(this);
    cmdTab->setObjectName(QStringLiteral("cmdTab"));
    place(cmdTab, kTabLeft, kTabTop, kTabWidth, kTabHeight);
    for (int k = 0; k < 3; ++k) {
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("tabText_%1").arg(k));
        cmdTab->addTab(page, QString::fromLatin1(kCaptions[k]));
        const QString name = QStringLiteral("txtTab_%1").arg(k);
        // The middle tab holds a fixed note in a disabled box, so it is neither loaded from a
        // stored text nor compared, spell-checked or stored.
        if (k == 1) {
            auto* note = new QPlainTextEdit(page);
            note->setObjectName(name);
            note->setFrameShape(QFrame::NoFrame);
            note->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));
            note->setPlainText(QString::fromLatin1(kConditionsNote));
            QFont font(QStringLiteral("MS Sans Serif"));
            font.setPointSize(12);
            font.setBold(true);
            note->setFont(font);
            QPalette p = note->palette();
            // The Disabled group matters most here, because the box is disabled below and draws
            // with that group's colours.
            for (QPalette::ColorGroup group :
                 {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
                p.setColor(group, QPalette::Text, Qt::red);
                p.setColor(group, QPalette::Base, Qt::white);
            }
            note->setPalette(p);
            note->setEnabled(false);
            txtTab[1] = note;
        } else {
            txtTab[size_t(k)] = makeTextScreenBox(page, name, this);
        }
        // The box starts below the check box, which ends at 90 + 285 = 375 twips, and keeps 60
        // twips free on either side.
        place(txtTab[size_t(k)], 60, 450, kPageWidth - 120, kTabHeight - 375 - 90 - 540);
    }
    chkPrintThisArea = new QCheckBox(QStringLiteral("Print by default"), cmdTab->widget(0));
    chkPrintThisArea->setObjectName(QStringLiteral("chkPrintThisArea"));
    place(chkPrintThisArea, 60, 90, 1800, 285);

    cmdFont = makeButton(this, "cmdFont", QStringLiteral("Font..."));
    place(cmdFont, kSideLeft, kTabTop + 450, 1215, 420);
    lblInsertHelp = makeInsertHelp(this);
    place(lblInsertHelp, kSideLeft, kTabTop + 1080, kSideWidth, 1020);
    lstInsert = makeInsertList(this);
    place(lstInsert, kSideLeft, kTabTop + 2160, kSideWidth, 2340);
    cmdInsert = makeButton(this, "cmdInsert", QStringLiteral("<< &Insert selection"));
    place(cmdInsert, kSideLeft, kTabTop + 4620, 2160, 420);

    constexpr int kButtonsTop = kTabTop + kTabHeight + 180;
    // Leaves room for two buttons of 1215 twips and a gap of 120, so that the pair ends flush with
    // the side column: 7530 + 2550 = 10080.
    placeFrameButtons(kSideLeft + kSideWidth - 2 * 1215 - 120, kButtonsTop);
    setSizeTwips(kSideLeft + kSideWidth + 240, kButtonsTop + 420 + 780);

    // The signal carries only the new index. tab_ still holds the old one at this point and is
    // passed as the previous tab.
    connect(cmdTab, &QTabWidget::currentChanged, this, [this](int) { cmdTab_Click(tab_); });
    connect(chkPrintThisArea, &QCheckBox::toggled, this, [this] { chkPrintThisArea_Click(); });
    connect(cmdFont, &QPushButton::clicked, this, &frmText::cmdFont_Click);
    connect(cmdInsert, &QPushButton::clicked, this, &frmText::cmdInsert_Click);
    connect(lstInsert, &QListWidget::itemDoubleClicked, this, [this] { lstInsert_DblClick(); });
}

void frmText::Form_Load() { LoadTextScreen(); }

void frmText::LoadTextScreen() {
    for (int k = 0; k < 3; ++k) {
        // The copy comes before the font, and before ShowTextArea at the end, because both read
        // work_.
        work_[size_t(k)] = SectionElements[size_t(k)];
        ApplyTextAreaFont(k);
    }
    txtTab[0]->setPlainText(BoxTextFromStored(CoverLetterText));
    txtTab[2]->setPlainText(BoxTextFromStored(AppendixText));
    FillInsertList(lstInsert);
    {
        // Blocking the signal keeps cmdTab_Click out while loading. tab_ and the controls are set
        // by hand afterwards, which also covers the case where tab 0 was already current and no
        // signal would come.
        const QSignalBlocker block(cmdTab);
        cmdTab->setCurrentIndex(0);
    }
    tab_ = 0;
    ShowTextArea();
}

void frmText::cmdTab_Click(int previousTab) {
    const int tab = cmdTab->currentIndex();
    if (tab == previousTab || tab < 0)
        return;
    tab_ = tab;
    ShowTextArea();
}

// Brings the shared controls in line with section tab_: moves the check box to its page, shows its
// flag and switches inserting on or off.
void frmText::ShowTextArea() {
    QWidget* page = cmdTab->widget(tab_);
    // Qt hides a widget when its parent changes, hence the show() further down.
    if (chkPrintThisArea->parentWidget() != page)
        chkPrintThisArea->setParent(page);
    // A change of state here runs chkPrintThisArea_Click, which writes to section tab_. With tab_
    // still on the old section, the new section's flag would end up in the old one.
    chkPrintThisArea->setChecked(FlagToCheckValue(work_[size_t(tab_)].Printme) == 1);
    // Under the current tab's header: centred in its third of the tab control.
    const int third = cmdTab->width() / 3;
    // In a control 460 pixels wide with a box of 120, a third is 153, so tab 1 gives 153 + 16 =
    // 169. The inner max keeps the upper limit from falling below 0, which std::clamp does not
    // allow.
    int x = third * tab_ + (third - chkPrintThisArea->width()) / 2;
    x = std::clamp(x, 0, std::max(0, platform::toPixels(kPageWidth) - chkPrintThisArea->width()));
    chkPrintThisArea->move(x, chkPrintThisArea->y());
    chkPrintThisArea->show();
    // The note takes no placeholders. Disabling the list also stops its double-click, which has no
    // check of its own; the font button and check box stay usable, as section 1 has a font and
    // flag too.
    const bool inserts = tab_ != 1;
    cmdInsert->setEnabled(inserts);
    lstInsert->setEnabled(inserts);
}

void frmText::ApplyTextAreaFont(int k) {
    txtTab[size_t(k)]->setFont(LayoutElementFont(work_[size_t(k)], false));
}

// Runs for a click and also when ShowTextArea sets the box, so the test below keeps a mere change
// of tab from rewriting a flag.
void frmText::chkPrintThisArea_Click() {
    Layout_Rec& element = work_[size_t(tab_)];
    const bool checked = IsChecked(chkPrintThisArea);
    // A stored flag of the same meaning (1 for -1) is left as it is.
    if ((element.Printme != 0) != checked)
        element.Printme = toFlag(checked);
}

void frmText::cmdFont_Click() {
    // The dialog works on the copy in work_, and the box is redrawn in the new font only when the
    // dialog reports true.
    if (ShowFontDialog(work_[size_t(tab_)]))
        ApplyTextAreaFont(tab_);
}

void frmText::cmdInsert_Click() { InsertPlaceholder(lstInsert, txtTab[size_t(tab_)]); }

void frmText::lstInsert_DblClick() { InsertPlaceholder(lstInsert, txtTab[size_t(tab_)]); }

// Checks the cover letter, then the appendix, skipping a text that is unchanged or whose working
// flag is 0. A flag switched on in this session therefore counts before it is stored.
bool frmText::CheckTextScreenSpelling() {
    struct Text {
        int tab;
        const QString& stored;
    };
    for (const Text& t : {Text{0, CoverLetterText}, Text{2, AppendixText}}) {
        if (!TextDiffers(t.stored, txtTab[size_t(t.tab)]) || work_[size_t(t.tab)].Printme == 0)
            continue;
        // Shows the text about to be checked; the signal moves tab_ along with it. If the check
        // returns false, this tab stays in front and the second text is not reached.
        cmdTab->setCurrentIndex(t.tab);
        if (!CheckSpelling(txtTab[size_t(t.tab)]))
            return false;
    }
    return true;
}

bool frmText::ValidateScreen() { return CheckTextScreenSpelling(); }

// Compares the working copies with the stored sections, then the two editable texts with theirs.
bool frmText::IsScreenChanged() {
    for (int k = 0; k < 3; ++k)
        if (IsLayoutElementDifferent(SectionElements[size_t(k)], work_[size_t(k)]))
            return true;
    return TextDiffers(CoverLetterText, txtTab[0]) || TextDiffers(AppendixText, txtTab[2]);
}

void frmText::StoreScreen() {
    for (int k = 0; k < 3; ++k)
        SectionElements[size_t(k)] = work_[size_t(k)];
    // A text left alone keeps its stored bytes.
    if (TextDiffers(CoverLetterText, txtTab[0]))
        CoverLetterText = StoredTextFromBox(txtTab[0]->toPlainText());
    if (TextDiffers(AppendixText, txtTab[2]))
        AppendixText = StoredTextFromBox(txtTab[2]->toPlainText());
}

} // namespace pagewright
