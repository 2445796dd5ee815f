/*
 * Runs the step of a jewelry item that records its kind, manufacturer code and description.
 * Form_Load copies CurrentJewelry into the controls, and from then on the edits live in the
 * controls and in chosen_. Next stops if valid() refuses the input; otherwise it writes the edits
 * back to CurrentJewelry when changed() finds a difference and goes on to the photo screen.
 * Because the record stays untouched until then, Cancel has nothing to undo and asks for
 * confirmation only when there are edits to lose.
 */
#include "quillon/frmJewelry.h"

#include "common/ScreenNames.h"
#include "common/modDispatch.h"
#include "core/modIniErr.h"
#include "common/modInput.h"
#include "core/modService.h"
#include "core/records.h"
#include "quillon/ItemChain.h"
#include "common/ScreenParts.h"

#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>

namespace quillon {
namespace {

constexpr int kOtherKind = 7;
// Captions used until Form_Load replaces them from JewelryTypeNames. The index is also the number
// kept in numJewelry and the case in kindPicture, so reordering this table alone would mislabel
// stored items.
const char* const kKindCaptions[frmJewelry::kKindCount] = {
    "Bracelet", "Brooch", "Earrings", "Gems", "Necklace", "Ring", "Watch", "other..."};

// The pictures of the kinds of jewelry (0 to 6); "other..." has none.
QPixmap kindPicture(int kind) {
    QPixmap pm(32, 32);
    // A new pixmap has undefined contents, so it is cleared before anything is drawn.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor gold(200, 160, 40);
    const QColor ink(20, 40, 110);
    const QColor stone(200, 30, 60);
    p.setPen(QPen(gold, 2.5));
    switch (kind) {
    case 0: // bracelet: a band seen at a slant, with links
        p.drawEllipse(QRectF(3, 9, 26, 14));
        p.setPen(QPen(ink, 1));
        for (int x = 6; x <= 26; x += 5)
            p.drawLine(QPointF(x, 9.5), QPointF(x, 12));
        break;
    case 1: // brooch: a round setting with a pin behind it
        // The pin is drawn first so that the setting covers its middle.
        p.setPen(QPen(ink, 1.5));
        p.drawLine(QPointF(2, 22), QPointF(30, 10));
        p.setPen(QPen(gold, 2.5));
        p.setBrush(QColor(250, 230, 160));
        p.drawEllipse(QRectF(7, 6, 18, 18));
        p.setBrush(stone);
        p.setPen(QPen(ink, 1));
        p.drawEllipse(QRectF(12, 11, 8, 8));
        break;
    case 2: // earrings: two hooks with drops
        for (int x : {9, 23}) {
            p.setPen(QPen(gold, 2));
            p.setBrush(Qt::NoBrush);
            // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three
            // o'clock: 0 with a span of 180 * 16 is the upper half of the circle. It starts at (x
            // + 4, 6), where the line down to the drop begins.
            p.drawArc(QRectF(x - 4, 2, 8, 8), 0, 180 * 16);
            p.drawLine(QPointF(x + 4, 6), QPointF(x, 16));
            p.setPen(QPen(ink, 1));
            p.setBrush(QColor(120, 170, 230));
            p.drawPolygon(QPolygonF(
                {QPointF(x, 15), QPointF(x + 4, 22), QPointF(x, 29), QPointF(x - 4, 22)}));
        }
        break;
    case 3: // gems: two loose stones
        p.setPen(QPen(ink, 1));
        p.setBrush(QColor(120, 170, 230));
        p.drawPolygon(QPolygonF(
            {QPointF(2, 12), QPointF(6, 6), QPointF(14, 6), QPointF(18, 12), QPointF(10, 22)}));
        p.setBrush(QColor(40, 160, 80));
        p.drawPolygon(QPolygonF(
            {QPointF(15, 20), QPointF(19, 14), QPointF(27, 14), QPointF(31, 20), QPointF(23, 30)}));
        break;
    case 4: // necklace: a chain with a pendant
        p.setBrush(Qt::NoBrush);
        // The lower half of an ellipse that reaches from y = -10 to 22: the chain starts at y = 6
        // on both sides and its lowest point meets the pendant, whose tip is at y = 21.
        p.drawArc(QRectF(3, -10, 26, 32), 180 * 16, 180 * 16);
        p.setPen(QPen(ink, 1));
        p.setBrush(stone);
        p.drawPolygon(
            QPolygonF({QPointF(16, 21), QPointF(20, 25), QPointF(16, 30), QPointF(12, 25)}));
        break;
    case 5: // ring: a band with a stone on top
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(7, 12, 18, 17));
        p.setPen(QPen(ink, 1));
        p.setBrush(QColor(170, 210, 240));
        p.drawPolygon(QPolygonF({QPointF(11, 8), QPointF(16, 3), QPointF(21, 8), QPointF(16, 13)}));
        break;
    case 6: // watch: a dial with a strap
        p.setPen(QPen(QColor(110, 70, 40), 5));
        p.drawLine(QPointF(16, 1), QPointF(16, 31));
        p.setPen(QPen(ink, 1.5));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(7, 7, 18, 18));
        p.drawLine(QPointF(16, 16), QPointF(16, 10));
        p.drawLine(QPointF(16, 16), QPointF(20, 16));
        break;
    default:
        return {};
    }
    return pm;
}

} // namespace

