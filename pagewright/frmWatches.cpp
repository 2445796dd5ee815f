/*
 * Runs the screen that edits the watch brand names, with the drop-down list as the working copy of
 * WatchBrandNames. Form_Load fills the list from WatchBrandNames, the Add and Remove buttons
 * change only the list, and StoreScreen writes the names back. Loading and adding share one sorted
 * insertion, so the list stays in order without a separate sort. changed_ is set by a successful
 * Add or Remove and cleared on loading, and IsScreenChanged reports it.
 */
#include "pagewright/frmWatches.h"

#include "common/ScreenParts.h"
#include "common/TextBoxes.h"
#include "core/modIniErr.h"
#include "core/modService.h"
#include "core/records.h"
#include "platform/dao/Collation.h"

#include <QComboBox>
#include <QGroupBox>

namespace pagewright {

frmWatches::frmWatches() {
    setWindowTitle(QStringLiteral("QUILLON - Watches Setup"));

    // Index 1 is the upper frame and index 0 the lower one.
    Frame1[1] = new QGroupBox(QStringLiteral("Add a Brand name to list:"), this);
    Frame1[1]->setObjectName(QStringLiteral("Frame1_1"));
    place(Frame1[1], 240, 180, 6240, 1980);
    QLabel* addText =
        makeLabel(Frame1[1],
                  QStringLiteral("To add a brand name to the list type the Brand name "
                                 "fin the space below then click Add to List"),
                  "lblAdd");
    addText->setWordWrap(true);
    place(addText, 180, 330, 5880, 720);
    txtBrand = makeTextBox(Frame1[1], "txtBrand", 50);
    place(txtBrand, 180, 1260, 3840, 345);
    cmdAdd = makeButton(Frame1[1], "cmdAdd", QStringLiteral("Add to List"));
    place(cmdAdd, 4200, 1230, 1860, 405);

    Frame1[0] = new QGroupBox(QStringLiteral("Remove a Brand name from list:"), this);
    Frame1[0]->setObjectName(QStringLiteral("Frame1_0"));
    place(Frame1[0], 240, 2340, 6240, 1980);
    QLabel* removeText =
        makeLabel(Frame1[0],
                  QStringLiteral("To remove a brand name from the list select the "
                                 "Brand name from the list below then click Remove "
                                 "from List"),
                  "lblRemove");
    removeText->setWordWrap(true);
    place(removeText, 180, 330, 5880, 720);
    lstBrand = new QComboBox(Frame1[0]);
    lstBrand->setObjectName(QStringLiteral("lstBrand"));
    lstBrand->setEditable(false);
    lstBrand->setMaxVisibleItems(15);
    place(lstBrand, 180, 1260, 3840, 345);
    cmdRemove = makeButton(Frame1[0], "cmdRemove", QStringLiteral("Remove from List"));
    place(cmdRemove, 4200, 1230, 1860, 405);

    connect(cmdAdd, &QPushButton::clicked, this, &frmWatches::cmdAdd_Click);
    connect(cmdRemove, &QPushButton::clicked, this, &frmWatches::cmdRemove_Click);

    // The buttons start 240 below the lower frame, which ends at 2340 + 1980 = 4320. The frames'
    // right edge is 240 + 6240 = 6480, so the left position comes to 6480 - 2430 - 120 = 3930.
    constexpr int kButtonsTop = 4560;
    placeFrameButtons(6480 - 2 * 1215 - 120, kButtonsTop);
    setSizeTwips(6720 + platform::kFrameWidthTwips,
                 kButtonsTop + 420 + 240 + platform::kFrameHeightTwips);
}

void frmWatches::Form_Load() {
    lstBrand->clear();
    // With two brands and the spare slot the size is 3 and n is 2. An empty WatchBrandNames gives
    // -1, and the loop does not run.
    const qsizetype n = WatchBrandNames.size() - 1; // the last slot is spare
    for (qsizetype i = 0; i < n; ++i)
        addSorted(TrimBlanks(WatchBrandNames[i]));
    // addSorted selects what it inserts, so the selection is cleared to keep Remove from acting on
    // a brand the user never chose.
    lstBrand->setCurrentIndex(-1);
    changed_ = false;
}

// Inserts before the first entry that sorts after the name, so the list must already be in order.
// With "Birch" and "Delta" listed, "Cedar" goes to index 1; an equal name goes after its equals,
// and the largest goes to the end.
void frmWatches::addSorted(const QString& name) {
    int at = lstBrand->count();
    for (int i = 0; i < lstBrand->count(); ++i)
        if (platform::dao::compareInSortOrder(lstBrand->itemText(i), name) > 0) {
            at = i;
            break;
        }
    lstBrand->insertItem(at, name);
    lstBrand->setCurrentIndex(at);
}

void frmWatches::cmdAdd_Click() {
    const QString name = TrimBlanks(txtBrand->text());
    // Text made only of blanks counts as empty after trimming: it brings the warning and stays in
    // the box.
    if (name.isEmpty()) {
        ShowWarningMessage(msg::Brn2);
    } else {
        addSorted(name);
        changed_ = true;
        txtBrand->clear();
    }
    txtBrand->setFocus();
}

void frmWatches::cmdRemove_Click() {
    const int chosen = lstBrand->currentIndex();
    if (chosen < 0) {
        ShowWarningMessage(msg::Brn3);
        return;
    }
    lstBrand->removeItem(chosen);
    // Qt moves the selection to a neighbour when the current entry goes; without this reset a
    // second click would remove that neighbour too.
    lstBrand->setCurrentIndex(-1);
    changed_ = true;
    lstBrand->setFocus();
}

QStringList frmWatches::listedNames() const {
    QStringList names;
    for (int i = 0; i < lstBrand->count(); ++i)
        names << lstBrand->itemText(i);
    return names;
}

bool frmWatches::ValidateScreen() {
    if (lstBrand->count() == 0) {
        ShowWarningMessage(msg::Brn4);
        return false;
    }
    return true;
}

void frmWatches::StoreScreen() {
    WatchBrandNames = listedNames();
    // Form_Load skips the last slot, so without this empty entry the last brand would be missing
    // at the next load.
    WatchBrandNames << QString(); // the spare slot
}

} // namespace pagewright
