// The diamond and colored-stone sections of a certificate.
#include "core/modService.h"
#include "core/records.h"
#include "print/ComponentSections.h"
#include "print/PrintLabelRoles.h"
#include "print/TextFlow.h"
#include "print/modPrint.h"

#include <algorithm>
#include <vector>

namespace R = PrintLabelRole;

// A number appears only where the section has several components: count 3 and index 2 give "(2) ",
// while count 1 gives an empty string. The closing blank separates it from the caption joined
// behind it.
QString ComponentNumberLabel(int count, int index) {
    return count > 1 ? QStringLiteral("(%1) ").arg(index) : QString();
}

// An index below 0 or past the end of the list gives an empty string instead of an invalid access,
// so callers must cope with a missing unit or caption.
QString ScreenLabel(int k) {
    return k >= 0 && k < ScreenLabels.size() ? ScreenLabels.at(k) : QString();
}

// Removes only blanks, not tabs or line breaks, and leaves leading blanks alone. A text of blanks
// alone becomes empty.
QString RightTrimmed(const QString& text) {
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1) == QLatin1Char(' '))
        --n;
    return text.left(n);
}

namespace {

QString rt(int k) { return RightTrimmed(PrintLabel(k)); }

// The number of lines to print of a component array whose entries 1..count are in use; a
// count beyond the array prints only what is there.
int linesOf(int16_t count, size_t size) { return std::max(0, std::min<int>(count, int(size) - 1)); }

// LabelElement is shared, and printStoneWeight sets its Align to 3, so the heading sets Align
// itself instead of relying on what was printed before.
void printSectionHeader(int label) {
    LabelElement.Value = PrintLabel(label);
    LabelElement.Align = 0;
    PrintElement(LabelElement);
}

// "Average " before a caption of a line of several stones.
QString averaged(int label) {
    // Reads the quantity from CurrentGem, so the stone must be loaded there first; a quantity of 0
    // or 1 gives the bare caption.
    return CurrentGem.numQuantity > 1 ? PrintLabel(R::Average) + PrintLabel(label)
                                      : PrintLabel(label);
}

// The weight caption and the total weight from the value column (no line end).
// The caption, wrapped where it is long ("Natural; [F] Extra Facet Weight:"), never ends a page
// without the weight.
void printStoneWeight() {
    const Gem_Rec& g = CurrentGem;
    QString caption = g.txtActual_Estimated;
    if (!caption.isEmpty())
        caption += QLatin1Char(' ');
    caption += PrintLabel(R::StoneWeight);
    const QString weight = FormatByDisplayFactor(g.numTotal_Weight, Factors.Carat_Display_Factor) +
                           QLatin1Char(' ') + ScreenLabel(ScreenLabelRole::Carats);
    // The line sets the cursor, the caption and the alignment itself, so it comes out the same
    // each time it is run and does not depend on what KeepCaptionWithValueLine left behind.
    const auto line = [&caption, &weight] {
        OutputDevice->CurrentX = ValueColumnX;
        LabelElement.Value = caption;
        LabelElement.Align = 3;
        PrintElement(LabelElement);
        TextElement.Value = weight;
        PrintElement(TextElement);
    };
    OutputDevice->CurrentX = ValueColumnX;
    LabelElement.Value = caption;
    KeepCaptionWithValueLine(line);
    line();
}

// The stone's last lines and its value; a line ends where no value prints.
void printLastLinesAndValue(ValueKeptWithComponent& value) {
    if (!value.PrintLastLinesAndValue())
        NewLine();
}

// The descriptions of a mark list up to its first empty entry, consecutive marks of one code
// named once, joined by "; ".
QString markDescriptions(const std::array<Incl_Blem_Rec, kInclBlemCount + 1>& marks) {
    // Only neighbours are merged: the codes 4, 4, 7, 4 name 4, then 7, then 4 again. Because -1
    // ends the loop before the comparison, the starting value of previous can never suppress the
    // first mark.
    QStringList names;
    int16_t previous = -1;
    for (int i = 0; i < kInclBlemCount; ++i) {
        const Incl_Blem_Rec& mark = marks[size_t(i)];
        if (mark.numIncl_Blem == -1)
            break;
        if (mark.numIncl_Blem != previous)
            names << mark.txtIncl_Blem;
        previous = mark.numIncl_Blem;
    }
    return names.join(QStringLiteral("; "));
}

// Shared by the inclusion and blemish lists, so that both appear or vanish together: a line of
// several stones prints neither, and neither does a stone whose numPrint is not 0.
bool listsPrinted() { return CurrentGem.numQuantity <= 1 && CurrentGem.numPrint == 0; }

// Runs a whole section. Entries count from 1, and a result above 0 from linesOf also guarantees
// that stones[1] exists. The printers get no stone as an argument: each one is copied into
// CurrentGem first, which holds the last stone printed once the section ends.
void printStones(std::vector<Gem_Rec>& stones, int16_t count, int header,
                 void (*printStone)(int, int)) {
    const int lines = linesOf(count, stones.size());
    if (lines == 0)
        return;
    // The heading never ends a page: it goes with the first stone's first line and diagrams.
    CurrentGem = stones[1];
    const int diagrams = GemDiagramsHeight();
    const double value = ValueLineHeight(CurrentGem.numRetail_Price);
    // The label font is applied before LineHeight is read, so that the height is worked out for
    // the font of the heading. With a LineHeight of 240, a value line of 240, diagrams of 2000 and
    // a PictureGap of 100, the larger of 720 and 2580 is kept together; without diagrams it is
    // 720.
    ApplyElementFont(LabelElement);
    // (The diagrams may start a line lower, below a heading that reaches their place, and
    // where they fill the line, the stone's first line follows below them.)
    KeepLinesTogether(std::max(2.0 * LineHeight + value,
                               diagrams > 0 ? diagrams + 2 * LineHeight + PictureGap : 0.0));
    printSectionHeader(header);
    KeepNextDiagramsWithHeading();
    for (int index = 1; index <= lines; ++index) {
        CurrentGem = stones[size_t(index)];
        printStone(lines, index);
        NewLine();
    }
}

} // namespace

