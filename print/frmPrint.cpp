/*
 * Fills a dialog from two sources, the item's part flags in CurrentJewelry and the defaults in
 * Margins, and writes the choices back to CurrentJewelry alone. The two Yes/No fields follow the
 * option groups' Click signal, while the tick boxes and the copies text are read from their
 * widgets when needed. Printing goes through a fixed order: validate, compare with the loaded
 * values, store, show the preview, close. The printer setup stands outside that order: it is run
 * as soon as its button is clicked, and unloading the form asks whether to keep it.
 */
#include "print/frmPrint.h"

#include "core/MessageCodes.h"
#include "common/ScreenParts.h"
#include "common/TextBoxes.h"
#include "common/modDispatch.h"
#include "core/modIniErr.h"
#include "common/modInput.h"
#include "common/modMDIservices.h"
#include "core/records.h"
#include "platform/Hourglass.h"
#include "print/Composition.h"
#include "print/frmPrtStatus.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace print {
namespace {

// The highest number of copies the item's 16-bit field holds.
constexpr int kMostCopies = 32767;

// The part boxes from the top of their frame down, with their component indices.
struct PartBox {
    // The slot in chkPrintedComponent and in the item's flags, which is not the row on screen: the
    // third row is component 3 and the fourth is component 2.
    int16_t index;
    const char* caption;
};
constexpr PartBox kPartBoxes[] = {
    {0, "Cover Letter"},
    {1, "Limiting Conditions"},
    {3, "Certificate"},
    {2, "Appendix"},
};

// Positions are in twips. The right column ends at 3060 + 2940 = 6000, level with the heading,
// which runs from 120 for 5880.
constexpr int kRightColumn = 3060;
constexpr int kRightWidth = 2940;
constexpr int kNoLeft = 3300;
constexpr int kYesLeft = 4320;

} // namespace

