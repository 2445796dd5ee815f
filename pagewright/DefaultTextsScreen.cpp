/*
 * Builds a tabbed screen for editing texts held in string lists, each box under a label that shows
 * its default. The constructor makes the frame, addPage adds the tabs, and finishLayout must
 * follow the last addPage because it sizes the screen from the extents gathered there. The vector
 * boxes_ ties each box to its list, index and page, and loading, comparing, storing and restoring
 * all run over it. Entries point to the lists rather than copy them, so the lists must outlive
 * their use here. Boxes that takesPart rejects are left out of each of these.
 */
#include "pagewright/DefaultTextsScreen.h"

#include "common/ScreenParts.h"
#include "common/TextBoxes.h"
#include "core/modIniErr.h"
#include "core/modService.h"

#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>

namespace pagewright {
namespace {

// Twips.
constexpr int kMargin = 240;
constexpr int kTabTop = 1020;
constexpr int kTabBar = 420;
constexpr int kColumnGap = 240;
constexpr int kLabelHeight = 255;
constexpr int kBoxHeight = 315;
// One row takes 255 for the label, 15 between and 315 for the box, 585 in all, which leaves 75
// twips before the next label.
constexpr int kRowHeight = 660;
constexpr int kBoxMaxLength = 50;

} // namespace

DefaultTextsScreen::DefaultTextsScreen(const QString& caption, const QString& heading,
                                       int columnWidth)
    : columnWidth_(columnWidth) {
    setWindowTitle(caption);
    lblHeading = makeLabel(this, heading, "lblHeading");
    QFont bold = lblHeading->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.25);
    lblHeading->setFont(bold);
    place(lblHeading, kMargin, 120, 7200, 375);

    place(makeLabel(this, QStringLiteral("Restore labels to program defaults:"), "lblRestore"),
          kMargin, 600, 3300, kLabelHeight);
    cmdRestoreWindow = makeButton(this, "cmdRestoreWindow", QStringLiteral("Current &Window"));
    cmdRestoreAll = makeButton(this, "cmdRestoreAll", QStringLiteral("&All"));
    place(cmdRestoreWindow, kMargin + 3360, 540, 1800, 375);
    place(cmdRestoreAll, kMargin + 3360 + 1920, 540, 1200, 375);
    connect(cmdRestoreWindow, &QPushButton::clicked, this,
            &DefaultTextsScreen::cmdRestoreWindow_Click);
    connect(cmdRestoreAll, &QPushButton::clicked, this, &DefaultTextsScreen::cmdRestoreAll_Click);

    cmdTab = new QTabWidget(this);
    cmdTab->setObjectName(QStringLiteral("cmdTab"));
    // The signal arrives after the tab has changed, so currentPage_ still holds the page being
    // left when it is passed on.
    connect(cmdTab, &QTabWidget::currentChanged, this, [this] { cmdTab_Click(currentPage_); });
}

void DefaultTextsScreen::addPage(const QString& caption, const std::vector<Column>& columns,
                                 const char* boxPrefix, const char* labelPrefix) {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pagTab_%1").arg(pages.size()));
    // Taken before the push, so it equals the index the new tab gets; restore() relies on that
    // when it compares it with the current tab.
    const int pageIndex = int(pages.size());
    pages.push_back(page);
    cmdTab->addTab(page, caption);
    int left = kMargin;
    for (const Column& column : columns) {
        int top = 180;
        for (const Entry& e : column) {
            // The number in the name is the entry's index in its list, not its place on the page:
            // index 7 under the prefix "txt" gives "txt_7".
            const QByteArray boxName = QByteArray(boxPrefix) + '_' + QByteArray::number(e.index);
            const QByteArray labelName =
                QByteArray(labelPrefix) + '_' + QByteArray::number(e.index);
            // The label is also the source restore() copies from, so changing its text would
            // change what gets restored.
            QLabel* label =
                makeLabel(page, QString::fromLatin1(e.defaultText), labelName.constData());
            QLineEdit* box = makeTextBox(page, boxName.constData(), kBoxMaxLength);
            place(label, left, top, columnWidth_, kLabelHeight);
            place(box, left, top + kLabelHeight + 15, columnWidth_, kBoxHeight);
            boxes_.push_back({e, pageIndex, box, label});
            top += kRowHeight;
        }
        // Three entries end at 180 + 3 * 660 = 2160; the tallest column of all pages sets the
        // height, so every tab fits.
        tallestColumn_ = std::max(tallestColumn_, top);
        left += columnWidth_ + kColumnGap;
    }
    // Trades the gap after the last column for the right margin. Two columns of 3000 leave `left`
    // at 6720, and the page is 6720 wide as gap and margin are equal.
    widestPage_ = std::max(widestPage_, left - kColumnGap + kMargin);
}

