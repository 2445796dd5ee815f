/*
 * Runs the entry screen for a metal: one to three metals, tested or stamped, finish, condition,
 * manufacturing, gold details and a description. Form_Load fills the controls from CurrentMetal,
 * and edits live in the controls alone until Next. Ticking Gold or Gold Filled opens the gold
 * frame, and whether that frame is shown then decides if colour and purity are compared, checked
 * and stored. Next validates, compares and stores in that order, because the comparison needs the
 * old values still in the record.
 */
#include "quillon/sections/metal/frmMetal.h"
#include "quillon/gems/AttributeParts.h"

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

// The index is both the check box number and the place in PreciousMetals, and StoreMetal writes
// the caption itself into the record. Reordering the list would make existing records tick other
// metals, and kGold, kGoldFilled and kMetalOther must keep pointing at their captions.
const char* const kMetals[frmMetal::kMetalCount] = {
    "Gold",        "Platinum",    "Titanium",       "Stainless Steel", "Sterling Silver",
    "Gold Filled", "Gold Plated", "Rhodium Plated", "other..."};
// StoreMetal saves the index along with the caption, so 0 has to stay "Tested" although it stands
// on the right of the screen.
const char* const kTestedStamped[2] = {"Tested", "Stamped"};
// In this list and the three below, the index becomes the option's number in its group and is what
// the record stores. addGroup finds the free-text option by comparing with "other..." literally,
// so that spelling matters.
const char* const kColors[frmMetal::kColorCount] = {"Yellow",   "White",     "Pink",
                                                    "Two-Tone", "Tri-Color", "other..."};
const char* const kConditions[frmMetal::kConditionCount] = {"New", "Used", "Scratched", "Damaged",
                                                            "other..."};
const char* const kFinishes[frmMetal::kFinishCount] = {
    "High polish",        "Satin finish", "Mixed polish", "Multi-finish", "Florentine",
    "Diamond-cut finish", "Stone finish", "Acid finish",  "other..."};
const char* const kMethods[frmMetal::kMethodCount] = {"Casting", "Die struck", "Hand made",
                                                      "other..."};

constexpr int kOptionHeight = 255;
constexpr int kBoxHeight = 285;

// A frame whose caption is in the highlight colour; its controls keep the window text colour.
QGroupBox* makeFrame(QWidget* parent, const char* name, const QString& caption, int left, int top,
                     int width, int height) {
    return attributes::MakeFrame(parent, name, caption, left, top, width, height, true);
}

// The options of a captioned group, one under the other from `top`, `step` apart; the option
// captioned "other..." gets the Tag "other" and the text box over its caption.
template <size_t N>
QLineEdit* addGroup(QGroupBox* frame, OptionGroup* group, std::array<QRadioButton*, N>& options,
                    const char* name, const char* const (&captions)[N], const char* boxName,
                    int top, int step) {
    QLineEdit* box = nullptr;
    // The frame's width is in pixels; 15 twips to the pixel, less a margin of 120 on both sides,
    // gives the option width. A frame 149 pixels wide gives 2235 - 240 = 1995. The frame must
    // therefore have its size before its options are added.
    const int width = frame->width() * 15 - 240;
    for (size_t i = 0; i < N; ++i) {
        auto* b = attributes::PlainChild(new QRadioButton(QString::fromLatin1(captions[i]), frame));
        b->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(i));
        const int y = top + int(i) * step;
        place(b, 120, y, width, kOptionHeight);
        group->add(b, int16_t(i));
        options[i] = b;
        if (QLatin1String(captions[i]) == QLatin1String("other...")) {
            b->setProperty("Tag", QStringLiteral("other"));
            box = makeTextBox(frame, boxName, 50);
            // Starting at 375 leaves the radio button's mark free, and width - 255 ends the box at
            // the option's right edge: 375 + 1740 = 120 + 1995. The box is 30 higher than the
            // option, hence the 15 upwards. It is created after its button, so Qt stacks it on
            // top.
            place(box, 375, y - 15, width - 255, kBoxHeight);
        }
    }
    group->setOtherBox(box);
    return box;
}

bool blank(const QLineEdit* box) { return TrimBlanks(box->text()).isEmpty(); }

} // namespace

