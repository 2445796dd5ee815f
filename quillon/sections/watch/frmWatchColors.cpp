/*
 * Lets the user choose the dial colour, numbering systems, bands and strap colour of CurrentWatch,
 * and passes on to the features screen on OK. Ticking Strap shows the buckle and the strap
 * colours, and that shown state, read through StrapShown, decides whether a strap colour is
 * required and stored. Loading runs the same click handlers as the user's clicks, so the frames
 * always follow the boxes. OK validates, stores if something differs and only then calls the next
 * form; Cancel leaves the record as it was.
 */
#include "quillon/sections/watch/frmWatchColors.h"

#include "core/MessageCodes.h"
#include "common/ScreenNames.h"
#include "common/ScreenParts.h"
#include "common/TextBoxes.h"
#include "common/modDispatch.h"
#include "core/modIniErr.h"
#include "common/modInput.h"
#include "core/records.h"
#include "platform/Hourglass.h"
#include "quillon/sections/watch/WatchParts.h"
#include "quillon/widgets/ColorSwatch.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace quillon {
namespace {

using namespace watchparts;

// The dial colours by index, with their swatches' fills and caption colours.
constexpr SwatchColor kDialColors[frmWatchColors::kDialColorCount] = {
    {"Colorless", 0xC0C0C0, false, false}, {"White", 0xFFFFFF, false, false},
    {"Gray", 0xC0C0C0, false, false},      {"Silver", 0xE0E0E0, false, false},
    {"Gunmetal", 0x808080, true, false},   {"Black", 0x000000, true, false},
    {"Sand", 0xFFE0C0, false, false},      {"Champagne", 0xFFC080, false, false},
    {"Gold", 0xFF8000, false, false},      {"Yellow", 0xFFFF00, false, false},
    {"Brown", 0x804040, true, false},      {"Blue", 0x8080FF, false, false},
    {"Green", 0x80FF80, false, false},     {"Red", 0xFF0000, false, false},
    {"other...", 0, false, true}};
// The strap colours by index.
constexpr SwatchColor kStrapColors[frmWatchColors::kStrapColorCount] = {
    {"Colorless", 0xC0C0C0, false, false}, {"White", 0xFFFFFF, false, false},
    {"Gray", 0xC0C0C0, false, false},      {"Black", 0x000000, true, false},
    {"Sand", 0xFFE0C0, false, false},      {"Beige", 0xFFC080, false, false},
    {"Tan", 0xFF8000, false, false},       {"Yellow", 0xFFFF00, false, false},
    {"Brown", 0x804040, true, false},      {"Blue", 0x8080FF, false, false},
    {"Green", 0x80FF80, false, false},     {"Red", 0xFF0000, false, false},
    {"other...", 0, false, true}};

// "None" is an ordinary box here, so ticking it alone satisfies the check that some system is
// chosen.
const Option kNumericSystems[frmWatchColors::kNumericSystemCount] = {{0, "Arabic", ""},
                                                                     {1, "Roman Numerals", ""},
                                                                     {2, "Markers", ""},
                                                                     {3, "None", ""},
                                                                     {4, "other...", "other"}};
// The tags drive chkBand_Click: "buckle" shows the buckle and the strap colours, "bracelet" the
// note, and "other" the text box. A band with a new tag needs a branch there.
const Option kBands[frmWatchColors::kBandCount] = {
    {0, "Strap", "buckle"}, {1, "Bracelet", "bracelet"}, {2, "other...", "other"}};

// The last row is 14, where "other..." stands in both lists: 270 + 14 * 300 = 4470 twips, still
// within the frames' height of 4830.
constexpr int kColorTop = 270;
constexpr int kStep = 300;
constexpr int kSwatchLeft = 420;
constexpr int kSwatchWidth = 1635;

// The strap colours stand beside the dial colours row by row, leaving the rows of "Silver" and
// "Gunmetal" empty.
int strapRow(int16_t index) { return index < 3 ? index : index + 2; }

// A colour list: per colour an uncaptioned option and its swatch, tied to the option, at the
// given row; the "other..." option gets its text box over its swatch. Gives that box.
template <size_t N>
QLineEdit* addColors(QGroupBox* frame, OptionGroup* group, std::array<QRadioButton*, N>& options,
                     std::array<ColorSwatch*, N>& swatches, const char* optionName,
                     const char* swatchName, const SwatchColor (&colors)[N], const char* boxName,
                     int (*rowOf)(int16_t)) {
    // Stays null for a list without an "other..." colour.
    QLineEdit* box = nullptr;
    for (int16_t i = 0; i < int16_t(N); ++i) {
        // The strap's Black has index 3, which strapRow turns into row 5, so its top is 270 + 5 *
        // 300 = 1770. That is level with the dial's Black, whose index is 5.
        const int top = kColorTop + rowOf(i) * kStep;
        auto* b = new QRadioButton(frame);
        b->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(optionName)).arg(i));
        if (colors[i].other)
            b->setProperty("Tag", QStringLiteral("other"));
        place(b, 120, top, 255, kOptionHeight);
        group->add(b, i);
        options[size_t(i)] = b;
        // The option itself has no caption; the swatch carries the colour's name, and colorText
        // reads it back from there when storing.
        auto* swatch = new ColorSwatch(frame, colors[i]);
        swatch->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(swatchName)).arg(i));
        place(swatch, kSwatchLeft, top, kSwatchWidth, kOptionHeight);
        // Uses the same index as the option, so that the swatch stands for the same colour in the
        // group.
        swatch->tie(group, i);
        swatches[size_t(i)] = swatch;
        if (colors[i].other) {
            box = makeTextBox(frame, boxName, 50);
            // Takes the left edge and width of the swatch, so the typed colour appears where the
            // caption stood.
            place(box, kSwatchLeft, top - 15, kSwatchWidth, kBoxHeight);
        }
    }
    group->setOtherBox(box);
    return box;
}