frmPrint::frmPrint() {
    setWindowTitle(QStringLiteral("QUILLON - Print Options"));

    Label0[0] = makeLabel(this, QStringLiteral("Specify current print requirements:"), "Label0_0");
    place(Label0[0], 120, 120, 5880, 255);

    fraPrintedComponent = new QGroupBox(QStringLiteral("Selected Components:"), this);
    fraPrintedComponent->setObjectName(QStringLiteral("fraPrintedComponent"));
    place(fraPrintedComponent, 120, 480, 2700, 1680);
    // Rows are 330 apart, so the boxes start at 330, 660, 990 and 1320; the last ends at 1605,
    // inside the frame's 1680.
    int top = 330;
    for (const PartBox& part : kPartBoxes) {
        auto* box = new QCheckBox(QString::fromLatin1(part.caption), fraPrintedComponent);
        box->setObjectName(QStringLiteral("chkPrintedComponent_%1").arg(part.index));
        place(box, 180, top, 2400, 285);
        // Filed by component index, not by row. Later loops use every slot without a null test, so
        // the table must name each index from 0 to 3 once.
        chkPrintedComponent[size_t(part.index)] = box;
        top += 330;
    }

    Label0[2] = makeLabel(this, QStringLiteral("Certificate Number"), "Label0_2");
    place(Label0[2], kRightColumn, 480, kRightWidth, 255);
    pnlCertNo = makeLabel(this, QString(), "pnlCertNo");
    pnlCertNo->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnlCertNo->setAlignment(Qt::AlignCenter);
    place(pnlCertNo, kRightColumn, 750, kRightWidth, 345);

    Label0[1] = makeLabel(this, QStringLiteral("Number of copies:"), "Label0_1");
    place(Label0[1], kRightColumn, 1335, 1800, 255);
    txtCopies = makeNumberBox(this, "txtCopies", 5, false);
    txtCopies->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(txtCopies, 4980, 1290, 1020, 330);
    Label0[1]->setBuddy(txtCopies);

    cmdPrinterSetup = makeButton(this, "cmdPrinterSetup", QStringLiteral("Printer Setup..."));
    place(cmdPrinterSetup, kRightColumn, 1740, kRightWidth, 420);

    Label0[4] = makeLabel(this, QStringLiteral("Print Page Numbers:"), "Label0_4");
    place(Label0[4], 120, 2400, 3060, 255);
    Label0[3] = makeLabel(this, QStringLiteral("Print Grand Total Value only:"), "Label0_3");
    place(Label0[3], 120, 2760, 3060, 255);
    // The four radio buttons share one parent, which Qt by default treats as a single exclusive
    // set. A group for each pair lets one answer be picked in both questions.
    pageNumberGroup = new OptionGroup(this);
    grandTotalGroup = new OptionGroup(this);
    for (int16_t i = 0; i < 2; ++i) {
        const QString caption = i == 0 ? QStringLiteral("No") : QStringLiteral("Yes");
        const int left = i == 0 ? kNoLeft : kYesLeft;
        btnPrtPageNumber[size_t(i)] = new QRadioButton(caption, this);
        btnPrtPageNumber[size_t(i)]->setObjectName(QStringLiteral("btnPrtPageNumber_%1").arg(i));
        place(btnPrtPageNumber[size_t(i)], left, 2385, 900, 285);
        pageNumberGroup->add(btnPrtPageNumber[size_t(i)], i);
        btnPrtGrandTotalOnly[size_t(i)] = new QRadioButton(caption, this);
        btnPrtGrandTotalOnly[size_t(i)]->setObjectName(
            QStringLiteral("btnPrtGrandTotalOnly_%1").arg(i));
        place(btnPrtGrandTotalOnly[size_t(i)], left, 2745, 900, 285);
        grandTotalGroup->add(btnPrtGrandTotalOnly[size_t(i)], i);
    }
    // Yes or No: the groups are never left empty by a click.
    pageNumberGroup->setClearable(false);
    grandTotalGroup->setClearable(false);

    cmdCancel = makeButton(this, "cmdCancel", QStringLiteral("&Cancel"));
    place(cmdCancel, 3300, 3300, 1260, 420);
    cmdOk = makeButton(this, "cmdOk", QStringLiteral("&Print>>"));
    place(cmdOk, 4740, 3300, 1260, 420);
    setDefaultButton(cmdOk);
    setCancelButton(cmdCancel);
    setSizeTwips(6210, 4215);

    // Connected in the constructor, ahead of Form_Load, so the handlers are already in place when
    // the defaults are chosen.
    connect(pageNumberGroup, &OptionGroup::Click, this, &frmPrint::btnPrtPageNumber_Click);
    connect(grandTotalGroup, &OptionGroup::Click, this, &frmPrint::btnPrtGrandTotalOnly_Click);
    connect(cmdPrinterSetup, &QPushButton::clicked, this, &frmPrint::cmdPrinterSetup_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmPrint::cmdCancel_Click);
    connect(cmdOk, &QPushButton::clicked, this, &frmPrint::cmdOk_Click);
}

void frmPrint::Form_Load() { LoadPrintOptionsForm(); }

void frmPrint::LoadPrintOptionsForm() {
    // Cleared at each load, so that Form_Unload asks only about a setup opened since then.
    PrinterSetupUsed = false;
    pnlCertNo->setText(CurrentJewelry.txtCertNo);
    for (size_t i = 0; i < chkPrintedComponent.size(); ++i)
        chkPrintedComponent[i]->setChecked(
            FlagToCheckValue(CurrentJewelry.numPrinted_Component[i]) == 1);
    txtCopies->setText(QString::number(Margins.Num_Copies));
    // A stored default other than 0 or 1 (damaged data) chooses neither option; the choice
    // then stays No.
    auto setDefault = [](OptionGroup* group, int16_t value) {
        group->choose(value == 0 || value == 1 ? value : int16_t(-1));
    };
    setDefault(grandTotalGroup, Margins.Print_G_T_Only);
    setDefault(pageNumberGroup, Margins.Print_Page_Number);
}

// The index is kept as 0 or 1, the form in which Margins holds its defaults, so that
// PrintOptionsChanged can compare them directly. StorePrintOptions converts it for the item.
void frmPrint::btnPrtGrandTotalOnly_Click(int16_t index) { GrandTotalOnlyChoice = index; }