void DefaultTextsScreen::finishLayout() {
    // Wide enough for its pages and for every tab caption in one row.
    const int tabWidth = std::max(
        {widestPage_, 8400, platform::toTwips(cmdTab->tabBar()->sizeHint().width()) + 240});
    const int tabHeight = kTabBar + tallestColumn_ + 120;
    place(cmdTab, kMargin, kTabTop, tabWidth, tabHeight);
    const int buttonsTop = kTabTop + tabHeight + 240;
    // Starts the buttons 2550 twips before the right edge of the tabs, so they move with the tab
    // width.
    placeFrameButtons(kMargin + tabWidth - 2 * 1215 - 120, buttonsTop);
    setSizeTwips(kMargin + tabWidth + kMargin + platform::kFrameWidthTwips,
                 buttonsTop + 420 + 240 + platform::kFrameHeightTwips);
}

// The list is matched by address, so another list with equal texts is not found; the result is
// null when no box fits.
QLineEdit* DefaultTextsScreen::boxOf(const QStringList* list, int index) const {
    for (const Box& b : boxes_)
        if (b.entry.list == list && b.entry.index == index)
            return b.box;
    return nullptr;
}

QLabel* DefaultTextsScreen::labelOf(const QStringList* list, int index) const {
    for (const Box& b : boxes_)
        if (b.entry.list == list && b.entry.index == index)
            return b.label;
    return nullptr;
}

// Cuts trailing blanks only: "Ring  " becomes "Ring", leading blanks stay, and a text of blanks
// alone becomes empty.
QString DefaultTextsScreen::ShownText(const QString& stored) {
    qsizetype end = stored.size();
    while (end > 0 && stored[end - 1] == QLatin1Char(' '))
        --end;
    return stored.left(end);
}

void DefaultTextsScreen::Form_Load() {
    for (const Box& b : boxes_) {
        const bool part = takesPart(b);
        b.box->setEnabled(part);
        // The list is read only for a box that takes part, so the index of any other entry need
        // not exist in its list.
        b.box->setText(part ? ShownText(b.entry.list->at(b.entry.index)) : QString());
    }
    cmdTab->setCurrentIndex(0);
}

// Compares what StoreScreen would write with what the list holds, so false means that storing
// would alter no entry.
bool DefaultTextsScreen::IsScreenChanged() {
    return std::any_of(boxes_.begin(), boxes_.end(), [this](const Box& b) {
        return takesPart(b) && StoredText(b.box->text()) != b.entry.list->at(b.entry.index);
    });
}

// Writes straight into the lists behind the entries; the entries of boxes that take no part keep
// their texts.
void DefaultTextsScreen::StoreScreen() {
    for (const Box& b : boxes_)
        if (takesPart(b))
            (*b.entry.list)[b.entry.index] = StoredText(b.box->text());
}

// A negative page means all pages. Only the boxes change here; the lists keep their texts until
// StoreScreen runs, and a refused confirmation leaves the boxes as they are.
void DefaultTextsScreen::restore(int page) {
    if (!ConfirmDiscardChanges())
        return;
    for (const Box& b : boxes_)
        if (takesPart(b) && (page < 0 || b.page == page))
            b.box->setText(b.label->text());
}

void DefaultTextsScreen::cmdRestoreWindow_Click() { restore(cmdTab->currentIndex()); }

void DefaultTextsScreen::cmdRestoreAll_Click() { restore(-1); }

// The argument is ignored; the new page is read from the tab widget itself.
void DefaultTextsScreen::cmdTab_Click(int) { currentPage_ = cmdTab->currentIndex(); }

} // namespace pagewright
