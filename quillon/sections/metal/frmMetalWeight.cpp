/*
 * Edits the size, weight and markings of one metal component through the shared CurrentMetal
 * record. The constructor lays out the controls and Form_Load fills them from the record. Nothing
 * flows back until OK: cmdOk_Click validates first, then compares the screen with the record, and
 * stores only when they differ. The record keeps a number and the typed text side by side for the
 * measurements, and changes are detected on the text. Cancel can simply close, because the record
 * is not touched before StoreMetalWeight.
 */
#include "quillon/sections/metal/frmMetalWeight.h"

#include "core/MessageCodes.h"
#include "common/ScreenParts.h"
#include "common/TextBoxes.h"
#include "common/modDispatch.h"
#include "core/modIniErr.h"
#include "common/modInit.h"
#include "common/modInput.h"
#include "core/DecimalMoney.h"
#include "core/modService.h"
#include "core/records.h"
#include "platform/Hourglass.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace quillon {
namespace {

// The position of a caption in these four arrays is the number stored in the record, so reordering
// them would change the meaning of records already saved. The caption itself is stored too, next
// to the number.
const char* const kWeightUnits[2] = {"grams", "dwt"};
const char* const kInclGems[2] = {"excluded", "included"};
const char* const kLengthUnits[3] = {"inch", "cm.", "mm."};
const char* const kWidthUnits[2] = {"inch", "mm."};

// The columns of the form: labels end at 120 + 2640 = 2760, entry boxes start at 2820, and a
// number box ends at 2820 + 735 = 3555, just short of the unit options at 3660.
constexpr int kLabelLeft = 120;
constexpr int kLabelWidth = 2640;
constexpr int kBoxLeft = 2820;
constexpr int kNumberWidth = 735;
constexpr int kUnitsLeft = 3660;
constexpr int kRowHeight = 285;

// A row of unit options in a box of its own, left to right in index order, so that each row
// forms a separate group. Groups of this screen always keep a choice once one is made.
template <size_t N>
OptionGroup* addUnits(QWidget* parent, std::array<QRadioButton*, N>& options, const char* name,
                      const char* const (&captions)[N], int left, int top, int optionWidth) {
    auto* box = new QWidget(parent);
    // Swaps the first three letters of the option name for "fra": "btnWeightUnits" gives a box
    // named "fraWeightUnits".
    box->setObjectName(QStringLiteral("fra%1").arg(QLatin1String(name).mid(3)));
    place(box, left, top, int(N) * optionWidth, kRowHeight);
    auto* group = new OptionGroup(parent);
    group->setClearable(false);
    QFont normal = box->font();
    normal.setBold(false);
    for (size_t i = 0; i < N; ++i) {
        auto* b = new QRadioButton(QString::fromLatin1(captions[i]), box);
        b->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(i));
        b->setFont(normal);
        // Positions count from the box's own left edge. Each option is 60 narrower than its slot,
        // which keeps a gap to the next one: at a width of 960 the second starts at 960 and the
        // first ends at 900.
        place(b, int(i) * optionWidth, 0, optionWidth - 60, kRowHeight);
        group->add(b, int16_t(i));
        options[i] = b;
    }
    return group;
}

// The label is 255 high and sits 15 below the row's top, which centres it on the 285-high entry
// box of the same row.
QLabel* rowLabel(QWidget* parent, const char* caption, int top) {
    QLabel* l = makeLabel(parent, QString::fromLatin1(caption));
    place(l, kLabelLeft, top + 15, kLabelWidth, 255);
    return l;
}

// A unit index of the record, or the parameter default when the record has none.
int16_t unitOrDefault(int16_t stored, int16_t fallback) { return stored < 0 ? fallback : stored; }

// Gives the text to store beside a unit number. A negative index means no choice was made and
// yields an empty text, so option() is not asked for an index that doesn't exist.
QString caption(const OptionGroup* group) {
    const int16_t index = group->selected();
    return index < 0 ? QString() : group->option(index)->text();
}

// A stored unit counts as changed only when the record has one.
bool unitDiffers(int16_t stored, const OptionGroup* group) {
    // Form_Load preselects a default when the record has no unit, and counting that as a change
    // would make an untouched screen look edited. Stored -1 with option 1 selected gives false;
    // stored 0 with option 1 selected gives true.
    return stored >= 0 && stored != group->selected();
}

} // namespace

