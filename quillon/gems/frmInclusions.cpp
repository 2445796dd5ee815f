/*
 * Runs the screen on which a user marks a gem's inclusions and blemishes on a top and a bottom
 * chart. Form_Load turns the entries stored in CurrentGem into small labels laid over the charts,
 * and from then on marks_ is the working copy. A chart press records the position, and the click
 * that follows places the selected symbol there; clicking a mark hides it after a confirmation.
 * Hidden marks stay in marks_ and count as removed. Next validates the marks and writes them back
 * only if something changed, while Cancel leaves the stored lists as they were.
 */
#include "quillon/gems/frmInclusions.h"

#include "common/WindowHelpers.h"
#include "core/MessageCodes.h"
#include "common/ScreenParts.h"
#include "common/TextBoxes.h"
#include "common/modDispatch.h"
#include "core/modIniErr.h"
#include "common/modInput.h"
#include "core/modService.h"
#include "core/records.h"
#include "platform/Hourglass.h"
#include "platform/widgets/Twips.h"
#include "print/MarkFont.h"
#include "quillon/modGemCatalogue.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <cmath>

namespace quillon {
namespace {

// A symbol's code is its index here, so the inclusions must come first and the blemishes after
// them. The first four characters hold the bracketed code: cutting there and trimming gives "[1]"
// from "[1] Feather" and "[16]" from "[16] other...". A longer prefix would break that cut.
const char* const kSymbols[frmInclusions::kSymbolCount] = {
    "[1] Feather",
    "[2] Crystal",
    "[3] Dark Crystal",
    "[4] Pinpoint (single)",
    "[5] Pinpoint (cluster)",
    "[6] Cloud",
    "[7] Knot",
    "[8] Bruise",
    "[9] Internal Grain line",
    "[10] Feathered girdle",
    "[11] Laser-Drill hole",
    "[12] Cavity",
    "[13] Wisp",
    "[14] Indented Natural",
    "[15] Needle-like",
    "[16] other...",
    "[A] Pit",
    "[B] Cavity, Chip or Nick",
    "[C] Surface-Grain line",
    "[D] Natural",
    "[E] Scratch or Wheel mark",
    "[F] Extra Facet",
    "[G] Abrasion",
    "[H] other...",
};

// The shapes that have chart outlines.
constexpr int16_t kLastChartShape = 17;
constexpr double kMarkPoints = 8.25;
// Option rows are laid out from these two values: row 0 sits at 330 and row 15 at 330 + 15 * 270 =
// 4380 inside its frame.
constexpr int kOptionStep = 270;
constexpr int kFirstOptionTop = 330;
constexpr int kChartTop = 600;
constexpr int kChartLeft[2] = {3300, 7500};

// A negative code, such as the -1 that stands for no selection, is neither an inclusion nor a
// blemish. Code that tests only isInclusion therefore treats it like a blemish.
bool isInclusion(int16_t code) { return code >= 0 && code < frmInclusions::kFirstBlemish; }
bool isBlemish(int16_t code) {
    return code >= frmInclusions::kFirstBlemish && code < frmInclusions::kSymbolCount;
}
bool isOtherSymbol(int16_t code) {
    return code == frmInclusions::kInclusionOther || code == frmInclusions::kBlemishOther;
}

// Strips spaces only, so a text made up of spaces becomes empty; validation relies on this to
// refuse a blank description.
QString withoutLeadingBlanks(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    return text.mid(i);
}

QFont markFont() {
    QFont f(QString::fromLatin1(print::kChartMarkFont.family));
    f.setBold(print::kChartMarkFont.bold);
    f.setPointSizeF(kMarkPoints);
    return f;
}

QLabel* makeCaption(QWidget* parent, const char* text, int left, int top, int width,
                    Qt::Alignment align = Qt::AlignCenter) {
    QLabel* l = makeLabel(parent, QString::fromLatin1(text));
    l->setAlignment(align);
    place(l, left, top, width, 255);
    return l;
}

int toTwips(double pixels) { return int(RoundHalfEven(pixels * platform::kTwipsPerPixel)); }

} // namespace

// ---- The chart and its marks -----------------------------------------------------------------

InclusionChart::InclusionChart(QWidget* parent, int16_t side) : QLabel(parent), side_(side) {
    // Stretches the outline picture to the chart's square, whatever its own size, so that mark
    // positions depend on the chart alone.
    setScaledContents(true);
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Plain);
    setLineWidth(0);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, p.color(QPalette::Base));
    setPalette(p);
}

