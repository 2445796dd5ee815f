/*
 * Provides a tab control with several rows of tabs and uses it to edit one limiting-conditions
 * text per appraisal type. A clicked tab button leads to TabRows::setCurrentIndex, which switches
 * the page and emits currentChanged; the screen then updates tab_, which tells the insert commands
 * which box to fill. Edits stay in the boxes until StoreScreen copies the changed ones to the
 * shared texts.
 */
#include "pagewright/frmText0.h"

#include "common/ScreenParts.h"
#include "common/TextBoxes.h"
#include "common/modInput.h"
#include "pagewright/modLayoutFont.h"
#include "pagewright/modTextInsert.h"
#include "platform/widgets/Twips.h"

#include <QButtonGroup>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <algorithm>

namespace pagewright {

namespace {

constexpr int kTabLeft = 60;
constexpr int kTabTop = 540;
constexpr int kTabWidth = 7560;
constexpr int kTabHeight = 5100;
constexpr int kTabRowHeight = 345;
// Must agree with the number of captions and the 6 tabs per row given to TabRows, as the page
// height is worked out from it: eleven tabs fill one row and five places of a second.
constexpr int kRows = 2;
constexpr int kSideLeft = kTabLeft + kTabWidth + 180;
constexpr int kSideWidth = 2940;

// In the order of the appraisal types.
const char* const kCaptions[frmText0::kTexts] = {
    "&Appraisal",  "Co&mparison", "&Estate", "&Insurance", "&Liquidation", "&Replacement",
    "C&ollateral", "&Diamond",    "&Gem",    "Other",      "&Sale"};

} // namespace

// ---- The tab control ------------------------------------------------------------------------

TabRows::TabRows(QWidget* parent, const QStringList& captions, int perRow, int rowHeight)
    : QWidget(parent), group_(new QButtonGroup(this)), stack_(new QStackedWidget(this)) {
    group_->setExclusive(true);
    stack_->setObjectName(QStringLiteral("stkPages"));
    stack_->setFrameShape(QFrame::StyledPanel);
    for (int i = 0; i < captions.size(); ++i) {
        auto* tab = new QPushButton(captions[i], this);
        tab->setObjectName(QStringLiteral("tab_%1").arg(i));
        tab->setCheckable(true);
        // Keeps the Return key in a dialog from pressing a tab button.
        tab->setAutoDefault(false);
        // The button's id equals its page's index in the stack, so a clicked id can go straight to
        // setCurrentIndex.
        group_->addButton(tab, i);
        tabs_.push_back(tab);
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("page_%1").arg(i));
        stack_->addWidget(page);
    }
    // Matches the stack, which shows its first page by itself. There must be at least one caption.
    tabs_.front()->setChecked(true);
    // perRow and rowHeight are captured by value because the function is kept in layOut_ and runs
    // long after the constructor returns.
    const auto layOut = [this, perRow, rowHeight] {
        const int rowPixels = platform::toPixels(rowHeight);
        const int width = this->width() / perRow;
        // With 6 per row, tab 7 lands in column 1 of row 1, counting from 0.
        for (int i = 0; i < count(); ++i)
            tabs_[size_t(i)]->setGeometry((i % perRow) * width, (i / perRow) * rowPixels, width,
                                          rowPixels);
        // Rounds the number of rows up: (11 + 5) / 6 = 2. The pages take the height that is left,
        // never less than 0.
        const int top = ((count() + perRow - 1) / perRow) * rowPixels;
        stack_->setGeometry(0, top, this->width(), std::max(0, this->height() - top));
    };
    connect(group_, &QButtonGroup::idClicked, this, [this](int id) { setCurrentIndex(id); });
    // Laid out again whenever the control is placed.
    layOut_ = layOut;
}

int TabRows::currentIndex() const { return stack_->currentIndex(); }

// Ignores an index out of range. The button is checked even if the page is already current, but
// the signal goes out only on a real change; setChecked does not emit idClicked, so this does not
// call itself again.
void TabRows::setCurrentIndex(int index) {
    if (index < 0 || index >= count())
        return;
    tabs_[size_t(index)]->setChecked(true);
    if (stack_->currentIndex() == index)
        return;
    stack_->setCurrentIndex(index);
    emit currentChanged(index);
}

QWidget* TabRows::widget(int index) const { return stack_->widget(index); }

QString TabRows::tabText(int index) const { return tabs_[size_t(index)]->text(); }

void TabRows::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut_();
}

// ---- The screen ----------------------------------------------------------------------------

