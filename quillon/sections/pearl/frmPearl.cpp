/*
 * Edits the attributes of a pearl entry through the shared CurrentPearl record. Tables describe
 * the choices of each group, and the constructor turns them into option groups whose selected
 * index is the number stored. Form_Load applies the record to the controls; on OK, ValidatePearl,
 * IsPearlChanged and StorePearl run in that order, so the record changes only after the entries
 * are accepted and found different. Colour takes its own path, since its options carry no caption
 * and the text comes from the swatch beside them.
 */
#include "quillon/sections/pearl/frmPearl.h"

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
#include "quillon/sections/pearl/PearlParts.h"
#include "quillon/widgets/ColorSwatch.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace quillon {
namespace {

using namespace pearlparts;

// Every group top to bottom; the stored number is the index.
const Option kShapes[frmPearl::kShapeCount] = {
    {0, "Round", ""},   {1, "Near round", ""}, {4, "Oval", ""},
    {7, "Button", ""},  {6, "Drop", ""},       {2, "Semi-Baroque", ""},
    {3, "Baroque", ""}, {5, "Rice", ""},       {8, "other...", "other"}};
// The index of the entry tagged "other" has to agree with the matching constant, here
// kLusterOther: the table decides which option gets the text box, while loading, checking and
// storing go by the constant.
const Option kLusters[frmPearl::kLusterCount] = {
    {0, "Excellent (E)", ""}, {1, "Very good (VG)", ""}, {2, "Good (G)", ""},
    {3, "Fair (F)", ""},      {4, "Poor (P)", ""},       {5, "other...", "other"}};
const Option kSurfaces[frmPearl::kSurfaceCount] = {{0, "Clean (Cl)", ""},
                                                   {1, "Lightly Blemished (LB)", ""},
                                                   {2, "Moderately Blemished (MB)", ""},
                                                   {3, "Heavily Blemished (HB)", ""},
                                                   {4, "other...", "other"}};
// Shows why place and index are separate: "No Comment" comes first but stores 4, and "Thin" comes
// fourth but stores 0. Entries may be moved freely; changing an index would alter what saved
// records mean.
const Option kNacres[frmPearl::kNacreCount] = {
    {4, "No Comment (N/C)", ""}, {5, "Nucleus Visible (NV)", ""},
    {6, "Chalky (CA)", ""},      {0, "Thin", ""},
    {1, "Medium", ""},           {2, "Thick", ""},
    {3, "other...", "other"}};
// An index also serves as the slot in the button array, which addGroup fills without a range
// check, so indexes must be unique and stay below the group's count.
const Option kMatchings[frmPearl::kMatchingCount] = {{0, "No Comment (N/C)", ""},
                                                     {1, "Excellent (E)", ""},
                                                     {2, "Good (G)", ""},
                                                     {3, "Fair (F)", ""},
                                                     {4, "other...", "other"}};
const Option kOrients[frmPearl::kOrientCount] = {
    {0, "Yes", ""}, {1, "No", ""}, {2, "other...", "other"}};
// Here the position is the index, shared by the check box, its entry in the record's Enhancements
// and this array. The captions of the named ones are also stored as text, so rewording one changes
// what StorePearl writes.
const char* const kEnhancements[frmPearl::kEnhancementCount] = {"Dyeing", "Irradiation",
                                                                "other..."};

// The pearl colours by index, with their swatches' fills and caption colours.
constexpr SwatchColor kPearlColors[frmPearl::kColorCount] = {
    {"White", 0xFFFFFF, false, false},  {"Pinkish-White", 0xFFC0C0, false, false},
    {"Pink", 0xFF8080, false, false},   {"Silver", 0xE0E0E0, false, false},
    {"Cream", 0xFFE0C0, false, false},  {"Cream Rose", 0xFFC080, false, false},
    {"Golden", 0xFFFF80, false, false}, {"Green", 0xC0FFC0, false, false},
    {"Blue", 0xC0C0FF, false, false},   {"Black", 0x000000, true, false},
    {"other...", 0, false, true},       {"Brown", 0x400000, true, false}};
// "Brown" (11) stands between "Golden" and "Green"; "other..." last.
constexpr int16_t kColorOrder[frmPearl::kColorCount] = {0, 1, 2, 3, 4, 5, 6, 11, 7, 8, 9, 10};

// Distance from a frame's top edge to its first option, the same in all groups, so that frames
// placed side by side have their first rows level.
constexpr int kFirstTop = 300;

} // namespace

