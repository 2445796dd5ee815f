/*
 * Builds the treatments and phenomena screen of a stone and carries its choices to and from
 * CurrentGem. Form_Load decides from the stone, its shape and the colour flag which frames appear,
 * and from then on a hidden frame counts as "nothing chosen". Next runs valid(), then changed(),
 * then store(), so the record is written only with checked input that differs from it. Options,
 * boxes and record slots are addressed by index, while two order tables map screen rows to those
 * indices.
 */
#include "quillon/gems/frmEnhance.h"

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
#include "quillon/widgets/ColorSwatch.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

namespace quillon {
namespace {

// Treatments by index; the screen shows "None" and "Dyed" first.
const char* const kTreatments[frmEnhance::kTreatmentCount] = {
    "Clarity enhanced", "Laser drilled", "Irradiated",  "Color bombarded",
    "Heat treated",     "Oil treated",   "Wax treated", "Bleached",
    "other...",         "None",          "Dyed",
};
// Entry p is the index of the treatment shown in row p: row 0 shows index 9 ("None"), row 2 shows
// index 0. It must hold each index from 0 to 10 once, or a check box pointer stays null. Index 8
// ("other...") has to stay last because its text box is placed over the last row.
constexpr int16_t kTreatmentOrder[frmEnhance::kTreatmentCount] = {9, 10, 0, 1, 2, 3, 4, 5, 6, 7, 8};

// The position here is the number kept in numBowTie, so reordering the captions would change the
// meaning of stored records.
const char* const kBowTie[frmEnhance::kBowTieCount] = {
    "Not visible", "Slightly visible", "Visible", "Pronounced", "Strong", "other..."};

const char* const kPhenomena[frmEnhance::kPhenomenaCount] = {
    "Adularescence",   "Asterism",    "Chatoyancy", "Iridescence",
    "Labradorescence", "Opalescence", "other...",   "Spangling"};
// "Spangling" stands above "other...".
constexpr int16_t kPhenomenaOrder[frmEnhance::kPhenomenaCount] = {0, 1, 2, 3, 4, 5, 7, 6};

// Layout of the rows inside a frame: row p starts at 270 + p * 300 for options and 270 + p * 360
// for the taller treatment boxes.
constexpr int kFirstTop = 270;
constexpr int kOptionStep = 300;
constexpr int kBoxStep = 360;

QGroupBox* makeFrame(QWidget* parent, const char* name, const QString& caption, int left, int top,
                     int width, int height) {
    auto* frame = new QGroupBox(caption, parent);
    frame->setObjectName(QString::fromLatin1(name));
    // Frame captions in the highlight colour.
    QPalette p = frame->palette();
    // Child widgets inherit this palette, so their captions would be highlighted too; plainChild()
    // undoes that for the options and check boxes.
    p.setColor(QPalette::WindowText, p.color(QPalette::Highlight));
    frame->setPalette(p);
    place(frame, left, top, width, height);
    return frame;
}

// The children of a frame keep the window text colour.
template <class W> W* plainChild(W* w, QGroupBox* frame) {
    QPalette p = w->palette();
    // The colour comes from the frame's parent, since the frame's own WindowText is already the
    // highlight colour.
    p.setColor(QPalette::WindowText, frame->parentWidget()->palette().color(QPalette::WindowText));
    w->setPalette(p);
    return w;
}

// An option of a captioned group, placed at its screen position in the frame.
QRadioButton* makeOption(QGroupBox* frame, const char* name, int16_t index, const char* caption,
                         int position, OptionGroup* group) {
    auto* b = plainChild(new QRadioButton(QString::fromLatin1(caption), frame), frame);
    b->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(index));
    if (QLatin1String(caption) == QLatin1String("other..."))
        b->setProperty("Tag", QStringLiteral("other"));
    // The row on the screen follows position, while the group and the object name use index. The
    // two differ for phenomena, where index 7 sits in row 6.
    place(b, 120, kFirstTop + position * kOptionStep, 1935, 255);
    group->add(b, index);
    return b;
}

// The "other..." text box over its option's caption.
QLineEdit* makeOtherBox(QGroupBox* frame, const char* name, int left, int top, int width,
                        bool selectAllOnFocus = true) {
    QLineEdit* box = makeTextBox(frame, name, 50, selectAllOnFocus);
    // The box is 30 units taller than an option and starts 15 higher, so it overlaps the row
    // evenly. For the bow-tie "other..." the option spans 1770 to 2025 and the box 1755 to 2040.
    place(box, left, top - 15, width, 285);
    return box;
}

} // namespace