void InclusionChart::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        pressed_ = true;
        const QPointF at = event->position();
        // The position goes out with the press because Click carries only the side. The screen
        // keeps it until the release, so a mark lands where the button went down.
        emit MouseDown(side_, toTwips(at.x()), toTwips(at.y()));
    }
    QLabel::mousePressEvent(event);
}

void InclusionChart::mouseReleaseEvent(QMouseEvent* event) {
    // The flag is cleared before the base class and any listener run, so a press can lead to one
    // Click at most. Releasing outside the chart drops the click.
    const bool wasPressed = pressed_;
    pressed_ = false;
    QLabel::mouseReleaseEvent(event);
    if (wasPressed && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint()))
        emit Click(side_);
}

void ChartMarkLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Click();
}

// ---- The screen -------------------------------------------------------------------------------

frmInclusions::frmInclusions() {
    setWindowTitle(QStringLiteral("QUILLON - Inclusions"));
    symbolGroup = new OptionGroup(this);
    fraIncl = new QGroupBox(QStringLiteral("I n t e r n a l:"), this);
    fraIncl->setObjectName(QStringLiteral("fraIncl"));
    // The frame has room for 16 rows: 330 + 16 * 270 + 60 = 4710, which ends at 4770, just above
    // the external frame at 4860.
    place(fraIncl, 60, 60, 2775, kFirstOptionTop + 16 * kOptionStep + 60);
    fraBlem = new QGroupBox(QStringLiteral("E x t e r n a l:"), this);
    fraBlem->setObjectName(QStringLiteral("fraBlem"));
    place(fraBlem, 60, 4860, 2775, kFirstOptionTop + 8 * kOptionStep + 60);
    for (int16_t code = 0; code < kSymbolCount; ++code) {
        const bool inclusion = isInclusion(code);
        QGroupBox* frame = inclusion ? fraIncl : fraBlem;
        auto* b = new QRadioButton(QString::fromLatin1(kSymbols[code]), frame);
        b->setObjectName(inclusion ? QStringLiteral("btnIncl_%1").arg(code)
                                   : QStringLiteral("btnBlem_%1").arg(code));
        if (isOtherSymbol(code))
            b->setProperty("Tag", QStringLiteral("other"));
        QPalette p = b->palette();
        p.setColor(QPalette::WindowText, inclusion ? QColor(192, 0, 0) : QColor(0, 128, 0));
        b->setPalette(p);
        const int row = inclusion ? code : code - kFirstBlemish;
        place(b, 120, kFirstOptionTop + row * kOptionStep, 2535, 255);
        // The button's id in the group is the symbol code, which lets the selected value index
        // btnSymbol and kSymbols directly.
        symbolGroup->add(b, code);
        btnSymbol[size_t(code)] = b;
    }
    txtIncl = makeTextBox(fraIncl, "txtIncl", 50);
    // The text box covers the right part of the "other..." row, over the end of its radio button,
    // so it stays hidden until that option is chosen.
    place(txtIncl, 1305, kFirstOptionTop + kInclusionOther * kOptionStep - 15, 1380, 285);
    txtIncl->hide();
    txtBlem = makeTextBox(fraBlem, "txtBlem", 50);
    place(txtBlem, 1305, kFirstOptionTop + (kBlemishOther - kFirstBlemish) * kOptionStep - 15, 1380,
          285);
    txtBlem->hide();
    connect(symbolGroup, &OptionGroup::Click, this, &frmInclusions::btnSymbol_Click);
    connect(symbolGroup, &OptionGroup::DblClick, this, &frmInclusions::btnSymbol_DblClick);

    const char* const views[2] = {"Top View", "Bottom View"};
    for (int16_t side = 0; side < 2; ++side) {
        const int left = kChartLeft[side];
        makeCaption(this, views[side], left, 60, kChartTwips);
        makeCaption(this, "12:00", left, kChartTop - 255, kChartTwips);
        makeCaption(this, "6:00", left, kChartTop + kChartTwips + 15, kChartTwips);
        auto* chart = new InclusionChart(this, side);
        chart->setObjectName(QStringLiteral("imgChart_%1").arg(side));
        place(chart, left, kChartTop, kChartTwips, kChartTwips);
        connect(chart, &InclusionChart::MouseDown, this, &frmInclusions::imgChart_MouseDown);
        connect(chart, &InclusionChart::Click, this, &frmInclusions::imgChart_Click);
        imgChart[size_t(side)] = chart;
    }
    const int middle = kChartTop + kChartTwips / 2 - 120;
    // The bottom view is mirrored: 9:00 is left of the first chart but right of the second, and
    // the single 3:00 caption between them serves both.
    makeCaption(this, "9:00", kChartLeft[0] - 450, middle, 420, Qt::AlignRight | Qt::AlignVCenter);
    makeCaption(this, "3:00", kChartLeft[0] + kChartTwips, middle,
                kChartLeft[1] - kChartLeft[0] - kChartTwips);
    makeCaption(this, "9:00", kChartLeft[1] + kChartTwips + 30, middle, 420,
                Qt::AlignLeft | Qt::AlignVCenter);
    const int textWidth = kChartLeft[1] + kChartTwips - kChartLeft[0];
    makeCaption(this, "Click inclusion to select then click chart to anchor in place.",
                kChartLeft[0], 4620, textWidth);
    makeCaption(this, "(Click anchored inclusion to remove.)", kChartLeft[0], 4890, textWidth);

    fraPrint = new QGroupBox(QStringLiteral("Print:"), this);
    fraPrint->setObjectName(QStringLiteral("fraPrint"));
    place(fraPrint, kChartLeft[0], 5400, 2400, 690);
    printGroup = new OptionGroup(this);
    printGroup->setClearable(false);
    const char* const printCaptions[2] = {"Yes", "No"};
    for (int16_t i = 0; i < 2; ++i) {
        auto* b = new QRadioButton(QString::fromLatin1(printCaptions[i]), fraPrint);
        b->setObjectName(QStringLiteral("btnPrint_%1").arg(i));
        place(b, 120 + i * 1080, 330, 960, 255);
        printGroup->add(b, i);
        btnPrint[size_t(i)] = b;
    }

    // This label is never shown. It is a template whose size stands for the size of a mark when a
    // click is centred and kept inside the chart, so it needs the same font as the real marks and
    // a code of full length.
    lblIncl_Blem = makeLabel(this, QStringLiteral("[16]"), "lblIncl_Blem_0");
    lblIncl_Blem->setFont(markFont());
    lblIncl_Blem->adjustSize();
    lblIncl_Blem->hide();

    cmdCancel = makeButton(this, "cmdCancel", QStringLiteral("&Cancel"));
    place(cmdCancel, 8460, 6780, 1215, 375);
    cmdOk = makeButton(this, "cmdOk", QStringLiteral("&Next >>"));
    place(cmdOk, 9885, 6780, 1215, 375);
    setDefaultButton(cmdOk);
    setCancelButton(cmdCancel);
    setSizeTwips(11640, 7860);

    connect(cmdOk, &QPushButton::clicked, this, &frmInclusions::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmInclusions::cmdCancel_Click);
}

