/*
 * Edits the factors, units, precisions, taxes, formats and print defaults of the program on a
 * tabbed screen. Form_Load turns the stored codes of Factors and Margins into option indexes kept
 * in chosen_, clicks update chosen_, and the frame's Finish runs ValidateScreen, IsScreenChanged
 * and StoreScreen, the last turning the indexes back into codes. Both directions go through
 * fieldOf, so the order in which a page adds its options decides what is stored. The number boxes
 * keep only text, which is parsed anew for each check and for storing.
 */
#include "pagewright/frmFactors.h"

#include "core/MessageCodes.h"
#include "common/ScreenParts.h"
#include "common/TextBoxes.h"
#include "core/modIniErr.h"
#include "common/modInput.h"
#include "core/modService.h"
#include "core/records.h"
#include "platform/Services.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

namespace pagewright {

namespace {

// Where each group's index is stored: the field and what the index adds to the stored value
// (the precision codes start at -3 or -2, their options at 0).
struct GroupField {
    // Points into the global records themselves, so a write through it changes the in-memory setup
    // at once.
    int16_t* field;
    // Option index = stored value + offset. With 3, a stored -3 is option 0 and a stored 1 is
    // option 4.
    int offset;
};

// The single place that ties a group to its storage. Loading, comparing, validating and storing
// all use it, so a new group needs a case here, a name in kGroupNames and calls in Form_Load and
// StoreScreen.
GroupField fieldOf(frmFactors::Group group) {
    switch (group) {
    case frmFactors::kGrading:
        return {&Factors.Grading_Index, 0};
    case frmFactors::kWeightUnits:
        return {&Factors.Weight_Units, 0};
    case frmFactors::kLengthUnits:
        return {&Factors.Length_Units, 0};
    case frmFactors::kWidthUnits:
        return {&Factors.Width_Units, 0};
    case frmFactors::kRoundCarat:
        return {&Factors.Carat_Rounding_Factor, 3};
    case frmFactors::kRoundGram:
        return {&Factors.Gram_Rounding_Factor, 2};
    case frmFactors::kRoundMoney:
        return {&Factors.Value_Rounding_Factor, 2};
    case frmFactors::kDisplayCarat:
        return {&Factors.Carat_Display_Factor, 3};
    case frmFactors::kDisplayGram:
        return {&Factors.Gram_Display_Factor, 2};
    case frmFactors::kDisplayMoney:
        return {&Factors.Value_Display_Factor, 2};
    case frmFactors::kDepth:
        return {&Factors.Depth_Index, 0};
    case frmFactors::kDate:
        return {&Margins.Date_Index, 0};
    case frmFactors::kSort:
        return {&Margins.Sort_Index, 0};
    case frmFactors::kPageNumber:
        return {&Margins.Print_Page_Number, 0};
    case frmFactors::kGrandTotalOnly:
        return {&Margins.Print_G_T_Only, 0};
    case frmFactors::kSeparator:
        return {&Margins.MI_Separator, 0};
    // Only a count, not a group. It falls through to the null field, which callers dereference
    // unchecked, so it must not be passed.
    case frmFactors::kGroupCount:
        break;
    }
    return {nullptr, 0};
}

int storedIndex(frmFactors::Group group) {
    const GroupField f = fieldOf(group);
    // Widened to int before adding, so a stored 32767 with offset 3 gives 32770 instead of
    // wrapping.
    return int(*f.field) + f.offset;
}

// Indexed by Group, so the order must follow the enum. The names become the first part of the
// options' object names.
const char* const kGroupNames[frmFactors::kGroupCount] = {
    "btnGradingSystem", "btnWeightUnits",   "btnLengthUnits",       "btnWidthUnits",
    "btnRoundCarat",    "btnRoundGram",     "btnRoundMoney",        "btnDisplayCarat",
    "btnDisplayGram",   "btnDisplayMoney",  "btnDepthFactor",       "btnDate",
    "btnSort",          "btnPrtPageNumber", "btnPrtGrandTotalOnly", "btnMISeparator",
};

// The position is the option's index in kDate. The same text serves as the format of the preview
// in Form_Load and as the value stored in Margins.Date_Format.
const char* const kDateTags[5] = {"Long Date", "Medium Date", "Short Date", "mmmm d, yyyy",
                                  "d mmmm yyyy"};

// In percent, while Factors.Depth_Factor is a fraction: 59.3 is stored as 0.593. The positions are
// the indexes of the first two kDepth options.
constexpr float kDepthPresets[2] = {59.3f, 57.7f};

// Twips.
constexpr int kFormWidth = 8700;
// The tabs run from 240 to 8460, which leaves the same 240 at the right of the form's 8700.
constexpr int kTabLeft = 240;
constexpr int kTabTop = 600;
constexpr int kTabWidth = 8220;
constexpr int kTabHeight = 4500;
constexpr int kRowHeight = 285;
constexpr int kLabelHeight = 255;
constexpr int kBoxHeight = 315;
constexpr int kBoxWidth = 900;

QLabel* pageLabel(QWidget* page, const QString& text, int left, int top, int width,
                  int height = kLabelHeight) {
    QLabel* l = makeLabel(page, text);
    place(l, left, top, width, height);
    return l;
}

QLineEdit* numberBox(QWidget* parent, const char* name, bool decimals) {
    return makeNumberBox(parent, name, 10, decimals);
}

// The limits themselves are inside: with 40 and 80, both 40 and 80 are accepted.
bool outside(float value, float low, float high) { return value < low || value > high; }

} // namespace

frmFactors::frmFactors() {
    setWindowTitle(QStringLiteral("QUILLON - Factors"));
    lblHeading = makeLabel(this, QStringLiteral("Setup system characteristics"), "lblHeading");
    QFont heading = lblHeading->font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.25);
    lblHeading->setFont(heading);
    place(lblHeading, kTabLeft, 120, 6000, 375);

