/*
 * Builds the attribute screen of a colored stone, fills it from CurrentGem and writes the choices
 * back when the user goes on. The constructor creates the controls and connects the buttons;
 * Form_Load() then builds the clarity scale and selects what the record holds. The choices stay in
 * the option groups, boxes and clarity scale until cmdOk_Click() runs valid(), then changed(),
 * then store(). The grouped attributes are kept as an option number with a text beside it.
 * Form_Load(), changed() and store() go through the same fields, so a field added to one has to be
 * added to the others.
 */
#include "quillon/gems/frmColored.h"

#include "core/MessageCodes.h"
#include "common/ScreenNames.h"
#include "common/ScreenParts.h"
#include "common/TextBoxes.h"
#include "common/modDispatch.h"
#include "core/modIniErr.h"
#include "common/modInput.h"
#include "core/records.h"
#include "platform/Hourglass.h"
#include "quillon/gems/AttributeParts.h"
#include "quillon/gems/GradeScale.h"
#include "quillon/gems/GradingScales.h"
#include "quillon/modGemCatalogue.h"
#include "quillon/widgets/ColorSwatch.h"

#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace quillon {
namespace {

using namespace attributes;

// The position in each list is the number stored for the stone, so a new order would change the
// meaning of stones already stored. "other..." has to stay last, because makeGroup() puts the text
// box on the last row, and its position has to equal the matching constant, such as 4 for
// kNatureOther.
const char* const kNatures[] = {"Natural", "Synthetic", "Imitation", "Assembled", "other..."};
const char* const kSymmetries[] = {"Excellent", "Very Good", "Good", "Fair", "Poor", "other..."};
const char* const kIntensities[] = {"Pale",    "Pale to Medium", "Medium", "Medium to Intense",
                                    "Intense", "other..."};
const char* const kTones[] = {"Very Light",     "Light", "Medium",
                              "Medium to Dark", "Dark",  "other..."};
const char* const kTransparencies[] = {"Transparent",      "Semi-Transparent", "Translucent",
                                       "Semi-Translucent", "Semi-Opaque",      "Opaque",
                                       "other..."};

// The columns of the colour frame (twips inside the frame).
constexpr int kPrimaryCaptionLeft = 60;
constexpr int kPrimaryLeft = 255;
// The columns fit side by side: the primary options end at 255 + 255 = 510 before the swatches at
// 540, the swatches end at 540 + 1170 = 1710 before 1755, and the right caption ends at 2025 + 165
// = 2190 inside a frame 2235 wide.
constexpr int kSwatchLeft = 540;
constexpr int kSwatchWidth = 1170;
constexpr int kSecondaryLeft = 1755;
constexpr int kSecondaryCaptionLeft = 2025;
constexpr int kCaptionWidth = 165;
constexpr int kRowHeight = 255;

QFont fontOf(const char* family, double points, bool bold = false) {
    QFont f{QString::fromLatin1(family)};
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// N is deduced from both the captions and the options array, so a list whose length differs from
// the count in the header does not compile. The new group and box go back through the reference
// parameters.
template <size_t N>
QGroupBox* makeGroup(QWidget* screen, const char* frameName, const QString& caption, int left,
                     int top, int width, int height, const char* optionName,
                     const char* const (&captions)[N], std::array<QRadioButton*, N>& options,
                     OptionGroup*& group, QLineEdit*& box, const char* boxName) {
    QGroupBox* frame = MakeFrame(screen, frameName, caption, left, top, width, height, true);
    group = new OptionGroup(screen);
    for (int16_t i = 0; i < int16_t(N); ++i)
        options[size_t(i)] = MakeOption(frame, optionName, i, QString::fromLatin1(captions[i]), i,
                                        group, 120, width - 240);
    // The box belongs to the row of the last option, row 4 for the five natures. In a frame 1935
    // wide it gets 1935 - 375 - 120 = 1440.
    box = MakeOtherBox(frame, boxName, 375, int(N) - 1, width - 375 - 120);
    group->setOtherBox(box);
    return frame;
}

// A caption written downwards, one letter under the other.
QLabel* verticalCaption(QWidget* parent, const char* name, const QString& caption, int left) {
    // "P R I M A R Y" loses its blanks and becomes seven letters joined by six line breaks. The
    // accessible name keeps the caption on one line.
    QString stacked = caption;
    stacked.remove(QLatin1Char(' '));
    QStringList letters;
    for (QChar ch : stacked)
        letters << QString(ch);
    QLabel* l = makeLabel(parent, letters.join(QLatin1Char('\n')), name);
    l->setAccessibleName(caption);
    l->setFont(fontOf("Small Fonts", 6));
    l->setAlignment(Qt::AlignCenter);
    // The height spans the thirteen primary rows: 12 steps of 300 plus one row of 255 make 3855.
    place(l, left, 300, kCaptionWidth, 12 * 300 + kRowHeight);
    return l;
}

// The option gets no caption, so colorText() has to take the color's name from a swatch. Row 3
// sits at 300 + 3 * 300 = 1200, the same formula the swatches use, which keeps both in line.
QRadioButton* colorOption(QGroupBox* frame, const char* name, int16_t index, int left, int row,
                          bool other) {
    auto* b = new QRadioButton(frame);
    b->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(index));
    if (other)
        b->setProperty("Tag", QStringLiteral("other"));
    place(b, left, 300 + row * 300, 255, kRowHeight);
    return b;
}

} // namespace