int16_t frmInclusions::SelectedSymbol() const { return symbolGroup->selected(); }
int16_t frmInclusions::PrintChoice() const { return printGroup->selected(); }
int frmInclusions::templateWidthTwips() const {
    return lblIncl_Blem->width() * platform::kTwipsPerPixel;
}
int frmInclusions::templateHeightTwips() const {
    return lblIncl_Blem->height() * platform::kTwipsPerPixel;
}

void frmInclusions::Form_Load() {
    unknownRows.show(UnknownMarkLines(CurrentGem.UnknownMarks));
    Gem_Rec& g = CurrentGem;
    const bool diamond = IsDiamond(g.numStone) != kFalse;
    // A colored stone has its own help topic, the one after the diamond's.
    if (!diamond)
        setHelpTopic(helpTopic() + 1);

    // Starts with no symbol selected, so a chart click brings up a warning until the user picks
    // one.
    symbolGroup->choose(-1);
    marks_.clear();
    // The print default is written into the stone at once.
    if (g.numPrint < 0)
        g.numPrint = diamond && g.numTotal_Weight > 0.17f ? 0 : 1;
    // Choice 0 is Yes and 1 is No. With no choice stored, a diamond of 0.50 gets Yes, while one of
    // 0.10 or a colored stone gets No. As the default is already in the record, it does not count
    // as a change later.
    printGroup->choose(g.numPrint);

    // Clearing first leaves a chart blank when the shape lies outside 0 to 17.
    for (InclusionChart* chart : imgChart) {
        chart->clear();
        if (g.numShape >= 0 && g.numShape <= kLastChartShape)
            LoadPictureIfExists(GetChartOutlinePath(g.numShape, chart->side()), chart);
    }

    for (int i = 0; i < kInclBlemCount; ++i) {
        const Incl_Blem_Rec& entry = g.Inclusions[size_t(i)];
        if (!isInclusion(entry.numIncl_Blem))
            continue;
        PlaceChartMark(entry);
        // All "other" marks of a kind share one text box, so the last such entry supplies its
        // text. Dropping four characters turns "[16] cleft" into " cleft", hence the stripping of
        // blanks; "[H] chip" gives "chip" at once.
        if (entry.numIncl_Blem == kInclusionOther)
            txtIncl->setText(withoutLeadingBlanks(entry.txtIncl_Blem.mid(4)));
    }
    for (int i = 0; i < kInclBlemCount; ++i) {
        const Incl_Blem_Rec& entry = g.Blemishes[size_t(i)];
        if (!isBlemish(entry.numIncl_Blem))
            continue;
        PlaceChartMark(entry);
        if (entry.numIncl_Blem == kBlemishOther)
            txtBlem->setText(withoutLeadingBlanks(entry.txtIncl_Blem.mid(4)));
    }
    // The boxes are hidden even when they were just filled. Their text still counts when the chart
    // is compared, validated and stored.
    txtIncl->hide();
    txtBlem->hide();
}

