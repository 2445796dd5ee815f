// The watch, pearl, metal and other-item sections of a certificate.
#include "core/modService.h"
#include "core/records.h"
#include "print/ComponentSections.h"
#include "print/PrintLabelRoles.h"
#include "print/TextFlow.h"
#include "print/modPrint.h"

#include <algorithm>
#include <vector>

namespace R = PrintLabelRole;

namespace {

// Stands between the entries of a group list and before the optional parts that the watch size,
// the mechanism and the strand lengths append. A watch's cover and a metal's identification are
// joined with a comma instead.
const QString kListSeparator = QStringLiteral("; ");

// Prints the caption and then entries 1..count of the array through the component printer,
// each copied into its current record first and followed by an empty line. A count beyond
// the array prints only what is there.
template <typename Rec>
void printSection(const std::vector<Rec>& components, int16_t count, int header, Rec& current,
                  void (*printComponent)(int, int)) {
    // Components start at slot 1, so a vector of 4 records holds three: a count of 5 gives min(5,
    // 3) = 3. An empty vector gives -1 and a negative count stays negative; both become 0 and
    // print no caption. Past the test below, components[1] is sure to exist.
    const int lines = std::max(0, std::min<int>(count, int(components.size()) - 1));
    if (lines == 0)
        return;
    LabelElement.Value = PrintLabel(header);
    LabelElement.Align = 0;
    // The heading never ends a page: it goes with the first line of its first component (and
    // the room that component may keep for its value line below it).
    const double value = ValueLineHeight(components[1].numRetail_Price);
    ApplyElementFont(LabelElement);
    KeepLinesTogether(2.0 * LineHeight + value);
    PrintElement(LabelElement);
    for (int index = 1; index <= lines; ++index) {
        // The component printers take no record but read the global one, so the copy has to come
        // before the call. After the section the global still holds the last component printed.
        current = components[size_t(index)];
        // Passes the clamped number rather than count, so that the component's number label is
        // made from what is really printed.
        printComponent(lines, index);
        NewLine();
    }
}

// A wrapped attribute whose value is a group list; nothing when no entry is chosen.
template <size_t N>
void printGroup(int label, const std::array<Flag_Rec, N>& group, int used,
                const QString& suffix = QString()) {
    // The suffix depends on the list: a watch with numBuckle set but no band chosen prints no band
    // line, not a buckle on its own.
    const QString list = GroupList(group, used, kListSeparator);
    if (!list.isEmpty())
        PrintLabelValue(PrintLabel(label), list + suffix);
}

} // namespace

// The array, its count, the current record and the printer must belong together: PrintWatch reads
// CurrentWatch, so pairing it with another record would print stale data. The same holds for the
// three sections below.
void PrintWatchSection() {
    printSection(Watches, WatchCount, R::WatchesHeader, CurrentWatch, &PrintWatch);
}

void PrintPearlSection() {
    printSection(Pearls, PearlCount, R::PearlsHeader, CurrentPearl, &PrintPearl);
}

void PrintMetalSection() {
    printSection(Metals, MetalCount, R::MetalsHeader, CurrentMetal, &PrintMetal);
}

void PrintMiscItemSection() {
    printSection(Miscs, MiscCount, R::OtherHeader, CurrentMisc, &PrintMiscItem);
}

