/*
 * Lets the user pick a species from picture buttons and writes it to CurrentGem. The constructor
 * makes one fixed set of buttons; fillTab deals the species of a tab out to them, and markSpecies
 * then highlights the stored one. Button, tag_ and name_ at one index belong together, and a tag
 * of -1 means an unused button. Form_Load has to run before Form_Activate, which opens the tab of
 * the species remembered there.
 */
#include "quillon/gems/frmStone.h"

#include "common/modDispatch.h"
#include "core/records.h"
#include "common/MenuButtons.h"
#include "common/ScreenParts.h"
#include "quillon/modGemCatalogue.h"

#include <QFrame>
#include <QTabBar>
#include <QToolButton>
#include <cstdlib>

namespace quillon {
namespace {
// 28 buttons in 7 columns make 4 rows, the 4 in kFrameHeight; changing the columns or the button
// count means changing that factor as well.
constexpr int kColumns = 7;
// Wide enough for the longest one-word name, tall enough for a name on two lines.
constexpr int kButtonWidth = 1350;
constexpr int kButtonHeight = 1035;
// Has to agree with the captions added to cmdTab, because Form_Activate sends a catalogue tab at
// or beyond this number to the first tab.
constexpr int kPickerTabs = 3;
// The bottom edge of the tab bar: 420 + 360.
constexpr int kFrameTop = 780;
// The 240 is a margin of 120 on both sides: 7 * 1350 + 240 = 9690.
constexpr int kFrameWidth = kColumns * kButtonWidth + 240;
constexpr int kFrameHeight = 4 * kButtonHeight + 240;

// The caption of a species button: the name on one line when it fits the button, also in the
// bold font of the marked species; else broken at the blank nearest its middle.
QString speciesCaption(QToolButton* b, const QString& name) {
    const QString oneLine = dataCaption(name);
    const QFont normal = b->font();
    QFont bold = normal;
    bold.setBold(true);
    bold.setUnderline(true);
    // Measured in the bold underlined font because markSpecies changes only the font later, not
    // the caption. The button must already have its final width.
    b->setFont(bold);
    b->setText(oneLine);
    const bool fits = b->sizeHint().width() <= b->width();
    b->setFont(normal);
    if (fits)
        return oneLine;
    // On a tie the earlier blank wins. In a 14-character name with blanks at 4 and 9 the middle is
    // 7, the distances are 3 and 2, and the break goes to 9.
    qsizetype best = -1;
    for (qsizetype i = oneLine.indexOf(QLatin1Char(' ')); i >= 0;
         i = oneLine.indexOf(QLatin1Char(' '), i + 1))
        if (best < 0 || std::abs(i - oneLine.size() / 2) < std::abs(best - oneLine.size() / 2))
            best = i;
    if (best < 0)
        return oneLine;
    QString twoLines = oneLine;
    twoLines[best] = QLatin1Char('\n');
    return twoLines;
}
} // namespace

frmStone::frmStone() {
    setWindowTitle(QStringLiteral("QUILLON - Stone"));
    lblSelect = makeLabel(this, QStringLiteral("Select Gemstone"), "lblSelect");
    QFont heading = lblSelect->font();
    heading.setBold(true);
    lblSelect->setFont(heading);
    place(lblSelect, 120, 90, 4000, 285);

    cmdTab = new QTabBar(this);
    cmdTab->setObjectName(QStringLiteral("cmdTab"));
    for (const char* caption : {"A..G", "H...Q", "R...Z"})
        cmdTab->addTab(QString::fromLatin1(caption));
    cmdTab->setDrawBase(false);
    place(cmdTab, 120, 420, kFrameWidth, 360);

    fraTab = new QFrame(this);
    fraTab->setObjectName(QStringLiteral("fraTab"));
    fraTab->setFrameShape(QFrame::StyledPanel);
    place(fraTab, 120, kFrameTop, kFrameWidth, kFrameHeight);
    for (int i = 0; i < kButtonCount; ++i) {
        QToolButton* b = makeMenuButton(fraTab, "cmdStone", QString(), QPixmap());
        b->setObjectName(QStringLiteral("cmdStone_%1").arg(i));
        place(b, 120 + (i % kColumns) * kButtonWidth, 120 + (i / kColumns) * kButtonHeight,
              kButtonWidth, kButtonHeight);
        b->hide();
        cmdStone[size_t(i)] = b;
        // The array starts out as zeros, and 0 is a species code, so unused buttons need an
        // explicit -1.
        tag_[size_t(i)] = -1;
        // Captures the button's index, not a species, since the species behind a button changes
        // with the tab.
        connect(b, &QToolButton::clicked, this, [this, i] { cmdStone_Click(i); });
    }

    cmdCancel = makeButton(this, "cmdCancel", QStringLiteral("&Cancel"));
    place(cmdCancel, 120 + kFrameWidth - 1380, kFrameTop + kFrameHeight, 1380, 375);
    setCancelButton(cmdCancel);
    setSizeTwips(120 + kFrameWidth + 255, kFrameTop + kFrameHeight + 915);

    // Connected after the tabs are added, so that adding the first one does not trigger the
    // handler. shownTab_ still holds the previous tab here, as fillTab updates it later.
    connect(cmdTab, &QTabBar::currentChanged, this, [this] { cmdTab_Click(shownTab_); });
    connect(cmdCancel, &QPushButton::clicked, this, &frmStone::cmdCancel_Click);
}

void frmStone::Form_Load() { OpeningSpecies = CurrentGem.numStone; }

void frmStone::Form_Activate() {
    int tab = GetGemTab(OpeningSpecies);
    if (OpeningSpecies < 0 || tab < 0 || tab >= kPickerTabs)
        tab = 0;
    // Qt signals nothing when the tab is already shown: the tab is filled here either way.
    const QSignalBlocker quiet(cmdTab);
    // Unblocked, a change of tab would run cmdTab_Click and fill the tab twice.
    cmdTab->setCurrentIndex(tab);
    fillTab(tab);
    markSpecies();
}

void frmStone::cmdTab_Click(int previousTab) {
    const int tab = cmdTab->currentIndex();
    if (tab == previousTab || tab < 0)
        return;
    fillTab(tab);
    markSpecies();
}

// Takes species in code order, kCustomSpecies included, and stops at kButtonCount to keep the
// array indexes in range.
void frmStone::fillTab(int tab) {
    shownTab_ = tab;
    int next = 0;
    for (int16_t species = 0; species <= kCustomSpecies && next < kButtonCount; ++species) {
        if (GetGemTab(species) != tab)
            continue;
        QToolButton* b = cmdStone[size_t(next)];
        name_[size_t(next)] = GetGemName(species);
        tag_[size_t(next)] = species;
        b->setIcon(QIcon(GetGemPicture(species)));
        b->setText(speciesCaption(b, name_[size_t(next)]));
        b->show();
        ++next;
    }
    // Left-over buttons lose their tag as well as their place on screen, so that neither a click
    // nor the marking can meet a species of the previous tab.
    for (; next < kButtonCount; ++next) {
        tag_[size_t(next)] = -1;
        name_[size_t(next)].clear();
        cmdStone[size_t(next)]->hide();
    }
}

void frmStone::markSpecies() {
    bool marked = false;
    for (int i = 0; i < kButtonCount; ++i) {
        QToolButton* b = cmdStone[size_t(i)];
        // The test for a tag of 0 or more keeps a stone without a species (-1) from matching the
        // unused buttons, whose tag is also -1.
        const bool mark = !marked && tag_[size_t(i)] >= 0 && tag_[size_t(i)] == CurrentGem.numStone;
        QFont f = b->font();
        f.setBold(mark);
        f.setUnderline(mark);
        // Set on unmarked buttons too, which clears the bold left by the tab shown before.
        b->setFont(f);
        if (mark) {
            marked = true;
            b->setFocus();
        }
    }
}

int frmStone::markedButton() const {
    // Asks isHidden and not isVisible, so the answer does not depend on the form itself being on
    // screen.
    for (int i = 0; i < kButtonCount; ++i)
        if (!cmdStone[size_t(i)]->isHidden() && cmdStone[size_t(i)]->font().bold())
            return i;
    return -1;
}

void frmStone::cmdStone_Click(int index) {
    if (index < 0 || index >= kButtonCount || tag_[size_t(index)] < 0)
        return;
    const platform::Hourglass hourglass;
    const int16_t species = tag_[size_t(index)];
    if (species != CurrentGem.numStone) {
        StepModified = kTrue;
        CurrentGem.numStone = species;
        // The catalogue name kept by fillTab, not the button's text, which may contain a line
        // break.
        CurrentGem.txtStone = name_[size_t(index)];
    }
    CloseFormOk();
}

void frmStone::cmdCancel_Click() { CloseFormCancel(); }

} // namespace quillon