// The row rule for the dial colours, which leave no gaps; addColors takes a function so that the
// strap list can pass strapRow instead.
int sameRow(int16_t index) { return index; }

// "" for none, the typed text for "other...", else the caption of the colour's swatch.
template <size_t N>
QString colorText(const OptionGroup* group, int16_t other, const QLineEdit* box,
                  const std::array<ColorSwatch*, N>& swatches) {
    // The order of the tests matters: -1 must be caught before it is used as an array index, and
    // "other..." before its swatch caption would be taken for the colour.
    const int16_t index = group->selected();
    if (index < 0)
        return {};
    if (index == other)
        return box->text();
    return swatches[size_t(index)]->text();
}

} // namespace

frmWatchColors::frmWatchColors() {
    setWindowTitle(QStringLiteral("QUILLON - Dial and Band"));

    // ---- Dial and strap colours, side by side ----
    fraDialColor = attributes::MakeFrame(this, "fraDialColor", QStringLiteral("Dial Color:"), 60,
                                         60, 2175, 4830, true);
    dialColorGroup = new OptionGroup(this);
    txtDialColor = addColors(fraDialColor, dialColorGroup, btnDialColor, lblDialColor,
                             "btnDialColor", "lblDialColor", kDialColors, "txtDialColor", sameRow);
    fraStrapColor = attributes::MakeFrame(this, "fraStrapColor", QStringLiteral("Strap Color:"),
                                          2280, 60, 2175, 4830, true);
    strapColorGroup = new OptionGroup(this);
    txtStrapColor =
        addColors(fraStrapColor, strapColorGroup, btnStrapColor, lblStrapColor, "btnStrapColor",
                  "lblStrapColor", kStrapColors, "txtStrapColor", strapRow);
    // Strap colours are out of sight until Strap is ticked, and StrapShown reads this same hidden
    // flag.
    fraStrapColor->hide();

    // ---- Numbering systems ----
    fraNumericSystem = attributes::MakeFrame(
        this, "fraNumericSystem", QStringLiteral("Numbering System:"), 4500, 60, 2535, 1860, true);
    // This box keeps its cursor where it is when it gets the focus.
    txtNumericSystem = addChecks(fraNumericSystem, chkNumericSystem, "chkNumericSystem",
                                 kNumericSystems, "txtNumericSystem", 120, 300, kStep, 2295, false);
    // Each lambda keeps its own copy of i, so a box still reports its own index after the loop has
    // ended. The signal comes from the user's clicks only; loadChecks calls the handler itself.
    for (int16_t i = 0; i < kNumericSystemCount; ++i)
        connect(chkNumericSystem[size_t(i)], &QCheckBox::clicked, this,
                [this, i] { chkNumericSystem_Click(i); });

    // ---- Bands, with the buckle and the note on bracelets ----
    fraBand = attributes::MakeFrame(this, "fraBand", QStringLiteral("Band:"), 4500, 1965, 2535,
                                    2460, true);
    txtBand = addChecks(fraBand, chkBand, "chkBand", kBands, "txtBand", 120, 300, kStep, 2295);
    for (int16_t i = 0; i < kBandCount; ++i)
        connect(chkBand[size_t(i)], &QCheckBox::clicked, this, [this, i] { chkBand_Click(i); });
    // The buckle has a holder of its own, whose hidden flag StoreDialAndBand reads to tell whether
    // the tick still counts.
    fraBuckle = new QWidget(fraBand);
    fraBuckle->setObjectName(QStringLiteral("fraBuckle"));
    place(fraBuckle, 240, 1230, 2175, 330);
    chkBuckle =
        attributes::PlainChild(new QCheckBox(QStringLiteral("With deployment buckle"), fraBuckle));
    chkBuckle->setObjectName(QStringLiteral("chkBuckle"));
    place(chkBuckle, 0, 30, 2175, kOptionHeight);
    fraBuckle->hide();
    lblBracelet = attributes::PlainChild(makeLabel(
        fraBand,
        QStringLiteral("If needed, use QUILLON's Metal section to provide further description"),
        "lblBracelet"));
    lblBracelet->setWordWrap(true);
    place(lblBracelet, 120, 1620, 2295, 765);
    // Shown only while Bracelet is ticked.
    lblBracelet->hide();

    cmdCancel = makeButton(this, "cmdCancel", QStringLiteral("&Cancel"));
    place(cmdCancel, 4980, 4515, 975, 375);
    cmdOk = makeButton(this, "cmdOk", QStringLiteral("&Next >>"));
    place(cmdOk, 6060, 4515, 975, 375);
    setDefaultButton(cmdOk);
    setCancelButton(cmdCancel);
    // The designed controls reach 4890 twips down: the inside holds them.
    setSizeTwips(7245, 4950 + platform::kFrameHeightTwips);

    connect(cmdOk, &QPushButton::clicked, this, &frmWatchColors::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmWatchColors::cmdCancel_Click);
}