// With no diamonds nothing prints, not even the heading, because printStones returns before it.
void PrintDiamondSection() {
    printStones(Diamonds, DiamondCount, R::DiamondsHeader, &PrintDiamond);
}

void PrintColoredStoneSection() {
    printStones(ColoredStones, ColoredStoneCount, R::GemStonesHeader, &PrintColoredStone);
}

// Prints the stone held in CurrentGem; count and index serve only for the number. The description
// and weight are handed to the value object as a function instead of being printed here, since
// they belong to the end of the stone. That function reads CurrentGem by reference, so CurrentGem
// must not change before printLastLinesAndValue has run.
void PrintDiamond(int count, int index) {
    const Gem_Rec& g = CurrentGem;
    ValueKeptWithComponent value(g.numRetail_Price, [&] {
        PrintLabelValue(PrintLabel(R::AdditionalDescription), g.txtDesc);
        printStoneWeight();
    });
    const auto firstLines = [&] {
        // The line naming the stone prints only among several diamonds; a single one starts
        // directly with its shape.
        if (count > 1)
            PrintSubTitleLine(ComponentNumberLabel(count, index), g.txtStone);
        PrintSubTitleLine(PrintLabel(R::StoneShape), g.txtShape);
    };
    // The text beside the diagrams is needed before they are drawn, to decide on the page, and
    // again afterwards to print it. Hence the one function passed here and called below, which
    // keeps both uses identical.
    KeepDiagramsWithFirstLine(firstLines);
    PrintGemDiagrams();
    firstLines();
    PrintSubTitleLine(PrintLabel(R::Quantity),
                      FormatCount(g.numQuantity) + QStringLiteral(", ") + g.txtMounted_Unmounted);
    PrintLabelValue(PrintLabel(R::Reference), g.txtReference);
    // Weight type 1 leaves out more than the percentages: measurements, girdle, bow tie and bulge
    // are also printed by PrintStoneProportions.
    if (g.numType_Of_Weight != 1)
        PrintStoneProportions();
    PrintSubTitleLine(averaged(R::Clarity), g.txtClarity);
    QString color = g.txtColor;
    if (!g.txtColor_Enhance.isEmpty())
        color += QStringLiteral(", ") + g.txtColor_Enhance;
    PrintSubTitleLine(averaged(R::StoneColor), color);
    PrintLabelValue(PrintLabel(R::Symmetry), g.txtSymmetry);
    PrintLabelValue(PrintLabel(R::Culet), g.txtCulet);
    PrintLabelValue(PrintLabel(R::Polish), g.txtPolish);
    PrintLabelValue(PrintLabel(R::Fluorescence), g.txtFluorescence);
    PrintEnhancementList();
    PrintInclusionList();
    PrintBlemishList();
    // Must come before the last lines, so that description, weight and value start clear of the
    // diagrams.
    MoveBelowPicture();
    printLastLinesAndValue(value);
}

