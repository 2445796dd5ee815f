/*
 * Builds the size step of a pearl, fills it from CurrentPearl in Form_Load and writes it back in
 * StorePearlSize; between the two the entries live only in the widgets. The Strand box decides
 * whether the strand frames are shown, checked and stored, and the Tag of the chosen style decides
 * how many length boxes count. ValidatePearlSize leans on the hidden state that btnStyle_Click
 * leaves on those boxes, so showing and checking must be changed together. OK validates first,
 * then stores only if IsPearlSizeChanged finds a difference.
 */
#include "quillon/sections/pearl/frmPearlSize.h"

#include "core/MessageCodes.h"
#include "common/ScreenParts.h"
#include "common/TextBoxes.h"
#include "common/modDispatch.h"
#include "core/modIniErr.h"
#include "common/modInit.h"
#include "common/modInput.h"
#include "core/modService.h"
#include "core/records.h"
#include "platform/Hourglass.h"
#include "quillon/sections/pearl/PearlParts.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace quillon {
namespace {

using namespace pearlparts;

// The number is the option's index and the list order is its place on the screen. Seed Pearl has 7
// yet stands before "other...", which has 6 and must stay equal to kNatureOther.
const Option kNatures[frmPearlSize::kNatureCount] = {
    {0, "Cultured", ""},   {1, "Fresh water cultured", ""},
    {2, "Mabe", ""},       {3, "South Sea cultured", ""},
    {4, "Natural", ""},    {5, "Imitation", ""},
    {7, "Seed Pearl", ""}, {6, "other...", "other"}};
// The index jumps from 1 to 5 because "other..." has to match kCompositionOther.
const Option kCompositions[3] = {
    {0, "Uniform", ""}, {1, "Graduated", ""}, {5, "other...", "other"}};
// The Tag of a style is the number of strand lengths it asks for.
const Option kStyles[frmPearlSize::kStyleCount] = {{0, "Single strand", "1"},
                                                   {1, "Double strand", "2"},
                                                   {2, "Triple strand", "3"},
                                                   {3, "other...", "other"}};
// The position is also the option's index in lengthUnitsGroup, so 0 is inch and 1 is cm.
const char* const kLengthUnits[2] = {"inch", "cm."};

// These texts only fill in the warnings. The limits themselves are written out in
// ValidatePearlSize, so a changed range has to be changed in both places.
const QString kSizeRange = QStringLiteral("1 to 50");
const QString kLengthRange = QStringLiteral("1 to 999");

// Works on its own copy of the font, so the caller has to set the result on the label again.
QFont smallFont(QFont f) {
    f.setBold(false);
    f.setPointSizeF(6.75);
    return f;
}

// An index outside ScreenLabels gives an empty caption instead of a read past the list.
QString screenLabel(int index) {
    return index >= 0 && index < ScreenLabels.size() ? ScreenLabels[index] : QString();
}

} // namespace