    cmdTab = new QTabWidget(this);
    cmdTab->setObjectName(QStringLiteral("cmdTab"));
    place(cmdTab, kTabLeft, kTabTop, kTabWidth, kTabHeight);
    const char* const captions[kPageCount] = {
        "&Grading", "&Units", "&Rounding", "&Display", "Factors/&Tax", "Format/&Sort", "&Print"};
    for (int i = 0; i < kPageCount; ++i) {
        // Created without a parent; addTab hands the page over to the tab widget, which then owns
        // it.
        pages[size_t(i)] = new QWidget;
        pages[size_t(i)]->setObjectName(QStringLiteral("pagTab_%1").arg(i));
        cmdTab->addTab(pages[size_t(i)], QString::fromLatin1(captions[i]));
    }
    // The pages must exist by now, since each builder fetches its own from the array. The builders
    // also fill groups_ and the box pointers, which Form_Load uses without a check.
    buildGradingPage();
    buildUnitsPage();
    buildPrecisionPage(kPageRounding, true);
    buildPrecisionPage(kPageDisplay, false);
    buildTaxPage();
    buildFormatPage();
    buildPrintPage();
    // Connected after the pages are added, because adding the first tab already emits
    // currentChanged. The slot passes the page that was current until now.
    connect(cmdTab, &QTabWidget::currentChanged, this, [this] { cmdTab_Click(currentPage_); });

    const int buttonsTop = kTabTop + kTabHeight + 240;
    // Finish starts at 240 + 8220 - 2430 - 120 = 5910 and Cancel at 7245, so Cancel ends at 8460,
    // flush with the tabs.
    placeFrameButtons(kTabLeft + kTabWidth - 2 * 1215 - 120, buttonsTop);
    setSizeTwips(kFormWidth, buttonsTop + 420 + 780);
}

