/*
 * Builds the features screen of a watch and moves its entries between the controls and
 * CurrentWatch. The constructor creates the controls from option tables and connects them;
 * Form_Load then fills them from the record. Click handlers only adjust dependent controls, such
 * as the jewels panel, and leave the record alone. Next runs ValidateFeatures, IsFeaturesChanged
 * and StoreFeatures in that order, so CurrentWatch changes only after the entries have passed.
 * Cancel uses the same comparison to decide whether to ask before the entries are dropped.
 */
#include "quillon/sections/watch/frmWatchFeatures.h"

#include "core/MessageCodes.h"
#include "common/ScreenNames.h"
#include "common/ScreenParts.h"
#include "common/TextBoxes.h"
#include "common/modDispatch.h"
#include "core/modIniErr.h"
#include "common/modInput.h"
#include "core/modService.h"
#include "core/records.h"
#include "platform/Hourglass.h"
#include "quillon/sections/watch/WatchParts.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>

namespace quillon {
namespace {

using namespace watchparts;

// The first value is the index by which the rest of the class knows the option, so it has to agree
// with kMechanical (2) and kMechanismOther (7). The word "jewels" is what btnMechanism_Click looks
// for in the option's Tag to show the jewels panel.
const Option kMechanisms[frmWatchFeatures::kMechanismCount] = {
    {0, "Quartz", ""}, {1, "Automatic", ""}, {2, "Mechanical", "jewels"}, {3, "Kinetic", ""},
    {4, "Solar", ""},  {5, "Electric", ""},  {6, "Tuning Fork", ""},      {7, "other...", "other"}};
// The features in screen order: the left column from the top, then the right one.
const Option kFeatures[frmWatchFeatures::kFeatureCount] = {{0, "Day-of-the-week", ""},
                                                           {1, "Date", ""},
                                                           {3, "Seconds hand", ""},
                                                           {16, "Sub-second hand", ""},
                                                           {4, "Month hand", ""},
                                                           {5, "Moon dial", ""},
                                                           {2, "Chronograph", ""},
                                                           {17, "Chronometer", ""},
                                                           {15, "Split second Chronograph", ""},
                                                           {6, "Timer", ""},
                                                           {7, "Alarm", ""},
                                                           {8, "2nd Alarm", ""},
                                                           {9, "Repeater", ""},
                                                           {10, "Braille", ""},
                                                           {11, "Calendar", ""},
                                                           {14, "2nd Time zone", ""},
                                                           {13, "Water resistant", ""},
                                                           {12, "other...", "other"}};
// Splits kFeatures by position, not by index: positions 0 to 8 (to "Split second Chronograph")
// form the left column, 9 to 17 (from "Timer") the right one. A feature added to the table changes
// this split.
constexpr int kFeatureRows = 9;
// The left column starts at 120, so it ends at 2535, 45 twips before the right one.
constexpr int kLeftWidth = 2415;
// Measured from the edge of the frame, whereas addChecks gets the distance between the columns:
// 2580 - 120 = 2460. With kRightWidth the right column ends at 4275, inside the frame's 4335.
constexpr int kRightLeft = 2580;
constexpr int kRightWidth = 1695;
// Shared by the diamonds and the colored stones, so a place added here appears in both frames and
// needs kLocationCount raised. The index of "other..." must stay equal to kLocationOther.
const Option kLocations[frmWatchFeatures::kLocationCount] = {{0, "Dial", ""},
                                                             {1, "Bezel", ""},
                                                             {2, "Bracelet", ""},
                                                             {3, "Buckle", ""},
                                                             {4, "other...", "other"}};

constexpr int kFirstTop = 300;
constexpr int kStep = 300;

// Works on its own copy of the font, so the form's font that the callers pass in stays as it is.
QFont smallFont(QFont f) {
    f.setBold(false);
    f.setPointSizeF(6.75);
    return f;
}

} // namespace

// Signals of the group, the scroll bar and the buttons are connected last, when the controls their
// handlers touch exist. Setting the scroll bar's range therefore runs no handler here, and the
// number of jewels stays empty until Form_Load writes it.
frmWatchFeatures::frmWatchFeatures() {
    setWindowTitle(QStringLiteral("QUILLON - Features"));

    // ---- Mechanism, with the jewels of a mechanical movement ----
    fraMechanism = attributes::MakeFrame(this, "fraMechanism", QStringLiteral("Mechanism:"), 120,
                                         60, 2055, 3615, true);
    mechanismGroup = new OptionGroup(this);
    txtMechanism = pearlparts::addGroup(fraMechanism, mechanismGroup, btnMechanism, "btnMechanism",
                                        kMechanisms, "txtMechanism", kFirstTop, kStep, 1815);
    // A panel of its own lets the caption, number and scroll bar be shown or hidden in one step.
    // Its hidden state is also what JewelsShown reports and StoreFeatures relies on.
    fraJewels = new QWidget(fraMechanism);
    fraJewels->setObjectName(QStringLiteral("fraJewels"));
    place(fraJewels, 120, 2730, 1815, 795);
    lblJewelsCaption = attributes::PlainChild(
        makeLabel(fraJewels, QStringLiteral("Number of Jewels:"), "lblJewelsCaption"));
    lblJewelsCaption->setFont(smallFont(font()));
    place(lblJewelsCaption, 0, 60, 1215, 255);
    lblJewels = attributes::PlainChild(makeLabel(fraJewels, QString(), "lblJewels"));
    lblJewels->setAlignment(Qt::AlignCenter);
    place(lblJewels, 1230, 60, 585, 255);
    HScrollJewels = new QScrollBar(Qt::Horizontal, fraJewels);
    HScrollJewels->setObjectName(QStringLiteral("HScrollJewels"));
    makeValueScrollBar(HScrollJewels);
    HScrollJewels->setInvertedControls(false); // Right and Up make the value larger
    HScrollJewels->setRange(kJewelsMin, kJewelsMax);
    HScrollJewels->setSingleStep(1);
    HScrollJewels->setPageStep(2);
    place(HScrollJewels, 0, 420, 1815, 255);
    fraJewels->hide();

    // ---- Features, in two columns ----
    fraFeatures = attributes::MakeFrame(this, "fraFeatures", QStringLiteral("Features:"), 2220, 60,
                                        4335, 3615, true);
    // The left column holds the longest captions; the right one is narrower.
    txtFeature = addChecks(fraFeatures, chkFeature, "chkFeature", kFeatures, "txtFeature", 120,
                           kFirstTop, kStep, kLeftWidth, true, kFeatureRows, kRightLeft - 120);
    // Narrows the boxes of the right column. The loop runs over screen positions while chkFeature
    // is ordered by index, hence the lookup: position 9 is "Timer", which is chkFeature[6].
    for (int pos = kFeatureRows; pos < kFeatureCount; ++pos)
        chkFeature[size_t(kFeatures[pos].index)]->resize(platform::toPixels(kRightWidth),
                                                         platform::toPixels(kOptionHeight));
    txtFeature->resize(platform::toPixels(kRightWidth - 255), platform::toPixels(kBoxHeight));
    // The index is captured by value, so each box keeps reporting its own number after the loop
    // has ended.
    for (int16_t i = 0; i < kFeatureCount; ++i)
        connect(chkFeature[size_t(i)], &QCheckBox::clicked, this,
                [this, i] { chkFeature_Click(i); });

    // ---- Where diamonds and colored stones are set ----
    fraLocations = new QWidget(this);
    // Holds both stone frames and the note; their positions count from this panel's corner, not
    // from the form's.
    fraLocations->setObjectName(QStringLiteral("fraLocations"));
    place(fraLocations, 6600, 150, 2055, 4455);
    fraDiamond = attributes::MakeFrame(fraLocations, "fraDiamond", QStringLiteral("Diamonds:"), 0,
                                       0, 2055, 1815, true);
    txtDiamond = addChecks(fraDiamond, chkDiamond, "chkDiamond", kLocations, "txtDiamond", 120,
                           kFirstTop, kStep, 1815);
    fraGemstomes = attributes::MakeFrame(
        fraLocations, "fraGemstomes", QStringLiteral("Colored Stones:"), 0, 1860, 2055, 1815, true);
    txtGemstone = addChecks(fraGemstomes, chkGemstone, "chkGemstone", kLocations, "txtGemstone",
                            120, kFirstTop, kStep, 1815);
    for (int16_t i = 0; i < kLocationCount; ++i) {
        connect(chkDiamond[size_t(i)], &QCheckBox::clicked, this,
                [this, i] { chkDiamond_Click(i); });
        connect(chkGemstone[size_t(i)], &QCheckBox::clicked, this,
                [this, i] { chkGemstone_Click(i); });
    }
    lblStonesNote = makeLabel(
        fraLocations,
        QStringLiteral(
            "Use QUILLON's Diamonds and Gemstones sections to provide further description"),
        "lblStonesNote");
    lblStonesNote->setFont(smallFont(font()));
    lblStonesNote->setWordWrap(true);
    lblStonesNote->setAlignment(Qt::AlignCenter);
    // Takes the text colour from the palette's highlight colour instead of a fixed one. The
    // palette is a copy, so it has to be set on the label again to have an effect.
    QPalette notePalette = lblStonesNote->palette();
    notePalette.setColor(QPalette::WindowText, notePalette.color(QPalette::Highlight));
    lblStonesNote->setPalette(notePalette);
    place(lblStonesNote, 0, 3720, 2055, 735);

    // ---- Description and buttons ----
    fraDesc = attributes::MakeFrame(this, "fraDesc", QStringLiteral("Additional Description:"),
                                    2220, 3720, 4335, 885, true);
    txtDesc = attributes::PlainChild(makeMultiLineBox(fraDesc, "txtDesc", 2000));
    place(txtDesc, 120, 240, 4095, 570);
    // Lets eventFilter see the focus entering and leaving the description.
    txtDesc->installEventFilter(this);

    cmdInstrument = makeButton(this, "cmdInstrument", QStringLiteral("&Instruments used..."));
    place(cmdInstrument, 180, 3780, 1995, 375);
    cmdCancel = makeButton(this, "cmdCancel", QStringLiteral("&Cancel"));
    place(cmdCancel, 180, 4200, 975, 375);
    cmdOk = makeButton(this, "cmdOk", QStringLiteral("&Next >>"));
    place(cmdOk, 1200, 4200, 975, 375);
    setDefaultButton(cmdOk);
    setCancelButton(cmdCancel);
    // The designed controls reach 4605 twips down: the inside holds them.
    setSizeTwips(8775, 4665 + platform::kFrameHeightTwips);

    connect(mechanismGroup, &OptionGroup::Click, this, &frmWatchFeatures::btnMechanism_Click);
    connect(mechanismGroup, &OptionGroup::DblClick, this, &frmWatchFeatures::btnMechanism_DblClick);
    connect(HScrollJewels, &QScrollBar::valueChanged, this,
            &frmWatchFeatures::HScrollJewels_Change);
    connect(cmdInstrument, &QPushButton::clicked, this, &frmWatchFeatures::cmdInstrument_Click);
    connect(cmdOk, &QPushButton::clicked, this, &frmWatchFeatures::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmWatchFeatures::cmdCancel_Click);
}

// Fills the controls from CurrentWatch without changing the record. The mechanism group is cleared
// first, so that no choice from before remains when the record is loaded.
void frmWatchFeatures::Form_Load() {
    unknownRows.show(UnknownRowLines(CurrentWatch.UnknownListRows, {"4Watch_Components"}));
    const Watch_Rec& w = CurrentWatch;
    mechanismGroup->choose(-1);
    LoadGroup(mechanismGroup, kMechanismOther, txtMechanism, w.numMechanism, w.txtMechanism);
    HScrollJewels->setRange(kJewelsMin, kJewelsMax);
    // A negative number means that none is stored, and the bar then starts at 17; a stored 21 is
    // shown as 21. The bar itself keeps its value within 0 to 31.
    HScrollJewels->setValue(w.numJewels < 0 ? kJewelsUnset : w.numJewels);
    // Setting the value it already has reports no change: the label is written here as well.
    HScrollJewels_Change();
    // Ticking a box from code raises no clicked signal, so the click handlers are handed to
    // loadChecks here and for the two stone lists.
    loadChecks(chkFeature, w.Features, kFeatureOther, txtFeature,
               [this](int16_t i) { chkFeature_Click(i); });
    loadChecks(chkDiamond, w.DiamondLocations, kLocationOther, txtDiamond,
               [this](int16_t i) { chkDiamond_Click(i); });
    loadChecks(chkGemstone, w.GemstoneLocations, kLocationOther, txtGemstone,
               [this](int16_t i) { chkGemstone_Click(i); });
    txtDesc->setPlainText(BoxTextFromStored(w.txtDesc));
    // The button is usable only where the instruments screen is registered; cmdInstrument_Click
    // tests the same condition before calling it.
    cmdInstrument->setEnabled(IsFormRegistered(screens::frmInstruments));
}

bool frmWatchFeatures::eventFilter(QObject* watched, QEvent* event) {
    // Enter starts a new line of the description instead of pressing Next.
    if (watched == txtDesc && event->type() == QEvent::FocusIn)
        setDefaultEnabled(false);
    else if (watched == txtDesc && event->type() == QEvent::FocusOut)
        setDefaultEnabled(true);
    // Focus events are only observed here and still go on to the base class.
    return Form::eventFilter(watched, event);
}

// Asks for the panel's own hidden flag, which doesn't depend on its parents. isVisible() would be
// false while the form itself is not yet on screen, even with "Mechanical" chosen.
bool frmWatchFeatures::JewelsShown() const { return !fraJewels->isHidden(); }

// Shows the jewels for the option tagged "jewels" (index 2) and hides them for the others. The
// index goes into the array unchecked, so it must be 0 to 7.
void frmWatchFeatures::btnMechanism_Click(int16_t index) {
    // Also when the click cleared the group: the box follows the option clicked.
    fraJewels->setVisible(btnMechanism[size_t(index)]->property("Tag").toString() ==
                          QLatin1String("jewels"));
}

// Hides the jewels whichever option was double-clicked; StoreFeatures then writes -1 for their
// number.
void frmWatchFeatures::btnMechanism_DblClick(int16_t) { fraJewels->hide(); }

// Runs on each change of the bar and directly from Form_Load. The format keeps at least one digit,
// so zero jewels reads "0" and not an empty label.
void frmWatchFeatures::HScrollJewels_Change() {
    lblJewels->setText(FormatNumber(float(HScrollJewels->value()), QStringLiteral("#0")));
}

// Only "other..." has a text box that depends on it; clicks on the remaining features need no
// action until Next or Cancel compares them.
void frmWatchFeatures::chkFeature_Click(int16_t index) {
    if (index == kFeatureOther)
        otherBoxClicked(chkFeature[size_t(index)], txtFeature);
}

void frmWatchFeatures::chkDiamond_Click(int16_t index) {
    if (index == kLocationOther)
        otherBoxClicked(chkDiamond[size_t(index)], txtDiamond);
}

void frmWatchFeatures::chkGemstone_Click(int16_t index) {
    if (index == kLocationOther)
        otherBoxClicked(chkGemstone[size_t(index)], txtGemstone);
}

void frmWatchFeatures::cmdInstrument_Click() {
    if (!IsFormRegistered(screens::frmInstruments))
        return;
    CallForm(screens::frmInstruments, 0);
}

// Compares the controls with CurrentWatch and changes neither. It has to run before StoreFeatures,
// since afterwards there is no difference left to find.
bool frmWatchFeatures::IsFeaturesChanged() const {
    const Watch_Rec& w = CurrentWatch;
    if (GroupDiffers(mechanismGroup, kMechanismOther, txtMechanism, w.numMechanism, w.txtMechanism))
        return true;
    // Jewels count only for a mechanical movement. A quartz watch stored with -1 has its hidden
    // bar at 17, and comparing these would report a change nobody made.
    if (mechanismGroup->selected() == kMechanical && HScrollJewels->value() != w.numJewels)
        return true;
    // Both descriptions go through StoredTextFromBox, so a difference that this conversion removes
    // doesn't count as a change.
    return checksDiffer(chkFeature, w.Features, kFeatureOther, txtFeature) ||
           checksDiffer(chkDiamond, w.DiamondLocations, kLocationOther, txtDiamond) ||
           checksDiffer(chkGemstone, w.GemstoneLocations, kLocationOther, txtGemstone) ||
           StoredTextFromBox(txtDesc->toPlainText()) != StoredTextFromBox(w.txtDesc);
}

// Stops at the first entry that fails, so the user gets one message at a time. The spelling check
// comes last and runs only for a description that differs from the stored one.
bool frmWatchFeatures::ValidateFeatures() {
    // Returns false so that each check can report, move the focus and leave in one statement. A
    // null focus leaves the focus where it is, as when no mechanism is chosen.
    const auto fail = [](MsgCode code, QWidget* focus) {
        ShowWarningMessage(code);
        if (focus)
            focus->setFocus();
        return false;
    };
    if (mechanismGroup->selected() < 0)
        return fail(msg::Mcz1, nullptr);
    if (OtherTextMissing(mechanismGroup, kMechanismOther, txtMechanism))
        return fail(msg::Mcz2, txtMechanism);
    if (IsChecked(chkFeature[size_t(kFeatureOther)]) && blank(txtFeature))
        return fail(msg::Fea1, txtFeature);
    if (IsChecked(chkDiamond[size_t(kLocationOther)]) && blank(txtDiamond))
        return fail(msg::Wda1, txtDiamond);
    if (IsChecked(chkGemstone[size_t(kLocationOther)]) && blank(txtGemstone))
        return fail(msg::Wgm1, txtGemstone);
    // The spelling check puts the focus into the box itself.
    if (StoredTextFromBox(txtDesc->toPlainText()) != StoredTextFromBox(CurrentWatch.txtDesc) &&
        !CheckSpelling(txtDesc))
        return false;
    return true;
}

// Overwrites the record's fields without checking them, so ValidateFeatures must have succeeded
// first.
void frmWatchFeatures::StoreFeatures() {
    Watch_Rec& w = CurrentWatch;
    w.numMechanism = mechanismGroup->selected();
    w.txtMechanism = GroupText(mechanismGroup, kMechanismOther, txtMechanism);
    // With the panel hidden the number is stored as -1, which Form_Load reads as not set; this
    // drops a number left over from a mechanical choice. The bar's range of 0 to 31 fits int16_t.
    w.numJewels = JewelsShown() ? int16_t(HScrollJewels->value()) : int16_t(-1);
    storeChecks(chkFeature, w.Features, kFeatureOther, txtFeature);
    storeChecks(chkDiamond, w.DiamondLocations, kLocationOther, txtDiamond);
    storeChecks(chkGemstone, w.GemstoneLocations, kLocationOther, txtGemstone);
    w.txtDesc = StoredTextFromBox(txtDesc->toPlainText());
}

void frmWatchFeatures::cmdOk_Click() {
    if (!ValidateFeatures())
        return;
    // Created after the checks, so it is not yet in effect while a warning or the spelling check
    // waits for the user.
    const platform::Hourglass hourglass;
    if (IsFeaturesChanged()) {
        // Set only on a difference and never cleared here, so a change already noted by the
        // previous screen stays noted.
        StepModified = kTrue;
        StoreFeatures();
    }
    CloseFormOk();
}

// A refusal to discard leaves the screen open with its entries. Nothing needs restoring on the way
// out, because the controls reach CurrentWatch only through StoreFeatures.
void frmWatchFeatures::cmdCancel_Click() {
    if (IsFeaturesChanged() && !ConfirmDiscardChanges())
        return;
    CloseFormCancel();
}

} // namespace quillon
