/*
 * Describes the stone hub, a menu of five steps from identifying the stone to pricing it, and
 * leaves the running of it to the shared HubForm. stoneHubConfig() lists the steps with their
 * captions, flags, pictures and target screens. What depends on the stone is worked out from
 * CurrentGem when asked for, so it follows a change of stone while the hub is open. refresh()
 * replaces the generic pictures of the first two buttons once the record names a stone and a
 * shape.
 */
#include "quillon/gems/frmGemStone.h"

#include "common/MenuButtons.h"
#include "common/ScreenNames.h"
#include "common/ScreenParts.h"
#include "core/modService.h"
#include "core/records.h"
#include "quillon/modGemCatalogue.h"

#include <QPainter>
#include <QToolButton>

namespace quillon {
namespace {

bool currentIsDiamond() { return IsDiamond(CurrentGem.numStone) != kFalse; }

// The order of the steps is a contract: the constructor picks its buttons and labels by position,
// and withheldStep() returns a position as well. Inserting a step means adjusting both.
hub::HubConfig stoneHubConfig() {
    using hub::HubStep;
    hub::HubConfig c;
    c.caption = QStringLiteral("QUILLON - Gemstone");
    c.width = 7230;
    c.height = 6420;
    c.steps = {
        HubStep{"cmdStone", "lblStone", QString(),
                QStringLiteral("Stone: Identify (or change) the gemstone being appraised."),
                StepStone, GuidedStone, [] { return screens::frmStone; }, StonePicture()},
        HubStep{"cmdShape", "lblShape", QString(),
                QStringLiteral("Shape: Identify the shape of the gemstone being appraised."),
                StepShape, GuidedShape,
                [] {
                    // The choice sits inside the function, so it is made when the screen is
                    // requested. Made while the configuration is built, it would be fixed to the
                    // stone of that moment.
                    return currentIsDiamond() ? screens::frmShapeDiamond
                                              : screens::frmShapeGemstone;
                },
                ShapePicture()},
        HubStep{"cmdWeight", "lblWeight", QStringLiteral("&Weight"),
                QStringLiteral("Weight: Provide the weight of the gemstone being appraised or "
                               "enter its measurements and let QUILLON compute the weight."),
                StepWeight, GuidedWeight, [] { return screens::frmGemWeight; },
                hub::WeightPicture()},
        HubStep{"cmdAttributes", "lblAttributes", QStringLiteral("&Attributes"),
                QStringLiteral("Attributes: Specify stone attributes such as Clarity, Color, "
                               "Polish etc."),
                StepAttributes, GuidedAttributes,
                [] { return currentIsDiamond() ? screens::frmDiamond : screens::frmColored; },
                hub::AttributesPicture()},
        HubStep{"cmdPrice", "lblPrice", QStringLiteral("&Price"),
                QStringLiteral("Price: Provide the price/value of the gemstone being appraised."),
                StepPrice, GuidedPrice, [] { return screens::frmGemPrice; }, hub::PricePicture()},
    };
    c.finishLabelText = QStringLiteral("Finish: Save current gemstone details and continue.");
    c.finishPicture = hub::FinishPicture();
    c.buttonLeft = 5040;
    c.firstTop = 60;
    c.labelLeft = 225;
    c.labelWidth = 4695;
    c.pointerLeft = 6480;
    c.cancelLeft = 5040;
    c.cancelTop = 5505;
    return c;
}

} // namespace

// Gives names to the widgets the base class has already created from the configuration; no new
// ones are made here.
frmGemStone::frmGemStone() : hub::HubForm(stoneHubConfig()) {
    cmdStone = cmdStep[0];
    cmdShape = cmdStep[1];
    cmdWeight = cmdStep[2];
    cmdAttributes = cmdStep[3];
    cmdPrice = cmdStep[4];
    lblStone = lblStep[0];
    lblShape = lblStep[1];
    lblWeight = lblStep[2];
    lblAttributes = lblStep[3];
    lblPrice = lblStep[4];
}

void frmGemStone::Form_Load() {
    // A colored stone has its own help topic, the one after the diamond's.
    if (!currentIsDiamond())
        setHelpTopic(helpTopic() + 1);
    hub::HubForm::Form_Load();
}

// For a diamond this is position 0, the stone step; -1 matches no position, so a colored stone has
// no step withheld.
int frmGemStone::withheldStep() const { return currentIsDiamond() ? 0 : -1; }

// Puts the chosen stone and shape on their buttons. A negative number means nothing is chosen yet,
// and the button then keeps the picture and caption it has. The two are tested separately, as a
// stone can be known before its shape.
void frmGemStone::refresh() {
    const Gem_Rec& g = CurrentGem;
    if (g.numStone >= 0) {
        cmdStone->setIcon(QIcon(GetGemPicture(g.numStone)));
        cmdStone->setText(dataCaption(g.txtStone));
    }
    if (g.numShape >= 0) {
        cmdShape->setIcon(QIcon(GetShapePicture(g.numShape)));
        cmdShape->setText(dataCaption(g.txtShape));
    }
}

// The stone hub adds nothing of its own when a step closes; the return code goes on unchanged to
// the handler shared by the hubs.
void OnGemStoneChildClosed(platform::Form* hub, int16_t returnCode) {
    hub::OnHubChildClosed(hub, returnCode);
}

// A faceted stone seen from the side.
QPixmap StonePicture() {
    return DrawButtonPicture([&](QPainter& p) {
        p.setPen(QPen(QColor(20, 40, 110), 1.2));
        p.setBrush(QColor(120, 170, 230));
        const QPolygonF outline(
            {QPointF(3, 12), QPointF(9, 5), QPointF(23, 5), QPointF(29, 12), QPointF(16, 28)});
        // The filled outline comes first, because its brush would cover facet lines drawn before
        // it.
        p.drawPolygon(outline);
        p.drawLine(QPointF(3, 12), QPointF(29, 12));
        p.drawLine(QPointF(9, 5), QPointF(12, 12));
        p.drawLine(QPointF(23, 5), QPointF(20, 12));
        p.drawLine(QPointF(12, 12), QPointF(16, 28));
        p.drawLine(QPointF(20, 12), QPointF(16, 28));
    });
}

// The outlines of a round and a fancy shape.
QPixmap ShapePicture() {
    return DrawButtonPicture([&](QPainter& p) {
        p.setPen(QPen(QColor(20, 40, 110), 1.5));
        p.setBrush(QColor(235, 240, 250));
        // The circle takes x from 2 to 16 and the rhombus from 16 to 30, so the two outlines sit
        // side by side without overlapping.
        p.drawEllipse(QRectF(2, 8, 14, 14));
        p.drawPolygon(
            QPolygonF({QPointF(23, 3), QPointF(30, 16), QPointF(23, 29), QPointF(16, 16)}));
    });
}

} // namespace quillon
