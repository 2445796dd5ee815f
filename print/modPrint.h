#pragma once
// The page engine: the lowest layer of certificate composition. It draws on one surface at a
// time (`OutputDevice`) through the surface's text cursor, in twips, and offers the page
// geometry computed from the page setup (`Margins`), fonts taken from layout elements,
// alignment, printing of one element with an automatic page break, line advance, the end of
// a page, the page break that reprints the furniture of the part being composed, the two
// label/value line printers with their value column, and the amount column.
//
// Everything a section printer needs is here, in print/TextFlow.h (word-wrap and pictures)
// and in print/Furniture.h (logo, header, frame, title, numbers, signature, list header).
// The engine reads the layout elements, Margins, PrintLabels and CurrentJewelry of
// core/records.h; it writes only Value, Align and Underline of its in-memory elements.
//
// Typical use by a composition:
//     OutputDevice = &PreviewCanvas();          // or &Printer()
//     CompositionMode = ModeSingleCertificate;  PageNumber = 1;
//     SizePreviewCanvas();  SetupPageGeometry();
//     PrintLogo(); PrintPageHeader(); ...section printers...; EndPage();
//     OutputDevice->EndDoc();                   // the job's owner ends the job
//
// No page is broken twice for the same thing: the furniture (logo, page header, certificate
// number, page number, list header) never breaks the page, and on a page where nothing has
// been printed since a break's furniture no further break happens: a line prints there
// anyway and a picture shrinks to the room left.
//
// The engine traps no errors: a failure of a back end (PrintJobError) reaches the caller.
#include "core/modService.h"
#include "core/records.h"
#include "print/Surface.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace print {
class CanvasSurface;
struct RecordedOp;
} // namespace print

// ---- Composition modes ---------------------------------------------------------------------
inline constexpr int16_t ModeCoverLetter = 0;
inline constexpr int16_t ModeLimitingConditions = 1;
inline constexpr int16_t ModeAppendix = 2;
inline constexpr int16_t ModeSingleCertificate = 3;
inline constexpr int16_t ModeListReport = 4;
inline constexpr int16_t ModeSummaryCertificate = 5;
inline constexpr int16_t ModeCombinedCertificate = 6;

// ---- Process-wide values of printing ---------------------------------------------------------
// The surface composed on: the printer or the preview canvas. Must be set before any
// operation of the engine runs.
extern print::Surface* OutputDevice;
// Which part of a document is being composed (the Mode constants).
extern int16_t CompositionMode;
// The number of the page being composed; `EndPage` adds 1.
extern int16_t PageNumber;

// The programs' printer: a stand-in installed for tests (`PrinterOverride`), else the
// printer back end over platform::programPrinter().
print::Surface& Printer();

namespace print {
// Installs a surface as the programs' printer for the life of the object.
class PrinterOverride {
public:
    explicit PrinterOverride(Surface* printer);
    ~PrinterOverride();
    PrinterOverride(const PrinterOverride&) = delete;
    PrinterOverride& operator=(const PrinterOverride&) = delete;

private:
    Surface* previous_;
};
} // namespace print

// ---- Engine state (twips) -------------------------------------------------------------------
extern int PrintUnit;           // twips per margin unit: 1440 (inches) or 567 (centimetres)
extern int TopY;                // Y of the first header line of a page
extern int BottomLimit;         // no text line may reach below it
extern int LeftX;               // left edge of the text area
extern int RightX;              // right edge of the text area
extern int ValueColumnX;        // where values start: LeftX + the subtitle indent
extern int FrameInset;          // between the page frame and the text area (0 without frame)
extern int DisclaimerGap;       // a tenth of the disclaimer's line height
extern int PictureGap;          // half the width of "x" in the Text font
extern double LineHeight;       // line height of the element whose font was applied last
extern double ElementTextWidth; // width of that element's Value (first 3000 characters)