// Creates every frame, whatever the stone; Form_Load hides those that don't apply. Each "other..."
// box is created after the options of its frame, which puts it above them in the stacking order.
frmEnhance::frmEnhance() {
    setWindowTitle(QStringLiteral("QUILLON - Enhancements/Phenomena"));

    fraBowTie = makeFrame(this, "fraBowTie", QStringLiteral("Bow-Tie Effect:"), 60, 60, 2175, 2205);
    bowTieGroup = new OptionGroup(this);
    for (int16_t i = 0; i < kBowTieCount; ++i)
        btnBowTie[size_t(i)] = makeOption(fraBowTie, "btnBowTie", i, kBowTie[i], i, bowTieGroup);
    txtBowTie = makeOtherBox(fraBowTie, "txtBowTie", 375, kFirstTop + kBowTieOther * kOptionStep,
                             1680, false);
    bowTieGroup->setOtherBox(txtBowTie);

    fraPhenomena =
        makeFrame(this, "fraPhenomena", QStringLiteral("Phenomena:"), 60, 2280, 2175, 2775);
    phenomenaGroup = new OptionGroup(this);
    for (int position = 0; position < kPhenomenaCount; ++position) {
        // The loop runs over rows, but the button is filed under its index, so
        // btnPhenomena[kPhenomenaOther] is the "other..." button although it is drawn in the last
        // row.
        const int16_t i = kPhenomenaOrder[position];
        btnPhenomena[size_t(i)] =
            makeOption(fraPhenomena, "btnPhenomena", i, kPhenomena[i], position, phenomenaGroup);
    }
    txtPhenomena = makeOtherBox(fraPhenomena, "txtPhenomena", 375,
                                kFirstTop + (kPhenomenaCount - 1) * kOptionStep, 1680);
    phenomenaGroup->setOtherBox(txtPhenomena);

    fraEnhancement =
        makeFrame(this, "fraEnhancement", QStringLiteral("Treatments:"), 2280, 60, 2235, 4335);
    for (int position = 0; position < kTreatmentCount; ++position) {
        const int16_t i = kTreatmentOrder[position];
        auto* box = plainChild(new QCheckBox(QString::fromLatin1(kTreatments[i]), fraEnhancement),
                               fraEnhancement);
        box->setObjectName(QStringLiteral("chkEnhancement_%1").arg(i));
        if (i == kTreatmentOther)
            box->setProperty("Tag", QStringLiteral("other"));
        place(box, 120, kFirstTop + position * kBoxStep, 1995, 285);
        chkEnhancement[size_t(i)] = box;
        // The index is captured by value because the loop variable is gone by the time a click
        // arrives.
        connect(box, &QCheckBox::clicked, this, [this, i] { chkEnhancement_Click(i); });
    }
    txtEnhancement = makeOtherBox(fraEnhancement, "txtEnhancement", 375,
                                  kFirstTop + (kTreatmentCount - 1) * kBoxStep, 1740);
    // Several treatments can be ticked at once, so there is no OptionGroup here to take this box;
    // chkEnhancement_Click() shows and hides it instead.
    txtEnhancement->hide();

    fraColor = makeFrame(this, "fraColor", QStringLiteral("Color:"), 4560, 60, 2055, 4335);
    colorGroup = new OptionGroup(this);
    const auto swatches = StoneColorSwatches();
    for (int16_t i = 0; i < kColorCount; ++i) {
        const int top = kFirstTop + i * kOptionStep;
        // The radio button has no caption. The swatch beside it shows the colour and is tied to
        // the same group and index.
        auto* b = new QRadioButton(fraColor);
        b->setObjectName(QStringLiteral("btnColor_%1").arg(i));
        if (swatches[size_t(i)].other)
            b->setProperty("Tag", QStringLiteral("other"));
        place(b, 120, top, 255, 255);
        colorGroup->add(b, i);
        btnColor[size_t(i)] = b;
        auto* swatch = new ColorSwatch(fraColor, swatches[size_t(i)]);
        swatch->setObjectName(QStringLiteral("lblColor_%1").arg(i));
        place(swatch, 420, top, 1455, 255);
        swatch->tie(colorGroup, i);
        lblColor[size_t(i)] = swatch;
    }
    txtColor = makeOtherBox(fraColor, "txtColor", 420, kFirstTop + kColorOther * kOptionStep, 1455);
    colorGroup->setOtherBox(txtColor);

    cmdCancel = makeButton(this, "cmdCancel", QStringLiteral("&Cancel"));
    place(cmdCancel, 2340, 4500, 1035, 375);
    cmdOk = makeButton(this, "cmdOk", QStringLiteral("&Next >>"));
    place(cmdOk, 3420, 4500, 1035, 375);
    setDefaultButton(cmdOk);
    setCancelButton(cmdCancel);
    setSizeTwips(6720, 5490);

    connect(cmdOk, &QPushButton::clicked, this, &frmEnhance::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmEnhance::cmdCancel_Click);
}

