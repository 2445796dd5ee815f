/*
 * Builds the watch attributes form, fills it from the shared record CurrentWatch and writes it
 * back. The constructor only creates and places the controls; Form_Load then calls
 * LoadWatchAttributes to put the record's values into them. While the user edits, the entries live
 * in the controls alone. Next validates first, then compares, and stores only when something
 * differs, while Cancel makes the same comparison to decide whether to ask. Loading, comparing and
 * storing go over the same entries, so a new field has to be added to all three.
 */
#include "quillon/sections/watch/frmWatched.h"

#include "core/MessageCodes.h"
#include "common/ScreenNames.h"
#include "common/ScreenParts.h"
#include "common/TextBoxes.h"
#include "common/modDispatch.h"
#include "core/modIniErr.h"
#include "common/modInit.h"
#include "common/modInput.h"
#include "core/modService.h"
#include "core/records.h"
#include "platform/Hourglass.h"
#include "platform/dao/Collation.h"
#include "quillon/sections/watch/WatchParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>

namespace quillon {
namespace {

using namespace watchparts;

// Every group top to bottom; the stored number is the index.
const Option kTypes[frmWatched::kTypeCount] = {{0, "Wrist Watch", ""},
                                               {1, "Pocket Watch", "cover"},
                                               {2, "Pendent Watch", ""},
                                               {3, "Stop Watch", ""},
                                               {4, "other...", "other"}};
// The index becomes numWithCover, and the button's caption is stored beside it as txtWithCover, so
// rewording an entry also changes what new records hold.
const char* const kCovers[frmWatched::kCoverCount] = {"With cover", "Without cover"};
const Option kSizeGenders[frmWatched::kSizeGenderCount] = {
    {0, "Mini", ""},  {1, "Small", ""}, {2, "Ladies", ""},       {3, "Mid Size", ""},
    {4, "Men's", ""}, {5, "Large", ""}, {6, "other...", "other"}};
const Option kDisplays[frmWatched::kDisplayCount] = {
    {0, "Analog", ""}, {1, "Digital", ""}, {2, "other...", "other"}};
const Option kShapes[frmWatched::kShapeCount] = {{0, "Octagon", ""},   {1, "Oval", ""},
                                                 {2, "Rectangle", ""}, {3, "Round", ""},
                                                 {4, "Square", ""},    {5, "other...", "other"}};
const Option kCrystals[frmWatched::kCrystalCount] = {{0, "Glass", ""},
                                                     {1, "Plastic", ""},
                                                     {2, "Sapphire", ""},
                                                     {3, "Mineral", ""},
                                                     {4, "other...", "other"}};

// Shown in the diameter warning; it has to agree with the limits tested in
// ValidateWatchAttributes.
const QString kDiameterRange = QStringLiteral("0.1 to 99.99");
// Offsets in twips inside a frame: the first option sits 300 down and each further one 300 lower,
// so a group of five has its options at 300, 600, 900, 1200 and 1500.
constexpr int kFirstTop = 300;
constexpr int kStep = 300;

// The number of watches a quantity text stands for: its leading number, as a whole count.
int16_t quantityOf(const QString& text) {
    // The clamp comes before the cast because converting a double outside the range of int16_t is
    // undefined in C++. The cast drops the fraction: 2.9 counts as 2, and 0.5 as 0, which
    // validation then refuses.
    return int16_t(std::clamp(LeadingNumber(text), -32768.0, 32767.0));
}

// The brands of the brand list without the loader's spare last entry, their blanks trimmed,
// sorted in the user's language, case ignored.
QStringList brandList() {
    QStringList brands;
    // The bound is i + 1, so a list of four names gives the first three, and a list with one entry
    // or none gives no brands.
    for (qsizetype i = 0; i + 1 < WatchBrandNames.size(); ++i)
        brands << TrimBlanks(WatchBrandNames[i]);
    // The stable sort leaves names that compare as equal, such as two spellings differing only in
    // case, in the order of the brand list.
    std::stable_sort(brands.begin(), brands.end(), [](const QString& a, const QString& b) {
        return platform::dao::compareInSortOrder(a, b) < 0;
    });
    return brands;
}

} // namespace

frmWatched::frmWatched() {
    setWindowTitle(QStringLiteral("QUILLON - Watch Attributes"));

    lblQuantity = makeLabel(this, QStringLiteral("Number of items of this type:"), "lblQuantity");
    place(lblQuantity, 120, 135, 2655, 255);
    txtQuantity = makeNumberBox(this, "txtQuantity", 3, false);
    place(txtQuantity, 2835, 90, 645, 285);

    // ---- Type, with the cover pair below it ----
    fraType =
        attributes::MakeFrame(this, "fraType", QStringLiteral("Type:"), 60, 480, 2235, 2640, true);
    // The option groups are children of the form, while their buttons are children of the frames.
    typeGroup = new OptionGroup(this);
    txtType = pearlparts::addGroup(fraType, typeGroup, btnType, "btnType", kTypes, "txtType",
                                   kFirstTop, kStep, 1995);
    // The cover buttons get a panel of their own inside the type frame. Radio buttons with the
    // same parent exclude each other by default in Qt, so a separate parent keeps the cover choice
    // apart from the type choice, and hiding the panel hides both buttons together.
    fraWithCover = new QWidget(fraType);
    fraWithCover->setObjectName(QStringLiteral("fraWithCover"));
    place(fraWithCover, 240, 1860, 1875, 660);
    coverGroup = new OptionGroup(this);
    coverGroup->setClearable(false);
    for (int16_t i = 0; i < kCoverCount; ++i) {
        auto* b =
            attributes::PlainChild(new QRadioButton(QString::fromLatin1(kCovers[i]), fraWithCover));
        b->setObjectName(QStringLiteral("btnCover_%1").arg(i));
        // Positions count from the panel's top, not the frame's: the two buttons lie at 45 and
        // 345.
        place(b, 0, 45 + i * kStep, 1815, kOptionHeight);
        coverGroup->add(b, i);
        btnCover[size_t(i)] = b;
    }

    // ---- Displays ----
    fraDisplay = attributes::MakeFrame(this, "fraDisplay", QStringLiteral("Display:"), 60, 3165,
                                       2235, 1275, true);
    txtDisplay = addChecks(fraDisplay, chkDisplay, "chkDisplay", kDisplays, "txtDisplay", 120,
                           kFirstTop, kStep, 1995);
    for (int16_t i = 0; i < kDisplayCount; ++i)
        connect(chkDisplay[size_t(i)], &QCheckBox::clicked, this,
                [this, i] { chkDisplay_Click(i); });

    // ---- Size or gender, with the diameter ----
    fraSizeGender = attributes::MakeFrame(this, "fraSizeGender", QStringLiteral("Size/Gender:"),
                                          2340, 480, 2235, 2880, true);
    sizeGenderGroup = new OptionGroup(this);
    txtSizeGender =
        pearlparts::addGroup(fraSizeGender, sizeGenderGroup, btnSizeGender, "btnSizeGender",
                             kSizeGenders, "txtSizeGender", kFirstTop, kStep, 1995);
    lblDiameter = attributes::PlainChild(
        makeLabel(fraSizeGender, QStringLiteral("Diameter:"), "lblDiameter"));
    place(lblDiameter, 120, 2490, 915, 255);
    txtDiameter = makeNumberBox(fraSizeGender, "txtDiameter", 5, true);
    place(txtDiameter, 1050, 2445, 645, 285);
    lblDiameterUnit =
        attributes::PlainChild(makeLabel(fraSizeGender, QStringLiteral("mm."), "lblDiameterUnit"));
    place(lblDiameterUnit, 1740, 2490, 435, 255);

    // ---- Shape and crystal ----
    fraShape = attributes::MakeFrame(this, "fraShape", QStringLiteral("Shape:"), 4620, 480, 2055,
                                     2100, true);
    shapeGroup = new OptionGroup(this);
    txtShape = pearlparts::addGroup(fraShape, shapeGroup, btnShape, "btnShape", kShapes, "txtShape",
                                    kFirstTop, kStep, 1815);
    fraCrystal = attributes::MakeFrame(this, "fraCrystal", QStringLiteral("Crystal:"), 4620, 2625,
                                       2055, 1815, true);
    crystalGroup = new OptionGroup(this);
    txtCrystal = pearlparts::addGroup(fraCrystal, crystalGroup, btnCrystal, "btnCrystal", kCrystals,
                                      "txtCrystal", kFirstTop, kStep, 1815);

    // ---- Brand, model and serial number ----
    fraBrand = attributes::MakeFrame(this, "fraBrand", QStringLiteral("Brand:"), 6720, 480, 2295,
                                     705, true);
    lstBrand = new QComboBox(fraBrand);
    lstBrand->setObjectName(QStringLiteral("lstBrand"));
    // Editable, so that a brand missing from the list can still be typed.
    lstBrand->setEditable(true);
    // The box keeps the typed text within what the record holds; it keeps its cursor on focus.
    lstBrand->setLineEdit(makeTextBox(lstBrand, "lstBrandText", 50, false));
    // Without this, pressing Enter in the box would add the typed brand to the drop-down list.
    lstBrand->setInsertPolicy(QComboBox::NoInsert);
    lstBrand->setMaxVisibleItems(15);
    place(lstBrand, 120, 270, 2055, 315);
    lblModel = makeLabel(this, QStringLiteral("Model Number:"), "lblModel");
    place(lblModel, 6780, 1290, 2175, 255);
    txtModel = makeTextBox(this, "txtModel", 50);
    place(txtModel, 6780, 1545, 2175, 285);
    lblSerial = makeLabel(this, QStringLiteral("Serial Number:"), "lblSerial");
    place(lblSerial, 6780, 1935, 2175, 255);
    txtSerial = makeTextBox(this, "txtSerial", 50);
    place(txtSerial, 6780, 2190, 2175, 285);

    cmdCancel = makeButton(this, "cmdCancel", QStringLiteral("&Cancel"));
    place(cmdCancel, 6900, 4065, 975, 375);
    cmdOk = makeButton(this, "cmdOk", QStringLiteral("&Next >>"));
    place(cmdOk, 7980, 4065, 975, 375);
    setDefaultButton(cmdOk);
    setCancelButton(cmdCancel);
    // The designed controls reach 4440 twips down: the inside holds them.
    setSizeTwips(9135, 4530 + platform::kFrameHeightTwips);

    // The type group is the one group with handlers here, because the cover panel's visibility
    // follows the type.
    connect(typeGroup, &OptionGroup::Click, this, &frmWatched::btnType_Click);
    connect(typeGroup, &OptionGroup::DblClick, this, &frmWatched::btnType_DblClick);
    connect(cmdOk, &QPushButton::clicked, this, &frmWatched::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmWatched::cmdCancel_Click);
}

void frmWatched::Form_Load() { LoadWatchAttributes(); }

void frmWatched::LoadWatchAttributes() {
    const Watch_Rec& w = CurrentWatch;
    // -1 means no choice. The cover group depends on this reset: it is set below only when the
    // record holds a cover number, so an earlier choice would otherwise stay.
    for (OptionGroup* g : {typeGroup, coverGroup, sizeGenderGroup, shapeGroup, crystalGroup})
        g->choose(-1);
    // Emptied first, so that loading again does not list every brand twice.
    lstBrand->clear();
    lstBrand->addItems(brandList());
    // Qt selects the first item when an empty combo box is filled; this undoes that before the
    // record's brand is put in as text, whether or not the list has it.
    lstBrand->setCurrentIndex(-1);

    txtQuantity->setText(w.txtQuantity);
    LoadGroup(typeGroup, kTypeOther, txtType, w.numType, w.txtType);
    if (w.numWithCover >= 0)
        coverGroup->choose(w.numWithCover);
    lstBrand->setEditText(w.txtBrand);
    txtModel->setText(w.txtModel);
    txtSerial->setText(w.txtSerial);
    LoadGroup(sizeGenderGroup, kSizeGenderOther, txtSizeGender, w.numSizeGender, w.txtSizeGender);
    txtDiameter->setText(w.txtDiameter);
    // QCheckBox emits clicked for the user's clicks but not for setChecked, so the handler is
    // passed in for ticks that are set by code.
    loadChecks(chkDisplay, w.Displays, kDisplayOther, txtDisplay,
               [this](int16_t i) { chkDisplay_Click(i); });
    LoadGroup(shapeGroup, kShapeOther, txtShape, w.numShape, w.txtShape);
    LoadGroup(crystalGroup, kCrystalOther, txtCrystal, w.numCrystal, w.txtCrystal);
}

// Asks for the panel's own state. isVisible would also be false whenever the form around the panel
// is not showing, and the cover would then be neither required nor stored.
bool frmWatched::CoverShown() const { return !fraWithCover->isHidden(); }

// In kTypes only Pocket Watch carries the word "cover", so a click on another type hides the
// panel. The cover choice itself is not cleared: it shows again on return to Pocket Watch, and
// storing ignores it while the panel is hidden.
void frmWatched::btnType_Click(int16_t index) {
    fraWithCover->setVisible(btnType[size_t(index)]->property("Tag").toString() ==
                             QLatin1String("cover"));
}

// With the panel hidden, validation no longer asks for a cover and storing writes -1 for it.
void frmWatched::btnType_DblClick(int16_t index) {
    if (btnType[size_t(index)]->property("Tag").toString() == QLatin1String("cover"))
        fraWithCover->hide();
}

// Only the "other..." box has a text box that depends on it; the other displays need no handling.
void frmWatched::chkDisplay_Click(int16_t index) {
    if (index == kDisplayOther)
        otherBoxClicked(chkDisplay[size_t(index)], txtDisplay);
}

// Quantity and diameter are compared as typed text, not as numbers: "02" against a stored "2"
// counts as a change. The numbers derived from those texts need no test of their own. An entry
// left out here would be dropped by Next and lost without a question on Cancel.
bool frmWatched::IsWatchAttributesChanged() const {
    const Watch_Rec& w = CurrentWatch;
    return txtQuantity->text() != w.txtQuantity ||
           GroupDiffers(typeGroup, kTypeOther, txtType, w.numType, w.txtType) ||
           coverGroup->selected() != w.numWithCover || lstBrand->currentText() != w.txtBrand ||
           txtModel->text() != w.txtModel || txtSerial->text() != w.txtSerial ||
           GroupDiffers(sizeGenderGroup, kSizeGenderOther, txtSizeGender, w.numSizeGender,
                        w.txtSizeGender) ||
           txtDiameter->text() != w.txtDiameter ||
           checksDiffer(chkDisplay, w.Displays, kDisplayOther, txtDisplay) ||
           GroupDiffers(shapeGroup, kShapeOther, txtShape, w.numShape, w.txtShape) ||
           GroupDiffers(crystalGroup, kCrystalOther, txtCrystal, w.numCrystal, w.txtCrystal);
}

// Stops at the first failure, so the user sees one warning at a time. Each "other..." text is
// tested only after its group is known to have a choice.
bool frmWatched::ValidateWatchAttributes() {
    // A failure: its warning, and the focus where the user corrects it.
    const auto fail = [](MsgCode code, QWidget* focus, const QString& detail = {}) {
        ShowWarningMessage(code, detail);
        if (focus)
            focus->setFocus();
        return false;
    };
    // Uses the same conversion as StoreWatchAttributes, so the number tested is the number that
    // would be stored.
    if (quantityOf(txtQuantity->text()) < 1)
        return fail(msg::Qty1, txtQuantity, QStringLiteral("1"));
    // No single control is at fault when a group has no choice, so the focus stays where it is.
    if (typeGroup->selected() < 0)
        return fail(msg::Wtp1, nullptr);
    if (OtherTextMissing(typeGroup, kTypeOther, txtType))
        return fail(msg::Wtp2, txtType);
    if (CoverShown() && coverGroup->selected() < 0)
        return fail(msg::Cvr1, nullptr);
    if (TrimBlanks(lstBrand->currentText()).isEmpty())
        return fail(msg::Brn1, lstBrand);
    if (sizeGenderGroup->selected() < 0)
        return fail(msg::Wsg1, nullptr);
    // The diameter is optional, but one that is given must be in range. Both limits are allowed:
    // 0.1 and 99.99 pass, 0.05 and 100 fail.
    if (!txtDiameter->text().isEmpty()) {
        const float diameter = ParseLocaleNumber(txtDiameter->text());
        if (diameter < 0.1f || diameter > 99.99f)
            return fail(msg::Dia1, txtDiameter, kDiameterRange);
    }
    if (OtherTextMissing(sizeGenderGroup, kSizeGenderOther, txtSizeGender))
        return fail(msg::Wsg2, txtSizeGender);
    // Displays are check boxes, so several may be ticked, but at least one must be.
    if (!anyTicked(chkDisplay))
        return fail(msg::Dsp1, chkDisplay[0]);
    if (IsChecked(chkDisplay[size_t(kDisplayOther)]) && blank(txtDisplay))
        return fail(msg::Dsp2, txtDisplay);
    if (shapeGroup->selected() < 0)
        return fail(msg::Shp1, nullptr);
    if (OtherTextMissing(shapeGroup, kShapeOther, txtShape))
        return fail(msg::Shp2, txtShape);
    if (crystalGroup->selected() < 0)
        return fail(msg::Cry1, nullptr);
    if (OtherTextMissing(crystalGroup, kCrystalOther, txtCrystal))
        return fail(msg::Cry2, txtCrystal);
    // A missing model is a question rather than an error. It comes last, so it is asked only once
    // everything else has passed; a refusal keeps the user on this screen.
    if (TrimBlanks(txtModel->text()).isEmpty() && !ConfirmLabel(lbl::WatchNoModel)) {
        txtModel->setFocus();
        return false;
    }
    return true;
}

// Does no checking of its own; cmdOk_Click calls it after validation has passed.
void frmWatched::StoreWatchAttributes() {
    Watch_Rec& w = CurrentWatch;
    // Both the count and the typed text are kept: "2.5" gives the count 2 and the text "2.5", and
    // the text is what loading and comparing use.
    w.numQuantity = quantityOf(txtQuantity->text());
    w.txtQuantity = txtQuantity->text();
    w.numType = typeGroup->selected();
    w.txtType = GroupText(typeGroup, kTypeOther, txtType);
    if (CoverShown()) {
        w.numWithCover = coverGroup->selected();
        // The test keeps -1 from being used as an array index.
        w.txtWithCover = w.numWithCover < 0 ? QString() : btnCover[size_t(w.numWithCover)]->text();
    } else {
        w.numWithCover = -1;
        w.txtWithCover.clear();
    }
    w.txtBrand = lstBrand->currentText();
    w.txtModel = txtModel->text();
    w.txtSerial = txtSerial->text();
    w.numSizeGender = sizeGenderGroup->selected();
    w.txtSizeGender = GroupText(sizeGenderGroup, kSizeGenderOther, txtSizeGender);
    if (txtDiameter->text().isEmpty()) {
        // -1 marks "no diameter"; it cannot be mistaken for an entry, since validation accepts
        // nothing below 0.1.
        w.numDiameter = -1;
        w.txtDiameter.clear();
    } else {
        w.numDiameter = ParseLocaleNumber(txtDiameter->text());
        w.txtDiameter = txtDiameter->text();
    }
    storeChecks(chkDisplay, w.Displays, kDisplayOther, txtDisplay);
    w.numShape = shapeGroup->selected();
    w.txtShape = GroupText(shapeGroup, kShapeOther, txtShape);
    w.numCrystal = crystalGroup->selected();
    w.txtCrystal = GroupText(crystalGroup, kCrystalOther, txtCrystal);
}

void frmWatched::cmdOk_Click() {
    if (!ValidateWatchAttributes())
        return;
    // Created after validation, whose warnings and question wait for the user; it lasts until the
    // method returns, past the call of the next screen.
    const platform::Hourglass hourglass;
    if (IsWatchAttributesChanged()) {
        // Only ever set here: passing through without a change leaves an earlier mark as it was.
        StepModified = kTrue;
        StoreWatchAttributes();
    }
    CallForm(screens::frmWatchColors, -1);
}

// Nothing has to be undone, since the edits have not reached CurrentWatch. If the user declines to
// discard them, the form stays open with its entries.
void frmWatched::cmdCancel_Click() {
    if (IsWatchAttributesChanged() && !ConfirmDiscardChanges())
        return;
    CloseFormCancel();
}

} // namespace quillon