frmPearl::frmPearl() {
    setWindowTitle(QStringLiteral("QUILLON - Pearl Attributes"));

    place(makeLabel(this, QStringLiteral("Enter attributes for the Pearl(s)"), "lblHeading"), 120,
          0, 6000, 240);

    // ---- Shape, with "Circled" below it ----
    fraShape = MakeFrame(this, "fraShape", QStringLiteral("Shape:"), 60, 240, 1815, 4125, true);
    // The group must exist before addGroup, which registers every option and the "other..." box
    // with it.
    shapeGroup = new OptionGroup(this);
    txtShape = addGroup(fraShape, shapeGroup, btnShape, "btnShape", kShapes, "txtShape", kFirstTop,
                        360, 1575);
    // Fits under the last shape: with nine options 360 apart, "other..." starts at 300 + 8 * 360 =
    // 3180, and its text box ends at 3165 + 285 = 3450, above this frame's top of 3600.
    fraCircles = new QGroupBox(fraShape);
    fraCircles->setObjectName(QStringLiteral("fraCircles"));
    place(fraCircles, 240, 3600, 1455, 435);
    chkCircled = PlainChild(new QCheckBox(QStringLiteral("Circled"), fraCircles));
    chkCircled->setObjectName(QStringLiteral("chkCircled"));
    QFont regular = chkCircled->font();
    regular.setBold(false);
    chkCircled->setFont(regular);
    place(chkCircled, 120, 90, 1215, kBoxHeight);

    // ---- Colour: an uncaptioned option and its swatch per colour ----
    fraColor = MakeFrame(this, "fraColor", QStringLiteral("Color:"), 1920, 240, 2055, 4125, true);
    colorGroup = new OptionGroup(this);
    // The position sets the row, and the index taken from kColorOrder sets everything else.
    // Position 7 gives index 11, so "Brown" stands at 300 + 7 * 300 = 2400 while its button and
    // swatch go into slot 11.
    for (int position = 0; position < kColorCount; ++position) {
        const int16_t i = kColorOrder[position];
        const int top = kFirstTop + position * 300;
        auto* b = new QRadioButton(fraColor);
        b->setObjectName(QStringLiteral("btnColor_%1").arg(i));
        if (kPearlColors[i].other)
            b->setProperty("Tag", QStringLiteral("other"));
        place(b, 120, top, 255, kOptionHeight);
        colorGroup->add(b, i);
        btnColor[size_t(i)] = b;
        auto* swatch = new ColorSwatch(fraColor, kPearlColors[i]);
        swatch->setObjectName(QStringLiteral("lblColor_%1").arg(i));
        place(swatch, 420, top, 1455, kOptionHeight);
        swatch->tie(colorGroup, i);
        // Kept by colour index because StorePearl reads the colour's name back from the swatch.
        lblColor[size_t(i)] = swatch;
    }
    txtColor = makeTextBox(fraColor, "txtColor", 50);
    // Covers the last row, at 300 + 11 * 300 - 15 = 3585. This relies on "other..." being last in
    // kColorOrder; if it moves there, the box has to move with it.
    place(txtColor, 420, kFirstTop + (kColorCount - 1) * 300 - 15, 1455, kBoxHeight);
    colorGroup->setOtherBox(txtColor);

    // ---- Luster, blemish, nacre, matching, orient ----
    fraLuster =
        MakeFrame(this, "fraLuster", QStringLiteral("Luster:"), 4020, 240, 2835, 2205, true);
    lusterGroup = new OptionGroup(this);
    txtLuster = addGroup(fraLuster, lusterGroup, btnLuster, "btnLuster", kLusters, "txtLuster",
                         kFirstTop, 300, 2595);
    fraSurface =
        MakeFrame(this, "fraSurface", QStringLiteral("Blemish:"), 4020, 2460, 2835, 1905, true);
    surfaceGroup = new OptionGroup(this);
    txtSurface = addGroup(fraSurface, surfaceGroup, btnSurface, "btnSurface", kSurfaces,
                          "txtSurface", kFirstTop, 300, 2595);
    fraNacre = MakeFrame(this, "fraNacre", QStringLiteral("Nacre:"), 6900, 240, 2295, 2505, true);
    // Seven options 300 apart put the last at 300 + 6 * 300 = 2100, ending at 2355 inside the
    // 2505-high frame. Another option would need a taller frame, and the Matching frame begins
    // right below.
    nacreGroup = new OptionGroup(this);
    txtNacre = addGroup(fraNacre, nacreGroup, btnNacre, "btnNacre", kNacres, "txtNacre", kFirstTop,
                        300, 2055);
    fraMatching =
        MakeFrame(this, "fraMatching", QStringLiteral("Matching:"), 6900, 2760, 2295, 1935, true);
    matchingGroup = new OptionGroup(this);
    txtMatching = addGroup(fraMatching, matchingGroup, btnMatching, "btnMatching", kMatchings,
                           "txtMatching", kFirstTop, 300, 2055);
    fraOrient = MakeFrame(this, "fraOrient", QStringLiteral("Orient:"), 60, 4380, 1815, 1275, true);
    orientGroup = new OptionGroup(this);
    txtOrient = addGroup(fraOrient, orientGroup, btnOrient, "btnOrient", kOrients, "txtOrient",
                         kFirstTop, 300, 1575);

    // ---- Enhancements and description ----
    fraEnhancement = MakeFrame(this, "fraEnhancement", QStringLiteral("Enhancements:"), 1920, 4380,
                               2115, 1275, true);
    // These are independent check boxes, not an option group, because several enhancements can
    // apply to one pearl. The text box for "other..." is therefore handled by
    // chkEnhancement_Click.
    for (int16_t i = 0; i < kEnhancementCount; ++i) {
        auto* box =
            PlainChild(new QCheckBox(QString::fromLatin1(kEnhancements[i]), fraEnhancement));
        box->setObjectName(QStringLiteral("chkEnhancement_%1").arg(i));
        if (i == kEnhancementOther)
            box->setProperty("Tag", QStringLiteral("other"));
        place(box, 120, kFirstTop + i * 300, 1875, kOptionHeight);
        chkEnhancement[size_t(i)] = box;
        // The index is captured by value, so each box reports its own. The clicked signal comes
        // from the user's clicks and not from setChecked, which is why Form_Load calls the handler
        // itself.
        connect(box, &QCheckBox::clicked, this, [this, i] { chkEnhancement_Click(i); });
    }
    txtEnhancement = makeTextBox(fraEnhancement, "txtEnhancement", 50, false);
    place(txtEnhancement, 375, kFirstTop + kEnhancementOther * 300 - 15, 1620, kBoxHeight);
    // Hidden until "other..." is ticked, so that the caption beneath it can be read.
    txtEnhancement->hide();

    fraDesc = MakeFrame(this, "fraDesc", QStringLiteral("Additional Description:"), 4080, 4380,
                        2775, 1275, true);
    txtDesc = PlainChild(makeMultiLineBox(fraDesc, "txtDesc", 2000));
    place(txtDesc, 120, 270, 2535, 915);
    // Lets eventFilter see the focus entering and leaving the description.
    txtDesc->installEventFilter(this);

    cmdInstrument = makeButton(this, "cmdInstrument", QStringLiteral("&Instruments used..."));
    place(cmdInstrument, 7080, 4800, 2055, 375);
    cmdCancel = makeButton(this, "cmdCancel", QStringLiteral("&Cancel"));
    place(cmdCancel, 7080, 5265, 975, 375);
    cmdOK = makeButton(this, "cmdOK", QStringLiteral("&Next >>"));
    place(cmdOK, 8160, 5265, 975, 375);
    setDefaultButton(cmdOK);
    setCancelButton(cmdCancel);
    // The designed controls reach 5640 twips down: the inside holds them.
    setSizeTwips(9285, 5730 + platform::kFrameHeightTwips);

    connect(cmdInstrument, &QPushButton::clicked, this, &frmPearl::cmdInstrument_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmPearl::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmPearl::cmdCancel_Click);
}