// Shows the description box for an "other" symbol and hides it for the rest, touching only the box
// of the symbol's own kind. Focus is set only once the form is on screen.
void frmInclusions::btnSymbol_Click(int16_t index) {
    QLineEdit* box = isInclusion(index) ? txtIncl : txtBlem;
    const bool other = isOtherSymbol(index);
    box->setVisible(other);
    if (other) {
        box->raise();
        if (isVisible())
            box->setFocus();
    }
}

void frmInclusions::btnSymbol_DblClick(int16_t index) {
    (isInclusion(index) ? txtIncl : txtBlem)->hide();
}

void frmInclusions::PlaceChartMark(const Incl_Blem_Rec& entry) {
    // Nothing for an empty entry, nor for one that names no symbol of its chart or no side:
    // such a mark could not be drawn.
    if (entry.numIncl_Blem < 0 || entry.numIncl_Blem >= kSymbolCount)
        return;
    if (entry.numChart_Type != 0 && entry.numChart_Type != 1)
        return;
    // The label is a child of the form, not of the chart, so its position is the chart's corner
    // plus the mark's offset.
    auto* label = new ChartMarkLabel(this);
    label->setTextFormat(Qt::PlainText);
    // Accepts both forms of the code text: the full caption from a new click, "[1] Feather", and
    // the short "[1]" that storing writes.
    label->setText(entry.txtIncl_Blem_Code.left(4).trimmed());
    label->setFont(markFont());
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, p.color(QPalette::Base));
    p.setColor(QPalette::WindowText,
               entry.numIncl_Blem >= kFirstBlemish ? QColor(0, 128, 0) : QColor(255, 0, 0));
    label->setPalette(p);
    label->adjustSize();
    const InclusionChart* chart = imgChart[size_t(entry.numChart_Type)];
    label->move(
        chart->x() + int(std::lround(entry.numIncl_Blem_Left / double(platform::kTwipsPerPixel))),
        chart->y() + int(std::lround(entry.numIncl_Blem_Top / double(platform::kTwipsPerPixel))));
    label->setObjectName(QStringLiteral("lblIncl_Blem_%1").arg(marks_.size() + 1));
    label->show();
    label->raise();
    // The click handler captures this index, so marks_ must never lose or reorder elements while
    // the form is in use. Removal hides the label for that reason.
    const int index = int(marks_.size());
    // Keeps the entry's own twips rather than reading them back from the label, whose position is
    // rounded to whole pixels. Otherwise an untouched mark could seem to have moved.
    marks_.push_back({label, entry.numIncl_Blem, entry.numChart_Type, entry.numIncl_Blem_Top,
                      entry.numIncl_Blem_Left});
    connect(label, &ChartMarkLabel::Click, this, [this, index] { lblIncl_Blem_Click(index); });
}