// Creates the group, registers it and lets its clicks record the index in chosen_. It has to run
// before addOption or option is called for the same group, as both go through groups_.
OptionGroup* frmFactors::makeGroup(Group g, QObject* parent) {
    OptionGroup* group = MakeChoiceGroup(parent);
    groups_[size_t(g)] = group;
    // The group is captured by value because the handler runs long after this call has ended.
    connect(group, &OptionGroup::Click, this,
            [this, g](int16_t index) { chosen_[size_t(g)] = index; });
    return group;
}

// Adds one radio button to a group that makeGroup has registered. The index is both the group's
// key for the button and the end of its object name, such as "btnDate_2", and with the group's
// offset it determines the stored code.
QRadioButton* frmFactors::addOption(Group g, int index, QWidget* parent, const QString& caption,
                                    int left, int top, int width) {
    auto* b = new QRadioButton(caption, parent);
    b->setObjectName(QStringLiteral("%1_%2").arg(QString::fromLatin1(kGroupNames[g])).arg(index));
    place(b, left, top, width, kRowHeight);
    groups_[size_t(g)]->add(b, int16_t(index));
    return b;
}

QRadioButton* frmFactors::option(Group g, int index) const {
    // Rejected before the narrowing below, where 32770 would wrap to a negative index.
    if (index < 0 || index > INT16_MAX)
        return nullptr;
    return static_cast<QRadioButton*>(groups_[size_t(g)]->option(int16_t(index)));
}

void frmFactors::buildGradingPage() {
    QWidget* page = pages[kPageGrading];
    pageLabel(page, QStringLiteral("Grading system/scale to be used..."), 240, 240, 6000);
    makeGroup(kGrading, page);
    // These captions are data as well: StoreScreen copies the chosen one into
    // Factors.Grading_System, so rewording a caption changes what is stored.
    const char* const systems[] = {"QUILLON-GIA", "QUILLON-AGS", "QUILLON-CIBJO", "QUILLON-HRD"};
    for (int i = 0; i < 4; ++i)
        addOption(kGrading, i, page, QString::fromLatin1(systems[i]), 600, 660 + i * 390, 2400);
    chkNoSI3 = new QCheckBox(
        QStringLiteral("Check here if you DO NOT want to use clarity grade SI3"), page);
    chkNoSI3->setObjectName(QStringLiteral("chkNoSI3"));
    place(chkNoSI3, 240, 2460, 7200, kRowHeight);
}

void frmFactors::buildUnitsPage() {
    QWidget* page = pages[kPageUnits];
    pageLabel(page, QStringLiteral("Default units to be used when measuring ..."), 240, 240, 6000);
    struct Row {
        Group group;
        const char* label;
        const char* first;
        const char* second;
    };
    // The first unit of a row is option 0 and the second option 1, stored without an offset.
    // Swapping two units would change the meaning of stored setups.
    const Row rows[] = {{kWeightUnits, "Metal Weight:", "grams", "dwt"},
                        {kLengthUnits, "Length:", "inch", "cm."},
                        {kWidthUnits, "Width:", "inch", "mm."}};
    int top = 720;
    for (const Row& r : rows) {
        pageLabel(page, QString::fromLatin1(r.label), 600, top + 15, 1800);
        makeGroup(r.group, page);
        addOption(r.group, 0, page, QString::fromLatin1(r.first), 2520, top, 1200);
        addOption(r.group, 1, page, QString::fromLatin1(r.second), 3840, top, 1200);
        top += 480;
    }
}