// Follows the order of PrintDiamond, with the same need for an unchanged CurrentGem. Here the
// number shares a line with the stone's name, and that line prints for a single stone too.
void PrintColoredStone(int count, int index) {
    const Gem_Rec& g = CurrentGem;
    ValueKeptWithComponent value(g.numRetail_Price, [&] {
        PrintLabelValue(PrintLabel(R::AdditionalDescription), g.txtDesc);
        // A colored stone without a weight gets no weight line, whereas PrintDiamond passes its
        // weight on unconditionally.
        if (g.numTotal_Weight > 0)
            printStoneWeight();
    });
    const auto firstLine = [&] {
        PrintSubTitleLine(ComponentNumberLabel(count, index) + PrintLabel(R::GemStone), g.txtStone);
    };
    KeepDiagramsWithFirstLine(firstLine);
    PrintGemDiagrams();
    firstLine();
    PrintSubTitleLine(PrintLabel(R::Phenomena), g.txtPhenomena);
    PrintLabelValue(PrintLabel(R::StoneNature), g.txtNature);
    PrintSubTitleLine(PrintLabel(R::StoneShape),
                      g.txtShape + QStringLiteral(", ") + g.txtCutMethod);
    PrintSubTitleLine(PrintLabel(R::Quantity),
                      FormatCount(g.numQuantity) + QStringLiteral(", ") + g.txtMounted_Unmounted);
    if (g.numType_Of_Weight != 1)
        PrintStoneProportions();
    if (!g.txtClarity.isEmpty())
        PrintLabelValue(averaged(R::Clarity), g.txtClarity);

    // Kept apart from the caption because "Primary" or "Secondary" goes between the two, which
    // averaged() cannot do. Three stones with two colors get average, primary and color as the
    // first caption, then average, secondary and color as the second.
    const QString average = g.numQuantity > 1 ? PrintLabel(R::Average) : QString();
    const bool twoColors = !g.txtColor2.isEmpty();
    QString color;
    // The comma is set only between two texts that both exist; if one is missing the other stands
    // alone.
    if (!g.txtColor.isEmpty() && !g.txtColor_Enhance.isEmpty())
        color = g.txtColor + QStringLiteral(", ") + g.txtColor_Enhance;
    else
        color = g.txtColor.isEmpty() ? g.txtColor_Enhance : g.txtColor;
    PrintLabelValue(average + (twoColors ? PrintLabel(R::Primary) : QString()) +
                        PrintLabel(R::StoneColor),
                    color);
    // The enhancement stays with the first color; the second prints as it is.
    if (twoColors)
        PrintLabelValue(average + PrintLabel(R::Secondary) + PrintLabel(R::StoneColor),
                        g.txtColor2);

    PrintLabelValue(PrintLabel(R::Symmetry), g.txtSymmetry);
    PrintLabelValue(PrintLabel(R::ColorIntensity), g.txtIntensity);
    PrintLabelValue(PrintLabel(R::Transparency), g.txtTransparency);
    PrintLabelValue(PrintLabel(R::Tone), g.txtTone);
    PrintEnhancementList();
    PrintInclusionList();
    PrintBlemishList();
    MoveBelowPicture();
    printLastLinesAndValue(value);
}

void PrintStoneProportions() {
    const Gem_Rec& g = CurrentGem;
    PrintStoneMeasurements();

    // Zero means that no percentage can be worked out. Each division below is guarded by a check
    // for a positive divisor, and the line is left out while this stays 0.
    float depth = 0;
    if (IsRoundShape(g.numShape) != 0) {
        // A round stone is measured against its mean diameter: depth 3, width 4.9 and length 5.1
        // give 3 * 100 / 5 = 60. With only one diameter known, that one is used whole; averaging
        // it with 0 would double the result.
        if (g.numWidth > 0 && g.numLength > 0)
            depth = g.numDepth * 100.0f / ((g.numWidth + g.numLength) / 2.0f);
        else if (g.numLength > 0)
            depth = g.numDepth * 100.0f / g.numLength;
        else if (g.numWidth > 0)
            depth = g.numDepth * 100.0f / g.numWidth;
    } else if (IsTwoWidthShape(g.numShape) != 0) {
        if (g.numWidth2 + g.numWidth > 0)
            depth = g.numDepth * 100.0f / ((g.numWidth2 + g.numWidth) / 2.0f);
    } else if (g.numWidth > 0) {
        // Other shapes are measured against the width, never the length: depth 3, width 5 and
        // length 8 give 60.
        depth = g.numDepth * 100.0f / g.numWidth;
    }
    if (depth > 0)
        PrintSubTitleLine(PrintLabel(R::DepthPercentage),
                          FormatByDisplayFactor(depth, -1) + QLatin1Char('%'));

    // These figures are stored texts, printed as entered. The empty check matters because the sign
    // added behind would otherwise print alone.
    if (!g.txtTable_Percent.isEmpty())
        PrintSubTitleLine(PrintLabel(R::TablePercentage), g.txtTable_Percent + QLatin1Char('%'));
    if (!g.txtPavilion_Depth_Percent.isEmpty())
        PrintSubTitleLine(PrintLabel(R::PavilionDepthPercentage),
                          g.txtPavilion_Depth_Percent + QLatin1Char('%'));
    if (!g.txtCrown_Angle.isEmpty())
        PrintSubTitleLine(PrintLabel(R::CrownAngle), g.txtCrown_Angle + QStringLiteral(" degrees"));

    if (IsDiamond(g.numStone) != 0) {
        QString girdle;
        // With a positive numGirdleVisible the chosen entries are joined by " - " and txtGirdle2
        // follows after a comma, or stands alone if none was chosen. Otherwise the single text
        // txtGirdleVisible is used.
        if (g.numGirdleVisible > 0) {
            girdle = GroupList(g.Girdles, kGirdleCount, QStringLiteral(" - "));
            if (!g.txtGirdle2.isEmpty())
                girdle =
                    girdle.isEmpty() ? g.txtGirdle2 : girdle + QStringLiteral(", ") + g.txtGirdle2;
        } else {
            girdle = g.txtGirdleVisible;
        }
        if (!girdle.isEmpty())
            PrintLabelValue(PrintLabel(R::Girdle), girdle);
    }
    PrintSubTitleLine(PrintLabel(R::BowTieEffect), g.txtBowTie);
    if (IsColoredGem(g.numStone) != 0 && g.numBulgePresent != 0)
        PrintSubTitleLine(PrintLabel(R::Bulge), g.txtBulgePresent);
}