frmJewelry::frmJewelry() {
    setWindowTitle(QStringLiteral("QUILLON - Jewelry"));
    MakeItemHeading(this, QStringLiteral("Enter general jewelry information"), 8280, lblClient,
                    lblProcess_Mode);

    place(makeLabel(this, QStringLiteral("Type of jewelry:")), 120, 630, 3000, 255);
    for (int i = 0; i < kKindCount; ++i) {
        kindCaption_[i] = QString::fromLatin1(kKindCaptions[i]);
        pnlJewel[i] = makeButton(this, "pnlJewel", kindCaption_[i]);
        pnlJewel[i]->setObjectName(QStringLiteral("pnlJewel_%1").arg(i));
        // valid() recognises the "other" kind by this tag and not by the caption, which Form_Load
        // may replace.
        pnlJewel[i]->setProperty("Tag", i == kOtherKind ? QStringLiteral("other") : QString());
        if (i != kOtherKind) {
            pnlJewel[i]->setIcon(QIcon(kindPicture(i)));
            pnlJewel[i]->setIconSize(QSize(24, 24));
        }
        // Four buttons to a row: button 6 falls in column 2 of row 1, at left 120 + 2 * 2040 =
        // 4200 and top 930 + 660 = 1590.
        place(pnlJewel[i], 120 + (i % 4) * 2040, 930 + (i / 4) * 660, 1935, 585);
        // The index is captured by value, since the loop variable is gone by the time a button is
        // clicked.
        connect(pnlJewel[i], &QPushButton::clicked, this, [this, i] { pnlJewel_Click(i); });
    }

    place(makeLabel(this, QStringLiteral("Manufacturer Code:")), 120, 2325, 1800, 255);
    txtJewelry_Code = makeTextBox(this, "txtJewelry_Code", 40);
    place(txtJewelry_Code, 1995, 2280, 3495, 315);

    auto* fraDescription = new QGroupBox(QStringLiteral("Description:"), this);
    fraDescription->setObjectName(QStringLiteral("fraDescription"));
    place(fraDescription, 120, 2760, 8160, 2415);
    txtDesc = makeMultiLineBox(fraDescription, "txtDesc", 4000);
    SetupSelectAllOnFocus(txtDesc);
    txtDesc->installEventFilter(this);
    place(txtDesc, 120, 270, 7920, 2025);

    cmdCancel = makeButton(this, "cmdCancel", QStringLiteral("&Cancel"));
    place(cmdCancel, 5340, 5295, 1395, 420);
    cmdOk = makeButton(this, "cmdOk", QStringLiteral("&Next >>"));
    place(cmdOk, 6885, 5295, 1395, 420);
    setSizeTwips(8520, 6240);
    setDefaultButton(cmdOk);
    setCancelButton(cmdCancel);

    connect(cmdOk, &QPushButton::clicked, this, &frmJewelry::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmJewelry::cmdCancel_Click);
}