frmMetalWeight::frmMetalWeight() {
    setWindowTitle(QStringLiteral("QUILLON - Metal Weight"));

    rowLabel(this, "Enter detail information for", 120);
    lblMetalNam = makeLabel(this, QString(), "lblMetalNam");
    place(lblMetalNam, kBoxLeft, 135, 3600, 255);

    rowLabel(this, "Number of items of this type:", 480);
    txtQuantity = makeNumberBox(this, "txtQuantity", 3, false);
    place(txtQuantity, kBoxLeft, 480, 615, kRowHeight);

    // The weight and whether it includes the gemstones, in one box.
    auto* fraWeight = new QWidget(this);
    fraWeight->setObjectName(QStringLiteral("fraWeight"));
    // Starts at the form's left edge so that the column constants also fit the controls inside it.
    // Vertically its second row at 360 lands on 840 + 360 = 1200, in step with the 360 spacing of
    // the other rows.
    place(fraWeight, 0, 840, 6420, 660);
    place(makeLabel(fraWeight, QStringLiteral("Known weight (of each item):")), kLabelLeft, 15,
          kLabelWidth, 255);
    txtGivenWeight = makeNumberBox(fraWeight, "txtGivenWeight", 5, true);
    txtGivenWeight->setAlignment(Qt::AlignRight);
    place(txtGivenWeight, kBoxLeft, 0, kNumberWidth, kRowHeight);
    weightUnitsGroup =
        addUnits(fraWeight, btnWeightUnits, "btnWeightUnits", kWeightUnits, kUnitsLeft, 0, 960);
    place(makeLabel(fraWeight, QStringLiteral("Gemstones ")), kLabelLeft, 375, kLabelWidth, 255);
    weightInclGemsGroup =
        addUnits(fraWeight, btnWeightInclGems, "btnWeightInclGems", kInclGems, kBoxLeft, 360, 1200);

    rowLabel(this, "Length (of each item):", 1560);
    txtLength = makeNumberBox(this, "txtLength", 5, true);
    place(txtLength, kBoxLeft, 1560, kNumberWidth, kRowHeight);
    lengthUnitsGroup =
        addUnits(this, btnLengthUnits, "btnLengthUnits", kLengthUnits, kUnitsLeft, 1560, 900);

    rowLabel(this, "Width (of each item):", 1920);
    txtWidth = makeNumberBox(this, "txtWidth", 5, true);
    place(txtWidth, kBoxLeft, 1920, kNumberWidth, kRowHeight);
    widthUnitsGroup =
        addUnits(this, btnWidthUnits, "btnWidthUnits", kWidthUnits, kUnitsLeft, 1920, 900);

    rowLabel(this, "Diameter (of each item):", 2280);
    txtDiameter = makeNumberBox(this, "txtDiameter", 5, true);
    place(txtDiameter, kBoxLeft, 2280, kNumberWidth, kRowHeight);
    QLabel* mm = makeLabel(this, QStringLiteral("mm."), "lblDiameterUnit");
    QFont small = mm->font();
    small.setBold(false);
    small.setPointSizeF(6.75);
    mm->setFont(small);
    place(mm, kUnitsLeft, 2310, 480, 240);

    rowLabel(this, "Style:", 2640);
    txtStyle = makeTextBox(this, "txtStyle", 50, false);
    place(txtStyle, kBoxLeft, 2640, 3480, kRowHeight);
    rowLabel(this, "Trademark, Engraving, Id marks:", 3000);
    txtTradeMarks = makeTextBox(this, "txtTradeMarks", 50);
    place(txtTradeMarks, kBoxLeft, 3000, 3480, kRowHeight);

    cmdCancel = makeButton(this, "cmdCancel", QStringLiteral("&Cancel"));
    place(cmdCancel, 4200, 3420, 975, 375);
    cmdOk = makeButton(this, "cmdOk", QStringLiteral("&Next >>"));
    place(cmdOk, 5280, 3420, 1020, 375);
    setDefaultButton(cmdOk);
    setCancelButton(cmdCancel);
    setSizeTwips(6555, 4260);

    connect(cmdOk, &QPushButton::clicked, this, &frmMetalWeight::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmMetalWeight::cmdCancel_Click);
}

void frmMetalWeight::Form_Load() {
    const Metal_Rec& m = CurrentMetal;
    lblMetalNam->setText(GroupList(m.PreciousMetals, kPreciousMetalCount, QStringLiteral("; ")));
    txtQuantity->setText(m.txtQuantity);
    txtGivenWeight->setText(m.txtGiven_Weight);
    weightUnitsGroup->choose(unitOrDefault(m.numWeight_Units, Factors.Weight_Units));
    // Unlike the units, this choice has no default: a record without an answer opens with neither
    // option selected.
    if (m.numWeight_Incl_Gems >= 0)
        weightInclGemsGroup->choose(m.numWeight_Incl_Gems);
    txtLength->setText(m.txtLength);
    lengthUnitsGroup->choose(unitOrDefault(m.numLength_Units, Factors.Length_Units));
    txtWidth->setText(m.txtWidth);
    widthUnitsGroup->choose(unitOrDefault(m.numWidth_Units, Factors.Width_Units));
    txtDiameter->setText(m.txtDiameter);
    txtStyle->setText(m.txtStyle);
    txtTradeMarks->setText(m.txtTrade_Marks);
}

