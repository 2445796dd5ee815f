#pragma once
// The page furniture: the store logo, the company name and address with the rule under them,
// the disclaimer line at the foot of certificate pages, the page frame, the title, the
// certificate number, the page number (with the client's name), the signature block, and the
// list report's page header. Each piece is printed from its layout element and only when the
// element's Printme is -1 (the list header prints the company whatever its flag).
//
// PrintLogo, PrintPageHeader, PrintPageNumber and PrintListHeader never break the page: what
// does not fit runs past BottomLimit. PrintCertificateNumber breaks the page like a body line
// (an item of a combined certificate that starts at a page's foot gets its number on its own
// page), except inside a page break's furniture. The logo is painted at TopY,
// shrunk (proportions kept) to the room down to BottomLimit; TopY never changes.
#include "print/TextFlow.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>

// The store logo and the list header's date, set by the preparation of a composition (the
// preview window: the exported logo file, and FormatDate of today).
extern PrintImage StoreLogo;
extern QString ListHeaderDate;

// Forgets the last picture; paints the logo at TopY when the Picture element prints. The
// cursor is not moved.
void PrintLogo();
// The disclaimer (modes 3, 5, 6), the frame (modes 1, 2, 3, 5, 6), then company, address and
// the rule from TopY; ends on the line below the header, below the logo when it reaches lower.
void PrintPageHeader();
// The disclaimer on the reserved lines at the foot of the page; no page break.
void PrintDisclaimer();
// The disclaimer's text in lines that each fit between LeftX and RightX in its font (one line
// when it fits whole): broken after blanks, a word longer than the width cut. Applies the
// Disclaimer font.
QStringList DisclaimerLines();
// The boxes of the frame style (Frame_All_Around 1 to 7).
void PrintPageFrame();
// How far the frame style's outermost box lies beyond the box at FrameInset: half the inset
// for the styles 5 to 7 (their outer box at 1.5 x FrameInset), else 0. The geometry keeps this
// room above the disclaimer, which lies below the outermost box.
int FrameBeyondInset();
// The title line (the item's appraisal type); an empty Label-high line follows it when the
// certificate number does not print.
void PrintTitle();
// The certificate number line; breaks the page like a body line unless furniture is printed.
void PrintCertificateNumber();
// When page numbers are on: print label 31 and the page number at the right edge, then two
// lines down. Otherwise nothing, and the cursor stays.
void PrintPageNumber();
// The page number at the right edge (when on), then print label 1 and the client's name on the
// same line, then an empty line. When the client's line would run into the page number, the
// page number goes to the empty line below it instead.
void PrintPageNumberAndClientName();
// The client's name as the client line prints it: first name, middle initial with its ".", last
// name, one blank between those that are there (none before the name).
QString ClientLineName();
// The signature and the company name under it, with the signature line style (1 above, 2 to
// the right); ends on the company name's line. Drawn in a print::SignatureScope.
void PrintSignatureBlock();
// Called before the last lines of a certificate's body (`body`, which the caller prints next,
// followed by PrintSignatureBlock): rehearses them with the signature block, and when the
// block would stand on a page of its own (after the page's furniture), or run on to one from
// the page of the body's last lines, arranges that the page breaks before the last two lines
// of the body on the page before it (the last line, when the body put only one there, or when
// the next page cannot hold two with the block), so that the signature follows what it signs.
// A block that no page holds whole with a line of the body starts a page of its own, whole
// (the blank line above it stays behind at the break); only a block taller than a page begins
// beside the last lines of the body, and its own last lines run on. The lines that `body` prints in
// a print::KeptWhole (an item's money block) move whole with the block, or stay.
void KeepSignatureWithBody(const std::function<void()>& body);
// The same for the closing of a text (its sign-off, the appraiser, the store's name and
// address), which `closing` prints after `body`: the closing never stands on a page of its own
// where the last lines of the body can go with it.
void KeepClosingWithBody(const std::function<void()>& body, const std::function<void()>& closing);
// The list report's page header: the company, the date at the left margin and the page number
// at the right of the same line, then two lines down.
void PrintListHeader();

namespace print {
// What is printed while one lives stands together for KeepSignatureWithBody: the lines that go
// with the signature never begin among them, only before them (they go whole) or after them.
// Used around an item's money block (subtotal, taxes, total).
class KeptWhole {
public:
    KeptWhole();
    ~KeptWhole();
    KeptWhole(const KeptWhole&) = delete;
    KeptWhole& operator=(const KeptWhole&) = delete;

private:
    size_t from_;
};
// The same for a caption that stands alone on its line (LabelElement's Value, printed while
// one lives) and the first line of its value below it: the lines that go with the signature
// never begin with that value line.
class CaptionKeptWithLine {
public:
    CaptionKeptWithLine();
    ~CaptionKeptWithLine();
    CaptionKeptWithLine(const CaptionKeptWithLine&) = delete;
    CaptionKeptWithLine& operator=(const CaptionKeptWithLine&) = delete;

private:
    size_t from_;
    QString caption_;
};
// Keeps the place of the logo painted on the current page (the header lines run beside it) and
// puts it back when it ends, for the rehearsal of lines on a scratch surface.
class LogoAreaKept {
public:
    LogoAreaKept();
    ~LogoAreaKept();
    LogoAreaKept(const LogoAreaKept&) = delete;
    LogoAreaKept& operator=(const LogoAreaKept&) = delete;

private:
    double left_, right_, top_, bottom_;
    int page_;
};
} // namespace print
