/*
 * Builds the appraisal type screen, fills it from CurrentJewelry and writes the choices back there
 * on Next. Form_Load first fixes multi_, which decides how the screen is filled, checked and left.
 * Next runs valid(), then changed(), and calls store() only when something differs; Cancel uses
 * the same changed() to decide whether to ask. The hidden state of fraId is shared by these three:
 * a hidden frame means that its boxes are neither checked nor compared, and are stored empty.
 */
#include "quillon/frmCertype.h"

#include "common/ScreenNames.h"
#include "common/modDispatch.h"
#include "core/modIniErr.h"
#include "common/modInput.h"
#include "core/modService.h"
#include "core/records.h"
#include "data/modDB.h"
#include "quillon/ItemChain.h"
#include "common/ScreenParts.h"
#include "common/TextBoxes.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <vector>

namespace quillon {
namespace {

// The entry of PrintLabels that stands in the number box when several items share one certificate.
constexpr int kPrintLabelMultiItem = 81;

// The printed-component boxes by flag index (0 cover letter, 1 limiting conditions,
// 2 appendix, 3 certificate) with their place from the top.
struct ComponentBox {
    const char* caption;
    int row;
};
// The order here is the flag index, so it must not be rearranged to change the screen; only row
// does that. Appendix is flag 2 in row 3, top 270 + 3 * 345 = 1305, below Certificate, flag 3 in
// row 2, at 960.
constexpr ComponentBox kComponents[4] = {
    {"Cover Letter", 0}, {"Limiting Conditions", 1}, {"Appendix", 3}, {"Certificate", 2}};

QGroupBox* frameBox(QWidget* parent, const char* name, const QString& caption) {
    auto* f = new QGroupBox(caption, parent);
    f->setObjectName(QString::fromLatin1(name));
    return f;
}

QLineEdit* labelledBox(QGroupBox* frame, const char* name, const char* caption, int top,
                       int maxLength) {
    place(makeLabel(frame, QString::fromLatin1(caption)), 120, top + 45, 1335, 255);
    QLineEdit* box = makeTextBox(frame, name, maxLength);
    place(box, 1470, top, 2415, 315);
    return box;
}

// A drawn number in the box, or a failure reported with the database's reason (the box
// then keeps what it held, and an empty number is refused at Next).
void drawNumberInto(QLineEdit* box) {
    try {
        // The number is fetched and formatted before setText runs, so an exception on the way
        // cannot leave the box half changed.
        box->setText(FormatCertificateNumber(GetNextCertificateNumber(true)));
    } catch (const platform::dao::DaoError& e) {
        ShowDatabaseFailure(e);
    }
}

} // namespace

frmCertype::frmCertype() {
    setWindowTitle(QStringLiteral("QUILLON - Appraisal Type"));
    place(makeLabel(this, QStringLiteral("Define Appraisal Type and Structure:")), 120, 60, 5000,
          255);
    lblClient = makeLabel(this, QString(), "lblClient");
    place(lblClient, 5160, 60, 3720, 255);

    fraType = frameBox(this, "fraType", QStringLiteral("Appraisal Type:"));
    place(fraType, 120, 360, 4095, 4140);
    typeGroup = new OptionGroup(this);
    txtAppraisalType = makeTextBox(fraType, "txtAppraisalType", 50);
    for (int16_t i = 0; i < kTypeCount; ++i) {
        auto* b = new QRadioButton(QString::fromLatin1(kAppraisalTypes[i].caption), fraType);
        b->setObjectName(QStringLiteral("btnAppraisalType_%1").arg(i));
        b->setProperty("Tag", QString::fromLatin1(kAppraisalTypes[i].tag));
        place(b, 180, 270 + kAppraisalTypes[i].row * 345, 2055, 300);
        btnAppraisalType[i] = b;
        // The id given to the group is the index in kAppraisalTypes, which is also what the record
        // stores. The row only places the button, so buttons may stand in another order than their
        // ids.
        typeGroup->add(b, i);
    }
    // Level with the buttons of row 10, at 270 + 3450 = 3720. The row is written out here, so a
    // change of rows in kAppraisalTypes does not move this box.
    place(txtAppraisalType, 2175, 270 + 10 * 345, 1800, 315);
    typeGroup->setOtherBox(txtAppraisalType);

    fraAssign = frameBox(this, "fraAssign", QStringLiteral("Certificate Number:"));
    place(fraAssign, 4335, 360, 4545, 825);
    txtCertNo = makeTextBox(fraAssign, "txtCertNo", 50);
    place(txtCertNo, 120, 330, 2295, 315);
    cmdAssign = makeButton(fraAssign, "cmdAssign", QStringLiteral("<<  Assign New Number"));
    // 30 twips wider than designed: the caption needs them in the screen font.
    place(cmdAssign, 2535, 285, 1920, 405);

    fraPrintedComponent =
        frameBox(this, "fraPrintedComponent", QStringLiteral("Components to Print:"));
    place(fraPrintedComponent, 4335, 1260, 2175, 1695);
    for (int i = 0; i < 4; ++i) {
        auto* c = new QCheckBox(QString::fromLatin1(kComponents[i].caption), fraPrintedComponent);
        c->setObjectName(QStringLiteral("chkPrintedComponent_%1").arg(i));
        place(c, 120, 270 + kComponents[i].row * 345, 1935, 300);
        chkPrintedComponent[i] = c;
    }

    fraPrices = frameBox(this, "fraPrices", QStringLiteral("Today's Price (per ounce):"));
    place(fraPrices, 6585, 1260, 2295, 1695);
    // Addresses of the three members, so that one loop can build the boxes and assign them. The
    // names and captions below must keep the same order of metals, or a member would point to the
    // box of another metal.
    QLineEdit** prices[3] = {&txtTodayGold, &txtTodayPlatinum, &txtTodaySilver};
    const char* priceNames[3] = {"txtTodayGold", "txtTodayPlatinum", "txtTodaySilver"};
    const char* priceCaptions[3] = {"Gold:", "Platinum:", "Silver:"};
    for (int i = 0; i < 3; ++i) {
        place(makeLabel(fraPrices, QString::fromLatin1(priceCaptions[i])), 120, 315 + i * 360, 840,
              255);
        place(makeLabel(fraPrices, QStringLiteral("$")), 975, 315 + i * 360, 150, 255);
        QLineEdit* box = makeTextBox(fraPrices, priceNames[i], 8);
        SetupNumberBox(box, true);
        place(box, 1140, 270 + i * 360, 1035, 315);
        *prices[i] = box;
    }
    lblTodayGold = makeLabel(fraPrices, QStringLiteral("Update Needed"), "lblTodayGold");
    lblTodayGold->setStyleSheet(QStringLiteral("color: #c00000;"));
    place(lblTodayGold, 120, 1365, 2055, 255);
    lblTodayGold->hide();

    fraReference = frameBox(this, "fraReference", QStringLiteral("Reference:"));
    place(fraReference, 4335, 3030, 4545, 1470);
    place(makeLabel(fraReference, QStringLiteral("(e.g., sales receipt)")), 120, 300, 4200, 255);
    txtAppraisalReference = makeTextBox(fraReference, "txtAppraisalReference", 50);
    place(txtAppraisalReference, 120, 600, 4305, 315);

    fraId = frameBox(this, "fraId", QStringLiteral("Identification:"));
    place(fraId, 120, 4575, 4095, 1380);
    txtExecutor = labelledBox(fraId, "txtExecutor", "Executor:", 270, 80);
    txtDeceased = labelledBox(fraId, "txtDeceased", "Deceased:", 630, 80);
    txtDOD = labelledBox(fraId, "txtDOD", "Date of death:", 990, 80);
    // Hidden until btnAppraisalType_Click meets the estate type.
    fraId->hide();

    cmdCancel = makeButton(this, "cmdCancel", QStringLiteral("&Cancel"));
    place(cmdCancel, 5835, 5535, 1455, 420);
    cmdOk = makeButton(this, "cmdOk", QStringLiteral("&Next >>"));
    place(cmdOk, 7425, 5535, 1455, 420);
    setSizeTwips(9120, 6510);
    setDefaultButton(cmdOk);
    setCancelButton(cmdCancel);

    // The keyboard follows the screen: the types from the top down, the identification that
    // an estate appraisal shows below them, then the right column from the top, then the
    // commands.
    std::vector<QWidget*> order;
    // Buttons are collected by screen row, not by index, and two types in one row follow in index
    // order. A type placed beyond row 10 would be left out of the keyboard order, so the limit has
    // to grow with the table.
    for (int row = 0; row <= 10; ++row)
        for (int16_t i = 0; i < kTypeCount; ++i)
            if (kAppraisalTypes[i].row == row)
                order.push_back(btnAppraisalType[i]);
    for (QWidget* w : {static_cast<QWidget*>(txtAppraisalType), static_cast<QWidget*>(txtExecutor),
                       static_cast<QWidget*>(txtDeceased), static_cast<QWidget*>(txtDOD),
                       static_cast<QWidget*>(txtCertNo), static_cast<QWidget*>(cmdAssign)})
        order.push_back(w);
    for (int row = 0; row < 4; ++row)
        for (int i = 0; i < 4; ++i)
            if (kComponents[i].row == row)
                order.push_back(chkPrintedComponent[i]);
    for (QWidget* w :
         {static_cast<QWidget*>(txtTodayGold), static_cast<QWidget*>(txtTodayPlatinum),
          static_cast<QWidget*>(txtTodaySilver), static_cast<QWidget*>(txtAppraisalReference),
          static_cast<QWidget*>(cmdCancel), static_cast<QWidget*>(cmdOk)})
        order.push_back(w);
    // Each call puts the second widget right after the first, so the pairs are linked from the
    // front to make one continuous chain.
    for (size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    connect(typeGroup, &OptionGroup::Click, this, &frmCertype::btnAppraisalType_Click);
    connect(typeGroup, &OptionGroup::DblClick, this, &frmCertype::btnAppraisalType_DblClick);
    connect(cmdAssign, &QPushButton::clicked, this, &frmCertype::cmdAssign_Click);
    connect(cmdOk, &QPushButton::clicked, this, &frmCertype::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmCertype::cmdCancel_Click);
}

int16_t frmCertype::chosenType() const { return typeGroup->selected(); }

// Accepts -1, the value for no choice: the range is tested before the table is read. Types are
// recognised by their tag, so captions can change without touching this test.
bool frmCertype::isOtherType(int16_t index) const {
    return index >= 0 && index < kTypeCount && QLatin1String(kAppraisalTypes[index].tag) == "other";
}

// SectionElements is read with the same index as the boxes, so its first four entries must stay in
// the order of kComponents.
void frmCertype::checkSectionDefaults() {
    for (int i = 0; i < 4; ++i)
        chkPrintedComponent[i]->setChecked(FlagToCheckValue(SectionElements[size_t(i)].Printme));
}

void frmCertype::Form_Load() {
    lblClient->setText(FormatClientName());
    // Taken once at load and kept, so that every later step treats the screen the same way even if
    // SelectedItemCount changes meanwhile.
    multi_ = SelectedItemCount > 0;
    // A combined certificate's choices are not one item's stored rows.
    unknownRows.show(
        multi_ ? QStringList()
               : UnknownRowLines(CurrentJewelry.UnknownListRows, {"3Printed_Components"}));
    // Leaves before anything is copied from CurrentJewelry: the type, the prices and the
    // identification stay as the constructor left them. The number frame is disabled as a whole,
    // which also blocks the assign button inside it.
    if (multi_) {
        checkSectionDefaults();
        fraAssign->setEnabled(false);
        fraReference->hide();
        txtCertNo->setText(PrintLabels.value(kPrintLabelMultiItem));
        return;
    }
    const Jewelry_Rec& j = CurrentJewelry;
    if (j.numAppraisal_Type >= 0) {
        typeGroup->choose(j.numAppraisal_Type);
        // For the other types the caption already says what the type is, so the stored text is not
        // put into the free text box.
        if (isOtherType(j.numAppraisal_Type))
            txtAppraisalType->setText(j.txtAppraisal_Type);
    }
    // Without a chosen type the item counts as not yet defined: it gets the layout's default
    // components and a new number. Once a type is chosen, the stored components and number are
    // shown, so reopening the screen draws no further number.
    if (chosenType() < 0) {
        checkSectionDefaults();
        drawNumberInto(txtCertNo);
    } else {
        for (int i = 0; i < 4; ++i)
            chkPrintedComponent[i]->setChecked(j.numPrinted_Component[size_t(i)] != 0);
        txtCertNo->setText(j.txtCertNo);
    }
    txtAppraisalReference->setText(j.txtAppraisal_Reference);
    txtTodayGold->setText(j.txtToday_Gold);
    txtTodayPlatinum->setText(j.txtToday_Platinum);
    txtTodaySilver->setText(j.txtToday_Silver);
    txtExecutor->setText(j.txtExecutor);
    txtDeceased->setText(j.txtDeceased);
    txtDOD->setText(j.txtDOD);
    // Prices already in the record come from an earlier visit, so one of them is enough to show
    // the reminder. A silver price alone shows it; three empty prices keep it hidden.
    lblTodayGold->setVisible(!j.txtToday_Gold.isEmpty() || !j.txtToday_Platinum.isEmpty() ||
                             !j.txtToday_Silver.isEmpty());
}

// Any type but estate hides the frame, as does index -1. The texts typed in it stay in the boxes,
// so going back to estate during the same visit brings them back.
void frmCertype::btnAppraisalType_Click(int16_t index) {
    fraId->setVisible(index >= 0 && index < kTypeCount &&
                      QLatin1String(kAppraisalTypes[index].tag) == "estate");
}

// Hides the frame whatever the type is, which also takes its three boxes out of the checks and
// makes store() clear their fields.
void frmCertype::btnAppraisalType_DblClick(int16_t) { fraId->hide(); }

void frmCertype::cmdAssign_Click() {
    if (ConfirmLabel(lbl::AssignNewNumber))
        drawNumberInto(txtCertNo);
}

// Compares the screen with the record field by field, in the form in which store() would write it.
// A number drawn at load therefore counts as a change as soon as it differs from the record's.
bool frmCertype::changed() const {
    const Jewelry_Rec& j = CurrentJewelry;
    const int16_t type = chosenType();
    if (type != j.numAppraisal_Type)
        return true;
    // Checked for the other type only; for the rest store() writes the button's caption, which
    // follows from the index compared above.
    if (isOtherType(type) && txtAppraisalType->text() != j.txtAppraisal_Type)
        return true;
    for (int i = 0; i < 4; ++i)
        if (toFlag(chkPrintedComponent[i]->isChecked()) != j.numPrinted_Component[size_t(i)])
            return true;
    if (txtCertNo->text() != j.txtCertNo ||
        txtAppraisalReference->text() != j.txtAppraisal_Reference ||
        txtTodayGold->text() != j.txtToday_Gold ||
        txtTodayPlatinum->text() != j.txtToday_Platinum ||
        txtTodaySilver->text() != j.txtToday_Silver)
        return true;
    // isHidden() tells whether the frame itself was hidden, whereas isVisible() would also be
    // false while the whole screen is not shown. Moving from estate to another type is already
    // found by the type comparison.
    return !fraId->isHidden() &&
           (txtExecutor->text() != j.txtExecutor || txtDeceased->text() != j.txtDeceased ||
            txtDOD->text() != j.txtDOD);
}

// Stops at the first problem, so the user sees one message at a time. Two kinds of checks are
// mixed: missing choices refuse outright, while blank estate details can be accepted by answering
// a question.
bool frmCertype::valid() {
    const int16_t type = chosenType();
    // store() uses the type as an index into btnAppraisalType, so -1 must be refused here.
    if (type < 0) {
        ShowWarningMessage(msg::Typ1);
        return false;
    }
    if (isOtherType(type) && IsBlankText(txtAppraisalType->text())) {
        ShowWarningMessage(msg::Typ2);
        txtAppraisalType->setFocus();
        return false;
    }
    bool anyComponent = false;
    for (QCheckBox* c : chkPrintedComponent)
        anyComponent = anyComponent || c->isChecked();
    if (!anyComponent) {
        ShowWarningMessage(msg::Prt1);
        return false;
    }
    // A combined certificate shows its caption instead of a number and needs none.
    if (!multi_ && IsBlankText(txtCertNo->text())) {
        ShowWarningMessage(msg::Crt2);
        txtCertNo->setFocus();
        return false;
    }
    if (!fraId->isHidden()) {
        const std::pair<QLineEdit*, LabelKey> estate[] = {{txtExecutor, lbl::NoExecutor},
                                                          {txtDeceased, lbl::NoDeceased},
                                                          {txtDOD, lbl::NoDateOfDeath}};
        // Each blank box asks its own question, and the first refusal keeps the screen open. With
        // only the executor filled in, two questions follow: one for the deceased and one for the
        // date of death.
        for (const auto& [box, question] : estate)
            if (IsBlankText(box->text()) && !ConfirmLabel(question))
                return false;
    }
    return true;
}

// Call only after valid() has passed, since a type of -1 would index outside the buttons. It
// changes CurrentJewelry in memory and does not itself write to the database.
void frmCertype::store() {
    Jewelry_Rec& j = CurrentJewelry;
    const int16_t type = chosenType();
    j.numAppraisal_Type = type;
    // The text is stored beside the index: the user's own words for the other type, the button's
    // caption for the rest.
    j.txtAppraisal_Type =
        isOtherType(type) ? txtAppraisalType->text() : btnAppraisalType[type]->text();
    for (int i = 0; i < 4; ++i)
        j.numPrinted_Component[size_t(i)] = toFlag(chkPrintedComponent[i]->isChecked());
    j.txtCertNo = txtCertNo->text();
    j.txtAppraisal_Reference = txtAppraisalReference->text();
    j.txtToday_Gold = txtTodayGold->text();
    j.txtToday_Platinum = txtTodayPlatinum->text();
    j.txtToday_Silver = txtTodaySilver->text();
    const bool estate = !fraId->isHidden();
    // An item that is no longer an estate appraisal loses its earlier executor, deceased and date
    // of death here.
    j.txtExecutor = estate ? txtExecutor->text() : QString();
    j.txtDeceased = estate ? txtDeceased->text() : QString();
    j.txtDOD = estate ? txtDOD->text() : QString();
}

void frmCertype::cmdOk_Click() {
    if (!valid())
        return;
    // Made after valid(), so the wait cursor does not cover its warnings and questions.
    const platform::Hourglass hourglass;
    LastFormOk = kTrue;
    if (changed()) {
        // A combined certificate's header is not an edit of one item, so it leaves StepModified
        // alone although store() still puts the values in CurrentJewelry.
        if (!multi_)
            StepModified = kTrue;
        store();
    }
    if (!multi_) {
        // A single item goes on to the next screen of its chain; a combined certificate ends here.
        CallForm(screens::frmJewelry, -1);
        return;
    }
    UnloadCurrentForm();
    CloseCurrentForm();
}

void frmCertype::cmdCancel_Click() {
    // The question comes only when something would be lost; a refusal leaves the screen and its
    // contents as they are.
    if (!changed() || ConfirmDiscardChanges())
        CloseFormCancel();
}

} // namespace quillon