frmColored::frmColored() {
    setWindowTitle(QStringLiteral("QUILLON - Colored GemStone Attributes"));
    const Header header = MakeHeader(this);
    Label0 = header.Label0;
    picStone = header.picStone;
    lblStone = header.lblStone;
    picShape = header.picShape;
    lblShape = header.lblShape;

    // Frames of one column follow each other without a gap: Nature starts at 480 and is 1920 high,
    // so Symmetry starts at 2400. A new height has to move the frame below as well.
    fraNature = makeGroup(this, "fraNature", QStringLiteral("Nature:"), 120, 480, 1935, 1920,
                          "btnNature", kNatures, btnNature, natureGroup, txtNature, "txtNature");
    fraSymmetry = makeGroup(this, "fraSymmetry", QStringLiteral("Symmetry:"), 120, 2400, 1935, 2235,
                            "btnSymmetry", kSymmetries, btnSymmetry, symmetryGroup, txtSymmetry,
                            "txtSymmetry");
    fraIntensity = makeGroup(this, "fraIntensity", QStringLiteral("Color Intensity:"), 4380, 480,
                             2175, 2220, "btnIntensity", kIntensities, btnIntensity, intensityGroup,
                             txtIntensity, "txtIntensity");
    fraTransparency =
        makeGroup(this, "fraTransparency", QStringLiteral("Transparency:"), 4380, 2700, 2175, 2460,
                  "btnTransparency", kTransparencies, btnTransparency, transparencyGroup,
                  txtTransparency, "txtTransparency");
    fraTone = makeGroup(this, "fraTone", QStringLiteral("Tone:"), 6600, 480, 2235, 2220, "btnTone",
                        kTones, btnTone, toneGroup, txtTone, "txtTone");

    // The colour frame: primary options, the swatches, secondary options.
    fraColor = MakeFrame(this, "fraColor", QStringLiteral("Color:"), 2100, 480, 2235, 4680, true);
    lblPrimary = verticalCaption(fraColor, "lblPrimary", QStringLiteral("P R I M A R Y"),
                                 kPrimaryCaptionLeft);
    lblSecondary = verticalCaption(fraColor, "lblSecondary", QStringLiteral("S E C O N D A R Y"),
                                   kSecondaryCaptionLeft);
    // Both groups have to exist before the loops, which add the options and tie the swatches to
    // them.
    colorGroup = new OptionGroup(this);
    color2Group = new OptionGroup(this);
    // The entries are read by index up to kColorOther, so the list has to hold at least 13 of
    // them.
    const auto swatches = StoneColorSwatches();
    for (int16_t i = 0; i < kColorCount; ++i) {
        const bool other = swatches[size_t(i)].other;
        btnColor[size_t(i)] = colorOption(fraColor, "btnColor", i, kPrimaryLeft, i, other);
        colorGroup->add(btnColor[size_t(i)], i);
        auto* swatch = new ColorSwatch(fraColor, swatches[size_t(i)]);
        swatch->setObjectName(QStringLiteral("lblColor_%1").arg(i));
        place(swatch, kSwatchLeft, 300 + i * 300, kSwatchWidth, kRowHeight);
        // The swatch is tied with the number of the option beside it, so numColor comes out the
        // same whichever of the two is used.
        swatch->tie(colorGroup, i);
        lblColor[size_t(i)] = swatch;
    }
    for (int16_t i = 0; i < kColor2Count; ++i) {
        // True for 12 and 13. Because 12 is hidden and left out of the group, color2Group holds 0
        // to 11 and 13, and this column stays empty beside the primary "other...".
        const bool other = i >= kColorOther;
        btnColor2[size_t(i)] = colorOption(fraColor, "btnColor2", i, kSecondaryLeft, i, other);
        // Option 12 is never offered: the secondary "other..." is 13.
        if (i == kColorOther)
            btnColor2[size_t(i)]->hide();
        else
            color2Group->add(btnColor2[size_t(i)], i);
    }
    lblColor2 = new ColorSwatch(fraColor, swatches[size_t(kColorOther)]);
    lblColor2->setObjectName(QStringLiteral("lblColor2_13"));
    // Row 13 lies one row below the last primary option, at 300 + 13 * 300 = 4200.
    place(lblColor2, kSwatchLeft, 300 + kColor2Other * 300, kSwatchWidth, kRowHeight);
    lblColor2->tie(color2Group, kColor2Other);
    txtColor = makeTextBox(fraColor, "txtColor", 50);
    // Covers the swatch of the same row: the box runs from 3885 to 4170, the swatch from 3900 to
    // 4155.
    place(txtColor, kSwatchLeft, 300 + kColorOther * 300 - 15, kSwatchWidth, 285);
    colorGroup->setOtherBox(txtColor);
    txtColor2 = makeTextBox(fraColor, "txtColor2", 50, false);
    place(txtColor2, kSwatchLeft, 300 + kColor2Other * 300 - 15, kSwatchWidth, 285);
    color2Group->setOtherBox(txtColor2);

    fraDesc = MakeFrame(this, "fraDesc", QStringLiteral("Additional Description:"), 6600, 2700,
                        2235, 2835, true);
    txtDesc = makeMultiLineBox(fraDesc, "txtDesc", 2000);
    txtDesc->installEventFilter(this);
    place(txtDesc, 60, 240, 2115, 2535);

    fraClarity = new GradeScale(this, QStringLiteral("Clarity:"), "fraClarity", "lblClarity",
                                "lblClarityDesc", fontOf("Courier New", 8.25, true),
                                fontOf("Small Fonts", 6), false);
    // The palette is changed in a copy and set back, because palette() returns a const reference.
    QPalette p = fraClarity->palette();
    p.setColor(QPalette::WindowText, p.color(QPalette::Highlight));
    fraClarity->setPalette(p);
    place(fraClarity, 120, 5160, grading::kColoredFrameWidth, 795);

    cmdInstrument = makeButton(this, "cmdInstrument", QStringLiteral("&Instruments used..."));
    place(cmdInstrument, 240, 4740, 1815, 375);
    cmdCancel = makeButton(this, "cmdCancel", QStringLiteral("&Cancel"));
    place(cmdCancel, 6720, 5580, 975, 375);
    cmdOk = makeButton(this, "cmdOK", QStringLiteral("&Next >>"));
    place(cmdOk, 7800, 5580, 975, 375);
    setDefaultButton(cmdOk);
    setCancelButton(cmdCancel);
    setSizeTwips(9015, 6435);

    connect(cmdInstrument, &QPushButton::clicked, this, &frmColored::cmdInstrument_Click);
    connect(cmdOk, &QPushButton::clicked, this, &frmColored::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmColored::cmdCancel_Click);
}

