// The Weight step's weights: the total shown, the depth and the estimate from the
// measurements on the screen (computed by GemWeightEstimate), and the weights to store.
#include "quillon/gems/frmGemWeight.h"

#include "common/ScreenParts.h"
#include "common/TextBoxes.h"
#include "common/modDispatch.h"
#include "common/modInput.h"
#include "core/modIniErr.h"
#include "core/modService.h"
#include "core/records.h"
#include "quillon/modCalc.h"
#include "quillon/gems/GemWeightEstimate.h"
#include "quillon/modGemCatalogue.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>

namespace quillon {

// ---- Weights ------------------------------------------------------------------------------

QString frmGemWeight::FormatTotalWeightText() {
    // Only the methods that start from one stone's weight have a total to work out. A given total,
    // no weight or no choice yet returns an empty text.
    float w;
    if (WeighingMethod == 0)
        w = ParseLocaleNumber(txtGivenStoneWeight->text());
    else if (WeighingMethod == 2)
        w = EstimateWeightFromScreen();
    else
        return QString();
    // An empty or unreadable quantity gives 0 here, not an error.
    const float quantity = float(txtQuantity->text().toInt());
    return FormatByDisplayFactor(LineWeight(quantity, w), Factors.Carat_Display_Factor);
}

float frmGemWeight::EstimateWeightFromScreen() {
    // A missing depth is suggested first, and the suggestion is written into the box. Even a
    // refresh of the total or a test for changes can therefore alter txtDepth.
    if (ParseLocaleNumber(txtDepth->text()) == 0)
        cmdDepth_Click();
    StoneMeasurements m;
    m.length = ParseLocaleNumber(txtLength->text());
    m.width = ParseLocaleNumber(txtWidth->text());
    m.width2 = ParseLocaleNumber(txtWidth2->text());
    m.depth = ParseLocaleNumber(txtDepth->text());
    m.girdlePercent = int16_t(HScrollGirdle->value());
    m.bulgePercent = int16_t(HScrollBulge->value());
    m.curvature = int16_t(HScrollCurvature->value());
    return EstimateGemWeight(CurrentGem, m);
}

void frmGemWeight::cmdDepth_Click() {
    // Keeps an empty box apart from a typed 0, so SuggestedDepth can tell which measurements are
    // there.
    const auto typed = [](const QLineEdit* box) -> std::optional<float> {
        if (box->text().isEmpty())
            return std::nullopt;
        return ParseLocaleNumber(box->text());
    };
    const float depth = SuggestedDepth(typed(txtLength), typed(txtWidth), Factors.Depth_Factor);
    // Replaces whatever the box held; with no suggestion the box is emptied.
    txtDepth->setText(depth > 0 ? FormatOptionalDecimal(depth) : QString());
}

void frmGemWeight::cmdCompute_Click() {
    const float w = EstimateWeightFromScreen();
    // An estimate of 0 or less means no result: the user is warned and the earlier computed weight
    // stays on the screen.
    if (w > 0) {
        txtComputedWeight->setText(FormatByDisplayFactor(w, Factors.Carat_Display_Factor));
        txtTotalWeight->setText(FormatTotalWeightText());
    } else {
        ShowWarningMessage(msg::Cmp1);
        txtLength->setFocus();
    }
}

std::pair<float, float> frmGemWeight::WeightsToStore() {
    const float quantity = float(int16_t(txtQuantity->text().toInt()));
    // The estimate runs only for the computed method, so the others leave the depth box alone.
    const float estimated = WeighingMethod == 2 ? EstimateWeightFromScreen() : 0.0f;
    return WeightsToStoreFor(WeighingMethod, quantity,
                             ParseLocaleNumber(txtGivenStoneWeight->text()),
                             ParseLocaleNumber(txtGivenTotalWeight->text()), estimated);
}

} // namespace quillon
