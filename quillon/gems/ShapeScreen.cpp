/*
 * Lets the user pick a stone's shape, and on some screens its cutting method, from framed columns
 * of picture buttons, and writes the pick to CurrentGem. The constructor builds the frames from
 * tables of codes; a code is also the index into the button and text box arrays, which hold null
 * where the screen offers nothing. Form_Load fills the screen through the same handlers that the
 * user's clicks run. Until cmdOk_Click stores it, the choice lives only in SelectedShape,
 * SelectedCutMethod and the text boxes.
 */
#include "quillon/gems/ShapeScreen.h"

#include "common/modDispatch.h"
#include "core/modIniErr.h"
#include "core/records.h"
#include "common/MenuButtons.h"
#include "common/ScreenParts.h"
#include "common/TextBoxes.h"
#include "quillon/modGemCatalogue.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>

namespace quillon {
namespace {

// Twips. The steps exceed the button size by 90 across and 60 down, which is the gap between
// neighbours.
constexpr int kButtonWidth = 1590;
constexpr int kButtonHeight = 840;
constexpr int kColumnStep = 1680;
constexpr int kFirstRowTop = 240;
constexpr int kRowStep = 900;
constexpr int kFramesTop = 690;

bool isOtherShape(int16_t shape) { return shape == kOtherRoundShape || shape == kOtherFancyShape; }

// The entries of a loaded list, without the empty entry that closes it.
qsizetype listCount(const QStringList& list) {
    return !list.isEmpty() && list.back().isEmpty() ? list.size() - 1 : list.size();
}

// The name box of an "other" choice, over the lower part of its button.
QLineEdit* makeOtherBox(QWidget* parent, const QString& name, int left, int top) {
    // The box is a sibling of the button, not its child, so the click handlers raise it when they
    // show it. It starts 840 - 345 = 495 below the button's top and ends at 780, inside the
    // button.
    QLineEdit* box = makeTextBox(parent, "txtOther", 50);
    box->setObjectName(name);
    place(box, left + 60, top + kButtonHeight - 345, kButtonWidth - 120, 285);
    box->hide();
    return box;
}

} // namespace

ShapeScreen::ShapeScreen(const QString& title, const std::vector<Frame>& frames) {
    setWindowTitle(title);
    picStone = new QLabel(this);
    picStone->setObjectName(QStringLiteral("picStone"));
    picStone->setAlignment(Qt::AlignCenter);
    // Shown in full colour, but it takes no clicks and no focus.
    picStone->setAttribute(Qt::WA_TransparentForMouseEvents);
    picStone->setFocusPolicy(Qt::NoFocus);
    place(picStone, 120, 60, 510, 510);
    lblShapeOf = makeLabel(this, QStringLiteral("Enter the Shape of"), "lblShapeOf");
    place(lblShapeOf, 750, 180, 2100, 285);
    lblStone = makeLabel(this, QString(), "lblStone");
    QFont bold = lblStone->font();
    bold.setBold(true);
    lblStone->setFont(bold);
    place(lblStone, 2880, 180, 4500, 285);

    // makeFrame returns the width it used, so each frame starts 120 after the end of the one
    // before; the last gap is taken back for right. framesHeight_ is complete only after this
    // loop.
    int left = 120;
    for (size_t i = 0; i < frames.size(); ++i)
        left += makeFrame(int(i), frames[i], left) + 120;
    const int bottom = kFramesTop + framesHeight_;
    const int right = left - 120;

    cmdCancel = makeButton(this, "cmdCancel", QStringLiteral("&Cancel"));
    place(cmdCancel, right - 2910, bottom + 150, 1395, 420);
    cmdOk = makeButton(this, "cmdOk", QStringLiteral("&Next >>"));
    place(cmdOk, right - 1395, bottom + 150, 1395, 420);
    setDefaultButton(cmdOk);
    setCancelButton(cmdCancel);
    setSizeTwips(right + 360, bottom + 1080);

    connect(cmdOk, &QPushButton::clicked, this, &ShapeScreen::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &ShapeScreen::cmdCancel_Click);
}

// Places one button per code, each inner list being a column read downwards. A code may appear
// once per screen and kind, since it selects the array slot, and the frame needs at least one
// column with an entry for its size to work out.
int ShapeScreen::makeFrame(int index, const Frame& frame, int left) {
    auto* box = new QGroupBox(QString::fromLatin1(frame.caption), this);
    box->setObjectName(QStringLiteral("fraShape_%1").arg(index));
    fraShape[size_t(index)] = box;
    size_t rows = 0;
    for (size_t col = 0; col < frame.columns.size(); ++col) {
        rows = std::max(rows, frame.columns[col].size());
        for (size_t row = 0; row < frame.columns[col].size(); ++row) {
            const int16_t code = frame.columns[col][row];
            const int x = 120 + int(col) * kColumnStep;
            const int y = kFirstRowTop + int(row) * kRowStep;
            QToolButton* b;
            if (frame.cutMethods) {
                cutMethods_ = true;
                b = makeMenuButton(box, "cmdCutMethod", GetCutMethodName(code),
                                   GetCutPicture(code));
                b->setObjectName(QStringLiteral("cmdCutMethod_%1").arg(code));
                cmdCutMethod[size_t(code)] = b;
                connect(b, &QToolButton::clicked, this, [this, code] { cmdCutMethod_Click(code); });
            } else {
                // The plain name is kept apart from the button's text, because cmdOk_Click stores
                // it in the record.
                shapeCaption_[size_t(code)] = GetShapeDefaultName(code);
                b = makeMenuButton(box, "cmdShape", dataCaption(shapeCaption_[size_t(code)]),
                                   GetShapePicture(code));
                b->setObjectName(QStringLiteral("cmdShape_%1").arg(code));
                cmdShape[size_t(code)] = b;
                connect(b, &QToolButton::clicked, this, [this, code] { cmdShape_Click(code); });
            }
            place(b, x, y, kButtonWidth, kButtonHeight);
            if (frame.cutMethods && code == kOtherCutMethod)
                txtCutMethod[size_t(code)] =
                    makeOtherBox(box, QStringLiteral("txtCutMethod_%1").arg(code), x, y);
            else if (!frame.cutMethods && isOtherShape(code))
                txtShape[size_t(code)] =
                    makeOtherBox(box, QStringLiteral("txtShape_%1").arg(code), x, y);
        }
    }
    // Sized by the number of columns and the longest one. Columns of 4 and 2 buttons give 120 +
    // 1680 + 1590 + 120 = 3510 by 240 + 2700 + 840 + 150 = 3930.
    const int width = 120 + int(frame.columns.size() - 1) * kColumnStep + kButtonWidth + 120;
    const int height = kFirstRowTop + int(rows - 1) * kRowStep + kButtonHeight + 150;
    place(box, left, kFramesTop, width, height);
    framesHeight_ = std::max(framesHeight_, height);
    return width;
}

void ShapeScreen::Form_Load() {
    const Gem_Rec& g = CurrentGem;
    picStone->setPixmap(GetGemPicture(g.numStone));
    lblStone->setText(g.txtStone);
    const qsizetype names = listCount(ShapeNames);
    for (int16_t code = 0; code < int16_t(cmdShape.size()); ++code) {
        // Shapes beyond the loaded names keep the default name and the picture from makeFrame.
        if (!cmdShape[size_t(code)] || code >= names)
            continue;
        shapeCaption_[size_t(code)] = ShapeNames[code];
        cmdShape[size_t(code)]->setText(dataCaption(ShapeNames[code]));
        cmdShape[size_t(code)]->setIcon(QIcon(GetShapePicture(code)));
    }
    for (int16_t code = 0; code < int16_t(cmdCutMethod.size()); ++code)
        if (cmdCutMethod[size_t(code)])
            cmdCutMethod[size_t(code)]->setIcon(QIcon(GetCutPicture(code)));

    // A stored choice that this screen does not offer loads as none.
    SelectedShape = -1;
    // Shape 1, for one, has no button on the diamond screen: SelectedShape then stays -1, and
    // valid asks for a shape before OK goes on.
    if (g.numShape >= 0 && g.numShape < int16_t(cmdShape.size()) && cmdShape[size_t(g.numShape)]) {
        cmdShape_Click(g.numShape);
        // The stored name goes into the box so that changed finds no difference in it on an
        // untouched screen.
        if (isOtherShape(g.numShape))
            txtShape[size_t(g.numShape)]->setText(g.txtShape);
    }
    SelectedCutMethod = -1;
    if (cutMethods_ && g.numCutMethod >= 0 && g.numCutMethod < int16_t(cmdCutMethod.size())) {
        cmdCutMethod_Click(g.numCutMethod);
        if (g.numCutMethod == kOtherCutMethod)
            txtCutMethod[size_t(kOtherCutMethod)]->setText(g.txtCutMethod);
    }
}

void ShapeScreen::Form_Activate() {
    if (SelectedShape >= 0)
        cmdShape[size_t(SelectedShape)]->setFocus();
}

void ShapeScreen::showChosen(QToolButton* button, bool on) {
    QFont f = button->font();
    f.setBold(on);
    f.setUnderline(on);
    button->setFont(f);
}

void ShapeScreen::cmdShape_Click(int16_t shape) {
    if (shape < 0 || shape >= int16_t(cmdShape.size()) || !cmdShape[size_t(shape)])
        return;
    if (SelectedShape >= 0)
        showChosen(cmdShape[size_t(SelectedShape)], false);
    SelectedShape = shape;
    showChosen(cmdShape[size_t(shape)], true);
    // Hiding leaves the typed text in the box, so it is back if the user returns to that shape.
    for (int16_t other : {kOtherRoundShape, kOtherFancyShape})
        if (other != shape && txtShape[size_t(other)])
            txtShape[size_t(other)]->hide();
    if (QLineEdit* box = txtShape[size_t(shape)]) {
        box->show();
        box->raise();
        // While the window is not shown the focus is left alone; Form_Activate puts it on the
        // chosen button.
        if (isVisible())
            box->setFocus();
    }
}

void ShapeScreen::cmdCutMethod_Click(int16_t cutMethod) {
    if (cutMethod < 0 || cutMethod >= int16_t(cmdCutMethod.size()) ||
        !cmdCutMethod[size_t(cutMethod)])
        return;
    if (SelectedCutMethod >= 0)
        showChosen(cmdCutMethod[size_t(SelectedCutMethod)], false);
    SelectedCutMethod = cutMethod;
    showChosen(cmdCutMethod[size_t(cutMethod)], true);
    // makeFrame creates this box only along with the kOtherCutMethod button, so a screen with
    // cutting methods has to offer that code: the box is used for every choice, if only to hide
    // it.
    QLineEdit* box = txtCutMethod[size_t(kOtherCutMethod)];
    if (cutMethod != kOtherCutMethod) {
        box->hide();
    } else {
        box->show();
        box->raise();
        if (isVisible())
            box->setFocus();
    }
}

// Names are compared only for the "other" choices, where the user types them; elsewhere the code
// alone decides. The cutting method counts only on screens that have one.
bool ShapeScreen::changed() const {
    const Gem_Rec& g = CurrentGem;
    if (SelectedShape != g.numShape)
        return true;
    if (isOtherShape(SelectedShape) && txtShape[size_t(SelectedShape)]->text() != g.txtShape)
        return true;
    if (!cutMethods_)
        return false;
    if (SelectedCutMethod != g.numCutMethod)
        return true;
    return SelectedCutMethod == kOtherCutMethod &&
           txtCutMethod[size_t(kOtherCutMethod)]->text() != g.txtCutMethod;
}

// Stops at the first problem, shape before cutting method, and moves the focus to a name box left
// empty. A name of blanks alone is refused, but the trimming serves this test only: the text is
// stored as typed.
bool ShapeScreen::valid() {
    if (SelectedShape < 0) {
        ShowWarningMessage(msg::Shp1);
        return false;
    }
    if (isOtherShape(SelectedShape) &&
        TrimBlanks(txtShape[size_t(SelectedShape)]->text()).isEmpty()) {
        ShowWarningMessage(msg::Shp2);
        txtShape[size_t(SelectedShape)]->setFocus();
        return false;
    }
    if (!cutMethods_)
        return true;
    if (SelectedCutMethod < 0) {
        ShowWarningMessage(msg::Ctm1);
        return false;
    }
    QLineEdit* otherCut = txtCutMethod[size_t(kOtherCutMethod)];
    if (SelectedCutMethod == kOtherCutMethod && TrimBlanks(otherCut->text()).isEmpty()) {
        ShowWarningMessage(msg::Ctm2);
        otherCut->setFocus();
        return false;
    }
    return true;
}

void ShapeScreen::cmdOk_Click() {
    // Has to pass first: the code below indexes arrays with the selected shape, and -1 would be
    // out of range.
    if (!valid())
        return;
    const platform::Hourglass hourglass;
    // Without a change the record and StepModified stay as they are; on a screen without cutting
    // methods the record's cutting method is left alone in either case.
    if (changed()) {
        StepModified = kTrue;
        Gem_Rec& g = CurrentGem;
        g.numShape = SelectedShape;
        g.txtShape = isOtherShape(SelectedShape) ? txtShape[size_t(SelectedShape)]->text()
                                                 : shapeCaption_[size_t(SelectedShape)];
        if (cutMethods_) {
            g.numCutMethod = SelectedCutMethod;
            g.txtCutMethod = SelectedCutMethod == kOtherCutMethod
                                 ? txtCutMethod[size_t(kOtherCutMethod)]->text()
                                 : GetCutMethodName(SelectedCutMethod);
        }
    }
    CloseFormOk();
}

void ShapeScreen::cmdCancel_Click() {
    // The screen writes to CurrentGem only in cmdOk_Click, so leaving here has nothing to undo.
    if (changed() && !ConfirmDiscardChanges())
        return;
    CloseFormCancel();
}

frmShapeDiamond::frmShapeDiamond()
    : ShapeScreen(QStringLiteral("QUILLON - Diamonds Shape"),
                  {{"Round:", false, {{0, 2, 5, 4}, {3, 18}}},
                   {"Fancy:", false, {{9, 10, 11, 12}, {13, 14, 15, 6}, {7, 17, 19}}}}) {}

// Both frames have a longest column of five, so both are 240 + 3600 + 840 + 150 = 4830 high. The
// true in the second one makes its codes cutting methods and so switches on their part of valid
// and changed.
frmShapeGemstone::frmShapeGemstone()
    : ShapeScreen(QStringLiteral("QUILLON - Gemstones Shape"),
                  {{"Shape:", false, {{8, 9, 10, 11, 12}, {13, 16, 6, 7, 15}, {1, 17, 18, 19}}},
                   {"Cutting Method:", true, {{0, 1, 2, 3, 4}, {5, 6}}}}) {}

} // namespace quillon