void frmPearl::Form_Load() {
    // StorePearl does not write UnknownListRows, so rows shown here stay in the record as they
    // were.
    unknownRows.show(UnknownRowLines(CurrentPearl.UnknownListRows, {"4Pearl_Enhancements"}));
    const Pearl_Rec& p = CurrentPearl;
    // Clears every selection before the record is applied. A negative index stands for "nothing
    // chosen" throughout this screen, in the checks as well as in the stored numbers.
    for (OptionGroup* g : {shapeGroup, colorGroup, lusterGroup, surfaceGroup, nacreGroup,
                           matchingGroup, orientGroup})
        g->choose(-1);
    LoadGroup(matchingGroup, kMatchingOther, txtMatching, p.numMatching, p.txtMatching);
    LoadGroup(surfaceGroup, kSurfaceOther, txtSurface, p.numSurface, p.txtSurface);
    LoadGroup(colorGroup, kColorOther, txtColor, p.numColor, p.txtColor);
    LoadGroup(shapeGroup, kShapeOther, txtShape, p.numShape, p.txtShape);
    chkCircled->setChecked(FlagToCheckValue(p.numCircled) == 1);
    LoadGroup(nacreGroup, kNacreOther, txtNacre, p.numNacre, p.txtNacre);
    LoadGroup(lusterGroup, kLusterOther, txtLuster, p.numLuster, p.txtLuster);
    LoadGroup(orientGroup, kOrientOther, txtOrient, p.numOrient, p.txtOrient);
    for (int16_t i = 0; i < kEnhancementCount; ++i) {
        const Flag_Rec& e = p.Enhancements[size_t(i)];
        if (FlagToCheckValue(e.numChecked) == 1) {
            chkEnhancement[size_t(i)]->setChecked(true);
            // Ticking the box in code sends no clicked signal, so the text box for "other..."
            // would stay hidden without this call.
            chkEnhancement_Click(i);
            if (i == kEnhancementOther)
                txtEnhancement->setText(e.txtOption);
        }
    }
    txtDesc->setPlainText(BoxTextFromStored(p.txtDesc));
    // The instruments screen is optional: without it the button stays visible but can't be
    // pressed.
    cmdInstrument->setEnabled(IsFormRegistered(screens::frmInstruments));
}