void frmJewelry::Form_Load() {
    // One button per name of the list; buttons beyond it keep their own captions.
    for (int i = 0; i < kKindCount && i < JewelryTypeNames.size(); ++i) {
        // The name is kept as the list gives it because cmdOk_Click stores it in the record; the
        // button shows the form that dataCaption makes of it.
        kindCaption_[i] = JewelryTypeNames[i];
        pnlJewel[i]->setText(dataCaption(kindCaption_[i]));
    }
    chosen_ = -1;
    lblClient->setText(FormatClientName());
    ShowProcessMode(lblProcess_Mode);
    // A stored number outside 0 to 7, such as -1 for an item without a kind, selects no button.
    const Jewelry_Rec& j = CurrentJewelry;
    if (j.numJewelry >= 0 && j.numJewelry < kKindCount)
        pnlJewel_Click(j.numJewelry);
    txtJewelry_Code->setText(j.txtJewelry_Code);
    txtDesc->setPlainText(BoxTextFromStored(j.txtDesc));
}

bool frmJewelry::eventFilter(QObject* watched, QEvent* event) {
    // Enter starts a new line of the description instead of pressing Next.
    if (watched == txtDesc && event->type() == QEvent::FocusIn)
        setDefaultEnabled(false);
    else if (watched == txtDesc && event->type() == QEvent::FocusOut)
        setDefaultEnabled(true);
    // The focus events are only observed here; the base class still decides whether they go on to
    // the box.
    return Form::eventFilter(watched, event);
}

void frmJewelry::showChosen(int index, bool on) {
    QFont font = pnlJewel[index]->font();
    font.setBold(on);
    font.setUnderline(on);
    pnlJewel[index]->setFont(font);
}

// Makes one kind the chosen one; Form_Load uses it too, to show the stored kind. The old button is
// reset before the new one is marked, so clicking the chosen button again leaves it chosen: a kind
// can be exchanged but not cleared.
void frmJewelry::pnlJewel_Click(int index) {
    if (chosen_ >= 0)
        showChosen(chosen_, false);
    chosen_ = int16_t(index);
    showChosen(index, true);
}

// Both descriptions pass through StoredTextFromBox, so a difference that this conversion removes
// does not count as an edit.
bool frmJewelry::changed() const {
    const Jewelry_Rec& j = CurrentJewelry;
    return txtJewelry_Code->text() != j.txtJewelry_Code ||
           StoredTextFromBox(txtDesc->toPlainText()) != StoredTextFromBox(j.txtDesc) ||
           chosen_ != j.numJewelry;
}

// A blank description is accepted only with a kind that speaks for itself: kind 5 (Ring) passes,
// kind 7 (other) and no kind are refused with a warning. With a description the kind may stay
// unchosen.
bool frmJewelry::valid() {
    const QString desc = txtDesc->toPlainText();
    if (IsBlankText(desc)) {
        if (chosen_ < 0) {
            ShowWarningMessage(msg::Jwl1);
            return false;
        }
        if (pnlJewel[chosen_]->property("Tag").toString() == QLatin1String("other")) {
            ShowWarningMessage(msg::Jwl2);
            return false;
        }
    }
    // Only a description that differs from the stored one is spell-checked, so paging through an
    // unchanged item does not repeat the check. A false result keeps the screen open.
    if (StoredTextFromBox(desc) != StoredTextFromBox(CurrentJewelry.txtDesc) &&
        !CheckSpelling(txtDesc))
        return false;
    return true;
}

void frmJewelry::cmdOk_Click() {
    if (!valid())
        return;
    const platform::Hourglass hourglass;
    if (changed()) {
        StepModified = kTrue;
        Jewelry_Rec& j = CurrentJewelry;
        // The controls are read again after valid(), so text altered in the box during the spell
        // check is what gets stored.
        j.txtJewelry_Code = txtJewelry_Code->text();
        j.txtDesc = StoredTextFromBox(txtDesc->toPlainText());
        j.numJewelry = chosen_;
        j.txtJewelry = chosen_ < 0 ? QString() : kindCaption_[chosen_];
    }
    CallForm(screens::frmJPhotos, -1);
}

void frmJewelry::cmdCancel_Click() {
    if (!changed() || ConfirmDiscardChanges())
        CloseFormCancel();
}

} // namespace quillon
