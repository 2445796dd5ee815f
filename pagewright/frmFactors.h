#pragma once
// The factors screen: on seven pages, the grading system, the default units, the precision
// of rounding and of display, the depth factor and the default taxes, the date format and
// the sort order, the default print settings and the heights of printed pictures. It edits
// the in-memory Factors and part of Margins; Finish of the setup menu writes them.
//
// Each option group keeps the index of its chosen option. A stored index that lies outside
// its group chooses no option and is kept as it is: it counts as no change and is written
// back unchanged, unless the user chooses an option (only the depth factor must be chosen).
#include "core/MessageCodes.h"
#include "pagewright/SetupScreen.h"

#include <array>
#include <cstdint>

class OptionGroup;
class QCheckBox;
class QLineEdit;
class QRadioButton;
class QTabWidget;
class QWidget;

namespace pagewright {

class frmFactors : public SetupScreen {
    Q_OBJECT
public:
    // The option groups, in page order.
    enum Group {
        kGrading,
        kWeightUnits,
        kLengthUnits,
        kWidthUnits,
        kRoundCarat,
        kRoundGram,
        kRoundMoney,
        kDisplayCarat,
        kDisplayGram,
        kDisplayMoney,
        kDepth,
        kDate,
        kSort,
        kPageNumber,
        kGrandTotalOnly,
        kSeparator,
        kGroupCount
    };
    // The pages, in tab order.
    enum Page {
        kPageGrading,
        kPageUnits,
        kPageRounding,
        kPageDisplay,
        kPageTax,
        kPageFormat,
        kPagePrint,
        kPageCount
    };

    frmFactors();

    // The group's option of that index (nullptr when it has none) and its chosen index.
    QRadioButton* option(Group group, int index) const;
    int chosen(Group group) const { return chosen_[size_t(group)]; }
    OptionGroup* group(Group group) const { return groups_[size_t(group)]; }

    void cmdTab_Click(int previousPage);

    QLabel* lblHeading;
    QTabWidget* cmdTab;
    std::array<QWidget*, kPageCount> pages{};
    QCheckBox* chkNoSI3;
    QLineEdit* txtDepthFactor;
    QLineEdit* txtTaxPercent;
    QLineEdit* txtTaxPercent2;
    QLineEdit* txtMinArtworkPlot;
    QLineEdit* txtMinJewelryPlot;
    QLineEdit* txtMinDiagramPlot;

protected:
    void Form_Load() override;
    bool ValidateScreen() override;
    bool IsScreenChanged() override;
    void StoreScreen() override;

private:
    void buildGradingPage();
    void buildUnitsPage();
    void buildPrecisionPage(Page page, bool rounding);
    void buildTaxPage();
    void buildFormatPage();
    void buildPrintPage();
    // A group's option at (left, top) of `parent`, `width` twips wide.
    QRadioButton* addOption(Group group, int index, QWidget* parent, const QString& caption,
                            int left, int top, int width);
    OptionGroup* makeGroup(Group group, QObject* parent);
    // Brings the page to the front, shows the warning and, when given, puts the focus into
    // the box.
    void refuse(Page page, MsgCode code, const QString& detail, QWidget* box = nullptr);

    std::array<OptionGroup*, kGroupCount> groups_{};
    std::array<int, kGroupCount> chosen_{};
    int currentPage_ = 0;
};

} // namespace pagewright