frmMetal::frmMetal() {
    setWindowTitle(QStringLiteral("QUILLON - Metal"));

    auto* heading =
        makeLabel(this, QStringLiteral("Identify Precious Metal(s) and attributes"), "lblHeading");
    place(heading, 120, 30, 6000, 255);

    // ---- Metals, with the tested/stamped pair at the top ----
    fraMetal = makeFrame(this, "fraMetal", QStringLiteral("Metal:"), 60, 300, 2235, 3555);
    fraTestedStamped = new QWidget(fraMetal);
    fraTestedStamped->setObjectName(QStringLiteral("fraTestedStamped"));
    place(fraTestedStamped, 120, 270, 2055, 420);
    testedStampedGroup = new OptionGroup(this);
    // Of the five groups this is the one set as not clearable; ValidateMetal demands a choice from
    // it whatever metals are ticked.
    testedStampedGroup->setClearable(false);
    QFont normal = font();
    normal.setBold(false);
    for (int16_t i = 0; i < 2; ++i) {
        auto* b = attributes::PlainChild(
            new QRadioButton(QString::fromLatin1(kTestedStamped[i]), fraTestedStamped));
        b->setObjectName(QStringLiteral("btnTestedStamped_%1").arg(i));
        b->setFont(normal);
        // "Stamped" (1) stands left of "Tested" (0).
        place(b, i == 1 ? 0 : 1095, 60, i == 1 ? 1080 : 960, kOptionHeight + 45);
        testedStampedGroup->add(b, i);
        btnTestedStamped[size_t(i)] = b;
    }
    for (int16_t i = 0; i < kMetalCount; ++i) {
        auto* box =
            attributes::PlainChild(new QCheckBox(QString::fromLatin1(kMetals[i]), fraMetal));
        box->setObjectName(QStringLiteral("chkMetal_%1").arg(i));
        // The tags steer chkMetal_Click. "Gold Plated" gets none, so ticking it does not open the
        // gold frame.
        if (i == kGold || i == kGoldFilled)
            box->setProperty("Tag", QStringLiteral("gold"));
        if (i == kMetalOther)
            box->setProperty("Tag", QStringLiteral("other"));
        place(box, 120, 780 + i * 300, 1995, kOptionHeight);
        chkMetal[size_t(i)] = box;
        // QCheckBox emits clicked for the user's clicks but not for setChecked, which is why
        // Form_Load calls chkMetal_Click itself. The index is captured by value, so the handler of
        // one box keeps its own number after the loop has moved on.
        connect(box, &QCheckBox::clicked, this, [this, i] { chkMetal_Click(i); });
    }
    txtMetal = makeTextBox(fraMetal, "txtMetal", 50);
    place(txtMetal, 375, 780 + kMetalOther * 300 - 15, 1740, kBoxHeight);
    txtMetal->hide();

    // ---- Finish, condition and method ----
    fraFinish = makeFrame(this, "fraFinish", QStringLiteral("Finish:"), 2340, 300, 2235, 3555);
    finishGroup = new OptionGroup(this);
    txtFinish =
        addGroup(fraFinish, finishGroup, btnFinish, "btnFinish", kFinishes, "txtFinish", 300, 360);
    fraCondition =
        makeFrame(this, "fraCondition", QStringLiteral("Condition:"), 4620, 300, 1815, 1935);
    conditionGroup = new OptionGroup(this);
    txtCondition = addGroup(fraCondition, conditionGroup, btnCondition, "btnCondition", kConditions,
                            "txtCondition", 300, 300);
    fraMethod =
        makeFrame(this, "fraMethod", QStringLiteral("Manufacturing:"), 4620, 2280, 1815, 1575);
    methodGroup = new OptionGroup(this);
    txtMethod =
        addGroup(fraMethod, methodGroup, btnMethod, "btnMethod", kMethods, "txtMethod", 300, 300);

    // ---- Gold: colour and purity ----
    fraGold =
        makeFrame(this, "fraGold", QStringLiteral("Gold Specifications:"), 6480, 300, 2205, 3555);
    // Colour and purity both sit inside fraGold, so hiding that one frame takes both away.
    fraColor = makeFrame(fraGold, "fraColor", QStringLiteral("Color:"), 120, 270, 1995, 2115);
    colorGroup = new OptionGroup(this);
    txtColor = addGroup(fraColor, colorGroup, btnColor, "btnColor", kColors, "txtColor", 270, 300);
    fraPurity = makeFrame(fraGold, "fraPurity", QStringLiteral("Purity:"), 120, 2460, 1995, 975);
    lblPurity = attributes::PlainChild(makeLabel(fraPurity, QString(), "lblPurity"));
    lblPurity->setAlignment(Qt::AlignCenter);
    place(lblPurity, 120, 270, 1755, 255);
    HScrollPurity = new QScrollBar(Qt::Horizontal, fraPurity);
    HScrollPurity->setObjectName(QStringLiteral("HScrollPurity"));
    makeValueScrollBar(HScrollPurity);
    HScrollPurity->setInvertedControls(false); // Right and Up make the value larger
    HScrollPurity->setRange(kPurityMin, kPurityMax);
    HScrollPurity->setSingleStep(1);
    HScrollPurity->setPageStep(2);
    place(HScrollPurity, 120, 585, 1755, 255);
    fraGold->hide();

    // ---- Description and buttons ----
    fraDesc =
        makeFrame(this, "fraDesc", QStringLiteral("Additional Description:"), 60, 3900, 6375, 855);
    txtDesc = attributes::PlainChild(makeMultiLineBox(fraDesc, "txtDesc", 2000));
    place(txtDesc, 120, 255, 6135, 525);
    txtDesc->installEventFilter(this);

    cmdInstrument = makeButton(this, "cmdInstrument", QStringLiteral("&Instruments used..."));
    place(cmdInstrument, 6600, 3960, 2055, 375);
    cmdCancel = makeButton(this, "cmdCancel", QStringLiteral("&Cancel"));
    place(cmdCancel, 6600, 4380, 975, 375);
    cmdOk = makeButton(this, "cmdOk", QStringLiteral("&Next >>"));
    place(cmdOk, 7680, 4380, 975, 375);
    setDefaultButton(cmdOk);
    setCancelButton(cmdCancel);
    // The designed controls reach 4755 twips down: the inside holds them.
    setSizeTwips(8790, 4815 + platform::kFrameHeightTwips);

    connect(HScrollPurity, &QScrollBar::valueChanged, this, &frmMetal::HScrollPurity_Change);
    connect(cmdInstrument, &QPushButton::clicked, this, &frmMetal::cmdInstrument_Click);
    connect(cmdOk, &QPushButton::clicked, this, &frmMetal::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmMetal::cmdCancel_Click);
}