frmPearlSize::frmPearlSize() {
    setWindowTitle(QStringLiteral("QUILLON - Pearl Size"));

    place(makeLabel(this, QStringLiteral("Enter detailed information for the Pearl(s)"),
                    "lblHeading"),
          240, 60, 5700, 255);

    place(makeLabel(this, QStringLiteral("Number of Pearls:")), 240, 600, 1560, 255);
    txtQuantity = makeNumberBox(this, "txtQuantity", 3, false);
    place(txtQuantity, 1860, 540, 615, kBoxHeight);
    chkStrand = new QCheckBox(QStringLiteral("Strand"), this);
    chkStrand->setObjectName(QStringLiteral("chkStrand"));
    place(chkStrand, 2580, 540, 975, kBoxHeight);

    lblSize = makeLabel(this, QStringLiteral("Size:"), "lblSize");
    place(lblSize, 240, 930, 1560, 255);
    // Shrinks the label to its caption; chkStrand_Click does the same again, since it swaps the
    // caption for one of another length.
    lblSize->adjustSize();
    txtSize = makeNumberBox(this, "txtSize", 5, true);
    txtSize->setAlignment(Qt::AlignRight);
    place(txtSize, 1860, 900, 615, kBoxHeight);
    QLabel* mm = makeLabel(this, QStringLiteral("mm."), "lblSizeUnit");
    mm->setFont(smallFont(mm->font()));
    place(mm, 2535, 945, 420, 240);

    // Children are placed relative to this holder: 180 + 60 puts the caption at 240 and 180 + 1680
    // puts the box at 1860, in line with the size row above. Hiding the holder hides the whole row
    // at once.
    fraSpace = new QWidget(this);
    fraSpace->setObjectName(QStringLiteral("fraSpace"));
    place(fraSpace, 180, 1200, 3375, 345);
    place(makeLabel(fraSpace, QStringLiteral("Max. Size:")), 60, 45, 1560, 255);
    txtMaxSize = makeNumberBox(fraSpace, "txtMaxSize", 5, true);
    txtMaxSize->setAlignment(Qt::AlignRight);
    place(txtMaxSize, 1680, 15, 615, kBoxHeight);
    QLabel* maxMm = makeLabel(fraSpace, QStringLiteral("mm."), "lblMaxSizeUnit");
    maxMm->setFont(smallFont(maxMm->font()));
    place(maxMm, 2355, 60, 420, 240);

    // ---- Style, unit and lengths ----
    fraStyle = MakeFrame(this, "fraStyle", QStringLiteral("Style:"), 120, 1560, 3435, 2415, false);
    styleGroup = new OptionGroup(this);
    txtStyle =
        addGroup(fraStyle, styleGroup, btnStyle, "btnStyle", kStyles, "txtStyle", 300, 360, 1440);
    auto* lengthHeading =
        makeLabel(fraStyle, QStringLiteral("Length of strand(s)"), "lblLengthHeading");
    QFont underlined = lengthHeading->font();
    underlined.setUnderline(true);
    lengthHeading->setFont(underlined);
    place(lengthHeading, 1680, 225, 1680, 255);
    fraLengthUnits = new QGroupBox(fraStyle);
    fraLengthUnits->setObjectName(QStringLiteral("fraLengthUnits"));
    place(fraLengthUnits, 1680, 480, 1635, 390);
    lengthUnitsGroup = new OptionGroup(this);
    // A strand length means nothing without a unit, so this group is set not to be clearable,
    // whereas btnStyle_Click allows for a click that has cleared the style.
    lengthUnitsGroup->setClearable(false);
    for (int16_t i = 0; i < 2; ++i) {
        auto* b = new QRadioButton(QString::fromLatin1(kLengthUnits[i]), fraLengthUnits);
        b->setObjectName(QStringLiteral("btnLengthUnits_%1").arg(i));
        QFont regular = b->font();
        regular.setBold(false);
        b->setFont(regular);
        place(b, 60 + i * 780, 60, 720, kOptionHeight + 15);
        lengthUnitsGroup->add(b, i);
        btnLengthUnits[size_t(i)] = b;
    }
    // The rows stand 360 twips apart, at 990, 1350 and 1710. Only the first box starts out shown,
    // and without its label, because a single strand needs no number; btnStyle_Click brings up the
    // rest.
    for (int i = 0; i < kLengthCount; ++i) {
        QLineEdit* box = makeNumberBox(fraStyle, "", 5, true);
        box->setObjectName(QStringLiteral("txtLength_%1").arg(i));
        place(box, 1680, 990 + i * 360, 735, kBoxHeight);
        txtLength[size_t(i)] = box;
        QLabel* label = makeLabel(fraStyle, QStringLiteral("Strand%1").arg(i + 1));
        label->setObjectName(QStringLiteral("lblLength_%1").arg(i));
        label->setFont(smallFont(label->font()));
        place(label, 2475, 1020 + i * 360, 840, 240);
        lblLength[size_t(i)] = label;
        label->hide();
        if (i > 0)
            box->hide();
    }

    // ---- Nature and composition ----
    fraNature =
        MakeFrame(this, "fraNature", QStringLiteral("Nature:"), 3600, 360, 2415, 2745, false);
    natureGroup = new OptionGroup(this);
    txtNature = addGroup(fraNature, natureGroup, btnNature, "btnNature", kNatures, "txtNature", 300,
                         300, 2175);
    fraComposition = MakeFrame(this, "fraComposition", QStringLiteral("Composition:"), 3600, 3120,
                               2415, 1275, false);
    compositionGroup = new OptionGroup(this);
    txtComposition = addGroup(fraComposition, compositionGroup, btnComposition, "btnComposition",
                              kCompositions, "txtComposition", 300, 300, 2175);

    cmdCancel = makeButton(this, "cmdCancel", QStringLiteral("&Cancel"));
    place(cmdCancel, 120, 4080, 975, 375);
    cmdOk = makeButton(this, "cmdOk", QStringLiteral("&Next >>"));
    place(cmdOk, 1200, 4080, 975, 375);
    setDefaultButton(cmdOk);
    setCancelButton(cmdCancel);
    // The designed controls reach 4455 twips down: the inside holds them.
    setSizeTwips(6150, 4470 + platform::kFrameHeightTwips);

    // The clicked signal answers to the user and not to setChecked, which is why Form_Load has to
    // call chkStrand_Click itself.
    connect(chkStrand, &QCheckBox::clicked, this, &frmPearlSize::chkStrand_Click);
    connect(styleGroup, &OptionGroup::Click, this, &frmPearlSize::btnStyle_Click);
    connect(styleGroup, &OptionGroup::DblClick, this, &frmPearlSize::btnStyle_DblClick);
    connect(cmdOk, &QPushButton::clicked, this, &frmPearlSize::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmPearlSize::cmdCancel_Click);
}