// Builds the rounding page or the display page from one layout, so that their columns match. The
// rounding page has the extra column "Ten"; the rows and their order are shared.
void frmFactors::buildPrecisionPage(Page which, bool rounding) {
    QWidget* page = pages[size_t(which)];
    const int columns = rounding ? 5 : 4;
    const char* const roundHeads[] = {"Thousandth", "Hundredth", "Tenth", "One", "Ten"};
    const char* const displayHeads[] = {"Thousandth", "Hundredth", "Tenth", "No fraction"};
    const char* const roundExamples[] = {"345.678", "345.68", "345.7", "346", "350"};
    const char* const displayExamples[] = {"350.000", "350.00", "350.0", "350"};
    const char* const* heads = rounding ? roundHeads : displayHeads;
    const char* const* examples = rounding ? roundExamples : displayExamples;
    pageLabel(page,
              rounding ? QStringLiteral("Precision to be used in computations. Round numbers to "
                                        "the nearest...")
                       : QStringLiteral("Resolution to be used for display. Print numbers "
                                        "including..."),
              240, 240, 7700);
    // The fifth column starts at 2160 + 4 * 1140 = 6720 and ends at 7800, still within the tab
    // width of 8220.
    constexpr int kFirstColumn = 2160;
    constexpr int kColumnStep = 1140;
    constexpr int kColumnWidth = 1080;
    constexpr int kOptionWidth = 300;
    for (int c = 0; c < columns; ++c) {
        QLabel* head = pageLabel(page, QString::fromLatin1(heads[c]),
                                 kFirstColumn + c * kColumnStep, 720, kColumnWidth);
        QFont f = head->font();
        f.setUnderline(true);
        head->setFont(f);
        head->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    }
    struct Row {
        Group rounding;
        Group display;
        const char* label;
        const char* detail;
    };
    const Row rows[] = {{kRoundCarat, kDisplayCarat, "Carats:", "Carats"},
                        {kRoundGram, kDisplayGram, "Grams:", "Grams"},
                        {kRoundMoney, kDisplayMoney, "Monetary values:", "Monetary values"}};
    int top = 1140;
    for (const Row& r : rows) {
        const Group g = rounding ? r.rounding : r.display;
        pageLabel(page, QString::fromLatin1(r.label), 240, top + 15, 1800);
        makeGroup(g, page);
        // The carat row has every column; the gram and money rows start at "Hundredth".
        const int first = g == kRoundCarat || g == kDisplayCarat ? 0 : 1;
        // The index counts from the row's first column, and the offsets of fieldOf make up for it,
        // so a column means the same code in every row. "Hundredth" is index 1 for carats (1 - 3 =
        // -2) and index 0 for grams (0 - 2 = -2); "One" gives 0 in both.
        for (int c = first; c < columns; ++c) {
            QRadioButton* b =
                addOption(g, c - first, page, QString(),
                          kFirstColumn + c * kColumnStep + (kColumnWidth - kOptionWidth) / 2, top,
                          kOptionWidth);
            // The button has no caption of its own, so assistive tools get row and column instead,
            // for example "Carats Hundredth".
            b->setAccessibleName(QString::fromLatin1(r.detail) + QLatin1Char(' ') +
                                 QString::fromLatin1(heads[c]));
        }
        top += 420;
    }
    top += 180;
    pageLabel(page,
              rounding ? QStringLiteral("345.678 becomes...") : QStringLiteral("350 prints as..."),
              240, top, 1800);
    for (int c = 0; c < columns; ++c) {
        QLabel* example = pageLabel(page, QString::fromLatin1(examples[c]),
                                    kFirstColumn + c * kColumnStep, top, kColumnWidth);
        example->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    }
}

