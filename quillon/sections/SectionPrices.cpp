/*
 * Fits the shared price screen to four kinds of component: metal, pearl, watch and other item. The
 * constructors hand a config to PriceScreen, then lay captions and empty panels into the summary
 * area which that config has sized. The data comes later: LoadSummary copies texts of the current
 * record into the panels, and priceBlock takes the price block from the same record. Both read the
 * global Current records, so the right component must be current before they run.
 */
#include "quillon/sections/SectionPrices.h"

#include "common/ScreenParts.h"
#include "common/TextBoxes.h"
#include "core/records.h"

namespace quillon {
namespace {

using pricing::PriceKind;
using pricing::PriceMethodDef;

const QString kTagNone = QStringLiteral("none");
const QString kTagOther = QStringLiteral("other");

// The summary rows, in twips.
constexpr int kHeadingTop = 240;
// Rows are 420 apart and 300 high, which leaves a gap of 120. Counted from 0, row n starts at 720
// + n * 420, so the third row starts at 1560.
constexpr int kRow1 = 720;
constexpr int kRowStep = 420;
constexpr int kRowHeight = 300;

// The leading number is the stored method, so renumbering would change what existing records mean.
// 3 is "not priced" in all four configs, but 0 depends on the section: by weight for a metal, the
// entire item for a pearl.
PriceMethodDef notPriced() {
    return {3, QStringLiteral("(do not price this item)"), QString(), PriceKind::NotPriced,
            kTagOther};
}
PriceMethodDef eachItem() {
    return {1, QStringLiteral("For each item"), QStringLiteral("(of each item):"),
            PriceKind::PerPiece, QString()};
}
PriceMethodDef allItems() {
    return {2, QStringLiteral("For all items combined"), QStringLiteral("(of entire quantity):"),
            PriceKind::Combined, QString()};
}

pricing::PriceScreenConfig metalConfig() {
    pricing::PriceScreenConfig c;
    c.caption = QStringLiteral("QUILLON - Metal Price/Value");
    c.methods = {{0, QStringLiteral("By weight (gram/dwt)"), QStringLiteral("(per gram/dwt):"),
                  PriceKind::ByWeight, QString()},
                 eachItem(),
                 allItems(),
                 notPriced()};
    // Room for three rows: 720 + 3 * 420 = 1980, with the last row ending at 1860. A further row
    // in the frmMetalPrc constructor needs one more kRowStep here.
    c.summaryHeight = kRow1 + 3 * kRowStep;
    return c;
}

// Words the methods for pearls instead of using eachItem and allItems, but keeps their numbers: 1
// for per piece and 2 for combined.
pricing::PriceScreenConfig pearlConfig() {
    pricing::PriceScreenConfig c;
    c.caption = QStringLiteral("QUILLON - Pearl Price/Value");
    // "For entire item" is priced as all pearls together; only the stored method differs.
    c.methods = {{1, QStringLiteral("For each Pearl"), QStringLiteral("(of each Pearl):"),
                  PriceKind::PerPiece, kTagNone},
                 {2, QStringLiteral("For all Pearls combined"),
                  QStringLiteral("(of entire quantity):"), PriceKind::Combined, QString()},
                 {0, QStringLiteral("For entire item"), QStringLiteral("(of entire item):"),
                  PriceKind::Combined, QString()},
                 notPriced()};
    c.summaryHeight = kRow1 + 3 * kRowStep;
    c.pasteButton = true;
    c.guideButton = true;
    return c;
}

pricing::PriceScreenConfig watchConfig() {
    pricing::PriceScreenConfig c;
    c.caption = QStringLiteral("QUILLON - Watch Price/Value");
    c.methods = {eachItem(), allItems(), notPriced()};
    c.summaryHeight = kRow1 + kRowStep;
    return c;
}

constexpr int kDescHeight = 900;

pricing::PriceScreenConfig miscConfig() {
    pricing::PriceScreenConfig c;
    c.caption = QStringLiteral("QUILLON - Item Price/Value");
    c.methods = {eachItem(), allItems(), notPriced()};
    // One quantity row, then the description panel, which starts at 1140, is 900 high and ends at
    // 2040; the total of 2100 leaves 60 below it. The frmMiscPrc constructor places the panel from
    // the same constants, so the two have to change together.
    c.summaryHeight = kRow1 + kRowStep + kDescHeight + 60;
    return c;
}

// A caption and its read-only panel on one summary row.
void summaryRow(QWidget* screen, QLabel*& caption, const char* captionName, const QString& text,
                QLabel* panel, int left, int top, int captionWidth, int panelWidth,
                bool textPanel) {
    // The caption pointer is passed by reference, so the label made here lands in the screen's own
    // member. The panel arrives ready made, because the callers assign its member inside the
    // argument list.
    caption = makeLabel(screen, text, captionName);
    place(caption, left, top, captionWidth, kRowHeight);
    if (textPanel)
        panel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    place(panel, left + captionWidth + 60, top, panelWidth, kRowHeight);
}

} // namespace

// ---- Metal --------------------------------------------------------------------------------

frmMetalPrc::frmMetalPrc() : pricing::PriceScreen(metalConfig()) {
    lblEnterFor =
        makeLabel(this, QStringLiteral("Enter price/value information for"), "lblEnterFor");
    place(lblEnterFor, 120, kHeadingTop, 2640, 285);
    lblMetalNam = makeBoldLabel(this, "lblMetalNam");
    // 2820 + summaryWidth() - 2700 puts the right edge at summaryWidth() + 120, that is, the left
    // margin plus the full width. The style panel below ends at the same edge: 3180 +
    // summaryWidth() - 3060.
    place(lblMetalNam, 2820, kHeadingTop, summaryWidth() - 2700, 285);
    summaryRow(this, lblQuantity, "lblQuantity", QStringLiteral("Number of items of this type"),
               pnlQuantity = makePanel(this, "pnlQuantity"), 120, kRow1, 3000, 900, false);
    summaryRow(this, lblWeight, "lblWeight", QStringLiteral("Known weight (of each item)"),
               pnlWeight = makePanel(this, "pnlWeight"), 120, kRow1 + kRowStep, 3000, 2400, false);
    summaryRow(this, lblStyle, "lblStyle", QStringLiteral("Style"),
               pnlStyle = makePanel(this, "pnlStyle"), 120, kRow1 + 2 * kRowStep, 3000,
               summaryWidth() - 3060, true);
}

pricing::PriceBlock frmMetalPrc::priceBlock() const { return pricing::PriceBlockOf(CurrentMetal); }

void frmMetalPrc::LoadSummary() {
    const Metal_Rec& m = CurrentMetal;
    // The flags are the ones the metal's attributes step stores, so ticked Gold and Platinum read
    // "Gold; Platinum".
    lblMetalNam->setText(GroupList(m.PreciousMetals, kPreciousMetalCount, QStringLiteral("; ")));
    pnlQuantity->setText(m.txtQuantity);
    pnlWeight->setText(m.txtGiven_Weight + QLatin1Char(' ') + m.txtWeight_Units);
    pnlStyle->setText(m.txtStyle);
}

// ---- Pearl --------------------------------------------------------------------------------

frmPearlPrc::frmPearlPrc() : pricing::PriceScreen(pearlConfig()) {
    lblEnterFor = makeLabel(this, QStringLiteral("Enter price/value information for the Pearl(s)"),
                            "lblEnterFor");
    place(lblEnterFor, 120, kHeadingTop, summaryWidth(), 285);
    // Two columns, starting at 120 and at 120 + half. The shape and surface panels start at 1680
    // and are half - 1680 wide, so they end at half, 120 short of the right column.
    const int half = summaryWidth() / 2;
    summaryRow(this, lblQuantity, "lblQuantity", QStringLiteral("Number of Pearls"),
               pnlQuantity = makePanel(this, "pnlQuantity"), 120, kRow1, 1800, 900, false);
    summaryRow(this, lblSize, "lblSize", QStringLiteral("Size"),
               pnlSize = makePanel(this, "pnlSize"), 120 + half, kRow1, 900, 1500, false);
    summaryRow(this, lblShape, "lblShape", QStringLiteral("Shape"),
               pnlShape = makePanel(this, "pnlShape"), 120, kRow1 + kRowStep, 1500, half - 1680,
               true);
    summaryRow(this, lblNature, "lblNature", QStringLiteral("Nature"),
               pnlNature = makePanel(this, "pnlNature"), 120 + half, kRow1 + kRowStep, 900,
               half - 1080, true);
    summaryRow(this, lblSurface, "lblSurface", QStringLiteral("Surface"),
               pnlSurface = makePanel(this, "pnlSurface"), 120, kRow1 + 2 * kRowStep, 1500,
               half - 1680, true);
    summaryRow(this, lblColor, "lblColor", QStringLiteral("Color"),
               pnlColor = makePanel(this, "pnlColor"), 120 + half, kRow1 + 2 * kRowStep, 900,
               half - 1080, true);
}

pricing::PriceBlock frmPearlPrc::priceBlock() const { return pricing::PriceBlockOf(CurrentPearl); }

void frmPearlPrc::LoadSummary() {
    const Pearl_Rec& p = CurrentPearl;
    pnlQuantity->setText(p.txtQuantity);
    // A stored maximum size wins over the plain size: with a maximum of "7.5" the panel reads
    // "7.5mm.", whatever txtSize holds.
    pnlSize->setText((p.txtMax_Size.isEmpty() ? p.txtSize : p.txtMax_Size) + QStringLiteral("mm."));
    pnlShape->setText(p.txtShape);
    pnlNature->setText(p.txtNature);
    pnlSurface->setText(p.txtSurface);
    pnlColor->setText(p.txtColor);
}

// ---- Watch --------------------------------------------------------------------------------

frmWatchPrc::frmWatchPrc() : pricing::PriceScreen(watchConfig()) {
    lblEnterFor = makeLabel(this, QStringLiteral("Enter price/value information"), "lblEnterFor");
    place(lblEnterFor, 120, kHeadingTop, summaryWidth(), 285);
    summaryRow(this, lblQuantity, "lblQuantity", QStringLiteral("Number of items of this type"),
               pnlQuantity = makePanel(this, "pnlQuantity"), 120, kRow1, 3000, 900, false);
}

pricing::PriceBlock frmWatchPrc::priceBlock() const { return pricing::PriceBlockOf(CurrentWatch); }

void frmWatchPrc::LoadSummary() { pnlQuantity->setText(CurrentWatch.txtQuantity); }

// ---- Other item ---------------------------------------------------------------------------

frmMiscPrc::frmMiscPrc() : pricing::PriceScreen(miscConfig()) {
    lblEnterFor = makeLabel(this, QStringLiteral("Enter price/value information for the item(s)"),
                            "lblEnterFor");
    place(lblEnterFor, 120, kHeadingTop, summaryWidth(), 285);
    summaryRow(this, lblQuantity, "lblQuantity", QStringLiteral("Number of items"),
               pnlQuantity = makePanel(this, "pnlQuantity"), 120, kRow1, 1800, 900, false);
    lblDesc = makeLabel(this, QStringLiteral("Description"), "lblDesc");
    place(lblDesc, 120, kRow1 + kRowStep, 1800, kRowHeight);
    pnlDesc = makePanel(this, "pnlDesc");
    pnlDesc->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    pnlDesc->setWordWrap(true);
    place(pnlDesc, 1980, kRow1 + kRowStep, summaryWidth() - 1860, kDescHeight);
}

pricing::PriceBlock frmMiscPrc::priceBlock() const { return pricing::PriceBlockOf(CurrentMisc); }

void frmMiscPrc::LoadSummary() {
    pnlQuantity->setText(CurrentMisc.txtQuantity);
    // The stored text goes through the same conversion that frmMiscItem uses for its edit box, so
    // both screens show the description in the same form.
    pnlDesc->setText(BoxTextFromStored(CurrentMisc.txtDesc));
}

} // namespace quillon