// The side is ignored because the Click that follows brings it.
void frmInclusions::imgChart_MouseDown(int16_t, int xTwips, int yTwips) {
    lastX_ = xTwips;
    lastY_ = yTwips;
}

// Puts the selected symbol at the last pressed position. The number of marks is not limited here;
// validation checks it when the user leaves with Next.
void frmInclusions::imgChart_Click(int16_t side) {
    const int16_t symbol = SelectedSymbol();
    if (symbol < 0) {
        ShowWarningMessage(msg::Chr1);
        return;
    }
    // The mark's box, of the template's size, is centred on the click and kept inside.
    const auto clamp = [](int at, int half) {
        if (at < half)
            at = half;
        else if (half > kChartTwips - at)
            at = kChartTwips - half;
        // Returns the box's near edge, not its centre. With a half size of 150, a click at 1000
        // gives 850, one at 100 gives 0, and one 50 short of the far edge gives kChartTwips - 300,
        // so the box ends flush with the chart.
        return at - half;
    };
    const int y = clamp(lastY_, int(IntegerDivide(templateHeightTwips(), 2)));
    const int x = clamp(lastX_, int(IntegerDivide(templateWidthTwips(), 2)));
    // CurrentInclBlem is a shared scratch record, also used when marks are stored, so it is reset
    // before being filled. PlaceChartMark copies what it needs into the label and marks_.
    ResetInclBlemRecord();
    CurrentInclBlem.numIncl_Blem = symbol;
    CurrentInclBlem.txtIncl_Blem_Code = btnSymbol[size_t(symbol)]->text();
    CurrentInclBlem.numChart_Type = side;
    CurrentInclBlem.numIncl_Blem_Top = int16_t(y);
    CurrentInclBlem.numIncl_Blem_Left = int16_t(x);
    PlaceChartMark(CurrentInclBlem);
}

void frmInclusions::lblIncl_Blem_Click(int index) {
    if (index < 0 || index >= MarkCount())
        return;
    ChartMarkLabel* label = marks_[size_t(index)].label;
    // isHidden reports only an explicit hide, unlike isVisible, which is also false while the form
    // itself is not showing. That makes it a reliable sign of a removed mark.
    if (label->isHidden())
        return;
    const QString question = label->text() + QLatin1Char(' ') + GetLabelText(lbl::RemoveChartMark);
    if (ConfirmOperation(question, lbl::RemoveChartMark))
        label->hide();
}

// Builds the text stored for an "other" mark from its code and the box's content, for example
// "[16] cleft". Change detection compares against the same text, so both uses must keep this
// format.
QString frmInclusions::otherDescription(int16_t code) const {
    const QLineEdit* box = isInclusion(code) ? txtIncl : txtBlem;
    const QString codeText = QString::fromLatin1(kSymbols[code]).left(4).trimmed();
    return codeText + QLatin1Char(' ') + withoutLeadingBlanks(box->text());
}

// Copies a mark into the shared scratch record, which is why it can be const. It leaves
// txtIncl_Blem for the caller to fill in.
void frmInclusions::ReadChartMark(const Mark& mark) const {
    CurrentInclBlem.numIncl_Blem = mark.code;
    CurrentInclBlem.txtIncl_Blem_Code = mark.label->text();
    CurrentInclBlem.numChart_Type = mark.side;
    CurrentInclBlem.numIncl_Blem_Top = int16_t(mark.top);
    CurrentInclBlem.numIncl_Blem_Left = int16_t(mark.left);
}

// Compares the n-th mark of each kind, in marks_ order, with the n-th stored entry of that kind.
// For marks placed as inclusion, blemish, inclusion, these are Inclusions[0], Blemishes[0] and
// Inclusions[1].
bool frmInclusions::IsInclusionChartChanged() const {
    const Gem_Rec& g = CurrentGem;
    if (PrintChoice() != g.numPrint)
        return true;
    size_t inclusions = 0;
    size_t blemishes = 0;
    for (const Mark& m : marks_) {
        // Any hidden mark counts as a change, even one that was both added and removed on this
        // visit.
        if (m.label->isHidden())
            return true;
        const bool inclusion = isInclusion(m.code);
        const size_t n = inclusion ? inclusions++ : blemishes++;
        // More marks than the record can hold must be new ones; returning here also keeps the
        // index below within the array.
        if (n >= size_t(kInclBlemCount))
            return true;
        const Incl_Blem_Rec& entry = inclusion ? g.Inclusions[n] : g.Blemishes[n];
        if (m.top != entry.numIncl_Blem_Top || m.left != entry.numIncl_Blem_Left)
            return true;
        // An edited description matters only while a mark of that "other" symbol is on the chart.
        if (isOtherSymbol(m.code) && entry.txtIncl_Blem != otherDescription(m.code))
            return true;
    }
    return false;
}

