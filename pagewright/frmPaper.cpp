/*
 * Edits the shared Margins record: copies, orientation, units, margins, sub-title settings and
 * border. Form_Load spreads the record over the boxes and over three index members, which clicks
 * in the option groups then update. IsScreenChanged compares these with the record, and
 * fillMargins gathers them back, into a copy for the paper check and into Margins itself for
 * storing. Two small widgets draw the page sketches and border samples; a click on a sketch acts
 * as a click on its option button.
 */
#include "pagewright/frmPaper.h"

#include "common/ScreenParts.h"
#include "common/TextBoxes.h"
#include "common/modInput.h"
#include "core/modService.h"
#include "core/records.h"
#include "core/modIniErr.h"
#include "print/modPrint.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadioButton>
#include <algorithm>

namespace pagewright {

namespace {

constexpr int kRowHeight = 285;
constexpr int kLabelHeight = 255;
// A box is 60 higher than a label, so labels are placed 30 lower than their box to stand level
// with it.
constexpr int kBoxHeight = 315;
constexpr int kBoxWidth = 900;

QGroupBox* makeFrame(QWidget* parent, const char* name, const QString& title) {
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// The index given to the group is the number its Click signal hands back, and it ends up in the
// stored record. The buttons must therefore keep their numbering even if they are moved on the
// screen.
QRadioButton* optionButton(QWidget* parent, const QString& name, const QString& caption,
                           OptionGroup* group, int index) {
    auto* b = new QRadioButton(caption, parent);
    b->setObjectName(name);
    group->add(b, int16_t(index));
    return b;
}

// The number a box shows, read as the change test and storing read it.
float boxNumber(const QLineEdit* box) { return ParseLocaleNumber(box->text()); }

} // namespace

// ---- Drawings ------------------------------------------------------------------------------

PageSketch::PageSketch(QWidget* parent, bool landscape) : QWidget(parent), landscape_(landscape) {
    // The sketch has no caption, so the hand cursor shows that it can be clicked and the
    // accessible name tells screen readers which orientation it stands for.
    setCursor(Qt::PointingHandCursor);
    setObjectName(QStringLiteral("lblOrientation_%1").arg(landscape ? 1 : 0));
    setAccessibleName(landscape ? QStringLiteral("Landscape") : QStringLiteral("Portrait"));
}

void PageSketch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The half pixel puts the outline on pixel centres. The larger inset at the right and bottom
    // leaves a strip where the shadow, painted first and shifted by 2, stays visible.
    const QRectF sheet = QRectF(rect()).adjusted(0.5, 0.5, -1.5, -1.5);
    p.fillRect(rect().adjusted(2, 2, 0, 0), QColor(110, 110, 110)); // shadow
    p.fillRect(sheet, QColor(200, 200, 200));
    p.setPen(QColor(70, 70, 70));
    p.drawRect(sheet);
    // A few lines of text on the sheet, to show which way it reads.
    p.setPen(QPen(QColor(140, 140, 140), 1));
    // Taken from the shorter side, so the margin is the same on all four sides and in both
    // orientations.
    const double margin = std::min(sheet.width(), sheet.height()) * 0.18;
    for (double y = sheet.top() + margin; y < sheet.bottom() - margin; y += 4)
        p.drawLine(QPointF(sheet.left() + margin, y), QPointF(sheet.right() - margin, y));
}

void PageSketch::mouseReleaseEvent(QMouseEvent* event) {
    // Acts on release, and only inside the widget, so the user can still drag off the sketch to
    // call the click off, as with a push button.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Click();
}

BorderSample::BorderSample(QWidget* parent, int style) : QWidget(parent), style_(style) {
    setObjectName(QStringLiteral("imgBorder_%1").arg(style));
}

void BorderSample::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Only the slanted edges of the diamonds in style 7 need smoothing; the other styles consist
    // of straight horizontal bars.
    p.setRenderHint(QPainter::Antialiasing, style_ == 7);
    const double y = height() / 2.0;
    const double left = 2;
    const double right = width() - 2;
    const QColor ink(0, 0, 0);
    // Centres the bar on the given height: at 10 with a width of 3 it covers 8.5 to 11.5.
    const auto line = [&](double at, double width) {
        p.fillRect(QRectF(left, at - width / 2, right - left, width), ink);
    };
    switch (style_) {
    case 1:
        line(y, 1);
        break;
    case 2:
        line(y, 2);
        break;
    case 3:
        line(y, 3);
        break;
    case 4:
        line(y, 5);
        break;
    case 5:
        // Bars 1 thick at 2 above and below the middle leave a gap of 3. The triple line keeps the
        // same gap with its outer bars 4 away.
        line(y - 2, 1);
        line(y + 2, 1);
        break;
    case 6:
        line(y - 4, 1);
        line(y, 1);
        line(y + 4, 1);
        break;
    case 7: {
        // A chain of small diamonds between two thin lines.
        line(y - 5, 1);
        line(y + 5, 1);
        QPainterPath chain;
        // Diamonds are 6 wide with 2 between them, and the test on x + 6 keeps the last one whole.
        // In a control 64 wide, left is 2 and right 62, so x runs from 2 to 50 and gives seven
        // diamonds; one at 58 would end at 64.
        for (double x = left; x + 6 <= right; x += 8) {
            chain.moveTo(x, y);
            chain.lineTo(x + 3, y - 3);
            chain.lineTo(x + 6, y);
            chain.lineTo(x + 3, y + 3);
            chain.closeSubpath();
        }
        p.fillPath(chain, ink);
        break;
    }
    // Style 0 and any number outside the known styles leave the control blank.
    default:
        break; // none
    }
}