bool frmPearl::eventFilter(QObject* watched, QEvent* event) {
    // Enter starts a new line of the description instead of pressing Next.
    if (watched == txtDesc && event->type() == QEvent::FocusIn)
        setDefaultEnabled(false);
    else if (watched == txtDesc && event->type() == QEvent::FocusOut)
        setDefaultEnabled(true);
    // Both focus events still go on to the base class; the filter only watches them and doesn't
    // swallow them.
    return Form::eventFilter(watched, event);
}

// Only "other..." has something to show or hide. Unticking it leaves the typed text in the hidden
// box, so ticking it again brings the text back; StorePearl ignores that text while the box is
// off.
void frmPearl::chkEnhancement_Click(int16_t index) {
    if (index != kEnhancementOther)
        return;
    const bool on = IsChecked(chkEnhancement[size_t(index)]);
    txtEnhancement->setVisible(on);
    if (on) {
        // The text box shares its place with the check box's caption and has to lie on top of it
        // to be usable.
        txtEnhancement->raise();
        // A screen that is still loading keeps its focus where it is.
        if (txtEnhancement->isVisible())
            txtEnhancement->setFocus();
    }
}

void frmPearl::cmdInstrument_Click() {
    // Repeats the test made in Form_Load, which covers calls that do not come through the button.
    if (!IsFormRegistered(screens::frmInstruments))
        return;
    CallForm(screens::frmInstruments, 0);
}

