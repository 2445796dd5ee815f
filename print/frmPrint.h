#pragma once
// The print options dialog, the last step before an appraisal is printed: which parts of the
// document to print (cover letter, limiting conditions, certificate, appendix), the number of
// copies, grand total only, page numbers, and the printer setup. "&Print>>" stores the choices
// into CurrentJewelry and shows the preview window, which composes and prints the document;
// the dialog then closes leaving LastFormOk as the preview's last composition or job left it.
// Cancel stores nothing and asks nothing. A screen of the form stack: quillon's Print step
// opens it with its step's return code, the setup program with 0 for its sample certificate.
//
// The copies and the two Yes/No choices always open at the page setup's defaults (Margins);
// the part boxes at the item's stored flags.
#include "platform/widgets/Form.h"

#include <array>
#include <cstdint>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class OptionGroup;

namespace print {

class frmPrint : public platform::Form {
    Q_OBJECT
public:
    frmPrint();

    void btnPrtGrandTotalOnly_Click(int16_t index);
    void btnPrtPageNumber_Click(int16_t index);
    void cmdPrinterSetup_Click();
    void cmdCancel_Click();
    void cmdOk_Click();

    // The part boxes from the item's flags, the copies and the two choices from the page
    // setup's defaults; the printer setup not used yet.
    void LoadPrintOptionsForm();
    // "Prt1" without a ticked part; "Cpy1" (focus to the copies box) for copies outside
    // 1 to 32767.
    bool ValidatePrintOptions();
    // A part box differs from the item's flag, or the copies or a choice from its default.
    bool PrintOptionsChanged() const;
    // The part flags, copies and the two choices into CurrentJewelry.
    void StorePrintOptions();

    // The index of the clicked option of each group: 0 No, 1 Yes.
    int16_t GrandTotalOnlyChoice = 0;
    int16_t PageNumbersChoice = 0;
    bool PrinterSetupUsed = false;

    // Label0(0) heading, (1) copies, (2) certificate number, (3) grand total, (4) page numbers.
    std::array<QLabel*, 5> Label0{};
    QGroupBox* fraPrintedComponent;
    // By component index: 0 cover letter, 1 limiting conditions, 2 appendix, 3 certificate.
    std::array<QCheckBox*, 4> chkPrintedComponent{};
    QLabel* pnlCertNo;
    QLineEdit* txtCopies;
    std::array<QRadioButton*, 2> btnPrtPageNumber{};
    OptionGroup* pageNumberGroup;
    std::array<QRadioButton*, 2> btnPrtGrandTotalOnly{};
    OptionGroup* grandTotalGroup;
    QPushButton* cmdPrinterSetup;
    QPushButton* cmdCancel;
    QPushButton* cmdOk;

protected:
    void Form_Load() override;
    void Form_Unload() override;

private:
    // The copies typed, leading blanks removed, read as a whole number (0 when none).
    int copiesTyped() const;
};

} // namespace print