// Hides the strand frames and clears the three choices before reading the record, so that a loose
// pearl shows no strand details. The frames come back through chkStrand_Click when the record says
// the pearls are strung.
void frmPearlSize::Form_Load() {
    const Pearl_Rec& p = CurrentPearl;
    fraSpace->hide();
    fraStyle->hide();
    fraComposition->hide();
    for (OptionGroup* g : {natureGroup, compositionGroup, styleGroup})
        g->choose(-1);

    LoadGroup(natureGroup, kNatureOther, txtNature, p.numNature, p.txtNature);
    txtQuantity->setText(p.txtQuantity);
    // A check box runs its click handling only when its value changes.
    if (FlagToCheckValue(p.numStrand) == 1) {
        chkStrand->setChecked(true);
        chkStrand_Click();
    }
    txtSize->setText(p.txtSize);
    txtMaxSize->setText(p.txtMax_Size);
    txtLength[0]->setText(p.txtLength);
    txtLength[1]->setText(p.txtLength1);
    txtLength[2]->setText(p.txtLength2);
    // A negative unit means none was stored, and the general setting in Factors is used instead.
    // With -1 stored and 1 in Factors, for example, "cm." is chosen.
    lengthUnitsGroup->choose(p.numLength_Units < 0 ? Factors.Length_Units : p.numLength_Units);
    LoadGroup(compositionGroup, kCompositionOther, txtComposition, p.numComposition,
              p.txtComposition);
    LoadGroup(styleGroup, kStyleOther, txtStyle, p.numStyle, p.txtStyle);
}

// Changes only what is shown. The hidden frames keep their entries, so clearing and ticking the
// box again brings them back, and it is StorePearlSize that drops them for a loose pearl.
void frmPearlSize::chkStrand_Click() {
    const bool strung = IsChecked(chkStrand);
    fraSpace->setVisible(strung);
    fraStyle->setVisible(strung);
    fraComposition->setVisible(strung);
    lblSize->setText(screenLabel(strung ? kStrungSizeLabel : kLooseSizeLabel));
    lblSize->adjustSize();
    // A widget counts as visible only when its window is shown too, so the call made while the
    // form is still loading doesn't move the focus.
    if (txtSize->isVisible())
        txtSize->setFocus();
}

// Hides everything beyond the first length box and then shows what the Tag asks for. "3" passes
// both tests below and shows all three rows, "2" shows two, and "1" or "other" leaves the first
// box alone, without a label.
void frmPearlSize::btnStyle_Click(int16_t index) {
    for (QWidget* w : std::initializer_list<QWidget*>{lblLength[0], txtLength[1], lblLength[1],
                                                      txtLength[2], lblLength[2]})
        w->hide();
    // The boxes follow the clicked option, also when the click cleared the group.
    QAbstractButton* option = styleGroup->option(index);
    // An index without an option gives an empty tag, which shows no more than a single strand
    // does.
    const QString tag = option ? option->property("Tag").toString() : QString();
    if (tag == QLatin1String("2") || tag == QLatin1String("3")) {
        lblLength[0]->show();
        txtLength[1]->show();
        lblLength[1]->show();
    }
    if (tag == QLatin1String("3")) {
        txtLength[2]->show();
        lblLength[2]->show();
    }
}

// Goes back to the single box, whatever style was chosen before. The hidden boxes keep their text.
void frmPearlSize::btnStyle_DblClick(int16_t) {
    for (QWidget* w : std::initializer_list<QWidget*>{lblLength[0], txtLength[1], lblLength[1],
                                                      txtLength[2], lblLength[2]})
        w->hide();
}