void frmMetal::Form_Load() {
    unknownRows.show(UnknownRowLines(CurrentMetal.UnknownListRows, {"4Precious_Metals"}));
    const Metal_Rec& m = CurrentMetal;
    // Clears what an earlier load may have left. A negative tested/stamped value is skipped
    // further down, so without this step the old choice would stay selected.
    for (OptionGroup* g :
         {colorGroup, testedStampedGroup, conditionGroup, finishGroup, methodGroup})
        g->choose(-1);

    for (int16_t i = 0; i < kMetalCount; ++i) {
        chkMetal[size_t(i)]->setChecked(FlagToCheckValue(m.PreciousMetals[size_t(i)].numChecked) ==
                                        1);
        // Brings the gold frame and the "other" text box in line with the loaded ticks. While Gold
        // is handled, Gold Filled can still show its old state; the later pass for Gold Filled
        // settles the frame, since either tick keeps it open.
        chkMetal_Click(i);
        if (i == kMetalOther && IsChecked(chkMetal[size_t(i)]))
            txtMetal->setText(m.PreciousMetals[size_t(i)].txtOption);
    }
    if (m.numTested_Stamped >= 0)
        testedStampedGroup->choose(m.numTested_Stamped);
    LoadGroup(colorGroup, kColorOther, txtColor, m.numColor, m.txtColor);

    // The range comes first because a scroll bar bounds its value to the range in force. A
    // negative purity, which StoreMetal writes when there is no gold, shows as kPurityUnset.
    HScrollPurity->setRange(kPurityMin, kPurityMax);
    HScrollPurity->setValue(m.numPurity < 0 ? kPurityUnset : m.numPurity);
    // Setting the value it already has reports no change: the label is written here as well.
    HScrollPurity_Change();

    LoadGroup(conditionGroup, kConditionOther, txtCondition, m.numCondition, m.txtCondition);
    LoadGroup(finishGroup, kFinishOther, txtFinish, m.numFinish, m.txtFinish);
    LoadGroup(methodGroup, kMethodOther, txtMethod, m.numMethod, m.txtMethod);
    txtDesc->setPlainText(BoxTextFromStored(m.txtDesc));

    cmdInstrument->setEnabled(IsFormRegistered(screens::frmInstruments));
}