// ---- The screen ----------------------------------------------------------------------------

frmPaper::frmPaper() {
    setWindowTitle(QStringLiteral("QUILLON - Page Setup"));

    place(makeLabel(this, QStringLiteral("Number of copies:"), "lblNumCopies"), 240, 270, 1800,
          kLabelHeight);
    txtNumCopies = makeNumberBox(this, "txtNumCopies", 2, false);
    place(txtNumCopies, 2160, 240, 600, kBoxHeight);

    QGroupBox* fraOrientation = makeFrame(this, "fraOrientation", QStringLiteral("Orientation:"));
    place(fraOrientation, 240, 720, 4560, 1320);
    orientationGroup = MakeChoiceGroup(this);
    const char* const orientations[] = {"Portrait", "Landscape"};
    // Index 0 is portrait and 1 landscape. ValidateScreen relies on this when it compares the
    // choice with the printer.
    for (int i = 0; i < 2; ++i) {
        btnOrientation[size_t(i)] =
            optionButton(fraOrientation, QStringLiteral("btnOrientation_%1").arg(i),
                         QString::fromLatin1(orientations[i]), orientationGroup, i);
        lblOrientation[size_t(i)] = new PageSketch(fraOrientation, i == 1);
        connect(lblOrientation[size_t(i)], &PageSketch::Click, this,
                [this, i] { lblOrientation_Click(i); });
    }
    // The sketches show the same sheet upright and turned, 540 by 780 and 780 by 540. Their tops
    // differ so that both centres lie at 690: 300 + 390 and 420 + 270.
    place(btnOrientation[0], 180, 600, 1140, kRowHeight);
    place(lblOrientation[0], 1380, 300, 540, 780);
    place(btnOrientation[1], 2280, 600, 1260, kRowHeight);
    place(lblOrientation[1], 3600, 420, 780, 540);
    connect(orientationGroup, &OptionGroup::Click, this, [this](int16_t i) { orientation_ = i; });

    QGroupBox* fraMargins = makeFrame(this, "fraMargins", QStringLiteral("Margins:"));
    place(fraMargins, 240, 2160, 4560, 2640);
    unitsGroup = MakeChoiceGroup(this);
    btnUnits[0] = optionButton(fraMargins, QStringLiteral("btnUnits_0"), QStringLiteral("inch"),
                               unitsGroup, 0);
    btnUnits[0]->setProperty("Tag", QStringLiteral("none"));
    btnUnits[1] =
        optionButton(fraMargins, QStringLiteral("btnUnits_1"), QStringLiteral("cm"), unitsGroup, 1);
    place(btnUnits[0], 180, 360, 1080, kRowHeight);
    place(btnUnits[1], 1380, 360, 1080, kRowHeight);
    connect(unitsGroup, &OptionGroup::Click, this, [this](int16_t i) { units_ = i; });
    // Holds the address of the member pointer, not the pointer itself, because the loop creates
    // the box and stores it in the member.
    struct Box {
        QLineEdit** box;
        const char* name;
        const char* label;
        int left;
        int top;
    };
    const Box boxes[] = {{&txtTop, "txtTop", "Top", 180, 780},
                         {&txtBottom, "txtBottom", "Bottom", 2340, 780},
                         {&txtLeft, "txtLeft", "Left", 180, 1230},
                         {&txtRight, "txtRight", "Right", 2340, 1230}};
    for (const Box& b : boxes) {
        place(makeLabel(fraMargins, QString::fromLatin1(b.label)), b.left, b.top + 30, 960,
              kLabelHeight);
        *b.box = makeNumberBox(fraMargins, b.name, 6, true);
        place(*b.box, b.left + 1020, b.top, kBoxWidth, kBoxHeight);
    }
    place(makeLabel(fraMargins, QStringLiteral("Sub-Title Indentation")), 180, 1710, 2400,
          kLabelHeight);
    txtSubTitleIndent = makeNumberBox(fraMargins, "txtSubTitleIndent", 6, true);
    place(txtSubTitleIndent, 2640, 1680, kBoxWidth, kBoxHeight);
    chkSubTitleNewLine =
        new QCheckBox(QStringLiteral("Sub-Title always on a new line"), fraMargins);
    chkSubTitleNewLine->setObjectName(QStringLiteral("chkSubTitleNewLine"));
    place(chkSubTitleNewLine, 180, 2160, 4200, kRowHeight);

    QGroupBox* fraBorder = makeFrame(this, "fraBorder", QStringLiteral("Border:"));
    place(fraBorder, 5040, 720, 2760, 3420);
    borderGroup = MakeChoiceGroup(this);
    const char* const borders[] = {"None",       "Thin",   "Medium", "Thick",
                                   "Very Thick", "Double", "Triple", "Design"};
    // One index ties together caption, button, sample and stored border number. Adding a border
    // also means raising the count in this loop, in the arrays and in the select call of
    // Form_Load.
    for (int i = 0; i < 8; ++i) {
        btnBorder[size_t(i)] = optionButton(fraBorder, QStringLiteral("btnBorder_%1").arg(i),
                                            QString::fromLatin1(borders[i]), borderGroup, i);
        place(btnBorder[size_t(i)], 180, 330 + i * 360, 1380, kRowHeight);
        imgBorder[size_t(i)] = new BorderSample(fraBorder, i);
        place(imgBorder[size_t(i)], 1620, 330 + i * 360, 960, kRowHeight);
    }
    connect(borderGroup, &OptionGroup::Click, this, [this](int16_t i) { border_ = i; });

    constexpr int kButtonsTop = 5040;
    // Leaves two widths of 1215 and a gap of 120 before 7800, the right edge of the border frame
    // (5040 + 2760), which gives a left edge of 5250.
    placeFrameButtons(7800 - 2 * 1215 - 120, kButtonsTop);
    setSizeTwips(8040, kButtonsTop + 420 + 780);
}

