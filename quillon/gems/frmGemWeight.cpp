/*
 * Builds the stone weight screen and answers its option groups, boxes and scroll bars. The
 * constructor makes the controls, hides those that wait for a choice, and connects the handlers
 * last, so that setting the screen up does not run them. A group's handler copies the selection
 * into a choice field, which the checks and the store read instead of the buttons, and some
 * handlers also show or hide what goes with the choice. The weighing method has the widest effect:
 * it swaps the weight boxes, and through ShowMeasurementFrame it moves the buttons and resizes the
 * window. The total shown is worked out again whenever the method, the quantity or the single
 * stone's weight changes.
 */
#include "quillon/gems/frmGemWeight.h"

#include "common/ScreenParts.h"
#include "common/TextBoxes.h"
#include "common/modDispatch.h"
#include "common/modInput.h"
#include "core/modIniErr.h"
#include "core/modService.h"
#include "core/records.h"
#include "quillon/modCalc.h"
#include "quillon/modGemCatalogue.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>

// The screen's layout and the handlers of its controls; loading and storing are in
// frmGemWeightRecord.cpp, the weights and the estimate in frmGemWeightEstimate.cpp.

namespace quillon {
namespace {

// Positions and sizes here are in twips. A widget's own height is in pixels and has to pass
// through platform::toTwips before it is added to them, as ShowMeasurementFrame does.
constexpr int kWeightBoxLeft = 5040;
constexpr int kWeightBoxWidth = 900;
// The three tops follow the first three option rows of fraWeight, so each box stands beside its
// method: the frame's top 1140 plus the first row's 270 gives 1410, and each further row adds 300.
// Move the frame or its rows and these must move too.
constexpr int kStoneWeightTop = 1410;
constexpr int kTotalGivenTop = 1710;
constexpr int kComputedTop = 2010;
// The right edge of the content: the Compute button ends here (6720 + 1260 = 7980), as do the
// specifications frame and the Next button.
constexpr int kRight = 7980;
constexpr int kSpecsTop = 2820;
constexpr int kButtonWidth = 1395;
constexpr int kButtonHeight = 420;
constexpr int kBoxHeight = 300;

// A box that only code fills: read-only stops typing, and without a focus policy the Tab key
// passes over it.
QLineEdit* displayBox(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

QLabel* picture(QWidget* parent, const char* name) {
    auto* p = new QLabel(parent);
    p->setObjectName(QString::fromLatin1(name));
    p->setAlignment(Qt::AlignCenter);
    return p;
}

// Makes one group of N options. The position of a caption becomes the button's number in the
// group, and that number is what the record stores. Reordering or inserting captions would
// therefore change the meaning of records already stored.
template <size_t N>
void addOptions(QWidget* parent, OptionGroup*& group, std::array<QRadioButton*, N>& options,
                const char* name, const std::array<const char*, N>& captions) {
    group = new OptionGroup(parent);
    for (size_t i = 0; i < N; ++i) {
        auto* b = new QRadioButton(QString::fromLatin1(captions[i]), parent);
        // The number is part of the object name: the third weighing method is btnWeight_2.
        b->setObjectName(QStringLiteral("%1_%2").arg(QString::fromLatin1(name)).arg(i));
        options[i] = b;
        group->add(b, int16_t(i));
    }
}

} // namespace

frmGemWeight::frmGemWeight() {
    setWindowTitle(QStringLiteral("QUILLON - Stone Weight"));
    QFont bold = font();
    bold.setBold(true);

    picStone = picture(this, "picStone");
    place(picStone, 120, 60, 510, 510);
    lblStone = makeLabel(this, QString(), "lblStone");
    lblStone->setFont(bold);
    place(lblStone, 690, 240, 2900, 285);
    picShape = picture(this, "picShape");
    place(picShape, 3720, 60, 510, 510);
    lblShape = makeLabel(this, QString(), "lblShape");
    lblShape->setFont(bold);
    place(lblShape, 4290, 240, 3690, 285);

    lblQuantity = makeLabel(this, QStringLiteral("Number of stones of this type:"), "lblQuantity");
    place(lblQuantity, 120, 735, 2640, 285);
    // Three characters at most and no decimals, so a quantity fits easily into the int16_t it is
    // stored in.
    txtQuantity = makeNumberBox(this, "txtQuantity", 3, false);
    place(txtQuantity, 2820, 720, 600, kBoxHeight);
    addOptions<2>(this, grpMounted, btnMountedUnmounted, "btnMountedUnmounted",
                  {"Mounted", "Unmounted"});
    place(btnMountedUnmounted[0], 3600, 720, 1260, kBoxHeight);
    place(btnMountedUnmounted[1], 4920, 720, 1500, kBoxHeight);

    // ---- Weighing method and the weights ----
    fraWeight = new QGroupBox(QStringLiteral("Select Weighing Method:"), this);
    fraWeight->setObjectName(QStringLiteral("fraWeight"));
    place(fraWeight, 120, 1140, 4800, 1560);
    addOptions<4>(fraWeight, grpWeight, btnWeight, "btnWeight",
                  {"Given weight of a single stone", "Given weight of all stones combined",
                   "Computed weight of a single stone (QUILLON est.)", "No specified weight"});
    for (int i = 0; i < 4; ++i)
        place(btnWeight[size_t(i)], 150, 270 + i * 300, 4560, kBoxHeight);

    // The weight boxes are children of the form, not of fraWeight, so their coordinates count from
    // the form's corner and btnWeight_Click can compare their positions with each other directly.
    txtGivenStoneWeight = makeNumberBox(this, "txtGivenStoneWeight", 5, true);
    place(txtGivenStoneWeight, kWeightBoxLeft, kStoneWeightTop, kWeightBoxWidth, kBoxHeight);
    txtGivenTotalWeight = makeNumberBox(this, "txtGivenTotalWeight", 5, true);
    place(txtGivenTotalWeight, kWeightBoxLeft, kTotalGivenTop, kWeightBoxWidth, kBoxHeight);
    txtComputedWeight = displayBox(this, "txtComputedWeight");
    place(txtComputedWeight, kWeightBoxLeft, kComputedTop, kWeightBoxWidth, kBoxHeight);
    lblWeight = makeLabel(this, QStringLiteral("carats"), "lblWeight");
    place(lblWeight, 6000, kStoneWeightTop, 660, kBoxHeight);
    cmdCompute = makeButton(this, "cmdCompute", QStringLiteral("<< Compute"));
    place(cmdCompute, 6720, 1995, 1260, 330);
    fraActualEstimated = new QWidget(this);
    fraActualEstimated->setObjectName(QStringLiteral("fraActualEstimated"));
    addOptions<2>(fraActualEstimated, grpActual, btnActualEstimated, "btnActualEstimated",
                  {"Actual", "Estimated"});
    place(btnActualEstimated[0], 0, 0, 1260, kBoxHeight);
    place(btnActualEstimated[1], 0, 300, 1260, kBoxHeight);
    // The pair of options ends level with the bottom of the single stone's box: 1410 + 300 - 600
    // puts its top at 1110. btnWeight_Click sets the same alignment again when that method is
    // chosen.
    place(fraActualEstimated, 6720, kStoneWeightTop + kBoxHeight - 600, 1260, 600);
    lblTotalWeight = makeLabel(this, QStringLiteral("Total weight:"), "lblTotalWeight");
    place(lblTotalWeight, kWeightBoxLeft, 2355, 1200, 285);
    txtTotalWeight = displayBox(this, "txtTotalWeight");
    place(txtTotalWeight, 6300, 2340, kWeightBoxWidth, kBoxHeight);
    // With no method chosen none of these applies. btnWeight_Click later shows the ones its method
    // needs.
    for (QWidget* w : std::initializer_list<QWidget*>{
             txtGivenStoneWeight, txtGivenTotalWeight, txtComputedWeight, lblWeight, cmdCompute,
             fraActualEstimated, lblTotalWeight, txtTotalWeight})
        w->hide();

    // ---- Stone specifications ----
    fraSpecs = new QGroupBox(QStringLiteral("Stone Specifications:"), this);
    fraSpecs->setObjectName(QStringLiteral("fraSpecs"));
    QWidget* s = fraSpecs;
    // Makes one row of label, box and unit, and hands the widgets back through the member
    // references. The label starts empty because its wording depends on the shape, which Form_Load
    // knows.
    const auto measurement = [&](int top, QLabel*& label, const char* labelName, QLineEdit*& box,
                                 const char* boxName, QLabel*& unit, const char* unitName) {
        label = makeLabel(s, QString(), labelName);
        place(label, 120, top, 1560, kBoxHeight);
        box = makeNumberBox(s, boxName, 5, true);
        place(box, 1740, top, 720, kBoxHeight);
        unit = makeLabel(s, QStringLiteral("mm."), unitName);
        place(unit, 2520, top, 420, kBoxHeight);
    };
    measurement(300, lblLength, "lblLength", txtLength, "txtLength", lblLengthUnit,
                "lblLengthUnit");
    measurement(660, lblWidth, "lblWidth", txtWidth, "txtWidth", lblWidthUnit, "lblWidthUnit");
    measurement(1020, lblWidth2, "lblWidth2", txtWidth2, "txtWidth2", lblWidth2Unit,
                "lblWidth2Unit");
    measurement(1380, lblDepth, "lblDepth", txtDepth, "txtDepth", lblDepthUnit, "lblDepthUnit");
    cmdDepth = makeButton(s, "cmdDepth", QStringLiteral("Compute >>"));
    place(cmdDepth, 2970, 1365, 1170, 330);
    // Form_Load shows the second width only for a shape with two widths, and the depth button only
    // for a round shape.
    for (QWidget* w :
         std::initializer_list<QWidget*>{lblWidth2, txtWidth2, lblWidth2Unit, cmdDepth})
        w->hide();

    fraProportions = new QWidget(s);
    fraProportions->setObjectName(QStringLiteral("fraProportions"));
    place(fraProportions, 4260, 300, 3480, 1020);
    // Unlike the measurements, these rows have fixed captions, so only the box is kept in a
    // member.
    const auto proportion = [&](int top, const char* caption, QLineEdit*& box, const char* boxName,
                                int maxLength, bool decimal, const char* unit) {
        place(makeLabel(fraProportions, QString::fromLatin1(caption)), 0, top, 1500, kBoxHeight);
        box = makeNumberBox(fraProportions, boxName, maxLength, decimal);
        place(box, 1560, top, 600, kBoxHeight);
        place(makeLabel(fraProportions, QString::fromLatin1(unit)), 2220, top, 1200, kBoxHeight);
    };
    // The table is a whole percentage of two characters, in line with its integer field in the
    // record; the other two proportions take decimals.
    proportion(0, "Table:", txtTablePercent, "txtTablePercent", 2, false, "%");
    proportion(360, "Pavilion Depth:", txtPavilionDepthPercent, "txtPavilionDepthPercent", 5, true,
               "%");
    proportion(720, "Crown Angle:", txtCrownAngle, "txtCrownAngle", 5, true, "degrees");

    // The girdle of a diamond.
    fraGirdle = new QGroupBox(QStringLiteral("Girdle:"), s);
    fraGirdle->setObjectName(QStringLiteral("fraGirdle"));
    place(fraGirdle, 120, 1800, 7620, 2160);
    place(makeLabel(fraGirdle, QStringLiteral("Weight")), 120, 300, 1080, 240);
    place(makeLabel(fraGirdle, QStringLiteral("Adjustment")), 120, 540, 1080, 240);
    lblGirdle = makeLabel(fraGirdle, QString(), "lblGirdle");
    place(lblGirdle, 120, 840, 1080, 285);
    HScrollGirdle = new QScrollBar(Qt::Vertical, fraGirdle);
    HScrollGirdle->setObjectName(QStringLiteral("HScrollGirdle"));
    makeValueScrollBar(HScrollGirdle);
    // The adjustment is a whole percentage from 0 to 10. EstimateWeightFromScreen passes it on as
    // the girdle percent.
    HScrollGirdle->setRange(0, 10);
    place(HScrollGirdle, 1260, 300, 255, 1680);
    addOptions<2>(fraGirdle, grpVisible, btnVisible, "btnVisible", {"Not Visible", "Visible"});
    place(btnVisible[0], 1680, 300, 1380, kBoxHeight);
    place(btnVisible[1], 1680, 600, 1380, kBoxHeight);
    // The description and the thickness boxes share one panel, so btnVisible_Click can show or
    // withdraw them with a single call.
    pnlGirdleDetail = new QWidget(fraGirdle);
    pnlGirdleDetail->setObjectName(QStringLiteral("pnlGirdleDetail"));
    place(pnlGirdleDetail, 3120, 240, 4440, 1860);
    addOptions<5>(pnlGirdleDetail, grpGirdle2, btnGirdle2, "btnGirdle2",
                  {"Rough", "Polished", "Faceted", "Wavy", "other..."});
    for (int i = 0; i < 5; ++i)
        place(btnGirdle2[size_t(i)], 0, i * 300, 1140, kBoxHeight);
    // The last option takes free text from txtGirdle2. The load, the checks and the store all test
    // for index 4, so this option has to keep that place.
    btnGirdle2[4]->setProperty("Tag", QStringLiteral("other"));
    txtGirdle2 = makeTextBox(pnlGirdleDetail, "txtGirdle2", 50);
    place(txtGirdle2, 0, 1530, 1140, 285);
    grpGirdle2->setOtherBox(txtGirdle2);
    const char* thickness[] = {"Extremely Thin", "Very Thin",  "Slightly Thin",
                               "Thin",           "Medium",     "Slightly Thick",
                               "Thick",          "Very Thick", "Extremely Thick"};
    // Nine boxes in two columns, five on the left and four on the right: box 7 goes to the right
    // column at row 7 % 5 = 2, which is 600 down. The index is also the box's place in the
    // record's Girdles, so the order of the names must not change.
    for (int i = 0; i < 9; ++i) {
        auto* c = new QCheckBox(QString::fromLatin1(thickness[i]), pnlGirdleDetail);
        c->setObjectName(QStringLiteral("chkGirdle_%1").arg(i));
        place(c, i < 5 ? 1200 : 2820, (i % 5) * 300, 1620, kBoxHeight);
        chkGirdle[size_t(i)] = c;
    }
    pnlGirdleDetail->hide();

    // The bulge of a colored stone.
    fraBulge = new QGroupBox(QStringLiteral("Bulge:"), s);
    fraBulge->setObjectName(QStringLiteral("fraBulge"));
    // This frame has the same corner as the girdle frame. Form_Load shows just one of the two, by
    // the species.
    place(fraBulge, 120, 1800, 4500, 1080);
    addOptions<2>(fraBulge, grpPresent, btnPresent, "btnPresent", {"Not Visible", "Visible"});
    place(btnPresent[0], 120, 300, 1380, kBoxHeight);
    place(btnPresent[1], 120, 600, 1380, kBoxHeight);
    pnlBulgeAllowance = new QWidget(fraBulge);
    pnlBulgeAllowance->setObjectName(QStringLiteral("pnlBulgeAllowance"));
    place(pnlBulgeAllowance, 1620, 240, 2760, 720);
    place(makeLabel(pnlBulgeAllowance, QStringLiteral("Weight Adjustment")), 0, 0, 2760, 285);
    HScrollBulge = new QScrollBar(Qt::Horizontal, pnlBulgeAllowance);
    HScrollBulge->setObjectName(QStringLiteral("HScrollBulge"));
    makeValueScrollBar(HScrollBulge);
    HScrollBulge->setInvertedControls(false); // Right and Up make the value larger
    HScrollBulge->setRange(0, 6);
    place(HScrollBulge, 0, 345, 1800, 255);
    lblBulge = makeLabel(pnlBulgeAllowance, QString(), "lblBulge");
    place(lblBulge, 1860, 330, 900, 285);
    pnlBulgeAllowance->hide();

    // The curvature of a cabochon.
    fraCurvature = new QGroupBox(QStringLiteral("Curvature:"), s);
    fraCurvature->setObjectName(QStringLiteral("fraCurvature"));
    place(fraCurvature, 4740, 1800, 3000, 1080);
    place(makeLabel(fraCurvature, QStringLiteral("Coefficient")), 120, 300, 2760, 285);
    HScrollCurvature = new QScrollBar(Qt::Horizontal, fraCurvature);
    HScrollCurvature->setObjectName(QStringLiteral("HScrollCurvature"));
    makeValueScrollBar(HScrollCurvature);
    HScrollCurvature->setInvertedControls(false); // Right and Up make the value larger
    // A scroll bar holds whole numbers only, so the coefficient is kept in ten-thousandths: 23 to
    // 30 stand for 0.0023 to 0.0030.
    HScrollCurvature->setRange(23, 30);
    // The whole range is seven steps, so a page has to be small to be of use.
    HScrollCurvature->setPageStep(2);
    place(HScrollCurvature, 120, 645, 1800, 255);
    lblCurvature = makeLabel(fraCurvature, QString(), "lblCurvature");
    place(lblCurvature, 1980, 630, 900, 285);

    lblReference = makeLabel(s, QStringLiteral("Reference Document:"), "lblReference");
    place(lblReference, 120, 4080, 1680, kBoxHeight);
    txtReference = makeTextBox(s, "txtReference", 50);
    place(txtReference, 1860, 4080, 5760, kBoxHeight);
    // ShowMeasurementFrame reads this frame's height to find the place of the buttons, so the
    // frame must have its size before the call below.
    place(fraSpecs, 120, kSpecsTop, kRight - 120, 4560);

    cmdCancel = makeButton(this, "cmdCancel", QStringLiteral("&Cancel"));
    cmdOk = makeButton(this, "cmdOk", QStringLiteral("&Next >>"));
    setDefaultButton(cmdOk);
    setCancelButton(cmdCancel);
    // Gives the buttons their first position and the window its size. It uses fraSpecs, cmdOk and
    // cmdCancel, which must all exist by now.
    ShowMeasurementFrame(true);

    // ---- Handlers ----
    connect(grpWeight, &OptionGroup::Click, this, &frmGemWeight::btnWeight_Click);
    // A double click on a weighing method only records it, with no change of layout. In the other
    // groups a double click runs the same handler as a click.
    connect(grpWeight, &OptionGroup::DblClick, this,
            [this] { WeighingMethod = grpWeight->selected(); });
    connect(grpMounted, &OptionGroup::Click, this, &frmGemWeight::btnMountedUnmounted_Click);
    connect(grpMounted, &OptionGroup::DblClick, this, &frmGemWeight::btnMountedUnmounted_Click);
    connect(grpActual, &OptionGroup::Click, this, &frmGemWeight::btnActualEstimated_Click);
    connect(grpActual, &OptionGroup::DblClick, this, &frmGemWeight::btnActualEstimated_Click);
    connect(grpVisible, &OptionGroup::Click, this, &frmGemWeight::btnVisible_Click);
    connect(grpVisible, &OptionGroup::DblClick, this, &frmGemWeight::btnVisible_Click);
    connect(grpGirdle2, &OptionGroup::Click, this, &frmGemWeight::btnGirdle2_Click);
    connect(grpGirdle2, &OptionGroup::DblClick, this, &frmGemWeight::btnGirdle2_Click);
    connect(grpPresent, &OptionGroup::Click, this, &frmGemWeight::btnPresent_Click);
    connect(grpPresent, &OptionGroup::DblClick, this, &frmGemWeight::btnPresent_Click);
    connect(txtQuantity, &QLineEdit::textChanged, this, &frmGemWeight::txtQuantity_Change);
    connect(txtGivenStoneWeight, &QLineEdit::textChanged, this,
            &frmGemWeight::txtGivenStoneWeight_Change);
    connect(HScrollGirdle, &QScrollBar::valueChanged, this, &frmGemWeight::HScrollGirdle_Change);
    connect(HScrollBulge, &QScrollBar::valueChanged, this, &frmGemWeight::HScrollBulge_Change);
    connect(HScrollCurvature, &QScrollBar::valueChanged, this,
            &frmGemWeight::HScrollCurvature_Change);
    connect(cmdDepth, &QPushButton::clicked, this, &frmGemWeight::cmdDepth_Click);
    connect(cmdCompute, &QPushButton::clicked, this, &frmGemWeight::cmdCompute_Click);
    connect(cmdOk, &QPushButton::clicked, this, &frmGemWeight::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmGemWeight::cmdCancel_Click);
    // A scroll bar signals only when its value changes, and these two still stand at 0. Without
    // the direct calls their labels would stay empty.
    HScrollGirdle_Change();
    HScrollBulge_Change();
    // 26 is also what Form_Load shows for a stone whose curvature was never stored.
    HScrollCurvature->setValue(26);
    HScrollCurvature_Change();
}

// Looks at CurrentGem on each call, so the answer follows the species the record has at that
// moment.
bool frmGemWeight::isDiamond() const { return IsDiamond(CurrentGem.numStone) != kFalse; }

// This text goes into the record as well as onto the screen, so rewording an option changes what
// later stores write.
QString frmGemWeight::caption(QRadioButton* option) { return option ? option->text() : QString(); }

// While Form_Load fills the screen, its choices run the click handlers too. The guard keeps them
// from moving the focus before the form is active.
void frmGemWeight::focusIfNotLoading(QWidget* w) {
    if (!loading_)
        w->setFocus();
}

// ---- Layout -------------------------------------------------------------------------------

void frmGemWeight::ShowMeasurementFrame(bool show) {
    // Shows or hides the specifications and closes up the window around them. Shown, the frame
    // ends at about 2820 + 4560 = 7380 and the buttons go to 7520; hidden, they move up to 2820 +
    // 140 = 2960.
    fraSpecs->setVisible(show);
    const int frameTop = kSpecsTop;
    const int frameBottom = kSpecsTop + platform::toTwips(fraSpecs->height());
    const int third = kButtonHeight / 3;
    const int top = (show ? frameBottom : frameTop) + third;
    place(cmdOk, kRight - kButtonWidth, top, kButtonWidth, kButtonHeight);
    place(cmdCancel, kRight - 2 * kButtonWidth - 120, top, kButtonWidth, kButtonHeight);
    // Below the top of the buttons the window keeps room for two button heights and the same small
    // gap.
    setSizeTwips(kRight + 120 + platform::kFrameWidthTwips, top + 2 * kButtonHeight + third);
    // The strip of unknown rows sits under the controls, so it has to hear of the new size after
    // it is set.
    unknownRows.screenSized();
    // The constructor and the load come here before the form is on the screen, when there is
    // nothing to centre yet.
    if (isVisible())
        CenterFormInMdi(this);
}

// The field is set before anything else because FormatTotalWeightText, called at the end, decides
// by it. The switch itself goes by the index.
void frmGemWeight::btnWeight_Click(int16_t index) {
    WeighingMethod = grpWeight->selected();
    const auto show = [](std::initializer_list<QWidget*> ws, bool on) {
        for (QWidget* w : ws)
            w->setVisible(on);
    };
    // The first three methods show their own weight box and the last shows none. An index outside
    // 0 to 3 leaves the layout as it was.
    switch (index) {
    case 0:
        show({txtGivenStoneWeight, fraActualEstimated, lblTotalWeight, txtTotalWeight, lblWeight},
             true);
        show({txtGivenTotalWeight, txtComputedWeight, cmdCompute}, false);
        // Sets the options' bottom edge on the box's bottom edge, in pixels. Qt's bottom() is y +
        // height - 1, hence the 1: for a box at 94 with height 20 it gives 113, so options 40 high
        // go to 113 + 1 - 40 = 74.
        fraActualEstimated->move(fraActualEstimated->x(), txtGivenStoneWeight->geometry().bottom() +
                                                              1 - fraActualEstimated->height());
        lblWeight->move(lblWeight->x(), txtGivenStoneWeight->y());
        ShowMeasurementFrame(true);
        focusIfNotLoading(txtGivenStoneWeight);
        break;
    case 1:
        // The typed weight is already the total, so the separate total is withdrawn. The
        // specifications go too, because the store clears the measurements for this method.
        show({txtGivenTotalWeight, fraActualEstimated, lblWeight}, true);
        show({lblTotalWeight, txtTotalWeight, txtGivenStoneWeight, txtComputedWeight, cmdCompute},
             false);
        fraActualEstimated->move(fraActualEstimated->x(), txtGivenTotalWeight->y());
        lblWeight->move(lblWeight->x(), txtGivenTotalWeight->y());
        ShowMeasurementFrame(false);
        focusIfNotLoading(txtGivenTotalWeight);
        break;
    case 2:
        show({txtComputedWeight, lblTotalWeight, txtTotalWeight, cmdCompute, lblWeight}, true);
        // An estimate has no Actual or Estimated question: ValidateWeightScreen picks Estimated by
        // itself.
        show({fraActualEstimated, txtGivenStoneWeight, txtGivenTotalWeight}, false);
        lblWeight->move(lblWeight->x(), txtComputedWeight->y());
        ShowMeasurementFrame(true);
        // The estimate comes from the measurements, so typing begins there and not in a weight
        // box.
        focusIfNotLoading(txtLength);
        break;
    case 3:
        show({txtGivenStoneWeight, txtGivenTotalWeight, txtComputedWeight, fraActualEstimated,
              lblTotalWeight, txtTotalWeight, cmdCompute, lblWeight},
             false);
        // A stone without a weight can still have measurements, so the frame stays open.
        ShowMeasurementFrame(true);
        break;
    default:
        break;
    }
    // Methods 1 and 3 get an empty text here. For method 2 this already runs the estimate, which
    // may also fill an empty depth box.
    txtTotalWeight->setText(FormatTotalWeightText());
}

void frmGemWeight::btnMountedUnmounted_Click() { MountedChoice = grpMounted->selected(); }
void frmGemWeight::btnActualEstimated_Click() { ActualEstimatedChoice = grpActual->selected(); }

void frmGemWeight::btnVisible_Click() {
    GirdleVisibleChoice = grpVisible->selected();
    // Only "Visible" opens the details; no choice (-1) keeps them closed. The hidden controls keep
    // what was entered, but the store drops it unless the choice is 1.
    pnlGirdleDetail->setVisible(GirdleVisibleChoice == 1);
}

void frmGemWeight::btnGirdle2_Click() { GirdleDescriptionChoice = grpGirdle2->selected(); }

void frmGemWeight::btnPresent_Click() {
    // The field starts at 0 and not at -1, so a stone whose bulge nobody touched counts as "Not
    // Visible".
    BulgePresentChoice = grpPresent->selected();
    pnlBulgeAllowance->setVisible(BulgePresentChoice == 1);
}

// With the computed method each change of the quantity runs the estimate again.
void frmGemWeight::txtQuantity_Change() { txtTotalWeight->setText(FormatTotalWeightText()); }
void frmGemWeight::txtGivenStoneWeight_Change() {
    txtTotalWeight->setText(FormatTotalWeightText());
}

void frmGemWeight::HScrollGirdle_Change() {
    // Only the label follows the bar. The computed weight stays as it is until cmdCompute is
    // clicked.
    lblGirdle->setText(QStringLiteral("(+%1%)").arg(HScrollGirdle->value()));
}
void frmGemWeight::HScrollBulge_Change() {
    lblBulge->setText(QStringLiteral("(+%1%)").arg(HScrollBulge->value()));
}
void frmGemWeight::HScrollCurvature_Change() {
    // Turns the bar's whole number back into the coefficient: 26 / 10000 shows as 0.0026.
    lblCurvature->setText(
        FormatNumber(float(HScrollCurvature->value()) / 10000.0f, QStringLiteral("#.0000")));
}

} // namespace quillon
