/*
 * Builds the attribute screen of a diamond, fills it from CurrentGem and stores the grades and
 * finish details when the user goes on. Clarity and color are cells of two grade scales; culet,
 * fluorescence, polish and symmetry are option groups with a box for a typed text. The scales
 * depend on the current grading system, so Form_Load() builds them and not the constructor.
 * cmdOk_Click() validates, compares with the record and stores in that order, and the small index
 * methods are the common way to read the choices.
 */
#include "quillon/gems/frmDiamond.h"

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

#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace quillon {
namespace {

using namespace attributes;

// The position is the number stored in numCulet, so the order must not change. The array is sized
// by kCuletCount; with fewer captions than that, the last entries would be null pointers.
const char* const kCulets[frmDiamond::kCuletCount] = {"None",       "Very Small",      "Small",
                                                      "Medium",     "Slightly Large",  "Large",
                                                      "Very Large", "Extremely Large", "other..."};
// "other..." has to stay at the same position as in kFinishes, index 5, because the fluorescence
// group is handled with kFinishOther too.
const char* const kFluorescences[frmDiamond::kFluorescenceCount] = {
    "None", "Faint", "Medium", "Strong", "Very Strong", "other..."};
// Polish and symmetry: the cut class reads these indices, so their order is stored data.
const char* const kFinishes[frmDiamond::kFinishCount] = {"Excellent", "Very Good", "Good",
                                                         "Fair",      "Poor",      "other..."};

constexpr int kGroupTop = 2220;
// The four frames start at 120, 2340, 4560 and 6780, steps of 2220, so a width of 2115 leaves a
// gap of 105. They end at 2220 + 2205 = 4425, just above the description at 4440.
constexpr int kGroupWidth = 2115;
constexpr int kGroupHeight = 2205;

QFont fontOf(const char* family, double points, bool bold = false) {
    QFont f{QString::fromLatin1(family)};
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// Top and width are the same for the four groups; the caller gives the left edge and the height. N
// ties the captions to the options array, so lists of different length do not compile.
template <size_t N>
QGroupBox* makeGroup(QWidget* screen, const char* frameName, const QString& caption, int left,
                     int height, const char* optionName, const char* const (&captions)[N],
                     std::array<QRadioButton*, N>& options, OptionGroup*& group, QLineEdit*& box,
                     const char* boxName) {
    QGroupBox* frame =
        MakeFrame(screen, frameName, caption, left, kGroupTop, kGroupWidth, height, false);
    group = new OptionGroup(screen);
    for (int16_t i = 0; i < int16_t(N); ++i)
        options[size_t(i)] =
            MakeOption(frame, optionName, i, QString::fromLatin1(captions[i]), i, group);
    box = MakeOtherBox(frame, boxName, 420, int(N) - 1, 1575);
    group->setOtherBox(box);
    return frame;
}

} // namespace

frmDiamond::frmDiamond() {
    setWindowTitle(QStringLiteral("QUILLON - Diamond Attributes"));
    const Header header = MakeHeader(this);
    Label0 = header.Label0;
    picStone = header.picStone;
    lblStone = header.lblStone;
    picShape = header.picShape;
    lblShape = header.lblShape;

    const QFont cellFont = fontOf("Arial", 8.25);
    const QFont bandFont = fontOf("Small Fonts", 6);
    // A caption wider than its cell breaks between words, the clarity cells too ("Loupe
    // clean" in the double-height rows).
    fraClarity = new GradeScale(this, QStringLiteral("Clarity:"), "fraClarity", "lblClarity",
                                "lblClarityDesc", cellFont, bandFont, true);
    // Clarity starts at 480, color at 1335 and the groups at 2220, so a scale frame higher than
    // 855 would run into what lies below it.
    place(fraClarity, 120, 480, grading::kScaleFrameWidth, grading::kScaleFrameHeight);
    fraColor = new GradeScale(this, QStringLiteral("Color:"), "fraColor", "lblColor",
                              "lblColorDesc", cellFont, bandFont, true);
    place(fraColor, 120, 1335, grading::kScaleFrameWidth, grading::kScaleFrameHeight);

    // Nine options need a higher frame than the six of the others. It ends at 2220 + 3075 = 5295,
    // level with the description frame at 4440 + 855.
    raCulet = makeGroup(this, "raCulet", QStringLiteral("Culet:"), 120, 3075, "btnCulet", kCulets,
                        btnCulet, culetGroup, txtCulet, "txtCulet");
    fraFluorescence = makeGroup(this, "fraFluorescence", QStringLiteral("Fluorescence:"), 2340,
                                kGroupHeight, "btnFluorescence", kFluorescences, btnFluorescence,
                                fluorescenceGroup, txtFluorescence, "txtFluorescence");
    fraPolish = makeGroup(this, "fraPolish", QStringLiteral("Polish:"), 4560, kGroupHeight,
                          "btnPolish", kFinishes, btnPolish, polishGroup, txtPolish, "txtPolish");
    fraSymmetry =
        makeGroup(this, "fraSymmetry", QStringLiteral("Symmetry:"), 6780, kGroupHeight,
                  "btnSymmetry", kFinishes, btnSymmetry, symmetryGroup, txtSymmetry, "txtSymmetry");

    fraDesc = MakeFrame(this, "fraDesc", QStringLiteral("Additional Description:"), 2340, 4440,
                        4335, 855, false);
    txtDesc = makeMultiLineBox(fraDesc, "txtDesc", 2000);
    // Lets eventFilter() see the focus changes of the description.
    txtDesc->installEventFilter(this);
    place(txtDesc, 60, 240, 4215, 555);

    cmdInstrument = makeButton(this, "cmdInstrument", QStringLiteral("&Instruments used..."));
    place(cmdInstrument, 6840, 4500, 2055, 375);
    cmdCancel = makeButton(this, "cmdCancel", QStringLiteral("&Cancel"));
    place(cmdCancel, 6840, 4920, 975, 375);
    cmdOk = makeButton(this, "cmdOK", QStringLiteral("&Next >>"));
    place(cmdOk, 7920, 4920, 975, 375);
    setDefaultButton(cmdOk);
    setCancelButton(cmdCancel);
    setSizeTwips(9105, 5790);

    connect(cmdInstrument, &QPushButton::clicked, this, &frmDiamond::cmdInstrument_Click);
    connect(cmdOk, &QPushButton::clicked, this, &frmDiamond::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmDiamond::cmdCancel_Click);
}

// Negative while no cell is chosen, as for ColorCell(); ValidateDiamondScreen() refuses to go on
// in that case.
int16_t frmDiamond::ClarityCell() const { return fraClarity->chosen(); }
int16_t frmDiamond::ColorCell() const { return fraColor->chosen(); }
// Turns a negative last() into 0, so ColorEnhancibleFor() never gets a negative second argument
// from here: -1 becomes 0, and 9 stays 9.
int16_t frmDiamond::LastColorCell() const {
    return fraColor->last() < 0 ? int16_t(0) : fraColor->last();
}
int16_t frmDiamond::CuletIndex() const { return culetGroup->selected(); }
int16_t frmDiamond::FluorescenceIndex() const { return fluorescenceGroup->selected(); }
int16_t frmDiamond::PolishIndex() const { return polishGroup->selected(); }
int16_t frmDiamond::SymmetryIndex() const { return symmetryGroup->selected(); }

// The system is worked out once and passed to both the build and the restore calls, so the cells
// and the restored grades refer to the same system. Each scale has to be built before its grade is
// restored.
void frmDiamond::Form_Load() {
    const Gem_Rec& g = CurrentGem;
    LoadHeader({Label0, picStone, lblStone, picShape, lblShape});

    // The scales of the current grading system; the stored grades only when the item was
    // graded under it.
    const int16_t system = grading::EffectiveGradingIndex(Factors.Grading_Index);
    fraClarity->build(grading::BuildClarityScale(system, Factors.No_SI3 != 0));
    fraColor->build(grading::BuildColorScale(system));
    fraClarity->restore(g.numClarity, CurrentJewelry.numGrading_System, system);
    fraColor->restore(g.numColor, CurrentJewelry.numGrading_System, system);

    // The numbers, boxes and texts passed here have to match those compared in
    // IsDiamondScreenChanged(), or an untouched screen would count as changed.
    LoadGroup(culetGroup, kCuletOther, txtCulet, g.numCulet, g.txtCulet);
    LoadGroup(fluorescenceGroup, kFinishOther, txtFluorescence, g.numFluorescence,
              g.txtFluorescence);
    LoadGroup(polishGroup, kFinishOther, txtPolish, g.numPolish, g.txtPolish);
    LoadGroup(symmetryGroup, kFinishOther, txtSymmetry, g.numSymmetry, g.txtSymmetry);
    txtDesc->setPlainText(BoxTextFromStored(g.txtDesc));
}

// Turns the default button off while the description has the focus and on again when it leaves.
// The events still go on to the base class.
bool frmDiamond::eventFilter(QObject* watched, QEvent* event) {
    // Enter starts a new line of the description instead of pressing Next.
    if (watched == txtDesc && event->type() == QEvent::FocusIn)
        setDefaultEnabled(false);
    else if (watched == txtDesc && event->type() == QEvent::FocusOut)
        setDefaultEnabled(true);
    return Form::eventFilter(watched, event);
}

void frmDiamond::lblClarity_Click(int16_t cell) { fraClarity->cellClicked(cell); }
void frmDiamond::lblColor_Click(int16_t cell) { fraColor->cellClicked(cell); }

// Only reads. A stored grade that restore() has left unselected differs from its empty cell, so
// the screen then counts as changed without a click.
bool frmDiamond::IsDiamondScreenChanged() const {
    const Gem_Rec& g = CurrentGem;
    return ClarityCell() != g.numClarity || ColorCell() != g.numColor ||
           GroupDiffers(culetGroup, kCuletOther, txtCulet, g.numCulet, g.txtCulet) ||
           GroupDiffers(fluorescenceGroup, kFinishOther, txtFluorescence, g.numFluorescence,
                        g.txtFluorescence) ||
           GroupDiffers(polishGroup, kFinishOther, txtPolish, g.numPolish, g.txtPolish) ||
           GroupDiffers(symmetryGroup, kFinishOther, txtSymmetry, g.numSymmetry, g.txtSymmetry) ||
           DescriptionDiffers(txtDesc, g.txtDesc);
}

// Clarity and color are required here and cannot be confirmed away. The groups may stay unchosen;
// they are checked just for an "other..." without its text.
bool frmDiamond::ValidateDiamondScreen() {
    if (ClarityCell() < 0) {
        ShowWarningMessage(msg::Cla1);
        return false;
    }
    if (ColorCell() < 0) {
        ShowWarningMessage(msg::Clr1);
        return false;
    }
    // One row per group, in the order the warnings come. A new group with an "other..." box needs
    // a row here, and the first row that fails ends the check.
    const struct {
        OptionGroup* group;
        int16_t other;
        QLineEdit* box;
        MsgCode code;
    } others[] = {{culetGroup, kCuletOther, txtCulet, msg::Cul2},
                  {fluorescenceGroup, kFinishOther, txtFluorescence, msg::Flu2},
                  {polishGroup, kFinishOther, txtPolish, msg::Pol2},
                  {symmetryGroup, kFinishOther, txtSymmetry, msg::Sym2}};
    for (const auto& o : others)
        if (OtherTextMissing(o.group, o.other, o.box)) {
            ShowWarningMessage(o.code);
            o.box->setFocus();
            return false;
        }
    // Runs after the other checks and skips a description that has not changed; a false result
    // keeps the screen open.
    if (DescriptionDiffers(txtDesc, CurrentGem.txtDesc) && !CheckSpelling(txtDesc))
        return false;
    return true;
}

// Expects a validated screen, since it writes whatever the controls hold. The grading system is
// stamped with the grades, because Form_Load() uses it to decide whether to restore them.
void frmDiamond::StoreDiamondScreen() {
    Gem_Rec& g = CurrentGem;
    grading::StampGradingSystem(CurrentJewelry, Factors);
    g.numClarity = ClarityCell();
    g.txtClarity = fraClarity->layout().text(g.numClarity);
    g.numColor = ColorCell();
    g.txtColor = fraColor->layout().text(g.numColor);
    // Works from the color number stored two lines above, so it has to stay after that assignment.
    g.numColor_Enhancible = grading::ColorEnhancibleFor(g.numColor, LastColorCell());
    g.numCulet = CuletIndex();
    g.txtCulet = GroupText(culetGroup, kCuletOther, txtCulet);
    g.numFluorescence = FluorescenceIndex();
    g.txtFluorescence = GroupText(fluorescenceGroup, kFinishOther, txtFluorescence);
    g.numPolish = PolishIndex();
    g.txtPolish = GroupText(polishGroup, kFinishOther, txtPolish);
    g.numSymmetry = SymmetryIndex();
    g.txtSymmetry = GroupText(symmetryGroup, kFinishOther, txtSymmetry);
    g.txtDesc = StoredTextFromBox(txtDesc->toPlainText());
}

// The comparison has to come before the store, which would make both sides equal. Without a
// difference StepModified stays as it was, and the next step opens all the same.
void frmDiamond::cmdOk_Click() {
    if (!ValidateDiamondScreen())
        return;
    // Created after validation, so it is not up during the warnings, and held until the method
    // returns.
    const platform::Hourglass hourglass;
    if (IsDiamondScreenChanged()) {
        StepModified = kTrue;
        StoreDiamondScreen();
    }
    CallForm(screens::frmEnhance, -1);
}

// The record is untouched until StoreDiamondScreen() runs, so closing needs no undo; a declined
// question leaves the entries in place.
void frmDiamond::cmdCancel_Click() {
    if (IsDiamondScreenChanged() && !ConfirmDiscardChanges())
        return;
    CloseFormCancel();
}

// Opens the list without validating or storing, so the choices on this screen are still only in
// its controls.
void frmDiamond::cmdInstrument_Click() { CallForm(screens::frmInstruments, 0); }

} // namespace quillon