// ---- Operations ----------------------------------------------------------------------------
// Computes the engine state from Margins and the paper of OutputDevice; run at the start of
// every composition after OutputDevice is chosen and the canvas sized. Leaves LineHeight 0
// and TextElement.Value "x"; forgets the picture memory and the page-break guard.
void SetupPageGeometry();
// Breaks the page first when `height` twips from the cursor would pass BottomLimit (as a section
// heading does that must not end a page without what follows it).
void KeepLinesTogether(double height);
// Before a caption (LabelElement) and its value are printed by `line`: the page breaks first
// when, as `line` would print them, the caption would end this page and the value begin the
// next. Nothing for a blank caption or where no break may happen. With `wholeTwoLineValue`, a
// value of two lines whose last would begin the next page alone goes there with its caption
// and first line as well.
void KeepCaptionWithValueLine(const std::function<void()>& line, bool wholeTwoLineValue = false);
// Sets the element's font and colour on OutputDevice; LineHeight := its line height,
// ElementTextWidth := the width of its Value (first 3000 characters). Cursor unchanged.
void ApplyElementFont(const Layout_Rec& element);
// The same without measuring the Value: ElementTextWidth is left as it is.
void UseElementFont(const Layout_Rec& element);
// X at which the element's Value starts by its Align (0 LeftX, 1 ends at RightX, 2 centred,
// any other value CurrentX), from the current ElementTextWidth; whole twips.
int AlignedX(const Layout_Rec& element);
// Prints the element's Value at its aligned X on the current line, breaking the page first
// when the line would pass BottomLimit (a line ending exactly on it stays). The cursor then
// stands at the end of the text. Printme is not consulted.
void PrintElement(const Layout_Rec& element);
// CurrentY += LineHeight; CurrentX := 0.
void NewLine();
// CurrentY += n x LineHeight; CurrentX unchanged.
void AdvanceLines(int n);
// Closes the page (a new sheet on the printer; the next preview page on the canvas);
// PageNumber += 1. A page on which nothing was drawn produces nothing.
void EndPage();
// EndPage, then the furniture of the next page by CompositionMode; CurrentX is kept and
// CurrentY stands below the furniture.
void PageBreak();
// Asks the printer for that many copies when it holds another number; returns the number it
// keeps.
int SetPrinterCopies(int copies);
// One line from LabelElement (at LeftX) and TextElement (at least at the value column).
// With printWhenBlank False a blank value prints nothing at all.
void PrintLabelLine(bool printWhenBlank);
// One attribute line of a component: the caption and the value from the value column (after a
// heading that reached past it: on a new line when SubTitle_New_Line is set, else on the same).
// A blank value prints nothing.
void PrintSubTitleLine(const QString& label, const QString& value);
// The amount in the amount column (the middle of the value area), with or without the caption
// print label 9; it ends where `reference` (as a rule the grand total) would end. No line feed.
void PrintAmount(double amount, bool showLabel, double reference);
// The Text element's size at which `amount` fits the text area: its own, or where the amount is
// wider than the text area, the largest half point below it that fits (an amount is never cut
// nor drawn past the text area). The element's font is applied after.
float AmountSizeThatFits(const QString& amount);
// The height that the caption takes on lines of its own from LeftX (wrapped where it is wider
// than the text area) with the line of the amount below it, `amountLine` high.
double CaptionAboveAmountHeight(const QString& caption, double amountLine);
// The value line of a component: PrintAmount(amount, True, grand total) and NewLine; prints
// nothing and returns False when grand-total-only is set or the amount is not above 0. A printed
// amount counts into ItemPrintedAmounts.
bool PrintComponentValue(double amount);
// While one lives, text lines break as if BottomLimit stood `height` twips higher: the lines
// printed meanwhile leave room for a line that must follow them on their page.
class RoomKeptAtFoot {
public:
    explicit RoomKeptAtFoot(double height);
    ~RoomKeptAtFoot();
    RoomKeptAtFoot(const RoomKeptAtFoot&) = delete;
    RoomKeptAtFoot& operator=(const RoomKeptAtFoot&) = delete;

private:
    double height_;
};
// The height that the RoomKeptAtFoot objects alive keep at the page's foot.
double RoomKeptAtFootNow();
// While one lives, the room at the foot is not kept: a line of a text that more of the same text
// follows leaves that room to the text's last line, which the line after the text must follow.
class RoomAtFootLeftToLastLine {
public:
    RoomAtFootLeftToLastLine();
    ~RoomAtFootLeftToLastLine();
    RoomAtFootLeftToLastLine(const RoomAtFootLeftToLastLine&) = delete;
    RoomAtFootLeftToLastLine& operator=(const RoomAtFootLeftToLastLine&) = delete;

private:
    double kept_;
};
// The height the value line of a component with this amount takes (PrintComponentValue): the
// taller of the caption's and the amount's line, or both where they take a line each; 0 when
// no value line prints.
double ValueLineHeight(double amount);
// The value line of a component (PrintComponentValue) kept with the line before it of its own
// component. Made at the start of a component printer, with the component's amount and its last
// lines (`lastLines`: a description, a weight; they may print nothing); the printer prints its
// other lines and then PrintLastLinesAndValue. The last lines leave room below them for the
// value line at the page's foot; where they print nothing, the component's other lines leave
// that room, from the first on (a page that breaks inside such a component ends a line early),
// so that the value never starts a page apart from its component.
class ValueKeptWithComponent {
public:
    ValueKeptWithComponent(double amount, std::function<void()> lastLines);
    ~ValueKeptWithComponent();
    ValueKeptWithComponent(const ValueKeptWithComponent&) = delete;
    ValueKeptWithComponent& operator=(const ValueKeptWithComponent&) = delete;
    // The last lines, then the value line; returns what PrintComponentValue returned.
    bool PrintLastLinesAndValue();

private:
    double amount_;
    double valueLine_ = 0; // the value line's height; 0 when none prints
    std::function<void()> lastLines_;
    std::optional<RoomKeptAtFoot> room_; // kept by the other lines
};
// The amounts printed for the current item since StartItemAmounts, as they print (MoneySum), and
// how many: the item's printed subtotal and total are their sums, so that its printed lines add
// up to its printed total, also for an item stored with amounts that are not rounded.
struct ItemAmounts {
    MoneySum sum;
    int count = 0;
    void add(double amount) {
        sum.add(amount);
        ++count;
    }
};
extern ItemAmounts ItemPrintedAmounts;
// Starts the amounts of an item (before its first component section).
void StartItemAmounts();