// Negative while no grade is chosen, which valid() tests for.
int16_t frmColored::ClarityCell() const { return fraClarity->chosen(); }

// The clarity scale is built before restore(), which has cells to select from only then.
void frmColored::Form_Load() {
    const Gem_Rec& g = CurrentGem;
    LoadHeader({Label0, picStone, lblStone, picShape, lblShape});
    fraClarity->build(grading::BuildColoredClarityScale());

    // The group, its "other..." number, the box and the two stored fields have to belong together
    // here and in changed(). A mix-up would make an untouched screen count as changed.
    LoadGroup(natureGroup, kNatureOther, txtNature, g.numNature, g.txtNature);
    LoadGroup(symmetryGroup, kSymmetryOther, txtSymmetry, g.numSymmetry, g.txtSymmetry);
    LoadGroup(colorGroup, kColorOther, txtColor, g.numColor, g.txtColor);
    LoadGroup(color2Group, kColor2Other, txtColor2, g.numColor2, g.txtColor2);
    LoadGroup(intensityGroup, kIntensityOther, txtIntensity, g.numIntensity, g.txtIntensity);
    LoadGroup(transparencyGroup, kTransparencyOther, txtTransparency, g.numTransparency,
              g.txtTransparency);
    LoadGroup(toneGroup, kToneOther, txtTone, g.numTone, g.txtTone);

    // The clarity only when the item was graded under the current grading system.
    fraClarity->restore(g.numClarity, CurrentJewelry.numGrading_System,
                        grading::EffectiveGradingIndex(Factors.Grading_Index));
    // The description is converted on the way in here and on the way out by StoredTextFromBox() in
    // store(); the two calls belong together.
    txtDesc->setPlainText(BoxTextFromStored(g.txtDesc));
}

