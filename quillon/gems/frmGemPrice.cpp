/*
 * Sets up the shared price screen for a stone and puts a read-only summary of CurrentGem at its
 * head. The configuration goes to the base class first, then the constructor lays out empty labels
 * and panels, and LoadSummary() fills them from the record. Diamonds and colored stones share the
 * layout except for one strip, of which two versions lie in the same place and start hidden.
 */
#include "quillon/gems/frmGemPrice.h"

#include "core/modService.h"
#include "core/records.h"
#include "common/ScreenParts.h"
#include "quillon/modCutClass.h"
#include "quillon/modGemCatalogue.h"

#include <QFrame>

namespace quillon {
namespace {

using pricing::PriceKind;

// A free function, since the base class needs the finished configuration before any member of
// frmGemPrice exists. The four pricing methods are numbered 0 to 3, each with its own PriceKind;
// the last one leaves the stone unpriced and so has no "(per ...)" caption.
pricing::PriceScreenConfig gemPriceConfig() {
    pricing::PriceScreenConfig c;
    c.caption = QStringLiteral("QUILLON - Stone Price/Value");
    c.methods = {
        {0, QStringLiteral("By weight (carat)"), QStringLiteral("(per carat):"),
         PriceKind::ByWeight, QStringLiteral("none")},
        {1, QStringLiteral("By stone"), QStringLiteral("(of each stone):"), PriceKind::PerPiece,
         QString()},
        {2, QStringLiteral("For all stones combined"), QStringLiteral("(of entire quantity):"),
         PriceKind::Combined, QString()},
        {3, QStringLiteral("(do not price this item)"), QString(), PriceKind::NotPriced,
         QStringLiteral("other")},
    };
    c.summaryHeight = 2580;
    c.pasteButton = true;
    c.guideButton = true;
    return c;
}

QLabel* picture(QWidget* parent, const char* name) {
    auto* p = new QLabel(parent);
    p->setObjectName(QString::fromLatin1(name));
    p->setAlignment(Qt::AlignCenter);
    return p;
}

// Created hidden, so neither strip shows until LoadSummary() knows what kind of stone it has.
QFrame* strip(QWidget* parent, const char* name) {
    auto* s = new QFrame(parent);
    s->setObjectName(QString::fromLatin1(name));
    s->setFrameStyle(QFrame::Panel | QFrame::Raised);
    s->hide();
    return s;
}

} // namespace

// The summary has to fit the height given in gemPriceConfig(): its lowest row, the strip, runs
// from 1980 to 2460, within the 2580 set there.
frmGemPrice::frmGemPrice() : pricing::PriceScreen(gemPriceConfig()) {
    lblEnterFor =
        makeLabel(this, QStringLiteral("Enter price/value information for"), "lblEnterFor");
    place(lblEnterFor, 120, 240, 2640, 285);
    picStone = picture(this, "picStone");
    place(picStone, 2820, 60, 510, 510);
    lblStone = makeBoldLabel(this, "lblStone");
    place(lblStone, 3390, 240, 2460, 285);
    picShape = picture(this, "picShape");
    place(picShape, 5910, 60, 510, 510);
    lblShape = makeBoldLabel(this, "lblShape");
    place(lblShape, 6480, 240, 3240, 285);

    lblQuantity = makeLabel(this, QStringLiteral("Number of stones of this type"), "lblQuantity");
    place(lblQuantity, 120, 720, 2640, 300);
    pnlQuantity = makePanel(this, "pnlQuantity");
    place(pnlQuantity, 2820, 720, 900, 300);

    lblTypeOfWeight = makeLabel(this, QString(), "lblTypeOfWeight");
    place(lblTypeOfWeight, 120, 1140, 4560, 300);
    pnlWeight = makePanel(this, "pnlWeight");
    place(pnlWeight, 4740, 1140, 1200, 300);
    lblTotalWeight = makeLabel(this, QStringLiteral("Total"), "lblTotalWeight");
    lblTotalWeight->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(lblTotalWeight, 6000, 1140, 780, 300);
    pnlTotalWeight = makePanel(this, "pnlTotalWeight");
    place(pnlTotalWeight, 6840, 1140, 1200, 300);

    lblClarity = makeLabel(this, QStringLiteral("Clarity"), "lblClarity");
    place(lblClarity, 120, 1560, 900, 300);
    pnlClarity = makePanel(this, "pnlClarity");
    pnlClarity->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    place(pnlClarity, 1080, 1560, 3600, 300);
    lblColor = makeLabel(this, QStringLiteral("Color"), "lblColor");
    place(lblColor, 4740, 1560, 780, 300);
    pnlColor = makePanel(this, "pnlColor");
    pnlColor->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    place(pnlColor, 5580, 1560, 4140, 300);

    picDiamond = strip(this, "picDiamond");
    place(picDiamond, 120, 1980, summaryWidth(), 480);
    lblClass = makeLabel(picDiamond, QStringLiteral("Cut Classification (estimated)"), "lblClass");
    place(lblClass, 120, 90, 2700, 300);
    pnlClass = makePanel(picDiamond, "pnlClass");
    pnlClass->setAlignment(Qt::AlignCenter);
    // Stands as the answer when LoadSummary() gets no usable estimate, as it then leaves this
    // panel alone.
    pnlClass->setText(QStringLiteral("UNDETERMINED"));
    place(pnlClass, 2880, 90, 1920, 300);
    lblClassPercent =
        makeLabel(picDiamond, QStringLiteral("at a confidence level of:"), "lblClassPercent");
    lblClassPercent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(lblClassPercent, 4860, 90, 2460, 300);
    pnlClassPercent = makePanel(picDiamond, "pnlClassPercent");
    pnlClassPercent->setAlignment(Qt::AlignCenter);
    place(pnlClassPercent, 7380, 90, 900, 300);

    picGem = strip(this, "picGem");
    // Same rectangle as picDiamond, so only one of the two may be shown at a time.
    place(picGem, 120, 1980, summaryWidth(), 480);
    lblNature = makeLabel(picGem, QStringLiteral("Nature"), "lblNature");
    place(lblNature, 120, 90, 900, 300);
    pnlNature = makePanel(picGem, "pnlNature");
    pnlNature->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    place(pnlNature, 1080, 90, 4500, 300);
}

// Taken from CurrentGem at each call; this class keeps no price data of its own.
pricing::PriceBlock frmGemPrice::priceBlock() const { return pricing::PriceBlockOf(CurrentGem); }

void frmGemPrice::Form_Load() {
    // A colored stone has its own help topic, the one after the diamond's.
    if (IsDiamond(CurrentGem.numStone) == kFalse)
        setHelpTopic(helpTopic() + 1);
    pricing::PriceScreen::Form_Load();
}

// Copies the record into the summary and writes nothing back. Most values are the texts stored by
// earlier steps; only some weights and the cut class are formatted here from numbers.
void frmGemPrice::LoadSummary() {
    const Gem_Rec& g = CurrentGem;
    if (IsDiamond(g.numStone) != kFalse) {
        picDiamond->show();
        const float r = EstimateCutClass();
        // One number carries both results: the hundreds are the class and the remainder is the
        // confidence. An estimate of 287.4 rounds to 287, giving class 2 and 87 percent. At 100 or
        // below there is no class to show, so the panel keeps "UNDETERMINED" and the percentage
        // stays unset.
        if (r > 100) {
            const int64_t rounded = RoundHalfEven(r);
            pnlClass->setText(QString::number(rounded / 100));
            pnlClassPercent->setText(FormatByDisplayFactor(float(rounded % 100), 0) +
                                     QStringLiteral("%"));
        }
    } else {
        picGem->show();
        pnlNature->setText(g.txtNature);
    }
    picStone->setPixmap(GetGemPicture(g.numStone));
    lblStone->setText(g.txtStone);
    picShape->setPixmap(GetShapePicture(g.numShape));
    lblShape->setText(g.txtShape);
    pnlQuantity->setText(g.txtQuantity);
    lblTypeOfWeight->setText(g.txtType_Of_Weight);
    // Type 0 shows the stone weight as the stored text and type 2 formats it from the number; both
    // keep the total beside it. For any other type the total itself goes into the first panel, and
    // the separate total is hidden so that it doesn't appear twice.
    switch (g.numType_Of_Weight) {
    case 0:
        pnlWeight->setText(g.txtStone_Weight);
        break;
    case 2:
        pnlWeight->setText(FormatByDisplayFactor(g.numStone_Weight, Factors.Carat_Display_Factor));
        break;
    default:
        pnlWeight->setText(g.txtTotal_Weight);
        pnlTotalWeight->hide();
        lblTotalWeight->hide();
        break;
    }
    // Runs for every type; in the default case the panel is already hidden, so the text has no
    // visible effect.
    pnlTotalWeight->setText(FormatByDisplayFactor(g.numTotal_Weight, Factors.Carat_Display_Factor));
    pnlClarity->setText(g.txtClarity);
    pnlColor->setText(g.txtColor);
}

} // namespace quillon