void frmWatchColors::Form_Load() { LoadDialAndBand(); }

// Clears both colour groups and then reads the record. loadChecks runs the click handler for each
// box, ticked or not, so the buckle, the strap colours and the note are also hidden again when the
// record has no such band.
void frmWatchColors::LoadDialAndBand() {
    const Watch_Rec& w = CurrentWatch;
    dialColorGroup->choose(-1);
    strapColorGroup->choose(-1);
    LoadGroup(dialColorGroup, kDialColorOther, txtDialColor, w.numDialColor, w.txtDialColor);
    loadChecks(chkNumericSystem, w.NumericSystems, kNumericSystemOther, txtNumericSystem,
               [this](int16_t i) { chkNumericSystem_Click(i); });
    loadChecks(chkBand, w.Bands, kBandOther, txtBand, [this](int16_t i) { chkBand_Click(i); });
    chkBuckle->setChecked(FlagToCheckValue(w.numBuckle) == 1);
    LoadGroup(strapColorGroup, kStrapColorOther, txtStrapColor, w.numStrapColor, w.txtStrapColor);
}

// Asks for the frame's own hidden flag and not isVisible, which would be false whenever the window
// itself is not on the screen.
bool frmWatchColors::StrapShown() const { return !fraStrapColor->isHidden(); }

// The other systems have no effect beyond their own tick.
void frmWatchColors::chkNumericSystem_Click(int16_t index) {
    if (index == kNumericSystemOther)
        otherBoxClicked(chkNumericSystem[size_t(index)], txtNumericSystem);
}

// Each band acts on its own controls only, so a watch with both Strap and Bracelet ticked shows
// the buckle, the strap colours and the note together.
void frmWatchColors::chkBand_Click(int16_t index) {
    const QCheckBox* box = chkBand[size_t(index)];
    const QString tag = box->property("Tag").toString();
    if (tag == QLatin1String("other")) {
        otherBoxClicked(box, txtBand);
    } else if (tag == QLatin1String("buckle")) {
        // Clearing Strap hides the buckle and the colours but leaves their choices in place, so
        // ticking it again brings them back. StoreDialAndBand drops them if the strap stays
        // cleared.
        fraBuckle->setVisible(IsChecked(box));
        fraStrapColor->setVisible(IsChecked(box));
    } else if (tag == QLatin1String("bracelet")) {
        lblBracelet->setVisible(IsChecked(box));
    }
}