// Tells whether storing would alter the record. cmdOk_Click uses it to decide on storing and
// cmdCancel_Click to decide on asking, so a field added to StorePearl must be compared here too,
// or an edit to it alone would be lost without a question.
bool frmPearl::IsPearlChanged() const {
    const Pearl_Rec& p = CurrentPearl;
    if (GroupDiffers(matchingGroup, kMatchingOther, txtMatching, p.numMatching, p.txtMatching) ||
        GroupDiffers(surfaceGroup, kSurfaceOther, txtSurface, p.numSurface, p.txtSurface) ||
        GroupDiffers(colorGroup, kColorOther, txtColor, p.numColor, p.txtColor) ||
        GroupDiffers(shapeGroup, kShapeOther, txtShape, p.numShape, p.txtShape) ||
        IsChecked(chkCircled) != (p.numCircled != 0) ||
        GroupDiffers(nacreGroup, kNacreOther, txtNacre, p.numNacre, p.txtNacre) ||
        GroupDiffers(lusterGroup, kLusterOther, txtLuster, p.numLuster, p.txtLuster) ||
        GroupDiffers(orientGroup, kOrientOther, txtOrient, p.numOrient, p.txtOrient))
        return true;
    for (int16_t i = 0; i < kEnhancementCount; ++i) {
        const Flag_Rec& e = p.Enhancements[size_t(i)];
        const bool on = IsChecked(chkEnhancement[size_t(i)]);
        if (on != (e.numChecked != 0))
            return true;
        // The text matters only while "other..." is ticked. What remains in the hidden box after
        // unticking is no change by itself; the cleared tick was already noticed above.
        if (on && i == kEnhancementOther && txtEnhancement->text() != e.txtOption)
            return true;
    }
    // Both sides go through the same conversion, so a difference that comes only from the stored
    // form of the text does not count as an edit.
    return StoredTextFromBox(txtDesc->toPlainText()) != StoredTextFromBox(p.txtDesc);
}

// Checks the groups one by one and stops at the first refusal, returning false to keep the screen
// open. Shape, colour, blemish and matching ask for confirmation when nothing is chosen; luster,
// nacre and orient may be left open without a question.
bool frmPearl::ValidatePearl() {
    // A group with an "other..." option that is chosen with a blank text: its warning.
    const auto otherBlank = [](const OptionGroup* group, int16_t other, QLineEdit* box,
                               MsgCode code) {
        // The result runs opposite to that of ValidatePearl: true means a problem was found and
        // already reported, so the caller has to return false.
        if (!OtherTextMissing(group, other, box))
            return false;
        ShowWarningMessage(code);
        box->setFocus();
        return true;
    };
    if (shapeGroup->selected() < 0) {
        if (!ConfirmLabel(lbl::PearlNoShape))
            return false;
    } else if (otherBlank(shapeGroup, kShapeOther, txtShape, msg::Shp2)) {
        return false;
    }
    if (colorGroup->selected() < 0) {
        if (!ConfirmLabel(lbl::ColorNotChosen))
            return false;
    } else if (otherBlank(colorGroup, kColorOther, txtColor, msg::Clr2)) {
        return false;
    }
    if (otherBlank(lusterGroup, kLusterOther, txtLuster, msg::Lus2))
        return false;
    if (surfaceGroup->selected() < 0) {
        if (!ConfirmLabel(lbl::PearlNoBlemish))
            return false;
    } else if (otherBlank(surfaceGroup, kSurfaceOther, txtSurface, msg::Sur2)) {
        return false;
    }
    if (otherBlank(nacreGroup, kNacreOther, txtNacre, msg::Nac2))
        return false;
    if (matchingGroup->selected() < 0) {
        if (!ConfirmLabel(lbl::PearlNoMatching))
            return false;
    } else if (otherBlank(matchingGroup, kMatchingOther, txtMatching, msg::Mat2)) {
        return false;
    }
    if (otherBlank(orientGroup, kOrientOther, txtOrient, msg::Ori2))
        return false;
    // Leading blanks are removed before the test, so a text of three spaces counts as missing.
    if (IsChecked(chkEnhancement[size_t(kEnhancementOther)]) && blank(txtEnhancement)) {
        ShowWarningMessage(msg::Enh1);
        txtEnhancement->setFocus();
        return false;
    }
    // An unchanged description is not spell-checked again. This comes last, after all required
    // entries are settled.
    if (StoredTextFromBox(txtDesc->toPlainText()) != StoredTextFromBox(CurrentPearl.txtDesc) &&
        !CheckSpelling(txtDesc))
        return false;
    return true;
}