// Goes through the group instead of setting orientation_ directly, so that the option button and
// the member stay in step.
void frmPaper::lblOrientation_Click(int index) { orientationGroup->optionClicked(int16_t(index)); }

void frmPaper::Form_Load() {
    // A stored index outside its group chooses nothing and is kept.
    const auto select = [](OptionGroup* group, int stored, int count, int& chosen) {
        // Takes the stored number itself, not the button chosen. With a stored border of 9 the
        // group gets -1 while border_ starts as 9, so the change test sees no difference until a
        // button is clicked.
        chosen = stored;
        group->choose(stored >= 0 && stored < count ? int16_t(stored) : int16_t(-1));
    };
    select(borderGroup, Margins.Frame_All_Around, 8, border_);
    select(orientationGroup, Margins.Print_Orientation, 2, orientation_);
    txtNumCopies->setText(QString::number(Margins.Num_Copies));
    select(unitsGroup, Margins.Print_Units, 2, units_);
    txtTop->setText(FormatMargin(Margins.Top_Margin));
    txtBottom->setText(FormatMargin(Margins.Bottom_Margin));
    txtLeft->setText(FormatMargin(Margins.Left_Margin));
    txtRight->setText(FormatMargin(Margins.Right_Margin));
    txtSubTitleIndent->setText(FormatMargin(Margins.SubTitle_Indent));
    chkSubTitleNewLine->setChecked(FlagToCheckValue(Margins.SubTitle_New_Line) == 1);
}