// Compares the strap colour even while its list is hidden, which is why StoreDialAndBand clears
// that group together with the record.
bool frmWatchColors::IsDialAndBandChanged() const {
    const Watch_Rec& w = CurrentWatch;
    return GroupDiffers(dialColorGroup, kDialColorOther, txtDialColor, w.numDialColor,
                        w.txtDialColor) ||
           checksDiffer(chkNumericSystem, w.NumericSystems, kNumericSystemOther,
                        txtNumericSystem) ||
           checksDiffer(chkBand, w.Bands, kBandOther, txtBand) ||
           IsChecked(chkBuckle) != (w.numBuckle != 0) ||
           GroupDiffers(strapColorGroup, kStrapColorOther, txtStrapColor, w.numStrapColor,
                        w.txtStrapColor);
}

// Gives true only when the entries are complete. Nothing here can be waived by a question: each
// missing choice or empty "other..." text shows its warning and keeps the user on the screen.
bool frmWatchColors::ValidateDialAndBand() {
    // Always gives false, so that a check can warn, move the focus and leave in one return. With a
    // null focus the cursor stays where it was.
    const auto fail = [](MsgCode code, QWidget* focus) {
        ShowWarningMessage(code);
        if (focus)
            focus->setFocus();
        return false;
    };
    if (dialColorGroup->selected() < 0)
        return fail(msg::Dcl1, nullptr);
    if (OtherTextMissing(dialColorGroup, kDialColorOther, txtDialColor))
        return fail(msg::Dcl2, txtDialColor);
    if (!anyTicked(chkNumericSystem))
        return fail(msg::Nmb1, chkNumericSystem[0]);
    // Ticking "other..." is enough for the check above, so its text needs a test of its own.
    if (IsChecked(chkNumericSystem[size_t(kNumericSystemOther)]) && blank(txtNumericSystem))
        return fail(msg::Nmb2, txtNumericSystem);
    if (!anyTicked(chkBand))
        return fail(msg::Bnd1, chkBand[0]);
    if (IsChecked(chkBand[size_t(kBandOther)]) && blank(txtBand))
        return fail(msg::Bnd2, txtBand);
    // A hidden strap list is not checked, as the user could not choose anything in it.
    if (StrapShown()) {
        if (strapColorGroup->selected() < 0)
            return fail(msg::Scl1, nullptr);
        if (OtherTextMissing(strapColorGroup, kStrapColorOther, txtStrapColor))
            return fail(msg::Scl2, txtStrapColor);
    }
    return true;
}

// Takes the entries as they stand, so ValidateDialAndBand has to have passed before.
void frmWatchColors::StoreDialAndBand() {
    Watch_Rec& w = CurrentWatch;
    w.numDialColor = dialColorGroup->selected();
    w.txtDialColor = colorText(dialColorGroup, kDialColorOther, txtDialColor, lblDialColor);
    storeChecks(chkNumericSystem, w.NumericSystems, kNumericSystemOther, txtNumericSystem);
    storeChecks(chkBand, w.Bands, kBandOther, txtBand);
    // A buckle ticked before Strap was cleared is still ticked in its hidden frame; the test of
    // the frame makes the record say 0 then.
    w.numBuckle = toFlag(!fraBuckle->isHidden() && IsChecked(chkBuckle));
    if (StrapShown()) {
        w.numStrapColor = strapColorGroup->selected();
        w.txtStrapColor =
            colorText(strapColorGroup, kStrapColorOther, txtStrapColor, lblStrapColor);
    } else {
        // Whatever the hidden list holds, a watch without a strap has no strap colour.
        strapColorGroup->choose(-1);
        // The record now matches the cleared group, so a later IsDialAndBandChanged doesn't take a
        // hidden colour for a change.
        w.numStrapColor = -1;
        w.txtStrapColor.clear();
    }
}

// The change test comes after the checks, so even an unchanged watch has to be complete before the
// next step opens. StepModified is set only when something is really stored.
void frmWatchColors::cmdOk_Click() {
    if (!ValidateDialAndBand())
        return;
    const platform::Hourglass hourglass;
    if (IsDialAndBandChanged()) {
        StepModified = kTrue;
        StoreDialAndBand();
    }
    // Runs whether or not anything was stored, and comes last so that CurrentWatch is already up
    // to date when the features screen is called.
    CallForm(screens::frmWatchFeatures, -1);
}

// The question comes up only after a change, and a refusal leaves the screen open with its entries
// intact.
void frmWatchColors::cmdCancel_Click() {
    if (IsDialAndBandChanged() && !ConfirmDiscardChanges())
        return;
    CloseFormCancel();
}

} // namespace quillon