void frmPrint::btnPrtPageNumber_Click(int16_t index) { PageNumbersChoice = index; }

// The flag is set whatever came of ChoosePrinter, whose result is not looked at; opening the setup
// is enough to bring up the question in Form_Unload.
void frmPrint::cmdPrinterSetup_Click() {
    PresetPrinterSetup();
    ChoosePrinter();
    PrinterSetupUsed = true;
}

void frmPrint::cmdCancel_Click() { CloseFormCancel(); }

// Reads digits up to the first other character: "12a" gives 12, "a12" and "-3" give 0. Anything
// above the limit comes back as 32768, which ValidatePrintOptions refuses. The test after each
// digit also keeps the arithmetic within int, since the largest value formed is 32767 * 10 + 9 =
// 327679.
int frmPrint::copiesTyped() const {
    const QString text = TrimBlanks(txtCopies->text());
    int value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        value = value * 10 + (c.unicode() - '0');
        if (value > kMostCopies)
            return kMostCopies + 1;
    }
    return value;
}

// Shows one warning at a time, the parts before the copies. It must pass before StorePrintOptions
// runs, which narrows the copies to 16 bits without a test of its own.
bool frmPrint::ValidatePrintOptions() {
    bool anyPart = false;
    for (const QCheckBox* box : chkPrintedComponent)
        anyPart = anyPart || IsChecked(box);
    if (!anyPart) {
        ShowWarningMessage(msg::Prt1, QString());
        return false;
    }
    const int copies = copiesTyped();
    if (copies < 1 || copies > kMostCopies) {
        ShowWarningMessage(msg::Cpy1, QString());
        txtCopies->setFocus();
        return false;
    }
    return true;
}

// Must run before StorePrintOptions, which overwrites the part flags compared here. A stored flag
// counts as ticked for any value but 0, so a different nonzero value is not a change.
bool frmPrint::PrintOptionsChanged() const {
    for (size_t i = 0; i < chkPrintedComponent.size(); ++i)
        if (toFlag(IsChecked(chkPrintedComponent[i])) !=
            (CurrentJewelry.numPrinted_Component[i] != 0 ? kTrue : kFalse))
            return true;
    return copiesTyped() != Margins.Num_Copies || GrandTotalOnlyChoice != Margins.Print_G_T_Only ||
           PageNumbersChoice != Margins.Print_Page_Number;
}

void frmPrint::StorePrintOptions() {
    for (size_t i = 0; i < chkPrintedComponent.size(); ++i)
        CurrentJewelry.numPrinted_Component[i] = toFlag(IsChecked(chkPrintedComponent[i]));
    CurrentJewelry.numCopies = int16_t(copiesTyped());
    // The item holds these two as negated indices: Yes, index 1, is stored as -1 and No as 0.
    CurrentJewelry.numGrand_Total_Only = int16_t(-GrandTotalOnlyChoice);
    CurrentJewelry.numPage_Numbers = int16_t(-PageNumbersChoice);
}

void frmPrint::cmdOk_Click() {
    if (!ValidatePrintOptions())
        return;
    {
        // Lives only to the end of this block, so the hourglass object is gone before the preview
        // opens.
        const platform::Hourglass hourglass;
        // The step is marked modified only when a single item is selected; the options are stored
        // in either case.
        if (PrintOptionsChanged() && SelectedItemCount == 1)
            StepModified = kTrue;
        StorePrintOptions();
    }
    // Returns once the preview window has closed. Its print jobs take the number of copies from
    // CurrentJewelry, so the options have to be stored by now.
    ShowPrintPreview();
    // LastFormOk stays as the preview's last composition or job left it.
    CloseCurrentForm();
}

void frmPrint::Form_Unload() {
    if (!PrinterSetupUsed)
        return;
    if (ConfirmLabel(lbl::KeepPrinterSetup)) {
        // Kept for the next start; a settings file that cannot be written keeps them for this
        // run only, and says so.
        if (!KeepPrinterSettings())
            ShowWarningMessage(msg::Prn10, SettingsFilePath);
    } else {
        PresetPrinterSetup();
        ChoosePrinter();
    }
}

} // namespace print