frmText0::frmText0() {
    setWindowTitle(QStringLiteral("QUILLON - Limiting Conditions"));
    lblHeading = makeLabel(this,
                           QStringLiteral("Define Limiting Conditions text to be printed with the "
                                          "certificate (by type of appraisal)"),
                           "lblHeading");
    place(lblHeading, 120, 150, 10000, 255);

    QStringList captions;
    for (const char* c : kCaptions)
        captions << QString::fromLatin1(c);
    cmdTab = new TabRows(this, captions, 6, kTabRowHeight);
    cmdTab->setObjectName(QStringLiteral("cmdTab"));
    place(cmdTab, kTabLeft, kTabTop, kTabWidth, kTabHeight);
    // Qt holds back the resize event of a hidden widget until it is shown, so the tabs are laid
    // out here without waiting for it.
    cmdTab->layOutTabs();
    const int pageWidth = kTabWidth - 60;
    const int pageHeight = kTabHeight - kRows * kTabRowHeight - 60;
    for (int k = 0; k < kTexts; ++k) {
        txtTab[size_t(k)] =
            makeTextScreenBox(cmdTab->widget(k), QStringLiteral("txtTab_%1").arg(k), this);
        place(txtTab[size_t(k)], 60, 60, pageWidth - 150, pageHeight - 150);
    }

    lblInsertHelp = makeInsertHelp(this);
    place(lblInsertHelp, kSideLeft, kTabTop, kSideWidth, 1020);
    lstInsert = makeInsertList(this);
    place(lstInsert, kSideLeft, kTabTop + 1140, kSideWidth, 3360);
    cmdInsert = makeButton(this, "cmdInsert", QStringLiteral("&<< Insert selection"));
    place(cmdInsert, kSideLeft, kTabTop + 4620, 2160, 420);

    constexpr int kButtonsTop = kTabTop + kTabHeight + 180;
    placeFrameButtons(kSideLeft + kSideWidth - 2 * 1215 - 120, kButtonsTop);
    setSizeTwips(kSideLeft + kSideWidth + 240, kButtonsTop + 420 + 780);

    // tab_ is still the tab being left when the signal arrives.
    connect(cmdTab, &TabRows::currentChanged, this, [this](int) { cmdTab_Click(tab_); });
    connect(cmdInsert, &QPushButton::clicked, this, &frmText0::cmdInsert_Click);
    connect(lstInsert, &QListWidget::itemDoubleClicked, this, [this] { lstInsert_DblClick(); });
}

void frmText0::Form_Load() { LoadConditionsScreen(); }

void frmText0::LoadConditionsScreen() {
    // All boxes share the font of section 1, read from the stored record each time the screen
    // loads.
    const QFont font = LayoutElementFont(SectionElements[1], false);
    for (int k = 0; k < kTexts; ++k) {
        txtTab[size_t(k)]->setPlainText(BoxTextFromStored(LimitingConditionsTexts[size_t(k)]));
        txtTab[size_t(k)]->setFont(font);
    }
    FillInsertList(lstInsert);
    {
        // With the signal blocked, cmdTab_Click does not run, so tab_ is reset by hand below.
        const QSignalBlocker block(cmdTab);
        cmdTab->setCurrentIndex(0);
    }
    tab_ = 0;
}

void frmText0::cmdTab_Click(int previousTab) {
    const int tab = cmdTab->currentIndex();
    if (tab != previousTab && tab >= 0)
        tab_ = tab;
}

void frmText0::cmdInsert_Click() { InsertPlaceholder(lstInsert, txtTab[size_t(tab_)]); }

void frmText0::lstInsert_DblClick() { InsertPlaceholder(lstInsert, txtTab[size_t(tab_)]); }

bool frmText0::CheckConditionsSpelling() {
    // The starting tab is kept apart because setCurrentIndex below changes tab_ through
    // cmdTab_Click. From tab 9 the order is 9, 10, 0 and on to 8; reading tab_ afresh after moving
    // to 10 would give (10 + 2) % 11 = 1 and skip text 0.
    const int shown = tab_;
    for (int i = 0; i < kTexts; ++i) {
        const int k = (shown + i) % kTexts;
        if (!TextDiffers(LimitingConditionsTexts[size_t(k)], txtTab[size_t(k)]))
            continue;
        // Brings the text to the front before its check; when the check returns false, the user is
        // left on that tab and the remaining texts are not checked.
        cmdTab->setCurrentIndex(k);
        if (!CheckSpelling(txtTab[size_t(k)]))
            return false;
    }
    return true;
}

bool frmText0::ValidateScreen() { return CheckConditionsSpelling(); }

// Stops at the first text that differs; the section's font and print flag are not edited here and
// play no part.
bool frmText0::IsScreenChanged() {
    for (int k = 0; k < kTexts; ++k)
        if (TextDiffers(LimitingConditionsTexts[size_t(k)], txtTab[size_t(k)]))
            return true;
    return false;
}

void frmText0::StoreScreen() {
    // A text left alone keeps its stored bytes.
    for (int k = 0; k < kTexts; ++k)
        if (TextDiffers(LimitingConditionsTexts[size_t(k)], txtTab[size_t(k)]))
            LimitingConditionsTexts[size_t(k)] =
                StoredTextFromBox(txtTab[size_t(k)]->toPlainText());
}

} // namespace pagewright