// Works from the text fields, whereas the depth percentage in PrintStoneProportions uses the
// numeric ones, so both sets have to agree.
void PrintStoneMeasurements() {
    const Gem_Rec& g = CurrentGem;
    const QString& length = g.txtLength;
    const QString& width = g.txtWidth;
    const QString& width2 = g.txtWidth2;
    const QString& depth = g.txtDepth;
    // Without this return, a unit alone would still produce a dimensions line holding just a
    // blank.
    if (length.isEmpty() && width.isEmpty() && width2.isEmpty() && depth.isEmpty())
        return;
    // The unit carries its list's trailing blank; no blank before a separator.
    const QString unit = RightTrimmed(ScreenLabel(ScreenLabelRole::Millimetres));
    const QString separator = QStringLiteral("; ");

    QString m;
    // The diameters are compared as texts, so "5" and "5.0" count as different and print as
    // maximum and minimum. Nothing sorts them: length is expected to hold the larger one.
    if (IsRoundShape(g.numShape) != 0) {
        const QString diameter = rt(R::Diameter);
        if (!length.isEmpty() && width.isEmpty())
            m = rt(R::Average) + QLatin1Char(' ') + diameter + length + unit;
        else if (length.isEmpty() && !width.isEmpty())
            m = rt(R::Average) + diameter + width + unit;
        else if (!length.isEmpty() && length == width)
            m = diameter + length + unit;
        else if (!length.isEmpty())
            m = rt(R::Maximum) + diameter + length + unit + separator + rt(R::Minimum) + diameter +
                width + unit;
    } else {
        const bool twoWidths = IsTwoWidthShape(g.numShape) != 0;
        if (!length.isEmpty())
            m = rt(R::StoneLength) + length + unit;
        if (!width.isEmpty()) {
            if (!length.isEmpty())
                m += separator;
            // A shape with two widths labels them by what is known: "5" and "3" print as maximum 5
            // and minimum 3, while one width alone is called the average. The second width below
            // mirrors this.
            if (twoWidths)
                m += rt(width2.isEmpty() ? R::Average : R::Maximum);
            m += rt(R::StoneWidth) + width + unit;
        }
        if (!width2.isEmpty()) {
            if (!length.isEmpty() || !width.isEmpty())
                m += separator;
            if (twoWidths)
                m += rt(width.isEmpty() ? R::Average : R::Minimum);
            m += rt(R::StoneWidth) + width2 + unit;
        }
    }
    if (!depth.isEmpty()) {
        if (!length.isEmpty() || !width.isEmpty() || !width2.isEmpty())
            m += separator;
        m += rt(R::StoneDepth) + depth + unit;
    }
    // Puts back, once at the end, the blank trimmed from the unit above.
    if (!unit.isEmpty())
        m += QLatin1Char(' ');
    PrintLabelValue(PrintLabel(R::Dimensions), m);
}

void PrintEnhancementList() {
    const QString list =
        GroupList(CurrentGem.Enhancements, kGemEnhancementCount, QStringLiteral("; "));
    if (!list.isEmpty())
        PrintLabelValue(PrintLabel(R::Enhancements), list);
}

void PrintInclusionList() {
    if (!listsPrinted())
        return;
    PrintLabelValue(PrintLabel(R::InternalInclusions), markDescriptions(CurrentGem.Inclusions));
}

void PrintBlemishList() {
    if (!listsPrinted())
        return;
    PrintLabelValue(PrintLabel(R::ExternalInclusions), markDescriptions(CurrentGem.Blemishes));
}