void frmFactors::buildTaxPage() {
    QWidget* page = pages[kPageTax];
    pageLabel(page,
              QStringLiteral("Factor to be used for depth calculation (of Round Brilliant "
                             "stones)..."),
              240, 240, 7700);
    OptionGroup* depth = makeGroup(kDepth, page);
    // Left without a caption until Form_Load writes the preset's number there. StoreScreen reads
    // that number back from the caption, which is why the percent sign stands in a separate label.
    addOption(kDepth, 0, page, QString(), 600, 660, 1080);
    pageLabel(page, QStringLiteral("% (American Cut)"), 1740, 675, 2400);
    addOption(kDepth, 1, page, QString(), 600, 1050, 1080);
    pageLabel(page, QStringLiteral("% (European Cut)"), 1740, 1065, 2400);
    QRadioButton* other = addOption(kDepth, 2, page, QStringLiteral("other..."), 600, 1440, 1080);
    // The tag marks the option that shows the number box; the option routine hides the box for the
    // others.
    other->setProperty("Tag", QStringLiteral("other"));
    txtDepthFactor = numberBox(page, "txtDepthFactor", true);
    place(txtDepthFactor, 1740, 1425, kBoxWidth, kBoxHeight);
    depth->setOtherBox(txtDepthFactor);

    pageLabel(page, QStringLiteral("Default Sales tax percent..."), 240, 2220, 3000);
    txtTaxPercent = numberBox(page, "txtTaxPercent", true);
    place(txtTaxPercent, 3360, 2190, kBoxWidth, kBoxHeight);
    pageLabel(page, QStringLiteral("%"), 4320, 2220, 240);
    pageLabel(page, QStringLiteral("Default Local tax percent..."), 240, 2700, 3000);
    txtTaxPercent2 = numberBox(page, "txtTaxPercent2", true);
    place(txtTaxPercent2, 3360, 2670, kBoxWidth, kBoxHeight);
    pageLabel(page, QStringLiteral("%"), 4320, 2700, 240);
}

