#include "quillon/gems/frmGemWeight.h"

#include "common/modDispatch.h"
#include "core/modIniErr.h"
#include "common/modInput.h"
#include "core/modService.h"
#include "core/records.h"
#include "common/ScreenParts.h"
#include "common/TextBoxes.h"
#include "quillon/modCalc.h"
#include "quillon/modGemCatalogue.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <vector>

namespace quillon {
namespace {

constexpr int kWeightBoxLeft = 5040;
constexpr int kWeightBoxWidth = 900;
constexpr int kStoneWeightTop = 1410;
constexpr int kTotalGivenTop = 1710;
constexpr int kComputedTop = 2010;
constexpr int kRight = 7980;
constexpr int kSpecsTop = 2820;
constexpr int kButtonWidth = 1395;
constexpr int kButtonHeight = 420;
constexpr int kBoxHeight = 300;

const QString kRange = QStringLiteral("0.1 to 99.99");
const QString kWeightRange = QStringLiteral("0.01 to 99.99 carats");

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

// The screen label of an index ("" when the loaded list has none).
QString screenLabel(int index) {
    return index >= 0 && index < ScreenLabels.size() ? ScreenLabels[index] : QString();
}

template <size_t N>
void addOptions(QWidget* parent, OptionGroup*& group, std::array<QRadioButton*, N>& options,
                const char* name, const std::array<const char*, N>& captions) {
    group = new OptionGroup(parent);
    for (size_t i = 0; i < N; ++i) {
        auto* b = new QRadioButton(QString::fromLatin1(captions[i]), parent);
        b->setObjectName(QStringLiteral("%1_%2").arg(QString::fromLatin1(name)).arg(i));
        options[i] = b;
        group->add(b, int16_t(i));
    }
}

void clearGirdleFlags(Gem_Rec& g) {
    for (int i = 0; i < kGirdleCount; ++i)
        g.Girdles[size_t(i)] = Flag_Rec{0, QString()};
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
    place(fraActualEstimated, 6720, kStoneWeightTop + kBoxHeight - 600, 1260, 600);
    lblTotalWeight = makeLabel(this, QStringLiteral("Total weight:"), "lblTotalWeight");
    place(lblTotalWeight, kWeightBoxLeft, 2355, 1200, 285);
    txtTotalWeight = displayBox(this, "txtTotalWeight");
    place(txtTotalWeight, 6300, 2340, kWeightBoxWidth, kBoxHeight);
    for (QWidget* w : std::initializer_list<QWidget*>{
             txtGivenStoneWeight, txtGivenTotalWeight, txtComputedWeight, lblWeight, cmdCompute,
             fraActualEstimated, lblTotalWeight, txtTotalWeight})
        w->hide();

    // ---- Stone specifications ----
    fraSpecs = new QGroupBox(QStringLiteral("Stone Specifications:"), this);
    fraSpecs->setObjectName(QStringLiteral("fraSpecs"));
    QWidget* s = fraSpecs;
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
    for (QWidget* w :
         std::initializer_list<QWidget*>{lblWidth2, txtWidth2, lblWidth2Unit, cmdDepth})
        w->hide();

    fraProportions = new QWidget(s);
    fraProportions->setObjectName(QStringLiteral("fraProportions"));
    place(fraProportions, 4260, 300, 3480, 1020);
    const auto proportion = [&](int top, const char* caption, QLineEdit*& box, const char* boxName,
                                int maxLength, bool decimal, const char* unit) {
        place(makeLabel(fraProportions, QString::fromLatin1(caption)), 0, top, 1500, kBoxHeight);
        box = makeNumberBox(fraProportions, boxName, maxLength, decimal);
        place(box, 1560, top, 600, kBoxHeight);
        place(makeLabel(fraProportions, QString::fromLatin1(unit)), 2220, top, 1200, kBoxHeight);
    };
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
    HScrollGirdle->setRange(0, 10);
    place(HScrollGirdle, 1260, 300, 255, 1680);
    addOptions<2>(fraGirdle, grpVisible, btnVisible, "btnVisible", {"Not Visible", "Visible"});
    place(btnVisible[0], 1680, 300, 1380, kBoxHeight);
    place(btnVisible[1], 1680, 600, 1380, kBoxHeight);
    pnlGirdleDetail = new QWidget(fraGirdle);
    pnlGirdleDetail->setObjectName(QStringLiteral("pnlGirdleDetail"));
    place(pnlGirdleDetail, 3120, 240, 4440, 1860);
    addOptions<5>(pnlGirdleDetail, grpGirdle2, btnGirdle2, "btnGirdle2",
                  {"Rough", "Polished", "Faceted", "Wavy", "other..."});
    for (int i = 0; i < 5; ++i)
        place(btnGirdle2[size_t(i)], 0, i * 300, 1140, kBoxHeight);
    btnGirdle2[4]->setProperty("Tag", QStringLiteral("other"));
    txtGirdle2 = makeTextBox(pnlGirdleDetail, "txtGirdle2", 50);
    place(txtGirdle2, 0, 1530, 1140, 285);
    grpGirdle2->setOtherBox(txtGirdle2);
    const char* thickness[] = {"Extremely Thin", "Very Thin",  "Slightly Thin",
                               "Thin",           "Medium",     "Slightly Thick",
                               "Thick",          "Very Thick", "Extremely Thick"};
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
    HScrollCurvature->setRange(23, 30);
    HScrollCurvature->setPageStep(2);
    place(HScrollCurvature, 120, 645, 1800, 255);
    lblCurvature = makeLabel(fraCurvature, QString(), "lblCurvature");
    place(lblCurvature, 1980, 630, 900, 285);

    lblReference = makeLabel(s, QStringLiteral("Reference Document:"), "lblReference");
    place(lblReference, 120, 4080, 1680, kBoxHeight);
    txtReference = makeTextBox(s, "txtReference", 50);
    place(txtReference, 1860, 4080, 5760, kBoxHeight);
    place(fraSpecs, 120, kSpecsTop, kRight - 120, 4560);

    cmdCancel = makeButton(this, "cmdCancel", QStringLiteral("&Cancel"));
    cmdOk = makeButton(this, "cmdOk", QStringLiteral("&Next >>"));
    setDefaultButton(cmdOk);
    setCancelButton(cmdCancel);
    ShowMeasurementFrame(true);

    // ---- Handlers ----
    connect(grpWeight, &OptionGroup::Click, this, &frmGemWeight::btnWeight_Click);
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
    HScrollGirdle_Change();
    HScrollBulge_Change();
    HScrollCurvature->setValue(26);
    HScrollCurvature_Change();
}

bool frmGemWeight::isDiamond() const { return IsDiamond(CurrentGem.numStone) != kFalse; }

QString frmGemWeight::caption(QRadioButton* option) { return option ? option->text() : QString(); }

void frmGemWeight::focusIfNotLoading(QWidget* w) {
    if (!loading_)
        w->setFocus();
}

// ---- Load --------------------------------------------------------------------------------

void frmGemWeight::Form_Load() {
    unknownRows.show(UnknownRowLines(CurrentGem.UnknownListRows, {"4Girdles"}));
    loading_ = true;
    const Gem_Rec& g = CurrentGem;
    const bool diamond = isDiamond();
    // 1. A diamond always has a weight; a colored stone has the next help topic.
    if (diamond)
        btnWeight[3]->setEnabled(false);
    else
        setHelpTopic(helpTopic() + 1);

    // 2.
    ShowMeasurementFrame(true);
    MountedChoice = ActualEstimatedChoice = GirdleVisibleChoice = GirdleDescriptionChoice = -1;
    BulgePresentChoice = 0;
    picStone->setPixmap(GetGemPicture(g.numStone));
    lblStone->setText(g.txtStone);
    picShape->setPixmap(GetShapePicture(g.numShape));
    lblShape->setText(g.txtShape);
    fraProportions->setVisible(diamond);

    // 3. A stored choice that a group does not offer loads as none.
    txtQuantity->setText(g.txtQuantity);
    if (g.numMounted_Unmounted >= 0 && g.numMounted_Unmounted < 2)
        grpMounted->choose(g.numMounted_Unmounted);
    WeighingMethod = -1;
    if (g.numType_Of_Weight >= 0 && g.numType_Of_Weight < 4)
        grpWeight->choose(g.numType_Of_Weight);

    // 4. No estimate for other shapes, carved cuts and the custom species.
    if (IsOtherShapeOrCarvedCut(g.numShape, g.numCutMethod) != kFalse ||
        g.numStone == kCustomSpecies) {
        btnWeight[2]->setEnabled(false);
        if (WeighingMethod == 2) {
            grpWeight->choose(-1); // the layout of the computed weight stays
            WeighingMethod = -1;
        }
    }

    // 5.
    txtGivenStoneWeight->setText(g.txtStone_Weight);
    txtGivenTotalWeight->setText(g.txtTotal_Weight);
    if (g.numType_Of_Weight == 2)
        txtComputedWeight->setText(
            FormatByDisplayFactor(g.numStone_Weight, Factors.Carat_Display_Factor));
    if (g.numActual_Estimated >= 0 && g.numActual_Estimated < 2)
        grpActual->choose(g.numActual_Estimated);

    // 6. Measurements and their captions by shape.
    txtLength->setText(g.txtLength);
    txtWidth->setText(g.txtWidth);
    txtWidth2->setText(g.txtWidth2);
    const bool twoWidths = IsTwoWidthShape(g.numShape) != kFalse;
    if (IsRoundShape(g.numShape) != kFalse) {
        lblLength->setText(screenLabel(1));
        lblWidth->setText(screenLabel(2));
        cmdDepth->show();
    } else {
        lblLength->setText(screenLabel(3));
        if (twoWidths) {
            lblWidth->setText(screenLabel(7));
            lblWidth2->setText(screenLabel(8));
        } else {
            lblWidth->setText(screenLabel(4));
        }
    }
    for (QWidget* w : std::initializer_list<QWidget*>{txtWidth2, lblWidth2, lblWidth2Unit})
        w->setVisible(twoWidths);
    txtDepth->setText(g.txtDepth);
    lblDepth->setText(screenLabel(5));
    txtTablePercent->setText(g.txtTable_Percent);
    txtPavilionDepthPercent->setText(g.txtPavilion_Depth_Percent);
    txtCrownAngle->setText(g.txtCrown_Angle);

    // 7. The girdle (diamonds).
    HScrollGirdle->setMaximum(10);
    if (g.numGirdle >= 0)
        HScrollGirdle->setValue(g.numGirdle);
    fraGirdle->setVisible(diamond);
    if (g.numGirdleVisible >= 0 && g.numGirdleVisible < 2)
        grpVisible->choose(g.numGirdleVisible);
    if (g.numGirdle2 >= 0 && g.numGirdle2 < 5) {
        grpGirdle2->choose(g.numGirdle2);
        if (g.numGirdle2 == 4)
            txtGirdle2->setText(g.txtGirdle2);
    }
    for (int i = 0; i < kGirdleCount; ++i)
        chkGirdle[size_t(i)]->setChecked(FlagToCheckValue(g.Girdles[size_t(i)].numChecked) == 1);

    // 8. The bulge (colored stones).
    HScrollBulge->setMaximum(6);
    if (g.numBulge >= 0)
        HScrollBulge->setValue(g.numBulge);
    fraBulge->setVisible(!diamond);
    if (g.numBulgePresent >= 0 && g.numBulgePresent < 2)
        grpPresent->choose(g.numBulgePresent);

    // 9.
    txtReference->setText(g.txtReference);
    HScrollCurvature->setRange(23, 30);
    HScrollCurvature->setValue(g.numCurvature < 0 ? 26 : g.numCurvature);
    fraCurvature->setVisible(IsCabochonCut(g.numCutMethod) != kFalse);

    // 10.
    if (g.numTotal_Weight > 0)
        txtTotalWeight->setText(
            FormatByDisplayFactor(g.numTotal_Weight, Factors.Carat_Display_Factor));
}

void frmGemWeight::Form_Activate() { loading_ = false; }

// ---- Layout -------------------------------------------------------------------------------

void frmGemWeight::ShowMeasurementFrame(bool show) {
    fraSpecs->setVisible(show);
    const int frameTop = kSpecsTop;
    const int frameBottom = kSpecsTop + platform::toTwips(fraSpecs->height());
    const int third = kButtonHeight / 3;
    const int top = (show ? frameBottom : frameTop) + third;
    place(cmdOk, kRight - kButtonWidth, top, kButtonWidth, kButtonHeight);
    place(cmdCancel, kRight - 2 * kButtonWidth - 120, top, kButtonWidth, kButtonHeight);
    setSizeTwips(kRight + 120 + platform::kFrameWidthTwips, top + 2 * kButtonHeight + third);
    unknownRows.screenSized();
    if (isVisible())
        CenterFormInMdi(this);
}

void frmGemWeight::btnWeight_Click(int16_t index) {
    WeighingMethod = grpWeight->selected();
    const auto show = [](std::initializer_list<QWidget*> ws, bool on) {
        for (QWidget* w : ws)
            w->setVisible(on);
    };
    switch (index) {
    case 0:
        show({txtGivenStoneWeight, fraActualEstimated, lblTotalWeight, txtTotalWeight, lblWeight},
             true);
        show({txtGivenTotalWeight, txtComputedWeight, cmdCompute}, false);
        fraActualEstimated->move(fraActualEstimated->x(), txtGivenStoneWeight->geometry().bottom() +
                                                              1 - fraActualEstimated->height());
        lblWeight->move(lblWeight->x(), txtGivenStoneWeight->y());
        ShowMeasurementFrame(true);
        focusIfNotLoading(txtGivenStoneWeight);
        break;
    case 1:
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
        show({fraActualEstimated, txtGivenStoneWeight, txtGivenTotalWeight}, false);
        lblWeight->move(lblWeight->x(), txtComputedWeight->y());
        ShowMeasurementFrame(true);
        focusIfNotLoading(txtLength);
        break;
    case 3:
        show({txtGivenStoneWeight, txtGivenTotalWeight, txtComputedWeight, fraActualEstimated,
              lblTotalWeight, txtTotalWeight, cmdCompute, lblWeight},
             false);
        ShowMeasurementFrame(true);
        break;
    default:
        break;
    }
    txtTotalWeight->setText(FormatTotalWeightText());
}

void frmGemWeight::btnMountedUnmounted_Click() { MountedChoice = grpMounted->selected(); }
void frmGemWeight::btnActualEstimated_Click() { ActualEstimatedChoice = grpActual->selected(); }

void frmGemWeight::btnVisible_Click() {
    GirdleVisibleChoice = grpVisible->selected();
    pnlGirdleDetail->setVisible(GirdleVisibleChoice == 1);
}

void frmGemWeight::btnGirdle2_Click() { GirdleDescriptionChoice = grpGirdle2->selected(); }

void frmGemWeight::btnPresent_Click() {
    BulgePresentChoice = grpPresent->selected();
    pnlBulgeAllowance->setVisible(BulgePresentChoice == 1);
}

void frmGemWeight::txtQuantity_Change() { txtTotalWeight->setText(FormatTotalWeightText()); }
void frmGemWeight::txtGivenStoneWeight_Change() {
    txtTotalWeight->setText(FormatTotalWeightText());
}

void frmGemWeight::HScrollGirdle_Change() {
    lblGirdle->setText(QStringLiteral("(+%1%)").arg(HScrollGirdle->value()));
}
void frmGemWeight::HScrollBulge_Change() {
    lblBulge->setText(QStringLiteral("(+%1%)").arg(HScrollBulge->value()));
}
void frmGemWeight::HScrollCurvature_Change() {
    lblCurvature->setText(
        FormatNumber(float(HScrollCurvature->value()) / 10000.0f, QStringLiteral("#.0000")));
}

// ---- Weights ------------------------------------------------------------------------------

QString frmGemWeight::FormatTotalWeightText() {
    float w;
    if (WeighingMethod == 0)
        w = ParseLocaleNumber(txtGivenStoneWeight->text());
    else if (WeighingMethod == 2)
        w = EstimateWeightFromScreen();
    else
        return QString();
    const float quantity = float(txtQuantity->text().toInt());
    return FormatByDisplayFactor(RoundByFactor(quantity * w, Factors.Carat_Rounding_Factor),
                                 Factors.Carat_Display_Factor);
}

float frmGemWeight::EstimateWeightFromScreen() {
    const Gem_Rec& g = CurrentGem;
    if (ParseLocaleNumber(txtDepth->text()) == 0)
        cmdDepth_Click();
    const float depth = ParseLocaleNumber(txtDepth->text());
    if (depth == 0)
        return 0;
    float length = ParseLocaleNumber(txtLength->text());
    float width = ParseLocaleNumber(txtWidth->text());
    const float width2 = ParseLocaleNumber(txtWidth2->text());
    // Only a round stone has one diameter to spare for the other.
    if (IsRoundShape(g.numShape) != kFalse) {
        if (length == 0)
            length = width;
        else if (width == 0)
            width = length;
    }
    return EstimateStoneWeight(g.numStone, g.numShape, length, width, width2, depth,
                               int16_t(HScrollGirdle->value()), int16_t(HScrollBulge->value()),
                               g.numCutMethod, int16_t(HScrollCurvature->value()));
}

void frmGemWeight::cmdDepth_Click() {
    const float factor = Factors.Depth_Factor;
    const float length = ParseLocaleNumber(txtLength->text());
    const float width = ParseLocaleNumber(txtWidth->text());
    float depth;
    if (txtLength->text().isEmpty())
        depth = width * factor;
    else if (!txtWidth->text().isEmpty())
        depth = (length + width) / 2.0f * factor;
    else
        depth = length * factor;
    txtDepth->setText(depth > 0 ? FormatOptionalDecimal(depth) : QString());
}

void frmGemWeight::cmdCompute_Click() {
    const float w = EstimateWeightFromScreen();
    if (w > 0) {
        txtComputedWeight->setText(FormatByDisplayFactor(w, Factors.Carat_Display_Factor));
        txtTotalWeight->setText(FormatTotalWeightText());
    } else {
        ShowWarningMessage(msg::Cmp1);
        txtLength->setFocus();
    }
}

std::pair<float, float> frmGemWeight::WeightsToStore() {
    const float quantity = float(int16_t(txtQuantity->text().toInt()));
    const auto total = [&](float stone) {
        return RoundByFactor(quantity * stone, Factors.Carat_Rounding_Factor);
    };
    switch (WeighingMethod) {
    case 0: {
        const float stone = ParseLocaleNumber(txtGivenStoneWeight->text());
        return {stone, total(stone)};
    }
    case 1:
        return {0.0f, ParseLocaleNumber(txtGivenTotalWeight->text())};
    case 2: {
        const float stone = EstimateWeightFromScreen();
        return {stone, total(stone)};
    }
    default:
        return {0.0f, 0.0f};
    }
}

// ---- Change test --------------------------------------------------------------------------

bool frmGemWeight::IsWeightScreenChanged() {
    const Gem_Rec& g = CurrentGem;
    const bool diamond = isDiamond();
    if (txtQuantity->text() != g.txtQuantity || MountedChoice != g.numMounted_Unmounted ||
        WeighingMethod != g.numType_Of_Weight)
        return true;
    if (WeighingMethod == 0 && txtGivenStoneWeight->text() != g.txtStone_Weight)
        return true;
    if (WeighingMethod == 1 && txtGivenTotalWeight->text() != g.txtTotal_Weight)
        return true;
    if (ActualEstimatedChoice != g.numActual_Estimated)
        return true;
    if (WeighingMethod == 1)
        return false;
    if (txtLength->text() != g.txtLength || txtWidth->text() != g.txtWidth ||
        txtWidth2->text() != g.txtWidth2 || txtDepth->text() != g.txtDepth ||
        txtTablePercent->text() != g.txtTable_Percent ||
        txtPavilionDepthPercent->text() != g.txtPavilion_Depth_Percent ||
        txtCrownAngle->text() != g.txtCrown_Angle)
        return true;
    // A stored scroll value (never -1, "none") differs from the one on the screen.
    const auto differs = [](int16_t stored, int shown) { return stored >= 0 && stored != shown; };
    if (differs(g.numGirdle, HScrollGirdle->value()))
        return true;
    if (diamond) {
        if (GirdleVisibleChoice != g.numGirdleVisible || GirdleDescriptionChoice != g.numGirdle2)
            return true;
        if (GirdleDescriptionChoice == 4 && txtGirdle2->text() != g.txtGirdle2)
            return true;
        for (int i = 0; i < kGirdleCount; ++i)
            if (IsChecked(chkGirdle[size_t(i)]) != (g.Girdles[size_t(i)].numChecked != 0))
                return true;
    }
    if (differs(g.numBulge, HScrollBulge->value()))
        return true;
    if (!diamond && BulgePresentChoice != g.numBulgePresent)
        return true;
    if (differs(g.numCurvature, HScrollCurvature->value()))
        return true;
    return txtReference->text() != g.txtReference;
}

bool frmGemWeight::IsWeightScreenChangedForStore() {
    if (IsWeightScreenChanged())
        return true;
    // A scroll value never stored (-1) while its frame is shown is stored by OK, so the record
    // holds what the screen showed; Cancel does not ask about it.
    const Gem_Rec& g = CurrentGem;
    const bool diamond = isDiamond();
    if (WeighingMethod != 1 &&
        ((g.numGirdle < 0 && diamond) || (g.numBulge < 0 && !diamond && BulgePresentChoice == 1) ||
         (g.numCurvature < 0 && IsCabochonCut(g.numCutMethod) != kFalse)))
        return true;
    // A shape, cut or species changed since the last store changes the estimate.
    const auto [stone, total] = WeightsToStore();
    return stone != CurrentGem.numStone_Weight || total != CurrentGem.numTotal_Weight;
}

// ---- Validation ---------------------------------------------------------------------------

bool frmGemWeight::ValidateWeightScreen() {
    if (txtQuantity->text().toInt() < 1) {
        ShowWarningMessage(msg::Qty1, QStringLiteral("1"));
        txtQuantity->setFocus();
        return false;
    }
    if (MountedChoice < 0) {
        ShowWarningMessage(msg::Mnt1);
        txtQuantity->setFocus();
        return false;
    }
    if (WeighingMethod < 0) {
        ShowWarningMessage(msg::Wgt2);
        txtQuantity->setFocus();
        return false;
    }
    if (WeighingMethod == 0 || WeighingMethod == 1) {
        QLineEdit* box = WeighingMethod == 0 ? txtGivenStoneWeight : txtGivenTotalWeight;
        const float w = ParseLocaleNumber(box->text());
        if (w < 0.01f) {
            if (isDiamond()) {
                ShowWarningMessage(msg::Wgt1, kWeightRange);
                box->setFocus();
                return false;
            }
            if (!ConfirmOperation(GetLabelText(lbl::ConfirmZeroWeight), lbl::ConfirmZeroWeight))
                return false;
            grpActual->choose(1);
        }
        if (w > 99.99f) {
            ShowWarningMessage(msg::Wgt1, kWeightRange);
            box->setFocus();
            return false;
        }
    } else {
        grpActual->choose(1);
    }
    if (ActualEstimatedChoice < 0) {
        ShowWarningMessage(msg::Act1);
        txtQuantity->setFocus();
        return false;
    }
    if (WeighingMethod != 1 && !ValidateWeightMeasurements())
        return false;
    if (WeighingMethod == 2 && !ValidateEstimateInputs())
        return false;
    return true;
}

bool frmGemWeight::ValidateWeightMeasurements() {
    const Gem_Rec& g = CurrentGem;
    const bool twoWidths = IsTwoWidthShape(g.numShape) != kFalse;
    struct Check {
        QLineEdit* box;
        MsgCode code;
    };
    std::vector<Check> checks = {{txtLength, msg::Len1}, {txtWidth, msg::Wid1}};
    if (twoWidths)
        checks.push_back({txtWidth2, msg::Wid1});
    checks.push_back({txtDepth, msg::Dep1});
    for (const Check& c : checks) {
        if (c.box->text().isEmpty())
            continue;
        const float v = ParseLocaleNumber(c.box->text());
        if (v < 0.1f || v > 99.99f) {
            ShowWarningMessage(c.code, kRange);
            c.box->setFocus();
            return false;
        }
    }
    // The stored length is never below the width (nor the first width below the second).
    const auto swapIfBelow = [](QLineEdit* larger, QLineEdit* smaller) {
        if (ParseLocaleNumber(larger->text()) < ParseLocaleNumber(smaller->text())) {
            const QString t = larger->text();
            larger->setText(smaller->text());
            smaller->setText(t);
        }
    };
    if (twoWidths)
        swapIfBelow(txtWidth, txtWidth2);
    else
        swapIfBelow(txtLength, txtWidth);

    struct Proportion {
        QLineEdit* box;
        LabelKey label;
        float low, high;
        const char* range;
    };
    const Proportion proportions[] = {
        {txtTablePercent, lbl::TableOutsideRange, 40, 80, "40 to 80"},
        {txtPavilionDepthPercent, lbl::PavilionOutsideRange, 30, 60, "30 to 60"},
        {txtCrownAngle, lbl::CrownOutsideRange, 20, 40, "20 to 40"},
    };
    for (const Proportion& p : proportions) {
        if (p.box->text().isEmpty())
            continue;
        const float v = ParseLocaleNumber(p.box->text());
        if (v >= p.low && v <= p.high)
            continue;
        const QString question = GetLabelText(p.label) + QLatin1Char(' ') + QLatin1String(p.range);
        if (!ConfirmOperation(question, p.label)) {
            p.box->setFocus();
            return false;
        }
    }

    if (!isDiamond())
        return true;
    if (GirdleVisibleChoice < 0) {
        ShowWarningMessage(msg::Grd4);
        HScrollGirdle->setFocus();
        return false;
    }
    if (GirdleVisibleChoice == 0)
        return true;
    if (GirdleDescriptionChoice == 4 && TrimBlanks(txtGirdle2->text()).isEmpty()) {
        ShowWarningMessage(msg::Grd2);
        txtGirdle2->setFocus();
        return false;
    }
    int checked = 0;
    for (QCheckBox* c : chkGirdle)
        checked += IsChecked(c) ? 1 : 0;
    if (checked > 2) {
        ShowWarningMessage(msg::Grd3, QStringLiteral(" 2."));
        chkGirdle[0]->setFocus();
        return false;
    }
    return true;
}

bool frmGemWeight::ValidateEstimateInputs() {
    const Gem_Rec& g = CurrentGem;
    const auto fail = [](MsgCode code, QLineEdit* box) {
        ShowWarningMessage(code, kRange);
        box->setFocus();
        return false;
    };
    if (IsRoundShape(g.numShape) != kFalse) {
        if (txtLength->text().isEmpty() && txtWidth->text().isEmpty())
            return fail(msg::Len2, txtLength);
    } else {
        if (txtLength->text().isEmpty())
            return fail(msg::Len1, txtLength);
        if (txtWidth->text().isEmpty())
            return fail(msg::Wid1, txtWidth);
    }
    if (IsTwoWidthShape(g.numShape) != kFalse && txtWidth2->text().isEmpty())
        return fail(msg::Wid1, txtWidth2);
    if (txtDepth->text().isEmpty())
        return fail(msg::Dep1, txtDepth);
    return true;
}

// ---- Store --------------------------------------------------------------------------------

void frmGemWeight::StoreWeightScreen() {
    Gem_Rec& g = CurrentGem;
    const bool diamond = isDiamond();
    const auto chosenCaption = [](const auto& options, int16_t choice) {
        return choice >= 0 && size_t(choice) < options.size() ? caption(options[size_t(choice)])
                                                              : QString();
    };
    const auto [stone, total] = WeightsToStore();

    g.numQuantity = int16_t(txtQuantity->text().toInt());
    g.txtQuantity = txtQuantity->text();
    g.numMounted_Unmounted = MountedChoice;
    g.txtMounted_Unmounted = chosenCaption(btnMountedUnmounted, MountedChoice);
    g.numType_Of_Weight = WeighingMethod;
    g.txtType_Of_Weight = chosenCaption(btnWeight, WeighingMethod);

    g.txtStone_Weight = WeighingMethod == 0 ? txtGivenStoneWeight->text() : QString();
    g.txtTotal_Weight = WeighingMethod == 1 ? txtGivenTotalWeight->text() : QString();
    g.numStone_Weight = stone;
    g.numTotal_Weight = total;

    g.numActual_Estimated = ActualEstimatedChoice;
    g.txtActual_Estimated = chosenCaption(btnActualEstimated, ActualEstimatedChoice);

    if (WeighingMethod == 1) {
        // A given total weight carries no measurements.
        for (auto [num, txt] :
             {std::pair{&g.numLength, &g.txtLength}, std::pair{&g.numWidth, &g.txtWidth},
              std::pair{&g.numWidth2, &g.txtWidth2}, std::pair{&g.numDepth, &g.txtDepth},
              std::pair{&g.numPavilion_Depth_Percent, &g.txtPavilion_Depth_Percent},
              std::pair{&g.numCrown_Angle, &g.txtCrown_Angle}}) {
            *num = -1;
            txt->clear();
        }
        for (auto [num, txt] : {std::pair{&g.numTable_Percent, &g.txtTable_Percent},
                                std::pair{&g.numGirdleVisible, &g.txtGirdleVisible},
                                std::pair{&g.numGirdle2, &g.txtGirdle2},
                                std::pair{&g.numBulgePresent, &g.txtBulgePresent}}) {
            *num = -1;
            txt->clear();
        }
        g.txtReference.clear();
        g.numGirdle = g.numBulge = g.numCurvature = -1;
        clearGirdleFlags(g);
        return;
    }

    const auto measure = [](QLineEdit* box, float& num, QString& txt) {
        txt = box->text();
        num = ParseLocaleNumber(txt);
    };
    measure(txtLength, g.numLength, g.txtLength);
    measure(txtWidth, g.numWidth, g.txtWidth);
    measure(txtWidth2, g.numWidth2, g.txtWidth2);
    measure(txtDepth, g.numDepth, g.txtDepth);
    g.txtTable_Percent = txtTablePercent->text();
    g.numTable_Percent = int16_t(ParseLocaleNumber(g.txtTable_Percent));
    measure(txtPavilionDepthPercent, g.numPavilion_Depth_Percent, g.txtPavilion_Depth_Percent);
    measure(txtCrownAngle, g.numCrown_Angle, g.txtCrown_Angle);

    g.numGirdle = int16_t(HScrollGirdle->value());
    if (diamond) {
        g.numGirdleVisible = GirdleVisibleChoice;
        g.txtGirdleVisible = chosenCaption(btnVisible, GirdleVisibleChoice);
        if (GirdleVisibleChoice < 1) {
            g.numGirdle2 = -1;
            g.txtGirdle2.clear();
            clearGirdleFlags(g);
        } else {
            g.numGirdle2 = GirdleDescriptionChoice;
            g.txtGirdle2 = GirdleDescriptionChoice == 4
                               ? txtGirdle2->text()
                               : chosenCaption(btnGirdle2, GirdleDescriptionChoice);
            for (int i = 0; i < kGirdleCount; ++i) {
                const bool on = IsChecked(chkGirdle[size_t(i)]);
                g.Girdles[size_t(i)] =
                    Flag_Rec{toFlag(on), on ? chkGirdle[size_t(i)]->text() : QString()};
            }
        }
    } else {
        g.numGirdleVisible = -1;
        g.txtGirdleVisible.clear();
        g.numGirdle2 = -1;
        g.txtGirdle2.clear();
        clearGirdleFlags(g);
    }

    g.numBulge = int16_t(HScrollBulge->value());
    if (!diamond) {
        g.numBulgePresent = BulgePresentChoice;
        g.txtBulgePresent = chosenCaption(btnPresent, BulgePresentChoice);
    } else {
        g.numBulgePresent = -1;
        g.txtBulgePresent.clear();
    }
    g.numCurvature =
        IsCabochonCut(g.numCutMethod) != kFalse ? int16_t(HScrollCurvature->value()) : -1;
    g.txtReference = txtReference->text();
}

// ---- OK and Cancel ------------------------------------------------------------------------

void frmGemWeight::cmdOk_Click() {
    if (!ValidateWeightScreen())
        return;
    const platform::Hourglass hourglass;
    if (IsWeightScreenChangedForStore()) {
        StepModified = kTrue;
        StoreWeightScreen();
    }
    CloseFormOk();
}

void frmGemWeight::cmdCancel_Click() {
    if (IsWeightScreenChanged() && !ConfirmDiscardChanges())
        return;
    CloseFormCancel();
}

} // namespace quillon