void PrintWatch(int count, int index) {
    const Watch_Rec& w = CurrentWatch;
    // The price and the description are handed over before the first line is printed, while the
    // closing call at the end of the function finishes them. The closure refers to the current
    // record instead of copying it, so CurrentWatch must stay unchanged until then. The other
    // component printers follow the same pattern.
    ValueKeptWithComponent value(w.numRetail_Price, [&] {
        PrintLabelValue(PrintLabel(R::AdditionalDescription), w.txtDesc);
    });
    PrintSubTitleLine(ComponentNumberLabel(count, index) + PrintLabel(R::Quantity),
                      FormatCount(w.numQuantity));
    QString type = w.txtType;
    // 0 is a valid choice here and adds the cover text; -1 means none was chosen, and the type
    // stands alone.
    if (w.numWithCover > -1)
        type += QStringLiteral(", ") + w.txtWithCover;
    PrintSubTitleLine(PrintLabel(R::WatchType), type);
    PrintSubTitleLine(PrintLabel(R::Brand), w.txtBrand);
    PrintSubTitleLine(PrintLabel(R::Model), w.txtModel);
    PrintSubTitleLine(PrintLabel(R::SerialNumber), w.txtSerial);
    QString size = w.txtSizeGender;
    // The caption loses its trailing blanks because it stands inside a value here. Nothing is put
    // between number and unit, so a gap there has to come from the label text.
    if (!w.txtDiameter.isEmpty())
        size += kListSeparator + RightTrimmed(PrintLabel(R::Diameter)) + w.txtDiameter +
                ScreenLabel(ScreenLabelRole::Millimetres);
    PrintSubTitleLine(PrintLabel(R::SizeGender), size);
    PrintSubTitleLine(PrintLabel(R::ComponentShape), w.txtShape);
    PrintSubTitleLine(PrintLabel(R::Crystal), w.txtCrystal);
    PrintSubTitleLine(PrintLabel(R::DialColor), w.txtDialColor);
    PrintSubTitleLine(PrintLabel(R::StrapColor), w.txtStrapColor);
    QString mechanism = w.txtMechanism;
    // With 17 jewels the mechanism text is followed by the separator, the formatted count, a space
    // and the caption; with 0 it stays as it is.
    if (w.numJewels > 0)
        mechanism +=
            kListSeparator + FormatCount(w.numJewels) + QLatin1Char(' ') + PrintLabel(R::Jewels);
    PrintSubTitleLine(PrintLabel(R::Mechanism), mechanism);
    printGroup(R::DisplayAttributes, w.Displays, kWatchDisplayCount);
    printGroup(R::NumberingSystem, w.NumericSystems, kWatchNumericSystemCount);
    printGroup(R::Band, w.Bands, kWatchBandCount,
               w.numBuckle != 0 ? QStringLiteral(", ") + PrintLabel(R::WithDeploymentBuckle)
                                : QString());
    printGroup(R::Features, w.Features, kWatchFeatureCount);
    printGroup(R::DiamondsHeader, w.DiamondLocations, kWatchDiamondLocationCount);
    printGroup(R::GemStonesHeader, w.GemstoneLocations, kWatchGemstoneLocationCount);
    // Has to stay the last call, after the attribute lines, since it closes the component with the
    // lines and the price handed over at the top.
    value.PrintLastLinesAndValue();
}

void PrintPearl(int count, int index) {
    const Pearl_Rec& p = CurrentPearl;
    ValueKeptWithComponent value(p.numRetail_Price, [&] {
        PrintLabelValue(PrintLabel(R::AdditionalDescription), p.txtDesc);
    });
    const QString unit = ScreenLabel(ScreenLabelRole::Millimetres);
    PrintSubTitleLine(ComponentNumberLabel(count, index) + PrintLabel(R::Quantity),
                      FormatCount(p.numQuantity));
    PrintLabelValue(PrintLabel(R::PearlStyle), p.txtStyle);
    PrintLabelValue(PrintLabel(R::PearlNature), p.txtNature);
    // A filled maximum size is what marks the pearls as a strand. It turns the caption of txtSize
    // into the minimum size and brings in the strand lines; otherwise txtSize prints as the one
    // size.
    const bool strung = !p.txtMax_Size.isEmpty();
    PrintSubTitleLine(PrintLabel(strung ? R::PearlMinSize : R::PearlSize), p.txtSize + unit);
    if (strung)
        PrintPearlStrands();
    QString shape = p.txtShape;
    if (p.numCircled != 0)
        shape += QStringLiteral(" (") + PrintLabel(R::Circled) + QLatin1Char(')');
    PrintLabelValue(PrintLabel(R::ComponentShape), shape);
    PrintLabelValue(PrintLabel(R::PearlColor), p.txtColor);
    PrintLabelValue(PrintLabel(R::Blemish), p.txtSurface);
    PrintLabelValue(PrintLabel(R::Nacre), p.txtNacre);
    PrintLabelValue(PrintLabel(R::Luster), p.txtLuster);
    PrintLabelValue(PrintLabel(R::Orient), p.txtOrient);
    PrintLabelValue(PrintLabel(R::Matching), p.txtMatching);
    printGroup(R::Enhancements, p.Enhancements, kPearlEnhancementCount);
    value.PrintLastLinesAndValue();
}