// ---- Helpers for the section printers -----------------------------------------------------------
// Print label k ("" when the list has no such entry).
QString PrintLabel(int k);
// The text with leading blanks removed.
QString LeftTrimmed(const QString& text);

namespace print {
// True while furniture is printed: no page break happens then.
bool InFurniture();
// Marks the furniture being printed for the life of the object.
class FurnitureScope {
public:
    FurnitureScope();
    ~FurnitureScope();
    FurnitureScope(const FurnitureScope&) = delete;
    FurnitureScope& operator=(const FurnitureScope&) = delete;
};
// Whether a page break may happen now: not inside furniture, not while a HeldPageBreak
// scope lives, and not on a page where nothing has been printed since the last break's
// furniture.
bool BreakAllowed();
// No page break for the life of the object: what is drawn meanwhile stays on the page (a
// picture shrinks to the room left). For what must stay with the line printed just before it,
// once the page was found to hold both or to be the best place for them.
class HeldPageBreak {
public:
    HeldPageBreak();
    ~HeldPageBreak();
    HeldPageBreak(const HeldPageBreak&) = delete;
    HeldPageBreak& operator=(const HeldPageBreak&) = delete;
};
// Something other than furniture was put on the page: the next overflow may break again.
void MarkContentPrinted();
// True while the signature block is printed.
bool InSignature();
// Marks the signature block being printed for the life of the object.
class SignatureScope {
public:
    SignatureScope();
    ~SignatureScope();
    SignatureScope(const SignatureScope&) = delete;
    SignatureScope& operator=(const SignatureScope&) = delete;
};
// The next text line of something other than furniture that starts on page `page` at or below
// `y` starts the next page instead (once), so that lines found to belong with what follows
// them go with it. Forgotten by ForgetPageBreakAt and by SetupPageGeometry.
void BreakPageAt(int page, double y);
void ForgetPageBreakAt();
// The signature block printed next starts a page of its own (once): KeepSignatureWithBody asks
// for it where no page holds the block with a line of the body. Forgotten by SetupPageGeometry.
void BreakPageBeforeBlock();
// Whether a break before the block was asked for; forgets it.
bool TakeBreakBeforeBlock();
// While one lives, a page break in the body of an item of a combined certificate prints the
// item's certificate number under the new page's furniture, so that the page names the item
// it continues (a certificate of one item names it on every page).
class ItemNamedOnBreak {
public:
    ItemNamedOnBreak();
    ~ItemNamedOnBreak();
    ItemNamedOnBreak(const ItemNamedOnBreak&) = delete;
    ItemNamedOnBreak& operator=(const ItemNamedOnBreak&) = delete;
};
class RecordingSurface;
// Composes `what` on a scratch surface of OutputDevice's paper, measuring as OutputDevice
// does, from the cursor as it stands, page breaks and their furniture included, and gives what
// was drawn; its pages are counted from the current page (1), whether or not anything was
// drawn there (page n is the engine's page PageNumber + n - 1). The engine's state (the cursor, the
// page number, the picture and line memory, the working layout elements, the item's printed
// amounts, the logo's place, a pending BreakPageAt) is put back afterwards. `what` gets the
// scratch surface, to note how far its drawing has come.
std::vector<RecordedOp> Rehearse(const std::function<void(const RecordingSurface&)>& what);
// Where the texts printed on the cursor's line end (the rightmost end); -1 when none is there.
double TextEndOnLine();
// Prints the element's Value as one line at the cursor, breaking the page first when the line
// would pass BottomLimit; the element's font must be applied. No alignment, no wrapping.
void PrintLine(const Layout_Rec& element);

// The room that a page setup leaves for text on a paper, in twips: the width from the value
// column to RightX, and the height from below the furniture that a page break prints on a
// certificate page (logo, company, address, certificate number, page number) down to
// BottomLimit, with the frame and the disclaimer as the setup has them. Measured by composing
// that furniture on a scratch surface: the engine's state (geometry, picture memory) is left
// for the next SetupPageGeometry to set; OutputDevice, Margins, CompositionMode and the page
// number switch are given back.
struct PageRoom {
    double width = 0;
    double height = 0;
};
// A page setup must leave two inches of each.
inline constexpr double kMinimumRoomTwips = 2880;
// `measuring` measures the texts (the surface that will be composed on).
PageRoom RoomOnPaper(double paperWidth, double paperHeight, const Margin_Rec& margins,
                     Surface& measuring);
inline bool RoomEnough(const PageRoom& room) {
    return room.width >= kMinimumRoomTwips && room.height >= kMinimumRoomTwips;
}
// "3.25 in wide, 1.50 in high" (or cm by the units code; the user's decimal separator), for the
// message that refuses it.
QString RoomText(const PageRoom& room, int16_t units);
} // namespace print