// Compares the number boxes as typed text and not as values, so rewriting "7" as "7.0" counts as a
// change.
bool frmPearlSize::IsPearlSizeChanged() const {
    const Pearl_Rec& p = CurrentPearl;
    if (GroupDiffers(natureGroup, kNatureOther, txtNature, p.numNature, p.txtNature) ||
        txtQuantity->text() != p.txtQuantity || txtSize->text() != p.txtSize)
        return true;
    const bool strung = IsChecked(chkStrand);
    // Any flag other than 0 in the record counts as strung.
    if (strung != (p.numStrand != 0))
        return true;
    // With both the box and the record loose, the strand entries are left out, because
    // StorePearlSize would clear them anyway.
    if (!strung)
        return false;
    if (txtMaxSize->text() != p.txtMax_Size)
        return true;
    // With no stored unit there is nothing to compare, so the default that Form_Load filled in is
    // not taken for a change by the user.
    if (p.numLength_Units >= 0 && p.numLength_Units != lengthUnitsGroup->selected())
        return true;
    if (txtLength[0]->text() != p.txtLength || txtLength[1]->text() != p.txtLength1 ||
        txtLength[2]->text() != p.txtLength2)
        return true;
    return GroupDiffers(compositionGroup, kCompositionOther, txtComposition, p.numComposition,
                        p.txtComposition) ||
           GroupDiffers(styleGroup, kStyleOther, txtStyle, p.numStyle, p.txtStyle);
}

// Stops at the first entry that fails, and gives true only when the screen may be stored. A
// missing nature, composition or style is merely asked about and may be left out, while a wrong
// number or an empty "other..." text is refused and gets the focus.
bool frmPearlSize::ValidatePearlSize() {
    if (natureGroup->selected() < 0) {
        // A yes goes on to the remaining checks; it does not accept the whole screen.
        if (!ConfirmLabel(lbl::NatureNotChosen))
            return false;
    } else if (OtherTextMissing(natureGroup, kNatureOther, txtNature)) {
        ShowWarningMessage(msg::Nat2);
        txtNature->setFocus();
        return false;
    }
    if (LeadingNumber(txtQuantity->text()) < 1) {
        ShowWarningMessage(msg::Qty1, QStringLiteral("1"));
        txtQuantity->setFocus();
        return false;
    }
    // Both limits are allowed: 1 and 50 pass, 50.5 is refused. For strung pearls this is also the
    // lower end of the range that the maximum size closes.
    const float size = ParseLocaleNumber(txtSize->text());
    if (size < 1.0f || size > 50.0f) {
        ShowWarningMessage(msg::Siz1, kSizeRange);
        txtSize->setFocus();
        return false;
    }
    // A loose pearl is done here, so leftovers in the hidden strand frames can't block OK.
    if (!IsChecked(chkStrand))
        return true;

    const float maxSize = ParseLocaleNumber(txtMaxSize->text());
    if (maxSize < 1.0f || maxSize > 50.0f) {
        ShowWarningMessage(msg::Siz2, kSizeRange);
        txtMaxSize->setFocus();
        return false;
    }
    // Equal sizes pass, as in a strand of 7 to 7, while 7 to 6.5 is refused.
    if (maxSize < size) {
        ShowWarningMessage(msg::Siz3);
        txtMaxSize->setFocus();
        return false;
    }
    // Lengths are read with the user's decimal separator, as they are stored.
    std::array<float, kLengthCount> length{};
    // isHidden tells whether the box itself was hidden by the style handlers, whatever its parents
    // do. Skipped boxes leave 0 in the array, which is not read again unless all three boxes are
    // shown.
    for (int i = 0; i < kLengthCount; ++i) {
        QLineEdit* box = txtLength[size_t(i)];
        if (box->isHidden())
            continue;
        length[size_t(i)] = ParseLocaleNumber(box->text());
        if (length[size_t(i)] < 1.0f || length[size_t(i)] > 999.0f) {
            ShowWarningMessage(msg::Len1, kLengthRange);
            box->setFocus();
            return false;
        }
    }
    if (!txtLength[2]->isHidden()) {
        // Three strands run one way: growing, shrinking or level from the second on.
        const float l0 = length[0], l1 = length[1], l2 = length[2];
        // Lengths of 16, 18 and 20 pass, and so do 16, 18 and 18, since equal last strands are not
        // compared with the first. With 18, 16 and 20 the last step grows but the first one
        // shrinks, so they are refused.
        const bool oneWay = l2 > l1 ? l1 >= l0 : l2 < l1 ? l1 <= l0 : true;
        if (!oneWay) {
            ShowWarningMessage(msg::Len3);
            txtLength[1]->setFocus();
            return false;
        }
    }
    if (compositionGroup->selected() < 0) {
        if (!ConfirmLabel(lbl::PearlNoComposition))
            return false;
    } else if (OtherTextMissing(compositionGroup, kCompositionOther, txtComposition)) {
        ShowWarningMessage(msg::Com2);
        txtComposition->setFocus();
        return false;
    }
    // Nothing is left to check after the style, so the user's answer is the result of the whole
    // method.
    if (styleGroup->selected() < 0)
        return ConfirmLabel(lbl::PearlNoStyle);
    if (OtherTextMissing(styleGroup, kStyleOther, txtStyle)) {
        ShowWarningMessage(msg::Sty2);
        txtStyle->setFocus();
        return false;
    }
    return true;
}