// Continues PrintPearl right after the minimum size, so that both sizes stand together. It reads
// CurrentPearl itself and does not test the maximum size, which the caller has done.
void PrintPearlStrands() {
    const Pearl_Rec& p = CurrentPearl;
    PrintSubTitleLine(PrintLabel(R::PearlMaxSize),
                      p.txtMax_Size + ScreenLabel(ScreenLabelRole::Millimetres));
    QString lengths = p.txtLength;
    // The numbers decide whether the second and third lengths appear, but the typed texts are
    // printed. The units follow once, after the last length: "16" and "18" with units "cm" and
    // numLength2 at 0 give "16; 18 cm".
    if (p.numLength1 > 0)
        lengths += kListSeparator + p.txtLength1;
    if (p.numLength2 > 0)
        lengths += kListSeparator + p.txtLength2;
    lengths += QLatin1Char(' ') + p.txtLength_Units;
    PrintSubTitleLine(PrintLabel(R::StrandLength), lengths);
    PrintLabelValue(PrintLabel(R::Composition), p.txtComposition);
}

void PrintMetal(int count, int index) {
    const Metal_Rec& m = CurrentMetal;
    ValueKeptWithComponent value(m.numRetail_Price, [&] {
        PrintLabelValue(PrintLabel(R::AdditionalDescription), m.txtDesc);
    });
    // The metals chosen, then how the metal was identified; without a metal chosen the
    // identification stands alone.
    const QString metals = GroupList(m.PreciousMetals, kPreciousMetalCount, kListSeparator);
    const QString line = metals.isEmpty() ? m.txtTested_Stamped
                                          : metals + QStringLiteral(", ") + m.txtTested_Stamped;
    PrintSubTitleLine(ComponentNumberLabel(count, index) + PrintLabel(R::Metal), line);
    PrintSubTitleLine(PrintLabel(R::Purity), m.txtPurity);
    PrintLabelValue(PrintLabel(R::MetalColor), m.txtColor);
    PrintLabelValue(PrintLabel(R::Condition), m.txtCondition);
    PrintLabelValue(PrintLabel(R::Finish), m.txtFinish);
    PrintLabelValue(PrintLabel(R::ManufacturingMethod), m.txtMethod);
    PrintLabelValue(PrintLabel(R::TradeMarks), m.txtTrade_Marks);
    // A single piece is taken for granted, so the quantity line appears from 2 upwards, unlike the
    // watch, pearl and other items, which pass theirs on without a test.
    if (m.numQuantity > 1)
        PrintSubTitleLine(PrintLabel(R::Quantity), FormatCount(m.numQuantity));
    // The typed text decides whether a weight was given, while the printed figure comes from
    // numTotal_Weight through the gram display factor. A typed "0" therefore still prints a line.
    if (!m.txtGiven_Weight.isEmpty()) {
        QString weight = FormatByDisplayFactor(m.numTotal_Weight, Factors.Gram_Display_Factor) +
                         QLatin1Char(' ') + m.txtWeight_Units;
        if (!m.txtWeight_Incl_Gems.isEmpty())
            weight += QStringLiteral(", ") + PrintLabel(R::GemstonesWord) + m.txtWeight_Incl_Gems;
        PrintSubTitleLine(PrintLabel(R::MetalWeight), weight);
    }
    // Tested here because the appended unit would make the value non-empty, and a metal without a
    // length would print a bare unit. Width and diameter are tested for the same reason.
    if (!m.txtLength.isEmpty())
        PrintSubTitleLine(PrintLabel(R::MetalLength),
                          m.txtLength + QLatin1Char(' ') + m.txtLength_Units);
    if (!m.txtWidth.isEmpty())
        PrintSubTitleLine(PrintLabel(R::MetalWidth),
                          m.txtWidth + QLatin1Char(' ') + m.txtWidth_Units);
    if (!m.txtDiameter.isEmpty())
        PrintLabelValue(PrintLabel(R::Diameter),
                        m.txtDiameter + ScreenLabel(ScreenLabelRole::Millimetres));
    PrintLabelValue(PrintLabel(R::MetalStyle), m.txtStyle);
    value.PrintLastLinesAndValue();
}

// Both parameters are unused but must stay, because printSection calls every component printer
// through the same function pointer type.
void PrintMiscItem(int, int) {
    // Other items are not numbered.
    const Misc_Rec& o = CurrentMisc;
    ValueKeptWithComponent value(o.numRetail_Price,
                                 [&] { PrintLabelValue(PrintLabel(R::Description), o.txtDesc); });
    PrintSubTitleLine(PrintLabel(R::Quantity), FormatCount(o.numQuantity));
    value.PrintLastLinesAndValue();
}