void frmFactors::buildFormatPage() {
    QWidget* page = pages[kPageFormat];
    auto* dates = new QGroupBox(QStringLiteral("Date Format:"), page);
    dates->setObjectName(QStringLiteral("fraDate"));
    place(dates, 120, 120, 3960, 3600);
    makeGroup(kDate, dates);
    // The captions stay empty until Form_Load fills them with today's date in each format. The tag
    // carries the format itself, since it cannot be told from a formatted date.
    for (int i = 0; i < 5; ++i) {
        QRadioButton* b = addOption(kDate, i, dates, QString(), 180, 360 + i * 360, 3660);
        b->setProperty("Tag", QString::fromLatin1(kDateTags[i]));
    }
    QLabel* dateNote = pageLabel(dates,
                                 QStringLiteral("Note that the first three options use the format "
                                                "defined in your system's Control Panel..."),
                                 180, 2280, 3660, 1020);
    dateNote->setWordWrap(true);
    dateNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* sort = new QGroupBox(QStringLiteral("Sort Order:"), page);
    sort->setObjectName(QStringLiteral("fraSort"));
    place(sort, 4200, 120, 3840, 3600);
    makeGroup(kSort, sort);
    // The position of an order is the value stored in Margins.Sort_Index, so new orders belong at
    // the end.
    const char* const orders[] = {"From oldest certificate to newest",
                                  "From newest certificate to oldest",
                                  "From highest to lowest value"};
    for (int i = 0; i < 3; ++i)
        addOption(kSort, i, sort, QString::fromLatin1(orders[i]), 180, 360 + i * 360, 3540);
    QLabel* sortNote = pageLabel(sort,
                                 QStringLiteral("Note that this will determine the sequence of "
                                                "multiple item certificates and batch reports..."),
                                 180, 1560, 3540, 1020);
    sortNote->setWordWrap(true);
    sortNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void frmFactors::buildPrintPage() {
    QWidget* page = pages[kPagePrint];
    pageLabel(page, QStringLiteral("Default Print Settings..."), 240, 180, 4000);
    struct Row {
        Group group;
        const char* label;
    };
    const Row yesNo[] = {{kPageNumber, "Print Page Numbers:"},
                         {kGrandTotalOnly, "Print Grand Total Value only:"}};
    int top = 540;
    for (const Row& r : yesNo) {
        pageLabel(page, QString::fromLatin1(r.label), 600, top + 15, 2640);
        makeGroup(r.group, page);
        // "No" is option 0 and "Yes" option 1, and these numbers are stored as they are.
        addOption(r.group, 0, page, QStringLiteral("No"), 3360, top, 900);
        addOption(r.group, 1, page, QStringLiteral("Yes"), 4380, top, 900);
        top += 390;
    }
    pageLabel(page, QStringLiteral("Separate Multi-Item Print by:"), 600, top + 15, 2640);
    makeGroup(kSeparator, page);
    addOption(kSeparator, 0, page, QStringLiteral("No separator"), 3360, top, 1500);
    addOption(kSeparator, 1, page, QStringLiteral("Horizontal line"), 4920, top, 1680);
    addOption(kSeparator, 2, page, QStringLiteral("New Page"), 6660, top, 1320);

    pageLabel(page, QStringLiteral("Exact Graphics Height (in number of text lines)..."), 240, 1920,
              6000);
    struct Box {
        // The address of the member that receives the new box, so the loop below can fill the
        // three members from the table.
        QLineEdit** box;
        const char* name;
        const char* label;
    };
    const Box boxes[] = {{&txtMinArtworkPlot, "txtMinArtworkPlot", "Artwork:"},
                         {&txtMinJewelryPlot, "txtMinJewelryPlot", "Jewelry Photo:"},
                         {&txtMinDiagramPlot, "txtMinDiagramPlot", "Stone Diagram/Plot:"}};
    top = 2310;
    for (const Box& b : boxes) {
        pageLabel(page, QString::fromLatin1(b.label), 600, top + 30, 2640);
        *b.box = numberBox(page, b.name, false);
        place(*b.box, 3360, top, kBoxWidth, kBoxHeight);
        top += 420;
    }
}

// The argument is ignored; the tab widget is asked for its page, which has already changed when
// the signal arrives.
void frmFactors::cmdTab_Click(int) { currentPage_ = cmdTab->currentIndex(); }

void frmFactors::Form_Load() {
    // Every group: the stored index, chosen as a click would choose it. An index outside the
    // group chooses nothing and is kept.
    const auto select = [this](Group g) {
        // The index is kept in chosen_ even when no option matches it, and only the buttons get
        // -1. A stored grading index of 9, for example, is looked up among four options, finds
        // none and leaves them all unchosen.
        chosen_[size_t(g)] = storedIndex(g);
        groups_[size_t(g)]->choose(option(g, chosen_[size_t(g)]) ? int16_t(chosen_[size_t(g)])
                                                                 : int16_t(-1));
    };
    select(kGrading);
    chkNoSI3->setChecked(FlagToCheckValue(Factors.No_SI3) == 1);
    for (Group g : {kWeightUnits, kLengthUnits, kWidthUnits, kRoundCarat, kRoundGram, kRoundMoney,
                    kDisplayCarat, kDisplayGram, kDisplayMoney})
        select(g);

    // The captions must be set on every load, whichever depth option is chosen, because the user
    // may pick a preset later and StoreScreen parses its caption.
    for (int i = 0; i < 2; ++i)
        option(kDepth, i)->setText(FormatByDisplayFactor(kDepthPresets[i], -1));
    select(kDepth);
    // Only the "other" choice has a number of its own to show: a stored 0.585 appears as 58.5. For
    // a preset the caption already shows the value.
    if (chosen_[kDepth] == 2)
        txtDepthFactor->setText(StoredNumberText(Factors.Depth_Factor * 100.0f));

    // Read once, so that all five previews show the same day even if midnight passes during the
    // loop.
    const QDate today = platform::clock().today();
    for (int i = 0; i < 5; ++i)
        option(kDate, i)->setText(FormatDate(today, QString::fromLatin1(kDateTags[i])));
    select(kDate);
    select(kSort);

    txtTaxPercent->setText(StoredNumberText(Factors.Tax_Percent));
    txtTaxPercent2->setText(StoredNumberText(Factors.Tax_Percent2));

    select(kGrandTotalOnly);
    select(kPageNumber);
    select(kSeparator);

    txtMinArtworkPlot->setText(QString::number(Margins.Min_Artwork_Plot));
    txtMinJewelryPlot->setText(QString::number(Margins.Min_Jewelry_Plot));
    txtMinDiagramPlot->setText(QString::number(Margins.Min_Diagram_Plot));

    cmdTab->setCurrentIndex(kPageGrading);
    currentPage_ = kPageGrading;
}

// Compares the controls with the live records, so it gives a useful answer only before StoreScreen
// has run. Both Finish and Cancel rely on it. Groups are compared by index, and numbers by their
// parsed value, so "8.0" and "8" do not differ.
bool frmFactors::IsScreenChanged() {
    for (int g = 0; g < kGroupCount; ++g)
        if (chosen_[size_t(g)] != storedIndex(Group(g)))
            return true;
    if ((IsChecked(chkNoSI3) ? kTrue : kFalse) != Factors.No_SI3)
        return true;
    // The box counts only for the "other" choice; a switch between presets has already shown up as
    // a changed index. The division is the same as in StoreScreen, as a different calculation
    // could differ in the last bit and count as a change.
    if (chosen_[kDepth] == 2 &&
        ParseLocaleNumber(txtDepthFactor->text()) / 100.0f != Factors.Depth_Factor)
        return true;
    if (ParseLocaleNumber(txtTaxPercent->text()) != Factors.Tax_Percent ||
        ParseLocaleNumber(txtTaxPercent2->text()) != Factors.Tax_Percent2)
        return true;
    return ParseLocaleNumber(txtMinArtworkPlot->text()) != float(Margins.Min_Artwork_Plot) ||
           ParseLocaleNumber(txtMinJewelryPlot->text()) != float(Margins.Min_Jewelry_Plot) ||
           ParseLocaleNumber(txtMinDiagramPlot->text()) != float(Margins.Min_Diagram_Plot);
}

void frmFactors::refuse(Page page, MsgCode code, const QString& detail, QWidget* box) {
    // The page comes to the front before the message, and the focus is set after it, when the box
    // is visible and the message no longer holds the focus.
    ShowPageBeforeWarning(cmdTab, pages[size_t(page)]);
    ShowWarningMessage(code, detail);
    if (box)
        box->setFocus(Qt::OtherFocusReason);
}

// Checks in a fixed order and stops at the first failure, so the user sees one message at a time.
// Nothing is stored here. StoreScreen relies on the limits checked below when it narrows the
// heights.
bool frmFactors::ValidateScreen() {
    // The rounding may not keep more decimals than the display shows.
    struct Pair {
        Group rounding;
        Group display;
        const char* detail;
    };
    const Pair pairs[] = {{kRoundCarat, kDisplayCarat, "(Carat)"},
                          {kRoundGram, kDisplayGram, "(Gram)"},
                          {kRoundMoney, kDisplayMoney, "(Monetary Value)"}};
    for (const Pair& p : pairs) {
        // The indexes go back to codes, where a smaller code means more decimals. Carats rounded
        // to "Hundredth" (1 - 3 = -2) but displayed to "Tenth" (2 - 3 = -1) are refused, since -2
        // < -1; equal codes pass.
        const int roundingCode = chosen_[size_t(p.rounding)] - fieldOf(p.rounding).offset;
        const int displayCode = chosen_[size_t(p.display)] - fieldOf(p.display).offset;
        if (roundingCode < displayCode) {
            refuse(kPageRounding, msg::Rnd1, QString::fromLatin1(p.detail));
            return false;
        }
    }
    // Happens when the stored index matches none of the options and the user has not chosen one.
    // There would then be no source for the depth factor.
    if (!option(kDepth, chosen_[kDepth])) {
        refuse(kPageTax, msg::Dep2, QString());
        return false;
    }
    // This limit is a question, not a refusal: 85 can be confirmed and is then stored as 0.85,
    // while declining leads back to the box. Presets are not checked.
    if (chosen_[kDepth] == 2 && outside(ParseLocaleNumber(txtDepthFactor->text()), 40, 80)) {
        const QString question =
            GetLabelText(lbl::DepthOutsideRange) + QStringLiteral(" 40 to 80 percent");
        if (!ConfirmOperation(question, lbl::DepthOutsideRange)) {
            ShowPageBeforeWarning(cmdTab, pages[kPageTax]);
            txtDepthFactor->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    struct Height {
        QLineEdit* box;
        float low;
        // Shown to the user as written, so it must be kept in step with low and with the upper
        // limit of 15 in the loop.
        const char* range;
    };
    const Height heights[] = {{txtMinArtworkPlot, 1, "1 to 15 lines"},
                              {txtMinJewelryPlot, 5, "5 to 15 lines"},
                              {txtMinDiagramPlot, 5, "5 to 15 lines"}};
    for (const Height& h : heights)
        if (outside(ParseLocaleNumber(h.box->text()), h.low, 15)) {
            refuse(kPagePrint, msg::Plt1, QString::fromLatin1(h.range), h.box);
            return false;
        }
    return true;
}

// Copies the controls into Factors and Margins in memory. The frame calls it only after
// ValidateScreen has passed and IsScreenChanged has found a difference, and sets StepModified just
// before.
void frmFactors::StoreScreen() {
    const auto storeGroup = [this](Group g) {
        // Undoes the addition of storedIndex: carat option 0 becomes -3 again. An index that
        // matched no option and was left alone returns to the value it came from.
        const GroupField f = fieldOf(g);
        *f.field = int16_t(chosen_[size_t(g)] - f.offset);
    };
    storeGroup(kGrading);
    // Without a matching option the stored system name stays as it was, in line with the index
    // that is kept.
    if (QRadioButton* grading = option(kGrading, chosen_[kGrading]))
        Factors.Grading_System = grading->text();
    Factors.No_SI3 = IsChecked(chkNoSI3) ? kTrue : kFalse;
    for (Group g : {kWeightUnits, kLengthUnits, kWidthUnits, kRoundCarat, kRoundGram, kRoundMoney,
                    kDisplayCarat, kDisplayGram, kDisplayMoney})
        storeGroup(g);

    storeGroup(kDepth);
    // A preset's factor is read from its caption, so the value stored is the one the user saw:
    // "59.3" gives 0.593. If neither branch applies, the old factor stays.
    if (chosen_[kDepth] == 2)
        Factors.Depth_Factor = ParseLocaleNumber(txtDepthFactor->text()) / 100.0f;
    else if (QRadioButton* preset = option(kDepth, chosen_[kDepth]))
        Factors.Depth_Factor = ParseLocaleNumber(preset->text()) / 100.0f;

    storeGroup(kDate);
    // The tag is stored and not the caption, which holds today's date and would be useless as a
    // format.
    if (QRadioButton* date = option(kDate, chosen_[kDate]))
        Margins.Date_Format = date->property("Tag").toString();
    storeGroup(kSort);

    // The taxes stay in percent, unlike the depth factor, which is divided by 100.
    Factors.Tax_Percent = ParseLocaleNumber(txtTaxPercent->text());
    Factors.Tax_Percent2 = ParseLocaleNumber(txtTaxPercent2->text());

    storeGroup(kGrandTotalOnly);
    storeGroup(kPageNumber);
    storeGroup(kSeparator);

    // The heights as they were validated (whole numbers from 1 or 5 to 15).
    Margins.Min_Artwork_Plot = int16_t(RoundHalfEven(ParseLocaleNumber(txtMinArtworkPlot->text())));
    // ValidateScreen has limited the value to at most 15, so the narrowing to int16_t cannot
    // overflow.
    Margins.Min_Jewelry_Plot = int16_t(RoundHalfEven(ParseLocaleNumber(txtMinJewelryPlot->text())));
    Margins.Min_Diagram_Plot = int16_t(RoundHalfEven(ParseLocaleNumber(txtMinDiagramPlot->text())));
}

} // namespace pagewright