// The result of the base class is returned in both cases, so the focus events are watched here and
// not swallowed.
bool frmColored::eventFilter(QObject* watched, QEvent* event) {
    // Enter starts a new line of the description instead of pressing Next.
    if (watched == txtDesc && event->type() == QEvent::FocusIn)
        setDefaultEnabled(false);
    else if (watched == txtDesc && event->type() == QEvent::FocusOut)
        setDefaultEnabled(true);
    return Form::eventFilter(watched, event);
}

void frmColored::lblClarity_Click(int16_t cell) { fraClarity->cellClicked(cell); }

// Compares the controls with the record and writes nothing. When restore() has left a stored
// clarity unselected, ClarityCell() differs from numClarity, so the screen counts as changed
// before the user touches it, and Next then stores it.
bool frmColored::changed() const {
    const Gem_Rec& g = CurrentGem;
    return GroupDiffers(natureGroup, kNatureOther, txtNature, g.numNature, g.txtNature) ||
           GroupDiffers(symmetryGroup, kSymmetryOther, txtSymmetry, g.numSymmetry, g.txtSymmetry) ||
           GroupDiffers(colorGroup, kColorOther, txtColor, g.numColor, g.txtColor) ||
           GroupDiffers(color2Group, kColor2Other, txtColor2, g.numColor2, g.txtColor2) ||
           GroupDiffers(intensityGroup, kIntensityOther, txtIntensity, g.numIntensity,
                        g.txtIntensity) ||
           GroupDiffers(transparencyGroup, kTransparencyOther, txtTransparency, g.numTransparency,
                        g.txtTransparency) ||
           GroupDiffers(toneGroup, kToneOther, txtTone, g.numTone, g.txtTone) ||
           ClarityCell() != g.numClarity || DescriptionDiffers(txtDesc, g.txtDesc);
}

// Stops at the first failure, so the user gets one question or warning at a time. A missing
// nature, color or clarity may be confirmed and passed; a missing "other..." text may not. No
// question is asked about an unchosen symmetry, secondary color, intensity, transparency or tone.
bool frmColored::valid() {
    // Returns false in every case, so a check can warn, move the focus and fail in one statement.
    const auto warn = [](MsgCode code, QLineEdit* box) {
        ShowWarningMessage(code);
        box->setFocus();
        return false;
    };
    if (natureGroup->selected() < 0 && !ConfirmLabel(lbl::NatureNotChosen))
        return false;
    if (OtherTextMissing(natureGroup, kNatureOther, txtNature))
        return warn(msg::Nat2, txtNature);
    if (OtherTextMissing(symmetryGroup, kSymmetryOther, txtSymmetry))
        return warn(msg::Sym2, txtSymmetry);
    if (colorGroup->selected() < 0 && !ConfirmLabel(lbl::ColorNotChosen))
        return false;
    if (OtherTextMissing(colorGroup, kColorOther, txtColor))
        return warn(msg::Clr2, txtColor);
    // Shares its message with the primary color; the focus shows which box is meant.
    if (OtherTextMissing(color2Group, kColor2Other, txtColor2))
        return warn(msg::Clr2, txtColor2);
    if (OtherTextMissing(intensityGroup, kIntensityOther, txtIntensity))
        return warn(msg::Int2, txtIntensity);
    if (OtherTextMissing(transparencyGroup, kTransparencyOther, txtTransparency))
        return warn(msg::Tra2, txtTransparency);
    if (OtherTextMissing(toneGroup, kToneOther, txtTone))
        return warn(msg::Ton2, txtTone);
    if (ClarityCell() < 0 && !ConfirmLabel(lbl::ClarityNotChosen))
        return false;
    // The text is trimmed first, so a description of blanks counts as empty.
    if (CurrentGem.numStone == kCustomSpecies && TrimBlanks(txtDesc->toPlainText()).isEmpty()) {
        ShowWarningMessage(msg::Des1);
        txtDesc->setFocus();
        return false;
    }
    // Spelling comes last, once the other checks have passed, and an unchanged description skips
    // it.
    if (DescriptionDiffers(txtDesc, CurrentGem.txtDesc) && !CheckSpelling(txtDesc))
        return false;
    return true;
}