// Fills the controls from CurrentGem. Groups whose frame stays hidden are not loaded, which is
// harmless because the helpers below look at the frame before they ask the group.
void frmEnhance::Form_Load() {
    unknownRows.show(UnknownRowLines(CurrentGem.UnknownListRows, {"4Enhancements"}));
    const Gem_Rec& g = CurrentGem;
    const bool diamond = IsDiamond(g.numStone) != kFalse;
    // A colored stone has its own help topic, the one after the diamond's.
    if (!diamond)
        setHelpTopic(helpTopic() + 1);

    for (int16_t i = 0; i < kTreatmentCount; ++i) {
        chkEnhancement[size_t(i)]->setChecked(
            FlagToCheckValue(g.Enhancements[size_t(i)].numChecked) == 1);
        // setChecked() does not emit clicked(), so the handler is called by hand to bring the
        // "other..." text box in line with the loaded tick.
        chkEnhancement_Click(i);
        if (i == kTreatmentOther && g.Enhancements[size_t(i)].numChecked != 0)
            txtEnhancement->setText(g.Enhancements[size_t(i)].txtOption);
    }

    if (g.numColor_Enhancible == 0) {
        fraColor->hide();
    } else {
        fraColor->show();
        LoadGroup(colorGroup, kColorOther, txtColor, g.numColor_Enhance, g.txtColor_Enhance);
    }

    // A colored stone gets the bow-tie frame whatever its shape; a diamond gets it only when its
    // shape isn't round.
    const bool bowTie = !diamond || IsRoundShape(g.numShape) == kFalse;
    fraBowTie->setVisible(bowTie);
    if (bowTie)
        LoadGroup(bowTieGroup, kBowTieOther, txtBowTie, g.numBowTie, g.txtBowTie);
    fraPhenomena->setVisible(!diamond);
    if (!diamond)
        LoadGroup(phenomenaGroup, kPhenomenaOther, txtPhenomena, g.numPhenomena, g.txtPhenomena);
}

void frmEnhance::chkEnhancement_Click(int16_t index) {
    if (index != kTreatmentOther)
        return;
    // Reads the box instead of assuming a toggle, so the method gives the same result for a click
    // and for the call from Form_Load.
    const bool on = IsChecked(chkEnhancement[size_t(kTreatmentOther)]);
    txtEnhancement->setVisible(on);
    if (on) {
        txtEnhancement->raise();
        // Focus moves only when the window is already on screen, so loading a record with
        // "other..." ticked doesn't pull the focus to this box.
        if (isVisible())
            txtEnhancement->setFocus();
    }
}

namespace {

// The chosen index of a group; a hidden group counts as nothing chosen.
int16_t chosen(const OptionGroup* group, const QGroupBox* frame) {
    // isHidden() reports the frame's own state. isVisible() would also be false while the window
    // itself isn't shown, and every group would then look empty.
    return frame->isHidden() ? int16_t(-1) : group->selected();
}

// The option-group helpers for a group in a frame: a hidden frame counts as nothing chosen.
bool groupDiffers(const OptionGroup* group, const QGroupBox* frame, int16_t other,
                  const QLineEdit* box, int16_t number, const QString& text) {
    // A number left from an earlier state of the stone counts as a difference. If numBowTie is 2
    // and the shape is now round, the frame is hidden, 2 != -1 holds, and Next clears the value
    // through store().
    if (frame->isHidden())
        return number != -1;
    return GroupDiffers(group, other, box, number, text);
}

QString groupText(const OptionGroup* group, const QGroupBox* frame, int16_t other,
                  const QLineEdit* box) {
    return frame->isHidden() ? QString() : GroupText(group, other, box);
}

} // namespace

// Compares the controls with CurrentGem in the form store() would write, without altering either.
// Both Next and Cancel rely on it.
bool frmEnhance::changed() const {
    const Gem_Rec& g = CurrentGem;
    for (int16_t i = 0; i < kTreatmentCount; ++i) {
        const bool on = IsChecked(chkEnhancement[size_t(i)]);
        if (toFlag(on) != g.Enhancements[size_t(i)].numChecked)
            return true;
        // The text matters only while "other..." is ticked; what remains in the hidden box after
        // unticking is ignored, as it is in store().
        if (on && i == kTreatmentOther &&
            txtEnhancement->text() != g.Enhancements[size_t(i)].txtOption)
            return true;
    }
    return groupDiffers(colorGroup, fraColor, kColorOther, txtColor, g.numColor_Enhance,
                        g.txtColor_Enhance) ||
           groupDiffers(bowTieGroup, fraBowTie, kBowTieOther, txtBowTie, g.numBowTie,
                        g.txtBowTie) ||
           groupDiffers(phenomenaGroup, fraPhenomena, kPhenomenaOther, txtPhenomena, g.numPhenomena,
                        g.txtPhenomena);
}