// Writes each number together with its text, so that the two agree in the record. It relies on
// ValidatePearl having run, which rejects a chosen "other..." without a text.
void frmPearl::StorePearl() {
    Pearl_Rec& p = CurrentPearl;
    p.numShape = shapeGroup->selected();
    p.txtShape = GroupText(shapeGroup, kShapeOther, txtShape);
    // The colour options are uncaptioned: a named colour stores its swatch's caption.
    p.numColor = colorGroup->selected();
    // Selecting 11 stores "Brown" from that colour's swatch, selecting 10 stores what was typed,
    // and no selection stores an empty text. The negative case must be tested first, because the
    // number is then used as an array slot.
    p.txtColor = p.numColor < 0              ? QString()
                 : p.numColor == kColorOther ? txtColor->text()
                                             : lblColor[size_t(p.numColor)]->text();
    p.numLuster = lusterGroup->selected();
    p.txtLuster = GroupText(lusterGroup, kLusterOther, txtLuster);
    p.numSurface = surfaceGroup->selected();
    p.txtSurface = GroupText(surfaceGroup, kSurfaceOther, txtSurface);
    p.numNacre = nacreGroup->selected();
    p.txtNacre = GroupText(nacreGroup, kNacreOther, txtNacre);
    p.numMatching = matchingGroup->selected();
    p.txtMatching = GroupText(matchingGroup, kMatchingOther, txtMatching);
    p.numOrient = orientGroup->selected();
    p.txtOrient = GroupText(orientGroup, kOrientOther, txtOrient);
    p.numCircled = toFlag(IsChecked(chkCircled));
    for (int16_t i = 0; i < kEnhancementCount; ++i) {
        const bool on = IsChecked(chkEnhancement[size_t(i)]);
        Flag_Rec& e = p.Enhancements[size_t(i)];
        e.numChecked = toFlag(on);
        // An enhancement that is off loses its text, so nothing stale stays behind a cleared flag.
        // With only "Irradiation" ticked, entry 1 gets that caption and the other two become
        // empty.
        e.txtOption = !on                      ? QString()
                      : i == kEnhancementOther ? txtEnhancement->text()
                                               : QString::fromLatin1(kEnhancements[i]);
    }
    p.txtDesc = StoredTextFromBox(txtDesc->toPlainText());
}

void frmPearl::cmdOk_Click() {
    if (!ValidatePearl())
        return;
    const platform::Hourglass hourglass;
    // Must be asked before storing, since afterwards record and screen agree. Without a difference
    // the form still closes with OK, but StepModified keeps the value it had.
    if (IsPearlChanged()) {
        StepModified = kTrue;
        StorePearl();
    }
    CloseFormOk();
}

void frmPearl::cmdCancel_Click() {
    // The question appears only if there is something to lose. Nothing has to be undone, as the
    // controls hold the only copy of the edits.
    if (IsPearlChanged() && !ConfirmDiscardChanges())
        return;
    CloseFormCancel();
}

} // namespace quillon