// Returns an empty text when nothing is chosen. Both color groups use it, since the secondary
// options 0 to 11 have the same swatches as the primary ones: secondary 3 gives the caption of
// lblColor[3].
QString frmColored::colorText(const OptionGroup* group, int16_t other, const QLineEdit* box) const {
    const int16_t index = group->selected();
    if (index < 0)
        return {};
    // Has to come before the swatch lookup: the secondary "other..." is 13, while lblColor ends at
    // index 12.
    if (index == other)
        return box->text();
    // The colour options are uncaptioned: a named colour stores its swatch's caption.
    return lblColor[size_t(index)]->text();
}

// Overwrites the record without a check of its own, so valid() has to pass first. The grading
// system is stamped along with the clarity, because Form_Load() restores a grade according to the
// system stored with the item.
void frmColored::store() {
    Gem_Rec& g = CurrentGem;
    grading::StampGradingSystem(CurrentJewelry, Factors);
    g.numNature = natureGroup->selected();
    g.txtNature = GroupText(natureGroup, kNatureOther, txtNature);
    g.numSymmetry = symmetryGroup->selected();
    g.txtSymmetry = GroupText(symmetryGroup, kSymmetryOther, txtSymmetry);
    g.numColor = colorGroup->selected();
    g.txtColor = colorText(colorGroup, kColorOther, txtColor);
    g.numColor2 = color2Group->selected();
    g.txtColor2 = colorText(color2Group, kColor2Other, txtColor2);
    g.numIntensity = intensityGroup->selected();
    g.txtIntensity = GroupText(intensityGroup, kIntensityOther, txtIntensity);
    g.numTransparency = transparencyGroup->selected();
    g.txtTransparency = GroupText(transparencyGroup, kTransparencyOther, txtTransparency);
    g.numTone = toneGroup->selected();
    g.txtTone = GroupText(toneGroup, kToneOther, txtTone);
    // A primary colour closes the colour choice of the treatments screen.
    if (g.numColor >= 0)
        g.numColor_Enhancible = kFalse;
    g.numClarity = ClarityCell();
    // The text is looked up by the number just stored, so the two cannot drift apart.
    g.txtClarity = fraClarity->layout().text(g.numClarity);
    g.txtDesc = StoredTextFromBox(txtDesc->toPlainText());
}

// An unchanged screen leaves the record and StepModified as they are but still goes on to the next
// step.
void frmColored::cmdOk_Click() {
    if (!valid())
        return;
    // Created after valid(), so it is not up during the questions and warnings; as a local object
    // it lasts until the method returns, CallForm() included.
    const platform::Hourglass hourglass;
    // changed() has to be asked before store(), which overwrites the values it compares with.
    if (changed()) {
        StepModified = kTrue;
        store();
    }
    CallForm(screens::frmEnhance, -1);
}

// This screen writes to CurrentGem only in store(), so leaving here has nothing to undo. If the
// user declines, the screen stays open with the entries in place.
void frmColored::cmdCancel_Click() {
    if (changed() && !ConfirmDiscardChanges())
        return;
    CloseFormCancel();
}

// Neither checks nor stores, so choices made so far are still only in the controls while the list
// is open.
void frmColored::cmdInstrument_Click() { CallForm(screens::frmInstruments, 0); }

} // namespace quillon