// Stops at the first problem, shows its message and puts the focus on the control to correct. The
// text checks go through chosen(), so an empty box in a hidden frame can't block Next with a
// message about something the user can't see.
bool frmEnhance::valid() {
    const auto blank = [](const QLineEdit* box) { return TrimBlanks(box->text()).isEmpty(); };
    if (chosen(bowTieGroup, fraBowTie) == kBowTieOther && blank(txtBowTie)) {
        ShowWarningMessage(msg::Bow2);
        txtBowTie->setFocus();
        return false;
    }
    if (chosen(phenomenaGroup, fraPhenomena) == kPhenomenaOther && blank(txtPhenomena)) {
        ShowWarningMessage(msg::Phe2);
        txtPhenomena->setFocus();
        return false;
    }
    // "None" excludes all other treatments: "None" with "Dyed" makes 2 and is refused, while
    // "None" alone makes 1 and passes. No tick at all passes too.
    int ticked = 0;
    for (const QCheckBox* box : chkEnhancement)
        if (IsChecked(box))
            ++ticked;
    if (ticked > 1 && IsChecked(chkEnhancement[size_t(kTreatmentNone)])) {
        ShowWarningMessage(msg::Enh2);
        chkEnhancement[size_t(kTreatmentNone)]->setFocus();
        return false;
    }
    if (IsChecked(chkEnhancement[size_t(kTreatmentOther)]) && blank(txtEnhancement)) {
        ShowWarningMessage(msg::Enh1);
        txtEnhancement->setFocus();
        return false;
    }
    if (chosen(colorGroup, fraColor) == kColorOther && blank(txtColor)) {
        ShowWarningMessage(msg::Clr2);
        txtColor->setFocus();
        return false;
    }
    return true;
}

// Writes every choice, including the ones that are off, so that stale values are replaced: an
// unticked treatment gets an empty text and a hidden group gets -1 with an empty text.
void frmEnhance::store() {
    Gem_Rec& g = CurrentGem;
    for (int16_t i = 0; i < kTreatmentCount; ++i) {
        const bool on = IsChecked(chkEnhancement[size_t(i)]);
        g.Enhancements[size_t(i)].numChecked = toFlag(on);
        g.Enhancements[size_t(i)].txtOption = !on ? QString()
                                              : i == kTreatmentOther
                                                  ? txtEnhancement->text()
                                                  : QString::fromLatin1(kTreatments[i]);
    }
    // Must be set before the text below, which picks its source by this number; the test for a
    // negative value comes first because the number indexes lblColor.
    g.numColor_Enhance = chosen(colorGroup, fraColor);
    // The colour options are uncaptioned: a named colour stores its swatch's caption.
    g.txtColor_Enhance = g.numColor_Enhance < 0 ? QString()
                         : g.numColor_Enhance == kColorOther
                             ? txtColor->text()
                             : lblColor[size_t(g.numColor_Enhance)]->text();
    g.numBowTie = chosen(bowTieGroup, fraBowTie);
    g.txtBowTie = groupText(bowTieGroup, fraBowTie, kBowTieOther, txtBowTie);
    g.numPhenomena = chosen(phenomenaGroup, fraPhenomena);
    g.txtPhenomena = groupText(phenomenaGroup, fraPhenomena, kPhenomenaOther, txtPhenomena);
}

// Input is checked before the hourglass appears, so warnings are shown with the normal cursor. The
// hourglass object lasts until the method returns.
void frmEnhance::cmdOk_Click() {
    if (!valid())
        return;
    const platform::Hourglass hourglass;
    if (changed()) {
        StepModified = kTrue;
        store();
    }
    // An unregistered inclusion screen is treated like a stone that can't be plotted: the chain
    // ends here with OK.
    if (CanPlotInclusions() != kFalse && IsFormRegistered(screens::frmInclusions))
        CallForm(screens::frmInclusions, -1);
    else
        CloseFormOk();
}

void frmEnhance::cmdCancel_Click() {
    // The question is asked only when something differs, because && skips ConfirmDiscardChanges()
    // otherwise. Refusing it leaves the screen open with its entries intact.
    if (changed() && !ConfirmDiscardChanges())
        return;
    CloseFormCancel();
}

} // namespace quillon