bool frmMetal::eventFilter(QObject* watched, QEvent* event) {
    // Enter starts a new line of the description instead of pressing Next.
    if (watched == txtDesc && event->type() == QEvent::FocusIn)
        setDefaultEnabled(false);
    else if (watched == txtDesc && event->type() == QEvent::FocusOut)
        setDefaultEnabled(true);
    return Form::eventFilter(watched, event);
}

// Asks for isHidden and not isVisible: isVisible is also false while the form around the frame is
// not shown, so during loading it would report no gold although the frame is switched on.
bool frmMetal::GoldShown() const { return !fraGold->isHidden(); }

// Metals without a tag change nothing here. Unticking Gold while Gold Filled is ticked leaves the
// gold frame open. Hiding the frame does not clear its controls, so a colour picked earlier is
// back when gold is ticked again before the screen closes.
void frmMetal::chkMetal_Click(int16_t index) {
    const QString tag = chkMetal[size_t(index)]->property("Tag").toString();
    if (tag == QLatin1String("gold")) {
        fraGold->setVisible(IsChecked(chkMetal[size_t(kGold)]) ||
                            IsChecked(chkMetal[size_t(kGoldFilled)]));
    } else if (tag == QLatin1String("other")) {
        const bool on = IsChecked(chkMetal[size_t(index)]);
        txtMetal->setVisible(on);
        if (on) {
            txtMetal->raise();
            // A screen that is still loading keeps its focus where it is.
            if (txtMetal->isVisible())
                txtMetal->setFocus();
        }
    }
}

// 14 shows as "14K". StoreMetal copies this label into txtPurity, so a new format here would also
// change the stored text.
void frmMetal::HScrollPurity_Change() {
    lblPurity->setText(FormatNumber(float(HScrollPurity->value()), QStringLiteral("#0")) +
                       QLatin1Char('K'));
}

void frmMetal::cmdInstrument_Click() {
    if (!IsFormRegistered(screens::frmInstruments))
        return;
    CallForm(screens::frmInstruments, 0);
}

bool frmMetal::IsMetalChanged() const {
    const Metal_Rec& m = CurrentMetal;
    for (int16_t i = 0; i < kMetalCount; ++i)
        if (IsChecked(chkMetal[size_t(i)]) != (m.PreciousMetals[size_t(i)].numChecked != 0))
            return true;
    // The text counts only while "other..." is ticked, as StoreMetal drops it otherwise.
    if (IsChecked(chkMetal[size_t(kMetalOther)]) &&
        txtMetal->text() != m.PreciousMetals[size_t(kMetalOther)].txtOption)
        return true;
    if (testedStampedGroup->selected() != m.numTested_Stamped)
        return true;
    // A hidden gold frame is skipped. If the record held gold and the user unticked it, the loop
    // over the metals has already reported the change.
    if (GoldShown()) {
        if (GroupDiffers(colorGroup, kColorOther, txtColor, m.numColor, m.txtColor))
            return true;
        if (HScrollPurity->value() != m.numPurity)
            return true;
    }
    return GroupDiffers(conditionGroup, kConditionOther, txtCondition, m.numCondition,
                        m.txtCondition) ||
           GroupDiffers(finishGroup, kFinishOther, txtFinish, m.numFinish, m.txtFinish) ||
           GroupDiffers(methodGroup, kMethodOther, txtMethod, m.numMethod, m.txtMethod) ||
           StoredTextFromBox(txtDesc->toPlainText()) != StoredTextFromBox(m.txtDesc);
}