// Writes each entry as a number and a text, with -1 and an empty text for none. It checks nothing
// itself, so ValidatePearlSize has to have passed before.
void frmPearlSize::StorePearlSize() {
    Pearl_Rec& p = CurrentPearl;
    p.numNature = natureGroup->selected();
    p.txtNature = GroupText(natureGroup, kNatureOther, txtNature);
    p.numQuantity = int16_t(LeadingNumber(txtQuantity->text()));
    p.txtQuantity = txtQuantity->text();
    p.numSize = ParseLocaleNumber(txtSize->text());
    p.txtSize = txtSize->text();
    const bool strung = IsChecked(chkStrand);
    p.numStrand = toFlag(strung);

    // Cleared first, so that a change from three strands to two leaves no third length behind in
    // the record.
    p.numLength1 = p.numLength2 = -1;
    p.txtLength1.clear();
    p.txtLength2.clear();
    if (!strung) {
        p.numMax_Size = p.numLength = -1;
        p.numLength_Units = p.numComposition = p.numStyle = -1;
        p.txtMax_Size.clear();
        p.txtLength.clear();
        p.txtLength_Units.clear();
        p.txtComposition.clear();
        p.txtStyle.clear();
        return;
    }
    p.numMax_Size = ParseLocaleNumber(txtMaxSize->text());
    p.txtMax_Size = txtMaxSize->text();
    p.numLength_Units = lengthUnitsGroup->selected();
    // The units have no "other..." option, hence -1 and no text box.
    p.txtLength_Units = GroupText(lengthUnitsGroup, -1, nullptr);
    p.numComposition = compositionGroup->selected();
    p.txtComposition = GroupText(compositionGroup, kCompositionOther, txtComposition);
    p.numStyle = styleGroup->selected();
    p.txtStyle = GroupText(styleGroup, kStyleOther, txtStyle);

    p.txtLength = txtLength[0]->text();
    p.numLength = ParseLocaleNumber(p.txtLength);
    // Without a style there is no option to ask, and only the first length is stored. The tags are
    // tested as in btnStyle_Click, so that the lengths stored are the ones the style asks for.
    const QString tag =
        p.numStyle < 0 ? QString() : styleGroup->option(p.numStyle)->property("Tag").toString();
    if (tag == QLatin1String("2") || tag == QLatin1String("3")) {
        p.txtLength1 = txtLength[1]->text();
        p.numLength1 = ParseLocaleNumber(p.txtLength1);
    }
    if (tag == QLatin1String("3")) {
        p.txtLength2 = txtLength[2]->text();
        p.numLength2 = ParseLocaleNumber(p.txtLength2);
    }
}

// Validates before looking for changes, so an untouched record with invalid entries can't pass
// either. The hourglass is made only after the checks, so it isn't up while their questions are
// open, and it lasts until the method returns.
void frmPearlSize::cmdOk_Click() {
    if (!ValidatePearlSize())
        return;
    const platform::Hourglass hourglass;
    if (IsPearlSizeChanged()) {
        StepModified = kTrue;
        StorePearlSize();
    }
    CloseFormOk();
}

// Needs no undo: until StorePearlSize runs, CurrentPearl still holds the old values.
void frmPearlSize::cmdCancel_Click() {
    if (IsPearlSizeChanged() && !ConfirmDiscardChanges())
        return;
    CloseFormCancel();
}

} // namespace quillon