bool frmPaper::IsScreenChanged() {
    const Margin_Rec& m = Margins;
    // Boxes are compared as numbers, not as text, so typing 01 over 1 is no change. The option
    // groups are compared through their index members.
    return border_ != m.Frame_All_Around || orientation_ != m.Print_Orientation ||
           units_ != m.Print_Units || boxNumber(txtNumCopies) != float(m.Num_Copies) ||
           boxNumber(txtTop) != m.Top_Margin || boxNumber(txtBottom) != m.Bottom_Margin ||
           boxNumber(txtLeft) != m.Left_Margin || boxNumber(txtRight) != m.Right_Margin ||
           boxNumber(txtSubTitleIndent) != m.SubTitle_Indent ||
           (IsChecked(chkSubTitleNewLine) ? kTrue : kFalse) != m.SubTitle_New_Line;
}

// Writes only the fields edited on this screen. The caller must pass a record that is already
// filled, since anything else in it is left alone.
void frmPaper::fillMargins(Margin_Rec& m) const {
    m.Frame_All_Around = int16_t(border_);
    m.Print_Orientation = int16_t(orientation_);
    m.Print_Units = int16_t(units_);
    // The box is read as a floating-point number, so it is rounded to a whole number of copies
    // before it is narrowed.
    m.Num_Copies = int16_t(RoundHalfEven(boxNumber(txtNumCopies)));
    m.Top_Margin = boxNumber(txtTop);
    m.Bottom_Margin = boxNumber(txtBottom);
    m.Left_Margin = boxNumber(txtLeft);
    m.Right_Margin = boxNumber(txtRight);
    m.SubTitle_Indent = boxNumber(txtSubTitleIndent);
    m.SubTitle_New_Line = IsChecked(chkSubTitleNewLine) ? kTrue : kFalse;
}

bool frmPaper::ValidateScreen() {
    // The check runs on a copy, so entries that fail it leave Margins untouched.
    Margin_Rec m = Margins;
    fillMargins(m);
    // The printer's paper in the chosen orientation.
    print::Surface& printer = Printer();
    QSizeF paper = printer.PaperSize();
    // The size comes in the printer's present orientation, so width and height are swapped when
    // the choice differs: a sheet 100 wide and 140 high becomes 140 by 100. Any orientation other
    // than 1 counts as portrait.
    if (printer.Landscape() != (m.Print_Orientation == 1))
        paper.transpose();
    const print::PageRoom room = print::RoomOnPaper(paper.width(), paper.height(), m, printer);
    if (print::RoomEnough(room))
        return true;
    // The room is reported in the units chosen on the screen, which may differ from those still
    // stored in Margins.
    ShowWarningMessage(msg::Mrg1, print::RoomText(room, m.Print_Units));
    // Width is looked at first, so the left margin gets the focus when both directions are too
    // small, and the top margin only when the width is enough. The boxes also stand for the right
    // and bottom margins, which may be the ones to reduce.
    QLineEdit* culprit = room.width < print::kMinimumRoomTwips ? txtLeft : txtTop;
    culprit->setFocus();
    // Selects the whole entry so that typing replaces it.
    culprit->selectAll();
    return false;
}

// Uses the same conversion as ValidateScreen, so the values stored are read from the boxes exactly
// as they were for the paper check.
void frmPaper::StoreScreen() { fillMargins(Margins); }

} // namespace pagewright
