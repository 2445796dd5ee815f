// The Weight step's loading of CurrentGem, its change test, its checks and its store.
#include "quillon/gems/frmGemWeight.h"

#include "common/ScreenParts.h"
#include "common/TextBoxes.h"
#include "common/modDispatch.h"
#include "common/modInput.h"
#include "core/modIniErr.h"
#include "core/modService.h"
#include "core/records.h"
#include "quillon/modCalc.h"
#include "quillon/modGemCatalogue.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <vector>

namespace quillon {
namespace {

// These ranges are only the wording of the messages. The checks below compare with their own
// numbers, so a new limit has to be entered in both places.
const QString kRange = QStringLiteral("0.1 to 99.99");
const QString kWeightRange = QStringLiteral("0.01 to 99.99 carats");

// The screen label of an index ("" when the loaded list has none).
QString screenLabel(int index) {
    return index >= 0 && index < ScreenLabels.size() ? ScreenLabels[index] : QString();
}

void clearGirdleFlags(Gem_Rec& g) {
    for (int i = 0; i < kGirdleCount; ++i)
        g.Girdles[size_t(i)] = Flag_Rec{0, QString()};
}

} // namespace

// ---- Load --------------------------------------------------------------------------------

void frmGemWeight::Form_Load() {
    // Fills the screen from CurrentGem. Options are set through choose, and the load counts on the
    // click handlers to fill the choice fields and open the panels, as the test of WeighingMethod
    // in step 4 shows.
    unknownRows.show(UnknownRowLines(CurrentGem.UnknownListRows, {"4Girdles"}));
    // Set before the first choose, because btnWeight_Click would otherwise move the focus.
    loading_ = true;
    const Gem_Rec& g = CurrentGem;
    const bool diamond = isDiamond();
    // 1. A diamond always has a weight; a colored stone has the next help topic.
    if (diamond)
        btnWeight[3]->setEnabled(false);
    else
        setHelpTopic(helpTopic() + 1);

    // 2.
    ShowMeasurementFrame(true);
    // Cleared first, so a stored number that no option matches leaves the field at "none" and not
    // at a value from before. The bulge has no "none" here and starts as "Not Visible".
    MountedChoice = ActualEstimatedChoice = GirdleVisibleChoice = GirdleDescriptionChoice = -1;
    BulgePresentChoice = 0;
    picStone->setPixmap(GetGemPicture(g.numStone));
    lblStone->setText(g.txtStone);
    picShape->setPixmap(GetShapePicture(g.numShape));
    lblShape->setText(g.txtShape);
    fraProportions->setVisible(diamond);

    // 3. A stored choice that a group does not offer loads as none.
    txtQuantity->setText(g.txtQuantity);
    // With a number outside the group the field stays -1, and ValidateWeightScreen then asks for a
    // choice.
    if (g.numMounted_Unmounted >= 0 && g.numMounted_Unmounted < 2)
        grpMounted->choose(g.numMounted_Unmounted);
    WeighingMethod = -1;
    // For the computed method the handler works out a total before the measurements are loaded.
    // That result does not last: step 6 loads the depth again, and step 10 puts a stored total in
    // its place.
    if (g.numType_Of_Weight >= 0 && g.numType_Of_Weight < 4)
        grpWeight->choose(g.numType_Of_Weight);

    // 4. No estimate for other shapes, carved cuts and the custom species.
    if (IsOtherShapeOrCarvedCut(g.numShape, g.numCutMethod) != kFalse ||
        g.numStone == kCustomSpecies) {
        // Disabling the option does not deselect it, so a stored computed method is taken back as
        // well. OK then stops until another method is chosen.
        btnWeight[2]->setEnabled(false);
        if (WeighingMethod == 2) {
            grpWeight->choose(-1); // the layout of the computed weight stays
            WeighingMethod = -1;
        }
    }

    // 5.
    txtGivenStoneWeight->setText(g.txtStone_Weight);
    txtGivenTotalWeight->setText(g.txtTotal_Weight);
    // Goes by the stored method and not by WeighingMethod, which step 4 may have cleared. The box
    // shows the stored weight, not a new estimate.
    if (g.numType_Of_Weight == 2)
        txtComputedWeight->setText(
            FormatByDisplayFactor(g.numStone_Weight, Factors.Carat_Display_Factor));
    if (g.numActual_Estimated >= 0 && g.numActual_Estimated < 2)
        grpActual->choose(g.numActual_Estimated);

    // 6. Measurements and their captions by shape.
    txtLength->setText(g.txtLength);
    txtWidth->setText(g.txtWidth);
    txtWidth2->setText(g.txtWidth2);
    const bool twoWidths = IsTwoWidthShape(g.numShape) != kFalse;
    // The shape decides the captions and which rows appear. Round shapes get their own two
    // captions and the button that suggests a depth; the others get a length with either one width
    // or two.
    if (IsRoundShape(g.numShape) != kFalse) {
        lblLength->setText(screenLabel(1));
        lblWidth->setText(screenLabel(2));
        cmdDepth->show();
    } else {
        lblLength->setText(screenLabel(3));
        if (twoWidths) {
            lblWidth->setText(screenLabel(7));
            lblWidth2->setText(screenLabel(8));
        } else {
            lblWidth->setText(screenLabel(4));
        }
    }
    // The box was filled above even when it is hidden, so the change test finds the stored text in
    // it and reports no difference.
    for (QWidget* w : std::initializer_list<QWidget*>{txtWidth2, lblWidth2, lblWidth2Unit})
        w->setVisible(twoWidths);
    txtDepth->setText(g.txtDepth);
    lblDepth->setText(screenLabel(5));
    txtTablePercent->setText(g.txtTable_Percent);
    txtPavilionDepthPercent->setText(g.txtPavilion_Depth_Percent);
    txtCrownAngle->setText(g.txtCrown_Angle);

    // 7. The girdle (diamonds).
    HScrollGirdle->setMaximum(10);
    // -1 means the value was never stored, and the bar then stays where it is. Qt keeps a larger
    // value within the range, so a stored 12 would show as 10.
    if (g.numGirdle >= 0)
        HScrollGirdle->setValue(g.numGirdle);
    fraGirdle->setVisible(diamond);
    if (g.numGirdleVisible >= 0 && g.numGirdleVisible < 2)
        grpVisible->choose(g.numGirdleVisible);
    if (g.numGirdle2 >= 0 && g.numGirdle2 < 5) {
        grpGirdle2->choose(g.numGirdle2);
        // For the first four options the record's text is the option's caption, not something
        // typed, so only "other..." may fill the box.
        if (g.numGirdle2 == 4)
            txtGirdle2->setText(g.txtGirdle2);
    }
    for (int i = 0; i < kGirdleCount; ++i)
        chkGirdle[size_t(i)]->setChecked(FlagToCheckValue(g.Girdles[size_t(i)].numChecked) == 1);

    // 8. The bulge (colored stones).
    HScrollBulge->setMaximum(6);
    if (g.numBulge >= 0)
        HScrollBulge->setValue(g.numBulge);
    fraBulge->setVisible(!diamond);
    if (g.numBulgePresent >= 0 && g.numBulgePresent < 2)
        grpPresent->choose(g.numBulgePresent);

    // 9.
    txtReference->setText(g.txtReference);
    HScrollCurvature->setRange(23, 30);
    // A stone with no stored curvature starts at 26, shown as 0.0026.
    // IsWeightScreenChangedForStore sees to it that OK stores this value for a cabochon.
    HScrollCurvature->setValue(g.numCurvature < 0 ? 26 : g.numCurvature);
    fraCurvature->setVisible(IsCabochonCut(g.numCutMethod) != kFalse);

    // 10.
    if (g.numTotal_Weight > 0)
        txtTotalWeight->setText(
            FormatByDisplayFactor(g.numTotal_Weight, Factors.Carat_Display_Factor));
}

// From here on a choice of weighing method may move the focus to its box.
void frmGemWeight::Form_Activate() { loading_ = false; }

// ---- Change test --------------------------------------------------------------------------

bool frmGemWeight::IsWeightScreenChanged() {
    // Boxes are compared as text with the text stored, so "1.50" in place of "1.5" counts as a
    // change although the number is the same.
    const Gem_Rec& g = CurrentGem;
    const bool diamond = isDiamond();
    if (txtQuantity->text() != g.txtQuantity || MountedChoice != g.numMounted_Unmounted ||
        WeighingMethod != g.numType_Of_Weight)
        return true;
    // Only the box of the chosen method counts. Text left in the other weight box is not stored
    // and so is no change.
    if (WeighingMethod == 0 && txtGivenStoneWeight->text() != g.txtStone_Weight)
        return true;
    if (WeighingMethod == 1 && txtGivenTotalWeight->text() != g.txtTotal_Weight)
        return true;
    if (ActualEstimatedChoice != g.numActual_Estimated)
        return true;
    // A given total is stored without measurements, so whatever the hidden boxes and bars still
    // hold does not matter.
    if (WeighingMethod == 1)
        return false;
    if (txtLength->text() != g.txtLength || txtWidth->text() != g.txtWidth ||
        txtWidth2->text() != g.txtWidth2 || txtDepth->text() != g.txtDepth ||
        txtTablePercent->text() != g.txtTable_Percent ||
        txtPavilionDepthPercent->text() != g.txtPavilion_Depth_Percent ||
        txtCrownAngle->text() != g.txtCrown_Angle)
        return true;
    // A stored scroll value (never -1, "none") differs from the one on the screen.
    const auto differs = [](int16_t stored, int shown) { return stored >= 0 && stored != shown; };
    if (differs(g.numGirdle, HScrollGirdle->value()))
        return true;
    // The store writes -1 and empty texts here for a colored stone, so the girdle's choices are
    // compared for diamonds alone.
    if (diamond) {
        if (GirdleVisibleChoice != g.numGirdleVisible || GirdleDescriptionChoice != g.numGirdle2)
            return true;
        if (GirdleDescriptionChoice == 4 && txtGirdle2->text() != g.txtGirdle2)
            return true;
        // A stored flag counts as set when it is anything but 0.
        for (int i = 0; i < kGirdleCount; ++i)
            if (IsChecked(chkGirdle[size_t(i)]) != (g.Girdles[size_t(i)].numChecked != 0))
                return true;
    }
    if (differs(g.numBulge, HScrollBulge->value()))
        return true;
    if (!diamond && BulgePresentChoice != g.numBulgePresent)
        return true;
    if (differs(g.numCurvature, HScrollCurvature->value()))
        return true;
    return txtReference->text() != g.txtReference;
}

bool frmGemWeight::IsWeightScreenChangedForStore() {
    // The cheaper test goes first. WeightsToStore, needed further down, may run an estimate and
    // fill an empty depth box.
    if (IsWeightScreenChanged())
        return true;
    // A scroll value never stored (-1) while its frame is shown is stored by OK, so the record
    // holds what the screen showed; Cancel does not ask about it.
    const Gem_Rec& g = CurrentGem;
    const bool diamond = isDiamond();
    // Each of the three counts only while the user can see its bar: the girdle for a diamond, the
    // bulge once it is marked visible, the curvature for a cabochon. A given total stores none of
    // them.
    if (WeighingMethod != 1 &&
        ((g.numGirdle < 0 && diamond) || (g.numBulge < 0 && !diamond && BulgePresentChoice == 1) ||
         (g.numCurvature < 0 && IsCabochonCut(g.numCutMethod) != kFalse)))
        return true;
    // A shape, cut or species changed since the last store changes the estimate.
    const auto [stone, total] = WeightsToStore();
    // The comparison is exact, so even the smallest difference in either weight leads to a store.
    return stone != CurrentGem.numStone_Weight || total != CurrentGem.numTotal_Weight;
}

// ---- Validation ---------------------------------------------------------------------------

bool frmGemWeight::ValidateWeightScreen() {
    // Stops at the first rule that fails, with a message or a question, so the user settles one
    // thing at a time. An empty quantity reads as 0 and fails here.
    if (txtQuantity->text().toInt() < 1) {
        ShowWarningMessage(msg::Qty1, QStringLiteral("1"));
        txtQuantity->setFocus();
        return false;
    }
    if (MountedChoice < 0) {
        ShowWarningMessage(msg::Mnt1);
        txtQuantity->setFocus();
        return false;
    }
    if (WeighingMethod < 0) {
        ShowWarningMessage(msg::Wgt2);
        txtQuantity->setFocus();
        return false;
    }
    // Both given weights have the same limits, 0.01 to 99.99 carats. For method 1 that limits the
    // weight of all the stones together.
    if (WeighingMethod == 0 || WeighingMethod == 1) {
        QLineEdit* box = WeighingMethod == 0 ? txtGivenStoneWeight : txtGivenTotalWeight;
        const float w = ParseLocaleNumber(box->text());
        if (w < 0.01f) {
            // A diamond must have a weight. A colored stone may go on without one if the user
            // agrees: 0.005 brings up the question, and a yes accepts it as Estimated.
            if (isDiamond()) {
                ShowWarningMessage(msg::Wgt1, kWeightRange);
                box->setFocus();
                return false;
            }
            if (!ConfirmOperation(GetLabelText(lbl::ConfirmZeroWeight), lbl::ConfirmZeroWeight))
                return false;
            grpActual->choose(1);
        }
        // Too large a weight is refused for either species, with no question asked.
        if (w > 99.99f) {
            ShowWarningMessage(msg::Wgt1, kWeightRange);
            box->setFocus();
            return false;
        }
    } else {
        // The computed method and the one without a weight show no Actual or Estimated options, so
        // Estimated is chosen here. It has to happen before the next check, which would otherwise
        // stop on a choice the user cannot see.
        grpActual->choose(1);
    }
    if (ActualEstimatedChoice < 0) {
        ShowWarningMessage(msg::Act1);
        txtQuantity->setFocus();
        return false;
    }
    // The measurements are checked and put in order first, so the estimate's own check sees them
    // as they will be used.
    if (WeighingMethod != 1 && !ValidateWeightMeasurements())
        return false;
    if (WeighingMethod == 2 && !ValidateEstimateInputs())
        return false;
    return true;
}

bool frmGemWeight::ValidateWeightMeasurements() {
    // Judges only what is filled in: an empty box passes. Which boxes may not be empty is the
    // concern of ValidateEstimateInputs, and only for the computed method.
    const Gem_Rec& g = CurrentGem;
    const bool twoWidths = IsTwoWidthShape(g.numShape) != kFalse;
    struct Check {
        QLineEdit* box;
        MsgCode code;
    };
    std::vector<Check> checks = {{txtLength, msg::Len1}, {txtWidth, msg::Wid1}};
    if (twoWidths)
        checks.push_back({txtWidth2, msg::Wid1});
    checks.push_back({txtDepth, msg::Dep1});
    for (const Check& c : checks) {
        if (c.box->text().isEmpty())
            continue;
        const float v = ParseLocaleNumber(c.box->text());
        // Both limits belong to the range: 0.1 and 99.99 pass, 0.05 and 100 do not.
        if (v < 0.1f || v > 99.99f) {
            ShowWarningMessage(c.code, kRange);
            c.box->setFocus();
            return false;
        }
    }
    // The stored length is never below the width (nor the first width below the second).
    const auto swapIfBelow = [](QLineEdit* larger, QLineEdit* smaller) {
        // Swaps the texts and not the numbers, so each value stays as it was typed. A length of 4
        // with a width of 6 becomes 6 by 4. The boxes themselves change, so the user sees the swap
        // and the change test takes it into account.
        if (ParseLocaleNumber(larger->text()) < ParseLocaleNumber(smaller->text())) {
            const QString t = larger->text();
            larger->setText(smaller->text());
            smaller->setText(t);
        }
    };
    // With two widths only the widths are put in order; the length is left as entered.
    if (twoWidths)
        swapIfBelow(txtWidth, txtWidth2);
    else
        swapIfBelow(txtLength, txtWidth);

    struct Proportion {
        QLineEdit* box;
        LabelKey label;
        float low, high;
        const char* range;
    };
    // An unusual proportion is a question, not an error: a yes keeps the value. The limits are
    // inclusive, so a table of 80 passes and 81 asks. The text beside them repeats the limits for
    // the question and must be changed with them.
    const Proportion proportions[] = {
        {txtTablePercent, lbl::TableOutsideRange, 40, 80, "40 to 80"},
        {txtPavilionDepthPercent, lbl::PavilionOutsideRange, 30, 60, "30 to 60"},
        {txtCrownAngle, lbl::CrownOutsideRange, 20, 40, "20 to 40"},
    };
    for (const Proportion& p : proportions) {
        if (p.box->text().isEmpty())
            continue;
        const float v = ParseLocaleNumber(p.box->text());
        if (v >= p.low && v <= p.high)
            continue;
        const QString question = GetLabelText(p.label) + QLatin1Char(' ') + QLatin1String(p.range);
        if (!ConfirmOperation(question, p.label)) {
            p.box->setFocus();
            return false;
        }
    }

    // The remaining rules concern the girdle, which only a diamond has on this screen.
    if (!isDiamond())
        return true;
    if (GirdleVisibleChoice < 0) {
        ShowWarningMessage(msg::Grd4);
        HScrollGirdle->setFocus();
        return false;
    }
    // With the girdle not visible its details are hidden and will not be stored, so they need no
    // check.
    if (GirdleVisibleChoice == 0)
        return true;
    // Blanks alone do not count as a description. Choosing no description at all is allowed.
    if (GirdleDescriptionChoice == 4 && TrimBlanks(txtGirdle2->text()).isEmpty()) {
        ShowWarningMessage(msg::Grd2);
        txtGirdle2->setFocus();
        return false;
    }
    // A girdle may have one thickness or a span between two, but not three. None checked passes as
    // well.
    int checked = 0;
    for (QCheckBox* c : chkGirdle)
        checked += IsChecked(c) ? 1 : 0;
    if (checked > 2) {
        ShowWarningMessage(msg::Grd3, QStringLiteral(" 2."));
        chkGirdle[0]->setFocus();
        return false;
    }
    return true;
}

bool frmGemWeight::ValidateEstimateInputs() {
    const Gem_Rec& g = CurrentGem;
    // Returns false so that a check can report, set the focus and leave in one statement.
    const auto fail = [](MsgCode code, QLineEdit* box) {
        ShowWarningMessage(code, kRange);
        box->setFocus();
        return false;
    };
    // For a round shape either of the two measurements is enough. Other shapes need both.
    if (IsRoundShape(g.numShape) != kFalse) {
        if (txtLength->text().isEmpty() && txtWidth->text().isEmpty())
            return fail(msg::Len2, txtLength);
    } else {
        if (txtLength->text().isEmpty())
            return fail(msg::Len1, txtLength);
        if (txtWidth->text().isEmpty())
            return fail(msg::Wid1, txtWidth);
    }
    if (IsTwoWidthShape(g.numShape) != kFalse && txtWidth2->text().isEmpty())
        return fail(msg::Wid1, txtWidth2);
    // The depth may have been typed or suggested; either way it must be in its box by now.
    if (txtDepth->text().isEmpty())
        return fail(msg::Dep1, txtDepth);
    return true;
}

// ---- Store --------------------------------------------------------------------------------

void frmGemWeight::StoreWeightScreen() {
    Gem_Rec& g = CurrentGem;
    const bool diamond = isDiamond();
    // No choice (-1) gives an empty text, so a number and its text are cleared together.
    const auto chosenCaption = [](const auto& options, int16_t choice) {
        return choice >= 0 && size_t(choice) < options.size() ? caption(options[size_t(choice)])
                                                              : QString();
    };
    // Worked out before any field is written: the estimate reads CurrentGem, and it may fill the
    // depth box, which is copied to the record further down.
    const auto [stone, total] = WeightsToStore();

    g.numQuantity = int16_t(txtQuantity->text().toInt());
    g.txtQuantity = txtQuantity->text();
    g.numMounted_Unmounted = MountedChoice;
    g.txtMounted_Unmounted = chosenCaption(btnMountedUnmounted, MountedChoice);
    g.numType_Of_Weight = WeighingMethod;
    g.txtType_Of_Weight = chosenCaption(btnWeight, WeighingMethod);

    // Each typed weight is kept only for its own method, so a figure left from another choice does
    // not reach the record. The two numbers below are written for every method.
    g.txtStone_Weight = WeighingMethod == 0 ? txtGivenStoneWeight->text() : QString();
    g.txtTotal_Weight = WeighingMethod == 1 ? txtGivenTotalWeight->text() : QString();
    g.numStone_Weight = stone;
    g.numTotal_Weight = total;

    g.numActual_Estimated = ActualEstimatedChoice;
    g.txtActual_Estimated = chosenCaption(btnActualEstimated, ActualEstimatedChoice);

    if (WeighingMethod == 1) {
        // A given total weight carries no measurements.
        for (auto [num, txt] :
             {std::pair{&g.numLength, &g.txtLength}, std::pair{&g.numWidth, &g.txtWidth},
              std::pair{&g.numWidth2, &g.txtWidth2}, std::pair{&g.numDepth, &g.txtDepth},
              std::pair{&g.numPavilion_Depth_Percent, &g.txtPavilion_Depth_Percent},
              std::pair{&g.numCrown_Angle, &g.txtCrown_Angle}}) {
            *num = -1;
            txt->clear();
        }
        // A braced list needs a single type, and these whole numbers are not floats like the
        // measurements above, so they take a loop of their own.
        for (auto [num, txt] : {std::pair{&g.numTable_Percent, &g.txtTable_Percent},
                                std::pair{&g.numGirdleVisible, &g.txtGirdleVisible},
                                std::pair{&g.numGirdle2, &g.txtGirdle2},
                                std::pair{&g.numBulgePresent, &g.txtBulgePresent}}) {
            *num = -1;
            txt->clear();
        }
        g.txtReference.clear();
        // -1 marks the bars as never stored, so a later load leaves them at their starting values.
        g.numGirdle = g.numBulge = g.numCurvature = -1;
        clearGirdleFlags(g);
        return;
    }

    // Keeps the text as typed and takes the number from it, so the two cannot disagree.
    const auto measure = [](QLineEdit* box, float& num, QString& txt) {
        txt = box->text();
        num = ParseLocaleNumber(txt);
    };
    measure(txtLength, g.numLength, g.txtLength);
    measure(txtWidth, g.numWidth, g.txtWidth);
    measure(txtWidth2, g.numWidth2, g.txtWidth2);
    measure(txtDepth, g.numDepth, g.txtDepth);
    // Written out because the number is whole and the helper fills a float. The cast drops any
    // fraction.
    g.txtTable_Percent = txtTablePercent->text();
    g.numTable_Percent = int16_t(ParseLocaleNumber(g.txtTable_Percent));
    measure(txtPavilionDepthPercent, g.numPavilion_Depth_Percent, g.txtPavilion_Depth_Percent);
    measure(txtCrownAngle, g.numCrown_Angle, g.txtCrown_Angle);

    g.numGirdle = int16_t(HScrollGirdle->value());
    if (diamond) {
        g.numGirdleVisible = GirdleVisibleChoice;
        g.txtGirdleVisible = chosenCaption(btnVisible, GirdleVisibleChoice);
        // Covers both "Not Visible" and no choice. Details entered before the girdle was marked as
        // not visible are dropped here.
        if (GirdleVisibleChoice < 1) {
            g.numGirdle2 = -1;
            g.txtGirdle2.clear();
            clearGirdleFlags(g);
        } else {
            g.numGirdle2 = GirdleDescriptionChoice;
            // A fixed option stores its caption, such as "Faceted" for index 2; "other..." stores
            // what the user typed.
            g.txtGirdle2 = GirdleDescriptionChoice == 4
                               ? txtGirdle2->text()
                               : chosenCaption(btnGirdle2, GirdleDescriptionChoice);
            // A box that is not checked stores an empty text, the same as a cleared flag.
            for (int i = 0; i < kGirdleCount; ++i) {
                const bool on = IsChecked(chkGirdle[size_t(i)]);
                g.Girdles[size_t(i)] =
                    Flag_Rec{toFlag(on), on ? chkGirdle[size_t(i)]->text() : QString()};
            }
        }
    } else {
        // The record may still hold a girdle from a time when its species was a diamond, so the
        // fields are cleared and not skipped.
        g.numGirdleVisible = -1;
        g.txtGirdleVisible.clear();
        g.numGirdle2 = -1;
        g.txtGirdle2.clear();
        clearGirdleFlags(g);
    }

    g.numBulge = int16_t(HScrollBulge->value());
    if (!diamond) {
        g.numBulgePresent = BulgePresentChoice;
        g.txtBulgePresent = chosenCaption(btnPresent, BulgePresentChoice);
    } else {
        // The reverse case: a diamond keeps no choice about a bulge.
        g.numBulgePresent = -1;
        g.txtBulgePresent.clear();
    }
    // A cut other than a cabochon stores -1, which the change test then passes over.
    g.numCurvature =
        IsCabochonCut(g.numCutMethod) != kFalse ? int16_t(HScrollCurvature->value()) : -1;
    g.txtReference = txtReference->text();
}

// ---- OK and Cancel ------------------------------------------------------------------------

void frmGemWeight::cmdOk_Click() {
    // The checks come first because they can alter the screen, by swapping measurements or
    // choosing Estimated, and the change test must see the result.
    if (!ValidateWeightScreen())
        return;
    // Shows the wait cursor until the method returns.
    const platform::Hourglass hourglass;
    if (IsWeightScreenChangedForStore()) {
        // Set only when something is stored, so OK on an unchanged screen closes without marking
        // the step as modified.
        StepModified = kTrue;
        StoreWeightScreen();
    }
    CloseFormOk();
}

void frmGemWeight::cmdCancel_Click() {
    // The question appears only when there is something to lose. Saying no to it keeps the form
    // open. CurrentGem needs no undoing, because on this screen only StoreWeightScreen writes to
    // it.
    if (IsWeightScreenChanged() && !ConfirmDiscardChanges())
        return;
    CloseFormCancel();
}

} // namespace quillon