// Stops at the first problem. A missing description is reported before the limits are checked, and
// its box is shown with the focus so the user can type at once. Exactly kMaxMarks marks of a kind
// pass; one more does not.
bool frmInclusions::ValidateInclusionChart() {
    int inclusions = 0;
    int blemishes = 0;
    for (const Mark& m : marks_) {
        if (m.label->isHidden())
            continue;
        if (isInclusion(m.code)) {
            ++inclusions;
            if (m.code == kInclusionOther && withoutLeadingBlanks(txtIncl->text()).isEmpty()) {
                ShowWarningMessage(msg::Inc2);
                txtIncl->show();
                txtIncl->raise();
                txtIncl->setFocus();
                return false;
            }
        } else {
            ++blemishes;
            if (m.code == kBlemishOther && withoutLeadingBlanks(txtBlem->text()).isEmpty()) {
                ShowWarningMessage(msg::Ble2);
                txtBlem->show();
                txtBlem->raise();
                txtBlem->setFocus();
                return false;
            }
        }
    }
    const QString limit = QString::number(kMaxMarks) + QLatin1Char('.');
    if (inclusions > kMaxMarks) {
        ShowWarningMessage(msg::Inc3, limit);
        return false;
    }
    if (blemishes > kMaxMarks) {
        ShowWarningMessage(msg::Ble3, limit);
        return false;
    }
    return true;
}

void frmInclusions::StoreInclusionChart() {
    Gem_Rec& g = CurrentGem;
    g.numPrint = PrintChoice();
    g.numChart_Height = int16_t(kChartTwips);
    // This is the font's point size rounded to a whole number, 8.25 to 8, not the label's height
    // on screen.
    g.numIncl_Blem_Height = int16_t(std::lround(lblIncl_Blem->font().pointSizeF()));
    // Writes one kind into its list, sorted by code and, within a code, by order of placement:
    // marks placed with codes 5, 2, 5 are stored as 2, 5, 5. Removed marks are skipped, and the
    // bound on a keeps writes inside the list.
    const auto storeKind = [&](auto& list, int16_t first, int16_t last) {
        size_t a = 0;
        for (int16_t code = first; code <= last; ++code)
            for (const Mark& m : marks_) {
                if (m.code != code || m.label->isHidden() || a >= size_t(kInclBlemCount))
                    continue;
                ReadChartMark(m);
                // Ordinary symbols store their full caption from the table, while the short code
                // goes into txtIncl_Blem_Code.
                CurrentInclBlem.txtIncl_Blem = isOtherSymbol(code)
                                                   ? otherDescription(code)
                                                   : QString::fromLatin1(kSymbols[code]);
                list[a++] = CurrentInclBlem;
            }
        // The remaining slots get a reset record, so entries from an earlier, longer list do not
        // survive.
        ResetInclBlemRecord();
        for (; a < size_t(kInclBlemCount); ++a)
            list[a] = CurrentInclBlem;
    };
    storeKind(g.Inclusions, 0, kFirstBlemish - 1);
    storeKind(g.Blemishes, kFirstBlemish, kSymbolCount - 1);
}

void frmInclusions::cmdOk_Click() {
    if (!ValidateInclusionChart())
        return;
    const platform::Hourglass hourglass;
    // An unchanged chart leaves both the record and StepModified alone. Validation has to come
    // first, because storing drops whatever does not fit in the lists.
    if (IsInclusionChartChanged()) {
        StepModified = kTrue;
        StoreInclusionChart();
    }
    CloseFormOk();
}

void frmInclusions::cmdCancel_Click() {
    // Asks only when there is something to lose. Marks and descriptions have not reached
    // CurrentGem yet, so closing is enough to discard them.
    if (IsInclusionChartChanged() && !ConfirmDiscardChanges())
        return;
    CloseFormCancel();
}

} // namespace quillon