// The first failing check shows its message and returns false, so the user deals with one problem
// at a time. Condition, finish and method may stay without a choice; they are stopped only for an
// "other..." that lacks its text.
bool frmMetal::ValidateMetal() {
    int ticked = 0;
    for (const QCheckBox* box : chkMetal)
        if (IsChecked(box))
            ++ticked;
    if (ticked == 0) {
        ShowWarningMessage(msg::Met1);
        chkMetal[0]->setFocus();
        return false;
    }
    // Three ticks pass, a fourth is refused; "other..." counts like the rest.
    if (ticked > 3) {
        ShowWarningMessage(msg::Met2, QStringLiteral(" 3."));
        chkMetal[0]->setFocus();
        return false;
    }
    if (IsChecked(chkMetal[size_t(kMetalOther)]) && blank(txtMetal)) {
        ShowWarningMessage(msg::Met3);
        txtMetal->setFocus();
        return false;
    }
    if (testedStampedGroup->selected() < 0) {
        ShowWarningMessage(msg::Stm1);
        chkMetal[0]->setFocus();
        return false;
    }
    // Colour is demanded only while the gold frame is open. Purity needs no check, because the
    // scroll bar always stands on some value.
    if (GoldShown()) {
        if (colorGroup->selected() < 0) {
            ShowWarningMessage(msg::Clr1);
            chkMetal[0]->setFocus();
            return false;
        }
        if (OtherTextMissing(colorGroup, kColorOther, txtColor)) {
            ShowWarningMessage(msg::Clr2);
            txtColor->setFocus();
            return false;
        }
    }
    if (OtherTextMissing(conditionGroup, kConditionOther, txtCondition)) {
        ShowWarningMessage(msg::Con2);
        txtCondition->setFocus();
        return false;
    }
    if (OtherTextMissing(finishGroup, kFinishOther, txtFinish)) {
        ShowWarningMessage(msg::Fin2);
        txtFinish->setFocus();
        return false;
    }
    if (OtherTextMissing(methodGroup, kMethodOther, txtMethod)) {
        ShowWarningMessage(msg::Meh2);
        txtMethod->setFocus();
        return false;
    }
    // Placed last, so the spelling check starts only once everything else is in order, and only
    // for a description that differs from the stored one.
    if (StoredTextFromBox(txtDesc->toPlainText()) != StoredTextFromBox(CurrentMetal.txtDesc) &&
        !CheckSpelling(txtDesc))
        return false;
    return true;
}

void frmMetal::StoreMetal() {
    Metal_Rec& m = CurrentMetal;
    for (int16_t i = 0; i < kMetalCount; ++i) {
        const bool on = IsChecked(chkMetal[size_t(i)]);
        Flag_Rec& f = m.PreciousMetals[size_t(i)];
        f.numChecked = toFlag(on);
        // A ticked Platinum stores "Platinum", a ticked "other..." stores what was typed, and an
        // unticked metal stores an empty text, which wipes any earlier one. The price screen's
        // heading is built from these flags.
        f.txtOption = !on                ? QString()
                      : i == kMetalOther ? txtMetal->text()
                                         : QString::fromLatin1(kMetals[i]);
    }
    m.numTested_Stamped = testedStampedGroup->selected();
    // The test for a negative number keeps an empty selection from indexing before the start of
    // the array.
    m.txtTested_Stamped = m.numTested_Stamped < 0
                              ? QString()
                              : QString::fromLatin1(kTestedStamped[m.numTested_Stamped]);
    if (GoldShown()) {
        m.numColor = colorGroup->selected();
        m.txtColor = GroupText(colorGroup, kColorOther, txtColor);
        m.numPurity = int16_t(HScrollPurity->value());
        m.txtPurity = lblPurity->text();
    } else {
        // The hidden controls may still hold a colour and a purity, so the record is reset
        // explicitly; otherwise a metal that is no longer gold would keep its old gold details.
        m.numColor = -1;
        m.txtColor.clear();
        m.numPurity = -1;
        m.txtPurity.clear();
    }
    m.numCondition = conditionGroup->selected();
    m.txtCondition = GroupText(conditionGroup, kConditionOther, txtCondition);
    m.numFinish = finishGroup->selected();
    m.txtFinish = GroupText(finishGroup, kFinishOther, txtFinish);
    m.numMethod = methodGroup->selected();
    m.txtMethod = GroupText(methodGroup, kMethodOther, txtMethod);
    m.txtDesc = StoredTextFromBox(txtDesc->toPlainText());
}

void frmMetal::cmdOk_Click() {
    if (!ValidateMetal())
        return;
    // Starts after validation, so it does not cover the messages and the spelling check, and ends
    // when the handler returns.
    const platform::Hourglass hourglass;
    // StepModified is raised only for a real difference; an unchanged screen closes with OK and
    // leaves the record alone.
    if (IsMetalChanged()) {
        StepModified = kTrue;
        StoreMetal();
    }
    CloseFormOk();
}

void frmMetal::cmdCancel_Click() {
    // The user is asked only when something differs, and declining keeps the screen open. Nothing
    // has to be undone on leaving, since the edits never reached CurrentMetal.
    if (IsMetalChanged() && !ConfirmDiscardChanges())
        return;
    CloseFormCancel();
}

} // namespace quillon