// Compares texts as typed, so "5" replaced by "5.0" counts as a change although the number is the
// same. The gemstone choice is compared directly, since Form_Load never fills it with a default.
bool frmMetalWeight::IsMetalWeightChanged() const {
    const Metal_Rec& m = CurrentMetal;
    return txtQuantity->text() != m.txtQuantity || txtGivenWeight->text() != m.txtGiven_Weight ||
           unitDiffers(m.numWeight_Units, weightUnitsGroup) ||
           weightInclGemsGroup->selected() != m.numWeight_Incl_Gems ||
           txtWidth->text() != m.txtWidth || unitDiffers(m.numWidth_Units, widthUnitsGroup) ||
           txtLength->text() != m.txtLength || unitDiffers(m.numLength_Units, lengthUnitsGroup) ||
           txtDiameter->text() != m.txtDiameter || txtStyle->text() != m.txtStyle ||
           txtTradeMarks->text() != m.txtTrade_Marks;
}

// Stops at the first problem, puts the focus on the box concerned where a range is broken, and
// returns false to keep the screen open. It writes nothing to the record.
bool frmMetalWeight::ValidateMetalWeight() {
    if (LeadingNumber(txtQuantity->text()) < 1) {
        ShowWarningMessage(msg::Qty1, QStringLiteral("1"));
        txtQuantity->setFocus();
        return false;
    }
    // The ranges compare single-precision values, as the stored numbers are.
    if (!txtDiameter->text().isEmpty()) {
        const float diameter = ParseLocaleNumber(txtDiameter->text());
        // Both limits are accepted: 0.1 and 99.99 pass, 0.09 and 100 do not. An empty diameter
        // skips the check and is stored as -1.
        if (diameter < 0.1f || diameter > 99.99f) {
            ShowWarningMessage(msg::Dia1, QStringLiteral("0.1 to 99.99"));
            txtDiameter->setFocus();
            return false;
        }
    }
    if (!txtGivenWeight->text().isEmpty()) {
        const float weight = ParseLocaleNumber(txtGivenWeight->text());
        // The limits are inclusive and the same for both units. A missing weight is not an error
        // but needs the user's confirmation in the branch below.
        if (weight < 0.1f || weight > 1000.0f) {
            ShowWarningMessage(msg::Wgt3);
            txtGivenWeight->setFocus();
            return false;
        }
    } else if (!ConfirmLabel(lbl::ConfirmZeroWeight)) {
        return false;
    }
    // Spelling is checked only for a style that differs from the stored one, so an unchanged style
    // is not questioned again on each visit.
    if (txtStyle->text() != CurrentMetal.txtStyle && !CheckSpelling(txtStyle))
        return false;
    return true;
}

// Expects entries that ValidateMetalWeight has accepted. Quantity and weight are written first
// because the total below is computed from those record fields, not from the boxes.
void frmMetalWeight::StoreMetalWeight() {
    Metal_Rec& m = CurrentMetal;
    m.numQuantity = int16_t(LeadingNumber(txtQuantity->text()));
    m.txtQuantity = txtQuantity->text();
    m.numGiven_Weight = ParseLocaleNumber(txtGivenWeight->text());
    m.txtGiven_Weight = txtGivenWeight->text();
    m.numWeight_Units = weightUnitsGroup->selected();
    m.txtWeight_Units = caption(weightUnitsGroup);
    m.numWeight_Incl_Gems = weightInclGemsGroup->selected();
    m.txtWeight_Incl_Gems = caption(weightInclGemsGroup);
    // The pieces times the weight of one as typed, rounded as that decimal product.
    const Decimal total = Decimal::OfInteger(m.numQuantity) * Decimal::OfSingle(m.numGiven_Weight);
    // Three pieces of 2.35 make 7.05 before rounding, and only the rounded result becomes a
    // single. No unit is converted here: the total is in the unit held by numWeight_Units.
    m.numTotal_Weight = RoundByFactor(total, Factors.Gram_Rounding_Factor).toSingle();
    m.numLength = ParseLocaleNumber(txtLength->text());
    m.txtLength = txtLength->text();
    m.numLength_Units = lengthUnitsGroup->selected();
    m.txtLength_Units = caption(lengthUnitsGroup);
    m.numWidth = ParseLocaleNumber(txtWidth->text());
    m.txtWidth = txtWidth->text();
    m.numWidth_Units = widthUnitsGroup->selected();
    m.txtWidth_Units = caption(widthUnitsGroup);
    if (txtDiameter->text().isEmpty()) {
        // Marks a diameter that was not given; it can't clash with an entered one, as those start
        // at 0.1.
        m.numDiameter = -1;
        m.txtDiameter.clear();
    } else {
        m.numDiameter = ParseLocaleNumber(txtDiameter->text());
        m.txtDiameter = txtDiameter->text();
    }
    m.txtStyle = txtStyle->text();
    m.txtTrade_Marks = txtTradeMarks->text();
}

void frmMetalWeight::cmdOk_Click() {
    if (!ValidateMetalWeight())
        return;
    const platform::Hourglass hourglass;
    // The comparison has to come before the store, which makes record and screen equal.
    // StepModified is only ever set here, so a mark made earlier survives a pass without edits.
    if (IsMetalWeightChanged()) {
        StepModified = kTrue;
        StoreMetalWeight();
    }
    CloseFormOk();
}

void frmMetalWeight::cmdCancel_Click() {
    if (IsMetalWeightChanged() && !ConfirmDiscardChanges())
        return;
    CloseFormCancel();
}

} // namespace quillon
